#pragma once
// The main window of the program.

#include <QMainWindow>

namespace kvx::mainwindow {

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
};

} // namespace kvx::mainwindow

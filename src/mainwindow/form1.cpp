#include "mainwindow/form1.h"

#include "frame/names.h"

#include <QLabel>
#include <QStatusBar>

namespace kvx::mainwindow {

Form1::Form1(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(frame::ApplicationTitle);
    resize(1000, 700);
    statusBar()->showMessage(QStringLiteral("Готово."));
}

} // namespace kvx::mainwindow

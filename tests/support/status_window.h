#pragma once
// A main window that only records the status texts shown in it; it is the program's window
// while it lives.

#include "frame/program_window.h"

#include <QStringList>

namespace kvx::test {

class StatusWindow : public frame::ProgramWindow {
public:
    explicit StatusWindow(QStringList& statuses) : statuses_(statuses) { frame::setProgramWindow(this); }
    ~StatusWindow() override { frame::setProgramWindow(nullptr); }
    StatusWindow(const StatusWindow&) = delete;
    StatusWindow& operator=(const StatusWindow&) = delete;

    void showStatus(const QString& text) override { statuses_ << text; }

private:
    QStringList& statuses_;
};

} // namespace kvx::test

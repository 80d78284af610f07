#pragma once
// A main window that only records the status texts shown in it (and, when asked, tells of its
// caption being refreshed and of its toolbar buttons pressed); it is the program's window while
// it lives.

#include "frame/program_window.h"

#include <QStringList>

#include <functional>
#include <utility>

namespace kvx::test {

class StatusWindow : public frame::ProgramWindow {
public:
    explicit StatusWindow(QStringList& statuses) : StatusWindow([&statuses](const QString& text) { statuses << text; })
    {}
    explicit StatusWindow(std::function<void(const QString&)> shown) : shown_(std::move(shown))
    {
        frame::setProgramWindow(this);
    }
    ~StatusWindow() override { frame::setProgramWindow(nullptr); }
    StatusWindow(const StatusWindow&) = delete;
    StatusWindow& operator=(const StatusWindow&) = delete;

    void showStatus(const QString& text) override { shown_(text); }
    void refreshCaption() override
    {
        if (captionRefreshed)
            captionRefreshed();
    }
    void pressToolbarButton(const QString& key) override
    {
        if (toolbarPressed)
            toolbarPressed(key);
    }

    std::function<void()> captionRefreshed;
    std::function<void(const QString& key)> toolbarPressed;

private:
    std::function<void(const QString&)> shown_;
};

} // namespace kvx::test

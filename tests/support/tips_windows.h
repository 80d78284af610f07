#pragma once
// Counts the tips windows the program shows while it lives and closes each one as it opens,
// so that a start-up which offers them runs on.

#include "mainwindow/tips_window.h"

#include <QApplication>
#include <QTimer>

namespace kvx::test {

class TipsWindows {
public:
    TipsWindows()
    {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* tips = qobject_cast<mainwindow::frmDoYouKnow*>(QApplication::activeModalWidget());
            if (!tips || !tips->isVisible() || tips->property("kvxCounted").toBool())
                return;
            tips->setProperty("kvxCounted", true);
            ++shown;
            tips->reject();
            // The offscreen platform gives the activation back to no one.
            if (QWidget* owner = tips->parentWidget())
                owner->window()->activateWindow();
        });
        poll_.start();
    }

    int shown = 0;

private:
    QTimer poll_;
};

} // namespace kvx::test

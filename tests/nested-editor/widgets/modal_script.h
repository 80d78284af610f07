#pragma once
// Driving a nested-record editor from inside its modal loop: `whenShown` runs a step on the
// innermost editor as soon as it is shown (over `below`, when given), the way a user acts on
// the window in front of him. A window that never comes is a failure, and the step is dropped.

#include "nested-editor/widgets/frm_md_multi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>

namespace kvx::test {

inline void whenShown(std::function<void(nested_editor::frmMDMulti&)> step, nested_editor::frmMDMulti* below = nullptr)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks, below, step = std::move(step)] {
        nested_editor::frmMDMulti* w = nested_editor::CurrentNestedEditor();
        if (!w || w == below || !w->isVisible()) {
            if (++*ticks > 2000) {
                ADD_FAILURE() << "no nested editor was shown";
                timer->deleteLater();
                timer->stop();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        step(*w);
    });
    timer->start();
}

// A wheel notch over a widget: toward the user (-1) or away from him (+1).
inline void wheel(QWidget* target, int direction)
{
    QWheelEvent e(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120 * direction), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

inline QStringList tabsOf(const QTabBar* t)
{
    QStringList out;
    for (int i = 0; i < t->count(); ++i)
        out << t->tabText(i);
    return out;
}

inline void pressEscape(QWidget& window)
{
    QTest::keyClick(&window, Qt::Key_Escape);
}

// Clicks the button that opens a record, runs the steps in the window it shows, and closes
// that window unsaved, without the closing question; a window that never comes fails.
inline void inOpenedRecord(QAbstractButton* opener, const std::function<void(nested_editor::frmMDMulti&)>& steps)
{
    bool seen = false;
    whenShown([&](nested_editor::frmMDMulti& w) {
        seen = true;
        steps(w);
        w.record().setNoSaveM(false);
        pressEscape(w);
    });
    opener->click();
    EXPECT_TRUE(seen);
}

} // namespace kvx::test

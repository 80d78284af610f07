/*
 * Catches wheel events for a hooked window before its controls see them and turns each into a
 * single step of -1 or +1. HookFormWheel() and HookViewWheel() differ only in the action they pass
 * to hook(), which keeps at most one WheelHook per window. The editor action goes to FormWheel(),
 * which moves a table row or scrolls the page through WheelTarget. The target is held as a plain
 * pointer, so it must outlive the hook.
 */
#include "frame/widgets/mouse_wheel.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

namespace kvx::frame {

namespace {

// One per hooked window, a child of it, so it goes with the window. It filters the
// application's events because a wheel event goes to the control under the mouse first.
class WheelHook : public QObject {
public:
    WheelHook(QWidget* window, std::function<void(int)> act) : QObject(window), window_(window), act_(std::move(act))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel || !receiver->isWidgetType())
            return false;
        // window() gives the top-level widget, so a hooked widget must be a top-level window
        // itself. Events of other windows, such as a dialog opened over it, pass through.
        if (static_cast<QWidget*>(receiver)->window() != window_)
            return false;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        int distance = wheel->angleDelta().y();
        // A sideways turn counts too, and a device that reports only pixels is read last.
        if (distance == 0)
            distance = wheel->angleDelta().x();
        if (distance == 0)
            distance = wheel->pixelDelta().y();
        const int direction = wheelDirection(distance);
        if (direction != 0) {
            LastWheelDirection() = direction;
            act_(direction);
        }
        // Swallowed even when the direction is 0, so no control reacts to it.
        event->accept();
        return true;
    }

private:
    QWidget* window_;
    std::function<void(int)> act_;
};

// Destroying a window deletes its hook as a child; the QPointer then reads null, so a leftover
// entry is harmless to a later take() or insert().
QHash<const QWidget*, QPointer<WheelHook>>& hooks()
{
    static QHash<const QWidget*, QPointer<WheelHook>> h;
    return h;
}

void hook(QWidget* window, std::function<void(int)> act)
{
    if (!window)
        return;
    // With an older filter left in place, one turn would act twice.
    UnhookFormWheel(window);
    hooks().insert(window, new WheelHook(window, std::move(act)));
}

} // namespace

int& LastWheelDirection()
{
    static int direction = 0;
    return direction;
}

int wheelDirection(int distance)
{
    return distance < 0 ? -1 : (distance > 0 ? 1 : 0);
}

void FormWheel(WheelTarget& target, int direction)
{
    const QString name = target.activeControlName();
    static const QStringList cellEditors = {QStringLiteral("CmU2"), QStringLiteral("ICm1"), QStringLiteral("txtEdit"),
                                            QStringLiteral("CmT")};
    if (name.startsWith(QLatin1String("FG")) || cellEditors.contains(name)) {
        int rows = 0;
        int row = 0;
        // A table of one data row has no row to move to: the page scrolls, as from any field.
        if (target.wheelGrid(rows, row) && rows >= 3) {
            if (direction == -1 && row < rows - 1)
                target.setWheelGridRow(row + 1);
            else if (direction != -1 && row > 1)
                target.setWheelGridRow(row - 1);
            return;
        }
    }
    // A field combo never gets the wheel, so its value stays; the page scrolls.
    target.focusTabStrip();
    const int v = target.pageScrollValue();
    if (direction == -1 && v < target.pageScrollMaximum())
        target.setPageScrollValue(v + 1);
    else if (direction != -1 && v > target.pageScrollMinimum())
        target.setPageScrollValue(v - 1);
}

void HookFormWheel(QWidget* window, WheelTarget* target)
{
    if (!target)
        return;
    hook(window, [target](int direction) { FormWheel(*target, direction); });
}

void HookMultiWheel(QWidget* window, WheelTarget* target)
{
    HookFormWheel(window, target);
}

void UnhookFormWheel(QWidget* window)
{
    const QPointer<WheelHook> h = hooks().take(window);
    delete h.data();
}

void HookViewWheel(QWidget* window, std::function<void()> zoomIn, std::function<void()> zoomOut)
{
    hook(window, [in = std::move(zoomIn), out = std::move(zoomOut)](int direction) {
        if (direction == -1)
            out();
        else
            in();
    });
}

void UnhookViewWheel(QWidget* window)
{
    UnhookFormWheel(window);
}

} // namespace kvx::frame

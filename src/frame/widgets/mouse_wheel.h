#pragma once
// The mouse wheel of the two editor windows and of the drawing viewer. In an editor the wheel
// moves the current row of the table being edited, or scrolls the section page; in the
// viewer it zooms. Each window gets its own handler, installed when it loads and dropped when
// it unloads (or is destroyed); a wheel event of a hooked window never reaches its controls.
//
// The direction is the sign of the wheel's turn, whatever keys are held and however fine the
// wheel's steps: -1 toward the user, +1 away from the user. An event that turns neither way
// (the start or end of a touchpad gesture) does nothing.

#include <QString>

#include <functional>

class QWidget;

namespace kvx::frame {

// The direction of the last wheel turn of any hooked window; 0 before the first.
int& LastWheelDirection();
// -1 for a negative distance, +1 for a positive one, 0 for none.
int wheelDirection(int distance);

// What the editors' wheel handler works on.
class WheelTarget {
public:
    virtual ~WheelTarget() = default;
    // The name of the window's active control: its control array ("FG3", "Text1", "Cm2") or
    // the floating cell editor ("txtEdit", "CmU2", "ICm1", "CmT").
    virtual QString activeControlName() const = 0;
    // The table the wheel moves: the active grid itself, or the table whose cell was entered
    // last when a floating cell editor is active. False when there is none.
    virtual bool wheelGrid(int& rows, int& currentRow) const = 0;
    virtual void setWheelGridRow(int row) = 0;
    // The section tab strip and the page scroll bar.
    virtual void focusTabStrip() = 0;
    virtual int pageScrollValue() const = 0;
    virtual int pageScrollMinimum() const = 0;
    virtual int pageScrollMaximum() const = 0;
    virtual void setPageScrollValue(int value) = 0;
};

// One wheel step of an editor window in `direction`: on a table of two data rows or more (or
// an editor over one) the next row toward the user or the previous row away from him, within
// the data rows; on any other control (a field combo, which keeps its value, and a table of
// one data row included) the focus goes to the tab strip and the page scrolls one row.
void FormWheel(WheelTarget& target, int direction);

void HookFormWheel(QWidget* window, WheelTarget* target);  // the main window
void HookMultiWheel(QWidget* window, WheelTarget* target); // a nested-record editor
void UnhookFormWheel(QWidget* window);
// The viewer: toward the user zooms out, away from him zooms in (both given).
void HookViewWheel(QWidget* window, std::function<void()> zoomIn, std::function<void()> zoomOut);
void UnhookViewWheel(QWidget* window);

} // namespace kvx::frame

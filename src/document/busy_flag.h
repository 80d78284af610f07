#pragma once
// BusyFlag: set while code writes grid cells or moves a grid's current cell (clearing, numbering,
// styling, pasting, rounding, row commands). The grids' current-cell, selection, enter-cell and
// leave-cell handlers return at once while it is set, so such moves neither mark the project
// modified nor open a floating editor. The grid model itself always raises its events; it is
// the handlers that look at the flag.

namespace kvx::document {

// The one shared flag of the run.
bool& BusyFlag();

// Sets the flag for a scope and puts back the value it had, so that a routine that sets it
// inside another one (a cell styled during a paste) does not clear it for the outer one.
class BusyScope {
public:
    BusyScope() : previous_(BusyFlag()) { BusyFlag() = true; }
    ~BusyScope() { BusyFlag() = previous_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool previous_;
};

} // namespace kvx::document

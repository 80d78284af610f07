#pragma once
// Runs a callable each time a grid raises enterCell, as a handler of the event would; it
// leaves the grid when it goes.
//
//     test::OnEnterCell watch(grid, [&] { busy = document::BusyFlag(); });

#include "document/flex_grid.h"

#include <utility>

namespace kvx::test {

template <typename F>
class OnEnterCell final : public document::FlexGridObserver {
public:
    OnEnterCell(document::FlexGrid& grid, F f) : f_(std::move(f)) { grid.addObserver(this); }
    void enterCell() override { f_(); }

private:
    F f_;
};

} // namespace kvx::test

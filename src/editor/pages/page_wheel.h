#pragma once
// What the mouse wheel of an editor window works on (frame::WheelTarget): the control that has
// the focus in the window, named as the editor names its controls; the table of a focused grid,
// or, under a floating cell editor, the table whose cell was entered last; the tab strip and the
// page scroll bar. The main window's pages and each nested-record editor have one.

#include "document/document.h"
#include "frame/widgets/mouse_wheel.h"

#include <functional>

class QScrollBar;
class QTabBar;
class QWidget;

namespace kvx::editor::pages {

class PageWheel final : public frame::WheelTarget {
public:
    // `inWindow` is any widget of the window; `editedGrid` gives the element code of the
    // table whose cell was entered last (0 for none).
    PageWheel(document::Document& doc, const QWidget& inWindow, QTabBar& tabs, QScrollBar& page,
              std::function<int()> editedGrid);

    QString activeControlName() const override;
    bool wheelGrid(int& rows, int& currentRow) const override;
    void setWheelGridRow(int row) override;
    void focusTabStrip() override;
    int pageScrollValue() const override;
    int pageScrollMinimum() const override;
    int pageScrollMaximum() const override;
    void setPageScrollValue(int value) override;

private:
    document::FlexGrid* gridOfControl(const QString& name) const;

    document::Document& doc_;
    const QWidget& inWindow_;
    QTabBar& tabs_;
    QScrollBar& page_;
    std::function<int()> editedGrid_;
    mutable document::FlexGrid* grid_ = nullptr;
};

} // namespace kvx::editor::pages

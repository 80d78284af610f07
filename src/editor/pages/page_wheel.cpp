/*
 * Gives the mouse wheel its view of one editor window: the focused control, the table a turn may
 * move, and the page scroll bar. The name from activeControlName decides in gridOfControl between
 * the focused table and the one whose cell was entered last. wheelGrid keeps the table it found in
 * grid_ and setWheelGridRow works on that one, so wheelGrid has to be called first.
 */
#include "editor/pages/page_wheel.h"

#include <QApplication>
#include <QScrollBar>
#include <QTabBar>
#include <QWidget>

namespace kvx::editor::pages {

PageWheel::PageWheel(document::Document& doc, const QWidget& inWindow, QTabBar& tabs, QScrollBar& page,
                     std::function<int()> editedGrid)
    : doc_(doc), inWindow_(inWindow), tabs_(tabs), page_(page), editedGrid_(std::move(editedGrid))
{}

QString PageWheel::activeControlName() const
{
    const QWidget* f = QApplication::focusWidget();
    if (!f || f->window() != inWindow_.window())
        return {};
    for (const QWidget* w = f; w; w = w->parentWidget())
        if (doc_.ЭлементНомер(w) >= 0)
            return w->objectName();
    return f->objectName();
}

document::FlexGrid* PageWheel::gridOfControl(const QString& name) const
{
    if (name.startsWith(QLatin1String("FG"))) {
        for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (const int code = doc_.ЭлементНомер(w); code >= 0)
                return doc_.Элемент(code, 0).grid();
        return nullptr;
    }
    return doc_.Элемент(editedGrid_ ? editedGrid_() : 0, 0).grid();
}

bool PageWheel::wheelGrid(int& rows, int& currentRow) const
{
    // Stored even when null, so that a row set after a failed lookup reaches no table instead of
    // the previous one.
    grid_ = gridOfControl(activeControlName());
    if (!grid_)
        return false;
    rows = grid_->rows();
    currentRow = grid_->row();
    return true;
}

void PageWheel::setWheelGridRow(int row)
{
    if (grid_)
        grid_->setRow(row);
}

void PageWheel::focusTabStrip()
{
    tabs_.setFocus();
}

int PageWheel::pageScrollValue() const
{
    return page_.value();
}
int PageWheel::pageScrollMinimum() const
{
    return page_.minimum();
}
int PageWheel::pageScrollMaximum() const
{
    return page_.maximum();
}
void PageWheel::setPageScrollValue(int value)
{
    page_.setValue(value);
}

} // namespace kvx::editor::pages

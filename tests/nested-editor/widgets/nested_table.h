#pragma once
// A table field of a nested window as the user reaches it on the screen: its view, its grid,
// a click on a cell and a drag over a block.

#include "nested-editor/widgets/frm_md_multi.h"

#include <QGroupBox>
#include <QTableView>
#include <QTest>

namespace kvx::test {

struct NestedTable {
    nested_editor::frmMDMulti& window;
    int code;
    QTableView* view() const { return qobject_cast<QTableView*>(window.record().document().widget(code, 0)); }
    document::FlexGrid& grid() const { return *window.Элемент(code).grid(); }
    QString heading(int col) const { return grid().textMatrix(0, col); }
    QPoint centre(int r, int c) const
    {
        QTableView* v = view();
        return v->visualRect(v->model()->index(r, c)).center();
    }
    // A click where the user sees the cell.
    void click(int r, int c) const { QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, centre(r, c)); }
    void drag(int r1, int c1, int r2, int c2) const
    {
        QWidget* viewport = view()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, centre(r1, c1));
        QTest::mouseMove(viewport, centre(r2, c2));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre(r2, c2));
    }
    QRect cellOnFrame(int r, int c) const
    {
        QTableView* v = view();
        const QRect cell = v->visualRect(v->model()->index(r, c));
        return QRect(v->viewport()->mapTo(window.Frame1(), cell.topLeft()), cell.size());
    }
};

// The table field `id` of the window's first copy.
inline NestedTable nestedTable(nested_editor::frmMDMulti& w, const char* id)
{
    return {w, document::elementCode(1, w.record().НомерЗакладки(QString::fromUtf8(id)))};
}

} // namespace kvx::test

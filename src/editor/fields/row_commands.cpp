// Inserting, deleting and clearing rows and cells of a table, and the row appended after the
// last cell.

#include "document/busy_flag.h"
#include "document/grid_utilities.h"
#include "editor/fields/cell_editing_p.h"
#include "editor/fields/cell_styles.h"
#include "platform/prompts.h"

#include <QLineEdit>
#include <QScopedValueRollback>

namespace kvx::editor::fields {

using document::BusyScope;
using document::FlexGrid;
using platform::Answer;
using platform::MessageButtons;

namespace {

// Rows works on whole rows, Cells shifts only the selected columns, None gives the command up.
enum class Variant { None, Rows, Cells };

// The question shared by the insert and delete commands.
Variant askVariant(const FlexGrid& g, const FlexGrid::Block& b, bool insert)
{
    platform::Prompts& p = platform::prompts();
    std::optional<Answer> a;
    if (b.isSingleCell())
        a = p.question(insert ? QStringLiteral("Вставить одну строку - нажмите \"Да\", вставить одну ячейку со сдвигом "
                                               "вниз содержимого столбца - нажмите \"Нет\", не выполнять вставку - "
                                               "нажмите \"Отмена\"?")
                              : QStringLiteral("Удалить одну строку - нажмите \"Да\", удалить одну ячейку со сдвигом "
                                               "вверх содержимого столбца - нажмите \"Нет\", не выполнять удаление - "
                                               "нажмите \"Отмена\"?"),
                       MessageButtons::YesNoCancel);
    // True when the block spans the columns from 1 to the last: with 6 columns, a block from 1 to
    // 5 gives 5 - 1 + 2 = 6. Shifting cells would then move whole rows anyway, so only Ok and
    // Cancel are offered.
    if (b.right - b.left + 2 == g.cols()) {
        const QString text =
            (insert ? QStringLiteral("Вставить ") : QStringLiteral("Удалить "))
            + (b.top == b.bottom ? QStringLiteral("строку") : QStringLiteral("строки"))
            + (insert ? QStringLiteral(" - нажмите \"Ok\", не выполнять вставку - нажмите \"Отмена\"?")
                      : QStringLiteral(" - нажмите \"Ok\", не выполнять удаление - нажмите \"Отмена\"?"));
        a = p.question(text, MessageButtons::OkCancel);
    }
    // Still unanswered here is a block of several cells that leaves some data column out.
    if (!a)
        a = p.question(insert
                           ? QStringLiteral("Вставить строки - нажмите \"Да\", вставить ячейки (блок) со сдвигом вниз "
                                            "содержимого столбцов - нажмите \"Нет\", не выполнять вставку - нажмите "
                                            "\"Отмена\"?")
                           : QStringLiteral("Удалить строки - нажмите \"Да\", удалить ячейки (блок) со сдвигом вверх "
                                            "содержимого столбцов - нажмите \"Нет\", не выполнять удаление - нажмите "
                                            "\"Отмена\"?"),
                       MessageButtons::YesNoCancel);
    if (*a == Answer::Yes || *a == Answer::Ok)
        return Variant::Rows;
    return *a == Answer::No ? Variant::Cells : Variant::None;
}

// The picture goes with the text; the colours are reset only on request, which deleteRows takes
// from restyleShiftedCells.
void emptyCell(FlexGrid& g, int row, int col, bool colours)
{
    g.setTextMatrix(row, col, QString());
    g.setPicture(row, col, {});
    if (!colours)
        return;
    g.setForeColor(row, col, 0);
    g.setBackColor(row, col, 0);
}

// A cell the clear command finds empty: the default colour name and "нет" count as nothing.
bool clearsToNothing(const QString& text)
{
    // The words are cut out wherever they stand and in any letter case: "Черный нет" leaves a
    // space and counts as empty, "черный 2" leaves the 2 and does not.
    QString t = text.toUpper();
    t.remove(QStringLiteral("ЧЕРНЫЙ"));
    t.remove(QStringLiteral("НЕТ"));
    return t.trimmed().isEmpty();
}

} // namespace

// With given set, one row goes into the passed grid without a question, whatever its selection's
// height. Otherwise the active table gets as many rows, or cells per selected column, as the
// selection is high.
void CellEditing::ВставитьСтроку(bool given, FlexGrid* grid)
{
    FlexGrid* g = given ? grid : activeTable();
    if (!g)
        return;
    const FlexGrid::Block b = g->selection();
    const int h = b.height();
    // The limit is checked before the question, so the user is not asked about an insertion that
    // would be refused.
    if (!document::AllowGridRows(qint64(g->rows()) + (given ? 1 : h)))
        return;
    const Variant v = given ? Variant::Rows : askVariant(*g, b, true);
    if (v == Variant::None)
        return;
    if (v == Variant::Rows) {
        // Each new row goes in at b.top, so the selected rows end up below the new ones.
        for (int i = 0; i < (given ? 1 : h); ++i)
            g->addItem(QString(), b.top);
        УбратьКомбо();
    } else {
        const BusyScope busy;
        g->setRows(g->rows() + h);
        // Bottom up, so a row is read before it is overwritten. With rows 2-3 selected in a grid
        // of 6 rows, the grid grows to 8, row 7 takes row 5, and so on until row 4 takes row 2;
        // rows 2-3 are blanked afterwards.
        for (int r = g->rows() - 1; r >= b.bottom + 1; --r)
            for (int c = b.left; c <= b.right; ++c) {
                g->setTextMatrix(r, c, g->textMatrix(r - h, c));
                if (rules_.restyleShiftedCells) {
                    fields::PaintStyleCell(*g, r, c);
                } else {
                    g->setPicture(r, c, g->picture(r - h, c));
                    g->setPictureAlignment(r, c, document::PictureAlignRightCentre);
                }
            }
        for (int r = b.top; r <= b.bottom; ++r)
            for (int c = b.left; c <= b.right; ++c) {
                g->setTextMatrix(r, c, QString());
                g->setPicture(r, c, {});
            }
    }
    if (v == Variant::Cells)
        g->setCol(0);
    document::NumberGridRows(*g, doc_);
    document::SetGridSelection(*g, b.top, b.left, b.bottom, b.right);
    markModified();
}

// The result has asked set once a question was put and changed set only after cells were altered,
// so a caller can tell a refusal from a call that asked nothing. In clear mode a block with
// content is emptied in place, while an empty block goes on to the delete question.
document::RowDeletion CellEditing::deleteRows(bool clearMode)
{
    document::RowDeletion done;
    FlexGrid* g = activeTable();
    if (!g)
        return done;
    const bool colours = rules_.restyleShiftedCells;
    const FlexGrid::Block b = g->selection();
    const int h = b.height();
    if (clearMode) {
        // One cell: the Delete key keeps its meaning in the cell editor.
        if (b.isSingleCell())
            return done;
        bool empty = true;
        for (int c = b.left; c <= b.right && empty; ++c)
            for (int r = b.top; r <= b.bottom && empty; ++r)
                empty = clearsToNothing(g->textMatrix(r, c));
        if (!empty) {
            done.asked = true;
            if (platform::prompts().message(QStringLiteral("Очистить выделенные ячейки?"),
                                            platform::MessageIcon::Warning, MessageButtons::YesNo, Answer::None,
                                            QString())
                != Answer::Yes)
                return done;
            {
                const BusyScope busy;
                for (int c = b.left; c <= b.right; ++c)
                    for (int r = b.top; r <= b.bottom; ++r) {
                        g->setRow(r);
                        g->setCol(c);
                        emptyCell(*g, r, c, colours);
                        const QScopedValueRollback guard(filling_, true);
                        txtEdit_->clear();
                    }
                // The walk left the current cell at the block's bottom right corner.
                g->setRow(b.top);
                g->setCol(b.left);
            }
            markModified();
            done.changed = true;
            return done;
        }
    }
    done.asked = true;
    const Variant v = askVariant(*g, b, false);
    if (v == Variant::None)
        return done;
    УбратьКомбо();
    if (v == Variant::Rows) {
        bool refused = false;
        // The index stays at b.top because the rows below move up after each removal: for rows 3
        // to 5, row 3 is removed three times.
        for (int i = 0; i < h && !refused; ++i)
            refused = !g->removeItem(b.top);
        if (refused) {
            // The grid keeps its last data row: it is emptied instead.
            for (int c = 1; c < g->cols(); ++c) {
                g->setRow(1);
                g->setCol(c);
                УбратьКомбо();
                emptyCell(*g, 1, c, colours);
            }
        }
    } else {
        const BusyScope busy;
        // Top down here, since each row reads from h rows below. With 8 rows and rows 2-3
        // selected, rows 2 to 5 take rows 4 to 7, and rows 6-7 are emptied below. The row count
        // stays the same.
        for (int r = b.top; r <= g->rows() - h - 1; ++r)
            for (int c = b.left; c <= b.right; ++c) {
                g->setTextMatrix(r, c, g->textMatrix(r + h, c));
                g->setPicture(r, c, g->picture(r + h, c));
                g->setPictureAlignment(r, c, document::PictureAlignRightCentre);
            }
        for (int r = std::max(1, g->rows() - h); r < g->rows(); ++r)
            for (int c = b.left; c <= b.right; ++c)
                emptyCell(*g, r, c, colours);
    }
    // Row 0 is the heading, so two rows leave one data row to stand on.
    if (g->rows() < 2)
        g->setRows(2);
    g->setCol(b.left);
    // Deleting the last rows can put b.top past the end: without rows 4-5 a grid of 6 rows ends at
    // row 3, and the current row is then not set to 4.
    if (b.top < g->rows())
        g->setRow(b.top);
    CommitCellEditor(doc_.ЭлементНомер(g));
    document::NumberGridRows(*g, doc_);
    markModified();
    done.changed = true;
    return done;
}

void CellEditing::AppendGridRow()
{
    FlexGrid* g = activeTable();
    if (!g || !document::AllowGridRows(qint64(g->rows()) + 1))
        return;
    g->setRows(g->rows() + 1);
    const int last = g->rows() - 1;
    // setCellPicture() takes no coordinates and works on the current cell, so the current cell is
    // walked along the new row.
    for (int c = 1; c < g->cols(); ++c) {
        g->setRow(last);
        g->setCol(c);
        g->setCellPicture({});
    }
    g->setCol(1);
    document::NumberGridRows(*g, doc_);
    // The walk ended in the last column; the selection goes back to the new row's first data cell.
    document::SetGridSelection(*g, last, 1, last, 1);
    markModified();
}

} // namespace kvx::editor::fields

// The floating editors' own events: typing written through to the cell, the free values of
// the style combos, the choice of a list entry or file, and the keys that walk the table.

#include "definitions/classifier_items.h"
#include "definitions/definition_store.h"
#include "document/busy_flag.h"
#include "document/grid_utilities.h"
#include "editor/fields/cell_editing_p.h"
#include "editor/fields/field_actions.h"
#include "frame/numbers.h"
#include "frame/style_vocabularies.h"
#include "frame/user_paths.h"
#include "platform/prompts.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace kvx::editor::fields {

using definitions::FindEntryText;
using document::FlexGrid;
using platform::Answer;
using platform::MessageButtons;

namespace {

// Gives 0 for a blank text, which the callers take as no limit of the column's own, the whole part
// for a number from 1 to TextLimit, and -1 otherwise. A column value of 40 gives 40; 40000 gives
// -1.
int lengthLimit(const QString& maxLength)
{
    if (maxLength.trimmed().isEmpty())
        return 0;
    const double n = frame::LeadingNumber(maxLength);
    return n >= 1 && n <= TextLimit ? int(n) : -1; // -1: does not fit, leave the box as it is
}

} // namespace

// Returning true swallows the event, returning false lets the editor have it. The key handlers
// take the key code by reference and set it to 0 to say they have used the key, and that 0 is what
// the last line turns into true.
bool CellEditing::eventFilter(QObject* watched, QEvent* event)
{
    // The double click still reaches the text box after the handler has run.
    if (event->type() == QEvent::MouseButtonDblClick && watched == txtEdit_) {
        txtEdit_DblClick();
        return false;
    }
    // The editor covers the current cell: a click on it is a click on that cell, which leaves
    // the cell alone selected.
    if (event->type() == QEvent::MouseButtonPress && cellEditorOf(watched)) {
        // Writing the row back unchanged is what collapses the block; the current cell stays where
        // it is.
        if (FlexGrid* g = editedGrid(); g && !g->selection().isSingleCell())
            g->setRow(g->row());
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* ke = static_cast<QKeyEvent*>(event);
    QObject* editor = cellEditorOf(watched);
    // A key of an object that is no floating editor passes through untouched.
    if (!editor)
        return false;
    int key = cellKeyCode(*ke);
    const int shift = cellShiftState(*ke);
    if (editor == txtEdit_) {
        txtEdit_KeyDown(key, shift);
    } else if (editor == cmU2_) {
        // This combo has no text rules of its own: Tab and Enter walk on, and other keys stay with
        // it.
        HandleEditorComboKeyDown(key);
    } else if (editor->objectName() == QLatin1String("ICm1")) {
        // The remaining editors are members of control arrays, so the object name picks the array
        // and the Index property picks the member.
        ICm1_KeyDown(editor->property("Index").toInt(), key, shift);
    } else {
        CmT_KeyDown(editor->property("Index").toInt(), key, shift);
    }
    // The editors never receive the carriage return itself.
    return key == 0 || ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
}

// ---- Style combos ------------------------------------------------------------------------

void CellEditing::ICm1_Click(int index)
{
    QComboBox* c = ICm1(index);
    // The last entry asks for a free value; choosing an earlier one needs nothing here.
    if (!c || c->currentIndex() != c->count() - 1)
        return;
    platform::Prompts& p = platform::prompts();
    const QString title = platform::Prompts::applicationTitle();
    std::optional<QString> answer;
    if (index == 3) {
        // A dismissed colour dialog leaves the answer unset, which ends in the same branch as a
        // cancelled input.
        const std::optional<QColor> colour = p.colour(QColor(), QString());
        if (colour)
            answer = frame::ColourNumberText(*colour);
    } else if (index == 2) {
        // The user's line width, which every width prompt proposes and keeps; a cancelled or
        // empty answer keeps the width the imports and the next prompt use.
        QString& width = frame::userPaths().sTxtLineW;
        answer = p.input(QStringLiteral("Введите толщину линии в миллиметрах:"), title, width);
        if (answer && !answer->trimmed().isEmpty())
            width = *answer;
    } else {
        answer = p.input(QStringLiteral("Введите радиус окружности в метрах:"), title, QString());
    }
    // A blank answer counts as a cancelled one. It never becomes the combo's text.
    if (answer && !answer->trimmed().isEmpty()) {
        c->setEditText(*answer);
        // The text and this mark are in place before the key is passed on, because that key moves
        // the grid off the cell.
        icm1Chosen_[size_t(index)] = true;
        // Stands for a Tab press, so a free value ends the editing of the cell just as the
        // keyboard would.
        int key = 9;
        HandleEditorComboKeyDown(key);
    } else {
        FG_EnterCell(EditedGridCode);
    }
}

void CellEditing::ICm1_KeyDown(int, int& keyCode, int)
{
    if (keyCode == 9 || keyCode == 13) {
        // Enter walks on like Tab. The key is cleared for the event filter, so a separate variable
        // has to carry the 9: the handler below ignores a 0.
        keyCode = 0;
        int key = 9;
        HandleEditorComboKeyDown(key);
    }
}

// Moves one cell to the right, and from the last column to column 1 of the next row. With 5
// columns, row 2 column 4 leads to row 3 column 1. On the last row it returns to column 1 of that
// same row and adds no row, unlike Enter in walkTable.
void CellEditing::HandleEditorComboKeyDown(int& keyCode)
{
    FlexGrid* g = editedGrid();
    if (!g || (keyCode != 9 && keyCode != 13))
        return;
    if (g->col() < g->cols() - 1) {
        g->setCol(g->col() + 1);
    } else {
        g->setCol(1);
        if (g->row() < g->rows() - 1)
            g->setRow(g->row() + 1);
    }
    // Cleared only once the move is made; with no edited grid or another key the caller keeps its
    // code.
    keyCode = 0;
    if (auto* view = qobject_cast<QWidget*>(doc_.widget(EditedGridCode, 0)); view && view->isVisible())
        view->setFocus();
}

// ---- Typing ------------------------------------------------------------------------------

void CellEditing::txtEdit_Change()
{
    // Text put into the box by the program is no edit and must not be written back to the cell.
    if (filling_)
        return;
    FlexGrid* g = editedGrid();
    if (!g)
        return;
    // A limit of 10 gives a box length of 10, but 14 while the box holds 14 characters. A blank
    // limit gives TextLimit, and -1 leaves the length as it was.
    const int limit = lengthLimit(columnOf(EditedGridCode, g->col()).maxLength);
    // The limit stops further typing; it never cuts a longer value the cell already held. Set
    // only when it changes: setting it puts the caret at the end.
    if (const int wanted = std::max(limit ? limit : TextLimit, int(txtEdit_->text().size()));
        limit >= 0 && txtEdit_->maxLength() != wanted)
        txtEdit_->setMaxLength(wanted);
    const QString t = txtEdit_->text();
    // The comparison keeps a text equal to the cell's from marking the document modified.
    if (g->text() != t) {
        g->setText(t);
        markModified();
    }
}

// Writes the combo's text through to the cell. Unlike the text box, which refuses further typing,
// the combo lets the text grow and is cut back here afterwards.
void CellEditing::CmT_Change(int index)
{
    if (filling_)
        return;
    FlexGrid* g = editedGrid();
    QComboBox* c = CmTExists(index) ? cmT_.at(index) : nullptr;
    if (!g || !c)
        return;
    // The combo's index doubles as the row in the column table, so the limit is found without
    // asking the grid for its column.
    const int limit = lengthLimit(doc_.definitions().ColumnMaxLength.value(index));
    const QString before = g->text();
    const QString t = c->currentText();
    // The cell is about to be overwritten with the search entry's text, so its value is kept for
    // CmT_Click to restore if the search ends without a choice.
    if (t == FindEntryText && before != t)
        textBeforeFind_ = before;
    // With a limit of 5, "abcdefg" leaves "abcde" in both the cell and the combo. A limit of 0 or
    // -1 cuts nothing.
    if (limit > 0 && t.size() > limit) {
        g->setText(t.left(limit));
        // Setting the shortened text is a change too; the guard makes a nested call return at
        // once.
        const QScopedValueRollback guard(filling_, true);
        c->setEditText(g->text());
        c->lineEdit()->setCursorPosition(int(g->text().size()));
    } else {
        g->setText(t);
    }
    // Compared after the cut, so a character typed beyond the limit does not count as a
    // modification.
    if (g->text() != before)
        markModified();
}

void CellEditing::txtEdit_DblClick()
{
    // The cell's back colour, not its column, decides here whether a double click opens the
    // record.
    const FlexGrid* g = editedGrid();
    if (g && g->cellBackColor() == document::RecordCellColour)
        pressEditKey();
}

void CellEditing::pressEditKey()
{
    // When the toolbar service is set, the edit goes through its button and the direct call below
    // is skipped.
    if (services_.toolbarButton) {
        services_.toolbarButton(QStringLiteral("keyRed"));
        return;
    }
    bool copy = false;
    Редактирование(copy, false, false);
    УбратьКомбо();
}

// ---- Choosing an entry -------------------------------------------------------------------

void CellEditing::CmT_Click(int index)
{
    // The column's list name chooses among four routes: attached files for names containing
    // "dVibrat", a plain list, a row table whose entry fills several cells, and "dFXMLVibrat" for
    // a folder or raster files. That last name does not contain "dVibrat", so the first test lets
    // it by.
    const definitions::DefinitionStore& d = doc_.definitions();
    FlexGrid* g = editedGrid();
    QComboBox* c = CmTExists(index) ? cmT_.at(index) : nullptr;
    if (!g || !c)
        return;
    const QString list = d.ColumnListName.value(index);
    const QString text = c->currentText();
    const QString before = g->text();
    // The index is taken after the grid has grown, so it names the new row.
    const auto appendRowWith = [g](int col, const QString& value) {
        g->setRows(g->rows() + 1);
        g->setTextMatrix(g->rows() - 1, col, value);
    };
    // Used by the routes that may add rows: the rows are renumbered, the combo is removed, and the
    // document counts as modified even if the picker gave back the old text.
    const auto finish = [this, g, before] {
        document::NumberGridRows(*g, doc_);
        УбратьКомбо();
        markModified();
    };

    if (list.contains(QLatin1String("dVibrat"))) {
        // A text without a classifier code is not a choice that starts the picker.
        if (classifierCode(text, list).isEmpty())
            return;
        const QString maxLength = d.ColumnMaxLength.value(index);
        // Without a rule from outside, files share one cell when the column has no length limit
        // and its list is neither the PDF nor the JPG one.
        const bool oneCell = rules_.severalFilesPerCell ? rules_.severalFilesPerCell(list, maxLength)
                                                        : maxLength.isEmpty() && list != QLatin1String("dVibratPDF")
                                                              && list != QLatin1String("dVibratJPG");
        const int kind = rules_.fileColumnKind                 ? rules_.fileColumnKind(list)
                         : list == QLatin1String("dVibratPDF") ? 3
                         : list == QLatin1String("dVibratJPG") ? 2
                                                               : 0;
        // Cleared before the call because it is read after it: a true left from an earlier pick
        // would make a single result be split.
        SeveralFilesPicked = false;
        FieldActions* a = actions();
        // Without field actions the text the cell had on entry is put back in place of the chosen
        // entry.
        const QString result = a ? a->AttachFilesToCell(CellTextAtEntry, oneCell, kind) : CellTextAtEntry;
        if (!SeveralFilesPicked) {
            g->setText(result);
        } else if (result.contains(QLatin1String("/***/"))) {
            const QStringList parts = result.split(QStringLiteral("/***/"));
            const int col = g->col();
            if (parts.size() > 1)
                g->setText(parts[1]);
            for (int k = 2; k < parts.size(); ++k)
                appendRowWith(col, parts[k]);
        } else {
            // One leading bar is dropped; later bars stay in the text.
            g->setText(result.startsWith(u'|') ? result.mid(1) : result);
        }
        finish();
        return;
    }

    int rowTable = -1;
    for (const char16_t* id : {u"ИДСредстваИзмерений", u"ИДГеоОснова", u"ИДСистемыКоординат"}) {
        const QString table = QString::fromUtf16(id);
        // The coordinate system table counts as a row table only under schema codes 6 and 63;
        // otherwise its column is handled as a plain list.
        if (table == QStringLiteral("ИДСистемыКоординат") && d.SchemaVersionCode != 6 && d.SchemaVersionCode != 63)
            continue;
        // Only the first column of such a table matches, since the index is compared with the
        // table's starting row.
        if (d.НомерНачальныйТаблицы(table) == index)
            rowTable = index;
    }

    if (list != QLatin1String("dFXMLVibrat") && rowTable < 0) {
        if (text == FindEntryText && !list.isEmpty()) {
            // If the typing handler has already written the search text to the cell, the real
            // value is the one it saved; otherwise the cell still holds it.
            const QString previous = before == FindEntryText ? textBeforeFind_ : before;
            doc_.setLoading(true);
            if (services_.findComboEntry)
                services_.findComboEntry(c, d.ColumnCaption.value(index), list);
            // Must be reached after the search, whatever was chosen, or the document would stay in
            // its loading state.
            doc_.setLoading(false);
            // Nothing chosen: the cell keeps the value it had.
            if (c->currentText() == FindEntryText) {
                {
                    // Both calls change the edit text. With the guard on, CmT_Change ignores them,
                    // which is why the cell is written separately below.
                    const QScopedValueRollback guard(filling_, true);
                    c->setCurrentIndex(-1);
                    c->setEditText(previous);
                }
                g->setText(previous);
            }
            return;
        }
        if (c->count() > 0) {
            // A typed text equal to an entry, case included, selects that entry; any other text
            // stays as typed.
            const int i = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (i >= 0 && i != c->currentIndex())
                c->setCurrentIndex(i);
        }
        g->setText(c->currentText());
        if (g->text() != before)
            markModified();
        return;
    }

    if (list != QLatin1String("dFXMLVibrat")) {
        // A row-table entry spreads its parts over the row; a typed text is not an entry.
        const int i = c->currentIndex();
        if (i < 0 || c->itemText(i) != text)
            return;
        const QString entry = c->itemText(i).trimmed();
        if (!entry.contains(u'|')) {
            g->setText(text);
        } else {
            const QStringList parts = entry.split(u'|');
            // Part j - 1 goes to column j of the current row. "A | B | C" fills columns 1 to 3
            // without the blanks; in a grid with cols() of 3, C is dropped. With fewer parts than
            // columns, the remaining cells keep their values.
            for (int j = 1; j < g->cols() && j - 1 < parts.size(); ++j)
                g->setTextMatrix(g->row(), j, parts[j - 1].trimmed());
            УбратьКомбо();
        }
        // A split entry counts as a modification without comparing the other cells it wrote.
        if (g->text() != before || entry.contains(u'|'))
            markModified();
        return;
    }

    // Code 2 picks a folder and code 1 raster files; other codes change nothing.
    const QString code = classifierCode(text, list);
    if (code == QLatin1String("2")) {
        // Taken before the picker opens, so the result goes to the cell the choice was made in.
        const int r = g->row(), col = g->col();
        FieldActions* a = actions();
        const QString result = a ? a->PickFolderSetting(CellTextAtEntry, false, -1) : CellTextAtEntry;
        g->setTextMatrix(r, col, result);
        finish();
    } else if (code == QLatin1String("1")) {
        SeveralFilesPicked = false;
        FieldActions* a = actions();
        const QString result = a ? a->PickRasterFile(CellTextAtEntry, true) : CellTextAtEntry;
        if (!SeveralFilesPicked) {
            g->setText(result);
        } else {
            // Several files come as one text parted by null characters, the folder first and the
            // names after it.
            const QStringList parts = result.split(QChar(0));
            const QString folder = parts.value(0);
            const int col = g->col();
            for (int k = 1; k < parts.size(); ++k) {
                // Adds a slash only where the folder lacks one: "/d" and "a.tif" give "/d/a.tif",
                // and so does "/d/".
                const QString full = folder.endsWith(u'/') ? folder + parts[k] : folder + u'/' + parts[k];
                // The first file may take the current cell, at once if it is empty and otherwise
                // on a Yes. A No, and each later file, adds a row.
                if (k > 1) {
                    appendRowWith(col, full);
                } else if (g->text().isEmpty()
                           || platform::prompts().question(
                                  QStringLiteral("В эту строку уже был добавлен файл. Перезаписать? \"Да\" - "
                                                 "перезаписать, \"Нет\" - добавить строку."),
                                  MessageButtons::YesNo)
                                  == Answer::Yes) {
                    g->setText(full);
                } else {
                    appendRowWith(col, full);
                }
            }
        }
        finish();
    }
}

// ---- Keys --------------------------------------------------------------------------------

void CellEditing::moveCell(FlexGrid& g, int row, int col)
{
    // Focus goes to the grid before the cell changes, so any focus the change itself sets comes
    // last.
    if (auto* view = qobject_cast<QWidget*>(doc_.widget(EditedGridCode, 0)); view && view->isVisible())
        view->setFocus();
    // The column is set before the row, and an unchanged one is not set again.
    if (col != g.col())
        g.setCol(col);
    if (row != g.row())
        g.setRow(row);
}

// Tells whether a grid column belongs to a record, and on request lists the numbers of the record
// columns, counted from 1 as in the grid. The rule from outside decides if there is one; otherwise
// it is the editor kind 20 and the list names tied to it.
bool CellEditing::isRecordCell(int code, int col, QStringList* recordCols) const
{
    const definitions::DefinitionStore& d = doc_.definitions();
    const QString fieldId = d.FieldId.value(document::fieldRowOf(code));
    const int first = d.НомерНачальныйТаблицы(fieldId);
    // The column rows of one table lie together, so the walks stop at the first row of another
    // table or at the end.
    const auto ofTable = [&](int j) { return j >= 0 && j < d.columnRowCount() && d.TableId[j] == fieldId; };
    if (rules_.recordColumn) {
        const auto holdsRecord = [&](int j) { return rules_.recordColumn(d.ColumnListName[j], d.ColumnKindCode[j]); };
        if (recordCols) {
            recordCols->clear();
            for (int j = first, c = 1; first >= 0 && ofTable(j); ++j, ++c)
                if (holdsRecord(j))
                    recordCols->append(QString::number(c));
        }
        // Grid column 1 is the table's first column row: with first at 20, column 3 is row 22.
        const int j = first + col - 1;
        return first >= 0 && col >= 1 && ofTable(j) && holdsRecord(j);
    }
    QStringList ids;
    for (int j = first; j >= 0 && j < d.columnRowCount() && d.TableId[j] == fieldId; ++j)
        if (frame::LeadingNumber(d.ColumnKindCode[j]) == 20)
            ids.append(d.ColumnId[j]);
    // A column also belongs to the record when its list name equals this text. With one column of
    // kind 20 that is its id; with two it is both ids joined by a blank.
    const QString s = ids.join(u' ');
    if (recordCols) {
        recordCols->clear();
        for (int j = first, c = 1; j >= 0 && j < d.columnRowCount() && d.TableId[j] == fieldId; ++j, ++c)
            if (frame::LeadingNumber(d.ColumnKindCode[j]) == 20 || (!s.isEmpty() && d.ColumnListName[j] == s))
                recordCols->append(QString::number(c));
    }
    // Without a column of kind 20 there is no record, and an empty list name must not match an
    // empty text.
    if (s.isEmpty() || first < 0)
        return false;
    const int j = first + col - 1;
    return j < d.columnRowCount()
           && (frame::LeadingNumber(d.ColumnKindCode.value(j)) == 20 || d.ColumnListName.value(j) == s);
}

// Two results: true means the key is one that walks, and a key code of 0 means it was used. An
// arrow that cannot move returns true with its code kept, so the editor still gets it.
bool CellEditing::walkTable(FlexGrid& g, int& keyCode, int shift, bool caretAtEnd, bool caretAtStart)
{
    // Shift with an arrow widens the selected block from the current cell, as in the grid
    // itself; the caret rules of the plain arrows hold, so Shift still selects text inside.
    if (shift == 1 && keyCode >= 37 && keyCode <= 40) {
        // The caret is still inside the text, so the key is left to the editor to select
        // characters.
        if ((keyCode == 39 && !caretAtEnd) || (keyCode == 37 && !caretAtStart))
            return true;
        document::ExtendGridSelection(g,
                                      keyCode == 38   ? -1
                                      : keyCode == 40 ? 1
                                                      : 0,
                                      keyCode == 37   ? -1
                                      : keyCode == 39 ? 1
                                                      : 0);
        keyCode = 0;
        return true;
    }
    const int lastCol = document::LastUsableColumn(g);
    // There is no cell after this one, so the step to the next cell must not be taken from here.
    const bool lastCell = g.row() == g.rows() - 1 && g.col() == lastCol;
    const auto next = [&] {
        if (g.col() < lastCol)
            moveCell(g, g.row(), g.col() + 1);
        else
            moveCell(g, g.row() + 1, 1);
    };
    switch (keyCode) {
    case 13:
        keyCode = 0;
        // Enter on the last cell adds a row, while the right arrow there stays put.
        if (lastCell)
            AppendGridRow();
        else
            next();
        return true;
    case 39:
        if (caretAtEnd && !lastCell) {
            keyCode = 0;
            next();
        }
        return true;
    case 37:
        // Row 1 column 1 is the first cell. From column 1 of a later row the step goes to the last
        // usable column of the row above.
        if (caretAtStart && !(g.row() == 1 && g.col() == 1)) {
            keyCode = 0;
            if (g.col() > 1)
                moveCell(g, g.row(), g.col() - 1);
            else
                moveCell(g, g.row() - 1, lastCol);
        }
        return true;
    case 38:
        // Stops below the fixed rows, so the heading is never entered.
        if (g.row() > FlexGrid::FixedRows) {
            keyCode = 0;
            moveCell(g, g.row() - 1, g.col());
        }
        return true;
    case 40:
        if (g.row() < g.rows() - 1) {
            keyCode = 0;
            moveCell(g, g.row() + 1, g.col());
        }
        return true;
    default: return false;
    }
}

void CellEditing::txtEdit_KeyDown(int& keyCode, int shift)
{
    FlexGrid* g = editedGrid();
    if (!g)
        return;
    // A caret at the end counts even with text selected, while the start needs an empty selection,
    // so that the left arrow first drops the selection.
    const bool atEnd = txtEdit_->cursorPosition() == txtEdit_->text().size();
    const bool atStart = txtEdit_->cursorPosition() == 0 && !txtEdit_->hasSelectedText();
    // Lifts this column's limit before a sideways step: a line edit cuts text longer than its
    // maximum length, and the next cell may hold more. txtEdit_Change sets the limit again.
    if ((keyCode == 39 && atEnd) || (keyCode == 37 && atStart))
        txtEdit_->setMaxLength(std::max(TextLimit, int(txtEdit_->text().size())));
    // Under the rule, an up or down arrow that found no row to move to goes on and may open the
    // record. One that moved has code 0 by now and ends here.
    if (walkTable(*g, keyCode, shift, atEnd, atStart)
        && !(rules_.everyKeyOpensRecord && (keyCode == 38 || keyCode == 40)))
        return;

    QStringList recordCols;
    if (keyCode == 46 || keyCode == 8) {
        // In an ordinary cell Delete and Backspace are left to the text box.
        if (!isRecordCell(EditedGridCode, g->col(), &recordCols))
            return;
        if (platform::prompts().question(
                QStringLiteral("Очистить сведения для печатного и электронного документа в данной строке?"),
                MessageButtons::YesNo)
            != Answer::Yes)
            return;
        // The record is cleared as a whole, in each of its columns on this row, not just in the
        // current cell.
        for (const QString& c : recordCols)
            g->setTextMatrix(g->row(), c.toInt(), QString());
        УбратьКомбо();
        markModified();
        return;
    }
    // With the rule, nearly every key opens the record; the exceptions are a used key, Esc, Caps
    // Lock, F1 to F12 and a key with Ctrl alone. Without it, a character key opens it unless Ctrl
    // (2) or Alt (4) is held; Shift alone is 1, and 1 & 6 is 0.
    const bool opens = rules_.everyKeyOpensRecord ? keyCode != 0 && keyCode != 27 && keyCode != 20
                                                        && (keyCode < 112 || keyCode > 123) && shift != 2
                                                  : typesCharacter(keyCode) && (shift & 6) == 0;
    if (opens && isRecordCell(EditedGridCode, g->col(), nullptr))
        pressEditKey();
}

void CellEditing::CmT_KeyDown(int index, int& keyCode, int shift)
{
    FlexGrid* g = editedGrid();
    QComboBox* c = CmTExists(index) ? cmT_.at(index) : nullptr;
    if (!g || !c || !c->lineEdit())
        return;
    const QLineEdit* le = c->lineEdit();
    // The result is not needed, as the key code carries the outcome. Up and down change the row
    // instead of the list entry, except at the first and last rows, where the combo gets the key.
    walkTable(*g, keyCode, shift, le->cursorPosition() == le->text().size(),
              le->cursorPosition() == 0 && !le->hasSelectedText());
}

} // namespace kvx::editor::fields

// The copy and paste commands of the main window, and the symbol command.

#include "definitions/definition_store.h"
#include "document/busy_flag.h"
#include "document/grid_paste.h"
#include "document/grid_utilities.h"
#include "editor/fields/cell_editing_p.h"
#include "editor/fields/cell_styles.h"
#include "editor/fields/field_actions.h"
#include "platform/prompts.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>

namespace kvx::editor::fields {

using document::FlexGrid;
using platform::Answer;
using platform::MessageButtons;

namespace {

const QString CopyDone = QStringLiteral("Копирование в буфер обмена выполнено.");
const QString CopyNotDone = QStringLiteral("Копирование в буфер обмена не выполнено.");
const QString PasteDone = QStringLiteral("Вставка успешно выполнена.");
const QString PasteNotDone = QStringLiteral("Вставка не выполнена.");

void setClipboard(const QString& text)
{
    if (QClipboard* c = QGuiApplication::clipboard())
        c->setText(text);
}

// The line edit of a box: the box itself, or the one inside an editable combo. A combo that cannot
// be edited has none and gives null, so callers test the result before using it.
QLineEdit* lineEditOf(QObject* o)
{
    if (auto* le = qobject_cast<QLineEdit*>(o))
        return le;
    if (auto* c = qobject_cast<QComboBox*>(o))
        return c->lineEdit();
    return nullptr;
}

QString selectedTextOf(QObject* o)
{
    if (QLineEdit* le = lineEditOf(o))
        return le->selectedText();
    if (auto* pt = qobject_cast<QPlainTextEdit*>(o)) {
        QString t = pt->textCursor().selectedText();
        // Qt gives the line breaks of a selection as U+2029; they become CRLF so that the copied
        // text has ordinary line ends in other programs.
        t.replace(QChar(0x2029), QStringLiteral("\r\n"));
        return t;
    }
    return QString();
}

QString textOf(QObject* o)
{
    if (QLineEdit* le = lineEditOf(o))
        return le->text();
    if (auto* c = qobject_cast<QComboBox*>(o))
        return c->currentText();
    if (auto* pt = qobject_cast<QPlainTextEdit*>(o))
        return pt->toPlainText();
    return QString();
}

} // namespace

void CellEditing::CopySelectionToClipboard()
{
    QObject* a = active();
    // Tested before the field lookup: with the focus in a cell editor the copy concerns the table
    // being edited, and the text marked in the editor is handed over along with the grid.
    if (QObject* editor = cellEditorOf(a)) {
        if (const FlexGrid* g = editedGrid())
            document::CopyGridSelection(*g, selectedTextOf(editor));
        status(CopyDone);
        return;
    }
    if (auto* tabs = qobject_cast<QTabBar*>(a); tabs && a->objectName() == QLatin1String("TS1")) {
        setClipboard(tabs->tabText(tabs->currentIndex()));
        status(CopyDone);
        return;
    }
    if (a && a->objectName() == QLatin1String("TextFile")) {
        setClipboard(selectedTextOf(a));
        status(CopyDone);
        return;
    }
    const int code = a ? doc_.ЭлементНомер(a) : -1;
    if (code < 0) {
        status(CopyNotDone);
        return;
    }
    const QString kind = doc_.definitions().FieldKind.value(document::fieldRowOf(code));
    if (kind == QStringLiteral("Таблица")) {
        if (const FlexGrid* g = doc_.Элемент(code, 0).grid())
            document::CopyGridSelection(*g);
    } else if (kind == QStringLiteral("Текст") || kind == QStringLiteral("ТекстДата") || kind == QStringLiteral("Комбо")
               || kind == QStringLiteral("Выбор")) {
        setClipboard(selectedTextOf(a));
    } else if (kind == QStringLiteral("Дата")) {
        setClipboard(doc_.Элемент(code, 0).text());
    } else {
        status(CopyNotDone); // nothing of this kind is copied
        return;
    }
    status(CopyDone);
}

// Puts the text where the user is working. In a line edit it replaces the marked part, in a plain
// text box it goes in at the cursor, and a table takes it as the text of its current cell.
void CellEditing::insertAtCaret(QObject* target, const QString& text)
{
    if (QLineEdit* le = lineEditOf(target)) {
        le->insert(text);
        le->setFocus();
    } else if (auto* pt = qobject_cast<QPlainTextEdit*>(target)) {
        QString t = text;
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        pt->textCursor().insertText(t);
        pt->setFocus();
    } else if (FlexGrid* g = doc_.Элемент(doc_.ЭлементНомер(target), 0).grid()) {
        // A focused table has no caret: the value becomes the current cell's text.
        g->setText(text);
        fields::PaintStyleCell(*g, g->row(), g->col());
        markModified();
    } else {
        status(PasteNotDone);
        return;
    }
    status(PasteDone);
}

// Pastes the clipboard text into the active element. With insertItself this code puts the text in;
// without it the focused box may paste by itself, and the result says whether it should. True
// leaves the paste to the box; false means the matter is settled here, done or refused, and a box
// that still pasted could insert the text twice.
bool CellEditing::Вставить(bool insertItself)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    QString t = clipboard ? clipboard->text() : QString();
    if (t.isEmpty()) {
        status(QStringLiteral("Буфер обмена пуст. Вставка не выполнена."));
        return false;
    }
    t.remove(QChar(30));
    QObject* a = active();
    if (QObject* editor = cellEditorOf(a)) {
        FlexGrid* g = editedGrid();
        // Pasted and Refused both give false: the table has either taken the text already or must
        // not get it.
        return g && pasteIntoTable(*g, editor, t, insertItself) == TablePaste::LeftToEditor;
    }
    if (a && a->objectName() == QLatin1String("TextFile")) {
        if (insertItself)
            insertAtCaret(a, t);
        return !insertItself;
    }
    const int code = a ? doc_.ЭлементНомер(a) : -1;
    if (code < 0) {
        status(PasteNotDone);
        return false;
    }
    const definitions::DefinitionStore& d = doc_.definitions();
    const int row = document::fieldRowOf(code);
    const QString kind = d.FieldKind.value(row);
    if (kind == QStringLiteral("Таблица")) {
        if (FlexGrid* g = doc_.Элемент(code, 0).grid())
            pasteIntoTable(*g, a, t, true); // a grid does not paste by itself
        return false;
    }
    // A path box takes a pasted path as it takes a typed one, a password box a password.
    if (kind == QStringLiteral("Текст") || kind == QStringLiteral("ТекстДата") || kind == QStringLiteral("Комбо")
        || kind == document::kinds::Browse || kind == QStringLiteral("Пароль")) {
        // A single-line field takes the lines joined by blanks; the clipboard keeps them, so
        // such a text is put in here rather than by the box's own paste.
        const bool singleLine = kind != QStringLiteral("Текст") || d.FieldSizeCurrent.value(row) == 1;
        const bool joined = singleLine && (t.contains(u'\n') || t.contains(u'\r'));
        // The pair is replaced before the single characters so that one line break gives one
        // blank: "a\r\nb" becomes "a b", where the reverse order would leave two blanks.
        if (joined)
            t.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
        // A joined text differs from what the clipboard holds, so it goes in here even when the
        // box could paste, and false keeps the box from adding the unjoined lines.
        if (insertItself || joined) {
            insertAtCaret(a, t);
            return false;
        }
        status(PasteDone);
        return true;
    }
    if (kind == QStringLiteral("Дата"))
        status(doc_.Элемент(code, 0).setText(t) ? PasteDone : PasteNotDone);
    else
        status(PasteNotDone); // nothing of this kind takes a paste
    return false;
}

// Block text is given to PasteIntoGrid as a whole; other text is one value for the selected cells
// or for the editor. LeftToEditor comes back in one case: a single selected cell under an editor
// other than ICm1, with insertItself false.
CellEditing::TablePaste CellEditing::pasteIntoTable(FlexGrid& g, QObject* target, const QString& t, bool insertItself)
{
    if (document::isBlockText(t)) {
        УбратьКомбо();
        bool pasted = false;
        {
            const document::BusyScope busy;
            pasted = document::PasteIntoGrid(g, t, doc_);
            g.setRedraw(true);
        }
        if (pasted) {
            markModified();
            status(PasteDone);
        } else {
            status(PasteNotDone);
            УбратьКомбо();
        }
        return pasted ? TablePaste::Pasted : TablePaste::Refused;
    }
    // The display cell of a record takes no text of its own: it changes with its record.
    if (QLineEdit* le = lineEditOf(target); le && le->isReadOnly()) {
        status(PasteNotDone);
        return TablePaste::Refused;
    }
    // Held by pointer so that it can end before the function does: insertIntoTarget drops it
    // before the text goes in, the common path before the final status, and the refusing return
    // releases it on leaving.
    auto busy = std::make_unique<document::BusyScope>();
    g.setRedraw(false);
    const FlexGrid::Block b = g.selection();
    document::SetGridSelection(g, b.top, b.left, b.bottom, b.right);
    // Gives the value to the target instead of writing grid cells. Redraw is switched on and the
    // busy scope dropped first, so that insertAtCaret runs outside both. With empty the old text
    // of a line edit is cleared, so that the value replaces it rather than joining it at the
    // caret.
    const auto insertIntoTarget = [&](bool empty) {
        if (auto* w = qobject_cast<QWidget*>(target); w && cellEditorOf(target))
            w->show();
        if (empty) {
            if (QLineEdit* le = lineEditOf(target))
                le->clear();
        }
        g.setRedraw(true);
        busy.reset();
        insertAtCaret(target, t);
        return TablePaste::Pasted;
    };
    if (!b.isSingleCell()) {
        if (platform::prompts().question(QStringLiteral("Вставить текст во все выделенные ячейки?"),
                                         MessageButtons::YesNo)
            == Answer::Yes) {
            УбратьКомбо();
            // One value fills the whole block: rows 2 to 4 and columns 1 to 2 give six cells with
            // the same text.
            for (int r = b.top; r <= b.bottom; ++r)
                for (int c = b.left; c <= b.right; ++c)
                    g.setTextMatrix(r, c, t);
            markModified();
        } else if (cellEditorOf(target) && g.text() != textOf(target)) {
            // Нет with the editor over a cell it has not taken yet: the value goes into the
            // editor; a focused table holds the current cell's text, and nothing is pasted.
            return insertIntoTarget(true);
        } else {
            g.setRedraw(true);
            status(PasteNotDone);
            return TablePaste::Refused;
        }
    } else if (target->objectName() == QLatin1String("ICm1") || insertItself || !cellEditorOf(target)) {
        // Reached for a single cell when the target is ICm1, when the text is to be put in here,
        // or when the target is no cell editor. A single cell under another editor goes on to the
        // common end below.
        return insertIntoTarget(false);
    }
    // A cell's style follows its text, so the block is painted after the writing; the selection
    // saved in b is then set once more.
    for (int r = b.top; r <= b.bottom; ++r)
        for (int c = b.left; c <= b.right; ++c)
            fields::PaintStyleCell(g, r, c);
    document::SetGridSelection(g, b.top, b.left, b.bottom, b.right);
    g.setRedraw(true);
    busy.reset();
    status(PasteDone);
    // One value into the one cell under its editor: with Ctrl+V the editor pastes it itself.
    return b.isSingleCell() && !insertItself ? TablePaste::LeftToEditor : TablePaste::Pasted;
}

void CellEditing::ShowSymbolPicker()
{
    QObject* a = active();
    // The focus may be in the combo's own line edit.
    auto* c = qobject_cast<QComboBox*>(a);
    if (!c && a)
        c = qobject_cast<QComboBox*>(a->parent());
    if (c && c->lineEdit()) {
        QLineEdit* le = c->lineEdit();
        // Without a marked part selectionStart() is -1, so the caret position is saved instead: a
        // caret after the second letter of "abc" gives start 2 and length 0. Both are taken before
        // the chooser opens.
        SavedComboSelStart = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
        SavedComboSelLength = int(le->selectedText().size());
    }
    FieldActions* symbols = actions();
    if (!symbols)
        return;
    if (const std::optional<QString> tag = symbols->chooseSymbol())
        symbols->ВставитьСИМВ(*tag);
}

} // namespace kvx::editor::fields

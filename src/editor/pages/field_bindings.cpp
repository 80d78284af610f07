/*
 * Builds the widget of a document field and keeps the two in step. FieldBinding::create picks a
 * binding by control family; the user's edits go to the element handle inside a UserInput scope,
 * and refresh brings the model's value back, with updating_ set where the widget's own signals
 * would write it again. A shared event filter turns focus, key and mouse events into field events
 * raised on the document. The grid binding differs in that the grid holds the current cell and
 * block, and the view follows it. The last part widens and wraps the drop-down lists of combos.
 */
#include "editor/pages/field_bindings.h"

#include "document/grid_utilities.h"
#include "editor/pages/fixed_cells_view.h"
#include "editor/pages/flex_grid_model.h"
#include "editor/pages/style_cell_delegate.h"
#include "frame/numbers.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <cmath>

namespace kvx::editor::pages {

using document::ControlFamily;
using document::FieldEvent;
namespace kinds = document::kinds;

namespace {

// Multi-line values keep CR LF between lines, as the project file does; the widgets use LF.
QString toWidgetText(const QString& v)
{
    QString t = v;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

QString toModelText(const QString& t)
{
    QString v = t;
    // CR LF is reduced to LF first; otherwise a text that already holds CR LF would end up with CR
    // CR LF.
    v.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    v.replace(u'\n', QLatin1String("\r\n"));
    return v;
}

// The maximum length of a text field: only "Текст", "ИсправитьОКАТО" and "ТекстДата" keep one.
int textLimit(const FieldTraits& def)
{
    if (def.maxLength.isEmpty()
        || (def.kind != kinds::Text && def.kind != kinds::RecordOkato && def.kind != kinds::TextDate))
        return 0;
    // A setting of 0 or less ends as 0, which both text bindings read as no limit.
    return std::max(0, int(frame::LeadingNumber(def.maxLength)));
}

// Listens to textEdited, which QLineEdit sends for the user's edits but not for setText, so
// refresh needs no updating_ guard.
class LineTextBinding final : public FieldBinding {
public:
    LineTextBinding(document::Document& doc, int code, const FieldTraits& def, QWidget* parent)
        : FieldBinding(doc, code, ControlFamily::Text), edit_(new QLineEdit(parent))
    {
        if (const int n = textLimit(def))
            edit_->setMaxLength(n);
        if (def.password)
            edit_->setEchoMode(QLineEdit::Password);
        setFieldBackground(edit_, def.highlight);
        connect(edit_, &QLineEdit::textEdited, this, [this](const QString& t) {
            const UserInput user(code_);
            handle().setText(t);
        });
        watchFocus(edit_);
        watchMouse(edit_);
        refresh();
    }
    QWidget* widget() const override { return edit_; }
    void refresh() override
    {
        const QString t = handle().text();
        // An equal text is not set again, because setText would move the cursor to the end and
        // drop the undo history.
        if (edit_->text() != t)
            edit_->setText(t);
    }
    void setLocked(bool locked) override { edit_->setReadOnly(locked); }

private:
    QLineEdit* edit_;
};

// QPlainTextEdit has no maximum length and no signal for the user's edits alone. The binding
// therefore cuts the text itself and uses updating_ to tell its own changes from typing.
class MultiTextBinding final : public FieldBinding {
public:
    MultiTextBinding(document::Document& doc, int code, const FieldTraits& def, QWidget* parent)
        : FieldBinding(doc, code, ControlFamily::TextM), edit_(new QPlainTextEdit(parent)), limit_(textLimit(def))
    {
        edit_->setTabChangesFocus(true);
        setFieldBackground(edit_, def.highlight);
        connect(edit_, &QPlainTextEdit::textChanged, this, [this] {
            if (updating_)
                return;
            QString t = edit_->toPlainText();
            // A line break counts as one character here, although the model stores two for it. The
            // guard keeps setPlainText from entering this handler again, and the cut text still
            // goes to the model below.
            if (limit_ > 0 && t.size() > limit_) {
                t.truncate(limit_);
                const QScopedValueRollback guard(updating_, true);
                edit_->setPlainText(t);
                edit_->moveCursor(QTextCursor::End);
            }
            const UserInput user(code_);
            handle().setText(toModelText(t));
        });
        watchFocus(edit_);
        // The mouse events of a scroll area arrive at its viewport, not at the widget itself.
        watchMouse(edit_->viewport());
        refresh();
    }
    QWidget* widget() const override { return edit_; }
    void refresh() override
    {
        const QString t = toWidgetText(handle().text());
        // The comparison is made in the widget's form, with LF, so an unchanged value leaves the
        // cursor where it is.
        if (edit_->toPlainText() == t)
            return;
        const QScopedValueRollback guard(updating_, true);
        edit_->setPlainText(t);
    }
    void setLocked(bool locked) override { edit_->setReadOnly(locked); }

private:
    QPlainTextEdit* edit_;
    int limit_;
};

// The user's input reaches the model in two ways: typed text as text, a row picked from the list
// as a list index.
class ComboBinding final : public FieldBinding {
public:
    ComboBinding(document::Document& doc, int code, const FieldTraits& def, QWidget* parent)
        : FieldBinding(doc, code, ControlFamily::Cm), combo_(new QComboBox(parent))
    {
        combo_->setEditable(true);
        // By default Enter would add the typed text to the list, which has to stay equal to the
        // model's items.
        combo_->setInsertPolicy(QComboBox::NoInsert);
        fitListToItems(*combo_);
        // Combo fields keep their length limit in the Tag.
        combo_->setProperty("Tag", def.maxLength.isEmpty() ? -1 : int(frame::LeadingNumber(def.maxLength)));
        setFieldBackground(combo_, def.highlight);
        connect(combo_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
            const UserInput user(code_);
            handle().setText(t);
        });
        // activated is sent for the user's choice, also when the same row is picked again, and not
        // for setCurrentIndex.
        connect(combo_, &QComboBox::activated, this, [this](int i) {
            if (updating_)
                return;
            const UserInput user(code_);
            handle().setListIndex(i);
        });
        watchFocus(combo_);
        refresh();
    }
    QWidget* widget() const override { return combo_; }
    void refresh() override
    {
        const document::ElementHandle h = handle();
        const QScopedValueRollback guard(updating_, true);
        const QStringList items = h.items();
        // The order of the three steps matters. Refilling the list resets the row and the text,
        // and setCurrentIndex puts the row's caption into the edit line, so a text that is not in
        // the list must be set last.
        if (items != items_) {
            items_ = items;
            combo_->clear();
            combo_->addItems(items);
        }
        if (combo_->currentIndex() != h.listIndex())
            combo_->setCurrentIndex(h.listIndex());
        if (combo_->currentText() != h.text())
            combo_->setEditText(h.text());
    }
    void setLocked(bool locked) override { combo_->lineEdit()->setReadOnly(locked); }

private:
    QComboBox* combo_;
    QStringList items_;
};

// A time field shows hours to seconds without a calendar, any other kind the date with one.
// dateTimeChanged is sent for setDateTime as well, hence the updating_ checks.
class DateTimeBinding final : public FieldBinding {
public:
    DateTimeBinding(document::Document& doc, int code, const FieldTraits& def, QWidget* parent)
        : FieldBinding(doc, code, ControlFamily::DT), edit_(new QDateTimeEdit(parent))
    {
        const bool time = def.kind == kinds::Time;
        edit_->setDisplayFormat(time ? QStringLiteral("HH:mm:ss") : QStringLiteral("dd.MM.yyyy"));
        edit_->setCalendarPopup(!time);
        connect(edit_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& v) {
            if (updating_)
                return;
            const UserInput user(code_);
            handle().setDateTime(v);
        });
        watchFocus(edit_);
        refresh();
    }
    QWidget* widget() const override { return edit_; }
    void refresh() override
    {
        const QDateTime v = handle().dateTime();
        // The widget has no empty state, so an invalid value leaves the last date on the screen.
        if (!v.isValid() || edit_->dateTime() == v)
            return;
        const QScopedValueRollback guard(updating_, true);
        edit_->setDateTime(v);
    }

private:
    QDateTimeEdit* edit_;
};

// clicked is sent for the user's clicks and not for setChecked, so refresh cannot write back to
// the model.
class CheckBinding final : public FieldBinding {
public:
    CheckBinding(document::Document& doc, int code, QWidget* parent)
        : FieldBinding(doc, code, ControlFamily::Ch), box_(new QCheckBox(parent))
    {
        connect(box_, &QCheckBox::clicked, this, [this](bool on) {
            const UserInput user(code_);
            handle().setChecked(on);
        });
        watchFocus(box_);
        refresh();
    }
    QWidget* widget() const override { return box_; }
    void refresh() override { box_->setChecked(handle().checked()); }

private:
    QCheckBox* box_;
};

// The grid's current cell and selected block are the model's: the view shows them and hands
// every change the user makes (a click, a drag, Shift with a click or an arrow) to the grid,
// so what a command acts on is what the screen shows.
class GridBinding final : public FieldBinding {
public:
    GridBinding(document::Document& doc, int code, const FieldTraits& def, QWidget* parent)
        : FieldBinding(doc, code, ControlFamily::FG), view_(new FixedCellsView(parent)), tpp_(def.twipsPerPixel)
    {
        // The pointer is used unchecked: create makes this binding only after it has found a grid
        // in the element.
        document::FlexGrid* grid = handle().grid();
        model_ = new FlexGridModel(*grid, view_);
        view_->setModel(model_);
        view_->setItemDelegate(new StyleCellDelegate(view_));
        view_->horizontalHeader()->hide();
        view_->verticalHeader()->hide();
        // Must be set before applyWidths runs, which hands this line height to captionRow.
        view_->verticalHeader()->setDefaultSectionSize(StyleCellDelegate::gridLineHeight(tpp_));
        view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view_->setSelectionMode(QAbstractItemView::ContiguousSelection);
        view_->setWordWrap(false);
        setFieldBackground(view_, def.highlight);
        connect(model_, &FlexGridModel::columnSizesChanged, this, [this] { applyWidths(); });
        connect(model_, &FlexGridModel::modelReset, this, [this] { applyWidths(); });
        connect(model_, &FlexGridModel::currentCellChanged, this, [this] { showCurrent(); });
        // A caption row added again or captions rewritten take their lines again.
        connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int) {
            if (first < FlexGrid::FixedRows)
                applyWidths();
        });
        connect(model_, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex&, const QList<int>& roles) {
                    // An empty list of roles means, by Qt's convention, that any role may have
                    // changed.
                    if (topLeft.row() < FlexGrid::FixedRows && (roles.isEmpty() || roles.contains(Qt::DisplayRole)))
                        applyWidths();
                });
        connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) { takeCurrent(current); });
        // A selection the view makes on its own (select all, its key handling) is put back.
        connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { showSelection(); });
        // valueChanged does not tell who scrolled, so Scroll is raised for scrolling by code as
        // well as by the wheel or the bar.
        for (QScrollBar* bar : {view_->verticalScrollBar(), view_->horizontalScrollBar()})
            connect(bar, &QScrollBar::valueChanged, this,
                    [this] { doc_.raise(ControlFamily::FG, FieldEvent::Scroll, code_); });
        watchFocus(view_);
        // The filter goes straight onto the viewport instead of through watchMouse, because the
        // grid handles these mouse events itself and raises Click where the other fields raise
        // MouseUp.
        view_->viewport()->installEventFilter(this);
        applyWidths();
        showCurrent();
    }
    QWidget* widget() const override { return view_; }
    void refresh() override { applyWidths(); }
    void setFixedTextGrey(bool grey) override { model_->setFixedTextGrey(grey); }

protected:
    // Mouse buttons and moves on the viewport go to the grid's own handlers. Keys pass the base
    // filter first, so a KeyDown handler can consume Shift with an arrow before it widens the
    // block.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == view_->viewport()) {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: return mousePress(*static_cast<QMouseEvent*>(event));
            case QEvent::MouseMove: return mouseMove(*static_cast<QMouseEvent*>(event));
            case QEvent::MouseButtonRelease: return mouseRelease(*static_cast<QMouseEvent*>(event));
            default: return FieldBinding::eventFilter(watched, event);
            }
        }
        if (FieldBinding::eventFilter(watched, event))
            return true;
        if (watched == view_ && event->type() == QEvent::KeyPress)
            return widenByKey(*static_cast<QKeyEvent*>(event));
        // The captions' words and lines follow the font the view shows them in.
        if (watched == view_ && (event->type() == QEvent::Show || event->type() == QEvent::FontChange))
            applyWidths();
        return false;
    }

private:
    using FlexGrid = document::FlexGrid;

    static bool isDataCell(const QModelIndex& i)
    {
        // An invalid index has row and column -1 and so is no data cell.
        return i.row() >= FlexGrid::FixedRows && i.column() >= FlexGrid::FixedCols;
    }

    // A shown column is at least as wide as the longest word of its caption, which is never
    // broken; the grid keeps the width it stores. The caption row grows to hold every caption
    // wrapped in its column.
    void applyWidths()
    {
        const StyleCellDelegate::CaptionRow row =
            StyleCellDelegate::captionRow(model_->grid(), view_->font(), view_, view_->showGrid(), tpp_,
                                          view_->verticalHeader()->defaultSectionSize());
        for (int c = 0; c < row.widths.size(); ++c)
            view_->setColumnWidth(c, row.widths[c]);
        // The caption row can be gone for a while; without it there is no row to size, and
        // rowsInserted brings the call back here.
        if (model_->rowCount() >= FlexGrid::FixedRows)
            view_->setRowHeight(0, row.height);
    }
    // The grid's current cell and block into the view: the block shown selected, the current
    // cell alone only with the focus frame.
    void showCurrent()
    {
        // While updating_ is set, the change came from the view itself; takeCurrent calls this
        // method again once its guard is gone.
        if (updating_)
            return;
        const FlexGrid& g = model_->grid();
        {
            const QScopedValueRollback guard(updating_, true);
            // NoUpdate moves the focus frame without touching the selection, which showSelection
            // sets next.
            view_->selectionModel()->setCurrentIndex(model_->index(g.row(), g.col()), QItemSelectionModel::NoUpdate);
        }
        // Stands outside the guard's block, because showSelection returns at once while updating_
        // is set.
        showSelection();
    }
    void showSelection()
    {
        if (updating_)
            return;
        // select and clearSelection send selectionChanged, which is connected to this very method;
        // the guard ends that circle.
        const QScopedValueRollback guard(updating_, true);
        const FlexGrid::Block b = model_->grid().selection();
        if (b.isSingleCell())
            view_->selectionModel()->clearSelection();
        else
            view_->selectionModel()->select(
                QItemSelection(model_->index(b.top, b.left), model_->index(b.bottom, b.right)),
                QItemSelectionModel::ClearAndSelect);
    }
    // The view moved its current cell by itself (its own keys): the grid follows.
    void takeCurrent(const QModelIndex& current)
    {
        // An invalid index names no cell, so the grid keeps the one it has.
        if (updating_ || !current.isValid())
            return;
        {
            // moveTo may set the row and the column in two steps. Under the guard showCurrent does
            // nothing in between, and the view is brought up to date once, after both.
            const QScopedValueRollback guard(updating_, true);
            moveTo(current);
        }
        showCurrent();
    }
    // Makes a cell current; the current cell itself again collapses a block onto it.
    void moveTo(const QModelIndex& cell)
    {
        const UserInput user(code_);
        FlexGrid& g = model_->grid();
        if (g.row() != cell.row())
            g.setRow(cell.row());
        // setCol is repeated on an unchanged column while a block is selected, because that
        // collapses the block. With the current cell at row 3, column 2 and a block down to row 5,
        // column 4, a press on the current cell skips setRow but still calls setCol(2).
        if (g.col() != cell.column() || !g.selection().isSingleCell())
            g.setCol(cell.column());
    }
    // The opposite corner of the block to a data cell, the current cell staying.
    void widenTo(const QModelIndex& cell)
    {
        FlexGrid& g = model_->grid();
        const UserInput user(code_);
        g.setRowSel(cell.row());
        // A drag beyond the last usable column widens the block up to that column and no further.
        g.setColSel(std::min(cell.column(), document::LastUsableColumn(g)));
    }
    bool mousePress(const QMouseEvent& e)
    {
        // The view's own selection by the mouse is never used: every button stops here.
        if (e.button() != Qt::LeftButton)
            return true;
        const QModelIndex cell = view_->indexAt(e.position().toPoint());
        // Kept for mouseRelease, which raises Click only if the button comes up over the same
        // cell.
        pressed_ = cell;
        dragging_ = false;
        if (!cell.isValid())
            return true;
        const FlexGrid& g = model_->grid();
        // A block can grow only from a data cell. If the current cell lies in a fixed row or
        // column, Shift is ignored and the press is handled like a plain one.
        const bool fromData = isDataCell(model_->index(g.row(), g.col()));
        if ((e.modifiers() & Qt::ShiftModifier) && fromData && isDataCell(cell)) {
            widenTo(cell);
            // A press that widens the block is no click: with pressed_ empty, the release raises
            // nothing.
            pressed_ = {};
            return true;
        }
        // A column's caption selects the column's data rows.
        if (cell.row() < FlexGrid::FixedRows && cell.column() >= FlexGrid::FixedCols
            && g.rows() > FlexGrid::FixedRows) {
            // pressed_ stays set and dragging_ false, so a release on the same caption still
            // raises Click, while moving the mouse does not change the selected column.
            const UserInput user(code_);
            model_->grid().selectColumn(cell.column());
            return true;
        }
        moveTo(cell);
        // A cell of a fixed column becomes current like any other but starts no drag.
        dragging_ = isDataCell(cell);
        return true;
    }
    bool mouseMove(const QMouseEvent& e)
    {
        if (!dragging_ || !(e.buttons() & Qt::LeftButton))
            return false; // hovering: the view's tool tips
        const QModelIndex cell = view_->indexAt(e.position().toPoint());
        const FlexGrid& g = model_->grid();
        // Moves within the cell that already is the block's corner cause no call to the grid.
        if (isDataCell(cell) && (cell.row() != g.rowSel() || cell.column() != g.colSel()))
            widenTo(cell);
        // Moves of a drag are swallowed even over no cell, so that the view does not begin a
        // selection of its own.
        return true;
    }
    bool mouseRelease(const QMouseEvent& e)
    {
        if (e.button() != Qt::LeftButton)
            return true;
        const QModelIndex cell = view_->indexAt(e.position().toPoint());
        // A drag that comes back to the cell it started from counts as a click too.
        const bool click = pressed_.isValid() && cell == pressed_;
        // The press is forgotten before Click is raised, so a handler that runs for long or opens
        // a window finds no drag still going on.
        dragging_ = false;
        pressed_ = {};
        if (click)
            doc_.raise(ControlFamily::FG, FieldEvent::Click, code_);
        return true;
    }
    // Shift with an arrow widens the block; the other keys are the view's.
    bool widenByKey(const QKeyEvent& e)
    {
        // Shift must be the sole modifier; together with Control the key goes on to the view.
        if (e.modifiers() != Qt::ShiftModifier)
            return false;
        int rows = 0, cols = 0;
        switch (e.key()) {
        case Qt::Key_Up: rows = -1; break;
        case Qt::Key_Down: rows = 1; break;
        case Qt::Key_Left: cols = -1; break;
        case Qt::Key_Right: cols = 1; break;
        default: return false;
        }
        FlexGrid& g = model_->grid();
        // From a fixed cell nothing is widened, yet the key is consumed, so the view cannot build
        // a block by itself.
        if (isDataCell(model_->index(g.row(), g.col()))) {
            const UserInput user(code_);
            document::ExtendGridSelection(g, rows, cols);
        }
        return true;
    }

    FixedCellsView* view_;
    FlexGridModel* model_ = nullptr;
    double tpp_;
    QModelIndex pressed_;
    bool dragging_ = false;
};

// A separator has no value and no input, so it neither refreshes nor watches any events.
class LineBinding final : public FieldBinding {
public:
    LineBinding(document::Document& doc, int code, QWidget* parent)
        : FieldBinding(doc, code, ControlFamily::Line), line_(new QFrame(parent))
    {
        line_->setFrameShape(QFrame::HLine);
        line_->setFrameShadow(QFrame::Sunken);
    }
    QWidget* widget() const override { return line_; }
    void refresh() override {}

private:
    QFrame* line_;
};

} // namespace

// ---- Keys and user input ------------------------------------------------------------------

namespace {
// The code of the field whose input is being handled now, and NoElement outside every UserInput
// scope. It is one plain variable without locking, so the scopes must stay on one thread.
int g_userInput = document::NoElement;
}

// Scopes may nest. If input in field 5 leads to a scope for field 8, code() gives 8 inside it and
// 5 again when it ends, which holds only if scopes close in the reverse order of opening.
UserInput::UserInput(int code) : previous_(g_userInput)
{
    g_userInput = code;
}
UserInput::~UserInput()
{
    g_userInput = previous_;
}
int UserInput::code()
{
    return g_userInput;
}

// Translates Qt's keys into Windows virtual-key codes, so F5 gives 112 + 4 = 116. Tab and Backtab
// share 9, both Enter keys share 13, and the handlers tell the first pair apart by the shift
// state.
int fieldKeyCode(const QKeyEvent& event)
{
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key; // the same numbers
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    default: break;
    }
    // Any other key that types a visible character, such as a Cyrillic letter or a comma, gets the
    // one code CharacterKey. What remains gives 0, for which the event filter raises no KeyDown.
    const QString text = event.text();
    if (!text.isEmpty() && text.at(0).isPrint())
        return CharacterKey;
    return 0;
}

int fieldShiftState(Qt::KeyboardModifiers modifiers)
{
    // The values add up: Shift with Alt gives 1 + 4 = 5.
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

bool isCharacterKeyCode(int keyCode)
{
    // The ranges 96 to 111 and 186 to 226 have no counterpart in the table of fieldKeyCode, which
    // reports such keys as CharacterKey; the test accepts both forms.
    return keyCode == 32 || (keyCode >= 48 && keyCode <= 57) || (keyCode >= 65 && keyCode <= 90)
           || (keyCode >= 96 && keyCode <= 111) || (keyCode >= 186 && keyCode <= 226) || keyCode == CharacterKey;
}

void setFieldBackground(QWidget* w, bool highlight)
{
    if (!highlight)
        return; // the window colour is the widgets' own
    QPalette p = w->palette();
    // Base is the colour that text and item widgets paint behind their contents; the rest of the
    // palette stays as it was.
    p.setColor(QPalette::Base, QColor(255, 255, 192));
    w->setPalette(p);
}

FieldBinding::FieldBinding(document::Document& doc, int code, ControlFamily family)
    : doc_(doc), code_(code), family_(family)
{}

FieldBinding::~FieldBinding() = default;

void FieldBinding::watchFocus(QWidget* w)
{
    // The same filter also receives the widget's key presses, so a field that is not watched here
    // raises no KeyDown either.
    w->installEventFilter(this);
}

void FieldBinding::watchMouse(QWidget* w)
{
    mouseTarget_ = w;
    // The field's own widget is left out because watchFocus has already put the filter on it; a
    // caller that passes it here has to call watchFocus too.
    if (w != widget())
        w->installEventFilter(this);
}

// Returning true keeps the event from the widget. Handlers answer through args: after raise, a key
// code or a button that has become 0 means the event was dealt with.
bool FieldBinding::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // Only focus moving between controls counts: a message box over the window or the
        // list of a combo takes the focus only for a while.
        if (watched != widget())
            break;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        doc_.raise(family_, event->type() == QEvent::FocusIn ? FieldEvent::GotFocus : FieldEvent::LostFocus, code_);
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        document::FieldEventArgs args;
        args.keyCode = fieldKeyCode(*key);
        args.shift = fieldShiftState(key->modifiers());
        // Has to be tested before raise, since afterwards 0 means that a handler consumed the key;
        // an unknown key would otherwise be swallowed.
        if (args.keyCode == 0)
            break;
        doc_.raise(family_, FieldEvent::KeyDown, code_, args);
        if (args.keyCode == 0)
            return true; // consumed
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched != mouseTarget_ || mouse->button() == Qt::RightButton)
            break; // the right button arrives as the context-menu request
        document::FieldEventArgs args;
        // Left is 1 and middle is 4; the right button, 2, is reported by the ContextMenu branch.
        // Any other button gives 0 and raises nothing.
        args.button = mouse->button() == Qt::LeftButton ? 1 : mouse->button() == Qt::MiddleButton ? 4 : 0;
        args.shift = fieldShiftState(mouse->modifiers());
        // Screen coordinates, so a handler can open a popup menu there without knowing the widget.
        args.x = int(mouse->globalPosition().x());
        args.y = int(mouse->globalPosition().y());
        if (args.button)
            doc_.raise(family_, FieldEvent::MouseUp, code_, args);
        break;
    }
    case QEvent::ContextMenu: {
        if (watched != mouseTarget_)
            break;
        auto* menu = static_cast<QContextMenuEvent*>(event);
        document::FieldEventArgs args;
        // A menu request is passed on as the release of the right button, so handlers find every
        // button under MouseUp.
        args.button = 2;
        args.shift = fieldShiftState(menu->modifiers());
        args.x = menu->globalPos().x();
        args.y = menu->globalPos().y();
        doc_.raise(family_, FieldEvent::MouseUp, code_, args);
        // A handler that opened a menu of its own clears the button: no standard menu then.
        if (args.button == 0)
            return true;
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

// The family of the element decides which binding is made; def only supplies its settings. The
// result is null for an element that is no control, for a grid element without a grid and for a
// family not listed, so callers must check it. The caller owns the binding, while the widget
// belongs to parent by Qt's rules and is not deleted by the binding.
std::unique_ptr<FieldBinding> FieldBinding::create(document::Document& doc, int code, const FieldTraits& def,
                                                   QWidget* parent)
{
    std::unique_ptr<FieldBinding> b;
    const document::ElementHandle value = doc.Элемент(code, 0);
    switch (value.isControl() ? value.family() : document::ControlFamily::None) {
    case ControlFamily::Text: b = std::make_unique<LineTextBinding>(doc, code, def, parent); break;
    case ControlFamily::TextM: b = std::make_unique<MultiTextBinding>(doc, code, def, parent); break;
    case ControlFamily::Cm: b = std::make_unique<ComboBinding>(doc, code, def, parent); break;
    case ControlFamily::DT: b = std::make_unique<DateTimeBinding>(doc, code, def, parent); break;
    case ControlFamily::Ch: b = std::make_unique<CheckBinding>(doc, code, parent); break;
    case ControlFamily::FG:
        if (value.grid())
            b = std::make_unique<GridBinding>(doc, code, def, parent);
        break;
    case ControlFamily::Line: b = std::make_unique<LineBinding>(doc, code, parent); break;
    default: break;
    }
    // Nothing here shows the widget again; that is left to whoever places it.
    if (b)
        b->widget()->hide();
    return b;
}

} // namespace kvx::editor::pages

namespace kvx::editor::pages {

namespace {

// Widens the list's window as it opens: Qt makes it as wide as the combo.
class ListWidth final : public QObject {
public:
    // The combo is the parent, so the filter is deleted with it and the reference needs no check.
    ListWidth(QComboBox& combo) : QObject(&combo), combo_(combo) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // By the time of the Show event the popup has its size and place, so both can be corrected
        // here. The event is always passed on.
        if (event->type() == QEvent::Show)
            if (auto* popup = qobject_cast<QWidget*>(watched))
                widen(*popup);
        return false;
    }

private:
    void widen(QWidget& popup) const
    {
        QAbstractItemView* view = combo_.view();
        // The frame is what the popup has beside the items. With a popup of 200 pixels, a viewport
        // of 180 and items of 300, needed is 300 + 20 = 320.
        const int frame = popup.width() - view->viewport()->width();
        const int needed = view->sizeHintForColumn(0) + frame;
        if (needed <= popup.width())
            return;
        QRect g = popup.geometry();
        const QScreen* screen = combo_.screen();
        // Without a screen the room is exactly the size needed, so the limits below change
        // nothing.
        const QRect room = screen ? screen->availableGeometry() : QRect(g.left(), g.top(), needed, g.height());
        g.setWidth(std::min(needed, room.width()));
        // The right edge is corrected before the left, so a list that fills the screen starts at
        // its left edge. On a screen from 0 to 999, a list of 320 pixels opening at 900 would end
        // at 1219; moveRight(999) puts its left edge at 680.
        if (g.right() > room.right())
            g.moveRight(room.right());
        if (g.left() < room.left())
            g.moveLeft(room.left());
        popup.setGeometry(g);
    }

    QComboBox& combo_;
};

// An item wider than the screen (a classifier's long names) wraps at the list's edge and shows
// whole on the lines it takes; the others keep their one line.
class WrappedItems final : public QStyledItemDelegate {
public:
    explicit WrappedItems(QComboBox& combo) : QStyledItemDelegate(&combo), combo_(combo) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The width on one line decides: an item that fits keeps its natural size, and only a
        // wider one is measured again with wrapping.
        const QSize natural = QStyledItemDelegate::sizeHint(option, index);
        const int room = listRoom();
        if (natural.width() <= room)
            return natural;
        QStyleOptionViewItem wrapped = option;
        initStyleOption(&wrapped, index);
        wrapped.features |= QStyleOptionViewItem::WrapText;
        // The style wraps at the width of this rect; the height of 1 merely keeps the rect valid.
        wrapped.rect = QRect(0, 0, room, 1);
        const QWidget* view = combo_.view();
        return view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &wrapped, QSize(), view);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        // Must be the same test as in sizeHint, or an item measured for several lines would be
        // drawn on one, or the reverse.
        if (QStyledItemDelegate::sizeHint(option, index).width() > listRoom())
            o.features |= QStyleOptionViewItem::WrapText;
        QStyledItemDelegate::paint(painter, o, index);
    }

private:
    // The widest the list's items may be: most of the screen, the list's frame and scroll bar
    // beside them.
    int listRoom() const
    {
        const QScreen* screen = combo_.screen();
        // A screen 1920 pixels wide leaves 1920 * 9 / 10 = 1728 for an item; without a screen a
        // width of 1024 is assumed.
        return (screen ? screen->availableGeometry().width() : 1024) * 9 / 10;
    }

    QComboBox& combo_;
};

} // namespace

// Meant to be called once for a combo, since each call installs another filter and another
// delegate. Both are children of the combo and are deleted with it.
void fitListToItems(QComboBox& combo)
{
    QAbstractItemView* view = combo.view();
    // Without this, Qt would shorten a long item with dots instead of showing all of it.
    view->setTextElideMode(Qt::ElideNone);
    combo.setItemDelegate(new WrappedItems(combo));
    // The view sits inside a container widget that is the real popup window. The filter goes
    // there, because that window receives the Show event and has the geometry to widen.
    if (QWidget* popup = view->parentWidget())
        popup->installEventFilter(new ListWidth(combo));
}

} // namespace kvx::editor::pages

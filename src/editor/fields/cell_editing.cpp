/*
 * Opens a floating editor over the current cell of a table, fills it from the cell and, when the
 * cell is left, writes the value back and tidies the result. Entering records the table in
 * EditedGridCode, and the commit works on that table, so the two must alternate as the grid events
 * do. The editors are made once, or on first request for list columns, and are then only moved,
 * shown and hidden. The flag filling_ marks changes made by code, and the chosen flags tell
 * whether the user touched a style or point combo since it was filled.
 */
#include "editor/fields/cell_editing.h"

#include "definitions/definition_store.h"
#include "document/busy_flag.h"
#include "document/grid_utilities.h"
#include "drawing/connection_points.h"
#include "editor/fields/cell_editing_p.h"
#include "editor/fields/cell_styles.h"
#include "editor/fields/field_actions.h"
#include "editor/fields/grid_access.h"
#include "editor/fields/table_rounding.h"
#include "editor/pages/field_bindings.h"
#include "editor/pages/flex_grid_model.h"
#include "editor/pages/section_pages.h"
#include "frame/numbers.h"
#include "frame/program_window.h"
#include "frame/style_vocabularies.h"
#include "frame/text_normalisation.h"
#include "frame/widgets/style_combos.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace kvx::editor::fields {

using document::BusyFlag;
using document::FlexGrid;

// ---- Construction --------------------------------------------------------------------------

CellEditing::CellEditing(document::Document& doc, QObject* parent)
    : QObject(parent), doc_(doc), holder_(std::make_unique<QWidget>())
{
    holder_->setObjectName(QStringLiteral("CellEditorHolder"));
    txtEdit_ = new QLineEdit(holder_.get());
    txtEdit_->setObjectName(QStringLiteral("txtEdit"));
    txtEdit_->setMaxLength(TextLimit);
    txtEdit_->hide();
    // textChanged also fires when code sets the text, which is why FG_EnterCell fills the box with
    // filling_ set.
    connect(txtEdit_, &QLineEdit::textChanged, this, [this] { txtEdit_Change(); });
    txtEdit_->installEventFilter(this);
    editors_.emplace_back(txtEdit_);

    cmU2_ = new QComboBox(holder_.get());
    cmU2_->setObjectName(QStringLiteral("CmU2"));
    cmU2_->setEditable(true);
    cmU2_->setInsertPolicy(QComboBox::NoInsert);
    pages::fitListToItems(*cmU2_);
    cmU2_->hide();
    // activated and textEdited come from the user only, not from setCurrentIndex or setEditText,
    // so filling the combo from code does not count as a choice.
    connect(cmU2_, &QComboBox::activated, this, [this] { cmU2Chosen_ = true; });
    connect(cmU2_->lineEdit(), &QLineEdit::textEdited, this, [this] { cmU2Chosen_ = true; });
    watchCombo(cmU2_);

    // The index is also the editor kind and the picture list number; element 0 of the arrays stays
    // unused so that no shifting is needed.
    for (int k = 1; k <= 3; ++k) {
        auto* c = new QComboBox(holder_.get());
        c->setObjectName(QStringLiteral("ICm1"));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        pages::fitListToItems(*c);
        c->hide();
        c->setProperty("Index", k);
        if (k == PointSymbolList)
            frame::FillPointSymbolCombo(*c);
        else if (k == LineStyleList)
            frame::FillLineStyleCombo(*c);
        else
            frame::FillColorCombo(*c);
        c->setCurrentIndex(0);
        // Any choice marks the combo as touched, but only the last entry runs ICm1_Click.
        // FG_EnterCell selects that same entry for a free value, which does not raise this signal.
        connect(c, &QComboBox::activated, this, [this, k, c](int i) {
            icm1Chosen_[size_t(k)] = true;
            if (i == c->count() - 1)
                ICm1_Click(k);
        });
        connect(c->lineEdit(), &QLineEdit::textEdited, this, [this, k] { icm1Chosen_[size_t(k)] = true; });
        watchCombo(c);
        icm1_[size_t(k)] = c;
        doc_.registerControl(c, QStringLiteral("ICm1"), k);
    }
    doc_.registerControl(txtEdit_, QStringLiteral("txtEdit"), 0);
    doc_.registerControl(cmU2_, QStringLiteral("CmU2"), 0);
}

// Pages that have since been given another host keep it. Editors already destroyed with their
// parent show up as null pointers in editors_, so nothing is deleted twice.
CellEditing::~CellEditing()
{
    for (const QPointer<pages::SectionPages>& p : joinedPages_)
        if (p && &p->cellEditorHost() == this)
            p->setCellEditorHost(nullptr);
    // The editors live in the host while it lasts; those still there go with this object.
    for (const QPointer<QWidget>& w : editors_)
        delete w.data();
}

FieldActions* CellEditing::actions() const
{
    // The cast holds because setActions is the one place that fills the pointer, and it takes a
    // FieldActions; the QPointer turns null when that object is destroyed.
    return static_cast<FieldActions*>(actions_.data());
}

void CellEditing::setActions(FieldActions* actions)
{
    actions_ = actions;
}

QString CellEditing::tabCaption() const
{
    const FieldActions* a = actions();
    return a ? a->selectedCaption() : QString();
}

QString CellEditing::copySourceText() const
{
    const FieldActions* a = actions();
    const DocumentSource* chosen = a ? a->chosenDocumentSource() : nullptr;
    return chosen ? chosen->DisplayText : QString();
}

QString CellEditing::copySourceXml() const
{
    const FieldActions* a = actions();
    const DocumentSource* chosen = a ? a->chosenDocumentSource() : nullptr;
    return chosen ? chosen->XmlText : QString();
}

void CellEditing::watchCombo(QComboBox* c)
{
    editors_.emplace_back(c);
    // No inline completion: the cell takes exactly what the user typed or chose.
    c->setCompleter(nullptr);
    // Both the combo and its inner line edit are watched, since the line edit has the focus and
    // gets the keys while the user types.
    c->installEventFilter(this);
    if (c->lineEdit())
        c->lineEdit()->installEventFilter(this);
}

void CellEditing::setHost(QWidget* host)
{
    host_ = host;
    QWidget* parent = host ? host : holder_.get();
    // Qt hides a widget when its parent changes, so each editor's own hidden state is read first
    // and put back afterwards.
    const auto move = [parent](QWidget* w) {
        const bool hidden = w->isHidden();
        w->setParent(parent);
        w->setHidden(hidden);
    };
    move(txtEdit_);
    move(cmU2_);
    for (int k = 1; k <= 3; ++k)
        move(icm1_[size_t(k)]);
    for (auto& [j, c] : cmT_)
        move(c);
}

QComboBox* CellEditing::ICm1(int index) const
{
    return index >= 1 && index <= 3 ? icm1_[size_t(index)] : nullptr;
}

// A combo made here stays in the map until clearCmT, so later calls for the same column row give
// the same object. It starts hidden, on the host if there is one, otherwise in the holder.
QComboBox* CellEditing::CmT(int columnRow)
{
    if (columnRow < 0)
        return nullptr;
    auto it = cmT_.find(columnRow);
    if (it != cmT_.end())
        return it->second;
    auto* c = new QComboBox(host_ ? host_.data() : holder_.get());
    c->setObjectName(QStringLiteral("CmT"));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    pages::fitListToItems(*c);
    c->setProperty("Index", columnRow);
    c->hide();
    // Reacts to every change of the text, from code as well as from typing, but only while the
    // combo is shown.
    connect(c, &QComboBox::editTextChanged, this, [this, columnRow, c] {
        if (isShown(c))
            CmT_Change(columnRow);
    });
    // Only a combo shown over a cell acts on it; filling a hidden list chooses nothing.
    connect(c, &QComboBox::currentIndexChanged, this, [this, columnRow, c](int i) {
        if (i >= 0 && !filling_ && isShown(c))
            CmT_Click(columnRow);
    });
    watchCombo(c);
    doc_.registerControl(c, QStringLiteral("CmT"), columnRow);
    cmT_.emplace(columnRow, c);
    return c;
}

void CellEditing::clearCmT()
{
    // Deleting the combos turns their entries in editors_ null, and these are then erased; the map
    // holds plain pointers, so it must be emptied before anyone looks a combo up again.
    for (auto& [j, c] : cmT_)
        delete c;
    cmT_.clear();
    std::erase_if(editors_, [](const QPointer<QWidget>& w) { return w.isNull(); });
}

bool CellEditing::isShown(const QWidget* w)
{
    return w && !w->isHidden();
}

// ---- Helpers -------------------------------------------------------------------------------

CellEditing::Column CellEditing::columnOf(int code, int gridCol) const
{
    // The rows of a table's columns are taken as consecutive: with the first at row 40, grid
    // column 3 is described by row 42. The fixed column 0, a table without columns and a row past
    // the store give a Column left as constructed, which callers tell by its row.
    const definitions::DefinitionStore& d = doc_.definitions();
    Column c;
    const int fieldRow = document::fieldRowOf(code);
    const int first = d.TableFirstColumnRow.value(fieldRow, -1);
    if (first < 0 || gridCol < 1)
        return c;
    const int j = first + gridCol - 1;
    if (j >= d.columnRowCount())
        return c;
    c.row = j;
    c.kind = int(frame::LeadingNumber(d.ColumnKindCode.value(j)));
    c.widthPercent = d.ColumnWidthPercent.value(j);
    c.list = d.ColumnListName.value(j);
    c.maxLength = d.ColumnMaxLength.value(j);
    c.caption = d.ColumnCaption.value(j);
    return c;
}

QObject* CellEditing::active() const
{
    // A service may name the focused control in place of Qt, for instance for a window with its
    // own idea of it.
    return services_.activeControl ? services_.activeControl() : QApplication::focusWidget();
}

bool isCellEditorName(const QString& name)
{
    return name == QLatin1String("txtEdit") || name == QLatin1String("CmT") || name == QLatin1String("ICm1")
           || name == QLatin1String("CmU2");
}

QObject* cellEditorOf(QObject* o)
{
    // A combo's own line edit has the focus while the user types into it.
    for (int depth = 0; o && depth < 2; ++depth, o = o->parent())
        if (isCellEditorName(o->objectName()))
            return o;
    return nullptr;
}

bool CellEditing::activeIsCellEditor() const
{
    return cellEditorOf(active()) != nullptr;
}

FlexGrid* CellEditing::editedGrid() const
{
    return doc_.Элемент(EditedGridCode, 0).grid();
}

FlexGrid* CellEditing::activeTable() const
{
    QObject* a = active();
    if (!a)
        return nullptr;
    // While a floating editor has the focus the grid does not, so the table is the one entered
    // last. Otherwise the control's name must begin with FG, in either case.
    if (cellEditorOf(a))
        return editedGrid();
    if (a->objectName().toUpper().startsWith(QLatin1String("FG")))
        return doc_.Элемент(doc_.ЭлементНомер(a), 0).grid();
    return nullptr;
}

void CellEditing::status(const QString& text) const
{
    if (services_.statusText)
        services_.statusText(text);
    else
        frame::programWindow().showStatus(text);
}

QString CellEditing::classifierCode(const QString& text, const QString& list) const
{
    if (rules_.classifierCode)
        return rules_.classifierCode(text, list);
    return doc_.definitions().НайтиВКлассификаторе(text, list, false);
}

void CellEditing::refreshCaption() const
{
    if (services_.refreshCaption)
        services_.refreshCaption();
    else
        frame::programWindow().refreshCaption();
}

void CellEditing::markModified()
{
    doc_.setModified(true);
    refreshCaption();
}

void CellEditing::showEditor(QWidget* editor)
{
    editor->show();
    editor->raise();
    editor->setFocus();
}

// Puts the editor over the grid's current cell. The cell's corner is carried from the viewport to
// the window and from there to the editor's parent, because the two may be nested differently; in
// different windows the window coordinates are used as they are.
void CellEditing::placeEditor(QWidget* editor, int code, bool textBox)
{
    const FlexGrid* g = doc_.Элемент(code, 0).grid();
    auto* view = qobject_cast<QAbstractItemView*>(doc_.widget(code, 0));
    if (!g || !view || !view->model())
        return;
    const QRect cell = view->visualRect(view->model()->index(g->row(), g->col()));
    QWidget* parent = editor->parentWidget();
    const QPoint topLeft = view->viewport()->mapTo(view->window(), cell.topLeft());
    const QPoint at = parent && parent->window() == view->window() ? parent->mapFrom(view->window(), topLeft) : topLeft;
    // One pixel narrower than the cell, but at least 1, so that a cell of width 0 does not give a
    // negative size.
    const int width = std::max(1, cell.width() - 1);
    // A combo keeps its own height: one line of text or picture, however tall it was made.
    editor->setGeometry(at.x(), at.y(), width, textBox ? std::max(1, cell.height() - 1) : editor->sizeHint().height());
}

// ---- Hiding and choosing -------------------------------------------------------------------

void CellEditing::УбратьКомбо()
{
    for (int k = 1; k <= 3; ++k)
        icm1_[size_t(k)]->hide();
    for (auto& [j, c] : cmT_)
        c->hide();
    cmU2_->hide();
    txtEdit_->hide();
    txtEdit_->setEnabled(true);
    txtEdit_->setReadOnly(false);
    // QLineEdit cuts its text when the limit drops below the length, which would also fire
    // textChanged. The limit therefore gives way to the text: 40000 characters keep a limit of
    // 40000.
    txtEdit_->setMaxLength(std::max(TextLimit, int(txtEdit_->text().size())));
}

QComboBox* CellEditing::GetCellEditor(int kindCode, int columnRow)
{
    // The kind is used directly as the index into icm1_. A kind 10 whose column row is out of
    // range falls through to cmU2_, as do all other kinds.
    if (kindCode >= 1 && kindCode <= 3)
        return icm1_[size_t(kindCode)];
    // Every list column has its combo, whatever its list holds (an empty one included): only
    // the point-list columns take the point-list combo with its stricter commit.
    if (kindCode == 10 && columnRow >= 0 && columnRow < doc_.definitions().columnRowCount())
        return CmT(columnRow);
    return cmU2_;
}

// ---- Entering a cell ----------------------------------------------------------------------

void CellEditing::FG_EnterCell(int code)
{
    // Recorded even when busy, so a later commit refers to the right table after a move made by
    // code.
    EditedGridCode = code;
    if (BusyFlag())
        return;
    // Emptied before the early exits, so a cell that gets no editor does not keep the text of the
    // previous one.
    CellTextAtEntry.clear();
    FlexGrid* g = doc_.Элемент(code, 0).grid();
    if (!g || g->row() == 0 || g->col() == 0)
        return;
    // A hidden column hands the editor to the nearest shown data column, the left one first
    // (never the fixed one); the move enters that cell again.
    if (g->colWidth(g->col()) == 0) {
        // setCol raises the leave and enter events, and the nested call does the whole job, hence
        // the return. With no shown column the editor opens on the hidden cell after all.
        if (const int shown = document::NearestShownColumn(*g, g->col()); shown > 0) {
            g->setCol(shown);
            return;
        }
    }
    const definitions::DefinitionStore& d = doc_.definitions();
    const int fieldRow = document::fieldRowOf(code);
    // The whole first column selected, as a click on its caption does. With one data row a
    // plain click looks the same, and there is nothing to sort.
    if (g->row() == 1 && g->col() == 1 && g->rowSel() == g->rows() - 1 && g->colSel() == 1 && g->rows() > 2
        && !SelectingCell() && services_.sortContours)
        services_.sortContours(*g, d.FieldId.value(fieldRow));
    // Takes away the editor of the previous cell before the next is placed, since the new cell may
    // need a different one.
    УбратьКомбо();

    const Column col = columnOf(code, g->col());
    const QString cellText = g->text();
    if (col.row >= 0) {
        const int k = col.kind;
        if (k < 1 || k == 20) {
            {
                // The guard covers setMaxLength too: if the box still holds a longer text from an
                // earlier cell, lowering the limit cuts it and fires textChanged.
                const QScopedValueRollback guard(filling_, true);
                txtEdit_->setMaxLength(TextLimit);
                txtEdit_->setText(cellText);
                txtEdit_->selectAll();
            }
            QPalette p = txtEdit_->palette();
            // Colour 0 means that the cell has none of its own, so the box takes the application's
            // base colour instead of black.
            const quint32 back = g->cellBackColor();
            p.setColor(QPalette::Base,
                       back ? pages::colourFromBgr(back) : QApplication::palette().color(QPalette::Base));
            txtEdit_->setPalette(p);
            placeEditor(txtEdit_, code, true);
            showEditor(txtEdit_);
            // A width of 0 percent disables the box entirely, while a kind 20 column with a list
            // only makes it read-only, so that its text can still be selected and copied.
            txtEdit_->setEnabled(col.widthPercent != 0);
            txtEdit_->setReadOnly(k == 20 && !col.list.isEmpty());
        } else {
            QComboBox* editor = GetCellEditor(k, col.row);
            placeEditor(editor, code, false);
            showEditor(editor);
            // The editor is already shown at this point, because the handlers of a list combo
            // ignore a hidden one; filling_ then holds back the choice handler until it is wanted.
            const QScopedValueRollback guard(filling_, true);
            if (k >= 1 && k <= 3) {
                // A text that fits none of the cases below leaves the combo on its first entry.
                // This does not alter the cell, as the chosen flag stays false until the user
                // acts.
                editor->setCurrentIndex(0);
                int found = -1;
                for (int i = 0; i < editor->count(); ++i)
                    if (editor->itemText(i).toUpper() == cellText.toUpper()) {
                        found = i;
                        break;
                    }
                if (found >= 0) {
                    editor->setCurrentIndex(found);
                } else if (k == 3 || k == 2) {
                    // For a line style "0,5" becomes "00.5" before the test, while a colour keeps
                    // its comma. A number above 0 counts as a free value and is shown on the last
                    // entry.
                    QString t = QStringLiteral("0") + cellText.trimmed();
                    if (k == 2)
                        t.replace(u',', u'.');
                    if (frame::LeadingNumber(t) > 0) {
                        // The index comes first, because selecting an entry overwrites the edit
                        // text with the entry's own.
                        editor->setCurrentIndex(editor->count() - 1);
                        editor->setEditText(cellText);
                    }
                } else {
                    // A symbol with a radius is rebuilt as name, space and radius with a decimal
                    // comma; for a bare radius of 2.5 the trimming drops the leading space and
                    // leaves "2,5".
                    const frame::PointSymbol s = frame::ParsePointSymbol(cellText);
                    if (s.radius > 0) {
                        editor->setCurrentIndex(editor->count() - 1);
                        editor->setEditText(
                            (s.name + u' ' + frame::formatNumber(s.radius).replace(u'.', u',')).trimmed());
                    }
                }
                // Beside its picture a narrow cell shows the start of the text.
                editor->lineEdit()->home(false);
                // Cleared once the filling is over, so leaving the cell without touching the combo
                // keeps the cell's text, picture and colours.
                icm1Chosen_[size_t(k)] = false;
            } else if (k == 4) {
                fillPointList(code, *g);
                cmU2Chosen_ = false;
            } else if (editor != cmU2_) {
                // A list column: the cell's text, and the equal entry chosen, which runs the
                // choice procedure with the value the cell already holds.
                editor->setCurrentIndex(-1);
                editor->setEditText(cellText);
                if (!cellText.isEmpty()) {
                    const int i = editor->findText(cellText, Qt::MatchExactly | Qt::MatchCaseSensitive);
                    if (i >= 0) {
                        // Lifted so that the index change reaches CmT_Click; the guard still
                        // restores the earlier value at the end of the block.
                        filling_ = false;
                        editor->setCurrentIndex(i);
                    }
                }
            } else {
                cmU2Chosen_ = false;
            }
        }
    }
    if (services_.showHint)
        services_.showHint(EditedGridCode);
    // Read last, since the choice run for a list column can itself write into the cell.
    if (FlexGrid* now = editedGrid())
        CellTextAtEntry = now->text();
}

void CellEditing::fillPointList(int code, const FlexGrid& lineGrid)
{
    // An empty or missing point table offers no points (not those of another table).
    cmU2_->clear();
    if (const FlexGrid* points = drawing::connectionPointTable(doc_, code))
        cmU2_->addItems(drawing::ConnectionPointLabels(*points));
    // Adding items to an empty combo selects the first one, which would show a point the cell does
    // not hold.
    cmU2_->setCurrentIndex(-1);
    const QString cell = lineGrid.text();
    // The cell's text is shown even when no point bears that name. The search below ignores case
    // and outer spaces, and a match shows the list's spelling without writing it to the cell.
    cmU2_->setEditText(cell);
    const QString wanted = cell.trimmed().toUpper();
    if (!wanted.isEmpty())
        for (int i = 0; i < cmU2_->count(); ++i)
            if (cmU2_->itemText(i).toUpper() == wanted) {
                cmU2_->setCurrentIndex(i);
                break;
            }
}

// ---- Leaving a cell ------------------------------------------------------------------------

void CellEditing::CommitCellEditor(int code)
{
    // Everything up to the rounding works on EditedGridCode; the code passed in only names the
    // table to round.
    if (BusyFlag())
        return;
    const definitions::DefinitionStore& d = doc_.definitions();
    const int fieldRow = document::fieldRowOf(EditedGridCode);
    if (d.FieldKind.value(fieldRow).toUpper() != QStringLiteral("ТАБЛИЦА"))
        return;
    FlexGrid* g = editedGrid();
    if (!g || g->row() == 0)
        return;
    // Compared at the end to see whether this commit changed the cell. The text box and the list
    // combos write while the user types, so their changes are already part of it.
    const QString before = g->text();
    QWidget* view = qobject_cast<QWidget*>(doc_.widget(EditedGridCode, 0));
    // Called before a focused editor is hidden, as Qt would otherwise hand the focus on to some
    // other widget.
    const auto focusGrid = [view] {
        if (view && view->isVisible())
            view->setFocus();
    };

    // Style and point-list combos hand their value over only when the user chose or typed
    // one: a value the lists do not know stays as it is.
    for (int k = 1; k <= 3; ++k) {
        QComboBox* c = icm1_[size_t(k)];
        if (!isShown(c))
            continue;
        // The old picture is removed first, so a text without a picture, such as a line width,
        // does not keep the one of the former style.
        if (icm1Chosen_[size_t(k)]) {
            g->setText(c->currentText());
            g->setCellPicture({});
            if (k == 3) {
                g->setCellBackColor(ColorFromName(c->currentText()));
                // A colour that comes out as 0 is stored as 1, because 0 reads as no colour when
                // the cell is entered again. The text colour is derived after that, from the value
                // really stored.
                if (g->cellBackColor() == 0)
                    g->setCellBackColor(1);
                g->setCellForeColor(ContrastColor(g->cellBackColor()));
            } else {
                for (const StyleEntry& e : styleVocabulary(k))
                    if (e.text == g->text() && e.picture > 0) {
                        // The picture is named by list and number together, the list being the
                        // combo's own index.
                        g->setCellPicture({k, e.picture});
                        g->setCellPictureAlignment(document::PictureAlignRightCentre);
                        break;
                    }
            }
        }
        c->hide();
    }
    if (isShown(cmU2_)) {
        if (cmU2Chosen_) {
            const QString t = cmU2_->currentText();
            const int i = cmU2_->currentIndex();
            // After typing, the index can still point to the entry chosen earlier, so it counts
            // only if its text equals the edit text. Otherwise the typed text must match an entry
            // exactly, case included, or the cell is emptied: with points 1 to 9, typing 12 leaves
            // nothing.
            if (i >= 0 && cmU2_->itemText(i) == t) {
                g->setText(t);
            } else if (t.isEmpty()) {
                g->setText(QString());
            } else {
                const int found = cmU2_->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive);
                g->setText(found >= 0 ? t : QString());
                if (found >= 0) {
                    const QScopedValueRollback guard(filling_, true);
                    cmU2_->setCurrentIndex(found);
                }
            }
        }
        cmU2_->hide();
    }
    const QString fieldId = d.FieldId.value(fieldRow);
    const int first = d.TableFirstColumnRow.value(fieldRow, -1);
    // Stops at the first row of another table. CmTExists is asked before at(), which throws for a
    // column whose combo was never made.
    for (int j = first; j >= 0 && j < d.columnRowCount() && d.TableId[j] == fieldId; ++j) {
        if (frame::LeadingNumber(d.ColumnKindCode[j]) != 10 || !CmTExists(j) || !isShown(cmT_.at(j)))
            continue;
        focusGrid();
        cmT_.at(j)->hide();
    }
    if (isShown(txtEdit_)) {
        focusGrid();
        txtEdit_->hide();
        // The limit follows a longer text here as well, so hiding the box does not cut it.
        txtEdit_->setMaxLength(std::max(TextLimit, int(txtEdit_->text().size())));
    }

    const QString text = g->text();
    // File names, paths and the contents of hidden columns are left exactly as they are, since
    // cleaning could change a character that matters. Cell and heading are compared in lower case.
    const QString heading = g->textMatrix(0, g->col()).toLower();
    const bool keep = text.toLower().contains(QLatin1String("appliedfile"))
                      || heading.contains(QStringLiteral("имя pdf-файла"))
                      || heading.contains(QStringLiteral("имя файла"))
                      || heading.contains(QStringLiteral("путь к файлу")) || g->colWidth(g->col()) == 0;
    if (!keep) {
        const QString cleaned = frame::CleanCellText(text, false);
        if (cleaned != text)
            g->setText(cleaned);
    }
    // Runs after the cleaning, so the rule sees the cleaned text. The table id is compared because
    // first + col - 1 may already belong to the next table.
    if (rules_.committedText && first >= 0 && g->col() >= 1) {
        const int j = first + g->col() - 1;
        if (j < d.columnRowCount() && d.TableId[j] == fieldId) {
            const QString committed = rules_.committedText(g->text(), d.ColumnId[j]);
            if (committed != g->text())
                g->setText(committed);
        }
    }
    // Also covers a cell emptied through an editor that does not handle pictures itself.
    if (g->text().trimmed().isEmpty())
        g->setCellPicture({});
    if (g->text() != before)
        markModified();
    // Held until the return, so that moves of the current cell during the rounding neither open an
    // editor nor start another commit.
    const document::BusyScope busy;
    округлениеТаблиц(doc_, code, rules_.rounding);
}

// ---- The program's instance and its joins ------------------------------------------------

CellEditing& cellEditing()
{
    // Made on the first call and never deleted, so its widgets are not destroyed during static
    // cleanup, when the QApplication may be gone.
    static CellEditing* editing = new CellEditing(document::document());
    return *editing;
}

void EnterTableCell(int code)
{
    cellEditing().FG_EnterCell(code);
}

void LeaveTableCell(int code)
{
    cellEditing().CommitCellEditor(code);
}

} // namespace kvx::editor::fields

#pragma once
// Editing the table fields of the main editor through floating cell editors.
//
// A table grid is never typed into: when one of its cells becomes current, FG_EnterCell puts
// one floating editor over it (chosen by the column's editor kind), fills it from the cell and
// gives it the focus; the text box and the list combos write into the cell as the user types or
// chooses, and when the cell is left CommitCellEditor writes back the value of the other
// editors, restyles the cell, hides the editors and rounds the table. Moving the current cell
// of a grid raises its leave-cell and then its enter-cell event, so the old cell is committed
// before the editor opens on the new one.
//
//   editor      control         columns of editor kind
//   txtEdit     text box        none (below 1) and 20 (read-only when it names a record kind)
//   ICm1 1..3   image combos    1 point symbols, 2 line styles, 3 colours
//   CmU2        combo           4 the points of the paired point table; the fallback editor
//   CmT j       combos          10, element j for the column at row j of the column table
//
// The same object holds the table commands that work on the grid behind the editors: rows and
// cells inserted, deleted and cleared, a row appended after the last cell, the edit command of
// records and addresses, the copy and paste commands, the symbol command.
//
// Joining it to the grids: it is the cell-editor host of the section pages (cell_editor_host.h),
// whose event routing passes on the grids' enter-cell and leave-cell events, their row keys,
// the field buttons and the popup menus (the last two to its FieldActions); a nested-record
// window passes its grids' events on through its own handlers.
//
// BusyFlag: while it is set, entering a cell only records EditedGridCode and leaving one does
// nothing; every programmatic move of a current cell here sets it unless a step says otherwise.

#include "address/address_dialog_request.h"
#include "document/document.h"
#include "document/grid_utilities.h"
#include "editor/fields/table_rounding.h"
#include "editor/pages/cell_editor_host.h"
#include "nested-editor/nested_editor_parameters.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QWidget;

namespace kvx::editor::pages {
class SectionPages;
}

namespace kvx::editor::fields {

class FieldActions;

// What the nested-record editor is opened with, and what the opener learns.
using NestedEditorParameters = nested_editor::NestedEditorParameters;
using NestedEditorOutcome = nested_editor::NestedEditorOutcome;

// The other parts of the program that the cell editors and table commands call. Each is
// registered at start-up; until then the call does nothing (and a dialog counts as cancelled).
struct CellEditingServices {
    // The first panel of the status bar of another editor's window; the main window's when unset.
    std::function<void(const QString&)> statusText;
    // The caption of another editor's window (ЗаголовокОкна); the main window's when unset.
    std::function<void()> refreshCaption;
    std::function<void(int code)> showHint; // Подсказка
    // Offers to sort the contours of a point table (SortContours).
    std::function<void(document::FlexGrid& grid, const QString& fieldId)> sortContours;
    // Runs a toolbar command by its key; "keyRed" runs the edit command when unset.
    std::function<void(const QString& key)> toolbarButton;
    // The classifier picker over a list combo; by default the settings' FindComboEntry.
    std::function<void(QComboBox* combo, const QString& caption, const QString& classifier)> findComboEntry;
    // The address dialog: the edit command's modes 1, 2 and 5, mode 0 from the field buttons and
    // the address cells; nothing when cancelled.
    address::AddressDialog addressDialog;
    // The nested-record editor, modal: whether it opened, and whether it closed accepted.
    std::function<NestedEditorOutcome(const NestedEditorParameters&)> nestedEditor;
    // The caption of the main window.
    std::function<QString()> mainCaption;
    // The control that has the focus; QApplication::focusWidget() when unset.
    std::function<QObject*()> activeControl;
};

// Where the tables of another editor follow rules of their own (the nested-record editor's);
// by default the main editor's.
struct CellEditingRules {
    // How a commit rounds the table's numbers.
    CellRoundingRule rounding = roundedCellText;
    // The code of a list text in a classifier of the document's definitions, empty for none;
    // unset: НайтиВКлассификаторе.
    std::function<QString(const QString& text, const QString& list)> classifierCode;
    // File columns ("dVibrat..." lists): the chooser's file kind (2 jpg, 3 pdf, 0 any) and
    // whether several files go into the one cell ("|" between them) rather than a row each;
    // unset: the main editor's by the list and the column's maximum length.
    std::function<int(const QString& list)> fileColumnKind;
    std::function<bool(const QString& list, const QString& maxLength)> severalFilesPerCell;
    // The columns that hold or show a record (Delete asks to empty them, typing opens the
    // record); unset: the columns of kind 20 and the column whose list names them.
    std::function<bool(const QString& list, const QString& kindCode)> recordColumn;
    // Which keys in the text editor over a record cell open its record. False: only a key that
    // types a character, without Ctrl or Alt. True (the nested-record editor): every key the
    // table walk leaves alone (Up in the first row and Down in the last included), except Esc,
    // Caps Lock, F1 to F12 and a key pressed with Ctrl alone.
    bool everyKeyOpensRecord = false;
    // The edit command of records and addresses (Редактирование outside settings); unset: the
    // main editor's.
    std::function<void(bool& copy)> editCommand;
    // False in the nested-record editor: the row commands carry a shifted cell's picture
    // along instead of restyling it from its text, and empty only the text and picture of a
    // cell they clear (its colours are its column's).
    bool restyleShiftedCells = true;
    // The text a commit leaves in a cell of the column `columnId` (the nested editor's scale
    // written "1:N"); unset: the text as typed.
    std::function<QString(const QString& text, const QString& columnId)> committedText;
};

class CellEditing : public QObject, public pages::CellEditorHost {
    Q_OBJECT
public:
    explicit CellEditing(document::Document& doc, QObject* parent = nullptr);
    // Takes itself off the pages it was joined to.
    ~CellEditing() override;

    document::Document& doc() const { return doc_; }
    CellEditingServices& services() { return services_; }
    CellEditingRules& rules() { return rules_; }
    // The caption of the window the editing serves (ЗаголовокОкна): its own window's through
    // `refreshCaption`, else the program window's.
    void refreshCaption() const;
    // The status text through the window's `statusText`, else the program window's.
    void status(const QString& text) const;

    // The field actions made over this editing (FieldActions registers itself): the file and
    // folder choosers of the file columns, the selected tab, the entry a details copy chose
    // and the symbol window are theirs. nullptr without any (or once they are gone).
    FieldActions* actions() const;
    void setActions(FieldActions* actions);
    // Through the actions, empty without them: the caption of the selected tab, and the display
    // text (its first member) and the XML of the entry a details copy chose.
    QString tabCaption() const;
    QString copySourceText() const;
    QString copySourceXml() const;

    // The editors are children of `host` (the main window's page area) and are placed in its
    // coordinates; without a host they live in a hidden container.
    void setHost(QWidget* host);
    QWidget* host() const { return host_; }

    // ---- The editors ---------------------------------------------------------------------

    QLineEdit* txtEdit() const { return txtEdit_; }
    QComboBox* CmU2() const { return cmU2_; }
    QComboBox* ICm1(int index) const; // 1 ... 3, nullptr otherwise
    // The list combo of the column at `columnRow`; made on first request. CmTExists tells
    // whether it was made.
    QComboBox* CmT(int columnRow);
    bool CmTExists(int columnRow) const { return cmT_.count(columnRow) > 0; }
    // Drops every list combo (before the pages are rebuilt).
    void clearCmT();
    // Whether an editor is shown (its own visibility, whatever its host's).
    static bool isShown(const QWidget* w);

    // ---- Entering and leaving a cell -----------------------------------------------------

    void FG_EnterCell(int code);
    void CommitCellEditor(int code);
    // Hides every editor; the text box becomes enabled, editable and 32767 characters long.
    void УбратьКомбо();
    // The editor of an editor kind: ICm1 for 1 to 3, CmU2 for 4 and 5, CmT of the column row for
    // 10 when it exists; CmU2 otherwise.
    QComboBox* GetCellEditor(int kindCode, int columnRow);

    int EditedGridCode = 0;          // the table whose cell was entered last
    QString CellTextAtEntry;         // its text when its editor was placed
    bool SeveralFilesPicked = false; // set by the file choosers

    // ---- The editors' own events ---------------------------------------------------------

    void ICm1_Click(int index);
    void ICm1_KeyDown(int index, int& keyCode, int shift);
    void HandleEditorComboKeyDown(int& keyCode);
    void txtEdit_Change();
    void CmT_Change(int index);
    void txtEdit_DblClick();
    void CmT_Click(int index);
    void txtEdit_KeyDown(int& keyCode, int shift);
    void CmT_KeyDown(int index, int& keyCode, int shift);

    // ---- Rows and cells --------------------------------------------------------------------

    // Inserts rows or cells into the active table (after the question), or, `given`, one row
    // into `grid` at the top of its selection without a question.
    void ВставитьСтроку(bool given = false, document::FlexGrid* grid = nullptr);
    // Deletes rows or cells of the active table; in clear mode first offers to clear the
    // selected cells. True when the table changed.
    bool УдалитьСтроку(bool clearMode) { return deleteRows(clearMode).changed; }
    // The same, telling also whether the user was asked.
    document::RowDeletion deleteRows(bool clearMode);
    void AppendGridRow();

    // ---- Commands --------------------------------------------------------------------------

    // The edit command of a record field, an address, an address cell or a record cell.
    void Редактирование(bool& copy, bool settings, bool focusOnLogin);
    int EditedRecordCode = -1;
    int EditedDisplayCode = -1;
    // A record cell of a table: the first column of editor kind 20 and the column linked to it
    // (whose list names that column's id, alone or among words), as column rows; the grid's
    // current row is the record's.
    struct RecordCell {
        int code = -1;     // the table's element code
        int fieldRow = -1; // the table field's row
        int recordColumn = -1;
        int xmlColumn = -1;
        document::FlexGrid* grid = nullptr;
    };
    // Nothing without a grid, a column of kind 20 or a column linked to it.
    std::optional<RecordCell> recordCellOf(int code) const;
    // The nested-record editor on the record of a cell, titled by the selected tab, the table,
    // " - строка " and the row, and the record column.
    NestedEditorOutcome openRecordCell(const RecordCell& cell, bool copy, const QString& owner, const QString& filter);
    // The nested-record editor through the services; says that it is not available without one.
    NestedEditorOutcome openNestedEditor(NestedEditorParameters parameters);
    void CopySelectionToClipboard();
    // insertItself false is Ctrl+V: a focused text box pastes by itself. True when the
    // keystroke is to go on to the focused text box for that (the clipboard's text fits it as
    // it stands); false when the paste is done here, or refused.
    bool Вставить(bool insertItself);
    void ShowSymbolPicker();
    int SavedComboSelStart = 0;
    int SavedComboSelLength = 0;

    // ---- The host of the section pages ----------------------------------------------------

    // Joined to `pages` (connectSectionPages): the editors live on their page area, and the
    // pages call this object for their tables, field buttons and popup menus.
    void joinPages(pages::SectionPages& pages);
    void enterCell(int code) override { FG_EnterCell(code); }
    void leaveCell(int code) override { CommitCellEditor(code); }
    void appendGridRow(int) override { AppendGridRow(); }
    void insertGridRow() override { ВставитьСтроку(); }
    void deleteGridRows(bool clearMode) override { УдалитьСтроку(clearMode); }
    void editorComboKeyDown(int& keyCode) override { HandleEditorComboKeyDown(keyCode); }
    void hideCellEditors() override { УбратьКомбо(); }
    void releaseCellEditors(QWidget* pageArea) override;
    // These three are the field actions' (nothing, and no menu, without them).
    void runFieldButton(int code) override;
    void loadTemplateMenu(const QString& kind) override;
    bool showPopupMenu(const QString& menu, int code, bool templates, int x, int y) override;

    // ---- For the key handling of the main window and the grids ---------------------------

    // The table of the active control: a grid of a table field, or the table under a
    // floating editor; nullptr otherwise.
    document::FlexGrid* activeTable() const;
    bool activeIsCellEditor() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Column;
    Column columnOf(int code, int gridCol) const;
    QObject* active() const;
    document::FlexGrid* editedGrid() const;
    void placeEditor(QWidget* editor, int code, bool textBox);
    void showEditor(QWidget* editor);
    void fillPointList(int code, const document::FlexGrid& lineGrid);
    void markModified();
    QString classifierCode(const QString& text, const QString& list) const;
    void moveCell(document::FlexGrid& g, int row, int col);
    // Enter and the arrows of the editors, Shift with an arrow widening the selection; false
    // for any other key.
    bool walkTable(document::FlexGrid& g, int& keyCode, int shift, bool caretAtEnd, bool caretAtStart);
    void pressEditKey();
    bool isRecordCell(int code, int col, QStringList* recordCols) const;
    void insertAtCaret(QObject* target, const QString& text);
    // What a paste into a table did: refused, pasted here, or left to the floating editor
    // (Ctrl+V of one value into one cell).
    enum class TablePaste { Refused, Pasted, LeftToEditor };
    TablePaste pasteIntoTable(document::FlexGrid& g, QObject* target, const QString& t, bool insertItself);
    void watchCombo(QComboBox* c);
    void recordCopy(int code);
    void editAddressCell(int code, const QString& owner);

    document::Document& doc_;
    CellEditingServices services_;
    CellEditingRules rules_;
    QPointer<QObject> actions_; // a FieldActions
    std::vector<QPointer<pages::SectionPages>> joinedPages_;
    std::unique_ptr<QWidget> holder_;
    QPointer<QWidget> host_;
    QLineEdit* txtEdit_ = nullptr;
    QComboBox* cmU2_ = nullptr;
    std::array<QComboBox*, 4> icm1_{};
    std::map<int, QComboBox*> cmT_;
    std::vector<QPointer<QWidget>> editors_; // every editor made, for the destructor
    std::array<bool, 4> icm1Chosen_{};       // the user chose or typed in ICm1 k since it was placed
    bool cmU2Chosen_ = false;
    bool filling_ = false;   // the editors are being filled by code
    QString textBeforeFind_; // a list cell's text before "Найти..." was chosen
};

// The cell editing of the program's document, made on first use.
CellEditing& cellEditing();

// What the grids' enter-cell and leave-cell events call, with the table's element code.
void EnterTableCell(int code);
void LeaveTableCell(int code);

// Joins the cell editing to the pages as their host (CellEditing::joinPages).
void connectSectionPages(CellEditing& editing, pages::SectionPages& pages);

} // namespace kvx::editor::fields

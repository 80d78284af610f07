#pragma once
// The nested-record editor `frmMDMulti`: the second editor window, opened modally over the
// main window or over another nested editor to edit one nested record, or the program
// settings. Each opening makes a new window with a record of its own (nested_record.h), so a
// record inside a record opens one more window over the first, which waits until it closes.
//
//     NestedEditorOutcome outcome = frmMDMulti::open(parameters, openerWindow);
//     if (outcome.accepted) ...   // closed unchanged, or saved
//
// The load decides the kind and builds the record; a kind the editor does not edit opens
// nothing (outcome.opened is false). Closing a record with changes asks whether to save it;
// the settings close without a question. The window keeps its place in the settings store
// under "MainM", and each window has its own mouse wheel.
//
// The fields' controls are the main editor's (editor/pages/field_controls.h) on the window's
// document: the build makes the values (NestedRecord::FillSectionGrid), and a section copy's
// widgets are made, hidden, when its tab is first shown; they register with the document, so
// `Элемент` reaches every part. The floating cell editors are the window's own CellEditing
// (editor/fields) over that document, with its FieldActions beside it.

#include "editor/pages/page_wheel.h"
#include "frame/commands.h"
#include "frame/twip_rect.h"
#include "nested-editor/nested_editor_parameters.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/toolbar_buttons.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <map>
#include <memory>

class QAction;
class QFrame;
class QPlainTextEdit;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QStatusBar;
class QTabBar;
class QToolBar;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace kvx::editor::fields {
class CellEditing;
class FieldActions;
} // namespace kvx::editor::fields

namespace kvx::editor::pages {
class FieldBinding;
class GridContentWatch;
struct ColumnGeometry;
} // namespace kvx::editor::pages

namespace kvx::nested_editor {

class frmMDMulti : public QDialog, private NestedRecordView, private document::DocumentObserver {
    Q_OBJECT
public:
    explicit frmMDMulti(NestedEditorParameters parameters, QWidget* parent = nullptr,
                        const RecordTables& tables = builtInRecordTables());
    ~frmMDMulti() override;

    // Makes the window, loads it and shows it modally; the window is gone when this returns.
    static NestedEditorOutcome open(NestedEditorParameters parameters, QWidget* opener,
                                    const RecordTables& tables = builtInRecordTables());
    // The next nesting level over this window, on the same tables: its record is the parent.
    NestedEditorOutcome openNestedEditor(NestedEditorParameters parameters);

    NestedRecord& record() { return record_; }

    // The load: false when the window unloaded itself (a kind the editor does not edit).
    bool Form_Load();
    bool loadCompleted() const { return loadCompleted_; }
    // Whether the window closed accepted (meaningful once it has closed).
    bool accepted() const { return accepted_; }

    // ---- Controls -------------------------------------------------------------------------

    QToolBar* Toolbar1() const { return toolbar_; }
    QToolButton* button(const QString& key) const;
    bool buttonShown(const QString& key) const;
    QTabBar* TS1() const { return ts1_; }
    QGroupBox* Frame1() const { return frame1_; }
    QScrollBar* VS1() const { return vs1_; }
    QScrollBar* VSFg() const { return vsfg_; }
    QGroupBox* Frm2() const { return frm2_; }
    QStatusBar* SB1() const { return sb1_; }
    QString statusText() const;
    QPushButton* OKButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QPushButton* Комманда2() const { return helpButton_; }
    // The declarant-kind menu `ОПФ` and its items `ОПФ1`(0 ...), and the image of
    // "keyDeclarant" (44 to 47 by the kind shown).
    QMenu* ОПФ() const { return opfMenu_; }
    const QList<QAction*>& ОПФ1() const { return opfItems_; }
    int declarantButtonImage() const { return declarantImage_; }

    // ---- Procedures -----------------------------------------------------------------------

    // Runs the command of a toolbar key in the window's table, or says it is not available.
    void Toolbar1_ButtonClick(const QString& key);
    // This level's own commands by key (each nesting level has its own table).
    const frame::CommandTable& commands() const { return commands_; }
    // An item of the drop-down menu of "Clear", by its key.
    void Toolbar1_ButtonMenuClick(const QString& key);
    // Leaving a tab: its scroll position is kept for its section copy.
    void TS1_BeforeClick();
    // The tab switch: the copy being left hidden, the chosen one laid out at its kept position.
    void TS1_Click();
    // Lays out the page for a section copy (copy 0 becomes 1): the frame, scroll bars, hint
    // panel and buttons, the row heights and scroll range of the selected tab's section, then
    // the rows of the copy from the scroll position on as long as they fit. Rows of another
    // section, or of this copy in hide mode, are hidden.
    void ShowTab(const QString& key, int& copy, bool unused = false);
    // The window changed size or the hint panel was switched: laid out again, column shares
    // kept; the first time the login field takes the focus when the opener asked for it.
    void Form_Resize();
    void VS1_Change();
    void VSFg_Change();
    // Enter in the field of `code`: the focus to the next field that is not a separator,
    // scrolling the page while it is not shown yet.
    void MoveToNextField(int code);
    void очиститьВкладку(const QString& key, int copy) { record_.очиститьВкладку(key, copy); }
    // Saves the record; with `close` the window then closes.
    void SaveAndClose(bool close);
    // A declarant kind chosen in the menu: the record's kind and the button's image, the page
    // of that kind from its top; the kind checked already changes nothing.
    void ОПФ1_Click(int index);

    // ---- Field controls -----------------------------------------------------------------

    void ResetControls() { record_.ResetControls(); }
    void FillSectionGrid(bool onlyOne, int sectionIdx) { record_.FillSectionGrid(onlyOne, sectionIdx); }
    void FormatAllGrids() { record_.FormatAllGrids(); }
    document::ElementHandle Элемент(int code, int part = 0) { return record_.Элемент(code, part); }
    static int ElementCodeOfControl(const QObject* control) { return NestedRecord::ElementCodeOfControl(control); }
    // Makes a cell of a table current, row and column clamped into the data cells, the row first.
    static void Cells(document::FlexGrid& grid, int row, int col);
    // Makes the widgets of a section copy's fields, hidden, unless they were made.
    void makeFieldControls(int section, int copy);
    // The container of a section copy's widgets; nullptr until they are made.
    QWidget* pageWidget(int section, int copy) const;

    // ---- Floating cell editors (the window's CellEditing) --------------------------------

    editor::fields::CellEditing& cellEditing() const { return *cellEditing_; }
    editor::fields::FieldActions& fieldActions() const { return *fieldActions_; }
    QLineEdit* txtEdit() const;
    QComboBox* CmU2() const;
    QComboBox* ICm1(int index) const;
    // The list editor of a column record; nullptr when the build made none.
    QComboBox* CmT(int columnRecord) const;
    // The editor of a column's editor kind: `ICm1` for 1 to 3, `CmU2` for 4 and 5, `CmT` of the
    // column record for 10 when there is one; `CmU2` otherwise.
    QComboBox* GetCellEditor(int editorKind, int columnRecord) const;
    // Hides the floating cell editors; `txtEdit` enabled, unlocked, 32767 characters long.
    void УбратьКомбо();
    // Hides the buttons of the first control set and `txtEdit` (32767 characters long).
    void HideFieldButtons();

    // ---- Field events (field_events.cpp) ---------------------------------------------------
    // One handler per control family and event, installed on the window's document, calls
    // these with the field's element code. Values the program fills under the document's
    // loading flag mark nothing; moving through a table marks nothing either: only a changed
    // value marks the record (" *" in the caption).

    void HandleCheckClick(int code);
    void HandleCheckKeyDown(int code, int& keyCode, int shift);
    void HandleComboClick(int code);
    void HandleComboChange(int code);
    void HandleComboGotFocus(int code);
    void HandleComboLostFocus(int code);
    void HandleComboKeyDown(int code, int& keyCode, int shift);
    void HandleDateChange(int code);
    void HandleDateKeyDown(int code, int& keyCode, int shift);
    void HandleTextChange(int code);
    void HandleMultiLineTextChange(int code);
    void HandleTextLostFocus(int code);
    void HandleMultiLineTextLostFocus(int code);
    void HandleTextKeyDown(int code, int& keyCode, int shift);
    void FG_Click(int code);
    void HandleGridKeyDown(int code, int& keyCode, int shift);
    void MarkGridChanged(int code);
    void MarkGridEdited(int code);
    void HandleGridScroll(int code);
    // The record has changes: `NoSaveM` and the caption.
    void markModified();

    // ---- The cell editing of the tables (cell_editing_seam.cpp) ----------------------------
    // Where the window's tables meet the floating cell editors: the editor placed over an
    // entered cell, its text written into the cell left, a row appended after the last.
    void FG_EnterCell(int code);
    void CommitCellEditor(int code);
    void AppendGridRow();

    // ---- Keys and commands (window_keys.cpp) ------------------------------------------------
    // The window sees every key before the focused control; a key it sets to 0 goes no further.
    void Form_KeyDown(int& keyCode, int shift);
    void UndoActiveControl();
    // "keyRed": the record of the focused field's button, or of the edited table cell.
    void EditCommand();
    // The focused control's name and whether it is a table or one of its floating editors.
    QString activeControlName() const;
    bool gridFocus() const;

    QString ShownSectionKey;
    int ShownSectionCopy = 0;
    int LastVisibleFieldCode = 0;
    bool nadomneM = false; // hide mode: ShowTab only hides the copy it is given
    bool ybratM = true;    // false: copies after the first that are not added are left as they are
    bool bezvoprM = false; // the tab switch does not offer to add a copy that is not added
    QPlainTextEdit* Text11() const { return text11_; }

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Page;

    // NestedRecordView
    void setCaption(const QString& caption) override;
    void showStatus(const QString& text) override;
    double innerWidth() const override;
    double innerHeight() const;
    bool minimised() const override;
    void releaseFieldControls() override;
    void hideCellEditors() override;
    void hideFloatingEditors() override;
    void makeListEditor(int columnRecord) override;
    void tabsChanged() override;
    void controlsRebuilt() override;
    void applyControlState(int code, int part) override;
    int selectedTab() const override;
    void applyAvailability(const document::DependentFieldEffects& effects) override;
    void setShownSectionCopy(int copy) override { ShownSectionCopy = copy; }
    void showShownCopy(TabLayout how) override;
    void selectTab(int index) override;
    void columnListEditorsBuilt() override;
    void saveColumnLists() override;
    // DocumentObserver
    void valueChanged(int code) override;
    void unloading() override { releaseFieldControls(); }
    void controlsDropped(const QString& report) override { showStatus(report); }
    double twipsPerPixel() const;
    // What the table of that code grows by for its caption row (0 for another field).
    int tableCaptionExtra(int code);

    void buildToolbar();
    void addOwnCommands();
    void buildDeclarantMenu();
    void showDeclarantImage(int image);
    void showKindButtons();
    void Form_Unload();
    void placeBars();
    QRect toPixels(const frame::TwipRect& r) const;
    void installFieldEvents();
    void connectCellEditing();
    void watchGrids();
    void copyCommand();
    void removeCertificate();
    void layOutCopy(int tab, int copy, int selected, const DeclarantView& view,
                    const editor::pages::ColumnGeometry& geometry, double frameHeight);

    NestedRecord record_;
    frame::CommandTable commands_;
    QToolBar* toolbar_ = nullptr;
    QHash<QString, QAction*> actions_;
    QHash<QString, QString> toolTips_;
    QTabBar* ts1_ = nullptr;
    QFrame* tabPanel_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    QPlainTextEdit* text11_ = nullptr;
    QString selectedTag_;
    QString selectedCaption_;
    QScrollBar* vs1_ = nullptr;
    QScrollBar* vsfg_ = nullptr;
    QGroupBox* frm2_ = nullptr;
    QStatusBar* sb1_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    QMenu* opfMenu_ = nullptr;
    QList<QAction*> opfItems_;
    int declarantImage_ = DeclarantImageBase;
    bool loadCompleted_ = false;
    bool wheelHooked_ = false;
    bool shownOnce_ = false;
    bool byCancelButton_ = false;
    bool unloaded_ = false;
    bool accepted_ = false;
    std::unique_ptr<editor::pages::PageWheel> wheel_;
    std::unique_ptr<editor::fields::CellEditing> cellEditing_;
    std::unique_ptr<editor::fields::FieldActions> fieldActions_;
    std::map<int, std::unique_ptr<Page>> pages_; // by section + copy × 21
    QHash<int, editor::pages::FieldBinding*> bindings_;
    std::map<int, std::unique_ptr<editor::pages::GridContentWatch>> gridWatches_; // by code
};

// The innermost nested editor open now; null when none is. When an inner level closes, the
// window under it is the current one again.
frmMDMulti* CurrentNestedEditor();

} // namespace kvx::nested_editor

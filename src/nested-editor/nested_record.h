#pragma once
// The record a nested-record editor window edits, as data: the window's definitions (a
// `DefinitionStore` of its own, filled by DefineRecordKinds with the fields and columns of the
// kind, its kind row as the section set and every list row as the classifier dictionary) and
// a `Document` on them that holds the values. The main editor's element codes, `Элемент`,
// grids, lookups and flags serve it unchanged; the window's column arrays are the store's
// columns under the window's names (`sIM`() is the store's FieldId ...), and the few columns
// the main tables have no place for are kept beside.
//
//     NestedRecord record(parameters);
//     if (record.DefineRecordKinds())   // the kind is not one the editor edits
//         return;
//     record.ResetControls();           // an empty page set: copy 1 of every section
//     record.FillSectionGrid(false, 0); // the values, grid columns, list editors and tabs
//     record.Элемент(record.НомерЗакладки(id)).setText(value);
//
// The values are the model; the window makes a tab's widgets when it is first laid out, and
// they register with the document, so `Элемент` reaches the caption, hint and button too.

#include "definitions/definition_store.h"
#include "document/column_widths.h"
#include "document/copy_operations.h"
#include "document/document.h"
#include "document/field_availability.h"
#include "nested-editor/nested_editor_parameters.h"
#include "nested-editor/record_kinds.h"
#include "nested-editor/record_tables.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace kvx::nested_editor {

// The inner width of the window as it starts, in twips.
inline constexpr double StartingInnerWidth = 11400;

// What the record tells its window and asks of it; a record without a window tells nobody.
class NestedRecordView {
public:
    virtual ~NestedRecordView() = default;
    virtual void setCaption(const QString& /*caption*/) {}
    // The first panel of the status bar.
    virtual void showStatus(const QString& /*text*/) {}

    // The window's inner width (ScaleWidth), in twips, and whether it is minimised.
    virtual double innerWidth() const { return StartingInnerWidth; }
    virtual bool minimised() const { return false; }
    // Destroys every control made for the fields, before their values go.
    virtual void releaseFieldControls() {}
    // Hides the floating cell editors (`УбратьКомбо`) and the field buttons (HideFieldButtons).
    virtual void hideCellEditors() {}
    // Hides the floating cell editors alone (`УбратьКомбо`): the field buttons stay.
    virtual void hideFloatingEditors() {}
    // Makes the floating list editor `CmT` of a column record, hidden and empty.
    virtual void makeListEditor(int /*columnRecord*/) {}
    // The full build made its list editors: the window fills them (the classifier columns, then
    // the column list file).
    virtual void columnListEditorsBuilt() {}
    // A record save went through: the window adds its list editors' new items to the column
    // list file.
    virtual void saveColumnLists() {}
    // The record's tabs changed (their number, captions, keys or tool tips).
    virtual void tabsChanged() {}
    // The record's controls were built anew (a new record): its first tab is selected and
    // laid out.
    virtual void controlsRebuilt() {}
    // The record's state of a part of a field (controlState) changed: its widget shows it.
    virtual void applyControlState(int /*code*/, int /*part*/) {}
    // The index in tabs() of the tab selected in `TS1`; -1 for none.
    virtual int selectedTab() const { return -1; }
    // The availability rules decided (their states are on the record already): the widgets
    // show it, the fixed cells of the tables included.
    virtual void applyAvailability(const document::DependentFieldEffects& /*effects*/) {}

    // ---- The section copy on show, for the commands that add and delete copies --------------
    // Sets the copy the tab switch lays out (its section key is the selected tab's).
    virtual void setShownSectionCopy(int /*copy*/) {}
    // ShowTab of the copy on show: `Hide` only hides it (nadomneM), `NotAdded` lays it out
    // although it is not added (ybratM).
    enum class TabLayout { Plain, Hide, NotAdded };
    virtual void showShownCopy(TabLayout /*how*/) {}
    // Selects the tab of tabs() at `index` as the tab switch does, without the question on a
    // copy that is not added.
    virtual void selectTab(int /*index*/) {}
};

// A tab of the window's tab strip `TS1`: one per section copy with controls.
struct RecordTab {
    QString caption; // the tab caption, with " (n)" from the second copy on
    QString tag;     // the section key
    QString toolTip; // the section title

    int copy() const { return document::copyOfCaption(caption); } // the section copy it shows
};

// What the tab layout decided for a part of a field (0 the value, 1 the caption, 2 the hint,
// 3 the button): the widgets show it, the record's rules read it without them.
struct ControlState {
    bool shown = false;
    bool enabled = true;
    bool locked = false;
};

// The rows of a declarant record that the tab layout shows for the declarant kind chosen.
struct DeclarantView {
    bool active = false;       // the record is a declarant ("Declarant", "Declarant03")
    std::vector<int> firstRow; // the first field row of each tab, the last entry the end
    QList<int> hiddenRows;     // "Declarant": rows of the other view, every part hidden
    std::vector<bool> skipped; // "Declarant03": by field row, the rows of the kinds not chosen
    int firstChosenRow = -1;   // "Declarant03": the first row of the chosen kind
};

// The grid-size file of the editor in the program folder ("iniMkvx.txt").
QString nestedGridSizeFilePath();
class NestedRecord;
// The width lines of the record's own tables from that file into `iWtM` (columns of -1 keep it).
void ЗагрузитьНастройкиТаблиц(NestedRecord& record);

class NestedRecord {
public:
    explicit NestedRecord(NestedEditorParameters parameters, const RecordTables& tables = builtInRecordTables());
    ~NestedRecord();
    NestedRecord(const NestedRecord&) = delete;
    NestedRecord& operator=(const NestedRecord&) = delete;

    NestedEditorParameters& parameters() { return p_; }
    const NestedEditorParameters& parameters() const { return p_; }
    bool settingsMode() const { return p_.rejim; }
    const RecordTables& tables() const { return tables_; }

    // Decides what the window edits: true when the kind is not in the table (the window then
    // unloads itself), false otherwise. Run once, before anything reads the record.
    bool DefineRecordKinds();
    // The values of a new record: the controls reset and built again (ResetControls, then the
    // full FillSectionGrid).
    void buildEmptyRecord();

    definitions::DefinitionStore& definitions() { return *defs_; }
    const definitions::DefinitionStore& definitions() const { return *defs_; }
    document::Document& document() { return *doc_; }
    const document::Document& document() const { return *doc_; }

    // ---- Record kinds (the section set of the window) ----------------------------------------

    const QStringList& kindKeys() const { return defs_->SectionKeys; }
    const QStringList& kindTitles() const { return defs_->SectionTitles; }
    const QStringList& kindTabCaptions() const { return defs_->SectionTabCaptions; }
    const QList<bool>& kindMandatory() const { return defs_->SectionRequired; }
    const QList<bool>& kindSeveralCopies() const { return defs_->SectionMultiCopy; }
    const QList<bool>& kindTemplateExemption() const { return templateExemption_; }
    const QList<bool>& kindSpare() const { return spare_; }
    // The kind of the table that `sRVers` named, before its key changed; empty before
    // DefineRecordKinds or when none matched.
    const QString& pickedKind() const { return pickedKind_; }
    // The first field row of each section, the entry after the last section the row count.
    const auto& SectionFirstFieldRow() const { return defs_->SectionFirstFieldRow; }

    // ---- The field table of the window ------------------------------------------------------

    const QStringList& sRM() const { return defs_->SectionKey; }
    const QStringList& sIM() const { return defs_->FieldId; }
    const QStringList& sCM() const { return defs_->Caption; }
    const QStringList& shm() const { return defs_->Hint; }
    const QStringList& sEM() const { return defs_->FieldKind; }
    QList<int>& iHM() { return defs_->FieldSizeCurrent; }
    const QList<int>& iHM() const { return defs_->FieldSizeCurrent; }
    const QList<int>& iHrM() const { return defs_->FieldSizeDefault; }
    QList<int>& iHtM() { return defs_->FieldLayoutSize; }
    const QList<int>& iItM() const { return defs_->TableFirstColumnRow; }
    const QStringList& iCcM() const { return defs_->Highlight; }
    const QStringList& redM() const { return defs_->ActionCode; }
    const QStringList& sXMLM() const { return defs_->XmlPath; }
    QStringList& sXMLOM() { return defs_->XmlMandatory; }
    const QStringList& sXMLOM() const { return defs_->XmlMandatory; }
    const QStringList& iorM() const { return defs_->ShadeRecordColumns; }
    const QStringList& kolSimvM() const { return defs_->MaxLength; }
    const QStringList& idCSM() const { return defs_->ListName; }
    const QStringList& VXMLM() const { return VXMLM_; }
    const QStringList& sFCadNM() const { return sFCadNM_; }
    const QStringList& sFiltrM() const { return sFiltrM_; }
    const QStringList& sOkrM() const { return defs_->NumberFormat; }

    // ---- The column table -------------------------------------------------------------------

    const QStringList& sZtM() const { return defs_->ColumnSectionKey; }
    const QStringList& sRtM() const { return defs_->TableId; }
    const QStringList& sItM() const { return defs_->ColumnId; }
    const QStringList& sCtM() const { return defs_->ColumnCaption; }
    QList<int>& iWtM() { return defs_->ColumnWidthPercent; }
    const QList<int>& iWtM() const { return defs_->ColumnWidthPercent; }
    const QList<int>& iWtStartM() const { return defs_->ColumnWidthDefault; }
    const QStringList& ICmm() const { return defs_->ColumnKindCode; }
    const QStringList& iNmM() const { return defs_->ColumnNumberFormat; }
    const QStringList& kolSimvTM() const { return defs_->ColumnMaxLength; }
    const QStringList& idCSTM() const { return defs_->ColumnListName; }
    const QStringList& sXMLOTM() const { return defs_->ColumnXmlMandatory; }
    const QStringList& sFCadNTM() const { return sFCadNTM_; }

    // ---- The list rows ----------------------------------------------------------------------

    const QStringList& sIdSprM() const { return defs_->ClassifierName; }
    const QStringList& sKodXMLM() const { return defs_->ClassifierCode; }
    const QStringList& sTSprM() const { return defs_->ClassifierText; }
    const QStringList& sKTM() const { return defs_->ClassifierShowCode; }

    // ---- Lookups (-1 for none, 0 for a column number) -----------------------------------------

    int НомерЗакладки(const QString& fieldId) const { return defs_->НомерЗакладки(fieldId); }
    int НомерНачальныйТаблицы(const QString& tableId) const { return defs_->НомерНачальныйТаблицы(tableId); }
    int НомерГрафы(const QString& tableId, const QString& columnId) const
    {
        return defs_->НомерГрафы(tableId, columnId);
    }

    // ---- State ------------------------------------------------------------------------------

    // The nested editor that opened this one; null when the main window did.
    NestedRecord* ParentEditor = nullptr;
    // The opener's table that holds the record's row; null for a record held in a field.
    document::FlexGrid* ParentGrid = nullptr;
    // The opener's document (the main window's or the parent editor's); null in settings mode.
    document::Document* parentDocument() const { return p_.parentDocument; }
    bool IsDeclarant03 = false;
    // The parent's text of a record that did not parse when it opened. The parent keeps it; a
    // save asks before it replaces or clears it. Empty for a record that opened whole.
    QString DamagedRecordText;
    bool recordDamaged() const { return !DamagedRecordText.isEmpty(); }
    // The declarant kind chosen in the menu of "keyDeclarant": 0 a person, 1 an organisation,
    // 2 a public authority, 3 a foreign organisation.
    int declarantKind = 0;
    // The table whose cell was entered last (its element code); 0 for none.
    int FGIndexM = 0;
    // "keyRed" is shown: a picked field is of kind "Исправить" or its table holds records.
    bool editButtonShown() const { return editButtonShown_; }

    // The record has changes not saved yet: the document's modified flag.
    bool NoSaveM() const { return doc_->modified(); }
    void setNoSaveM(bool on) { doc_->setModified(on); }

    NestedRecordView& view() const;
    void setView(NestedRecordView* view) { view_ = view; }

    // ---- The field controls -----------------------------------------------------------------

    // Back to an empty page set before a full build: the controls and values dropped, copy 1 of
    // every mandatory section added, the scroll positions zero, the user's column widths read
    // again, the cell editors hidden and one tab per section.
    void ResetControls();
    // The full build (false, any section): the values of every copy with controls (every added
    // copy, or copy 1 alone), the grids' columns in a width of the window's inner width − 975
    // twips, a list editor per list column, one tab per copy. The new copy (true, s): the
    // newest copy of section s, its tables taking the widths of an earlier copy while the
    // program's "МПШиринаГраф" is ticked. (true, −1): only the lists and the tab tool tips.
    // Every call ends with `ОткрытьСписки` (the full build also `ОткрытьСпискиТаблиц`) and
    // SetTabToolTips.
    void FillSectionGrid(bool onlyOne, int sectionIdx);
    // Every tab's tool tip: the title of its section.
    void SetTabToolTips();
    // The tabs anew from the section tables, as the full build makes them: one per copy with a
    // page, in section and then copy order, with their tool tips.
    void RebuildTabs();
    // FormatGrid over every table of the record.
    void FormatAllGrids();
    // The row numbers of a table, and its nested-record columns tinted when its field asks for
    // it; neither the current cell nor the selection moves. The table's element code, -1 for a
    // grid that is no table of the record.
    int FormatGrid(document::FlexGrid& grid);

    // ---- The tab layout ---------------------------------------------------------------------

    ControlState controlState(int code, int part) const;
    void setControlState(int code, int part, const ControlState& state);
    // The rows shown under the declarant kind chosen now (`declarantKind`).
    DeclarantView declarantView() const;
    // `VSFg` moved to `value`: the table entered last (`FGIndexM`, shown on the page) one row
    // higher when the value fell, one lower otherwise, within 3 to 25. True when the page is
    // to be laid out again.
    bool VSFg_Change(int value, bool tableShown);
    int tableSpinValue = 16384;
    // Empties the fields of a section copy (key exact, each field found by its id): tables
    // with data to one empty row, dates today, texts and combos empty; check boxes, captions
    // and separators kept.
    void очиститьВкладку(const QString& key, int copy);

    // TS1's tabs, in section order and then copy order.
    const QList<RecordTab>& tabs() const { return tabs_; }
    // The page scroll position of each section copy (section + copy × 21).
    std::vector<int> SavedScrollPosition;

    // ---- Field and cell access (nothing throws; nothing found is empty or -1) ------------------

    // The control of a field part: 0 the value, 1 the caption label, 2 the hint label, 3 the
    // button. Sets `tblM` whenever the code's field is a table, whatever the part.
    document::ElementHandle Элемент(int code, int part = 0);
    bool tblM = false;
    // The element code of a control: (set − 1) × 30000 + its index, the set read from the last
    // character of its name (0 and a letter standing for 10); -1 for no control and for one
    // that is no element of a control array (`txtEdit`, `CmU2`).
    static int ElementCodeOfControl(const QObject* control);
    // The first column record of the id (case ignored) that names a list or kind; -1 for none.
    int FindNameIndex(const QString& columnId) const;
    // The section of a key (case ignored), searching from the last hit round; -1 for none, and
    // the last hit then stays.
    int SectionIndexByTag(const QString& key);
    // Empties a table: rows from the last down to 2 removed, row 1 blanked with its pictures,
    // the rows numbered again.
    void ClearGrid(document::FlexGrid* grid);

    // ---- Column widths --------------------------------------------------------------------

    // The Width of the first shown table's grid (its field first in field order, on a tab of an
    // added copy), -1 for none.
    double FirstGridWidth();
    // The widths of every grid: gridWidth -1 gives none. The program's "МПШиринаГраф" not
    // ticked sets reset; with reset the percentages go back to the definitions (unless
    // keepCurrent) and the columns follow them; otherwise a width given becomes the grids'
    // Width, and after a resize each column keeps its share. Nothing while minimised.
    void ApplyColumnWidths(double gridWidth, bool& reset, bool keepCurrent);
    // The first grid's width before the resize being laid out, 0 outside one.
    double PreviousGridWidth = 0;
    // The grids' Width, by element code.
    document::GridWidths& gridWidths() { return gridWidths_; }
    // The program's document, whose "МПШиринаГраф" the column widths follow.
    static document::Document& programDocument();

private:
    struct PickedFields;
    void pickParentFields(PickedFields& f) const;
    void setTabsFromCopies();

    NestedEditorParameters p_;
    const RecordTables& tables_;
    std::unique_ptr<definitions::DefinitionStore> defs_;
    std::unique_ptr<document::Document> doc_;
    QList<bool> templateExemption_;
    QList<bool> spare_;
    QStringList VXMLM_;
    QStringList sFCadNM_;
    QStringList sFiltrM_;
    QStringList sFCadNTM_;
    QString pickedKind_;
    bool editButtonShown_ = false;
    NestedRecordView* view_ = nullptr;
    QList<RecordTab> tabs_;
    int sectionLastHit_ = 0;
    document::GridWidths gridWidths_;
    QHash<int, ControlState> controlStates_; // by code × 4 + part
};

} // namespace kvx::nested_editor

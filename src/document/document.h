#pragma once
// Document: the open project as data. It holds, for the active definitions, the value of every
// field of every section copy that has been built (text, combo text and list, check state,
// date, a FlexGrid per table field), the calculated values, the section-copy tables and the
// document flags. Opening, saving, calculating, exporting and importing work on it alone; the
// section pages show it and write the user's changes back into it.
//
// Every field is reached by its element code through `Элемент`(code, part), which returns an
// ElementHandle:
//   part 0  the field's value in the model (and its value control, when a page shows it);
//           for a field of kind "Расчет" the text of the calculated-value store at the code;
//   part 1  the caption label, part 2 the hint label, part 3 the field button: widgets, so
//           only while a page has attached them.
// Anything else (code -1, a part outside 0 ... 3, a row outside the field table, a copy that
// was never built, a kind without a value control) gives the empty handle; nothing throws.
//
// Setting a value raises the field's own event at once, inside the call, whether code or a
// widget set it: the change event of text, combo and date fields, the click of check boxes,
// the click of a combo when code selects a list item, and the cell events of the grids. The
// events are routed to one handler per control family and event, called with the element
// code (setHandler). Events only a user raises (focus, keys, mouse, clicks on buttons and
// grids, scrolling) come from the widgets, which raise them through the same handlers.
// Handlers decide themselves what the loading flag and BusyFlag silence.
//
// Values exist per section copy: buildCopy() makes the values of one copy with their initial
// state, unload() drops them all (the model part of rebuilding the pages), after its observers
// let go of what shows them. Field rows and
// codes follow the active definitions as unload() found them: after a schema version has been
// applied, unload() and build again before anything reads the document.
//
//     Document& doc = document();
//     doc.unload();                          // a new document: copy 1 of the starting set
//     doc.buildCopies();                     // the values of every copy that has a page
//     const int row = definitions::НомерЗакладки(QStringLiteral("ТЛКадНомер"));
//     Элемент(elementCode(copy, row)).setText(value);    // raises the field's change event
//     if (FlexGrid* g = Элемент(code).grid()) g->setTextMatrix(1, 1, text);

#include "document/busy_flag.h"
#include "document/calculated_value_store.h"
#include "document/element_codes.h"
#include "document/flex_grid.h"
#include "document/section_copies.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QObject;

namespace kvx::definitions {
class DefinitionStore;
}

namespace kvx::document {

class Document;

// The events of the field controls that the editor handles.
enum class FieldEvent {
    Change, // text, combo and date fields: the value changed
    Click,  // check boxes: toggled; combos: an item chosen; grids and buttons: a click
    GotFocus,
    LostFocus,
    KeyDown,
    MouseUp,
    EnterCell, // grids
    LeaveCell,
    RowColChange,
    SelChange,
    Scroll,
};
inline constexpr int FieldEventCount = int(FieldEvent::Scroll) + 1;

// The event's own arguments. A key-down handler consumes the key by setting keyCode to 0.
struct FieldEventArgs {
    int keyCode = 0;
    int shift = 0;  // 1 Shift, 2 Ctrl, 4 Alt, summed
    int button = 0; // 1 left, 2 right
    int x = 0;
    int y = 0;
};

using FieldHandler = std::function<void(int code, FieldEventArgs& args)>;

// What a page is told, so that its widgets show what code wrote into the model. It is told
// before the field's event is raised, so the handlers find the widget up to date. An observer
// that goes leaves the document; a document that goes lets go of its observers.
class DocumentObserver : public ObserverLinks {
public:
    virtual ~DocumentObserver() = default;
    // The text, check state, date, list or chosen item of a field changed.
    virtual void valueChanged(int /*code*/) {}
    // The values (the grids among them) are about to be dropped, by unload() or by the end of
    // the document: whatever shows them lets go of them now.
    virtual void unloading() {}
    // Texts given to fields and cells lost their control characters: `report` says how many
    // and where the first stood (DroppedControls::report). Told from the event loop, once the
    // code that gave them has run, for all it gave.
    virtual void controlsDropped(const QString& /*report*/) {}
};

// The control characters (frame::isDroppedControl) a document dropped from the texts given to
// its fields and cells: how many, and where the first stood ("в поле "Примечание" на вкладке
// "Титульный"", "в ячейке строки 2 графы "X, м" таблицы ...").
struct DroppedControls {
    int count = 0;
    QString first;
    // "Удалено управляющих символов: 3 (первый - в ячейке ...)"; empty for none.
    QString report() const;
    void add(const DroppedControls& more);
};

// What `Элемент` gives: a control of a field (its model value, and its widget when a page
// shows it), a text (a "Расчет" field), or nothing. A handle is a small value that names the
// field by code; it stays safe to use after the copy is gone (it then reads as empty and
// refuses writes).
class ElementHandle {
public:
    enum class Kind { Nothing, Control, Text };

    ElementHandle() = default;

    Kind kind() const { return kind_; }
    bool isNothing() const { return kind_ == Kind::Nothing; }
    bool isControl() const { return kind_ == Kind::Control; }
    bool isText() const { return kind_ == Kind::Text; }
    explicit operator bool() const { return kind_ != Kind::Nothing; }

    int code() const { return code_; }
    int part() const { return part_; }
    ControlFamily family() const { return family_; }

    // Text, TextM, Cm and Label: the text. DT: "dd.MM.yyyy" for a date, "HH:mm:ss" for a time.
    // Ch: "1" or "0". A "Расчет" text: the stored text. Widgets of parts 1 to 3: their "text"
    // property. Empty for everything else.
    QString text() const;
    // Writes the text and raises the change event when it changed. A date field takes a date
    // as typed dates are read (frame::NormalizeDate: "dd.MM.yyyy", "yyyy-MM-dd" ...) and a time
    // field "HH:mm:ss" or "HH:mm"; a text that is no date leaves the value as it is and returns
    // false. False for check boxes, grids, lines
    // and "Расчет" texts (the calculated-fields code writes the store itself).
    bool setText(const QString& text) const;

    // Check boxes.
    bool checked() const;
    bool setChecked(bool on) const; // raises the click when the state changes

    // Date and time pickers.
    QDateTime dateTime() const;
    bool setDateTime(const QDateTime& value) const; // raises the change event when it changed

    // Combo boxes: the list and the chosen item (-1: none, the text was typed or set).
    QStringList items() const;
    bool setItems(const QStringList& items) const; // the text stays, no item is chosen
    bool addItem(const QString& item) const;
    int listIndex() const;
    // A combo: its text before the item chosen last replaced it, for putting the value back
    // when that item only asked for something ("Найти...") that was then cancelled.
    QString textBeforeChoice() const;
    // Chooses an item: its text becomes the combo's text and the click is raised. Choosing the
    // item already chosen does nothing. -1 chooses none and empties the text, raising nothing.
    bool setListIndex(int index) const;

    // Tables.
    FlexGrid* grid() const;

    // The widget attached for this code and part, when a page shows the field.
    QObject* widget() const;

private:
    friend class Document;
    ElementHandle(Document* doc, int code, int part, Kind kind, ControlFamily family)
        : doc_(doc), code_(code), part_(part), kind_(kind), family_(family)
    {}

    Document* doc_ = nullptr;
    int code_ = NoElement;
    int part_ = 0;
    Kind kind_ = Kind::Nothing;
    ControlFamily family_ = ControlFamily::None;
};

class Document {
public:
    explicit Document(definitions::DefinitionStore& definitions, FieldKindSet kinds = FieldKindSet::MainEditor);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    definitions::DefinitionStore& definitions() const { return defs_; }
    // The editor whose kinds the fields follow (which kinds have a value, and of what family).
    FieldKindSet kindSet() const { return kindSet_; }

    // ---- The public way in ---------------------------------------------------------------

    ElementHandle Элемент(int code, int part = 0);
    // The code of a control: of a handle, of a grid of this document, of a widget attached or
    // registered here. -1 for nothing, a text result and anything unknown.
    int ЭлементНомер(const ElementHandle& control) const;
    int ЭлементНомер(const FlexGrid* grid) const;
    int ЭлементНомер(const QObject* widget) const;
    // Empties a table field: the rows after row 1 removed in one step, row 1 blanked in the
    // data columns with its pictures removed, the rows numbered again. Row 0, the column count
    // and the widths stay. BusyFlag is set throughout, so the grid's handlers stay quiet.
    // Nothing happens for a null grid.
    void ОчиститьТаблицу(FlexGrid* grid);
    void ОчиститьТаблицу(const ElementHandle& grid) { ОчиститьТаблицу(grid.grid()); }

    // ---- Copies --------------------------------------------------------------------------

    // Drops the values of every copy (its observers told first: `unloading`), the attached
    // widgets and the registered controls,
    // takes the field rows and sections of the active definitions anew and sets the
    // section-copy tables to a new document (copy 1 of the starting set). The calculated
    // values stay.
    void unload();
    // Makes the values of copy `copy` of section `section` with their initial state: texts,
    // combos and labels empty, "ГалочкаДа" checked and "ГалочкаНет" unchecked, "Дата" today and
    // "Время" now, each table a grid of its caption row and one numbered data row with one
    // column per shown column of its definition (captions in row 0). A copy already built
    // keeps its values. False for a section or copy outside the tables.
    bool buildCopy(int section, int copy);
    // Builds every copy that has a page by the copy rule (every added copy, or copy 1 of a
    // section none of whose copies is added).
    void buildCopies();
    bool hasCopy(int section, int copy) const;

    // The section of a field row (its key looked up in the section set), -1 when none.
    int sectionOfRow(int row) const;
    int fieldRowCount() const { return int(rows_.size()); }

    // Every grid of every built copy, in code order.
    void forEachGrid(const std::function<void(int code, FlexGrid& grid)>& f);

    SectionCopyTables& sectionCopies() { return sections_; }
    const SectionCopyTables& sectionCopies() const { return sections_; }
    CalculatedValueStore& calculatedValues() { return calculated_; }
    const CalculatedValueStore& calculatedValues() const { return calculated_; }

    // ---- Flags ---------------------------------------------------------------------------

    // Set while pages are built or a project is read; each handler says what it skips then.
    bool loading() const { return loading_; }
    void setLoading(bool on) { loading_ = on; }
    // The project differs from its file: the caption's "* - " mark and the save question.
    bool modified() const { return modified_; }
    void setModified(bool on) { modified_ = on; }

    // ---- What a value may hold ------------------------------------------------------------

    // No text of a field, a cell or a calculated value holds a control character but TAB, LF
    // and CR: the setters drop the others, and count them here until they are taken. From the
    // event loop the observers are told and the count taken (when the program runs one);
    // headless code takes it itself.
    const DroppedControls& droppedControls() const { return dropped_; }
    DroppedControls takeDroppedControls() { return std::exchange(dropped_, {}); }
    // Characters dropped elsewhere, for this document's report (a project made apart, then
    // read into this one).
    void noteDroppedControls(const DroppedControls& d);
    // Where the value of a field (gridRow -1) or of a table's cell stands, in the words of a
    // report: "в поле ...", "в ячейке ...".
    QString valuePlace(int code, int gridRow = -1, int gridCol = -1) const;

    // ---- Events --------------------------------------------------------------------------

    // The one handler of a family and event (an empty function removes it).
    void setHandler(ControlFamily family, FieldEvent event, FieldHandler handler);
    // Runs the handler of a family and event with the code; widgets raise their events here.
    void raise(ControlFamily family, FieldEvent event, int code, FieldEventArgs& args);
    void raise(ControlFamily family, FieldEvent event, int code);

    // ---- Widgets -------------------------------------------------------------------------

    // A page attaches the widgets it made for a field: part 0 the value control, 1 the caption
    // label, 2 the hint label, 3 the field button. A destroyed widget detaches itself.
    void attachWidget(int code, int part, QObject* widget);
    void detachWidget(QObject* widget);
    QObject* widget(int code, int part) const;
    // Controls outside the field families (the floating cell editors) are registered by the
    // name of their control array and their index, so that ЭлементНомер gives their code by
    // the naming rule ("CmT" 7 is 270007).
    void registerControl(QObject* control, const QString& arrayName, int index);

    void addObserver(DocumentObserver* o);
    void removeObserver(DocumentObserver* o);

private:
    friend class ElementHandle;

    enum class RowKind {
        None,
        Text,
        TextHidden,
        Label,
        Separator,
        Table,
        Combo,
        Date,
        Time,
        CheckYes,
        CheckNo,
        Calculated
    };
    struct Row {
        RowKind kind = RowKind::None;
        int section = -1;
        int offset = 0; // index of the row within its section's block
    };
    struct FieldValue {
        QString text;
        QDateTime dateTime;
        bool checked = false;
        int listIndex = -1;
        QString textBeforeChoice;
        QStringList items;
        std::unique_ptr<FlexGrid> grid;
    };
    struct CopyBlock {
        std::vector<FieldValue> fields;
    };

    RowKind rowKindOf(const QString& kind) const;
    ControlFamily familyOf(int row) const;
    FieldValue* value(int code);
    const FieldValue* value(int code) const;
    std::unique_ptr<FlexGrid> makeGrid(int code, int row);
    void joinGrid(FlexGrid& grid, int code); // its events raised here, its code known
    // The document as an observer of one grid it joined: the grid's events are the field's.
    class GridLink final : public FlexGridObserver {
    public:
        GridLink(Document& doc, int code) : doc_(doc), code_(code) {}
        void leaveCell() override;
        void enterCell() override;
        void rowColChange() override;
        void selChange() override;
        void controlsDropped(int row, int col, int count) override;

    private:
        Document& doc_;
        const int code_;
    };
    // `fresh`, when given, holds per field row the first grid built of it in this run.
    bool buildCopy(int section, int copy, std::vector<const FlexGrid*>* fresh);
    void raiseChange(int code);
    void notifyValueChanged(int code);
    void noteDropped(int count, int code, int gridRow = -1, int gridCol = -1);
    void reportDropped();
    void forget(const QObject* widget); // a widget or control is gone

    definitions::DefinitionStore& defs_;
    const FieldKindSet kindSet_;
    std::vector<Row> rows_;
    std::vector<int> sectionFirstRow_;               // per section, with the closing entry
    std::vector<std::unique_ptr<CopyBlock>> blocks_; // index section + copy * 21
    QHash<const FlexGrid*, int> gridCodes_;
    std::deque<GridLink> gridLinks_; // one a grid joined; each leaves its grid when it goes
    SectionCopyTables sections_;
    CalculatedValueStore calculated_;
    bool loading_ = false;
    bool modified_ = false;
    std::array<std::array<FieldHandler, FieldEventCount>, int(ControlFamily::Cmd) + 1> handlers_;
    QHash<int, std::array<QPointer<QObject>, 4>> widgets_; // by code
    QHash<const QObject*, int> widgetCodes_;
    ObserverList<DocumentObserver> observers_;
    DroppedControls dropped_;
    std::unique_ptr<QObject> reporter_; // the report's timer, kept over unload()
    bool reportPending_ = false;
    std::unique_ptr<QObject> context_; // holds the connections to the widgets' destroyed signals
};

// The program's open project, on the program's definitions.
Document& document();

// Gives a field a value kept as text (the settings store's saved fields): a check box is ticked
// by a true text ("1", "Да" ...), every other field takes the text.
void setValueFromText(const ElementHandle& field, const QString& value);

// The public operations on the program's document, for callers all over the program.
inline ElementHandle Элемент(int code, int part = 0)
{
    return document().Элемент(code, part);
}
inline int ЭлементНомер(const ElementHandle& control)
{
    return document().ЭлементНомер(control);
}
inline int ЭлементНомер(const FlexGrid* grid)
{
    return document().ЭлементНомер(grid);
}
inline int ЭлементНомер(const QObject* widget)
{
    return document().ЭлементНомер(widget);
}
inline void ОчиститьТаблицу(FlexGrid* grid)
{
    document().ОчиститьТаблицу(grid);
}
inline void ОчиститьТаблицу(const ElementHandle& grid)
{
    document().ОчиститьТаблицу(grid);
}

} // namespace kvx::document

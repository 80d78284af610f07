#include "editor/pages/field_events.h"

#include "definitions/definition_store.h"
#include "document/copy_operations.h"
#include "document/grid_emptiness.h"
#include "document/section_keys.h"
#include "editor/pages/field_bindings.h"
#include "editor/pages/number_text.h"
#include "editor/pages/object_choice.h"
#include "editor/pages/section_pages.h"
#include "frame/file_paths.h"
#include "frame/numbers.h"
#include "frame/program_window.h"
#include "frame/text_normalisation.h"
#include "platform/prompts.h"
#include "project/xml_parameters.h"

#include <QHash>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabBar>
#include <QWidget>

namespace kvx::editor::pages {

using document::ControlFamily;
using document::ElementHandle;
using document::FieldEvent;
using document::FieldEventArgs;
namespace kinds = document::kinds;
namespace section = document::sections::text;

namespace {

constexpr int KeyEnter = 13;
constexpr int KeyBackspace = 8;
constexpr int KeyCapsLock = 20;
constexpr int KeyEscape = 27;
constexpr int KeyInsert = 45;
constexpr int KeyDelete = 46;
constexpr int KeyF1 = 112;
constexpr int KeyF12 = 123;
constexpr int ShiftKey = 1;
constexpr int CtrlKey = 2;
constexpr int AltKey = 4;

const QString FindEntry = QStringLiteral("Найти...");

// Fields whose choice or typed text runs the dependent-field rules.
bool hasComboRules(const QString& id)
{
    static const QStringList ids = {QStringLiteral("ПомВидОбъекта"), QStringLiteral("НазначениеПом"),
                                    QStringLiteral("ХКадНетЗдания"), QStringLiteral("АктВидЗак"),
                                    QStringLiteral("КИТип"),         QStringLiteral("ЗакТип")};
    return ids.contains(id);
}

// The kinds of cadastral works of version 2 and the sections each requires.
struct KindOfWorks {
    const char16_t* id;
    std::initializer_list<const char16_t*> sections;
};
const KindOfWorks KindsOfWorks[] = {
    {u"ТЛУчет", {section::Title, section::Contents, section::Source, section::Characteristics}},
    {u"ТЛИзменение", {section::Title, section::Contents, section::Source}},
    {u"ТЛЧасти", {section::Title, section::Contents, section::Source, section::Parts}},
};

// Fields with a popup menu on their right button.
struct PopupField {
    const char16_t* id;
    const char16_t* menu;
    bool templates; // the menu shows text templates, loaded first
    const char16_t* templateKind;
};
const PopupField MultiLinePopups[] = {
    {u"КРНаименование", u"КРНаименование", false, u""},
    {u"ОУВидИспользования", u"ОУВидИспользования", false, u""},
    {u"ЗИ", u"КРНаименование", true, u""},
    {u"АктЗИ", u"ОУВидИспользования", true, u"ОУВидИспользования"},
    {u"ТЛПодготовлен", u"Техплан", false, u""},
};

} // namespace

const QString FieldEvents::NotANumberText =
    QStringLiteral("Значение поля не является числом, оно оставлено без изменений.");

namespace {
// The events of the pages on each document, the one whose handlers are installed last.
QHash<const document::Document*, QList<FieldEvents*>>& installedEvents()
{
    static QHash<const document::Document*, QList<FieldEvents*>> installed;
    return installed;
}
} // namespace

FieldEvents::FieldEvents(SectionPages& pages) : pages_(pages) {}

FieldEvents::~FieldEvents()
{
    // The handlers call into these pages: none may outlive them. Pages still open on the
    // document get theirs back.
    QList<FieldEvents*>& list = installedEvents()[&doc()];
    const bool current = !list.isEmpty() && list.last() == this;
    list.removeAll(this);
    if (!current)
        return;
    if (!list.isEmpty()) {
        list.last()->install();
        return;
    }
    installedEvents().remove(&doc());
    for (int f = 0; f <= int(ControlFamily::Cmd); ++f)
        for (int e = 0; e < document::FieldEventCount; ++e)
            doc().setHandler(ControlFamily(f), FieldEvent(e), {});
}

document::Document& FieldEvents::doc() const
{
    return pages_.doc();
}
PageServices& FieldEvents::services() const
{
    return pages_.services();
}

CellEditorHost& FieldEvents::host() const
{
    return pages_.cellEditorHost();
}

const QString& FieldEvents::fieldId(int code) const
{
    static const QString none;
    const definitions::DefinitionStore& defs = doc().definitions();
    const int row = document::fieldRowOf(code);
    return document::isElementCode(code) && row < defs.fieldRowCount() ? defs.FieldId[row] : none;
}

// Values the program sets while it builds the pages or reads a project are no edit: the reader
// and the new project settle the modified flag when they are done.
void FieldEvents::changed()
{
    if (!doc().loading())
        pages_.markModified();
}

// The XML writers' parameters follow the document's settings fields.
void FieldEvents::rememberXmlParameters()
{
    project::запомнитьПараметрыXML(doc());
}

void FieldEvents::showHint(int code)
{
    if (services().showHint)
        services().showHint(code);
}

void FieldEvents::moveOnEnter(int code, int keyCode)
{
    if (keyCode == KeyEnter)
        pages_.MoveToNextField(code);
}

void FieldEvents::install()
{
    document::Document& d = doc();
    using F = ControlFamily;
    using E = FieldEvent;
    auto on = [&d](F f, E e, document::FieldHandler h) { d.setHandler(f, e, std::move(h)); };
    QList<FieldEvents*>& list = installedEvents()[&d];
    list.removeAll(this);
    list.append(this);

    on(F::Cm, E::Click, [this](int c, FieldEventArgs&) { HandleComboClick(c); });
    on(F::Cm, E::Change, [this](int c, FieldEventArgs&) { HandleComboChange(c); });
    on(F::Cm, E::GotFocus, [this](int c, FieldEventArgs&) { HandleComboGotFocus(c); });
    on(F::Cm, E::LostFocus, [this](int c, FieldEventArgs&) { HandleComboLostFocus(c); });
    on(F::Cm, E::KeyDown, [this](int c, FieldEventArgs& a) { HandleComboKeyDown(c, a.keyCode, a.shift); });

    on(F::TextM, E::LostFocus, [this](int c, FieldEventArgs&) { HandleMultiLineTextLostFocus(c); });
    on(F::TextM, E::GotFocus, [this](int c, FieldEventArgs&) { HandleMultiLineTextGotFocus(c); });
    on(F::TextM, E::Change, [this](int c, FieldEventArgs&) { HandleMultiLineTextChange(c); });
    on(F::TextM, E::MouseUp, [this](int c, FieldEventArgs& a) { HandleMultiLineTextMouseUp(c, a); });

    on(F::Text, E::GotFocus, [this](int c, FieldEventArgs&) { HandleTextGotFocus(c); });
    on(F::Text, E::Change, [this](int c, FieldEventArgs&) { HandleTextChange(c); });
    on(F::Text, E::LostFocus, [this](int c, FieldEventArgs&) { HandleTextLostFocus(c); });
    on(F::Text, E::KeyDown, [this](int c, FieldEventArgs& a) { HandleTextKeyDown(c, a.keyCode, a.shift); });
    on(F::Text, E::MouseUp, [this](int c, FieldEventArgs& a) { Text1_MouseUp(c, a); });

    on(F::Ch, E::Click, [this](int c, FieldEventArgs&) { HandleCheckClick(c); });
    on(F::Ch, E::GotFocus, [this](int c, FieldEventArgs&) { HandleCheckGotFocus(c); });
    on(F::Ch, E::KeyDown, [this](int c, FieldEventArgs& a) { HandleCheckKeyDown(c, a.keyCode, a.shift); });

    on(F::DT, E::Change, [this](int c, FieldEventArgs&) { HandleDateChange(c); });
    on(F::DT, E::GotFocus, [this](int c, FieldEventArgs&) { HandleDateGotFocus(c); });
    on(F::DT, E::KeyDown, [this](int c, FieldEventArgs& a) { HandleDateKeyDown(c, a.keyCode, a.shift); });

    on(F::Cmd, E::GotFocus, [this](int c, FieldEventArgs&) { HandleButtonGotFocus(c); });
    on(F::Cmd, E::Click, [this](int c, FieldEventArgs&) { RunFieldButton(c); });

    on(F::FG, E::GotFocus, [this](int c, FieldEventArgs&) { HandleGridGotFocus(c); });
    on(F::FG, E::Click, [this](int c, FieldEventArgs&) { FG_Click(c); });
    on(F::FG, E::EnterCell, [this](int c, FieldEventArgs&) { FG_EnterCell(c); });
    on(F::FG, E::LeaveCell, [this](int c, FieldEventArgs&) { CommitCellEditor(c); });
    on(F::FG, E::KeyDown, [this](int c, FieldEventArgs& a) { HandleGridKeyDown(c, a.keyCode, a.shift); });
    on(F::FG, E::RowColChange, [this](int c, FieldEventArgs&) { MarkGridChanged(c); });
    on(F::FG, E::SelChange, [this](int c, FieldEventArgs&) { MarkGridEdited(c); });
    on(F::FG, E::Scroll, [this](int c, FieldEventArgs&) { HandleGridScroll(c); });
}

// ---- Combo boxes --------------------------------------------------------------------------

void FieldEvents::comboRules(int code, bool userChoice)
{
    const QString& id = fieldId(code);
    const qint16 version = qint16(doc().definitions().SchemaVersionCode);
    if (hasComboRules(id))
        pages_.UpdateDependentFields(code, userChoice);
    if ((id == u"ХНазнЗд" && version >= 3) || (id == u"ХВидОбъекта" && version == 6))
        pages_.UpdateDependentFields(code, userChoice);
}

void FieldEvents::HandleComboClick(int code)
{
    const definitions::DefinitionStore& defs = doc().definitions();
    const int row = document::fieldRowOf(code);
    if (row >= defs.fieldRowCount())
        return;
    const ElementHandle combo = doc().Элемент(code, 0);
    if (!defs.ListName[row].isEmpty()) {
        if (combo.text() == FindEntry) {
            // The picker's choice selects an item, which comes back here as a choice of its
            // own; the text changes it makes meanwhile do nothing.
            const bool wasLoading = doc().loading();
            doc().setLoading(true);
            ++pickerDepth_;
            if (services().findComboEntry)
                services().findComboEntry(combo, defs.Caption[row], defs.ListName[row]);
            --pickerDepth_;
            doc().setLoading(wasLoading);
        } else {
            comboRules(code, UserInput::code() == code || pickerDepth_ > 0);
        }
    }
    if (defs.FieldId[row] == u"КИВыбрать")
        FillEngineerFields(row, combo);
    changed();
    rememberXmlParameters();
}

void FieldEvents::FillEngineerFields(int /*row*/, const ElementHandle& combo)
{
    const int index = combo.listIndex();
    if (index < 0 || !services().fillEngineerFields)
        return;
    services().fillEngineerFields(index, combo.text());
}

void FieldEvents::HandleComboChange(int code)
{
    if (doc().loading())
        return;
    changed();
    rememberXmlParameters();
    comboRules(code, false);
}

void FieldEvents::HandleComboGotFocus(int code)
{
    showHint(code);
    const QString& id = fieldId(code);
    if (id == u"ХЧастиХАр" || id == u"ХМестополХАр")
        FillObjectKindCombo(code);
    if (id == u"МСистемаКоординат")
        fillCoordinateSystems(code);
}

void FieldEvents::FillObjectKindCombo(int code)
{
    const std::optional<QStringList> list = objectChoiceList(doc(), code);
    if (!list)
        return;
    const ElementHandle combo = doc().Элемент(code, 0);
    const QString text = combo.text();
    combo.setItems(*list); // keeps the text
    combo.setText(text);
}

// The list of "МСистемаКоординат" from the coordinate-system table of the first copy. The
// field keeps its value whatever the table holds: focusing it must not erase it.
void FieldEvents::fillCoordinateSystems(int code)
{
    const ElementHandle combo = doc().Элемент(code, 0);
    const QString text = combo.text();
    const int tableRow = doc().definitions().НомерЗакладки(QStringLiteral("ИДСистемыКоординат"));
    const document::FlexGrid* grid = tableRow >= 0 ? doc().Элемент(tableRow, 0).grid() : nullptr;
    if (!grid)
        return;
    QStringList items;
    if (!document::IsGridBlank(*grid)) {
        for (int r = 1; r < grid->rows(); ++r) {
            const QString cell = grid->textMatrix(r, 1);
            if (!cell.isEmpty() && cell != u"-")
                items << cell;
        }
    }
    combo.setItems(items);
    // The text is the one it had: the first equal item becomes the chosen one without a
    // click, since nothing was chosen anew.
    combo.setText(text);
}

void FieldEvents::HandleComboLostFocus(int code)
{
    const ElementHandle combo = doc().Элемент(code, 0);
    if (combo.family() != ControlFamily::Cm)
        return;
    const QString cleaned = frame::CleanCellText(combo.text(), false);
    if (cleaned != combo.text())
        combo.setText(cleaned);
    const QString& maxLength = doc().definitions().MaxLength[document::fieldRowOf(code)];
    if (maxLength.isEmpty())
        return; // no length limit ("Tag" -1)
    // A limit of 0 stands for none: cutting to it would erase the value.
    const int limit = int(frame::LeadingNumber(maxLength));
    if (limit > 0 && combo.text().size() > limit)
        combo.setText(combo.text().left(limit));
    rememberXmlParameters();
}

void FieldEvents::HandleComboKeyDown(int code, int& keyCode, int)
{
    moveOnEnter(code, keyCode);
}

void FieldEvents::HandleMultiLineTextLostFocus(int code)
{
    const ElementHandle text = doc().Элемент(code, 0);
    const QString cleaned = frame::CleanCellText(text.text(), false);
    if (cleaned != text.text())
        text.setText(cleaned);
}

// ---- Text boxes ---------------------------------------------------------------------------

void FieldEvents::HandleTextChange(int)
{
    changed();
    if (!doc().loading())
        rememberXmlParameters();
}

void FieldEvents::HandleMultiLineTextChange(int code)
{
    HandleTextChange(code);
}
void FieldEvents::HandleTextGotFocus(int code)
{
    showHint(code);
}
void FieldEvents::HandleMultiLineTextGotFocus(int code)
{
    showHint(code);
}

void FieldEvents::HandleTextLostFocus(int code)
{
    const definitions::DefinitionStore& defs = doc().definitions();
    const int row = document::fieldRowOf(code);
    if (row >= defs.fieldRowCount() || defs.FieldKind[row] == kinds::Browse)
        return;
    const ElementHandle box = doc().Элемент(code, 0);
    const QString cleaned = frame::CleanCellText(box.text(), false);
    if (cleaned != box.text())
        box.setText(cleaned);
    const QString& format = defs.NumberFormat[row];
    if (format.isEmpty())
        return;
    const NumberFieldText result = normaliseNumberField(cleaned, format);
    if (result.text != box.text())
        box.setText(result.text);
    if (result.notANumber) {
        pages_.showStatus(NotANumberText);
        return;
    }
    if (result.text.isEmpty() || result.text == u"-")
        return;
    rememberXmlParameters();
}

void FieldEvents::HandleTextKeyDown(int code, int& keyCode, int shift)
{
    if (keyCode == KeyEnter) {
        pages_.MoveToNextField(code); // a single-line box: Enter moves on, inserts nothing
        return;
    }
    const definitions::DefinitionStore& defs = doc().definitions();
    const int row = document::fieldRowOf(code);
    if (row >= defs.fieldRowCount())
        return;
    // The display field of a record: shown locked, changed only through its record.
    if (defs.ActionCode[row] != u"1" || defs.ListName[row].isEmpty())
        return;
    if (keyCode == KeyDelete || keyCode == KeyBackspace) {
        const platform::Answer a = platform::prompts().question(
            QStringLiteral("Очистить сведения для печатного и электронного документа в данном поле?"),
            platform::MessageButtons::YesNo);
        if (a != platform::Answer::Yes)
            return;
        doc().Элемент(code, 0).setText(QString());
        // The record is found by its id, wherever it stands in the section: emptying the text
        // alone would leave the record to be exported.
        const int record = defs.НомерЗакладки(defs.ListName[row]);
        if (record >= 0 && record < defs.fieldRowCount() && defs.SectionKey[record] == defs.SectionKey[row])
            doc().Элемент(document::elementCode(document::copyOf(code), record), 0).setText(QString());
        return;
    }
    if (keyCode == KeyEscape || (keyCode >= KeyF1 && keyCode <= KeyF12) || keyCode == KeyCapsLock)
        return;
    // Only a key that types something opens the record's editor: not the arrows, the page
    // keys or a modifier alone, nor a shortcut with Ctrl or Alt.
    if ((shift & (CtrlKey | AltKey)) || !isCharacterKeyCode(keyCode))
        return;
    frame::programWindow().pressToolbarButton(QStringLiteral("keyRed"));
}

void FieldEvents::Text1_MouseUp(int code, FieldEventArgs& args)
{
    if (args.button != 2 || fieldId(code) != u"АктСдачиПредоставл")
        return;
    if (!host().showPopupMenu(QStringLiteral("ОУВидИспользования"), code, false, args.x, args.y))
        return;
    PopupFieldCode = code;
    args.button = 0;
}

void FieldEvents::HandleMultiLineTextMouseUp(int code, FieldEventArgs& args)
{
    if (args.button == 2 && showFieldPopupMenu(code, args.x, args.y))
        args.button = 0;
}

bool FieldEvents::showFieldPopupMenu(int code, int x, int y)
{
    const QString& id = fieldId(code);
    for (const PopupField& p : MultiLinePopups) {
        if (id != QStringView(p.id))
            continue;
        if (p.templates)
            host().loadTemplateMenu(QString::fromUtf16(p.templateKind));
        if (!host().showPopupMenu(QString::fromUtf16(p.menu), code, p.templates, x, y))
            return false;
        PopupFieldCode = code;
        return true;
    }
    return false;
}

// ---- Check boxes ----------------------------------------------------------------------------

void FieldEvents::HandleCheckClick(int code)
{
    // Every rule acts on the box that was clicked (or set by code), never on whatever control
    // happens to have the focus.
    const QString& id = fieldId(code);
    if (id == u"ХКадНетЗдания")
        pages_.UpdateDependentFields(code);
    if (doc().loading()) {
        if (id == u"МПВсеФайлыОдинПуть" && services().fillPathSettings)
            services().fillPathSettings(false);
        return;
    }
    changed();
    rememberXmlParameters();
    if (id == u"МПШиринаГраф") {
        // Checked: the saved widths again; cleared: the default widths (which a forced
        // application without kept percentages puts back itself).
        bool force = true;
        const bool keep = doc().Элемент(code, 0).checked();
        if (keep)
            definitions::ЗагрузитьНастройкиТаблиц(doc().definitions());
        pages_.ApplyColumnWidths(-1, force, keep);
        return;
    }
    if (id == u"МПВсеФайлыОдинПуть" && services().fillPathSettings)
        services().fillPathSettings(true);
    kindsOfWorks(code);
}

// Version 2: the three kinds of cadastral works are one choice of three, and the chosen kind
// offers to add the sections it requires. Only the user's click chooses: a box set by code
// keeps the value written.
void FieldEvents::kindsOfWorks(int code)
{
    if (KindsOfWorksGuard) {
        KindsOfWorksGuard = false;
        return;
    }
    document::Document& d = doc();
    const definitions::DefinitionStore& defs = d.definitions();
    if (qint16(defs.SchemaVersionCode) >= 3 || UserInput::code() != code)
        return;
    const QString& id = fieldId(code);
    int position = -1;
    for (int k = 0; k < int(std::size(KindsOfWorks)); ++k)
        if (id == QStringView(KindsOfWorks[k].id))
            position = k;
    if (position < 0)
        return;
    auto setBox = [&](int row, bool on) {
        KindsOfWorksGuard = true;
        d.Элемент(row, 0).setChecked(on); // the box of the first copy: code = its row
        KindsOfWorksGuard = false;
    };
    if (code == defs.НомерЗакладки(id))
        setBox(code, true); // a click on the chosen kind leaves it chosen
    for (int k = 0; k < int(std::size(KindsOfWorks)); ++k)
        if (k != position)
            if (const int row = defs.НомерЗакладки(QString::fromUtf16(KindsOfWorks[k].id)); row >= 0)
                setBox(row, false);
    if (!d.Элемент(code, 0).checked())
        return;

    // A section is present when one of its tabs shows an added copy.
    const QTabBar* tabs = pages_.TS1();
    QStringList missing;
    for (const char16_t* key : KindsOfWorks[position].sections) {
        const QString k = QString::fromUtf16(key);
        bool present = false;
        for (int i = 0; i < tabs->count() && !present; ++i)
            present = tabs->tabData(i).toString() == k
                      && d.sectionCopies().added(defs.НомерРаздела(k), document::copyOfCaption(tabs->tabText(i)));
        if (!present)
            missing << k;
    }
    if (missing.isEmpty())
        return;
    QString list;
    for (const QString& k : missing)
        list += QStringLiteral(", \"") + k + u'"';
    const QWidget* caption = qobject_cast<const QWidget*>(d.widget(code, 1));
    const QString captionText =
        caption ? caption->property("text").toString() : defs.Caption[document::fieldRowOf(code)];
    const QString question = QStringLiteral("Для оформления технического плана ") + captionText
                             + QStringLiteral(" необходимо заполнить разделы: \r\n") + list.mid(1)
                             + QStringLiteral(".\r\nДобавить эти разделы?");
    if (platform::prompts().question(question, platform::MessageButtons::YesNo) != platform::Answer::Yes)
        return;
    for (const QString& k : missing) {
        // Selected by code: the tab switch must not ask on its own whether to add the section.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabData(i).toString() == k) {
                pages_.selectTabQuietly(i);
                break;
            }
        pages_.ДобавитьРаздел(QString(), false);
    }
    pages_.selectTabQuietly(0);
}

void FieldEvents::HandleCheckGotFocus(int code)
{
    showHint(code);
}
void FieldEvents::HandleCheckKeyDown(int code, int& keyCode, int)
{
    moveOnEnter(code, keyCode);
}

// ---- Dates and buttons ----------------------------------------------------------------------

void FieldEvents::HandleDateChange(int)
{
    changed();
}
void FieldEvents::HandleDateGotFocus(int code)
{
    showHint(code);
}
void FieldEvents::HandleDateKeyDown(int code, int& keyCode, int)
{
    moveOnEnter(code, keyCode);
}
void FieldEvents::HandleButtonGotFocus(int code)
{
    showHint(code);
}

void FieldEvents::RunFieldButton(int code)
{
    host().runFieldButton(code);
}

// ---- Tables ---------------------------------------------------------------------------------

void FieldEvents::HandleGridGotFocus(int code)
{
    showHint(code);
}

void FieldEvents::FG_Click(int code)
{
    FG_EnterCell(code);
}

void FieldEvents::FG_EnterCell(int code)
{
    // The window's commands (Calculate, the hint panel, the wheel) work on this table while a
    // floating editor has the focus.
    pages_.EditedGridCode = code;
    host().enterCell(code);
}

void FieldEvents::CommitCellEditor(int code)
{
    host().leaveCell(code);
}

void FieldEvents::HandleGridKeyDown(int code, int& keyCode, int shift)
{
    document::FlexGrid* grid = doc().Элемент(code, 0).grid();
    if (!grid)
        return;
    CellEditorHost& h = host();
    handleGridKeys(*grid, keyCode, shift,
                   {[&h, code] { h.appendGridRow(code); }, [&h](bool clearOnly) { h.deleteGridRows(clearOnly); },
                    [&h] { h.insertGridRow(); }});
}

void handleGridKeys(document::FlexGrid& grid, int& keyCode, int shift, const GridKeyCommands& commands)
{
    const int cols = grid.cols();
    if (keyCode == KeyEnter) {
        if (grid.row() == grid.rows() - 1 && grid.col() == cols - 1) {
            commands.appendRow();
        } else if (grid.col() == cols - 1) {
            grid.setRow(grid.row() + 1);
            grid.setCol(1);
        } else {
            grid.setCol(grid.col() + 1);
        }
    }
    if (keyCode == KeyDelete && !grid.selection().isSingleCell()) {
        keyCode = 0;
        commands.deleteRows(true);
    }
    if (keyCode == KeyDelete && shift == ShiftKey) {
        keyCode = 0;
        commands.deleteRows(false);
    }
    if (keyCode == KeyInsert) {
        keyCode = 0;
        commands.insertRows();
    }
}

// Moving the current cell or the selection changes nothing in the project: the content watch
// (GridContentWatch) marks it modified when a cell's text or the rows change.
void FieldEvents::MarkGridChanged(int) {}
void FieldEvents::MarkGridEdited(int) {}

void FieldEvents::HandleGridScroll(int)
{
    host().hideCellEditors();
}

// ---- Floating cell editors and the portal panel ---------------------------------------------

void FieldEvents::CmT_GotFocus(int index)
{
    showHint(index);
}
void FieldEvents::CmU2_GotFocus()
{
    showHint(-2);
}

void FieldEvents::CmU2_KeyDown(int& keyCode, int)
{
    host().editorComboKeyDown(keyCode);
}

void FieldEvents::btnHelp_Click()
{
    frame::OpenUserManual(doc().definitions().SchemaVersionCode);
}

// ---- GridContentWatch -----------------------------------------------------------------------

GridContentWatch::GridContentWatch(document::Document& doc, document::FlexGrid& grid, std::function<void()> changed)
    : doc_(doc), grid_(&grid), changed_(std::move(changed))
{
    grid_->addObserver(this);
}

void GridContentWatch::changed()
{
    if (!doc_.loading() && changed_)
        changed_();
}

void GridContentWatch::textChanged(int row, int col)
{
    // The caption row and the row numbers are not data.
    if (row >= 1 && col >= 1)
        changed();
}

void GridContentWatch::rowsInserted(int, int)
{
    changed();
}

void GridContentWatch::rowsRemoved(int, int)
{
    changed();
}

void GridContentWatch::columnsChanged()
{
    changed();
}

} // namespace kvx::editor::pages

/*
 * Carries out the calculate command from the focused control to the final message. The control is
 * turned into an element code, the code into a target, and the target's field id is looked up in a
 * static table that names the function to run and the schema versions it is withheld from. The
 * outcome the function returns decides whether a refusal or a not-available message follows and
 * whether the cell editors are hidden a second time. The steps at the end are shared by the
 * computations: they ask before data is overwritten, append rows, and record the change in the
 * document.
 */
#include "calculation/calculation.h"

#include "calculated-fields/act_engineer.h"
#include "calculation/computations.h"
#include "calculation/package_files.h"
#include "definitions/definition_store.h"
#include "document/grid_emptiness.h"
#include "document/grid_utilities.h"
#include "document/section_copies.h"
#include "document/section_keys.h"
#include "frame/commands.h"
#include "frame/program_window.h"

#include <QStringList>

#include <array>

namespace kvx::calculation {

using document::Document;
using platform::Answer;
using platform::MessageButtons;
using platform::MessageIcon;

namespace {

// The floating cell editors stand for the grid cell under them.
const QStringList FloatingEditors = {QStringLiteral("CmU2"), QStringLiteral("ICm1"), QStringLiteral("txtEdit"),
                                     QStringLiteral("CmT")};

// Rows whose version gate sends some versions to the default.
enum class Gate {
    None,
    NewerOnly,       // default below 6 and for 33
    OlderOnly,       // default for 6 and 63
    FirstGeneration, // default for 3 and from 6 up
    VersionSixOnly,  // default for everything but 6
};

// True sends the field to the default refusal. Codes are tested as listed, not as one rising
// scale: 33 is above 6, yet NewerOnly refuses it, while 63 passes. FirstGeneration refuses 3 and
// everything from 6 up, so 4 and 5 pass.
bool gateRefuses(Gate g, int v)
{
    switch (g) {
    case Gate::None: return false;
    case Gate::NewerOnly: return v < 6 || v == 33;
    case Gate::OlderOnly: return v == 6 || v == 63;
    case Gate::FirstGeneration: return v == 3 || v >= 6;
    case Gate::VersionSixOnly: return v != 6;
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so a
    // compiler can warn when a new gate is left out of it.
    return false;
}

// Table rows are brace-initialised by position, so the order of these members must match the order
// of the entries in dispatchTable.
struct DispatchRow {
    int row;
    QStringList ids;
    Gate gate;
    Computation run; // nullptr: not in the program yet
};

const std::vector<DispatchRow>& dispatchTable()
{
    // Built once, on the first call, and constant afterwards, so the row pointers rowOf hands out
    // stay valid for the rest of the run.
    static const std::vector<DispatchRow> table = [] {
        // Turns the UTF-16 literals of a row into the string list that ids are compared with.
        const auto ids = [](std::initializer_list<const char16_t*> list) {
            QStringList l;
            for (const char16_t* id : list)
                l << QString::fromUtf16(id);
            return l;
        };
        return std::vector<DispatchRow>{
            {1, ids({u"ИДСистемыКоординат"}), Gate::None, listCoordinateSystems},
            {2, ids({u"АктЗИСРО"}), Gate::NewerOnly, copySelfRegulatingOrganisation},
            {3, ids({u"ЗИСРО"}), Gate::NewerOnly, copySelfRegulatingOrganisation},
            {4, ids({u"ИДпомещения", u"ХИДпомещения"}), Gate::None, mergeObjectLists},
            {5, ids({u"ЧУЛинии", u"ПУЛинии"}), Gate::None, handOverConnectionLines},
            {6, ids({u"ПутьККладр"}), Gate::None, findKladrPath},
            {7, ids({u"КСАктВсего"}), Gate::None, countActSheets},
            {8, ids({u"АктСДПриложения", u"АктИДДокументы"}), Gate::OlderOnly, mergeActLists},
            {9, ids({u"ТЛПодготовлен"}), Gate::None, showFieldMenu},
            {10, ids({u"АктЗИ"}), Gate::None, showFieldMenu},
            {11, calculated_fields::actEngineerFields(), Gate::None, copyActEngineer},
            {12, ids({u"АктКадастровый", u"АктАдрес"}), Gate::None, copyActObject},
            {13, ids({u"ТЛКадНомер", u"ХКадНомер"}), Gate::FirstGeneration, copyPremisesNumber},
            {14, ids({u"XMLДопФайлы", u"XMLДопФайлыАкт"}), Gate::None, fillPackageFiles},
            {15, ids({u"ФизЛицо",           u"ЮрЛицо",       u"ДЭтаж",      u"ДКадНомерКв",      u"ДКадНомерЗдания",
                      u"ДНазначПом",        u"ДВидПом",      u"ДПлощадь",   u"ДАдресСубъект",    u"ДАдресМОТип",
                      u"ДАдресМО",          u"ДАдресНПТип",  u"ДАдресНП",   u"ДАдресНекомОбъед", u"ДАдресУлица",
                      u"ДАдресДом",         u"ДАдресКорпус", u"ДАдресИное", u"ДФЛФамилия",       u"ДФЛИмя",
                      u"ДФЛОтчество",       u"ДЮЛИмя",       u"ДЮЛСтрана",  u"ДРФИмя",           u"ДРФ",
                      u"ДПравообладатель",  u"ДКвартира",    u"ДКомната",   u"ДНомКадКварт",     u"ДПФЛФам",
                      u"ДПФЛИмя",           u"ДПФЛОтч",      u"ДВид",       u"ДТипПом",          u"Днаимен",
                      u"ДКадНомерПомещения"}),
             Gate::None, fillDeclaration},
            {16, ids({u"ХарактеристикиФ", u"ЧастиФ"}), Gate::None, numberPlanFiles},
            {17, ids({u"ЧУМасштаб", u"ПУМасштаб"}), Gate::None, handOverDrawingScale},
            {18, ids({u"Чиное"}), Gate::VersionSixOnly, composePartsLocation},
            {19, ids({u"ИРМетод", u"ИРТочностьТочек"}), Gate::None, fillAccuracyTable},
            {20, ids({u"ИДДокументы", u"СДПриложения"}), Gate::None, copyDocumentLists},
            {21, ids({u"ИДГеоОснова", u"ЧУТочки", u"ПУТочки", u"МСвКоор", u"МсвХарГраниц"}), Gate::None,
             copyPointTable},
            {22, ids({u"ЗИ"}), Gate::None, showFieldMenu},
            {23, ids({u"КСАкт"}), Gate::None, explainActSheets},
        };
    }();
    return table;
}

// The row of an id, compared exactly; nullptr for none.
const DispatchRow* rowOf(const QString& fieldId)
{
    // The first row holding the id wins, so an id entered in two rows would be served by the
    // earlier one only.
    for (const DispatchRow& r : dispatchTable())
        if (r.ids.contains(fieldId))
            return &r;
    return nullptr;
}

} // namespace

CalculationTarget targetOf(const Document& doc, int code)
{
    CalculationTarget t;
    t.code = code;
    t.fieldRow = document::fieldRowOf(code);
    // Integer division drops the row part. With 1000 rows per copy, code 2015 gives base 2000 and
    // row 15, a field of the third copy. The code must not be negative; the command checks that
    // before it calls this.
    t.copyBase = code / document::RowsPerCopy * document::RowsPerCopy;
    t.fieldId = doc.definitions().FieldId.value(t.fieldRow);
    return t;
}

// Keeps references to the document and the prompts, so both must outlive the context. The two
// callbacks start empty, which selects the main window.
CalculationContext::CalculationContext(Document& d) : doc(d), prompts(platform::prompts()) {}

void CalculationContext::markModified() const
{
    // Set before the caption is refreshed, so that whatever draws the caption already finds the
    // document modified.
    doc.setModified(true);
    if (refreshCaption)
        refreshCaption();
    else
        frame::programWindow().refreshCaption();
}

void CalculationContext::showStatus(const QString& text) const
{
    if (status)
        status(text);
    else
        frame::programWindow().showStatus(text);
}

// One instance for the whole program, returned by mutable reference: a function assigned here is
// seen by every later call. Members start empty, so a computation has to test one before calling
// it.
CalculationServices& calculationServices()
{
    static CalculationServices s;
    return s;
}

void noFieldFailure(CalculationContext& ctx)
{
    ctx.showStatus(NotCalculatedStatus);
    ctx.prompts.message(ChooseFieldText, MessageIcon::Warning, MessageButtons::Ok, Answer::Ok, {});
}

void hideCellEditors()
{
    frame::programWindow().hideCellEditors();
}

void reportComputationNotAvailable(const Document& doc, const CalculationTarget& t)
{
    frame::reportNotAvailable(QStringLiteral("Рассчитать / заполнить: ") + doc.definitions().Caption.value(t.fieldRow));
}

// Follows the same lookup and gate as calculate but runs nothing. Done here means only that a
// function exists; the function itself may still end differently. For "АктСДПриложения", version 6
// gives row 8 with Default, version 5 gives row 8 with Done.
DispatchChoice dispatchChoice(const QString& fieldId, int schemaVersionCode)
{
    const DispatchRow* r = rowOf(fieldId);
    if (!r)
        return {};
    // The gate comes before the test for a function, so a refused version reports Default even for
    // a row without one. The row number is kept, which tells this case from an unknown id with row
    // 0.
    if (gateRefuses(r->gate, schemaVersionCode))
        return {r->row, Outcome::Default};
    return {r->row, r->run ? Outcome::Done : Outcome::NotYet};
}

Outcome calculate(Document& doc, const CalculationTarget& target, CalculationContext& ctx)
{
    const DispatchRow* r = rowOf(target.fieldId);
    Outcome outcome = Outcome::Default;
    // An unknown id and a refused version both leave the outcome at Default.
    if (r && !gateRefuses(r->gate, doc.definitions().SchemaVersionCode))
        outcome = r->run ? r->run(doc, target, ctx) : Outcome::NotYet;
    // Tested after the run, so a computation that returns Default itself gets the same refusal.
    // Done and Stopped add no message here.
    if (outcome == Outcome::Default)
        ctx.prompts.message(NoCalculationText, MessageIcon::Warning, MessageButtons::Ok, Answer::Ok, {});
    else if (outcome == Outcome::NotYet)
        reportComputationNotAvailable(doc, target);
    return outcome;
}

void Расчет(Document& doc, CalculationContext& ctx)
{
    const frame::ProgramWindow& w = frame::programWindow();
    const QString name = w.activeControlName();
    int code = document::NoElement;
    // While a floating editor has the focus, the code is that of the grid being edited, not of the
    // editor control.
    if (FloatingEditors.contains(name)) {
        code = w.editedGridCode();
    } else if (name == u"TS1") {
        const int section = doc.definitions().НомерРаздела(w.selectedSectionKey());
        // A selected copy below 1 counts as copy 1. On a tab of another section, or a copy not
        // added, the code stays NoElement and goes on to the check below.
        if (w.selectedSectionKey() == document::sections::Declaration
            && doc.sectionCopies().added(section, std::max(1, w.selectedSectionCopy()))) {
            copyDeclaration(doc, std::max(1, w.selectedSectionCopy()), ctx);
            return;
        }
    } else {
        code = w.activeControlCode();
    }
    // Must stay ahead of targetOf. The row part is checked as well as the sign, because a copy's
    // code range can be wider than the number of defined fields.
    if (code < 0 || document::fieldRowOf(code) >= doc.definitions().fieldRowCount()) {
        noFieldFailure(ctx);
        return;
    }
    const CalculationTarget target = targetOf(doc, code);
    // The editors are hidden only after the target is resolved, since the code may have come from
    // an open editor.
    hideCellEditors();
    // Stopped skips the second hiding; Done, Default and NotYet all go through it.
    if (calculate(doc, target, ctx) == Outcome::Stopped)
        return;
    hideCellEditors();
}

void Расчет()
{
    Document& doc = document::document();
    CalculationContext ctx(doc);
    Расчет(doc, ctx);
}

// ---- The questions ----------------------------------------------------------------------------

Answer askTableFill(CalculationContext& ctx, const QString& text)
{
    return ctx.prompts.message(text, MessageIcon::Warning, MessageButtons::YesNoCancel, Answer::None, {});
}

QString tableFillText(const Document& doc, int fieldRow)
{
    return QStringLiteral("Таблица \"") + doc.definitions().Caption.value(fieldRow)
           + QStringLiteral("\" не пуста. Очистить таблицу? - \"Да\", добавить новые строки - \"Нет\", отменить "
                            "расчет - \"Отмена\".");
}

bool askFieldFill(CalculationContext& ctx, int fieldRow)
{
    const QString text = QStringLiteral("Поле \"") + ctx.doc.definitions().Caption.value(fieldRow)
                         + QStringLiteral("\" уже заполнено. Очистить поле?");
    // Any answer but OK counts as a refusal. Nothing is cleared here; that is left to the caller.
    return ctx.prompts.message(text, MessageIcon::Warning, MessageButtons::OkCancel, Answer::None, {}) == Answer::Ok;
}

// ---- Shared steps -----------------------------------------------------------------------------

document::FlexGrid* gridOf(Document& doc, int fieldRow, int copyBase)
{
    // Without this test, row -1 with base 2000 would address code 1999, which belongs to the copy
    // before.
    if (fieldRow < 0)
        return nullptr;
    return doc.Элемент(copyBase + fieldRow, 0).grid();
}

void appendToFirstColumn(document::FlexGrid& grid, const QString& value)
{
    // With 3 rows, an empty row 2 is filled in place; if it holds data, the grid grows to 4 rows
    // and the value goes into row 3. Either way the value ends up in the last row, where
    // listCoordinateSystems then writes the description.
    if (!document::IsGridRowEmpty(grid, grid.rows() - 1))
        grid.setRows(grid.rows() + 1);
    grid.setTextMatrix(grid.rows() - 1, 1, value);
}

Outcome finishAppendedList(Document& doc, document::FlexGrid& target, bool appended, CalculationContext& ctx)
{
    if (appended)
        ctx.markModified();
    // Tests the document, not `appended`: a table just cleared, or a project changed earlier, is
    // renumbered even when no row was added. The mark above has to be set first for new rows to
    // count.
    if (doc.modified())
        document::NumberGridRows(target, doc);
    ctx.showStatus(DoneStatus);
    return Outcome::Done;
}

bool clearOrKeep(Document& doc, document::FlexGrid& target, const QString& text, CalculationContext& ctx)
{
    // An empty table needs no question, and the caller may fill it at once.
    if (document::IsGridEmpty(target))
        return true;
    const Answer a = askTableFill(ctx, text);
    // None, an answer without a choice, is treated as Cancel. Yes and No both return true, so the
    // caller appends in either case and need not know which was given.
    if (a == Answer::Cancel || a == Answer::None)
        return false;
    if (a == Answer::Yes) {
        doc.ОчиститьТаблицу(&target);
        // Marked at once, because the clearing is a change even if the computation then finds
        // nothing to add.
        ctx.markModified();
    }
    return true;
}

} // namespace kvx::calculation

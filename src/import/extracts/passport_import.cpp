/*
 * Brings a passport reading into the open document. Reading and planning come first and change
 * nothing; then the user is asked about filled copies, the copies are added or cleared, and the
 * planned items are written. The list of target copies links these steps: planning fills it,
 * preparation puts in the numbers of the copies really added, and writing looks up its destination
 * there. Both entry points follow this path and differ in the sections they prepare and in how a
 * copy is chosen.
 */
#include "import/extracts/passport_import.h"

#include "definitions/definition_store.h"
#include "document/copy_operations.h"
#include "document/document.h"
#include "document/grid_emptiness.h"
#include "document/section_keys.h"
#include "frame/numbers.h"
#include "frame/program_window.h"
#include "import/extracts/section_data.h"
#include "platform/prompts.h"

#include <algorithm>

namespace kvx::import_extracts {

namespace {

// A copy is either still to be added or already there and checked for data, so add and hasData are
// not both set. The copy number is provisional while add is set.
struct TargetCopy {
    QString key;
    int section = -1;
    int copy = 1;
    bool add = false;
    bool hasData = false;
};

// The lowest copy that has a page, or 1 when no copy has one.
int firstCopyWithPage(const document::Document& doc, int section)
{
    const QList<int> copies = doc.sectionCopies().copiesWithPage(section);
    return copies.isEmpty() ? 1 : *std::min_element(copies.begin(), copies.end());
}

// The one copy of a section that the later passports prepare and fill.
int chooseCopyNew(ImportContext& ctx, const QString& key, int section)
{
    const definitions::DefinitionStore& defs = ctx.doc.definitions();
    if (!defs.SectionMultiCopy.value(section))
        return 1;
    // The start tab gives 0 for a first copy, which the lower bound turns into copy 1.
    if (key == ctx.start.key)
        return std::max(1, ctx.start.copy);
    if (ctx.start.key == document::sections::Location && key == document::sections::Characteristics) {
        // The field is read in the start tab's own copy. A number that is not a valid copy falls
        // through to the newest copy below.
        const int row = defs.НомерЗакладки(QStringLiteral("ХМестополХАр"));
        if (row >= 0) {
            const int named = int(
                frame::DigitsValue(ctx.doc.Элемент(document::elementCode(std::max(1, ctx.start.copy), row)).text()));
            if (document::SectionCopyTables::isCopy(named))
                return named;
        }
    }
    return std::max(1, ctx.doc.sectionCopies().copyCount(section));
}

TargetCopy planCopy(ImportContext& ctx, const QString& key, int section, int copy)
{
    // Data is looked for only in a copy that exists; one still to be added has nothing to ask
    // about.
    TargetCopy t{key, section, copy, false, false};
    t.add = !ctx.doc.sectionCopies().added(section, copy);
    if (!t.add)
        t.hasData = SectionHasData(ctx.doc, copy, key);
    return t;
}

int addCopy(ImportContext& ctx, const TargetCopy& t)
{
    // The page procedure goes first when one is supplied; otherwise the document adds the copy
    // itself. Either way 0 means that no copy was added.
    if (ctx.copies.addCopy)
        return ctx.copies.addCopy(t.key);
    const document::SectionCopyAdded a = document::addSectionCopy(ctx.doc, t.section, true);
    return a.result == document::SectionCopyAdded::Result::Added ? a.copy : 0;
}

void clearCopy(ImportContext& ctx, const TargetCopy& t)
{
    if (ctx.copies.clearCopy)
        ctx.copies.clearCopy(t.key, t.copy);
    else
        document::clearSectionCopy(ctx.doc, t.key, t.copy);
}

// Asks about the copies holding data, once; then adds the missing copies and clears the
// filled ones on Да. False on Отмена, with nothing changed.
bool prepareCopies(ImportContext& ctx, QList<TargetCopy>& targets,
                   const std::function<QString(const TargetCopy&)>& question, bool& changed)
{
    bool clear = false;
    // The first filled target alone is handed to the question text, but the answer applies to all
    // filled targets. With none filled, no question is asked.
    const auto filled = std::find_if(targets.begin(), targets.end(), [](const TargetCopy& t) { return t.hasData; });
    if (filled != targets.end()) {
        const platform::Answer a = ctx.prompts.question(question(*filled), platform::MessageButtons::YesNoCancel);
        // An answer other than Yes or No counts as a cancellation, and this return comes before
        // the first change.
        if (a != platform::Answer::Yes && a != platform::Answer::No)
            return false;
        clear = a == platform::Answer::Yes;
    }
    for (TargetCopy& t : targets) {
        if (t.add) {
            // The planned number gives way to the one really added. A 0 stays in the target, and
            // applyReading then skips that section.
            t.copy = addCopy(ctx, t);
            changed = changed || t.copy > 0;
        } else if (clear && t.hasData) {
            clearCopy(ctx, t);
            changed = true;
        }
    }
    return true;
}

bool rowIsFree(const document::FlexGrid& grid, int row, FreeRowTest test)
{
    // Row 0 never counts as free, so a grid that has only row 0 gets a new row.
    if (row < 1)
        return false;
    switch (test) {
    case FreeRowTest::FirstColumn: return grid.textMatrix(row, 1).isEmpty();
    case FreeRowTest::FirstFourColumns: return document::IsGridRowRangeEmpty(grid, row, 1);
    case FreeRowTest::WholeRow: return document::IsGridRowEmpty(grid, row);
    }
    return false;
}

// The row that takes the next imported row: the last when it is free, else a new one.
int nextRow(document::FlexGrid& grid, FreeRowTest test)
{
    // Only the last row is tested; blank rows higher up are left alone. With three rows and the
    // last one filled, the grid grows to four and row 3 is returned.
    if (!rowIsFree(grid, grid.rows() - 1, test))
        grid.setRows(grid.rows() + 1);
    return grid.rows() - 1;
}

// Visitor over the kinds of write item, with one call operator for each. It is bound to one copy
// and gathers in `changed` whether a write took effect.
class Writer {
public:
    Writer(document::Document& doc, int copy) : doc_(doc), copy_(copy) {}
    bool changed = false;

    void operator()(const FieldWrite& w)
    {
        const document::ElementHandle h = doc_.Элемент(document::elementCode(copy_, w.row));
        // Writing the text a field already has is not a change, and neither is a write the element
        // refuses.
        if (h && h.text() != w.text && h.setText(w.text))
            changed = true;
    }
    void operator()(const TableRowsWrite& w)
    {
        document::FlexGrid* g = grid(w.row);
        if (!g)
            return;
        for (const QList<CellWrite>& cells : w.rows) {
            // A row's cells are filled before the next row is sought, because nextRow judges by
            // what the cells hold.
            const int r = nextRow(*g, w.test);
            for (const CellWrite& c : cells)
                g->setTextMatrix(r, c.column, c.text);
            changed = true;
        }
    }
    void operator()(const FloorTablesWrite& w)
    {
        document::FlexGrid* floors = grid(w.floorsRow);
        document::FlexGrid* positions = grid(w.positionsRow);
        document::FlexGrid* plans = grid(w.plansRow);
        auto set = [](document::FlexGrid* g, int col, const QString& text) {
            if (g)
                g->setTextMatrix(g->rows() - 1, col, text);
        };
        for (const FloorEntry& e : w.entries) {
            // Each entry takes a row in every table present before any cell is set, since the
            // setter below always writes to the last row.
            for (document::FlexGrid* g : {floors, positions, plans})
                if (g)
                    nextRow(*g, FreeRowTest::FirstColumn);
            if (e.floor) {
                set(floors, 1, e.number);
                set(positions, 1, e.number);
                set(positions, 2, e.type);
            }
            // The row number in the positions table is the key that ties plans to it. It must be
            // taken after nextRow, which may have added that row.
            const QString positionRow = positions ? QString::number(positions->rows() - 1) : QString();
            if (positions)
                set(plans, 1, positionRow);
            if (e.hasPosition)
                set(positions, 3, e.numberOnPlan);
            // The first plan uses the row taken above and each further one adds a row with the
            // same key. Two plans of position 3 give two rows, both with 3 in column 1.
            for (qsizetype i = 0; i < e.plans.size(); ++i) {
                if (i > 0 && plans) {
                    plans->setRows(plans->rows() + 1);
                    set(plans, 1, positionRow);
                }
                set(plans, 2, e.plans[i]);
            }
            changed = true;
        }
    }

private:
    document::FlexGrid* grid(int row) const
    {
        // A negative row stands for a field that the definitions lack; a null grid makes the
        // writers skip that table.
        return row < 0 ? nullptr : doc_.Элемент(document::elementCode(copy_, row)).grid();
    }

    document::Document& doc_;
    int copy_;
};

// Writes every section of the reading into its copy: a target's, else the section's first.
bool applyReading(ImportContext& ctx, const PassportReading& reading, const QList<TargetCopy>& targets)
{
    bool changed = false;
    for (const SectionWrites& s : reading.sections) {
        const int section = ctx.doc.definitions().НомерРаздела(s.sectionKey);
        if (section < 0)
            continue;
        // This default serves sections that are read but not among the targets; a matching target
        // overrides it.
        int copy = firstCopyWithPage(ctx.doc, section);
        for (const TargetCopy& t : targets)
            if (t.key == s.sectionKey)
                copy = t.copy;
        if (copy < 1 || !ctx.doc.hasCopy(section, copy))
            continue;
        Writer w(ctx.doc, copy);
        // The writer is passed as an lvalue, so one object sees all items and its flag adds up
        // over them.
        for (const SectionWriteItem& item : s.items)
            std::visit(w, item);
        changed = changed || w.changed;
    }
    return changed;
}

// The later passports prepare all their target sections, the ones the passport fills nothing
// of included (a plan without parts gets its copy of "Части"); the first version only those it fills.
QList<TargetCopy> planTargets(ImportContext& ctx, const PassportReading& reading, const QStringList& keys,
                              bool firstCopies)
{
    QList<TargetCopy> targets;
    for (const QString& key : keys) {
        const int section = ctx.doc.definitions().НомерРаздела(key);
        if (section < 0 || (firstCopies && !reading.section(key)))
            continue;
        const int copy = firstCopies ? firstCopyWithPage(ctx.doc, section) : chooseCopyNew(ctx, key, section);
        targets.append(planCopy(ctx, key, section, copy));
    }
    return targets;
}

} // namespace

BuildingContourHook& buildingContourHook()
{
    // Created at the first call, so a hook can be installed during start-up whatever the order of
    // static initialisation. The reference lets the caller assign it.
    static BuildingContourHook hook;
    return hook;
}

ImportResult ImportPremisesPassportNew(ImportContext& ctx, const platform::XmlDocument& passport, bool newNames)
{
    // The result starts as Refused and unchanged, which is what the early return for a passport
    // without premises reports.
    ImportResult result;
    const PassportReading reading = readPassportNew(passport, newNames, ctx.doc.definitions());
    if (!reading.hasFlat) {
        ctx.prompts.information(NoPremisesMessage);
        return result;
    }
    QList<TargetCopy> targets = planTargets(
        ctx, reading, {document::sections::Source, document::sections::Characteristics, document::sections::Parts},
        false);
    if (!prepareCopies(
            ctx, targets, [](const TargetCopy&) { return FilledSectionsQuestion; }, result.changed)) {
        result.end = ImportEnd::Cancelled;
        return result;
    }
    // applyReading stands left of || on purpose: with the operands swapped, a copy already added
    // or cleared would short-circuit the expression and nothing would be written.
    result.changed = applyReading(ctx, reading, targets) || result.changed;
    // The contour follows the section writes and runs only when the flat has that element and a
    // hook is installed. Its call also stands left of ||, so it is not skipped.
    if (reading.conditionalPartsLinear && buildingContourHook())
        result.changed =
            buildingContourHook()(ctx, reading.root, reading.conditionalPartsLinear, newNames) || result.changed;
    if (ctx.copies.recentFiles)
        ctx.copies.recentFiles();
    // The tab is selected after the last write, so the user ends where the import began.
    if (ctx.copies.selectTab)
        ctx.copies.selectTab(ctx.start.key, ctx.start.copy);
    frame::programWindow().showStatus(ImportSucceededStatus);
    result.end = ImportEnd::Imported;
    return result;
}

ImportResult ImportPremisesPassportOld(ImportContext& ctx, const platform::XmlDocument& passport)
{
    ImportResult result;
    const PassportReading reading = readPassportOld(passport, ctx.doc.definitions());
    if (!reading.hasFlat) {
        ctx.prompts.information(NoPremisesMessage);
        return result;
    }
    QList<TargetCopy> targets =
        planTargets(ctx, reading, {document::sections::Source, document::sections::Characteristics}, true);
    // Captures the context by reference, which holds because prepareCopies calls it before
    // returning.
    const auto question = [&ctx](const TargetCopy& t) {
        return QStringLiteral("В разделе \"") + document::sectionTabCaption(ctx.doc, t.section, t.copy) + u'"'
               + FilledSectionQuestionTail;
    };
    if (!prepareCopies(ctx, targets, question, result.changed)) {
        result.end = ImportEnd::Cancelled;
        return result;
    }
    // As in the later import, the call must stay left of || to run after copies were changed.
    result.changed = applyReading(ctx, reading, targets) || result.changed;
    if (ctx.copies.recentFiles)
        ctx.copies.recentFiles();
    frame::programWindow().showStatus(ImportSucceededStatus);
    result.end = ImportEnd::Imported;
    return result;
}

} // namespace kvx::import_extracts

#include "import/extracts/land_frame.h"

#include "definitions/definition_store.h"
#include "document/copy_operations.h"
#include "document/element_codes.h"
#include "document/grid_emptiness.h"
#include "frame/program_window.h"
#include "import/extracts/extract_texts.h"
#include "import/extracts/section_data.h"
#include "platform/prompts.h"

namespace kvx::import_extracts {

using platform::XmlNode;

namespace {

// A new copy of the section, selected by the pages; 0 when none can be added.
int addCopy(ImportContext& ctx, const QString& key)
{
    if (ctx.copies.addCopy)
        return ctx.copies.addCopy(key);
    const int section = ctx.doc.definitions().НомерРаздела(key);
    const document::SectionCopyAdded a = document::addSectionCopy(ctx.doc, section, true);
    return a.result == document::SectionCopyAdded::Result::Added ? a.copy : 0;
}

// The point table of a copy of the target's section; null for a copy never built.
document::FlexGrid* pointTable(ImportContext& ctx, const LandWriteTarget& target, int copy)
{
    const qsizetype i = target.targets.SectionKeys.indexOf(target.sectionKey);
    if (i < 0 || i >= target.targets.PointTableIds.size())
        return nullptr;
    const int section = ctx.doc.definitions().НомерРаздела(target.sectionKey);
    const int row = ctx.doc.definitions().НомерЗакладки(target.targets.PointTableIds[i]);
    if (section < 0 || row < 0 || !ctx.doc.sectionCopies().added(section, copy))
        return nullptr;
    return ctx.doc.Элемент(document::elementCode(copy, row)).grid();
}

// Moves the writing into a new copy; the same copy goes on when none can be added.
void openNewCopy(ImportContext& ctx, LandWriteTarget& target, bool& written)
{
    if (const int copy = addCopy(ctx, target.sectionKey); copy > 0)
        target.targets.SectionCopy = copy;
    written = false;
}

} // namespace

bool WriteLandImportPlan(ImportContext& ctx, LandImportPlan& plan, LandWriteTarget& target, LandDialogs& dialogs)
{
    if (!plan.hasPoints())
        return false;
    bool written = false; // ContoursWrittenFlag: points written since the current copy was opened
    if (target.copyMissing) {
        openNewCopy(ctx, target, written);
    } else if (target.answer == PointTableAnswer::Clear) {
        if (document::FlexGrid* grid = pointTable(ctx, target, target.targets.SectionCopy))
            ctx.doc.ОчиститьТаблицу(grid);
    } else if (target.answer == PointTableAnswer::NewCopy) {
        openNewCopy(ctx, target, written);
    }
    ContourWriting writing{dialogs.options, dialogs.style, written, target.sectionKey, dialogs.roundTable};
    bool any = false;
    for (PlannedWrite& w : plan.writes) {
        if (w.buffer.DrawingPointArray.empty())
            continue;
        switch (w.copy) {
        case WriteCopy::Current: break;
        case WriteCopy::NewAfterWritten:
            if (written)
                openNewCopy(ctx, target, written);
            break;
        case WriteCopy::New: openNewCopy(ctx, target, written); break;
        case WriteCopy::NewUnlessEmpty:
            if (SectionHasData(ctx.doc, target.targets.SectionCopy, target.sectionKey))
                openNewCopy(ctx, target, written);
            break;
        }
        if (PutImportedContoursIntoSection(ctx.doc, w.buffer, target.targets, writing))
            any = true;
    }
    return any;
}

namespace {

// The point-table question, asked when the copy's table holds data; nothing is done yet.
PointTableAnswer askAboutPointTable(ImportContext& ctx, const LandWriteTarget& target)
{
    if (target.copyMissing)
        return PointTableAnswer::NotAsked;
    const document::FlexGrid* grid = pointTable(ctx, target, target.targets.SectionCopy);
    if (!grid || document::IsGridEmpty(grid, 0))
        return PointTableAnswer::NotAsked;
    switch (ctx.prompts.message(PointTableQuestion, platform::MessageIcon::Warning,
                                platform::MessageButtons::YesNoCancel, platform::Answer::None, {})) {
    case platform::Answer::Yes: return PointTableAnswer::Clear;
    case platform::Answer::No: return PointTableAnswer::Keep;
    default: return PointTableAnswer::NewCopy; // no answer stops the import here
    }
}

void showStatus(const QString& text)
{
    frame::programWindow().showStatus(text);
}

// One parcel with the entry's united rule; false when the user cancelled a dialog of it.
bool readParcel(const LandEntryRun& run, const XmlNode& parcel, LandReading& reading, WriteCopy copy,
                LandImportPlan& plan)
{
    ParcelChoiceGlobals& g = reading.choice;
    if (run.united != UnitedRule::NameAttribute)
        g.UnitedLandUseFlag = false;
    if (!run.readParcel(parcel, reading, copy, plan))
        return false;
    if (run.united == UnitedRule::CompositionAfter)
        g.UnitedLandUseFlag = IsUnitedLandUse(parcel);
    // With separate tabs the parcel's reading passes its members over: they follow it, each
    // into a copy of its own, rather than being lost.
    if (run.united != UnitedRule::None && g.SeparateTabsFlag && IsUnitedLandUse(parcel) && run.readComposition)
        run.readComposition(parcel, reading, plan);
    return true;
}

} // namespace

ImportResult RunLandImportFrame(ImportContext& ctx, const platform::XmlDocument& document, const LandEntryRun& run,
                                LandDialogs& dialogs)
{
    // The choice belongs to this run: its offers hold nodes of the extract.
    ParcelChoiceGlobals g;
    dialogs.style.StyleDialogShownFlag = false;
    g.UnitedLandUseFlag = false;

    const definitions::DefinitionStore& defs = ctx.doc.definitions();
    LandWriteTarget target;
    target.sectionKey = ctx.start.key;
    target.targets = landContourTargets(defs.SchemaVersionCode, std::max(1, ctx.start.copy));
    const int section = defs.НомерРаздела(target.sectionKey);
    if (!target.targets.SectionKeys.contains(target.sectionKey)) {
        const QString caption = section >= 0 ? document::sectionTabCaption(ctx.doc, section, target.targets.SectionCopy)
                                             : target.sectionKey;
        ctx.prompts.warning(RefusalStart + caption + run.refusalTail);
        return {ImportEnd::Refused, false};
    }
    target.copyMissing = !ctx.doc.sectionCopies().added(section, target.targets.SectionCopy);
    frame::programWindow().hideCellEditors();
    g.GraphicSectionFlag = true; // both target sections are graphic in every section set
    target.answer = askAboutPointTable(ctx, target);

    if (dialogs.insertionOptions && !dialogs.insertionOptions(ctx.doc, dialogs.options))
        return {ImportEnd::Cancelled, false};
    dialogs.style.StyleConfirmedFlag = false;
    if (!dialogs.style.StyleDialogShownFlag) {
        if (dialogs.styles)
            dialogs.styles(dialogs.style);
        dialogs.style.StyleDialogShownFlag = true;
    }

    g.PartChoiceList.clear();
    g.PartChoicePositions.clear();
    const bool newest = run.entry == LandEntry::Newest;
    const short choice = ChooseParcelsToImport(g, document, newest);
    LandReading reading{run.entry, g};
    LandImportPlan plan;
    bool parcelsRead = false;
    if (choice == ChoseOne && run.readParcel) {
        // A single choice is a list of one (the choice says so through SingleChoiceFlag).
        const XmlNode parcel = g.ParcelChoiceList.value(0).node;
        if (run.united == UnitedRule::NameAttribute)
            g.UnitedLandUseFlag = parcel.attributeByLocalName(QStringLiteral("Name")).value_or(QString()) == u"02";
        showStatus(OneParcelStatus);
        // A parcel whose part choice is cancelled is left out; the import goes on without it.
        parcelsRead = parcel && readParcel(run, parcel, reading, WriteCopy::Current, plan);
    } else if (choice == ChoseSeveral && run.readParcel) {
        const WriteCopy copy = g.SeparateTabsFlag ? WriteCopy::NewAfterWritten : WriteCopy::Current;
        const QList<ChoiceItem> chosen = g.ParcelChoiceList;
        for (const ChoiceItem& item : chosen) {
            showStatus(ParcelStatus + QString::number(item.index + 1));
            if (item.node && readParcel(run, item.node, reading, copy, plan))
                parcelsRead = true;
        }
    }

    // Nothing offered or chosen ends silently: the choices showed their own messages. A
    // cancelled block step after parcels still writes them.
    if (run.blockStep) {
        const BlockStep step = run.blockStep(document, reading, parcelsRead, plan);
        if (!parcelsRead && step != BlockStep::Chosen)
            return {ImportEnd::Cancelled, false};
    } else if (!parcelsRead) {
        return {ImportEnd::Cancelled, false};
    }

    if (!WriteLandImportPlan(ctx, plan, target, dialogs)) {
        if (plan.objectsRead == 0)
            return {ImportEnd::Cancelled, false};
        showStatus(NoPointsToImport);
        ctx.prompts.warning(NoPointsToImport);
        return {ImportEnd::Cancelled, false};
    }
    ctx.doc.setModified(true);
    frame::programWindow().refreshCaption();
    if (dialogs.recentFiles)
        dialogs.recentFiles();
    QString status = ImportSucceededStatus;
    if (plan.objectsWithoutPoints > 0)
        status += WithoutCoordinatesStatus + QString::number(plan.objectsWithoutPoints);
    showStatus(status);
    return {ImportEnd::Imported, true};
}

} // namespace kvx::import_extracts

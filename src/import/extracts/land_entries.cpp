// The four land entries: each one's refusal text, readers and united rule for the frame.
// The readers plug in here as they come.
#include "import/extracts/bound_zone_choice.h"
#include "import/extracts/extract_import.h"
#include "import/extracts/land_frame.h"
#include "import/extracts/parcel_import.h"
#include "import/extracts/united_members.h"

#include "frame/commands.h"

namespace kvx::import_extracts {

namespace {

// The text opens with the quote mark that closes the section's caption: the frame joins
// RefusalStart, the caption and this tail into one warning.
QString refusalTail(const QString& what)
{
    return QStringLiteral("\" не предусмотрен ") + what
           + QStringLiteral(". Выберите графический раздел и повторите операцию.");
}

QString landKindTail(LandKind kind)
{
    switch (kind) {
    case LandKind::TerritoryPlan: return refusalTail(QStringLiteral("импорт сведений кадастрового плана территории"));
    case LandKind::ParcelExtract:
        return refusalTail(QStringLiteral("импорт из государственного кадастра недвижимости"));
    case LandKind::ParcelPassport: return refusalTail(QStringLiteral("импорт сведений кадастрового паспорта"));
    }
    // A kind without a case above gets an empty tail.
    return {};
}

// The other extracts and the newest plan share one text.
QString ExtractsRefusalTail()
{
    return refusalTail(QStringLiteral("импорт сведений из XML-файла выписки, паспорта на ЗУ, КПТ"));
}

} // namespace

// Describes an entry to the frame by filling a record: a reader left empty is a step the frame
// skips. Without readParcel the record stands for no importer at all.
LandEntryRun landEntryRun(const ExtractRecognition& kind)
{
    LandEntryRun run;
    switch (kind.importer) {
    case ExtractImporter::LandOld:
        run.entry = LandEntry::Old;
        run.refusalTail = landKindTail(kind.landKind);
        // The frame takes the united flag from the parcel's "Name" attribute ("02") before reading
        // a single chosen parcel.
        run.united = UnitedRule::NameAttribute;
        run.readParcel = ReadParcelSpatial;
        run.readComposition = ReadCompositionIfUnited;
        break;
    case ExtractImporter::LandNew:
        run.entry = LandEntry::New;
        run.refusalTail = landKindTail(kind.landKind);
        run.united = UnitedRule::NameAttribute;
        run.readParcel = ReadParcelContours;
        // Without a block step the import ends as cancelled when no parcel was read.
        if (kind.landKind == LandKind::TerritoryPlan)
            run.blockStep = ReadBlockBoundsZonesNew;
        break;
    case ExtractImporter::OtherExtract:
        run.entry = LandEntry::Other;
        run.refusalTail = ExtractsRefusalTail();
        // The flag is false while the parcel is read and is set from IsUnitedLandUse afterwards.
        // The members are read in a second pass only with separate tabs.
        run.united = UnitedRule::CompositionAfter;
        run.readParcel = ReadParcelSpatial;
        run.readComposition = ReadCompositionIfUnited;
        run.blockStep = ImportBlockAndZones;
        break;
    case ExtractImporter::TerritoryPlanNewest:
        run.entry = LandEntry::Newest;
        run.refusalTail = ExtractsRefusalTail();
        // With this rule the frame keeps the united flag false and never asks for the composition,
        // so no reader is given.
        run.united = UnitedRule::None;
        run.readParcel = ReadParcelSpatial;
        run.blockStep = ImportBlockAndZones;
        break;
    default: break;
    }
    return run;
}

ImportResult ImportLandExtract(ImportContext& ctx, const platform::XmlDocument& document,
                               const ExtractRecognition& kind, LandDialogs& dialogs)
{
    const LandEntryRun run = landEntryRun(kind);
    // Checked before the frame starts, since the frame would first put its table question and
    // dialogs to the user and only then find nothing to read with.
    if (!run.readParcel) {
        frame::reportNotAvailable(LandImportCaption);
        return {};
    }
    return RunLandImportFrame(ctx, document, run, dialogs);
}

} // namespace kvx::import_extracts

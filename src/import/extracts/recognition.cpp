/*
 * Maps a loaded document to the importer that can read it, or to the message shown when none can.
 * recogniseExtract compares the root name with the known ones in turn; the land roots with a
 * schema version go through land(), which checks it against the older and newer version given for
 * that kind. Nothing is kept between calls, so the result depends on the document alone.
 */
#include "import/extracts/recognition.h"

namespace kvx::import_extracts {

using platform::XmlNode;

namespace {

ExtractRecognition refused(const QString& text)
{
    // The importer field keeps its default, Refused, so setting the message is enough.
    ExtractRecognition r;
    r.refusal = text;
    return r;
}

ExtractRecognition importer(ExtractImporter i, bool newNames = false, LandKind kind = LandKind::TerritoryPlan)
{
    ExtractRecognition r;
    r.importer = i;
    r.newNames = newNames;
    r.landKind = kind;
    return r;
}

QString versionOf(const XmlNode& e)
{
    // A missing attribute reads as an empty string, which equals no expected version and so ends
    // in the version refusal.
    return e.attribute(QStringLiteral("Version")).value_or(QString());
}

// A land root: the version of "eDocument" when the root has one (the older importer), else
// the root's own (the newer).
ExtractRecognition land(const XmlNode& root, LandKind kind, const char16_t* oldVersion, const char16_t* newVersion)
{
    // The child decides alone, with no fallback to the root: "Region_Cadastr" whose "eDocument"
    // says "08" is refused, since only "07" is accepted there, even if the root also says "08".
    if (const XmlNode e = root.firstChildElement(QStringLiteral("eDocument"))) {
        if (versionOf(e) == oldVersion)
            return importer(ExtractImporter::LandOld, false, kind);
        return refused(VersionRefusal);
    }
    if (versionOf(root) == newVersion)
        return importer(ExtractImporter::LandNew, false, kind);
    return refused(VersionRefusal);
}

} // namespace

ExtractRecognition recogniseExtract(const platform::XmlDocument& document)
{
    const XmlNode root = document.root();
    if (root.isNull())
        return refused(NotAnExtractRefusal);
    const QString name = root.name();
    if (name == u"KP_OKS") {
        const QString version = versionOf(root);
        if (version == u"01")
            return importer(ExtractImporter::PassportFirstVersion);
        if (version == u"02")
            return importer(ExtractImporter::PassportLater, false);
        return refused(VersionRefusal);
    }
    // No version is read for this root; newNames sets it apart from "KP_OKS" 02, which shares the
    // importer.
    if (name == u"KPOKS")
        return importer(ExtractImporter::PassportLater, true);
    if (name == u"KVOKS" || name == u"KV_OKS")
        return refused(NotImportableRefusal);
    if (name == u"Region_Cadastr_Vidimus_KV")
        return land(root, LandKind::ParcelExtract, u"04", u"05");
    if (name == u"Region_Cadastr")
        return land(root, LandKind::TerritoryPlan, u"07", u"08");
    if (name == u"Region_Cadastr_Vidimus_KP")
        return land(root, LandKind::ParcelPassport, u"03", u"04");
    if (name == u"extract_cadastral_plan_territory")
        return importer(ExtractImporter::TerritoryPlanNewest);
    // An unknown root is not refused here, and isLand() answers true for it.
    return importer(ExtractImporter::OtherExtract);
}

} // namespace kvx::import_extracts

#pragma once
// Recognising the authority's document by the full name of its root element and its schema
// version: a pure function of the loaded document.

#include "platform/xml.h"

#include <QString>

namespace kvx::import_extracts {

enum class ExtractImporter {
    Refused,
    PassportFirstVersion, // "KP_OKS" 01
    PassportLater,        // "KP_OKS" 02 (old element names) or "KPOKS" (new names)
    LandOld,              // the older land extracts, by kind
    LandNew,              // the newer land extracts, by kind
    TerritoryPlanNewest,  // "extract_cadastral_plan_territory"
    OtherExtract,         // any other root
};

// The kinds of land document.
enum class LandKind { TerritoryPlan = 0, ParcelExtract = 1, ParcelPassport = 2 };

struct ExtractRecognition {
    ExtractImporter importer = ExtractImporter::Refused;
    bool newNames = false;                       // PassportLater: "KPOKS"
    LandKind landKind = LandKind::TerritoryPlan; // LandOld, LandNew
    QString refusal;                             // Refused: the message shown
    bool isLand() const
    {
        return importer == ExtractImporter::LandOld || importer == ExtractImporter::LandNew
               || importer == ExtractImporter::TerritoryPlanNewest || importer == ExtractImporter::OtherExtract;
    }
};

inline const QString VersionRefusal =
    QStringLiteral("Невозможно получить сведения о версии схемы файла. Импорт невозможен.");
inline const QString NotAnExtractRefusal = QStringLiteral("Файл не является выпиской из ГКН, КПТ, ОКС.");
inline const QString NotImportableRefusal = QStringLiteral("Импорт не предусмотрен из данного файла.");

// The root's full node name decides, compared exactly; the version is the attribute
// "Version" of the root or, for the land roots, of its child "eDocument" when there is one.
ExtractRecognition recogniseExtract(const platform::XmlDocument& document);

} // namespace kvx::import_extracts

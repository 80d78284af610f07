#pragma once
// The one frame the four land entries run: the target section, the point-table question, the
// insertion options and drawing styles, the parcel choice, the parcels (and what the entry
// reads after them) gathered into a plan, then the plan written. Every answer that changes
// the project (clearing the table, a new copy) is carried out only when the plan is written,
// so a cancelled dialog leaves the project as it was.

#include "drawing/coordinate_copy.h"
#include "drawing/insertion_options.h"
#include "import/extracts/block_zones.h"
#include "import/extracts/contour_writer.h"
#include "import/extracts/land_plan.h"
#include "import/extracts/passport_import.h"
#include "import/extracts/recognition.h"

#include <QString>

#include <functional>

namespace kvx::import_extracts {

// How an entry treats a united land use.
enum class UnitedRule {
    NameAttribute,    // one parcel: UnitedLandUseFlag from its "Name" "02" before it is read
    CompositionAfter, // after each parcel read: a united land use with separate tabs gets its members
    None,
};

struct LandEntryRun {
    LandEntry entry = LandEntry::Old;
    QString refusalTail; // follows "В данный раздел \"" and the tab's caption
    // Reads one chosen parcel into the plan; false when the user cancelled a dialog of it (its
    // part or member choice), which ends the import with nothing changed.
    std::function<bool(const platform::XmlNode& parcel, LandReading&, WriteCopy, LandImportPlan&)> readParcel;
    // What follows the parcels (territory plans): after ChoiceResult 2 with afterParcels
    // false, after the parcels with true. Chosen is needed to go on without parcels.
    std::function<BlockStep(const platform::XmlDocument&, LandReading&, bool afterParcels, LandImportPlan&)> blockStep;
    UnitedRule united = UnitedRule::None;
    // The members of a united land use read with separate tabs, after the parcel; none: not read.
    std::function<void(const platform::XmlNode& parcel, LandReading&, LandImportPlan&)> readComposition;
};

// The dialogs and window services of the frame, filled by the widgets library. An empty
// insertion-options hook accepts the options as they are; the others do nothing.
struct LandDialogs {
    drawing::InsertionOptions& options;
    drawing::ImportedGeometryStyle& style;
    // frmImKoor: true when accepted.
    std::function<bool(document::Document&, drawing::InsertionOptions&)> insertionOptions;
    // frmXMLDial: sets the style's StyleConfirmedFlag on OK.
    std::function<void(drawing::ImportedGeometryStyle&)> styles;
    std::function<void()> recentFiles;        // ПоследнийФайл
    std::function<void(int code)> roundTable; // the point table to its columns' precision
};

// The answer to the point-table question, carried out just before the first write.
enum class PointTableAnswer {
    NotAsked,
    Clear,   // Да: the table is cleared
    Keep,    // Нет: the new rows follow the old ones
    NewCopy, // Отмена: a new copy of the section takes the import
};

// Where and how a plan is written.
struct LandWriteTarget {
    ContourTargets targets;   // SectionCopy: the copy the frame found
    QString sectionKey;       // the selected tab's section
    bool copyMissing = false; // that copy is not part of the document: a copy is added first
    PointTableAnswer answer = PointTableAnswer::NotAsked;
};

// Writes the plan: the copy for a missing copy and the point-table answer, then each write
// into its copy by its rule. Writes nothing (and changes nothing) when the plan holds no
// point. True when something was written; the copy written last is left in
// `target.targets.SectionCopy`.
bool WriteLandImportPlan(ImportContext& ctx, LandImportPlan& plan, LandWriteTarget& target, LandDialogs& dialogs);

inline const QString RefusalStart = QStringLiteral("В данный раздел \"");
inline const QString PointTableQuestion = QStringLiteral(
    "Таблица с координатами не пуста. Очистить таблицу? - \"Да\", добавить новые строки - \"Нет\", добавить новый "
    "раздел - \"Отмена\".");
inline const QString OneParcelStatus = QStringLiteral("Импорт участка...");
inline const QString ParcelStatus = QStringLiteral("Импорт участка ");
inline const QString NoPointsToImport = QStringLiteral("Нет ни одной точки для импорта.");
inline const QString WithoutCoordinatesStatus = QStringLiteral(" Без координат: ");

// Runs an entry on the selected tab (ctx.start). Imported, with the project changed, only
// when something was written.
ImportResult RunLandImportFrame(ImportContext& ctx, const platform::XmlDocument& document, const LandEntryRun& run,
                                LandDialogs& dialogs);

// The entry of a recognised land document: its refusal text, its readers and its united
// rule. An entry whose parcel reader is not there yet has no `readParcel`.
LandEntryRun landEntryRun(const ExtractRecognition& kind);

// The land hook's work: the entry's frame, or "not available" for an entry without its
// parcel reader.
ImportResult ImportLandExtract(ImportContext& ctx, const platform::XmlDocument& document,
                               const ExtractRecognition& kind, LandDialogs& dialogs);

} // namespace kvx::import_extracts

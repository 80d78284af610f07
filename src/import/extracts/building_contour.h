#pragma once
// The building contour of a premises passport: the entries of the flat's
// "ConditionalPartsLinear" the user chooses each get a copy of "Характеристики" for their
// cadastral numbers (table ХКадНомераЗУ) and a copy of "Местоположение" for their contour
// points (table МЗТочки), the latter naming the former in ХМестополХАр.
//
// The step needs both tables in the active definitions; without them it does nothing at
// all: no choice offered, no copy added.

#include "drawing/insertion_options.h"
#include "import/extracts/ordinate_readers.h"
#include "import/extracts/passport_import.h"

#include <QList>
#include <QString>

#include <functional>

namespace kvx::import_extracts {

// The grid columns of a contour's points (0: not written).
struct ContourPointColumns {
    int x = 3;
    int y = 4;
    int name = 2;
    int precision = 6;
    int symbol = 0;
    int contour = 7;
};
// Contour designations go to column 10 for schema versions from 6 on but 33, else to 7.
int buildingContourColumn(int schemaVersionCode);

// The path of the building's spatial elements below an entry.
QString buildingContourPath(bool newNames);

// Appends the points of every spatial element the path's last two steps match under the
// container: each unit that is the element's first or is of type "Точка", its designation the
// unit's number, its contour designation "k/n" when the container holds n > 1 elements, its
// mean square error with a decimal point. A contour whose last unit is a point is closed by a
// copy of its first point when they differ. Points read from the file keep their order.
void ReadContourPoints(const platform::XmlNode& container, const QString& path, bool newNames,
                       ImportPointBuffer& buffer);

struct ContourPointWriting {
    drawing::InsertionOptions& options; // those last confirmed in the run
    QString selectedSectionKey;
    std::function<void(int code)> roundTable;
};

// Reads the building's contour below the object (every blank-separated path in turn, the
// elements of a parent parcel passed over) into an emptied buffer, and writes it into the grid
// of the element code through the insertion options. Says whether it wrote; nothing found
// leaves the table alone.
bool ImportContourPoints(document::Document& doc, const platform::XmlNode& object, const QString& paths, int code,
                         const ContourPointColumns& columns, bool newNames, ImportPointBuffer& buffer,
                         ContourPointWriting& run);

// The entries the user chose in the choice list of the conditional parts (0 one, 1 several,
// 2 nothing offered or not accepted).
struct BuildingChoice {
    int ChoiceResult = 2;
    QList<platform::XmlNode> chosen;
};
using BuildingChooser = std::function<BuildingChoice(const platform::XmlNode& conditionalPartsLinear)>;

// Whether the active definitions hold the two target tables.
bool HasBuildingContourTargets(const definitions::DefinitionStore& defs);

struct BuildingContourRun {
    BuildingChooser choose;
    drawing::InsertionOptions& options;
    std::function<void(int code)> roundTable;
};

// The step of the passport import; says whether it changed the project.
bool ImportBuildingContour(ImportContext& ctx, const platform::XmlNode& conditionalPartsLinear, bool newNames,
                           BuildingContourRun& run);

// Fills the passport import's hook with this step.
void installBuildingContour(BuildingChooser choose, drawing::InsertionOptions& options,
                            std::function<void(int code)> roundTable);

} // namespace kvx::import_extracts

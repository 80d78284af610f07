#pragma once
// The last step of every land import: the contours gathered in the import point buffer
// become rows of the point table of the section copy, after the insertion options (axis
// swap, contour start and direction, numbering) and the chosen drawing styles. No message,
// no question.

#include "document/document.h"
#include "drawing/coordinate_copy.h"
#include "drawing/insertion_options.h"
#include "import/extracts/ordinate_readers.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace kvx::import_extracts {

// The sections an import writes into, with the point table of each and its grid columns
// (parallel lists), and the copy that receives the points.
struct ContourTargets {
    QStringList SectionKeys;
    QStringList PointTableIds;
    QList<int> XColumns;
    QList<int> YColumns;
    QList<int> NameColumns;
    int SectionCopy = 1;
};

// For schema version 6 "Построения" with "ПУТочки" and "План" with "ЧУТочки"; for the others
// "План" alone. X in column 3, Y in 4, the designation in 2.
ContourTargets landContourTargets(int schemaVersionCode, int sectionCopy = 1);

// The steps before a point list is written: the axis swap, the contour starts (into
// ContourStartList, which it returns), the contour order and the numbering.
drawing::ContourStarts& PreparePointList(document::Document& doc, drawing::PointArray& points,
                                         drawing::InsertionOptions& options, const QString& selectedSectionKey);

struct ContourWriting {
    drawing::InsertionOptions& options;
    const drawing::ImportedGeometryStyle& style;
    bool& ContoursWrittenFlag;
    QString selectedSectionKey; // the key of the main window's selected tab
    // The table's rounding to its columns' formats; none when empty.
    std::function<void(int code)> roundTable;
};

// Writes the buffer into the point table of the selected section's entry of the targets:
// every row carries its contour's designation in column 1 and the styles in columns 5-8.
// The styles are stamped only when the style dialog was confirmed. An empty buffer, or a
// selected section that is none of the targets, writes nothing and leaves the flag alone;
// else the flag is set. Says whether it wrote.
bool PutImportedContoursIntoSection(document::Document& doc, ImportPointBuffer& buffer, const ContourTargets& targets,
                                    ContourWriting& run);

} // namespace kvx::import_extracts

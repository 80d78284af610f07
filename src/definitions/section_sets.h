#pragma once
// Which sections a document of a schema version has, with their keys, titles, tab captions
// and add/delete rules. Indexed by section (0 ... 8 or 0 ... 12).

#include <QList>
#include <QString>
#include <QStringList>

namespace kvx::definitions {

struct SectionSet {
    QStringList SectionKeys;        // stored in project files, compared with the tables' section keys
    QStringList SectionTitles;      // official title: the page frame and the hint panel
    QStringList SectionTabCaptions; // caption of the section's tab
    QList<bool> SectionRequired;    // a new project has it; its last copy cannot be deleted
    QList<bool> SectionMultiCopy;   // it may be added more than once
    QList<bool> SectionHasRaster;   // it has coordinate tables, so a raster may be inserted
    QList<bool> SectionHasDrawing;  // it holds the point and line tables of a drawing

    int sectionCount() const { return int(SectionKeys.size()); }
};

// Set A (9 sections) for code 2, set B (13 sections) for code 6, set C (set A with
// "Характеристики" and "Части" multi-copy) for every other code.
SectionSet sectionSetFor(int schemaVersionCode);

} // namespace kvx::definitions

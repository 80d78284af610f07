#pragma once
// A summary of one generation of the definitions (sections, rows, kinds, tables), so that
// tests can hold the tables against the counts they must have.

#include "definitions/definition_store.h"

#include <QList>
#include <QMap>
#include <QString>

namespace kvx::definitions {

// The schema version code whose section set goes with a generation: 2, 3 or 6.
int schemaVersionCodeOf(int generation);

struct SectionRun {
    QString key;
    int firstRow = 0;
    int rowCount = 0;
    int sectionIndex = -1; // in the generation's section set; -1 when the key is not in it
};

struct TableSummary {
    QString tableId;
    QString sectionKey;  // of its first column row
    int firstRow = 0;    // in the generation's TableColumnTable
    int columnCount = 0; // rows of the run that starts at firstRow
    int fieldRow = -1;   // the row of kind "Таблица" with this id; -1 when there is none
};

struct GenerationSummary {
    int generation = 0;
    int fieldRows = 0;
    int columnRows = 0;
    QList<SectionRun> sections; // runs of equal section keys, in row order
    QMap<QString, int> kindCounts;
    QList<TableSummary> tables; // runs of equal table ids, in row order

    // Counts first, then one line per section, per table and per field row.
    QString toText(const FieldDefinitionTable& fields) const;
};

GenerationSummary summarizeGeneration(const DefinitionStore& store, int generation);
// The summary of a generation as text, its field rows included.
QString dumpGeneration(const DefinitionStore& store, int generation);

} // namespace kvx::definitions

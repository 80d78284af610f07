#include "definitions/definition_dump.h"

namespace kvx::definitions {

int schemaVersionCodeOf(int generation)
{
    return generation == 3 ? 6 : generation == 2 ? 3 : 2;
}

GenerationSummary summarizeGeneration(const DefinitionStore& store, int generation)
{
    const FieldDefinitionTable& f = store.fieldGeneration(generation);
    const TableColumnTable& c = store.columnGeneration(generation);
    const SectionSet set = sectionSetFor(schemaVersionCodeOf(generation));

    GenerationSummary s;
    s.generation = generation;
    s.fieldRows = f.rowCount();
    s.columnRows = c.rowCount();
    for (int r = 0; r < f.rowCount(); ++r) {
        ++s.kindCounts[f.FieldKind[r]];
        if (r == 0 || f.SectionKey[r] != f.SectionKey[r - 1])
            s.sections.append({f.SectionKey[r], r, 0, int(set.SectionKeys.indexOf(f.SectionKey[r]))});
        ++s.sections.last().rowCount;
    }
    for (int r = 0; r < c.rowCount(); ++r) {
        if (r == 0 || c.TableId[r] != c.TableId[r - 1]) {
            TableSummary t{c.TableId[r], c.ColumnSectionKey[r], r, 0, -1};
            for (int k = 0; k < f.rowCount(); ++k) {
                if (f.FieldKind[k] == u"Таблица" && f.FieldId[k] == t.tableId) {
                    t.fieldRow = k;
                    break;
                }
            }
            s.tables.append(t);
        }
        ++s.tables.last().columnCount;
    }
    return s;
}

QString GenerationSummary::toText(const FieldDefinitionTable& fields) const
{
    QString out;
    out += QStringLiteral("Generation %1: %2 field rows, %3 sections, %4 column rows in %5 tables\n")
               .arg(generation)
               .arg(fieldRows)
               .arg(sections.size())
               .arg(columnRows)
               .arg(tables.size());
    out += QStringLiteral("Sections:\n");
    for (const SectionRun& r : sections)
        out += QStringLiteral("  %1 %2: rows %3-%4 (%5)\n")
                   .arg(r.sectionIndex)
                   .arg(r.key)
                   .arg(r.firstRow)
                   .arg(r.firstRow + r.rowCount - 1)
                   .arg(r.rowCount);
    out += QStringLiteral("Kinds:\n");
    for (auto it = kindCounts.cbegin(); it != kindCounts.cend(); ++it)
        out += QStringLiteral("  %1: %2\n").arg(it.key()).arg(it.value());
    out += QStringLiteral("Tables:\n");
    for (const TableSummary& t : tables)
        out += QStringLiteral("  %1 (%2): column rows %3-%4 (%5), field row %6\n")
                   .arg(t.tableId, t.sectionKey)
                   .arg(t.firstRow)
                   .arg(t.firstRow + t.columnCount - 1)
                   .arg(t.columnCount)
                   .arg(t.fieldRow);
    out += QStringLiteral("Rows:\n");
    for (int r = 0; r < fields.rowCount(); ++r)
        out += QStringLiteral("  %1 %2 %3 %4 %5\n")
                   .arg(r)
                   .arg(fields.SectionKey[r], fields.FieldId[r], fields.FieldKind[r])
                   .arg(fields.FieldSizeDefault[r]);
    return out;
}

QString dumpGeneration(const DefinitionStore& store, int generation)
{
    return summarizeGeneration(store, generation).toText(store.fieldGeneration(generation));
}

} // namespace kvx::definitions

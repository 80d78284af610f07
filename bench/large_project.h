#pragma once
// Large projects of version 06 for the benchmarks: sections at their 300-copy limit, tables
// of their copies filled row by row. Made once per benchmark executable and shared.
#include "definitions/definition_store.h"
#include "document/document.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace kvx::bench {

struct LargeProject {
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;

    // Every section of `sectionKeys` with copies 1 ... `copies` added and built.
    LargeProject(const QStringList& sectionKeys, int copies)
    {
        defs.LoadDefinitionTables();
        defs.applySchemaVersion(6);
        doc = std::make_unique<document::Document>(defs);
        auto& sections = doc->sectionCopies();
        for (const QString& key : sectionKeys) {
            const int s = defs.НомерРаздела(key);
            sections.setCopyCount(s, copies);
            for (int c = 1; c <= copies; ++c)
                sections.setAdded(s, c, true);
        }
        doc->buildCopies();
    }

    // The sections that may be added more than once.
    static QStringList multiCopySections()
    {
        definitions::DefinitionStore d;
        d.LoadDefinitionTables();
        d.applySchemaVersion(6);
        QStringList keys;
        for (int s = 0; s < d.SectionKeys.size(); ++s)
            if (d.SectionMultiCopy.value(s))
                keys << d.SectionKeys[s];
        return keys;
    }

    // Table `tableId` of every copy of its section that has a page gets `rows` data rows; the cells of the
    // columns `columns` (grid columns) are `text(copy, row, column)`.
    void fillTable(const QString& tableId, int rows, const QList<int>& columns,
                   const std::function<QString(int copy, int row, int column)>& text)
    {
        const int row = defs.НомерЗакладки(tableId);
        const int section = doc->sectionOfRow(row);
        for (int c : doc->sectionCopies().copiesWithPage(section)) {
            document::FlexGrid* g = doc->Элемент(document::elementCode(c, row)).grid();
            if (!g)
                continue;
            g->setRows(rows + 1);
            for (int r = 1; r <= rows; ++r)
                for (int col : columns)
                    g->setTextMatrix(r, col, text(c, r, col));
        }
    }
};

} // namespace kvx::bench

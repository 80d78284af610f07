#pragma once
// A project on the built-in definitions whose point tables the tests fill row by row.

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/grid_utilities.h"
#include "support/texts.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace kvx::test {

using Rows = QList<QStringList>;

class PointTables : public ::testing::Test {
protected:
    void SetUp() override { useVersion(6); }

    void useVersion(int code)
    {
        static definitions::DefinitionStore* loaded = [] {
            auto* d = new definitions::DefinitionStore;
            d->LoadDefinitionTables();
            return d;
        }();
        defs = loaded;
        defs->applySchemaVersion(code);
        doc = std::make_unique<document::Document>(*defs);
    }

    int section(const char* key) const { return defs->НомерРаздела(QString::fromUtf8(key)); }

    // The grid of a table of a copy, the copy added (or, with added false, only built).
    document::FlexGrid& grid(const char* tableId, int copy = 1, bool added = true)
    {
        const int row = defs->НомерЗакладки(QString::fromUtf8(tableId));
        EXPECT_GE(row, 0) << tableId;
        const int s = doc->sectionOfRow(row);
        document::SectionCopyTables& copies = doc->sectionCopies();
        copies.setAdded(s, copy, added);
        if (copy > copies.copyCount(s))
            copies.setCopyCount(s, copy);
        doc->buildCopy(s, copy);
        return *doc->Элемент(document::elementCode(copy, row)).grid();
    }

    // Fills a table with rows of cells from column 1 on, its rows numbered.
    document::FlexGrid& fill(const char* tableId, const Rows& rows, int copy = 1, bool added = true)
    {
        document::FlexGrid& g = grid(tableId, copy, added);
        g.setRows(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                g.setTextMatrix(r + 1, c + 1, rows[r][c]);
        document::NumberGridRows(g, *doc);
        return g;
    }

    // The cells of column `col` of the data rows.
    static QStringList column(const document::FlexGrid& g, int col)
    {
        QStringList out;
        for (int r = 1; r < g.rows(); ++r)
            out << g.textMatrix(r, col);
        return out;
    }

    // Column `col` of a table of a copy, read without building or adding the copy: empty for a
    // copy not in the document.
    QStringList addedColumn(const char* tableId, int copy, int col) const
    {
        const int row = defs->НомерЗакладки(QString::fromUtf8(tableId));
        if (row < 0 || !doc->sectionCopies().added(doc->sectionOfRow(row), copy))
            return {};
        const document::FlexGrid* g = doc->Элемент(document::elementCode(copy, row)).grid();
        return g ? column(*g, col) : QStringList();
    }

    definitions::DefinitionStore* defs = nullptr;
    std::unique_ptr<document::Document> doc;
};

} // namespace kvx::test

#pragma once
// The program's open project on the built-in definitions of a schema version, with small
// helpers to fill it field by field and read it back: the fixture projects of the migration
// and derived-field tests are written as these calls.

#include "definitions/definition_store.h"
#include "document/document.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}

namespace kvx::test {

class ProjectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { definitions::definitions().LoadDefinitionTables(); }

    static document::Document& doc() { return document::document(); }
    static definitions::DefinitionStore& defs() { return definitions::definitions(); }

    // A new project of the version: the copies of its starting set, no calculated values.
    static void open(int version)
    {
        defs().applySchemaVersion(version);
        doc().unload();
        doc().buildCopies();
        doc().calculatedValues().clear();
    }

    static void addCopy(const QString& sectionKey, int copy = 1)
    {
        const int s = defs().НомерРаздела(sectionKey);
        ASSERT_GE(s, 0) << sectionKey.toStdString();
        doc().sectionCopies().setAdded(s, copy, true);
        if (doc().sectionCopies().copyCount(s) < copy)
            doc().sectionCopies().setCopyCount(s, copy);
        doc().buildCopy(s, copy);
    }
    static void removeCopy(const QString& sectionKey, int copy = 1)
    {
        doc().sectionCopies().setAdded(defs().НомерРаздела(sectionKey), copy, false);
    }

    static int code(const QString& id, int copy = 1)
    {
        const int row = defs().НомерЗакладки(id);
        EXPECT_GE(row, 0) << "no field " << id.toStdString();
        return row < 0 ? -1 : document::elementCode(copy, row);
    }

    // Texts, combos and check boxes ("1" or "0") through their control, "Расчет" fields in the store.
    static void set(const QString& id, const QString& text, int copy = 1)
    {
        const document::ElementHandle h = doc().Элемент(code(id, copy));
        bool ok = false;
        if (h.isText())
            ok = doc().calculatedValues().setText(code(id, copy), text);
        else if (h.family() == document::ControlFamily::Ch)
            ok = h.setChecked(text == u"1");
        else
            ok = h.setText(text);
        EXPECT_TRUE(ok) << "cannot set " << id.toStdString() << " of copy " << copy;
    }
    static QString get(const QString& id, int copy = 1) { return doc().Элемент(code(id, copy)).text(); }

    static document::FlexGrid& grid(const QString& id, int copy = 1)
    {
        document::FlexGrid* g = doc().Элемент(code(id, copy)).grid();
        if (!g) {
            ADD_FAILURE() << "no grid " << id.toStdString();
            static document::FlexGrid none;
            return none;
        }
        return *g;
    }
    // Rows 1 ... of a grid, each a list of cells from column 1; the grid gets exactly these rows.
    static void setRows(const QString& id, const QList<QStringList>& rows, int copy = 1)
    {
        document::FlexGrid& g = grid(id, copy);
        g.setRows(std::max<int>(2, int(rows.size()) + 1));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                EXPECT_TRUE(g.setTextMatrix(r + 1, c + 1, rows[r][c]));
    }
    static QStringList columnTexts(const QString& id, int col, int copy = 1)
    {
        const document::FlexGrid& g = grid(id, copy);
        QStringList texts;
        for (int r = 1; r < g.rows(); ++r)
            texts << g.textMatrix(r, col);
        return texts;
    }
    static int col(const QString& table, const QString& column)
    {
        const int c = defs().НомерГрафы(table, column);
        EXPECT_GT(c, 0) << "no column " << column.toStdString();
        return c;
    }
};

} // namespace kvx::test

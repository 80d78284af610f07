/*
 * Checks the rounding of table cells at three levels: one text with one format, the test for cells
 * of dashes, and a table held by a document. The first two call plain functions, while the table
 * tests take a grid from the cells fixture and round it in place. The last test ties the levels
 * together by comparing a cell rounded alone with the same cell rounded through its row.
 */
#include "cells_fixture.h"
#include "editor/fields/table_rounding.h"

#include <gtest/gtest.h>

using namespace kvx;
using editor::fields::roundedCellText;

TEST(TableRounding, CellTextsByFormat)
{
    struct Case {
        const char* format;
        const char* text;
        const char* expected;
    };
    // A half goes away from zero, so 15,25 with one decimal gives 15.3. Format -1 keeps all the
    // decimals and changes only the comma.
    const Case cases[] = {
        {"00", "12,3", "12.30"},
        {"00", "12.345", "12.35"},
        {"00", "-0,5", "-0.50"},
        {"00", "0", "0"},
        {"00", "0,00", "0.00"}, // zero: commas only
        {"00", "слово", "слово"},
        {"00", "а,б", "а.б"},      // commas of a non-number
        {"00", "12,5 м", "12.50"}, // a number followed by a unit
        {"00", "1.005", "1.01"},   // the half the user sees
        {"00", "-", "-"},
        {"00", "", ""},
        {"0", "15,25", "15.3"},
        {"-1", "1,23456", "1.23456"},
        {"", "1,5", "1,5"}, // no format: untouched
        // Running numbers are never rounded nor rewritten.
        {"-2", "3,5", "3,5"},
        {"-2", "5а", "5а"},
        {"-2", "7.0", "7.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roundedCellText(QString::fromUtf8(c.text), QString::fromUtf8(c.format)),
                  QString::fromUtf8(c.expected))
            << c.format << " " << c.text;
}

TEST(TableRounding, DashCells)
{
    for (const char* t : {"--", "- -", "-\r\n", " - - "})
        EXPECT_TRUE(editor::fields::isDashCell(QString::fromUtf8(t))) << t;
    // Blank text is no dash cell, and neither is a minus sign or hyphen with other characters
    // around it.
    for (const char* t : {"", " ", "-1", "a-b"})
        EXPECT_FALSE(editor::fields::isDashCell(QString::fromUtf8(t))) << t;
}

TEST(TableRounding, WholeTableKeepsFixedCellsAndRoundsEachColumnByItsFormat)
{
    test::CellsFixture f;
    document::FlexGrid& g = f.grid("ТРасчет");
    f.fill(g, {"12,345\t15,25\t3,5\t1,5\t1,5", "--\t- -\t-\r\n\t\tx,y"});
    // Row 0 and column 0 get numbers that would visibly change if rounded: 12,5 would become 12.50
    // in column 1.
    g.setTextMatrix(0, 1, QStringLiteral("12,5"));
    g.setTextMatrix(1, 0, QStringLiteral("1,5"));
    editor::fields::округлениеТаблиц(*f.doc, f.code("ТРасчет"));
    // The columns differ by format: 1,5 becomes 1.5 in the fourth and stays 1,5 in the fifth. Each
    // dash variant shrinks to a single dash.
    EXPECT_EQ(test::CellsFixture::rowsOf(g), (QStringList{"12.35\t15.3\t3,5\t1.5\t1,5", "-\t-\t-\t\tx,y"}));
    EXPECT_EQ(g.textMatrix(0, 1), "12,5");
    EXPECT_EQ(g.textMatrix(1, 0), "1,5");
    EXPECT_TRUE(g.redraw());
}

// A cell rounded alone gives what the rounding of its row gives it, in every column of the
// table, for numbers, zeros, dashes and words alike.
TEST(TableRounding, ACellAloneIsRoundedAsInItsRow)
{
    test::CellsFixture f;
    document::FlexGrid& g = f.grid("ТРасчет");
    const int code = f.code("ТРасчет");
    const editor::fields::CellRounding rounding(*f.doc, code);
    const char* texts[] = {"12,345", "2200000,1234", "-0,5", "0,00", "0",  "слово", "а,б", "12,5 м",   "1.005",
                           "-",      "--",           " - ",  "",     "5а", "3,5",   "7.0", "-12,99999"};
    for (int c = 1; c < g.cols(); ++c)
        for (const char* t : texts) {
            const QString text = QString::fromUtf8(t);
            g.setTextMatrix(1, c, text);
            editor::fields::roundTableRows(*f.doc, code, 1, 1);
            QString out;
            const bool changed = rounding.round(c, text, out);
            // The output text counts only when the call returns true; otherwise the cell keeps the
            // text it had.
            EXPECT_EQ(changed ? out : text, g.textMatrix(1, c)) << c << " " << t;
            EXPECT_EQ(changed, g.textMatrix(1, c) != text) << c << " " << t;
            // Emptied so that the next column is tried with the rest of its row blank.
            g.setTextMatrix(1, c, QString());
        }
}

// A declaration holder's row spread over one-character blank cells. No built-in field defines
// the cells, so the definitions here are a fixture of their own: the two holder tables and
// the blank cells, all but the last cell of the building number.

#include "calculated-fields/declaration.h"
#include "definitions/definition_store.h"
#include "document/document.h"
#include "support/definition_records.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kvx;

namespace blank_cells_test {

QString t8(const char* s)
{
    return QString::fromUtf8(s);
}

// Entry i is the id suffix of cell i + 1. There are 21 entries, as many as the longest column
// (ДЮЛРН) needs; a larger n in either cells helper would read past the end.
const char* const Words[] = {
    "Один",       "Два",         "Три",        "Четыре",       "Пять",         "Шесть",      "Семь",
    "Восемь",     "Девять",      "Десять",     "Одиннадцать",  "Двенадцать",   "Тринадцать", "Четырнадцать",
    "Пятнадцать", "Шестнадцать", "Семнадцать", "Восемнадцать", "Девятнадцать", "Двадцать",   "ДвадцатьОдин"};
// The order is that of the digits in a date: two of the day, two of the month, four of the year.
// date() relies on it to read the cells back as one run.
const char* const Dates[] = {"ЧислоОдин", "ЧислоДва", "МесяцОдин", "МесяцДва",
                             "ГодОдин",   "ГодДва",   "ГодТри",    "ГодЧетыре"};

definitions::DefinitionTexts blankCellTexts()
{
    const QString section = t8("Декларация");
    QList<test::FieldRow> fields = {{section, t8("ФизЛицо"), t8("Таблица")}, {section, t8("ЮрЛицо"), t8("Таблица")}};
    QList<test::ColumnRow> columns;
    // Only names columns; the tables themselves are the two fields of kind "Таблица" above, and
    // the ids must agree with them.
    const auto table = [&](const char* id, std::initializer_list<const char*> cols) {
        for (const char* c : cols)
            columns.append({.section = section, .table = t8(id), .id = t8(c)});
    };
    table("ФизЛицо", {"ДФЛФамилия", "ДФЛИндекс", "ДФЛАдресДом", "ДФЛАдресКорп", "ДФЛАдресКв"});
    table("ЮрЛицо", {"ДЮЛИмя", "ДЮЛОГРН", "ДЮЛДата", "ДЮЛИНН", "ДЮЛДатаРег", "ДЮЛРН", "ДЮЛИндекс", "ДЮЛАдресДом",
                     "ДЮЛАдресКорп"});
    // Defines n fields whose ids are the column id plus a suffix: "ДФЛИндекс" with 6 gives
    // ДФЛИндексОдин to ДФЛИндексШесть. The tests look the cells up by the same concatenation.
    const auto cells = [&](const char* column, int n) {
        for (int i = 0; i < n; ++i)
            fields.append({section, t8(column) + t8(Words[i]), t8("Расчет"), t8("0")});
    };
    cells("ДФЛИндекс", 6);
    cells("ДФЛАдресДом", 4);
    cells("ДФЛАдресКорп", 2);
    cells("ДФЛАдресКв", 4);
    cells("ДЮЛОГРН", 15);
    cells("ДЮЛИНН", 14);
    cells("ДЮЛРН", 21);
    cells("ДЮЛИндекс", 6);
    cells("ДЮЛАдресДом", 4);
    cells("ДЮЛАдресКорп", 2); // the third cell is not defined
    for (const char* column : {"ДЮЛДата", "ДЮЛДатаРег"})
        for (const char* suffix : Dates)
            fields.append({section, t8(column) + t8(suffix), t8("Расчет"), t8("0")});
    definitions::DefinitionTexts texts;
    texts.fields[2] = test::fieldTableText(fields);
    texts.columns[2] = test::columnTableText(columns);
    return texts;
}

// SetUp builds a document with a second copy of the section, row() fills its holder tables, the
// test calls the split, and cells() and date() read the calculated values back. Element codes are
// the field number plus 1000 for copy 2 and plus 0 for copy 1.
class BlankCells : public ::testing::Test {
protected:
    void SetUp() override
    {
        defs.LoadDefinitionTables(blankCellTexts());
        // The version is applied before the document is made from the definitions, and field
        // numbers are looked up only after that.
        defs.applySchemaVersion(6);
        doc = std::make_unique<document::Document>(defs);
        const int s = defs.НомерРаздела(t8("Декларация"));
        doc->sectionCopies().setAdded(s, 2, true);
        doc->sectionCopies().setCopyCount(s, 2);
        doc->buildCopy(s, 2);
    }
    // Row 1 of a holder table of copy 2, by column id.
    void row(const char* table, std::initializer_list<std::pair<const char*, const char*>> cells)
    {
        document::FlexGrid* g = doc->Элемент(1000 + defs.НомерЗакладки(t8(table))).grid();
        // In a helper this assertion leaves only row() itself: the test is marked failed but goes
        // on with the cells unfilled.
        ASSERT_NE(g, nullptr);
        for (const auto& [column, text] : cells)
            g->setTextMatrix(1, defs.НомерГрафы(t8(table), t8(column)), t8(text));
    }
    // The cells of a column of copy 2, joined by "|".
    QString cells(const char* column, int n) const
    {
        // Empty cells stay visible between the bars: "7|||" is a 7 and three empty cells, and a
        // cell holding a space shows as "| |".
        QStringList l;
        for (int i = 0; i < n; ++i)
            l << doc->calculatedValues().text(1000 + defs.НомерЗакладки(t8(column) + t8(Words[i])));
        return l.join(u'|');
    }
    QString date(const char* column) const
    {
        QStringList l;
        for (const char* suffix : Dates)
            l << doc->calculatedValues().text(1000 + defs.НомерЗакладки(t8(column) + t8(suffix)));
        return l.join(QString());
    }

    // Declared before doc, so the definitions are destroyed after the document that was built from
    // them.
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
};

TEST_F(BlankCells, PersonRowOneCharacterPerCell)
{
    // The spaces around " 119002 " are cut before the split, but the one inside "1 2" takes a
    // cell. "1А2" has three characters for two cells, so the last cell takes the rest, "А2".
    row("ФизЛицо", {{"ДФЛИндекс", " 119002 "}, {"ДФЛАдресДом", "7"}, {"ДФЛАдресКорп", "1А2"}, {"ДФЛАдресКв", "1 2"}});
    // The date is filled so that its empty cells below show the effect of the person flag and not
    // of an empty source.
    row("ЮрЛицо", {{"ДЮЛДата", "05.03.2010"}});
    calculated_fields::SplitDeclarationIntoBlankCells(*doc, true, 1, 1000);
    EXPECT_EQ(cells("ДФЛИндекс", 6), t8("1|1|9|0|0|2"));
    EXPECT_EQ(cells("ДФЛАдресДом", 4), t8("7|||"));
    EXPECT_EQ(cells("ДФЛАдресКорп", 2), t8("1|А2"));
    EXPECT_EQ(cells("ДФЛАдресКв", 4), t8("1| |2|"));
    // Only the person's columns: no date cell and nothing in copy 1.
    EXPECT_EQ(date("ДЮЛДата"), QString());
    EXPECT_EQ(doc->calculatedValues().text(defs.НомерЗакладки(t8("ДФЛИндексОдин"))), QString());
}

TEST_F(BlankCells, OrganisationRowWithDates)
{
    // ДЮЛРН has 23 characters for 21 cells: twenty go one by one and the last cell takes "ABC".
    // ДЮЛАдресКорп has its last cell undefined, so "3" is lost and the second cell holds "2", not
    // "23".
    row("ЮрЛицо", {{"ДЮЛРН", "12345678901234567890ABC"},
                   {"ДЮЛАдресКорп", "123"},
                   {"ДЮЛДата", "05.03.2010"},
                   {"ДЮЛДатаРег", "-"}});
    calculated_fields::SplitDeclarationIntoBlankCells(*doc, false, 1, 1000);
    EXPECT_EQ(cells("ДЮЛРН", 21), t8("1|2|3|4|5|6|7|8|9|0|1|2|3|4|5|6|7|8|9|0|ABC"));
    // The undefined third cell takes nothing; the defined ones their characters.
    EXPECT_EQ(cells("ДЮЛАдресКорп", 2), t8("1|2"));
    // The points are dropped, leaving eight digits for eight cells; a lone "-" is repeated in each
    // of the eight.
    EXPECT_EQ(date("ДЮЛДата"), t8("05032010"));
    EXPECT_EQ(date("ДЮЛДатаРег"), t8("--------"));
    EXPECT_EQ(cells("ДЮЛОГРН", 3), t8("||"));
}

} // namespace blank_cells_test

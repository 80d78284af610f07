// The nested editor's own rules: the rounding of its tables by precision code, its look-ups
// by id on a window's tables, and its classifier lists under the window's document filter.
#include "../record_fixture.h"

#include "editor/fields/table_rounding.h"
#include "nested-editor/editing/cell_rules.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/nested_record.h"

#include <gtest/gtest.h>

using namespace kvx;
using nested_editor::NestedRecord;
using nested_editor::editing::nestedRoundedCellText;

namespace {

// Settings tabs with one table whose six columns carry the precision codes "", "-1", "-2",
// "00", "x" and "", and a second table after it.
const nested_editor::RecordTables& precisionTables()
{
    // The tables are built on the first call and shared by the tests that ask for them, so they
    // are handed out by const reference.
    static const nested_editor::RecordTables t = [] {
        // Makes the text of one column record from its table id, its own id and its precision
        // code. The records carry no number of their own, so the order in which they are joined
        // below decides the column numbers the tests expect.
        const auto column = [](const char* table, const char* id, const char* code) {
            return test::recordText(nested_editor::column::Width, {{test::nc::sZtM, "Настройки"},
                                                                   {test::nc::sRtM, table},
                                                                   {test::nc::sItM, id},
                                                                   {test::nc::iWtM, "16"},
                                                                   {test::nc::iNmM, code}});
        };
        // Three texts go in: fields, columns and one classifier entry. The second field repeats
        // the first table's id in lower case, which lets a look-up show that it takes the earlier
        // row. The six columns of МПЧисла come before the two of МПВторая, and the id "Два" stands
        // in both tables, so a look-up has to keep to its own table.
        return nested_editor::RecordTables::fromTexts(
            test::nestedField("Настройки", "МПЧисла", "Числа", "Таблица", {{test::nf::iHM, "3"}})
                + test::nestedField("Настройки", "мпчисла", "Повтор", "Текст")
                + test::nestedField("Настройки", "МПВторая", "Вторая", "Таблица", {{test::nf::iHM, "3"}}),
            column("МПЧисла", "Без", "") + column("МПЧисла", "Как есть", "-1") + column("МПЧисла", "Целые", "-2")
                + column("МПЧисла", "Два", "00") + column("МПЧисла", "Любой", "x") + column("МПЧисла", "Текст", "")
                + column("МПВторая", "Первая", "") + column("МПВторая", "Два", ""),
            test::recordText(nested_editor::list::Width,
                             {{test::nl::sIdSprM, "sSex"}, {test::nl::sKodXMLM, "M"}, {test::nl::sTSprM, "Мужской"}}));
    }();
    return t;
}

// Gives each test a fresh record whose first section is already filled, so that grids exist and
// ids resolve.
struct PrecisionRecord : testing::Test {
    std::unique_ptr<NestedRecord> r;
    void SetUp() override
    {
        // The services are shared by the whole program, so they are set back to defaults before
        // the record is made; otherwise settings from an earlier test could reach this one.
        nested_editor::services() = {};
        r = std::make_unique<NestedRecord>(test::settingsParameters(), precisionTables());
        // A true result means failure here. A fatal assertion in SetUp also keeps the test body
        // from running, so no test works on a record without its kinds.
        ASSERT_FALSE(r->DefineRecordKinds());
        r->ResetControls();
        r->FillSectionGrid(false, 0);
    }
};

} // namespace

TEST(NestedRounding, CellTextsByPrecisionCode)
{
    struct Case {
        const char* code;
        const char* text;
        const char* expected;
    };
    // Code "-2" gives whole numbers with halves going away from zero, so "-2.5" becomes "-3". "00"
    // and "x" both give two decimals, but a zero keeps the decimals it was typed with: "0" stays
    // "0" and "0,0" only changes its comma. "-1" changes commas and keeps the unit, while an empty
    // code leaves even the comma alone.
    const Case cases[] = {
        {"-2", "2,5", "3"},
        {"-2", "-2.5", "-3"},
        {"-2", "2.49", "2"},
        {"-2", "7", "7"},
        {"-2", "5а", "5"}, // the leading number, the rest dropped
        {"00", "2,5", "2.50"},
        {"x", "3", "3.00"},
        {"x", "12,5 м", "12.50"},
        {"-1", "2,5", "2.5"},
        {"-1", "12,5 м", "12.5 м"},
        {"00", "0", "0"},
        {"00", "0,0", "0.0"},
        {"-2", "слово,", "слово."}, // no number: commas only
        {"00", "12.35", "12.35"},
        {"00", "012.35", "12.35"},
        {"00", "1.234", "1.23"}, // already in form, or not
        {"-2", "07", "7"},
        {"-2", "-4", "-4"},
        {"-1", "1.5 м", "1.5 м"},
        {"00", "-", "-"},
        {"00", "", ""},
        {"", "1,5", "1,5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nestedRoundedCellText(QString::fromUtf8(c.text), QString::fromUtf8(c.code)),
                  QString::fromUtf8(c.expected))
            << c.code << " " << c.text;
}

TEST_F(PrecisionRecord, CommitRoundingRoundsEachColumnByItsCodeAndReducesDashes)
{
    // The table is addressed by copy 1 and its row among the fields; the rounding call further
    // down takes the same code.
    const int code = document::elementCode(1, r->НомерЗакладки(QStringLiteral("МПЧисла")));
    document::FlexGrid* g = r->Элемент(code).grid();
    ASSERT_NE(g, nullptr);
    // Six data columns and column 0, which is why the loops over cells start at 1.
    ASSERT_EQ(g->cols(), 7);
    g->setRows(3);
    // Each list holds one data row, and cell c takes entry c - 1. The first four cells of this row
    // hold the same "2,5", so any difference in the result comes from the column's code alone.
    const QStringList first{"2,5", "2,5", "2,5", "2,5", "12,5 м", " - "};
    const QStringList second{" - - ", "0,0", "-2.5", "3", "", "a,b"};
    for (int c = 1; c <= 6; ++c) {
        g->setTextMatrix(1, c, first[c - 1]);
        g->setTextMatrix(2, c, second[c - 1]);
    }
    // The general table rounding walks the grid and gets the nested editor's own rule as a
    // parameter. The texts are changed in the grid itself, which is read back afterwards.
    editor::fields::округлениеТаблиц(r->document(), code, nestedRoundedCellText);
    // Cells are joined with a bar so that one comparison covers both rows and an empty cell still
    // shows as a gap.
    QStringList rows;
    for (int row = 1; row <= 2; ++row) {
        QStringList cells;
        for (int c = 1; c <= 6; ++c)
            cells << g->textMatrix(row, c);
        rows << cells.join(u'|');
    }
    // Under "", "-1", "-2" and "00" the text "2,5" gives 2,5, 2.5, 3 and 2.50. Dashes shrink to a
    // single "-" even in columns 1 and 6, whose code is empty, while "a,b" in column 6 keeps its
    // comma. The empty cell under "x" stays empty and does not become 0.00.
    EXPECT_EQ(rows, (QStringList{"2,5|2.5|3|2.50|12.50|-", "-|0.0|-3|3.00||a,b"}));
}

TEST_F(PrecisionRecord, LookUpsById)
{
    // Letter case ignored, the lower row of two equal ids; a missing table is -1, not row 0.
    EXPECT_EQ(r->НомерЗакладки(QStringLiteral("мпЧИСЛА")), 0);
    EXPECT_EQ(r->НомерЗакладки(QStringLiteral("МПНет")), -1);
    // This number counts through the columns of all tables from zero: МПЧисла takes 0 to 5, so the
    // second table starts at 6.
    EXPECT_EQ(r->НомерНачальныйТаблицы(QStringLiteral("мпвторая")), 6);
    EXPECT_EQ(r->НомерНачальныйТаблицы(QStringLiteral("МПНет")), -1);
    // Column numbers within their own table, ids exact.
    EXPECT_EQ(r->НомерГрафы(QStringLiteral("МПЧисла"), QStringLiteral("Без")), 1);
    EXPECT_EQ(r->НомерГрафы(QStringLiteral("МПЧисла"), QStringLiteral("Текст")), 6);
    EXPECT_EQ(r->НомерГрафы(QStringLiteral("МПЧисла"), QStringLiteral("Первая")), 0); // a later table's
    // "Два" is also column 4 of the first table; the answer 2 shows that the table is matched as
    // well as the column, and that counting restarts in each table.
    EXPECT_EQ(r->НомерГрафы(QStringLiteral("МПВторая"), QStringLiteral("Два")), 2);
    // Columns count from 1, so 0 is free to mean "not found", unlike the -1 of the table look-ups.
    EXPECT_EQ(r->НомерГрафы(QStringLiteral("МПВторая"), QStringLiteral("Нет")), 0);
    // Letter case counts here even for the table id, although the table look-up above ignores it.
    EXPECT_EQ(r->НомерГрафы(QStringLiteral("мпчисла"), QStringLiteral("Без")), 0);

    // Before the tables are built there is nothing to find.
    NestedRecord empty(test::settingsParameters(), precisionTables());
    EXPECT_EQ(empty.НомерЗакладки(QStringLiteral("МПЧисла")), -1);
    EXPECT_EQ(empty.НомерНачальныйТаблицы(QStringLiteral("МПЧисла")), -1);
    EXPECT_EQ(empty.НомерГрафы(QStringLiteral("МПЧисла"), QStringLiteral("Без")), 0);
}

// A whole number typed into a plan's scale column is committed as "1:N"; the rest stays.
TEST(NestedCommittedText, AScaleTypedAsANumberTakesItsPrefix)
{
    const QString scale = QStringLiteral("PositionInObject/Position/Plans/Plan/@Scale");
    // Surrounding blanks go before the prefix is added, so " 250 " becomes "1:250". Both forms of
    // the path count as a scale column, with and without the leading PositionInObject. The last
    // row types the same "100" into a name column to show that the column decides, not the text.
    const struct {
        const char* column;
        const char* typed;
        const char* committed;
    } cases[] = {
        {"PositionInObject/Position/Plans/Plan/@Scale", "100", "1:100"},
        {"Position/Plans/Plan/@Scale", " 250 ", "1:250"},
        {"PositionInObject/Position/Plans/Plan/@Scale", "1:500", "1:500"},
        {"PositionInObject/Position/Plans/Plan/@Scale", "1/500", "1/500"},
        {"PositionInObject/Position/Plans/Plan/@Scale", "", ""},
        {"PositionInObject/Position/Plans/Plan/@Scale", "-", "-"},
        {"PositionInObject/Position/Plans/Plan/@Name", "100", "100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            nested_editor::editing::nestedCommittedCellText(QString::fromUtf8(c.typed), QString::fromUtf8(c.column)),
            QString::fromUtf8(c.committed))
            << c.column << " " << c.typed;
    EXPECT_TRUE(nested_editor::editing::scaleColumn(scale));
}

TEST(NestedClassifierLists, DocumentFilterOfTheWindow)
{
    nested_editor::services() = {};
    nested_editor::NestedEditorParameters p = test::settingsParameters();
    // The filter belongs to the window's parameters, so it has to be set before the record is
    // constructed from them.
    p.filtrDoc = QStringLiteral("008001");
    NestedRecord r(p);
    ASSERT_FALSE(r.DefineRecordKinds());
    const QStringList passports = nested_editor::editing::classifierListEntries(r, QStringLiteral("dAllDocuments06"));
    // Needs the search entry and at least two documents; with fewer, the loop below could pass
    // without checking anything.
    ASSERT_GT(passports.size(), 2);
    EXPECT_EQ(passports.first(), "Найти...");
    // The first entry is the search command and carries no document code, so the check begins
    // after it.
    for (const QString& item : passports.mid(1))
        EXPECT_TRUE(item.endsWith(QStringLiteral(")")) && item.contains(QStringLiteral("(008001")))
            << item.toStdString();
    // The filter leaves other lists whole.
    EXPECT_EQ(nested_editor::editing::classifierListEntries(r, QStringLiteral("dTypeGKN")),
              (QStringList{"Постановка на учет", "Учет изменений", "Представление дополнительных документов",
                           "Исправление кадастровой ошибки"}));
    // The search ignores letter case and returns the entry's code, not its text or its position in
    // the list.
    EXPECT_EQ(nested_editor::editing::FindInClassifier(r, QStringLiteral("учет изменений"), QStringLiteral("dTypeGKN")),
              "2");
}

/*
 * Checks how values typed into table columns are remembered in a list file and come back as the
 * choices of those columns. A test either fills grids and saves, or writes the file by hand and
 * loads, and then compares the file lines, the lists in the store and the status messages. The
 * document, the store and the file all belong to one program version, 6 unless a test loads
 * another. Columns backed by a classifier get their values from the definitions instead of the
 * file.
 */
#include "settings/column_pick_lists.h"

#include "settings/editor_links.h"
#include "settings/lists/list_files.h"
#include "settings_fixture.h"
#include "support/status_window.h"

#include <gtest/gtest.h>

using namespace kvx::settings;
using kvx::document::FlexGrid;
using kvx::test::field;

namespace {

class ColumnPickLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvx::test::clearProgramFolder();
        doc = &kvx::test::loadSettingsFixture(6);
        lists.makeForActiveColumns();
    }
    // TearDown runs before the fixture's members are destroyed, so the shared links are emptied
    // while the store and the window still exist.
    void TearDown() override { editorLinks() = {}; }

    // The store numbers columns across tables: the table's first number plus the column's place in
    // it, less one because places count from 1. In a table that starts at 10, the third column is
    // 10 + 3 - 1 = 12.
    static int column(const char* table, const char* id)
    {
        return kvx::definitions::НомерНачальныйТаблицы(QString::fromUtf8(table))
               + kvx::definitions::НомерГрафы(QString::fromUtf8(table), QString::fromUtf8(id)) - 1;
    }
    // Puts cells[0] into grid column 1 and leaves column 0 alone. The grid only grows, so rows
    // filled earlier stay.
    static void fillRow(FlexGrid* grid, int row, const QStringList& cells)
    {
        // A failed ASSERT leaves this helper only; the calling test carries on after it.
        ASSERT_TRUE(grid);
        if (grid->rows() <= row)
            grid->setRows(row + 1);
        for (int c = 0; c < cells.size(); ++c)
            grid->setTextMatrix(row, c + 1, cells[c]);
    }
    // Removes the header in front and the empty piece that split() yields after the final CR LF.
    // The file must already have been written, or there would not be two pieces to remove.
    QStringList fileLines(int code = 6) const
    {
        QStringList lines = kvx::test::readFileText(columnListFilePath(code)).split(QStringLiteral("\r\n"));
        lines.removeFirst();
        lines.removeLast();
        return lines;
    }
    void writeValues(const QStringList& lines)
    {
        kvx::test::writeFileText(columnListFilePath(6), listFileHeader() + QStringLiteral("\r\n")
                                                            + lines.join(QStringLiteral("\r\n"))
                                                            + QStringLiteral("\r\n"));
    }

    kvx::document::Document* doc = nullptr;
    ColumnListStore lists;
    // Must stand before window, which is bound to it on construction; members are built in the
    // order of declaration.
    QStringList status;
    kvx::test::StatusWindow window{status};
};

// Existing items come first, then new cell values by copy and row. Values are compared trimmed but
// with their case, so " Тахеометр " and "Тахеометр" are one value and "тахеометр" is another. One
// old item and five cells of the column, less two repeats, leave four lines.
TEST_F(ColumnPickLists, RemembersEachNewValueOnce)
{
    const int instrument = column("ХТабл", "ХТПрибор");
    lists.setItems(instrument, {QStringLiteral("Нивелир")});
    kvx::test::addCopy(*doc, QStringLiteral("Характеристики"), 1);
    kvx::test::addCopy(*doc, QStringLiteral("Характеристики"), 2);
    fillRow(field("ХТабл", 1).grid(), 1, {QStringLiteral(" Тахеометр "), QStringLiteral("примечание")});
    fillRow(field("ХТабл", 2).grid(), 1, {QStringLiteral("Тахеометр")});
    fillRow(field("ХТабл", 2).grid(), 2, {QStringLiteral("тахеометр")});
    fillRow(field("ХТабл", 2).grid(), 3, {QStringLiteral("-")});
    fillRow(field("ХТабл", 2).grid(), 4, {QStringLiteral("Нивелир")});

    СохранитьСпискиТаблиц(*doc, &lists);

    EXPECT_EQ(fileLines(), (QStringList{
                               R"("Характеристики","ХТабл","ХТПрибор","Нивелир")",
                               R"("Характеристики","ХТабл","ХТПрибор","Тахеометр")",
                               R"("Характеристики","ХТабл","ХТПрибор","тахеометр")",
                               R"("Характеристики","ХТабл","ХТПрибор","-")",
                           }));
    // The save adds new values to the store as well, so they can be offered without loading the
    // file again.
    EXPECT_EQ(lists.items(instrument).size(), 4);
    EXPECT_EQ(kvx::test::readFileText(columnListFilePath(6)).section(QStringLiteral("\r\n"), 0, 0), listFileHeader());
}

// In the first column of these tables the remembered value is the whole row, its trimmed cells
// joined by " | ". An empty cell keeps its place, hence the two blanks between the bars in "Пункт
// 1 |  | 2 класс".
TEST_F(ColumnPickLists, FirstColumnOfSourceTablesRemembersWholeRows)
{
    fillRow(field("ИДГеоОснова").grid(), 1, {QStringLiteral("Пункт 1"), QString(), QStringLiteral(" 2 класс")});
    fillRow(field("ИДГеоОснова").grid(), 2, {QStringLiteral(" "), QString(), QString()});
    fillRow(field("ИДСредстваИзмерений").grid(), 1, {QStringLiteral("Тахеометр"), QStringLiteral("123")});
    fillRow(field("ИДСистемыКоординат").grid(), 1, {QStringLiteral("МСК-50"), QStringLiteral("50.1")});

    СохранитьСпискиТаблиц(*doc, &lists);
    const QStringList v6 = fileLines();
    EXPECT_TRUE(v6.contains(R"("Исходные","ИДГеоОснова","ИДГНазв","Пункт 1 |  | 2 класс")"));
    EXPECT_TRUE(v6.contains(R"("Исходные","ИДГеоОснова","ИДГКласс","2 класс")"));
    EXPECT_TRUE(v6.contains(R"("Исходные","ИДСредстваИзмерений","ИДСНаим","Тахеометр | 123")"));
    EXPECT_TRUE(v6.contains(R"("Исходные","ИДСистемыКоординат","ИДСКНаим","МСК-50 | 50.1")"));
    // Five lines also mean that the blank second row and "123" on its own gave none.
    EXPECT_EQ(v6.size(), 5); // and "50.1" of the code column

    // Version 3 keeps the coordinate systems by cell.
    doc = &kvx::test::loadSettingsFixture(3);
    // Until this call the store still has the columns of version 6, whose numbers need not fit
    // version 3.
    lists.makeForActiveColumns();
    fillRow(field("ИДСистемыКоординат").grid(), 1, {QStringLiteral("МСК-50"), QStringLiteral("50.1")});
    СохранитьСпискиТаблиц(*doc, &lists);
    EXPECT_TRUE(fileLines(3).contains(R"("Исходные","ИДСистемыКоординат","ИДСКНаим","МСК-50")"));
}

// Trimming comes before the check for repeats, so the first two lines give one item. Lines with an
// unknown column, an unknown table or an empty value are passed over without a message.
TEST_F(ColumnPickLists, ReadsClassifiersThenTrimmedValuesOnce)
{
    writeValues({R"("Характеристики","ХТабл","ХТПрибор"," Тахеометр")",
                 R"("Характеристики","ХТабл","ХТПрибор","Тахеометр")",
                 R"("Характеристики","ХТабл","ХТПрибор","Нивелир")", R"("Характеристики","ХТабл","НетТакой","Чужое")",
                 R"("Характеристики","НетТакой","ХТПрибор","Чужое")", R"("Характеристики","ХТабл","ХТПрибор","")"});
    ОткрытьСпискиТаблиц(kvx::definitions::definitions(), &lists);
    EXPECT_EQ(lists.items(column("ХТабл", "ХТПрибор")),
              (QStringList{QStringLiteral("Тахеометр"), QStringLiteral("Нивелир")}));
    EXPECT_EQ(lists.items(column("ХТабл", "ХТСостояние")),
              (QStringList{QStringLiteral("сохранился"), QStringLiteral("утрачен")}));
    // A column that is not found never lands in the list of the table before.
    EXPECT_TRUE(lists.items(column("ИДСистемыКоординат", "ИДСККод")).isEmpty());
    EXPECT_TRUE(status.isEmpty());
}

// The load rewrites the file first and drops the line whose table is "ФЛИмяФайла". The header
// contains the same word here and must survive, since without a proper header nothing would be
// read.
TEST_F(ColumnPickLists, PurgesFileNameLinesBeforeReading)
{
    const QString path = columnListFilePath(6);
    const QString header = listFileHeader() + QStringLiteral(" ФЛИмяФайла");
    kvx::test::writeFileText(path, header
                                       + QStringLiteral("\r\n\"Характеристики\",\"ХТабл\",\"ХТПрибор\",\"Нивелир\"\r\n"
                                                        "\"Х\",\"ФЛИмяФайла\",\"ФЛИмяФайла1\",\"a.pdf\"\r\n"));
    ОткрытьСпискиТаблиц(kvx::definitions::definitions(), &lists);
    EXPECT_EQ(kvx::test::readFileText(path),
              header + QStringLiteral("\r\n\"Характеристики\",\"ХТабл\",\"ХТПрибор\",\"Нивелир\"\r\n"));
    EXPECT_EQ(lists.items(column("ХТабл", "ХТПрибор")), QStringList{QStringLiteral("Нивелир")});
}

// A missing header rejects the whole file with one message, but the two classifier values do not
// depend on the file and are still there.
TEST_F(ColumnPickLists, FileWithoutMarkerKeepsOnlyTheClassifierColumns)
{
    kvx::test::writeFileText(columnListFilePath(6),
                             QStringLiteral("\"Характеристики\",\"ХТабл\",\"ХТПрибор\",\"Нивелир\"\r\n"));
    ОткрытьСпискиТаблиц(kvx::definitions::definitions(), &lists);
    EXPECT_TRUE(lists.items(column("ХТабл", "ХТПрибор")).isEmpty());
    EXPECT_EQ(lists.items(column("ХТабл", "ХТСостояние")).size(), 2);
    EXPECT_EQ(status, QStringList{QStringLiteral("Некорректная структура файла списков.")});
}

// The result is the same number that column() computes. -1 stands for a column without a
// classifier, even one that exists, such as "ХТПрибор".
TEST_F(ColumnPickLists, FindsTheClassifierColumnIgnoringCase)
{
    EXPECT_EQ(НайтиИдентификаторСправочника(QStringLiteral("хтсостояние")), column("ХТабл", "ХТСостояние"));
    EXPECT_EQ(НайтиИдентификаторСправочника(QStringLiteral("ХТПрибор")), -1);
}

} // namespace

/*
 * Checks the import from Word tables and Excel sheets in its two stages. checkTableDialog() turns
 * the typed text into settings or a message, starting from the previous settings; readWordTable()
 * and readExcelSheet() then take rows and columns from those settings and give points. The tables
 * are mostly built in memory by the helpers here, and columns are always listed as X, Y,
 * designation. The last test sends the same rows through both readers, the sheet by way of a real
 * xlsx package.
 */
#include "coordinate-import/table_import.h"

#include "coordinate-import/import_test_points.h"
#include "support/office_files.h"

#include <gtest/gtest.h>

using namespace kvx::coordinate_import;
using kvx::platform::OfficeCell;
using kvx::platform::OfficeTable;
using kvx::platform::OfficeTableResult;
using kvx::test::describe;

namespace {

// Rows of cells; "#5" is a number cell, "" an empty one, anything else a text cell.
OfficeTable table(const QList<QStringList>& rows)
{
    OfficeTable t;
    for (int r = 0; r < rows.size(); ++r) {
        // Rows may differ in length, so the table is extended for each one before its cells are
        // set. Rows and columns of the table count from 1.
        t.extendTo(r + 1, int(rows[r].size()));
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString& text = rows[r][c];
            // For an empty text the cell keeps its default kind and is still set.
            OfficeCell cell;
            if (text.startsWith(u'#')) {
                cell.kind = OfficeCell::Kind::Number;
                cell.number = text.mid(1).toDouble();
            } else if (!text.isEmpty()) {
                cell.kind = OfficeCell::Kind::Text;
                cell.text = text;
            }
            t.setCell(r + 1, c + 1, cell);
        }
    }
    return t;
}

OfficeTableResult document(const QList<QStringList>& rows)
{
    OfficeTableResult d;
    // The reader looks at the status as well as the table, so a document that is to be read has to
    // say Ok.
    d.status = OfficeTableResult::Status::Ok;
    d.table = table(rows);
    return d;
}

TableImportSettings rowsFrom(int start, int end, bool toEnd)
{
    // The columns stay at their defaults, 2, 3, 1 for Word and B, C, A for Excel, which fits the
    // tables below with the designation first.
    TableImportSettings s;
    s.StartRow = start;
    s.EndRow = end;
    s.ToTableEnd = toEnd;
    return s;
}

// The no-break space that office programs put between thousands; a QString, so that it can be
// joined to plain literals.
const QString Nbsp = QString(QChar(0xA0));

} // namespace

TEST(TableImport, DialogChecksInTheirOrder)
{
    struct Case {
        bool word;
        QStringList columns;
        const char* start;
        const char* end;
        bool toEnd;
        const char* message;
    };
    // The two variants differ: Word accepts the same column for X and Y, Excel refuses it, though
    // X may share a column with the designation. Start rows run from 1 to 65536. The end row is
    // checked only when the reading does not go to the table's end, so "0" passes there.
    const Case cases[] = {
        {true, {"", "3", "1"}, "4", "100", true, "Не выбран столбец для ввода координаты X."},
        {true, {"2", "0", "1"}, "4", "100", true, "Не выбран столбец для ввода координаты Y."},
        {true, {"2", "2", ""}, "4", "100", true, ""},
        {false, {" ", "C", "A"}, "4", "100", true, "Не выбран столбец для ввода координаты X."},
        {false, {"B", "", "A"}, "4", "100", true, "Не выбран столбец для ввода координаты Y."},
        {false, {"ABC", "C", "A"}, "4", "100", true, "Некорректное наименование столбца для ввода координаты X."},
        {false, {"B", "CCC", "A"}, "4", "100", true, "Некорректное наименование столбца для ввода координаты Y."},
        {false, {"B", "C", "AAA"}, "4", "100", true, "Некорректное наименование столбца для ввода наименований точек."},
        {false, {"AA", "AA", "A"}, "4", "100", true, "Столбцы для ввода координат X и Y совпадают."},
        {false, {"AA", "C", "AA"}, "4", "100", true, ""},
        {false, {"B", "C", "A"}, "0", "100", true, "Некорректный номер начальной строки."},
        {false, {"B", "C", "A"}, "65537", "100", true, "Некорректный номер начальной строки."},
        {false, {"B", "C", "A"}, "65536", "0", true, ""},
        {true, {"2", "3", "1"}, "4", "", false, "Некорректный номер конечной строки."},
        {true, {"2", "3", "1"}, "4", "65537", false, "Некорректный номер конечной строки."},
        {true, {"2", "3", "1"}, "5", "4", false, "Номер конечной строки меньше, чем номер начальной строки."},
    };
    const TableImportSettings previous;
    for (const Case& c : cases) {
        TableDialogInput input;
        input.FromWord = c.word;
        for (int i = 0; i < 3; ++i)
            input.Columns[i] = c.columns[i];
        input.StartRow = QString::fromUtf8(c.start);
        input.EndRow = QString::fromUtf8(c.end);
        input.ToTableEnd = c.toEnd;
        // The same previous settings go into every case, so no case depends on the one before it.
        const TableDialogCheck check = checkTableDialog(input, previous);
        EXPECT_EQ(check.message, QString::fromUtf8(c.message)) << c.columns.join(u',').toStdString() << " " << c.start;
        if (!check.message.isEmpty()) {
            EXPECT_EQ(check.settings.StartRow, previous.StartRow) << "nothing is kept";
        }
    }
}

TEST(TableImport, AcceptedDialogKeepsItsValues)
{
    TableDialogInput word{
        true, {QStringLiteral("5"), QStringLiteral("6,7"), QString()}, QStringLiteral("2"), QStringLiteral("30"), true};
    TableImportSettings s = checkTableDialog(word, {}).settings;
    EXPECT_EQ(s.ColumnNumber[0], 5);
    // "6,7" gives column 6, the part after the comma being dropped; the empty text below gives 0,
    // which means no column.
    EXPECT_EQ(s.ColumnNumber[1], 6);
    EXPECT_EQ(s.ColumnNumber[2], 0);
    EXPECT_EQ(s.ColumnLetter[0], QStringLiteral("B")) << "the other variant's values stay";
    EXPECT_EQ(s.StartRow, 2);
    EXPECT_EQ(s.EndRow, 30) << "kept also when reading to the table's end";
    TableDialogInput excel{
        false, {QStringLiteral("d "), QStringLiteral("E"), QString()}, QStringLiteral("1"), QStringLiteral("9"), false};
    // The settings accepted for Word go in as the previous ones, which is how the Word column 5 is
    // still there afterwards.
    s = checkTableDialog(excel, s).settings;
    EXPECT_EQ(s.ColumnLetter[0], QStringLiteral("d ")) << "letters are kept as typed";
    EXPECT_EQ(s.ColumnNumber[0], 5);
    EXPECT_FALSE(s.ToTableEnd);
}

TEST(TableImport, WordTableRows)
{
    // A Word cell ends with the marks \r\x07, which must not get into the designation. Spaces of
    // both kinds are taken out of numbers and the comma is the decimal sign: "1 234,56" is
    // 1234.56.
    const OfficeTableResult doc = document({
        {"Точка", "X", "Y"},
        {"н1\r\x07", "1 234,56", "10"},
        {"н2", "1" + Nbsp + "234,5", "20,5"},
        {"", "", ""},       // an empty row gives no point
        {"н4", "abc", "5"}, // nor does one without a number
        {"н5", "7", "8"},
    });
    TableImportSettings s = rowsFrom(2, 100, true);
    // The settings are passed as a variable because the reader changes them: the end row 100
    // becomes 6.
    TableReadResult r = readWordTable(doc, s);
    EXPECT_EQ(r.message, QString());
    // The empty row does not end a Word reading, so н5 after it is still found; a sheet read to
    // its end stops at such a gap.
    EXPECT_EQ(describe(r.list), QStringLiteral("1234.56 10 н1, 1234.5 20.5 н2, 7 8 н5"));
    EXPECT_EQ(s.EndRow, 6) << "lowered to the table's rows, kept for the next dialog";

    s = rowsFrom(3, 5, false);
    s.ColumnNumber[2] = 9; // beyond the table: no designation, no message
    r = readWordTable(doc, s);
    // Of rows 3 to 5 only the first gives a point: the second is empty and the third has "abc" for
    // X.
    EXPECT_EQ(describe(r.list), QStringLiteral("1234.5 20.5"));

    s = rowsFrom(6, 6, false);
    EXPECT_EQ(describe(readWordTable(doc, s).list), QStringLiteral("7 8 н5")) << "a table of exactly StartRow rows";
}

TEST(TableImport, WordTableMessages)
{
    const OfficeTableResult doc = document({{"1", "2", "3"}, {"a", "#1", "#2"}});
    struct Case {
        int start, x, y;
        const char* message;
    };
    // Each value is just one past the limit of a table with two rows and three columns.
    const Case cases[] = {
        {3, 2, 3, "Номер начальной строки больше общего количества строк в таблице."},
        {1, 4, 3, "Номер столбца X больше количества столбцов в таблице."},
        {1, 2, 4, "Номер столбца Y больше количества столбцов в таблице."},
    };
    for (const Case& c : cases) {
        TableImportSettings s = rowsFrom(c.start, 100, true);
        s.ColumnNumber[0] = c.x;
        s.ColumnNumber[1] = c.y;
        const TableReadResult r = readWordTable(doc, s);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_TRUE(r.list.isEmpty());
    }
    OfficeTableResult none;
    none.status = OfficeTableResult::Status::NoTable;
    TableImportSettings s;
    // Without a table the status decides, and the default settings play no part in the message.
    EXPECT_EQ(readWordTable(none, s).message, QStringLiteral("В данном документе нет таблиц."));
}

TEST(TableImport, ExcelSheetRows)
{
    const OfficeTable sheet = table({
        {"Точка", "X", "Y"},
        {"#1", "#5000.25", "#10"},
        {"н2", "1 234,56", "1" + Nbsp + "234,5"},
        {"", "#3", ""},   // Y and designation empty: the end, or passed over
        {"н4", "", "#7"}, // no X: no point
        {"н5", "#8", "#9"},
    });
    // Reading to the end stops at row 4, where Y and designation are both empty although X holds
    // 3. The number cell 1 in the first column serves as the designation "1".
    EXPECT_EQ(describe(readExcelSheet(sheet, rowsFrom(2, 100, true)).list),
              QStringLiteral("5000.25 10 1, 1234.56 1234.5 н2"));
    // With a fixed end row the gap in row 4 is passed over, row 5 is left out for want of X, and
    // row 6 is read. An end row of 100 beyond the sheet is no error.
    EXPECT_EQ(describe(readExcelSheet(sheet, rowsFrom(2, 100, false)).list),
              QStringLiteral("5000.25 10 1, 1234.56 1234.5 н2, 8 9 н5"));
    EXPECT_EQ(describe(readExcelSheet(sheet, rowsFrom(2, 3, false)).list),
              QStringLiteral("5000.25 10 1, 1234.56 1234.5 н2"));

    TableImportSettings noName = rowsFrom(2, 100, true);
    noName.ColumnLetter[2] = QString();
    // With no designation column an empty Y alone ends the reading, again at row 4.
    EXPECT_EQ(describe(readExcelSheet(sheet, noName).list), QStringLiteral("5000.25 10, 1234.56 1234.5"));
    TableImportSettings wide = rowsFrom(1, 100, true);
    // AA is column 27 while the sheet has three, so X is empty in every row; this gives no points
    // instead of failing.
    wide.ColumnLetter[0] = QStringLiteral("AA");
    EXPECT_EQ(describe(readExcelSheet(sheet, wide).list), QString()) << "an empty column has no numbers";
}

TEST(TableImport, ColumnLetters)
{
    EXPECT_EQ(columnOfLetters(u"A"), 1);
    EXPECT_EQ(columnOfLetters(u" c "), 3);
    // Letters count in base 26 with A as 1: AA is 26 + 1 = 27, and AZ is 26 + 26 = 52.
    EXPECT_EQ(columnOfLetters(u"AA"), 27);
    EXPECT_EQ(columnOfLetters(u"AZ"), 52);
    // 0 stands for no column: an empty text, a digit among the letters or a letter outside the
    // Latin alphabet.
    EXPECT_EQ(columnOfLetters(u""), 0);
    EXPECT_EQ(columnOfLetters(u"A1"), 0);
    EXPECT_EQ(columnOfLetters(u"Б"), 0);
}

// Coordinates are taken by the readers' one rule, from a sheet as from a document: a row whose
// X or Y is no finite number within the plan's bound gives no point and is counted by its row
// number; the rows that hold a coordinate pair are kept.
TEST(TableImport, RowsWithoutCoordinatesAreSkippedAndTold)
{
    // The four bad rows fail in different ways: "nan" and "inf" are not finite, 1e309 is too large
    // for a double, and 1e308 is finite but beyond the plan's bound.
    const QList<QStringList> rows = {
        {"Точка", "X", "Y"},  {"н1", "1", "2"},     {"н2", "nan", "3"}, {"н3", "inf", "3"},
        {"н4", "1e308", "3"}, {"н5", "1e309", "3"}, {"н6", "4", "5"},
    };
    // The heading is row 1, so н2 stands in row 3. Both readers must give this same text, with the
    // row's cells joined by spaces.
    const QString told = QStringLiteral("Пропущено строк без координат: 4 (первая - строка 3: \"н2 nan 3\").");

    TableImportSettings s = rowsFrom(2, 100, true);
    const TableReadResult word = readWordTable(document(rows), s);
    EXPECT_EQ(describe(word.list), QStringLiteral("1 2 н1, 4 5 н6"));
    EXPECT_EQ(skippedLinesText(word.list.skipped), told);

    // The spreadsheet's cells come as its package writes them: numbers where they read as one.
    const kvx::platform::OfficeTableResult sheet =
        kvx::platform::OfficeTables::xlsxFirstSheet(kvx::test::xlsxWithSheet(rows));
    // The table is read next, so a package that did not open has to end the test here.
    ASSERT_EQ(sheet.status, OfficeTableResult::Status::Ok);
    const TableReadResult excel = readExcelSheet(sheet.table, rowsFrom(2, 100, true));
    EXPECT_EQ(describe(excel.list), QStringLiteral("1 2 н1, 4 5 н6"));
    EXPECT_EQ(skippedLinesText(excel.list.skipped), told);
}

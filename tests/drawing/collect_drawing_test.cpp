#include "drawing/collect_drawing.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "support/definition_records.h"
#include "support/texts.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

using namespace kvx;
using drawing::CollectDrawingData;
using drawing::DrawingData;
using drawing::LineRecord;
using drawing::PointRecord;

namespace {

// The point and line tables of version 6 in their sections, with the columns the collection
// reads, a title page without tables, and for version 3 a "План" holding "МСвКоор" beside
// "ЧУТочки".
definitions::DefinitionTexts drawingTexts()
{
    QList<test::FieldRow> fields;
    QList<test::ColumnRow> columns;
    const auto table = [&](QList<test::FieldRow>& f, QList<test::ColumnRow>& c, const char* section, const char* id,
                           int columnCount) {
        f.append({QString::fromUtf8(section), QString::fromUtf8(id), QStringLiteral("Таблица")});
        for (int i = 1; i <= columnCount; ++i)
            c.append({.section = QString::fromUtf8(section),
                      .table = QString::fromUtf8(id),
                      .id = QString::fromUtf8(id) + QString::number(i)});
    };
    fields.append({QStringLiteral("Титульный"), QStringLiteral("ТЛНомер"), QStringLiteral("Текст")});
    table(fields, columns, "Исходные", "ИДГеоОснова", 9);
    table(fields, columns, "Местоположение", "МСвКоор", 4);
    table(fields, columns, "Местоположение", "МсвХарГраниц", 4);
    table(fields, columns, "Построения", "ПУТочки", 11);
    table(fields, columns, "Построения", "ПУЛинии", 6);
    table(fields, columns, "План", "ЧУТочки", 11);
    table(fields, columns, "План", "ЧУЛинии", 6);

    QList<test::FieldRow> olderFields;
    QList<test::ColumnRow> olderColumns;
    table(olderFields, olderColumns, "План", "МСвКоор", 4);
    table(olderFields, olderColumns, "План", "ЧУТочки", 11);

    definitions::DefinitionTexts texts;
    texts.fields[2] = test::fieldTableText(fields);
    texts.columns[2] = test::columnTableText(columns);
    texts.fields[1] = test::fieldTableText(olderFields);
    texts.columns[1] = test::columnTableText(olderColumns);
    return texts;
}

using Rows = QList<QStringList>;

class CollectDrawing : public ::testing::Test {
protected:
    void SetUp() override { useVersion(6); }

    void useVersion(int code)
    {
        defs.LoadDefinitionTables(drawingTexts());
        defs.applySchemaVersion(code);
        doc = std::make_unique<document::Document>(defs);
    }

    int section(const char* key) const { return defs.НомерРаздела(QString::fromUtf8(key)); }

    // Fills a table of a copy with rows of cells from column 1 on.
    void fill(const char* tableId, const Rows& rows, int copy = 1)
    {
        const int row = defs.НомерЗакладки(QString::fromUtf8(tableId));
        ASSERT_GE(row, 0) << tableId;
        doc->buildCopy(doc->sectionOfRow(row), copy);
        document::FlexGrid* g = doc->Элемент(document::elementCode(copy, row)).grid();
        ASSERT_NE(g, nullptr) << tableId;
        g->setRows(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                g->setTextMatrix(r + 1, c + 1, rows[r][c]);
    }

    drawing::CollectOutcome collect(const char* sectionKey, int copy = 1)
    {
        return CollectDrawingData(*doc, section(sectionKey), copy, data);
    }

    // One text field of every point collected.
    QStringList column(QString PointRecord::*field) const
    {
        QStringList out;
        for (const PointRecord& p : data.DrawingPointArray)
            out << p.*field;
        return out;
    }
    QStringList designations() const { return column(&PointRecord::Designation); }
    QStringList lineStyles() const { return column(&PointRecord::LineStyle); }
    QStringList contours() const { return column(&PointRecord::ContourDesignation); }

    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
    DrawingData data;
};

// A point row of a table with style columns: contour, designation, X, Y, symbol, symbol
// colour, line style, line colour.
QStringList styled(const char* contour, const char* name, const char* x, const char* y, const char* line = "сплошная")
{
    return {QString::fromUtf8(contour), QString::fromUtf8(name),   QString::fromUtf8(x),    QString::fromUtf8(y),
            QStringLiteral("точка"),    QStringLiteral("красный"), QString::fromUtf8(line), QStringLiteral("синий")};
}

} // namespace

// Header rows name the contours of the points below them; a "-" in place of a header's
// designation names none, so the points keep the contour before. The designation carries on
// into the next table.
TEST_F(CollectDrawing, HeaderRowsDelimitContours)
{
    struct Case {
        const char* secondHeader;
        QStringList contours;
    };
    const Case cases[] = {
        {"2", {"1", "1", "1", "2", "2", "2"}},
        {"-", {"1", "1", "1", "1", "1", "1"}},
    };
    for (const Case& c : cases) {
        fill("МСвКоор", {{"1", "", ""},
                         {"н1", "0", "0"},
                         {"н2", "10", "0"},
                         {"н3", "10", "10"},
                         {QString::fromUtf8(c.secondHeader), "", ""},
                         {"н4", "20", "20"},
                         {"н5", "30", "30"}});
        fill("МсвХарГраниц", {{"н6", "40", "40"}});
        const drawing::CollectOutcome out = collect("Местоположение");
        EXPECT_TRUE(out.TablesFound);
        EXPECT_TRUE(out.PointsFound);
        EXPECT_EQ(designations(), QStringList({"н1", "н2", "н3", "н4", "н5", "н6"}));
        EXPECT_EQ(contours(), c.contours) << c.secondHeader;
        EXPECT_EQ(lineStyles(), QStringList({"сплошная", "сплошная", "нет", "сплошная", "нет", "сплошная"}));
        const PointRecord& p = data.DrawingPointArray.front();
        EXPECT_EQ(p.SourceTable, "МСвКоор");
        EXPECT_EQ(p.SourceRow, 2);
        EXPECT_EQ(p.Symbol, "окружн.");
        EXPECT_EQ(p.SymbolColour, "черный");
        EXPECT_EQ(p.LineColour, "черный");
        EXPECT_EQ(data.DrawingPointArray.back().SourceTable, "МсвХарГраниц");
        EXPECT_TRUE(data.DrawingLineArray.empty());
    }
}

// Column 1 names the contours of a table with style columns; a contour ends where its
// designation changes, where a point repeats its first point exactly, and on the last row.
TEST_F(CollectDrawing, ContoursByColumnOneAndClosingPoints)
{
    Rows rows = {
        styled("1", "1", "0", "0"),
        styled("1", "2", "10", "0"),
        styled("1", "3", "10", "10"),
        styled("2", "4", "50", "50"),
        styled("2", "5", "60", "50"),
        styled("2", "6", "50", "50.000001"), // not the first point: the contour goes on
        styled("2", "7", "50", "50"),        // closes the contour opened by 4
        styled("2", "8", "70", "70", ""),    // no line style: "нет"
        styled("2", "9", "80", "80"),
    };
    rows[0] << "да"
            << " "; // italic, underline of blanks only
    fill("ПУТочки", rows);
    collect("Построения");
    EXPECT_EQ(lineStyles(),
              QStringList({"сплошная", "сплошная", "нет", "сплошная", "сплошная", "сплошная", "нет", "нет", "нет"}));
    EXPECT_EQ(contours(), QStringList({"1", "1", "1", "2", "2", "2", "2", "2", "2"}));
    const PointRecord& p = data.DrawingPointArray.front();
    EXPECT_EQ(p.Symbol, "точка");
    EXPECT_EQ(p.SymbolColour, "красный");
    EXPECT_EQ(p.LineColour, "синий");
    EXPECT_TRUE(p.LabelItalic);
    EXPECT_FALSE(p.LabelUnderline);
    EXPECT_DOUBLE_EQ(data.DrawingPointArray[5].Y, 50.000001);
}

// What an empty "Тип линии" leaves undrawn: a contour (a run of one designation) with a point
// whose cell is empty where the contour does not end anyway, and a connection line with an
// empty cell; a typed "нет", the last point of a contour, the point before a row that is no
// point, and the tables without style columns count for nothing. The notice names the tables.
TEST_F(CollectDrawing, WhatAnEmptyLineStyleLeavesUndrawn)
{
    struct Case {
        const char* name;
        Rows points;
        Rows lines;
        int contours, lines_;
    } cases[] = {
        {"styled", {styled("1", "1", "0", "0"), styled("1", "2", "1", "0"), styled("1", "1", "0", "0")}, {}, 0, 0},
        {"a room typed without styles",
         {styled("1", "1", "0", "0", ""), styled("1", "2", "1", "0", ""), styled("1", "3", "1", "1", ""),
          styled("1", "1", "0", "0", "")},
         {},
         1,
         0},
        {"two of three contours, one of them typed \"нет\"",
         {styled("1", "1", "0", "0", ""), styled("1", "2", "1", "0", ""), styled("2", "3", "5", "5", "нет"),
          styled("2", "4", "6", "5", "нет"), styled("3", "5", "9", "9", ""), styled("3", "6", "9", "8", "сплошная"),
          styled("3", "7", "8", "8", "")},
         {},
         2,
         0},
        {"only where the contour ends anyway",
         {styled("1", "1", "0", "0"),
          styled("1", "2", "1", "0", ""),
          {},
          styled("1", "3", "2", "0"),
          styled("1", "4", "3", "0", "")},
         {},
         0,
         0},
        {"lines",
         {styled("1", "1", "0", "0"), styled("1", "2", "1", "0"), styled("1", "3", "2", "0")},
         {{"Строка 1", "Строка 3"}, {"Строка 1", "Строка 2", "сплошная"}, {"Строка 2", "Строка 3", " "}},
         0,
         2},
    };
    for (const Case& c : cases) {
        fill("ЧУТочки", c.points);
        fill("ЧУЛинии", c.lines.isEmpty() ? Rows{{}} : c.lines);
        const drawing::CollectOutcome out = collect("План");
        EXPECT_EQ(out.ContoursWithoutLineStyle, c.contours) << c.name;
        EXPECT_EQ(out.LinesWithoutLineStyle, c.lines_) << c.name;
        const QString notice = drawing::lineStyleNotice(out, &defs);
        EXPECT_EQ(notice.isEmpty(), c.contours + c.lines_ == 0) << c.name;
    }

    // Both kinds, in the words the user reads; a table without style columns says nothing.
    fill("ЧУТочки", {styled("1", "1", "0", "0", ""), styled("1", "2", "1", "0", ""), styled("2", "3", "5", "5", ""),
                     styled("2", "4", "6", "5", "")});
    fill("ЧУЛинии", {{"Строка 1", "Строка 3"}});
    const drawing::CollectOutcome out = collect("План");
    const auto caption = [&](const char* id) {
        return defs.Caption.value(defs.НомерЗакладки(QString::fromUtf8(id))).trimmed();
    };
    EXPECT_EQ(drawing::lineStyleNotice(out, &defs),
              QStringLiteral("Тип линии не задан у 2 контуров и 1 линии: без него линия не рисуется. Задайте его в "
                             "столбце \"Тип линии\" таблиц \"%1\" и \"%2\"")
                  .arg(caption("ЧУТочки"), caption("ЧУЛинии")));
    EXPECT_EQ(drawing::lineStyleNotice(out, nullptr),
              QStringLiteral("Тип линии не задан у 2 контуров и 1 линии: без него линия не рисуется. Задайте его в "
                             "столбце \"Тип линии\""));
    fill("МСвКоор", {{"1", "0", "0"}, {"2", "1", "0"}});
    EXPECT_EQ(collect("Местоположение").ContoursWithoutLineStyle, 0);
}

// Coordinates take a comma or a point and blanks between digit groups. A row whose X or Y is
// empty, "-" or does not begin with a number is no point and ends the contour, and a line end
// naming it is not resolved.
TEST_F(CollectDrawing, CoordinateTextsAndRowsThatAreNoPoint)
{
    fill("ЧУТочки", {styled("1", "1", " 12 345,67 ", "1"), styled("1", "2", "12345.67", "2"),
                     styled("1", "3", "abc", "3"), styled("1", "4", "4", "4"), styled("1", "5", "-", "5"),
                     styled("1", "6", "6", ""), styled("1", "7", "7", "7 м"), styled("1", "8", "8", "8")});
    fill("ЧУЛинии", {{"Строка 1", "Строка 3"}, {"Строка 4", "строка 7"}});
    collect("План");
    EXPECT_EQ(designations(), QStringList({"1", "2", "4", "7", "8"}));
    EXPECT_DOUBLE_EQ(data.DrawingPointArray[0].X, 12345.67);
    EXPECT_DOUBLE_EQ(data.DrawingPointArray[1].X, 12345.67);
    EXPECT_DOUBLE_EQ(data.DrawingPointArray[3].Y, 7);
    EXPECT_EQ(lineStyles(), QStringList({"сплошная", "нет", "нет", "сплошная", "нет"}));
    ASSERT_EQ(data.DrawingLineArray.size(), 1u);
    EXPECT_EQ(data.DrawingLineArray[0].SourceRow, 2);
}

// "Строка N" names a data row of the point table (the word in any letter case, N rounded
// halves to even); a row beyond the table, below 1 or a bare number names none.
TEST_F(CollectDrawing, LineEndsByRowNumber)
{
    fill("ЧУТочки", {styled("1", "1", "0", "0"), styled("1", "2", "3", "4"), styled("1", "3", "6", "8"),
                     styled("1", "4", "0", "8"), styled("1", "5", "1", "1")});
    fill("ЧУЛинии", {
                        {"Строка 1", "СТРОКА 2", "пунктирная ", " красный", "+"}, // 1
                        {"строка 3", "Строка 10"},                                // 2
                        {"Строка 0", "Строка 2"},                                 // 3
                        {"стРОКА 2,5", "Строка 3.5"},                             // 4: rows 2 and 4
                        {"1", "2"},                                               // 5
                        {"Строка 1e10", "Строка 2"},                              // 6
                        {"Строка -1", "Строка 2"},                                // 7
                        {"Строка", "Строка 2"},                                   // 8
                        {"Строка 5", ""},                                         // 9
                    });
    const drawing::CollectOutcome out = collect("План");
    EXPECT_TRUE(out.PointsFound);
    ASSERT_EQ(data.DrawingLineArray.size(), 2u);
    const LineRecord& a = data.DrawingLineArray[0];
    EXPECT_EQ(a.SourceTable, "ЧУЛинии");
    EXPECT_EQ(a.SourceRow, 1);
    EXPECT_EQ(std::tie(a.X1, a.Y1, a.X2, a.Y2), std::make_tuple(0.0, 0.0, 3.0, 4.0));
    EXPECT_EQ(a.LineStyle, "пунктирная");
    EXPECT_EQ(a.LineColour, "красный");
    EXPECT_TRUE(a.LabelLength);
    EXPECT_DOUBLE_EQ(a.Length, 5);
    const LineRecord& b = data.DrawingLineArray[1];
    EXPECT_EQ(b.SourceRow, 4);
    EXPECT_EQ(std::tie(b.X1, b.Y1, b.X2, b.Y2), std::make_tuple(3.0, 4.0, 0.0, 8.0));
    EXPECT_FALSE(b.LabelLength);
    EXPECT_EQ(b.Length, 0);
    EXPECT_TRUE(b.LineStyle.isEmpty()); // lines get no default style
}

// "contour | designation" names the first row with those texts in columns 1 and 2.
TEST_F(CollectDrawing, LineEndsByContourAndDesignation)
{
    fill("ЧУТочки",
         {styled("1", "н1", "0", "0"), styled("1", "н2", "10", "0"), styled("", "н3", "20", "0"),
          styled("2", "н1", "30", "0"), styled("1", "н2", "40", "0")}); // a repeated designation: the first row wins
    fill("ЧУЛинии", {{"1 | н1", " 1|н2 "}, {"| н3", "2 | н1"}, {"2 | н9", "1 | н1"}, {"1 | н1 | x", "2|н1"}});
    collect("План");
    ASSERT_EQ(data.DrawingLineArray.size(), 3u);
    EXPECT_EQ(data.DrawingLineArray[0].X2, 10);
    EXPECT_EQ(std::tie(data.DrawingLineArray[1].X1, data.DrawingLineArray[1].X2), std::make_tuple(20.0, 30.0));
    EXPECT_EQ(data.DrawingLineArray[2].SourceRow, 4);
    EXPECT_EQ(data.DrawingLineArray[2].X1, 0);
}

// Which tables take part: those of the section collected, by schema version.
TEST_F(CollectDrawing, TablesOfTheSectionAndVersion)
{
    fill("ЧУТочки", {styled("1", "1", "1", "1")});
    fill("МСвКоор", {{"1", "5", "5"}});
    fill("ИДГеоОснова", {{"пункт", "тип", "класс", "7", "8"}});

    EXPECT_FALSE(collect("Титульный").TablesFound);
    EXPECT_TRUE(data.DrawingPointArray.empty());

    const drawing::CollectOutcome source = collect("Исходные");
    ASSERT_EQ(data.DrawingPointArray.size(), 1u);
    EXPECT_EQ(std::tie(data.DrawingPointArray[0].X, data.DrawingPointArray[0].Y), std::make_tuple(7.0, 8.0));
    EXPECT_EQ(data.DrawingPointArray[0].Designation, "пункт");
    EXPECT_TRUE(source.PointsFound);

    // Tables without a row with both coordinates.
    fill("ПУТочки", {styled("1", "1", "", "5"), styled("1", "2", "-", "5")});
    const drawing::CollectOutcome building = collect("Построения");
    EXPECT_TRUE(building.TablesFound);
    EXPECT_FALSE(building.PointsFound);
    EXPECT_TRUE(data.DrawingPointArray.empty());

    // Version 3 draws "ЧУТочки" only.
    useVersion(3);
    fill("МСвКоор", {{"1", "5", "5"}});
    fill("ЧУТочки", {styled("1", "1", "1", "1"), styled("1", "2", "2", "2")});
    collect("План");
    EXPECT_EQ(designations(), QStringList({"1", "2"}));
}

// The copy collected is the one named, copy 0 standing for 1; the arrays are emptied first
// and the viewer is told the section copy.
TEST_F(CollectDrawing, SectionCopyAndWhatItReplaces)
{
    fill("ЧУТочки", {styled("1", "первая", "1", "1")});
    fill("ЧУТочки", {styled("1", "вторая", "2", "2")}, 2);
    data.DrawingPointArray.resize(3);
    data.DrawingLineArray.resize(2);
    data.ContourStartList = {0, 2};
    data.ViewerRasterMode = true;

    collect("План", 0);
    EXPECT_EQ(designations(), QStringList({"первая"}));
    EXPECT_TRUE(data.DrawingLineArray.empty());
    EXPECT_EQ(data.ViewerSection, section("План"));
    EXPECT_EQ(data.ViewerCopy, 1);
    EXPECT_EQ(data.ContourStartList, (drawing::ContourStarts{0, 2}));
    EXPECT_TRUE(data.ViewerRasterMode);

    collect("План", 2);
    EXPECT_EQ(designations(), QStringList({"вторая"}));
    EXPECT_EQ(data.ViewerCopy, 2);

    // A copy without values contributes no points, but its tables are there.
    const drawing::CollectOutcome none = collect("План", 3);
    EXPECT_TRUE(none.TablesFound);
    EXPECT_FALSE(none.PointsFound);
}

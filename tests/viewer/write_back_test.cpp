// Writing restyled points and lines back into their tables.
#include "viewer/drawing_write_back.h"

#include "definitions/definition_store.h"
#include "document/busy_flag.h"
#include "frame/style_vocabularies.h"
#include "support/definition_records.h"
#include "support/grid_events.h"

#include <gtest/gtest.h>

using namespace kvx;

namespace {

// "План" with its point and line tables, the columns captioned as the program's are.
definitions::DefinitionTexts planTexts()
{
    const QString plan = QStringLiteral("План");
    QList<test::FieldRow> fields = {{plan, QStringLiteral("ЧУТочки"), QStringLiteral("Таблица")},
                                    {plan, QStringLiteral("ЧУЛинии"), QStringLiteral("Таблица")}};
    QList<test::ColumnRow> columns;
    // Column ids join the table id and the caption, because "Тип линии" and "Цвет линии" occur in
    // both tables and the caption alone would give two columns one id.
    const auto table = [&](const char* id, QStringList captions) {
        for (const QString& caption : captions)
            columns.append({.section = plan,
                            .table = QString::fromUtf8(id),
                            .id = QString::fromUtf8(id) + caption,
                            .caption = caption});
    };
    // The order of the captions fixes the column numbers, counted from 1: "Тип точки" is fifth, so
    // the tests read a point's symbol in column 5 and its underline flag in column 10. Inserting a
    // caption shifts the columns after it and the numbers used below.
    table("ЧУТочки", {"Номер контура", "Номера характерных точек контура", "X, м", "Y, м", "Тип точки", "Цвет точки",
                      "Тип линии", "Цвет линии", "Курсив", "Подчеркивание"});
    table("ЧУЛинии", {"Начальная точка", "Конечная точка", "Тип линии", "Цвет линии", "Длину подписать"});
    definitions::DefinitionTexts texts;
    texts.fields[2] = test::fieldTableText(fields);
    texts.columns[2] = test::columnTableText(columns);
    return texts;
}

// Builds one copy of "План" in a real document. A test fills `data` with records, calls the
// write-back and reads the cells of the two grids, so no viewer or window is needed.
class WriteBack : public testing::Test {
protected:
    void SetUp() override
    {
        // The definitions come first: the document is made from them, and the section and row
        // numbers are looked up in them by name.
        defs.LoadDefinitionTables(planTexts());
        defs.applySchemaVersion(6);
        doc = std::make_unique<document::Document>(defs);
        doc->buildCopy(defs.НомерРаздела(QStringLiteral("План")), 2);
        // Row 0 holds the captions, so four rows leave 1 to 3 for points and three rows leave 1
        // and 2 for lines.
        points().setRows(4);
        lines().setRows(3);
        // Filling the point cells beforehand tells a cell that was left alone ("было") from one
        // that was overwritten with an empty text. The line cells are not filled.
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 10; ++c)
                points().setTextMatrix(r, c, QStringLiteral("было"));
        // Must equal the copy built above and the copy used in `grid`; with another number the
        // write-back finds no table to fill.
        data.ViewerCopy = 2;
    }
    document::FlexGrid& grid(const char* id)
    {
        const int row = defs.НомерЗакладки(QString::fromUtf8(id));
        return *doc->Элемент(document::elementCode(2, row)).grid();
    }
    document::FlexGrid& points() { return grid("ЧУТочки"); }
    document::FlexGrid& lines() { return grid("ЧУЛинии"); }

    // A changed record for the given table row, its styles all different from "было". Italic is
    // left at its default, so the tests can see one flag set and one clear.
    drawing::PointRecord point(int row)
    {
        drawing::PointRecord p;
        p.SourceTable = QStringLiteral("ЧУТочки");
        p.SourceRow = row;
        p.Symbol = QStringLiteral("кв.зал. 3 мм");
        p.SymbolColour = QStringLiteral("черный");
        p.LineStyle = QStringLiteral("пунктирная");
        p.LineColour = QStringLiteral("желтый");
        p.LabelUnderline = true;
        p.Changed = true;
        return p;
    }

    // Declared before `doc`, which is built from it, so it is destroyed after it.
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
    drawing::DrawingData data;
};

} // namespace

// The style cells of a changed point get its styles, painted; the flag cells "+" or nothing.
TEST_F(WriteBack, ChangedPointsFillTheirStyleCells)
{
    data.DrawingPointArray = {point(2)};
    bool busyWhileWriting = false;
    // Samples the busy flag whenever a cell of the point grid is entered. If no cell were entered,
    // `busyWhileWriting` would stay false and the check below would fail.
    test::OnEnterCell watch(points(), [&] { busyWhileWriting = document::BusyFlag(); });
    EXPECT_TRUE(viewer::WriteBackDrawingData(*doc, data));
    document::FlexGrid& g = points();
    EXPECT_EQ(g.textMatrix(2, 5), "кв.зал. 3 мм");
    EXPECT_EQ(g.picture(2, 5).index, frame::StyleImageIndex(QStringLiteral("кв.зал. 3 мм"), false));
    EXPECT_EQ(g.textMatrix(2, 6), "черный");
    EXPECT_EQ(g.backColor(2, 6), 1u);        // black is written as 1
    EXPECT_EQ(g.foreColor(2, 6), 0xFFFFFFu); // white on it
    EXPECT_EQ(g.textMatrix(2, 7), "пунктирная");
    EXPECT_FALSE(g.picture(2, 7).isNull());
    EXPECT_EQ(g.backColor(2, 8), quint32(frame::ColorFromName(QStringLiteral("желтый"))));
    EXPECT_EQ(g.foreColor(2, 8), 1u);  // black text on yellow
    EXPECT_EQ(g.textMatrix(2, 9), ""); // italic off overwrites what was there
    EXPECT_EQ(g.textMatrix(2, 10), "+");
    EXPECT_EQ(g.textMatrix(2, 2), "было"); // designations and coordinates stay
    EXPECT_EQ(g.textMatrix(2, 3), "было");
    EXPECT_EQ(g.textMatrix(1, 5), "было"); // other rows too
    EXPECT_TRUE(busyWhileWriting);
    // The flag is down again once the call has returned, so later edits are not taken for part of
    // the writing.
    EXPECT_FALSE(document::BusyFlag());
}

// A colour cell shows the swatch of its colour as the picker lists it, at its right edge; a
// colour given as a number has none.
TEST_F(WriteBack, ColourCellsGetTheirSwatch)
{
    const int colours = int(frame::StyleImageList::Colours);
    drawing::PointRecord p = point(2);
    // The capital letter is deliberate: the swatch is found whatever the case, and the cell is
    // still expected to give number 2, that of "красный".
    p.SymbolColour = QStringLiteral("Красный");
    p.LineColour = QStringLiteral("255");
    drawing::LineRecord l;
    l.SourceTable = QStringLiteral("ЧУЛинии");
    l.SourceRow = 1;
    l.LineColour = QStringLiteral("синий");
    l.Changed = true;
    data.DrawingPointArray = {point(1), p};
    data.DrawingLineArray = {l};
    ASSERT_TRUE(viewer::WriteBackDrawingData(*doc, data));
    // Row 1 keeps the fixture's black and yellow, swatches 1 and 6; row 2 has the capitalised red
    // and the numeric colour. A swatch of 0 stands for no picture.
    const struct {
        document::FlexGrid& grid;
        int row, column, swatch;
    } cells[] = {
        {points(), 1, 6, 1}, {points(), 1, 8, 6}, {points(), 2, 6, 2}, {points(), 2, 8, 0}, {lines(), 1, 4, 7}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.grid.textMatrix(c.row, c.column).toStdString());
        if (c.swatch == 0) {
            EXPECT_TRUE(c.grid.picture(c.row, c.column).isNull());
            continue;
        }
        EXPECT_EQ(c.grid.picture(c.row, c.column).imageList, colours);
        EXPECT_EQ(c.grid.picture(c.row, c.column).index, c.swatch);
        EXPECT_EQ(c.grid.pictureAlignment(c.row, c.column), document::PictureAlignRightCentre);
        // The expected colour is worked out from the text now in the cell. The lower bound of 1
        // covers black, whose value of 0 is written as 1; red, for one, passes through unchanged.
        EXPECT_EQ(c.grid.backColor(c.row, c.column),
                  std::max(1u, quint32(frame::ColorFromName(c.grid.textMatrix(c.row, c.column)))));
    }
}

// A radius is written as it stands, with no picture; lines get style, colour and their
// length flag.
TEST_F(WriteBack, RadiusSymbolsAndLines)
{
    drawing::PointRecord p = point(1);
    p.Symbol = QStringLiteral("2,5");
    data.DrawingPointArray = {p};
    drawing::LineRecord l;
    l.SourceTable = QStringLiteral("ЧУЛинии");
    l.SourceRow = 2;
    l.LineStyle = QStringLiteral("двойная");
    l.LineColour = QStringLiteral("красный");
    l.LabelLength = true;
    l.Changed = true;
    data.DrawingLineArray = {l};
    EXPECT_TRUE(viewer::WriteBackDrawingData(*doc, data));
    EXPECT_EQ(points().textMatrix(1, 5), "2,5");
    EXPECT_TRUE(points().picture(1, 5).isNull());
    // A line's style, colour and length flag lie in columns 3, 4 and 5, after its two end points,
    // not in the columns a point uses.
    EXPECT_EQ(lines().textMatrix(2, 3), "двойная");
    EXPECT_FALSE(lines().picture(2, 3).isNull());
    EXPECT_EQ(lines().backColor(2, 4), quint32(frame::ColorFromName(QStringLiteral("красный"))));
    EXPECT_EQ(lines().textMatrix(2, 5), "+");
}

// Nothing restyled writes nothing; unknown tables and rows outside the grid are passed over.
TEST_F(WriteBack, WritesOnlyWhatItCan)
{
    drawing::PointRecord unchanged = point(1);
    // The styles still differ from the cells, so the flag alone decides that the record is left
    // out and the result is false.
    unchanged.Changed = false;
    data.DrawingPointArray = {unchanged};
    EXPECT_FALSE(viewer::WriteBackDrawingData(*doc, data));
    EXPECT_EQ(points().textMatrix(1, 5), "было");

    drawing::PointRecord unknown = point(1);
    unknown.SourceTable = QStringLiteral("МСвКоор");
    drawing::PointRecord beyond = point(40);
    drawing::PointRecord header = point(0);
    // The one writable record stands last, after an unknown table, row 40 of a four-row grid and
    // the caption row. It is reached only if a record that cannot be written is skipped and does
    // not end the loop; it also makes the result true.
    data.DrawingPointArray = {unknown, beyond, header, point(3)};
    EXPECT_TRUE(viewer::WriteBackDrawingData(*doc, data));
    // The grid is not enlarged to make room for row 40.
    EXPECT_EQ(points().rows(), 4);
    EXPECT_EQ(points().textMatrix(0, 5), "Тип точки");
    EXPECT_EQ(points().textMatrix(1, 5), "было");
    EXPECT_EQ(points().textMatrix(3, 5), "кв.зал. 3 мм");

    // The records are the same as before, point 3 among them, so only the copy number turns the
    // result to false.
    data.ViewerCopy = 3; // a copy never built
    EXPECT_FALSE(viewer::WriteBackDrawingData(*doc, data));
}

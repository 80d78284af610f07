// The run as functions of the document: the target checks, the reader an extension and a
// filter choose, and the post-processing into the tables.
#include "coordinate-import/import_run.h"

#include "coordinate-import/dxf_reader.h"
#include "coordinate-import/import_test_points.h"
#include "coordinate-import/mif_reader.h"
#include "coordinate-import/text_readers.h"
#include "drawing/collect_drawing.h"
#include "drawing/point_tables.h"

using namespace kvx;
using namespace kvx::coordinate_import;

// Follows imported points into a document table: a focus becomes a target or a refusal, an
// extension and a filter pick a reader, and a point list is ordered, numbered and written to the
// target's grid. Tests get their target from the real checks, since target() passes the focus
// built by focusOn() to findImportTarget(). The run works on the fixture's own options, so a moved
// next point number is read back from there. A progress callback can stop both the reading and the
// post-processing, and the last tests check what is left after that.
class ImportRunTest : public test::PointTables {
protected:
    QString sectionOf(const char* tableId) const
    {
        return defs->SectionKey.value(defs->НомерЗакладки(QString::fromUtf8(tableId)));
    }
    int code(const char* tableId, int copy = 1) const
    {
        // An element is addressed by copy and table number together; the calls in these tests all
        // leave the copy at 1.
        return document::elementCode(copy, defs->НомерЗакладки(QString::fromUtf8(tableId)));
    }
    ImportFocus focusOn(const char* tableId)
    {
        // The result is not used: the call is made for its effect on the document, before the
        // focus names the table.
        grid(tableId);
        ImportFocus f;
        f.sectionKey = sectionOf(tableId);
        f.controlName = QStringLiteral("FG");
        f.controlCode = code(tableId);
        return f;
    }
    ImportTarget target(const char* tableId)
    {
        const TargetCheck c = findImportTarget(*doc, focusOn(tableId));
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that has a result. A refusal is reported with its text, and value_or keeps the
        // empty optional from being dereferenced.
        EXPECT_TRUE(c.target) << c.refusal.toStdString();
        return c.target.value_or(ImportTarget{});
    }

    // GoogleTest builds a new fixture for each test, so numbers and flags changed by one test do
    // not reach the next.
    drawing::InsertionOptions options;
};

namespace {

ImportPointList points(std::initializer_list<std::tuple<const char*, double, double>> list)
{
    // contourStarts stays empty, so these lists bring no division into contours; an empty name
    // leaves the point without a designation.
    ImportPointList out;
    for (const auto& [name, x, y] : list) {
        drawing::PointRecord p;
        p.Designation = QString::fromUtf8(name);
        p.X = x;
        p.Y = y;
        out.points.push_back(p);
    }
    return out;
}

} // namespace

TEST_F(ImportRunTest, TargetChecksRefuseInTheirOrder)
{
    const ImportFocus plan = focusOn("ЧУТочки");
    // The unchanged focus must be accepted first, otherwise the refusals below would prove nothing
    // about the changes.
    EXPECT_TRUE(findImportTarget(*doc, plan).target);

    struct Case {
        const char* what;
        std::function<void(ImportFocus&)> change;
        // Only the beginning of the message is compared, so its later wording is not fixed by this
        // test.
        const char* refusalStart;
        bool status;
    };
    const int textField = code("ТЛКадНомер");
    grid("ЧУЛинии");
    const Case cases[] = {
        {"section not added", [](ImportFocus& f) { f.sectionCopy = 2; }, "Этот раздел не был добавлен.", false},
        {"no field", [](ImportFocus& f) { f.controlCode = -1; }, "Сначала выберите таблицу", true},
        {"text field", [&](ImportFocus& f) { f.controlCode = textField; }, "Импорт можно выполнить только в таблицу",
         true},
        {"line table", [&](ImportFocus& f) { f.controlCode = code("ЧУЛинии"); }, "В выбранную Вами таблицу", true},
        {"floating editor, no table entered", [](ImportFocus& f) { f.controlName = QStringLiteral("txtEdit"); },
         "Импорт можно выполнить только в таблицу", true},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh copy of the accepted focus and changes one field, so its
        // refusal comes from that field alone.
        ImportFocus f = plan;
        c.change(f);
        const TargetCheck check = findImportTarget(*doc, f);
        EXPECT_FALSE(check.target) << c.what;
        EXPECT_TRUE(check.refusal.startsWith(QString::fromUtf8(c.refusalStart)))
            << c.what << check.refusal.toStdString();
        EXPECT_EQ(check.refusalStatus, c.status) << c.what;
    }

    // An editor floating over a grid has no code of its own: controlCode is -1, which was refused
    // above as no field. The table is found through editedGridCode instead. The txtEdit case shows
    // the reverse: a valid controlCode does not help an editor when no edited grid is given.
    ImportFocus editor = plan;
    editor.controlName = QStringLiteral("CmU2");
    editor.controlCode = -1;
    editor.editedGridCode = code("ЧУТочки");
    const TargetCheck fromEditor = findImportTarget(*doc, editor);
    // ASSERT is needed here, as the next lines dereference the optional.
    ASSERT_TRUE(fromEditor.target);
    EXPECT_EQ(fromEditor.target->fieldId, QStringLiteral("ЧУТочки"));
    EXPECT_TRUE(fromEditor.target->drawingSection);
    EXPECT_FALSE(target("ИДГеоОснова").drawingSection);
    // Column 0 means that the table has no contour column; the geodetic base test below shows
    // where the contour's name goes then.
    EXPECT_EQ(target("ИДГеоОснова").columns.contour, 0);
}

TEST_F(ImportRunTest, OnlyThePlanTableTakesAnImportInOtherVersions)
{
    useVersion(3);
    EXPECT_EQ(target("ЧУТочки").tableIndex, 0);
    // Version 3 offers a single target table where version 6 offers five, so index 0 has to be the
    // plan table here.
    ASSERT_EQ(importTargetTables(3).size(), 1u);
    EXPECT_EQ(importTargetTables(6).size(), 5u);
}

TEST(ImportReaders, ExtensionInAnyCaseAndTheFilterChoose)
{
    struct Case {
        const char* path;
        int filter;
        ImportReader reader;
    };
    // The filter decides only between the two readers of .txt: 9 gives Ta5, while 4 and 11 give
    // Text. An .ods file gets no reader although the dialog lists it, and the bare name "mif" has
    // no extension, so filter 7 does not make it a MIF file.
    const Case cases[] = {
        {"/a/b.MIF", 7, ImportReader::Mif}, {"b.Dxf", 1, ImportReader::Dxf},   {"b.tob", 11, ImportReader::Tob},
        {"b.txt", 9, ImportReader::Ta5},    {"b.TXT", 4, ImportReader::Text},  {"b.txt", 11, ImportReader::Text},
        {"b.csv", 5, ImportReader::Csv},    {"b.wfz", 1, ImportReader::Wfz},   {"b.doc", 3, ImportReader::Doc},
        {"b.XLS", 2, ImportReader::Xls},    {"b.ods", 10, ImportReader::None}, {"b.docx", 3, ImportReader::Doc},
        {"b.XLSX", 11, ImportReader::Xls},  {"mif", 7, ImportReader::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readerFor(importExtension(QString::fromUtf8(c.path)), c.filter), c.reader) << c.path;
    const QStringList filters = importFileFilters();
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(filters.size(), 11);
    // Filter indexes count from 1 and the list from 0, hence the subtraction.
    EXPECT_EQ(filters[Ta5FilterIndex - 1], QStringLiteral("Тахеометр 2ТА5 (*.txt)"));
    // The packages are read by their content, so the dialog lists them too.
    EXPECT_EQ(filters[1], QStringLiteral("Файлы Microsoft Excel (*.xls *.xlsx)"));
    EXPECT_EQ(filters[2], QStringLiteral("Файлы Microsoft Word (*.doc *.docx)"));
    EXPECT_EQ(filters[9], QStringLiteral("Файлы LibreOffice Calc (*.ods)"));
}

TEST_F(ImportRunTest, TextPointsGoIntoThePlanWithStylesAndNumbers)
{
    fill("ЧУТочки", {{"", "н1", "10", "10"}});
    const ImportTarget t = target("ЧУТочки");
    // A closed square given anticlockwise from its south-east corner, one named point.
    ImportPointList list = points({{"", 0, 10}, {"", 10, 10}, {"A", 10, 0}, {"", 0, 0}, {"", 0, 10}});
    drawing::ImportedGeometryStyle style;
    style.pointSymbol = QStringLiteral("точка");
    style.lineColour = QStringLiteral("красный");
    options.NextPointNumber = 5;
    ImportRun run(options, QStringLiteral(".txt"));
    // The run holds a pointer to the style, so the style has to outlive the run.
    run.styles = &style;
    // Cleared after the table is filled, so that the mark checked at the end can only come from
    // the import.
    doc->setModified(false);
    EXPECT_EQ(writeImportedPoints(*doc, t, list, run), 5);
    const document::FlexGrid& g = *doc->Элемент(t.code).grid();
    // The new contour follows the old row, begins at its north-west corner, runs clockwise
    // and keeps its closing point.
    EXPECT_EQ(column(g, 2), (QStringList{"н1", "A", "н5", "н6", "н7", "A"}));
    EXPECT_EQ(column(g, 3), (QStringList{"10", "10", "10", "0", "0", "10"}));
    EXPECT_EQ(column(g, 4), (QStringList{"10", "0", "10", "10", "0", "0"}));
    EXPECT_EQ(g.textMatrix(2, 5), QStringLiteral("точка"));
    EXPECT_EQ(g.textMatrix(2, 8), QStringLiteral("красный"));
    // One old row and five new ones make the last row number 6.
    EXPECT_EQ(g.textMatrix(6, 0), QStringLiteral("6")) << "rows numbered";
    // Three numbers were used from 5 on; the named corner and its closing repeat took none.
    EXPECT_EQ(options.NextPointNumber, 8);
    EXPECT_TRUE(doc->modified());
}

TEST_F(ImportRunTest, GeodeticBaseGetsNeitherContoursNorStyles)
{
    const ImportTarget t = target("ИДГеоОснова");
    ImportPointList list = points({{"1", 100, 200}, {"2", 300, 400}, {"3", 500, 100}});
    for (drawing::PointRecord& p : list.points)
        p.ContourDesignation = QStringLiteral("k");
    drawing::ImportedGeometryStyle style;
    ImportRun run(options, QStringLiteral(".csv"));
    // The style is handed over on purpose: the empty cells checked below must come from the
    // table's kind, not from a missing style.
    run.styles = &style;
    // Set after the run is built, so the run has to see the caller's options and not a copy. Both
    // are on by default, as the plan test shows; left on, the contour would begin at point 3,
    // which has the largest X and the smallest Y.
    options.StartNorthWest = false;
    options.Clockwise = false;
    // The result counts the points of the list, not the rows: the heading and the closing row make
    // five rows out of three points.
    EXPECT_EQ(writeImportedPoints(*doc, t, list, run), 3);
    const document::FlexGrid& g = *doc->Элемент(t.code).grid();
    // A heading row names the contour; the open triangle is closed by its first point.
    EXPECT_EQ(column(g, 1), (QStringList{"k", "1", "2", "3", "1"}));
    EXPECT_EQ(column(g, 4), (QStringList{"", "100", "300", "500", "100"}));
    // Row 0 is the grid's heading, so the data begins at row 1.
    for (int r = 1; r < g.rows(); ++r)
        EXPECT_EQ(g.textMatrix(r, 2) + g.textMatrix(r, 3), QString()) << r;
}

TEST_F(ImportRunTest, MifContoursNumberedAndAnEmptyListChangesNothing)
{
    const ImportTarget t = target("ЧУТочки");
    options.NumberingMode = 0;
    // Three regions are numbered as "1/3" to "3/3"; a single region gets "-", as there is nothing
    // to tell it from.
    for (const auto& [regions, first] : {std::pair{3, "1/3"}, std::pair{1, "-"}}) {
        ImportPointList list;
        for (int r = 0; r < regions; ++r) {
            // The start is the index of the region's first point, so it is taken before the points
            // are added: 0, 3 and 6 for three regions.
            list.contourStarts.push_back(int(list.points.size()));
            for (int k = 0; k < 3; ++k) {
                drawing::PointRecord p;
                p.X = r * 100 + k;
                // The square keeps the three points off one line, so each region is a real
                // triangle.
                p.Y = k * k;
                list.points.push_back(p);
            }
        }
        ImportRun run(options, QStringLiteral(".mif"));
        run.mifAutoNumberContours = true;
        // Emptied before each pass, so that row 1 belongs to the new import and not to the pass
        // before.
        doc->ОчиститьТаблицу(doc->Элемент(t.code).grid());
        EXPECT_EQ(writeImportedPoints(*doc, t, list, run), regions * 3);
        const document::FlexGrid& g = *doc->Элемент(t.code).grid();
        EXPECT_EQ(g.textMatrix(1, 1), QString::fromUtf8(first));
        EXPECT_EQ(g.textMatrix(g.rows() - 1, 1), regions == 3 ? QStringLiteral("3/3") : QStringLiteral("-"));
    }

    doc->setModified(false);
    const int rows = doc->Элемент(t.code).grid()->rows();
    ImportPointList none;
    ImportRun run(options, QStringLiteral(".txt"));
    // An empty list gives 0, a result of its own beside ImportCancelled; neither the modified mark
    // nor the row count may move.
    EXPECT_EQ(writeImportedPoints(*doc, t, none, run), 0);
    EXPECT_FALSE(doc->modified());
    EXPECT_EQ(doc->Элемент(t.code).grid()->rows(), rows);
}

// Three separate figures of a drawing stay three contours in the table and in the viewer's
// drawing, not one line chained through them.
TEST_F(ImportRunTest, DrawingFiguresKeepTheirOwnContours)
{
    const ImportTarget t = target("ЧУТочки");
    // DXF is pairs of lines, a group code and its value: 10 and 20 are a vertex, 11 and 21 the far
    // end of a LINE, and 70 with value 1 closes the polyline.
    const QByteArray dxf = "0\nSECTION\n2\nENTITIES\n"
                           "0\nLINE\n10\n0\n20\n0\n11\n10\n21\n0\n"
                           "0\nLINE\n10\n100\n20\n100\n11\n110\n21\n100\n"
                           "0\nLWPOLYLINE\n70\n1\n10\n200\n20\n200\n10\n210\n20\n200\n10\n210\n20\n210\n"
                           "0\nENDSEC\n0\nEOF\n";
    DxfResult read = readDxf(dxf, {});
    ASSERT_TRUE(read.refusal.isEmpty());
    ASSERT_EQ(read.list.contourStarts.size(), 3u);
    ImportRun run(options, QStringLiteral(".dxf"));
    // Two vertices for each line and three for the polyline make 7; the polyline's closing repeat
    // is not counted.
    ASSERT_EQ(writeImportedPoints(*doc, t, read.list, run), 7);
    const document::FlexGrid& g = *doc->Элемент(t.code).grid();
    QStringList contours = column(g, 1);
    contours.removeDuplicates();
    contours.removeAll(QString()); // the empty rows between contours
    EXPECT_EQ(contours, (QStringList{"1/3", "2/3", "3/3"})) << column(g, 1).join(u'|').toStdString();

    drawing::DrawingData data;
    // The points are collected back from the written table, so this checks that the contour
    // numbers alone are enough to keep the figures apart.
    drawing::CollectDrawingData(*doc, defs->НомерРаздела(t.sectionKey), 1, data);
    QStringList drawn;
    for (const drawing::PointRecord& p : data.DrawingPointArray)
        if (!drawn.contains(p.ContourDesignation))
            drawn << p.ContourDesignation;
    EXPECT_EQ(drawn.size(), 3) << drawn.join(u'|').toStdString();

    // A single figure keeps the table as before: no contour number.
    doc->ОчиститьТаблицу(doc->Элемент(t.code).grid());
    DxfResult one = readDxf("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n10\n21\n0\n0\nENDSEC\n0\nEOF\n", {});
    ASSERT_EQ(writeImportedPoints(*doc, t, one.list, run), 2);
    // A blank contour for both points, where the MIF run with automatic numbering writes "-" for
    // its single region.
    EXPECT_EQ(column(*doc->Элемент(t.code).grid(), 1), (QStringList{"", ""}));
}

namespace {

// A text of `lines` lines, N in the layout standing for the line's number.
QByteArray longText(int lines, const char* layout)
{
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += QByteArray(layout).replace("N", QByteArray::number(i)) + "\n";
    return text;
}

} // namespace

// A long reading is told to its progress as it goes; a cancel there leaves an empty list
// marked cancelled, whatever the reader.
TEST(ImportProgressOfTheReaders, ACancelLeavesNothing)
{
    // The count after Pline has to match the vertices added by the loop below.
    QByteArray mif = "Version 300\nData\nPline 40000\n";
    for (int i = 0; i < 40000; ++i)
        mif += QByteArray::number(i) + " " + QByteArray::number(i % 7) + "\n";
    TextImportSettings semicolon;
    semicolon.TextSeparator = u';';
    struct Case {
        const char* reader;
        // Wraps each reader in one signature, so that the same two checks run over all of them
        // whatever settings they take.
        std::function<ImportPointList(const ImportProgress&)> read;
    };
    const Case cases[] = {
        {"dxf",
         [](const ImportProgress& p) {
             ReadContext c;
             c.progress = p;
             return readDxf(test::openPolyline(20000), c).list;
         }},
        {"mif",
         [&](const ImportProgress& p) {
             ReadContext c;
             c.progress = p;
             return readMif(mif, {}, MifChoices{0, 0, 0}, c);
         }},
        {"text", [&](const ImportProgress& p) { return readDelimitedText(longText(40000, "tN;N;1"), semicolon, p); }},
        {"csv", [](const ImportProgress& p) { return readCsv(longText(40000, "N;1"), p).list; }},
        {"tob", [](const ImportProgress& p) { return readLeicaTob(longText(40000, "tN N 1"), p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        // Starts at -1 so that a first report of 0 still counts as growth; after that every report
        // must be greater than the last.
        qint64 lastDone = -1, lastTotal = 0;
        const ImportPointList whole = c.read([&](qint64 done, qint64 total) {
            EXPECT_GT(done, lastDone);
            EXPECT_LE(done, total);
            lastDone = done;
            lastTotal = total;
            return true;
        });
        EXPECT_GT(lastDone, 0) << "the progress was told";
        EXPECT_GT(lastTotal, 0);
        EXPECT_FALSE(whole.cancelled);
        // 20000 is the size of the smallest input, the DXF polyline; the other texts have 40000
        // lines.
        EXPECT_GE(whole.points.size(), 20000u);

        // Refuses at the first report, when a reader may already have gathered points that it must
        // then drop.
        const ImportPointList stopped = c.read([](qint64, qint64) { return false; });
        EXPECT_TRUE(stopped.cancelled);
        EXPECT_TRUE(stopped.points.empty());
        EXPECT_TRUE(stopped.contourStarts.empty());
    }
}

// A cancel in the post-processing, at any of its steps, comes before the table is written: the
// table, the modified mark and the next point number stay as they were.
TEST_F(ImportRunTest, ACancelledPostProcessingWritesNothing)
{
    const ImportTarget t = target("ЧУТочки");
    document::FlexGrid& g = *doc->Элемент(t.code).grid();
    g.setTextMatrix(1, 2, QStringLiteral("н1"));
    doc->setModified(false);
    options.NumberingMode = 2;
    options.NextPointNumber = 5;
    // The post-processing reports four steps, so the loop cancels once at each of them.
    for (int stopAt = 1; stopAt <= 4; ++stopAt) {
        SCOPED_TRACE(stopAt);
        // Built anew for each pass, so that nothing a stopped pass did to the list can reach the
        // next one.
        ImportPointList list = points({{"", 0, 0}, {"", 10, 0}, {"", 10, 10}});
        ImportRun run(options, QStringLiteral(".txt"));
        int told = 0;
        run.progress = [&](qint64 done, qint64 total) {
            EXPECT_EQ(total, 4);
            EXPECT_EQ(done, told + 1);
            // Returns false on call number stopAt: with 2, the first call gives 1 < 2 and goes on,
            // the second gives 2 < 2 and stops.
            return ++told < stopAt;
        };
        EXPECT_EQ(writeImportedPoints(*doc, t, list, run), ImportCancelled);
        // Equality also shows that no further step is reported after the refusal.
        EXPECT_EQ(told, stopAt);
        EXPECT_EQ(column(g, 2), QStringList{"н1"});
        EXPECT_FALSE(doc->modified());
        EXPECT_EQ(options.NextPointNumber, 5);
    }
    ImportPointList list = points({{"", 0, 0}, {"", 10, 0}, {"", 10, 10}});
    ImportRun run(options, QStringLiteral(".txt"));
    // The same points with a progress that never refuses are written, so the empty results above
    // are due to the cancel.
    run.progress = [](qint64, qint64) { return true; };
    EXPECT_EQ(writeImportedPoints(*doc, t, list, run), 3);
    EXPECT_TRUE(doc->modified());
}

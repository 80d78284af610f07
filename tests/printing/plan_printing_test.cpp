// The plan in the printed document: the copy's points and lines drawn into the template's
// "Чертеж" frame at the copy's scale (or the one that fits), further sheets for a drawing larger
// than the frame with the empty ones left out, the section's picture in place of the drawing,
// the fitting of pictures, the picture chooser of the field, a Writer print through the
// program's own template, and every shape of a small plan in its order.

#include "printing/plan_printing.h"

#include "document/document.h"
#include "document/raster_record.h"
#include "drawing/drawing_test_records.h"
#include "frame/program_window.h"
#include "frame_fixture.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/scripted_prompts.h"
#include "printing/odf_document.h"
#include "printing/office_page.h"
#include "printing/print_dialogs.h"
#include "printing/printed_documents.h"
#include "printing/section_pictures.h"
#include "printing/template_frames.h"
#include "project/builtin_project_fixture.h"
#include "support/test_env.h"

#include <QDir>
#include <QImage>
#include <QUrl>

using namespace kvx;
using kvx::test::S;
using platform::Answer;
using printing::PrintApplication;

namespace {

struct PlanStatusWindow : frame::ProgramWindow {
    QStringList statuses;
    void showStatus(const QString& text) override { statuses << text; }
};

class PlanPrinting : public test::ProjectTest {
protected:
    PlanStatusWindow window;
    int plan = 0;

    void SetUp() override
    {
        open(6);
        addCopy(S("План"));
        plan = defs().НомерРаздела(S("План"));
        frame::setProgramWindow(&window);
        test::prompts().clear();
    }
    void TearDown() override
    {
        frame::setProgramWindow(nullptr);
        test::prompts().clear();
    }

    // Points as contour, designation, X, Y, symbol; the scale field's text.
    void points(const QList<QStringList>& rows, const QString& scale)
    {
        setRows(S("ЧУТочки"), rows);
        set(S("ЧУМасштаб"), scale);
    }
    printing::OdfDocument drawn(int frameMm = 100)
    {
        std::optional<printing::OdfDocument> d =
            printing::OdfDocument::fromBytes(test::framesTemplate(test::drawingFrame(frameMm)));
        EXPECT_TRUE(d.has_value());
        printing::drawPlanIntoDocument(*d, doc(), plan, 1, PrintApplication::Writer);
        // What is written must read back.
        std::optional<printing::OdfDocument> back = printing::OdfDocument::fromBytes(d->toBytes());
        EXPECT_TRUE(back.has_value());
        return back ? std::move(*back) : std::move(*d);
    }
    static QList<platform::XmlNode> all(const printing::OdfDocument& d, const char* localName)
    {
        return d.content().root().descendantElements({S(localName)});
    }
    static double mm(const platform::XmlNode& n, const char* attribute)
    {
        QString v = n.attributeByLocalName(S(attribute)).value_or(QString());
        v.chop(2);
        return v.toDouble();
    }
    static QString picture(const char* name, int w, int h)
    {
        const QString path = test::freshFolder(QStringLiteral("plan-pictures")) + u'/' + S(name);
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        EXPECT_TRUE(image.save(path));
        return path;
    }
};

// At 1:100 ten metres are 100 mm: three points fill the frame of 100 mm, the marker goes.
TEST_F(PlanPrinting, PointsIntoTheFrame)
{
    points({{S("1"), S("1"), S("0"), S("0"), S("окружн."), S("красный"), S("сплошная")},
            {S("1"), S("2"), S("10"), S("0"), S("точка"), S("красный"), S("пунктирная")},
            {S("1"), S("3"), S("10"), S("10"), S("станция")}},
           S("100"));
    const printing::OdfDocument d = drawn();
    EXPECT_EQ(all(d, "frame").size(), 1 + 3 + 1); // the drawing frame, three labels, the contour's
    EXPECT_FALSE(test::shownText(d.content()).contains(S("Чертеж")));
    const QList<platform::XmlNode> ellipses = all(d, "ellipse");
    ASSERT_EQ(ellipses.size(), 4); // "окружн.", "точка", the station's circle and its dot
    // Point 1 (X 0, Y 0) lies at the lower left corner of the frame (at 10 mm, 10 mm in its
    // paragraph), point 2 (X 10) at the upper left.
    EXPECT_NEAR(mm(ellipses[0], "x"), 10 - 0.75, 1e-6);
    EXPECT_NEAR(mm(ellipses[0], "y"), 110 - 0.75, 1e-6);
    EXPECT_NEAR(mm(ellipses[1], "y"), 10 - 0.3, 1e-6);
    // The contour: two lines, then the station's cross.
    const QList<platform::XmlNode> lines = all(d, "line");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_NEAR(mm(lines[0], "y1"), 110, 1e-6);
    EXPECT_NEAR(mm(lines[0], "y2"), 10, 1e-6);
    EXPECT_NEAR(mm(lines[1], "x2"), 110, 1e-6);
    for (const platform::XmlNode& l : lines)
        EXPECT_EQ(l.attributeByLocalName(S("anchor-type")), S("paragraph"));
    // Styles are automatic styles of the content.
    EXPECT_TRUE(d.content().toString().contains(S("style:run-through=\"foreground\"")));
}

// An empty scale field: the smallest scale at which the drawing fits, the field untouched.
TEST_F(PlanPrinting, ScaleComputedWhenTheFieldIsEmpty)
{
    points({{S("1"), S("1"), S("0"), S("0"), S("нет"), QString(), S("сплошная")},
            {S("1"), S("2"), S("30"), S("60"), S("нет")}},
           QString());
    EXPECT_DOUBLE_EQ(printing::printScale(doc(), plan, 1, 30, 60, 18000, 12000), 340);
    const printing::OdfDocument d = drawn(100);
    const QList<platform::XmlNode> lines = all(d, "line");
    ASSERT_EQ(lines.size(), 1);
    // 1:600: 60 m across are 100 mm, 30 m along are 50 mm, centred.
    EXPECT_NEAR(mm(lines[0], "x1"), 10, 1e-6);
    EXPECT_NEAR(mm(lines[0], "x2"), 110, 1e-6);
    EXPECT_NEAR(mm(lines[0], "y1"), 85, 1e-6);
    EXPECT_NEAR(mm(lines[0], "y2"), 35, 1e-6);
    EXPECT_EQ(get(S("ЧУМасштаб")), QString());
}

// Too large for one frame: three sheets along X, the middle one empty and left out.
TEST_F(PlanPrinting, FurtherSheetsWithoutTheEmptyOnes)
{
    points({{S("1"), S("А"), S("0"), S("0"), S("окружн.")}, {S("2"), S("Б"), S("290"), S("0"), S("окружн.")}},
           S("1000"));
    const printing::OdfDocument d = drawn(100);
    QList<platform::XmlNode> boxes = all(d, "text-box");
    int sheets = 0;
    for (const platform::XmlNode& f : all(d, "frame"))
        if (f.parent().localName() == u"p" && f.parent().parent().localName() == u"text")
            ++sheets;
    EXPECT_EQ(sheets, 2);
    EXPECT_EQ(all(d, "ellipse").size(), 2);
    EXPECT_TRUE(d.content().toString().contains(S("fo:break-before=\"page\"")));
    Q_UNUSED(boxes);
}

// Two sheets side by side, each holding what lies in its frame: the contour's line cut at the
// edge between them, its pieces meeting there and the arrow left on its whole end; the radius
// circle over the edge cut into an arc on each; symbols and labels whole on their point's sheet.
TEST_F(PlanPrinting, EachSheetHoldsWhatLiesInItsFrame)
{
    points({{S("1"), S("1"), S("0"), S("0"), S("точка"), S("черный"), S("стрелка вправо")},
            {S("1"), S("2"), S("50"), S("150"), S("точка")},
            {S("2"), S("н3"), S("25"), S("95"), S("окружн. 20")}},
           S("1000"));
    const printing::OdfDocument d = drawn(100);
    const auto markerEnd = [&](const platform::XmlNode& shape) {
        const QString style = shape.attributeByLocalName(S("style-name")).value_or(QString());
        for (const platform::XmlNode& st : all(d, "style"))
            if (st.attributeByLocalName(S("name")) == style)
                for (const platform::XmlNode& p : st.childElements())
                    return p.attributeByLocalName(S("marker-end")).value_or(QString());
        return QString();
    };
    // In the paragraph of a sheet its frame stands at 10 mm to 110 mm each way.
    const auto inFrame = [](double v) { return v >= 10 - 0.006 && v <= 110 + 0.006; };
    struct Sheet {
        QList<platform::XmlNode> lines;
        int arcs = 0, ellipses = 0;
        QStringList texts;
    };
    QList<Sheet> sheets;
    for (const platform::XmlNode& f : all(d, "frame")) {
        if (f.parent().localName() != u"p" || f.parent().parent().localName() != u"text")
            continue;
        Sheet sheet;
        for (const platform::XmlNode& shape :
             f.parent().descendantElements({S("line"), S("polyline"), S("ellipse"), S("frame")})) {
            const QString kind = shape.localName();
            if (kind == u"frame") {
                if (shape != f)
                    sheet.texts << shape.text();
                continue;
            }
            if (kind == u"line") {
                sheet.lines << shape;
                for (const char* a : {"x1", "x2", "y1", "y2"})
                    EXPECT_TRUE(inFrame(mm(shape, a))) << a << " " << mm(shape, a);
                continue;
            }
            // A symbol whole about its point, which may lie on the drawing's edge; an arc inside.
            const double x = mm(shape, "x"), y = mm(shape, "y"), w = mm(shape, "width"), h = mm(shape, "height");
            if (kind == u"ellipse") {
                ++sheet.ellipses;
                EXPECT_TRUE(inFrame(x + w / 2) && inFrame(y + h / 2)) << x << " " << y;
            } else {
                ++sheet.arcs;
                EXPECT_TRUE(inFrame(x) && inFrame(x + w) && inFrame(y) && inFrame(y + h)) << x << " " << w;
            }
        }
        sheets << sheet;
    }
    ASSERT_EQ(sheets.size(), 2);
    // The line from (0 mm, 50 mm) to (150 mm, 0 mm) crosses the edge at 100 mm across.
    ASSERT_EQ(sheets[0].lines.size(), 1);
    ASSERT_EQ(sheets[1].lines.size(), 1);
    const platform::XmlNode& left = sheets[0].lines[0];
    const platform::XmlNode& right = sheets[1].lines[0];
    EXPECT_NEAR(mm(left, "x1"), 10, 1e-6);
    EXPECT_NEAR(mm(left, "y1"), 60, 1e-6);
    EXPECT_NEAR(mm(left, "x2"), 110, 1e-6);
    EXPECT_NEAR(mm(right, "x1"), 10, 1e-6);
    EXPECT_EQ(mm(left, "y2"), mm(right, "y1"));
    EXPECT_NEAR(mm(right, "y1"), 10 + 50.0 / 3, 0.006);
    EXPECT_NEAR(mm(right, "x2"), 60, 1e-6);
    EXPECT_EQ(markerEnd(left), QString());
    EXPECT_EQ(markerEnd(right), S("Arrow"));
    // Each sheet an arc of the circle; the dots and the 1.5 mm circle of the third point whole.
    EXPECT_EQ(sheets[0].arcs, 1);
    EXPECT_EQ(sheets[1].arcs, 1);
    EXPECT_EQ(sheets[0].ellipses, 2);
    EXPECT_EQ(sheets[1].ellipses, 1);
    sheets[0].texts.sort();
    EXPECT_EQ(sheets[0].texts, QStringList({S("1"), S("1"), S("н3")}));
    EXPECT_EQ(sheets[1].texts, QStringList{S("2")});
}

// The sheet choice of a drawing larger than the frame: the ticked sheets, the empty one too
// when asked; the setting of empty sheets kept.
TEST_F(PlanPrinting, TheSheetsTheUserTicks)
{
    points({{S("1"), S("А"), S("0"), S("0"), S("окружн.")}, {S("2"), S("Б"), S("290"), S("0"), S("окружн.")}},
           S("1000"));
    printing::PrintDialogServices& dialogs = printing::printDialogServices();
    QString caption;
    int shown = 0;
    struct Case {
        bool accepted;
        QList<bool> ticks;
        bool printEmpty;
        int sheets, ellipses;
    };
    const Case cases[] = {
        {true, {false, true, true}, true, 2, 1},
        {true, {true, true, true}, false, 2, 2},
        {true, {true, true, true}, true, 3, 2},
        {false, {false, false, false}, true, 2, 2},
    };
    for (const Case& c : cases) {
        dialogs.showPrintSelection = [&](printing::PrintSelectionModel& m) {
            ++shown;
            caption = m.boxes.value(0).caption;
            EXPECT_TRUE(m.sheetMode);
            for (qsizetype i = 0; i < m.boxes.size(); ++i)
                m.boxes[i].ticked = c.ticks.value(i);
            m.printEmpty = c.printEmpty;
            return c.accepted;
        };
        const printing::OdfDocument d = drawn(100);
        int sheets = 0;
        for (const platform::XmlNode& f : all(d, "frame"))
            if (f.parent().localName() == u"p" && f.parent().parent().localName() == u"text")
                ++sheets;
        EXPECT_EQ(sheets, c.sheets) << c.printEmpty;
        EXPECT_EQ(all(d, "ellipse").size(), c.ellipses) << c.printEmpty;
        if (c.accepted)
            EXPECT_EQ(printing::printEmptySheetsSetting(), c.printEmpty);
    }
    dialogs.showPrintSelection = {};
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(caption, S("План [1]"));
}

// A contour typed without styles draws no line: the report tells it, the sheet dialog marks the
// sheet left with nothing, and the print names it as left out; with a style there is a line on
// every sheet and nothing to tell.
TEST_F(PlanPrinting, EmptySheetsAndContoursWithoutALineStyleAreTold)
{
    printing::PrintDialogServices& dialogs = printing::printDialogServices();
    QStringList captions;
    dialogs.showPrintSelection = [&](printing::PrintSelectionModel& m) {
        captions.clear();
        for (const printing::CheckBoxItem& b : m.boxes)
            captions << b.caption;
        m.printEmpty = false;
        return true;
    };
    struct Case {
        const char* line;
        QStringList captions;
        QList<int> leftOut;
        bool told;
    } cases[] = {
        {"", {S("План [1]"), S("План [2] (пустой)"), S("План [3]")}, {2}, true},
        {"сплошная", {S("План [1]"), S("План [2]"), S("План [3]")}, {}, false},
    };
    for (const Case& c : cases) {
        // A contour without a designation, which would stand at its middle.
        points({{QString(), S("А"), S("0"), S("0"), QString(), QString(), S(c.line)},
                {QString(), S("Б"), S("290"), S("0"), QString(), QString(), S(c.line)}},
               S("1000"));
        std::optional<printing::OdfDocument> d =
            printing::OdfDocument::fromBytes(test::framesTemplate(test::drawingFrame(100)));
        ASSERT_TRUE(d.has_value());
        const printing::PlanReport report =
            printing::drawPlanIntoDocument(*d, doc(), plan, 1, PrintApplication::Writer);
        EXPECT_EQ(captions, c.captions) << c.line;
        EXPECT_EQ(report.sheetCount, 3);
        EXPECT_EQ(report.emptySheetsLeftOut, c.leftOut) << c.line;
        EXPECT_EQ(report.lineStyleNotice.startsWith(S("Тип линии не задан у 1 контура")), c.told)
            << report.lineStyleNotice.toStdString();
        EXPECT_EQ(report.lineStyleNotice.isEmpty(), !c.told);
    }
    dialogs.showPrintSelection = {};
}

// A connection line without a line style draws none, as on the screen; its length label stays.
TEST_F(PlanPrinting, AConnectionLineWithoutAStyleDrawsNone)
{
    points({{S("1"), S("1"), S("0"), S("0"), S("точка"), S("черный"), S("нет")},
            {S("2"), S("2"), S("10"), S("0"), S("точка"), S("черный"), S("нет")}},
           S("100"));
    setRows(S("ЧУЛинии"), {{S("Строка 1"), S("Строка 2"), QString(), QString(), S("+")}});
    const printing::OdfDocument d = drawn(200);
    EXPECT_TRUE(all(d, "line").isEmpty());
    EXPECT_TRUE(test::shownText(d.content()).contains(S("10,00")));
    setRows(S("ЧУЛинии"), {{S("Строка 1"), S("Строка 2"), S("сплошная")}});
    EXPECT_EQ(all(drawn(200), "line").size(), 1);
}

// A registered raster lies under the plan, over the ground it covers; the extent takes it in.
TEST_F(PlanPrinting, TheRegisteredRasterUnderThePlan)
{
    points({{S("1"), S("1"), S("2"), S("2"), S("окружн.")}, {S("1"), S("2"), S("4"), S("4"), S("окружн.")}}, S("100"));
    document::RasterRecord& r = *document::RasterTable().find(plan, 1);
    const document::RasterRecord before = r;
    r.FileName = picture("raster.png", 30, 30);
    r.Registered = true;
    r.WorldMinX = 0;
    r.WorldMaxX = 10;
    r.WorldMinY = 0;
    r.WorldMaxY = 10;
    const printing::OdfDocument d = drawn(100);
    r = before;
    const QList<platform::XmlNode> images = all(d, "image");
    ASSERT_EQ(images.size(), 1);
    const platform::XmlNode frame = images[0].parent();
    EXPECT_NEAR(mm(frame, "width"), 100, 1e-6);
    EXPECT_NEAR(mm(frame, "height"), 100, 1e-6);
    EXPECT_NEAR(mm(frame, "x"), 10, 1e-6);
    EXPECT_NEAR(mm(frame, "y"), 10, 1e-6);
    // Drawn first, so the points lie over it; point 1 (X 2, Y 2) 20 mm in from the lower left.
    const QString content = d.content().toString();
    EXPECT_LT(content.indexOf(S("draw:image")), content.indexOf(S("draw:ellipse")));
    const QList<platform::XmlNode> ellipses = all(d, "ellipse");
    ASSERT_FALSE(ellipses.isEmpty());
    EXPECT_NEAR(mm(ellipses[0], "x"), 30 - 0.75, 1e-6);
    EXPECT_NEAR(mm(ellipses[0], "y"), 90 - 0.75, 1e-6);
}

// A picture in the field takes the frame, fitted; a missing one is said and the plan drawn.
TEST_F(PlanPrinting, SectionPicture)
{
    points({{S("1"), S("1"), S("0"), S("0"), S("окружн.")}, {S("1"), S("2"), S("10"), S("10"), S("окружн.")}},
           S("100"));
    set(S("КРПланЧертеж"), picture("wide.png", 40, 20));
    printing::OdfDocument d = drawn(100);
    const QList<platform::XmlNode> images = all(d, "image");
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].attributeByLocalName(S("href")), S("Pictures/DBGif.png"));
    EXPECT_TRUE(d.part(S("Pictures/DBGif.png")).has_value());
    const platform::XmlNode frame = images[0].parent();
    EXPECT_NEAR(mm(frame, "width"), 100, 1e-6);
    EXPECT_NEAR(mm(frame, "height"), 50, 1e-6);
    EXPECT_NEAR(mm(frame, "y"), 35, 1e-6);
    EXPECT_TRUE(all(d, "ellipse").isEmpty());
    EXPECT_TRUE(d.part(S("META-INF/manifest.xml"))->contains("Pictures/DBGif.png"));

    set(S("КРПланЧертеж"), S("нет такого.png"));
    test::prompts().answer(Answer::Ok);
    d = drawn(100);
    EXPECT_TRUE(all(d, "image").isEmpty());
    EXPECT_EQ(all(d, "ellipse").size(), 2);
    ASSERT_EQ(test::prompts().shown().size(), 1u);
    EXPECT_EQ(test::prompts().shown()[0].text, S("Изображение не будет вставлено в документ, т.к. файл не найден: ")
                                                   + printing::rasterFolder() + S("/нет такого.png"));
    EXPECT_TRUE(window.statuses.contains(S("Файл изображения не найден.")));
}

TEST(PictureFitting, IntoASquareFrame)
{
    using printing::PictureFrame;
    EXPECT_EQ(printing::FitPictureIntoFrame(2, 1, {10, 10, 100, 100}), (PictureFrame{10, 35, 100, 50}));
    EXPECT_EQ(printing::FitPictureIntoFrame(1, 2, {10, 10, 100, 100}), (PictureFrame{35, 10, 50, 100}));
    EXPECT_EQ(printing::FitPictureIntoFrame(1, 1, {10, 10, 100, 100}), (PictureFrame{10, 10, 100, 100}));
}

TEST_F(PlanPrinting, PictureInsertion)
{
    const QString wide = picture("wide.png", 40, 20);
    set(S("КРПланЧертеж"), wide);
    printing::OfficeDrawingDocument pictures;
    printing::RecordingPage page;
    QString suffix;
    // A frame of width 0 inserts nothing.
    printing::InsertPictureIntoWriterDocument(pictures, page, doc(), plan, 1, suffix, {0, 0, 0, 100}, nullptr);
    EXPECT_TRUE(page.shapes.empty());
    EXPECT_EQ(window.statuses.value(window.statuses.size() - 1), S("Размеры рамки должны быть больше 0."));
    printing::InsertPictureIntoWriterDocument(pictures, page, doc(), plan, 1, suffix, {10, 10, 100, 100}, nullptr);
    EXPECT_EQ(suffix, S("Чертеж"));
    ASSERT_EQ(page.shapes.size(), 1u);
    EXPECT_EQ(page.shapes[0].Position, printing::MakePoint(10, 35));
    EXPECT_EQ(page.shapes[0].Size, printing::MakeSize(100, 50));
    EXPECT_EQ(page.shapes[0].LayerName, S("Heaven"));
    // Word: fitted, behind the text, the margins subtracted; stretched over the frame.
    printing::RecordingPage word;
    printing::WordPage wp{word, 5, 7};
    printing::InsertPictureIntoWordDocument(pictures, wp, doc(), plan, 1, suffix, {10, 10, 100, 100}, false);
    printing::InsertPictureIntoWordDocument(pictures, wp, doc(), plan, 1, suffix, {10, 10, 100, 100}, true);
    ASSERT_EQ(word.shapes.size(), 2u);
    EXPECT_EQ(word.shapes[0].Position, printing::MakePoint(5, 28));
    EXPECT_EQ(word.shapes[0].Size, printing::MakeSize(100, 50));
    EXPECT_EQ(word.shapes[0].LayerName, S("Hell"));
    EXPECT_EQ(word.shapes[1].Position, printing::MakePoint(10, 10));
    EXPECT_EQ(word.shapes[1].Size, printing::MakeSize(100, 100));
    // A bare name is read in "Растры".
    QDir().mkpath(printing::rasterFolder());
    ASSERT_TRUE(QFile::copy(wide, printing::rasterFolder() + S("/plan.png"))
                || QFile::exists(printing::rasterFolder() + S("/plan.png")));
    set(S("КРПланЧертеж"), S("plan.png"));
    EXPECT_EQ(printing::sectionPicturePath(doc(), plan, 1, suffix, {0, 0, 1, 1}),
              printing::rasterFolder() + S("/plan.png"));
    // Not a picture: the format is refused in Word.
    const QString bad = test::freshFolder(QStringLiteral("bad-picture")) + S("/plan.wmf");
    ASSERT_TRUE(test::writeFile(bad, QByteArray("no picture")));
    set(S("КРПланЧертеж"), bad);
    test::prompts().answer(Answer::Ok);
    printing::InsertPictureIntoWordDocument(pictures, wp, doc(), plan, 1, suffix, {10, 10, 100, 100}, false);
    EXPECT_EQ(word.shapes.size(), 2u);
    ASSERT_EQ(test::prompts().shown().size(), 1u);
    EXPECT_TRUE(test::prompts().shown()[0].text.startsWith(
        S("Произошла ошибка вставки изображения в документ из файла: ") + bad
        + S(". Возможно, такой формат изображения не поддерживается: WMF. Ошибка: ")));
    EXPECT_EQ(window.statuses.last(), S("Неверный формат файла изображения."));
}

// "Обзор..." of the picture field: a file in "Растры" is kept by its bare name, another by its
// path; a second choice asks first; a file that is gone is refused.
TEST_F(PlanPrinting, BrowseSectionImage)
{
    QDir().mkpath(printing::rasterFolder());
    const QString inRasters = printing::rasterFolder() + S("/скан.png");
    QImage(2, 2, QImage::Format_RGB32).save(inRasters);
    const QString elsewhere = picture("other.png", 2, 2);
    const int code = doc().definitions().НомерЗакладки(S("КРПланЧертеж"));
    QString remembered;

    test::prompts().answerOpenFiles({inRasters});
    printing::BrowseSectionImage(doc(), code, QString(), test::prompts(), remembered);
    EXPECT_EQ(get(S("КРПланЧертеж")), S("скан.png"));
    EXPECT_EQ(window.statuses.last(), S("Файл изображения успешно выбран."));
    const platform::FileRequest& request = test::prompts().shown().back().file;
    EXPECT_EQ(request.title, S("Вставить изображение"));
    EXPECT_EQ(request.startFolder, printing::rasterFolder());
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_EQ(request.filters.size(), 10);
    EXPECT_EQ(remembered, printing::rasterFolder());

    // The second time: the replace question; No keeps the field.
    test::prompts().clear();
    test::prompts().answer(Answer::No);
    printing::BrowseSectionImage(doc(), code, QString(), test::prompts(), remembered);
    ASSERT_EQ(test::prompts().shown().size(), 1u);
    EXPECT_EQ(test::prompts().shown()[0].text,
              S("В этот раздел уже было вставлено растровое изображение (картинка). Удалить ранее выбранное "
                "изображение и выбрать другой файл?"));
    EXPECT_EQ(test::prompts().shown()[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(get(S("КРПланЧертеж")), S("скан.png"));

    test::prompts().clear();
    test::prompts().answer(Answer::Yes).answerOpenFiles({elsewhere});
    printing::BrowseSectionImage(doc(), code, QString(), test::prompts(), remembered);
    EXPECT_EQ(get(S("КРПланЧертеж")), elsewhere);
    EXPECT_EQ(test::prompts().shown().back().file.fileName, S("скан.png"));

    // The "pdf" kind's filters; a file that is not there; cancelled.
    test::prompts().clear();
    set(S("КРПланЧертеж"), QString());
    test::prompts().answerOpenFiles({elsewhere + S(".gone")}).answer(Answer::Ok);
    printing::BrowseSectionImage(doc(), code, S("pdf"), test::prompts(), remembered);
    EXPECT_EQ(test::prompts().shown()[0].file.filters,
              (QStringList{S("Все файлы (*.*)"), S("Изображения pdf (*.pdf)")}));
    EXPECT_EQ(test::prompts().shown()[1].text, S("Файл не существует."));
    EXPECT_EQ(get(S("КРПланЧертеж")), QString());
    test::prompts().clear();
    test::prompts().answerOpenFiles({});
    printing::BrowseSectionImage(doc(), code, QString(), test::prompts(), remembered);
    EXPECT_EQ(window.statuses.last(), S("Изображение не вставлено."));
}

// The Writer print of a plan through the program's own template holds the drawing.
TEST_F(PlanPrinting, WriterPrintHoldsThePlan)
{
    points({{S("1"), S("1"), S("0"), S("0"), S("окружн."), S("черный"), S("0,3")},
            {S("1"), S("2"), S("10"), S("10"), S("квадрат 2 мм")}},
           S("200"));
    const QString folder = test::freshFolder(QStringLiteral("plan-documents"));
    const printing::PrintOutcome out =
        printing::printCopies(doc(), PrintApplication::Writer, {{plan, 1}}, S("Дом"), folder);
    ASSERT_EQ(out.written.size(), 1);
    const std::optional<QByteArray> bytes = platform::Files().readBytes(out.written[0]);
    ASSERT_TRUE(bytes.has_value());
    std::optional<printing::OdfDocument> d = printing::OdfDocument::fromBytes(*bytes);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(all(*d, "ellipse").size(), 1);
    EXPECT_EQ(all(*d, "rect").size(), 1);
    EXPECT_EQ(all(*d, "line").size(), 1);
}

} // namespace

namespace {

// A page of every symbol and line style and two pictures in the frame of the program's own
// template; KVX_PLAN_SAMPLE names a file to keep it in (to convert and look at).
TEST_F(PlanPrinting, EverySymbolStyleAndTwoPictures)
{
    const std::optional<QByteArray> bytes = platform::Files().readBytes(S(":/print-templates/План2017.ott"));
    ASSERT_TRUE(bytes.has_value());
    std::optional<printing::OdfDocument> d = printing::OdfDocument::fromBytes(*bytes);
    ASSERT_TRUE(d.has_value());
    printing::OfficeDrawingDocument pictures;
    printing::RecordingPage page;
    const QStringList symbols{S("окружн."),
                              S("окружн. зал."),
                              S("квадрат 2 мм"),
                              S("кв.зал. 2 мм"),
                              S("квадрат 3 мм"),
                              S("кв.зал. 3 мм"),
                              S("точка"),
                              S("станция"),
                              S("квадрат пол."),
                              S("треуг. вверх"),
                              S("треуг. вниз"),
                              S("окружн. зал. 3 мм"),
                              S("окружн. зал. 1 мм"),
                              S("треуг. 3 мм с точкой"),
                              S("квадр. 2 мм с точкой"),
                              S("окруж. 1 мм с точкой"),
                              S("треуг. зал. вверх")};
    for (int i = 0; i < symbols.size(); ++i) {
        const double x = 1000 + (i % 6) * 2800, y = 1000 + (i / 6) * 1500;
        printing::PointOO(pictures, page, x, y, symbols[i], S("красный"), 0, &page);
        printing::TextOO(pictures, page, printing::MakePoint(x - 1300, y + 300), printing::MakeSize(2600, 500),
                         symbols[i], S("черный"), 3, false, false, 6, 0, &page);
    }
    const QStringList styles{S("сплошная"),       S("пунктирная"),    S("длин.пунктир"), S("шир.пунктир"),
                             S("пунктир 1 т."),   S("пунктир 2 т."),  S("двойная"),      S("дв.пунктир"),
                             S("стрелка вправо"), S("стрелка влево"), S("0,5")};
    for (int i = 0; i < styles.size(); ++i) {
        const double y = 6000 + i * 900;
        printing::LineOO(pictures, page, 1000, y, 9000, y - (i % 3) * 300, styles[i], S("синий"), true, 7, 10.5 + i,
                         &page);
        printing::TextOO(pictures, page, printing::MakePoint(9500, y - 250), printing::MakeSize(5000, 500), styles[i],
                         S("черный"), 0, i % 2 == 1, i % 3 == 1, 7, 0, &page);
    }
    printing::LineOO(pictures, page, 12000, 16000, 16000, 12000, S("сплошная"), S("зеленый"), true, 7, 5.66, &page);
    const QString wide = picture("wide.png", 40, 20);
    QImage tall(20, 40, QImage::Format_RGB32);
    tall.fill(Qt::darkRed);
    const QString tallPath = test::freshFolder(QStringLiteral("tall")) + S("/tall.png");
    ASSERT_TRUE(tall.save(tallPath));
    printing::PictureOO(pictures, page, printing::MakePoint(1000, 16500), printing::MakeSize(4000, 2000),
                        QUrl::fromLocalFile(wide).toString(), &page);
    printing::PictureOO(pictures, page, printing::MakePoint(6000, 16500), printing::MakeSize(1500, 3000),
                        QUrl::fromLocalFile(tallPath).toString(), &page);

    platform::XmlNode textBox;
    for (const printing::TemplateFrame& f : printing::templateFrames(*d, PrintApplication::Writer))
        if (printing::marksDrawing(f.text, S("План"), printing::frameMarkers(6)))
            textBox = f.node.firstChildElement(S("draw:text-box"));
    ASSERT_FALSE(textBox.isNull());
    printing::OdfShapeWriter writer(*d);
    writer.appendShapes(textBox.parent().parent(), page.shapes, {});
    writer.finish(pictures);
    const QByteArray odt = d->toBytes();
    std::optional<printing::OdfDocument> back = printing::OdfDocument::fromBytes(odt);
    ASSERT_TRUE(back.has_value());
    const QList<platform::XmlNode> images = all(*back, "image");
    ASSERT_EQ(images.size(), 2);
    EXPECT_NE(images[0].attributeByLocalName(S("href")), images[1].attributeByLocalName(S("href")));
    EXPECT_NE(back->part(S("Pictures/DBGif.png")), back->part(S("Pictures/DBGif2.png")));
    EXPECT_EQ(all(*back, "polygon").size(), 5);
    const QString styles_ = back->styles().toString();
    EXPECT_TRUE(styles_.contains(S("draw:marker")));
    EXPECT_EQ(styles_.count(S("<draw:stroke-dash ")), 5);
    if (const QString keep = qEnvironmentVariable("KVX_PLAN_SAMPLE"); !keep.isEmpty())
        test::writeFile(keep, odt);
}

} // namespace

namespace {

// A shape as one line: kind, place and size (0.01 mm), line, fill and text.
QString shapeLine(const printing::OfficeShape& s)
{
    const auto n = [](double v) { return QString::number(v, 'f', 2); };
    const char* const kinds[] = {"line", "ellipse", "rect", "polygon", "graphic", "text"};
    QString out = QString::fromUtf8(kinds[int(s.kind)]) + u' ' + n(s.Position.X) + u',' + n(s.Position.Y) + u' '
                  + n(s.Size.Width) + u'x' + n(s.Size.Height);
    if (s.LineStyle)
        out += S(" ls") + QString::number(*s.LineStyle);
    if (s.LineWidth)
        out += S(" w") + n(*s.LineWidth);
    if (s.Dash)
        out += S(" dash") + QString::number(s.Dash->Dots) + u'/' + QString::number(s.Dash->DotLen) + u'/'
               + QString::number(s.Dash->Dashes) + u'/' + QString::number(s.Dash->DashLen) + u'/'
               + QString::number(s.Dash->Distance);
    if (!s.LineStartName.isEmpty() || !s.LineEndName.isEmpty())
        out += S(" arrow") + s.LineStartName + u'/' + s.LineEndName;
    if (s.LineColor)
        out += S(" c") + QString::number(*s.LineColor, 16);
    if (s.FillStyle)
        out += S(" fill") + QString::number(*s.FillStyle) + u'/' + QString::number(s.FillColor.value_or(0), 16);
    if (s.kind == printing::ShapeKind::PolyPolygon)
        for (const printing::OfficePoint& p : s.PolyPolygon)
            out += u' ' + n(p.X) + u',' + n(p.Y);
    if (s.kind == printing::ShapeKind::Text)
        out += S(" \"") + s.String + S("\" c") + QString::number(s.CharColor, 16) + S(" i")
               + QString::number(s.CharPosture) + S(" u") + QString::number(s.CharUnderline) + S(" r")
               + QString::number(s.RotateAngle.value_or(0));
    if (s.inText)
        out += S(" in");
    return out;
}

// Every shape of a small plan in the order it is drawn: the lines with their lengths, the
// contours with their labels (none for a contour of one point, the short number of a cadastral
// one), then each point's symbol, radius circle and label.
TEST(PlanShapes, EveryShapeInItsOrder)
{
    using test::at;
    drawing::PointArray points = {at(0, 0, "1", "станция"),
                                  at(10, 0, "1", "окружн. 2"),
                                  at(10, 10, "1", "треуг. 3 мм с точкой"),
                                  at(5, 20, "2", "нет"),
                                  at(0, 30, "77:01:0001001:5", "кв.зал. 2 мм"),
                                  at(10, 30, "77:01:0001001:5")};
    const char* const designations[] = {"1", " 2 ", "3", "4", "", "н6"};
    const char* const styles[] = {"двойная", "стрелка вправо", "сплошная", "пунктирная", "0,5", ""};
    for (size_t i = 0; i < points.size(); ++i) {
        points[i].Designation = S(designations[i]);
        points[i].LineStyle = S(styles[i]);
        points[i].LineColour = S("синий");
        points[i].SymbolColour = S("красный");
        points[i].LabelItalic = i == 1;
        points[i].LabelUnderline = i == 2;
    }
    drawing::LineArray lines = {test::line(0, 0, 10, 30), test::line(5, 20, 0, 30), test::line(10, 0, 10, 10)};
    lines[0].LineStyle = S("дв.пунктир");
    lines[0].LabelLength = true;
    lines[1].LineStyle = S("нет");
    lines[1].LabelLength = true;
    lines[2].LineStyle = S("шир.пунктир");
    for (drawing::LineRecord& l : lines)
        l.LineColour = S("зеленый");

    printing::RecordingPage page;
    printing::OfficeDrawingDocument pictures;
    printing::drawPlan(pictures, page, points, lines, {0, 10, 0, 30, 200, true}, &page);
    QStringList seen;
    for (const printing::OfficeShape& s : page.shapes)
        seen << shapeLine(s);
    const QStringList expected{
        // The lines: a double dotted one with its length, a length alone, a wide dotted one.
        S("line 0.00,0.00 15000.00x-5000.00 ls0 w100.00 cff00 in"),
        S("line 15.81,47.43 15000.00x-5000.00 ls2 w20.00 dash1/111/0/0/56 cff00 in"),
        S("line -15.81,-47.43 15000.00x-5000.00 ls2 w20.00 dash1/111/0/0/56 cff00 in"),
        S("text 6500.00,2100.00 2000.00x1000.00 \"31,62\" cff00 i0 u0 r1843 in"),
        S("text 11500.00,3350.00 2000.00x1000.00 \"11,18\" cff00 i0 u0 r-2657 in"),
        S("line 0.00,0.00 5000.00x0.00 ls2 w80.00 dash1/389/0/0/139 cff00 in"),
        // Contour "1" of three points, "2" of one (no label), the cadastral one shortened.
        S("line 0.00,0.00 0.00x-5000.00 ls0 w100.00 c7f in"),
        S("line 50.00,0.00 0.00x-5000.00 ls1 w20.00 c7f in"),
        S("line -50.00,0.00 0.00x-5000.00 ls1 w20.00 c7f in"),
        S("line 0.00,0.00 5000.00x0.00 ls1 w20.00 arrow/Arrow c7f in"),
        S("text 500.00,2200.00 4000.00x600.00 \"1\" c0 i0 u0 r0 in"),
        S("line 15000.00,0.00 0.00x-5000.00 ls1 w50.00 c7f in"),
        S("text 13000.00,2200.00 4000.00x600.00 \":5\" c0 i0 u0 r0 in"),
        // The points: symbol, radius circle, label; "нет" and an empty designation draw nothing.
        S("line -250.00,5000.00 500.00x0.00 ls1 w20.00 cff0000 in"),
        S("line 0.00,4750.00 0.00x500.00 ls1 w20.00 cff0000 in"),
        S("ellipse -150.00,4850.00 300.00x300.00 ls1 w20.00 cff0000 fill1/ffffff in"),
        S("ellipse -30.00,4970.00 60.00x60.00 ls1 w20.00 cff0000 fill1/ff0000 in"),
        S("text 150.00,4500.00 3000.00x500.00 \"1\" cff0000 i0 u0 r0 in"),
        S("ellipse -75.00,-75.00 150.00x150.00 ls1 w20.00 cff0000 fill0/ff0000 in"),
        S("ellipse -1000.00,-1000.00 2000.00x2000.00 ls1 w20.00 cff0000 fill0/ff0000 in"),
        S("text 150.00,-500.00 3000.00x500.00 \"2\" cff0000 i2 u0 r0 in"),
        S("ellipse 4985.00,-15.00 30.00x30.00 ls1 w20.00 cff0000 fill1/ff0000 in"),
        S("polygon 4850.00,-150.00 300.00x300.00 ls1 w20.00 cff0000 fill0/0 5000.00,-150.00 5150.00,150.00 "
          "4850.00,150.00 in"),
        S("text 5150.00,-500.00 3000.00x500.00 \"3\" cff0000 i0 u1 r0 in"),
        S("text 10150.00,2000.00 3000.00x500.00 \"4\" cff0000 i0 u0 r0 in"),
        S("rect 14900.00,4900.00 200.00x200.00 ls1 w20.00 cff0000 fill1/ff0000 in"),
        S("text 15150.00,-500.00 3000.00x500.00 \"н6\" cff0000 i0 u0 r0 in"),
    };
    EXPECT_EQ(seen, expected) << seen.join(u'\n').toStdString();
}

} // namespace

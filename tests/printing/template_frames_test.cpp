// The text frames of a template as Word, Writer and Excel read them, the drawing frame marked
// "Чертеж" among them, lengths in every ODF unit, the active sheet, and template files: Writer's
// read as they are, Word's and Excel's converted, with what is said when that cannot be done.

#include "printing/template_frames.h"

#include "frame_fixture.h"
#include "support/office_files.h"
#include "support/test_env.h"

#include <QFile>

using namespace kvx;
using kvx::test::S;
using printing::FrameSize;
using printing::PrintApplication;

namespace {

// The tests build small OpenDocument templates in memory and check which text frames count as the
// drawing frame and what size comes out. Most go through measured(), which parses the bytes,
// collects the frames as one application sees them and picks those marked for a section; the
// TemplateFiles tests read files from disk through readDrawingFrame() instead. Writer sizes are in
// hundredths of a millimetre, Word and Excel sizes in points, so only the latter are compared
// through PointsPerMm. The KVX_SOFFICE variable names the LibreOffice program and is shared by the
// whole process, so a test that sets it must not leave it behind.
constexpr double PointsPerMm = 72 / 25.4;

// A width and height of 0 mean that no marked frame was found. The defaults, "План" in version 6,
// are a section that has a marker, so most cases need to give only the bytes and the application.
FrameSize measured(const QByteArray& bytes, PrintApplication app, const QString& key = S("План"), int version = 6)
{
    const std::optional<printing::OdfDocument> d = printing::OdfDocument::fromBytes(bytes);
    // EXPECT and an early return, because the ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(d.has_value());
    if (!d)
        return {};
    return printing::drawingFrameSize(printing::templateFrames(*d, app), app, key, printing::frameMarkers(version));
}

QString shape(const char* kind, const QString& inner)
{
    // Both %1 take the kind. The two-argument arg() replaces in one pass, so a percent sign inside
    // the inner XML is left alone.
    return QStringLiteral("<draw:%1 svg:width=\"10cm\" svg:height=\"10cm\">%2</draw:%1>")
        .arg(QString::fromUtf8(kind), inner);
}

// The marker has to begin the frame's text, in any letter case and after leading spaces, and more
// text may follow it: "  чертеж плана  " counts, "Текст Чертеж" and the shortened "Черте" do not.
TEST(TemplateFrames, WhatCountsAsTheDrawingFrame)
{
    const QString box = S("<draw:enhanced-geometry svg:viewBox=\"0 0 21600 21600\" draw:type=\"mso-spt202\"/>");
    struct Case {
        QString shapes;
        PrintApplication app;
        bool marked;
    } cases[] = {
        {test::textFrame({S("Чертеж")}, S("10cm"), S("10cm")), PrintApplication::Writer, true},
        {test::textFrame({S("  чертеж плана  ")}, S("10cm"), S("10cm")), PrintApplication::Word, true},
        {test::textFrame({S("ЧЕРТЕЖ плана"), S("вторая строка")}, S("10cm"), S("10cm")), PrintApplication::Writer,
         true},
        {test::textFrame({S("Текст Чертеж")}, S("10cm"), S("10cm")), PrintApplication::Writer, false},
        {test::textFrame({S("Черте")}, S("10cm"), S("10cm")), PrintApplication::Word, false},
        // Word reads a frame's paragraphs without their breaks; Writer keeps them, and trims spaces only.
        {test::textFrame({QString(), S("Чертеж")}, S("10cm"), S("10cm")), PrintApplication::Word, true},
        {test::textFrame({QString(), S("Чертеж")}, S("10cm"), S("10cm")), PrintApplication::Writer, false},
        {test::textFrame({S("<text:tab/>Чертеж")}, S("10cm"), S("10cm")), PrintApplication::Writer, false},
        {test::textFrame({S("<text:s/>Чер<text:span>теж</text:span>")}, S("10cm"), S("10cm")), PrintApplication::Word,
         true},
        // Shapes holding text, as a word processor brings a text box back.
        {shape("custom-shape", S("<text:p>Чертеж</text:p>") + box), PrintApplication::Word, true},
        {shape("rect", S("<text:p>Чертеж</text:p>")), PrintApplication::Writer, true},
        // A picture, a shape without text and the members of a group are no text frames.
        {S("<draw:frame svg:width=\"10cm\" "
           "svg:height=\"10cm\"><svg:title>Чертеж</svg:title><draw:image/></draw:frame>"),
         PrintApplication::Writer, false},
        {shape("custom-shape", S("<svg:desc>Чертеж</svg:desc>") + box), PrintApplication::Word, false},
        {S("<draw:g>") + test::textFrame({S("Чертеж")}, S("10cm"), S("10cm")) + S("</draw:g>"),
         PrintApplication::Writer, false},
        // A frame inside a frame's text is one of its own.
        {test::textFrame({S("Схема") + test::textFrame({S("Чертеж")}, S("10cm"), S("10cm"))}, S("20cm"), S("20cm")),
         PrintApplication::Writer, true},
    };
    // Every shape in the table has a positive size, so a width of 0 can only mean that nothing was
    // marked. The shape's XML is printed to tell which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(measured(test::framesTemplate(c.shapes), c.app).width > 0, c.marked) << c.shapes.toStdString();

    // Excel: a text box's text, else its alternative text.
    struct SheetCase {
        // The alternative text, title or description, counts only while the box has no text of its
        // own: with an empty paragraph "Чертеж А2" in the description marks the box, with
        // "Легенда" as its text the description no longer does.
        QString shapes;
        bool marked;
    } sheetCases[] = {
        {shape("custom-shape", S("<text:p><text:span>Чертеж</text:span></text:p>") + box), true},
        {shape("custom-shape", S("<svg:title>Т</svg:title><svg:desc>Чертеж А2</svg:desc><text:p/>") + box), true},
        {shape("custom-shape", S("<svg:title>Чертеж</svg:title><text:p/>") + box), true},
        {shape("custom-shape", S("<svg:desc>Чертеж</svg:desc><text:p>Легенда</text:p>") + box), false},
        {test::textFrame({S("Текст Чертеж")}, S("10cm"), S("10cm")), false},
    };
    for (const SheetCase& c : sheetCases)
        EXPECT_EQ(measured(test::sheetsTemplate({{S("Лист1"), c.shapes}}), PrintApplication::Excel).width > 0, c.marked)
            << c.shapes.toStdString();
}

// Width and height are minimised separately, so the result may belong to no single frame: 100 x 80
// mm and 120 x 60 mm give 100 x 60.
TEST(TemplateFrames, SmallestWidthAndHeightOfTheMarkedFrames)
{
    // The third frame is the smallest but does not begin with the marker. If it were counted, both
    // results would drop to 50 mm.
    const QByteArray t = test::framesTemplate(test::textFrame({S("Чертеж")}, S("10cm"), S("80mm"))
                                              + test::textFrame({S("ЧЕРТЕЖ плана"), S("М 1:500")}, S("120mm"), S("6cm"))
                                              + test::textFrame({S("Текст Чертеж")}, S("5cm"), S("5cm")));
    const FrameSize writer = measured(t, PrintApplication::Writer);
    EXPECT_DOUBLE_EQ(writer.width, 10000);
    EXPECT_DOUBLE_EQ(writer.height, 6000);
    const FrameSize word = measured(t, PrintApplication::Word);
    // 100 mm is about 283.46 points and 60 mm about 170.08. The tolerance covers rounding in the
    // conversion.
    EXPECT_NEAR(word.width, 100 * PointsPerMm, 1e-9);
    EXPECT_NEAR(word.height, 60 * PointsPerMm, 1e-9);
    // The markers by version: "Построения" has its frame in version 06 only, other sections none.
    EXPECT_DOUBLE_EQ(measured(t, PrintApplication::Writer, S("Построения")).height, 6000);
    EXPECT_DOUBLE_EQ(measured(t, PrintApplication::Writer, S("Построения"), 3).height, 0);
    // Version 3 still has a marker for "План", so the 0 above comes from the section and not from
    // the version as a whole.
    EXPECT_DOUBLE_EQ(measured(t, PrintApplication::Writer, S("План"), 3).width, 10000);
    EXPECT_DOUBLE_EQ(measured(t, PrintApplication::Writer, S("Характеристики")).width, 0);
    // No frame at all.
    EXPECT_DOUBLE_EQ(
        measured(test::framesTemplate(test::textFrame({S("Примечание")}, S("5cm"), S("5cm"))), PrintApplication::Writer)
            .width,
        0);
}

// A length is an unsigned or "+" decimal number and a known unit, in any letter case and with
// spaces around it. Zero is a length; a negative number, an exponent, a missing unit and a
// relative unit are not. "5 min" is there because it ends in "in" without being inches.
TEST(TemplateFrames, LengthsInEveryUnit)
{
    struct Case {
        const char* text;
        double mm100; // -1: no length
    } cases[] = {
        {"17cm", 17000}, {"170mm", 17000},  {"6.6925in", 16998.95},
        {"1inch", 2540}, {"72pt", 2540},    {"6pc", 2540},
        {"96px", 2540},  {" 1.5CM ", 1500}, {"+2cm", 2000},
        {".5mm", 50},    {"0cm", 0},        {"17", -1},
        {"-5cm", -1},    {"1e3cm", -1},     {"cm", -1},
        {"1.2.3cm", -1}, {"17em", -1},      {"10%", -1},
        {"", -1},        {"5 min", -1},
    };
    for (const Case& c : cases) {
        const std::optional<double> v = printing::odfLength(QString::fromUtf8(c.text));
        // The -1 serves twice: in the table it asks for no value, and in value_or() it makes a
        // missing value fail a row that expects a length, "0cm" included.
        if (c.mm100 < 0)
            EXPECT_FALSE(v.has_value()) << c.text;
        else
            EXPECT_NEAR(v.value_or(-1), c.mm100, 1e-9) << c.text;
    }
    // A frame whose size is no length measures 0.
    EXPECT_DOUBLE_EQ(
        measured(test::framesTemplate(test::textFrame({S("Чертеж")}, S("17em"), S("5cm"))), PrintApplication::Writer)
            .width,
        0);
}

TEST(TemplateFrames, TheSheetTheWorkbookWasLeftOn)
{
    // The two widths differ so that the result tells which sheet was read. The active one is the
    // wider: were both sheets read, the smallest width would be 30 and not 100.
    const QList<std::pair<QString, QString>> sheets{{S("Первый"), test::drawingFrame(30)},
                                                    {S("Второй"), test::drawingFrame(100)}};
    EXPECT_NEAR(measured(test::sheetsTemplate(sheets, S("Второй")), PrintApplication::Excel).width, 100 * PointsPerMm,
                1e-9);
    // With no active sheet recorded, or with a name that no sheet has, the first sheet is read.
    EXPECT_NEAR(measured(test::sheetsTemplate(sheets), PrintApplication::Excel).width, 30 * PointsPerMm, 1e-9);
    EXPECT_NEAR(measured(test::sheetsTemplate(sheets, S("Нет такого")), PrintApplication::Excel).width,
                30 * PointsPerMm, 1e-9);
}

class TemplateFiles : public testing::Test {
protected:
    QString folder;
    void SetUp() override { folder = test::freshFolder(QStringLiteral("frames")); }
    // Runs after a failed assertion too, so the next test never inherits a program path into a
    // folder of this one.
    void TearDown() override { qunsetenv("KVX_SOFFICE"); }

    // Returns the path even when writing failed. The failure is recorded here, and the test goes
    // on.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder + u'/' + name;
        EXPECT_TRUE(test::writeFile(path, bytes));
        return path;
    }
    printing::FrameReading read(const QString& path, PrintApplication app)
    {
        return printing::readDrawingFrame(path, app, S("План"), printing::frameMarkers(6));
    }
};

// The order matters: the variable first names a program that does not exist, which the Writer
// cases must not notice and the Word and Excel cases must report, and then a script that starts
// and fails.
TEST_F(TemplateFiles, WritersReadAsTheyAreOthersConverted)
{
    const QByteArray odf = test::framesTemplate(test::textFrame({S("Чертеж")}, S("18cm"), S("12cm")));
    const printing::FrameReading ott = read(file(S("План.ott"), odf), PrintApplication::Writer);
    EXPECT_DOUBLE_EQ(ott.size.width, 18000);
    EXPECT_DOUBLE_EQ(ott.size.height, 12000);
    EXPECT_TRUE(ott.failure.isEmpty());

    // Nothing that reads as a frame, and nothing said: a damaged template, a missing one, a Word
    // document under Writer's name.
    qputenv("KVX_SOFFICE", (folder + S("/нет")).toLocal8Bit());
    // An unreadable Writer template gives an empty failure although no converter can be started,
    // which shows that conversion is not even tried for Writer.
    for (const QString& path : {file(S("Битый.ott"), QByteArray("PK\x03\x04 damaged")), folder + S("/Нет.ott"),
                                file(S("Документ.ott"), QByteArray("\xD0\xCF\x11\xE0 a Word file"))}) {
        const printing::FrameReading r = read(path, PrintApplication::Writer);
        EXPECT_EQ(r.size.width, 0) << path.toStdString();
        EXPECT_TRUE(r.failure.isEmpty()) << r.failure.toStdString();
    }
    // A Word template that is OpenDocument already needs no converting.
    EXPECT_NEAR(read(file(S("План.dot"), odf), PrintApplication::Word).size.height, 120 * PointsPerMm, 1e-9);

    // Without LibreOffice, or when it fails: said, and no frame.
    const QString dot = file(S("Word.dot"), QByteArray("\xD0\xCF\x11\xE0 a Word template"));
    // The space after \xE0 is needed: a hex escape takes in all the hex digits that follow, and
    // the "a" is one.
    const QString xlt = file(S("Excel.xlt"), QByteArray("\xD0\xCF\x11\xE0 an Excel template"));
    EXPECT_EQ(read(dot, PrintApplication::Word).failure,
              S("Для расчета масштаба по шаблону Microsoft Word (*.dot) нужна программа LibreOffice Writer. Установите "
                "пакет libreoffice-writer-nogui и повторите расчет."));
    // The message depends on the application: Word asks for the Writer package, Excel for the Calc
    // one.
    EXPECT_EQ(read(xlt, PrintApplication::Excel).failure,
              S("Для расчета масштаба по шаблону Microsoft Excel (*.xlt) нужна программа LibreOffice Calc. Установите "
                "пакет libreoffice-calc-nogui и повторите расчет."));
    const QString failing = file(S("soffice"), "#!/bin/sh\nexit 1\n");
    // Without the execute permission the script could not be started, and the case would no longer
    // be that of a program that runs and returns an error.
    QFile::setPermissions(failing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Replaces the missing program within the same test, so the variable has to be looked up again
    // for this read.
    qputenv("KVX_SOFFICE", failing.toLocal8Bit());
    const printing::FrameReading notConverted = read(dot, PrintApplication::Word);
    EXPECT_EQ(notConverted.failure,
              S("Не удалось преобразовать файл шаблона: ") + dot + S(". Ошибка: LibreOffice завершился с ошибкой"));
    EXPECT_EQ(notConverted.size.width, 0);
}

// A round trip: OpenDocument templates are saved as .dot and .xlt by LibreOffice itself, then read
// back like a user's files.
TEST_F(TemplateFiles, WordAndExcelTemplatesMadeByLibreOffice)
{
    KVX_REQUIRE_LIBREOFFICE();
    // Both applications get the same frames, with 100 mm as the smallest marked width and 60 mm as
    // the smallest marked height, each from a different frame.
    const QString frames = test::textFrame({S("Чертеж")}, S("10cm"), S("80mm"))
                           + test::textFrame({S("ЧЕРТЕЖ плана"), S("М 1:500")}, S("120mm"), S("6cm"))
                           + test::textFrame({S("Текст Чертеж")}, S("5cm"), S("5cm"));
    const platform::OfficeConversion dot =
        platform::OfficeDocuments::convert({file(S("w.ott"), test::framesTemplate(frames))}, S("dot"), 120000);
    const platform::OfficeConversion xlt = platform::OfficeDocuments::convert(
        {file(S("s.ots"), test::sheetsTemplate({{S("Лист1"), frames}}))}, S("xlt"), 120000);
    // These must be ASSERTs, since the outputs are dereferenced below. value(0) gives an empty
    // element when the list is empty, where [0] would be out of range.
    ASSERT_TRUE(dot.ran() && dot.outputs.value(0)) << dot.failure.toStdString();
    ASSERT_TRUE(xlt.ran() && xlt.outputs.value(0)) << xlt.failure.toStdString();
    struct Case {
        QString path;
        PrintApplication app;
    } cases[] = {{file(S("Шаблон.dot"), *dot.outputs[0]), PrintApplication::Word},
                 {file(S("Шаблон.xlt"), *xlt.outputs[0]), PrintApplication::Excel}};
    for (const Case& c : cases) {
        const printing::FrameReading r = read(c.path, c.app);
        EXPECT_TRUE(r.failure.isEmpty()) << r.failure.toStdString();
        // Word and Excel keep sizes to a fraction of a millimetre.
        EXPECT_NEAR(r.size.width, 100 * PointsPerMm, 0.5) << c.path.toStdString();
        // The height comes from the second frame and the width from the first, so both must
        // survive the conversion with their text.
        EXPECT_NEAR(r.size.height, 60 * PointsPerMm, 0.5) << c.path.toStdString();
    }
}

} // namespace

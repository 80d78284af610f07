// Calculate on the scale field of a drawing section: the template that prints the copy (the
// question when its kind is not named, the standard names by version and answer), the extent of
// the points and the registered raster, the frame measured, two significant digits upwards, and
// every refusal with the field left as it was.

#include "printing/drawing_scale.h"

#include "calculation/calculation_fixture.h"
#include "document/raster_record.h"
#include "frame_fixture.h"
#include "printing/printed_documents.h"

#include <QDir>

using namespace kvx;
using kvx::test::S;
using platform::Answer;
using platform::MessageIcon;

namespace {

TEST(DrawingScaleRounding, TwoSignificantDigitsUpwards)
{
    const std::pair<double, double> cases[] = {{87.3, 88},   {143.2, 150}, {1000, 1000},   {1001, 1100}, {0.4, 1},
                                               {99.01, 100}, {100, 100},   {12345, 13000}, {5, 5},       {340, 340}};
    for (const auto& [s, scale] : cases)
        EXPECT_EQ(printing::twoSignificantDigitsUp(s), scale) << s;
    // The Y extent across the width, the X extent along the height; the larger denominator.
    EXPECT_NEAR(printing::rawScaleDenominator(30, 60, 18000, 12000, 100000), 60 / 0.18, 1e-9);
    EXPECT_NEAR(printing::rawScaleDenominator(60, 60, 18000, 12000, 100000), 60 / 0.12, 1e-9);
    EXPECT_EQ(printing::twoSignificantDigitsUp(
                  printing::rawScaleDenominator(30, 60, 180 * 72 / 25.4, 120 * 72 / 25.4, 72 / 2.54 * 100)),
              340);
}

const QString NotCalculated = S("Масштаб не был рассчитан.");

// An outcome that is a scale rather than a message.
bool isScale(const QString& outcome)
{
    return !outcome.isEmpty() && outcome.front().isDigit();
}

class DrawingScale : public test::CalculationTest {
protected:
    QString folder;

    void SetUp() override
    {
        CalculationTest::SetUp();
        calculation::calculationServices().calculateDrawingScale = printing::CalculateDrawingScale;
        folder = printing::templatesFolder();
        document::RasterTable().clear();
    }
    void TearDown() override
    {
        document::RasterTable().clear();
        qunsetenv("KVX_SOFFICE");
        CalculationTest::TearDown();
    }

    // A project of the version with the section's copy 1, its template field and point rows
    // (X, Y and a symbol), and the templates folder holding just these files: a spreadsheet
    // for ".xlt", a text document for the rest, each with a square frame of that many mm.
    void prepare(int version, const QString& section, const QString& field, const QList<QStringList>& points,
                 const QList<std::pair<QString, int>>& files = {})
    {
        start(version);
        addCopy(section);
        const QString prefix = section == u"План" ? S("ЧУ") : S("ПУ");
        set(S("ШБ") + section, field);
        QList<QStringList> rows;
        for (int i = 0; i < points.size(); ++i)
            rows << (QStringList{QString(), QString::number(i + 1)} + points[i]);
        setRows(prefix + S("Точки"), rows);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const auto& [name, mm] : files)
            ASSERT_TRUE(
                test::writeFile(folder + u'/' + name, name.endsWith(S("xlt"), Qt::CaseInsensitive)
                                                          ? test::sheetsTemplate({{S("Лист1"), test::drawingFrame(mm)}})
                                                          : test::framesTemplate(test::drawingFrame(mm))));
        doc().setModified(false);
        window.statuses.clear();
    }
    // F9 on the section's scale field; the field's text afterwards.
    QString f9(const QString& section = S("План"))
    {
        const QString id = section == u"План" ? S("ЧУМасштаб") : S("ПУМасштаб");
        calculateOn(id);
        return get(id);
    }
    static QList<QStringList> xy(std::initializer_list<std::pair<const char*, const char*>> points)
    {
        QList<QStringList> rows;
        for (const auto& [x, y] : points)
            rows << QStringList{S(x), S(y)};
        return rows;
    }
    QString missingText(const QString& name) const
    {
        return S("Невозможно рассчитать масштаб, так как не найден файл шаблона: ") + folder + u'/' + name
               + S(". Проверьте имя файла шаблона, а также наличие файла в папке \"Шаблоны КВХ\" в папке программы "
                   "(либо в другой папке).");
    }
};

// X 0 ... 30 m and Y 0 ... 60 m: a square frame of w mm gives 60000 / w.
const std::initializer_list<std::pair<const char*, const char*>> Spread = {{"0", "0"}, {"30", "60"}};

TEST_F(DrawingScale, TheTemplateByVersionNameAndAnswer)
{
    const QString withDefault =
        S("Для шаблона какого приложения подсчитать масштаб?\rНажмите: \"Да\" - Microsoft Word, "
          "\"Нет\" - LibreOffice Writer,\r\"Отмена\" - Microsoft Excel (по умолчанию шаблон "
          "ЧертежА2.xlt).");
    const QString withoutDefault = S("Для шаблона какого приложения подсчитать масштаб?\rНажмите: \"Да\" - Microsoft "
                                     "Word, \"Нет\" - LibreOffice Writer,\r\"Отмена\" - Microsoft Excel.");
    struct Case {
        int version;
        const char* section;
        const char* field;
        Answer answer; // None: no question
        QList<std::pair<QString, int>> files;
        QString outcome; // the scale, or the message shown
    };
    const QString kindRefusal =
        S("Невозможно рассчитать масштаб, так как тип указанного файла шаблона не подходит для печати: DOC");
    const Case cases[] = {
        {6, "План", "", Answer::No, {{S("План2017.ott"), 100}, {S("План.ott"), 200}}, S("600")},
        {63, "План", "", Answer::No, {{S("План2017.ott"), 100}, {S("План.ott"), 200}}, S("600")},
        {3, "План", "", Answer::No, {{S("План2017.ott"), 100}, {S("План.ott"), 200}}, S("300")},
        // Excel's standard sheet, "2017" first in version 06.
        {6, "План", "", Answer::Cancel, {{S("ЧертежА22017.XLT"), 150}, {S("ЧертежА2.xlt"), 120}}, S("400")},
        {6, "План", "", Answer::Cancel, {{S("ЧертежА2.XLT"), 120}}, S("500")},
        {3, "План", "", Answer::Yes, {{S("План2017.dot"), 100}, {S("План.DOT"), 200}}, S("300")},
        {6, "Построения", "", Answer::Yes, {{S("Построения2017.dot"), 300}}, S("200")},
        // The program's own template, installed when missing: a frame of 170 × 200 mm.
        {6, "План", "", Answer::No, {}, S("360")},
        // A name without extension takes the kind answered, in any letter case.
        {6, "План", "Мой", Answer::No, {{S("мой.ott"), 150}}, S("400")},
        {6, "План", " Мой ", Answer::No, {}, S("-Мой.OTT")},
        {6, "План", "Мой", Answer::Cancel, {{S("Мой.ott"), 150}}, S("-Мой.XLT")},
        {6, "План", "Мой.OTT", Answer::None, {{S("Мой.ott"), 120}}, S("500")},
        // A Word document is no template; a missing one is said first.
        {6, "План", "Мой.doc", Answer::None, {{S("Мой.doc"), 100}}, kindRefusal},
        {6, "План", "Мой.doc", Answer::None, {}, S("-Мой.doc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " " + c.section + " '" + c.field + "'");
        prepare(c.version, S(c.section), S(c.field), xy(Spread), c.files);
        if (c.answer != Answer::None)
            test::prompts().answer(c.answer);
        const bool scaled = isScale(c.outcome);
        if (!scaled)
            test::prompts().answer(Answer::Ok);
        const QString value = f9(S(c.section));
        QStringList expected;
        if (c.answer != Answer::None)
            expected << (QString::fromUtf8(c.field).isEmpty() ? withDefault : withoutDefault);
        if (!scaled)
            expected << (c.outcome.startsWith(u'-') ? missingText(c.outcome.mid(1)) : c.outcome);
        EXPECT_EQ(shown(), expected);
        if (c.answer != Answer::None) {
            EXPECT_EQ(test::prompts().shown().front().icon, MessageIcon::Question);
            EXPECT_EQ(test::prompts().shown().front().buttons, platform::MessageButtons::YesNoCancel);
        }
        EXPECT_EQ(value, scaled ? c.outcome : QString());
        EXPECT_EQ(window.statuses.value(window.statuses.size() - 1),
                  scaled ? S("Масштаб рассчитан: ") + c.outcome : NotCalculated);
        EXPECT_EQ(test::prompts().pending(), 0u);
    }
}

TEST_F(DrawingScale, TheExtentOfPointsAndRaster)
{
    const QString noPoint = S("В таблицах нет ни одной точки, расчет масштаба невозможен.");
    const QString onePoint = S("В таблице найдена только одна точка, расчет масштаба невозможен.");
    struct Raster {
        double minX, maxX, minY, maxY;
    };
    struct Case {
        const char* what;
        QList<QStringList> points;
        std::optional<Raster> raster;
        QString outcome;
    };
    const Case cases[] = {
        {"spread", xy(Spread), {}, S("340")},
        {"no point", {}, {}, noPoint},
        {"a row without coordinates", {{S("x"), S("")}}, {}, noPoint},
        {"one point", xy({{"10", "20"}}), {}, onePoint},
        {"one point twice", xy({{"10", "20"}, {"10", "20"}}), {}, onePoint},
        // Drawn as a circle of 2 m, still a single point.
        {"one circle", {{S("10"), S("20"), S("окружн. 2")}}, {}, onePoint},
        // The circles widen the extent: 35 by 65 m.
        {"circles", {{S("0"), S("0"), S("окружн. 2,5")}, {S("30"), S("60"), S("окружн. 2,5")}}, {}, S("370")},
        // On one X: dX counts as 1 m, which the frame's height then has to hold.
        {"one X", xy({{"10", "0"}, {"10", "0.05"}}), {}, S("9")},
        {"raster alone", {}, Raster{0, 30, 0, 60}, S("340")},
        {"raster and points", xy(Spread), Raster{-30, 30, 10, 20}, S("500")},
        {"one point on a raster", xy({{"10", "20"}}), Raster{0, 30, 0, 60}, S("340")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(6, S("План"), S("Рамка.ott"), c.points);
        // 180 × 120 mm.
        ASSERT_TRUE(test::writeFile(folder + S("/Рамка.ott"),
                                    test::framesTemplate(test::textFrame({S("Чертеж")}, S("18cm"), S("120mm")))));
        if (c.raster) {
            document::RasterRecord* r = document::RasterTable().find(defs().НомерРаздела(S("План")), 1);
            ASSERT_NE(r, nullptr);
            r->Registered = true;
            r->WorldMinX = c.raster->minX;
            r->WorldMaxX = c.raster->maxX;
            r->WorldMinY = c.raster->minY;
            r->WorldMaxY = c.raster->maxY;
        }
        const bool scaled = isScale(c.outcome);
        if (!scaled)
            test::prompts().answer(Answer::Ok);
        EXPECT_EQ(f9(), scaled ? c.outcome : QString());
        EXPECT_EQ(shown(), scaled ? QStringList() : QStringList{c.outcome});
        if (scaled) {
            EXPECT_EQ(window.statuses,
                      (QStringList{S("Идет расчет масштаба..."), S("Масштаб рассчитан: ") + c.outcome}));
            EXPECT_TRUE(doc().modified());
            EXPECT_EQ(window.captions, 1);
        } else {
            EXPECT_EQ(window.statuses.value(window.statuses.size() - 1), NotCalculated);
            EXPECT_EQ(test::prompts().shown().front().icon, MessageIcon::Warning);
            EXPECT_FALSE(doc().modified());
        }
        document::RasterTable().clear();
    }
}

TEST_F(DrawingScale, NoFrameToMeasure)
{
    const QString noFrame = S("В шаблоне не была найдена текстовая рамка, показывающая расположение и размеры чертежа, "
                              "либо она имеет нулевой размер. Проверьте наличие текстовой рамки в шаблоне, в рамке "
                              "должно быть указано слово \"Чертеж\".");
    // A template without the frame; one whose frame has no height.
    for (const QByteArray& bytes : {test::framesTemplate(test::textFrame({S("Пояснение")}, S("18cm"), S("12cm"))),
                                    test::framesTemplate(test::textFrame({S("Чертеж")}, S("18cm"), S("0cm")))}) {
        prepare(6, S("План"), S("Пусто.ott"), xy(Spread));
        set(S("ЧУМасштаб"), S("200"));
        ASSERT_TRUE(test::writeFile(folder + S("/Пусто.ott"), bytes));
        test::prompts().answer(Answer::Ok);
        EXPECT_EQ(f9(), S("200"));
        EXPECT_EQ(shown(), QStringList{noFrame});
        EXPECT_EQ(window.statuses, (QStringList{S("Идет расчет масштаба..."), NotCalculated}));
    }

    // A Word template without LibreOffice: what to install, then no frame.
    prepare(6, S("План"), S("Word.dot"), xy(Spread));
    ASSERT_TRUE(test::writeFile(folder + S("/Word.dot"), QByteArray("\xD0\xCF\x11\xE0 a Word template")));
    qputenv("KVX_SOFFICE", (folder + S("/нет")).toLocal8Bit());
    test::prompts().answer(Answer::Ok).answer(Answer::Ok);
    EXPECT_EQ(f9(), QString());
    ASSERT_EQ(shown().size(), 2);
    EXPECT_TRUE(shown()[0].startsWith(S("Для расчета масштаба по шаблону Microsoft Word (*.dot)")))
        << shown()[0].toStdString();
    EXPECT_EQ(test::prompts().shown()[0].icon, MessageIcon::Information);
    EXPECT_EQ(shown()[1], noFrame);
}

TEST_F(DrawingScale, TheSameScaleAgainChangesNothing)
{
    prepare(6, S("План"), S("Рамка.OTT"), xy(Spread), {{S("Рамка.ott"), 100}});
    EXPECT_EQ(f9(), S("600"));
    doc().setModified(false);
    EXPECT_EQ(f9(), S("600"));
    EXPECT_FALSE(doc().modified());
}

} // namespace

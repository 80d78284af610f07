// Filling a template with the values of a section copy of a version 06 project: fields of each
// kind, tables repeated per data row, tags split over runs, values that hold tags or formula
// symbols, headers, and the rows of a spreadsheet.

#include "printing/template_filling.h"

#include "odf_fixture.h"
#include "project/builtin_project_fixture.h"

using namespace kvx;
using kvx::test::S;
using printing::OdfDocument;
using printing::TemplateValues;

namespace {

class Filling : public test::ProjectTest {
protected:
    void SetUp() override
    {
        open(6);
        addCopy(S("Характеристики"), 1);
        addCopy(S("Характеристики"), 2);
        set(S("ТЛКадНомер"), S("77:01:0004012:1234"));
        set(S("КИАдрес"), S("г. Москва\r\nул. Ленина,  д. 1"));
        set(S("КИФИО"), S("Иванов Иван Иванович"));
        set(S("ХКадНомер"), S("77:01:0004012:100"), 1);
        set(S("ХКадНомер"), S("77:01:0004012:200"), 2);
        set(S("ХВидОбъекта"), S("Машино-место"), 2);
        set(S("ХНаимОб"), S("<ТЛКадНомер> Mt=<sqrt>(0.07<2>)"), 2);
        setRows(S("ХРанееНомер"),
                {{S("Инвентарный"), S("1-а"), S("01.02.2003")}, {S("Условный"), S("2"), {}}, {{}, S("3"), {}}}, 2);
    }

    // The shown text of the body of `body` filled for copy `copy` of `section`.
    QString filled(const QString& body, const char* section, int copy, const QString& kind = QStringLiteral("text"),
                   bool dashes = false)
    {
        std::optional<OdfDocument> d = OdfDocument::fromBytes(test::templatePackage(kind, body).toBytes());
        EXPECT_TRUE(d);
        if (!d)
            return {};
        TemplateValues values(doc());
        values.setDashes(dashes);
        values.setCopy(defs().НомерРаздела(S(section)), copy);
        printing::fillTemplate(*d, values);
        return test::shownText(d->content());
    }
};

TEST_F(Filling, FieldsOfEveryKindAsTheirPageShowsThem)
{
    struct Case {
        const char* body;
        const char* section;
        int copy;
        const char* shown;
    } cases[] = {
        {"<text:p>Номер: &lt;ТЛКадНомер&gt;.</text:p>", "Титульный", 1, "Номер: 77:01:0004012:1234.\n"},
        // The tag reader cuts trailing digits, so one field may stand twice as "<id1>", "<id2>".
        {"<text:p>&lt;ТЛКадНомер1&gt;/&lt;ТЛКадНомер2&gt;</text:p>", "Титульный", 1,
         "77:01:0004012:1234/77:01:0004012:1234\n"},
        {"<text:p>&lt;ХВидОбъекта&gt;</text:p>", "Характеристики", 2, "Машино-место\n"},
        {"<text:p>Подпись: &lt;XMLПодписьВключать&gt;</text:p>", "Титульный", 1, "Подпись: Да\n"},
        {"<text:p>&lt;КИФИО&gt;</text:p>", "Титульный", 1, "Иванов Иван Иванович\n"},
        {"<text:p>[&lt;НетТакогоПоля&gt;]</text:p>", "Титульный", 1, "[]\n"},
        // Lines, double blanks: as the field holds them, not collapsed.
        {"<text:p>Адрес: &lt;КИАдрес&gt;!</text:p>", "Титульный", 1, "Адрес: г. Москва↵ул. Ленина,  д. 1!\n"},
        // The printed copy for its own section, the first added copy for another's.
        {"<text:p>&lt;ХКадНомер&gt; в &lt;ТЛКадНомер&gt;</text:p>", "Характеристики", 2,
         "77:01:0004012:200 в 77:01:0004012:1234\n"},
        {"<text:p>&lt;ХКадНомер&gt;</text:p>", "Титульный", 1, "77:01:0004012:100\n"},
        // A value is not read as a template; formula tags become their symbols.
        {"<text:p>&lt;ХНаимОб&gt;</text:p>", "Характеристики", 2, "<ТЛКадНомер> Mt=√(0.07²)\n"},
        // A tag split over differently formatted runs; text that is no tag stays.
        {"<text:p><text:span>№ &lt;ТЛКад</text:span><text:span text:style-name=\"b\">Номер</text:span>&gt; a &lt; b "
         "&lt;2&gt;</text:p>",
         "Титульный", 1, "№ 77:01:0004012:1234 a < b <2>\n"},
        // A column tag outside a table row: the first data row.
        {"<text:p>&lt;ХНомер&gt;</text:p>", "Характеристики", 2, "1-а\n"},
        {"<text:p>&lt;ХНомер&gt;</text:p>", "Характеристики", 1, "\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filled(S(c.body), c.section, c.copy), S(c.shown)) << c.body;

    set(S("XMLПодписьВключать"), S("0"));
    EXPECT_EQ(filled(S("<text:p>&lt;XMLПодписьВключать&gt;</text:p>"), "Титульный", 1), S("Нет\n"));
}

TEST_F(Filling, ATableRowRepeatsOncePerDataRowOfItsTable)
{
    const QString table = S("<table:table><table:table-row><table:table-cell><text:p>Тип</text:p></table:table-cell>"
                            "<table:table-cell><text:p>Номер</text:p></table:table-cell></table:table-row>"
                            "<table:table-row><table:table-cell><text:p>&lt;ХТип&gt;</text:p></table:table-cell>"
                            "<table:table-cell><text:p>№&lt;ХНомер&gt; (&lt;ХКадНомер&gt;)</text:p></table:table-cell>"
                            "</table:table-row></table:table><text:p>&lt;ХТип&gt;</text:p>");
    EXPECT_EQ(filled(table, "Характеристики", 2),
              S("Тип|Номер\nИнвентарный|№1-а (77:01:0004012:200)\nУсловный|№2 (77:01:0004012:200)\n|№3 "
                "(77:01:0004012:200)\nИнвентарный\n"));
    // Copy 1's table has its one empty data row.
    EXPECT_EQ(filled(table, "Характеристики", 1), S("Тип|Номер\n|№ (77:01:0004012:100)\n\n"));

    // A spreadsheet's row, repeated in the file's own shorthand, is written out row by row.
    const QString sheet = S("<table:table><table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
                            "office:value-type=\"string\"><text:p>&lt;ХДата&gt;</text:p></table:table-cell>"
                            "</table:table-row></table:table>");
    EXPECT_EQ(filled(sheet, "Характеристики", 2, S("spreadsheet")), S("01.02.2003\n\n\n"));
}

TEST_F(Filling, DashesStandForWhatIsEmptyWhenTheSettingIsOn)
{
    set(S("ХАдресЗд"), S("  "), 2);
    const QString row = S("<table:table><table:table-row><table:table-cell><text:p>&lt;ХТип&gt;</text:p>"
                          "</table:table-cell><table:table-cell><text:p>&lt;ХДата&gt;</text:p></table:table-cell>"
                          "</table:table-row></table:table>");
    struct Case {
        QString body;
        int copy;
        const char* on;
        const char* off;
    } cases[] = {
        {S("<text:p>[&lt;ХНаимОб&gt;]</text:p>"), 1, "[-]\n", "[]\n"},
        {S("<text:p>[&lt;ХАдресЗд&gt;]</text:p>"), 2, "[-]\n", "[  ]\n"},
        {S("<text:p>[&lt;ХКадНомер&gt;]</text:p>"), 2, "[77:01:0004012:200]\n", "[77:01:0004012:200]\n"},
        {S("<text:p>[&lt;НетТакогоПоля&gt;]</text:p>"), 1, "[]\n", "[]\n"},
        // Empty cells of a table, and the one empty row of a table with no data.
        {row, 2, "Инвентарный|01.02.2003\nУсловный|-\n-|-\n", "Инвентарный|01.02.2003\nУсловный|\n|\n"},
        {row, 1, "-|-\n", "|\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filled(c.body, "Характеристики", c.copy, S("text"), true), S(c.on)) << c.body.toStdString();
        EXPECT_EQ(filled(c.body, "Характеристики", c.copy, S("text"), false), S(c.off)) << c.body.toStdString();
    }
}

TEST_F(Filling, HeadersFootersAndFramesAreFilledToo)
{
    std::optional<OdfDocument> d = OdfDocument::fromBytes(test::textTemplate(
        S("<text:p>Текст<draw:frame draw:name=\"Чертеж\"><draw:text-box><text:p>Рамка &lt;ТЛКадНомер&gt;</text:p>"
          "</draw:text-box></draw:frame></text:p>"),
        S("<style:master-page style:name=\"Standard\"><style:header><text:p>КН &lt;ТЛКадНомер&gt;</text:p>"
          "</style:header></style:master-page>")));
    ASSERT_TRUE(d);
    TemplateValues values(doc());
    values.setCopy(defs().НомерРаздела(S("Титульный")), 1);
    printing::fillTemplate(*d, values);
    EXPECT_EQ(test::shownText(d->content()), S("ТекстРамка 77:01:0004012:1234\n\n"));
    EXPECT_EQ(test::shownText(d->styles()), S("КН 77:01:0004012:1234\n"));
}

} // namespace

namespace {

// A small template may not expand past what one document holds: long values written many times,
// a large row repeated per data row; within the bounds the same fills.
TEST_F(Filling, AFillThatWouldGoPastTheBoundsIsRefused)
{
    set(S("ХНаимОб"), QString(1 << 20, u'я'), 2);
    QString tags;
    for (int i = 0; i < 40; ++i)
        tags += S("<text:p>&lt;ХНаимОб&gt;</text:p>");
    QString bigRow = S("<table:table><table:table-row><table:table-cell><text:p>&lt;ХТип&gt;</text:p>");
    for (int i = 0; i < 1000; ++i)
        bigRow += S("<text:p/>");
    bigRow += S("</table:table-cell></table:table-row></table:table>");
    setRows(S("ХРанееНомер"), QList<QStringList>(3000, {S("Инвентарный"), S("1"), {}}), 1);
    struct Case {
        QString body;
        int copy;
        bool within;
    } cases[] = {{tags, 2, false}, {tags.left(tags.size() / 2), 2, true}, {bigRow, 1, false}, {bigRow, 2, true}};
    for (const Case& c : cases) {
        std::optional<OdfDocument> d = OdfDocument::fromBytes(test::templatePackage(S("text"), c.body).toBytes());
        ASSERT_TRUE(d);
        TemplateValues values(doc());
        values.setCopy(defs().НомерРаздела(S("Характеристики")), c.copy);
        EXPECT_EQ(printing::fillTemplate(*d, values), c.within) << c.body.size() << " " << c.copy;
    }
}

} // namespace

namespace {

// The version-03 title page: a person's SNILS in the customer text printed with its label, as
// the other printed documents give it; a number that is no SNILS, and version 06, as they are.
TEST_F(Filling, Version03TitleLabelsTheCustomersSnils)
{
    const QString customers = S("Иванов Иван Иванович, 112-233-445 95\r\nПетров Петр, 11223344595\r\n"
                                "ООО «Ромашка», ИНН: 7701234567\r\nСидоров Семен, СНИЛС 123-456-789 01");
    const QString body = S("<text:p>&lt;ЗакКР&gt;</text:p>");
    set(S("ЗакКР"), customers);
    EXPECT_EQ(filled(body, "Титульный", 1), QString(customers).replace(S("\r\n"), S("↵")) + u'\n') << "version 06";

    open(3);
    set(S("ЗакКР"), S("Иванов Иван Иванович, 112-233-445 95\r\nПетров Петр, 11223344595\r\n"
                      "ООО «Ромашка», ИНН: 7701234567\r\nСидоров Семен, СНИЛС 123-456-789 01"));
    EXPECT_EQ(filled(body, "Титульный", 1),
              S("Иванов Иван Иванович, СНИЛС 112-233-445 95↵Петров Петр, СНИЛС 11223344595↵"
                "ООО «Ромашка», ИНН: 7701234567↵Сидоров Семен, СНИЛС 123-456-789 01\n"));
}

} // namespace

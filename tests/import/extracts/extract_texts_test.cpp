// The section data test, the classifier look-up and the encumbrance and document texts.

#include "import/extracts/extract_texts.h"
#include "import/extracts/section_data.h"
#include "project/builtin_project_fixture.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::import_extracts;

// Checks three helpers of the import on a project opened in version 6: whether a section copy
// holds data, what text a dictionary gives for a code, and how an encumbrance and a document are
// described. The data test fills one field at a time and asks SectionHasData, by caption or by
// copy number. The text tests pass small XML fragments and compare whole strings, so spacing and
// line order count too.
class SectionData : public test::ProjectTest {};

namespace {

platform::XmlNode parsed(const char* xml)
{
    // The document is a temporary, so the tests rely on the root node staying usable after it is
    // gone.
    return platform::XmlDocument::parse(QString::fromUtf8(xml)).root();
}

} // namespace

TEST_F(SectionData, AValueIsDataWhateverTheFieldShows)
{
    struct Case {
        const char* what;
        const char* id; // a field of Характеристики in version 6, set to value
        const char* value;
        bool data;
    };
    const Case cases[] = {
        {"empty copy", nullptr, "", false},
        {"a text", "ХПлощадьЗд", "52.3", true},
        {"a combo", "ХНазнЗд", "жилое", true},
        {"a dash in a table", "ХРанееНомер", "-", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(6);
        // A table takes its value as a row and other kinds as plain text. The null id of the empty
        // case is tested first, before it can be looked up.
        if (c.id && defs().FieldKind[defs().НомерЗакладки(QString::fromUtf8(c.id))] == u"Таблица")
            setRows(QString::fromUtf8(c.id), {{QString::fromUtf8(c.value)}});
        else if (c.id)
            set(QString::fromUtf8(c.id), QString::fromUtf8(c.value));
        EXPECT_EQ(SectionHasData(doc(), QStringLiteral("Характеристики"), QStringLiteral("Характеристики")), c.data);
        // The digits of a caption name the copy; copy 2 was never built.
        EXPECT_FALSE(SectionHasData(doc(), QStringLiteral("Характеристики (2)"), QStringLiteral("Характеристики")));
    }
    // Dates, times, check boxes and captions always show something: they are not data. A
    // numbering cell alone is no data either.
    open(6);
    // Column 0 holds the row number, so a table with nothing but that cell filled still counts as
    // empty.
    grid(QStringLiteral("ХРанееНомер")).setTextMatrix(1, 0, QStringLiteral("1"));
    EXPECT_FALSE(SectionHasData(doc(), 1, QStringLiteral("Характеристики")));
    // An unknown section name gives false, the same answer as an empty section.
    EXPECT_FALSE(SectionHasData(doc(), 1, QStringLiteral("Нет такого раздела")));
    set(QStringLiteral("ДДата"), QDate::currentDate().addDays(-1).toString(QStringLiteral("dd.MM.yyyy")));
    // The date set is yesterday's, so even a date that differs from today's does not count as
    // data.
    EXPECT_FALSE(SectionHasData(doc(), 1, QStringLiteral("Декларация")));
    set(QStringLiteral("СведДокXML"), QStringLiteral("1"));
    EXPECT_FALSE(SectionHasData(doc(), 1, QStringLiteral("Содержание")));
}

TEST_F(SectionData, DictionaryTextTrimsAndTakesTheFirstRow)
{
    open(6);
    // Blanks around the code and around the dictionary name are both dropped before the look-up.
    EXPECT_EQ(DictionaryText(defs(), QStringLiteral(" 205001000000 "), QStringLiteral("dAss_f2 ")),
              QStringLiteral("Квартира"));
    // The same code in another dictionary gives an empty text; the look-up does not go on to the
    // one that holds it.
    EXPECT_EQ(DictionaryText(defs(), QStringLiteral("205001000000"), QStringLiteral("dAss_f1")), QString());
    EXPECT_EQ(DictionaryText(defs(), QStringLiteral("77"), QStringLiteral("dRegionsRF")), QStringLiteral("Москва"));
    EXPECT_EQ(DictionaryText(defs(), QStringLiteral("1"), QStringLiteral("dRoom")), QString());
}

TEST_F(SectionData, EncumbranceAndDocumentTexts)
{
    open(6);
    const platform::XmlNode e =
        parsed("<Encumbrance><Name>Аренда</Name><Type>022002000000</Type><Type>999</Type>"
               "<OwnersRestrictionInFavorem><Person><FamilyName>Иванов</FamilyName><FirstName>Иван</FirstName></Person>"
               "<Organization>ООО Тест</Organization><Person/></OwnersRestrictionInFavorem>"
               "<Duration><Started>2015-01-01</Started><Stopped>2020-01-01</Stopped></Duration><Registration/>"
               "<Document><Number>12</Number><Name>Договор</Name><CodeDocument>000</CodeDocument><Series/><AppliedFile/"
               "></Document>"
               "</Encumbrance>");
    // A type found in the dictionary is followed by "/" and its text, while 999 stands alone; the
    // document code keeps its slash even with no text after it. The empty Person adds no name and
    // the empty Registration no line, but the empty Series still gives its caption.
    const QString lines[] = {
        QStringLiteral(" Содержание ограничения (обременения) прав: Аренда"),
        QStringLiteral(" Код обременения: 022002000000/Арест"),
        QStringLiteral(" Код обременения: 999"),
        QStringLiteral(" Лица, в пользу которых ограничиваются (обременяются) права:  Иванов Иван, ООО Тест"),
        QStringLiteral(
            " Срок действия ограничения (обременения) права: Дата возникновения ограничения (обременения) прав "
            "2015-01-01 Дата прекращения ограничения (обременения) прав 2020-01-01"),
        QStringLiteral(" Номер документа: 12"),
        QStringLiteral(" Наименование документа: Договор"),
        QStringLiteral(" Код документа: 000/"),
        QStringLiteral(" Серия документа: "),
    };
    EXPECT_EQ(EncumbranceText(defs(), e), QStringList(std::begin(lines), std::end(lines)).join(QStringLiteral("\r\n")));
    // A null node gives an empty text and no captions.
    EXPECT_EQ(DescribeDocument(defs(), {}), QString());
    EXPECT_EQ(DescribeDocument(defs(), parsed("<Document><Date>2015-02-03</Date></Document>")),
              QStringLiteral(" Дата выдачи (подписания) документа: 2015-02-03"));
}

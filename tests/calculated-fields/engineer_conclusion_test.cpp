// The default conclusion of the engineer: its texts from the purpose, the characteristics and
// the source objects, and the question before a filled conclusion is rewritten.

#include "calculated_fixture.h"

#include "calculated-fields/declaration.h"
#include "support/test_env.h"

using kvx::platform::Answer;
using kvx::test::CalculatedTest;
namespace cf = kvx::calculated_fields;

namespace engineer_conclusion_test {

QString t8(const char* s)
{
    return QString::fromUtf8(s);
}

// Purpose texts go between Head and Body. Head ends in a blank and Body starts with line breaks,
// so with no purpose the two simply meet.
const QString Head = t8("Настоящий технический план помещения подготовлен для ");
const QString Body = t8("\r\n\r\nКадастровым инженером были внесены следующие сведения:\r\n");

class EngineerConclusion : public CalculatedTest {
protected:
    // The prompts are shared between tests, and the last test compares the full list of questions
    // asked.
    void SetUp() override { kvx::test::prompts().clear(); }
    static void start(int version)
    {
        open(version);
        addCopy(t8("Характеристики"));
        addCopy(t8("Заключение"));
        addCopy(t8("Исходные"));
    }
    // Returns what the field holds after the call, so a refused rewrite shows up as the old text.
    static QString conclude()
    {
        cf::FillEngineerConclusion(doc(), code(t8("ЗИ")), kvx::test::prompts());
        return get(t8("ЗИ"));
    }
};

TEST_F(EngineerConclusion, TextsOfTheGenerations)
{
    // Nothing ticked or filled: the first line and the heading.
    for (const int version : {2, 3, 6}) {
        start(version);
        // With ТЛУчет at 1 the version-02 text gains a purpose, as the cases below show.
        if (version == 2)
            set(t8("ТЛУчет"), t8("0"));
        EXPECT_EQ(conclude(), Head + Body) << version;
    }

    // The first generation's purposes follow each other; the lists of numbers one per row.
    start(2);
    set(t8("ТЛУчет"), t8("1"));
    set(t8("ТЛИзменение"), t8("1"));
    // A dash counts as no value: N1 keeps "(D)", N2 "(O)" and N3 both as "(D, O)". The blank last
    // row gives no line.
    setRows(t8("ХРанееНомер"), {{t8("инвентарный"), t8("N1"), t8("D"), t8("-")},
                                {t8("условный"), t8("N2"), t8("-"), t8("O")},
                                {t8("инвентарный"), t8("N3"), t8("D"), t8("O")},
                                {}});
    set(t8("ХАдресЗд"), t8("Москва, Тверская ул, 7 д"));
    set(t8("ХКадНомерЗУ"), t8("-"));
    // The dash row is skipped, which leaves two numbers in the list.
    setRows(t8("ИДпомещения"), {{t8("77:01:1")}, {t8("-")}, {t8("77:01:2")}});
    // Each listed number ends with a line break, so the full stop of the purpose lands on a line
    // of its own. The dash in ХКадНомерЗУ gives no building sentence.
    EXPECT_EQ(conclude(),
              Head
                  + t8("постановки на государственный кадастровый учет помещения с ранее присвоенным с инвентарным / "
                       "условным номером:\r\nинвентарный N1 (D)\r\nусловный N2 (O)\r\nинвентарный N3 (D, O)\r\n .")
                  + t8("государственного кадастрового учета изменения помещения.") + Body
                  + t8("\r\nАдрес помещения: Москва, Тверская ул, 7 д.")
                  + t8("\r\nПомещение было образовано из объектов недвижимости с кадастровым номером (номерами):"
                       "\r\n77:01:1\r\n77:01:2"));

    // An empty list gives the purpose without numbers.
    start(2);
    set(t8("ТЛУчет"), t8("1"));
    set(t8("ТЛЧасти"), t8("1"));
    // Without numbers the sentence ends right after "помещения", and the purpose set by ТЛЧасти
    // follows it without a separator.
    EXPECT_EQ(conclude(), Head + t8("постановки на государственный кадастровый учет помещения.")
                              + t8("государственного кадастрового учета изменений помещения в связи с образованием "
                                   "части помещения.")
                              + Body);
}

TEST_F(EngineerConclusion, TheBuildingAddressOnlyWithoutABuildingSentence)
{
    const QString building = t8("<Address><Region>77!Москва</Region><Street Name=\"Тверская\" Type=\"ул\"/>"
                                "<Level1 Value=\"7\" Type=\"д\"/></Address>");
    start(3);
    set(t8("МПАдресБезПреф"), t8("1"));
    set(t8("ЧАдресЗдСXML"), building);
    // The region loses its "77!" and the parts are joined with commas.
    EXPECT_EQ(conclude(), Head + Body + t8("\r\nАдрес здания или сооружения: Москва, Тверская ул, 7 д."));
    set(t8("ХКадНомерЗУ"), t8("77:01:0001:5"));
    // The first conclusion has filled the field, so the second one asks before it rewrites the
    // text.
    kvx::test::prompts().answer(Answer::Yes);
    // The address is still set, but the building's number now takes its place in the text.
    EXPECT_EQ(conclude(),
              Head + Body
                  + t8("\r\nПомещение расположено в здании или сооружении с кадастровым номером 77:01:0001:5."));
}

TEST_F(EngineerConclusion, AsksBeforeAFilledTextIsRewritten)
{
    start(6);
    set(t8("ЗИ"), t8("   "));
    EXPECT_EQ(conclude(), Head + Body); // blanks only: no question
    EXPECT_TRUE(kvx::test::prompts().texts().isEmpty());

    set(t8("ЗИ"), t8("Свой текст  "));
    kvx::test::prompts().answer(Answer::No);
    // After a No even the trailing blanks remain.
    EXPECT_EQ(conclude(), t8("Свой текст  "));
    kvx::test::prompts().answer(Answer::Yes);
    EXPECT_EQ(conclude(), Head + Body);
    // Two questions, for the No and for the Yes. The blank text at the start added none.
    EXPECT_EQ(kvx::test::prompts().texts(), QStringList(2, cf::ConclusionRefillQuestion));
}

} // namespace engineer_conclusion_test

// The declaration filled from a chosen characteristics copy, and the single fields copied into
// the title, the characteristics and the act.

#include "calculation_fixture.h"

#include "calculation/computations.h"

using namespace kvx;
using platform::Answer;

namespace field_fills_test {

QString t8(const char* s)
{
    return QString::fromUtf8(s);
}
const QString Characteristics = t8("Характеристики");
const QString Declaration = t8("Декларация");
const QString NoCalculation = t8("К сожалению, расчет для данного реквизита не предусмотрен.");

class DeclarationFill : public test::CalculationTest {
protected:
    QStringList offered;       // "caption=copy" of the chooser's entries
    std::optional<int> choice; // the chooser's answer
    int choosers = 0;

    void SetUp() override
    {
        CalculationTest::SetUp();
        calculation::CalculationServices& s = calculation::calculationServices();
        s.chooseCharacteristicsCopy = [this](const QList<calculation::CopyChoiceItem>& items) {
            ++choosers;
            offered.clear();
            for (const calculation::CopyChoiceItem& i : items)
                offered << i.caption + t8("=") + QString::number(i.copy);
            return choice;
        };
    }
    // Each characteristics copy c holds the area "c0": the declaration's area tells which copy
    // it was filled from.
    void withCharacteristics(std::initializer_list<int> copies)
    {
        start(6);
        removeCopy(Characteristics);
        for (int c : copies) {
            addCopy(Characteristics, c);
            set(t8("ХПлощадьЗд"), QString::number(c * 10), c);
        }
        addCopy(Declaration, 2);
        doc().setModified(false);
    }
    // The area the declaration copy 2 was filled with, emptied for the next fill (the
    // modified mark stays as the fill left it).
    QString takeFilledArea()
    {
        const QString area = get(t8("ДПлощадь"), 2);
        const bool modified = doc().modified();
        set(t8("ДПлощадь"), QString(), 2);
        doc().setModified(modified);
        return area;
    }
};

TEST_F(DeclarationFill, PairListsOfTheVersions)
{
    const auto [t6, s6] = calculation::declarationFillPairs(6);
    EXPECT_EQ(t6.size(), 11);
    EXPECT_EQ(t6.mid(8), (QStringList{t8("ДКадНомерПомещения"), t8("ДКадНомерКв"), t8("ДКадНомерЗдания")}));
    EXPECT_EQ(s6.mid(8), (QStringList{t8("ТЛКадНомер"), t8("ХКадНомерТип"), t8("ХКадНомерТип")}));
    EXPECT_EQ(s6[3], t8("ХТидЖилПом"));
    const auto [t3, s3] = calculation::declarationFillPairs(3);
    EXPECT_EQ(t3, (QStringList{t8("ДКадНомерКв"), t8("ДКадНомерЗдания"), t8("ДНазначПом"), t8("ДВидПом"),
                               t8("ДПлощадь"), t8("ДНомКадКварт"), t8("ДЭтаж")}));
    EXPECT_EQ(s3.first(), t8("ХКадКомната"));
    for (int v : {2, 5, 33, 63}) {
        const auto [t, s] = calculation::declarationFillPairs(v);
        EXPECT_EQ(t, t3.mid(0, 6)) << v;
        EXPECT_EQ(s, s3.mid(0, 6)) << v;
    }
}

TEST_F(DeclarationFill, OneCopyOrNoneFillsAtOnce)
{
    const struct {
        std::initializer_list<int> copies;
        const char* area; // filled from the only copy, or nothing without one
    } cases[] = {{{1}, "10"}, {{3}, "30"}, {{}, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        withCharacteristics(c.copies);
        calculateOn(t8("ДРФ"), 2);
        EXPECT_EQ(takeFilledArea(), t8(c.area));
        calculateOn(t8("ДЭтаж"), 2);
        EXPECT_EQ(takeFilledArea(), t8(c.area));
        EXPECT_EQ(choosers, 0);
        EXPECT_TRUE(doc().modified());
        EXPECT_TRUE(shown().isEmpty());
    }
}

TEST_F(DeclarationFill, SeveralCopiesOfferTheChooser)
{
    withCharacteristics({1, 3});
    calculateInCell(t8("ФизЛицо"), 2); // a cell of the holder table counts as its field
    EXPECT_EQ(choosers, 1);
    EXPECT_EQ(offered, (QStringList{t8("Характеристики=1"), t8("Характеристики (3)=3")}));
    EXPECT_EQ(takeFilledArea(), QString()); // cancelled: nothing filled
    EXPECT_FALSE(doc().modified());
    EXPECT_EQ(hidden, 1); // and no common end

    choice = 3;
    calculateOn(t8("ДПлощадь"), 2);
    EXPECT_EQ(takeFilledArea(), t8("30"));
    EXPECT_TRUE(doc().modified());
}

class FieldCopies : public test::CalculationTest {};

TEST_F(FieldCopies, PremisesNumberBetweenTitleAndCharacteristics)
{
    for (int v : {3, 6, 63}) {
        start(v);
        addCopy(Characteristics);
        test::prompts().answer(Answer::Ok);
        calculateOn(t8("ТЛКадНомер"));
        EXPECT_EQ(shown(), QStringList{NoCalculation}) << v;
        EXPECT_FALSE(doc().modified());
    }
    start(2);
    addCopy(Characteristics);
    addCopy(Characteristics, 2);
    set(t8("ХКадНомер"), t8("  77:01:1  "));
    calculateOn(t8("ТЛКадНомер"));
    EXPECT_EQ(get(t8("ТЛКадНомер")), t8("  77:01:1  "));
    set(t8("ТЛКадНомер"), t8("77:01:2"));
    calculateOn(t8("ХКадНомер"), 2);
    EXPECT_EQ(get(t8("ХКадНомер"), 2), t8("77:01:2"));
    EXPECT_TRUE(doc().modified());
}

TEST_F(FieldCopies, ActObjectNumberAndAddress)
{
    const struct {
        const char* title;
        const char* characteristics;
        const char* number;
    } cases[] = {
        {"  77:01:0001:1  ", "77:02", "77:01:0001:1"},
        {" - - ", "77:02", "77:02"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        start(3);
        addCopy(Characteristics);
        addCopy(t8("Акт"));
        set(t8("ТЛКадНомер"), t8(c.title));
        set(t8("ХКадНомер"), t8(c.characteristics));
        set(t8("АктКадастровый"), t8("прежний"));
        calculateOn(t8("АктКадастровый"));
        EXPECT_EQ(get(t8("АктКадастровый")), t8(c.number)) << c.title;
    }
    set(t8("ХАдресЗд"), t8("  Москва,  Тверская  "));
    calculateOn(t8("АктАдрес"));
    EXPECT_EQ(get(t8("АктАдрес")), t8("Москва, Тверская"));
    set(t8("ХАдресЗд"), QString());
    calculateOn(t8("АктАдрес"));
    EXPECT_EQ(get(t8("АктАдрес")), QString());
}

TEST_F(FieldCopies, ActEngineerRightAfterOpening)
{
    // Version 06: each act field from its counterpart on the title page, the postal address
    // and the e-mail apart as there; a detail not entered leaves the act's text.
    start(6);
    addCopy(t8("Акт"));
    addCopy(t8("Акт"), 2);
    const struct {
        const char* title;
        const char* value;
        const char* act;
        const char* copied;
    } pairs[] = {
        {"КИФФам", " Петров ", "АктКИФИО", "Петров"},
        {"КИФИмя", "Пётр", "АктКИИмя", "Пётр"},
        {"КИДокФЮ", "12345", "АктКИНомРегФЮ", "12345"},
        {"КИФСНИЛС", "11223344595", "АктКИФСНИЛС", "11223344595"},
        {"КИТелефонКИ", "+7  495", "АктКИТелефонКИ", "+7 495"},
        {"КИАдрес", "Москва", "АктКИАдресПочта", "Москва"},
        {"КИЭлАдрес", "p@x.ru", "АктКИАдресПочтаЭлектр", "p@x.ru"},
        {"КИСРО", "Ассоциация", "АктКИСРО", "Ассоциация"},
        {"ТитулДопИнформация", "15/2020", "АктТитулДопИнформация", "15/2020"},
        {"ТитулДатаДоговора", "10.01.2020", "АктТитулДатаДоговора", "10.01.2020"},
    };
    for (const auto& p : pairs)
        set(t8(p.title), t8(p.value));
    set(t8("АктКИОтч"), t8("Петрович"), 2);
    // F9 on any of them fills them all.
    for (const char* field : {"АктКИТелефонКИ", "АктКИАдресПочтаЭлектр", "АктТитулДатаДоговора"}) {
        for (const auto& p : pairs)
            doc().Элемент(code(t8(p.act), 2)).setText(QString()); // a date box keeps its date
        calculateOn(t8(field), 2);
        for (const auto& p : pairs)
            EXPECT_EQ(get(t8(p.act), 2), t8(p.copied)) << field << " " << p.act;
    }
    EXPECT_EQ(get(t8("АктКИОтч"), 2), t8("Петрович"));
    EXPECT_EQ(get(t8("АктКИФИО"), 1), QString());
    EXPECT_TRUE(doc().modified());

    // Version 03 keeps them apart as well.
    start(3);
    addCopy(t8("Акт"));
    set(t8("КИАдрес"), t8("Москва"));
    set(t8("КИЭлАдрес"), t8("p@x.ru"));
    calculateOn(t8("АктКИОргКИАдрес"));
    EXPECT_EQ(get(t8("АктКИАдресПочта")), t8("Москва"));
    EXPECT_EQ(get(t8("АктКИАдресПочтаЭлектр")), t8("p@x.ru"));

    // The first generation: the names of the engineer's kind, the document computed.
    start(2);
    addCopy(t8("Акт"));
    set(t8("КИТип"), t8("Физическое лицо"));
    set(t8("КИФамилия"), t8("Сидоров"));
    set(t8("КИИмя"), t8("Сидор"));
    set(t8("КИОтчество"), t8("Сидорович"));
    set(t8("КИАттестат"), t8("66-10-123"));
    calculateOn(t8("АктКИФИО"));
    EXPECT_EQ(get(t8("АктКИФИО")), t8("Сидоров"));
    EXPECT_EQ(get(t8("АктКИИмя")), t8("Сидор"));
    EXPECT_EQ(get(t8("АктКИОтч")), t8("Сидорович"));
    EXPECT_EQ(get(t8("АктКИДокФЮ")), t8("66-10-123"));
    EXPECT_EQ(get(t8("АктКИФамилияИО")), t8("Сидоров С.С."));
    // Its postal address and e-mail are those of a person engineer.
    set(t8("КИАдресФиз"), t8("Омск"));
    set(t8("КИЭлПочтаФиз"), t8("s@x.ru"));
    set(t8("КИАдрес"), t8("адрес организации"));
    calculateOn(t8("АктКИАдресПочтаЭлектр"));
    EXPECT_EQ(get(t8("АктКИАдресПочта")), t8("Омск"));
    EXPECT_EQ(get(t8("АктКИАдресПочтаЭлектр")), t8("s@x.ru"));
}

} // namespace field_fills_test

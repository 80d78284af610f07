// The declaration filled from the plan: the field pairs with their rules, the address split
// into its fields in both address forms and the three printing modes, the floor of version 02.

#include "calculated_fixture.h"

#include "calculated-fields/declaration.h"

using kvx::test::CalculatedTest;
namespace cf = kvx::calculated_fields;

namespace declaration_fill_test {

// The case tables keep their texts as plain UTF-8 literals, and each is turned into a QString here
// when it is used. The Cyrillic text therefore does not depend on the local 8-bit encoding.
QString t8(const char* s)
{
    return QString::fromUtf8(s);
}
const QString Characteristics = t8("Характеристики");
const QString Declaration = t8("Декларация");

// The three address printing modes are combinations of the two switches that setMode writes: Plain
// is 1 and 0, TypeFirst is 1 and 1, NoTypes is 0 and 0.
enum Mode { Plain, TypeFirst, NoTypes };

class DeclarationFill : public CalculatedTest {
protected:
    // Opens a project of the given version and gives it the copies the fill reads from and writes
    // to. Call it before setting any field, since values belong to the project that is open at
    // that moment.
    static void start(int version, int characteristicsCopies = 1)
    {
        open(version);
        for (int c = 1; c <= characteristicsCopies; ++c)
            addCopy(Characteristics, c);
        addCopy(Declaration);
    }
    // Writes both switches on each call, so a mode never depends on what the other switch held
    // before.
    static void setMode(Mode m)
    {
        set(t8("МПАдресБезПреф"), m == NoTypes ? t8("0") : t8("1"));
        set(t8("МПАдресПреф"), m == TypeFirst ? t8("1") : t8("0"));
    }
    // Targets and sources are parallel lists: the entry at an index of one belongs to the same
    // index of the other. The last two parameters stand in the opposite order to those of
    // FillDeclarationFromPlan, so pass them with care. In these tests a copyBase of 0 fills
    // declaration copy 1 and 1000 fills copy 2, while a sourceCopy of 0 means that no copy is
    // chosen.
    static void fill(const QStringList& targets, const QStringList& sources, int sourceCopy = 1, int copyBase = 0)
    {
        cf::FillDeclarationFromPlan(doc(), targets, sources, copyBase, sourceCopy);
    }
    // The twelve address fields of the declaration, in list order with ДКомната last.
    static QStringList addressFields()
    {
        QStringList texts;
        for (const char* id :
             {"ДАдресСубъект", "ДАдресМОТип", "ДАдресМО", "ДАдресНПТип", "ДАдресНП", "ДАдресНекомОбъед", "ДАдресУлица",
              "ДАдресДом", "ДАдресКорпус", "ДКвартира", "ДАдресИное", "ДКомната"})
            texts << get(t8(id));
        return texts;
    }
};

// The Москва address of both forms: the Address form, and the apostrophe form of version 02
// with the same parts at their places.
struct Parts {
    // A null part is left out of the address: no element in the XML form, an empty slot in the
    // apostrophe form. The name and its type are divided by a single space.
    const char* district = nullptr; // name and type
    const char* locality = nullptr;
    const char* apartment = "12 кв";
    const char* other = nullptr;
    const char* note = nullptr;
    const char* level3 = nullptr;
};

// Region, city, street and house are fixed; the rest comes from the parts. The texts are inserted
// without escaping, so they must hold no quotes, ampersands or angle brackets.
QString addressXml(const Parts& p)
{
    const auto typed = [](const char* element, const char* attr, const char* text) {
        if (!text)
            return QString();
        // The first word becomes the attribute and the second the type: "Ленинский р-н" gives
        // Name="Ленинский" and Type="р-н". A third word would be dropped, so names must be single
        // words. With no second word, value(1) yields an empty type instead of failing.
        const QStringList w = t8(text).split(u' ');
        return QStringLiteral("<%1 %2=\"%3\" Type=\"%4\"/>").arg(t8(element), t8(attr), w[0], w.value(1));
    };
    QString x = t8("<Address><Region>77!Москва</Region>") + typed("District", "Name", p.district)
                + t8("<City Name=\"Москва\" Type=\"г\"/>") + typed("Locality", "Name", p.locality)
                + t8("<Street Name=\"Тверская\" Type=\"ул\"/><Level1 Value=\"7\" Type=\"д\"/>")
                + typed("Level3", "Value", p.level3) + typed("Apartment", "Value", p.apartment);
    if (p.other)
        x += t8("<Other>") + t8(p.other) + t8("</Other>");
    if (p.note)
        x += t8("<Note>") + t8(p.note) + t8("</Note>");
    return x + t8("</Address>");
}

// Here the position alone tells what a part is, so each index must stay as it is. The type words
// remain inside the text, as in "12 кв", except for the house, which is the bare "7".
QString addressLegacy(const Parts& p)
{
    // The list starts with sixteen empty strings. Slots that get no value still count in the join,
    // which gives fifteen apostrophes and keeps the later parts at their places.
    QStringList parts(16);
    parts[3] = t8("Москва");
    parts[4] = p.district ? t8(p.district) : QString();
    parts[5] = t8("Москва г");
    parts[6] = p.locality ? t8(p.locality) : QString();
    parts[7] = t8("Тверская ул");
    parts[8] = t8("7");
    parts[10] = p.apartment ? t8(p.apartment) : QString();
    parts[11] = p.level3 ? t8(p.level3) : QString();
    parts[14] = p.note ? t8(p.note) : QString();
    parts[15] = p.other ? t8(p.other) : QString();
    return parts.join(u'\'');
}

TEST_F(DeclarationFill, MoscowAddressInBothFormsWithEachSettingAndPlace)
{
    const struct {
        Parts parts;
        Mode mode;
        // Compared by position and as exact text, so the space at the end of "ул Тверская " and
        // "Тверская " is part of the expectation.
        QStringList expected; // the fields of addressFields()
    } cases[] = {
        {{},
         Plain,
         {t8("Москва"), t8("Город"), t8("Москва"), t8("-"), t8("-"), t8("-"), t8("Тверская ул"), t8("7"), t8("-"),
          t8("12"), t8("-"), t8("-")}},
        {{},
         TypeFirst,
         {t8("Москва"), t8("Город"), t8("Москва"), t8("-"), t8("-"), t8("-"), t8("ул Тверская "), t8("7"), t8("-"),
          t8("12"), t8("-"), t8("-")}},
        {{},
         NoTypes,
         {t8("Москва"), t8("Город"), t8("Москва"), t8("-"), t8("-"), t8("-"), t8("Тверская "), t8("7"), t8("-"),
          t8("12"), t8("-"), t8("-")}},
        // A district fills the municipal formation, the locality the settlement; the city neither.
        {{.district = "Ленинский р-н", .locality = "Вешки п"},
         Plain,
         {t8("Москва"), t8("Район"), t8("Ленинский"), t8("Поселок"), t8("Вешки"), t8("-"), t8("Тверская ул"), t8("7"),
          t8("-"), t8("12"), t8("-"), t8("-")}},
        // A district and no locality: the city fills the settlement.
        {{.district = "Ленинский р-н"},
         Plain,
         {t8("Москва"), t8("Район"), t8("Ленинский"), t8("Город"), t8("Москва"), t8("-"), t8("Тверская ул"), t8("7"),
          t8("-"), t8("12"), t8("-"), t8("-")}},
        // A room, a structure for the building, the note when there is no other description.
        {{.apartment = "3 к", .note = "вход со двора", .level3 = "1 строен"},
         Plain,
         {t8("Москва"), t8("Город"), t8("Москва"), t8("-"), t8("-"), t8("-"), t8("Тверская ул"), t8("7"), t8("1"),
          t8("-"), t8("вход со двора"), t8("3")}},
    };
    for (const auto& c : cases) {
        // Each case runs on all four versions with one expected list, which proves that both
        // address forms split alike. Only version 2 gets the apostrophe form.
        for (const int version : {2, 3, 6, 33}) {
            // The trace shows the XML form for version 2 too, since it serves only to identify the
            // case. The mode prints as its number.
            SCOPED_TRACE(::testing::Message()
                         << "version " << version << ", mode " << c.mode << ", " << addressXml(c.parts).toStdString());
            start(version);
            setMode(c.mode);
            set(t8("ЧАдресXML"), version == 2 ? addressLegacy(c.parts) : addressXml(c.parts));
            // Empty pair lists leave the address split to be tested on its own; it needs no pair
            // to run.
            fill({}, {});
            EXPECT_EQ(addressFields(), c.expected);
            // This query takes no document, so it must follow the latest fill. The Plain cases
            // after the NoTypes one would catch a setting that stayed behind.
            EXPECT_EQ(cf::OmitAddressTypes(), c.mode == NoTypes);
        }
    }
}

TEST_F(DeclarationFill, NoAddressDashesTheListAndKeepsTheRoom)
{
    for (const int version : {2, 6, 33}) {
        SCOPED_TRACE(version);
        start(version);
        set(t8("ДКомната"), t8("5"));
        set(t8("ДАдресУлица"), t8("набранная"));
        set(t8("ЧАдресXML"), t8("-"));
        fill({}, {});
        // Eleven dashes cover the fields before ДКомната, including the street typed in
        // beforehand, which must be overwritten. The room keeps its "5".
        QStringList expected(11, t8("-"));
        expected << t8("5");
        EXPECT_EQ(addressFields(), expected);
    }
    // Version 02: a value without its association part, and a dash other description.
    start(2);
    QStringList parts(16);
    parts[3] = t8("Москва");
    parts[14] = t8("примечание");
    // A dash in slot 15 counts as no description, so ДАдресИное takes the note from slot 14.
    parts[15] = t8("-");
    set(t8("ЧАдресXML"), parts.mid(0, 16).join(u'\''));
    fill({}, {});
    EXPECT_EQ(get(t8("ДАдресНекомОбъед")), t8("-"));
    EXPECT_EQ(get(t8("ДАдресИное")), t8("примечание"));
}

// The pairs of version 06 with their rules, each case from a fresh project.
TEST_F(DeclarationFill, RuleTableOfVersionSix)
{
    const QStringList findFirst = {t8("Найти..."), t8("жилое"), t8("нежилое"),
                                   t8("нежилое, общее имущество в многоквартирном доме")};
    // Dropping the first entry moves "жилое" from index 1 to index 0, so a fill that relied on
    // fixed list positions would fail in one of the two variants.
    const QStringList plain = findFirst.mid(1);
    const struct {
        // At least one source is required, because the text of the first one labels the trace.
        QList<std::pair<const char*, const char*>> sources;
        QStringList purposeItems; // the list of ДНазначПом; empty: none
        // Only the fields named here are checked; the other targets may hold anything.
        QList<std::pair<const char*, const char*>> expected;
    } cases[] = {
        {{{"ХНазнЗд", "нежилое, общее имущество в многоквартирном доме"}}, findFirst, {{"ДНазначПом", "нежилое"}}},
        {{{"ХНазнЗд", "жилое"}}, findFirst, {{"ДНазначПом", "жилое"}}},
        // A list without "Найти..." still gives the residential entry.
        {{{"ХНазнЗд", "жилое"}}, plain, {{"ДНазначПом", "жилое"}}},
        {{{"ХНазнЗд", "2"}}, {}, {{"ДНазначПом", "нежилое"}}},
        {{{"ХНазнЗд", "нежилое помещение вспомогательного использования"}},
         plain,
         {{"ДНазначПом", "нежилое помещение вспомогательного использования"}}},
        {{{"ХВидЖилПом", "Квартира"}}, {}, {{"ДВидПом", "квартира"}}},
        {{{"ХВидЖилПом", "205002000000 - Комната (в квартире)"}}, {}, {{"ДВидПом", "комната"}}},
        {{{"ХТидЖилПом", "жилое помещение наемного дома социального использования"}},
         {},
         {{"ДВидПом", "жилое помещение наемного дома социального использования"},
          {"ДТипПом", "жилое помещение наемного дома социального использования"}}},
        {{{"ХКадНомерТип", "здания (сооружения)"}, {"ХКадНомер", "77:01:0001:10"}},
         {},
         {{"ДКадНомерЗдания", "77:01:0001:10"}, {"ДКадНомерКв", "прежний"}}},
        {{{"ХКадНомерТип", "квартиры, в которой расположена комната"}, {"ХКадНомер", "77:01:0001:11"}},
         {},
         {{"ДКадНомерЗдания", "прежний"}, {"ДКадНомерКв", "77:01:0001:11"}}},
        {{{"ХНомерЭтаж", "добавлены сведения"}}, {}, {{"ДЭтаж", ""}}},
        {{{"ХПлощадьЗд", "45,3"}, {"ХКвартал", "77:01:0001"}, {"ХНаимОб", "Квартира"}, {"ТЛКадНомер", "77:01:0001:99"}},
         {},
         {{"ДПлощадь", "45,3"},
          {"ДНомКадКварт", "77:01:0001"},
          {"Днаимен", "Квартира"},
          {"ДКадНомерПомещения", "77:01:0001:99"}}},
    };
    const QStringList targets = {t8("ДВид"),        t8("ДНазначПом"),     t8("ДВидПом"),
                                 t8("ДТипПом"),     t8("ДПлощадь"),       t8("ДНомКадКварт"),
                                 t8("ДЭтаж"),       t8("Днаимен"),        t8("ДКадНомерПомещения"),
                                 t8("ДКадНомерКв"), t8("ДКадНомерЗдания")};
    // ХКадНомерТип stands twice, against ДКадНомерКв and ДКадНомерЗдания. Its text decides which
    // of them receives ХКадНомер: with "здания (сооружения)" the building gets 77:01:0001:10 and
    // the apartment keeps "прежний".
    const QStringList sources = {t8("ХВидОбъекта"), t8("ХНазнЗд"),      t8("ХВидЖилПом"),  t8("ХТидЖилПом"),
                                 t8("ХПлощадьЗд"),  t8("ХКвартал"),     t8("ХНомерЭтаж"),  t8("ХНаимОб"),
                                 t8("ТЛКадНомер"),  t8("ХКадНомерТип"), t8("ХКадНомерТип")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sources.first().second);
        start(6);
        set(t8("ДКадНомерЗдания"), t8("прежний"));
        set(t8("ДКадНомерКв"), t8("прежний"));
        // The list must be in place before the fill, which chooses its entry from it.
        if (!c.purposeItems.isEmpty())
            doc().Элемент(code(t8("ДНазначПом"))).setItems(c.purposeItems);
        for (const auto& [id, text] : c.sources)
            set(t8(id), t8(text));
        fill(targets, sources);
        // An empty expectation also matches a field that was never written, since a null QString
        // equals an empty one.
        for (const auto& [id, text] : c.expected)
            EXPECT_EQ(get(t8(id)), t8(text)) << id;
        // A listed entry is chosen from the list, never "Найти...".
        const kvx::document::ElementHandle purpose = doc().Элемент(code(t8("ДНазначПом")));
        // Texts outside the list, such as "нежилое помещение вспомогательного использования", skip
        // this check. For a listed text, an index of -1 would give an empty string and fail.
        if (c.purposeItems.contains(purpose.text()))
            EXPECT_EQ(purpose.items().value(purpose.listIndex()), purpose.text());
    }
}

TEST_F(DeclarationFill, ChosenCopyOlderVersionsAndNoCopy)
{
    // Copy 2 chosen: the characteristics of copy 2, the title page in its only copy; into
    // declaration copy 2.
    start(6, 2);
    addCopy(Declaration, 2);
    set(t8("ХПлощадьЗд"), t8("10"), 1);
    set(t8("ХПлощадьЗд"), t8("20"), 2);
    set(t8("ТЛКадНомер"), t8("77:01:0001:99"));
    // No assertion reads the third target; the two pairs before it must be filled with it in the
    // list.
    fill({t8("ДПлощадь"), t8("ДКадНомерПомещения"), t8("НетТакогоПоля")},
         {t8("ХПлощадьЗд"), t8("ТЛКадНомер"), t8("ХПлощадьЗд")}, 2, 1000);
    EXPECT_EQ(get(t8("ДПлощадь"), 2), t8("20"));
    EXPECT_EQ(get(t8("ДКадНомерПомещения"), 2), t8("77:01:0001:99"));
    // Copy 1 stays empty, which shows that the copy base steers the writing to copy 2 alone.
    EXPECT_EQ(get(t8("ДПлощадь"), 1), QString());

    // No copy: no pair, no address, but the holders.
    start(6);
    set(t8("ХПлощадьЗд"), t8("10"));
    set(t8("ЧАдресXML"), addressXml({}));
    set(t8("ТЛЗаказчикXML"), t8("<Clients><Person><FamilyName>Петров</FamilyName></Person></Clients>"));
    // The zero is the source copy. The holder grid below is still filled, so that step does not
    // depend on a chosen copy.
    fill({t8("ДПлощадь")}, {t8("ХПлощадьЗд")}, 0);
    EXPECT_EQ(get(t8("ДПлощадь")), QString());
    EXPECT_EQ(get(t8("ДАдресСубъект")), QString());
    EXPECT_EQ(grid(t8("ФизЛицо")).textMatrix(1, 1), t8("Петров"));

    // Version 02: purpose and kind as text; the floors of the floor table.
    start(2);
    set(t8("ХНазнЗд"), t8("Жилое помещение"));
    set(t8("ХВидЖилПом"), t8("Комната"));
    // Dashes and empty rows are skipped and the rest is joined with a comma, so these four rows
    // give "1, 2".
    setRows(t8("ХНомерОбозн"), {{t8("1")}, {t8("-")}, {QString()}, {t8("2")}});
    fill({t8("ДНазначПом"), t8("ДВидПом")}, {t8("ХНазнЗд"), t8("ХВидЖилПом")});
    EXPECT_EQ(get(t8("ДНазначПом")), t8("Жилое помещение"));
    EXPECT_EQ(get(t8("ДВидПом")), t8("Комната"));
    EXPECT_EQ(get(t8("ДЭтаж")), t8("1, 2"));
    // With no usable floor left, the second fill on the same project must replace "1, 2" with a
    // dash.
    setRows(t8("ХНомерОбозн"), {{QString()}});
    fill({}, {});
    EXPECT_EQ(get(t8("ДЭтаж")), t8("-"));

    // Versions 3 and 6: a floor of "добавлены сведения" leaves the floor empty.
    start(3);
    set(t8("ДЭтаж"), t8("3"));
    set(t8("ХНомерЭтаж"), t8("добавлены сведения"));
    // The earlier "3" makes the check meaningful: the fill has to clear the field, not merely
    // leave it alone.
    fill({t8("ДЭтаж")}, {t8("ХНомерЭтаж")});
    EXPECT_EQ(get(t8("ДЭтаж")), QString());
}

} // namespace declaration_fill_test

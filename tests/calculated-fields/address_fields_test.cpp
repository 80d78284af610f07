// Address texts of the characteristics from both address forms, in the three printing modes.

#include "calculated_fixture.h"

#include <QStringList>

using kvx::test::CalculatedTest;

namespace {

const QString Characteristics = QStringLiteral("Характеристики");

QString t8(const char* s)
{
    return QString::fromUtf8(s);
}

// The apostrophe form: 16 parts, those named filled.
QString legacyAddress(const QList<std::pair<int, const char*>>& parts, int count = 16)
{
    // Every part starts as an empty string, so parts not named still count: 16 parts give 15
    // apostrophes. Indexes in the list start at 0 and must stay below count.
    QStringList p(count);
    for (const auto& [i, text] : parts)
        p[i] = t8(text);
    return p.join(u'\'');
}

// The values index Kaluga, so the order here must match the rows of that array.
enum Mode { Plain, TypeFirst, NoTypes };

class AddressTexts : public CalculatedTest {
protected:
    // The first setting works inversely: "0" leaves the type words out. Plain sets 1 and 0,
    // TypeFirst 1 and 1, NoTypes 0 and 0. The pair 0 and 1 has no mode, so the Kaluga test sets it
    // by hand.
    static void setMode(Mode m)
    {
        set(t8("МПАдресБезПреф"), m == NoTypes ? t8("0") : t8("1"));
        set(t8("МПАдресПреф"), m == TypeFirst ? t8("1") : t8("0"));
    }
    // The premises' address in copy `copy` of the version's form; the texts it gives.
    static std::pair<QString, QString> texts(int version, Mode m, const QString& value, int copy = 1)
    {
        open(version);
        addCopy(Characteristics, copy);
        setMode(m);
        set(t8("ЧАдресXML"), value, copy);
        // All inputs are set before this call and both texts are read after it; a value set later
        // would not be in them.
        compute();
        return {get(t8("ХАдресЗдНеИное"), copy), get(t8("ХАдресИное"), copy)};
    }
};

const char* const Kaluga[] = {
    "Калужская обл, Циолковский г, Новая ул, 5 д, 12 кв",
    "обл Калужская, г Циолковский, ул Новая, д 5, кв 12",
    "Калужская, Циолковский, Новая, 5, 12",
};

TEST_F(AddressTexts, KalugaInTheThreeModesOfBothForms)
{
    // Gives '''Калужская обл'-'Циолковский г''Новая ул'5''12''''' . Parts 8 and 10 are bare
    // numbers, so the expected "д" and "кв" come from their positions, while region, city and
    // street bring their type word along.
    const QString legacy =
        legacyAddress({{3, "Калужская обл"}, {4, "-"}, {5, "Циолковский г"}, {7, "Новая ул"}, {8, "5"}, {10, "12"}});
    const QString xml = t8("<Address><Region>40!Калужская обл</Region><City Name=\"Циолковский\" Type=\"г\"/>"
                           "<Street Name=\"Новая\" Type=\"ул\"/><Level1 Value=\"5\" Type=\"д\"/>"
                           "<Apartment Value=\"12\" Type=\"кв\"/></Address>");
    for (Mode m : {Plain, TypeFirst, NoTypes}) {
        SCOPED_TRACE(m);
        EXPECT_EQ(texts(2, m, legacy), std::make_pair(t8(Kaluga[m]), t8("-")));
        EXPECT_EQ(texts(3, m, xml, 2), std::make_pair(t8(Kaluga[m]), t8("-")));
    }
    // Type words are left out whatever the order setting says.
    open(3);
    addCopy(Characteristics);
    set(t8("МПАдресБезПреф"), t8("0"));
    set(t8("МПАдресПреф"), t8("1"));
    set(t8("ЧАдресXML"), xml);
    compute();
    EXPECT_EQ(get(t8("ХАдресЗдНеИное")), t8(Kaluga[NoTypes]));
    // The function takes no argument, so it answers from state kept outside the call; that state
    // has to agree with the "0" computed just before.
    EXPECT_TRUE(kvx::calculated_fields::OmitAddressTypes());
}

TEST_F(AddressTexts, DistrictCityAndDashesInBothForms)
{
    // Each row spells one address in both forms and expects one text. Names without a type get the
    // word of their level ("Кондрово" becomes "Кондрово г"), the full word "Улица" is shortened to
    // "ул", and parts 12 and 13 add nothing to this text.
    const struct {
        QList<std::pair<int, const char*>> legacy;
        const char* xml;
        Mode mode;
        const char* text;
    } cases[] = {
        {{{4, "Дзержинский р-н"}, {5, "Кондрово"}},
         "<District Name=\"Дзержинский\"/><City Name=\"Кондрово\"/>",
         Plain,
         "Дзержинский р-н, Кондрово г"},
        // The city keeps its level when a district stands before it.
        {{{4, "Дзержинский р-н"}, {5, "Кондрово"}},
         "<District Name=\"Дзержинский\"/><City Name=\"Кондрово\"/>",
         TypeFirst,
         "р-н Дзержинский, г Кондрово"},
        // A dash is no part, whichever it stands for.
        {{{4, "-"}, {5, "-"}, {7, "Новая Улица"}},
         "<District Name=\"-\"/><City Name=\"-\"/><Street Name=\"Новая\" Type=\"Улица\"/>",
         Plain,
         "Новая ул"},
        {{{4, "-"}, {5, "Кондрово"}}, "<District Name=\"-\"/><City Name=\"Кондрово\"/>", TypeFirst, "г Кондрово"},
        {{{4, " - "}, {5, "Кондрово"}}, "<District Name=\" \"/><City Name=\"Кондрово\"/>", NoTypes, "Кондрово"},
        {{{12, "Октябрьский"}, {13, "Сельсовет"}}, "<UrbanDistrict Name=\"Октябрьский\"/>", Plain, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(texts(2, c.mode, legacyAddress(c.legacy)).first, t8(c.text));
        EXPECT_EQ(texts(3, c.mode, t8("<Address>") + t8(c.xml) + t8("</Address>")).first, t8(c.text));
    }
}

TEST_F(AddressTexts, RegionFormsNotesAndUnusableValues)
{
    // What follows "!" is the region's name. With nothing after it, or with the bare "99", there
    // is no region and the text is a dash; a value without "!" such as "Москва" is taken whole.
    const struct {
        const char *region, *text;
    } regions[] = {{"99", "-"}, {"98!Неизвестный край", "Неизвестный край"}, {"98!", "-"}, {"Москва", "Москва"}};
    for (const auto& c : regions)
        EXPECT_EQ(texts(3, Plain, t8("<Address><Region>") + t8(c.region) + t8("</Region></Address>")).first,
                  t8(c.text));

    // The two texts are joined by "; ", and an empty one or a dash drops out together with the
    // separator: "a" with "-" gives "a". With both empty the result is "-".
    const struct {
        const char *note, *other, *legacy, *xml; // version 02 puts the note first, version 03 the other
    } notes[] = {
        {"a", "b", "a; b", "b; a"}, {"", "b", "b", "b"}, {"a", "", "a", "a"}, {"", "", "-", "-"}, {"a", "-", "a", "a"}};
    for (const auto& c : notes) {
        SCOPED_TRACE(std::string(c.note) + "|" + c.other);
        EXPECT_EQ(texts(2, Plain, legacyAddress({{14, c.note}, {15, c.other}})), std::make_pair(t8("-"), t8(c.legacy)));
        const QString xml =
            t8("<Address><Other>") + t8(c.other) + t8("</Other><Note>") + t8(c.note) + t8("</Note></Address>");
        EXPECT_EQ(texts(3, Plain, xml).second, t8(c.xml));
    }
    // Fifteen parts: no other description, the note alone.
    EXPECT_EQ(texts(2, Plain, legacyAddress({{14, "a"}}, 15)).second, t8("a"));
    // With 15 parts and an empty note the expected text is empty, unlike the "-" that 16 parts
    // give.
    EXPECT_EQ(texts(2, Plain, legacyAddress({{3, "Москва"}}, 15)).second, QString());

    // In turn: nothing at all, four parts of blanks and a dash, three parts only, XML that is not
    // closed, and well-formed XML under another root. The first character decides which version
    // gets the value.
    for (const char* value : {"", " ' - '' ", "'a'b", "<Address>", "<Location><Street Name=\"Новая\"/></Location>"}) {
        SCOPED_TRACE(value);
        const std::pair<QString, QString> dashes{t8("-"), t8("-")};
        if (QString::fromUtf8(value).startsWith(u'<'))
            EXPECT_EQ(texts(3, Plain, t8(value)), dashes);
        else
            EXPECT_EQ(texts(2, Plain, t8(value)), dashes);
    }
}

TEST_F(AddressTexts, BuildingDescribedByItsAddress)
{
    const QString building = t8("<Address><Street Name=\"Новая\" Type=\"ул\"/><Level1 Value=\"5\" Type=\"д\"/>"
                                "<Other>строение во дворе</Other><Note>-</Note></Address>");
    const struct {
        // A null value stands for the building above. "1" and the long phrase both choose the
        // address, "0" the number. The other description follows the address after a comma, the
        // "-" note drops out, and a note alone makes the whole text.
        const char *choice, *value, *expected;
    } cases[] = {
        {"1", nullptr, "Новая ул, 5 д, строение во дворе"},
        {"адрес (описание местоположения) здания или сооружения, в котором расположено помещение", nullptr,
         "Новая ул, 5 д, строение во дворе"},
        {"1", "<Address><Note>во дворе</Note></Address>", "во дворе"},
        {"1", "<Address/>", "-"},
        {"1", "не XML", "не XML"}, // not loadable: what the reference step gave stays
        {"0", nullptr, "40:01:000000:1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        open(3);
        addCopy(Characteristics, 3);
        setMode(Plain);
        set(t8("ХКадНетЗдания"), t8(c.choice), 3);
        set(t8("ХКадНомерЗУ"), t8("40:01:000000:1"), 3);
        set(t8("ЧАдресЗдСXML"), c.value ? t8(c.value) : building, 3);
        compute();
        EXPECT_EQ(get(t8("ХКадНомерЗУРасч"), 3), t8(c.expected));
    }
}

} // namespace

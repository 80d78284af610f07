// The derived document fields and the address text, over small fixture projects on the
// built-in definitions of version 06.

#include "builtin_project_fixture.h"
#include "platform/xml.h"
#include "project/address_text.h"
#include "project/derived_fields.h"

using namespace kvx::definitions;
using namespace kvx::project;
using kvx::platform::XmlDocument;

namespace {

// Checks how the calculated fields of an open project and the text of an address follow from their
// inputs, by running tables of cases through DeriveDocumentFields and AddressXmlToText. A
// derivation case starts with open(), which discards the previous project, then adds section
// copies, fills them with set() and setRows(), calls derive() and reads the results with get().
// That order matters, because the document is one object shared by the whole program and a copy
// has to be built before its fields are filled. The AddressText cases need no project: they parse
// a string and pass the settings directly.
const QString Ch = QStringLiteral("Характеристики");
const QString Decl = QStringLiteral("Декларация");

class Derived : public kvx::test::ProjectTest {
protected:
    // With both flags false the whole derivation runs. With either one true the characteristics,
    // the title kind and the declaration marks keep their old values, while the full conclusion
    // and the address are still calculated.
    static void derive(bool first = false, bool second = false) { DeriveDocumentFields(doc(), first, second, 0); }
};

// The same joining rule serves the conclusion and the acts, so one table gives the expected text
// of both fields.
TEST_F(Derived, ConclusionAndActsTakeTheSroDetails)
{
    // A dash counts as no text, like an empty string, and both parts are trimmed before joining:
    // "А  " and " Б" give "А", a line break, the heading line and "Б". Without details of the СРО
    // the heading is left out too.
    const struct {
        const char* main;
        const char* sro;
        const char* full;
    } cases[] = {
        {"А", "", "А"},
        {"", "Б", "Сведения о СРО:\r\nБ"},
        {"-", "Б", "Сведения о СРО:\r\nБ"},
        {"А  ", " Б", "А\r\nСведения о СРО:\r\nБ"},
    };
    for (int version : {3, 6}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(version) + " " + c.main + "|" + c.sro);
            open(version);
            // The act is filled and read as copy 2, so a derivation that handled just the first
            // copy would fail here.
            addCopy(QStringLiteral("Акт"), 2);
            set(QStringLiteral("ЗИ"), QString::fromUtf8(c.main));
            set(QStringLiteral("ЗИСРО"), QString::fromUtf8(c.sro));
            set(QStringLiteral("АктЗИ"), QString::fromUtf8(c.main), 2);
            set(QStringLiteral("АктЗИСРО"), QString::fromUtf8(c.sro), 2);
            derive();
            EXPECT_EQ(get(QStringLiteral("ЗИПолный")), QString::fromUtf8(c.full));
            EXPECT_EQ(get(QStringLiteral("АктЗИПолный"), 2), QString::fromUtf8(c.full));
        }
    }
}

// Copies 1 and 3 get opposite values, which shows that a copy's wording comes from its own mark
// and that the walk over the copies reaches past number 2, which the test does not add.
TEST_F(Derived, ActSaysWhetherTheRightsAreRegistered)
{
    open(6);
    addCopy(QStringLiteral("Акт"), 1);
    addCopy(QStringLiteral("Акт"), 3);
    set(QStringLiteral("АктЗарегистр"), QStringLiteral("0"), 1);
    set(QStringLiteral("АктЗарегистр"), QStringLiteral("1"), 3);
    derive();
    EXPECT_EQ(get(QStringLiteral("АктЗарегистрГалочка"), 1), QStringLiteral("не зарегистрированы"));
    EXPECT_EQ(get(QStringLiteral("АктЗарегистрГалочка"), 3), QStringLiteral("зарегистрированы"));
}

// open() clears the calculated values, so an empty text means the field was not written, while the
// dash of version 06 means it was calculated from empty inputs.
TEST_F(Derived, OnlyVersion06DerivesTheCharacteristics)
{
    for (int version : {2, 3, 33, 6}) {
        SCOPED_TRACE(version);
        open(version);
        addCopy(Ch, 1);
        derive();
        EXPECT_EQ(get(QStringLiteral("ХНазначениеЗд")), version == 6 ? QStringLiteral("-") : QString());
    }
}

// The purpose is a comma-separated list of the purpose, the kind of dwelling and its type, the
// last two taken only when the purpose is "жилое". The kind of object decides whether the floor
// lands in the premises field or in the parking one.
TEST_F(Derived, CharacteristicsOfEachCopy)
{
    // "205002000000 - Комната (в квартире)" loses its code and its capital letter and becomes
    // "комната (в квартире)". An empty kind of object is treated as premises: floor "1" goes to
    // the premises field. For "Машино-место" the purpose and the uses are dashes although both
    // inputs are filled.
    const struct {
        const char* kind;
        const char* purpose;
        const char* dwelling;
        const char* dwellingType;
        const char* floor;
        const char* expectedPurpose;
        const char* expectedUses;
        const char* premisesFloor;
        const char* parkingFloor;
    } cases[] = {
        {"Помещение", "жилое", "205002000000 - Комната (в квартире)", "служебное жилое помещение", "2",
         "жилое, комната (в квартире), служебное жилое помещение", "склад\r\nофис", "2", "-"},
        // A dwelling kind typed without its code stays whole.
        {"", "жилое", "Комната (в квартире)", "", "", "жилое, комната (в квартире)", "склад\r\nофис", "-", "-"},
        {"", "нежилое", "205002000000 - Комната", "служебное жилое помещение", "1", "нежилое", "склад\r\nофис", "1",
         "-"},
        {"", "", "", "", "", "-", "склад\r\nофис", "-", "-"},
        {"Машино-место", "жилое", "", "", "-1", "-", "-", "-", "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expectedPurpose);
        open(6);
        addCopy(Ch, 2);
        set(QStringLiteral("ХВидОбъекта"), QString::fromUtf8(c.kind), 2);
        set(QStringLiteral("ХНазнЗд"), QString::fromUtf8(c.purpose), 2);
        set(QStringLiteral("ХВидЖилПом"), QString::fromUtf8(c.dwelling), 2);
        set(QStringLiteral("ХТидЖилПом"), QString::fromUtf8(c.dwellingType), 2);
        set(QStringLiteral("ХНомерЭтаж"), QString::fromUtf8(c.floor), 2);
        // Of these three rows the dash is skipped and " офис " is trimmed, which leaves two uses
        // joined by a line break.
        setRows(QStringLiteral("ХВидИсполТабл"), {{"склад"}, {"-"}, {" офис "}}, 2);
        derive();
        EXPECT_EQ(get(QStringLiteral("ХНазначениеЗд"), 2), QString::fromUtf8(c.expectedPurpose));
        EXPECT_EQ(get(QStringLiteral("ХВидИспол"), 2), QString::fromUtf8(c.expectedUses));
        EXPECT_EQ(get(QStringLiteral("ХТипЭтажаПомещ"), 2), QString::fromUtf8(c.premisesFloor));
        EXPECT_EQ(get(QStringLiteral("ХТипЭтажаМашМесто"), 2), QString::fromUtf8(c.parkingFloor));
    }
}

// Both results are comma-separated lists that skip empty and dash entries, but they differ when
// nothing is left: the enclosing numbers become an empty text, the source numbers a dash.
TEST_F(Derived, NumbersOfEnclosingAndSourceObjects)
{
    const struct {
        const char* number;
        const char* single;
        QList<QStringList> sources;
        const char* enclosing;
        const char* sourceList;
    } cases[] = {
        {"", "77:01:1", {{"77:02:1"}, {""}, {"77:02:2"}}, "77:01:1", "77:02:1, 77:02:2"},
        {"77:01:2", "77:01:1", {{"-"}}, "77:01:2, 77:01:1", "-"},
        {"-", "", {}, "", "-"},
    };
    // In the first case the blank middle row of the sources adds no separator, giving "77:02:1,
    // 77:02:2". In the second the object's own number comes before the single one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enclosing);
        open(6);
        addCopy(Ch, 1);
        set(QStringLiteral("ХКадНомер"), QString::fromUtf8(c.number));
        set(QStringLiteral("ХКадНомерЕНК"), QString::fromUtf8(c.single));
        // setRows() keeps at least two grid rows, so an empty list still leaves data row 1 in
        // place and writes nothing into it. The derivation has to treat such a blank row as no
        // entry.
        setRows(QStringLiteral("ХИДпомещения"), c.sources);
        setRows(QStringLiteral("ХВидИсполТабл"), {});
        derive();
        EXPECT_EQ(get(QStringLiteral("ХКадНомерЗУРасч")), QString::fromUtf8(c.enclosing));
        EXPECT_EQ(get(QStringLiteral("ХКадНомерИсхОН")), QString::fromUtf8(c.sourceList));
        // An empty permitted-uses table gives the empty text, not a dash.
        EXPECT_EQ(get(QStringLiteral("ХВидИспол")), QString());
    }
}

// The address type selects the target: a location description fills the location field and the
// free description, while an address or an empty type fills the address field. The fields not
// selected get a dash.
TEST_F(Derived, AddressOrLocationTextOfEachCopy)
{
    // Gives "Алтай респ, Новая ул": the code before the exclamation mark is dropped, and the Other
    // element stays out of the text because it has a field of its own.
    const QString address = QStringLiteral("<Address><Region>04!Алтай респ</Region><Street Name=\"Новая\" Type=\"ул\"/>"
                                           "<Other>у реки</Other></Address>");
    // The root has to be an Address, with or without a prefix, even an undeclared one. A Location
    // root, XML that does not parse and an empty text all leave dashes in the three fields.
    const struct {
        const char* type;
        QString xml;
        const char* addressText;
        const char* location;
        const char* other;
    } cases[] = {
        {"Адрес объекта недвижимости", address, "Алтай респ, Новая ул", "-", "-"},
        {"Описание местоположения объекта недвижимости", address, "-", "Алтай респ, Новая ул", "у реки"},
        {"Описание местоположения объекта недвижимости", QStringLiteral("<Address><Note>за углом</Note></Address>"),
         "-", "за углом", "-"},
        {"", QStringLiteral("<adrInp4:Address><Note>x</Note></adrInp4:Address>"), "x", "-", "-"},
        {"", QStringLiteral("<Location><Note>x</Note></Location>"), "-", "-", "-"},
        {"", QStringLiteral("<Address><Note>"), "-", "-", "-"},
        {"", QString(), "-", "-", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml.toStdString());
        open(6);
        addCopy(Ch, 3);
        set(QStringLiteral("ОУАдресТип"), QString::fromUtf8(c.type), 3);
        set(QStringLiteral("ЧАдресXML"), c.xml, 3);
        // The address is derived also when the per-copy characteristics are not.
        derive(true, false);
        EXPECT_EQ(get(QStringLiteral("ХАдресОН"), 3), QString::fromUtf8(c.addressText));
        EXPECT_EQ(get(QStringLiteral("ХМестоположениеОН"), 3), QString::fromUtf8(c.location));
        EXPECT_EQ(get(QStringLiteral("ХАдресИное"), 3), QString::fromUtf8(c.other));
    }
}

// The first copy with a non-empty kind decides the title, and "помещения" is the fallback when no
// copy has one. With kinds "", "Машино-место", "Помещение" copy 1 is passed over and copy 2 wins.
TEST_F(Derived, TitlePageNamesTheFirstKindOfObject)
{
    const struct {
        QStringList kinds; // of copies 1, 2 ...; none: no copy present
        const char* title;
    } cases[] = {
        {{}, "помещения"},
        {{"", ""}, "помещения"},
        {{"", "Машино-место", "Помещение"}, "машино-места"},
        {{"Помещение", "Машино-место"}, "помещения"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kinds.join(u',').toStdString());
        open(6);
        // A new project may already hold copy 1 from its starting set. The case without kinds
        // needs it gone, and the others add it again in the loop.
        removeCopy(Ch, 1);
        for (int i = 0; i < c.kinds.size(); ++i) {
            addCopy(Ch, i + 1);
            set(QStringLiteral("ХВидОбъекта"), c.kinds[i], i + 1);
        }
        derive();
        EXPECT_EQ(get(QStringLiteral("ТитулВидОН")), QString::fromUtf8(c.title));
    }
}

// The purpose, the kind of dwelling and its type each set a mark in a group of their own. The last
// two count only when the purpose is exactly "жилое", and a parking space gets no marks in these
// groups.
TEST_F(Derived, DeclarationMarks)
{
    // Every mark is compared in every case, so one set by mistake is caught as well as one that is
    // missing.
    const QStringList allMarks = {"ДНазначПомЖилое",    "ДНазначПомНежилое",    "ДНазначПомОбИмМногоКв",
                                  "ДНазначПомВспомИсп", "ДВидПомКомната",       "ДВидПомКвартира",
                                  "ДВидПомСпецЖилФонд", "ДВидПомНаемДомСоцИсп", "ДВидПомНаемДомКомИсп"};
    // The comparison respects letter case: "Жилое" sets no purpose mark, and the "квартира" beside
    // it then sets none either. With "нежилое" the filled dwelling kind and type are ignored in
    // the same way.
    const struct {
        const char* object;
        const char* purpose;
        const char* premises;
        const char* type;
        QStringList marked;
        const char* special;
    } cases[] = {
        {"Машино-место", "жилое", "квартира", "служебное жилое помещение", {}, "-"},
        {"Помещение",
         "жилое",
         "квартира",
         "жилое помещение в общежитии",
         {"ДНазначПомЖилое", "ДВидПомКвартира", "ДВидПомСпецЖилФонд"},
         "жилое помещение в общежитии"},
        {"",
         "жилое",
         "комната",
         "жилое помещение наемного дома социального использования",
         {"ДНазначПомЖилое", "ДВидПомКомната", "ДВидПомНаемДомСоцИсп"},
         "-"},
        {"",
         "жилое",
         "",
         "жилое помещение наемного дома коммерческого использования",
         {"ДНазначПомЖилое", "ДВидПомНаемДомКомИсп"},
         "-"},
        {"", "нежилое", "квартира", "служебное жилое помещение", {"ДНазначПомНежилое"}, "-"},
        {"", "нежилое, общее имущество в многоквартирном доме", "", "", {"ДНазначПомОбИмМногоКв"}, "-"},
        {"", "нежилое помещение вспомогательного использования", "", "", {"ДНазначПомВспомИсп"}, "-"},
        {"", "Жилое", "квартира", "", {}, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.object) + "|" + c.purpose + "|" + c.type);
        open(6);
        addCopy(Decl, 2);
        set(QStringLiteral("ДВид"), QString::fromUtf8(c.object), 2);
        set(QStringLiteral("ДНазначПом"), QString::fromUtf8(c.purpose), 2);
        set(QStringLiteral("ДВидПом"), QString::fromUtf8(c.premises), 2);
        set(QStringLiteral("ДТипПом"), QString::fromUtf8(c.type), 2);
        derive();
        // An empty kind of object counts as premises, so the first of the two object marks is set
        // for everything in the table except "Машино-место".
        const bool parking = QString::fromUtf8(c.object) == u"Машино-место";
        EXPECT_EQ(get(QStringLiteral("ДВидОбъектаОдин"), 2), parking ? QStringLiteral("-") : QStringLiteral("V"));
        EXPECT_EQ(get(QStringLiteral("ДВидОбъектаДва"), 2), parking ? QStringLiteral("V") : QStringLiteral("-"));
        for (const QString& mark : allMarks)
            EXPECT_EQ(get(mark, 2), c.marked.contains(mark) ? QStringLiteral("V") : QStringLiteral("-"))
                << mark.toStdString();
        // For a type of the specialised housing stock the type's own text is repeated here. The
        // other types leave a dash, even when they set a mark.
        EXPECT_EQ(get(QStringLiteral("ДВидПомСпецЖилФондДоп"), 2), QString::fromUtf8(c.special));
    }
}

// A line break goes before each entry rather than between entries, so a non-empty list starts with
// one. The first column decides whether a row counts: {"-", "3"} adds nothing and leaves a dash.
TEST_F(Derived, DeclarationAppendixList)
{
    const struct {
        QList<QStringList> rows;
        const char* list;
    } cases[] = {
        {{{"А"}, {""}, {"Б"}}, "\r\nА\r\nБ"},
        {{{"-", "3"}}, "-"},
        {{}, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        open(6);
        addCopy(Decl, 1);
        setRows(QStringLiteral("ДДПриложения"), c.rows);
        derive();
        EXPECT_EQ(get(QStringLiteral("ДПриложенияВирт")), QString::fromUtf8(c.list));
    }
}

// The fields are filled beforehand with words that a derivation would not produce. Finding them
// unchanged proves that the fields were skipped, not calculated to the same value.
TEST_F(Derived, EitherFlagLeavesThePerCopyFieldsAsTheyAre)
{
    for (const auto& [first, second] : {std::pair{true, false}, std::pair{false, true}}) {
        open(6);
        addCopy(Ch, 1);
        addCopy(Decl, 1);
        set(QStringLiteral("ХНазначениеЗд"), QStringLiteral("прежнее"));
        set(QStringLiteral("ТитулВидОН"), QStringLiteral("прежний"));
        set(QStringLiteral("ДНазначПомЖилое"), QStringLiteral("прежняя"));
        set(QStringLiteral("ЗИ"), QStringLiteral("З"));
        derive(first, second);
        EXPECT_EQ(get(QStringLiteral("ХНазначениеЗд")), QStringLiteral("прежнее"));
        EXPECT_EQ(get(QStringLiteral("ТитулВидОН")), QStringLiteral("прежний"));
        EXPECT_EQ(get(QStringLiteral("ДНазначПомЖилое")), QStringLiteral("прежняя"));
        EXPECT_EQ(get(QStringLiteral("ЗИПолный")), QStringLiteral("З"));
        // No address was entered, so the dash shows that the address step ran even though the flag
        // held back the other fields of this copy.
        EXPECT_EQ(get(QStringLiteral("ХАдресОН")), QStringLiteral("-"));
    }
}

// ---- Address text ----------------------------------------------------------------------

TEST(AddressText, PartsAndTypeWordsAsTheSettingsSay)
{
    // The first member switches the type word on or off, the second puts it before the name. With
    // the word off the second has no effect, so noType and noTypeFirst both give "Алтай".
    const AddressTextSettings byDefault{true, false}, typeFirst{true, true}, noType{false, false},
        noTypeFirst{false, true};
    // In a Region the last word is taken as the type, so "Алтай респ" can turn into "респ Алтай",
    // while the single word "Москва" has no type to move or drop. Value is preferred to Name, and
    // a type with an empty value is still printed alone. Parts follow the order of the elements,
    // and a prefixed Region keeps its code: "Новая, 77!x".
    const struct {
        const char* xml;
        AddressTextSettings settings;
        const char* text;
    } cases[] = {
        {"<Address><Region>04!Алтай респ</Region></Address>", byDefault, "Алтай респ"},
        {"<Address><Region>04!Алтай респ</Region></Address>", typeFirst, "респ Алтай"},
        {"<Address><Region>04!Алтай респ</Region></Address>", noType, "Алтай"},
        {"<Address><Region>04!Алтай респ</Region></Address>", noTypeFirst, "Алтай"},
        {"<Address><Region>77!Москва</Region></Address>", noType, "Москва"},
        {"<Address><Region>77!Москва</Region></Address>", typeFirst, "Москва"},
        {"<Address><Region>Тульская обл</Region></Address>", typeFirst, "обл Тульская"},
        {"<Address><Street Name=\"Новая\" Type=\"ул\"/></Address>", byDefault, "Новая ул"},
        {"<Address><Street Name=\"Новая\" Type=\"ул\"/></Address>", typeFirst, "ул Новая"},
        {"<Address><Street Name=\"Новая\" Type=\"ул\"/></Address>", noType, "Новая"},
        {"<Address><Level1 Type=\"д\" Value=\"5\"/></Address>", byDefault, "5 д"},
        {"<Address><Level1 Type=\"д\" Value=\"5\"/></Address>", typeFirst, "д 5"},
        {"<Address><Level2 Type=\"корп\" Value=\"\"/></Address>", byDefault, "корп"},
        {"<Address><Level2 Type=\"корп\" Value=\"\"/></Address>", noType, ""},
        {"<Address><Level3 Name=\"А\" Value=\"Б\"/></Address>", byDefault, "Б"},
        // Codes, empty parts and the free description add no separator; a note is a part.
        {"<Address><OKATO>1</OKATO><KLADR>2</KLADR><OKTMO>3</OKTMO><PostalCode>4</PostalCode><RussianFederation>RF</"
         "RussianFederation>"
         "<City Name=\"\" Type=\"\"/><Other>за рекой</Other><Locality Name=\"Луговое\" Type=\"с\"/><Note>у "
         "моста</Note></Address>",
         byDefault, "Российская Федерация, Луговое с, у моста"},
        {"<Address><adrInp4:Street xmlns:adrInp4=\"a\" Name=\"Новая\" Type=\"ул\"/><adrInp4:Region "
         "xmlns:adrInp4=\"a\">77!x</adrInp4:Region></Address>",
         noType, "Новая, 77!x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.xml) + " " + std::to_string(c.settings.printType)
                     + std::to_string(c.settings.typeFirst));
        // The free description is an output argument that is written only when the address has an
        // Other element. The starting word shows whether it was touched.
        QString other = QStringLiteral("прежнее");
        EXPECT_EQ(AddressXmlToText(XmlDocument::parse(QString::fromUtf8(c.xml)), other, c.settings),
                  QString::fromUtf8(c.text));
        EXPECT_EQ(other, QString::fromUtf8(c.xml).contains(QLatin1String("<Other>")) ? QStringLiteral("за рекой")
                                                                                     : QStringLiteral("прежнее"));
    }
    QString other = QStringLiteral("прежнее");
    // A null document is accepted: the text is empty and the output argument keeps its value.
    EXPECT_EQ(AddressXmlToText(XmlDocument(), other, byDefault), QString());
    EXPECT_EQ(other, QStringLiteral("прежнее"));
}

// Adds nothing to the fixture; it gives the settings test, which needs an open project, a group
// name of its own.
class AddressSettings : public kvx::test::ProjectTest {};

// The settings build up from step to step: a new project prints the type after the name, "1" in
// МПАдресПреф moves it to the front, and "0" in МПАдресБезПреф then removes it although the front
// position is still chosen.
TEST_F(AddressSettings, AreReadFromTheProject)
{
    open(6);
    const XmlDocument address =
        XmlDocument::parse(QStringLiteral("<Address><Street Name=\"Новая\" Type=\"ул\"/></Address>"));
    QString other;
    EXPECT_EQ(AddressXmlToText(doc(), address, other), QStringLiteral("Новая ул"));
    set(QStringLiteral("МПАдресПреф"), QStringLiteral("1"));
    EXPECT_EQ(AddressXmlToText(doc(), address, other), QStringLiteral("ул Новая"));
    set(QStringLiteral("МПАдресБезПреф"), QStringLiteral("0"));
    EXPECT_EQ(AddressXmlToText(doc(), address, other), QStringLiteral("Новая"));
}

} // namespace

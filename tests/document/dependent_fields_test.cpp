/*
 * Runs the rules by which one form field switches other fields on or off, and compares the
 * returned effects with tables of expected results. A test opens a definition version, adds a
 * section copy, gives the master field a value and asks for its effects; the dependent controls
 * themselves are not read back. Expected strings hold one character per named row, in the order of
 * the list passed beside them: 1 for enabled, 0 for disabled and a dash where the effects have no
 * entry for that row.
 */
#include "document/dependent_fields.h"

#include "document/rules_fixture.h"

#include <gtest/gtest.h>

using namespace kvx;
using document::DependentFieldEffects;
using test::RulesTest;

TEST_F(RulesTest, ActCustomerKindInEveryVersion)
{
    // A person turns on the first three rows, a legal entity the next two, and a foreign one the
    // country row as well. An empty or unknown kind turns the six rows off instead of leaving them
    // as they were.
    const struct {
        const char* customer;
        const char* rows; // АктФизЛицо, АктФЛФам, АктФЛИмя, АктОрг, АктЗакОргНаим, АктИЮЛСтрана, АктЗИ
    } cases[] = {
        {"Физическое лицо", "111000-"},
        {"Юридическое лицо", "000110-"},
        {"Орган государственной власти", "000110-"},
        {"Иностранное юридическое лицо", "000111-"},
        {"", "000000-"},
        {"кто-то ещё", "000000-"},
    };
    for (int version : {2, 3, 6}) {
        open(version);
        addCopy("АктВидЗак", 2);
        // The cases run on one document without a reset, so a result must follow from the current
        // value alone. A country row left on after the foreign entity would show up in the empty
        // case that comes next.
        for (const auto& c : cases) {
            set("АктВидЗак", QString::fromUtf8(c.customer), 2);
            const DependentFieldEffects e = rule("АктВидЗак", 2);
            EXPECT_EQ(
                enabled(e, {"АктФизЛицо", "АктФЛФам", "АктФЛИмя", "АктОрг", "АктЗакОргНаим", "АктИЮЛСтрана", "АктЗИ"},
                        2),
                c.rows)
                << version << ' ' << c.customer;
            // A separator has no value control to disable, only its caption.
            EXPECT_FALSE(e.find(code("АктОрг", 2))->value.has_value());
            // Disabling a row does not ask for its contents to be erased, not even when the kind
            // is empty and six rows go off.
            EXPECT_TRUE(e.emptied.empty());
        }
    }
}

TEST_F(RulesTest, EngineerAndCustomerKindsOfVersion2)
{
    open(2);
    addCopy("КИТип");
    // Two masters share this table, so a case carries its own master and row list: four characters
    // are expected for КИТип and five for ЗакТип.
    const struct {
        const char* master;
        const char* value;
        // The arrays behind these lists live as long as the cases table, so a list must not be
        // kept beyond it.
        std::initializer_list<const char*> rows;
        const char* expected;
    } cases[] = {
        {"КИТип", "Физическое лицо", {"ТЛКИФиз", "КИФФам", "КИОрг", "КИОргОтчество"}, "1100"},
        {"КИТип", "Юридическое лицо", {"ТЛКИФиз", "КИФФам", "КИОрг", "КИОргОтчество"}, "0011"},
        {"КИТип", "", {"ТЛКИФиз", "КИФФам", "КИОрг", "КИОргОтчество"}, "0000"},
        // A person has no country of registration.
        {"ЗакТип", "Физическое лицо", {"ЗакНаим", "ЗакСНИЛС", "ЗакСтрана", "ЗакПредст", "ЗакДолжность"}, "11000"},
        {"ЗакТип", "Юридическое лицо", {"ЗакНаим", "ЗакСНИЛС", "ЗакСтрана", "ЗакПредст", "ЗакДолжность"}, "11111"},
        {"ЗакТип",
         "Иностранное юридическое лицо",
         {"ЗакНаим", "ЗакСНИЛС", "ЗакСтрана", "ЗакПредст", "ЗакДолжность"},
         "11111"},
        {"ЗакТип", "", {"ЗакНаим", "ЗакСНИЛС", "ЗакСтрана", "ЗакПредст", "ЗакДолжность"}, "00000"},
    };
    for (const auto& c : cases) {
        set(c.master, QString::fromUtf8(c.value));
        EXPECT_EQ(enabled(rule(c.master), c.rows), c.expected) << c.master << ' ' << c.value;
    }
}

TEST_F(RulesTest, BuildingDetailsOfVersion2FollowTheBox)
{
    open(2);
    addCopy("ХКадНетЗдания");
    for (bool checked : {true, false}) {
        // In version 2 this field is a box, so it is set through its element and not by a text.
        // Ticked gives 00, cleared gives 11.
        doc->Элемент(code("ХКадНетЗдания")).setChecked(checked);
        const DependentFieldEffects e = rule("ХКадНетЗдания");
        EXPECT_EQ(enabled(e, {"ХКадНомерЗУ", "ХКадНомерРанееЗУ"}), checked ? "00" : "11");
        // The header colour runs opposite to the enabled state: grey when the table is off.
        EXPECT_EQ(e.find(code("ХКадНомерРанееЗУ"))->headerGrey, checked);
        EXPECT_FALSE(e.find(code("ХКадНомерЗУ"))->headerGrey.has_value()); // not a table
        // Expected in both states, not just when the table goes off.
        EXPECT_TRUE(e.hideCellEditors);
    }
}

TEST_F(RulesTest, HowTheBuildingIsNamedInVersion3)
{
    open(3);
    addCopy("ХКадНетЗдания");
    // In version 3 the same field takes a text instead of a tick. Not filling in and an empty
    // value must give the same result.
    const struct {
        const char* value;
        const char* rows; // ХКадНомерЗУ, ХКадНомерРанееЗУР, ХКадНомерРанееЗУ, ЧАдресЗдСXML, ХАдресЗдСоруж
    } cases[] = {
        {"кадастровый номер здания или сооружения", "10000"},
        {"ранее присвоенные номера", "01100"},
        {"адрес (описание местоположения)", "00011"},
        {"не заполнять", "00000"},
        {"", "00000"},
    };
    for (const auto& c : cases) {
        set("ХКадНетЗдания", QString::fromUtf8(c.value));
        const DependentFieldEffects e = rule("ХКадНетЗдания");
        EXPECT_EQ(enabled(e, {"ХКадНомерЗУ", "ХКадНомерРанееЗУР", "ХКадНомерРанееЗУ", "ЧАдресЗдСXML", "ХАдресЗдСоруж"}),
                  c.rows)
            << c.value;
        // The expected string also serves the extra properties. For the address case 00011, index
        // 3 is 1, so the button is on, and index 2 is 0, so the table header is grey.
        EXPECT_EQ(e.find(code("ЧАдресЗдСXML"))->button, c.rows[3] == '1');
        EXPECT_EQ(e.find(code("ХКадНомерРанееЗУ"))->headerGrey, c.rows[2] == '0');
        EXPECT_FALSE(e.find(code("ХАдресЗдСоруж"))->button.has_value()); // no button of its own
    }
}

TEST_F(RulesTest, PurposeDecidesTheKindOfLivingPremises)
{
    // Version 3: a non-residential purpose disables the kind and, when the user chose it
    // from the list, empties it; typed or laid out, it never erases the kind.
    open(3);
    addCopy("ХНазнЗд");
    set("ХВидЖилПом", QStringLiteral("квартира"));
    // The second and fourth cases have the same purpose and differ in the choice flag alone, which
    // is what decides whether the kind is emptied. The shortened "нежил" must count as
    // non-residential too.
    const struct {
        const char* purpose;
        bool choice;
        char expected;
        bool emptied;
    } v3[] = {
        {"жилое", true, '1', false},
        {"нежилое", false, '0', false},
        {"нежил", true, '0', true},
        {"нежилое", true, '0', true},
    };
    for (const auto& c : v3) {
        set("ХНазнЗд", QString::fromUtf8(c.purpose));
        const DependentFieldEffects e = rule("ХНазнЗд", 1, c.choice);
        EXPECT_EQ(enabled(e, {"ХВидЖилПом"}), std::string(1, c.expected)) << c.purpose;
        EXPECT_FALSE(e.find(code("ХВидЖилПом"))->caption.has_value()); // the value control only
        EXPECT_EQ(e.emptied, c.emptied ? std::vector<int>{code("ХВидЖилПом")} : std::vector<int>{}) << c.purpose;
    }
    // With code 0, as every layout calls it: the same rule, never emptying.
    set("ХНазнЗд", QStringLiteral("нежилое"));
    const int s = defs.НомерРаздела(QStringLiteral("Характеристики"));
    // Code 0 names no master; the section key and copy number say where to look for the rules to
    // run.
    EXPECT_EQ(enabled(document::dependentFieldEffects(*doc, 0, {defs.SectionKeys[s], 1}), {"ХВидЖилПом"}), "0");
    EXPECT_TRUE(document::dependentFieldEffects(*doc, 0, {defs.SectionKeys[s], 1}).emptied.empty());

    // Version 6: the kind of object counts as well; nothing is emptied.
    open(6);
    addCopy("ХНазнЗд");
    // Both rows switch together and need both conditions: a residential purpose with a parking
    // space still gives 00.
    const struct {
        const char* purpose;
        const char* object;
        const char* rows; // ХВидЖилПом, ХТидЖилПом
    } v6[] = {
        {"жилое", "Помещение", "11"},
        {"жилое", "Машино-место", "00"},
        {"нежилое", "Помещение", "00"},
        {"", "", "00"},
    };
    for (const auto& c : v6) {
        set("ХНазнЗд", QString::fromUtf8(c.purpose));
        set("ХВидОбъекта", QString::fromUtf8(c.object));
        // The choice flag is set because that is what emptied the kind in version 3; without it
        // the empty list below would prove little.
        const DependentFieldEffects e = rule("ХНазнЗд", 1, true);
        EXPECT_EQ(enabled(e, {"ХВидЖилПом", "ХТидЖилПом"}), c.rows) << c.purpose << ' ' << c.object;
        EXPECT_TRUE(e.emptied.empty());
    }
}

TEST_F(RulesTest, ObjectKindOfVersion6)
{
    open(6);
    // The purpose below is residential so that the two living-premises rows can come out enabled;
    // otherwise they would be 0 for every object kind.
    addCopy("ХВидОбъекта", 3);
    set("ХНазнЗд", QStringLiteral("жилое"), 3);
    const std::initializer_list<const char*> rows = {
        "ХКадНомерТип", "НомерБезЭтажаXML", "ХНомерЭтаж", "НомерБезЭтажаММXML", "ХНомерЭтажММ",
        "ХНазнЗд",      "ХВидЖилПом",       "ХТидЖилПом", "ХПлощадьЗд",         "ХВидИсполТабл"};
    // The kinds of living premises are decided last, by the purpose rule that follows.
    const struct {
        // A parking space enables indexes 3 and 4 alone. An empty kind behaves as "Помещение".
        const char* object;
        const char* rows;
    } cases[] = {
        {"Машино-место", "00011000-0"},
        {"Помещение", "11100111-1"},
        {"", "11100111-1"},
    };
    for (const auto& c : cases) {
        set("ХВидОбъекта", QString::fromUtf8(c.object), 3);
        const DependentFieldEffects e = rule("ХВидОбъекта", 3);
        EXPECT_EQ(enabled(e, rows, 3), c.rows) << c.object;
        EXPECT_EQ(e.find(code("НомерБезЭтажаXML", 3))->button, c.rows[1] == '1');
        EXPECT_EQ(e.find(code("НомерБезЭтажаММXML", 3))->button, c.rows[3] == '1');
        EXPECT_EQ(e.find(code("ХВидИсполТабл", 3))->headerGrey, c.rows[9] == '0');
        // This is the dash at index 8: no entry at all, which differs from a disabled one.
        EXPECT_FALSE(e.find(code("ХПлощадьЗд", 3)).has_value());
    }
}

TEST_F(RulesTest, WhichMastersRun)
{
    open(6);
    addCopy("АктВидЗак");
    set("АктВидЗак", QStringLiteral("Физическое лицо"));
    const QString act = QStringLiteral("Акт");
    // 0: every master of the shown copy, when that copy is added.
    EXPECT_EQ(enabled(document::dependentFieldEffects(*doc, 0, {act, 1}), {"АктФЛФам"}), "1");
    // Copy 2 was not added, so code 0 finds nothing to run there.
    EXPECT_TRUE(document::dependentFieldEffects(*doc, 0, {act, 2}).isEmpty());
    EXPECT_TRUE(document::dependentFieldEffects(*doc, 0, {QStringLiteral("Титульный"), 1}).isEmpty());
    // A master's code runs its rule for its copy, added or not; any other field does nothing.
    doc->buildCopy(defs.НомерРаздела(act), 4);
    // A 0 and not a dash shows that the rule ran. Copy 4 has its own master value, so the person
    // chosen in copy 1 does not enable the row here.
    EXPECT_EQ(enabled(rule("АктВидЗак", 4), {"АктФЛФам"}, 4), "0");
    EXPECT_TRUE(rule("АктФЛФам").isEmpty());
    // Masters of other versions are not masters here.
    EXPECT_EQ(document::dependentFieldMasters(6),
              (QStringList{QStringLiteral("АктВидЗак"), QStringLiteral("ХНазнЗд"), QStringLiteral("ХВидОбъекта")}));
    EXPECT_EQ(document::dependentFieldMasters(63).at(1), QStringLiteral("ХКадНетЗдания"));
    // This agrees with the masters run for version 2 in the tests above: АктВидЗак, КИТип, ЗакТип
    // and ХКадНетЗдания.
    EXPECT_EQ(document::dependentFieldMasters(2).size(), 4);
}

// The blocks of the computation over fixture projects, with the worked examples of each block.

#include "calculated_fixture.h"

#include "calculated-fields/blocks.h"

#include "platform/xml.h"
#include "project/project_file.h"

using namespace kvx::calculated_fields;
using kvx::test::CalculatedTest;

namespace {

const QString Ch = QStringLiteral("Характеристики");
const QString Act = QStringLiteral("Акт");
const QString Decl = QStringLiteral("Декларация");

// An ordinary function: followed by a parenthesis, the name is not the u8 prefix of a string
// literal.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

using Blocks = CalculatedTest;

TEST_F(Blocks, PreviousNumberEntries)
{
    // The number decides whether there is an entry at all; date and organ go into brackets only as
    // far as they are present, and the brackets vanish when both are absent.
    const struct {
        const char *n, *d, *o, *entry;
    } cases[] = {
        {"10", "01.02.2003", "БТИ", "10 (01.02.2003, БТИ)"},
        {"10", "-", "БТИ", "10 (БТИ)"},
        {"10", "01.02.2003", "", "10 (01.02.2003)"},
        {"10", "", "-", "10"},
        {"-", "01.02.2003", "БТИ", ""},
        {"  ", "", "", "  "}, // spaces are a number: only "" and "-" are absent
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviousNumberEntry(u8(c.n), u8(c.d), u8(c.o)), u8(c.entry)) << c.n << "|" << c.d << "|" << c.o;
}

TEST_F(Blocks, EarlierNumbersOfThePremisesInEveryVersion)
{
    for (int version : {2, 3, 6}) {
        SCOPED_TRACE(version);
        open(version);
        addCopy(Ch, 1);
        addCopy(Ch, 3);
        // The columns are kind, number, date and organ. The kind does not reach the text, the
        // second row loses its brackets, and the third is dropped for want of a number although it
        // has a date and an organ: "N1 (D1, O1), N2".
        setRows(QStringLiteral("ХРанееНомер"),
                {{"кадастровый", "N1", "D1", "O1"}, {"инвентарный", "N2", "-", ""}, {"условный", "-", "D3", "O3"}}, 1);
        compute();
        EXPECT_EQ(get(QStringLiteral("ХКадНомерДоП"), 1), u8("N1 (D1, O1), N2"));
        EXPECT_EQ(get(QStringLiteral("ХКадНомерДоП"), 3), u8("-")); // a single empty row
    }
}

TEST_F(Blocks, BuildingReferenceByVersion)
{
    // The third row has no number, so it adds nothing to the expected "10, 11 (БТИ)".
    const QList<QStringList> numbers = {{"", "10", "", ""}, {"", "11", "", "БТИ"}, {"", "-", "01.01.2000", "БТИ"}};
    // In version 02 the number wins when there is one, and the table is used otherwise. In version
    // 03 the choice alone decides: "0" takes the number, "-1" the table, "1" the address text, and
    // "2" or nothing gives an empty result even with both sources filled. The number is trimmed
    // and loses one trailing comma, so "12,," becomes "12,".
    const struct {
        int version;
        const char* choice; // ХКадНетЗдания, version 03
        const char* number; // ХКадНомерЗУ
        bool table;
        const char* expected;
    } cases[] = {
        {2, "", " 40:01:000000:1 ", true, "40:01:000000:1"},
        {2, "", "12,,", false, "12,"},
        {2, "", "-", true, "10, 11 (БТИ)"},
        {2, "", "-", false, ""},
        {3, "0", "-", true, "-"},
        {3, "-1", "40:01:000000:1", true, "10, 11 (БТИ)"},
        {3, "2", "40:01:000000:1", true, ""},
        {3, "", "40:01:000000:1", true, ""},
        {3, "1", "", false, "не адрес"}, // not an Address: the address step leaves it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " " + c.choice + " " + c.number);
        open(c.version);
        addCopy(Ch, 1);
        if (c.version == 3) {
            set(QStringLiteral("ХКадНетЗдания"), u8(c.choice));
            set(QStringLiteral("ЧАдресЗдСXML"), u8(" не адрес "));
        }
        set(QStringLiteral("ХКадНомерЗУ"), u8(c.number));
        // Without this the table stays as the newly added copy has it, which is how the rows with
        // false test a missing list of earlier numbers.
        if (c.table)
            setRows(QStringLiteral("ХКадНомерРанееЗУ"), numbers);
        compute();
        EXPECT_EQ(get(QStringLiteral("ХКадНомерЗУРасч")), u8(c.expected));
    }
}

TEST_F(Blocks, PurposeTextsAndTitleNumbers)
{
    // A value with a leading code loses the code and the " - " after it; text without one is kept
    // whole, commas included. An empty kind becomes "-". Both go through copy 2, so the result
    // must land in the copy its input came from.
    const struct {
        int version;
        const char *purpose, *kind, *expectedPurpose, *expectedKind;
    } cases[] = {
        {2, "206001000000 - Нежилое помещение", "", "Нежилое помещение", "-"},
        {2, "206002000000 - Жилое помещение", "205001000000 - Квартира", "Жилое помещение", "Квартира"},
        {2, "склад", "комната", "склад", "комната"}, // typed names stay whole
        {3, "нежилое, общее имущество в многоквартирном доме", "Квартира",
         "нежилое, общее имущество в многоквартирном доме", "Квартира"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expectedPurpose);
        open(c.version);
        addCopy(Ch, 2);
        set(QStringLiteral("ХНазнЗд"), u8(c.purpose), 2);
        set(QStringLiteral("ХВидЖилПом"), u8(c.kind), 2);
        compute();
        EXPECT_EQ(get(QStringLiteral("ХНазначениеЗд"), 2), u8(c.expectedPurpose));
        EXPECT_EQ(get(QStringLiteral("ХВидПом"), 2), u8(c.expectedKind));
    }
    open(2);
    set(QStringLiteral("ТЛКадНомер"), u8("40:01:000000:7"));
    set(QStringLiteral("ТЛИзменение"), u8("1"));
    set(QStringLiteral("ТЛЧасти"), u8("0"));
    setRows(QStringLiteral("ХНомерОбозн"), {{"1"}, {"-"}, {"мансарда"}});
    addCopy(Ch, 1);
    setRows(QStringLiteral("ХНомерОбозн"), {{"1"}, {"-"}, {"мансарда"}});
    // With ТЛИзменение "1" and ТЛЧасти "0" the title number goes to ТЛКадНомерРаз, and
    // ТЛКадНомерДва stays empty. The floor list skips the dash row, so three rows give "1,
    // мансарда".
    compute();
    EXPECT_EQ(get(QStringLiteral("ТЛКадНомерРаз")), u8("40:01:000000:7"));
    EXPECT_EQ(get(QStringLiteral("ТЛКадНомерДва")), QString());
    EXPECT_EQ(get(QStringLiteral("ХНомерЭтаж")), u8("1, мансарда"));
}

TEST_F(Blocks, ActLines)
{
    // The kind selects which inputs reach the customer line. A person gives name and СНИЛС, a
    // legal entity or an authority gives organisation and details, a foreign entity organisation
    // and country; with no kind all that is filled goes in. The first row thus has no
    // organisation, and the fourth ignores the surname "Иванов" and the country.
    const struct {
        const char *kind, *fam, *name, *patronymic, *snils, *org, *country, *details, *customer;
    } cases[] = {
        {"Физическое лицо", "Иванов", "Иван", "Иванович", "123-456-789 01", "", "", "",
         "Иванов Иван Иванович, 123-456-789 01"},
        {"Физическое лицо", "Иванов", "Иван", "", "123-456-789 01", "", "", "", "Иванов Иван , 123-456-789 01"},
        {"Физическое лицо", "Иванов", "Иван", "", "", "ООО Ромашка", "Кипр", "", "Иванов Иван "},
        {"Юридическое лицо", "Иванов", "", "", "", "ООО Ромашка", "Кипр", "ИНН 123", "ООО Ромашка, ИНН 123"},
        {"Орган государственной власти", "", "", "", "", "ООО Ромашка", "Кипр", "ИНН 123", "ООО Ромашка, ИНН 123"},
        {"Иностранное юридическое лицо", "", "", "", "", "Acme Ltd", "Кипр", "", "Acme Ltd, Кипр"},
        {"", "Иванов", "", "", "1", "ООО", "Кипр", "", "Иванов , 1, ООО, Кипр"},
        {"", "-", " ", "- -", "", "", "", "  доп.  сведения ", "доп. сведения"},
    };
    // Every case runs in versions 2, 3 and 6 with the same expected line, so a change for one
    // version must leave the others as they are.
    for (int version : {2, 3, 6}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(version) + " " + c.customer);
            open(version);
            addCopy(Act, 2);
            // Writes to copy 2, where the results are read as well; the inputs of copy 2 must not
            // end up in another copy.
            auto put = [&](const char* id, const char* v) { set(u8(id), u8(v), 2); };
            put("АктВидЗак", c.kind);
            put("АктФЛФам", c.fam);
            put("АктФЛИмя", c.name);
            put("АктФЛОтч", c.patronymic);
            put("АктФЛСнилс", c.snils);
            put("АктЗакОргНаим", c.org);
            put("АктИЮЛСтрана", c.country);
            put("АктЗакКР", c.details);
            put("АктКИФИО", "Петров");
            put("АктКИИмя", "Пётр");
            put("АктКИАдресПочтаЭлектр", "ki@mail");
            put("АктКИОргКИ", "ООО Кадастр");
            put("АктКИОргКИАдрес", "г. Тверь");
            compute();
            // A space stays after the name when the patronymic is missing, hence "Иванов Иван ,
            // 123-456-789 01" with a space before the comma. In the last case "-", a blank and "-
            // -" all count as no name, and the double space inside the details shrinks to one.
            EXPECT_EQ(get(u8("АктЗакПолный"), 2), u8(c.customer));
            // The engineer's patronymic is not set here, so the line ends in a space; the version
            // 6 part after the loop sets it and gets the three words.
            EXPECT_EQ(get(u8("АктКадИнжПолный"), 2), u8("Петров Пётр "));
            EXPECT_EQ(get(u8("АктПочтаПолный"), 2), u8("ki@mail"));
            EXPECT_EQ(get(u8("АктКадИнжАдресПолный"), 2), u8("ООО Кадастр, г. Тверь"));
        }
    }
    open(6);
    addCopy(Act, 1);
    set(u8("АктКИФИО"), u8("Петров"));
    set(u8("АктКИИмя"), u8("Пётр"));
    set(u8("АктКИОтч"), u8("Петрович"));
    compute();
    EXPECT_EQ(get(u8("АктКадИнжПолный")), u8("Петров Пётр Петрович"));
}

TEST_F(Blocks, DeclarationNamesAndAppendixNote)
{
    // The name decides: without one, or with "-", the result is empty whatever the type says. The
    // type is only checked for being empty, so "-" stays and gives "- Калуга". Spaces before the
    // name are cut.
    const struct {
        const char *type, *name, *composed;
    } names[] = {
        {"г", "Калуга", "г Калуга"},
        {"", "Калуга", "Калуга"},
        {"", "", ""},
        {"", "-", ""},
        {"-", "Калуга", "- Калуга"},
        {"-", "-", ""},
        {"г", "   Калуга", "г Калуга"},
    };
    for (const auto& c : names) {
        SCOPED_TRACE(c.composed);
        open(3);
        addCopy(Decl, 2);
        set(u8("ДАдресМОТип"), u8(c.type), 2);
        set(u8("ДАдресМО"), u8(c.name), 2);
        set(u8("ДАдресНПТип"), u8(c.type), 2);
        set(u8("ДАдресНП"), u8(c.name), 2);
        // One run fills both results from equal inputs, so the two pairs of fields are held to the
        // same rule.
        compute();
        EXPECT_EQ(get(u8("ДАдресМОВсе"), 2), u8(c.composed));
        EXPECT_EQ(get(u8("ДАдресНПВсе"), 2), u8(c.composed));
    }
    // Holders of both kinds count together; a row of dashes holds nobody.
    const struct {
        // The note needs the setting and at least two real holders. One person and three entities
        // make four; one person beside a dash row and an empty entity makes one, so no note; two
        // empty persons and two entities make two, which is enough.
        bool setting;
        QList<QStringList> persons, entities;
        bool note;
    } notes[] = {
        {false, {{"А"}, {"Б"}, {"В"}}, {}, false},
        {true, {{"А"}}, {{"ООО 1"}, {"ООО 2"}, {"ООО 3"}}, true},
        {true, {{"А"}}, {}, false},
        {true, {{"А"}, {"-"}}, {{""}}, false},
        {true, {{""}, {""}}, {{"ООО 1"}, {"ООО 2"}}, true},
    };
    for (const auto& c : notes) {
        open(6);
        addCopy(Decl, 1);
        set(u8("МПДеклПрил"), c.setting ? u8("1") : u8("0"));
        setRows(u8("ФизЛицо"), c.persons);
        setRows(u8("ЮрЛицо"), c.entities);
        compute();
        EXPECT_EQ(get(u8("ДПриложениеЕсть")), c.note ? u8("список приведен в приложении на листах") : QString())
            << c.persons.size() << " " << c.entities.size();
    }
}

TEST_F(Blocks, DeclarationMarks)
{
    // The kind is marked only under the residential purpose: "Квартира" beside "Нежилое помещение"
    // leaves its mark at "-". The purpose is recognised in its coded form; "Жилое помещение"
    // without the code marks nothing, and then the kind is not marked either.
    const struct {
        const char *purpose, *kind, *marks; // Жилое, Нежилое, Комната, Квартира
    } purposes[] = {
        {"206001000000 - Нежилое помещение", "205001000000 - Квартира", "-V--"},
        {"206002000000 - Жилое помещение", "", "V---"},
        {"206002000000 - Жилое помещение", "205002000000 - Комната", "V-V-"},
        {"Жилое помещение", "205001000000 - Квартира", "----"},
    };
    for (const auto& c : purposes) {
        open(2);
        addCopy(Decl, 1);
        set(u8("ДНазначПом"), u8(c.purpose));
        set(u8("ДВидПом"), u8(c.kind));
        compute();
        // Each field holds "V" or "-", so joining the four gives one string whose positions follow
        // the id list below. Changing the order of that list means changing the expected strings
        // too.
        QString marks;
        for (const char* id : {"ДНазначПомЖилое", "ДНазначПомНежилое", "ДВидПомКомната", "ДВидПомКвартира"})
            marks += get(u8(id));
        EXPECT_EQ(marks, u8(c.marks)) << c.purpose << " " << c.kind;
    }
    const struct {
        // One holder kind sets one mark, and the name goes to the field of that kind while the
        // other name fields get "-". "РФ" has no name field, so "Россия" appears nowhere. The
        // chosen field takes the name as it is: empty stays empty, and " МО " keeps its spaces.
        const char *holder, *name, *marks, *subject, *municipal, *foreign;
    } holders[] = {
        {"РФ", "Россия", "V---", "-", "-", "-"},
        {"Субъект РФ", "", "-V--", "", "-", "-"},
        {"Муниципальное образование", " МО ", "--V-", "-", " МО ", "-"},
        {"Иностранное государство", "Кипр", "---V", "-", "-", "Кипр"},
        {"", "Кипр", "----", "-", "-", "-"},
    };
    for (int version : {3, 6}) {
        for (const auto& c : holders) {
            SCOPED_TRACE(std::to_string(version) + c.holder);
            open(version);
            addCopy(Decl, 1);
            set(u8("ДРФ"), u8(c.holder));
            set(u8("ДРФИмя"), u8(c.name));
            compute();
            QString marks;
            for (const char* id : {"ДРФОдин", "ДРФДва", "ДРФТри", "ДРФЧетыре"})
                marks += get(u8(id));
            EXPECT_EQ(marks, u8(c.marks));
            EXPECT_EQ(get(u8("ДСубъектРФИмя")), u8(c.subject));
            EXPECT_EQ(get(u8("ДМОРФИмя")), u8(c.municipal));
            EXPECT_EQ(get(u8("ДИнострГосРФИмя")), u8(c.foreign));
        }
    }
}

TEST_F(Blocks, CustomerLineAndInitials)
{
    // For an entity the initials come from the separate surname, first name and patronymic, with
    // the position after a comma. For a person they come from the words of the full name: the
    // first stays whole, the next two give a capital and a point, a fourth is ignored. The
    // position stands alone when there is no name.
    const struct {
        const char *kind, *name, *snils, *country, *surname, *first, *patronymic, *position, *details, *initials;
    } cases[] = {
        {"Юридическое лицо", "ООО Ромашка", "", "-", "", "", "", "", "ООО Ромашка", "-"},
        {"Юридическое лицо", "-", " 123-456 ", "", "", "", "", "", "123-456", "-"},
        {"Юридическое лицо", "  ", "", "", "", "", "", "", "-", "-"},
        {"Юридическое лицо", "", "", "", "Петров", "пётр", "Петрович", "директор", "-", "Петров П.П., директор"},
        {"Юридическое лицо", "", "", "", "", "Пётр", "", "", "-", " П."},
        {"Физическое лицо", "", "", "", "", "", "", "директор", "-", "директор"},
        {"Физическое лицо", "Иванов Иван Иванович", "", "", "", "", "", "", "Иванов Иван Иванович", "Иванов И.И."},
        {"Физическое лицо", "Иванов", "", "", "", "", "", "", "Иванов", "Иванов"},
        {"Физическое лицо", "Иванов Иван Иванович Оглы", "", "", "", "", "", "", "Иванов Иван Иванович Оглы",
         "Иванов И.И."},
        {"Физическое лицо", "Иванов  Иван", "", "", "", "", "", "", "Иванов  Иван", "Иванов .И."},
        {"Физическое лицо", "", "", "", "", "", "", "", "-", ""},
    };
    // In "Иванов  Иван" the name is cut at every single space, so the second word is empty and
    // gives just a point, and "Иван" is the third: "Иванов .И.". The details line keeps both
    // spaces. With nothing filled a person's initials are empty, an entity's "-".
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.surname + "|" + c.position);
        open(2);
        set(u8("ЗакТип"), u8(c.kind));
        set(u8("ЗакНаим"), u8(c.name));
        set(u8("ЗакСНИЛС"), u8(c.snils));
        set(u8("ЗакСтрана"), u8(c.country));
        set(u8("ЗакФамилия"), u8(c.surname));
        set(u8("ЗакИмя"), u8(c.first));
        set(u8("ЗакОтчество"), u8(c.patronymic));
        set(u8("ЗакДолжность"), u8(c.position));
        compute();
        EXPECT_EQ(get(u8("ЗакКР")), u8(c.details));
        EXPECT_EQ(get(u8("ЗакФамилияИО")), u8(c.initials));
    }
}

// Version 02 writes a person customer as Person/FIO: the customer step fills the person's own
// surname, first name and patronymic from the full name's words, for a person only.
TEST_F(Blocks, AVersion02PersonsNameFillsItsOwnFields)
{
    // Here, unlike for the initials, a run of spaces separates as one does, so " Иванов  Иван "
    // gives two clean words. Whatever follows the second word goes to the patronymic: "Иванович
    // Оглы". A dash counts as no name.
    const struct {
        const char *kind, *name, *surname, *first, *patronymic;
    } cases[] = {
        {"Физическое лицо", "Иванов Иван Иванович", "Иванов", "Иван", "Иванович"},
        {"Физическое лицо", " Иванов  Иван ", "Иванов", "Иван", ""},
        {"Физическое лицо", "Иванов Иван Иванович Оглы", "Иванов", "Иван", "Иванович Оглы"},
        {"Физическое лицо", "Иванов", "Иванов", "", ""},
        {"Физическое лицо", "-", "", "", ""},
        {"Юридическое лицо", "Иванов Иван Иванович", "", "", ""},
        {"Иностранное юридическое лицо", "Smith John", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + "|" + c.name);
        open(2);
        // A person first, then the kind: nothing of an earlier person stays.
        set(u8("ЗакТип"), u8("Физическое лицо"));
        set(u8("ЗакНаим"), u8("Петров Петр Петрович"));
        // This first run puts Петров into the three fields. Only then do the empty expectations
        // below prove that the second run clears them, and not merely that nothing was written.
        compute();
        set(u8("ЗакТип"), u8(c.kind));
        set(u8("ЗакНаим"), u8(c.name));
        compute();
        EXPECT_EQ(get(u8("ЗакФамилияР")), u8(c.surname));
        EXPECT_EQ(get(u8("ЗакИмяР")), u8(c.first));
        EXPECT_EQ(get(u8("ЗакОтчествоР")), u8(c.patronymic));
    }
}

TEST_F(Blocks, EngineerOfVersion02ByKind)
{
    // Absent parts, "-" included, drop out of both texts. With no name at all the full name is "-"
    // but the initials are "_". A first name without a surname keeps the space before it: " Сидор"
    // and " С.". The initials are capitals even for "сидор".
    const struct {
        const char *kind, *surname, *first, *patronymic, *fullName, *initials;
    } names[] = {
        {"Физическое лицо", "Сидоров", "сидор", "Сидорович", "Сидоров сидор Сидорович", "Сидоров С.С."},
        {"Физическое лицо", "Сидоров", "сидор", "-", "Сидоров сидор", "Сидоров С."},
        {"Физическое лицо", "", "-", "", "-", "_"},
        {"Физическое лицо", "", "Сидор", "", " Сидор", " С."},
        {"", "Сидоров", "Сидор", "", "Сидоров Сидор", "Сидоров С."},
    };
    for (const auto& c : names) {
        SCOPED_TRACE(c.fullName);
        open(2);
        // A person's name is read from КИФамилия and its companions, any other kind's, the empty
        // one included, from the КИОрг fields. Filling the wrong set would leave the name empty.
        const bool person = QString::fromUtf8(c.kind) == u"Физическое лицо";
        set(u8("КИТип"), u8(c.kind));
        set(person ? u8("КИФамилия") : u8("КИОргФамилия"), u8(c.surname));
        set(person ? u8("КИИмя") : u8("КИОргИмя"), u8(c.first));
        set(person ? u8("КИОтчество") : u8("КИОргОтчество"), u8(c.patronymic));
        compute(true); // the act-engineer pass computes them in version 02 as well
        EXPECT_EQ(get(u8("КИФИО")), u8(c.fullName));
        EXPECT_EQ(get(u8("КИФамилияИО")), u8(c.initials));
    }
    open(2);
    set(u8("КИТип"), u8("Физическое лицо"));
    set(u8("КИАдресФиз"), u8(" г. Тверь "));
    set(u8("КИЭлПочтаФиз"), u8("ki-mail"));
    set(u8("КИТелефонФиз"), u8("-"));
    // The plain run computes the contact fields. The address is trimmed and the mail added after
    // ", ", while a "-" for the telephone is passed on as it is.
    compute();
    EXPECT_EQ(get(u8("КИАдресПочта")), u8("г. Тверь, ki-mail"));
    EXPECT_EQ(get(u8("КИТелефонКИ")), u8("-"));
    EXPECT_EQ(get(u8("КИДокФЮ")), QString()); // no certificate: empty, not "-"

    // For an entity the registration number and the accreditation are joined by ", ", skipping a
    // dash or an empty one, and with neither the result is "-". The mail comes from КИЭлПочта
    // here, not from КИЭлПочтаФиз, and stands alone because no address is set.
    const struct {
        const char *ogrn, *accreditation, *document;
    } documents[] = {{"N1", "приказ N2", "N1, приказ N2"}, {"-", "приказ N2", "приказ N2"}, {"", "", "-"}};
    for (const auto& c : documents) {
        open(2);
        set(u8("КИТип"), u8("Юридическое лицо"));
        set(u8("КИОГРН"), u8(c.ogrn));
        set(u8("КИАккр"), u8(c.accreditation));
        set(u8("КИЭлПочта"), u8("ki-mail"));
        compute();
        EXPECT_EQ(get(u8("КИДокФЮ")), u8(c.document));
        EXPECT_EQ(get(u8("КИАдресПочта")), u8("ki-mail"));
    }
}

TEST_F(Blocks, EngineerOfLaterVersionsAlsoInTheActPass)
{
    for (int version : {3, 6}) {
        SCOPED_TRACE(version);
        open(version);
        set(u8("КИФФам"), u8("Сидоров"));
        set(u8("КИФИмя"), u8("-"));
        set(u8("КИФОтч"), u8(" Сидорович "));
        set(u8("КИАдрес"), u8(" г. Тверь,\r\nул. Новая "));
        set(u8("КИТелефонКИ"), u8("123"));
        compute(true); // what the act copies right after must be current
        // The "-" first name drops out without leaving a second space, and the patronymic is
        // trimmed. In the address only the outer spaces are cut; the line break inside it stays.
        EXPECT_EQ(get(u8("КИФИО")), u8("Сидоров Сидорович"));
        EXPECT_EQ(get(u8("КИАдресПочта")), u8("г. Тверь,\r\nул. Новая"));
        EXPECT_EQ(get(u8("КИТелефонКИ")), u8("123"));
        set(u8("КИФФам"), u8("Петров"));
        // The first flag asks for the act-engineer pass, the second for the transfer pass. The
        // surname has changed to "Петров" by now, so the old full name shows that this pass does
        // not recompute it.
        compute(false, true); // the transfer pass leaves them
        EXPECT_EQ(get(u8("КИФИО")), u8("Сидоров Сидорович"));
    }
}

TEST_F(Blocks, EngineerTransferAndTitleNumber)
{
    open(6);
    addCopy(Ch, 1);
    addCopy(Ch, 2);
    set(u8("КИТип"), u8("Юридическое лицо"));
    set(u8("КИФФам"), u8(""));
    set(u8("КИФамилия"), u8("старое"));
    set(u8("КИФИмя"), u8("-"));
    set(u8("КИОргКИАдрес"), u8(" г. Тверь "));
    set(u8("ТЛКадНомер"), u8("40:01:000000:7"));
    set(u8("ХКадНомер"), u8("старый"), 2);
    // The transfer copies values as they stand: the empty КИФФам overwrites "старое", "-" stays a
    // dash and the address keeps its outer spaces. The kind becomes "Физическое лицо" whatever it
    // was before.
    compute(false, true, 3);
    EXPECT_EQ(get(u8("КИТип")), u8("Физическое лицо"));
    EXPECT_EQ(get(u8("КИФамилия")), QString());
    EXPECT_EQ(get(u8("КИИмя")), u8("-"));
    EXPECT_EQ(get(u8("КИАдресОргФиз")), u8(" г. Тверь "));
    EXPECT_EQ(get(u8("ХКадНомер"), 2), u8("старый")); // not in version 06

    open(3);
    addCopy(Ch, 1);
    addCopy(Ch, 2);
    set(u8("ТЛКадНомер"), u8("40:01:000000:7"));
    set(u8("ХКадНомер"), u8("старый"), 2);
    // In version 03 the plain run writes the title number into both copies, replacing the "старый"
    // of copy 2.
    compute();
    EXPECT_EQ(get(u8("ХКадНомер"), 1), u8("40:01:000000:7"));
    EXPECT_EQ(get(u8("ХКадНомер"), 2), u8("40:01:000000:7"));
    // Version 33 lacks the engineer's input fields: their targets keep what they hold.
    open(33);
    set(u8("КИФамилия"), u8("Сидоров"));
    compute(false, true, 33);
    EXPECT_EQ(get(u8("КИФамилия")), u8("Сидоров"));
    // The kind is set even here, where the surname has no input to come from.
    EXPECT_EQ(get(u8("КИТип")), u8("Физическое лицо"));
}

TEST_F(Blocks, CoordinateSystemsAndInstruments)
{
    open(6);
    // An empty row between two names keeps its place, which gives the ", , " in the middle. An
    // empty first row, as in the second table below, adds no separator: one is written only once
    // the text has something in it.
    setRows(u8("ИДСистемыКоординат"), {{"МСК-40", "1"}, {"", "2"}, {"МСК-50", ""}});
    setRows(u8("ИДСредстваИзмерений"),
            {{"Рулетка", "12345", "", "", "старое"}, {"Дальномер", "", "до 2030", "", ""}, {}});
    compute();
    EXPECT_EQ(get(u8("ИДСистемаКоординат")), u8("МСК-40, , МСК-50"));
    const int approval = col(u8("ИДСредстваИзмерений"), u8("ИДССертификатПрибора"));
    // The second column is taken when filled ("12345"), otherwise the third ("до 2030"); an empty
    // row gives an empty text.
    EXPECT_EQ(columnTexts(u8("ИДСредстваИзмерений"), approval), (QStringList{"12345", u8("до 2030"), ""}));
    setRows(u8("ИДСистемыКоординат"), {{"", "1"}, {"МСК-40", ""}});
    compute();
    EXPECT_EQ(get(u8("ИДСистемаКоординат")), u8("МСК-40"));
}

TEST_F(Blocks, DocumentRequisitesAndFragments)
{
    open(2);
    const QString table = u8("ИДДокументы");
    // The rows cover, in turn, an ordinary document, one with files and links, one with nothing
    // but dashes, and one with characters reserved in XML and a text that is no date.
    setRows(table,
            {
                {"", "Паспорт", "45 08", "777", "01.02.2010", "ОВД района", "-", "", "", "", "", "", "", "", "-"},
                {"", "", "", "№ 7", "", "", "", "", "", "", "", "C:\\скан\\a.pdf|/home/b.pdf", "x@y|z@w", "", ""},
                {"", "-", "-", "", "", "", "", "", "", "", "", "-", "", "", ""},
                {"558101010000", "Договор \"Дом\" & <сад>", "", "", "не дата", "", "", "", "", "", "", "", "", "", ""},
            });
    const int text = col(table, u8("ИДДРеквДокумента"));
    const int fragment = col(table, u8("ИДДРеквДокументаXML"));
    // Puts an old fragment into the row of dashes, so that the check below can tell keeping from
    // clearing.
    grid(table).setTextMatrix(3, fragment, u8("прежний"));
    compute(false, true);
    // The column of the requisites is the last one; a further column would mean that the
    // computation had added one.
    EXPECT_EQ(grid(table).cols(), text + 1);
    // The name is not part of the requisites. "777" gets its "№", "№ 7" does not get a second one.
    // Lists are split at "|" and files cut to the name after the last slash or backslash: "a.pdf,
    // b.pdf". A text that is no date is still put between "от" and "г.".
    EXPECT_EQ(columnTexts(table, text), (QStringList{u8("серия 45 08, №777, от 01.02.2010 г., ОВД района"),
                                                     u8("№ 7, a.pdf, b.pdf, x@y, z@w"), u8("-"), u8("от не дата г.")}));
    // Entry 0 is row 1 of the table, so the old fragment put into row 3 is looked for in entry 2.
    const QStringList fragments = columnTexts(table, fragment);
    // The date is turned round to year, month, day: 01.02.2010 becomes 2010-02-01. Empty columns
    // and the dash give no element.
    EXPECT_EQ(fragments[0], u8("<Document><Name>Паспорт</Name><Series>45 08</Series><Number>777</Number>"
                               "<Date>2010-02-01</Date><IssueOrgan>ОВД района</IssueOrgan></Document>"));
    // Unlike the requisites, the attribute holds the whole list with its paths and "|". The links
    // "x@y|z@w" do not go into the fragment.
    EXPECT_EQ(fragments[1],
              u8("<Document><Number>№ 7</Number><AppliedFilePDF Name=\"C:\\скан\\a.pdf|/home/b.pdf\"/></Document>"));
    EXPECT_EQ(fragments[2], u8("прежний")); // nothing to put there: kept
    // Reserved characters are escaped; a code and a date that are not there give empty elements.
    const kvx::platform::XmlDocument parsed = kvx::platform::XmlDocument::parse(fragments[3]);
    // Stops the test here if the fragment does not parse, since the checks after it walk its
    // elements.
    ASSERT_FALSE(parsed.isNull()) << fragments[3].toStdString();
    EXPECT_EQ(parsed.root().firstChildElement(u8("Name")).text(), u8("Договор \"Дом\" & <сад>"));
    EXPECT_EQ(parsed.root().firstChildElement(u8("Date")).text(), QString());
    // A second run rewrites the same columns: the table does not grow.
    grid(table).setTextMatrix(1, 3, u8("46 09"));
    compute(false, true);
    EXPECT_EQ(grid(table).cols(), text + 1);
    EXPECT_TRUE(columnTexts(table, text)[0].startsWith(u8("серия 46 09,")));
    EXPECT_TRUE(columnTexts(table, fragment)[0].contains(u8("<Series>46 09</Series>")));
    // Without the transfer pass no fragment is written.
    grid(table).setTextMatrix(1, 3, u8("47 10"));
    // The series is now "47 10" in the table, yet the fragment must still hold the "46 09" of the
    // last transfer.
    compute();
    EXPECT_TRUE(columnTexts(table, fragment)[0].contains(u8("<Series>46 09</Series>")));

    open(6);
    const QString base = u8("ИДГеоОснова");
    setRows(base, {{"Пункт 1", ""}, {"", "-"}, {"Пункт 2", "знак"}});
    compute();
    // Name and second column are joined by ", " where both are filled. A dash counts as empty, so
    // the second row has nothing and gives "-".
    EXPECT_EQ(columnTexts(base, col(base, u8("ИДГНазвП"))), (QStringList{u8("Пункт 1"), u8("-"), u8("Пункт 2, знак")}));
}

TEST_F(Blocks, OpeningOrCreatingAProjectEmptiesTheStore)
{
    open(6);
    addCopy(Act, 2);
    set(u8("АктКИФИО"), u8("Петров"), 2);
    set(u8("ЗИ"), u8("заключение"));
    compute();
    // Proves that the run left something in the store; otherwise the search for empty values below
    // would pass without testing anything.
    ASSERT_FALSE(get(u8("ЗИПолный")).isEmpty());
    const QString file = kvx::project::writeProjectText(doc(), kvx::project::programTables());
    // The text goes back into the same document, so whatever the reading does not clear would
    // still be there.
    kvx::project::readProjectText(doc(), file, kvx::project::programTables(), QString());
    // The input is back from the file, so the empty results below do not come from a reading that
    // failed.
    ASSERT_EQ(get(u8("АктКИФИО"), 2), u8("Петров"));
    // Goes through the definitions and not a list of ids, so a calculated field added later is
    // checked too. Results stay empty until the next compute.
    for (int row = 0; row < defs().fieldRowCount(); ++row) {
        if (defs().FieldKind.value(row) != u"Расчет")
            continue;
        for (int copy : {1, 2})
            EXPECT_EQ(doc().Элемент(kvx::document::elementCode(copy, row)).text(), QString())
                << defs().FieldId.value(row).toStdString() << " " << copy;
    }
}

} // namespace

// The migration between schema versions over small fixture projects on the built-in
// definitions: one table of cases per rule, and the protocol of what was converted.

#include "builtin_project_fixture.h"
#include "platform/files.h"
#include "platform/xml.h"
#include "project/migration.h"

#include <QFileInfo>

using namespace kvx::definitions;
using namespace kvx::project;
using kvx::platform::XmlDocument;

namespace {

// Runs MigrateProjectVersion over small projects and compares the fields and the returned protocol
// with tables of expected values. The project is opened on the definitions of the target version
// first, then filled with what a file of the source version would have held, and then converted in
// place. The source version is therefore just a number handed to the migration, and values the
// target has no field for are passed to it as a separate list. Most cases use migrate() for these
// steps. Fields that should stay as they are get a recognisable earlier value, so an unwanted
// overwrite shows.
const QString Docs = QStringLiteral("ИДДокументы");

// Ties the three steps of a migration together, so that a test states just the two versions and
// the values to place.
class Migration : public kvx::test::ProjectTest {
protected:
    // Opens a project of the target version, lets `fill` place the file's values, migrates.
    template <typename Fill>
    MigrationProtocol migrate(int source, int target, Fill fill)
    {
        // This has to come before fill(), because it unloads the project and would throw away the
        // values placed. It also fixes the target version, which the migration call is not given.
        open(target);
        fill();
        return MigrateProjectVersion(doc(), source);
    }
    // The document's XML is held in the last grid column. The index is worked out at each call
    // from the open project's grid, so call it only after open(), for instance inside fill.
    static int xmlColumn() { return grid(Docs).cols() - 1; }
};

// ---- Attached files of the documents ---------------------------------------------------

struct AppliedFileCase {
    // Codes of the schema versions migrated from and to.
    int source, target;
    const char* before;
    const char* after;
};

// Going to version 06 renames AppliedFilePDF to AppliedFile, and going to 03 does the reverse. The
// change has to keep the rest of the XML text as it was, since it is compared character by
// character.
TEST_F(Migration, AttachedFileElementTakesTheTargetsName)
{
    const AppliedFileCase cases[] = {
        // Renamed in place, its other attributes and its children kept.
        {3, 6,
         "<Document><CodeDocument>1</CodeDocument><AppliedFilePDF Kind=\"01\" "
         "Name=\"a.pdf\"><Part/></AppliedFilePDF><Desc>x</Desc></Document>",
         "<Document><CodeDocument>1</CodeDocument><AppliedFile Kind=\"01\" "
         "Name=\"a.pdf\"><Part/></AppliedFile><Desc>x</Desc></Document>"},
        {6, 3, "<Document><AppliedFile Name=\"b.pdf\"/></Document>",
         "<Document><AppliedFilePDF Name=\"b.pdf\"/></Document>"},
        // Only the first one.
        {6, 3, "<Document><AppliedFile Name=\"1\"/><AppliedFile Name=\"2\"/></Document>",
         "<Document><AppliedFilePDF Name=\"1\"/><AppliedFile Name=\"2\"/></Document>"},
        // Line-break markers survive; undeclared short prefixes stay undeclared.
        {6, 3, "<Document><Desc>a<ENTER>b</Desc><AppliedFile Name=\"c\"/></Document>",
         "<Document><Desc>a<ENTER>b</Desc><AppliedFilePDF Name=\"c\"/></Document>"},
        {3, 6, "<Doc4:Document><Doc4:AppliedFilePDF Name=\"d\"/></Doc4:Document>",
         "<Doc4:Document><Doc4:AppliedFile Name=\"d\"/></Doc4:Document>"},
        // Left alone: no such element, a dash, a text that does not parse, the other name.
        {6, 3, "<Document><Name>n</Name></Document>", "<Document><Name>n</Name></Document>"},
        {6, 3, "-", "-"},
        {6, 3, "<Document><AppliedFile>", "<Document><AppliedFile>"},
        {3, 6, "<Document><AppliedFile Name=\"e\"/></Document>", "<Document><AppliedFile Name=\"e\"/></Document>"},
    };
    for (const AppliedFileCase& c : cases) {
        SCOPED_TRACE(c.before);
        const MigrationProtocol protocol = migrate(c.source, c.target, [&] {
            // setRows() fills the visible cells from column 1. The XML sits in the last column and
            // is written separately.
            setRows(Docs, {{QStringLiteral("Паспорт")}});
            grid(Docs).setTextMatrix(1, xmlColumn(), QString::fromUtf8(c.before));
        });
        EXPECT_EQ(grid(Docs).textMatrix(1, xmlColumn()), QString::fromUtf8(c.after));
        EXPECT_EQ(grid(Docs).textMatrix(1, 1), QStringLiteral("Паспорт"));
        // Equal texts in a case mean that nothing may be converted, and then the protocol has to
        // be empty too: a row left alone must not be reported as changed.
        const bool changed = qstrcmp(c.before, c.after) != 0;
        // An assertion that stops the test, because the first entry is read next and would not
        // exist in an empty protocol.
        ASSERT_EQ(protocol.entries().size(), changed ? 1 : 0);
        if (changed) {
            const MigrationEntry& e = protocol.entries()[0];
            EXPECT_EQ(e.fieldId, Docs);
            // Grid rows are counted with the heading as row 0, so 1 is the first data row.
            EXPECT_EQ(e.gridRow, 1);
            EXPECT_EQ(e.columnId, QStringLiteral("ИДДРеквДокументаXML"));
            EXPECT_EQ(e.before, QString::fromUtf8(c.before));
        }
    }
}

// ---- The 2017 edition of version 06 ---------------------------------------------------

TEST_F(Migration, CustomerOrganisationsOf2017TakeTheNewElementNames)
{
    // DateReg, RN and Mail become RegDate, RegNumber and Email, and the children are also put in a
    // fixed order: in the third case the number comes before the date and Email goes after
    // Location. Both organisations of that record are converted. A Person keeps its Mail element.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"<Clients><Organization><Name>А</Name><DateReg>2001-02-03</DateReg><Location>Л</Location></Organization></"
         "Clients>",
         "<Clients><Organization><Name>А</Name><RegDate>2001-02-03</RegDate><Location>Л</Location></Organization></"
         "Clients>"},
        {"<Clients><Organization><DateReg>2001-02-03</DateReg><Name>А</Name></Organization></Clients>",
         "<Clients><Organization><Name>А</Name><RegDate>2001-02-03</RegDate></Organization></Clients>"},
        {"<Clients><Organization><DateReg>1</DateReg><RN>2</RN><Mail>m@x.ru</Mail><Location>Л</Location></Organization>"
         "<Organization><Mail>n@x.ru</Mail><Name>Б</Name></Organization></Clients>",
         "<Clients><Organization><RegNumber>2</RegNumber><RegDate>1</RegDate><Location>Л</Location><Email>m@x.ru</"
         "Email></Organization>"
         "<Organization><Name>Б</Name><Email>n@x.ru</Email></Organization></Clients>"},
        {"<Clients><Person><Mail>p@x.ru</Mail></Person></Clients>",
         "<Clients><Person><Mail>p@x.ru</Mail></Person></Clients>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        migrate(2017, 6, [&] { set(QStringLiteral("ТЛЗаказчикXML"), QString::fromUtf8(c.before)); });
        EXPECT_EQ(get(QStringLiteral("ТЛЗаказчикXML")), QString::fromUtf8(c.after));
    }
    // Only a file of the 2017 edition has the old names.
    migrate(3, 6, [&] { set(QStringLiteral("ТЛЗаказчикXML"), QString::fromUtf8(cases[0].before)); });
    // The same record coming from version 03 stays unchanged, so the source version decides and
    // not the element names found in the text.
    EXPECT_EQ(get(QStringLiteral("ТЛЗаказчикXML")), QString::fromUtf8(cases[0].before));
}

// Copy 1 has a source value and copy 2 has none, so one run covers both moving a value and leaving
// the target alone.
TEST_F(Migration, ParkingSpaceLocationOf2017MovesIntoItsObjectField)
{
    migrate(2017, 6, [&] {
        addCopy(QStringLiteral("Местоположение"), 1);
        addCopy(QStringLiteral("Местоположение"), 2);
        set(QStringLiteral("ХМестополХАр"), QStringLiteral("в подвале"), 1);
        set(QStringLiteral("МОбХарак"), QStringLiteral("прежнее"), 2);
    });
    EXPECT_EQ(get(QStringLiteral("МОбХарак"), 1), QStringLiteral("в подвале"));
    // An empty source never erases what the target holds.
    EXPECT_EQ(get(QStringLiteral("МОбХарак"), 2), QStringLiteral("прежнее"));
}

// The lines of the text are added as rows after those the table already holds. Blank lines and a
// lone dash add none, and both kinds of line break separate entries.
TEST_F(Migration, PermittedUsesOf2017BecomeTableRows)
{
    const QString table = QStringLiteral("ХВидИсполТабл");
    // With no rows given, setRows() leaves one blank data row, yet the expected column starts with
    // "склад": the blank row must not remain in front of the new ones. With "было" present,
    // "склад\nофис" gives "было", "склад", "офис".
    const struct {
        const char* text;
        QList<QStringList> rows;
        QStringList expected;
    } cases[] = {
        {"склад\r\nмагазин\r\nофис", {}, {"склад", "магазин", "офис"}},
        {"-", {{"было"}}, {"было"}},
        {"склад\r\n\r\nофис", {}, {"склад", "офис"}},
        {"склад\nофис", {{"было"}}, {"было", "склад", "офис"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        migrate(2017, 6, [&] {
            addCopy(QStringLiteral("Характеристики"), 2);
            set(QStringLiteral("ХВидИспол"), QString::fromUtf8(c.text), 2);
            setRows(table, c.rows, 2);
        });
        EXPECT_EQ(columnTexts(table, 1, 2), c.expected);
        // The text is copied into the table, not moved, so the source field still holds it.
        EXPECT_EQ(get(QStringLiteral("ХВидИспол"), 2), QString::fromUtf8(c.text));
        // Rows added are numbered.
        const auto& g = grid(table, 2);
        // Column 0 shows the row number. Three uses make four grid rows with the heading, so the
        // last row has index 3 and shows "3".
        EXPECT_EQ(g.textMatrix(g.rows() - 1, 0), QString::number(g.rows() - 1));
    }
}

// ---- Plan kinds and the characteristics between 03 and 06 --------------------------------

TEST_F(Migration, PlanKindsFollowTheTargetsList)
{
    // The building and the structure share one name in the newer lists, so going back cannot tell
    // them apart and picks the building: "План сооружения" taken to 06 and back would end as "План
    // здания". Names outside the rule, such as "План этажа", pass through. A move between versions
    // with the same list, 33 to 3 or 6 to 6, changes nothing, even for a name of the other list.
    const struct {
        int source, target;
        const char* before;
        const char* after;
    } cases[] = {
        {3, 6, "План здания", "План объекта недвижимости"},
        {3, 6, "План сооружения", "План объекта недвижимости"},
        {33, 63, "План части сооружения", "План части объекта недвижимости"},
        {6, 3, "План объекта недвижимости", "План здания"},
        {2017, 33, "План части объекта недвижимости", "План части здания"},
        {20173, 3, "План объекта недвижимости", "План здания"},
        {6, 3, "План этажа", "План этажа"},
        {3, 6, "План этажа", "План этажа"},
        {33, 3, "План объекта недвижимости", "План объекта недвижимости"},
        {6, 6, "План здания", "План здания"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " -> " + std::to_string(c.target) + " " + c.before);
        migrate(c.source, c.target, [&] {
            // The plan is filled as copy 2, which shows that the rule is applied beyond the first
            // copy.
            addCopy(QStringLiteral("План"), 2);
            set(QStringLiteral("ВидПлана"), QString::fromUtf8(c.before), 2);
        });
        EXPECT_EQ(get(QStringLiteral("ВидПлана"), 2), QString::fromUtf8(c.after));
    }
}

// Version 03 has a separate field for each kind of enclosing object, while version 06 has one
// number and a field naming its kind. The migration has to choose a number and record where it
// came from.
TEST_F(Migration, From03To06TheCadastralNumberGetsItsKind)
{
    // The room's number wins when both are filled, so "77:01:0001001:20" is taken with the kind of
    // a flat. A dash counts as empty. When both are empty, the kind and the number already present
    // stay.
    const struct {
        const char* room;
        const char* parcel;
        const char* kind;
        const char* number;
    } cases[] = {
        {"-", "77:01:0001001:10", "здания (сооружения)", "77:01:0001001:10"},
        {"77:01:0001001:20", "77:01:0001001:10", "квартиры, в которой расположена комната", "77:01:0001001:20"},
        {"", "", "прежний вид", "прежний номер"},
        {"-", "-", "прежний вид", "прежний номер"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        migrate(3, 6, [&] {
            addCopy(QStringLiteral("Характеристики"), 1);
            set(QStringLiteral("ХКадКомната"), QString::fromUtf8(c.room));
            set(QStringLiteral("ХКадНомерЗУ"), QString::fromUtf8(c.parcel));
            set(QStringLiteral("ХКадНомерТип"), QStringLiteral("прежний вид"));
            set(QStringLiteral("ХКадНомер"), QStringLiteral("прежний номер"));
        });
        // The kind of object is set in every case, including those where no number was carried.
        EXPECT_EQ(get(QStringLiteral("ХВидОбъекта")), QStringLiteral("Помещение"));
        EXPECT_EQ(get(QStringLiteral("ХКадНомерТип")), QString::fromUtf8(c.kind));
        EXPECT_EQ(get(QStringLiteral("ХКадНомер")), QString::fromUtf8(c.number));
    }
}

// The reverse of the previous rule: the kind selects the field that receives the number, and the
// other field keeps what it had. An empty kind is treated as that of a flat.
TEST_F(Migration, From06To03TheCadastralNumberGoesToTheFieldOfItsKind)
{
    const struct {
        const char* kind;
        const char* parcel;
        const char* room;
    } cases[] = {
        {"здания (сооружения)", "77:1", "прежняя"},
        {"квартиры, в которой расположена комната", "прежний", "77:1"},
        {"", "прежний", "77:1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        migrate(6, 3, [&] {
            addCopy(QStringLiteral("Характеристики"), 1);
            set(QStringLiteral("ХКадНомерТип"), QString::fromUtf8(c.kind));
            set(QStringLiteral("ХКадНомер"), QStringLiteral("77:1"));
            set(QStringLiteral("ХКадНомерЗУ"), QStringLiteral("прежний"));
            set(QStringLiteral("ХКадКомната"), QStringLiteral("прежняя"));
        });
        EXPECT_EQ(get(QStringLiteral("ХКадНомерЗУ")), QString::fromUtf8(c.parcel));
        EXPECT_EQ(get(QStringLiteral("ХКадКомната")), QString::fromUtf8(c.room));
    }
}

// In version 02 ХКадНомер holds the premises' own number, in version 06 the number of the
// enclosing object. A migration must therefore move the value out before it writes the new one, or
// "77:1" would be lost.
TEST_F(Migration, Between06And02TheEnclosingNumberKeepsItsKindAndThePremisesTakeTheTitlesNumber)
{
    const struct {
        const char* kind; // of the number in version 06, which version 02 has no field for
        const char* title;
        const char* parcel;
        const char* room;
    } cases[] = {
        {"здания (сооружения)", "77:9", "77:1", ""},
        {"квартиры, в которой расположена комната", "77:9", "", "77:1"},
        {"здания (сооружения)", "", "77:1", ""}, // a premises without a number of its own yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The steps are written out instead of using migrate(), because this migration needs a
        // list of dropped values as a further argument.
        open(2);
        addCopy(QStringLiteral("Характеристики"), 1);
        set(QStringLiteral("ТЛКадНомер"), QString::fromUtf8(c.title));
        set(QStringLiteral("ХКадНомер"), QStringLiteral("77:1"));
        // The kind has no field in version 02, so it cannot be placed with set(). It is passed as
        // a section, copy, field and value, and the rule still uses it to choose between the two
        // enclosing fields.
        const MigrationProtocol to02 = MigrateProjectVersion(
            doc(), 6,
            {{QStringLiteral("Характеристики"), 1, QStringLiteral("ХКадНомерТип"), QString::fromUtf8(c.kind)}});
        // An empty title number empties this field as well. Keeping "77:1" here would present the
        // enclosing object's number as the premises' own.
        EXPECT_EQ(get(QStringLiteral("ХКадНомер")), QString::fromUtf8(c.title)); // the premises' own number
        EXPECT_EQ(get(QStringLiteral("ХКадНомерЗУ")), QString::fromUtf8(c.parcel));
        EXPECT_EQ(get(QStringLiteral("ХКадКомната")), QString::fromUtf8(c.room));
        // The overwritten number has to appear in the protocol, which records the value before and
        // the value after.
        EXPECT_TRUE(
            to02.lines().join(u'\n').contains(QStringLiteral("было \"77:1\", стало \"") + QString::fromUtf8(c.title)));

        // Back in version 06 the number is the enclosing object's again.
        const QString parcel = get(QStringLiteral("ХКадНомерЗУ")), room = get(QStringLiteral("ХКадКомната"));
        // The two numbers were copied into strings beforehand, because migrate() opens a new
        // project and the results of the first migration are gone by the time they are needed.
        migrate(2, 6, [&] {
            addCopy(QStringLiteral("Характеристики"), 1);
            set(QStringLiteral("ХКадНомер"), QString::fromUtf8(c.title));
            set(QStringLiteral("ХКадНомерЗУ"), parcel);
            set(QStringLiteral("ХКадКомната"), room);
        });
        // The round trip ends with the kind and the number it began with, also in the case where
        // the premises had no number of their own.
        EXPECT_EQ(get(QStringLiteral("ХКадНомерТип")), QString::fromUtf8(c.kind));
        EXPECT_EQ(get(QStringLiteral("ХКадНомер")), QStringLiteral("77:1"));
    }
}

// КИДокФЮ means different things in the two versions: a certificate number in 03, a registration
// number in 06. Copying it by its field name would pass one off as the other.
TEST_F(Migration, TheEngineersRegistrationNumberIsNoCertificateNumber)
{
    // Version 06 keeps the certificate of the earlier versions in a field of its own.
    const MigrationProtocol to03 = migrate(6, 3, [&] {
        set(QStringLiteral("КИДокФЮ"), QStringLiteral("12345"));
        set(QStringLiteral("КИАттестат"), QStringLiteral("66-10-123"));
    });
    // The certificate takes over the field, and the registration number it displaces is reported
    // as not carried, together with the reason.
    EXPECT_EQ(get(QStringLiteral("КИДокФЮ")), QStringLiteral("66-10-123"));
    EXPECT_TRUE(to03.lines().join(u'\n').contains(
        QStringLiteral("Не перенесено: раздел \"Титульный\", экземпляр 1, поле КИДокФЮ, значение \"12345\" (в версии "
                       "\"Версия 03\" нет поля для номера регистрации в государственном реестре лиц, осуществляющих "
                       "кадастровую деятельность).")))
        << to03.lines().join(u'\n').toStdString();
    // Without a certificate the field is emptied all the same, since "12345" would otherwise be
    // read as a certificate number in version 03.
    migrate(6, 3, [&] { set(QStringLiteral("КИДокФЮ"), QStringLiteral("12345")); });
    EXPECT_EQ(get(QStringLiteral("КИДокФЮ")), QString());

    // On the way up the certificate moves to its own field, and the old one is cleared so that it
    // does not appear as a registration number.
    migrate(3, 6, [&] { set(QStringLiteral("КИДокФЮ"), QStringLiteral("66-10-123")); });
    EXPECT_EQ(get(QStringLiteral("КИАттестат")), QStringLiteral("66-10-123"));
    EXPECT_EQ(get(QStringLiteral("КИДокФЮ")), QString());
}

// A value that was chosen from the source version's list but is absent from the target's is kept
// and reported. A word typed by hand was in no list before, so keeping it needs no report.
TEST_F(Migration, AListValueTheTargetsListLacksIsKeptAndListed)
{
    const MigrationProtocol protocol = migrate(6, 2, [&] {
        addCopy(QStringLiteral("Характеристики"), 1);
        set(QStringLiteral("ХНазнЗд"), QStringLiteral("жилое"));         // a list value of version 06
        set(QStringLiteral("ХВидЖилПом"), QStringLiteral("своё слово")); // typed: in no list
    });
    EXPECT_EQ(get(QStringLiteral("ХНазнЗд")), QStringLiteral("жилое"));
    // Entries of other kinds may also be in the protocol, so the list is narrowed to values left
    // unconverted before it is compared as a whole. An entry for the typed word would make that
    // comparison fail.
    QStringList kept;
    for (const MigrationEntry& e : protocol.entries())
        if (e.kind == MigrationEntry::Kind::NotConverted)
            kept << e.fieldId + u'=' + e.before;
    EXPECT_EQ(kept, QStringList{QStringLiteral("ХНазнЗд=жилое")});
    EXPECT_TRUE(protocol.lines().join(u'\n').contains(
        QStringLiteral("Оставлено без изменения: раздел \"Характеристики\", экземпляр 1, поле \"Назначение помещения\" "
                       "(ХНазнЗд), значение \"жилое\" (в версии \"Версия 02\" такого значения нет в списке).")))
        << protocol.lines().join(u'\n').toStdString();
}

TEST_F(Migration, DeclarationTextsAreRecodedBothWays)
{
    // Version 06 uses short words where the earlier lists use a code and a name, as in
    // "205001000000 - Квартира" and "квартира". Unknown texts stay as they are. The change is not
    // fully reversible: the shared property of an apartment building becomes the general
    // non-residential entry in version 03.
    const struct {
        int source, target;
        const char* field;
        const char* before;
        const char* after;
    } cases[] = {
        {3, 6, "ДНазначПом", "206001000000 - Нежилое помещение", "нежилое"},
        {3, 6, "ДНазначПом", "206002000000 - Жилое помещение", "жилое"},
        {3, 6, "ДНазначПом", "иное", "иное"},
        {3, 6, "ДВидПом", "205001000000 - Квартира", "квартира"},
        {3, 6, "ДВидПом", "Комната в квартире", "комната"},
        {6, 3, "ДНазначПом", "нежилое, общее имущество в многоквартирном доме", "206001000000 - Нежилое помещение"},
        {6, 3, "ДНазначПом", "жилое", "206002000000 - Жилое помещение"},
        {6, 3, "ДВидПом", "квартира", "205001000000 - Квартира"},
        {6, 3, "ДВидПом", "комната", "205002000000 - Комната"},
        {6, 3, "ДВидПом", "жилое помещение специализированного жилищного фонда",
         "жилое помещение специализированного жилищного фонда"},
        // Version 02 holds them in the lists of version 03.
        {6, 2, "ДНазначПом", "жилое", "206002000000 - Жилое помещение"},
        {2, 6, "ДВидПом", "205001000000 - Квартира", "квартира"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        migrate(c.source, c.target, [&] {
            addCopy(QStringLiteral("Декларация"), 3);
            set(QString::fromUtf8(c.field), QString::fromUtf8(c.before), 3);
        });
        EXPECT_EQ(get(QString::fromUtf8(c.field), 3), QString::fromUtf8(c.after));
        // Version 06 has the kind of object (version 03 only a heading of that name).
        if (c.target == 6) {
            // The test never fills this field, so the value can only come from the migration.
            EXPECT_EQ(get(QStringLiteral("ДВид"), 3), QStringLiteral("Помещение"));
        }
    }
}

// ---- From version 02 -------------------------------------------------------------------

TEST_F(Migration, From02TheCustomerFieldsBecomeOneRecord)
{
    // The type selects the record: the three organisation types get the numbers 2, 3 and 4 in
    // XMLText, and an empty type makes a Person. A person's name is split at runs of spaces, so
    // the double space in "Иванов  Иван" yields no empty part, and missing parts become empty
    // elements.
    const struct {
        const char* type;
        const char* name;
        const char* id;
        const char* record;
    } cases[] = {
        {"Юридическое лицо", "ООО \"Рога & копыта\" <1>", "7701000001",
         "<Clients><Organization><XMLText>2</XMLText><Name>ООО \"Рога &amp; копыта\" "
         "&lt;1&gt;</Name><INN>7701000001</INN></Organization></Clients>"},
        {"орган государственной власти, орган местного самоуправления", "Администрация", "",
         "<Clients><Organization><XMLText>3</XMLText><Name>Администрация</Name><INN/></Organization></Clients>"},
        {"Иностранное юридическое лицо", "Acme", "123",
         "<Clients><Organization><XMLText>4</XMLText><Name>Acme</Name><INN>123</INN><Country>Германия</Country></"
         "Organization></Clients>"},
        {"", "Иванов  Иван Иванович", "123-456-789 00",
         "<Clients><Person><FamilyName>Иванов</FamilyName><FirstName>Иван</FirstName><Patronymic>Иванович</Patronymic>"
         "<GroupSnils><XMLTextNode>Да</XMLTextNode><SNILS>123-456-789 00</SNILS><XMLText>123-456-789 "
         "00</XMLText></GroupSnils></Person></Clients>"},
        // Without a SNILS the record does not claim one.
        {"Физическое лицо", "Петров", "",
         "<Clients><Person><FamilyName>Петров</FamilyName><FirstName/><Patronymic/>"
         "<GroupSnils><XMLTextNode>Нет</XMLTextNode><SNILS/><XMLText/></GroupSnils></Person></Clients>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The country is filled in every case but is expected only in the record of the foreign
        // organisation, which shows that the other types ignore it.
        migrate(2, 3, [&] {
            set(QStringLiteral("ЗакТип"), QString::fromUtf8(c.type));
            set(QStringLiteral("ЗакНаим"), QString::fromUtf8(c.name));
            set(QStringLiteral("ЗакСНИЛС"), QString::fromUtf8(c.id));
            set(QStringLiteral("ЗакСтрана"), QStringLiteral("Германия"));
        });
        const QString record = get(QStringLiteral("ТЛЗаказчикXML"));
        EXPECT_EQ(record, QString::fromUtf8(c.record));
        // The record is built from free text, so characters such as & and < have to be escaped.
        // Parsing it again confirms that the result is still well-formed.
        EXPECT_FALSE(XmlDocument::parse(record).isNull());
    }
    // A project without customer fields keeps the record it holds.
    migrate(2, 3, [&] { set(QStringLiteral("ТЛЗаказчикXML"), QStringLiteral("<Clients><Person/></Clients>")); });
    // With no customer fields filled there is nothing to build from, and writing an empty record
    // would destroy the one already there.
    EXPECT_EQ(get(QStringLiteral("ТЛЗаказчикXML")), QStringLiteral("<Clients><Person/></Clients>"));
}

TEST_F(Migration, From02TitleAndEngineerFieldsMove)
{
    // "Физическое лицо" selects the engineer's personal family name and phone. An empty kind or a
    // legal entity selects those of the organisation. The title number is taken from the
    // characteristics only when it is empty or a dash, so "77:9" stays.
    const struct {
        const char* engineerKind;
        const char* titleNumber;
        const char* expectedTitle;
        const char* family;
        const char* phone;
    } cases[] = {
        {"Физическое лицо", "-", "77:1", "Сидоров", "111"},
        {"", "", "77:1", "Орлов", "222"},
        {"юридическое лицо", "77:9", "77:9", "Орлов", "222"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engineerKind);
        // Both sets of engineer fields are filled at once, so a wrong choice gives a visible wrong
        // name instead of an empty one.
        migrate(2, 3, [&] {
            set(QStringLiteral("КИТип"), QString::fromUtf8(c.engineerKind));
            set(QStringLiteral("ТЛКадНомер"), QString::fromUtf8(c.titleNumber));
            set(QStringLiteral("ХКадНомер"), QStringLiteral("77:1"));
            set(QStringLiteral("КИФамилия"), QStringLiteral("Сидоров"));
            set(QStringLiteral("КИТелефонФиз"), QStringLiteral("111"));
            set(QStringLiteral("КИОргФамилия"), QStringLiteral("Орлов"));
            set(QStringLiteral("КИТелефон"), QStringLiteral("222"));
            set(QStringLiteral("ЗакКР"), QStringLiteral("строка 1<ENTER>строка 2"));
        });
        EXPECT_EQ(get(QStringLiteral("ТЛКадНомер")), QString::fromUtf8(c.expectedTitle));
        EXPECT_EQ(get(QStringLiteral("КИФФам")), QString::fromUtf8(c.family));
        EXPECT_EQ(get(QStringLiteral("КИТелефонКИ")), QString::fromUtf8(c.phone));
        // The stored marker for a line break becomes a real one, while the words around it are
        // kept.
        EXPECT_EQ(get(QStringLiteral("ЗакКР")), QStringLiteral("строка 1\r\nстрока 2"));
    }
}

// One row has its number in column 5 and the other in column 2. Both must end in the same column,
// so a row whose other cell is empty must not have its number overwritten by that empty text.
TEST_F(Migration, From02CertificateNumbersMoveWithoutErasing)
{
    const QString table = QStringLiteral("ИДСредстваИзмерений");
    migrate(2, 3, [&] { setRows(table, {{"Тахеометр", "", "", "", "№ 5"}, {"Рулетка", "№ 7", "", "", ""}}); });
    // Columns are looked up by name after the migration, when the definitions of the target
    // version are in force.
    EXPECT_EQ(columnTexts(table, col(table, QStringLiteral("ИДССертификатНом"))), (QStringList{"№ 5", "№ 7"}));
    EXPECT_EQ(columnTexts(table, col(table, QStringLiteral("ИДССертификатПрибора"))), (QStringList{"", ""}));
}

TEST_F(Migration, From02AddressesBecomeAddressFragmentsAndFloorsPositions)
{
    // The old address is a list of parts separated by apostrophes: counting from 0, the city is
    // part 3, the street part 7 and the house part 8. Copy 2 holds just blanks and a dash, to
    // check that neither produces a record.
    migrate(2, 3, [&] {
        addCopy(QStringLiteral("Характеристики"), 1);
        addCopy(QStringLiteral("Характеристики"), 2);
        set(QStringLiteral("ЧАдресXML"), QStringLiteral("'''Москва г''''Новая ул'5''12"), 1);
        set(QStringLiteral("ХНомерЭтаж"), QStringLiteral("3 & 4"), 1);
        set(QStringLiteral("ЧАдресXML"), QStringLiteral("' ' '"), 2);
        set(QStringLiteral("ХНомерЭтаж"), QStringLiteral("-"), 2);
        set(QStringLiteral("НомерБезЭтажаXML"), QStringLiteral("прежнее"), 2);
    });
    const XmlDocument address = XmlDocument::parse(get(QStringLiteral("ЧАдресXML"), 1));
    // The checks below read from the root element, so the test stops here if the new text is not
    // valid XML.
    ASSERT_FALSE(address.isNull());
    EXPECT_EQ(address.root().name(), QStringLiteral("Address"));
    // The type word "ул" is split off, leaving the bare name in the attribute. A missing attribute
    // gives an empty string, which fails the comparison without breaking the test.
    EXPECT_EQ(address.root().firstChildElement(QStringLiteral("Street")).attribute(QStringLiteral("Name")).value_or(""),
              QStringLiteral("Новая"));
    // The floor text becomes an attribute of a small XML record, so its ampersand has to be
    // escaped.
    EXPECT_EQ(get(QStringLiteral("НомерБезЭтажаXML"), 1),
              QStringLiteral("<PositionInObject><XMLTextNode>true</XMLTextNode><Position NumberOnPlan=\"3 &amp; "
                             "4\"/></PositionInObject>"));
    // A list of blank parts gives an empty text and not an Address element without content. The
    // dash of the floor likewise creates no position, so the earlier one stays.
    EXPECT_EQ(get(QStringLiteral("ЧАдресXML"), 2), QString());
    EXPECT_EQ(get(QStringLiteral("НомерБезЭтажаXML"), 2), QStringLiteral("прежнее"));
}

// The last part of this old address is the name of an association, which is not carried into the
// new fragment. The rest of the address is still converted, and the name is reported so that it is
// not lost silently.
TEST_F(Migration, From02TheAssociationNameOfAnAddressIsListedAsNotCarried)
{
    const MigrationProtocol protocol = migrate(2, 3, [&] {
        addCopy(QStringLiteral("Характеристики"), 1);
        set(QStringLiteral("ЧАдресXML"), QStringLiteral("'''Москва г''''Новая ул'5''12'''''' СНТ \"Ромашка\" "), 1);
    });
    EXPECT_TRUE(get(QStringLiteral("ЧАдресXML"), 1).startsWith(QStringLiteral("<Address>")));
    QStringList notCarried;
    for (const MigrationEntry& e : protocol.entries())
        if (e.kind == MigrationEntry::Kind::NotCarried)
            notCarried << e.fieldId + u'=' + e.before + u'/' + e.sectionKey;
    // The reported value is trimmed, and the entry names the section it came from. Comparing the
    // whole list also proves that no other part of the address was reported.
    EXPECT_EQ(notCarried, QStringList{QStringLiteral("ЧАдресXML=СНТ \"Ромашка\"/Характеристики")});
}

// ---- To version 02 ---------------------------------------------------------------------

TEST_F(Migration, To02TheCustomerRecordFillsTheCustomerFields)
{
    // The record's XMLText gives the organisation type: a missing one counts as "Юридическое
    // лицо", an unknown one such as 9 leaves the type empty. INN and OGRN are joined by a comma
    // when both are there. A person's missing name parts leave no double space, and a text that is
    // no record changes nothing.
    const struct {
        const char* record;
        const char* type;
        const char* name;
        const char* id;
        const char* country;
    } cases[] = {
        {"<Clients><Organization><XMLText>2</XMLText><Name>ООО "
         "А</Name><INN>7701</INN><OGRN>1027700</OGRN></Organization></Clients>",
         "Юридическое лицо", "ООО А", "7701, 1027700", ""},
        {"<Clients><Organization><Name>ООО Б</Name><OGRN>1027700</OGRN></Organization></Clients>", "Юридическое лицо",
         "ООО Б", "1027700", ""},
        {"<Clients><Organization><XMLText>4</XMLText><Name>Acme</Name><Country>Германия</Country></Organization></"
         "Clients>",
         "Иностранное юридическое лицо", "Acme", "", "Германия"},
        {"<Clients><Organization><XMLText>9</XMLText></Organization></Clients>", "", "", "", ""},
        // The SNILS is carried when the record says it is there, and only then.
        {"<Clients><Person><FamilyName>Иванов</FamilyName><Patronymic>Иванович</Patronymic>"
         "<GroupSnils><XMLTextNode>Да</XMLTextNode><SNILS>111-222-333 44</SNILS></GroupSnils></Person></Clients>",
         "Физическое лицо", "Иванов Иванович", "111-222-333 44", "прежняя"},
        {"<Clients><Person><FamilyName>Петров</FamilyName><FirstName>Пётр</FirstName>"
         "<GroupSnils><XMLTextNode>нет</XMLTextNode><SNILS>111</SNILS></GroupSnils></Person></Clients>",
         "Физическое лицо", "Петров Пётр", "прежний", "прежняя"},
        {"<Clients><Person><FamilyName>Line<ENTER>Break</FamilyName></Person></Clients>", "Физическое лицо",
         "Line\nBreak", "прежний", "прежняя"},
        {"не запись", "прежний", "прежнее", "прежний", "прежняя"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        // The old fields start with recognisable words, which separates two outcomes: an
        // organisation without a number or a country empties those fields, while a person's record
        // leaves the country as it was.
        migrate(6, 2, [&] {
            set(QStringLiteral("ТЛЗаказчикXML"), QString::fromUtf8(c.record));
            set(QStringLiteral("ЗакТип"), QStringLiteral("прежний"));
            set(QStringLiteral("ЗакНаим"), QStringLiteral("прежнее"));
            set(QStringLiteral("ЗакСНИЛС"), QStringLiteral("прежний"));
            set(QStringLiteral("ЗакСтрана"), QStringLiteral("прежняя"));
        });
        EXPECT_EQ(get(QStringLiteral("ЗакТип")), QString::fromUtf8(c.type));
        EXPECT_EQ(get(QStringLiteral("ЗакНаим")), QString::fromUtf8(c.name));
        EXPECT_EQ(get(QStringLiteral("ЗакСНИЛС")), QString::fromUtf8(c.id));
        EXPECT_EQ(get(QStringLiteral("ЗакСтрана")), QString::fromUtf8(c.country));
    }
}

// The title's number is copied to the characteristics, and the address fragment is turned back
// into the apostrophe-separated list of version 02.
TEST_F(Migration, To02NumberAndAddressesReturnToTheOldFields)
{
    migrate(6, 2, [&] {
        addCopy(QStringLiteral("Характеристики"), 1);
        set(QStringLiteral("ТЛКадНомер"), QStringLiteral("77:01:0001001:5"));
        set(QStringLiteral("ЧАдресXML"), QStringLiteral("<Address><Region>77!Москва г</Region><Street Name=\"Новая\" "
                                                        "Type=\"ул\"/><Level1 Type=\"д\" Value=\"5\"/></Address>"));
    });
    EXPECT_EQ(get(QStringLiteral("ХКадНомер")), QStringLiteral("77:01:0001001:5"));
    const QStringList list = get(QStringLiteral("ЧАдресXML")).split(u'\'');
    // The list has a fixed length with empty parts kept, because a part's meaning depends on its
    // position. The test stops on another size, since fixed positions are read next.
    ASSERT_EQ(list.size(), 16);
    // The region's code "77!" is dropped. In the parts below the name or value comes first and the
    // type word after it, as in "5 д".
    EXPECT_EQ(list[3], QStringLiteral("Москва г"));
    EXPECT_EQ(list[7], QStringLiteral("Новая ул"));
    EXPECT_EQ(list[8], QStringLiteral("5 д"));
}

TEST_F(Migration, To02DocumentRecordsFillTheirColumns)
{
    migrate(6, 2, [&] {
        // The cells hold earlier texts, so the checks can tell a column that was cleared from one
        // that was never touched.
        setRows(Docs, {{"прежний код", "прежнее", "прежняя серия"}, {"прежний код"}, {"прежний код"}});
        auto& g = grid(Docs);
        g.setTextMatrix(1, xmlColumn(),
                        QStringLiteral("<Document><CodeDocument>008001001000</CodeDocument><Name>Паспорт</Name>"
                                       "<Number>123</Number><Date>2010-05-17</Date><IssueOrgan>ОВД</IssueOrgan>"
                                       "<Desc>копия</Desc><AppliedFile Name=\"скан.pdf\"/></Document>"));
        // This record has a code the checks expect to find no entry for, and a date that is not in
        // year-month-day form.
        g.setTextMatrix(2, xmlColumn(),
                        QStringLiteral("<Document><CodeDocument>1</CodeDocument><Date>весной</Date></Document>"));
        // A root other than Document is no document record, so this row has to keep its old cells.
        g.setTextMatrix(3, xmlColumn(), QStringLiteral("<Other/>"));
    });
    // Looks the column up by name at each call, so the checks do not depend on the column order of
    // the target version.
    const auto cell = [&](int row, const char* column) {
        return grid(Docs).textMatrix(row, col(Docs, QString::fromUtf8(column)));
    };
    // The bare code is replaced by the list entry that contains it, with the name in front and the
    // code in brackets.
    EXPECT_EQ(cell(1, "ИДокКод"), QStringLiteral("Паспорт гражданина Российской Федерации (008001001000)"));
    EXPECT_EQ(cell(1, "ИДокНаим"), QStringLiteral("Паспорт"));
    // The record has no element for the series, so the column ends up empty.
    EXPECT_EQ(cell(1, "ИДокСерия"), QString());
    EXPECT_EQ(cell(1, "ИДокНомер"), QStringLiteral("123"));
    // A date such as 2010-05-17 is turned round to 17.05.2010. One that cannot be read this way,
    // like "весной" in row 2, is copied as it stands.
    EXPECT_EQ(cell(1, "ИДокВыдан"), QStringLiteral("17.05.2010"));
    EXPECT_EQ(cell(1, "ИДокАвтор"), QStringLiteral("ОВД"));
    EXPECT_EQ(cell(1, "ИДосОтметки"), QStringLiteral("копия"));
    EXPECT_EQ(cell(1, "ИДокФайл"), QStringLiteral("скан.pdf"));
    // An unknown code clears the cell, because the old text would not belong to the record beside
    // it.
    EXPECT_EQ(cell(2, "ИДокКод"), QString());
    EXPECT_EQ(cell(2, "ИДокВыдан"), QStringLiteral("весной"));
    EXPECT_EQ(cell(3, "ИДокКод"), QStringLiteral("прежний код"));
}

// ---- The protocol ----------------------------------------------------------------------

TEST_F(Migration, ProtocolListsWhatWasConvertedAndWhatFoundNoPlace)
{
    // The steps are written out because this test calls the form of the migration that takes no
    // document and also writes the protocol to a file.
    open(6);
    addCopy(QStringLiteral("Характеристики"), 1);
    set(QStringLiteral("ХКадКомната"), QStringLiteral("77:2"));
    defs().SchemaVersionCode = 6;
    qint16 source = 3;
    // The dropped value names a field version 06 does not have. Its line break checks that the
    // protocol keeps one entry on one line.
    const MigrationProtocol protocol = MigrateProjectVersion(
        source, {{QStringLiteral("Характеристики"), 1, QStringLiteral("ХСтароеПоле"), QStringLiteral("a\r\nb")}});
    const QStringList lines = protocol.lines();
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral(
                            "Изменение сведений проекта при переходе с версии \"Версия 03\" на версию \"Версия 06\":"));
    // Only the beginning is compared; the rest of this line is left open.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("(сформировано программой ")));
    EXPECT_EQ(lines[2], QString());
    // Entries are numbered from 1 after the heading lines, and the value that found no place comes
    // first. The line break in it is shown as a marker.
    EXPECT_EQ(lines[3], QStringLiteral("1. Не перенесено: раздел \"Характеристики\", экземпляр 1, поле ХСтароеПоле, "
                                       "значение \"a<ENTER>b\" (в версии \"Версия 06\" нет такого поля)."));
    // The filled room number makes the rule from 03 to 06 choose the kind of a flat, and the entry
    // quotes both the empty text before and the new one.
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "3. Раздел \"Характеристики\", экземпляр 1, поле \"Кадастровый номер\" (ХКадНомерТип): было \"\", "
        "стало \"квартиры, в которой расположена комната\".")))
        << lines.join(u'\n').toStdString();
    // The program's entry point writes the file.
    const auto written = kvx::platform::Files().readTextLines(migrationProtocolPath());
    // The next line reads the content without a further check, so the test stops here if the file
    // could not be read.
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, lines);
    // It quotes the project's values: its owner's alone.
    EXPECT_FALSE(
        QFileInfo(migrationProtocolPath()).permissions()
        & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

TEST_F(Migration, ProtocolOfAMigrationThatChangedNothingSaysSo)
{
    // Nothing is placed beyond the starting set of a new project, and that set by itself must not
    // produce entries.
    const MigrationProtocol protocol = migrate(33, 63, [] {});
    EXPECT_TRUE(protocol.isEmpty());
    // An empty protocol still has text: its last line states that nothing changed, so a reader can
    // tell this from a migration that left no record.
    EXPECT_EQ(protocol.lines().last(), QStringLiteral("Значения полей не изменены, все сведения перенесены."));
}

} // namespace

// Opening a nested record from its parent into the window's model, on the built-in tables.

#include "nested-editor/records/record_load.h"

#include "document/flex_grid.h"
#include "frame/names.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/record_fixture.h"
#include "nested-editor/records/opened_record.h"
#include "platform/settings_store.h"
#include "support/test_env.h"

#include <QDate>
#include <gtest/gtest.h>

namespace kvx::nested_editor::records {
namespace {

// One stored text and what a single field shows after it is opened.
struct Filled {
    const char* kind;
    const char* text;
    // The path as the kind lists it, which may differ from the text's own names: "Agent/..." also
    // finds its value under the root <GKN1:Agent>.
    const char* fieldId;
    const char* shown;
};

class RecordFilling : public ::testing::TestWithParam<Filled> {};

// Opens the text from a parent field and reads one field back. The statuses and the caption are
// checked as well: an ordinary opening ends in "Открыто." and leaves no star.
TEST_P(RecordFilling, ShowsTheValueAtTheFieldsPath)
{
    const Filled& c = GetParam();
    Opened o;
    o.fromField(c.kind, q(c.text));
    EXPECT_EQ(o.value(c.fieldId), q(c.shown)) << c.kind << " " << c.fieldId;
    EXPECT_FALSE(o.record->recordDamaged());
    EXPECT_EQ(o.view.statuses, (QStringList{q("Открытие"), q("Открыто.")}));
    EXPECT_EQ(o.view.caption, q("Запись"));
}

// Shared by several cases, each of which reads another kind of field: plain text, a date, a
// dictionary code and a nested record.
const char* const Passport =
    "<Declarant><Person><FIO><Surname>Иванов</Surname><First>Иван</First></FIO><DateBirth>1980-01-31</DateBirth>"
    "<Document><Code_Document>008001001000</Code_Document><Number>123456</Number><Date>2001-02-03</Date>"
    "<XMLText>Паспорт 123456</XMLText></Document><Sex>M</Sex></Person></Declarant>";

// Loading reverses the build: 1980-01-31 is shown as 31.01.1980 and the code M as "Мужской". A
// value that is no date, such as "31 января", is shown as it stands instead of being lost.
INSTANTIATE_TEST_SUITE_P(
    BuiltInKinds, RecordFilling,
    ::testing::Values(
        Filled{"Declarant", Passport, "Declarant/Person/FIO/Surname", "Иванов"},
        Filled{"Declarant", Passport, "Declarant/Person/DateBirth", "31.01.1980"},
        Filled{"Declarant", Passport, "Declarant/Person/Sex", "Мужской"},
        Filled{"Declarant", Passport, "Declarant/Person/Document",
               "<Document><Code_Document>008001001000</Code_Document><Number>123456</Number><Date>2001-02-03</Date>"
               "<XMLText>Паспорт 123456</XMLText></Document>"},
        // The display field under a record shows the display text the grafted record carries.
        Filled{"Declarant", Passport, "Declarant/Person/Document/XMLText", "Паспорт 123456"},
        Filled{"Declarant", "<Declarant><Person><DateBirth>31 января</DateBirth></Person></Declarant>",
               "Declarant/Person/DateBirth", "31 января"},
        Filled{"DocumentD03",
               "<Person2:Document><Person2:Number>4510</Person2:Number><Person2:Date>2001-02-03</Person2:Date>"
               "</Person2:Document>",
               "Document/Person2:Date", "03.02.2001"},
        Filled{"Agent",
               "<GKN1:Agent><tns:FamilyName>Петров</tns:FamilyName><Person2:Email>p@x.ru</Person2:Email></GKN1:Agent>",
               "Agent/Person2:Email", "p@x.ru"},
        Filled{"Agent", "<Agent><tns:FamilyName>Петров</tns:FamilyName></Agent>", "Agent/tns:FamilyName", "Петров"},
        Filled{"AttorneyDocument", "<GKN1:AttorneyDocument><Doc4:Number>77</Doc4:Number></GKN1:AttorneyDocument>",
               "AttorneyDocument/Doc4:Number", "77"},
        Filled{"Position",
               "<Position NumberOnPlan=\"12\"><Plans><Plan Name=\"p.jpg\" Scale=\"200\"/></Plans></Position>",
               "Position/@NumberOnPlan", "12"},
        // The source-document kinds read from the root "Document".
        Filled{"InputData/Documents/Document", "<Document><Series>АБ</Series></Document>",
               "InputData/Documents/Document/Series", "АБ"},
        // The record's own root only: a path through another root finds nothing.
        Filled{"InputData/Documents/Document", "<Documents><Document><Series>АБ</Series></Document></Documents>",
               "InputData/Documents/Document/Series", ""}),
    [](const ::testing::TestParamInfo<Filled>& i) { return "case" + std::to_string(i.index); });

TEST(RecordLoad, PrintedFieldTakesTheParentsDisplayField)
{
    Opened o;
    o.fromField("DocumentD", q("<Document><Number>1</Number></Document>"));
    // This text does not occur in the record's XML; it comes from the display field in the parent.
    EXPECT_EQ(o.value("NotXML_ТЛДокумент"), q("Паспорт 4510"));
    // Filling the fields on opening is no change by the user, so nothing is there to save.
    EXPECT_FALSE(o.record->NoSaveM());
}

TEST(RecordLoad, RecordOfATableRowIsItsLastCell)
{
    Opened o;
    document::FlexGrid* grid = o.main.doc->Элемент(o.main.code("ИДДокументы")).grid();
    ASSERT_NE(grid, nullptr);
    // The record's XML sits in the last column of the grid.
    const int xmlColumn = grid->cols() - 1;
    const int shown = o.main.defs.НомерГрафы(q("ИДДокументы"), q("ИДДокументXMLТекст"));
    ASSERT_GT(shown, 0);
    grid->setTextMatrix(1, shown, q("Паспорт 77"));
    // The mark <ENTER> has to be shown as a line break, so the number is read back as 77, a
    // newline and 78.
    grid->setTextMatrix(1, xmlColumn, q("<Document><Number>77<ENTER>78</Number></Document>"));
    NestedEditorParameters p;
    p.sRVers = q("DocumentD");
    p.formname = q("Строка");
    p.qMain = o.main.row("ИДДокументы");
    p.kMain = o.main.code("ИДДокументы");
    // The grid row filled above; the loader has to take the text from this row.
    p.rowMain = 1;
    // The record only borrows the document: o.main goes on owning it.
    p.parentDocument = o.main.doc.get();
    o.open(std::move(p));
    // If the display column were itself the last one, the XML would have overwritten "Паспорт 77"
    // and there would be nothing to compare.
    if (xmlColumn != shown)
        EXPECT_EQ(o.value("NotXML_ИДДокументXMLТекст"), q("Паспорт 77"));
    EXPECT_EQ(o.value("Document/Number"), q("77\n78"));
}

TEST(RecordLoad, CopiedTextLoadsWithoutTheDeclarationsAndIsMarked)
{
    Opened o;
    // The parent holds number 1 and the copied text number 2, so the value shown tells which of
    // them was loaded.
    o.fromField("DocumentD", q("<Document><Number>1</Number></Document>"), true,
                q("<Document xmlns:tns=\"tns\" xmlns:GKN1=\"GKN1\"><Number>2</Number></Document>"));
    EXPECT_EQ(o.value("Document/Number"), q("2"));
    EXPECT_EQ(o.value("NotXML_ТЛДокумент"), q("Копия: паспорт"));
    // The parent still holds the old text, so a pasted record counts as unsaved from the start.
    EXPECT_TRUE(o.record->NoSaveM());
    EXPECT_EQ(o.view.caption, q("Запись *"));
}

TEST(RecordLoad, DamagedTextStaysInTheParentAndIsMarked)
{
    const QString damaged = q("<Declarant><Person><FIO></Person>");
    // The warning comes up during opening, so its answer has to be waiting before the record is
    // opened.
    test::prompts().answer(platform::Answer::Ok);
    Opened o;
    o.fromField("Declarant", damaged);
    ASSERT_EQ(test::prompts().shown().size(), 1u);
    EXPECT_EQ(test::prompts().shown()[0].text, QString::fromUtf16(DamagedRecordMessage));
    EXPECT_EQ(test::prompts().shown()[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(o.view.statuses.last(), q("При открытии возникли ошибки."));
    EXPECT_TRUE(o.record->recordDamaged());
    // The text is kept in the record as well as in the parent, since the fields stay empty and
    // cannot give it back.
    EXPECT_EQ(o.record->DamagedRecordText, damaged);
    EXPECT_EQ(o.main.doc->Элемент(o.main.code("ТЛДокументXML")).text(), damaged);
    EXPECT_EQ(o.value("Declarant/Person/FIO/Surname"), QString());
    // Unmarked, the record raises no question on closing, so the empty fields are not offered for
    // saving over the damaged text.
    EXPECT_FALSE(o.record->NoSaveM());
}

// The kind follows from the name of the root's child, even an empty one:
// <GKN1:ForeignOrganization/> gives 3. Each case opens a new record, so no kind is left over from
// the one before.
TEST(RecordLoad, DeclarantKindFromTheRootsChildren)
{
    struct Case {
        const char* kind;
        const char* text;
        int declarantKind;
    };
    for (const Case& c : {
             Case{"Declarant", "<Declarant><Person><FIO><Surname>А</Surname></FIO></Person></Declarant>", 0},
             // "Person" in a value and in a grafted document does not make a person of it.
             Case{"Declarant",
                  "<Declarant><Organization><Name>ООО Person</Name><Document><Person>1</Person></Document>"
                  "</Organization></Declarant>",
                  1},
             Case{"Declarant03",
                  "<Declarant><GKN1:Governance><tns:Name>Администрация</tns:Name></GKN1:Governance></Declarant>", 2},
             Case{"Declarant03", "<Declarant><GKN1:ForeignOrganization/></Declarant>", 3},
             Case{"Declarant03", "<Declarant><GKN1:Organization/></Declarant>", 1},
             Case{"Declarant03", "<Declarant><GKN1:Person/></Declarant>", 0},
         }) {
        Opened o;
        o.fromField(c.kind, q(c.text));
        EXPECT_EQ(o.record->declarantKind, c.declarantKind) << c.text;
    }
}

TEST(RecordLoad, EmptyRecordDefaults)
{
    {
        Opened o;
        o.fromField("Declarant03", {});
        EXPECT_EQ(o.value("Declarant/GKN1:IncomingDate"), today());
        EXPECT_EQ(o.record->declarantKind, 0);
        // The date filled in by default does not make the record unsaved.
        EXPECT_FALSE(o.record->NoSaveM());
    }
    for (int version : {2, 3, 6}) {
        Opened o;
        // Set before opening, because the default is filled in at that time. Version 2 leaves the
        // field empty; 3 and 6 give "1".
        o.main.defs.SchemaVersionCode = version;
        o.fromField("Requests_GZK_Realty", {});
        EXPECT_EQ(o.value("Requests_GZK_Realty/ReqКолМеж"), version > 2 ? q("1") : QString()) << version;
    }
}

TEST(RecordLoad, NewDeclarantTakesTheDeclarantOfTheSettings)
{
    platform::SettingsStore::save(frame::ApplicationTitle, q("Settings"), q("МПЗаявительСведXML"),
                                  q("<Declarant><Organization><Name>ООО Ромашка</Name></Organization></Declarant>"));
    Opened o;
    o.fromField("Declarant", {});
    // The store outlives the test, so the entry is removed as soon as it has been read and before
    // any check.
    platform::SettingsStore::remove(frame::ApplicationTitle, q("Settings"), q("МПЗаявительСведXML"));
    EXPECT_EQ(o.value("Declarant/Organization/Name"), q("ООО Ромашка"));
    // The kind is taken from the text of the settings, as it would be from a stored record.
    EXPECT_EQ(o.record->declarantKind, 1);
    // Unlike the default date, a declarant taken from the settings marks the record as unsaved.
    EXPECT_TRUE(o.record->NoSaveM());
    EXPECT_EQ(o.view.caption, q("Запись *"));
}

TEST(RecordLoad, SettingsFromTheStore)
{
    const QString app = frame::ApplicationTitle;
    const QString section = q("Settings");
    platform::SettingsStore::save(app, section, q("МПЛогин"), q("user1"));
    platform::SettingsStore::save(app, section, q("МПОбновление"), q("1"));
    platform::SettingsStore::save(app, section, q("NewVersionMsgBox"), q("0"));
    platform::SettingsStore::save(app, section, q("МППароль"), q("секрет"));
    platform::SettingsStore::save(app, section, q("МППортал"), q("https://чужой.адрес"));
    Opened o;
    o.open(test::settingsParameters());
    // Removes the keys before the checks, so that other tests find the store without them.
    for (const char* key : {"МПЛогин", "МПОбновление", "NewVersionMsgBox", "МППароль", "МППортал"})
        platform::SettingsStore::remove(app, section, q(key));
    EXPECT_EQ(o.value("МПЛогин"), q("user1"));
    EXPECT_TRUE(o.checked("МПОбновление"));
    EXPECT_FALSE(o.checked("NewVersionMsgBox"));
    // Never saved: the kind's default.
    EXPECT_TRUE(o.checked("ShowOnStart"));
    EXPECT_FALSE(o.checked("МПАрхивЗипВЗип"));
    // Values saved under these last two keys do not reach their fields: the password stays empty
    // and the portal differs from the stored address.
    EXPECT_EQ(o.value("МППароль"), QString());
    EXPECT_NE(o.value("МППортал"), q("https://чужой.адрес"));
    EXPECT_EQ(o.view.statuses, (QStringList{q("Открытие"), q("Открыто.")}));
    EXPECT_FALSE(o.record->NoSaveM());
}

TEST(RecordLoad, LookupPaths)
{
    // The steps before "Document" are dropped, since the stored text has <Document> as its root.
    // Both spellings of the first step are accepted.
    EXPECT_EQ(fieldLookupPath(q("InputData/Documents/Document/CodeDocument")), q("Document/CodeDocument"));
    EXPECT_EQ(fieldLookupPath(q("Input_Data/Documents/Document/Name")), q("Document/Name"));
    // An "&" joins two paths for one field; the lookup takes the first.
    EXPECT_EQ(fieldLookupPath(q("Document/IssueOrgan&Document/DocI3:IssueOrgan")), q("Document/IssueOrgan"));
}

} // namespace
} // namespace kvx::nested_editor::records

// What a nested-record window edits: the kind chosen from its table, the printed-text header
// over the kind's own fields, the keys the version variants share, the first rows of the
// sections, the user's heights and the first columns of the tables.
#include "nested-editor/nested_record.h"
#include "nested-editor/toolbar_buttons.h"
#include "platform/text_codec.h"
#include "record_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kvx;
using nested_editor::NestedEditorParameters;
using nested_editor::NestedRecord;

namespace {

// Parameters for a record kind, with rejim left at its default. Without `main` no parent document
// is set, which is how the tests get a window without an opener. With it, the caller must keep
// `main` alive as long as the record.
NestedEditorParameters kindOf(const char* kind, test::MainDocument* main = nullptr)
{
    NestedEditorParameters p;
    p.sRVers = QString::fromUtf8(kind);
    p.formname = QStringLiteral("Окно");
    if (main)
        p.parentDocument = main->doc.get();
    return p;
}

// The kind name alone would not do: rejim is what makes the record look among the settings instead
// of the record kinds.
NestedEditorParameters settings()
{
    NestedEditorParameters p = kindOf("Настройки");
    p.rejim = true;
    return p;
}

// The rows of a record as "id|caption|hint|kind|height", from row `from` on.
QStringList rowsOf(const NestedRecord& r, int from = 0, int count = -1)
{
    // Each row becomes one string, so a failed comparison prints whole rows, and a wrong caption,
    // hint or height shows up together with the field it belongs to.
    QStringList out;
    // A negative count means up to the last row. Otherwise the end is held to the number of rows:
    // with 5 rows, from = 3 and count = 4 the end is 5 and rows 3 and 4 are returned. A record
    // with too few rows thus gives a short list and a failed comparison, not a read past the end.
    const int end = count < 0 ? int(r.sIM().size()) : std::min(int(r.sIM().size()), from + count);
    for (int i = from; i < end; ++i)
        out << r.sIM()[i] + u'|' + r.sCM()[i] + u'|' + r.shm()[i] + u'|' + r.sEM()[i] + u'|'
                   + QString::number(r.iHM()[i]);
    return out;
}

// This text has to match the hint of the header rows letter for letter. It is expected when the
// opener is a field or table row of the main window or a table row of a parent editor.
const QString PrintHint = QStringLiteral("(обязательно заполняется, только для печатного документа)");
// Written in the form rowsOf returns: nothing before the first bar is an empty id, the two bars
// together are an empty hint, and the height is 1.
const QString SeparatorPrint = QStringLiteral("|Поля для печатного документа||Разделитель|1");
const QString SeparatorXml = QStringLiteral("|Поля для электронного документа (XML-документа)||Разделитель|1");

} // namespace

// DefineRecordKinds returns true when it finds no kind to open, so its result is compared with
// `missing` directly. A kind that is found reports its key as the table spells it: "statementgkn"
// gives "StatementGKN".
TEST(DefineRecordKinds, ChoosesTheKindIgnoringCase)
{
    struct Case {
        const char* name;
        bool settingsMode;
        bool missing;
        QStringList keys;
    };
    const Case cases[] = {
        {"statementgkn", false, false, {"StatementGKN"}},
        {"DECLARANT", false, false, {"Declarant"}},
        {"Адрес", false, true, {}}, // an address kind opens the address dialog, not a window
        {"", false, true, {}},
        {"Настройки", true, false, {"Настройки", "Отправка"}},
        {"настройки", true, false, {"Настройки", "Отправка"}},
        {"Declarant", true, true, {}}, // the settings table holds no record kind
    };
    test::MainDocument main;
    for (const Case& c : cases) {
        // The name is empty at first and filled in on the next line, since both helpers serve all
        // names here. Cases in settings mode get no main document.
        NestedEditorParameters p = c.settingsMode ? settings() : kindOf("", &main);
        p.sRVers = QString::fromUtf8(c.name);
        NestedRecord r(p, test::fixtureTables());
        EXPECT_EQ(r.DefineRecordKinds(), c.missing) << c.name;
        if (!c.missing) {
            // The keys are compared only for a kind that was found; what they hold after a failed
            // search is left open.
            EXPECT_EQ(r.kindKeys(), c.keys) << c.name;
        }
    }
}

TEST(DefineRecordKinds, SettingsHaveBothTabsAndNoHeader)
{
    NestedRecord r(settings(), test::fixtureTables());
    ASSERT_FALSE(r.DefineRecordKinds());
    EXPECT_EQ(r.kindTabCaptions(), (QStringList{"Настройки", "Отправка"}));
    EXPECT_EQ(r.kindTitles(), (QStringList{"Настройки", "Настройки отправки на портал Росреестра"}));
    // Both tabs share one list of fields, the two of "Настройки" followed by the three of
    // "Отправка"; the section keys checked next tell which tab a row belongs to.
    EXPECT_EQ(r.sIM(), (QStringList{"МППутьДок", "МПВерсия", "МПЛогин", "МППароль", "МПТаймаутПортал"}));
    EXPECT_EQ(r.sRM(), (QStringList{"Настройки", "Настройки", "Отправка", "Отправка", "Отправка"}));
    EXPECT_TRUE(r.sItM().isEmpty());
    // The rows of tab s run from entry s to entry s + 1 less one; the later entries close.
    EXPECT_EQ(r.SectionFirstFieldRow()[0], 0);
    // With two fields in the first tab and three in the second, entries 0, 1 and 2 are 0, 2 and 5,
    // so the second tab covers rows 2 to 4. Entry 100 is 5 as well: an unused section starts where
    // the fields end and thus has no rows.
    EXPECT_EQ(r.SectionFirstFieldRow()[1], 2);
    EXPECT_EQ(r.SectionFirstFieldRow()[2], 5);
    EXPECT_EQ(r.SectionFirstFieldRow()[100], 5);
    EXPECT_EQ(r.kindMandatory(), (QList<bool>{true, true}));
    EXPECT_EQ(r.kindSeveralCopies(), (QList<bool>{false, false}));
}

// The printed-text header: the opener's field, or the nested-record columns of its table, as
// the main window or a parent editor shows them; three kinds go without it.
TEST(DefineRecordKinds, PrintedTextHeaderFromTheOpener)
{
    // The cases below hold bare pointers to this document and to the two parent records, so all
    // three are declared before them and live to the end of the test.
    test::MainDocument main;
    NestedRecord declarant(kindOf("Declarant", &main), test::fixtureTables());
    // A parent has to define its kind before it can open anything: fromParent looks up the row of
    // the opening field as soon as it is called.
    ASSERT_FALSE(declarant.DefineRecordKinds());
    NestedRecord statement(kindOf("StatementGKN", &main), test::fixtureTables());
    ASSERT_FALSE(statement.DefineRecordKinds());

    struct Case {
        const char* what;
        NestedEditorParameters p;
        QStringList rows; // the header, then the first own field
    };
    // A field opens the record: qMain is the record field and kMain the field that displays it.
    // The header takes id and caption from the display field, so "ТЛДокумент" gives
    // "NotXML_ТЛДокумент".
    auto fromMainField = [&](const char* kind, const char* display) {
        NestedEditorParameters p = kindOf(kind, &main);
        p.qMain = main.code("ТЛДокументXML");
        p.kMain = main.code(display);
        return p;
    };
    // A table row opens the record: qMain is the bare row of the table field, kMain its element
    // code, and rowMain the row within the table.
    auto fromMainRow = [&](const char* kind) {
        NestedEditorParameters p = kindOf(kind, &main);
        p.qMain = main.row("ИДДокументы");
        p.kMain = main.code("ИДДокументы");
        p.rowMain = 1;
        return p;
    };
    // The opener is another record, so no parent document is set. A row of -1 stands for a plain
    // field as the opener; a table passes the number of its row.
    auto fromParent = [](const char* kind, NestedRecord& parent, const char* id, int row) {
        NestedEditorParameters p = kindOf(kind);
        p.parentRecord = &parent;
        const int r = parent.НомерЗакладки(QString::fromUtf8(id));
        p.qMain = r;
        p.kMain = document::elementCode(1, r);
        p.rowMain = row;
        return p;
    };
    // Each case spells out the header and the first field after it. The prefix "NotXML_" is put
    // before the id whatever the id begins with, which is why the column
    // "NotXML_StatementGKN/Declarants/Declarant/XMLText" appears with it twice. Its caption
    // repeats the id because the fixture gives columns no caption of their own.
    const Case cases[] = {
        {"main field",
         fromMainField("DocumentD", "ТЛДокумент"),
         {SeparatorPrint, "NotXML_ТЛДокумент|Документ для печати|" + PrintHint + "|Текст|1", SeparatorXml,
          "Document/Doc1:Name|Наименование||Текст|1"}},
        {"main customer field, three lines",
         fromMainField("Document", "ЗакКР"),
         {SeparatorPrint, "NotXML_ЗакКР|! Заказчик кадастровых работ|" + PrintHint + "|Текст|3", SeparatorXml,
          "Document/Code_Document|! Вид документа||Комбо|1"}},
        {"main table row: its nested-record columns only",
         fromMainRow("Declarant03"),
         {SeparatorPrint, "NotXML_ИДДокументXMLТекст|Реквизиты документа|" + PrintHint + "|Текст|1", SeparatorXml,
          "Declarant/GKN1:Person/GKN1:FamilyName|Фамилия||Текст|1"}},
        {"parent editor's field, without a hint",
         fromParent("DocumentD", declarant, "Declarant/Doc/XMLText", -1),
         {SeparatorPrint, "NotXML_Declarant/Doc/XMLText|Документ||Текст|1", SeparatorXml,
          "Document/Doc1:Name|Наименование||Текст|1"}},
        {"parent editor's table row",
         fromParent("Declarant03", statement, "StatementGKN/Declarants", 1),
         {SeparatorPrint,
          "NotXML_NotXML_StatementGKN/Declarants/Declarant/XMLText|NotXML_StatementGKN/Declarants/Declarant/"
          "XMLText|"
              + PrintHint + "|Текст|1",
          SeparatorXml, "Declarant/GKN1:Person/GKN1:FamilyName|Фамилия||Текст|1"}},
        {"no opener: the separators alone",
         kindOf("DocumentD"),
         {SeparatorPrint, SeparatorXml, "Document/Doc1:Name|Наименование||Текст|1"}},
        {"Declarant", fromMainField("Declarant", "ТЛДокумент"), {"Declarant/Person|Физическое лицо||Разделитель|1"}},
        {"StatementGKN", fromMainRow("StatementGKN"), {"StatementGKN/Type|! Вид заявления||Комбо|1"}},
        {"Requests_GZK_Realty", fromMainField("Requests_GZK_Realty", "ТЛДокумент"), {"|! Сведения об отправителе|||0"}},
    };
    for (const Case& c : cases) {
        NestedRecord r(c.p, test::fixtureTables());
        ASSERT_FALSE(r.DefineRecordKinds()) << c.what;
        // Only as many rows as the case lists are compared; the fields of the kind that follow
        // them are not part of this test.
        EXPECT_EQ(rowsOf(r, 0, int(c.rows.size())), c.rows) << c.what;
        // The header belongs to the kind's one section, and counts as printed, filled text.
        const int header = int(c.rows.size()) - 1;
        // The last expected row is the kind's own field, so the header is one shorter than the
        // list: 3 rows for a field of the main window, 2 with no opener, and 0 for the three kinds
        // that have no header, where the loop does not run.
        for (int i = 0; i < header; ++i) {
            // Version variants change their key: "DocumentD" is "Document" by now, and the header
            // rows must carry the changed key as well.
            EXPECT_EQ(r.sRM()[i], r.kindKeys()[0]) << c.what;
            // The separators are passed over, since only the text rows carry these two marks.
            if (r.sEM()[i] == u"Текст") {
                EXPECT_EQ(r.iCcM()[i], "1") << c.what;
                EXPECT_EQ(r.sXMLOM()[i], "1") << c.what;
            }
        }
        EXPECT_EQ(r.SectionFirstFieldRow()[0], 0) << c.what;
    }
}

TEST(DefineRecordKinds, TheOpenersTableAndEditor)
{
    test::MainDocument main;
    NestedEditorParameters p = kindOf("Declarant03", &main);
    p.qMain = main.row("ИДДокументы");
    p.kMain = main.code("ИДДокументы");
    p.rowMain = 2;
    NestedRecord fromRow(p, test::fixtureTables());
    ASSERT_FALSE(fromRow.DefineRecordKinds());
    // Two pointers are compared, so the record must refer to the very grid of the main document
    // and not to one with the same contents.
    EXPECT_EQ(fromRow.ParentGrid, main.doc->Элемент(p.kMain, 0).grid());
    // Checked in addition to the line above, because two null pointers would be equal too.
    EXPECT_NE(fromRow.ParentGrid, nullptr);
    EXPECT_EQ(fromRow.ParentEditor, nullptr);

    NestedEditorParameters inner = kindOf("DocumentD");
    inner.parentRecord = &fromRow;
    // No element of the parent is named as the opener, so the child is expected to know its editor
    // but have no grid.
    inner.kMain = 0;
    NestedRecord child(inner, test::fixtureTables());
    ASSERT_FALSE(child.DefineRecordKinds());
    EXPECT_EQ(child.ParentEditor, &fromRow);
    // The parent document of a nested window is the document of the record that opened it, not
    // that of the main window further up.
    EXPECT_EQ(child.parentDocument(), &fromRow.document());
    EXPECT_EQ(child.ParentGrid, nullptr);
}

TEST(DefineRecordKinds, VersionVariantsShareTheirKey)
{
    test::MainDocument main;
    struct Case {
        const char* kind;
        const char* key;
        // The section keys of the column rows. These show whether the key was changed before or
        // after the columns were gathered.
        QStringList columnKeys;
        bool declarant03;
    };
    // "DocumentD" has no column rows of its own in the fixture, so its two must be those of
    // "Document". "pDocument06" has none either and ends with the same key, but it is expected to
    // stay without columns. "Declarant03" gets none because the fixture has no columns under
    // "Declarant".
    const Case cases[] = {
        // The document kinds take the key before the columns, so they get the document table's.
        {"DocumentD", "Document", {"Document", "Document"}, false},
        {"Declarant03", "Declarant", {}, true},
        // The other variants after: their own columns, then the common key.
        {"pDocument06", "Document", {}, false},
        {"Clients2017", "Clients", {"Clients", "Clients"}, false},
        {"Flat", "Flat", {}, false},
    };
    for (const Case& c : cases) {
        NestedRecord r(kindOf(c.kind, &main), test::fixtureTables());
        ASSERT_FALSE(r.DefineRecordKinds()) << c.kind;
        EXPECT_EQ(r.kindKeys(), QStringList{QString::fromUtf8(c.key)}) << c.kind;
        // The expected list repeats the common key once for each row, header rows included, so a
        // single row left with the variant's name fails the test.
        EXPECT_EQ(r.sRM(), QStringList(r.sRM().size(), QString::fromUtf8(c.key))) << c.kind;
        EXPECT_EQ(r.sZtM(), c.columnKeys) << c.kind;
        EXPECT_EQ(r.IsDeclarant03, c.declarant03) << c.kind;
        // The picked name survives the change of key; afterwards it is what still tells
        // "DocumentD" from "Document".
        EXPECT_EQ(r.pickedKind(), QString::fromUtf8(c.kind)) << c.kind;
    }
}

TEST(DefineRecordKinds, ChangeRecordShowsTheOwnersAddressOnlyForACorrection)
{
    // Both field sets run through the same checks, so the owner's address has to be present in one
    // and absent in the other.
    for (const int fieldSet : {nested_editor::FlatChangeFieldSet, nested_editor::FlatCorrectionFieldSet}) {
        NestedEditorParameters p = kindOf("Flat");
        p.flatFieldSet = fieldSet;
        NestedRecord r(p, test::fixtureTables());
        ASSERT_FALSE(r.DefineRecordKinds());
        // A field that was left out gives a negative row number. Comparing two truth values covers
        // both directions in one line.
        EXPECT_EQ(r.НомерЗакладки(QStringLiteral("Flat/chAddressOwner")) >= 0,
                  fieldSet == nested_editor::FlatCorrectionFieldSet);
        // The area field has to stay in both cases; otherwise a record that had lost all its
        // fields would pass for the first field set.
        EXPECT_GE(r.НомерЗакладки(QStringLiteral("Flat/chArea")), 0);
    }
}

TEST(DefineRecordKinds, RequestCountIsCalculatedOnlyForTheOldestSchema)
{
    for (const int version : {2, 3, 6}) {
        // The version goes into the store in the constructor, so each version needs a main
        // document of its own.
        test::MainDocument main(version);
        NestedRecord r(kindOf("Requests_GZK_Realty", &main), test::fixtureTables());
        ASSERT_FALSE(r.DefineRecordKinds());
        // The id is in lower case here while the table has "Requests_GZK_Realty/ReqКолМеж", so the
        // lookup has to ignore case in the Cyrillic letters too.
        const int row = r.НомерЗакладки(QStringLiteral("requests_gzk_realty/reqколмеж"));
        // An assertion, because the row is used as an index on the next line.
        ASSERT_GE(row, 0);
        // The fixture sets this mark to "1" for every version, so the empty text expected for 3
        // and 6 means that the mark was taken away.
        EXPECT_EQ(r.iCcM()[row], version < 3 ? "1" : "") << version;
    }
}

TEST(DefineRecordKinds, TablesStartAtTheirFirstColumn)
{
    test::MainDocument main;
    NestedRecord r(kindOf("DocumentD", &main), test::fixtureTables());
    ASSERT_FALSE(r.DefineRecordKinds());
    // "Document/AppliedFiles" is no field of the kind, yet its columns came with the key.
    EXPECT_EQ(r.НомерНачальныйТаблицы(QStringLiteral("document/appliedfiles")), 0);
    // Columns of a table are counted from 1: "@Kind" is 1 and "@Name" is 2. The first column of a
    // table, checked just before, is a position in the list of all columns and starts at 0.
    EXPECT_EQ(r.НомерГрафы(QStringLiteral("Document/AppliedFiles"),
                           QStringLiteral("Document/AppliedFiles/AppliedFile/@Name")),
              2);
    // With no table among its fields, the kind must have -1 in every row, header rows included.
    EXPECT_EQ(r.iItM(), QList<int>(r.sIM().size(), -1));
    // The starting widths are the column widths of the table text turned into numbers.
    EXPECT_EQ(r.iWtStartM(), (QList<int>{40, 60}));

    NestedRecord doc(kindOf("Document", &main), test::fixtureTables());
    ASSERT_FALSE(doc.DefineRecordKinds());
    const int table = doc.НомерЗакладки(QStringLiteral("Document/AppliedFiles"));
    // The table field points at its first column in the list of columns, while the text field
    // before it keeps -1.
    EXPECT_EQ(doc.iItM()[table], 0);
    EXPECT_EQ(doc.iItM()[table - 1], -1);
    EXPECT_EQ(doc.НомерНачальныйТаблицы(QStringLiteral("Нет такой")), -1);
    // Every list row, whatever the kind.
    EXPECT_EQ(doc.sIdSprM(), (QStringList{"sSex", "sSex", "dTypeGKN"}));
    // The search gets the code first and the list second. "F" is a code of "sSex", so the caption
    // of that row comes back.
    EXPECT_EQ(doc.definitions().НайтиВКлассификатореТекст(QStringLiteral("F"), QStringLiteral("sSex")), "Женский");
}

TEST(DefineRecordKinds, SizeLinesOfTheGridSizeFile)
{
    // The sizes are read from a file at a fixed place, not from the parameters, so the test has to
    // write that file before the record defines its kind.
    const QString path = nested_editor::nestedGridSizeFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        // The braces end the life of the file object, which closes the file; without that, the
        // text could still be in its buffer when the record reads the sizes.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The lines try one case each: a plain height, an id in another case with a fraction, an
        // unknown field, a value that is no number, a line without a value, and a line that begins
        // with the kind and not with "Размер". The last two name "Document/Name" too and must
        // leave its height at 3.
        f.write(platform::TextCodec::encode(
            QStringLiteral("\"Размер\",\"Document/Name\",\"3\"\r\n"
                           "\r\n" // an empty line ends nothing
                           "\"Размер\",\"document/appliedfiles\",\"7.6\"\r\n"
                           "\"Размер\",\"Нет такого\",\"5\"\r\n"
                           "\"Размер\",\"Document/Code_Document\",\"много\"\r\n"
                           "\"Размер\",\"Document/Name\"\r\n"
                           "\"Document\",\"Document/AppliedFiles\",\"Document/Name\",\"9\"\r\n")));
    }
    test::MainDocument main;
    NestedRecord r(kindOf("Document", &main), test::fixtureTables());
    ASSERT_FALSE(r.DefineRecordKinds());
    // Removed as soon as it has been read, so that these heights do not reach records opened by
    // other tests.
    QFile::remove(path);
    // The row is used as an index without a check, so only ids of this kind may be passed.
    auto height = [&r](const char* id) { return r.iHM()[r.НомерЗакладки(QString::fromUtf8(id))]; };
    EXPECT_EQ(height("Document/Name"), 3);
    // 7.6 has to become 8, so the fraction is not just cut off. The fixture's height for this
    // table was 3.
    EXPECT_EQ(height("Document/AppliedFiles"), 8);
    EXPECT_EQ(height("Document/Code_Document"), 1); // not a number: unchanged
    // Only iHM takes the height from the file; the other two keep the height 1 of the field row.
    EXPECT_EQ(r.iHrM()[r.НомерЗакладки(QStringLiteral("Document/Name"))], 1);
    EXPECT_EQ(r.iHtM()[r.НомерЗакладки(QStringLiteral("Document/Name"))], 1);
}

TEST(DefineRecordKinds, ButtonsOfTheKind)
{
    test::MainDocument main;
    struct Case {
        const char* kind;
        // One flag for each button that depends on the kind. `declarant` stands for two entries,
        // the button and its separator, which must appear together.
        bool edit, declarant, calculate, copyXml;
    };
    const Case cases[] = {
        {"Declarant", true, true, false, false}, // a nested document field
        {"Declarant03", false, true, true, false},
        {"StatementGKN", true, false, true, true}, // a table of records
        {"Requests_GZK_Realty", false, false, true, true},
        {"Clients2017", false, false, true, true}, // "Clients" after its key changed
        {"DocumentD", false, false, true, false},
        {"Encumbrance", false, false, true, false},
    };
    for (const Case& c : cases) {
        NestedRecord r(kindOf(c.kind, &main), test::fixtureTables());
        ASSERT_FALSE(r.DefineRecordKinds()) << c.kind;
        // Taken after the kind is defined, since the choice depends on the final key, the fields
        // and the tables of the record.
        const QSet<QString> shown = nested_editor::shownButtons(r);
        EXPECT_EQ(shown.contains("keyRed"), c.edit) << c.kind;
        EXPECT_EQ(shown.contains("keyDeclarant"), c.declarant) << c.kind;
        EXPECT_EQ(shown.contains("keySepDecl"), c.declarant) << c.kind;
        EXPECT_EQ(shown.contains("Calculate"), c.calculate) << c.kind;
        EXPECT_EQ(shown.contains("keyCopyXML"), c.copyXml) << c.kind;
        // Unlike the flags above, this line and the next hold for every case: closing with a save
        // is offered and "New" is not.
        EXPECT_TRUE(shown.contains("SaveClose")) << c.kind;
        EXPECT_FALSE(shown.contains("New")) << c.kind;
    }
    // The argument chooses between a set of two captions, whose order is fixed here, and one of
    // four.
    EXPECT_EQ(nested_editor::declarantKindCaptions(false), (QStringList{"Физическое лицо", "Организация"}));
    EXPECT_EQ(nested_editor::declarantKindCaptions(true).size(), 4);
}

TEST(DefineRecordKinds, EmptyRecordOfTheKind)
{
    test::MainDocument main;
    NestedRecord r(kindOf("Document", &main), test::fixtureTables());
    ASSERT_FALSE(r.DefineRecordKinds());
    // Works on the fields DefineRecordKinds has gathered, so it cannot come before it.
    r.buildEmptyRecord();
    // The reference is kept over the second build below, so buildEmptyRecord has to refill this
    // document and not put another in its place.
    document::Document& doc = r.document();
    EXPECT_TRUE(doc.sectionCopies().added(0, 1));
    const int name = r.НомерЗакладки(QStringLiteral("Document/Name"));
    // An element is reached here by its bare row number. The text must really be stored, or the
    // empty text at the end would prove nothing.
    ASSERT_TRUE(doc.Элемент(name).setText(QStringLiteral("Паспорт")));
    EXPECT_EQ(doc.Элемент(name).text(), "Паспорт");
    document::FlexGrid* files = doc.Элемент(r.НомерЗакладки(QStringLiteral("Document/AppliedFiles"))).grid();
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->cols(), 3); // the number column and the two of the table
    // Building again has to drop what was entered: "Паспорт" was in the field a moment ago and
    // must be gone.
    r.buildEmptyRecord();
    EXPECT_EQ(doc.Элемент(name).text(), "");
}

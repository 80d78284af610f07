/*
 * Loads a small fixture of definition tables into a DefinitionStore and checks what the store
 * shows after loading and after each switch of schema version. Loading fills one slot per
 * generation and copies generation 1 into the working columns; applySchemaVersion then replaces
 * those columns, the section set, the guidance and the derived row indexes. User field sizes come
 * from a grid settings file on disk, and a registered reader function can change column widths at
 * the end of loading. Both outlive a single store, so the fixture class resets them around each
 * test.
 */
#include "definitions/definition_dump.h"
#include "definitions/definition_store.h"
#include "platform/files.h"
#include "support/test_env.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kvx::definitions;

namespace {

// A small set of tables of all three generations (tests/definitions/fixtures/mini).
DefinitionTexts fixtureTexts()
{
    // The tables are read from the source tree at run time, so the tests need that folder as well
    // as the built program.
    return DefinitionTexts::fromFolder(kvx::test::sourceDir() + QStringLiteral("/tests/definitions/fixtures/mini"));
}

void writeGridSettings(int code, const QStringList& lines)
{
    // A failed ASSERT returns from this helper only, and the calling test runs on. ASSERT also
    // requires the function to return void.
    ASSERT_TRUE(kvx::platform::Files().writeTextLines(gridSettingsFilePath(code), lines));
}

class Definitions : public ::testing::Test {
protected:
    // The removal has to come before the load: loading already applies the sizes from the grid
    // settings file of the current code, so a file left by an aborted run would change the
    // expected numbers.
    void SetUp() override
    {
        removeGridSettings();
        store.LoadDefinitionTables(fixtureTexts());
    }
    void TearDown() override
    {
        removeGridSettings();
        // The reader is held outside the store. An empty one replaces it here so that a lambda
        // holding references to a finished test's locals is not called by the next load.
        setGridSettingsReader({});
    }
    static void removeGridSettings()
    {
        // Codes 2 and 6 are the ones the tests write files for. A test that writes for another
        // code has to add it here. A file that does not exist just makes remove return false,
        // which is ignored.
        QFile::remove(gridSettingsFilePath(2));
        QFile::remove(gridSettingsFilePath(6));
    }

    DefinitionStore store;
};

// What applying a version sets, for comparing one state with another.
struct ActiveState {
    // The members are values, not references, so a snapshot stays as it was when the store
    // switches again. Their order is the order in which stateOf fills them.
    QStringList fieldIds, tableIds, sectionKeys, hints;
    QList<int> sizes, firstColumnRows, widths, widthDefaults;
    QList<bool> multiCopy;
    std::array<int, SectionFirstFieldRowSize> firstFieldRows;
    int generation;
    // The defaulted comparison covers each member, so a list added to the struct is compared
    // without further code, once stateOf fills it too.
    bool operator==(const ActiveState&) const = default;
};

ActiveState stateOf(const DefinitionStore& s)
{
    // The braces fill ActiveState by position. Two lists of the same type swapped here would still
    // compile, so keep this order equal to the declaration.
    return {s.FieldId,
            s.TableId,
            s.SectionKeys,
            s.HintText,
            s.FieldSizeCurrent,
            s.TableFirstColumnRow,
            s.ColumnWidthPercent,
            s.ColumnWidthDefault,
            s.SectionMultiCopy,
            s.SectionFirstFieldRow,
            s.activeGeneration()};
}

QList<int> firstFieldRows(const DefinitionStore& s, int count)
{
    // The count must not exceed SectionFirstFieldRowSize, since the end iterator is computed
    // without a check.
    return QList<int>(s.SectionFirstFieldRow.begin(), s.SectionFirstFieldRow.begin() + count);
}

} // namespace

TEST_F(Definitions, LoadingLeavesGenerationOneActiveWithSetA)
{
    EXPECT_EQ(store.activeGeneration(), 1);
    // The code is 6 while generation 1 is active. Loading does not select by the code; it takes
    // applySchemaVersion(6) to bring in generation 3.
    EXPECT_EQ(store.SchemaVersionCode, 6);
    EXPECT_EQ(store.sectionCount(), 9);
    EXPECT_EQ(store.FieldId, store.fieldGeneration(1).FieldId);
    EXPECT_EQ(store.fieldRowCount(), 11);
    EXPECT_EQ(store.fieldGeneration(2).rowCount(), 4);
    EXPECT_EQ(store.fieldGeneration(3).rowCount(), 9);
    EXPECT_EQ(store.columnRowCount(), 8);
    EXPECT_EQ(store.columnGeneration(3).rowCount(), 6);
    EXPECT_EQ(store.HintText, store.guidanceA().HintText);
    EXPECT_EQ(store.guidanceB().rowCount(), 3);
    EXPECT_EQ(store.classifiers().rowCount(), 15);
    EXPECT_EQ(store.Hint[1], "(по заявлению)\r\n(или договору)");

    // Содержание, Характеристики, Части, Заключение and Декларация have no rows: empty ranges.
    EXPECT_EQ(firstFieldRows(store, 12), (QList<int>{0, 4, 4, 6, 6, 6, 6, 10, 10, 11, 11, 11}));
    // ИДДокументы is a table without columns.
    EXPECT_EQ(store.TableFirstColumnRow, (QList<int>{-1, -1, -1, 0, -1, -1, 2, 5, -1, -1, -1}));
    EXPECT_EQ(store.ColumnWidthDefault, store.ColumnWidthPercent);
    // The -1 of the last row is a value from the table and is passed on unchanged, not clamped to
    // 0.
    EXPECT_EQ(store.ColumnWidthPercent, (QList<int>{50, 35, 20, 25, 25, 30, 30, -1}));
    // The generation slot keeps the sizes as loaded.
    EXPECT_EQ(store.fieldGeneration(1).TableFirstColumnRow, store.FieldSizeDefault);
}

TEST_F(Definitions, EachCodeSelectsItsGenerationSetAndGuidance)
{
    struct Case {
        int code, generation, sections;
        bool guidanceA, multiCopyCharacteristics;
    };
    // The generation does not follow from the size of the code: 5, 33 and 63 use generation 1 just
    // as 2 does. Guidance is chosen separately, so 63 combines generation 1 and nine sections with
    // guidance B, and 2 is the one code here whose two sections allow a single copy.
    const Case cases[] = {
        {2, 1, 9, true, false},  {3, 2, 9, true, true},  {5, 1, 9, true, true},
        {6, 3, 13, false, true}, {33, 1, 9, true, true}, {63, 1, 9, false, true},
    };
    for (const Case& c : cases) {
        store.applySchemaVersion(c.code);
        EXPECT_EQ(store.SchemaVersionCode, c.code);
        EXPECT_EQ(store.activeGeneration(), c.generation) << c.code;
        EXPECT_EQ(store.FieldId, store.fieldGeneration(c.generation).FieldId) << c.code;
        EXPECT_EQ(store.ColumnId, store.columnGeneration(c.generation).ColumnId) << c.code;
        EXPECT_EQ(store.sectionCount(), c.sections) << c.code;
        EXPECT_EQ(store.HintText, (c.guidanceA ? store.guidanceA() : store.guidanceB()).HintText) << c.code;
        // The position is looked up after each switch, because the set of thirteen sections need
        // not hold a section at the index it has in the set of nine.
        const int characteristics = store.НомерРаздела(QStringLiteral("Характеристики"));
        EXPECT_EQ(store.SectionMultiCopy[characteristics], c.multiCopyCharacteristics) << c.code;
        EXPECT_EQ(store.SectionMultiCopy[store.НомерРаздела(QStringLiteral("Части"))], c.multiCopyCharacteristics);
    }
}

TEST_F(Definitions, SectionSetsDifferOnlyWhereTheyShould)
{
    const SectionSet a = sectionSetFor(2);
    const SectionSet c = sectionSetFor(3);
    EXPECT_EQ(a.SectionKeys, c.SectionKeys);
    EXPECT_EQ(a.SectionTitles, c.SectionTitles);
    EXPECT_EQ(a.SectionRequired, c.SectionRequired);
    EXPECT_EQ(a.SectionHasRaster, c.SectionHasRaster);
    EXPECT_EQ(a.SectionHasDrawing, c.SectionHasDrawing);
    // Codes 2 and 3 differ in entries 3 and 4 alone: false for code 2, true for code 3.
    EXPECT_EQ(a.SectionMultiCopy, (QList<bool>{false, false, false, false, false, false, true, true, true}));
    EXPECT_EQ(c.SectionMultiCopy, (QList<bool>{false, false, false, true, true, false, true, true, true}));

    const SectionSet b = sectionSetFor(6);
    EXPECT_EQ(b.SectionKeys[1], "Содержание");
    EXPECT_EQ(b.SectionTabCaptions[1], "Настройки");
    EXPECT_EQ(b.SectionRequired,
              (QList<bool>{true, true, true, false, false, false, false, false, false, true, false, false, false}));
    EXPECT_EQ(b.SectionHasRaster,
              (QList<bool>{false, false, false, false, true, false, false, false, true, true, false, false, false}));
    EXPECT_EQ(b.SectionHasDrawing,
              (QList<bool>{false, false, false, false, false, false, false, false, true, true, false, false, false}));
    // The lists of a set are parallel and share one section index, so a list shorter than the
    // others would be read past its end.
    for (const SectionSet* s : {&a, &b, &c}) {
        const int n = s->sectionCount();
        EXPECT_TRUE(s->SectionTitles.size() == n && s->SectionTabCaptions.size() == n && s->SectionRequired.size() == n
                    && s->SectionMultiCopy.size() == n && s->SectionHasRaster.size() == n
                    && s->SectionHasDrawing.size() == n);
    }
}

TEST_F(Definitions, SwitchingBackAndForthRestoresTheSameState)
{
    store.applySchemaVersion(6);
    const ActiveState six = stateOf(store);
    // Applying the active code a second time must rebuild the same state and not append to the
    // lists or shift the row indexes.
    store.applySchemaVersion(6);
    EXPECT_TRUE(stateOf(store) == six);

    // The user's changes to the working columns do not survive a switch.
    store.FieldSizeCurrent[0] = 40;
    // Both edits are made while generation 3 is active, which matters for the check of its slot at
    // the end.
    store.ColumnWidthPercent[0] = 5;
    store.applySchemaVersion(3);
    // The values 2 and 60 are those of generation 2, so the working lists were replaced as a whole
    // and 40 and 5 are gone.
    EXPECT_EQ(store.FieldSizeCurrent[0], 2);
    EXPECT_EQ(store.ColumnWidthPercent[0], 60);
    EXPECT_EQ(store.НомерЗакладки(QStringLiteral("ХКадНомер")), 2);
    EXPECT_EQ(store.НомерНачальныйТаблицы(QStringLiteral("ЧУТочки")), 2);
    const ActiveState three = stateOf(store);

    // Code 6 was first reached straight from loading and is now reached by way of codes 3 and 2.
    // Equal snapshots show that the result does not depend on the version active before.
    store.applySchemaVersion(2);
    store.applySchemaVersion(6);
    EXPECT_TRUE(stateOf(store) == six);
    EXPECT_EQ(store.НомерЗакладки(QStringLiteral("ХКадНомер")), -1);
    EXPECT_EQ(store.НомерНачальныйТаблицы(QStringLiteral("ЧУТочки")), 4);
    store.applySchemaVersion(3);
    EXPECT_TRUE(stateOf(store) == three);
    // The generation slots never change.
    EXPECT_EQ(store.fieldGeneration(3).FieldSizeCurrent[0], 3);
    // The edits to 40 and 5 were made on the working lists of this same generation. Finding 3 and
    // 60 here shows that those lists are detached copies and do not write through to the slot.
    EXPECT_EQ(store.columnGeneration(3).ColumnWidthPercent[0], 60);
}

TEST_F(Definitions, IndexesFollowTheActiveGeneration)
{
    store.applySchemaVersion(6);
    // ИзмеренияРасчеты, Характеристики, Части, Заключение and Декларация have no rows.
    EXPECT_EQ(firstFieldRows(store, 16), (QList<int>{0, 2, 3, 4, 4, 5, 5, 5, 5, 6, 7, 8, 8, 9, 9, 9}));
    // There is one entry per field row. The tables in field rows 3, 5 and 6 start at column rows
    // 0, 2 and 4, and -1 marks a row without columns of its own.
    EXPECT_EQ(store.TableFirstColumnRow, (QList<int>{-1, -1, -1, 0, -1, 2, 4, -1, -1}));
    EXPECT_EQ(store.ColumnWidthDefault, (QList<int>{60, 0, 30, 30, 30, 30}));
    EXPECT_EQ(store.НомерРаздела(QStringLiteral("Содержание")), 1);
    EXPECT_EQ(store.НомерРаздела(QStringLiteral("Приложение")), 10);

    // Back to nine sections: the entries past them close empty ranges, none is left over.
    store.applySchemaVersion(2);
    // Entries 9 to 15 equal the row count 11. Under code 6 they held 6, 7, 8, 8, 9, 9 and 9; left
    // in place, those would give ranges that start before the previous one ends.
    EXPECT_EQ(firstFieldRows(store, 16), (QList<int>{0, 4, 4, 6, 6, 6, 6, 10, 10, 11, 11, 11, 11, 11, 11, 11}));
    EXPECT_EQ(store.НомерРаздела(QStringLiteral("Приложение")), -1);
}

TEST_F(Definitions, LookupsFindOrReportNothing)
{
    store.applySchemaVersion(2);
    struct Field {
        const char* id;
        int row;
    };
    // Field ids are compared without regard to case but are not trimmed, so the id with a trailing
    // space is not found. An empty id gives -1 and does not match some row with a blank id.
    for (const Field& f : {Field{"МПВерсияXML", 2},
                           {"мпверсияxml", 2},
                           {"ЧЖПоле", 9},
                           {"АктЗИ", 10},
                           {"", -1},
                           {"Нет", -1},
                           {"ТЛПодготовлен ", -1}}) {
        EXPECT_EQ(store.НомерЗакладки(QString::fromUtf8(f.id)), f.row) << f.id;
        EXPECT_EQ(store.FindFieldRow(QString::fromUtf8(f.id)), f.row) << f.id;
    }

    struct Table {
        const char* id;
        int row;
    };
    // A table that has no columns gives -1 just like an unknown one, so the result alone does not
    // tell whether the table exists. The second argument makes no difference to these cases.
    for (const Table& t :
         {Table{"XMLДопФайлы", 0}, {"xmlдопфайлы", 0}, {"ЧУЛинии", 5}, {"ИДДокументы", -1}, {"", -1}, {"Нет", -1}}) {
        EXPECT_EQ(store.НомерНачальныйТаблицы(QString::fromUtf8(t.id), false), t.row) << t.id;
        EXPECT_EQ(store.НомерНачальныйТаблицы(QString::fromUtf8(t.id), true), t.row) << t.id;
    }

    struct Column {
        const char* table;
        const char* column;
        int number;
    };
    // The number counts from 1 within the table, and 0, not -1, means not found. The table ЧУЛинии
    // starts at column row 5, so its column in row 7 has number 3. The search must stop at the end
    // of the table: ЧУТочки has rows 2 to 4, and running on to row 5 would give 4 for a column it
    // does not own.
    const Column columns[] = {
        {"ЧУЛинии", "ЧУЛНачало", 1},
        {"ЧУЛинии", "ЧУЛКонец", 2},
        {"ЧУЛинии", "ЧУЛПримечание", 3},
        {"XMLДопФайлы", "XMLФайлик", 1},
        {"ЧУТочки", "ЧУЛНачало", 0}, // the first column of the next table
        {"ЧУЛинии", "ЧУX", 0},       // a column of another table
        {"ЧУЛинии", "ЧУЛКонецХ", 0}, // the last table lacks it
        {"Нет", "ЧУX", 0},
        {"чулинии", "ЧУЛНачало", 0}, // both ids compared exactly
        {"ЧУЛинии", "чулконец", 0},
    };
    for (const Column& c : columns)
        EXPECT_EQ(store.НомерГрафы(QString::fromUtf8(c.table), QString::fromUtf8(c.column)), c.number)
            << c.table << " " << c.column;

    // Sections 5 and then 2: no search position is carried over.
    EXPECT_EQ(store.НомерРаздела(QStringLiteral("Заключение")), 5);
    EXPECT_EQ(store.НомерРаздела(QStringLiteral("Исходные")), 2);
    EXPECT_EQ(store.НомерРаздела(QStringLiteral("акт")), 8);
    EXPECT_EQ(store.НомерРаздела(QString()), -1);
    // A field row does carry this key, but the section set does not, and the lookup goes by the
    // set.
    EXPECT_EQ(store.НомерРаздела(QStringLiteral("Чужой")), -1);
}

TEST_F(Definitions, UserFieldSizesComeFromTheGridSettingsFile)
{
    // Sizes are rounded to whole numbers with halves going to the even one, and both decimal signs
    // are accepted: 2,5 and 2.5 give 2, while 3.5 gives 4. An unknown field, a value that is no
    // number and a line without a value leave the sizes alone. The last line shows that a space
    // can separate the items and that blanks around the number are dropped.
    writeGridSettings(6, {
                             R"("Размер","ТЛПодготовлен","7")",
                             R"("Размер","ТЛКадНомер","2,5")",
                             R"("Исходные","ИДДокументы","ИДокНаим","40")",
                             R"("Размер","НетТакого","9")",
                             R"("Размер","мпверсияxml","2.5")",
                             "",
                             R"("Размер","ПУТочки","3.5")",
                             R"("Размер","ЧУТочки","много")",
                             R"("Размер","АктЗИ")",
                             R"("Размер" "СДПриложения" " 12 ")",
                         });
    writeGridSettings(2, {R"("Размер","ТЛПодготовлен","9")"});

    store.applySchemaVersion(6);
    // Rows 0, 1, 2, 5 and 7 take 7, 2, 2, 4 and 12 from the file. The other rows keep the defaults
    // listed below, row 6 in spite of its unreadable value.
    EXPECT_EQ(store.FieldSizeCurrent, (QList<int>{7, 2, 2, 5, 1, 4, 10, 12, 3}));
    EXPECT_EQ(store.FieldSizeDefault, (QList<int>{3, 1, 1, 5, 1, 6, 10, 4, 3}));
    EXPECT_EQ(store.ColumnWidthPercent[0], 60); // width lines are not read here

    store.applySchemaVersion(2);
    // The same field stands in row 1 of generation 1 and in row 0 of the other two, so sizes are
    // matched by field id and not by row.
    EXPECT_EQ(store.FieldSizeCurrent[1], 9);
    store.applySchemaVersion(3);
    // No file was written for code 3. The 7 stands only in the file of code 6, so code 3 takes its
    // sizes from there.
    EXPECT_EQ(store.FieldSizeCurrent[0], 7);

    // At start-up the file of code 6 applies to generation 1, which is active then.
    store.SchemaVersionCode = 6;
    store.LoadDefinitionTables(fixtureTexts());
    EXPECT_EQ(store.FieldSizeCurrent[1], 7);

    QFile::remove(gridSettingsFilePath(6));
    // The sizes start from the defaults at each switch and the file is read anew, so deleting it
    // takes effect without another load.
    store.applySchemaVersion(6);
    EXPECT_EQ(store.FieldSizeCurrent, store.FieldSizeDefault);
}

TEST_F(Definitions, ClassifierLookups)
{
    struct Find {
        const char* value;
        const char* classifier;
        bool text;
        const char* result;
    };
    // The value may be a code, a text, or both joined as "code - text" or "text (code)"; the flag
    // chooses whether the text or the code comes back. Outer blanks are dropped from value and
    // classifier, but case counts: the lower-case text is not found, while the upper-case one is
    // found through the code in its brackets. A code with an extra leading digit must not match by
    // its last twelve digits.
    const Find finds[] = {
        {"  Этаж  ", "dType_Storey", true, "Этаж"},
        {"  Этаж  ", "dType_Storey", false, "01"},
        {"01 - Этаж", "dType_Storey", true, "Этаж"},
        {"Этаж", " dType_Storey ", false, "01"},
        {"Этаж", "dtype_storey", false, ""},
        {"008001006000", "dAllDocuments06", true, "Дипломатический паспорт"},
        {"Дипломатический паспорт", "dAllDocuments06", false, "008001006000"},
        {"008001006000 - Дипломатический паспорт", "dAllDocuments06", false, "008001006000"},
        {"ДИПЛОМАТИЧЕСКИЙ ПАСПОРТ (008001006000)", "dAllDocuments06", false, "008001006000"},
        {"дипломатический паспорт", "dAllDocuments06", false, ""},
        {"", "dBlank", false, "5"},
        {"", "dType_Storey", false, ""},
        {"123456789012", "dWall", false, "123456789012"},
        {"123456789012", "dWall", true, "Стена с длинным кодом"},
        {"1123456789012", "dWall", true, ""},
        {"Физическое лицо", "psTipZakaz", false, "1"},
        {"Версия 06", "dVersion", false, "06"},
        {"x", "dNone", true, ""},
    };
    for (const Find& f : finds)
        EXPECT_EQ(store.НайтиВКлассификаторе(QString::fromUtf8(f.value), QString::fromUtf8(f.classifier), f.text),
                  QString::fromUtf8(f.result))
            << f.value << " in " << f.classifier;

    struct Text {
        const char* code;
        const char* classifier;
        const char* result;
    };
    // The code is trimmed before the search. Among these cases, dAllDocuments06 gets its code in
    // brackets after the text, and an unknown code or classifier gives an empty string.
    const Text texts[] = {
        {"008001006000", "dAllDocuments06", "Дипломатический паспорт (008001006000)"},
        {" 01 ", "dType_Storey", "Этаж"},
        {"01", "dRegionsRF", "Адыгея Респ"},
        {"06", "dVersion", "Версия 06"},
        {"123456789012", "dWall", "Стена с длинным кодом"},
        {"99", "dVersion", ""},
        {"01", "dNone", ""},
    };
    for (const Text& t : texts)
        EXPECT_EQ(store.НайтиВКлассификатореТекст(QString::fromUtf8(t.code), QString::fromUtf8(t.classifier)),
                  QString::fromUtf8(t.result))
            << t.code << " in " << t.classifier;

    // Default-constructed texts load as empty tables, and a lookup in them returns an empty
    // string.
    DefinitionStore empty;
    empty.LoadDefinitionTables(DefinitionTexts{});
    EXPECT_EQ(empty.НайтиВКлассификаторе(QStringLiteral("01"), QStringLiteral("dType_Storey"), true), "");
    EXPECT_EQ(empty.НайтиВКлассификатореТекст(QStringLiteral("01"), QStringLiteral("dType_Storey")), "");
}

TEST_F(Definitions, GridSettingsReaderRunsAtTheEndOfLoading)
{
    int calls = 0;
    // The lambda holds a reference to the local counter, so it must be unregistered before the
    // test returns.
    setGridSettingsReader([&calls](DefinitionStore& s) {
        ++calls;
        EXPECT_EQ(s.TableFirstColumnRow[3], 0); // the first column rows are ready for it
        s.ColumnWidthPercent[0] = 44;
    });
    store.LoadDefinitionTables(fixtureTexts());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(store.ColumnWidthPercent[0], 44);
    // The reader changes the working width only. The default stays 50, so the width from the table
    // can still be told from the user's.
    EXPECT_EQ(store.ColumnWidthDefault[0], 50);
    store.applySchemaVersion(2); // applying a version leaves the widths to the page rebuild
    EXPECT_EQ(calls, 1);
    setGridSettingsReader({});
    ЗагрузитьНастройкиТаблиц(store); // nothing registered: nothing changes
    // The 50 comes from the switch to code 2 above, which copied the widths of generation 1 again
    // and so dropped the reader's 44.
    EXPECT_EQ(store.ColumnWidthPercent[0], 50);
}

TEST_F(Definitions, BrokenOrMissingTablesDoNotStopLoading)
{
    DefinitionTexts texts = fixtureTexts();
    // The arrays count from 0: columns[0] belongs to generation 1 and fields[1] to generation 2.
    // Without an apostrophe there is no finished item, so the table gets no records.
    texts.columns[0] = QStringLiteral("no apostrophes at all");
    texts.fields[1].clear();
    // Chopping is meant to take off the closing apostrophe. If the fixture ended otherwise, it
    // would cut into an item and the test would check something else.
    ASSERT_TRUE(texts.fields[2].endsWith(u'\''));
    texts.fields[2].chop(1);                        // without its final apostrophe
    texts.guidanceB = QStringLiteral("Акт'АктЗИ'"); // half a record: kept, padded
    store.LoadDefinitionTables(texts);
    EXPECT_EQ(store.fieldRowCount(), 11);
    EXPECT_EQ(store.columnRowCount(), 0);
    // The field row is still a table, but its columns are gone, so it is marked like a table
    // without columns.
    EXPECT_EQ(store.TableFirstColumnRow[3], -1);
    EXPECT_EQ(store.classifiers().rowCount(), 15);
    EXPECT_EQ(store.fieldGeneration(3).rowCount(), 9);
    EXPECT_EQ(store.guidanceB().HintText, QStringList{QString()});

    store.applySchemaVersion(3);
    EXPECT_EQ(store.fieldRowCount(), 0);
    EXPECT_EQ(store.НомерЗакладки(QStringLiteral("ТЛПодготовлен")), -1);
    // With no field rows, each section's range starts and ends at 0.
    EXPECT_EQ(firstFieldRows(store, 10), QList<int>(10, 0));

    DefinitionStore none;
    // The folder holds none of the table files, and the store must still load and switch versions.
    none.LoadDefinitionTables(DefinitionTexts::fromFolder(kvx::test::freshFolder()));
    none.applySchemaVersion(6);
    EXPECT_EQ(none.fieldRowCount(), 0);
    EXPECT_EQ(none.НомерГрафы(QStringLiteral("ЧУТочки"), QStringLiteral("ЧУX")), 0);
}

TEST_F(Definitions, SummaryOfAGeneration)
{
    const GenerationSummary s = summarizeGeneration(store, 1);
    EXPECT_EQ(s.fieldRows, 11);
    EXPECT_EQ(s.columnRows, 8);
    // Five runs: the four sections that have rows and the one whose key is not in the set. They
    // come in row order, and the unknown one is reported with section index -1 and not left out.
    ASSERT_EQ(s.sections.size(), 5);
    const SectionRun foreign = s.sections[3];
    EXPECT_EQ(foreign.key, "Чужой");
    EXPECT_EQ(foreign.firstRow, 9);
    EXPECT_EQ(foreign.rowCount, 1);
    EXPECT_EQ(foreign.sectionIndex, -1);
    EXPECT_EQ(s.sections[4].sectionIndex, 8);
    EXPECT_EQ(s.kindCounts, (QMap<QString, int>{{"Текст", 5}, {"Таблица", 4}, {"Комбо", 1}, {"Разделитель", 1}}));
    // Four field rows are of the table kind, but one of those tables has no columns and so does
    // not appear here.
    ASSERT_EQ(s.tables.size(), 3);
    EXPECT_EQ(s.tables[1].tableId, "ЧУТочки");
    EXPECT_EQ(s.tables[1].sectionKey, "План");
    EXPECT_EQ(s.tables[1].firstRow, 2);
    EXPECT_EQ(s.tables[1].columnCount, 3);
    EXPECT_EQ(s.tables[1].fieldRow, 6);

    const QString text = dumpGeneration(store, 3);
    // Of the thirteen sections of generation 3, five have no rows, so the heading counts eight.
    // Row ranges are printed with both ends included, which is why a single row reads 7-7.
    EXPECT_TRUE(text.startsWith("Generation 3: 9 field rows, 8 sections, 6 column rows in 3 tables\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("  10 Приложение: rows 7-7 (1)\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("  ПУТочки (Построения): column rows 2-3 (2), field row 5\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("  5 Построения ПУТочки Таблица 6\n")) << text.toStdString();
}

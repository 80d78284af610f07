/*
 * Checks how the definition tables get from file bytes to named columns. The lines of a file are
 * first joined into one text; that text is cut at its apostrophes into items and the items into
 * records of a fixed width; the table functions then hand each item position to a column. The
 * tests cover these stages separately, with most attention to texts that end in the middle of a
 * record.
 */
#include "definitions/definition_tables.h"

#include <gtest/gtest.h>

using namespace kvx::definitions;

namespace {

// The table is stored by column, so the column index comes first. Each column must hold as many
// items as there are records.
QString joined(const ParsedTable& t)
{
    // Records as "a|b|c;" so a case can state them in one string.
    QString out;
    for (int i = 0; i < t.records; ++i) {
        for (int j = 0; j < int(t.columns.size()); ++j) {
            if (j)
                out += u'|';
            out += t.columns[j][i];
        }
        out += u';';
    }
    return out;
}

} // namespace

TEST(TableText, CutsRecordsOfTheWidth)
{
    struct Case {
        const char* text;
        int width;
        int records;
        bool whole;
        const char* content;
    };
    // The index of the last record is items / width - 1, rounded with halves going to the even
    // number. Five items of width 3 give 0.67, so index 1 and two records. At exactly half a
    // record the outcome depends on what came before: with width 4, six items give 0.5, so index
    // 0, and the last two are lost, while ten give 1.5, so index 2, and the last two are kept and
    // padded.
    const Case cases[] = {
        {"a'b'c'd'e'f'", 3, 2, true, "a|b|c;d|e|f;"},
        {"a'b'c'd'e'f", 3, 2, false, "a|b|c;d|e|f;"}, // final apostrophe missing
        {"a''c'''f'", 3, 2, true, "a||c;||f;"},       // empty items keep their place
        {"", 3, 0, true, ""},                         // an empty table
        {"'", 3, 0, false, ""},
        {"a'b'c'd'e'", 3, 2, false, "a|b|c;d|e|;"},                      // last record more than half there
        {"a'b'c'd'", 3, 1, false, "a|b|c;"},                             // less than half: dropped
        {"a'b'", 4, 1, false, "a|b||;"},                                 // exactly half, 0.5 - 1 rounds to even 0
        {"a'b'c'd'e'f'", 4, 1, false, "a|b|c|d;"},                       // exactly half, 1.5 - 1 rounds to even 0
        {"a'b'c'd'e'f'g'h'i'j'", 4, 3, false, "a|b|c|d;e|f|g|h;i|j||;"}, // 2.5 rounds to 2
    };
    for (const Case& c : cases) {
        const ParsedTable t = parseTableText(QString::fromUtf8(c.text), c.width);
        EXPECT_EQ(t.records, c.records) << c.text;
        EXPECT_EQ(t.whole(), c.whole) << c.text;
        EXPECT_EQ(joined(t), QString::fromUtf8(c.content)) << c.text;
        // A padded record gets an empty item in each missing place, so a row number valid for one
        // column is valid for them all.
        for (const QStringList& column : t.columns)
            EXPECT_EQ(column.size(), t.records) << c.text;
    }
}

TEST(TableText, ItemsAreKeptExactly)
{
    // Blanks, tabs and line breaks inside an item are data. Trimming is left to the lookups that
    // want it.
    const ParsedTable t = parseTableText(u" a \r\nb'  'Ж\tж'", 3);
    ASSERT_EQ(t.records, 1);
    EXPECT_EQ(t.columns[0][0], " a \r\nb");
    EXPECT_EQ(t.columns[1][0], "  ");
    EXPECT_EQ(t.columns[2][0], "Ж\tж");
}

TEST(TableText, FileLinesBecomeOneText)
{
    // Line ends are dropped without a separator, so an item may run over two lines; the blank
    // after "long" is what keeps the words apart. A real line break is written as ¶ and becomes a
    // carriage return and line feed. Lines starting with # are skipped even between records,
    // apostrophes and all, while a leading blank belongs to the item.
    const QByteArray file = "# comment 'not' part of it\r\n"
                            "a'b¶c'\r\n"
                            "\r\n"
                            "d'long \n"
                            "item'\n"
                            "#e'f'\n"
                            " g'h'";
    EXPECT_EQ(tableTextFromFile(file), "a'b\r\nc'd'long item' g'h'");
    EXPECT_EQ(tableTextFromFile({}), "");
}

TEST(TableText, FieldRecordFillsNamedColumns)
{
    QStringList items;
    for (int i = 0; i < 20; ++i)
        items << QStringLiteral("f%1").arg(i);
    // Item 5 is the one read as a number, so it cannot keep its placeholder text. The others carry
    // their own position, which makes a swapped column show up by name.
    items[5] = QStringLiteral("7");
    items[19].clear();
    const FieldDefinitionTable t = fieldTableFromText(items.join(u'\'') + u'\'');
    ASSERT_EQ(t.rowCount(), 1);
    const QStringList named = {t.SectionKey[0],         t.FieldId[0],        t.Caption[0],    t.Hint[0],
                               t.FieldKind[0],          t.Highlight[0],      t.ActionCode[0], t.XmlPath[0],
                               t.XmlMandatory[0],       t.MaxLength[0],      t.ListName[0],   t.NumberFormat[0],
                               t.PassportPathV1[0],     t.PassportPathV2[0], t.ActXmlPath[0], t.ActXmlMandatory[0],
                               t.ShadeRecordColumns[0], t.ExtractPath[0]};
    EXPECT_EQ(named, (QStringList{"f0", "f1", "f2", "f3", "f4", "f6", "f7", "f8", "f9", "f10", "f11", "f12", "f13",
                                  "f14", "f15", "f16", "f17", "f18"}));
    // One item fills all four lists. TableFirstColumnRow holds the size only at first: the store
    // puts the column row numbers into its working copy when it builds the indexes.
    for (const QList<int>* sizes :
         {&t.FieldSizeCurrent, &t.FieldSizeDefault, &t.FieldLayoutSize, &t.TableFirstColumnRow})
        EXPECT_EQ(*sizes, QList<int>{7});
}

TEST(TableText, ColumnAndFourItemRecords)
{
    // A column record has eleven items, and each apostrophe in a run ends an empty one. The first
    // record fills six and leaves five empty, the second fills five and leaves six empty.
    const TableColumnTable c = columnTableFromText(
        u"План'ЧУЛинии'ЧУЛНачало'Начальная точка'30'4''''''План'ЧУЛинии'ЧУЛПримечание'Примечание'-1'''''''");
    ASSERT_EQ(c.rowCount(), 2);
    EXPECT_EQ(c.ColumnWidthPercent, (QList<int>{30, -1}));
    EXPECT_EQ(c.ColumnKindCode, (QStringList{"4", ""}));
    EXPECT_EQ(c.ColumnCaption[1], "Примечание");

    const GuidanceTextTable g = guidanceTableFromText(u"Акт'АктЗИ'Текст'Заголовок'");
    EXPECT_EQ(g.HintHeading, QStringList{"Заголовок"});
    const ClassifierDictionary d = classifierDictionaryFromText(u"dType_Storey'01'Этаж'1'dVibrat'1'Выбрать файл…''");
    EXPECT_EQ(d.ClassifierCode, (QStringList{"01", "1"}));
    EXPECT_EQ(d.ClassifierShowCode, (QStringList{"1", ""}));
}

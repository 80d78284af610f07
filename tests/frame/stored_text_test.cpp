/*
 * Checks the format of stored records, in which fields stand in quotes, a quote inside a field is
 * doubled and a line break is written as <ENTER>. Splitting and encoding are tested apart, then
 * joined in round trips through StoredTextLine and StoredTextFields, and at the end lines are read
 * from a file. Reading is lenient and not an exact inverse of writing, so several cases hold
 * results that differ from what went in.
 */
#include "frame/stored_text.h"
#include "platform/files.h"
#include "platform/text_codec.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace kvx::frame;

TEST(StoredText, SplitQuotedStrings)
{
    // What stands between a closing quote and the next opening one is ignored, so the comma is not
    // required. An unclosed last field counts if it holds text, as in "a","b, but a lone opening
    // quote at the end adds nothing. A line of just two quotes reads as two empty fields.
    const struct {
        QString line;
        QStringList fields;
    } cases[] = {
        {R"("a","b","c")", {"a", "b", "c"}},
        {R"("a" "b" "c")", {"a", "b", "c"}},
        {R"("a";"b";"c")", {"a", "b", "c"}},
        {R"("a"x"b"y"c")", {"a", "b", "c"}},
        {R"("say ""hi""")", {R"(say "hi")"}},
        {R"("""")", {"\""}},
        {R"("a""b""c","""x","y""")", {R"(a"b"c)", R"("x)", R"(y")"}},
        {R"("a""1","b","c""3","d""4)", {R"(a"1)", "b", R"(c"3)", R"(d"4)"}},
        {R"("","x")", {"", "x"}},
        {R"("","")", {"", ""}},
        {R"("")", {"", ""}},
        {R"("a","b)", {"a", "b"}},
        {R"("a",")", {"a"}},
        {R"(")", {}},
        {"", {}},
        {"abc", {}},
        {R"(" a ","Дом, 5")", {" a ", "Дом, 5"}},
        // A NUL inside a field is text, not a field boundary.
        {QStringLiteral("\"a") + QChar(0) + QStringLiteral("b\""),
         {QStringLiteral("a") + QChar(0) + QStringLiteral("b")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(SplitQuotedStrings(c.line), c.fields);
    }
}

// One splitter reused line after line gives each line's fields, a field with a doubled quote
// held apart and the others seen in the line.
TEST(StoredText, QuotedFieldsReusedFromLineToLine)
{
    // Long and short lines take turns, so a field left over from the line before would show up in
    // the comparison.
    const QStringList lines{R"("a""1","b","c""3","d""4","e""5")", R"("x","")", R"("")", "",
                            R"("Раздел","План","2","1","1")"};
    QuotedFields fields;
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        fields.split(line);
        EXPECT_EQ(fields.toStringList(), SplitQuotedStrings(line));
        // Asking one past the last field gives an empty view and is allowed.
        EXPECT_EQ(fields.value(fields.size()), QStringView());
    }
    fields.split(lines[0]);
    // In this line the letter b is the character at index 8, after "a""1"," with its eight
    // characters. The view points into the line itself, so the line has to outlive the fields
    // taken from it.
    EXPECT_EQ(fields[1].data(), lines[0].constData() + 8); // a plain field is not copied
    EXPECT_EQ(fields.value(4), QStringLiteral("e\"5"));
}

TEST(StoredText, EncodeAndDecode)
{
    // CR LF counts as one break, a lone CR or LF as one each: a, CR, CR LF, b therefore gets two
    // marks.
    const struct {
        QString value;
        QString encoded;
    } cases[] = {
        {"first\r\nsecond", "first<ENTER>second"},
        {"a\nb\rc", "a<ENTER>b<ENTER>c"},
        {"a\r\r\nb", "a<ENTER><ENTER>b"},
        {R"(say "hi")", R"(say ""hi"")"},
        {R"("")", R"("""")"},
        {"Иванов, И.", "Иванов, И."},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(EncodeStoredText(c.value), c.encoded);
    }
    EXPECT_EQ(DecodeStoredText("first<ENTER>second"), "first\r\nsecond");
    EXPECT_EQ(DecodeStoredText(R"(a""b"""")"), R"(a"b"")");
    // Exact comparison: another letter case is no line break.
    EXPECT_EQ(DecodeStoredText("a<enter>b<Enter>"), "a<enter>b<Enter>");
    const std::pair<const char*, const char*> decoded[] = {
        {R"(""<ENTER>"")", "\"\r\n\""}, {R"(""")", R"("")"},  {"<<ENTER>", "<\r\n"}, {"cut <ENTER", "cut <ENTER"},
        {"<ENTER><ENTER>", "\r\n\r\n"}, {"Иванов", "Иванов"},
    };
    for (const auto& [text, value] : decoded)
        EXPECT_EQ(DecodeStoredText(QString::fromUtf8(text)), QString::fromUtf8(value)) << text;
    // Works on a field that was already split, where doubled quotes have become single ones;
    // halving them again here would lose quotes that belong to the value.
    EXPECT_EQ(DecodeStoredField(R"(a""b<ENTER>c)"), "a\"\"b\r\nc");
}

TEST(StoredText, RecordsRoundTrip)
{
    // Some values come back changed. A single empty value is written as two quotes, which split
    // into two empty fields; a lone LF or CR returns as CR LF; and a literal <ENTER> is not
    // escaped, so it is read as a break.
    const struct {
        QStringList values;
        QStringList readBack;
    } cases[] = {
        {{"Титульный", "1", "МПВерсияXML", "Версия 06"}, {"Титульный", "1", "МПВерсияXML", "Версия 06"}},
        {{R"(ООО "Ромашка")", R"("")", "\"", "a,b", ""}, {R"(ООО "Ромашка")", R"("")", "\"", "a,b", ""}},
        {{"line1\r\nline2", "lf\nonly", "cr\ronly"}, {"line1\r\nline2", "lf\r\nonly", "cr\r\nonly"}},
        {{"", ""}, {"", ""}},
        {{}, {}},
        // Kept as the files have always read them.
        {{""}, {"", ""}},
        {{"text <ENTER> inside"}, {"text \r\n inside"}},
    };
    for (const auto& c : cases) {
        const QString line = StoredTextLine(c.values);
        SCOPED_TRACE(line.toStdString());
        // Files are read line by line, so a raw break would cut the record in two.
        EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n'));
        EXPECT_EQ(StoredTextFields(line), c.readBack);
    }
    EXPECT_EQ(StoredTextLine({"a", "b\"c"}), R"("a","b""c")");
}

TEST(StoredText, ListFilePathRoundTrip)
{
    // One quoted value per line: the outer quotes dropped, then decoded whole.
    for (const QString& value : {QStringLiteral("\""), QStringLiteral("\"\""), QStringLiteral("a\"\"\"b"),
                                 QStringLiteral("\"кв. 5\", \"офис\""), QStringLiteral("две\r\nстроки")}) {
        // A value of one quote is stored as four; cutting one character at either end leaves two,
        // which decode to one.
        const QString line = u'"' + EncodeStoredText(value) + u'"';
        EXPECT_EQ(DecodeStoredText(line.mid(1, line.size() - 2)), value) << line.toStdString();
    }
}

TEST(StoredText, ReadingSkipsEmptyLines)
{
    const QString path = kvx::platform::Files::join(kvx::test::freshFolder(), "list.txt");
    // CR LF and lone LF are mixed here, and the last line ends without a break.
    const QByteArray bytes = kvx::platform::TextCodec::encode(
        QStringLiteral("\"Сорвин\",\"583\"\r\n\r\n\"Раздел\",\"а\"\n\r\n\"последняя\""));
    ASSERT_TRUE(kvx::platform::Files().writeBytesAtomically(path, bytes));
    const auto lines = ReadStoredTextLines(path);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (QStringList{R"("Сорвин","583")", R"("Раздел","а")", R"("последняя")"}));
    // A missing file gives no list at all, which a caller can tell from an empty one.
    EXPECT_FALSE(ReadStoredTextLines(path + ".missing"));
}

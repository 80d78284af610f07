// How the editor decodes a file and writes it back, compares a text for its change mark and
// searches.
#include "platform/text_codec.h"
#include "support/cp1251.h"
#include "support/texts.h"
#include "xmltools/document_text.h"

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::xmltools;

namespace {

// Each file decodes to its text and its encoding, and an unchanged text writes back its bytes.
TEST(DocumentText, DecodingChoosesTheEncodingAndWritesTheBytesBack)
{
    struct Case {
        const char* why;
        // A hex escape in C++ takes in every hex digit that follows, so literals are split where a
        // letter such as "a" or "C" comes right after one.
        QByteArray bytes;
        bool utf8;
        const char* text; // without the marks
        // Kept apart from the text because the character cannot be seen in a literal; rows without
        // a mark leave it at 0.
        int marks = 0;    // byte-order marks before it
    };
    // The rows show what outweighs what. A byte-order mark wins over a declaration of
    // windows-1251. Without a mark that declaration wins over valid UTF-8, so D0 81 reads as two
    // letters, "РЃ", and not as "Ё". A declaration of utf-8 does not help bytes that are invalid
    // as UTF-8: they are read as windows-1251.
    const Case cases[] = {
        {"a byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?><a>\xD0\x81\xD0\xB6</a>", true,
         "<?xml version=\"1.0\"?><a>Ёж</a>", 1},
        {"two marks",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "a",
         true, "a", 2},
        {"a mark before a declaration of windows-1251",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1251\"?><a/>", true,
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?><a/>", 1},
        {"UTF-8 in capitals", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xD0\x81\xD0\xB6</a>", true,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Ёж</a>"},
        {"utf-8 in single quotes", "<?xml version='1.0' encoding = 'utf-8'?><a>\xD0\x81</a>", true,
         "<?xml version='1.0' encoding = 'utf-8'?><a>Ё</a>"},
        {"a declaration naming no encoding", "<?xml version=\"1.0\"?><a>\xD0\x81</a>", true,
         "<?xml version=\"1.0\"?><a>Ё</a>"},
        {"no declaration", "\xD0\xA9\xD1\x83\xD0\xBA\xD0\xB0\r\n", true, "Щука\r\n"},
        {"windows-1251 naming utf-8", S1251("<?xml version=\"1.0\" encoding=\"utf-8\"?><a>Щука</a>"), false,
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>Щука</a>"},
        {"windows-1251 mentioning utf-8", S1251("Шаблон в кодировке utf-8\r\n\r\nВторой"), false,
         "Шаблон в кодировке utf-8\r\n\r\nВторой"},
        {"valid UTF-8 declared windows-1251", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>\xD0\x81</a>", false,
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>РЃ</a>"},
        {"invalid UTF-8", "<a>\xC0\xAF \xFF</a>", false, "<a>АЇ я</a>"},
        {"markup of ASCII without a declaration", "\r\n<TP Version=\"06\"/>", true, "\r\n<TP Version=\"06\"/>"},
        {"a text of ASCII", "Template 1\r\n", false, "Template 1\r\n"},
        {"empty", "", false, ""},
        // A text that is no XML is told as every text file of a user is: UTF-8 with Cyrillic
        // letters, else windows-1251 (bytes that are valid UTF-8 by chance included).
        {"UTF-8 without Cyrillic letters",
         "\xC2\xB0"
         "C\r\n",
         false, "В°C\r\n"},
        {"an overlong form", "\xD0\xA9 \xC0\x80", false, "Р© АЂ"},
    };
    for (const Case& c : cases) {
        const DecodedText d = decodeDocumentBytes(c.bytes);
        EXPECT_EQ(d.isUtf8, c.utf8) << c.why;
        // The marks stay in the decoded text as U+FEFF, one for each, so the row with two marks
        // yields two of them and then "a".
        EXPECT_EQ(d.text, QString(c.marks, QChar(0xFEFF)) + S(c.text)) << c.why;
        // Encoding needs only the text and the flag from decoding: as the marks are still in the
        // text, they are written back without being remembered elsewhere.
        EXPECT_EQ(encodeDocumentText(d.text, d.isUtf8), c.bytes) << c.why;
    }
    // The one detection of the program for every text that is no XML.
    for (const QByteArray& text : {QByteArray("\xD0\xA9\xD1\x83\xD0\xBA\xD0\xB0"), S1251("Щука"), QByteArray("abc"),
                                   QByteArray("\xC2\xB0"), QByteArray("\xED\xA0\x80\xD0\x81")}) {
        // Compared with the codec rather than with fixed answers, so the two cannot drift apart.
        // The last sample begins with ED A0 80, an encoded surrogate that valid UTF-8 does not
        // allow, followed by a proper Cyrillic letter.
        EXPECT_EQ(decodeDocumentBytes(text).isUtf8, platform::TextCodec::isUtf8Text(text)) << text.toHex().constData();
        EXPECT_EQ(decodeDocumentBytes(text).text, platform::TextCodec::decodeText(text)) << text.toHex().constData();
    }
    // A processing instruction whose name merely begins with "xml" is no declaration, even with an
    // encoding spelled out inside it.
    EXPECT_EQ(declaredEncoding("<?xml-stylesheet href=\"encoding='utf-8'\"?><a/>"), QString());
    // One space before the declaration is enough for it not to count, as XML allows it only at the
    // very start.
    EXPECT_EQ(declaredEncoding(" <?xml version=\"1.0\" encoding=\"koi8-r\"?>"), QString());
    EXPECT_EQ(declaredEncoding("<?xml version=\"1.0\" encoding=\"koi8-r\"?>"), QStringLiteral("koi8-r"));
}

TEST(DocumentText, CharactersWindows1251LacksAreNamed)
{
    QString missing;
    // The root sign occurs twice but is named once, while each occurrence is written as "?". The
    // emoji takes two UTF-16 units in the string and still gives a single "?". The euro sign
    // exists in windows-1251 and is kept.
    const QByteArray bytes = encodeDocumentText(S("Щука √ € √ 😀"), false, &missing);
    EXPECT_EQ(missing, S("√😀"));
    EXPECT_EQ(bytes, S1251("Щука ? € ? ?"));
    // The same variable still holds the two characters from the call before, so this also checks
    // that a call with nothing to report empties it.
    encodeDocumentText(S("Щука €"), false, &missing);
    EXPECT_TRUE(missing.isEmpty());
}

TEST(DocumentText, LineEndsAreTheFilesOwn)
{
    struct Case {
        const char* text;
        const char* lineEnd;
    };
    // The first break in the text decides, even if others follow: "a\r\nb\nc" gives "\r\n" and
    // "a\nb\r\n" gives "\n". A text without breaks gets "\r\n".
    for (const Case& c :
         {Case{"a\r\nb\nc", "\r\n"}, Case{"a\nb\r\n", "\n"}, Case{"a\rb", "\r"}, Case{"abc", "\r\n"}, Case{"", "\r\n"}})
        EXPECT_EQ(lineEndOf(S(c.text)), S(c.lineEnd)) << c.text;
    // A "\r\n" pair counts as one break, so the four breaks here, of three different forms, stay
    // four.
    EXPECT_EQ(withLineEnds(S("a\nb\r\nc\rd\n"), u"\r\n"), S("a\r\nb\r\nc\r\nd\r\n"));
    EXPECT_EQ(withLineEnds(S("\r\n\n"), u"\n"), S("\n\n"));
    EXPECT_FALSE(differsBeyondLineEnds(u"a\nb\n", u"a\r\nb\r"));
    // A break at the end counts in this comparison, unlike in the one for the change mark below.
    EXPECT_TRUE(differsBeyondLineEnds(u"a\nb", u"a\nb\n"));
    EXPECT_TRUE(differsBeyondLineEnds(u"a\n\nb", u"a\r\nb"));
}

TEST(DocumentText, ChangeMarkIgnoresLineBreaksAddedAtTheEnd)
{
    struct Case {
        const char* shown;
        const char* saved;
        bool differs;
    };
    // Breaks are ignored only at the very end, and on either side: three shown against one saved
    // is no change, nor is none against two. A leading break is a change, and so is a space before
    // the last break, because dropping the break leaves "Щука " against "Щука".
    const Case cases[] = {
        {"Щука\nокунь", "Щука\r\nокунь", false},
        {"Щука\n", "Щука", false},
        {"Щука\n\n\n", "Щука\r\n", false},
        {"Щука", "Щука\r\n\r\n", false},
        {"a\n\n", "a", false},
        {"Щука!", "Щука", true},
        {"\nЩука", "Щука", true},
        {"Щука \n", "Щука", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(differsForChangeMark(S(c.shown), S(c.saved)), c.differs) << c.shown;
}

TEST(DocumentText, FindGoesForwardWithOneWrap)
{
    struct Case {
        const char* why;
        const char* text;
        const char* search;
        // The search begins after this position, so repeating it from the occurrence just found
        // moves on to the next.
        qsizetype selectionStart;
        qsizetype found;
    };
    // In "Альфа бета АЛЬФА" a start of 0 passes the word at 0 and finds 11; a start of 11 finds
    // nothing further, wraps and returns 0. With one occurrence, at 5, the wrap leads back to 5.
    // The result is -1 if nothing matches, and also for an empty search, which a plain string
    // search would find at any position.
    const Case cases[] = {
        {"an occurrence at the start is passed", "Альфа бета АЛЬФА", "альфа", 0, 11},
        {"past the last one the search wraps", "Альфа бета АЛЬФА", "альфа", 11, 0},
        {"the one occurrence, selected, is found again", "одно слово здесь", "слово", 5, 5},
        {"from inside a word", "ааа хх ааа", "ааа", 2, 7},
        {"letter case does not count", "Ёлка ёлка", "ёлка", 0, 5},
        {"nothing", "Альфа", "гамма", 0, -1},
        {"an empty search finds nothing", "Альфа", "", 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findWithWrap(S(c.text), S(c.search), c.selectionStart), c.found) << c.why;
}

} // namespace

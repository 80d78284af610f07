/*
 * Checks the helpers that bring typed or imported text into a regular form: spaces, numbers,
 * dates, yes and no, file names, address types and control characters. Most of them are tested
 * with plain tables of input and result. The last test is different: it compares the fast scans
 * for control characters with simple rules written out in the test, over many lengths and
 * positions. Two tests change state shared by the whole process, the default locale and the
 * address lists, and set it again before they end.
 */
#include "frame/text_normalisation.h"

#include "platform/text_codec.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace kvx::frame;

TEST(TextNormalisation, SpacesAndStars)
{
    // Only the space character is meant: tabs are neither joined nor trimmed, and a text of
    // nothing but spaces keeps one.
    EXPECT_EQ(CollapseSpaces("    "), " ");
    EXPECT_EQ(CollapseSpaces("a  b   c\t\td"), "a b c\t\td");
    EXPECT_EQ(trimSpaces("\t a \t"), "\t a \t");
    EXPECT_EQ(trimSpaces("  a b  "), "a b");
    EXPECT_EQ(CleanStars(""), "");
    EXPECT_EQ(CleanStars("Акт * "), "Акт");
    // Taking out the stars can leave spaces at the ends or side by side, so the spaces are tidied
    // as well.
    EXPECT_EQ(CleanStars("*План**  1*"), "План 1");
}

TEST(TextNormalisation, FilterNumberChars)
{
    // Mode 2 keeps the digits alone. Mode 1 removes numbers: a separator after a digit goes with
    // them, so "12-3" vanishes whole, but a leading minus or comma stays. Mode 0 keeps digits and
    // separators; the point after a letter in "кв.12" is dropped, while the one in "S=.5" is kept.
    const struct {
        QString text;
        int mode;
        QString result;
    } cases[] = {
        {"н12-3", 2, "123"},       {"", 2, ""},        {"н12", 1, "н"},       {"12,5м", 1, "м"},
        {"кв. 12-3а", 1, "кв. а"}, {"-5", 1, "-"},     {",5", 1, ","},        {"S = 12,5 кв.м", 0, "12,5"},
        {"1.2.3", 0, "1.2.3"},     {"кв.12", 0, "12"}, {"-5", 0, "-5"},       {"а-б", 0, "-"},
        {".5", 0, ".5"},           {"S=.5", 0, ".5"},  {"1;2:3", 0, "1;2:3"}, {"н12", 7, "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " mode " + std::to_string(c.mode));
        EXPECT_EQ(FilterNumberChars(c.text, c.mode), c.result);
    }
}

TEST(TextNormalisation, Utf8Bytes)
{
    EXPECT_EQ(Utf8BytesToString(QByteArray()), "");
    EXPECT_EQ(Utf8BytesToString(QStringLiteral("План этажа").toUtf8()), "План этажа");
    // The invalid byte becomes one replacement character and the text after it survives. The
    // literal is split because b would otherwise be read as a further hex digit of the escape.
    EXPECT_EQ(Utf8BytesToString(QByteArray("a\xff"
                                           "b")),
              QStringLiteral("a\uFFFDb"));
}

TEST(TextNormalisation, CleanCellText)
{
    const QString cr = QStringLiteral("\r");
    // Dashes shrink to one only where the text holds nothing besides dashes and spaces, so "1-2"
    // is left alone; the flag then decides between a dash and an empty text. A line end after text
    // is removed, but a CR that is the whole text comes back as it is. NUL and 0x1E go, a leading
    // tab stays.
    const struct {
        QString text;
        bool dashMeansEmpty;
        QString result;
    } cases[] = {
        {"  Иванов  И.  И. \r\n", false, "Иванов И. И."},
        {"--", false, "-"},
        {"--", true, ""},
        {" - - ", false, "-"},
        {"-", true, ""},
        {"-", false, "-"},
        {"1-2", true, "1-2"},
        {cr, false, cr},
        {QStringLiteral("abc") + QChar(0) + QStringLiteral("\n"), false, "abc"},
        {QStringLiteral("a") + QChar(0x1E) + QStringLiteral("b"), false, "ab"},
        {"\tкв. 5", false, "\tкв. 5"},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(CleanCellText(c.text, c.dashMeansEmpty), c.result);
    }
}

TEST(TextNormalisation, ForbiddenFileNameChars)
{
    // A colon is accepted as the second character, where a drive letter comes before it, so "a:bc"
    // passes and "ab:c" does not. Quotes pass in a pair but not singly, and a separator at the
    // very end is reported because no file name follows it. Square brackets count only when asked
    // for.
    const struct {
        QString name;
        QString character;
        bool brackets = false;
    } cases[] = {
        {"C:\\Документы\\план.xml", ""},
        {"/home/user/Документы/план.xml", ""}, // "/" separates folders
        {"план?.xml", "?"},
        {"ab:c", ":"},
        {"a:bc", ""},
        {"папка\\", "\\"},
        {"/home/user/", "/"},
        {"план \"Дом\".kvx", ""},
        {"\"план.kvx", "\""},
        {"план.kvx\"", "\""},
        {"a<b>|c", "<"},
        {"*?", "?"}, // reported in list order, not in position order
        {"план[1].kvx", ""},
        {"план[1].kvx", "[", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const ForbiddenFileNameChar r = FindForbiddenFileNameChar(c.name, c.brackets);
        EXPECT_EQ(r.character, c.character);
        // The name comes back unchanged; nothing is replaced in it.
        EXPECT_EQ(r.name, c.name);
    }
}

TEST(TextNormalisation, NormalizeDate)
{
    // The machine's locale must not matter.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The day comes first unless the text begins with a four-digit year, and both separators have
    // to be the same. Of the two-digit years 10 becomes 2010 and 45 becomes 1945. A date that does
    // not exist gives an empty text and is not moved to the next month. The time is dropped from
    // the result but still checked, so 25:00 spoils the whole date.
    const struct {
        QString text;
        QString date;
    } cases[] = {
        {"01.02.2010", "2010-02-01"},
        {"1/2/2010", "2010-02-01"},
        {"01.02.2010 10:00", "2010-02-01"},
        {"01.02.2010 10:00:30", "2010-02-01"},
        {"2010-02-01", "2010-02-01"},
        {"01-02-2010", "2010-02-01"},
        {"01 02 2010", "2010-02-01"},
        {" 01.02.10 ", "2010-02-01"},
        {"01.02.45", "1945-02-01"},
        {"29.02.2012", "2012-02-29"},
        {"31.02.2010", ""},
        {"29.02.2011", ""},
        {"2010", ""},
        {"", ""},
        {"-", ""},
        {"01.02.2010.", ""},
        {"01.02-2010", ""},
        {"01.13.2010", ""},
        {"01.02.2010 25:00", ""},
        {"1 февраля 2010", ""},
        {"01.02.201", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeDate(c.text), c.date) << c.text.toStdString();
    // The default locale belongs to the whole process, so later tests are given the neutral one.
    QLocale::setDefault(QLocale::c());
}

TEST(TextNormalisation, TextToBool)
{
    // Letter case is ignored but spaces are not.
    for (const char* yes : {"Да", "TRUE", "истина", "ИСТИНА", "yes", "1", "-1"})
        EXPECT_TRUE(TextToBool(QString::fromUtf8(yes))) << yes;
    // Whatever is not on the list of yes words is false, even "1.0", which equals 1 as a number.
    for (const char* no : {" да", "1.0", "нет", "", "0", "да "})
        EXPECT_FALSE(TextToBool(QString::fromUtf8(no))) << no;
}

TEST(TextNormalisation, LookupListEntry)
{
    // This is a reference to the shared lists, while saved below is a copy of them; without the
    // copy nothing could be put back.
    auto& lists = AddressTypeLists();
    const auto saved = lists;
    // Short and full names alternate, so the answer is the entry after the one that matched. The
    // last one, п, has no partner.
    lists.AddressDialogTypes[2] = {"р-н", "Район", "у", "Улус", "п"};
    lists.AddressTypeWords[2] = {"район", "Район"};
    EXPECT_EQ(LookupListEntry("Р-Н", 2), "Район");
    EXPECT_EQ(LookupListEntry("у", 2), "Улус");
    EXPECT_EQ(LookupListEntry("п", 2), "-"); // no full name after it
    // The word is in AddressTypeWords, yet it is not found, so that list has no part in this
    // lookup.
    EXPECT_EQ(LookupListEntry("район", 2), "-");
    EXPECT_EQ(LookupListEntry("р-н", 5), "-");
    EXPECT_EQ(LookupListEntry("", 2), "-");
    EXPECT_EQ(LookupListEntry("-", 2), "-");
    // An index with no such entry gives the dash too.
    EXPECT_EQ(LookupListEntry("р-н", 11), "-");
    lists = saved;
}

// The one rule of what a value may hold: every control character but TAB, LF and CR goes,
// wherever it stands in a text of any length.
TEST(TextNormalisation, ControlCharactersAValueMayNotHold)
{
    // Going up to 0x1FF covers the control ranges and enough characters past them to notice a
    // limit set too high.
    for (char16_t c = 0; c < 0x200; ++c) {
        const bool dropped = (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0x7F && c <= 0x9F);
        EXPECT_EQ(isDroppedControl(c), dropped) << int(c);
    }
    EXPECT_FALSE(isDroppedControl(0xFFFD));
    EXPECT_FALSE(isDroppedControl(0xD800)); // a lone surrogate is no control: the file writes it "?"
    // The lengths lie on and next to 8, 16 and 64, where a scan in blocks passes from whole blocks
    // to the rest.
    for (const qsizetype length : {1, 2, 7, 8, 9, 15, 16, 17, 63, 64, 65, 130, 1000}) {
        for (const qsizetype at : {qsizetype(0), length / 2, length - 1}) {
            for (const char16_t c : {u'\u0000', u'\u0001', u'\u001F', u'\u007F', u'\u0098'}) {
                QString text(length, u'ж');
                EXPECT_FALSE(holdsDroppedControl(text));
                text[at] = QChar(c);
                EXPECT_TRUE(holdsDroppedControl(text)) << length << " " << at << " " << int(c);
                // The function gives a position or -1, so -2 would show that it left the variable
                // untouched.
                qsizetype first = -2;
                EXPECT_EQ(dropControlCharacters(text, &first), 1);
                // The position is that in the text before the removal.
                EXPECT_EQ(first, at);
                EXPECT_EQ(text, QString(length - 1, u'ж'));
            }
        }
    }
    // Windows-1251 bytes are looked at as what they decode to; a quote or any control at all
    // keeps a writer from writing a text as it stands.
    for (int b = 0; b < 256; ++b) {
        // A plain char may be signed, so the byte goes through uchar wherever its value from 0 to
        // 255 is needed.
        const char byte = char(b);
        const char16_t c = kvx::platform::TextCodec::decode(QByteArrayView(&byte, 1)).at(0).unicode();
        EXPECT_EQ(isWindows1251DroppedControl(uchar(b)), isDroppedControl(c)) << b;
        for (const qsizetype length : {1, 5, 8, 16, 17, 40}) {
            for (const qsizetype at : {qsizetype(0), length - 1}) {
                QByteArray bytes(length, 'z');
                bytes[at] = byte;
                QString text(length, u'ж');
                text[at] = QChar(c);
                // The same byte can count differently in the two forms. 0x80 decodes to the letter
                // Ђ in Windows-1251, so the decoded text holds nothing special, but in the Latin-1
                // view it stands for U+0080, a control character.
                const auto special = [](int u) { return u < 0x20 || u == '"' || (u >= 0x7F && u <= 0x9F); };
                EXPECT_EQ(holdsQuoteOrControl(text), special(c)) << b << " " << length;
                EXPECT_EQ(holdsQuoteOrControl(QLatin1StringView(bytes)), special(b)) << b << " " << length;
            }
        }
    }
    EXPECT_FALSE(holdsQuoteOrControl(QStringLiteral("Жилой дом, этаж 2")));
    // A line cut where its first CR or LF stands, and told whether what comes before holds a
    // byte that decodes to a dropped control, wherever the bytes stand against the 16-byte steps.
    const QByteArray alphabet("ab\t\n\r\x01\x1f\x7f\x98\xe0\x20\x00", 12);
    // A fixed seed gives the same 4000 lines on each run, so a failure can be repeated.
    quint32 seed = 1;
    for (int round = 0; round < 4000; ++round) {
        QByteArray bytes;
        // The length, from 0 to 69, is taken once before the loop, because the seed changes at
        // every step inside it.
        for (int k = 0, n = int(seed % 70); k < n; ++k) {
            seed = seed * 1103515245u + 12345u;
            // About one byte in four comes from the alphabet and the rest are x, which leaves
            // plain runs between the special bytes. The alphabet ends in a NUL, so its length of
            // 12 had to be given.
            bytes += (seed >> 16) % 4 == 0 ? alphabet[int((seed >> 8) % 12)] : 'x';
        }
        seed = seed * 1103515245u + 12345u;
        // An empty line is handled apart, as the remainder of a division by zero is undefined.
        const qsizetype at = bytes.isEmpty() ? 0 : qsizetype(seed % quint32(bytes.size()));
        qsizetype end = -1;
        bool expected = false;
        // Finds the expected answer byte by byte: the first CR or LF ends the search, and bytes
        // after it have no influence. With no break, end stays -1 and the whole rest is looked at.
        for (qsizetype k = at; k < bytes.size() && end < 0; ++k) {
            if (bytes[k] == '\n' || bytes[k] == '\r')
                end = k;
            else
                expected = expected || isWindows1251DroppedControl(uchar(bytes[k]));
        }
        // Begins as the opposite of the right answer, so the function has to set it in both cases.
        bool dropped = !expected;
        EXPECT_EQ(windows1251LineEnd(bytes, at, dropped), end) << bytes.toHex().toStdString() << " " << at;
        EXPECT_EQ(dropped, expected) << bytes.toHex().toStdString() << " " << at;
    }
    QString kept = QStringLiteral("a\tb\r\nc");
    qsizetype first = -2;
    // With nothing to remove the count is 0, first is set to -1 and the text stays as it was.
    EXPECT_EQ(dropControlCharacters(kept, &first), 0);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(kept, "a\tb\r\nc");
}

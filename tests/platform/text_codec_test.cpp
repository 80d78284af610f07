#include "platform/text_codec.h"

#include <gtest/gtest.h>
#include <iconv.h>

using kvx::platform::TextCodec;

namespace {

// glibc's own tables are the oracle for every byte a code page defines.
QString iconvDecode(unsigned char b, bool* defined, const char* codepage = "CP1251")
{
    iconv_t cd = iconv_open("UTF-16LE", codepage);
    char in[1] = {static_cast<char>(b)};
    char out[8] = {};
    char* ip = in;
    char* op = out;
    size_t il = 1, ol = sizeof out;
    *defined = iconv(cd, &ip, &il, &op, &ol) != size_t(-1);
    iconv_close(cd);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(out), (sizeof out - ol) / 2);
}

} // namespace

TEST(TextCodec, MatchesIconvOnEveryDefinedByte)
{
    int defined = 0;
    for (int b = 0; b < 256; ++b) {
        bool ok = false;
        const QString expected = iconvDecode(static_cast<unsigned char>(b), &ok);
        if (!ok)
            continue;
        ++defined;
        const char byte = static_cast<char>(b);
        EXPECT_EQ(TextCodec::decode(QByteArrayView(&byte, 1)), expected) << "byte " << b;
        bool lossless = false;
        EXPECT_EQ(TextCodec::encode(expected, &lossless), QByteArray(1, byte)) << "byte " << b;
        EXPECT_TRUE(lossless);
    }
    EXPECT_EQ(defined, 255); // all but 0x98
}

// The classifier's DBF release: all 256 bytes as glibc has them, and back.
TEST(TextCodec, Cp866MatchesIconvOnEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        bool ok = false;
        const QString expected = iconvDecode(static_cast<unsigned char>(b), &ok, "CP866");
        ASSERT_TRUE(ok) << "byte " << b;
        const char byte = static_cast<char>(b);
        EXPECT_EQ(TextCodec::decodeCp866(QByteArrayView(&byte, 1)), expected) << "byte " << b;
        bool lossless = false;
        EXPECT_EQ(TextCodec::encodeCp866(expected, &lossless), QByteArray(1, byte)) << "byte " << b;
        EXPECT_TRUE(lossless);
        all.append(byte);
    }
    EXPECT_EQ(TextCodec::encodeCp866(TextCodec::decodeCp866(all)), all);
    bool lossless = true;
    EXPECT_EQ(TextCodec::encodeCp866(QStringLiteral("Ёж\u20ACx"), &lossless), QByteArray("\xF0\xA6?x"));
    EXPECT_FALSE(lossless);
}

TEST(TextCodec, AnyBytesRoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    bool lossless = false;
    EXPECT_EQ(TextCodec::encode(TextCodec::decode(all), &lossless), all);
    EXPECT_TRUE(lossless);
}

TEST(TextCodec, UnmappableCharactersBecomeQuestionMarks)
{
    bool lossless = true;
    // U+221A has no byte; U+1F600 is a surrogate pair and gives one "?".
    EXPECT_EQ(TextCodec::encode(QStringLiteral("a\u221Ab") + QString::fromUcs4(U"\U0001F600") + u'c', &lossless),
              QByteArray("a?b?c"));
    EXPECT_FALSE(lossless);
    // Piece by piece, as the project writer encodes, the same bytes.
    QByteArray pieces;
    EXPECT_TRUE(TextCodec::appendEncoded(u"a", pieces));
    EXPECT_FALSE(TextCodec::appendEncoded(QStringLiteral("\u221Ab") + QString::fromUcs4(U"\U0001F600"), pieces));
    EXPECT_TRUE(TextCodec::appendEncoded(u"c", pieces));
    EXPECT_EQ(pieces, QByteArray("a?b?c"));
    EXPECT_FALSE(TextCodec::canEncode(QStringLiteral("\u221A")));
    EXPECT_TRUE(TextCodec::canEncode(QStringLiteral("Съешь же ещё этих мягких булок №1")));
}

// Every UTF-16 unit, alone, as Unicode text and as Latin-1 where it fits: the byte glibc's
// table gives it, else "?" (0x98 is U+0098 here, which glibc leaves undefined).
TEST(TextCodec, EncodesEveryUnitAsIconvDoes)
{
    iconv_t cd = iconv_open("CP1251", "UTF-16LE");
    for (int u = 1; u < 0x10000; ++u) {
        char16_t in[1] = {char16_t(u)};
        char out[4] = {};
        char* ip = reinterpret_cast<char*>(in);
        char* op = out;
        size_t il = 2, ol = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const bool defined = iconv(cd, &ip, &il, &op, &ol) != size_t(-1) && ol == sizeof out - 1;
        const QByteArray expected = u == 0x98 ? QByteArray("\x98") : defined ? QByteArray(out, 1) : QByteArray("?");
        const QChar c(u);
        bool lossless = !defined;
        ASSERT_EQ(TextCodec::encode(QStringView(&c, 1), &lossless), expected) << "unit " << u;
        EXPECT_EQ(lossless, defined || u == 0x98) << "unit " << u;
        if (u < 0x100) {
            const char latin1 = char(u);
            QByteArray appended("x");
            EXPECT_EQ(TextCodec::appendEncoded(QLatin1StringView(&latin1, 1), appended), defined || u == 0x98);
            EXPECT_EQ(appended, "x" + expected) << "unit " << u;
        }
    }
    iconv_close(cd);
    QByteArray zero;
    EXPECT_TRUE(TextCodec::appendEncoded(QStringView(u"\0a", 2), zero));
    EXPECT_EQ(zero, QByteArray("\0a", 2));
}

TEST(TextCodec, SplitsEveryKindOfLineEnd)
{
    struct Case {
        const char16_t* text;
        QStringList lines;
    };
    const Case cases[] = {
        {u"", {}},
        {u"a", {"a"}},
        {u"a\r\nb\r\n", {"a", "b"}},
        {u"a\nb", {"a", "b"}},
        {u"a\rb\r", {"a", "b"}},
        {u"a\r\n\r\nb", {"a", "", "b"}},
        {u"a\n\rb", {"a", "", "b"}}, // LF then a lone CR: two line ends
        {u"a\rb\nc\r\nd\r\re", {"a", "b", "c", "d", "", "e"}},
        {u"\r\n", {""}},
        {u"tab\there ", {"tab\there "}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(TextCodec::splitLines(text), c.lines) << text.toStdString();
        // Undecoded bytes are cut at the same places.
        EXPECT_EQ(TextCodec::decodeLines(TextCodec::encode(text)), c.lines) << text.toStdString();
    }
}

TEST(TextCodec, WritesCrLf)
{
    EXPECT_EQ(TextCodec::encodeLines({QStringLiteral("Раздел"), QString()}),
              QByteArray("\xD0\xE0\xE7\xE4\xE5\xEB\r\n\r\n"));
    EXPECT_EQ(TextCodec::decodeLines(QByteArray("\xD0\xE0\xE7\xE4\xE5\xEB\nx")),
              (QStringList{QStringLiteral("Раздел"), QStringLiteral("x")}));
}

TEST(TextCodec, TellsUtf8WithCyrillicLetters)
{
    const std::pair<QByteArray, bool> cases[] = {
        {QStringLiteral("\"Сорвин:DovAdevEvevedize\"\r\n").toUtf8(), true},
        {QByteArray("\xEF\xBB\xBF") + QStringLiteral("План").toUtf8(), true}, // with its byte order mark
        {TextCodec::encode(QStringLiteral("\"Сорвин:DovAdevEvevedize\"\r\n")), false},
        {TextCodec::encode(QStringLiteral("Кадастровый инженер")), false},
        {QByteArray("ascii only"), false},
        {QStringLiteral("Été").toUtf8(), false},                   // UTF-8, but no Cyrillic letter
        {QByteArray("\xD0"), false},                               // cut in the middle of a letter
        {QStringLiteral("План").toUtf8() + "\xE0\x80\xAF", false}, // an overlong "/"
        {QStringLiteral("План").toUtf8() + "\xED\xA0\x80", false}, // a surrogate
        {QByteArray(), false},
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(TextCodec::isCyrillicUtf8(bytes), expected) << bytes.toHex().toStdString();
}

TEST(TextCodec, DecodesAUsersTextFileInEitherEncoding)
{
    const QString text = QStringLiteral("н1 100,5 200\r\nн2");
    const struct {
        QByteArray bytes;
        QString decoded;
    } cases[] = {
        {text.toUtf8(), text},
        {TextCodec::encode(text), text},
        {QByteArray("\xEF\xBB\xBF") + text.toUtf8(), text}, // the mark is no character
        {QByteArray("\xEF\xBB\xBF"
                    "1 2 3"),
         QStringLiteral("1 2 3")}, // a mark alone says UTF-8
        {QByteArray("1 2 3"), QStringLiteral("1 2 3")},
        // A windows-1251 letter after UTF-8 ones: no valid UTF-8, so all of it is windows-1251.
        {QStringLiteral("Рё").toUtf8() + TextCodec::encode(QStringLiteral("н")), QStringLiteral("Р\u00A0С\u2018н")},
        {QByteArray(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextCodec::decodeText(c.bytes), c.decoded) << c.bytes.toHex().toStdString();
}

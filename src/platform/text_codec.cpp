#include "platform/text_codec.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <unordered_map>

namespace kvx::platform {
namespace {

// Bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// CP866: 0x80..0xAF are U+0410..U+043F, 0xE0..0xEF U+0440..U+044F; the rest of the upper
// half is box drawing and a few signs.
constexpr std::array<char16_t, 48> kCp866Box = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
};
constexpr std::array<char16_t, 16> kCp866Tail = {
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

inline char16_t cp1251Char(unsigned char b)
{
    if (b < 0x80)
        return b;
    if (b >= 0xC0)
        return char16_t(0x0410 + (b - 0xC0));
    return kHigh[b - 0x80];
}

inline char16_t cp866Char(unsigned char b)
{
    if (b < 0x80)
        return b;
    if (b < 0xB0)
        return char16_t(0x0410 + (b - 0x80));
    if (b < 0xE0)
        return kCp866Box[b - 0xB0];
    if (b < 0xF0)
        return char16_t(0x0440 + (b - 0xE0));
    return kCp866Tail[b - 0xF0];
}

using CharOf = char16_t (*)(unsigned char);

template <CharOf charOf>
const std::unordered_map<char16_t, char>& reverseOf()
{
    static const std::unordered_map<char16_t, char> table = [] {
        std::unordered_map<char16_t, char> t;
        for (int b = 0x80; b < 0x100; ++b)
            t.emplace(charOf(static_cast<unsigned char>(b)), static_cast<char>(b));
        return t;
    }();
    return table;
}

inline bool cp866Letter(char16_t c, char& out)
{
    if (c < 0x0410 || c > 0x044F)
        return false;
    out = static_cast<char>(c < 0x0440 ? 0x80 + (c - 0x0410) : 0xE0 + (c - 0x0440));
    return true;
}

template <CharOf charOf, bool (*letter)(char16_t, char&)>
inline bool encodeOne(char16_t c, char& out)
{
    if (c < 0x80) {
        out = static_cast<char>(c);
        return true;
    }
    if (letter(c, out))
        return true;
    const auto& rev = reverseOf<charOf>();
    auto it = rev.find(c);
    if (it == rev.end())
        return false;
    out = it->second;
    return true;
}

constexpr auto cp866Byte = encodeOne<cp866Char, cp866Letter>;

// The windows-1251 byte of every UTF-16 unit, 0 for none (U+0000 alone is byte 0): one look-up
// a character for the writers of large files.
const std::array<unsigned char, 0x10000>& cp1251Table()
{
    static const std::array<unsigned char, 0x10000> table = [] {
        std::array<unsigned char, 0x10000> t{};
        for (int b = 1; b < 0x100; ++b)
            t[cp1251Char(static_cast<unsigned char>(b))] = static_cast<unsigned char>(b);
        return t;
    }();
    return table;
}

// Units of `text` (UTF-16 or Latin-1) written to `out` through the table; the bytes written.
// `lossless` is cleared when any character became "?".
template <typename Unit>
qsizetype encodeCp1251(const Unit* c, qsizetype size, char* out, bool& lossless)
{
    auto* d = reinterpret_cast<unsigned char*>(out);
    const Unit* const end = c + size;
    const auto& table = cp1251Table();
    for (; c != end; ++c) {
        const auto u = static_cast<char16_t>(static_cast<std::make_unsigned_t<Unit>>(*c));
        const unsigned char b = table[u];
        if (b == 0 && u != 0) [[unlikely]] {
            lossless = false;
            *d++ = '?';
            // A surrogate pair is one character: one "?" for both halves.
            if constexpr (sizeof(Unit) == 2)
                if (QChar::isHighSurrogate(u) && c + 1 != end && QChar::isLowSurrogate(char16_t(c[1])))
                    ++c;
            continue;
        }
        *d++ = b;
    }
    return d - reinterpret_cast<unsigned char*>(out);
}

template <typename Unit>
bool appendCp1251(const Unit* c, qsizetype size, QByteArray& out)
{
    const qsizetype start = out.size();
    // Grown here, geometrically: a writer appends many small pieces.
    if (out.capacity() < start + size)
        out.reserve(std::max(start + size, 2 * out.capacity()));
    out.resize(start + size);
    bool all = true;
    out.truncate(start + encodeCp1251(c, size, out.data() + start, all));
    return all;
}

template <CharOf charOf>
void decodeWithInto(QByteArrayView bytes, QString& out)
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[size_t(b)] = charOf(static_cast<unsigned char>(b));
        return t;
    }();
    out.resize(bytes.size());
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = table[b[i]];
}

template <CharOf charOf>
QString decodeWith(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    decodeWithInto<charOf>(bytes, out);
    return out;
}

// The bytes of the text appended to `out`; false when any character became "?".
template <typename EncodeOne>
bool appendWith(QStringView text, QByteArray& out, EncodeOne encodeOneChar)
{
    const qsizetype start = out.size();
    // Grown here, geometrically: a writer appends many small pieces.
    if (out.capacity() < start + text.size())
        out.reserve(std::max(start + text.size(), 2 * out.capacity()));
    out.resize(start + text.size());
    char* d = out.data() + start;
    const char16_t* c = text.utf16();
    const char16_t* const end = c + text.size();
    bool all = true;
    for (; c != end; ++c) {
        if (!encodeOneChar(*c, *d)) {
            all = false;
            *d = '?';
            // A surrogate pair is one character: one "?" for both halves.
            if (QChar::isHighSurrogate(*c) && c + 1 != end && QChar::isLowSurrogate(c[1]))
                ++c;
        }
        ++d;
    }
    out.truncate(d - out.constData());
    return all;
}

template <typename EncodeOne>
QByteArray encodeWith(QStringView text, bool* lossless, EncodeOne encodeOneChar)
{
    QByteArray out;
    const bool all = appendWith(text, out, encodeOneChar);
    if (lossless)
        *lossless = all;
    return out;
}

// Splits on CR LF, LF or a lone CR; a line end after the last line adds no empty line. CR and
// LF are the same units in the bytes and in their decoded text.
template <typename View>
std::vector<View> splitViews(View text)
{
    using Unit = std::conditional_t<std::is_same_v<View, QStringView>, char16_t, char>;
    constexpr Unit Lf = '\n';
    constexpr Unit Cr = '\r';
    std::vector<View> lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype lf = -1;
    while (start < n) {
        // The next LF, found fast; a CR before it ends the line there (alone or as CR LF).
        if (lf < start) {
            lf = text.indexOf(Lf, start);
            if (lf < 0)
                lf = n;
        }
        const qsizetype cr = text.sliced(start, lf - start).indexOf(Cr);
        if (cr >= 0) {
            const qsizetype end = start + cr;
            lines.push_back(text.sliced(start, end - start));
            start = end + 1 < n && text[end + 1] == Lf ? end + 2 : end + 1;
        } else {
            lines.push_back(text.sliced(start, lf - start));
            start = lf + 1;
        }
    }
    return lines;
}

} // namespace

QString TextCodec::decode(QByteArrayView bytes)
{
    return decodeWith<cp1251Char>(bytes);
}

void TextCodec::decodeInto(QByteArrayView bytes, QString& out)
{
    decodeWithInto<cp1251Char>(bytes, out);
}

QByteArray TextCodec::encode(QStringView text, bool* lossless)
{
    QByteArray out;
    const bool all = appendEncoded(text, out);
    if (lossless)
        *lossless = all;
    return out;
}

bool TextCodec::appendEncoded(QStringView text, QByteArray& out)
{
    return appendCp1251(text.utf16(), text.size(), out);
}

bool TextCodec::appendEncoded(QLatin1StringView text, QByteArray& out)
{
    return appendCp1251(text.data(), text.size(), out);
}

qsizetype TextCodec::encodeInto(QStringView text, char* out, bool& lossless)
{
    return encodeCp1251(text.utf16(), text.size(), out, lossless);
}

qsizetype TextCodec::encodeInto(QLatin1StringView text, char* out, bool& lossless)
{
    return encodeCp1251(text.data(), text.size(), out, lossless);
}

QString TextCodec::decodeCp866(QByteArrayView bytes)
{
    return decodeWith<cp866Char>(bytes);
}

QByteArray TextCodec::encodeCp866(QStringView text, bool* lossless)
{
    return encodeWith(text, lossless, cp866Byte);
}

bool TextCodec::canEncode(QStringView text)
{
    const auto& table = cp1251Table();
    return std::all_of(text.begin(), text.end(), [&](QChar c) { return table[c.unicode()] != 0 || c.unicode() == 0; });
}

bool TextCodec::isCyrillicUtf8(QByteArrayView bytes)
{
    // A windows-1251 file breaks the UTF-8 rules within its first Russian letters, so the scan
    // ends early on the program's own files.
    bool cyrillic = false;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        if (b < 0x80)
            extra = 0;
        else if (b >= 0xC2 && b <= 0xDF)
            extra = 1;
        else if (b >= 0xE0 && b <= 0xEF)
            extra = 2;
        else if (b >= 0xF0 && b <= 0xF4)
            extra = 3;
        else
            return false;
        if (i + extra >= n && extra > 0)
            return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        // No overlong form, no surrogate, nothing beyond U+10FFFF: valid UTF-8 only.
        const auto second = static_cast<unsigned char>(extra > 0 ? bytes[i + 1] : 0);
        if ((b == 0xE0 && second < 0xA0) || (b == 0xED && second > 0x9F) || (b == 0xF0 && second < 0x90)
            || (b == 0xF4 && second > 0x8F))
            return false;
        // U+0400 ... U+04FF: lead bytes D0 ... D3.
        if (extra == 1 && b >= 0xD0 && b <= 0xD3)
            cyrillic = true;
        i += extra + 1;
    }
    return cyrillic;
}

bool TextCodec::isUtf8Text(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") || isCyrillicUtf8(bytes);
}

QString TextCodec::decodeText(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    return isCyrillicUtf8(bytes) ? QString::fromUtf8(bytes) : decode(bytes);
}

std::vector<QStringView> TextCodec::splitLineViews(QStringView text)
{
    return splitViews(text);
}

std::vector<QByteArrayView> TextCodec::splitByteLines(QByteArrayView bytes)
{
    return splitViews(bytes);
}

QStringList TextCodec::decodeLines(QByteArrayView bytes)
{
    // Line ends are the same bytes before and after decoding, so each line is decoded once
    // straight into its own string.
    QStringList lines;
    const std::vector<QByteArrayView> views = splitViews(bytes);
    lines.reserve(qsizetype(views.size()));
    for (QByteArrayView line : views)
        lines.append(decode(line));
    return lines;
}

QStringList TextCodec::splitLines(QStringView text)
{
    QStringList lines;
    for (QStringView line : splitLineViews(text))
        lines.append(line.toString());
    return lines;
}

QString TextCodec::joinLines(const QStringList& lines)
{
    QString out;
    qsizetype total = 0;
    for (const auto& l : lines)
        total += l.size() + 2;
    out.reserve(total);
    for (const auto& l : lines) {
        out += l;
        out += QLatin1String("\r\n");
    }
    return out;
}

} // namespace kvx::platform

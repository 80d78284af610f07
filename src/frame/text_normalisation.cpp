/*
 * Cleans and checks texts by plain character passes, with vector scans in front where whole files
 * go through. The scans only answer whether a text holds a control character or quote, so the
 * slower per-character work is done just for texts that need it. CleanCellText and CleanStars are
 * built from trimSpaces and CollapseSpaces, and FilterNumberChars and NormalizeDate rely on small
 * digit and year helpers. The address type tables are the one mutable state shared between calls,
 * and LookupListEntry answers "-" until they are filled.
 */
#include "frame/text_normalisation.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kvx::frame {
namespace {

bool digitAt(const QString& s, qsizetype i)
{
    // The bounds test lets callers ask for the neighbours of the first and last characters.
    return i >= 0 && i < s.size() && isDigitChar(s.at(i));
}

// Two-digit years as the platform reads them: 00 to 29 in this century, 30 to 99 in the last.
int fullYear(const QString& digits)
{
    const int y = digits.toInt();
    if (digits.size() == 4)
        return y;
    // "29" gives 2029 and "30" gives 1930; a single digit counts too, so "5" is 2005.
    // NormalizeDate turns three-digit years away before calling.
    return y < 30 ? 2000 + y : 1900 + y;
}

} // namespace

QString trimSpaces(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b) == u' ')
        ++b;
    while (e > b && text.at(e - 1) == u' ')
        --e;
    return text.mid(b, e - b);
}

QString CollapseSpaces(const QString& text)
{
    // Written straight into the result: a coordinate file is collapsed whole.
    QString out(text.size(), Qt::Uninitialized);
    // `end` marks the next free place and end[-1] is the last character written, hence the test
    // against `begin` first. The result is never longer than the text, so the buffer suffices. A
    // leading run of spaces shrinks to one space and is not removed.
    QChar* const begin = out.data();
    QChar* end = begin;
    for (QChar c : text)
        if (c != u' ' || end == begin || end[-1] != u' ')
            *end++ = c;
    out.truncate(end - begin);
    return out;
}

QString FilterNumberChars(const QString& text, int mode)
{
    QString out;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // Neighbours are taken from the source text, not from the output, so characters already
        // dropped still count. "д.12-14" gives "д." in mode 1, "12-14" in mode 0 and "121414"
        // without its repeats, that is "1214", in mode 2.
        const bool betweenDigits = digitAt(text, i - 1) && digitAt(text, i + 1);
        if (mode == 2) {
            if (isDigitChar(c))
                out += c;
        } else if (mode == 1) {
            if (isDigitChar(c))
                continue;
            const bool joiner = c == u',' || c == u'.' || c == u' ' || c == u'-';
            if (joiner && i > 0 && betweenDigits)
                continue;
            out += c;
        } else {
            if (isDigitChar(c) || c == u';' || c == u':' || c == u'-')
                out += c;
            else if ((c == u'.' || c == u',') && (i == 0 || text.at(i - 1) == u'=' || betweenDigits))
                out += c;
        }
    }
    return out;
}

QString Utf8BytesToString(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

QString CleanCellText(const QString& text, bool dashMeansEmpty)
{
    QString s = trimSpaces(text);
    while (s.size() >= 2 && (s.endsWith(u'\n') || s.endsWith(u'\r') || s.endsWith(QChar(0))))
        s.chop(1);
    // Trimmed a second time because chopping line ends can bare spaces: "abc \r\n" becomes "abc "
    // and then "abc".
    s = trimSpaces(CollapseSpaces(s));
    s.remove(QChar(0x1E));
    if (dashMeansEmpty && s == u"-")
        return QString();
    if (!s.isEmpty() && s != u"-" && s.contains(u'-')) {
        // One piece with content between the hyphens is enough to keep the whole text, so "а-б"
        // returns unchanged, while "- -" splits into blanks only and becomes "-" or empty.
        for (const QString& piece : s.split(u'-'))
            if (!trimSpaces(piece).isEmpty())
                return s;
        return dashMeansEmpty ? QString() : QStringLiteral("-");
    }
    return s;
}

namespace {

// The texts are looked at 16 bytes at a time without a branch per character (GCC's and Clang's
// vectors): a few steps for a line, one for a cell.
template <typename Unit>
struct VectorOf {
    // UTF-16 units as the integers they are: vectors of char16_t are not for every compiler.
    using Lane = std::conditional_t<sizeof(Unit) == 2, quint16, quint8>;
    typedef Lane Type __attribute__((vector_size(16)));
};
template <typename Unit>
using Vector16 = typename VectorOf<Unit>::Type;

// A text shorter than a vector as one: pieces of it from both of its ends, overlapping, each
// lane one of its units.
template <typename Unit>
Vector16<Unit> shortVector(const Unit* units, size_t count)
{
    // Needs at least one unit and fewer than 16 bytes. No byte outside the text is read, and units
    // may repeat, so the result can tell whether a unit occurs but not where. Five UTF-16 units
    // (10 bytes) load as bytes 0 to 7 and 2 to 9. Sizes are whole units, so each lane still holds
    // one complete unit.
    const char* p = reinterpret_cast<const char*>(units);
    const size_t bytes = count * sizeof(Unit);
    quint64 halves[2];
    if (bytes >= 8) {
        std::memcpy(&halves[0], p, 8);
        std::memcpy(&halves[1], p + bytes - 8, 8);
    } else if (bytes >= 4) {
        quint32 head = 0;
        quint32 tail = 0;
        std::memcpy(&head, p, 4);
        std::memcpy(&tail, p + bytes - 4, 4);
        halves[0] = halves[1] = head | quint64(tail) << 32;
    } else if (bytes >= 2) {
        quint16 head = 0;
        quint16 tail = 0;
        std::memcpy(&head, p, 2);
        std::memcpy(&tail, p + bytes - 2, 2);
        // The multiplication copies the low 32 bits into the high 32, filling the half with the
        // same pair.
        halves[0] = halves[1] = quint64(head | quint32(tail) << 16) * 0x100000001u;
    } else {
        halves[0] = halves[1] = quint64(quint8(*p)) * 0x0101010101010101u;
    }
    Vector16<Unit> v;
    std::memcpy(&v, halves, sizeof v);
    return v;
}

// Whether `inVector` marks any lane of the text's vectors, the last one overlapping the one
// before it.
template <typename Unit, typename InVector>
bool anyLaneOf(const Unit* units, size_t count, InVector inVector)
{
    constexpr size_t Lanes = 16 / sizeof(Unit);
    if (count == 0)
        return false;
    const auto at = [units](size_t i) {
        Vector16<Unit> v;
        std::memcpy(&v, units + i, sizeof v);
        return v;
    };
    auto found = inVector(count < Lanes ? shortVector(units, count) : at(0));
    // The last step is pulled back to end exactly at the text's end: 20 UTF-16 units are read from
    // 0, 8 and 12. Texts shorter than a vector never enter the loop, so count - Lanes cannot wrap.
    for (size_t i = Lanes; i < count; i += Lanes)
        found |= inVector(at(std::min(i, count - Lanes)));
    quint64 lanes[2];
    std::memcpy(lanes, &found, sizeof lanes);
    return (lanes[0] | lanes[1]) != 0;
}

// Any control character, the kept ones too (fewer steps to a vector than the dropped ones
// alone): a text holding a TAB or a line break is looked at again.
template <typename Vector>
Vector controlLanes(Vector v)
{
    // Lanes are unsigned, so subtracting 0x7F wraps smaller values to large ones and a single
    // comparison covers 0x7F to 0x9F: 0x9F gives 0x20 and is marked, 0xA0 gives 0x21 and is not.
    return (v < 0x20) | (Vector(v - 0x7F) < 0x21);
}

template <typename Vector>
Vector keptLanes(Vector v)
{
    return (v == '\t') | (v == '\n') | (v == '\r');
}

template <typename Unit>
bool unitsHoldDroppedControl(const Unit* units, size_t count)
{
    // The second, costlier scan runs only when the first finds some control character; a text
    // whose only ones are TABs passes the first and fails the second.
    return anyLaneOf(units, count, [](auto v) { return controlLanes(v); })
           && anyLaneOf(units, count, [](auto v) { return controlLanes(v) & ~keptLanes(v); });
}

template <typename Unit>
bool unitsHoldQuoteOrControl(const Unit* units, size_t count)
{
    return anyLaneOf(units, count, [](auto v) { return controlLanes(v) | (v == '"'); });
}

} // namespace

bool holdsDroppedControl(QStringView text)
{
    return unitsHoldDroppedControl(text.utf16(), size_t(text.size()));
}

qsizetype windows1251LineEnd(QByteArrayView bytes, qsizetype at, bool& dropped)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    // Cleared here so that the answer for an earlier line does not carry over.
    dropped = false;
    qsizetype i = at;
#if defined(__SSE2__)
    // The bytes that may end the line or be dropped (every one below 0x20, 0x7F and 0x98) are
    // marked a vector at a time; only those are looked at one by one.
    const __m128i low = _mm_set1_epi8(0x1F);
    const __m128i del = _mm_set1_epi8(0x7F);
    const __m128i c98 = _mm_set1_epi8(char(0x98));
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // SSE2 has no unsigned "less than" for bytes, so a byte is at most 0x1F exactly when its
        // minimum with 0x1F is the byte itself.
        const __m128i marked = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(v, low), v),
                                            _mm_or_si128(_mm_cmpeq_epi8(v, del), _mm_cmpeq_epi8(v, c98)));
        // Bits are taken from the lowest, which is the earliest byte, and mask - 1 clears each in
        // turn. This order makes the first line end return before bytes behind it can set
        // `dropped`. For CR LF the index of the CR is returned and the LF is left to the caller.
        for (unsigned mask = unsigned(_mm_movemask_epi8(marked)); mask != 0; mask &= mask - 1) {
            const qsizetype k = i + std::countr_zero(mask);
            if (p[k] == '\n' || p[k] == '\r')
                return k;
            dropped = dropped || isWindows1251DroppedControl(p[k]);
        }
    }
#endif
    // Takes the last bytes that do not fill a vector, or the whole range when SSE2 is not
    // available.
    for (; i < n; ++i) {
        if (p[i] == '\n' || p[i] == '\r')
            return i;
        dropped = dropped || isWindows1251DroppedControl(p[i]);
    }
    return -1;
}

bool holdsQuoteOrControl(QStringView text)
{
    return unitsHoldQuoteOrControl(text.utf16(), size_t(text.size()));
}

bool holdsQuoteOrControl(QLatin1StringView text)
{
    // Read as unsigned bytes, since the range tests on the lanes need values above 0x7F to stay
    // positive.
    return unitsHoldQuoteOrControl(reinterpret_cast<const uchar*>(text.data()), size_t(text.size()));
}

int dropControlCharacters(QString& text, qsizetype* first)
{
    // Set before the early return, so a text with nothing to drop also reports -1.
    if (first)
        *first = -1;
    if (!holdsDroppedControl(text))
        return 0;
    const qsizetype before = text.size();
    // The index has to be found before the removal, as it refers to the text as it was given.
    if (first)
        *first = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return isDroppedControl(c.unicode()); })
                 - text.cbegin();
    text.removeIf([](QChar c) { return isDroppedControl(c.unicode()); });
    return int(before - text.size());
}

QString plainCaption(QString caption)
{
    // Marks are taken off in any order and number, so "! * Имя" gives "Имя". Trimming comes only
    // at the end, so a mark behind a leading space stays: " ! Имя" gives "! Имя".
    for (;;) {
        if (caption.startsWith(QLatin1String("! ")) || caption.startsWith(QLatin1String("* ")))
            caption.remove(0, 2);
        else
            return caption.trimmed();
    }
}

QString CleanStars(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString s = text;
    // Spaces instead of plain removal keep words apart: "*дом**1*" ends as "дом 1".
    s.replace(u'*', u' ');
    return CollapseSpaces(trimSpaces(s));
}

ForbiddenFileNameChar FindForbiddenFileNameChar(const QString& name, bool brackets)
{
    const qsizetype last = name.size() - 1;
    auto forbiddenAt = [&](QChar c, qsizetype i) {
        if (c == u'"')
            return i == 0 || i == last;
        if (c == u':')
            return i != 1;
        if (c == u'/' || c == u'\\')
            return i == last;
        return true;
    };
    QString list = QStringLiteral("\":<>|?*/\\");
    if (brackets)
        list += QStringLiteral("[]");
    // The search follows the order of the list, not of the name: "a|b<c" reports "<". An empty
    // name has no hits and passes.
    for (QChar c : list) {
        for (qsizetype i = name.indexOf(c); i >= 0; i = name.indexOf(c, i + 1))
            if (forbiddenAt(c, i))
                return {name, QString(c)};
    }
    return {name, QString()};
}

QString NormalizeDate(const QString& text)
{
    if (text.isEmpty() || text == u"-")
        return QString();
    bool twoOfOne = false;
    // Counted on the text as typed, so "01.02.2010 10:00" passes with its two points, whereas "1
    // 2 2010" has three spaces and is refused.
    for (QChar sep : QStringView(u"./ ,-"))
        twoOfOne = twoOfOne || text.count(sep) == 2;
    if (!twoOfOne)
        return QString();

    QString s = text;
    // Points become slashes because the pattern's separator class does not include the point.
    s.replace(u'.', u'/');
    static const QRegularExpression re(
        QStringLiteral("^ *(\\d{1,4})(?: *[/,-] *| +)(\\d{1,2})(?: *[/,-] *| +)(\\d{1,4})"
                       "(?: +(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)? *$"));
    const QRegularExpressionMatch m = re.match(s);
    if (!m.hasMatch())
        return QString();
    const QString a = m.captured(1);
    const QString c = m.captured(3);
    int year, month, day;
    month = m.captured(2).toInt();
    // A four-digit first group selects year-month-day, and then the last group must be a day of
    // one or two digits. Otherwise the day comes first, and a three-digit group at either end is
    // refused.
    if (a.size() == 4) {
        if (c.size() > 2)
            return QString();
        year = a.toInt();
        day = c.toInt();
    } else {
        if (a.size() > 2 || c.size() == 3)
            return QString();
        day = a.toInt();
        year = fullYear(c);
    }
    // The time is checked even though it is not returned: "01.02.2010 25:00" gives an empty text.
    if (m.hasCaptured(4)) {
        const int h = m.captured(4).toInt();
        const int min = m.captured(5).toInt();
        const int sec = m.hasCaptured(6) ? m.captured(6).toInt() : 0;
        if (h > 23 || min > 59 || sec > 59)
            return QString();
    }
    // QDate settles month lengths and leap years, so 31.02.2010 ends here as an empty text.
    const QDate d(year, month, day);
    if (!d.isValid())
        return QString();
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

bool TextToBool(const QString& text)
{
    if (text == u"1" || text == u"-1")
        return true;
    const QString l = text.toLower();
    return l == u"да" || l == u"истина" || l == u"yes" || l == u"true";
}

AddressTypeListTables& AddressTypeLists()
{
    // Created on the first call, after which each caller gets the same object by reference and
    // sees what others wrote to it.
    static AddressTypeListTables t;
    return t;
}

QString LookupListEntry(const QString& text, int level)
{
    const QString none = QStringLiteral("-");
    // The level has to be checked before it indexes the array of 11 lists.
    if (text.isEmpty() || text == none || level < 0 || level > 10)
        return none;
    const QStringList& list = AddressTypeLists().AddressDialogTypes[size_t(level)];
    const QString wanted = text.toLower();
    // Steps over pairs and compares only the abbreviations, so "Р-Н" finds "Район" but a full name
    // finds nothing unless it is also listed as an abbreviation. The bound i + 1 skips a last
    // entry without a partner, and the first match wins.
    for (qsizetype i = 0; i + 1 < list.size(); i += 2)
        if (list.at(i).toLower() == wanted)
            return list.at(i + 1);
    return none;
}

} // namespace kvx::frame

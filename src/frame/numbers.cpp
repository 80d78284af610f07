#include "frame/numbers.h"

#include <limits>

#include "frame/text_normalisation.h"

#include <QByteArray>

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace kvx::frame {
namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// Beyond this the 15 significant digits no longer reach the decimals: such values are
// whole in binary, and rounding them changes nothing.
constexpr double LargestRoundable = 1e15;

// Every power of ten a double holds exactly.
constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// |x| in decimal: the digits and the position of the decimal point among them
// (value = 0.d1d2... x 10^point); 15 significant digits.
struct Decimal {
    QByteArray digits;
    int point = 0;
};

Decimal decimalOf(double ax)
{
    Decimal d;
    if (ax == 0) {
        d.digits = "0";
        d.point = 1;
        return d;
    }
    const QByteArray e = QByteArray::number(ax, 'e', 14); // d.dddddddddddddde+XX
    const qsizetype ePos = e.indexOf('e');
    d.digits = e.left(1) + e.mid(2, ePos - 2);
    d.point = e.mid(ePos + 1).toInt() + 1;
    return d;
}

enum class Halves { ToEven, AwayFromZero };

// Rounds to `decimals` digits after the point; the result keeps point + decimals digits
// (fewer when nothing had to be cut, none when the value rounds to zero).
Decimal roundDecimal(Decimal d, int decimals, Halves rule)
{
    const qsizetype keep = qsizetype(d.point) + decimals;
    if (keep >= d.digits.size())
        return d;
    if (keep < 0)
        return {QByteArray(), d.point};
    const char next = d.digits.at(keep);
    bool restNonZero = false;
    for (qsizetype i = keep + 1; i < d.digits.size(); ++i)
        restNonZero = restNonZero || d.digits.at(i) != '0';
    const bool lastOdd = keep > 0 && (d.digits.at(keep - 1) - '0') % 2 == 1;
    const bool up =
        rule == Halves::AwayFromZero ? next >= '5' : next > '5' || (next == '5' && (restNonZero || lastOdd));
    d.digits.truncate(keep);
    if (up) {
        qsizetype i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.prepend('1');
            ++d.point;
        }
    }
    return d;
}

bool isZero(const Decimal& d)
{
    for (char c : d.digits)
        if (c != '0')
            return false;
    return true;
}

double valueOf(const Decimal& d, bool negative)
{
    if (isZero(d))
        return 0.0;
    const QByteArray text = "0." + d.digits + 'e' + QByteArray::number(d.point);
    const double v = text.toDouble();
    return negative ? -v : v;
}

// Most values lie far from a half at the digit rounded: the rounding of their decimal form is
// then that of their binary value, and the decimal form need not be written out. std::nullopt
// for a value near a half (or too large to tell), which the decimal form decides.
std::optional<double> roundFarFromHalf(double x, int decimals)
{
    if (decimals < 0 || decimals > 9)
        return std::nullopt;
    // Below 1e9 the 15 significant digits and the product's rounding move it by less than 1e-5.
    const double y = std::fabs(x) * PowersOfTen[decimals];
    if (!(y < 1e9))
        return std::nullopt;
    const double whole = std::floor(y);
    const double fraction = y - whole;
    if (std::fabs(fraction - 0.5) < 1e-4)
        return std::nullopt;
    const double n = fraction > 0.5 ? whole + 1 : whole;
    if (n == 0)
        return 0.0;
    const double v = n / PowersOfTen[decimals];
    return x < 0 ? -v : v;
}

// decimalOf for 1 <= |x| < 1e15 without writing the digits out: the 15 digits as one whole
// number, from the binary value times a power of ten in 128 bits, and the power of ten of its
// first digit. std::nullopt for other values and for a value halfway between two such
// numbers, whose digits the written form decides.
std::optional<std::pair<quint64, int>> wholeDigitsOf(double ax)
{
    static constexpr auto Tens = [] {
        std::array<quint64, 16> t{1};
        for (size_t i = 1; i < t.size(); ++i)
            t[i] = t[i - 1] * 10;
        return t;
    }();
    if (!(ax >= 1 && ax < LargestRoundable))
        return std::nullopt;
    int power = 0; // 10^power <= ax < 10^(power + 1)
    while (power < 14 && double(Tens[power + 1]) <= ax)
        ++power;
    int exponent = 0;
    const auto mantissa = static_cast<quint64>(std::ldexp(std::frexp(ax, &exponent), 53));
    const int shift = 53 - exponent; // ax = mantissa / 2^shift, 3 <= shift <= 52
    using Wide = unsigned __int128;
    const Wide scaled = Wide(mantissa) * Tens[14 - power];
    quint64 digits = quint64(scaled >> shift);
    const Wide rest = scaled & ((Wide(1) << shift) - 1);
    const Wide half = Wide(1) << (shift - 1);
    if (rest == half)
        return std::nullopt;
    if (rest > half)
        ++digits;
    if (digits == Tens[15]) {
        digits = Tens[14];
        ++power;
    }
    return std::pair{digits, power};
}

// roundWith of a value near a half, by the whole number of its 15 digits; std::nullopt when
// that number is not to be had.
std::optional<double> roundNearHalf(double x, int decimals, Halves rule)
{
    const std::optional<std::pair<quint64, int>> whole = wholeDigitsOf(std::fabs(x));
    if (!whole || decimals < 0)
        return std::nullopt;
    const auto [digits, power] = *whole;
    // The digits kept: those before the point (power + 1) and `decimals` after it.
    const int drop = 14 - power - decimals;
    double v = 0;
    if (drop <= 0) {
        // A carry past the 15th digit (999999999999999.9 is 1e15 to 15 digits) puts the point
        // after them.
        v = power > 14 ? double(digits) * PowersOfTen[power - 14] : double(digits) / PowersOfTen[14 - power];
    } else {
        const auto unit = static_cast<quint64>(PowersOfTen[drop]);
        quint64 kept = digits / unit;
        const quint64 rest = digits % unit;
        const quint64 half = unit / 2;
        if (rule == Halves::AwayFromZero ? rest >= half : rest > half || (rest == half && kept % 2 == 1))
            ++kept;
        // Both exact, so the quotient is the double nearest the rounded decimal.
        v = double(kept) / PowersOfTen[decimals];
    }
    return x < 0 ? -v : v;
}

double roundWith(double x, int decimals, Halves rule)
{
    if (!std::isfinite(x) || std::fabs(x) >= LargestRoundable)
        return x;
    if (const std::optional<double> far = roundFarFromHalf(x, decimals))
        return *far;
    if (const std::optional<double> near = roundNearHalf(x, decimals, rule))
        return *near;
    return valueOf(roundDecimal(decimalOf(std::fabs(x)), decimals, rule), x < 0);
}

// Writes the digits with the point in place: integer digits (at least "0") and exactly
// `decimals` decimals, or as many as there are when decimals is negative.
QString render(const Decimal& d, int decimals, bool negative)
{
    QString intPart;
    QString frac;
    for (qsizetype i = 0; i < d.point; ++i)
        intPart += i < d.digits.size() ? QChar(d.digits.at(i)) : u'0';
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    const qsizetype fracDigits = decimals >= 0 ? decimals : std::max<qsizetype>(0, d.digits.size() - d.point);
    for (qsizetype k = 0; k < fracDigits; ++k) {
        const qsizetype i = d.point + k;
        frac += i >= 0 && i < d.digits.size() ? QChar(d.digits.at(i)) : u'0';
    }
    QString out = negative && !isZero(d) ? QStringLiteral("-") : QString();
    out += intPart;
    if (!frac.isEmpty())
        out += u'.' + frac;
    return out;
}

// formatFixed's decimal form for 1 <= |x| < 1e15 and at most 9 decimals, from the whole
// number of its 15 digits (wholeDigitsOf) without writing them out first: a table of
// coordinates is rounded without a text made per digit. -1 for other values.
int writeRoundedDigits(double x, int decimals, char* out)
{
    if (decimals > 9)
        return -1;
    const std::optional<std::pair<quint64, int>> whole = wholeDigitsOf(std::fabs(x));
    if (!whole)
        return -1;
    auto [digits, power] = *whole;
    // The 15 digits hold power + 1 whole digits and 14 - power decimals.
    int have = 14 - power;
    if (have < 0) // 15 digits rounded up to 1e15
        return -1;
    if (const int drop = have - decimals; drop > 0) {
        const auto unit = static_cast<quint64>(PowersOfTen[drop]);
        const bool up = digits % unit >= unit / 2; // the first digit dropped is 5 or more
        digits = digits / unit + (up ? 1 : 0);
        have = decimals;
    }
    char text[NearestDecimalChars + 16];
    char* const end = text + sizeof text;
    char* p = end;
    for (int k = have; k < decimals; ++k)
        *--p = '0';
    for (int k = 0; k < have; ++k, digits /= 10)
        *--p = char('0' + digits % 10);
    if (decimals > 0)
        *--p = '.';
    do
        *--p = char('0' + digits % 10);
    while (digits /= 10);
    if (x < 0)
        *--p = '-';
    if (end - p > NearestDecimalChars)
        return -1;
    std::copy(p, end, out);
    return int(end - p);
}

} // namespace

double LeadingNumber(QStringView text)
{
    return readLeadingNumber(text).value_or(0.0);
}

namespace {

// The reading behind readLeadingNumber and readDecimalCommaNumber. The characters of the
// number are gathered in a std::string, short enough for its inner buffer as a rule, so a
// table of coordinates is read without allocating.
std::optional<double> scanLeadingNumber(QStringView text, bool commaIsPoint)
{
    const qsizetype n = text.size();
    // The common form, a sign, digits and one point among them, gathered as the walk below
    // would gather it, without the walk.
    if (n > 0 && n < 40) {
        char plain[40];
        qsizetype k = 0;
        qsizetype j = text[0] == u'-' || text[0] == u'+' ? 1 : 0;
        const bool negative = text[0] == u'-';
        if (negative)
            plain[k++] = '-';
        bool point = false;
        int digits = 0;
        int decimals = 0;
        quint64 whole = 0; // the digits as a whole number, while there are at most 15
        for (; j < n; ++j) {
            const char16_t c = text[j].unicode();
            if (c >= u'0' && c <= u'9') {
                plain[k++] = char(c);
                if (++digits <= 15)
                    whole = whole * 10 + quint64(c - u'0');
                decimals += point ? 1 : 0;
            } else if (!point && (c == u'.' || (commaIsPoint && c == u','))) {
                plain[k++] = '.';
                point = true;
            } else {
                break;
            }
        }
        if (j == n && digits > 0) {
            // At most 15 digits make a whole number a double holds exactly, and so does a
            // power of ten up to 10^22: their quotient is the correctly rounded value that
            // std::from_chars reads, without its general walk.
            if (digits <= 15) {
                const double v = double(whole) / PowersOfTen[decimals];
                return negative ? -v : v;
            }
            double v = 0;
            const auto [end, error] = std::from_chars(plain, plain + k, v);
            if (error != std::errc() || end != plain + k || !std::isfinite(v))
                return std::nullopt;
            return v;
        }
    }
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && isBlank(text[i]))
            ++i;
    };
    std::string number;
    bool anyDigit = false;
    auto readDigits = [&] {
        for (;;) {
            skipBlanks();
            if (i >= n || !isDigitChar(text[i]))
                return;
            number += char(text[i].unicode());
            anyDigit = true;
            ++i;
        }
    };
    skipBlanks();
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        if (text[i] == u'-')
            number += '-';
        ++i;
    }
    readDigits();
    skipBlanks();
    if (i < n && (text[i] == u'.' || (commaIsPoint && text[i] == u','))) {
        number += '.';
        ++i;
        readDigits();
    }
    if (!anyDigit)
        return std::nullopt;
    // An exponent counts only when digits follow its letter.
    skipBlanks();
    if (i < n && QStringView(u"EeDd").contains(text[i])) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        while (j < n && isBlank(text[j]))
            ++j;
        if (j < n && (text[j] == u'-' || text[j] == u'+'))
            exponent += char(text[j++].unicode());
        bool expDigits = false;
        for (;;) {
            while (j < n && isBlank(text[j]))
                ++j;
            if (j >= n || !isDigitChar(text[j]))
                break;
            exponent += char(text[j++].unicode());
            expDigits = true;
        }
        if (expDigits)
            number += exponent;
    }
    double v = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), v);
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<double> readLeadingNumber(QStringView text)
{
    return scanLeadingNumber(text, false);
}

std::optional<double> readDecimalCommaNumber(QStringView text)
{
    return scanLeadingNumber(text, true);
}

double numberFromText(QStringView text)
{
    return readDecimalCommaNumber(text).value_or(0.0);
}

double roundHalfToEven(double x, int decimals)
{
    return roundWith(x, decimals, Halves::ToEven);
}

double roundHalfAwayFromZero(double x, int decimals)
{
    return roundWith(x, decimals, Halves::AwayFromZero);
}

int writeNearestDecimal(double x, int decimals, char* out)
{
    if (decimals < 0 || decimals > 9)
        return -1;
    const double scaled = std::nearbyint(std::fabs(x) * PowersOfTen[decimals]);
    // At most 15 digits, and |x| the double nearest scaled / 10^decimals.
    if (!(scaled < 1e15) || scaled / PowersOfTen[decimals] != std::fabs(x))
        return -1;
    auto n = static_cast<quint64>(scaled);
    char text[NearestDecimalChars];
    char* const end = text + sizeof text;
    char* p = end;
    for (int k = 0; k < decimals; ++k, n /= 10)
        *--p = char('0' + n % 10);
    if (decimals > 0)
        *--p = '.';
    do
        *--p = char('0' + n % 10);
    while (n /= 10);
    if (x < 0 && scaled != 0)
        *--p = '-';
    std::copy(p, end, out);
    return int(end - p);
}

QString formatFixed(double x, int decimals)
{
    decimals = std::max(decimals, 0);
    if (!std::isfinite(x) || std::fabs(x) >= LargestRoundable)
        return QString::number(x, 'f', decimals);
    // Most values written so are the double nearest a decimal of at most `decimals` places (a
    // rounding made them so): their digits are had without the decimal form written out.
    char nearest[NearestDecimalChars];
    if (const int n = writeNearestDecimal(x, decimals, nearest); n >= 0)
        return QString::fromLatin1(nearest, n);
    if (const int n = writeRoundedDigits(x, decimals, nearest); n >= 0)
        return QString::fromLatin1(nearest, n);
    const Decimal d = roundDecimal(decimalOf(std::fabs(x)), decimals, Halves::AwayFromZero);
    return render(d, decimals, x < 0);
}

QString formatNumber(double x)
{
    if (!std::isfinite(x))
        return QString::number(x);
    Decimal d = decimalOf(std::fabs(x));
    while (d.digits.size() > 1 && d.digits.endsWith('0'))
        d.digits.chop(1);
    if (d.point > 15 || d.point < -14)
        return QString::number(x, 'g', 15).toUpper();
    return render(d, -1, x < 0);
}

double DigitsValue(QStringView text)
{
    QByteArray digits;
    for (QChar c : text)
        if (isDigitChar(c))
            digits += char(c.unicode());
    return digits.isEmpty() ? 0.0 : digits.toDouble();
}

QString RoundHalfUp(const QString& text)
{
    const double x = numberFromText(text);
    if (x == std::trunc(x))
        return text;
    return formatFixed(x, 0);
}

QString FormatTwoDecimals(const QString& text)
{
    return formatFixed(numberFromText(text), 2);
}

std::optional<int> readWholeNumber(QStringView text)
{
    const std::optional<double> value = readLeadingNumber(text);
    if (!value)
        return std::nullopt;
    const double r = roundHalfToEven(*value);
    if (r < double(std::numeric_limits<int>::min()) || r > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(r);
}

} // namespace kvx::frame

#include "frame/numbers.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace kvx::frame;

TEST(Numbers, LeadingNumber)
{
    const struct {
        QString text;
        double value;
    } cases[] = {
        {"", 0},      {"abc", 0},      {"12", 12},   {"  12abc", 12}, {"1 000", 1000}, {"-5", -5},
        {"+5", 5},    {"- 5", -5},     {"--5", 0},   {"\t\n7", 7},    {"1\n2", 12},    {"1.5.3", 1.5},
        {"1,5", 1},   {".5", 0.5},     {"5.", 5},    {"-.25", -0.25}, {"1e3", 1000},   {"1E-2", 0.01},
        {"2D2", 200}, {"1.5e 2", 150}, {"1e", 1},    {"1e+", 1},      {"3 E x", 3},    {"12а3", 12},
        {"-", 0},     {".", 0},        {"1e400", 0}, {"007", 7},      {"0x10", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value);
    }
    EXPECT_FALSE(readLeadingNumber(u"abc"));
    EXPECT_FALSE(readLeadingNumber(u"1e400"));
    EXPECT_EQ(readLeadingNumber(u" 0 шт"), 0.0);
    EXPECT_DOUBLE_EQ(numberFromText(u"1,5"), 1.5);
    EXPECT_DOUBLE_EQ(numberFromText(u"-0,125 м"), -0.125);
}

// A number read is the double nearest its decimal, bit for bit as the standard reading gives
// it, whatever its digits: few or many, a sign, a comma, a point at either end, zeros.
TEST(Numbers, ReadingGivesTheNearestDouble)
{
    std::mt19937_64 random(54);
    std::vector<std::string> texts = {"-0",
                                      "0.",
                                      ".5",
                                      "-.000",
                                      "123456789012345",
                                      "1234567890123456",
                                      "0.000000000000001",
                                      "999999999999999.9",
                                      "4503599627370497.5",
                                      "0.1",
                                      "-2.675",
                                      "420000.125",
                                      "9007199254740993"};
    for (int i = 0; i < 20000; ++i) {
        std::string digits = std::to_string(random() % 10'000'000'000'000'000ull).substr(0, 1 + random() % 18);
        const size_t point = random() % (digits.size() + 1);
        if (random() % 4)
            digits.insert(point, ".");
        texts.push_back((random() % 3 == 0 ? "-" : "") + digits);
    }
    for (const std::string& text : texts) {
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        QString comma = QString::fromStdString(text).replace(u'.', u',');
        const std::optional<double> read = readDecimalCommaNumber(comma);
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(std::bit_cast<quint64>(*read), std::bit_cast<quint64>(expected)) << text;
        EXPECT_EQ(std::bit_cast<quint64>(*readLeadingNumber(QString::fromStdString(text))),
                  std::bit_cast<quint64>(expected))
            << text;
    }
}

TEST(Numbers, RoundingRules)
{
    const struct {
        double x;
        int decimals;
        double even;
        double away;
    } cases[] = {
        {2.5, 0, 2, 3},
        {3.5, 0, 4, 4},
        {-2.5, 0, -2, -3},
        {30.5, 0, 30, 31},
        {0.5, 0, 0, 1},
        {0.4999, 0, 0, 0},
        {2.49, 0, 2, 2},
        {5000.125, 2, 5000.12, 5000.13},
        {2.675, 2, 2.68, 2.68}, // a half as written, though its binary value is below
        {1.005, 2, 1.0, 1.01},
        {-0.125, 2, -0.12, -0.13},
        {9.995, 2, 10, 10},
        {0.1 + 0.2, 1, 0.3, 0.3},
        {0.00004, 0, 0, 0},
        {123.0, 0, 123, 123},
        {4503599627370497.0, 0, 4503599627370497.0, 4503599627370497.0},
        // Its 15 digits carry into a 16th: 1e15.
        {999999999999999.9, 2, 1e15, 1e15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " / " + std::to_string(c.decimals));
        EXPECT_DOUBLE_EQ(roundHalfToEven(c.x, c.decimals), c.even);
        EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(c.x, c.decimals), c.away);
    }
}

// The rounded value is the value of the rounded text, however near a half the value lies and
// however the rounding gets there.
TEST(Numbers, RoundingAgreesWithTheWrittenNumber)
{
    std::mt19937_64 random(26);
    std::uniform_real_distribution<double> magnitude(-3, 9);
    for (int i = 0; i < 20000; ++i) {
        const int decimals = int(random() % 6);
        const double scale = std::pow(10.0, decimals);
        // Every third value is a half at the digit rounded, nudged by a few units of its last bit.
        double x = std::pow(10.0, magnitude(random)) * (random() % 2 ? 1 : -1);
        if (i % 3 == 0)
            x = std::nextafter((std::floor(x * scale) + 0.5) / scale, double(int(random() % 3) - 1));
        SCOPED_TRACE(QString::number(x, 'g', 17).toStdString() + " / " + std::to_string(decimals));
        EXPECT_EQ(roundHalfAwayFromZero(x, decimals), formatFixed(x, decimals).toDouble());
    }
}

namespace {

// Qt's 15 significant digits of |x| cut after `decimals` places, a half to even or away from
// zero: the digits kept and the place of the point among them (none kept when keep < 0).
std::pair<QString, int> writtenDigits(double x, int decimals, bool toEven)
{
    const QString e = QString::number(std::fabs(x), 'e', 14); // d.dddddddddddddde+XX
    QString digits = e.left(1) + e.mid(2, 14);
    int point = e.mid(17).toInt() + 1;
    const int keep = point + decimals;
    if (keep < 0)
        return {QString(), point};
    if (keep < digits.size()) {
        const QChar next = digits[keep];
        const bool restNonZero = digits.mid(keep + 1).count(u'0') != digits.size() - keep - 1;
        const bool lastOdd = keep > 0 && digits[keep - 1].digitValue() % 2 == 1;
        const bool up = toEven ? next > u'5' || (next == u'5' && (restNonZero || lastOdd)) : next >= u'5';
        digits.truncate(keep);
        for (qsizetype i = keep - 1; up; --i) {
            if (i < 0) {
                digits.prepend(u'1');
                ++point;
                break;
            }
            const bool carry = digits[i] == u'9';
            digits[i] = carry ? u'0' : QChar(digits[i].unicode() + 1);
            if (!carry)
                break;
        }
    }
    return {digits, point};
}

// The rounding of the written number, done on its text.
double roundedAsWritten(double x, int decimals, bool toEven)
{
    const auto [digits, point] = writtenDigits(x, decimals, toEven);
    if (digits.isEmpty() || digits.count(u'0') == digits.size())
        return 0;
    const double v = (QStringLiteral("0.") + digits + u'e' + QString::number(point)).toDouble();
    return x < 0 ? -v : v;
}

} // namespace

// Values a half away at the digit rounded, as written or in binary, and their neighbours, of
// every magnitude up to the largest that is rounded.
TEST(Numbers, RoundingAtAHalfIsTheWrittenNumbers)
{
    std::mt19937_64 random(541);
    std::uniform_real_distribution<double> magnitude(0, 14.9);
    for (int i = 0; i < 30000; ++i) {
        const int decimals = int(random() % 5);
        const double scale = std::pow(10.0, decimals);
        double x = std::floor(std::pow(10.0, magnitude(random)) * scale) / scale + 0.5 / scale;
        if (i % 2)
            x = std::nextafter(x, random() % 2 ? HUGE_VAL : -HUGE_VAL);
        if (i % 5 == 0)
            x = std::ldexp(std::floor(std::ldexp(x, 10)) + 0.5, -10); // a binary half below 1/1024
        if (random() % 2)
            x = -x;
        SCOPED_TRACE(QString::number(x, 'g', 17).toStdString() + " / " + std::to_string(decimals));
        EXPECT_EQ(roundHalfToEven(x, decimals), roundedAsWritten(x, decimals, true));
        EXPECT_EQ(roundHalfAwayFromZero(x, decimals), roundedAsWritten(x, decimals, false));
    }
}

// A decimal of at most `decimals` places and 15 digits is written as its digits, from the
// double nearest it and from that double's neighbours alike, whatever its sign.
TEST(Numbers, ADecimalIsWrittenAsItsDigits)
{
    static constexpr double Powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    std::mt19937_64 random(54);
    for (int i = 0; i < 20000; ++i) {
        const int decimals = int(random() % 7);
        const quint64 n = random() % (i % 2 ? 1000000 : 1000000000000000ULL);
        const QString digits = QString::number(n).rightJustified(decimals + 1, u'0');
        QString text = decimals ? digits.left(digits.size() - decimals) + u'.' + digits.right(decimals) : digits;
        double x = double(n) / Powers[decimals];
        if (const int nudge = int(random() % 3) - 1; nudge != 0)
            x = std::nextafter(x, nudge * HUGE_VAL);
        if (random() % 2) {
            x = -x;
            if (n != 0)
                text.prepend(u'-');
        }
        SCOPED_TRACE(QString::number(x, 'g', 17).toStdString() + " / " + std::to_string(decimals));
        EXPECT_EQ(formatFixed(x, decimals), text);
    }
}

// The fixed form is Qt's 15 significant digits of |x| cut after `decimals` places, a half away
// from zero, written with exactly that many decimals: for values of every magnitude that is
// rounded, near a half or not, the coordinates of a drawing among them.
TEST(Numbers, FixedFormIsTheWrittenDigitsRounded)
{
    const auto asWritten = [](double x, int decimals) {
        const auto [digits, point] = writtenDigits(x, decimals, false);
        QString whole, fraction;
        for (int i = 0; i < point; ++i)
            whole += i < digits.size() ? digits[i] : u'0';
        for (int k = 0; k < decimals; ++k)
            fraction += point + k < digits.size() ? digits[point + k] : u'0';
        return (x < 0 ? QStringLiteral("-") : QString()) + whole + (decimals ? u'.' + fraction : QString());
    };
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> magnitude(0, 14.99);
    for (int i = 0; i < 40000; ++i) {
        const int decimals = int(random() % 10);
        const double scale = std::pow(10.0, std::min(decimals + 1, 9));
        double x = std::pow(10.0, magnitude(random));
        if (i % 3 == 0) // a half at the digit rounded, or its neighbours
            x = std::nextafter((std::floor(x * scale) + 0.5) / scale, double(int(random() % 3) - 1));
        if (i % 7 == 0)
            x = 2200000.0 + double(random() % 10000000) / 1e4 + double(random() % 3) * 1e-9;
        if (random() % 2)
            x = -x;
        SCOPED_TRACE(QString::number(x, 'g', 17).toStdString() + " / " + std::to_string(decimals));
        EXPECT_EQ(formatFixed(x, decimals), asWritten(x, decimals));
    }
}

TEST(Numbers, WrittenWithAPointWhateverTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        double x;
        int decimals;
        QString text;
    } fixed[] = {
        {1234.5, 2, "1234.50"}, {-0.125, 2, "-0.13"}, {-0.001, 2, "0.00"}, {0, 2, "0.00"},
        {9.995, 2, "10.00"},    {0.5, 0, "1"},        {-0.4, 0, "0"},      {1234567.891, 1, "1234567.9"},
        {0.05, 3, "0.050"},     {1e-7, 2, "0.00"},
    };
    for (const auto& c : fixed)
        EXPECT_EQ(formatFixed(c.x, c.decimals), c.text) << c.x;

    const struct {
        double x;
        QString text;
    } plain[] = {
        {0, "0"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {-3, "-3"},
        {1234.5, "1234.5"},
        {1.0 / 3, "0.333333333333333"},
        {1e-5, "0.00001"},
        {123456789012345.0, "123456789012345"},
        {1e16, "1E+16"},
    };
    for (const auto& c : plain)
        EXPECT_EQ(formatNumber(c.x), c.text) << c.x;
    QLocale::setDefault(QLocale::c());
}

TEST(Numbers, DigitsValue)
{
    const struct {
        QString text;
        double value;
    } cases[] = {
        {"", 0}, {"000", 0}, {"07-2010", 72010}, {"Версия 06", 6}, {"12а3", 123}, {"1,5", 15}, {"нет", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DigitsValue(c.text), c.value) << c.text.toStdString();
}

TEST(Numbers, RoundHalfUpAndTwoDecimals)
{
    const struct {
        QString text;
        QString rounded;
    } round[] = {
        {"2,5", "3"},     {"-2.5", "-3"},   {"2.49", "2"},  {"-0.3", "0"}, {"3", "3"},       {"3,0", "3,0"},
        {"0,00004", "0"}, {"0,00006", "0"}, {"abc", "abc"}, {"", ""},      {"12,5 м", "13"},
    };
    for (const auto& c : round)
        EXPECT_EQ(RoundHalfUp(c.text), c.rounded) << c.text.toStdString();

    const struct {
        QString text;
        QString formatted;
    } two[] = {
        {"1234,5", "1234.50"}, {"abc", "0.00"},   {"-0,125", "-0.13"},
        {" 7 ", "7.00"},       {"1,005", "1.01"}, {"1.2.3", "1.20"},
    };
    for (const auto& c : two)
        EXPECT_EQ(FormatTwoDecimals(c.text), c.formatted) << c.text.toStdString();
}

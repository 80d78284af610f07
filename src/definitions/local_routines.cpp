/*
 * Scans text from left to right for numbers and quoted fields, reporting failure as an empty
 * optional or list. roundedWholeNumber builds on leadingNumber; the other routines stand alone,
 * and none keeps state between calls.
 */
#include "definitions/local_routines.h"

#include <cmath>
#include <limits>

namespace kvx::definitions::detail {
namespace {

// CR is not skipped, so it ends a number.
bool skipped(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }
bool digit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

std::optional<double> leadingNumber(QStringView text)
{
    QString clean;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skip = [&] {
        while (i < n && skipped(text[i]))
            ++i;
    };
    skip();
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        clean += text[i++];
    bool digits = false;
    bool point = false;
    for (skip(); i < n; skip()) {
        if (digit(text[i])) {
            digits = true;
            clean += text[i++];
        } else if (text[i] == u'.' && !point) {
            point = true;
            clean += text[i++];
        } else {
            break;
        }
    }
    // A lone sign or point is not a number.
    if (!digits)
        return std::nullopt;
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        // The exponent counts only when digits follow it.
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        while (j < n && skipped(text[j]))
            ++j;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent += text[j++];
        bool expDigits = false;
        for (; j < n; ++j) {
            if (digit(text[j])) {
                expDigits = true;
                exponent += text[j];
            } else if (!skipped(text[j])) {
                break;
            }
        }
        // "5e+" has no exponent digits, so the collected "e+" is dropped and the value stays 5.
        if (expDigits)
            clean += exponent;
    }
    bool ok = false;
    const double value = clean.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> roundedWholeNumber(QStringView text)
{
    const std::optional<double> value = leadingNumber(text);
    if (!value)
        return std::nullopt;
    const double r = std::nearbyint(*value);  // the default rounding mode sends halves to even
    // The range is tested before the cast, because converting an out-of-range double to int is
    // undefined. 2.5 gives 2 and 3.5 gives 4.
    if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(r);
}

QStringList splitQuotedStrings(QStringView line)
{
    // Fields are gathered in one string with character 0 after each closing quote, then split
    // there. The line "a","b""c" gives the two fields a and b"c.
    constexpr QChar separator(u'\0');
    QString work;
    bool inside = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        const bool nextQuote = i + 1 < line.size() && line[i + 1] == u'"';
        if (inside && c == u'"' && nextQuote) {
            work += u'"';
            ++i;
        } else if (c == u'"') {
            inside = !inside;
            if (!inside)
                work += separator;
        } else if (inside) {
            work += c;
        }
    }
    if (work.isEmpty())
        return {};
    // The last closing quote also left a separator, which would add an empty field; an unclosed
    // last field has none.
    if (work.size() >= 2 && work.endsWith(separator))
        work.chop(1);
    return work.split(separator);
}

// The result is a view into the caller's text and must not outlive it; text of blanks alone gives
// an empty view.
QStringView trimSpaces(QStringView text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.sliced(b, e - b);
}

} // namespace kvx::definitions::detail

#include "editor/pages/number_text.h"

#include "frame/numbers.h"

#include <QRegularExpression>

namespace kvx::editor::pages {

namespace {

QString withoutBlanks(const QString& text)
{
    QString t = text;
    t.remove(u' ');
    t.remove(u'\t');
    t.remove(u'\n');
    return t;
}

// The number of decimals of a format made of zeros only, -1 for any other format.
int zeroFormatDecimals(const QString& format)
{
    if (format.isEmpty())
        return -1;
    for (QChar c : format)
        if (c != u'0')
            return -1;
    return int(format.size());
}

} // namespace

bool isWholeNumberText(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([EeDd][+-]?\\d+)?$"));
    return number.match(withoutBlanks(text)).hasMatch();
}

NumberFieldText normaliseNumberField(const QString& text, const QString& format)
{
    if (format.isEmpty())
        return {text};
    QString t = text;
    t.replace(u',', u'.');
    if (t.isEmpty() || t == u"-")
        return {t};
    const int decimals = format == u"-2" ? 0 : zeroFormatDecimals(format);
    if (decimals < 0)
        return {t}; // "-1" and formats the program does not know: the point is all
    // A text that is not wholly a number keeps what the user typed: rounding "12 м" to
    // "12.0" or "abc" to "0.0" would lose it.
    if (!isWholeNumberText(t))
        return {text, true};
    const double v = frame::LeadingNumber(withoutBlanks(t));
    return {frame::formatFixed(v, decimals)};
}

} // namespace kvx::editor::pages

#include "frame/text_normalisation.h"

#include <QDate>
#include <QRegularExpression>

namespace kvx::frame {
namespace {

bool digitAt(const QString& s, qsizetype i)
{
    return i >= 0 && i < s.size() && isDigitChar(s.at(i));
}

// Two-digit years as the platform reads them: 00 to 29 in this century, 30 to 99 in the last.
int fullYear(const QString& digits)
{
    const int y = digits.toInt();
    if (digits.size() == 4)
        return y;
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
    s = trimSpaces(CollapseSpaces(s));
    s.remove(QChar(0x1E));
    if (dashMeansEmpty && s == u"-")
        return QString();
    if (!s.isEmpty() && s != u"-" && s.contains(u'-')) {
        for (const QString& piece : s.split(u'-'))
            if (!trimSpaces(piece).isEmpty())
                return s;
        return dashMeansEmpty ? QString() : QStringLiteral("-");
    }
    return s;
}

QString CleanStars(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString s = text;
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
    for (QChar sep : QStringView(u"./ ,-"))
        twoOfOne = twoOfOne || text.count(sep) == 2;
    if (!twoOfOne)
        return QString();

    QString s = text;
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
    if (m.hasCaptured(4)) {
        const int h = m.captured(4).toInt();
        const int min = m.captured(5).toInt();
        const int sec = m.hasCaptured(6) ? m.captured(6).toInt() : 0;
        if (h > 23 || min > 59 || sec > 59)
            return QString();
    }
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
    static AddressTypeListTables t;
    return t;
}

QString LookupListEntry(const QString& text, int level)
{
    const QString none = QStringLiteral("-");
    if (text.isEmpty() || text == none || level < 0 || level > 10)
        return none;
    const QStringList& list = AddressTypeLists().AddressDialogTypes[size_t(level)];
    const QString wanted = text.toLower();
    for (qsizetype i = 0; i + 1 < list.size(); i += 2)
        if (list.at(i).toLower() == wanted)
            return list.at(i + 1);
    return none;
}

} // namespace kvx::frame

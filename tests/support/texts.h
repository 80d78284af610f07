#pragma once
// Texts in tests: a UTF-8 literal as a QString, and QStrings printed as texts in failure
// messages. The test files of one executable share these, so that several of them compile as
// one unit.

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}

inline QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

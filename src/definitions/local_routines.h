#pragma once
// Local forms of shared text routines (reading a leading number, cutting a line of quoted
// fields) that the definitions need while loading; private to this library.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace kvx::definitions::detail {

// The value of the longest leading decimal number of the text (sign, digits, one point,
// exponent; blanks, tabs and line feeds inside it are skipped); nothing when the text does
// not begin with a number. A comma ends the number.
std::optional<double> leadingNumber(QStringView text);

// The leading number rounded to a whole number, halves to even; nothing when the text does
// not begin with a number or the value does not fit.
std::optional<int> roundedWholeNumber(QStringView text);

// The fields of a line of double-quoted fields: text outside quotes is skipped, a doubled
// quote inside a field is one quote, a field left open at the end of the line ends there.
QStringList splitQuotedStrings(QStringView line);

// Blanks removed at both ends; tabs stay.
QStringView trimSpaces(QStringView text);

} // namespace kvx::definitions::detail

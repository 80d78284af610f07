#pragma once
// Reading numbers out of typed texts and writing them back. Never through the user's
// locale: a number is read with a point (callers that accept a comma use numberFromText)
// and always written with a point.

#include <QString>
#include <QStringView>
#include <optional>

namespace kvx::frame {

// The value of the longest leading part of the text that reads as a decimal number: an
// optional sign, digits, at most one "." as decimal point, an optional exponent (E or D,
// either case, with an optional sign and digits). Blanks, tabs and line feeds are skipped
// wherever they stand in that part ("1 000" is 1000). A comma ends the number. 0 when the
// text does not begin with a number, and when the number is beyond the range of a double.
double LeadingNumber(QStringView text);

// The same reading, telling apart a text that does not begin with a number (or whose
// number is beyond the range of a double): std::nullopt then.
std::optional<double> readLeadingNumber(QStringView text);

// The leading number rounded to a whole number, halves to even; std::nullopt when the text
// does not begin with a number or the value does not fit an int (sizes and widths read
// from files).
std::optional<int> readWholeNumber(QStringView text);

// readLeadingNumber of the text with every comma read as a decimal point ("12 345,67").
std::optional<double> readDecimalCommaNumber(QStringView text);
// LeadingNumber of the text with every comma read as a decimal point.
double numberFromText(QStringView text);

// The two rounding rules. Both decide on the value's decimal form to 15 significant
// digits, the digits the user sees, so 2.675 is a half although its binary value is a
// little below it.
// Halves to the even neighbour: 2.5 gives 2, 3.5 gives 4; with 2 decimals 5000.125 gives 5000.12.
double roundHalfToEven(double x, int decimals = 0);
// Halves away from zero, the rule of the number formats: 2.5 gives 3, -0.125 with
// 2 decimals gives -0.13.
double roundHalfAwayFromZero(double x, int decimals = 0);

// The number pattern "0.00..." with `decimals` decimals: at least one integer digit, exactly
// that many decimals, halves away from zero, no digit grouping, a point. A result that
// rounds to zero carries no minus sign.
QString formatFixed(double x, int decimals);

// x written with `decimals` decimals (0 to 9, a point, a minus sign unless it rounds to 0)
// when it is the double nearest such a decimal of at most 15 digits, into `out`, which has
// room for NearestDecimalChars; the characters written, or -1 for any other x.
inline constexpr int NearestDecimalChars = 24;
int writeNearestDecimal(double x, int decimals, char* out);

// A number written back as text: up to 15 significant digits, a point, no trailing zeros
// ("0.1", "1234.5", "-3"); exponent form only beyond what 15 digits can show in full.
QString formatNumber(double x);

// The decimal value of the digits of the text, every other character dropped
// ("Версия 06" gives 6, "12а3" 123, "1,5" 15); 0 without digits.
double DigitsValue(QStringView text);

// A number with a fraction rounded to a whole number, halves away from zero ("2,5" gives
// "3", "-0.3" "0"); a whole number, or a text that is no number, comes back unchanged.
QString RoundHalfUp(const QString& text);

// The number of the text (comma or point) with exactly two decimals ("1234,5" gives
// "1234.50", "abc" "0.00", "-0,125" "-0.13").
QString FormatTwoDecimals(const QString& text);

} // namespace kvx::frame

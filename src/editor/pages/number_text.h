#pragma once
// What a single-line text field with a number format holds once the user leaves it.
//
// Number formats (item 12 of a field): empty, not a number; "-1", a number kept as typed
// with a decimal point; "-2", a whole number; a run of n zeros, a number with exactly n
// decimals. Numbers are read with a comma or a point, blanks inside are passed over
// ("1 234,5"), an exponent may follow (E or D); halves are rounded away from zero.

#include <QString>

namespace kvx::editor::pages {

struct NumberFieldText {
    QString text;
    // The field asks for a number and the text is none: the text is left as the user typed
    // it, the caller points it out.
    bool notANumber = false;
};

// Whether the whole text reads as a decimal number (blanks, tabs and line feeds inside
// passed over; a comma is not a decimal point here).
bool isWholeNumberText(const QString& text);

// `text` is the field's text after cleaning; an empty format gives it back unchanged.
NumberFieldText normaliseNumberField(const QString& text, const QString& format);

} // namespace kvx::editor::pages

#pragma once
// Address texts for printing: a level's text is its name followed by its type word.

#include <QString>

namespace kvx::address {

// Without a blank the text as it is. Otherwise, with drop, the text up to and including its
// last blank (the type word left out); without, the last word, a blank, then the text up to
// and including its last blank (the type word first). Callers trim the result.
QString MoveLastWord(const QString& text, bool drop);

} // namespace kvx::address

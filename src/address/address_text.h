#pragma once
// Address texts for printing: a level's text is its name followed by its type word.

#include <QString>

#include <array>

namespace kvx::address {

// Without a blank the text as it is. Otherwise, with drop, the text up to and including its
// last blank (the type word left out); without, the last word, a blank, then the text up to
// and including its last blank (the type word first). Callers trim the result.
QString MoveLastWord(const QString& text, bool drop);

// The address dialog's eleven level texts (region to apartment) as one line for the other
// description: the levels that are neither empty nor "-", joined by ", ". With neither flag
// a level goes as typed; otherwise it is normalised to end in its type word, which is then
// dropped (omitType, which wins) or put first (typeFirst).
QString AddressLevelsLine(const std::array<QString, 11>& levels, bool omitType, bool typeFirst);

} // namespace kvx::address

#pragma once
// Small pure routines that clean texts taken from fields, cells and imported documents,
// read dates and truth values, and check file names. None shows a message; bad input gives
// an empty text, "-" or false as stated. Trimming removes spaces only: tabs stay.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

namespace kvx::frame {

// A digit is one of the ten characters 0 to 9; no other numeral counts.
inline bool isDigitChar(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Spaces (U+0020 only) removed at both ends.
QString trimSpaces(const QString& text);

// Runs of two or more spaces become one space; tabs are not touched.
QString CollapseSpaces(const QString& text);

// Mode 2: the digits only. Mode 1: the text without its numbers (digits dropped, and a
// comma, point, space or hyphen between two digits). Any other mode (callers pass 0): the
// number in the text (digits, ";", ":", "-", and a point or comma that stands first, after
// "=", or between two digits).
QString FilterNumberChars(const QString& text, int mode);

// The bytes read as UTF-8; an invalid sequence becomes U+FFFD.
QString Utf8BytesToString(const QByteArray& bytes);

// A cell or field text as the program compares and exports it: trimmed, line ends and NULs
// at its end dropped, runs of spaces collapsed, U+001E removed. A text of hyphens and spaces
// only becomes "-", or empty when dashMeansEmpty is set (so does "-" itself).
QString CleanCellText(const QString& text, bool dashMeansEmpty);

// What a value of a field or a table cell may hold: any character but a control character
// (U+0000 to U+001F, U+007F to U+009F), of which TAB, LF and CR alone are kept. The document
// drops the others from every text it is given (document/document.h), the project reader from
// every line it reads and the project writer from every value it writes.
constexpr bool isDroppedControl(char16_t c)
{
    return c < 0x20 ? c != u'\t' && c != u'\n' && c != u'\r' : char16_t(c - 0x7F) < 0x21;
}
// Whether a text holds one: looked at in runs, without a branch per character.
bool holdsDroppedControl(QStringView text);
// Drops them from the text; how many there were. `first`, when given, receives the index the
// first of them stood at (-1 for none).
int dropControlCharacters(QString& text, qsizetype* first = nullptr);
// Whether a windows-1251 byte (the project file's) decodes to one: below 0x80 the bytes are
// their characters, above it only 0x98 decodes to a control (U+0098).
constexpr bool isWindows1251DroppedControl(unsigned char b)
{
    return b < 0x80 ? isDroppedControl(b) : b == 0x98;
}
// Where the line of windows-1251 bytes from `at` on ends: at its first CR or LF, -1 without one.
// `dropped` tells whether the bytes before that decode to a control character a value may not
// hold. One pass for both, 16 bytes a step: a line is cut and looked at in less than the two
// searches for CR and LF took.
qsizetype windows1251LineEnd(QByteArrayView bytes, qsizetype at, bool& dropped);
// Whether a text holds a quote or any control character, those a value keeps too: what a writer
// of quoted fields (frame/stored_text.h) looks for before it writes a text as it stands.
bool holdsQuoteOrControl(QStringView text);
bool holdsQuoteOrControl(QLatin1StringView text);

// A field's or column's caption of the definitions without its "! " (mandatory) and "* " (old
// form) marks, trimmed.
QString plainCaption(QString caption);

// Stars become spaces, then the text is trimmed and its runs of spaces collapsed.
QString CleanStars(const QString& text);

// The first character of the list " : < > | ? * / \ (and [ ] with `brackets`) that stands
// where a file name may not hold it: a double quote as the first or last character, ":"
// anywhere but as the second character (a drive letter), "/" and "\" (folder separators,
// either form) as the last character, the others anywhere. `character` is empty when the
// name is fine; `name` is the name as given.
struct ForbiddenFileNameChar {
    QString name;
    QString character;
};
ForbiddenFileNameChar FindForbiddenFileNameChar(const QString& name, bool brackets = false);

// A typed date as "yyyy-MM-dd", empty when it is no date. Read day.month.year (points,
// "/", hyphens, commas or spaces between) or year-month-day (four-digit year first, as XML
// holds it); a two-digit year means 2000 to 2029 or 1930 to 1999; a time after the date
// ("01.02.2010 10:00") is read and dropped. The text must hold exactly two of one of those
// separators. Never depends on the machine's locale.
QString NormalizeDate(const QString& text);

// True for "да", "истина", "yes", "true" in any letter case, and for exactly "1" or "-1".
// The text is not trimmed.
bool TextToBool(const QString& text);

// The address-element type lists of the address levels 0 to 10, filled by the main window
// at start-up: each entry alternates an abbreviation and its full type name
// ("р-н", "Район", ...). The type-check list is the one abbreviations are looked up in.
struct AddressTypeListTables {
    std::array<QStringList, 11> AddressDialogTypes;
    std::array<QStringList, 11> AddressTypeWords;
};
AddressTypeListTables& AddressTypeLists();

// The full type name of an abbreviation at an address level (case ignored), "-" for an
// empty text, "-", an unknown abbreviation or a level outside 0 to 10.
QString LookupListEntry(const QString& text, int level);

} // namespace kvx::frame

#pragma once
// Checks of cadastral numbers and designations typed into fields and table cells before
// they go into the electronic document or a saved record. Findings go to the current
// protocol (saving or XML export) and quote CurrentSectionCaption (frame/protocol.h).

#include <QString>

namespace kvx::frame {

// Kinds of number, the required kind and the detected kind alike.
inline constexpr int CadastralDistrict = 0; // XX:XX
inline constexpr int CadastralBlock = 1;    // XX:XX:XXXXXXX
inline constexpr int LandParcel = 2;        // XX:XX:XXXXXXX:N
inline constexpr int ParcelDesignation = 3; // XX:XX:XXXXXXX:N:designation, or :designation
inline constexpr int RealEstateObject = 4;  // XX:XX:XXXXXXX:N:N
inline constexpr int Premises = 5;          // XX:XX:XXXXXXX:N:N:N

// The digits and the characters ":", "/", "(" and ")" of the text, in their order.
QString KeepCadastralChars(const QString& text);

// The detected-kind code: "-1" without a colon; "0" to "5" for the kind the colons and the
// last part show ("3" for a designation after a single colon or one whose last part holds
// "зу"); the kind followed by "1" when a part breaks its length rule (parts 0 and 1 two
// characters, part 2 six or seven, parts 3 to 5 at least one); the colon count itself
// for six colons or more.
QString ClassifyCadastralNumber(const QString& value, int requiredKind);

// Checks the value against the required kind and, with `write`, writes one line per finding
// into the saving protocol (saving set) or the XML-export protocol: a warning when the value
// holds other characters, a warning when it looks like another kind, an error when it has
// no colon or six colons or more. With `asError` the kind finding is written as an error.
// `row` is -1 for a single field, else the table row quoted in the message. Under schema
// version 02 (`schemaVersionCode`, the project's) a finding on an object's number adds the
// note on numbers of objects on a parcel. Returns the value to use, which is always the value
// as given: a finding never changes it.
QString CheckCadastralNumber(const QString& value, int requiredKind, const QString& fieldCaption, int row,
                             const QString& tableCaption, bool saving, bool write, bool asError, int schemaVersionCode);

} // namespace kvx::frame

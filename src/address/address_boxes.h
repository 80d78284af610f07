#pragma once
// The boxes of the address dialog as data: what the dialog binds its controls to, what its
// writers read and what its start fills from a stored address.

#include <QString>
#include <array>

namespace kvx::address {

struct AddressBoxes {
    // The dialog's mode; a value outside 1 to 6 behaves as 0.
    int mode = 0;
    // Region, district, city, urban district, village council, locality, street, house,
    // building, structure, apartment: indexed by AddressLevel.
    std::array<QString, 11> Com;
    QString Index1;            // postal index
    QString Txt1;              // OKATO code
    QString Txt2;              // KLADR code
    QString txt3;              // OKTMO code (modes 1 to 6)
    QString Note;              // informal description
    QString Other;             // other description
    QString Name_Cons;         // name of a non-commercial association of citizens (mode 0)
    QString txtNumberRoom;     // room number (mode 5)
    bool chkRFVisible = false; // the "Российская Федерация" row is shown
    bool chkRF = true;         // and ticked

    // The mode as it acts: 0 for any value outside 1 to 6.
    int effectiveMode() const { return mode >= 1 && mode <= 6 ? mode : 0; }
    bool operator==(const AddressBoxes&) const = default;
};

// The field list of the boxes: 17 fields, 18 in mode 5 (the room number last). Field 16 is
// the association name in mode 0 and the OKTMO code in modes 1 to 6. Every field is trimmed;
// the free texts (fields 14 to 16 of mode 0) are empty when they hold only blanks and line
// breaks, and keep their inner line breaks. An apostrophe in any box becomes a double quote,
// as the list has no escape for its separator. A city of exactly «Циолковский г.» is
// written «Циолковский г».
QString ComposeAddressFieldList(const AddressBoxes& boxes);

// Fills the boxes from a field list as the dialog's start does in the boxes' mode. Each
// field is trimmed; missing fields empty their boxes, surplus fields are ignored. The modes
// 2 and 4 leave the street, the building levels and the other description alone, 2, 4 and
// 6 the informal description; the room number is read in mode 5 only, field 16 into the
// OKTMO code in modes 1 to 6 and into the association name only in mode 0 from the main
// window (elsewhere that box is emptied). An empty list empties every box but the room
// number.
void FillAddressBoxes(AddressBoxes& boxes, const QString& fieldList, bool openedFromMainWindow = false);

// The one-line text of the boxes: region, district, city, urban district, village council,
// locality, street, house, building, structure, apartment, room number, other description,
// informal description and association name, each that is not blank as it stands followed by
// ", " (a free text of blanks and line breaks counts as blank; a city of exactly
// «Циолковский г.» is written «Циолковский г»). "Российская Федерация, " comes first when the
// text is not empty and chkRF is shown and ticked.
QString ComposeAddressText(const AddressBoxes& boxes);

} // namespace kvx::address

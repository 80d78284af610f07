#pragma once
// Writing the address dialog's boxes as a stored address fragment, and reading a stored
// fragment back into the boxes. The writers ask the user through the platform's prompts
// where a region or a type word is missing; AddressRefused is the answer of a No, and then
// nothing is written.

#include "address/address_boxes.h"
#include "address/address_form.h"

#include <QString>

namespace kvx::address {

// The form each mode writes: outside 1 to 6 the Location form, 1, 2 and 6 the Address
// form, 3 the prefixed Location form, 4 the short form, 5 the form with the room number.
AddressFragmentForm FragmentFormOfMode(int mode);

// The old Location form of a field list. Fields are trimmed; an empty field or "-" removes
// its element. The questions come from the apartment up to the house, from the street up
// to the district, the region last. The region is always written (after a question when it
// is absent), so the result is never empty unless refused.
QString WriteLocationXml(const QString& fieldList);

// The form of the boxes' mode (modes outside 1 to 6 write the Address form). Every box is
// cleaned as a cell text; an empty box, or one of "-" and blanks only, removes its element.
// Nothing entered gives "" without a question. The questions come in the order region,
// KLADR code, district down to apartment. `RussianFederation` stays only while chkRF is
// shown and ticked. `written` gets the boxes with each level written as the fragment holds it,
// its type word included ("10" of the house as "10 д"), for the text shown beside it.
QString WriteAddressXml(const AddressBoxes& boxes, AddressBoxes* written = nullptr);

// The region's name of a code from the classifier "dRegionsRF" of the loaded definitions.
RegionNameLookup ClassifierRegionNames();

// The field list of a stored fragment in the boxes' mode: 17 fields, 18 in mode 5 (the room
// number), each trimmed; an apostrophe in a value becomes a double quote. In mode 3 the
// elements are looked up with the prefix "adrInp4:", else without; a prefix whose
// declaration is missing is declared for the parse. Sets boxes.chkRF by whether the
// fragment holds `RussianFederation`. An empty text, "-", a text that does not parse or a
// root other than Address or Location gives "" and leaves chkRF as it is.
QString ReadAddressXml(const QString& fragment, AddressBoxes& boxes,
                       const RegionNameLookup& regionName = ClassifierRegionNames());

// The old Location form as the address dialog's mode-0 list of the nested-record editor: 16
// fields (KLADR, OKATO, postal code, region, district, city, locality, street, Level1,
// Level2, apartment, Level3, urban district, village council, note, other), each element
// found anywhere in the fragment, read and cleaned as ReadAddressXml reads it (an apostrophe
// becomes a double quote). "" for a blank text, one that does not parse, or a root other than
// exactly Location.
QString LocationXmlToText(const QString& fragment, const RegionNameLookup& regionName = ClassifierRegionNames());

} // namespace kvx::address

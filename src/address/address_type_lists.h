#pragma once
// The two built-in vocabularies of address type words, one list of (short form, full form)
// pairs per address level 1 to 10, that the address routines recognise, expand, reduce and
// write types with, kept in frame::AddressTypeLists(). Entry 0 stays empty.

namespace kvx::frame {
struct AddressTypeListTables;
}

namespace kvx::address {

// Both lists, each filled on first use (while it is still empty): what address/ reads them
// through. The program fills them at start-up for the readers below address/.
const frame::AddressTypeListTables& addressTypeLists();

// The type-check list (AddressDialogTypes), 198 pairs.
void FillAddressDialogTypes();
// The recognition list (AddressTypeWords), 197 pairs.
void FillAddressTypeWords();

} // namespace kvx::address

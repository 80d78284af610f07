#pragma once
// The two built-in vocabularies of address type words, one list of (short form, full form)
// pairs per address level 1 to 10, that the address routines recognise, expand, reduce and
// write types with. Start-up fills them into frame::AddressTypeLists(); nothing changes them
// afterwards. Entry 0 stays empty.

namespace kvx::address {

// The type-check list (AddressDialogTypes), 198 pairs.
void FillAddressDialogTypes();
// The recognition list (AddressTypeWords), 197 pairs.
void FillAddressTypeWords();

} // namespace kvx::address

#pragma once
// Type words of the address levels: «Ленина ул», «Заречный пгт», «12 д». The routines
// recognise a type word at the end of a level's text, as an abbreviation or as the full
// type name, turn it into the abbreviation and add the level's default type where none is
// present. They work over addressTypeLists(), filled on first use: the recognition list
// (AddressTypeWords) for normalising, the type-check list (AddressDialogTypes) for checking.

#include "address/address_form.h"

#include <QString>

namespace kvx::address {

// A Yes/No question with the question icon under the application title, Yes the default;
// true for Yes.
bool AddressQuestion(const QString& text);

// The abbreviation of a type word at a level, "" when the level's list has none. An
// abbreviation comes back as passed (its own letter case), a full type name as the list's
// abbreviation. The word is compared whole, untrimmed, letter case aside.
QString FindTypeWordInLevelList(const QString& word, AddressLevel level); // recognition list
QString FindTypeInLevelTypeList(const QString& word, AddressLevel level); // type-check list

// The name ending in an abbreviated type word: trailing type words (up to three words at the
// division levels, one at the building levels) become their abbreviation, and a name without
// one gets the level's default type. An empty or blank name, and any name at the region
// level, comes back as passed.
QString NormaliseAddressElementName(const QString& name, AddressLevel level);

// The same over the type-check list, for the writers of the stored forms (levels 1 to 10):
// where no type word is found the user is asked whether to store the default type; No gives
// AddressRefused.
QString CheckAddressElementType(const QString& text, AddressLevel level);

// The question whether a level text without a (recognised) type word gets the level's
// default type; true for Yes. `incorrect` for a text of several words.
bool ConfirmDefaultType(AddressLevel level, bool incorrect);

} // namespace kvx::address

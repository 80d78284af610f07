#pragma once
// Converting an address between the field list of version-02 projects (fields joined by
// apostrophes) and the Address form of the later versions.

#include "address/address_form.h"

#include <QString>

namespace kvx::address {

// With toAddressForm the field list becomes an Address fragment, else an Address fragment
// becomes the field list (16 fields, 15 apostrophes). A text that is empty, or holds only
// apostrophes and blanks, becomes "". A fragment that does not parse gives a list of empty
// fields. The lookup is only asked when a fragment's region holds a bare code.
QString ConvertAddressBetweenForms(const QString& text, bool toAddressForm, const RegionNameLookup& regionName = {});

// The name the schema-version migration calls it by.
inline QString ConvertAddressXmlToNewForm(const QString& text, bool toNew, const RegionNameLookup& regionName = {})
{
    return ConvertAddressBetweenForms(text, toNew, regionName);
}

} // namespace kvx::address

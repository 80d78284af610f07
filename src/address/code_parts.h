#pragma once
// The classifier code of the address chosen in the address dialog, as six digit parts: region,
// district, city, locality, street and house block. Every part holds only digits of its
// length, its zero value meaning "none chosen".

#include "platform/address_database.h"

#include <QString>

namespace kvx::address {

struct ChosenCodeParts {
    platform::RegionCodePart region;
    platform::DistrictCodePart district;
    platform::CityCodePart city;
    platform::LocalityCodePart locality;
    platform::StreetCodePart street;
    platform::HouseBlockCodePart houseBlock;

    // The six parts joined: 19 characters, laid out as a house group's code.
    QString joined() const;
    // The key a level list is loaded under: the parts without the street (15 characters).
    QString listKey() const;

    // The parts of a code brought in with a stored address (trimmed): region, district, city
    // and locality from any code long enough; the street only from a street's or a house
    // group's code (17 or 19 characters), the house block only from a house group's (19);
    // the short modes 2 and 4 take no street. A part that is not all digits stays zero.
    static ChosenCodeParts fromIncomingCode(const QString& code, int mode);

    friend bool operator==(const ChosenCodeParts&, const ChosenCodeParts&) = default;
};

} // namespace kvx::address

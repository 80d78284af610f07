#include "address/code_parts.h"

#include "frame/text_normalisation.h"

namespace kvx::address {

QString ChosenCodeParts::joined() const
{
    return listKey().insert(11, street.text());
}

QString ChosenCodeParts::listKey() const
{
    return region.text() + district.text() + city.text() + locality.text() + houseBlock.text();
}

ChosenCodeParts ChosenCodeParts::fromIncomingCode(const QString& code, int mode)
{
    ChosenCodeParts p;
    const QString c = frame::trimSpaces(code);
    if (c.isEmpty())
        return p;
    p.region = platform::RegionCodePart::of(c);
    p.district = platform::DistrictCodePart::of(c);
    p.city = platform::CityCodePart::of(c);
    p.locality = platform::LocalityCodePart::of(c);
    if ((c.size() == 17 || c.size() == 19) && mode != 2 && mode != 4)
        p.street = platform::StreetCodePart::of(c);
    if (c.size() == 19)
        p.houseBlock = platform::HouseBlockCodePart::of(c);
    return p;
}

} // namespace kvx::address

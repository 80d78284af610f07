/*
 * Fills the shared neighbour-services table with this module's address routines, so that callers
 * can reach them through the table. Registration has to run before the first such call.
 */
#include "address/services.h"

#include "address/address_conversion.h"
#include "address/address_text.h"
#include "address/type_words.h"
#include "definitions/neighbour_services.h"

namespace kvx::address {

void registerServices()
{
    auto& s = definitions::neighbourServices();
    s.ConvertAddressXmlToNewForm = [](const QString& value, bool toNew,
                                      const std::function<QString(const QString&)>& regionName) {
        return ConvertAddressXmlToNewForm(value, toNew, regionName);
    };
    s.MoveLastWord = [](const QString& text, bool drop) { return MoveLastWord(text, drop); };
    s.NormaliseAddressElementName = [](const QString& name, int level) {
        // The cast is unchecked; a number outside the known levels makes the routine return the
        // name unchanged.
        return NormaliseAddressElementName(name, static_cast<AddressLevel>(level));
    };
}

} // namespace kvx::address

#include "address/address_form.h"

namespace kvx::address {

QString AddressFormTemplate()
{
    QString t = QStringLiteral("<Address><OKATO/><KLADR/><OKTMO/><PostalCode/><RussianFederation>")
                + RussianFederationText + QStringLiteral("</RussianFederation><Region/>");
    for (int i = 1; i < static_cast<int>(AddressLevels.size()); ++i) {
        const auto level = static_cast<AddressLevel>(i);
        const AddressLevelNames& n = levelNames(level);
        const QString element = QString::fromUtf16(n.element);
        if (isBuildingLevel(level))
            t += u'<' + element + QStringLiteral(" Type=\"") + QString::fromUtf16(n.defaultType) + QStringLiteral("\" Value=\"\"/>");
        else
            t += u'<' + element + QStringLiteral(" Name=\"\" Type=\"\"/>");
    }
    return t + QStringLiteral("<Other/><Note/></Address>");
}

} // namespace kvx::address

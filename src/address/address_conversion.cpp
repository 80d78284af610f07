#include "address/address_conversion.h"

#include "address/address_form.h"
#include "address/region_codes.h"
#include "frame/xml_node_path.h"
#include "platform/xml.h"

#include <QStringList>
#include <array>

namespace kvx::address {

using platform::XmlDocument;
using platform::XmlNode;

namespace {

// The element of each field of the list, fields 0 to 15.
constexpr std::array<const char16_t*, 16> FieldElements = {
    u"KLADR", u"OKATO", u"PostalCode", u"Region", u"District", u"City", u"Locality", u"Street",
    u"Level1", u"Level2", u"Apartment", u"Level3", u"UrbanDistrict", u"SovietVillage", u"Note", u"Other",
};

QString fieldElement(int i) { return QString::fromUtf16(FieldElements[static_cast<size_t>(i)]); }

bool isBlankList(const QString& text) { return QString(text).remove(u'\'').trimmed().isEmpty(); }

// "Name type": the type word comes after the last blank.
void splitNameAndType(const QString& field, QString* name, QString* type)
{
    const qsizetype blank = field.lastIndexOf(u' ');
    if (blank < 0) {
        *name = field;
        type->clear();
        return;
    }
    *name = field.left(blank).trimmed();
    *type = field.mid(blank + 1).trimmed();
}

QString toAddressForm(const QString& text)
{
    XmlDocument doc = XmlDocument::parse(AddressFormTemplate());
    XmlNode root = doc.root();
    const QStringList fields = text.split(u'\'');
    for (int i = 0; i < static_cast<int>(FieldElements.size()); ++i) {
        XmlNode element = root.firstChildElement(fieldElement(i));
        // Fields are read trimmed, and "-" stands for no value, as everywhere in addresses.
        const QString field = i < fields.size() ? fields[i].trimmed() : QString();
        if (field.isEmpty() || field == u"-") {
            element.remove();
            continue;
        }
        if (!element.hasAttributes()) {
            if (fieldElement(i) == u"Region") {
                // The region table knows most names; "98" (not determined) only for the rest.
                const RegionCode region = LookUpRegionCode(field);
                element.setText((region.result == RegionCode::Found ? region.code : QStringLiteral("98")) + u'!' + field);
            } else {
                element.setText(field);
            }
            continue;
        }
        QString name, type;
        splitNameAndType(field, &name, &type);
        element.setAttribute(element.hasAttribute(QStringLiteral("Value")) ? QStringLiteral("Value") : QStringLiteral("Name"), name);
        // A number without a type word keeps the form's default type ("12" is house "д").
        if (!type.isEmpty())
            element.setAttribute(QStringLiteral("Type"), type);
    }
    return root.toString();
}

QString regionField(const QString& text, const RegionNameLookup& regionName)
{
    const auto lookUp = [&](const QString& code) { return regionName ? regionName(code) : QString(); };
    if (text == u"99")
        return {};
    if (text.size() <= 2)
        return lookUp(text);
    if (text[2] == u'!')
        return text.mid(3);
    // A region written as a plain name stays a name.
    const QString byCode = lookUp(text);
    return byCode.isEmpty() ? text : byCode;
}

QString fromAddressForm(const QString& text, const RegionNameLookup& regionName)
{
    // Fragments keep their prefixes undeclared; declared, they parse.
    QString xml = text;
    frame::WriteNamespaceDeclarations(xml);
    const XmlDocument doc = XmlDocument::parse(xml);
    QStringList fields;
    for (int i = 0; i < static_cast<int>(FieldElements.size()); ++i) {
        const QString name = fieldElement(i);
        const XmlNode element = doc.node().selectFirst(QStringLiteral("//") + name);
        QString field;
        if (element.isNull()) {
            // no such element: an empty field
        } else if (!element.hasAttributes()) {
            field = element.text();
            if (name == u"Region")
                field = regionField(field, regionName);
        } else {
            field = element.attribute(QStringLiteral("Value")).value_or(QString());
            if (const auto n = element.attribute(QStringLiteral("Name")))
                field = *n;
            if (const auto type = element.attribute(QStringLiteral("Type")))
                field = (field + u' ' + *type).trimmed();
        }
        // The list has no escape for its separator.
        fields << field.replace(u'\'', u'"');
    }
    return fields.join(u'\'');
}

} // namespace

QString ConvertAddressBetweenForms(const QString& text, bool toAddressFormFlag, const RegionNameLookup& regionName)
{
    if (text.trimmed().isEmpty() || isBlankList(text))
        return {};
    return toAddressFormFlag ? toAddressForm(text) : fromAddressForm(text, regionName);
}

} // namespace kvx::address

#include "address/address_conversion.h"

#include "address/address_form.h"
#include "address/region_codes.h"
#include "frame/xml_node_path.h"
#include "platform/xml.h"

#include <QStringList>

namespace kvx::address {

using platform::XmlDocument;
using platform::XmlNode;

namespace {

// The list of version-02 projects holds fields 0 to 15; the Address form has no place for
// field 16.
constexpr int ConvertedFields = 16;

QString fieldElement(int i)
{
    return QString::fromUtf16(FieldListElements[static_cast<size_t>(i)]);
}

bool isBlankList(const QString& text)
{
    return QString(text).remove(u'\'').trimmed().isEmpty();
}

QString toAddressForm(const QString& text)
{
    XmlDocument doc = AddressFragmentTemplate(AddressFragmentForm::Address);
    XmlNode root = doc.root();
    const QStringList fields = text.split(u'\'');
    for (int i = 0; i < ConvertedFields; ++i) {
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
                element.setText((region.result == RegionCode::Found ? region.code : QStringLiteral("98")) + u'!'
                                + field);
            } else {
                element.setText(field);
            }
            continue;
        }
        const NameAndType n = SplitAtLastBlank(field);
        element.setAttribute(
            element.hasAttribute(QStringLiteral("Value")) ? QStringLiteral("Value") : QStringLiteral("Name"), n.name);
        // A number without a type word keeps the form's default type ("12" is house "д").
        if (!n.type.isEmpty())
            element.setAttribute(QStringLiteral("Type"), n.type);
    }
    return root.toString();
}

QString fromAddressForm(const QString& text, const RegionNameLookup& regionName)
{
    // Fragments keep their prefixes undeclared; declared, they parse.
    QString xml = text;
    frame::WriteNamespaceDeclarations(xml);
    const XmlDocument doc = XmlDocument::parse(xml);
    const XmlNode root = doc.root();
    QStringList fields;
    for (int i = 0; i < ConvertedFields; ++i) {
        const QString name = fieldElement(i);
        const XmlNode element = root.isNull() ? XmlNode() : FirstElementNamed(root, name);
        QString field;
        if (element.isNull()) {
            // no such element: an empty field
        } else if (!element.hasAttributes()) {
            field = element.text();
            if (name == u"Region")
                field = RegionNameOfFragmentText(field, regionName);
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

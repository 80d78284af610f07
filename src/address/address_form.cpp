/*
 * Builds the empty address fragments that writers fill or prune, and holds the small lookups that
 * reading and writing share. A template starts as a parsed bare root and gets its children
 * appended in a fixed order, so code that fills it need only set or remove elements and has no
 * position to work out. The form decides the prefix, the names of the codes and the level at which
 * the list ends.
 */
#include "address/address_form.h"

namespace kvx::address {

using platform::XmlDocument;
using platform::XmlNode;

namespace {

void appendLevel(XmlNode& root, const QString& prefix, AddressLevel level, AddressFragmentForm form)
{
    XmlNode e = root.appendElement(prefix + LevelElementName(level, form));
    const AddressLevelNames& n = levelNames(level);
    if (isBuildingLevel(level)) {
        e.setAttribute(QStringLiteral("Type"), QString::fromUtf16(n.defaultType));
        e.setAttribute(QStringLiteral("Value"), QString());
    } else {
        e.setAttribute(QStringLiteral("Name"), QString());
        e.setAttribute(QStringLiteral("Type"), QString());
    }
}

} // namespace

QString LevelElementName(AddressLevel level, AddressFragmentForm form)
{
    const QString name = QString::fromUtf16(levelNames(level).element);
    if (form != AddressFragmentForm::Location)
        return name;
    if (level == AddressLevel::UrbanDistrict)
        return QStringLiteral("Urban_District");
    if (level == AddressLevel::SovietVillage)
        return QStringLiteral("Soviet_Village");
    return name;
}

XmlDocument AddressFragmentTemplate(AddressFragmentForm form)
{
    using F = AddressFragmentForm;
    const bool location = form == F::Location;
    const QString prefix = form == F::PrefixedLocation ? QStringLiteral("adrInp4:") : QString();
    // The prefixed root declares adrInp4 itself, because the children appended below carry that
    // prefix in their names.
    XmlDocument doc =
        XmlDocument::parse(form == F::PrefixedLocation ? QStringLiteral("<Location xmlns:adrInp4=\"adrInp4\"/>")
                           : location                  ? QStringLiteral("<Location/>")
                                                       : QStringLiteral("<Address/>"));
    XmlNode root = doc.root();
    const auto child = [&](const char* name) { root.appendElement(prefix + QLatin1String(name)); };
    if (location) {
        child("Code_OKATO");
        child("Code_KLADR");
        child("Postal_Code");
    } else {
        child("OKATO");
        child("KLADR");
        child("OKTMO");
        child("PostalCode");
        if (form != F::PrefixedLocation)
            root.appendElement(QStringLiteral("RussianFederation"), RussianFederationText);
    }
    child("Region");
    // The bound relies on the enum's numbering: the short form runs from 1 to 5, so it still
    // includes the urban district and the village council, which are numbered before the locality.
    const auto last = form == F::ShortAddress ? AddressLevel::Locality : AddressLevel::Apartment;
    for (int i = 1; i <= static_cast<int>(last); ++i)
        appendLevel(root, prefix, static_cast<AddressLevel>(i), form);
    if (form == F::ShortAddress)
        return doc;
    child("Other");
    child("Note");
    if (form == F::AddressWithRoom)
        child("NumberRoom");
    return doc;
}

QString AddressFormTemplate()
{
    return AddressFragmentTemplate(AddressFragmentForm::Address).root().toString();
}

QString RegionNameOfFragmentText(const QString& text, const RegionNameLookup& regionName)
{
    const auto lookUp = [&](const QString& code) { return regionName ? regionName(code) : QString(); };
    // Tested ahead of the length check, otherwise "99" would go to the lookup as an ordinary code.
    if (text == u"99")
        return {};
    if (text.size() <= 2)
        return lookUp(text);
    // At least three characters are certain here, so index 2 exists. "12!Name" gives "Name".
    if (text[2] == u'!')
        return text.mid(3);
    const QString byCode = lookUp(text);
    return byCode.isEmpty() ? text : byCode;
}

XmlNode FirstElementNamed(const XmlNode& from, const QString& qualifiedName)
{
    return from.firstElementNamed(qualifiedName);
}

NameAndType SplitAtLastBlank(const QString& text)
{
    // "Ленина ул" gives the name "Ленина" and the type "ул". The text is not trimmed first, so
    // "Ленина " gives an empty type.
    const qsizetype blank = text.lastIndexOf(u' ');
    if (blank < 0)
        return {text, {}};
    return {text.left(blank).trimmed(), text.mid(blank + 1).trimmed()};
}

} // namespace kvx::address

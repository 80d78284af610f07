/*
 * Finds elements and attributes for the land readers by local name, and reports a miss as a null
 * node, an empty string or an empty list.
 */
#include "import/extracts/land_nodes.h"

namespace kvx::import_extracts {

using platform::XmlNode;

XmlNode childByLocalName(const XmlNode& node, const QString& name)
{
    for (const XmlNode& c : node.childElements())
        if (c.localName() == name)
            return c;
    return {};
}

QString attributeText(const XmlNode& node, const char* name)
{
    // An absent attribute and an empty one look alike here; a caller that must tell them apart
    // asks attributeByLocalName itself.
    return node.attributeByLocalName(QString::fromLatin1(name)).value_or(QString());
}

QString pathText(XmlNode node, std::initializer_list<const char*> path)
{
    // Each step takes the first match and does not go back: when the first "object" lacks
    // "common_data", a second "object" is not tried.
    for (const char* step : path) {
        node = childByLocalName(node, QString::fromLatin1(step));
        if (node.isNull())
            return {};
    }
    return node.text();
}

QList<XmlNode> descendantsByLocalName(const XmlNode& node, const QString& name)
{
    return node.descendantElements({name});
}

XmlNode firstDescendantByLocalName(const XmlNode& node, const QString& name)
{
    return node.descendantElements({name}, 1).value(0);
}

QString numberPpSuffix(const XmlNode& contour)
{
    const XmlNode number = firstDescendantByLocalName(contour, QStringLiteral("number_pp"));
    // A "number_pp" of 3 gives "(3)"; one that is present but empty still gives "()".
    return number ? u'(' + number.text() + u')' : QString();
}

bool isSpatialName(const QString& name, bool lowerCaseToo)
{
    return name == u"Entity_Spatial" || name == u"EntitySpatial" || (lowerCaseToo && name == u"entity_spatial");
}

XmlNode firstSpatialChild(const XmlNode& node, bool lowerCaseToo)
{
    for (const XmlNode& c : node.childElements())
        if (isSpatialName(c.localName(), lowerCaseToo))
            return c;
    return {};
}

} // namespace kvx::import_extracts

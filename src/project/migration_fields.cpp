/*
 * Finds a child element by local name, whatever its prefix, and builds names that keep another
 * element's prefix, so replacements stay in its namespace.
 */
#include "project/migration_fields.h"

namespace kvx::project {

using platform::XmlNode;

XmlNode childElement(const XmlNode& parent, const QString& localName)
{
    for (const XmlNode& c : parent.childElements())
        if (c.localName() == localName)
            return c;
    return {};
}

QString sameKindName(const XmlNode& like, const QString& localName)
{
    const QString prefix = like.prefix();
    return prefix.isEmpty() ? localName : prefix + u':' + localName;
}

} // namespace kvx::project

#pragma once
// What the XML units share inside the platform library: small reads of libxml2's tree. Not
// included outside src/platform.

#include <QByteArray>

#include <libxml/tree.h>

namespace kvx::platform::xml_detail {

inline bool validQName(const QByteArray& name)
{
    return !name.isEmpty() && xmlValidateQName(reinterpret_cast<const xmlChar*>(name.constData()), 0) == 0;
}

inline xmlNsPtr nodeNs(xmlNodePtr n)
{
    if (n->type == XML_ELEMENT_NODE)
        return n->ns;
    if (n->type == XML_ATTRIBUTE_NODE)
        return reinterpret_cast<xmlAttrPtr>(n)->ns;
    return nullptr;
}

inline bool hasChildElement(const xmlNode* n)
{
    for (const xmlNode* c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return true;
    return false;
}

} // namespace kvx::platform::xml_detail

/*
 * Stores GetAttributeValue and AddNamespaceDeclarations in the shared neighbourServices() object;
 * once registerServices() has run, code calling through that object reaches these routines.
 */
#include "xmldoc/services.h"

#include "definitions/neighbour_services.h"
#include "xmldoc/namespace_declarations.h"
#include "xmldoc/xml_nodes.h"

namespace kvx::xmldoc {

void registerServices()
{
    definitions::neighbourServices().GetAttributeValue =
        [](const platform::XmlNode& node, const QString& path, qint32 occurrence) {
            return GetAttributeValue(node, path, occurrence);
        };
    definitions::neighbourServices().AddNamespaceDeclarations = &AddNamespaceDeclarations;
}

} // namespace kvx::xmldoc

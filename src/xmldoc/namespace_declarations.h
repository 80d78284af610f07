#pragma once
// The authority's namespace URIs for the short prefixes of the record texts kept in fields
// (statements, requests, the inspection act's documents), so that such a text parses with
// its real namespaces.

#include "frame/xml_node_path.h"

#include <QString>

namespace kvx::xmldoc {

// For each prefix P of the set, in the set's order: every placeholder declaration
// xmlns:P="P" is removed from the text, and when the text uses "P:" without the full
// declaration of P, that declaration goes into the root element's start tag, after what the
// tag holds (also when an XML declaration or a comment comes first). A text without a
// complete root start tag only loses its placeholders.
void AddNamespaceDeclarations(QString& xml, frame::NamespacePrefixSet set);

} // namespace kvx::xmldoc

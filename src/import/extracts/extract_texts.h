#pragma once
// Small readers over a loaded extract shared by its importers: classifier texts by code, the
// node a field's import path names, and the labelled descriptions of an encumbrance and of
// a document, written into one table cell each.

#include "platform/xml.h"

#include <QString>

namespace kvx::definitions {
class DefinitionStore;
}

namespace kvx::import_extracts {

// The text of the first classifier row whose name and code equal the given ones, blanks
// trimmed on both sides; "" when there is none.
QString DictionaryText(const definitions::DefinitionStore& defs, const QString& code, const QString& classifier);

// The element at a field row's import path below (or at) `start`: the path of a passport
// with the new element names ("KPOKS") or of one with the old names ("KP_OKS" 02). Null when
// the row has no such path or nothing matches.
platform::XmlNode FieldSourceNode(const definitions::DefinitionStore& defs, int row, const platform::XmlNode& start,
                                  bool newNames);

// An "Encumbrance" element as labelled lines separated by CR LF.
QString EncumbranceText(const definitions::DefinitionStore& defs, const platform::XmlNode& encumbrance);

// A "Document" element as labelled lines separated by CR LF; "" for a null node.
QString DescribeDocument(const definitions::DefinitionStore& defs, const platform::XmlNode& document);

// The text of the first child element with that local name; "" when there is none.
QString childText(const platform::XmlNode& element, const QString& localName);
// The value of an attribute by local name; "" when absent.
QString attributeText(const platform::XmlNode& element, const QString& localName);

} // namespace kvx::import_extracts

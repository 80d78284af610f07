#pragma once
// The small routines with which the electronic document is edited and read: node texts and
// attributes (optionally on a fresh copy of a template element), node paths, look-ups by full
// or short path and by XPath. None of them reports an error: what cannot be done is skipped.

#include "platform/xml.h"

#include <QString>

namespace kvx::xmldoc {

// Sets the text of elem, or its attribute attr, to txt. With tEdit a deep copy of elem is
// placed first (before elem with `before`, else as its parent's last child) and elem refers
// to the copy from then on. "" and "-" leave the text alone and remove the attribute, unless
// bAll. A text that is a date "dd.MM.yyyy" is written "yyyy-MM-dd"; attributes never change.
void EditNode(platform::XmlNode& elem, const QString& txt, bool tEdit, const QString& attr = {}, bool before = false,
              bool bAll = false);

// A new element with the text as the element's first child.
platform::XmlNode PrependElement(platform::XmlNode parent, const QString& name, const QString& text = {});

// The qualified names from the root element down to the node, joined by "/".
QString GetNodePath(const platform::XmlNode& node);

// The element numbered index (from 0) in the subtree of node, node included, whose node path
// is the path; a last step "@name" asks for elements carrying that attribute. Null when
// there are fewer.
platform::XmlNode FindElementByPath(const platform::XmlNode& node, const QString& path, const qint32& index);
// The same for a node whose own node path (GetNodePath) the caller knows: a writer that
// searches one element for many paths works it out once.
platform::XmlNode FindElementByPath(const platform::XmlNode& node, const QString& nodePath, const QString& path,
                                    const qint32& index);
// The recursive step of FindElementByPath; it counts on from the shared match counter.
platform::XmlNode SearchElementByPath(const platform::XmlNode& node, const QString& lastStep,
                                      const QString& elementPath, const qint32& index);

bool HasAttributes(const platform::XmlNode& node);

// The text of the element found by the short path (see XmlNodePathEx), or the value of the
// attribute named after "@" on the element found by the part before it ("@name" alone reads
// the node's own attribute). "" when nothing is found.
QString GetAttributeValue(const platform::XmlNode& node, const QString& path, const qint32& index);

// The text of the index-th node the XPath expression selects, when it is an element; else "".
QString GetSelectedNodeText(const platform::XmlNode& node, const QString& xpath, const qint32& index);

// 1 + the number of earlier sibling elements of the same name, for the nearest of node and
// its ancestors whose qualified name is the given one; 1 when there is none.
qint32 GetAncestorPosition(const QString& name, const platform::XmlNode& node);

} // namespace kvx::xmldoc

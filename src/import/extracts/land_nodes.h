#pragma once
// Node look-ups every land reader makes: by local name (the namespace prefix ignored, names
// compared exactly), always relative to the object's own node.

#include "platform/xml.h"

#include <QList>
#include <QString>

#include <initializer_list>

namespace kvx::import_extracts {

// The first child element of that local name, or null.
platform::XmlNode childByLocalName(const platform::XmlNode& node, const QString& name);
// The text of the attribute of that local name; empty when absent.
QString attributeText(const platform::XmlNode& node, const char* name);
// The text of the element the child steps lead to; empty when a step is missing.
QString pathText(platform::XmlNode node, std::initializer_list<const char*> path);
// The first element below the node of that local name, in document order; null for none.
platform::XmlNode firstDescendantByLocalName(const platform::XmlNode& node, const QString& name);
// A spatial description's element: "Entity_Spatial" or "EntitySpatial", with `lowerCaseToo`
// also "entity_spatial".
bool isSpatialName(const QString& name, bool lowerCaseToo = false);
// The first child element of a spatial name, or null.
platform::XmlNode firstSpatialChild(const platform::XmlNode& node, bool lowerCaseToo = false);
// "(" + number + ")" of a lower-case contour after the text of its first "number_pp"; empty
// when it holds none.
QString numberPpSuffix(const platform::XmlNode& contour);
// Every element below the node of that local name, in document order ("//name").
QList<platform::XmlNode> descendantsByLocalName(const platform::XmlNode& node, const QString& name);

} // namespace kvx::import_extracts

#pragma once
// The XML helpers of the migration's steps that rename and rebuild stored elements.

#include "platform/xml.h"

#include <QString>

namespace kvx::project {

// The first child element of that local name; null when none.
platform::XmlNode childElement(const platform::XmlNode& parent, const QString& localName);
// The qualified name for a new element that stands in for `like`: its prefix kept.
QString sameKindName(const platform::XmlNode& like, const QString& localName);

} // namespace kvx::project

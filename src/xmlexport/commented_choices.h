#pragma once
// The published schemas that keep a choice commented out: TP_v03.xsd (the root's objects, the
// packages, a flat of an apartment house, "PositionInObject", a client, a person's SNILS
// against address and document) and STD_TP.xsd (the root's objects, the building's package,
// the construction's contractor) require every alternative at once, which no document can
// meet. A validity error that comes from such a choice is the schema's own, not the
// document's.

#include "platform/xml.h"

#include <QString>

namespace kvx::xmlexport {

// Whether `error`, found checking `document` against the schema file `schemaFileName`
// ("TP_v03.xsd"), comes from a commented choice: the element it names holds the children of
// exactly one alternative, and every element the schema expects belongs to another
// alternative. An error whose element is not found counts as the document's.
bool isCommentedChoiceError(const platform::XmlDocument& document, const QString& schemaFileName,
                            const platform::XmlError& error);

} // namespace kvx::xmlexport

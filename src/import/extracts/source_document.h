#pragma once
// The extract as the project's first source document: after a successful import, when the
// option `СведДокXML` is ticked, the extract is written into row 1 of `ИДДокументы`.

#include "platform/xml.h"

#include <QString>

namespace kvx::document {
class Document;
}

namespace kvx::import_extracts {

struct ExtractDocumentKind {
    QString code;
    QString name;
};
// The document code and name of an extract by its root, "" for a root with no row.
ExtractDocumentKind extractDocumentKind(const platform::XmlDocument& extract);

// Writes the extract into row 1 of `ИДДокументы` of the first `Исходные` copy, moving the
// rows there down, unless the table already lists it. True when the table changed.
bool AddExtractAsSourceDocument(document::Document& doc, const platform::XmlDocument& extract);

} // namespace kvx::import_extracts

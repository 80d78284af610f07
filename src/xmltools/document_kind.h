#pragma once
// Which of the authority's electronic documents a file holds, told by its characteristic
// elements looked for in a fixed order. A name matches an element by its local name, in any
// namespace and with any prefix, so a default namespace or a prefixed "TP" counts as well.

#include "platform/xml.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace kvx::xmltools {

using XmlDocumentKind = qint16;

namespace kinds {
inline constexpr XmlDocumentKind None = 0;             // none of those below
inline constexpr XmlDocumentKind Request = 1;          // Requests_GZK_Realty
inline constexpr XmlDocumentKind StdTechnicalPlan = 2; // STD_TP, the first two generations
inline constexpr XmlDocumentKind InspectionAct = 3;
inline constexpr XmlDocumentKind TechnicalPlan = 4; // TP whose Version is not "06"
inline constexpr XmlDocumentKind LinearObject = 5;
inline constexpr XmlDocumentKind ConditionalPart = 6;
inline constexpr XmlDocumentKind TechnicalPlan06 = 7;
inline constexpr XmlDocumentKind InspectionAct2 = 8; // an act in the namespace below
inline constexpr XmlDocumentKind Statement = 77;     // StatementGKN
} // namespace kinds

inline const QString InspectionAct2Namespace =
    QStringLiteral("urn://x-artefacts-rosreestr-ru/incoming/inspection/2.0.1");

struct DocumentFacts {
    bool isXml = false; // the bytes parse as XML
    XmlDocumentKind kind = kinds::None;
    QString version;        // "Version" of the TP or STD_TP element that told the kind
    QStringList namespaces; // the namespace URIs the document declares
};

DocumentFacts recogniseDocument(const platform::XmlDocument& document);
// Parsed the safe way in the encoding the bytes declare; bytes that do not parse are no XML.
DocumentFacts recogniseBytes(const QByteArray& bytes);
// A file that is missing, empty or unreadable is no XML.
DocumentFacts recogniseFile(const QString& path);

// What a caption puts before the file's path: "Технический план: ", "Заявление: ",
// "Акт обследования: "; nothing for kind 0, whose file is shown as plain text.
QString kindCaptionPrefix(XmlDocumentKind kind);

} // namespace kvx::xmltools

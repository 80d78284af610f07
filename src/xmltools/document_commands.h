#pragma once
// The document editor's commands on what it shows, as far as they need no window: the check
// against the schema of the document's kind and version, the ZIP package of a document of the
// open project, and the signing, which the signing registers here.

#include "document/document.h"
#include "xmlexport/export_context.h"
#include "xmltools/document_kind.h"

#include <QString>
#include <functional>
#include <optional>

namespace kvx::xmltools {

// The row of the schema choice table that checks a document (xmlexport::SchemaChoiceTable):
// the statement 13, the request 2, STD_TP 1 with Version "02" (else 3), TP 18 with Version
// "06" and 12 with "03", the act 17 in its later form (kind 8, or the document types of
// generation 3 in use) and 9 otherwise; 0 when the program has no schema for the document.
int schemaChoiceOfDocument(const DocumentFacts& facts);

// `ValidateDocument`: checks the text against its schema, every finding into the XML-export
// protocol, and says what came of it as the export does ("Ошибок: ..."). A text that does not
// parse, a kind without a schema or a schema that is nowhere is said in one message.
void checkDocumentText(const QString& text, const QString& filePath);

// The document of the open project a file is: the technical plan's or the act of a copy.
struct ProjectDocument {
    xmlexport::ExportKind kind = xmlexport::ExportKind::Plan;
    int actCopy = 1;
};
std::optional<ProjectDocument> projectDocumentOf(document::Document& project, const QString& path);
// The warning for a file that is none of them, naming the fields that name them.
QString notProjectDocumentText(document::Document& project, const QString& path);
// The packing command of that document, with its dialogue.
void packProjectDocument(document::Document& project, const ProjectDocument& which, const QString& projectPath);

// The signing of one file, as the signing command of the main window signs a file the user
// chooses; unset until the signing is there.
struct DocumentHooks {
    std::function<void(const QString& path)> signFile;
};
DocumentHooks& documentHooks();

} // namespace kvx::xmltools

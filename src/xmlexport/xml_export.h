#pragma once
// The export of the electronic document as the user runs it: the calculated fields brought
// up to date, the document built for its context, written to its file in the chosen
// encoding, its path kept in the project, and the document checked against the schema at
// hand; every finding and every validity error in the XML-export protocol.

#include "document/document.h"
#include "platform/xml.h"
#include "xmlexport/export_context.h"

#include <QString>

#include <optional>

namespace kvx::xmlexport {

// Settings store, section "Settings": the folder the user keeps the schemas in, one folder
// per schema ("<folder>/TP_v06/TP_v06.xsd").
inline const QString SchemaFolderKey = QStringLiteral("XmlSchemaFolder");
// Settings store, section "User": the path of the electronic document written last.
inline const QString LastDocumentKey = QStringLiteral("LastFileXML");

// The schemas the program knows, one row per choice number of the schema analyser: the file
// below the program folder ("KVX" is the product code), its root element and the suffix the
// analyser's caption puts after the root's name. The export, the document editor's check and
// the analyser find their schemas here.
struct SchemaChoice {
    int choice = 0;
    QString path;          // "xmlKVX/TP_v06/TP_v06.xsd"
    QString rootName;      // "TP"
    QString captionSuffix; // " v.06", or empty
};
const QList<SchemaChoice>& SchemaChoiceTable();
// The row of a choice number; nullptr for a number the table lacks.
const SchemaChoice* schemaChoice(int choice);
// Where a row's schema is looked for, in order: the program folder, then the user's schema
// folder when one is set ("<folder>/TP_v06/TP_v06.xsd").
QStringList schemaFileCandidates(const SchemaChoice& row);
// The first of those that exists; empty when none does.
QString findSchemaFile(const SchemaChoice& row);

// The choice number of a context's schema: 18 "TP_v06", 12 "TP_v03", 1 "STD_TP" of version 02
// (else 3), 17 "InspectionAct_v02", 9 "InspectionAct_v01".
int schemaChoiceOf(const ExportContext& context);
// Where the schema analyser keeps the context's schema in the program folder.
QString programSchemaPath(const ExportContext& context);
// The schema file of the context: the program folder's, else the user's schema folder's;
// empty when neither holds it.
QString findSchemaFile(const ExportContext& context);
// The schema of a file, loaded the first time it is asked for in this run; a null schema
// when it does not load (`errors` say why).
platform::XmlSchema loadedSchema(const QString& xsdPath, QList<platform::XmlError>* errors = nullptr);

// The document's file name: the prefix ("МПXMLПрефикс" or "МПXMLАктПрефикс", else "GUOKS"
// and "act"), then "_" and the document's identifier when the name is to be unique
// ("МПГУИД"), else "_" and the project's name; ".xml".
QString documentFileName(document::Document& project, const ExportContext& context, const QString& guid,
                         const QString& projectPath);
// The folder of "МППутьXMLПапка", else "Экспорт" in the program folder.
QString documentFolder(document::Document& project);
// "UTF-8" while "МПXMLКодировка" is checked, else "windows-1251".
QString documentEncoding(document::Document& project);

// A document checked against a schema file: every validity error of the document a finding
// of the XML-export protocol, a schema that does not load a warning there (and no check). The
// errors that come from a choice the published schema keeps commented out (commented_choices.h)
// are listed apart in the protocol, after the findings, and counted by no one.
struct SchemaCheck {
    bool validated = false;
    QList<platform::XmlError> validity;      // the document's
    QList<platform::XmlError> schemaChoices; // the published schema's own
};
SchemaCheck checkAgainstSchema(const platform::XmlDocument& document, const QString& schemaPath);
// A line of the XML-export protocol that names, not counts.
void recordProtocolNote(const QString& text);
// The closing lines of a check: the counts of the XML-export protocol, then the schema's
// verdict (and how many errors came from its commented choices), or that the schema
// `schemaName` was not found.
QString checkSummary(const SchemaCheck& check, const QString& schemaPath, const QString& schemaName);
// Shows a closing text: as information when the protocol holds no finding and nothing listed
// apart (`listedApart`), else with the question that offers the protocol.
void showCheckSummary(const QString& text, bool listedApart = false);

struct ExportOutcome {
    bool written = false;
    QString path;        // the file written, or that could not be
    QString failure;     // why it could not be written
    QString description; // the context, as the protocol names it
    int errors = 0;      // findings and validity errors of the document
    int warnings = 0;
    bool validated = false;
    QString schemaPath; // the schema it was checked against
    int validityErrors = 0;
    QList<platform::XmlError> validity;
    QList<platform::XmlError> schemaChoices; // the published schema's own, not counted
    platform::XmlDocument document;
};

// The whole export of a document of `kind` (for the act, of its copy `actCopy`). The protocol
// is started anew and names the context first. The document is written even when it is not
// valid and even without a schema; its path goes into "XMLПутьКФайлу" (the act's into
// "АктФайлXML" of its copy) and into "User"/"LastFileXML".
ExportOutcome ExportElectronicDocument(document::Document& project, ExportKind kind, int actCopy,
                                       const QString& projectPath);

// What the run knows of a document it wrote: the project as it stood once the document was
// written (a digest of its file text), and the errors its export found.
struct WrittenDocument {
    QByteArray project;
    int errors = 0;
};
QByteArray projectDigest(document::Document& project);
// The record of the document at `path`, written in this run; none for another.
std::optional<WrittenDocument> writtenDocument(const QString& path);
void rememberWrittenDocument(const QString& path, const WrittenDocument& written);

// `экспортXMLvibor`: the export with its dialogue, through the platform's prompts. Without a
// schema at hand the user is asked for the folder of the schemas, once a run for each schema
// (cancelling writes the document unchecked); the closing message gives the counts and offers the protocol.
void экспортXMLvibor(int kind, document::Document& project, const QString& projectPath, int actCopy = 1);

} // namespace kvx::xmlexport

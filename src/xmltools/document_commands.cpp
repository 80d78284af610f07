/*
 * Carries out the document editor's commands: checking a text against its schema, finding which
 * document of the open project a file is, and packing that document. For the check, the text is
 * parsed, its facts choose a row of the schema table, the row leads to a schema file, and the
 * findings go to the protocol before the summary is shown. For packing, projectDocumentOf turns a
 * path into a kind and act copy, packProjectDocument passes these on to the packing command, and
 * notProjectDocumentText words the refusal when there was no match. The hooks object is one shared
 * instance, filled from elsewhere.
 */
#include "xmltools/document_commands.h"

#include "document/section_keys.h"
#include "frame/protocol.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "project/project_fields.h"
#include "xmlexport/xml_export.h"
#include "xmlexport/zip_package.h"

#include <QFileInfo>

namespace kvx::xmltools {

namespace {

// The namespace of the document types the later act (and the plan of generation 3) writes.
const QString Documents7Namespace =
    QStringLiteral("urn://x-artefacts-rosreestr-ru/commons/complex-types/document/7.0.1");

// An empty path equals nothing, so a text not yet saved can't match a project field that is empty
// too.
bool samePath(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    // Canonical paths resolve links and dot segments, but Qt returns an empty string for a file
    // that doesn't exist. Comparing them without this test would make two different missing files
    // equal, so unless both exist the absolute paths are compared as text.
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

} // namespace

// Relies on recogniseDocument filling the version for STD_TP and TP alone. A TP with Version "03"
// arrives as TechnicalPlan and gives 12; one with "05", or with no Version, has the same kind but
// gives 0, which checkDocumentText reports as a kind without a schema.
int schemaChoiceOfDocument(const DocumentFacts& facts)
{
    switch (facts.kind) {
    case kinds::Statement: return 13;
    case kinds::Request: return 2;
    case kinds::StdTechnicalPlan: return facts.version == u"02" ? 1 : 3;
    case kinds::InspectionAct2: return 17;
    case kinds::InspectionAct: return facts.namespaces.contains(Documents7Namespace) ? 17 : 9;
    case kinds::TechnicalPlan06: return 18;
    case kinds::TechnicalPlan: return facts.version == u"03" ? 12 : 0;
    default: return 0;
    }
}

// The three early returns come before the protocol is touched, so a text that can't be checked
// leaves the protocol as it was and is answered with one message.
void checkDocumentText(const QString& text, const QString& filePath)
{
    platform::Prompts& prompts = platform::prompts();
    QList<platform::XmlError> errors;
    const platform::XmlDocument document = platform::XmlDocument::parse(text, &errors);
    if (document.isNull()) {
        // value(0) yields a default error when the list is empty, where indexing would be out of
        // range.
        const platform::XmlError e = errors.value(0);
        prompts.warning(
            QStringLiteral("Текст не является XML-документом (строка %1, позиция %2): ").arg(e.line).arg(e.column)
            + platform::xmlParseErrorReason(e) + QStringLiteral(".\nПроверка по XML-схеме не выполнена."));
        return;
    }
    const DocumentFacts facts = recogniseDocument(document);
    const xmlexport::SchemaChoice* row = xmlexport::schemaChoice(schemaChoiceOfDocument(facts));
    if (!row) {
        prompts.warning(QStringLiteral("Для электронного документа этого вида в программе нет XML-схемы: "
                                       "проверка не выполнена."));
        return;
    }
    const QString schemaPath = xmlexport::findSchemaFile(*row);
    if (schemaPath.isEmpty()) {
        prompts.warning(QStringLiteral("Не найдена XML-схема электронного документа:\n")
                        + xmlexport::schemaFileCandidates(*row).join(u'\n')
                        + QStringLiteral("\nПроверка по XML-схеме не выполнена."));
        return;
    }
    frame::ProtocolKind protocol = frame::ProtocolKind::XmlExport;
    frame::WriteProtocol(true, {}, 0, 0, true, {}, false, false, false, -1, protocol);
    const QString shown = filePath.isEmpty() ? QStringLiteral("новый документ") : filePath;
    // Noted before the check runs, so that the document's name stands ahead of the findings.
    xmlexport::recordProtocolNote(QStringLiteral("Проверка электронного документа ") + shown);
    const xmlexport::SchemaCheck check = xmlexport::checkAgainstSchema(document, schemaPath);
    xmlexport::showCheckSummary(QStringLiteral("Электронный документ проверен\n") + shown + QStringLiteral("\n\n")
                                    + xmlexport::checkSummary(check, schemaPath, platform::Files::baseName(row->path)),
                                !check.schemaChoices.isEmpty());
}

// The plan is compared first: a file named by both the plan's field and an act's field is taken as
// the plan. Among the acts the first matching copy wins.
std::optional<ProjectDocument> projectDocumentOf(document::Document& project, const QString& path)
{
    if (samePath(path, xmlexport::packedDocumentPath(project, xmlexport::ExportKind::Plan)))
        return ProjectDocument{xmlexport::ExportKind::Plan, 1};
    for (int copy : project::ProjectFields(project).presentCopies(document::sections::Act))
        if (samePath(path, xmlexport::packedDocumentPath(project, xmlexport::ExportKind::Act, copy)))
            return ProjectDocument{xmlexport::ExportKind::Act, copy};
    return std::nullopt;
}

QString notProjectDocumentText(document::Document& project, const QString& path)
{
    return QStringLiteral(
               "ZIP-архив создается для электронного документа открытого проекта: файла, указанного в поле \"")
           + xmlexport::fieldCaption(project, QStringLiteral("XMLПутьКФайлу")) + QStringLiteral("\" или \"")
           + xmlexport::fieldCaption(project, QStringLiteral("АктФайлXML"))
           + (path.isEmpty() ? QStringLiteral("\". Текст окна не сохранен в файл.")
                             : QStringLiteral("\". Файл\n") + path + QStringLiteral("\nв них не указан."));
}

// The copy number matters for an act alone; for the plan it is ignored.
void packProjectDocument(document::Document& project, const ProjectDocument& which, const QString& projectPath)
{
    if (which.kind == xmlexport::ExportKind::Act)
        xmlexport::АрхивироватьXMLАкт(project, projectPath, which.actCopy);
    else
        xmlexport::АрхивироватьXML(project, projectPath);
}

// The static is built on the first call, and later calls return the same object, so a handler set
// once is seen by later callers. signFile starts empty, and calling an empty std::function throws,
// so test it first.
DocumentHooks& documentHooks()
{
    static DocumentHooks hooks;
    return hooks;
}

} // namespace kvx::xmltools

/*
 * Turns a technical plan's XML bytes into the open project, or leaves that project as it was and
 * tells the user why. Control narrows from the path, through the size and read checks, to the
 * overload that works on bytes, which parses, recognises, builds, reads and only then adopts.
 * Until the adoption everything happens on a separate document, so each earlier exit goes through
 * one refusal helper. Values that found no place are written to a protocol before the adoption,
 * and the closing message depends on their count and on whether that write succeeded.
 */
#include "xmlexport/plan_xml_open.h"

#include "definitions/definition_store.h"
#include "frame/protocol.h"
#include "frame/text_normalisation.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "project/new_project.h"
#include "project/project_file.h"
#include "xmldoc/findings.h"
#include "xmlexport/document_import.h"

namespace kvx::xmlexport {

using platform::Files;
using xmldoc::quoted;

namespace {

// The name a new project file gets: the object's cadastral number with its colons made
// underscores, else the document's base name; no character a file name may not hold.
QString projectNameOf(const PlanReading& reading, const QString& path)
{
    // The cadastral number "65:01:0000001:123" becomes "65_01_0000001_123"; replacing the colons
    // here keeps its parts apart, since the loop below would delete them and run the digits
    // together.
    QString name = reading.cadastralNumber.isEmpty() ? Files::baseName(path)
                                                     : QString(reading.cadastralNumber).replace(u':', u'_');
    for (QChar c : {u'/', u'\\', u':', u'*', u'?', u'"', u'<', u'>', u'|'})
        name.remove(c);
    // Trimmed after the removal, because a deleted character can leave a space at either end; a
    // name made only of such characters ends up empty and takes the fixed fallback.
    name = frame::trimSpaces(name);
    return name.isEmpty() ? QStringLiteral("План") : name;
}

// The protocol beside the document: a heading, the program's line, then one line per value.
bool writeProtocol(const QString& protocolPath, const QString& documentPath, const QList<NotCarried>& lines)
{
    QStringList text{QStringLiteral("Сведения электронного документа ") + quoted(documentPath)
                         + QStringLiteral(", не перенесенные в проект при открытии:"),
                     frame::ProtocolProgramLine(), QString()};
    int n = 0;
    for (const NotCarried& l : lines)
        text << QString::number(++n) + QStringLiteral(". ") + l.path + QStringLiteral(": ") + quoted(l.value)
                    + QStringLiteral(" - ") + l.reason + u'.';
    return Files().writeTextLines(protocolPath, text, {}, nullptr, platform::FileAccess::OwnerOnly);
}

// A refusal: the status and the message, nothing else changed.
PlanOpenOutcome refused(const QString& message)
{
    // The outcome starts from its defaults, so `opened` is false and only the refusal text is
    // filled in.
    PlanOpenOutcome out;
    out.refusal = message;
    project::showProjectStatus(QStringLiteral("Файл не открыт."));
    platform::prompts().warning(message);
    return out;
}

QString tooLarge(const QString& path)
{
    // `arg` binds to the literal alone, not to the joined string, so a "%1" inside the path stays
    // untouched. The limit prints as 64.
    return QStringLiteral("Файл ") + path
           + QStringLiteral(" слишком велик для электронного документа технического плана (более %1 МБ).")
                 .arg(MaxPlanDocumentBytes / (1024 * 1024));
}

} // namespace

PlanOpenOutcome OpenTechnicalPlanXml(document::Document& doc, const QString& path)
{
    project::showProjectStatus(QStringLiteral("Открытие файла: ") + path);
    const Files files;
    if (!files.fileExists(path))
        return refused(QStringLiteral("Файл не существует. ") + path);
    // An unknown size counts as 0 and passes here; the overload on bytes checks the real length
    // again. A file of exactly the limit is accepted.
    if (files.fileSize(path).value_or(0) > MaxPlanDocumentBytes)
        return refused(tooLarge(path));
    const std::optional<QByteArray> bytes = files.readBytes(path);
    if (!bytes)
        return refused(QStringLiteral("Возникла ошибка при открытии файла ") + path
                       + QStringLiteral(". Файл не был открыт."));
    return OpenTechnicalPlanXml(doc, *bytes, path);
}

PlanOpenOutcome OpenTechnicalPlanXml(document::Document& doc, const QByteArray& bytes, const QString& path)
{
    platform::Prompts& prompts = platform::prompts();
    PlanOpenOutcome out;
    auto refuse = [](const QString& message) { return refused(message); };
    if (bytes.size() > MaxPlanDocumentBytes)
        return refuse(tooLarge(path));
    QList<platform::XmlError> errors;
    platform::XmlDocument xml = platform::XmlDocument::parseBytes(bytes, &errors);
    // `value(0)` yields a default error when the parser listed none, so the message can be built
    // either way.
    if (xml.isNull())
        return refuse(QStringLiteral("Файл ") + path + QStringLiteral(" не является XML-документом: ")
                      + platform::xmlParseErrorText(errors.value(0)) + QStringLiteral(". Файл не был открыт."));
    const PlanDocumentKind kind = recognisePlanDocument(xml);
    // Version 0 marks a document that was not recognised, and `kind.refusal` then holds the
    // reason.
    if (kind.schemaVersion == 0)
        return refuse(kind.refusal + QStringLiteral("\n") + path);

    // The new project is made apart, on definitions of the document's version.
    definitions::DefinitionStore defs = doc.definitions();
    // `made` works on `defs`, a copy of the open project's definitions, so building for another
    // schema version leaves `doc` alone. `defs` is declared first and therefore outlives it.
    document::Document made(defs);
    // The project must be built for the document's version before the reading, which fills it.
    project::BuildNewProject(made, kind.schemaVersion);
    const PlanReading reading = ReadPlanDocument(made, xml, kind.schemaVersion, path);
    xml = {}; // freed while the reading has its nodes still near, not after the adoption
    out.projectName = projectNameOf(reading, path);
    out.notCarried = int(reading.notCarried.size());
    bool protocolWritten = false;
    if (out.notCarried > 0) {
        out.protocolPath = Files::join(Files::parentFolder(path), OpenProtocolFileName);
        protocolWritten = writeProtocol(out.protocolPath, path, reading.notCarried);
    }

    // The point where `doc` is replaced; every check that can refuse the document itself lies
    // above.
    out.opened = project::AdoptProject(doc, made, out.projectName).opened;
    if (!out.opened)
        return refuse(QStringLiteral("Возникла ошибка при открытии файла ") + path
                      + QStringLiteral(". Файл не был открыт."));
    project::showProjectStatus(QStringLiteral("Файл успешно открыт."));
    QString text = QStringLiteral("Технический план открыт из XML-файла\n") + path
                   + QStringLiteral("\n\nПроект еще не сохранен в файл: при сохранении программа спросит его имя.");
    if (out.notCarried == 0) {
        prompts.information(text);
        return out;
    }
    text += QStringLiteral("\n\nНе перенесено в проект сведений документа: %1.").arg(out.notCarried);
    // The path is set even when the write failed, so the warning can name the file that is not
    // there, and no offer to open it is made.
    if (!protocolWritten) {
        prompts.warning(text + QStringLiteral("\nПротокол ") + out.protocolPath + QStringLiteral(" не записан."));
        return out;
    }
    if (prompts.question(text + QStringLiteral(" Они перечислены в протоколе\n") + out.protocolPath
                             + QStringLiteral("\n\nОткрыть протокол?"),
                         platform::MessageButtons::YesNo, platform::Answer::Yes)
        == platform::Answer::Yes)
        frame::OpenProtocolFile(out.protocolPath);
    return out;
}

void OpenTechnicalPlanXml(const QString& path)
{
    // The outcome is dropped, as the user has already been told the result through the prompts.
    OpenTechnicalPlanXml(document::document(), path);
}

} // namespace kvx::xmlexport

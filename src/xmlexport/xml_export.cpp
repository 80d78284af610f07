#include "xmlexport/xml_export.h"

#include "definitions/definition_store.h"
#include "project/migration_fields.h"
#include "project/xml_parameters.h"
#include "frame/names.h"
#include "frame/protocol.h"
#include "frame/text_normalisation.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/text_codec.h"
#include "xmlexport/document_export.h"
#include "xmldoc/findings.h"

#include <QHash>
#include <QSet>
#include <QUuid>

namespace kvx::xmlexport {

using namespace xmldoc;

using platform::Files;
using platform::XmlError;
using platform::XmlSchema;

namespace {

QString userSchemaFolder()
{
    return platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("Settings"), SchemaFolderKey);
}

// A line of the protocol that names, not counts.
void recordNote(const QString& text)
{
    Files().appendBytes(frame::ProtocolFilePath(frame::ProtocolKind::XmlExport),
                        platform::TextCodec::encode(text + QStringLiteral("\r\n")));
}

QString validityText(const QString& schema, const XmlError& e)
{
    QString text = QStringLiteral("Электронный документ не соответствует XML-схеме ") + quoted(schema);
    if (!e.path.isEmpty())
        text += QStringLiteral(": элемент ") + e.path;
    return text + QStringLiteral(": ") + e.message;
}

} // namespace

QString programSchemaPath(const ExportContext& context)
{
    const QString xml = QStringLiteral("xml") + frame::ProductShortCode;
    QString relative;
    if (context.schemaName == u"STD_TP")
        relative = (context.schemaVersion == 2 ? QStringLiteral("xml02") + frame::ProductShortCode : xml) +
                   QStringLiteral("/STD_TP.xsd");
    else if (context.kind == ExportKind::Act)
        relative = xml + u'/' + context.schemaName + QStringLiteral("/InspectionAct/") + context.schemaName +
                   QStringLiteral(".xsd");
    else
        relative = xml + u'/' + context.schemaName + u'/' + context.schemaName + QStringLiteral(".xsd");
    return Files::join(platform::ProgramFolder::path(), relative);
}

QString findSchemaFile(const ExportContext& context)
{
    const Files files;
    const QString inProgram = programSchemaPath(context);
    if (files.fileExists(inProgram))
        return inProgram;
    const QString folder = userSchemaFolder();
    if (folder.isEmpty())
        return {};
    const QString inFolder =
        Files::join(Files::join(folder, context.schemaName), context.schemaName + QStringLiteral(".xsd"));
    return files.fileExists(inFolder) ? inFolder : QString();
}

XmlSchema loadedSchema(const QString& xsdPath, QList<XmlError>* errors)
{
    struct Loaded {
        XmlSchema schema;
        QList<XmlError> errors;
    };
    static QHash<QString, Loaded> cache;
    auto it = cache.find(xsdPath);
    if (it == cache.end()) {
        Loaded l;
        l.schema = XmlSchema::load(xsdPath, &l.errors);
        it = cache.insert(xsdPath, l);
    }
    if (errors)
        *errors = it->errors;
    return it->schema;
}

QString documentFileName(document::Document& project, const ExportContext& context, const QString& guid,
                         const QString& projectPath)
{
    const project::XmlFileParameters p = project::readXmlFileParameters(project);
    const bool act = context.kind == ExportKind::Act;
    QString prefix = act ? p.XmlActFilePrefix : p.XmlFilePrefix;
    if (prefix.isEmpty())
        prefix = act ? QStringLiteral("act") : QStringLiteral("GUOKS");
    QString name = prefix;
    const QString project_ = Files::baseName(projectPath);
    if (p.XmlUniqueName || project_.isEmpty())
        name += u'_' + (guid.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() : guid);
    else
        name += u'_' + project_;
    // A name the file system would take apart or refuse is written without the offending characters.
    for (QChar c : {u'/', u'\\', u':', u'*', u'?', u'"', u'<', u'>', u'|'})
        name.remove(c);
    return name + QStringLiteral(".xml");
}

QString documentFolder(document::Document& project)
{
    project::ProjectFields f(project);
    const QString folder = frame::trimSpaces(f.raw(QStringLiteral("МППутьXMLПапка")));
    if (!folder.isEmpty())
        return Files::fromStoredPath(folder);
    return Files::join(platform::ProgramFolder::path(), QStringLiteral("Экспорт"));
}

QString documentEncoding(document::Document& project)
{
    project::ProjectFields f(project);
    const int row = project.definitions().НомерЗакладки(QStringLiteral("МПXMLКодировка"));
    return row < 0 || f.checked(QStringLiteral("МПXMLКодировка")) ? QStringLiteral("UTF-8")
                                                                  : QStringLiteral("windows-1251");
}

ExportOutcome ExportElectronicDocument(document::Document& project, ExportKind kind, int actCopy,
                                       const QString& projectPath)
{
    runCalculatedFieldsHook(project);
    const ExportContext context = exportContext(project, kind, actCopy);
    ExportOutcome o;
    o.description = context.description();

    frame::ProtocolKind protocol = frame::ProtocolKind::XmlExport;
    frame::WriteProtocol(true, {}, 0, 0, true, {}, false, false, false, -1, protocol);
    recordNote(o.description);

    const BuiltDocument built = BuildElectronicDocument(project, context);
    o.document = built.xml;
    const QByteArray bytes = built.xml.toBytes(documentEncoding(project));

    const QString folder = documentFolder(project);
    o.path = Files::join(folder, documentFileName(project, context, built.guid, projectPath));
    const Files files;
    if (bytes.isEmpty()) {
        o.failure = QStringLiteral("электронный документ не сформирован");
    } else if (!files.createFolder(folder)) {
        o.failure = Files::writeFailureText(o.path, QFileDevice::OpenError);
    } else {
        o.written = files.writeBytesAtomically(o.path, bytes, {}, &o.failure, platform::FileAccess::OwnerOnly);
    }
    if (o.written) {
        project::ProjectFields f(project);
        const QString field = kind == ExportKind::Act ? QStringLiteral("АктФайлXML") : QStringLiteral("XMLПутьКФайлу");
        const int copy = kind == ExportKind::Act ? actCopy : 1;
        if (f.raw(field, copy) != o.path) {
            f.write(field, copy, o.path);
            project.setModified(true);
        }
    }

    o.schemaPath = findSchemaFile(context);
    if (!o.schemaPath.isEmpty() && !built.xml.isNull()) {
        QList<XmlError> loadErrors;
        const XmlSchema schema = loadedSchema(o.schemaPath, &loadErrors);
        const QString schemaName = Files::fileName(o.schemaPath);
        if (schema.isNull()) {
            recordFinding(QStringLiteral("Возможно, электронный документ не соответствует XML-схеме: схема ") +
                              quoted(o.schemaPath) + QStringLiteral(" не загружена (") +
                              loadErrors.value(0).message + QStringLiteral("), проверка не выполнена"),
                          true);
        } else {
            o.validated = true;
            o.validity = schema.validate(built.xml);
            o.validityErrors = int(o.validity.size());
            for (const XmlError& e : o.validity)
                recordFinding(validityText(schemaName, e), false);
        }
    } else if (o.schemaPath.isEmpty()) {
        recordNote(QStringLiteral("Проверка по XML-схеме не выполнена: схема ") + context.schemaName +
                   QStringLiteral(" не найдена."));
    }
    const frame::ErrorWarningCounters c = frame::ProtocolCounters(frame::ProtocolKind::XmlExport);
    o.errors = c.errors;
    o.warnings = c.warnings;
    return o;
}

void экспортXMLvibor(int kind, document::Document& project, const QString& projectPath, int actCopy)
{
    platform::Prompts& prompts = platform::prompts();
    const ExportKind k = kind == 1 ? ExportKind::Act : ExportKind::Plan;
    if (k == ExportKind::Act) {
        project::ProjectFields f(project);
        if (!f.presentCopies(QStringLiteral("Акт")).contains(actCopy)) {
            prompts.warning(QStringLiteral("В проекте нет раздела \"Акт\": акт обследования не выгружен."));
            return;
        }
    }
    const ExportContext context = exportContext(project, k, actCopy);
    static QSet<QString> askedFor;  // the schemas the user was asked the folder of in this run
    if (findSchemaFile(context).isEmpty() && !askedFor.contains(context.schemaName)) {
        askedFor.insert(context.schemaName);
        // The folder the user keeps the schemas in, asked once a run when the schema is nowhere.
        const std::optional<QString> folder = prompts.folder(
            QStringLiteral("Папка XML-схем (в ней папка ") + context.schemaName + QStringLiteral(" со схемой ") +
                context.schemaName + QStringLiteral(".xsd)"),
            userSchemaFolder());
        if (folder && !folder->isEmpty())
            platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), SchemaFolderKey, *folder);
    }
    const ExportOutcome o = ExportElectronicDocument(project, k, actCopy, projectPath);
    const QString what = k == ExportKind::Act ? QStringLiteral("Электронный документ акта обследования")
                                              : QStringLiteral("Электронный документ технического плана");
    if (!o.written) {
        prompts.error(what + QStringLiteral(" не сохранен в файл\n") + o.path + QStringLiteral("\n") + o.failure);
        return;
    }
    QString text = what + QStringLiteral(" сохранен в файл\n") + o.path + QStringLiteral("\n\n") +
                   QStringLiteral("Ошибок: %1, предупреждений: %2.").arg(o.errors).arg(o.warnings);
    if (o.validated)
        text += QStringLiteral("\nПроверка по XML-схеме ") + Files::fileName(o.schemaPath) +
                (o.validityErrors == 0 ? QStringLiteral(": документ соответствует схеме.")
                                       : QStringLiteral(": несоответствий схеме - %1.").arg(o.validityErrors));
    else
        text += QStringLiteral("\nДокумент не проверен по XML-схеме: схема ") + context.schemaName +
                QStringLiteral(" не найдена.");
    if (o.errors + o.warnings == 0) {
        prompts.information(text);
        return;
    }
    const platform::Answer a = prompts.question(text + QStringLiteral("\n\nОткрыть протокол?"),
                                                platform::MessageButtons::YesNo, platform::Answer::Yes);
    if (a == platform::Answer::Yes)
        platform::Desktop::openDocument(frame::ProtocolFilePath(frame::ProtocolKind::XmlExport));
}

} // namespace kvx::xmlexport

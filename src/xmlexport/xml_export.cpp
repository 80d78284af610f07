/*
 * Turns a project into an electronic document on disk and a verdict on it. The dialogue looks for
 * a schema and may ask for its folder, then hands over to the export, which starts the protocol,
 * builds the XML in memory, writes it, stores its path in the project, and validates the tree in
 * memory, not the written file. The protocol's counters are shared by these steps, so totals are
 * read after the last check. Loaded schemas and records of written documents live in static tables
 * until the program ends.
 */
#include "xmlexport/xml_export.h"

#include "calculated-fields/calculated_fields.h"
#include "definitions/definition_store.h"
#include "document/section_keys.h"
#include "frame/names.h"
#include "frame/protocol.h"
#include "frame/text_normalisation.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/text_codec.h"
#include "project/project_fields.h"
#include "project/project_file.h"
#include "project/xml_parameters.h"
#include "xmldoc/findings.h"
#include "xmlexport/commented_choices.h"
#include "xmlexport/document_export.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUuid>

namespace kvx::xmlexport {

using namespace xmldoc;

using platform::Files;
using platform::XmlError;
using platform::XmlSchema;

namespace {

// Read from the settings on each call, so a folder the dialogue has just saved is already seen by
// the export that follows it.
QString userSchemaFolder()
{
    return platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("Settings"), SchemaFolderKey);
}

QString validityText(const QString& schema, const XmlError& e)
{
    QString text = QStringLiteral("Электронный документ не соответствует XML-схеме ") + quoted(schema);
    // An error without a path goes straight from the schema's name to the message.
    if (!e.path.isEmpty())
        text += QStringLiteral(": элемент ") + e.path;
    return text + QStringLiteral(": ") + e.message;
}

} // namespace

// Built on first use and constant afterwards, which keeps the row pointers given out by
// schemaChoice valid for the whole run. Rows are found by their number, not by position: 13 stands
// last, after 18.
const QList<SchemaChoice>& SchemaChoiceTable()
{
    static const QList<SchemaChoice> table = [] {
        const QString xml = QStringLiteral("xml") + frame::ProductShortCode;
        return QList<SchemaChoice>{
            {1, QStringLiteral("xml02") + frame::ProductShortCode + QStringLiteral("/STD_TP.xsd"),
             QStringLiteral("STD_TP"), QStringLiteral(" v.02")},
            {2, QStringLiteral("Заявление/Requests_GZK_Realty.xsd"), QStringLiteral("Requests_GZK_Realty"), {}},
            {3, xml + QStringLiteral("/STD_TP.xsd"), QStringLiteral("STD_TP"), QStringLiteral(" v.01")},
            {9, xml + QStringLiteral("/InspectionAct_v01/InspectionAct/InspectionAct_v01.xsd"),
             QStringLiteral("InspectionAct"), QStringLiteral(" v.01")},
            {12, xml + QStringLiteral("/TP_v03/TP_v03.xsd"), QStringLiteral("TP"), QStringLiteral(" v.03")},
            {17, xml + QStringLiteral("/InspectionAct_v02/InspectionAct/InspectionAct_v02.xsd"),
             QStringLiteral("InspectionAct"), QStringLiteral(" v.02")},
            {18, xml + QStringLiteral("/TP_v06/TP_v06.xsd"), QStringLiteral("TP"), QStringLiteral(" v.06")},
            {13, QStringLiteral("Заявление/2015/StatementGKN/StatementGKN_v01.xsd"), QStringLiteral("StatementGKN"),
             QStringLiteral(" v.01")},
        };
    }();
    return table;
}

const SchemaChoice* schemaChoice(int choice)
{
    for (const SchemaChoice& row : SchemaChoiceTable())
        if (row.choice == choice)
            return &row;
    return nullptr;
}

// The program folder's path comes first and is present even without a user folder;
// programSchemaPath relies on that when it takes the first entry. The user's folder ignores the
// row's own subfolders: ".../InspectionAct_v02/InspectionAct/InspectionAct_v02.xsd" is looked for
// there as "<folder>/InspectionAct_v02/InspectionAct_v02.xsd".
QStringList schemaFileCandidates(const SchemaChoice& row)
{
    QStringList paths{Files::join(platform::ProgramFolder::path(), row.path)};
    const QString folder = userSchemaFolder();
    if (!folder.isEmpty())
        paths << Files::join(Files::join(folder, Files::baseName(row.path)), Files::fileName(row.path));
    return paths;
}

// Existence alone decides here. Whether the schema can be loaded comes out later, in loadedSchema.
QString findSchemaFile(const SchemaChoice& row)
{
    const Files files;
    for (const QString& path : schemaFileCandidates(row))
        if (files.fileExists(path))
            return path;
    return {};
}

// Any name not tested here ends at 18, so the result is a number the table holds. The callers
// dereference schemaChoice of it without a null test; a new number returned here needs its row in
// the table first.
int schemaChoiceOf(const ExportContext& context)
{
    if (context.schemaName == u"STD_TP")
        return context.schemaVersion == 2 ? 1 : 3;
    if (context.schemaName == u"InspectionAct_v01")
        return 9;
    if (context.schemaName == u"InspectionAct_v02")
        return 17;
    return context.schemaName == u"TP_v03" ? 12 : 18;
}

// Gives the path whether or not a file lies there.
QString programSchemaPath(const ExportContext& context)
{
    return schemaFileCandidates(*schemaChoice(schemaChoiceOf(context))).first();
}

QString findSchemaFile(const ExportContext& context)
{
    return findSchemaFile(*schemaChoice(schemaChoiceOf(context)));
}

XmlSchema loadedSchema(const QString& xsdPath, QList<XmlError>* errors)
{
    struct Loaded {
        XmlSchema schema;
        QList<XmlError> errors;
    };
    // A failed load is kept too: its null schema and its errors are returned again without another
    // attempt, so a file replaced on disk is not read again in this run. The key is the path as
    // spelled.
    static QHash<QString, Loaded> cache;
    auto it = cache.find(xsdPath);
    if (it == cache.end()) {
        Loaded l;
        l.schema = XmlSchema::load(xsdPath, &l.errors);
        it = cache.insert(xsdPath, l);
    }
    // The caller's list is replaced, not added to, and a later call gets the errors of the first
    // load.
    if (errors)
        *errors = it->errors;
    return it->schema;
}

// With no prefix set, a plan of the project file "House" becomes "GUOKS_House.xml", and an act
// "act_House.xml". With unique names the part after the underscore is the identifier, in place of
// "House".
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
    // A project without a path has no name to give, so it takes the identifier as well; otherwise
    // such projects would all share "GUOKS_.xml". When the document brings no identifier, a fresh
    // one is made in upper case without braces.
    if (p.XmlUniqueName || project_.isEmpty())
        name += u'_' + (guid.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() : guid);
    else
        name += u'_' + project_;
    // A name the file system would take apart or refuse is written without the offending characters.
    for (QChar c : {u'/', u'\\', u':', u'*', u'?', u'"', u'<', u'>', u'|'})
        name.remove(c);
    // The characters are dropped, not replaced: a prefix "a/b" gives "ab", so a prefix cannot lead
    // into a subfolder.
    return name + QStringLiteral(".xml");
}

// A field of spaces counts as empty. The folder is only named here; the export creates it before
// writing.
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
    // Definitions that lack the field give UTF-8, and the test for that comes before the box is
    // read.
    return row < 0 || f.checked(QStringLiteral("МПXMLКодировка")) ? QStringLiteral("UTF-8")
                                                                  : QStringLiteral("windows-1251");
}

// Appends to the protocol file directly, past the counters. It belongs after the protocol is
// started, since starting it begins the file anew.
void recordProtocolNote(const QString& text)
{
    Files().appendBytes(frame::ProtocolFilePath(frame::ProtocolKind::XmlExport),
                        platform::TextCodec::encode(text + QStringLiteral("\r\n")));
}

SchemaCheck checkAgainstSchema(const platform::XmlDocument& document, const QString& schemaPath)
{
    SchemaCheck check;
    QList<XmlError> loadErrors;
    const XmlSchema schema = loadedSchema(schemaPath, &loadErrors);
    if (schema.isNull()) {
        // The last argument makes this a warning; the validity errors below pass false and count
        // as errors. Taking value(0) of an empty error list yields an empty message instead of
        // reading past the end.
        recordFinding(QStringLiteral("Возможно, электронный документ не соответствует XML-схеме: схема ")
                          + quoted(schemaPath) + QStringLiteral(" не загружена (") + loadErrors.value(0).message
                          + QStringLiteral("), проверка не выполнена"),
                      true);
        return check;
    }
    // Means that the check ran, not that the document is valid; an invalid document has this set
    // and a filled validity list.
    check.validated = true;
    const QString schemaName = Files::fileName(schemaPath);
    for (const XmlError& e : schema.validate(document)) {
        // Sorted out before recordFinding, which would count the error. Of five errors with two
        // from commented choices, three enter validity and the counters, and two are only listed
        // below.
        if (isCommentedChoiceError(document, schemaName, e)) {
            check.schemaChoices << e;
            continue;
        }
        check.validity << e;
        recordFinding(validityText(schemaName, e), false);
    }
    if (!check.schemaChoices.isEmpty()) {
        recordProtocolNote(
            QStringLiteral("Не считаются ошибками документа несоответствия самой опубликованной XML-схеме ")
            + quoted(schemaName)
            + QStringLiteral(": выбор, закомментированный в ней, требует все варианты сразу (%1):")
                  .arg(check.schemaChoices.size()));
        for (const XmlError& e : check.schemaChoices)
            recordProtocolNote(QStringLiteral("    элемент ") + e.path + QStringLiteral(": ") + e.message);
    }
    return check;
}

QString checkSummary(const SchemaCheck& check, const QString& schemaPath, const QString& schemaName)
{
    // These totals cover the whole protocol, not this check alone: two findings from building and
    // three validity errors read as five errors here, while the schema line below says three.
    const frame::ErrorWarningCounters c = frame::ProtocolCounters(frame::ProtocolKind::XmlExport);
    QString text = QStringLiteral("Ошибок: %1, предупреждений: %2.").arg(c.errors).arg(c.warnings);
    if (check.validated) {
        text +=
            QStringLiteral("\nПроверка по XML-схеме ") + Files::fileName(schemaPath)
            + (check.validity.isEmpty() ? QStringLiteral(": документ соответствует схеме.")
                                        : QStringLiteral(": несоответствий схеме - %1.").arg(check.validity.size()));
        if (!check.schemaChoices.isEmpty())
            text += QStringLiteral("\nНе считаются ошибками несоответствия самой опубликованной схеме (выбор, "
                                   "закомментированный в ней) - %1, они перечислены в протоколе отдельно.")
                        .arg(check.schemaChoices.size());
    } else
        text +=
            QStringLiteral("\nДокумент не проверен по XML-схеме: схема ") + schemaName + QStringLiteral(" не найдена.");
    return text;
}

void showCheckSummary(const QString& text, bool listedApart)
{
    platform::Prompts& prompts = platform::prompts();
    const frame::ErrorWarningCounters c = frame::ProtocolCounters(frame::ProtocolKind::XmlExport);
    // Errors from commented choices leave both counters at zero, so without the flag a protocol
    // that lists only those would never be offered.
    if (c.errors + c.warnings == 0 && !listedApart) {
        prompts.information(text);
        return;
    }
    const platform::Answer a = prompts.question(text + QStringLiteral("\n\nОткрыть протокол?"),
                                                platform::MessageButtons::YesNo, platform::Answer::Yes);
    if (a == platform::Answer::Yes)
        frame::OpenProtocolFile(frame::ProtocolFilePath(frame::ProtocolKind::XmlExport));
}

ExportOutcome ExportElectronicDocument(document::Document& project, ExportKind kind, int actCopy,
                                       const QString& projectPath)
{
    // The calculated fields are read by the writer: brought up to date first.
    calculated_fields::ComputeAllCalculatedFields(project);
    const ExportContext context = exportContext(project, kind, actCopy);
    ExportOutcome o;
    o.description = context.description();

    frame::ProtocolKind protocol = frame::ProtocolKind::XmlExport;
    // The act's protocol is the plan's file, headed with what it checks.
    frame::WriteProtocol(true, {}, 0, 0, true,
                         kind == ExportKind::Act ? QStringLiteral("акта обследования") : QString(), false, false, false,
                         -1, protocol);
    recordProtocolNote(o.description);

    // The identifier comes back with the document and goes into the file name, so the two agree
    // when names are unique.
    const BuiltDocument built = BuildElectronicDocument(project, context);
    o.document = built.xml;
    // An element a line: a text editor lays out one long line of megabytes very slowly.
    const QByteArray bytes = built.xml.toBytes(documentEncoding(project), platform::XmlDocument::Layout::Indented);

    const QString folder = documentFolder(project);
    // Set before anything can fail, so the failure message can name the intended file.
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
        // The document editor offers the document written last.
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("User"), LastDocumentKey, o.path);
        project::ProjectFields f(project);
        const QString field = kind == ExportKind::Act ? QStringLiteral("АктФайлXML") : QStringLiteral("XMLПутьКФайлу");
        const int copy = kind == ExportKind::Act ? actCopy : 1;
        // Exporting again to the same path leaves the project unmodified; only a changed path
        // marks it as needing a save.
        if (f.raw(field, copy) != o.path) {
            f.write(field, copy, o.path);
            project.setModified(true);
        }
    }

    // Done even when writing failed, because the check needs only the tree in memory. A null
    // document with a schema at hand enters neither branch: it is not checked and no note is
    // written.
    o.schemaPath = findSchemaFile(context);
    if (!o.schemaPath.isEmpty() && !built.xml.isNull()) {
        const SchemaCheck check = checkAgainstSchema(built.xml, o.schemaPath);
        o.validated = check.validated;
        o.validity = check.validity;
        o.schemaChoices = check.schemaChoices;
        o.validityErrors = int(o.validity.size());
    } else if (o.schemaPath.isEmpty()) {
        recordProtocolNote(QStringLiteral("Проверка по XML-схеме не выполнена: схема ") + context.schemaName
                           + QStringLiteral(" не найдена."));
    }
    // Read after the check, which adds its own errors and warnings.
    const frame::ErrorWarningCounters c = frame::ProtocolCounters(frame::ProtocolKind::XmlExport);
    o.errors = c.errors;
    o.warnings = c.warnings;
    // The digest is taken after the path was put into the project. Taken earlier, it would miss
    // that change and no longer match the project as the export leaves it.
    if (o.written)
        rememberWrittenDocument(o.path, WrittenDocument{projectDigest(project), o.errors});
    return o;
}

namespace {

QHash<QString, WrittenDocument>& writtenDocuments()
{
    static QHash<QString, WrittenDocument> written;
    return written;
}

// Relative and absolute spellings of a path meet in one entry. Symbolic links are not followed,
// and the file need not exist.
QString documentKey(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

// Writes out the whole project on each call, so its cost grows with the project. Equal digests
// mean equal file text, whatever the modified flag says.
QByteArray projectDigest(document::Document& project)
{
    return QCryptographicHash::hash(project::writeProject(project, project::programTables()),
                                    QCryptographicHash::Sha256);
}

// Answers from memory without looking at the disk, so a record outlives the deletion of its file.
std::optional<WrittenDocument> writtenDocument(const QString& path)
{
    const auto it = writtenDocuments().constFind(documentKey(path));
    if (it == writtenDocuments().constEnd())
        return std::nullopt;
    return *it;
}

void rememberWrittenDocument(const QString& path, const WrittenDocument& written)
{
    writtenDocuments().insert(documentKey(path), written);
}

void экспортXMLvibor(int kind, document::Document& project, const QString& projectPath, int actCopy)
{
    platform::Prompts& prompts = platform::prompts();
    // Only 1 selects the act; any other number exports the plan.
    const ExportKind k = kind == 1 ? ExportKind::Act : ExportKind::Plan;
    if (k == ExportKind::Act) {
        project::ProjectFields f(project);
        // Tested before the export begins, so a refused act leaves the previous protocol and
        // document untouched.
        if (!f.presentCopies(document::sections::Act).contains(actCopy)) {
            prompts.warning(QStringLiteral("В проекте нет раздела \"Акт\": акт обследования не выгружен."));
            return;
        }
    }
    const ExportContext context = exportContext(project, k, actCopy);
    static QSet<QString> askedFor; // the schemas the user was asked the folder of in this run
    if (findSchemaFile(context).isEmpty() && !askedFor.contains(context.schemaName)) {
        // Noted before the question is put, so cancelling counts as an answer and the next export
        // does not ask again.
        askedFor.insert(context.schemaName);
        // The folder the user keeps the schemas in, asked once a run when the schema is nowhere.
        const std::optional<QString> folder =
            prompts.folder(QStringLiteral("Папка XML-схем (в ней папка ") + context.schemaName
                               + QStringLiteral(" со схемой ") + context.schemaName + QStringLiteral(".xsd)"),
                           userSchemaFolder());
        // Cancelling or an empty answer keeps the earlier setting. A chosen folder is not tested
        // here: the export searches again and goes on unchecked if the schema is not in it.
        if (folder && !folder->isEmpty())
            platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), SchemaFolderKey,
                                          *folder);
    }
    const ExportOutcome o = ExportElectronicDocument(project, k, actCopy, projectPath);
    const QString what = k == ExportKind::Act ? QStringLiteral("Электронный документ акта обследования")
                                              : QStringLiteral("Электронный документ технического плана");
    if (!o.written) {
        prompts.error(what + QStringLiteral(" не сохранен в файл\n") + o.path + QStringLiteral("\n") + o.failure);
        return;
    }
    // Repacks the outcome's lists into the form checkSummary takes; nothing is validated a second
    // time.
    SchemaCheck check;
    check.validated = o.validated;
    check.validity = o.validity;
    check.schemaChoices = o.schemaChoices;
    showCheckSummary(what + QStringLiteral(" сохранен в файл\n") + o.path + QStringLiteral("\n\n")
                         + checkSummary(check, o.schemaPath, context.schemaName),
                     !o.schemaChoices.isEmpty());
}

} // namespace kvx::xmlexport

/*
 * Turns the register's record of a project into the short status shown for it, and works out the
 * path under which that record is found. The path runs from the current-file box through
 * ResolveProjectFilePath to ProjectRecord, and the children of the record found are then counted
 * or searched. Functions that take a register document expect it opened already; the others call
 * GetRegister before they touch RegisterDocument. SendStatusOf also alters the record it reads, so
 * asking for a status is not a pure read.
 */
#include "exchange/send_status.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "exchange/exchange_register.h"
#include "frame/names.h"
#include "frame/text_normalisation.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "project/project_file.h"

namespace kvx::exchange {
namespace {

using platform::Files;
using platform::XmlDocument;
using platform::XmlNode;

// The package's own text wins, its first letter lowered: "Успешно." becomes "успешно.". The status
// letter is used only when that text is empty, and a value other than Y, N or W is shown as it
// stands.
QString statusText(const XmlNode& zip)
{
    QString text = attribute(zip, QStringLiteral("textst"));
    if (!text.isEmpty())
        text = text.left(1).toLower() + text.mid(1);
    if (text.isEmpty()) {
        if (const std::optional<QString> status = zip.attribute(QStringLiteral("status"))) {
            if (*status == u"Y")
                text = QStringLiteral("успешно.");
            else if (*status == u"N")
                text = QStringLiteral("неудача.");
            else if (*status == u"W")
                text = QStringLiteral("обрабатывается.");
            else
                text = *status;
        }
    }
    // Both attributes absent or blank end here, so the result is never empty. SendStatusOf relies
    // on that: an empty text there means no package was counted.
    return text.isEmpty() ? UnknownStatusText : text;
}

bool hasFolderPart(const QString& path)
{
    return path.contains(u'/') || path.contains(u'\\');
}

} // namespace

XmlNode ProjectRecord(const XmlDocument& reg, const QString& path)
{
    if (reg.isNull() || path.isEmpty())
        return {};
    // Only letter case is evened out. A path spelled with other separators than the recorded one
    // finds no record.
    const QString wanted = path.toLower();
    for (const XmlNode& child : reg.root().childElements())
        if (const std::optional<QString> p = child.attribute(QStringLiteral("path")); p && p->toLower() == wanted)
            return child;
    return {};
}

SendStatus SendStatusOf(XmlDocument& reg, const QString& path)
{
    SendStatus status;
    XmlNode record = ProjectRecord(reg, path);
    if (record.isNull())
        return status;
    // This has to come before the count: a single "file" left beside packages or jobs would make
    // the function return below with the default text.
    if (!firstChild(record, QStringLiteral("file")).isNull()
        && (!firstChild(record, QStringLiteral("send")).isNull()
            || !firstChild(record, QStringLiteral("plan")).isNull())) {
        const QList<XmlNode> children = record.children();
        // Walks a list taken beforehand, from its end, so that a removal does not shift the
        // positions still to visit.
        for (qsizetype i = children.size() - 1; i >= 0; --i)
            if (children[i].name() == u"file")
                XmlNode(children[i]).remove();
    }
    int files = 0, sends = 0, plans = 0;
    for (const XmlNode& child : record.children()) {
        const QString name = child.name();
        files += name == u"file";
        sends += name == u"send";
        plans += name == u"plan";
    }
    // A "file" child can remain here only when the record has neither "send" nor "plan", so the
    // default "не отправлено." is the answer.
    if (files == 1)
        return status;
    if (sends > 0) {
        const XmlNode send = firstChild(record, QStringLiteral("send"));
        QString text;
        for (const XmlNode& zip : send.children()) {
            // An entry without a number is no package: it raises neither count and cannot supply
            // the text.
            if (attribute(zip, QStringLiteral("num")).isEmpty())
                continue;
            ++status.sent;
            // Marked packages are counted within the sent ones: three packages with one marked
            // give "3 / 1" and a bold line.
            if (attribute(zip, QStringLiteral("new")) == u"1")
                ++status.updated;
            // The first package counted is the latest: the writer puts the newest first.
            if (status.sent == 1)
                text = statusText(zip);
        }
        if (!text.isEmpty())
            status.text = text;
    }
    // The note is added to whatever stands already, so a project with jobs and no packages reads
    // "не отправлено. Есть задания на отправку.".
    if (plans > 0)
        status.text = (status.text + QStringLiteral(" Есть задания на отправку.")).trimmed();
    return status;
}

SendStatus ShowSendStatus(const QString& path)
{
    if (!GetRegister(true))
        return {};
    // GetRegister can return true with the state Failed, so the state is looked at before the
    // document is used. A false return above gives the default text instead.
    if (registerState() == RegisterState::Failed) {
        SendStatus unknown;
        unknown.text = UnknownStatusText;
        return unknown;
    }
    return SendStatusOf(RegisterDocument(), path);
}

void ResolveProjectFilePath(QString& path, const ProjectPathFields& fields, const QString& programFolder)
{
    path = path.trimmed();
    if (path.isEmpty())
        return;
    // The path is emptied rather than left as typed, so callers need to test only for an empty
    // path.
    if (!frame::FindForbiddenFileNameChar(path, false).character.isEmpty()) {
        path.clear();
        return;
    }
    const QString code = frame::ProductShortCode;
    const QString name = path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1);
    // The dot is looked for in the name alone, so a dot in a folder's name is not taken for the
    // start of an extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1);
    // Letter case does not matter in the comparison. A name with another extension keeps it and
    // gets this one behind it; a path of four characters or fewer gets it in every case.
    if (path.size() <= 4 || extension.toUpper() != code.toUpper())
        path += u'.' + frame::shortCodeLower();

    const Files files;
    QString folder;
    if (fields.oneFolder) {
        if (fields.planFolder.isEmpty() && !hasFolderPart(path)) {
            path.clear();
            return;
        }
        if (!fields.planFolder.isEmpty()) {
            // The plan folder overrides the folder typed in the path: only the part after the last
            // separator is kept, and it is joined to the plan folder below.
            path = path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1);
            folder = Files::fromStoredPath(fields.planFolder);
        } else {
            folder = path.left(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')));
        }
    } else {
        folder = Files::fromStoredPath(fields.projectFolder);
    }
    if (!files.folderExists(folder)) {
        folder = Files::join(programFolder, frame::PlansFolderName);
        if (!files.folderExists(folder))
            folder = programFolder;
    }
    // The folder chosen above, with its fallbacks, serves only a bare name. A path that still
    // carries a folder keeps it, even when that folder does not exist.
    if (!hasFolderPart(path))
        path = Files::join(folder, path);
}

QStringList RequestNumbersWithStatus0042(XmlDocument& reg, const QString& path)
{
    QStringList numbers;
    const XmlNode record = ProjectRecord(reg, path);
    if (record.isNull())
        return numbers;
    const XmlNode send = firstChild(record, QStringLiteral("send"));
    // A record with jobs but no "send" child gives an empty list to walk, and so no numbers.
    for (const XmlNode& zip : send.isNull() ? QList<XmlNode>() : send.children()) {
        const QString number = attribute(zip, QStringLiteral("num"));
        if (zip.name() == u"zip" && attribute(zip, QStringLiteral("statuscode")) == u"0042" && !number.isEmpty())
            numbers << number;
    }
    return numbers;
}

QString CurrentProjectFilePath()
{
    document::Document& doc = document::document();
    // The identifiers are Cyrillic in plain char literals, so they are decoded from UTF-8 before
    // the lookup.
    auto field = [&doc](const char* id) { return doc.Элемент(doc.definitions().НомерЗакладки(QString::fromUtf8(id))); };
    ProjectPathFields fields;
    fields.oneFolder = field("МПВсеФайлыОдинПуть").checked();
    fields.planFolder = field("МППутьПлана").text().trimmed();
    fields.projectFolder = field("МППутьФайлМП").text().trimmed();
    QString path = project::projectFileState().TextFile;
    ResolveProjectFilePath(path, fields, platform::ProgramFolder::path());
    return path;
}

QStringList ReadRequestNumbersWithStatus0042()
{
    // The path as the status line resolves it: the box holds it without its extension.
    const QString path = CurrentProjectFilePath();
    // The path is tested first, so the register is not opened when there is no project to look
    // for.
    if (path.isEmpty() || !GetRegister(true))
        return {};
    return RequestNumbersWithStatus0042(RegisterDocument(), path);
}

} // namespace kvx::exchange

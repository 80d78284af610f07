/*
 * Changes the exchange register on disk and keeps its backup. The core is a read, change, seal and
 * replace cycle that takes the change as a callback; the record functions are such changes and
 * work purely on the document given to them, so they reach the disk only when run inside that
 * cycle. Their boolean answer decides whether anything is written. Restoring a backup goes round
 * the cycle and puts the sealed bytes back as they are.
 */
#include "exchange/register_writer.h"

#include "exchange/exchange_register.h"
#include "exchange/exchange_trees.h"
#include "exchange/send_status.h"
#include "exchange/stored_texts.h"
#include "frame/names.h"
#include "platform/files.h"

#include <QFileInfo>

namespace kvx::exchange {
namespace {

using platform::Files;
using platform::XmlDocument;
using platform::XmlNode;

const QString WriterFileName = QStringLiteral("file");
const QString WriterZipName = QStringLiteral("zip");
// Stands in for the path of a record that has none. PlanRecordOf compares item paths with it, so
// it has to equal the text the item carries.
const QString WriterLostPath = QStringLiteral("Путь к файлу не указан или утерян");

QString writerRecordName()
{
    return frame::shortCodeLower() + QStringLiteral("files");
}

// Looks at direct children only, and the container's presence is enough: a "send" or "plan"
// without any "zip" in it counts as well.
bool hasPackages(const XmlNode& record)
{
    for (const XmlNode& c : record.childElements())
        if (c.name() == u"send" || c.name() == u"plan")
            return true;
    return false;
}

} // namespace

QString RegisterDateTime(const QDateTime& when)
{
    return when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// Has three outcomes: written; not written with a failure; and not written with an empty failure,
// when the change declined. Callers must therefore not take `written == false` alone for an error.
RegisterWrite WriteRegisterFile(const QString& path, const QString& backupPath, const RegisterChange& change)
{
    RegisterWrite out;
    RegisterFileRead read = ReadRegisterFile(path);
    if (read.failed()) {
        out.failure = read.failure;
        return out;
    }
    // Leaves before the date is stamped and the text sealed, so a change that found nothing to do
    // costs neither a new file nor the previous backup.
    if (!change(read.document))
        return out;
    read.document.root().setAttribute(QStringLiteral("date_change"), RegisterDateTime(QDateTime::currentDateTime()));
    const QByteArray sealed = EncryptRegisterText(read.document.toString(true));
    // An empty result is the sign of failed sealing. The key's own fault is preferred as the
    // explanation, and the general sentence is used when the key reports none.
    if (sealed.isEmpty()) {
        const QString fault = UserKeyFaultText();
        out.failure = fault.isEmpty() ? QStringLiteral("журнал обмена не зашифрован") : fault;
        return out;
    }
    // A file of zero length counts as absent here, as it does for the read. Copying it would put
    // an empty backup in place of a useful one.
    QString why;
    // A backup only of a file there is: a new register replaces nothing.
    const bool replaces = Files().fileSize(path).value_or(0) > 0;
    if (!Files().writeBytesAtomically(path, sealed, replaces ? backupPath : QString(), &why,
                                      platform::FileAccess::OwnerOnly)) {
        out.failure = QStringLiteral("журнал обмена \"") + path + QStringLiteral("\" не записан: ") + why;
        return out;
    }
    out.written = true;
    return out;
}

// The shared document is reloaded only after a successful write. After a refusal or a failure it
// stays as it was, matching the file that was not replaced.
RegisterWrite WriteRegister(const RegisterChange& change)
{
    const RegisterWrite w = WriteRegisterFile(RegisterFilePath(), RegisterBackupPath(), change);
    if (w.written)
        ReloadRegister();
    return w;
}

bool RecordPackage(XmlDocument& reg, const FormedPackage& package)
{
    XmlNode root = reg.root();
    if (root.isNull() || package.project.isEmpty() || package.archive.isEmpty())
        return false;
    XmlNode record = ProjectRecord(reg, package.project);
    if (record.isNull()) {
        record = root.appendElement(writerRecordName());
        record.setAttribute(QStringLiteral("path"), package.project);
    } else if (hasPackages(record)) {
        return false; // sent or queued: its packages are the portal's
    }
    // The stored path is converted before the disk is asked. If the project file is not there, the
    // record keeps the date it had.
    const QFileInfo project(Files::fromStoredPath(package.project));
    if (project.exists())
        record.setAttribute(QStringLiteral("date_change"), RegisterDateTime(project.lastModified()));
    // One record is kept for the new archive and the rest are sorted out. With previous "a.zip",
    // archive "b.zip" and records a, b and c, where c's file exists: a is kept and later renamed
    // to b.zip, the old b is removed as a duplicate, and c stays. Without the duplicate test b.zip
    // would be listed twice.
    XmlNode kept;
    for (XmlNode f : record.childElements()) {
        if (f.name() != WriterFileName)
            continue;
        const QString archive = f.text();
        if (kept.isNull()
            && (archive == package.archive || (!package.previous.isEmpty() && archive == package.previous)))
            kept = f;
        else if (archive.isEmpty() || !Files().fileExists(Files::fromStoredPath(archive)) || archive == package.archive)
            f.remove();
    }
    if (kept.isNull())
        kept = record.appendElement(WriterFileName);
    kept.setText(package.archive);
    kept.setAttribute(QStringLiteral("datet"), RegisterDateTime(package.formed));
    return true;
}

// A record without a path matches only the placeholder, and only if it has child nodes, so an
// empty leftover is passed over. Several records may lack a path; the first that qualifies is
// taken.
XmlNode PlanRecordOf(const XmlDocument& reg, const QString& planPath)
{
    for (const XmlNode& r : reg.select(QStringLiteral("//") + writerRecordName())) {
        const QString path = r.attribute(QStringLiteral("path")).value_or(QString());
        if (path.isEmpty() ? planPath == WriterLostPath && r.hasChildNodes() : path == planPath)
            return r;
    }
    return {};
}

// Removes at most one thing, the first match, and tells the cycle whether to write. An empty
// container means the entire plan record with all its packages.
bool RemoveRegisterItem(XmlDocument& reg, const RegisterItem& item)
{
    XmlNode record = PlanRecordOf(reg, item.planPath);
    if (record.isNull())
        return false;
    if (item.container.isEmpty()) {
        record.remove();
        return true;
    }
    // A record may hold several containers of one name, so the search goes on after one without
    // the archive. A "file" carries the path as its text, while "send" and "plan" carry it in the
    // "filezip" of their "zip" children; the container stays when a "zip" is taken out.
    for (XmlNode c : record.childElements()) {
        if (c.name() != item.container)
            continue;
        if (c.name() == WriterFileName) {
            if (c.text() == item.archive) {
                c.remove();
                return true;
            }
            continue;
        }
        for (XmlNode z : c.childElements())
            if (z.name() == WriterZipName && z.attribute(QStringLiteral("filezip")) == item.archive) {
                z.remove();
                return true;
            }
    }
    return false;
}

// Changes only the path stored in the register; the archive on disk is not moved here. An empty
// container is refused, because a plan record has no archive path of its own.
bool MoveRegisterArchive(XmlDocument& reg, const RegisterItem& item, const QString& newPath)
{
    XmlNode record = PlanRecordOf(reg, item.planPath);
    if (record.isNull() || item.container.isEmpty())
        return false;
    for (XmlNode c : record.childElements()) {
        if (c.name() != item.container)
            continue;
        if (c.name() == WriterFileName) {
            if (c.text() == item.archive) {
                c.setText(newPath);
                return true;
            }
            continue;
        }
        for (XmlNode z : c.childElements())
            if (z.name() == WriterZipName && z.attribute(QStringLiteral("filezip")) == item.archive) {
                z.setAttribute(QStringLiteral("filezip"), newPath);
                return true;
            }
    }
    return false;
}

// A missing backup gives exists = false with an empty failure, so a caller must test `exists`
// before it reads an empty failure as sound.
RegisterBackup CheckRegisterBackup(const QString& backupPath)
{
    RegisterBackup out;
    const QFileInfo file(backupPath);
    out.exists = file.exists();
    if (!out.exists)
        return out;
    out.written = file.lastModified();
    const RegisterFileRead read = ReadRegisterFile(backupPath);
    // An empty file is no failure to the reader, which takes it for a new register. As a backup it
    // has to be refused, or a restore would wipe the register.
    if (read.failed())
        out.failure = read.failure;
    else if (read.outcome == RegisterFileRead::Outcome::New)
        out.failure = QStringLiteral("резервная копия \"") + backupPath + QStringLiteral("\" пуста");
    return out;
}

// The order matters: the backup is checked, then the present register is copied aside, and only
// then is it replaced. If the copy fails the register is untouched. `kept` is filled before the
// write, so it names the copy even when the write fails. The shared document is not reloaded here.
QString RestoreRegisterBackup(const QString& path, const QString& backupPath, QString* kept)
{
    const RegisterBackup backup = CheckRegisterBackup(backupPath);
    if (!backup.exists)
        return QStringLiteral("резервная копия \"") + backupPath + QStringLiteral("\" не найдена");
    if (!backup.failure.isEmpty())
        return backup.failure;
    const Files files;
    if (kept)
        kept->clear();
    if (QFileInfo::exists(path)) {
        // The replaced register stays beside, under a name nothing else takes.
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
        const QString stem = Files::withoutExtension(path) + QStringLiteral("_replaced_") + stamp;
        // For "exchange.log" this gives "exchange_replaced_20240305_140509.log", and a second
        // restore within the same second gets "..._140509_2.log".
        QString aside = stem + QStringLiteral(".log");
        for (int n = 2; QFileInfo::exists(aside); ++n)
            aside = stem + u'_' + QString::number(n) + QStringLiteral(".log");
        if (!files.copyFile(path, aside, false))
            return QStringLiteral("журнал обмена \"") + path + QStringLiteral("\" не сохранен в файле \"") + aside
                   + u'"';
        QFile::setPermissions(aside, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (kept)
            *kept = aside;
    }
    const std::optional<QByteArray> bytes = files.readBytes(backupPath);
    QString why;
    // The bytes go back still sealed, without a new "date_change". No backup path is passed, so
    // the register being replaced does not overwrite the very backup being restored.
    if (!bytes || !files.writeBytesAtomically(path, *bytes, {}, &why, platform::FileAccess::OwnerOnly))
        return QStringLiteral("журнал обмена \"") + path + QStringLiteral("\" не записан: ")
               + (bytes ? why : QStringLiteral("резервная копия не прочитана"));
    return {};
}

} // namespace kvx::exchange

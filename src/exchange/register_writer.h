#pragma once
// The exchange register's one writer. A write reads the file again, applies its own change to
// what it read and writes the result sealed under the user's key, owner-only, through a
// temporary file renamed over the register; the file it replaces is copied first to the
// backup. So the readers' tidying of the shared document never reaches the file, and a file
// that cannot be read as a register is never written over. The "exchhash" files stay unused:
// the sealed form authenticates itself.

#include "platform/xml.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace kvx::exchange {

struct RegisterWrite {
    bool written = false;
    // Why the register was not written: a line in lower case without a full stop; empty
    // when it was, or when the change found nothing to do.
    QString failure;
};

// The change to the register as its file holds it: true when it changed the document.
using RegisterChange = std::function<bool(platform::XmlDocument&)>;

// Reads the register at `path` (a missing or empty file is a new register), applies the
// change and writes it back with its backup at `backupPath`. Nothing is written when the file
// is no register, the change declines or the key is not there; the file and its backup stay
// as they were when the write fails.
RegisterWrite WriteRegisterFile(const QString& path, const QString& backupPath, const RegisterChange& change);
// The same on the program's register, the shared document read again afterwards.
RegisterWrite WriteRegister(const RegisterChange& change);

// The stored form of the register's dates.
QString RegisterDateTime(const QDateTime& when);

// A package the program formed.
struct FormedPackage {
    QString project;  // the project file, as the register knows it (CurrentProjectFilePath)
    QString archive;  // the archive written
    QString previous; // the archive the previous packing of its kind wrote, or empty
    QDateTime formed;
};

// Lists the package in the register: the project's record (made when missing) gets a "file"
// of the archive with "datet" the time it was formed, the one of that path or of the previous
// archive updated, else one added; "file" records whose archive is gone are dropped. A record
// with packages sent or queued is left alone. False when nothing changed.
bool RecordPackage(platform::XmlDocument& reg, const FormedPackage& package);

// What a node of the exchange window names in the register (the trees' Tags and keys).
struct RegisterItem {
    QString planPath;  // the plan record's "path" as stored, or the text shown for none
    QString container; // "file", "send" or "plan"; empty for the plan record itself
    QString archive;   // the archive's path ("file" text or "filezip")
};
// The plan record an item names in a register read from the file: the first whose "path" is
// the item's, or, for the placeholder of a lost path, the first without one.
platform::XmlNode PlanRecordOf(const platform::XmlDocument& reg, const QString& planPath);
// Removes the item from the register: the plan record, or its archive or package. False when
// there is none.
bool RemoveRegisterItem(platform::XmlDocument& reg, const RegisterItem& item);
// Gives the item's archive a new path. False when there is none.
bool MoveRegisterArchive(platform::XmlDocument& reg, const RegisterItem& item, const QString& newPath);

// "Восстановить лог": what the backup holds, checked before anything is replaced.
struct RegisterBackup {
    bool exists = false;
    QDateTime written; // the backup file's time
    QString failure;   // why it is no register (as ReadRegisterFile says it); empty when sound
};
RegisterBackup CheckRegisterBackup(const QString& backupPath);
// The backup put in place of the register, the replaced file kept beside under a name of its
// own (given back in `kept`; empty when there was none). The failure, or empty.
QString RestoreRegisterBackup(const QString& path, const QString& backupPath, QString* kept = nullptr);

} // namespace kvx::exchange

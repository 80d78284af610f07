#pragma once
// The main window's side of the register: the send status of the current project for the
// portal panel, the project path the register knows it by, and the numbers of its suspended
// requests.

#include "platform/xml.h"

#include <QString>
#include <QStringList>

namespace kvx::exchange {

inline const QString NotSentText = QStringLiteral("не отправлено.");
inline const QString UnknownStatusText = QStringLiteral("неизвестно. Попробуйте обновить сведения.");

struct SendStatus {
    QString text = NotSentText;
    int sent = 0;
    int updated = 0;

    QString counts() const { return QString::number(sent) + QStringLiteral(" / ") + QString::number(updated); }
    bool bold() const { return updated > 0; }
};

// The status of the project at `path` (already resolved) in a register document; the project's
// record loses its "file" children in memory once it has packages or jobs.
SendStatus SendStatusOf(platform::XmlDocument& reg, const QString& path);
// The same of the shared register, opened when it is not yet; a register that cannot be read
// gives "неизвестно...", since the project may well have been sent.
SendStatus ShowSendStatus(const QString& path);

// The main window's fields that decide where a project file lies.
struct ProjectPathFields {
    bool oneFolder = false; // "МПВсеФайлыОдинПуть"
    QString planFolder;     // "МППутьПлана"
    QString projectFolder;  // "МППутьФайлМП"
};
// Completes the path in the current-file box to the project file's full path: trimmed, with
// the project extension, in its folder. Empty for a name with a character not allowed, or a bare
// name that has no folder to go to.
void ResolveProjectFilePath(QString& path, const ProjectPathFields& fields, const QString& programFolder);
// The open project's current-file box resolved with its fields (first copies) and the program
// folder: the path the register knows the project by.
QString CurrentProjectFilePath();

// The request numbers of the project's suspended packages (status code "0042"), in the
// register's order: the last is the one a caller takes.
QStringList RequestNumbersWithStatus0042(platform::XmlDocument& reg, const QString& path);
// Of the open project, for the nested-record editor's pick list and its Calculate.
QStringList ReadRequestNumbersWithStatus0042();

// The project's record: the first child of the register's root whose "path" equals the path
// in any letter case; null for an empty path.
platform::XmlNode ProjectRecord(const platform::XmlDocument& reg, const QString& path);

} // namespace kvx::exchange

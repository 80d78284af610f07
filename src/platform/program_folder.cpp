/*
 * Works out one folder path from the environment or the platform's data location, afresh on each
 * call, and builds folder creation and file paths on it.
 */
#include "platform/program_folder.h"

#include "platform/files.h"

#include <QDir>
#include <QStandardPaths>

namespace kvx::platform {

QString ProgramFolder::path()
{
    const QString over = qEnvironmentVariable("KVX_PROGRAM_DIR");
    QString p = over.isEmpty()
                    ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/kvx")
                    : over;
    // Takes off a trailing separator, which a path from the environment may carry.
    p = QDir::cleanPath(p);
    return p;
}

bool ProgramFolder::ensureExists()
{
    return Files().createFolder(path());
}

QString ProgramFolder::filePath(const QString& name)
{
    return Files::join(path(), name);
}

} // namespace kvx::platform

#include "frame/names.h"

#include "platform/files.h"

namespace kvx::frame {

QString versionText()
{
    return QStringLiteral("%1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision);
}

RegisterFiles RegisterFileNames(const QString& programFolder)
{
    using platform::Files;
    const QString c = shortCodeLower();
    return {
        Files::join(programFolder, QStringLiteral("exch") + c + QStringLiteral(".log")),
        Files::join(programFolder, QStringLiteral("exch") + c + QStringLiteral("_bak.log")),
        Files::join(programFolder, QStringLiteral("exchhash") + c + QStringLiteral(".log")),
        Files::join(programFolder, QStringLiteral("exchhash") + c + QStringLiteral("_bak.log")),
    };
}

} // namespace kvx::frame

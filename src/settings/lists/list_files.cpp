/*
 * Joins a base name, the short code and a suffix chosen by schema version into a full path in the
 * program folder. The functions only make names; none opens a file or checks that it exists.
 */
#include "settings/lists/list_files.h"

#include "frame/names.h"
#include "platform/program_folder.h"

namespace kvx::settings {
namespace {

QString inProgramFolder(const QString& name)
{
    return platform::ProgramFolder::filePath(name);
}

// Codes below 3 share one pair of suffixes and codes from 3 on another, so codes 3 and 4 would
// give the same file.
QString listSuffix(int schemaVersionCode, bool backup)
{
    if (schemaVersionCode < 3)
        return backup ? QStringLiteral("_bak.txt") : QStringLiteral(".txt");
    return backup ? QStringLiteral("03_bak.txt") : QStringLiteral("03.txt");
}

} // namespace

QString pickListFilePath(int code)
{
    return inProgramFolder(QStringLiteral("list") + frame::shortCodeLower() + listSuffix(code, false));
}

QString pickListBackupPath(int code)
{
    return inProgramFolder(QStringLiteral("list") + frame::shortCodeLower() + listSuffix(code, true));
}

QString columnListFilePath(int code)
{
    return inProgramFolder(QStringLiteral("listt") + frame::shortCodeLower() + listSuffix(code, false));
}

QString columnListBackupPath(int code)
{
    return inProgramFolder(QStringLiteral("listt") + frame::shortCodeLower() + listSuffix(code, true));
}

// Only code 2 goes without digits here; in listSuffix() every code below 3 does.
QString gridSettingsBackupPath(int code)
{
    const QString suffix = code == 2 ? QStringLiteral("_bak.txt") : QStringLiteral("_03_bak.txt");
    return inProgramFolder(QStringLiteral("ini") + frame::shortCodeLower() + suffix);
}

QString engineerListFilePath()
{
    return inProgramFolder(QStringLiteral("cadastral.txt"));
}

QString searchHistoryFilePath()
{
    return inProgramFolder(QStringLiteral("clsflist.txt"));
}

} // namespace kvx::settings

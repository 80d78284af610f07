/*
 * Keeps one set of dialog start values for the whole process and finds the start folder by testing
 * candidates on disk.
 */
#include "coordinate-import/import_start_values.h"

#include "frame/user_paths.h"
#include "platform/files.h"
#include "platform/program_folder.h"

#include <QFileInfo>

namespace kvx::coordinate_import {

ImportStartValues& importStartValues()
{
    static ImportStartValues v;
    return v;
}

QString importStartFolder()
{
    const QString last = frame::userPaths().sImpPath;
    // A remembered folder that no longer exists is passed over.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString program = platform::ProgramFolder::path();
    const QString imports = platform::Files::join(program, QStringLiteral("Импорт"));
    return QFileInfo(imports).isDir() ? imports : program;
}

} // namespace kvx::coordinate_import

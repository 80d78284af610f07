#pragma once
// The support window's first attachment: one ZIP archive, in the "Архив" folder of the
// program, of the open project's file, the electronic documents and the package its title
// page names, and the error protocols beside them. Packed in the process (deflate at level
// 9, every entry at the top level under its file name); it lives while the window is open.

#include "document/document.h"

#include <QString>
#include <QStringList>

namespace kvx::exchange {

// `SupportFileList`: the project file when it exists, then each existing file of
// "XMLПутьКФайлу", "XMLПутьКФайлуЗаявления" and "XMLПутьКФайлуZIP" followed by its
// "Протокол ошибок <name>.txt" when that lies beside it.
QStringList SupportFileList(document::Document& project, const QString& openedProjectPath);

// The archive's path in `archiveFolder`: the project's base name (or "mail"), with " (n)" for
// the smallest n while "X.zip" or a folder "X" is there already.
QString supportArchivePath(const QString& archiveFolder, const QString& openedProjectPath);

// The entry names of the files: their file names, a later one of a name taken already with
// " (n)" before its extension.
QStringList supportEntryNames(const QStringList& files);

struct SupportArchive {
    QString path;    // the archive written; empty when there was nothing to pack or it failed
    QString failure; // why the packing failed; empty otherwise
};

// `BuildSupportArchive`: packs the files of SupportFileList into the program folder's "Архив".
// A file that cannot be read is left out.
SupportArchive BuildSupportArchive(document::Document& project, const QString& openedProjectPath);

// `RemoveSupportArchive`: deletes the archive, when there is one, and forgets it.
void RemoveSupportArchive(QString& sMailZipPath);

} // namespace kvx::exchange

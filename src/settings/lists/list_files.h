#pragma once
// The user's list files in the program folder: their names per schema version. Reading,
// cutting and writing them is frame/list_files.h, for both editors.

#include "frame/list_files.h"

#include <QString>

namespace kvx::settings {

// Field pick lists: "listkvx.txt" below version 3, "listkvx03.txt" from version 3 on.
QString pickListFilePath(int schemaVersionCode);
QString pickListBackupPath(int schemaVersionCode);
// Column pick lists: "listtkvx.txt" / "listtkvx03.txt".
QString columnListFilePath(int schemaVersionCode);
QString columnListBackupPath(int schemaVersionCode);
// Grid settings: "inikvx_bak.txt" for version 2, "inikvx_03_bak.txt" for the others (the
// file itself is named by the definitions, which read its size lines).
QString gridSettingsBackupPath(int schemaVersionCode);
// The engineer list and the picker's search history, one of each for all versions.
QString engineerListFilePath();
QString searchHistoryFilePath();

// The reader and writer of the list files, shared with the nested-record editor.
using frame::appendListFileLines;
using frame::BadListFileMessage;
using frame::lastField;
using frame::ListFileContent;
using frame::listFileHeader;
using frame::listFileLine;
using frame::readListFile;
using frame::replaceFile;
using frame::takeLeadingField;
using frame::writeListFile;

} // namespace kvx::settings

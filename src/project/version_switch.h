#pragma once
// The user's command that moves the open project to another schema version
// (`ChangeSchemaVersion`).
//
// A switch keeps the promise of its question: the open project is saved to its file when it
// has changes, then a new project of the new version is made from the version's template
// ("План 1_03.kvx" ... in the plans folder) and the open project's values are carried into it
// through the migration between the versions. The new project gets a free name of its own, so
// the file of the old version stays as it was. Values the new version has no place for are
// listed in the migration protocol, and the user is told where it is.
//
// A template that is missing or of another version, or a save that fails, stops the switch
// with a message before anything changes.
//
//     ChangeSchemaVersion(doc, 3, [&] { ... });  // the pages let go of the document first

#include "project/migration_protocol.h"

#include <QString>

#include <functional>

namespace kvx::document {
class Document;
}

namespace kvx::project {

inline const QString VersionSwitchQuestion = QStringLiteral(
    "При изменении версии документа изменяется состав полей. Программа сохранит текущий файл, после этого создаст "
    "новый файл и перенесет сведения из текущего файла в новый. При этом часть сведений может быть утеряна.\n"
    "Изменить версию?");
inline const QString VersionSwitchNotice = QStringLiteral(
    "При изменении версии документа меняется состав полей. Перед выгрузкой отредактируйте файл в соответствии с "
    "измененной структурой, т.е. проверьте правильность и полноту заполнения сведений.\n"
    "Больше не показывать это сообщение - нажмите \"Отмена\".");
inline const QString VersionSwitchFailed = QStringLiteral("Не удалось изменить версию документа!");
inline const QString VersionChangedStatus = QStringLiteral("Версия файла успешно изменена.");
inline const QString VersionNotChangedStatus = QStringLiteral("Версия файла не изменена.");

struct VersionSwitchOutcome {
    enum class Result {
        Changed,     // the project is of the new version, its values carried
        SameVersion, // the version asked for is the current one: nothing shown
        Declined,    // the user answered No
        Failed,      // refused or stopped with a message; the project is as it was
    };
    Result result = Result::Failed;
    project::MigrationProtocol protocol; // Changed only
};

// `ChangeSchemaVersion`. `newCode` -1 means that the caller found no version. `beforeReplace`
// runs right before the document is emptied (the pages let go of its widgets).
VersionSwitchOutcome ChangeSchemaVersion(document::Document& doc, int newCode,
                                         const std::function<void()>& beforeReplace = {});

// A project just read from a file of another version (`sourceVersion`, as MigrateProjectVersion
// takes it) migrated, its protocol written, and the user told of what was not carried.
void MigrateOpenedProject(document::Document& doc, int sourceVersion, const QList<UnplacedValue>& unplaced);

} // namespace kvx::project

/*
 * Gathers the open project's files and packs them into one ZIP for a support message.
 * BuildSupportArchive takes the list from SupportFileList, drops what cannot be read, picks a free
 * archive path and pairs each file with a distinct entry name by position. The path it returns is
 * to be handed to RemoveSupportArchive later, which deletes the file.
 */
#include "exchange/support_archive.h"

#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/zip.h"
#include "project/project_fields.h"
#include "xmlexport/zip_package.h"

#include <QFileInfo>
#include <QSet>

namespace kvx::exchange {

using platform::Files;

QStringList SupportFileList(document::Document& project, const QString& openedProjectPath)
{
    const Files files;
    QStringList list;
    if (!openedProjectPath.isEmpty() && files.fileExists(openedProjectPath))
        list << openedProjectPath;
    project::ProjectFields f(project);
    for (const char* id : {"XMLПутьКФайлу", "XMLПутьКФайлуЗаявления", "XMLПутьКФайлуZIP"}) {
        const QString path = xmlexport::localPath(f.raw(QString::fromUtf8(id)));
        if (path.isEmpty() || !files.fileExists(path))
            continue;
        list << path;
        // The protocol is sought in the document's own folder, and only for a document that
        // exists, so it directly follows that document in the list.
        const QString protocol =
            Files::join(Files::parentFolder(path),
                        QStringLiteral("Протокол ошибок ") + Files::baseName(path) + QStringLiteral(".txt"));
        if (files.fileExists(protocol))
            list << protocol;
    }
    return list;
}

QString supportArchivePath(const QString& archiveFolder, const QString& openedProjectPath)
{
    const Files files;
    const QString name = openedProjectPath.isEmpty() || !files.fileExists(openedProjectPath)
                             ? QStringLiteral("mail")
                             : Files::baseName(openedProjectPath);
    QString base = Files::join(archiveFolder, name);
    // Each try starts from the plain name, so suffixes do not pile up: with "mail.zip" and "mail
    // (1).zip" present the result is "mail (2).zip".
    for (int n = 1; files.fileExists(base + QStringLiteral(".zip")) || files.folderExists(base); ++n)
        base = Files::join(archiveFolder, name + QStringLiteral(" (%1)").arg(n));
    return base + QStringLiteral(".zip");
}

QStringList supportEntryNames(const QStringList& filePaths)
{
    QStringList names;
    QSet<QString> taken;
    for (const QString& path : filePaths) {
        const QString name = Files::fileName(path);
        QString entry = name;
        const QString ext = Files::extension(name);
        // The extra 1 is the dot: "a.xml" has 5 characters, and 5 - 3 - 1 leaves the stem "a".
        const QString stem = ext.isEmpty() ? name : name.left(name.size() - ext.size() - 1);
        // Names made here are entered as taken too, so three files called "a.xml" become "a.xml",
        // "a (1).xml" and "a (2).xml".
        for (int n = 1; taken.contains(entry); ++n)
            entry = stem + QStringLiteral(" (%1)").arg(n) + (ext.isEmpty() ? QString() : u'.' + ext);
        taken.insert(entry);
        names << entry;
    }
    return names;
}

SupportArchive BuildSupportArchive(document::Document& project, const QString& openedProjectPath)
{
    SupportArchive result;
    QStringList list;
    for (const QString& path : SupportFileList(project, openedProjectPath))
        if (QFileInfo(path).isReadable())
            list << path;
    // Both fields stay empty: nothing to pack is not reported as a failure.
    if (list.isEmpty())
        return result;
    const QString target =
        supportArchivePath(Files::join(platform::ProgramFolder::path(), QStringLiteral("Архив")), openedProjectPath);
    platform::ZipWriter zip(target);
    zip.setCompressionLevel(9);
    // Made from the filtered list, so that names[i] belongs to list[i].
    const QStringList names = supportEntryNames(list);
    QString error;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (!zip.addFile(names[i], list[i], &error)) {
            result.failure = error;
            return result;
        }
    if (!zip.commit(&error)) {
        result.failure = error;
        return result;
    }
    // Set only after the commit has succeeded, so a path and a failure are never returned
    // together.
    result.path = target;
    return result;
}

void RemoveSupportArchive(QString& sMailZipPath)
{
    if (!sMailZipPath.isEmpty())
        Files().deleteFile(sMailZipPath);
    // The caller's variable is cleared, so a second call does nothing.
    sMailZipPath.clear();
}

} // namespace kvx::exchange

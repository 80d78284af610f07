/*
 * Takes stored paths apart as text and reaches the disk through one shared file-system object. One
 * case-blind extension test decides what counts as a project file for display names, save names
 * and recent-file entries. The search for the newest copy ranks the files of a folder by the
 * number CopyNumberOfFile reads from each. Opening the manual picks a ".doc" name by schema
 * version, falls back to the guide written out from the program's resources, and warns when that
 * cannot be had either.
 */
#include "frame/file_paths.h"

#include "frame/names.h"
#include "frame/numbers.h"
#include "frame/text_normalisation.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QUrl>

#include <cmath>

namespace kvx::frame {

platform::Files& SharedFileSystem()
{
    static platform::Files fs;
    return fs;
}

using platform::Files;

namespace {

bool hasProjectExtension(const QString& name)
{
    return Files::extension(name).compare(ProductShortCode, Qt::CaseInsensitive) == 0;
}

// The folder part of a path with its last separator ("D:\x\" of "D:\x\a.doc").
QString folderPrefix(const QString& path)
{
    // Cuts the length of the file name off the end, so the separators stay exactly as the caller
    // wrote them.
    return path.left(path.size() - Files::fileName(path).size());
}

} // namespace

QString GetFileNameWithoutExtension(const QString& name)
{
    return Files::withoutExtension(name);
}

QString GetFileNameFromPath(const QString& path)
{
    // A bare "a.doc" gives an empty text, not itself: the result is only for names that carry a
    // folder.
    if (!path.contains(u'/') && !path.contains(u'\\'))
        return {};
    return Files::fileName(path);
}

QString DisplayFileName(const QString& name)
{
    if (name.isEmpty())
        return {};
    return hasProjectExtension(name) ? Files::baseName(name) : Files::fileName(name);
}

QString ProjectFileName(const QString& name)
{
    // The test ignores letter case, so "plan.KVX" is returned as it is and gets no second
    // extension.
    if (name.isEmpty() || hasProjectExtension(name))
        return name;
    return name + u'.' + shortCodeLower();
}

QString SpecialFolderPath(int folderNumber)
{
    return platform::Desktop::specialFolder(folderNumber);
}

qint32 CopyNumberOfFile(const QString& path)
{
    const QString base = trimSpaces(Files::baseName(path));
    if (base.isEmpty() || !base.endsWith(u')'))
        return 0;
    const qsizetype open = base.lastIndexOf(u'(');
    // An opening bracket right before the closing one means empty parentheses. For "План 1 (12)"
    // the size is 11 and the bracket is at 7, so the text taken next is 2 characters from position
    // 8, "12".
    if (open < 0 || open == base.size() - 2)
        return 0;
    const QString inside = trimSpaces(base.mid(open + 1, base.size() - open - 2));
    // Read as "0" followed by the text, so a sign or a letter first gives 0.
    const double v = LeadingNumber(QString(u'0' + inside));
    // Written as a negated comparison so that NaN is refused too. Anything below the limit rounds
    // to at most 2147483647, which still fits qint32.
    if (!(v < 2147483647.0))
        return 0;
    return qint32(std::lround(v));
}

std::optional<QString> HighestNumberedCopy(const QString& name)
{
    // The converted path serves the search only; the result is built from the name as passed.
    const QString path = Files::fromStoredPath(name);
    const QString folder = Files::parentFolder(path);
    const QString base = Files::baseName(path);
    const QString ext = Files::extension(path);

    bool found = false;
    qint32 highest = 0;
    QString highestName;
    for (const QString& file : SharedFileSystem().filesIn(folder.isEmpty() ? QStringLiteral(".") : folder)) {
        const QString fileName = Files::fileName(file);
        if (!fileName.startsWith(base, Qt::CaseInsensitive)
            || Files::extension(fileName).compare(ext, Qt::CaseInsensitive) != 0)
            continue;
        // What follows the base name decides membership: for the base "План 1", "План 1 (3).doc"
        // leaves "(3).doc" and belongs, while "План 10.doc" leaves "0.doc" and is skipped.
        const QString rest = trimSpaces(fileName.mid(base.size()));
        if (!rest.startsWith(u'.') && !rest.startsWith(u'('))
            continue;
        found = true;
        const qint32 n = CopyNumberOfFile(fileName);
        // Strictly greater, so of two files with the same number the one listed first wins, and an
        // unnumbered member never sets highestName.
        if (n > highest) {
            highest = n;
            highestName = fileName;
        }
    }
    if (!found)
        return std::nullopt;
    // Members exist but none has a number above 0, so highestName is still empty and must not be
    // used.
    if (highest == 0)
        return name;
    return folderPrefix(name) + highestName;
}

QString PathToFileUrl(const QString& path)
{
    if (path.startsWith(QLatin1String("file:///"))) {
        QString url = path;
        url.replace(u'\\', u'/');
        return url;
    }
    // The encoded URL is pure ASCII, with other characters percent-escaped, so reading it as
    // Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::fromLocalFile(Files::fromStoredPath(path)).toEncoded());
}

void AddToRecentDocs(const QString& path)
{
    if (!SharedFileSystem().fileExists(path))
        return;
    const QString id = shortCodeLower();
    const QString mime =
        hasProjectExtension(path) ? platform::Desktop::mimeType(id) : QStringLiteral("application/octet-stream");
    platform::Desktop::addRecentDocument(path, mime, id, QCoreApplication::applicationFilePath());
}

QString UserManualFileName(int schemaVersionCode, QString* sought)
{
    const QString plain = QStringLiteral("Руководство пользователя.doc");
    const QString v03 = QStringLiteral("Руководство пользователя 03.doc");
    const QString v2017 = QStringLiteral("Руководство пользователя 2017.doc");
    auto exists = [](const QString& file) {
        return SharedFileSystem().fileExists(platform::ProgramFolder::filePath(file));
    };

    const int code = schemaVersionCode;
    // Set before any file is looked for, so it can differ from the result: code 7 with neither the
    // 2017 nor the 03 file present seeks the 2017 manual but returns the plain name.
    if (sought)
        *sought = (code == 2 || code == 5) ? plain : (code >= 6 && code != 33) ? v2017 : v03;
    if (code == 2 || code == 5)
        return plain;
    if (code >= 6 && code != 33 && exists(v2017))
        return v2017;
    if (exists(v03))
        return v03;
    return plain;
}

namespace {

// The file as the program brings it: written again when it holds another edition.
bool writeEdition(const QString& path, const QByteArray& bytes)
{
    // A missing or unreadable file compares unequal to the bytes and is written. Equal contents
    // end the expression early, so an up-to-date file is not touched.
    return SharedFileSystem().readBytes(path) == bytes
           || (SharedFileSystem().createFolder(Files::parentFolder(path))
               && SharedFileSystem().writeBytesAtomically(path, bytes, {}));
}

} // namespace

QString BuiltInUserGuidePath()
{
    const QString path = platform::ProgramFolder::filePath(BuiltInUserGuideName);
    QFile built(QStringLiteral(":/guide/user-guide.html"));
    if (!built.open(QIODevice::ReadOnly) || !writeEdition(path, built.readAll()))
        return {};
    // Its pictures lie beside it, in the folder its links name; a guide without one still reads.
    QDirIterator pictures(QStringLiteral(":/guide/") + UserGuidePicturesFolder, QDir::Files);
    // A picture that cannot be read or written is passed over; the guide's path is returned all
    // the same.
    while (pictures.hasNext()) {
        QFile picture(pictures.next());
        if (picture.open(QIODevice::ReadOnly))
            writeEdition(platform::ProgramFolder::filePath(UserGuidePicturesFolder + u'/' + pictures.fileName()),
                         picture.readAll());
    }
    return path;
}

void OpenUserManual(int schemaVersionCode)
{
    const QString howTo = QStringLiteral("Откройте файл руководства в браузере или в текстовом редакторе.");
    QString sought;
    const QString file = UserManualFileName(schemaVersionCode, &sought);
    QString path = platform::ProgramFolder::filePath(file);
    // The program's own guide when the folder holds no ".doc" of it.
    if (!SharedFileSystem().fileExists(path))
        path = BuiltInUserGuidePath();
    // The warning names the manual sought, not the fallback name in `file`, so the user learns
    // which one belongs to the version.
    if (path.isEmpty()) {
        platform::prompts().warning(
            QStringLiteral("Руководство пользователя не найдено. Оно должно находиться в папке программы: ")
            + platform::ProgramFolder::path() + QStringLiteral(" в файле: \"") + sought + QStringLiteral("\" или \"")
            + BuiltInUserGuideName + QStringLiteral("\"."));
        return;
    }
    if (!platform::Desktop::openDocument(path))
        platform::prompts().message(QStringLiteral("Не удается открыть Руководство пользователя: не найдена программа "
                                                   "для просмотра файла\n")
                                        + path + QStringLiteral("\n") + howTo,
                                    platform::MessageIcon::None, platform::MessageButtons::Ok, platform::Answer::Ok,
                                    {});
}

} // namespace kvx::frame

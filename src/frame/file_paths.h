#pragma once
// Small operations on file names that many commands share: taking names apart, the name a
// project is shown under, the newest numbered copy of a document, file URLs, the desktop's
// recent files and the user manual. Paths may be Linux ones or Windows ones as users stored
// them ("D:\Планы\дом.kvx"): "/" and "\" both separate folders. Only a dot in the last part
// of a path starts an extension.

#include <QString>
#include <optional>

namespace kvx::platform {
class Files;
}

namespace kvx::frame {

// The one file-system object of the program.
platform::Files& SharedFileSystem();

// The path without the extension of its file name; unchanged when the name holds no dot or
// ends with its dot ("C:\a.b\file" stays as it is).
QString GetFileNameWithoutExtension(const QString& name);

// The text after the last separator; empty when the path holds none or ends with one.
QString GetFileNameFromPath(const QString& path);

// The name a project is shown under: no folder, and without its extension when that is the
// project-file extension ("D:\Планы\дом.kvx" gives "дом", "D:\x\plan.txt" gives "plan.txt").
// The argument is not changed.
QString DisplayFileName(const QString& name);

// The name a project is saved under: the name with ".kvx" added when its extension is
// another ("D:\x\plan.txt" gives "D:\x\plan.txt.kvx"); empty stays empty.
QString ProjectFileName(const QString& name);

// The path of a shell folder by its Windows number (5, the user's documents); empty for a
// number without a folder here.
QString SpecialFolderPath(int folderNumber);

// The copy number in parentheses at the end of the base name ("План 1 (12).doc" gives 12);
// 0 when there is none, when the parentheses are empty or hold no number.
qint32 CopyNumberOfFile(const QString& path);

// The existing copy of a document series with the highest number. The series of
// "D:\Документы\План 1.doc" are the files of that folder named "План 1" followed, after
// optional blanks, by "." or "(", with the same extension (letter case ignored):
// "План 1.doc", "План 1 (3).doc", but not "План 10.doc". Gives the name of the member with
// the highest copy number, spelt as the folder holds it, or the name unchanged when only
// unnumbered members exist; nothing when the folder holds no member.
std::optional<QString> HighestNumberedCopy(const QString& name);

// The file URL of a path for the office suite, every character that needs it escaped:
// "C:\Док\a b.odt" gives "file:///C:/%D0%94%D0%BE%D0%BA/a%20b.odt". A text that already
// begins with "file:///" only gets its "\" turned into "/".
QString PathToFileUrl(const QString& path);

// Puts an existing file at the top of the desktop's recently used files; a missing file
// changes nothing.
void AddToRecentDocs(const QString& path);

// The manual of a schema version in the program folder: "Руководство пользователя.doc" for
// 2 and 5, "Руководство пользователя 2017.doc" for 6 and later codes but 33,
// "Руководство пользователя 03.doc" for 3 and 33, each falling back to the next that exists
// in the order 2017, 03, plain. `sought` gets the version's own manual, named when none is
// found. Returns the file name chosen, existing or not.
QString UserManualFileName(int schemaVersionCode, QString* sought = nullptr);

// The program's own guide, "Руководство пользователя.html" in the program folder, written
// there from the program when it is missing or of another edition, with its pictures in the
// folder "user-guide" beside it; empty when the guide cannot be.
inline const QString BuiltInUserGuideName = QStringLiteral("Руководство пользователя.html");
inline const QString UserGuidePicturesFolder = QStringLiteral("user-guide");
QString BuiltInUserGuidePath();

// Opens the manual of the version (a ".doc" in the program folder, else the program's own
// guide) with the desktop's program for it, or tells the user where it should be.
void OpenUserManual(int schemaVersionCode);

} // namespace kvx::frame

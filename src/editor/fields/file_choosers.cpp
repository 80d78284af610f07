// The files of file cells, the folders of path fields and cells, the ZIP archive of the title
// page, and the test whether an attached file's type fits its column.

#include "definitions/definition_store.h"
#include "document/section_keys.h"
#include "editor/fields/field_actions.h"
#include "frame/dialog_state.h"
#include "frame/names.h"
#include "frame/text_normalisation.h"
#include "frame/user_paths.h"
#include "frame/widgets/folder_choice.h"
#include "platform/files.h"
#include "platform/prompts.h"

#include <QDir>

namespace kvx::editor::fields {

using platform::Answer;
using platform::Files;
using platform::MessageButtons;

namespace {

const QString NoFile = QStringLiteral("Файл не выбран.");
const QString RowFilled = QStringLiteral("В эту строку уже был добавлен файл. Перезаписать?");
// Stands before each path when several files are picked for cells that hold one file each, so the
// result can be split back into paths.
const QString Several = QStringLiteral("/***/");

// A lone dash counts as an empty cell, so such a cell is filled without the question about
// overwriting.
bool holdsNothing(const QString& cell)
{
    return cell.isEmpty() || cell == QLatin1String("-");
}

QString badCharacter(const QString& path)
{
    return frame::FindForbiddenFileNameChar(path, false).character;
}

Answer askYesNo(const QString& text)
{
    return platform::prompts().question(text, MessageButtons::YesNo);
}

Answer askAddOrReplace()
{
    return platform::prompts().question(
        QStringLiteral("В эту ячейку уже был(и) добавлен(ы) файл(ы). Выберите действие: \"Да\" - добавить, \"Нет\" - "
                       "заменить, \"Отмена\" - не вписывать.\r\n\r\nИмена файлов будут разделены вертикальной чертой "
                       "\"|\".\r\nУдалить имя файла при необходимости Вы сможете вручную."),
        MessageButtons::YesNoCancel);
}

} // namespace

// Returns the folder to open and also repairs the remembered one. If the remembered folder is
// gone, it becomes the Растры folder, or the program folder when Растры does not exist either.
// With nothing remembered and Растры present, both the result and the remembered folder are
// Растры.
QString RasterDialogStart(QString& remembered, const QString& program)
{
    const Files files;
    const QString rasters = Files::join(program, QStringLiteral("Растры"));
    const QString start = remembered.isEmpty() ? rasters : remembered;
    if (!files.folderExists(remembered))
        remembered = files.folderExists(rasters) ? rasters : program;
    // A remembered folder that is gone opens the dialog at its fall-back.
    return files.folderExists(start) ? start : remembered;
}

// Checks a single picked path in the order empty, forbidden character, missing file, and reports
// the first failure both in the status line and in a message. The caller must keep the old value
// when this returns false.
bool FieldActions::usablePickedFile(const QString& path, const QString& noFileText, const QString& missingText) const
{
    if (path.isEmpty()) {
        status(noFileText);
        platform::prompts().warning(noFileText);
        return false;
    }
    if (const QString bad = badCharacter(path); !bad.isEmpty()) {
        platform::prompts().warning(QStringLiteral("Обнаружен недопустимый символ в имени файла ") + bad);
        status(NoFile);
        return false;
    }
    if (!Files().fileExists(path)) {
        status(NoFile);
        platform::prompts().warning(missingText);
        return false;
    }
    return true;
}

// Returns the new text for the cell and does not write it. Returning current means that nothing
// changes, whether through a cancel, a refusal or files that fail the checks. severalPerCell
// chooses between one cell with paths joined by bars and a marked list with one path per row.
QString FieldActions::AttachFilesToCell(const QString& current, bool severalPerCell, int kind)
{
    const Files files;
    QString& remembered = frame::userPaths().sOpenRisPath;
    status(QStringLiteral("Выберите файл изображения..."));
    const QString start = RasterDialogStart(remembered, programFolder());

    platform::FileRequest request;
    // Appendix files in schema version 6 may be documents and archives as well as images, so that
    // case has its own filters and ignores kind.
    if (selectedTag() == document::sections::Appendix && doc().definitions().SchemaVersionCode == 6) {
        request.title = QStringLiteral("Выбрать файл");
        request.filters = {QStringLiteral("Все доступные форматы (*.pdf *.xml *.zip)"),
                           QStringLiteral("Образы (PDF) (*.pdf)"),
                           QStringLiteral("Электронные документы (XML) (*.xml)"), QStringLiteral("ZIP-архивы (*.zip)"),
                           QStringLiteral("Все файлы (*)")};
    } else {
        request.title = QStringLiteral("Выбрать файл изображения");
        if (kind == 2)
            request.filters = {QStringLiteral("Графические jpg-файлы (*.jpg)"), QStringLiteral("Все файлы (*)")};
        else if (kind == 3)
            request.filters = {QStringLiteral("Графические pdf-файлы (*.pdf)"), QStringLiteral("Все файлы (*)")};
        else
            request.filters = {QStringLiteral("Графические файлы (*.tif *.tiff *.jpg *.jpeg *.dwg *.pdf)"),
                               QStringLiteral("Все файлы (*)")};
    }
    request.startFolder = start;
    request.multiple = true;
    const QStringList picked = platform::prompts().openFiles(request);
    if (picked.isEmpty()) {
        status(NoFile);
        return current;
    }
    // The flag is shared through the editing object and tells a list of files from a single path,
    // since both come back as a plain string.
    editing_.SeveralFilesPicked = picked.size() > 1;

    if (editing_.SeveralFilesPicked) {
        // None stands for a cell with nothing to overwrite; no question is asked and the list
        // starts empty.
        Answer answer = Answer::None;
        if (!holdsNothing(current))
            answer = severalPerCell ? askAddOrReplace() : askYesNo(RowFilled);
        QString acc;
        // When a cell holds several files, Yes means add, so the old text leads: a.pdf with b.pdf
        // and c.pdf picked becomes a.pdf|b.pdf|c.pdf.
        if (severalPerCell && answer == Answer::Yes)
            acc = current;
        else if (!severalPerCell && answer == Answer::No)
            acc = Several + current;
        bool accepted = false;
        for (const QString& p : picked) {
            const QString path = Files::fromStoredPath(p);
            const QString name = Files::fileName(path);
            remembered = Files::parentFolder(path);
            const QString bad = badCharacter(path);
            if (!bad.isEmpty()) {
                platform::prompts().warning(QStringLiteral("Обнаружен в имени файла ") + name
                                            + QStringLiteral(" недопустимый символ  ") + bad);
                // A refused file is skipped by itself, and the other picked files are still taken.
                continue;
            }
            if (!files.fileExists(path)) {
                platform::prompts().warning(QStringLiteral("Файл ") + name + QStringLiteral(" не найден."));
                continue;
            }
            // Cancel takes effect at the first file that passes the checks, before anything is
            // accepted, so the cell's text comes back unchanged.
            if (answer == Answer::Cancel)
                return current;
            accepted = true;
            acc += (severalPerCell ? QStringLiteral("|") : Several) + path;
        }
        // Refused files never wipe what the cell names: nothing accepted changes nothing.
        if (!accepted) {
            // The old text is not a list of picked files, so the flag is lowered before it is
            // returned.
            editing_.SeveralFilesPicked = false;
            return current;
        }
        status(QStringLiteral("Файлы успешно выбраны."));
        return acc;
    }

    const QString path = picked.first().trimmed();
    remembered = Files::parentFolder(path);
    if (!usablePickedFile(path, QStringLiteral("Файл изображения не выбран."), QStringLiteral("Файл не найден.")))
        return current;
    QString result = path;
    // A single file follows the same answers as a list. In a cell for several files, Yes appends
    // after a bar, No replaces and Cancel keeps the old text; in a cell for one file, only Yes
    // replaces.
    if (!holdsNothing(current)) {
        if (severalPerCell) {
            const Answer a = askAddOrReplace();
            if (a == Answer::Cancel)
                return current;
            if (a == Answer::Yes)
                result = current + u'|' + path;
        } else if (askYesNo(RowFilled) != Answer::Yes) {
            return current;
        }
    }
    status(QStringLiteral("Файл успешно выбран."));
    return result;
}

// Returns one of three things: the old text, one full path, or, when several files were picked, a
// folder and file names separated by null characters. SeveralFilesPicked tells the last form from
// the others. allowSeveral only sets whether the box lets more than one file be marked.
QString FieldActions::PickRasterFile(const QString& current, bool allowSeveral)
{
    const Files files;
    QString& remembered = frame::userPaths().sOpenRisPath;
    status(QStringLiteral("Выберите файл..."));
    platform::FileRequest request;
    request.title = QStringLiteral("Выбрать файл изображения");
    request.filters = {QStringLiteral("Графические файлы (*.tif *.tiff *.jpg *.dwg *.pdf)"),
                       QStringLiteral("Все файлы (*)")};
    request.startFolder = RasterDialogStart(remembered, programFolder());
    request.multiple = allowSeveral;
    const QStringList picked = platform::prompts().openFiles(request);
    if (picked.isEmpty()) {
        status(NoFile);
        return current;
    }
    editing_.SeveralFilesPicked = picked.size() > 1;
    if (editing_.SeveralFilesPicked) {
        // Each file is checked as a single one would be; the caller gets the folder and the
        // names of the accepted ones.
        QString folderOfFiles;
        QStringList names;
        for (const QString& p : picked) {
            const QString path = Files::fromStoredPath(p);
            if (const QString bad = badCharacter(path); !bad.isEmpty()) {
                platform::prompts().warning(QStringLiteral("Обнаружен недопустимый символ в имени файла ") + bad);
                continue;
            }
            if (!files.fileExists(path)) {
                platform::prompts().warning(QStringLiteral("Файл ") + Files::fileName(path)
                                            + QStringLiteral(" не найден."));
                continue;
            }
            // The names are returned without their folders, so one folder stands for all of them:
            // that of the last accepted file.
            folderOfFiles = Files::parentFolder(path);
            names.append(Files::fileName(path));
        }
        if (names.isEmpty()) {
            // With every file refused, the old text is returned, and it must not be split as a
            // list.
            editing_.SeveralFilesPicked = false;
            status(NoFile);
            return current;
        }
        remembered = folderOfFiles;
        status(QStringLiteral("Файлы успешно выбраны."));
        // Files a.tif and b.tif in D:/maps come back as D:/maps, a null, a.tif, a null, b.tif. The
        // form stays the same if only one of the picked files was accepted, and the flag stays set
        // then too. A null cannot occur in a file name, so splitting on it is unambiguous.
        return folderOfFiles + QChar(0) + names.join(QChar(0));
    }
    const QString path = picked.first().trimmed();
    remembered = Files::parentFolder(path);
    if (!usablePickedFile(path, NoFile, QStringLiteral("Файл не существует.")))
        return current;
    if (!holdsNothing(current) && askYesNo(RowFilled) != Answer::Yes)
        return current;
    status(QStringLiteral("Файл успешно выбран."));
    return path;
}

// Picks a folder for a field when code is 0 or more, and for a file cell when it is negative. The
// unnamed flag has no effect. The result is returned for the caller to write; current comes back
// when the choice is cancelled, empty or not confirmed.
QString FieldActions::PickFolderSetting(const QString& current, bool, int code)
{
    const Files files;
    const QString program = programFolder();
    const QString chooseText = QStringLiteral("Выберите папку с файлами...");
    QString start;
    QString* remembered = nullptr;
    if (code >= 0) {
        start = doc().Элемент(code, 0).text().trimmed();
        // A folder in the field that no longer exists is treated like an empty field, and the
        // field's id then picks a default below the program folder. Other ids start in the program
        // folder itself.
        if (start.isEmpty() || !files.folderExists(start)) {
            const QString id = doc().definitions().FieldId.value(document::fieldRowOf(code));
            if (id == QStringLiteral("МППутьПлана") || id == QStringLiteral("МППутьНовыхПланов")
                || id == QStringLiteral("МППутьФайлМП"))
                start = Files::join(program, frame::PlansFolderName);
            else if (id == QStringLiteral("МППутьДокументы"))
                start = Files::join(program, frame::DocumentsFolderName);
            else if (id == QStringLiteral("МППутьXMLПапка"))
                start = Files::join(program, QStringLiteral("Экспорт"));
            else
                start = program;
        }
        status(chooseText);
    } else {
        remembered = &frame::userPaths().sOpenRisPath;
        status(chooseText);
        // File cells share the remembered folder of the image dialogs; a field starts from its own
        // text and leaves that folder alone, which is why remembered stays null for it.
        start = RasterDialogStart(*remembered, program);
    }
    const QString chosen = frame::BrowseForFolder(start);
    // A cancel is reported through the shared flag, not through the returned text, so it has to be
    // tested before chosen is used.
    if (frame::DialogCancelled())
        return current;
    if (remembered)
        *remembered = chosen;
    if (chosen.isEmpty()) {
        status(QStringLiteral("Папка не выбрана."));
        platform::prompts().warning(QStringLiteral("Папка не выбрана."));
        return current;
    }
    // The question comes after the dialog, so a cancelled dialog never asks it. An empty text or a
    // dash is replaced without asking.
    if (!holdsNothing(current)
        && askYesNo(QStringLiteral("В эту строку уже был добавлен файл или папка. Перезаписать?")) != Answer::Yes)
        return current;
    status(QStringLiteral("Папка успешно выбрана."));
    return chosen;
}

// Looks for a starting folder in this order: the folder of the field's archive, the folder named
// in XMLПапкаДляАрхива, the remembered ZIP folder, and Архив below the program folder. The field
// is written only after the name has passed the checks.
void FieldActions::PickZipArchive(int code)
{
    const Files files;
    const QString program = programFolder();
    const QString current = doc().Элемент(code, 0).text().trimmed();
    QString start = current.isEmpty() ? QString() : Files::parentFolder(current).trimmed();
    if (start.isEmpty()) {
        const int row = doc().definitions().НомерЗакладки(QStringLiteral("XMLПапкаДляАрхива"));
        const QString v = row < 0 ? QString() : doc().Элемент(row, 0).text().trimmed();
        // A relative folder counts from the program folder.
        if (!v.isEmpty()) {
            // An absolute path is used as it stands if it exists; other values are tried below the
            // program folder. If neither is there, start stays empty and the next fallback
            // applies.
            if (QDir::isAbsolutePath(v) && files.folderExists(v))
                start = v;
            else if (files.folderExists(Files::join(program, v)))
                start = Files::join(program, v);
        }
    }
    QString& remembered = frame::userPaths().sOpenZIPPath;
    if (start.isEmpty() && files.folderExists(remembered))
        start = remembered;
    if (start.isEmpty())
        start = Files::join(program, QStringLiteral("Архив"));
    // Remembered before the box opens, so a cancel keeps the starting folder; a chosen name
    // replaces it with its own folder.
    remembered = start;
    status(QStringLiteral("Выберите ZIP-архив..."));

    platform::FileRequest request;
    request.title = QStringLiteral("Выберите ZIP-архив");
    request.filters = {QStringLiteral("Все файлы (*)"), QStringLiteral("ZIP-файл (*.zip)")};
    request.filterIndex = 1;
    request.startFolder = start;
    request.fileName = Files::fileName(current);
    request.defaultSuffix = QStringLiteral("zip");
    // The archive is the one the packing is to write: a new name is what it is usually given.
    const std::optional<QString> picked = platform::prompts().saveFile(request);
    const QString notChosen = QStringLiteral("ZIP-архив не выбран.");
    if (!picked) {
        status(notChosen);
        return;
    }
    const QString name = picked->trimmed();
    remembered = Files::parentFolder(name);
    if (name.isEmpty()) {
        status(notChosen);
        platform::prompts().warning(notChosen);
        return;
    }
    // Unlike the other choosers, there is no test that the file exists, because a new archive name
    // is a valid choice here.
    if (const QString bad = badCharacter(name); !bad.isEmpty()) {
        platform::prompts().warning(QStringLiteral("Обнаружен недопустимый символ в имени файла ") + bad);
        status(NoFile);
        return;
    }
    doc().Элемент(code, 0).setText(name);
    status(QStringLiteral("ZIP-архив успешно выбран."));
}

} // namespace kvx::editor::fields

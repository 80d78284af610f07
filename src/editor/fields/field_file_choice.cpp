/*
 * Lets the user choose one file for a path field and writes the result into the document.
 * BrowseXmlFile works out the starting folder and passes it to ChooseFieldFile, which shows the
 * box, checks the name and sets the field. The folder that comes back becomes the remembered one.
 * The texts and filters travel in a FieldFileChoice, so the same checks serve different kinds of
 * file.
 */
#include "editor/fields/field_file_choice.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "frame/text_normalisation.h"
#include "platform/files.h"
#include "platform/prompts.h"

namespace kvx::editor::fields {

using platform::Files;

namespace {

const QString FileNotChosen = QStringLiteral("Файл не выбран.");

// A field that the definitions lack reads as an empty text, so the caller can treat a missing and
// a blank field alike.
QString fieldTextOf(document::Document& doc, const QString& fieldId)
{
    const int row = doc.definitions().НомерЗакладки(fieldId);
    return row < 0 ? QString() : doc.Элемент(row, 0).text();
}

} // namespace

std::optional<QString> ChooseFieldFile(document::Document& doc, int code, const QString& start,
                                       const FieldFileChoice& choice, const StatusText& status)
{
    const QString current = doc.Элемент(code, 0).text().trimmed();
    status(choice.startStatus);
    platform::FileRequest request;
    request.title = choice.title;
    request.filters = choice.filters;
    request.filterIndex = choice.filterIndex;
    request.startFolder = start;
    request.fileName = Files::fileName(current);
    const std::optional<QString> picked = platform::prompts().openFile(request);
    if (!picked) {
        status(FileNotChosen);
        return std::nullopt;
    }
    const QString chosen = picked->trimmed();
    // The folder is taken before the checks because refused files return it too. Only a cancelled
    // box returns nothing, and that is how the caller tells the two apart.
    const QString folder = Files::parentFolder(chosen);
    if (chosen.isEmpty()) {
        status(FileNotChosen);
        platform::prompts().warning(choice.emptyMessage);
        return folder;
    }
    const frame::ForbiddenFileNameChar bad = frame::FindForbiddenFileNameChar(chosen, false);
    if (!bad.character.isEmpty()) {
        platform::prompts().warning(QStringLiteral("Обнаружен недопустимый символ в имени файла ") + bad.character);
        status(FileNotChosen);
        return folder;
    }
    if (!Files().fileExists(chosen)) {
        status(FileNotChosen);
        platform::prompts().warning(QStringLiteral("Файл не существует."));
        return folder;
    }
    // The hook may shorten or rewrite the path for the field, while the folder returned is still
    // that of the file itself.
    doc.Элемент(code, 0).setText(choice.fieldText ? choice.fieldText(chosen) : chosen);
    status(choice.doneStatus);
    return folder;
}

FieldFileChoice xmlFileChoice()
{
    FieldFileChoice choice;
    choice.filters = {QStringLiteral("Все файлы (*)"), QStringLiteral("XML-файл (*.xml)")};
    // Filter indexes count from 0, so 1 preselects the XML filter although all files stand first
    // in the list.
    choice.filterIndex = 1;
    choice.startStatus = QStringLiteral("Выберите XML-файл...");
    choice.doneStatus = QStringLiteral("XML-файл успешно выбран.");
    return choice;
}

void BrowseXmlFile(document::Document& doc, int code, QString& rememberedFolder, const QString& programFolder,
                   const StatusText& status, const FieldFileChoice& choice)
{
    const Files files;
    const QString current = doc.Элемент(code, 0).text().trimmed();
    // An empty field and a bare file name both give an empty folder here, and only then are the
    // fallbacks below tried.
    QString start = current.isEmpty() ? QString() : Files::parentFolder(current).trimmed();
    if (start.isEmpty()) {
        if (files.folderExists(rememberedFolder)) {
            start = rememberedFolder;
        } else {
            const QString v = fieldTextOf(doc, QStringLiteral("МППутьXMLПапка")).trimmed();
            // The setting is tried as it stands and then as a folder below the program folder, so
            // a value such as Out can mean the program's own Out folder.
            if (!v.isEmpty() && files.folderExists(v))
                start = v;
            else if (!v.isEmpty() && files.folderExists(Files::join(programFolder, v)))
                start = Files::join(programFolder, v);
            else
                start = Files::join(programFolder, QStringLiteral("Экспорт"));
        }
    }
    // Stored before the box opens, so after a cancel the starting folder stays remembered.
    rememberedFolder = start;
    if (const std::optional<QString> folder = ChooseFieldFile(doc, code, start, choice, status))
        rememberedFolder = *folder;
}

} // namespace kvx::editor::fields

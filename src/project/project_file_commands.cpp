// The project file's commands: opening a file (checked whole before anything changes) and
// what follows it, the open dialog, saving with its backup, the project's path.
#include "project/project_file.h"
#include "project/project_file_io.h"

#include "definitions/definition_store.h"
#include "definitions/schema_version.h"
#include "document/document.h"
#include "frame/commands.h"
#include "frame/names.h"
#include "frame/settings_fields.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "project/new_project.h"
#include "project/version_switch.h"
#include "project/xml_parameters.h"

#include <QDir>
#include <QFile>

namespace kvx::project {

using namespace file_io;
using definitions::DefinitionStore;
using document::Document;
using document::ElementHandle;
using document::FlexGrid;
using document::SectionCopyTables;
using platform::Files;

namespace {

const QString OneFolderFieldId = QStringLiteral("МПВсеФайлыОдинПуть");

QString cleanFolder(const QString& folder)
{
    // Both sides of a comparison pass through here, so that "D:/Plans/" and "D:/Work/../Plans"
    // come out as the same text.
    return QDir::cleanPath(Files::fromStoredPath(folder));
}

bool isSameFolder(const QString& a, const QString& b)
{
    // Upper case on both sides makes the comparison ignore the case of letters.
    return cleanFolder(a).toUpper() == cleanFolder(b).toUpper();
}

} // namespace

// ---- Opening --------------------------------------------------------------------------------

namespace {

QString fileLine(int line)
{
    return QStringLiteral("строка ") + QString::number(line) + QStringLiteral(" файла: ");
}

// The records of a file that were read but not loaded, one line each. The values a converted
// file could not place go to the migration, which carries them or lists them in its protocol.
QStringList droppedRecords(const ReadOutcome& read)
{
    // finishOpening reports the size of this list as the number of records not loaded, so each
    // entry has to stand for exactly one record.
    QStringList out;
    for (int line : read.skippedLines)
        out << fileLine(line) + QStringLiteral("в таблице больше строк, чем программа может загрузить");
    for (int line : read.damagedLines)
        out << fileLine(line) + QStringLiteral("запись повреждена и пропущена");
    if (!read.version.converted2017)
        for (const project::UnplacedValue& v : read.unplaced)
            if (v.fieldId != VersionFieldId) // read before the copies, wherever it stands
                out << unplacedValueText(v);
    return out;
}

// The lines whose records were loaded without their control characters, one line each.
QStringList cleanedRecords(const ReadOutcome& read)
{
    QStringList out;
    for (const auto& [line, count] : read.cleanedLines)
        out << fileLine(line) + QStringLiteral("удалено управляющих символов: ") + QString::number(count);
    return out;
}

// The open's protocol: the status, what a save will write of it, then each line.
QString openProtocol(const QString& status, bool dropped, bool cleaned, const QStringList& lines)
{
    // Keeps the message box to a readable length: of 23 lines the first 20 are listed, followed by
    // a last line saying that 3 more exist.
    constexpr qsizetype Shown = 20;
    QString text = status;
    // The caller shows this text only when at least one of the two flags is set, so "not cleaned"
    // here means that records were dropped and nothing else happened.
    if (!cleaned)
        text += QStringLiteral(" При сохранении проекта они не будут записаны:");
    else if (!dropped)
        text += QStringLiteral(" Файл не изменен; при сохранении проекта значения будут записаны без этих символов:");
    else
        text += QStringLiteral(" Файл не изменен; при сохранении проекта не загруженные записи не будут записаны, а "
                               "значения будут записаны без удаленных символов:");
    for (qsizetype i = 0; i < std::min(Shown, lines.size()); ++i)
        text += QStringLiteral("\r\n") + lines[i];
    if (lines.size() > Shown)
        text += QStringLiteral("\r\n... и еще ") + QString::number(lines.size() - Shown) + u'.';
    return text;
}

// What follows a successful read: the version text, the flags, the file name and the observers told.
OpenOutcome finishOpening(Document& doc, OpenOutcome out, const QString& path, OpenMode mode)
{
    platform::Prompts& prompts = platform::prompts();
    const bool converted2017 = out.read.version.converted2017;
    out.opened = true;

    DefinitionStore& defs = doc.definitions();
    auto checked = [&](const QString& id) {
        const int row = defs.НомерЗакладки(id);
        return row >= 0 && doc.Элемент(row).checked();
    };
    // Has to come before projectReplaced is told, because the pages take the column widths when
    // they are built.
    applyColumnWidthSetting(doc);
    const int versionRow = defs.НомерЗакладки(VersionFieldId);
    if (versionRow >= 0) {
        const ElementHandle v = doc.Элемент(versionRow);
        static const QStringList texts = {"Версия 02", "Версия 03", "Версия 06"};
        // Brings the field in line with the schema in force: a file that said "Версия 2017" was
        // read as version 6, so its field now gets the classifier's "Версия 06".
        if (!texts.contains(v.text()))
            v.setText(classifierVersionText(defs.SchemaVersionCode, defs));
    }
    // A converted project no longer matches its file and an Unnamed one has no file, so both start
    // as modified. A plain open or a template starts unmodified.
    doc.setModified(converted2017 || mode == OpenMode::Unnamed);

    ProjectFileState& state = projectFileState();
    state.askForFileName = mode == OpenMode::Unnamed;
    if (mode == OpenMode::Template) {
        // OpenedProjectPath is cleared as well, because projectFilePath returns it whenever its
        // base name equals the name in the box, and a save would then go to the template.
        state.TextFile = newProjectName(doc);
        state.OpenedProjectPath.clear();
    } else if (mode == OpenMode::Unnamed) {
        state.TextFile = path;
        state.OpenedProjectPath.clear();
    } else {
        const QString folder = Files::parentFolder(path);
        const QString base = Files::baseName(path);
        // A bare name is kept only where projectFilePath can find the folder again. "План 3.kvx"
        // in the plans folder gives "План 3", while the same file in "D:/Work" gives "D:/Work/План
        // 3".
        if (checked(OneFolderFieldId) || (!folder.isEmpty() && isSameFolder(folder, plansFolder())))
            state.TextFile = base;
        else
            state.TextFile = folder.isEmpty() ? base : folder + u'/' + base;
        state.OpenedProjectPath = path;
        if (!folder.isEmpty())
            state.openFolder = folder;
    }
    запомнитьПараметрыXML(doc);
    // The document, the modified flag and the file state must be final by this point, since the
    // observers build the pages and the caption from them.
    tell(&ProjectObserver::projectReplaced);
    // Told over the project's pages, once they show it.
    if (!out.read.versionFound)
        prompts.information(QStringLiteral("При открытии в файле не найдено сведений о версии XML-схемы. "
                                           "Выбрана версия \"06\" по умолчанию."));
    // For a template or an Unnamed project the path is not the file of the open project, so it
    // stays out of the recent files.
    if (mode == OpenMode::Project)
        tell(&ProjectObserver::addRecentFile, path);
    // What the reader dropped would vanish at the next save: the user is told what it was, and
    // which lines lost control characters (the file stays as it is until saved).
    const QStringList dropped = droppedRecords(out.read);
    const QStringList cleaned = cleanedRecords(out.read);
    // Both lists empty means every record was loaded as it stood, or is left to the migration of a
    // converted file.
    if (dropped.isEmpty() && cleaned.isEmpty()) {
        out.status = QStringLiteral("Файл успешно открыт.");
    } else {
        out.status = QStringLiteral("Файл открыт.");
        if (!dropped.isEmpty())
            out.status += QStringLiteral(" Не загружено записей: ") + QString::number(dropped.size()) + u'.';
        if (!cleaned.isEmpty()) {
            int count = 0;
            for (const auto& line : out.read.cleanedLines)
                count += line.second;
            out.status += u' '
                          + document::DroppedControls{count, QStringLiteral("в строке ")
                                                                 + QString::number(out.read.cleanedLines.front().first)
                                                                 + QStringLiteral(" файла")}
                                .report()
                          + u'.';
        }
    }
    showProjectStatus(out.status);
    // The status text doubles as the first line of the warning, so it must be complete before this
    // call.
    if (!dropped.isEmpty() || !cleaned.isEmpty())
        prompts.warning(openProtocol(out.status, !dropped.isEmpty(), !cleaned.isEmpty(), dropped + cleaned));
    if (mode == OpenMode::Project)
        tell(&ProjectObserver::notifyProjectOpened, path);
    // Runs after the pages are rebuilt. It receives the unplaced values that droppedRecords left
    // out for a converted file, so they are not reported twice.
    if (converted2017)
        MigrateOpenedProject(doc, out.read.version.migrationCode, out.read.unplaced);
    // Taken from the definitions as they stand after the migration step, not from the version
    // record of the file.
    const int code = defs.SchemaVersionCode;
    if (code == 3 || code == 33 || code == 6 || code == 63)
        tell(&ProjectObserver::fillEngineerList);
    tell(&ProjectObserver::refreshSendStatus);
    if (definitions::remindsOfNewVersion(code))
        definitions::PromptNewSchemaVersion();
    return out;
}

} // namespace

// The checks go from the name to the contents, and those made here all return through fail before
// readProjectFile is given the document. finishOpening, which changes the file state and tells the
// observers of the new project, is reached only after a good read.
OpenOutcome Открыть(Document& doc, const QString& path, bool& converted2017, OpenMode mode)
{
    platform::Prompts& prompts = platform::prompts();
    OpenOutcome out;
    // Reset at once, so that a caller who passes in true does not get it back from a failed open.
    converted2017 = false;
    // The status bar gets the same short text for every failure, and the message box gives the
    // reason. The outcome returned still has opened set to false.
    auto fail = [&](const QString& message, platform::MessageIcon icon = platform::MessageIcon::Warning) {
        out.status = QStringLiteral("Файл не открыт.");
        showProjectStatus(out.status);
        prompts.message(message, icon, platform::MessageButtons::Ok, platform::Answer::Ok, {});
        return out;
    };

    showProjectStatus(QStringLiteral("Открытие файла: ") + path);
    const Files files;
    if (!files.fileExists(path))
        return fail(QStringLiteral("Файл не существует. ") + path);
    // The shortest name accepted is one character plus the extension, such as "a.kvx"; a bare
    // ".kvx" has 4 characters and is refused.
    if (path.size() < 5)
        return fail(QStringLiteral("Длина имени файла меньше необходимой."));
    // The 4 covers the dot and the three letters of ProjectExtension, so an extension of another
    // length would need this number changed too.
    if (path.right(4).toUpper() != u'.' + ProjectExtension.toUpper())
        return fail(QStringLiteral("Расширение файла не соответствует необходимому расширению *.") + ProjectExtension
                    + u'.');

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Возникла ошибка при открытии файла: ") + QString::number(int(file.error())) + u' '
                    + platform::Files::fileErrorText(file) + QStringLiteral(". Файл не был открыт."));
    // Takes the error from the file at the moment of the call, so each read failure further down
    // reports its own cause.
    auto readError = [&] {
        return fail(QStringLiteral("Возникла ошибка при открытии файла: ") + QString::number(int(file.error())) + u' '
                    + platform::Files::fileErrorText(file) + QStringLiteral(". Файл не был открыт."));
    };

    // Read whole before anything changes, so a file that cannot be read leaves all as it was;
    // then read a block at a time, its bytes never held whole. Whether it is a project file its
    // head tells (the reader).
    QByteArray head;
    for (;;) {
        const QByteArray block = file.read(FileReadBlock);
        // The error is tested before the empty block, because a failed read can also return no
        // bytes and would otherwise pass for the end of the file.
        if (file.error() != QFileDevice::NoError)
            return readError();
        if (block.isEmpty())
            break;
        // Only the first block is kept. The later ones are read to prove that they can be, then
        // dropped.
        if (head.isEmpty())
            head = block;
    }
    bool utf8 = false;
    // When the first block is the whole file it settles the encoding by itself, with no second
    // read.
    if (file.size() <= head.size()) {
        utf8 = isUtf8Project(head);
    } else if (mayBeUtf8(head)) {
        // The one case where the bytes are held whole, entered only if the head leaves UTF-8
        // possible. The first pass ended at the end of the file, hence the seek; if that fails,
        // the empty array does not match the file size and the open ends as a read error.
        const QByteArray bytes = file.seek(0) ? file.readAll() : QByteArray();
        if (file.error() != QFileDevice::NoError || bytes.size() != file.size())
            return readError();
        utf8 = isUtf8Project(bytes);
    }
    // Read as windows-1251, the two bytes of a Cyrillic letter in UTF-8 would become two wrong
    // characters, so the file is refused before the document is touched.
    if (utf8)
        return fail(QStringLiteral("Файл записан в кодировке UTF-8, а файл технического плана должен быть в кодировке "
                                   "Windows-1251. Сохраните файл в кодировке Windows-1251 и откройте его снова. ")
                    + path);
    bool readFailed = false;
    out.read = readProjectFile(
        doc, file, programTables(), platform::ProgramFolder::path(), [](const QString& t) { showProjectStatus(t); },
        readFailed);
    // A device error is kept apart from the verdict on the contents and tested first, so a disk
    // fault is not reported as a file of the wrong kind.
    if (readFailed)
        return readError();
    if (out.read.result == ReadOutcome::Result::NotAProjectFile)
        return fail(QStringLiteral("Файл не является файлом технического плана. ") + path);
    converted2017 = out.read.version.converted2017;
    return finishOpening(doc, out, path, mode);
}

OpenOutcome Открыть(const QString& path, bool& converted2017, OpenMode mode)
{
    return Открыть(document::document(), path, converted2017, mode);
}

OpenOutcome AdoptProject(Document& doc, Document& made, const QString& name)
{
    // The project file's records carry every value, copy and table row of the project; its
    // reader then replaces the open project as opening that file would.
    OpenOutcome out;
    // `made` is written with null tables because the program's tables still belong to the project
    // being replaced; passing them would carry its print flags and rasters into the new one.
    out.read = readProjectOf(doc, made, ProjectTables{}, programTables(), platform::ProgramFolder::path());
    if (out.read.result == ReadOutcome::Result::NotAProjectFile)
        return out;
    // Set after the read, which empties the document first, and before finishOpening has the pages
    // rebuilt.
    doc.calculatedValues() = made.calculatedValues();
    // What the project lost of its texts as it was made is told over this one.
    doc.noteDroppedControls(made.takeDroppedControls());
    return finishOpening(doc, out, name, OpenMode::Unnamed);
}

QString ProjectDialogStartFolder()
{
    ProjectFileState& state = projectFileState();
    const Files files;
    if (!files.folderExists(state.openFolder))
        state.openFolder = files.folderExists(plansFolder()) ? plansFolder() : platform::ProgramFolder::path();
    return state.openFolder;
}

void ShowOpenDialog()
{
    ProjectFileHooks& hooks = projectFileHooks();
    // Asked before the file dialog, so Cancel leaves everything as it is. With no hook registered
    // the command goes on without a question.
    if (hooks.askToSave && hooks.askToSave(false) == 2)
        return;
    showProjectStatus(QStringLiteral("Выберите файл для открытия..."));
    ProjectFileState& state = projectFileState();
    platform::FileRequest request;
    request.title = QStringLiteral("Открыть");
    request.startFolder = ProjectDialogStartFolder();
    request.filters = {QStringLiteral("Dovadev evevedize (*.kvx *.KVX)"),
                       QStringLiteral("Dovadev evevedize XML-файл (*.xml *.XML)"), QStringLiteral("Все файлы (*)")};
    const std::optional<QString> chosen = platform::prompts().openFile(request);
    if (!chosen)
        return;
    const QString name = chosen->trimmed();
    // The folder is remembered before the file is opened, so the next dialog starts there even if
    // this open fails.
    if (!Files::parentFolder(name).isEmpty())
        state.openFolder = Files::parentFolder(name);
    if (name.isEmpty()) {
        showProjectStatus(QStringLiteral("Файл не был выбран."));
        platform::prompts().warning(QStringLiteral("Файл не был выбран."));
        return;
    }
    OpenNamedFile(name);
}

void OpenNamedFile(const QString& path)
{
    // Trimmed and put in upper case, so "plan.xml" and "plan.XML" take the same way.
    if (Files::extension(path).trimmed().toUpper() == QLatin1String("XML")) {
        // Calling an empty std::function throws, so the hook is tested before use.
        if (const std::function<void(const QString&)>& openXml = projectFileHooks().openTechnicalPlanXml)
            openXml(path);
        else
            frame::reportNotAvailable(QStringLiteral("Открыть XML-файл технического плана"));
        return;
    }
    // The flag is not needed here, because finishOpening has already run the migration of a
    // converted file.
    bool converted = false;
    Открыть(path, converted);
}

// ---- Saving ---------------------------------------------------------------------------------

QString backupPath(const QString& path)
{
    const QString folder = Files::parentFolder(path);
    const QString name = Files::fileName(path);
    // The dot is looked for in the file name alone, so one in a folder name does not count. The
    // last dot decides: "План 3.1.kvx" gives "План 3.1_bak.kvx", and "План" without a dot gives
    // "План_bak".
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString bak =
        dot < 0 ? name + QStringLiteral("_bak") : name.left(dot) + QStringLiteral("_bak") + name.mid(dot);
    return folder.isEmpty() ? bak : folder + u'/' + bak;
}

SaveOutcome SaveProject(Document& doc, const QString& path)
{
    SaveOutcome out;
    out.path = path;
    showProjectStatus(QStringLiteral("Сохранение файла: ") + path);
    WrittenBlocks written;
    const Files files;
    const QString folder = Files::parentFolder(path);
    if (!folder.isEmpty() && !files.folderExists(folder))
        files.createFolder(folder);
    const ProjectTables tables = programTables();
    // `written` is filled only while writeBlocksAtomically runs this callback, so its values mean
    // something only after that call has succeeded.
    const auto produce = [&](const Files::BlockWrite& write) { written = writeProjectBlocks(doc, tables, write); };
    // A project holds the customers' and the engineer's personal data.
    if (!files.writeBlocksAtomically(path, produce, backupPath(path), &out.error, platform::FileAccess::OwnerOnly)) {
        // Returns before the modified flag and the file state are touched, so after a failed write
        // the project still counts as unsaved and keeps its former path.
        out.status = QStringLiteral("Файл не сохранен.");
        showProjectStatus(out.status);
        platform::prompts().warning(QStringLiteral("Не удалось сохранить файл ") + path + QStringLiteral(". Ошибка: ")
                                    + out.error + QStringLiteral(". Прежний файл не изменен."));
        return out;
    }
    out.saved = true;
    doc.setModified(false);
    // projectFilePath relies on this path to lead a bare name back to its folder. TextFile keeps
    // its value here.
    projectFileState().OpenedProjectPath = path;
    projectFileState().askForFileName = false;
    tell(&ProjectObserver::projectSaved, path);
    tell(&ProjectObserver::saveUserLists);
    // What the file could not hold as it stood is told, with where the first of it was.
    const WrittenChanges changes =
        written.lossless && written.droppedControls == 0 ? WrittenChanges{} : writtenChanges(doc, tables);
    // Finding the places takes another pass over the document, made only when the write reported a
    // loss. Otherwise both counts are zero and neither message below appears.
    out.changes = changes;
    out.status = QStringLiteral("Файл успешно сохранен.");
    if (changes.controls.count > 0)
        out.status += u' ' + changes.controls.report() + u'.';
    showProjectStatus(out.status);
    // Removed control characters are only mentioned in the status bar, but a character stored as
    // "?" cannot be recovered from the file, so this gets a message box.
    if (changes.replaced.count > 0)
        platform::prompts().warning(QStringLiteral("Файл сохранен, но некоторые символы не поддерживаются кодировкой "
                                                   "файла и записаны знаком \"?\": ")
                                    + QString::number(changes.replaced.count) + QStringLiteral(" (первый - ")
                                    + changes.replaced.first + QStringLiteral(")."));
    return out;
}

SaveOutcome SaveProject(const QString& path)
{
    return SaveProject(document::document(), path);
}

QString projectFilePath(Document& doc)
{
    const ProjectFileState& state = projectFileState();
    // Trimmed first, so a box holding only blanks counts as empty. A name with a folder is used as
    // it is; a bare "План 3" goes back to "D:/Work/План 3.kvx" if that is the file opened or saved
    // last.
    const QString name = state.TextFile.trimmed();
    if (name.isEmpty())
        return {};
    const QString withExtension = name + u'.' + ProjectExtension;
    if (!Files::parentFolder(name).isEmpty())
        return Files::fromStoredPath(withExtension);
    // A bare name: the file it was opened from, else the plan's own folder, else the plans folder.
    if (!state.OpenedProjectPath.isEmpty() && Files::baseName(state.OpenedProjectPath) == name)
        return state.OpenedProjectPath;
    DefinitionStore& defs = doc.definitions();
    const int oneFolder = defs.НомерЗакладки(OneFolderFieldId);
    const int planFolder = defs.НомерЗакладки(frame::PlanFolderFieldId);
    // The plan's folder is used only if both fields exist in the current definitions and the box
    // is checked. An empty folder text falls through to the plans folder.
    if (oneFolder >= 0 && doc.Элемент(oneFolder).checked() && planFolder >= 0) {
        const QString folder = doc.Элемент(planFolder).text().trimmed();
        if (!folder.isEmpty())
            return Files::join(Files::fromStoredPath(folder), withExtension);
    }
    return Files::join(plansFolder(), withExtension);
}

SaveOutcome SaveCurrentProject()
{
    Document& doc = document::document();
    const QString path = projectFilePath(doc);
    // Without a name nothing is written and no message box appears; the caller learns of it from
    // `saved` and `error`.
    if (path.isEmpty()) {
        SaveOutcome out;
        out.status = QStringLiteral("Файл не сохранен.");
        out.error = QStringLiteral("не задано имя файла");
        showProjectStatus(out.status);
        return out;
    }
    return SaveProject(doc, path);
}

void SaveBeforeOutput(Document& doc)
{
    const int row = doc.definitions().НомерЗакладки(AutoSaveFieldId);
    // An unmodified project is not written again, and definitions without the auto-save field
    // count as having it switched off.
    if (!doc.modified() || row < 0 || !doc.Элемент(row).checked())
        return;
    // Neither save passes its result on. When SaveProject fails the document stays modified, which
    // is how a caller can tell.
    if (!frame::runCommand(QStringLiteral("Save")))
        SaveCurrentProject();
}

} // namespace kvx::project

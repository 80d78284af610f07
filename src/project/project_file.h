#pragma once
// The project file (".kvx"): reading it into the document, writing the document back, and the
// open command around the reader.
//
// The file is windows-1251 text, one record per line, CR LF after every line; every field of a
// record stands between double quotes, commas between them (frame/stored_text.h). Records:
//   "Сорвин:DovAdevEvevedize", ...                          the header, first
//   "Раздел", section key, copy count n, n presence flags, n print flags
//   "Растр", section key, copy, 14 numbers, picture file     (document/raster_record.h)
//   section key, copy, field id, value                       a field that is not a table
//   section key, copy, table id, row, column id, cell text   one cell of a table field
// Every section record comes before the first field or cell record. Field values are decoded
// ("<ENTER>" back to CR LF); cell texts are taken as split. Check boxes read "Да" (any case) as
// checked, dates are "dd.MM.yyyy", times "HH:mm:ss". The record of the field "МПВерсияXML"
// carries the schema version.
//
// Reading works on the document alone: the main window builds its pages afterwards (the
// observers' projectReplaced). Reading is all or nothing: a file that cannot be read or is no
// project file leaves the open project, its file name and its version as they were.
//
//     bool converted = false;
//     const OpenOutcome o = Открыть(path, converted);   // messages through Prompts
//     if (o.opened) ...                                 // the pages come from the observers
//     const SaveOutcome s = SaveProject(path);          // "_bak" copy, atomic replace

#include "document/document.h"
#include "document/observer_list.h"
#include "platform/prompts.h"
#include "project/migration_protocol.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace kvx::definitions {
class DefinitionStore;
}
namespace kvx::document {
class RasterRecordTable;
} // namespace kvx::document

namespace kvx::project {

inline const QString ProjectFileMarker = QStringLiteral("Сорвин:DovAdevEvevedize");
// The family word of the markers of other document kinds ("Сорвин:" and a kind word).
inline const QString ProjectFamilyPrefix = QStringLiteral("Сорвин:");
inline const QString SectionRecordKeyword = QStringLiteral("Раздел");
inline const QString VersionFieldId = QStringLiteral("МПВерсияXML");
inline const QString ProjectExtension = QStringLiteral("kvx");

// Limits on what a file may make the reader build: copies beyond 300 are never stored, a table
// grows to at most FlexGrid::MaxRows rows (every table the program saves reads back whole), and
// the rows no record fills (a record naming a row far beyond the last) number at most
// MaxUnwrittenRows in one read. The rows records fill are paid for by the file's own lines.
inline constexpr int MaxUnwrittenRows = 1'000'000;

// The copies chosen for the printed form (SectionCopyPrintFlag), section 0 ... 20 and copy
// 0 ... 300 at index section + copy * 21, as the section-copy tables.
class SectionCopyPrintFlags {
public:
    static constexpr int Sections = 21;
    static constexpr int LastCopy = 300;

    bool chosen(int section, int copy) const;
    bool setChosen(int section, int copy, bool on); // false outside the table
    void clear() { flags_.fill(false); }

private:
    std::array<bool, Sections*(LastCopy + 1)> flags_{};
};
SectionCopyPrintFlags& SectionCopyPrintFlag();

// What the window and the later subsystems are told around reading, writing and a new
// project, in this order of kinds where several come at once. Each registers its observer at
// start-up; an observer leaves the list when it goes, and one removed while the list is told
// is told no more.
class ProjectObserver : public document::ObserverLinks {
public:
    virtual ~ProjectObserver() = default;
    // ИзменитьВерсиюXML, the window's part: menu ticks, phrases, button image.
    virtual void versionApplied(int /*code*/) {}
    // The project is about to be replaced: let go of what shows it (after every question and
    // dialog, before the document empties).
    virtual void releasing() {}
    // Open or new project done: rebuild and lay out the pages, first tab, column widths,
    // caption.
    virtual void projectReplaced() {}
    // The project was saved to `path`: the caption without its mark.
    virtual void projectSaved(const QString& /*path*/) {}
    // The project file read heads the recent files (ПоследнийФайл).
    virtual void addRecentFile(const QString& /*path*/) {}
    // NotifyProjectOpened.
    virtual void notifyProjectOpened(const QString& /*path*/) {}
    // ЗаполнитьСписокКИ.
    virtual void fillEngineerList() {}
    // After every save: the engineer of the project into the engineer list, the pick lists of
    // the fields and columns, the grid settings (ЗаписатьКИВФайл, СохранитьСписки,
    // СохранитьСпискиТаблиц, СохранитьНастройки).
    virtual void saveUserLists() {}
    // ShowSendStatus into the portal panel.
    virtual void refreshSendStatus() {}
};
document::ObserverList<ProjectObserver>& projectObservers();
// Tells the observers to show the send status again (the portal panel was shown).
void refreshSendStatus();

// What the project asks of the window and reaches in a later subsystem: one each, registered
// by its owner at start-up; an empty one does nothing.
struct ProjectFileHooks {
    // The window's СохранитьСпросить: 2 means Cancel; with true a project never saved is asked
    // about too.
    std::function<int(bool)> askToSave;
    // OpenTechnicalPlanXml (xmlexport).
    std::function<void(const QString& path)> openTechnicalPlanXml;
};
ProjectFileHooks& projectFileHooks();

// The file the open project belongs to.
struct ProjectFileState {
    // The current-file box (`TextFile`): a path without its extension, or a bare name that
    // stands for the plans folder (or, with "МПВсеФайлыОдинПуть", for the plan's folder).
    QString TextFile;
    // The file read or written last; empty for a new project, which has never been saved.
    QString OpenedProjectPath;
    // The remembered open folder ("User"/"sOpenPath"), loaded and saved by the main window.
    QString openFolder;
    // The project has no file yet (one opened from its electronic document): the save command
    // asks where to save it, offering the name of the current-file box.
    bool askForFileName = false;
};
ProjectFileState& projectFileState();

// ---- Versions ---------------------------------------------------------------------------

struct FileVersion {
    int code = 6;
    bool known = false;         // the value named a version; otherwise version 6 is taken
    bool converted2017 = false; // the file is of the earlier edition of version 06
    int migrationCode = 0;      // for MigrateProjectVersion: 2017, 20173, a dVersion code or 0
};
// The version a value of the version record names: a version of the classifier "dVersion",
// "Версия 2017" (version 6, converted), "Версия 2017 (>1 кад. округа)" (63, converted), or the
// digits of a schema version code (2, 3, 5, 6, 33, 63; 2017 converted). Anything else: 6.
FileVersion versionFromText(const QString& value, const definitions::DefinitionStore& defs);
// The version of a project file's text: that of its first version record, passing over the
// header, section and raster records; not `known` when there is none or it names no version.
FileVersion projectFileVersion(const QString& text, const definitions::DefinitionStore& defs);
// The value of the version record for a code: its "dVersion" text, or its digits when the
// classifier has none (33, 63, 5), so that every code reads back as itself.
QString versionText(int code, const definitions::DefinitionStore& defs);

// The project's tables beside the document that the file carries. A null table is neither
// read nor written.
struct ProjectTables {
    SectionCopyPrintFlags* printFlags = nullptr;
    document::RasterRecordTable* rasters = nullptr;
};
// The program's: SectionCopyPrintFlag() and document::RasterTable().
ProjectTables programTables();

// The text of a version in the classifier "dVersion" ("Версия 06" for 6); empty for a code
// without one.
QString classifierVersionText(int code, const definitions::DefinitionStore& defs);
// The built-in column widths become the current ones unless the project keeps its own
// ("МПШиринаГраф" checked); the pages apply them when they are built.
void applyColumnWidthSetting(document::Document& doc);
// The program folder's "Планы КВХ".
QString plansFolder();
// Shows a text in the first panel of the main window's status bar.
void showProjectStatus(const QString& text);

// ---- Reading ----------------------------------------------------------------------------

struct ReadOutcome {
    enum class Result { Read, NotAProjectFile };
    Result result = Result::Read;
    FileVersion version;
    bool versionFound = false; // a usable version record was there
    QList<int> skippedLines;   // 1-based lines of records dropped by the limits above
    // Lines read without the control characters they held (frame::isDroppedControl), with how
    // many; their records are read as the rest of the line stands.
    QList<std::pair<int, int>> cleanedLines;
    // Lines holding text that is no record the reader can apply (no field, a field without its
    // closing quote, too few fields, a copy count or a raster's numbers that are none), passed
    // over.
    QList<int> damagedLines;
    // Records with a value that the active definitions have no place for (no such field, copy
    // or column), for the migration protocol.
    QList<project::UnplacedValue> unplaced;
};

// Reads a project file's bytes into the document. The head decides whether they are a project
// file: its first record must be one, and no NUL may stand before it; after it, control
// characters are dropped from each line and lines that are no record are passed over, both
// listed in the outcome. The schema version is applied to the document's definitions first
// when it differs (and the observers are told versionApplied), then the document and the tables are
// emptied and filled. `programFolder` completes bare raster file names. The loading flag and
// BusyFlag are set meanwhile; at the end the modified flag is set for a converted file and
// cleared otherwise. `progress` receives the status texts of the 50-step progress. A result of
// NotAProjectFile changed nothing.
ReadOutcome readProject(document::Document& doc, QByteArrayView bytes, const ProjectTables& tables,
                        const QString& programFolder, const std::function<void(const QString&)>& progress = {});
// The same over the decoded text.
ReadOutcome readProjectText(document::Document& doc, const QString& text, const ProjectTables& tables,
                            const QString& programFolder, const std::function<void(const QString&)>& progress = {});

// ---- Writing ----------------------------------------------------------------------------

// The file of the document: header, section records of every section, raster records of the
// registered rasters of present copies, then the field and cell records of every present copy.
// Empty texts and cells are left out; check boxes, dates and times are always written; the last
// row of a table is always written, so the table keeps its row count. `lossless` tells whether
// every character had a windows-1251 byte (the others are written as "?").
QByteArray writeProject(document::Document& doc, const ProjectTables& tables, bool* lossless = nullptr);
// The same as text, before it is encoded (every character kept but the control characters,
// which the reader would drop).
QString writeProjectText(document::Document& doc, const ProjectTables& tables);

// What writing the project changes in the values it holds: the control characters it leaves
// out (frame::isDroppedControl: the document keeps none, but a raster's file name may hold
// them) and the characters it writes as "?" for want of a windows-1251 byte; how many of
// each and where the first stands. Worked out apart, when a save says it had some.
struct WrittenChanges {
    document::DroppedControls controls;
    document::DroppedControls replaced; // the same count and place, of the characters written as "?"
};
WrittenChanges writtenChanges(document::Document& doc, const ProjectTables& tables);

// ---- The commands -----------------------------------------------------------------------

enum class OpenMode {
    Project,  // the file becomes the open project's file
    Template, // a starter plan: the project is read but gets a new project's free name, so that
              // saving never overwrites the template
    Unnamed,  // a project made from another file: it has no file yet and is marked modified; the
              // "path" is only the name the save dialog offers
};

struct OpenOutcome {
    bool opened = false;
    QString status; // the last status text
    ReadOutcome read;
};

// Opens a project file (`Открыть`): checks the path, reads it, and on success sets the file
// name, the modified flag (set for a converted file) and tells the observers in the order the window
// expects. Failures show their message and the status "Файл не открыт." and change nothing.
// `converted2017` comes back true for a file of the earlier edition of version 06.
OpenOutcome Открыть(document::Document& doc, const QString& path, bool& converted2017,
                    OpenMode mode = OpenMode::Project);
OpenOutcome Открыть(const QString& path, bool& converted2017, OpenMode mode = OpenMode::Project);

// Makes the project built in `made` (a document on definitions of its own, of any version) the
// open project, as reading a file does: the version applied to the document's definitions, the
// document and the program's tables emptied and filled, the observers told in the order the window
// expects; the calculated values come along. The project is Unnamed: `name` is what the save
// dialog offers. `made` is not changed.
OpenOutcome AdoptProject(document::Document& doc, document::Document& made, const QString& name);

// The open command's dialog (`ShowOpenDialog`): the save question, the file choice starting in
// the remembered folder, then `Открыть` or, for an XML file, the XML hook (while there is
// none, the one message that the command is not available yet).
void ShowOpenDialog();
// What the open command does with the file chosen: a plan's XML document (".xml") is opened by
// the XML hook, any other file by `Открыть`.
void OpenNamedFile(const QString& path);

// The folder a dialog for project files starts in: the remembered one (projectFileState's
// openFolder, "sOpenPath"), put back on the plans folder, else the program folder, when it is
// gone.
QString ProjectDialogStartFolder();

struct SaveOutcome {
    bool saved = false;
    QString path;
    QString status;
    QString error;
    WrittenChanges changes; // of a saved file
};

// Writes the document to `path`: a temporary file in the same folder, flushed, the previous file
// kept as its "_bak" copy ("План 3_bak.kvx"), then renamed over the old one. A failure leaves
// the old file as it was and says so. On success the modified flag is cleared and the path
// becomes the open project's file.
SaveOutcome SaveProject(document::Document& doc, const QString& path);
SaveOutcome SaveProject(const QString& path);

// The full path the current-file box stands for; empty when it is empty.
QString projectFilePath(document::Document& doc);
// Saves to the path of the current-file box (the save command's operation).
SaveOutcome SaveCurrentProject();

// "Автоматически сохранять файл перед печатью и формированием электронного документа"
// ("МПАвтоСохранение", ticked in a new project): a modified project is saved, by the save
// command ("Save") when the window serves it, before it is printed or its document written.
inline const QString AutoSaveFieldId = QStringLiteral("МПАвтоСохранение");
void SaveBeforeOutput(document::Document& doc);

// "План 3_bak.kvx" for "План 3.kvx".
QString backupPath(const QString& path);

} // namespace kvx::project

/*
 * Runs the XML import from file choice to status message. The path is picked in a dialog, its
 * folder and filter are remembered, the file is read and parsed, and the document goes to
 * importLoadedExtract in an ImportContext. That context carries the target document, the prompts,
 * the callbacks working on section copies and the tab the import starts from. Every exit before
 * the import returns an empty ImportResult and puts the "not imported" text on the status bar.
 */
#include "import/extracts/widgets/extract_command.h"

#include "coordinate-import/import_start_values.h"
#include "definitions/definition_store.h"
#include "document/busy_flag.h"
#include "document/document.h"
#include "editor/pages/section_pages.h"
#include "frame/names.h"
#include "frame/numbers.h"
#include "frame/program_window.h"
#include "frame/user_paths.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

#include <QFile>
#include <QFileInfo>

namespace kvx::import_extracts::widgets {

// The callbacks hold `pages` by reference, so the returned actions must not be used after the
// pages are destroyed.
CopyActions pageCopyActions(editor::pages::SectionPages& pages)
{
    CopyActions a;
    a.addCopy = [&pages](const QString& key) {
        pages.ДобавитьРаздел(key, true);
        // Success is read back from the pages rather than from the add call: the selected tab must
        // now have this key, and the document must list its copy number as added. Otherwise the
        // result is 0, meaning no copy was added.
        const int section = pages.doc().definitions().НомерРаздела(key);
        const int copy = pages.selectedTabCopy();
        return pages.selectedTabKey() == key && pages.doc().sectionCopies().added(section, copy) ? copy : 0;
    };
    a.clearCopy = [&pages](const QString& key, int copy) { pages.очиститьВкладку(key, copy); };
    a.selectTab = [&pages](const QString& key, int copy) {
        // Copy numbers below 1 are raised to 1, so a caller passing 0 gets the tab of copy 1.
        pages.selectTabQuietly(pages.tabIndexOf(key, std::max(1, copy)));
    };
    a.recentFiles = [] { frame::programWindow().addRecentFile(); };
    return a;
}

ImportResult ImportCadastralExtract(editor::pages::SectionPages* pages, platform::Prompts& prompts)
{
    // A new import offers the drawing styles again.
    coordinate_import::importStartValues().style.StyleDialogShownFlag = false;
    const QString program = frame::ApplicationTitle;
    const QString user = frame::UserSection;
    frame::ProgramWindow& window = frame::programWindow();

    platform::FileRequest request;
    request.title = QStringLiteral("Импорт");
    request.filters = {QStringLiteral("Файлы XML (*.xml *.XML)"), QStringLiteral("Все файлы (*)")};
    request.startFolder = coordinate_import::importStartFolder();
    // The setting is one-based while the request is zero-based. The '0' in front gives an empty
    // setting a digit to read. A saved "2" becomes "02", then 2, then index 1; a saved 9 would
    // give 8 and is clamped to 1, the last of the two filters.
    const int savedIndex = int(frame::LeadingNumber(
        u'0' + platform::SettingsStore::get(program, user, ImportFilterIndexKey, QStringLiteral("1"))));
    request.filterIndex = std::clamp(savedIndex - 1, 0, int(request.filters.size()) - 1);
    window.showStatus(ChooseFileStatus);
    const platform::OpenedFiles opened = prompts.openFilesWithFilter(request);
    if (opened.files.isEmpty()) {
        window.showStatus(NotImportedStatus);
        document::BusyFlag() = false;
        return {};
    }
    window.showStatus(ImportingStatus);
    const QString path = opened.files.first();
    if (path.isEmpty()) {
        window.showStatus(NotImportedStatus);
        return {};
    }
    // Folder and filter are stored before the file is opened, so a choice that then fails to load
    // still updates both.
    const QString folder = QFileInfo(path).absolutePath();
    if (!folder.isEmpty())
        frame::userPaths().sImpPath = folder;
    platform::SettingsStore::save(program, user, ImportFilterIndexKey, QString::number(opened.selectedFilterIndex + 1));
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        window.showStatus(NotImportedStatus);
        prompts.warning(FileNotFoundMessage);
        return {};
    }
    const LoadedExtract loaded = loadExtract(file.readAll());
    // A null document is the sign of failure; the text to show then comes from loaded.error.
    if (loaded.document.isNull()) {
        window.showStatus(NotImportedStatus);
        prompts.warning(loaded.error);
        return {};
    }

    document::Document& doc = pages ? pages->doc() : document::document();
    ImportContext ctx{doc, prompts, {}, {}};
    if (pages) {
        ctx.copies = pageCopyActions(*pages);
        ctx.start = {pages->selectedTabKey(), pages->selectedTabCopy()};
    } else {
        ctx.start = {window.selectedSectionKey(), window.selectedSectionCopy()};
    }
    // Set after both branches because without pages the copy actions are still
    // default-initialised, and this is the one callback they get.
    ctx.copies.recentFiles = [] { frame::programWindow().addRecentFile(); };
    const ImportResult result = importLoadedExtract(ctx, loaded.document);
    // A refused or cancelled import leaves no "importing" on the status bar.
    if (!result.succeeded())
        window.showStatus(NotImportedStatus);
    return result;
}

} // namespace kvx::import_extracts::widgets

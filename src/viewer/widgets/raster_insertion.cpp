/*
 * Gives the section copy selected in the main window a raster registration, either from a picture
 * file registered in the viewer or by copying an existing registration. The three commands share
 * `rasterTarget`, which finds the record to fill and settles whether an earlier registration may
 * be replaced. Insertion goes on through the file choice, the refusal check and the record's
 * preparation to the modal viewer, then reads the outcome from the record. The two copy commands
 * only differ in the table and copy lists they gather, and both finish in `copyChosen`.
 */
#include "viewer/widgets/raster_insertion.h"

#include "definitions/definition_store.h"
#include "document/other_file_rasters.h"
#include "document/raster_record.h"
#include "drawing/drawing_records.h"
#include "editor/fields/field_actions.h"
#include "editor/pages/section_pages.h"
#include "frame/program_window.h"
#include "frame/user_paths.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "project/project_file.h"
#include "viewer/raster_target.h"
#include "viewer/widgets/frm_im_pic.h"
#include "viewer/widgets/view_command.h"

#include <QFile>

namespace kvx::viewer {

namespace {

const QString NoPointTablesText = QStringLiteral(
    "В этом разделе нет таблиц с координатами точек, поэтому в растре нет необходимости. Выберите другой раздел и "
    "повторите операцию.");

// The raster record of the main window's current section copy, when the section may have one
// and the user lets a registration there be replaced.
enum class Target { Ready, NoPointTables, KeepOld };
// Fills `t` before asking anything, so `t.record` is non-null for both Ready and KeepOld; only the
// return value tells whether it may be overwritten. The warning about missing point tables is
// shown here, which leaves callers just their status text.
Target rasterTarget(frame::ProgramWindow& window, RasterTarget& t)
{
    t = FindRasterTarget(document::document(), window.selectedSectionKey(), window.selectedSectionCopy());
    if (!t.record) {
        platform::prompts().warning(NoPointTablesText);
        return Target::NoPointTables;
    }
    // The question comes up only for a record already registered; an unregistered one goes
    // straight to Ready. Any answer but Yes keeps the old raster.
    if (t.record->Registered
        && platform::prompts().message(
               QStringLiteral("В этом разделе уже существует растр. Удалить его и зарегистрировать новый растр?"),
               platform::MessageIcon::Warning, platform::MessageButtons::YesNo, platform::Answer::None, {})
               != platform::Answer::Yes)
        return Target::KeepOld;
    return Target::Ready;
}

// The registration chosen in the copy dialog from `source` becomes the target's; the project
// changed.
void copyChosen(frame::ProgramWindow& window, const QList<document::RasterCopyItem>& items,
                const document::RasterRecordTable& source, const RasterTarget& t)
{
    const auto status = [&window](const QString& text) { window.showStatus(text); };
    status(QStringLiteral("Выберите раздел, из которого нужно перенести параметры растра..."));
    frmImPic dialog(items, source, window.dialogParent());
    // The order matters: a dialog whose loading failed is not run, and its choice is read only
    // after it was accepted.
    const bool chosen = dialog.Form_Load() && dialog.exec() == QDialog::Accepted && dialog.chosen();
    const document::RasterRecord* from =
        chosen ? source.find(dialog.chosen()->section, dialog.chosen()->copy) : nullptr;
    // Reached both when nothing was chosen and when the source table holds no record for the
    // choice; the target is still untouched in either case.
    if (!from) {
        status(QStringLiteral("Готово."));
        return;
    }
    CopyRasterRegistration(document::document(), *from, t);
    window.refreshCaption();
    status(QStringLiteral("Растр зарегистрирован."));
    platform::prompts().information(QStringLiteral("Растр зарегистрирован в данном разделе."));
}

} // namespace

// Leaves a status text for each way out. The old registration survives a refusal or a cancelled
// file choice, even after the user agreed to replace it, because nothing is dropped before
// `PrepareRasterRegistration`.
void InsertSectionRaster(frame::ProgramWindow& window)
{
    document::Document& doc = document::document();
    platform::Prompts& prompts = platform::prompts();
    const auto status = [&window](const QString& text) { window.showStatus(text); };
    const QString notInserted = QStringLiteral("Растр не вставлен.");
    status(QStringLiteral("Идет вставка растра..."));
    drawing::DrawingData& data = drawing::drawingData();
    RasterTarget t;
    const Target target = rasterTarget(window, t);
    if (target == Target::NoPointTables) {
        status(notInserted);
        return;
    }
    if (target == Target::KeepOld) {
        status(QStringLiteral("Вставка растра отменена, оставлен прежний растр."));
        return;
    }
    // Read again after the viewer has closed, so the record must stay in place in its table until
    // the end of the command.
    document::RasterRecord* r = t.record;

    // A reference into the shared user paths: assigning to it below changes the folder offered the
    // next time.
    QString& remembered = frame::userPaths().sOpenRisPath;
    platform::FileRequest request;
    request.title = QStringLiteral("Вставить растр");
    request.filters = {QStringLiteral("Растры (*.bmp *.jpg *.gif)"), QStringLiteral("Все файлы (*)")};
    request.startFolder = editor::fields::RasterDialogStart(remembered, platform::ProgramFolder::path());
    status(QStringLiteral("Выберите файл растрового изображения."));
    const std::optional<QString> picked = prompts.openFile(request);
    if (!picked) {
        status(notInserted);
        return;
    }
    status(QStringLiteral("Идет вставка растра..."));
    const QString name = picked->trimmed();
    // The folder is remembered before the file is checked, so a refused picture still moves the
    // starting folder. A blank name leaves it as it was.
    if (!name.isEmpty())
        remembered = platform::Files::parentFolder(name);
    // An empty text means the file is accepted. A blank name has no branch of its own and is put
    // to the same check.
    if (const QString refusal = RasterFileRefusal(name); !refusal.isEmpty()) {
        status(notInserted);
        prompts.warning(refusal);
        return;
    }

    // The previous registration goes now; the record names the file where it lies.
    PrepareRasterRegistration(doc, t, name, data);
    // Returns once the modal window is closed, or at once when loading failed. The shared drawing
    // data is then put back to drawing mode and emptied, which has to wait until the viewer no
    // longer uses it.
    OpenViewer(window, data);
    data.ViewerRasterMode = false;
    data.clearDrawing();
    // `OpenViewer` returns nothing, so the record's own flag tells whether the registration was
    // completed.
    status(r->Registered ? QStringLiteral("Готово.") : QStringLiteral("Растр не был вставлен."));
}

// Offers the registrations of the open project itself, so the project's own raster table is both
// the list's basis and the source copied from.
void CopyRasterFromSection(frame::ProgramWindow& window)
{
    RasterTarget t;
    if (rasterTarget(window, t) != Target::Ready)
        return;
    document::Document& doc = document::document();
    const document::SectionCopyTables& copies = doc.sectionCopies();
    // The two callbacks tell the list how many copies section `s` has and whether its copy `c` was
    // added; here they ask the open project.
    const QList<document::RasterCopyItem> items = document::RasterCopyItems(
        doc.definitions(), document::RasterTable(), [&](int s) { return copies.copyCount(s); },
        [&](int s, int c) { return copies.added(s, c); });
    copyChosen(window, items, document::RasterTable(), t);
}

// Reads another project's rasters into tables kept apart from the open document, then offers them
// in the same dialog. The document's own registration changes only in `copyChosen`, so a failure
// on the way leaves it intact.
void CopyRasterFromProjectFile(frame::ProgramWindow& window)
{
    const auto status = [&window](const QString& text) { window.showStatus(text); };
    platform::Prompts& prompts = platform::prompts();
    document::RasterRecordTable& other = document::OtherFileRasterTable();
    // The table is shared between runs; emptying it first keeps a previously read file's
    // registrations from lingering, even when the command stops early.
    other.clear();
    RasterTarget t;
    if (rasterTarget(window, t) != Target::Ready)
        return;
    status(QStringLiteral("Выберите файл, из которого нужно перенести параметры растра..."));
    platform::FileRequest request;
    request.title = QStringLiteral("Открыть");
    request.startFolder = project::ProjectDialogStartFolder();
    request.filters = {QStringLiteral("Dovadev evevedize (*.kvx *.KVX)"), QStringLiteral("Все файлы (*)")};
    const std::optional<QString> picked = prompts.openFile(request);
    if (!picked) {
        status(QStringLiteral("Файл плана не выбран."));
        return;
    }
    const QString name = picked->trimmed();
    // A bare file name has no parent folder and must not wipe the remembered one. The folder is
    // kept even if the file then proves missing or unreadable.
    if (!platform::Files::parentFolder(name).isEmpty())
        project::projectFileState().openFolder = platform::Files::parentFolder(name);
    // Differs from a cancelled dialog above: an answer was given, but only blanks remained of it,
    // so a warning is shown as well.
    if (name.isEmpty()) {
        status(QStringLiteral("Файл не был выбран."));
        prompts.warning(QStringLiteral("Файл не был выбран."));
        return;
    }
    if (!platform::Files().fileExists(name)) {
        prompts.warning(QStringLiteral("Файл не найден."));
        return;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        prompts.warning(QStringLiteral("Возникла ошибка при открытии файла: ") + QString::number(int(file.error()))
                        + u' ' + platform::Files::fileErrorText(file) + QStringLiteral(". Файл не был открыт."));
        status(QStringLiteral("Файл не открыт."));
        return;
    }
    const QByteArray bytes = file.readAll();
    document::Document& doc = document::document();
    document::OtherFileSections& sections = document::otherFileSections();
    // Fills both `other` and `sections`, using the open project's definitions to interpret the
    // text. It must run before the list is built, since the callbacks below read the copy counts
    // and added marks from `sections`.
    document::ReadOtherProjectRasters(platform::TextCodec::decode(bytes), doc.definitions(),
                                      platform::ProgramFolder::path(), other, sections, status);
    const QList<document::RasterCopyItem> items = document::RasterCopyItems(
        doc.definitions(), other, [&](int s) { return sections.OtherFileCopyCounts[size_t(s)]; },
        [&](int s, int c) { return sections.OtherFileCopyAdded[size_t(s)][size_t(c)]; });
    // The source is the other file's table, the target still the record found in the open project
    // at the start.
    copyChosen(window, items, other, t);
}

} // namespace kvx::viewer

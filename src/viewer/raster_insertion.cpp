/*
 * Takes the user from choosing a picture file to the viewer, where the raster of the selected
 * section copy is dealt with. The checks come first and each ends the operation with the old
 * registration untouched; only after the last one is the record cleared and given the new name.
 * The drawing data shared with the viewer is filled before it opens and emptied afterwards.
 */
#include "viewer/raster_insertion.h"

#include "definitions/definition_store.h"
#include "document/raster_record.h"
#include "drawing/collect_drawing.h"
#include "editor/fields/field_actions.h"
#include "editor/pages/section_pages.h"
#include "frame/text_normalisation.h"
#include "mainwindow/form1.h"
#include "mainwindow/user_paths.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "viewer/view_command.h"

namespace kvx::viewer {

void InsertSectionRaster(mainwindow::Form1& form)
{
    document::Document& doc = form.doc();
    platform::Prompts& prompts = platform::prompts();
    const auto status = [&form](const QString& text) { form.showStatus(text); };
    const QString notInserted = QStringLiteral("Растр не вставлен.");
    status(QStringLiteral("Идет вставка растра..."));
    drawing::DrawingData& data = drawing::drawingData();
    const int section = doc.definitions().НомерРаздела(form.pages().selectedTabKey());
    // A copy number below 1 counts as the first copy.
    const int copy = std::max(1, form.pages().selectedTabCopy());
    if (!doc.definitions().SectionHasRaster.value(section, false)) {
        status(notInserted);
        prompts.warning(QStringLiteral("В этом разделе нет таблиц с координатами точек, поэтому в растре нет "
                                       "необходимости. Выберите другой раздел и повторите операцию."));
        return;
    }
    document::RasterRecord* r = document::RasterTable().find(section, copy);
    if (!r)
        return;
    // Every answer but Yes keeps the old raster, and the question is put only when one is
    // registered.
    if (r->Registered &&
        prompts.message(QStringLiteral("В этом разделе уже существует растр. Удалить его и зарегистрировать новый растр?"),
                        platform::MessageIcon::Warning, platform::MessageButtons::YesNo, platform::Answer::None,
                        {}) != platform::Answer::Yes) {
        status(QStringLiteral("Вставка растра отменена, оставлен прежний растр."));
        return;
    }

    // A reference to the stored path itself, so the assignment below changes where the next dialog
    // starts.
    QString& remembered = mainwindow::userPaths().sOpenRisPath;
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
    // The folder is remembered before the name is checked, so it is kept even if the file is then
    // refused.
    const QString name = picked->trimmed();
    if (!name.isEmpty())
        remembered = platform::Files::parentFolder(name);
    if (name.isEmpty()) {
        status(notInserted);
        prompts.warning(QStringLiteral("Растр не был вставлен."));
        return;
    }
    if (const QString bad = frame::FindForbiddenFileNameChar(name).character; !bad.isEmpty()) {
        status(notInserted);
        prompts.warning(QStringLiteral("Обнаружен недопустимый символ в имени файла ") + bad);
        return;
    }
    if (!platform::Files().fileExists(name)) {
        status(notInserted);
        prompts.warning(QStringLiteral("Файл не существует."));
        return;
    }

    // The previous registration goes now; the record names the file where it lies.
    document::ClearRasterRecord(section, copy);
    r->FileName = name;
    drawing::CollectDrawingData(doc, section, copy, data);
    // The mode is on only for the OpenViewer call, so that a later opening does not inherit it.
    data.ViewerRasterMode = true;
    OpenViewer(form, data);
    data.ViewerRasterMode = false;
    data.clearDrawing();
    // Nothing in this function sets Registered, so the message goes by what the record holds once
    // OpenViewer has returned.
    status(r->Registered ? QStringLiteral("Готово.") : QStringLiteral("Растр не был вставлен."));
}

} // namespace kvx::viewer

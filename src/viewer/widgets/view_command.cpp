/*
 * Opens the viewer on the selected section copy and, if the user agrees, writes the restyling back
 * into its tables. `ViewSectionDrawing` collects the plan into the shared drawing arrays, runs
 * `OpenViewer` modally on them and then reads the same arrays for the changes. They are emptied on
 * each way out, and only after any write-back.
 */
#include "viewer/widgets/view_command.h"

#include "definitions/definition_store.h"
#include "document/raster_record.h"
#include "drawing/collect_drawing.h"
#include "frame/program_window.h"
#include "platform/prompts.h"
#include "viewer/drawing_write_back.h"
#include "viewer/widgets/frm_view.h"

namespace kvx::viewer {

// The window lives just for this call; what outlasts it is in `data`. The notice is set before
// `Form_Load`, since loading is what puts it in the status bar.
void OpenViewer(frame::ProgramWindow& window, drawing::DrawingData& data, const QString& notice)
{
    frmView view(window, data, window.dialogParent());
    view.LoadNotice = notice;
    if (view.Form_Load())
        view.exec();
}

void ViewSectionDrawing(frame::ProgramWindow& window)
{
    document::Document& doc = document::document();
    drawing::DrawingData& data = drawing::drawingData();
    platform::Prompts& prompts = platform::prompts();
    const int section = doc.definitions().НомерРаздела(window.selectedSectionKey());
    const int copy = window.selectedSectionCopy();
    // A negative number means the key matched no section; testing it first keeps it from being
    // used to look up a copy.
    if (section < 0 || !doc.sectionCopies().added(section, copy)) {
        prompts.message(QStringLiteral("Просмотр невозможен, так как этот раздел не добавлен в Dovadev evevedize. "
                                       "Нажмите кнопку \"Добавить раздел\" на панели инструментов, заполните раздел, "
                                       "затем выполните просмотр."),
                        platform::MessageIcon::Warning, platform::MessageButtons::Ok, platform::Answer::Ok, {});
        data.clearDrawing();
        return;
    }
    const drawing::CollectOutcome found = drawing::CollectDrawingData(doc, section, copy, data);
    const document::RasterRecord* raster = document::RasterTable().find(section, copy);
    // A registered raster is enough to open the viewer without a single point. With neither,
    // `TablesFound` picks the message: coordinate tables without points, or no such tables at all.
    if (!found.PointsFound && !(raster && raster->Registered)) {
        prompts.information(QStringLiteral("Просмотр невозможен, т.к. ")
                            + (found.TablesFound ? QStringLiteral("в таблицах нет точек с координатами.")
                                                 : QStringLiteral("в этом разделе нет таблиц с координатами.")));
        data.clearDrawing();
        return;
    }
    data.ViewerRasterMode = false;
    // What an empty line style leaves undrawn is said, so that the missing walls are explained;
    // the status bar has room for the column, the tables are the section's own.
    const QString notice = drawing::lineStyleNotice(found, nullptr);
    // The full stop is added only to a real notice; a lone "." would count as non-empty and
    // displace the usual ready text.
    OpenViewer(window, data, notice.isEmpty() ? notice : notice + u'.');
    // The question needs both a section marked as having a drawing and a change made in the
    // viewer. A section without an entry counts as having none, and its restyling is dropped
    // unasked.
    if (doc.definitions().SectionHasDrawing.value(section, false) && data.ViewerModified
        && prompts.message(
               QStringLiteral("В графическом окне были внесены изменения. Сохранить эти изменения в таблицах?"),
               platform::MessageIcon::Warning, platform::MessageButtons::YesNo, platform::Answer::None, {})
               == platform::Answer::Yes) {
        // Cell editors are put away before the tables beneath them are rewritten.
        window.hideCellEditors();
        // What was written differs from the file: the project asks to be saved.
        if (WriteBackDrawingData(doc, data)) {
            doc.setModified(true);
            window.refreshCaption();
        }
    }
    data.clearDrawing();
}

} // namespace kvx::viewer

#include "viewer/widgets/view_command.h"

#include "definitions/definition_store.h"
#include "document/raster_record.h"
#include "drawing/collect_drawing.h"
#include "editor/pages/section_pages.h"
#include "mainwindow/form1.h"
#include "mainwindow/main_window_services.h"
#include "platform/prompts.h"
#include "viewer/drawing_write_back.h"
#include "viewer/widgets/frm_view.h"

#include <QTabBar>

namespace kvx::viewer {

namespace {

ViewerHost hostOf(mainwindow::Form1& form)
{
    ViewerHost host;
    host.tabCaption = [&form] {
        const QTabBar* tabs = form.pages().TS1();
        return tabs->tabText(tabs->currentIndex());
    };
    host.drawingEditable = [&form](int section) {
        return form.doc().definitions().SectionHasDrawing.value(section, false);
    };
    host.shortNumbers = [&form] {
        document::Document& doc = form.doc();
        const int row = doc.definitions().НомерЗакладки(QStringLiteral("МППечСокКадНомера"));
        return row >= 0 && doc.Элемент(row, 0).checked();
    };
    host.projectModified = [&form] {
        form.doc().setModified(true);
        form.ЗаголовокОкна();
    };
    return host;
}

} // namespace

void OpenViewer(mainwindow::Form1& form, drawing::DrawingData& data)
{
    frmView view(hostOf(form), data, &form);
    if (view.Form_Load())
        view.exec();
}

void ViewSectionDrawing(mainwindow::Form1& form)
{
    document::Document& doc = form.doc();
    drawing::DrawingData& data = drawing::drawingData();
    platform::Prompts& prompts = platform::prompts();
    const int section = doc.definitions().НомерРаздела(form.pages().selectedTabKey());
    const int copy = form.pages().selectedTabCopy();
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
    if (!found.PointsFound && !(raster && raster->Registered)) {
        prompts.information(QStringLiteral("Просмотр невозможен, т.к. ") +
                            (found.TablesFound ? QStringLiteral("в таблицах нет точек с координатами.")
                                               : QStringLiteral("в этом разделе нет таблиц с координатами.")));
        data.clearDrawing();
        return;
    }
    data.ViewerRasterMode = false;
    OpenViewer(form, data);
    if (doc.definitions().SectionHasDrawing.value(section, false) && data.ViewerModified &&
        prompts.message(QStringLiteral("В графическом окне были внесены изменения. Сохранить эти изменения в таблицах?"),
                        platform::MessageIcon::Warning, platform::MessageButtons::YesNo, platform::Answer::None,
                        {}) == platform::Answer::Yes) {
        if (const auto& hide = mainwindow::mainWindowServices().УбратьКомбо)
            hide();
        // What was written differs from the file: the project asks to be saved.
        if (WriteBackDrawingData(doc, data)) {
            doc.setModified(true);
            form.ЗаголовокОкна();
        }
    }
    data.clearDrawing();
}

} // namespace kvx::viewer

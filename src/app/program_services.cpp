#include "app/program_services.h"

#include "address/services.h"
#include "editor/fields/cell_editing.h"
#include "mainwindow/main_window_services.h"
#include "settings/services.h"
#include "xmldoc/services.h"

namespace kvx::app {

void registerProgramServices()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    xmldoc::registerServices();
    address::registerServices();
    settings::registerServices();

    using editor::fields::cellEditing;
    auto& m = mainwindow::mainWindowServices();
    m.connectPages.push_back(settings::connectSectionPages);
    m.connectPages.push_back([](editor::pages::SectionPages& p) { editor::fields::connectSectionPages(cellEditing(), p); });
    m.ShowSymbolPicker = [] { cellEditing().ShowSymbolPicker(); };
    m.ВставитьСтроку = [](bool) { cellEditing().ВставитьСтроку(); };
    m.УдалитьСтроку = [](bool fromKey, bool& handled) { handled = cellEditing().УдалитьСтроку(fromKey); };
    m.CopySelectionToClipboard = [] { cellEditing().CopySelectionToClipboard(); };
    m.Вставить = [](bool insertItself) { cellEditing().Вставить(insertItself); };
    m.Редактирование = [](bool copy, bool settings, bool loginFocus) {
        cellEditing().Редактирование(copy, settings, loginFocus);
    };
    m.УбратьКомбо = [] { cellEditing().УбратьКомбо(); };
}

} // namespace kvx::app

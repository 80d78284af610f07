#include "editor/fields/services.h"

#include "editor/fields/cell_editing.h"
#include "editor/fields/field_actions.h"
#include "editor/pages/page_services.h"
#include "frame/commands.h"

namespace kvx::editor::fields {

void registerServices()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    pages::addPagesConnector([](pages::SectionPages& p) {
        connectSectionPages(cellEditing(), p);
        connectFieldActions(fieldActions(), p);
    });
    auto add = [](const char* key, frame::Command command) {
        frame::registerCommand(QString::fromLatin1(key), std::move(command));
    };
    add("keySim", [] { cellEditing().ShowSymbolPicker(); });
    add("RowAdd", [] { cellEditing().ВставитьСтроку(); });
    add("RowDel", [] { cellEditing().УдалитьСтроку(false); });
    add("Copy", [] { cellEditing().CopySelectionToClipboard(); });
    add("Paste", [] { cellEditing().Вставить(true); });
    add("keyParameters", [] {
        bool copy = false;
        cellEditing().Редактирование(copy, true, false);
    });
    add("keyCopyFrom", [] { fieldActions().CopyFrom(false); });
    add("keyCopyXML", [] { fieldActions().CopyFrom(true); });
}

} // namespace kvx::editor::fields

#include "settings/services.h"

#include "definitions/definition_store.h"
#include "editor/pages/section_pages.h"
#include "editor/fields/cell_editing.h"
#include "settings/cell_lists.h"
#include "settings/classifier_combo.h"
#include "settings/column_pick_lists.h"
#include "settings/editor_links.h"
#include "settings/engineer_list.h"
#include "settings/field_pick_lists.h"
#include "settings/grid_settings.h"

namespace kvx::settings {

void registerServices()
{
    definitions::setGridSettingsReader([](definitions::DefinitionStore& store) { readGridColumnWidths(store); });
    static bool connected = false;
    if (connected)
        return;
    connected = true;
    editor::pages::addPagesConnector([](editor::pages::SectionPages& p) {
        connectSectionPages(p);
        connectCellEditing(editor::fields::cellEditing());
    });
}

void connectSectionPages(editor::pages::SectionPages& pages)
{
    editor::pages::PageServices& s = pages.services();
    document::Document& doc = pages.doc();
    s.fillClassifierCombo = [](const document::ElementHandle& combo, const QString& classifier) {
        FillClassifierCombo(combo, classifier, QString());
    };
    s.openLists = [&doc](bool onlyNewCopy, int section) { ОткрытьСписки(doc, onlyNewCopy, section); };
    s.openTableLists = [&doc] { ОткрытьСпискиТаблиц(doc.definitions(), editorLinks().columnLists); };
    s.findComboEntry = [](const document::ElementHandle& combo, const QString& caption, const QString& classifier) {
        FindComboEntry(combo, caption, classifier, QString());
    };
    s.fillEngineerFields = [&doc](int index, const QString& caption) { FillEngineerFields(doc, index, caption); };
}

} // namespace kvx::settings

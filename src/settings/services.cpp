/*
 * Connects the settings functions to the callbacks and observers through which the project, page
 * and cell code calls them. registerServices() does the program-wide part; its connector runs
 * connectSectionPages() for a set of pages, which fills in that set's services and points the
 * shared editorLinks() at it. Since the links are shared, the set connected last is the one whose
 * grids are measured.
 */
#include "settings/services.h"

#include "definitions/definition_store.h"
#include "editor/fields/cell_editing.h"
#include "editor/pages/section_pages.h"
#include "project/project_file.h"
#include "settings/cell_lists.h"
#include "settings/classifier_combo.h"
#include "settings/column_pick_lists.h"
#include "settings/editor_links.h"
#include "settings/engineer_list.h"
#include "settings/field_pick_lists.h"
#include "settings/grid_settings.h"

#include <QPointer>

#include <cmath>

namespace kvx::settings {

namespace {

// The user's lists: the engineer list offered in every new or opened project, every list and
// the layout written with every save.
class UserLists final : public project::ProjectObserver {
public:
    void fillEngineerList() override { ЗаполнитьСписокКИ(); }
    void saveUserLists() override
    {
        ЗаписатьКИВФайл();
        СохранитьСписки();
        СохранитьСпискиТаблиц();
        СохранитьНастройки();
    }
};

} // namespace

void registerServices()
{
    definitions::setGridSettingsReader([](definitions::DefinitionStore& store) { readGridColumnWidths(store); });
    // Static, as the observer list is given its address and uses it after this function has
    // returned.
    static UserLists lists;
    project::projectObservers().add(&lists);
    // Keeps a repeated call from adding a second connector, which would connect the same pages
    // twice.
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
    // Captured by reference below, so the document must outlive the services.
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
    s.saveGridSettings = [&doc] { СохранитьНастройки(doc); };
    // The pages the window shows now measure the grids.
    EditorLinks& links = editorLinks();
    // The link can outlast the pages. QPointer turns null when they are destroyed, and the width
    // is then reported as absent instead of read through a dangling pointer.
    links.gridWidth = [shown = QPointer<editor::pages::SectionPages>(&pages)](int code) -> std::optional<int> {
        const std::optional<double> w = shown ? shown->laidOutGridWidth(code) : std::nullopt;
        if (!w)
            return std::nullopt;
        return int(std::lround(*w));
    };
}

} // namespace kvx::settings

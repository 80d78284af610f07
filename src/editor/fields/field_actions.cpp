/*
 * Ties the field actions to the cell editing, the pages' tabs and the main window, and answers
 * which tab, control and document source are current. The constructor registers the object with
 * its CellEditing, whose document and services it then uses. The tab helpers read the live tab bar
 * on each call, so nothing has to be refreshed when tabs change. The tab bar must first come from
 * `setPages` or `setTabs`; until then the selected tag and caption are empty.
 */
#include "editor/fields/field_actions.h"

#include "definitions/definition_store.h"
#include "editor/fields/cell_editing_p.h"
#include "editor/pages/section_pages.h"
#include "frame/dialog_state.h"
#include "frame/numbers.h"
#include "frame/program_window.h"
#include "platform/program_folder.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTabBar>

namespace kvx::editor::fields {

FieldActions::FieldActions(CellEditing& editing, QObject* parent) : QObject(parent), editing_(editing)
{
    editing.setActions(this);
    planMenu_ = makeMenu(QStringLiteral("КРНаименование"));
    actMenu_ = makeMenu(QStringLiteral("ОУВидИспользования"));
    addressMenu_ = makeMenu(QStringLiteral("АдресУчастка"));
}

FieldActions::~FieldActions()
{
    // The pointers are guarded, so a menu already destroyed elsewhere reads as null and deleting
    // it does nothing.
    delete planMenu_.data();
    delete actMenu_.data();
    delete addressMenu_.data();
}

pages::SectionPages* FieldActions::pages() const
{
    return pages_;
}

void FieldActions::setPages(pages::SectionPages* pages)
{
    pages_ = pages;
    // Null pages also drop the tab bar, including one given through `setTabs`.
    tabBar_ = pages ? pages->TS1() : nullptr;
}

void FieldActions::setTabs(QTabBar* tabs)
{
    tabBar_ = tabs;
}

// ---- Helpers -------------------------------------------------------------------------------

QList<FieldActions::Tab> FieldActions::tabs() const
{
    QList<Tab> out;
    const QTabBar* t = tabBar_;
    if (!t)
        return out;
    for (int i = 0; i < t->count(); ++i)
        out.append({t->tabData(i).toString(), t->tabText(i)});
    return out;
}

int FieldActions::selectedTab() const
{
    return tabBar_ ? tabBar_->currentIndex() : -1;
}

QString FieldActions::selectedTag() const
{
    // Without a selected tab the index is -1, for which `value` returns an empty Tab.
    return tabs().value(selectedTab()).tag;
}

QString FieldActions::selectedCaption() const
{
    return tabs().value(selectedTab()).caption;
}

QString FieldActions::programFolder() const
{
    return platform::ProgramFolder::path();
}

QObject* FieldActions::active() const
{
    const CellEditingServices& s = editing_.services();
    return s.activeControl ? s.activeControl() : QApplication::focusWidget();
}

int FieldActions::activeCode() const
{
    // A text box's viewport or a combo's line edit has the focus in place of the field's control.
    int code = -1;
    // Climbs from the focused object through its parents to the first one with an element code; -1
    // remains if none has one.
    for (QObject* o = active(); o && code < 0; o = o->parent())
        code = doc().ЭлементНомер(o);
    return code;
}

void FieldActions::status(const QString& text) const
{
    editing_.status(text);
}

void FieldActions::markModified()
{
    doc().setModified(true);
    editing_.refreshCaption();
}

void FieldActions::runDialog(QDialog& dialog)
{
    if (services_.runDialog)
        services_.runDialog(dialog);
    else
        dialog.exec();
}

// ---- The program's instance and its joins -------------------------------------------------

FieldActions& fieldActions()
{
    // Never deleted, so its menus are not torn down during static destruction, when QApplication
    // may already be gone.
    static FieldActions* actions = new FieldActions(cellEditing());
    return *actions;
}

void connectFieldActions(FieldActions& actions, pages::SectionPages& pages)
{
    // The pages reach the field buttons and the popup menus through the cell editing, their host.
    actions.setPages(&pages);
    // Only unset services are filled, so functions registered earlier stay in force.
    CellEditingServices& s = actions.editing().services();
    // The main window's toolbar.
    if (!s.toolbarButton)
        s.toolbarButton = [](const QString& key) { frame::programWindow().pressToolbarButton(key); };
    if (!s.mainCaption)
        s.mainCaption = [&actions] {
            // The pages are asked for at each call, so the caption is empty once they are gone.
            pages::SectionPages* shown = actions.pages();
            return shown ? shown->window()->windowTitle() : QString();
        };
}

const DocumentSource* FieldActions::chosenDocumentSource() const
{
    if (mainActions_)
        return mainActions_->chosenDocumentSource();
    // With three sources, 0 to 2 name an entry, while -1 or 3 gives nullptr. The pointer refers
    // into the list and is valid only until the list is changed.
    const qint32 i = frame::DialogMode();
    return i >= 0 && size_t(i) < DocumentSourceList.size() ? &DocumentSourceList[size_t(i)] : nullptr;
}

} // namespace kvx::editor::fields

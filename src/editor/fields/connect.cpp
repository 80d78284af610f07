// Joining the cell editing to the section pages: it is their cell-editor host.

#include "editor/fields/cell_editing_p.h"
#include "editor/fields/field_actions.h"
#include "editor/pages/section_pages.h"

#include <QGroupBox>

#include <algorithm>

namespace kvx::editor::fields {

void CellEditing::joinPages(pages::SectionPages& pages)
{
    setHost(pages.Frame1());
    pages.setCellEditorHost(this);
    std::erase_if(joinedPages_, [](const QPointer<pages::SectionPages>& p) { return p.isNull(); });
    joinedPages_.emplace_back(&pages);
}

void CellEditing::releaseCellEditors(QWidget* pageArea)
{
    // Either may go first: the editors are taken off pages that go while the editing lasts.
    if (host() == pageArea)
        setHost(nullptr);
}

void CellEditing::runFieldButton(int code)
{
    if (FieldActions* a = actions())
        a->RunFieldButton(code);
}

void CellEditing::loadTemplateMenu(const QString& kind)
{
    if (FieldActions* a = actions())
        a->LoadTemplateMenu(kind);
}

bool CellEditing::showPopupMenu(const QString& menu, int code, bool templates, int x, int y)
{
    FieldActions* a = actions();
    if (!a)
        return false;
    a->showPopupMenu(menu, code, templates, x, y);
    return true;
}

void connectSectionPages(CellEditing& editing, pages::SectionPages& pages)
{
    editing.joinPages(pages);
}

} // namespace kvx::editor::fields

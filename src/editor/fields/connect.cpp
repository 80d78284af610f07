// Joining the cell editing to the grids and the section pages.

#include "editor/fields/cell_editing_p.h"
#include "editor/pages/section_pages.h"

#include <QGroupBox>
#include <QPointer>

namespace kvx::editor::fields {

using document::ControlFamily;
using document::FieldEvent;

namespace {

// Where the event routing of the pages offers the grid procedures, the cell editing plugs
// into it; otherwise it takes the grids' events from the document itself.
template <typename S>
bool joinPageServices(S& s, CellEditing& e)
{
    if constexpr (requires {
                      s.enterCell;
                      s.leaveCell;
                  }) {
        s.enterCell = [&e](int code) { e.FG_EnterCell(code); };
        s.leaveCell = [&e](int code) { e.CommitCellEditor(code); };
        if constexpr (requires { s.appendGridRow; })
            s.appendGridRow = [&e](int) { e.AppendGridRow(); };
        if constexpr (requires { s.insertGridRow; })
            s.insertGridRow = [&e] { e.ВставитьСтроку(); };
        if constexpr (requires { s.deleteGridRows; })
            s.deleteGridRows = [&e](bool clearMode) { e.УдалитьСтроку(clearMode); };
        if constexpr (requires { s.editorComboKeyDown; })
            s.editorComboKeyDown = [&e](int& key) { e.HandleEditorComboKeyDown(key); };
        return true;
    } else {
        return false;
    }
}

} // namespace

void connectGridEvents(CellEditing& editing)
{
    document::Document& doc = editing.doc();
    doc.setHandler(ControlFamily::FG, FieldEvent::EnterCell,
                   [&editing](int code, document::FieldEventArgs&) { editing.FG_EnterCell(code); });
    doc.setHandler(ControlFamily::FG, FieldEvent::LeaveCell,
                   [&editing](int code, document::FieldEventArgs&) { editing.CommitCellEditor(code); });
    // A click on the current cell opens its editor again.
    doc.setHandler(ControlFamily::FG, FieldEvent::Click,
                   [&editing](int code, document::FieldEventArgs&) { editing.FG_EnterCell(code); });
}

void connectSectionPages(CellEditing& editing, pages::SectionPages& pages)
{
    editing.setHost(pages.Frame1());
    pages::PageServices& s = pages.services();
    s.hideCellEditors = [&editing] { editing.УбратьКомбо(); };
    // Either may go first: the editors are taken off pages that go while the editing lasts.
    QWidget* host = pages.Frame1();
    s.releaseCellEditors = [alive = QPointer<CellEditing>(&editing), host] {
        if (alive && alive->host() == host)
            alive->setHost(nullptr);
    };
    if (!joinPageServices(s, editing))
        connectGridEvents(editing);
}

} // namespace kvx::editor::fields

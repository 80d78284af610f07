// Joining the cell editing to the grids, the section pages and the column lists of the settings.

#include "definitions/definition_store.h"
#include "editor/fields/cell_editing_p.h"
#include "editor/pages/section_pages.h"
#include "settings/classifier_combo.h"
#include "settings/editor_links.h"

#include <QComboBox>

namespace kvx::editor::fields {

using document::ControlFamily;
using document::FieldEvent;

namespace {

// The list combos CmT as the column lists of the settings: an element for every list column
// (editor kind 10) of the active column table, made when it is first filled.
class CmTListEditors final : public settings::ColumnListEditors {
public:
    explicit CmTListEditors(CellEditing& e) : e_(e) {}
    bool exists(int columnRow) const override
    {
        const definitions::DefinitionStore& d = e_.doc().definitions();
        return columnRow >= 0 && columnRow < d.columnRowCount() && settings::isListColumn(d.ColumnKindCode[columnRow]);
    }
    QStringList items(int columnRow) const override
    {
        QStringList out;
        if (!e_.CmTExists(columnRow))
            return out;
        const QComboBox* c = e_.CmT(columnRow);
        for (int i = 0; i < c->count(); ++i)
            out.append(c->itemText(i));
        return out;
    }
    void setItems(int columnRow, const QStringList& items) override
    {
        if (QComboBox* c = exists(columnRow) ? e_.CmT(columnRow) : nullptr)
            fill(c, [&] {
                c->clear();
                c->addItems(items);
            });
    }
    void addItem(int columnRow, const QString& item) override
    {
        if (QComboBox* c = exists(columnRow) ? e_.CmT(columnRow) : nullptr)
            fill(c, [&] { c->addItem(item); });
    }

private:
    // Filling a list chooses nothing and keeps the combo's text.
    template <typename F> static void fill(QComboBox* c, F f)
    {
        const QSignalBlocker quiet(c);
        const QString text = c->currentText();
        f();
        c->setCurrentIndex(-1);
        c->setEditText(text);
    }
    CellEditing& e_;
};

// Where the event routing of the pages offers the grid procedures, the cell editing plugs
// into it; otherwise it takes the grids' events from the document itself.
template <typename S> bool joinPageServices(S& s, CellEditing& e)
{
    if constexpr (requires { s.enterCell; s.leaveCell; }) {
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
    if (!joinPageServices(s, editing))
        connectGridEvents(editing);
    if (!editing.services().findComboEntry)
        editing.services().findComboEntry = [](QComboBox* c, const QString& caption, const QString& classifier) {
            settings::FindComboEntry(c, caption, classifier, QString());
        };
    static CmTListEditors* lists = nullptr;
    delete lists;
    lists = new CmTListEditors(editing);
    settings::editorLinks().columnLists = lists;
}

} // namespace kvx::editor::fields

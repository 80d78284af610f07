/*
 * Lets the settings read and fill the list combos of the cell editing through the column-list
 * interface, and gives those combos the classifier search. The adapter made by connectCellEditing
 * treats a list column as existing before its combo is made; one from cellColumnLists waits for
 * the combo. Either keeps a reference to the cell editing and must not be used after it is gone.
 */
#include "settings/cell_lists.h"

#include "definitions/definition_store.h"
#include "editor/fields/cell_editing.h"
#include "settings/classifier_combo.h"
#include "settings/editor_links.h"

#include <QComboBox>

namespace kvx::settings {
namespace {

// The list combos CmT as the column lists of the settings: an element for every list column
// (editor kind 10) of the active column table, made when it is first filled.
class CmTListEditors final : public ColumnListEditors {
public:
    CmTListEditors(editor::fields::CellEditing& e, bool madeOnly) : e_(e), madeOnly_(madeOnly) {}
    bool exists(int columnRow) const override
    {
        if (madeOnly_)
            return e_.CmTExists(columnRow);
        const definitions::DefinitionStore& d = e_.doc().definitions();
        return columnRow >= 0 && columnRow < d.columnRowCount() && isListColumn(d.ColumnKindCode[columnRow]);
    }
    QStringList items(int columnRow) const override
    {
        QStringList out;
        // CmTExists is asked first because CmT would make the combo, and reading a list should not
        // create one.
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
    template <typename F>
    static void fill(QComboBox* c, F f)
    {
        // The order matters: the text is taken before f empties the list, the index is dropped
        // because filling an empty combo selects its first item, and the text goes back last,
        // since dropping the index clears it. Blocked signals keep this from looking like a
        // choice.
        const QSignalBlocker quiet(c);
        const QString text = c->currentText();
        f();
        c->setCurrentIndex(-1);
        c->setEditText(text);
    }
    editor::fields::CellEditing& e_;
    bool madeOnly_;
};

} // namespace

void connectCellEditing(editor::fields::CellEditing& editing)
{
    // A search already installed is kept.
    if (!editing.services().findComboEntry)
        editing.services().findComboEntry = [](QComboBox* c, const QString& caption, const QString& classifier) {
            FindComboEntry(c, caption, classifier, QString());
        };
    // A second call replaces the adapter, and the link moves to the new one.
    static CmTListEditors* lists = nullptr;
    delete lists;
    lists = new CmTListEditors(editing, false);
    editorLinks().columnLists = lists;
}

std::unique_ptr<frame::ColumnListEditors> cellColumnLists(editor::fields::CellEditing& editing)
{
    return std::make_unique<CmTListEditors>(editing, true);
}

} // namespace kvx::settings

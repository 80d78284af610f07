/*
 * Keeps the plain column lists and the one shared set of links through which settings code reaches
 * the editors and windows. Items can be set or added only for rows whose list was made before; for
 * other rows the call does nothing.
 */
#include "settings/editor_links.h"

#include "definitions/definition_store.h"
#include "frame/numbers.h"
#include "frame/program_window.h"

namespace kvx::settings {

ColumnListEditors::~ColumnListEditors() = default;

void ColumnListStore::makeForActiveColumns()
{
    const definitions::DefinitionStore& d = definitions::definitions();
    // Indexing the map below inserts an empty list, and that entry is what exists() reports.
    lists_.clear();
    for (int j = 0; j < d.columnRowCount(); ++j)
        if (isListColumn(d.ColumnKindCode[j]))
            lists_[j];
}

void ColumnListStore::setItems(int columnRow, const QStringList& items)
{
    const auto it = lists_.find(columnRow);
    if (it != lists_.end())
        *it = items;
}

void ColumnListStore::addItem(int columnRow, const QString& item)
{
    const auto it = lists_.find(columnRow);
    if (it != lists_.end())
        it->append(item);
}

bool isListColumn(const QString& columnKindCode)
{
    return frame::LeadingNumber(columnKindCode) == 10;
}

EditorLinks& editorLinks()
{
    static EditorLinks links;
    return links;
}

void showStatusText(const QString& text)
{
    frame::programWindow().showStatus(text);
}

void EditInEditor(const QString& text, const QString& folder, const QString& fileName, bool protocol, bool utf8,
                  int showMode, bool act)
{
    // The values follow the order of the struct's members, so `act` comes before `utf8`, unlike in
    // the parameters. Both are bool, so a swap would still compile.
    const TextEditorRequest request{text, folder, fileName, protocol, act, utf8};
    if (editorLinks().textEditor)
        editorLinks().textEditor(request, showMode);
}

} // namespace kvx::settings

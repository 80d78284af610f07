/*
 * Puts remembered items into the pick lists of field combos and of table columns. The field
 * version first groups the items by element code, one group per target copy, and only then touches
 * the controls. The column version works item by item against a set of what each list already
 * holds. They differ on repeats: the first keeps them, the second drops them.
 */
#include "document/pick_lists.h"

#include "document/document.h"
#include "frame/list_files.h"
#include "frame/text_normalisation.h"

#include <QHash>
#include <QSet>

namespace kvx::document {

void addPickListItems(Document& doc, const QList<FieldListItem>& items, bool oneSection, int section)
{
    if (oneSection && section < 0)
        return;
    const SectionCopyTables& copies = doc.sectionCopies();
    QHash<int, QStringList> added; // by element code, in file order
    for (const FieldListItem& i : items) {
        if (i.section < 0 || i.row < 0 || (oneSection && i.section != section))
            continue;
        if (oneSection) {
            // The count is the highest copy number, so it names the last copy itself. The added
            // flag is not consulted here, unlike in the loop below.
            if (copies.copyCount(section) >= 1)
                added[elementCode(copies.copyCount(section), i.row)].append(i.item);
            continue;
        }
        for (int c = 1; c <= copies.copyCount(i.section); ++c)
            if (copies.added(i.section, c))
                added[elementCode(c, i.row)].append(i.item);
    }
    // Each combo takes its items at once: a list shown on a page is filled once, not per item.
    for (auto it = added.cbegin(); it != added.cend(); ++it) {
        const ElementHandle combo = doc.Элемент(it.key());
        // The code may belong to no control or to one of another family; its items are then
        // dropped.
        if (!combo.isControl() || combo.family() != ControlFamily::Cm)
            continue;
        // With nothing chosen, the whole list can be replaced in one call without losing a choice.
        if (combo.listIndex() < 0) {
            combo.setItems(combo.items() + it.value());
            continue;
        }
        for (const QString& item : it.value()) // keeps the item chosen
            combo.addItem(item);
    }
}

void addPickListItems(frame::ColumnListEditors& lists, const QList<ColumnListItem>& items)
{
    QHash<int, QSet<QString>> held; // the items of each list, read once
    for (const ColumnListItem& i : items) {
        if (i.columnRow < 0 || !lists.exists(i.columnRow))
            continue;
        auto list = held.find(i.columnRow);
        if (list == held.end()) {
            const QStringList now = lists.items(i.columnRow);
            list = held.insert(i.columnRow, QSet<QString>(now.begin(), now.end()));
        }
        const QString v = frame::trimSpaces(i.value);
        if (!list->contains(v)) {
            // The set has to follow the list, or a value repeated within the batch would go in
            // twice: "A" and "A " add one item. The comparison is exact, case included.
            list->insert(v);
            lists.addItem(i.columnRow, v);
        }
    }
}

} // namespace kvx::document

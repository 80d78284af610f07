#pragma once
// The declarant-kind menu `ОПФ1` of a declarant record's window (the drop-down of
// "keyDeclarant"): its items, exactly one checked, and the choice of a kind. The kind lives
// on the record (`declarantKind`, 0 to 3), where the layout, the load and the save read it;
// the menu only shows it.
//
//     const QList<QAction*> items = makeDeclarantMenu(*menu, record);
//     if (const std::optional<int> image = chooseDeclarantKind(record, index)) ...

#include <QList>

#include <optional>

class QAction;
class QMenu;

namespace kvx::nested_editor {
class NestedRecord;
}

namespace kvx::nested_editor::editing {

// The items of the record's kinds in `menu`, one exclusive group, the record's kind checked.
QList<QAction*> makeDeclarantMenu(QMenu& menu, const NestedRecord& record);
// Checks the item of the record's kind.
void showDeclarantKind(const QList<QAction*>& items, const NestedRecord& record);
// The picture of "keyDeclarant" for a kind: image 44 to 47 of the toolbar's list.
int declarantImage(int kind);
// `ОПФ1_Click`: the kind of the item clicked becomes the record's (an index outside the menu
// counts as 0) and the button's new image comes back; nothing when the record has that kind
// already. Nothing is marked modified and no field is emptied.
std::optional<int> chooseDeclarantKind(NestedRecord& record, int index);

} // namespace kvx::nested_editor::editing

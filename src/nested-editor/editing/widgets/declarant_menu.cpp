/*
 * Builds the menu of declarant kinds and carries a choice back to the record. An item's position
 * is its kind number, so the order of the captions ties the menu to the stored kind. Choosing
 * changes the record but not the check marks, which showDeclarantKind sets from the record.
 */
#include "nested-editor/editing/widgets/declarant_menu.h"

#include "nested-editor/nested_record.h"
#include "nested-editor/toolbar_buttons.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace kvx::nested_editor::editing {

namespace {

int kindCount(const NestedRecord& record)
{
    return int(declarantKindCaptions(record.IsDeclarant03).size());
}

} // namespace

QList<QAction*> makeDeclarantMenu(QMenu& menu, const NestedRecord& record)
{
    auto* group = new QActionGroup(&menu);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    QList<QAction*> items;
    for (const QString& caption : declarantKindCaptions(record.IsDeclarant03)) {
        QAction* item = menu.addAction(caption);
        item->setObjectName(QStringLiteral("ОПФ1"));
        item->setCheckable(true);
        group->addAction(item);
        items.append(item);
    }
    showDeclarantKind(items, record);
    return items;
}

void showDeclarantKind(const QList<QAction*>& items, const NestedRecord& record)
{
    for (int i = 0; i < int(items.size()); ++i)
        items[i]->setChecked(i == record.declarantKind);
}

int declarantImage(int kind)
{
    // Kinds 1 to 3 are added to the base, so 2 gives base + 2; another value gets the image of
    // kind 0.
    return DeclarantImageBase + (kind >= 1 && kind <= 3 ? kind : 0);
}

std::optional<int> chooseDeclarantKind(NestedRecord& record, int index)
{
    // The raw index is compared: with kind 0 stored, -1 passes this test, becomes 0 and still
    // returns an image.
    if (index == record.declarantKind)
        return std::nullopt;
    record.declarantKind = index >= 0 && index < kindCount(record) ? index : 0;
    return declarantImage(record.declarantKind);
}

} // namespace kvx::nested_editor::editing

#pragma once
// The toolbar of the nested-record editor as data: its 31 buttons in their order, and the
// buttons a window of a kind shows when it has loaded.

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace kvx::nested_editor {

class NestedRecord;

enum class ButtonStyle { Button, DropDown, Separator, Toggle };

struct ToolbarButton {
    const char16_t* key; // empty for a separator without a key
    const char16_t* toolTip;
    ButtonStyle style;
    bool shown; // as the window starts
};

std::span<const ToolbarButton> toolbarButtons();
// The tool tip of a button by its key; empty for a key the toolbar has not.
QString toolTipOf(const QString& key);

// The items of the drop-down "Clear": key and caption; an empty key is a separator.
struct MenuItem {
    const char16_t* key;
    const char16_t* caption;
};
std::span<const MenuItem> clearMenuItems();
// The mode of ClearAllFields an item of that menu runs: -1 "keyClear", 0 "keyClearPrint",
// 1 "keyClearXML"; none for any other key.
std::optional<int> clearMenuMode(const QString& key);

// The declarant kinds of the menu of "keyDeclarant": two for "Declarant", four for
// "Declarant03".
QStringList declarantKindCaptions(bool declarant03);
// The picture of "keyDeclarant" is that of the chosen kind: image 44 + its index.
inline constexpr int DeclarantImageBase = 44;

// The keys of the buttons shown once the record's kinds are defined and the window has loaded:
// the starting set, "keyRed" for a kind with nested records, the declarant kind's buttons,
// "Calculate" hidden for the older declarant, "keyCopyXML" for the kinds that copy from
// another document.
QSet<QString> shownButtons(const NestedRecord& record);

} // namespace kvx::nested_editor

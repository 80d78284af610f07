#pragma once
// The window's part of the Calculate command, registered at start-up.

#include "calculation/calculation.h"

namespace kvx::editor::fields {
class FieldActions;
}

namespace kvx::calculation::widgets {

// Fills the calculation services with the window's parts: the cell editors hidden, the choice
// dialog of the declaration copy and the popup menus of the pages the main window shows. Run
// once at start-up.
void registerServices();

// The template menus of the actions: the entries from the user's template files in the program
// folder, the chosen template expanded over the actions' document.
void registerTextTemplateMenus(editor::fields::FieldActions& actions);

// The choice dialog of the declaration copy (frmInput, mode 99) over the items, the single item
// preselected, shown modally. The copy chosen, -1 for OK with nothing chosen, std::nullopt when
// cancelled. DialogMode is 0 again afterwards.
std::optional<int> chooseDeclarationCopy(const QList<CopyChoiceItem>& items);

// The chooser of the characteristics copy a declaration is filled from (frmInput, mode 2,
// "Рассчитать из раздела..."), the first entry preselected, shown modally. The copy chosen,
// std::nullopt when cancelled. DialogMode is 0 again afterwards.
std::optional<int> chooseCharacteristicsCopy(const QList<CopyChoiceItem>& items);

} // namespace kvx::calculation::widgets

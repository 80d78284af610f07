#pragma once
// What the section pages call in the later parts of the editor and of the main window. Each
// part registers its function at start-up; until then the call does nothing.

#include "document/document.h"

#include <QString>

#include <functional>

namespace kvx::editor::pages {

struct PageServices {
    // The tool tip of a field: its help text (найтиПодсказку), empty when it has none.
    std::function<QString(const QString& fieldId)> findHint;
    // Empties a combo field and fills it with "Найти..." and the rows of a classifier
    // (FillClassifierCombo).
    std::function<void(const document::ElementHandle& combo, const QString& classifier)> fillClassifierCombo;
    // The pick lists of the combo fields: of every added copy, or of the newest copy of a
    // section only (ОткрытьСписки), and the lists of the table columns (ОткрытьСпискиТаблиц).
    std::function<void(bool onlyNewCopy, int section)> openLists;
    std::function<void()> openTableLists;
    // Hides the floating cell editors (УбратьКомбо) and the field buttons (HideFieldButtons).
    std::function<void()> hideCellEditors;
    std::function<void()> hideFieldButtons;
    // Empties the per-copy tables of the other parts: raster registrations, print choices.
    std::function<void()> clearCopyTables;
    // The closing calls of a layout: availability of the path settings (FillPathSettings)
    // and the dependent-field rules (UpdateDependentFields).
    std::function<void(bool fill)> fillPathSettings;
    std::function<void(int code)> updateDependentFields;
    // The hint panel follows a field, or the selected tab with the code -3 (Подсказка).
    std::function<void(int code)> showHint;
    // Offers to add a section copy that is not added (AskAddOptionalSection).
    std::function<void(int section, int copy)> askAddSection;
};

} // namespace kvx::editor::pages

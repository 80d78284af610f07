#pragma once
// What the section pages call in the later parts of the editor and of the main window. Each
// part registers its function at start-up; until then the call does nothing (or, where a
// result is expected, gives the neutral one). The cell editing is one host of its own
// (cell_editor_host.h).

#include "document/document.h"

#include <QString>

#include <functional>

namespace kvx::editor::pages {

class SectionPages;

// What later libraries give every set of section pages the main window makes (the pick lists,
// the cell editors, the field actions): registered by their registration functions at
// start-up, run in that order once the window has given the pages its own services.
void addPagesConnector(std::function<void(SectionPages&)> connect);
void runPagesConnectors(SectionPages& pages);

// The section pages the main window shows, which it sets when it makes them; nullptr without
// them (headless, or once they are gone).
SectionPages* programPages();
void setProgramPages(SectionPages* pages);

struct PageServices {
    // ---- Settings, value lists and classifiers -------------------------------------------

    // Empties a combo field and fills it with "Найти..." and the rows of a classifier
    // (FillClassifierCombo).
    std::function<void(const document::ElementHandle& combo, const QString& classifier)> fillClassifierCombo;
    // The pick lists of the combo fields: of every added copy, or of the newest copy of a
    // section only (ОткрытьСписки), and the lists of the table columns (ОткрытьСпискиТаблиц).
    std::function<void(bool onlyNewCopy, int section)> openLists;
    std::function<void()> openTableLists;
    // The classifier picker over a combo's classifier ("Найти: " + caption); it chooses the
    // matching item (raising the combo's click) or empties the combo's text (FindComboEntry).
    std::function<void(const document::ElementHandle& combo, const QString& caption, const QString& classifier)>
        findComboEntry;
    // The user chose item `index` of the engineer combo "КИВыбрать", whose text is `caption`:
    // the question and the filling of the engineer fields (FillEngineerFields).
    std::function<void(int index, const QString& caption)> fillEngineerFields;
    // Writes the field sizes and column widths into the grid-settings file (СохранитьНастройки):
    // after the user changed a table's size, and when the window closes.
    std::function<void()> saveGridSettings;

    // ---- Main window ---------------------------------------------------------------------

    // The availability of the path settings (FillPathSettings).
    std::function<void(bool fill)> fillPathSettings;
    // The hint panel follows a field, or the selected tab with the code -3 (Подсказка).
    std::function<void(int code)> showHint;
};

} // namespace kvx::editor::pages

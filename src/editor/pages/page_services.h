#pragma once
// What the section pages call in the later parts of the editor and of the main window. Each
// part registers its function at start-up; until then the call does nothing (or, where a
// result is expected, gives the neutral one).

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

    // The tool tip of a field: its help text (найтиПодсказку), empty when it has none.
    std::function<QString(const QString& fieldId)> findHint;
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

    // ---- Field and grid editing ------------------------------------------------------------

    // Hides the floating cell editors (УбратьКомбо).
    std::function<void()> hideCellEditors;
    // The pages are going: whatever was placed on them (the floating editors) is taken off.
    std::function<void()> releaseCellEditors;
    // A table's cell became current, or a click on a table: places the floating editor of
    // the column over the current cell (FG_EnterCell).
    std::function<void(int code)> enterCell;
    // The current cell of a table is being left: the floating editor's text goes into the
    // cell (CommitCellEditor).
    std::function<void(int code)> leaveCell;
    // The row commands of the tables: a row appended after the last one (AppendGridRow), a
    // row inserted into the active table (ВставитьСтроку), the selected rows deleted or, in
    // clear mode, the selected cells emptied (УдалитьСтроку).
    std::function<void(int code)> appendGridRow;
    std::function<void()> insertGridRow;
    std::function<void(bool clearMode)> deleteGridRows;
    // The action of the button beside a field (RunFieldButton).
    std::function<void(int code)> runFieldButton;
    // A key in the floating combo `CmU2` (HandleEditorComboKeyDown).
    std::function<void(int& keyCode)> editorComboKeyDown;

    // ---- Main window ---------------------------------------------------------------------

    // Opens one of the main window's popup menus ("КРНаименование", "ОУВидИспользования",
    // "Техплан") at the position (pixels, global) for the field `code`. With `templates` the
    // menu shows the text templates just loaded (loadTemplateMenu); without, the menu's own
    // phrases, which the window puts back when templates were shown in it before.
    std::function<void(const QString& menu, int code, bool templates, int x, int y)> showPopupMenu;
    // Loads the text templates into a popup menu: the plan's with an empty kind, the act's with
    // "ОУВидИспользования" (LoadTemplateMenu).
    std::function<void(const QString& kind)> loadTemplateMenu;
    // The availability of the path settings (FillPathSettings).
    std::function<void(bool fill)> fillPathSettings;
    // The hint panel follows a field, or the selected tab with the code -3 (Подсказка).
    std::function<void(int code)> showHint;
};

} // namespace kvx::editor::pages

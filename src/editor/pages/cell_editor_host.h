#pragma once
// What the section pages ask of the editing over their fields and tables: the floating cell
// editors, the row keys of the tables, the buttons beside fields and the popup menus of a few
// long texts. The cell editing of editor/fields is the host; the pages hold one, and until a
// host is joined (or once it is gone) one that does nothing.

#include <QString>

class QWidget;

namespace kvx::editor::pages {

class CellEditorHost {
public:
    virtual ~CellEditorHost() = default;

    // A table's cell became current, or a click on a table: the floating editor of the column
    // is placed over the current cell (FG_EnterCell).
    virtual void enterCell(int code) = 0;
    // The current cell of a table is being left: the floating editor's text goes into the
    // cell (CommitCellEditor).
    virtual void leaveCell(int code) = 0;

    // The row keys of a table: a row appended after the last one (AppendGridRow), a row
    // inserted into the active table (ВставитьСтроку), the selected rows deleted or, in clear
    // mode, the selected cells emptied (УдалитьСтроку).
    virtual void appendGridRow(int code) = 0;
    virtual void insertGridRow() = 0;
    virtual void deleteGridRows(bool clearMode) = 0;
    // A key in the floating combo `CmU2` (HandleEditorComboKeyDown).
    virtual void editorComboKeyDown(int& keyCode) = 0;

    // Hides the floating cell editors (УбратьКомбо).
    virtual void hideCellEditors() = 0;
    // The pages whose page area is `pageArea` are going: the editors placed on it are taken off.
    virtual void releaseCellEditors(QWidget* pageArea) = 0;

    // The action of the button beside a field (RunFieldButton).
    virtual void runFieldButton(int code) = 0;
    // Loads the text templates into a popup menu: the plan's with an empty kind, the act's with
    // "ОУВидИспользования" (LoadTemplateMenu).
    virtual void loadTemplateMenu(const QString& kind) = 0;
    // Opens a popup menu ("КРНаименование", "ОУВидИспользования", "Техплан") at the position
    // (pixels, global) for the field `code`; with `templates` the menu shows the templates just
    // loaded. False when the host has no menus: the text box keeps its own.
    virtual bool showPopupMenu(const QString& menu, int code, bool templates, int x, int y) = 0;
};

// The host of pages that have none: every call does nothing, and no menu opens.
CellEditorHost& idleCellEditorHost();

} // namespace kvx::editor::pages

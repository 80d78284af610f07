#pragma once
// The field events of the section pages. The document raises every event of every field with
// the field's element code, one handler per control family and event; FieldEvents installs
// those handlers, and each calls the one shared procedure of its family and event:
//
//   Cm     Click HandleComboClick, Change HandleComboChange, GotFocus HandleComboGotFocus,
//          LostFocus HandleComboLostFocus, KeyDown HandleComboKeyDown
//   TextM  LostFocus HandleMultiLineTextLostFocus, GotFocus HandleMultiLineTextGotFocus,
//          Change HandleMultiLineTextChange, MouseUp HandleMultiLineTextMouseUp
//   Text   GotFocus HandleTextGotFocus, Change HandleTextChange, LostFocus HandleTextLostFocus,
//          KeyDown HandleTextKeyDown, MouseUp Text1_MouseUp
//   Ch     Click HandleCheckClick, GotFocus HandleCheckGotFocus, KeyDown HandleCheckKeyDown
//   DT     Change HandleDateChange, GotFocus HandleDateGotFocus, KeyDown HandleDateKeyDown
//   Cmd    GotFocus HandleButtonGotFocus, Click RunFieldButton
//   FG     GotFocus HandleGridGotFocus, Click FG_Click, EnterCell FG_EnterCell, LeaveCell
//          CommitCellEditor, KeyDown HandleGridKeyDown, RowColChange MarkGridChanged,
//          SelChange MarkGridEdited, Scroll HandleGridScroll
//
// Which flag silences what is decided in the procedures: the loading flag silences
// HandleComboChange, most of HandleCheckClick and the XML parameters of the text changes;
// BusyFlag the grid procedures. Every change of a field's value marks the project modified
// (the caption's "* - " mark), also a change made by code outside the loading; merely moving
// through a table or focusing a field does not.

#include "document/document.h"

#include <functional>
#include <vector>

namespace kvx::editor::pages {

class SectionPages;
struct PageServices;
class CellEditorHost;

class FieldEvents {
public:
    explicit FieldEvents(SectionPages& pages);
    // Removes the handlers from the document, unless other pages have installed theirs since.
    ~FieldEvents();
    FieldEvents(const FieldEvents&) = delete;
    FieldEvents& operator=(const FieldEvents&) = delete;

    // Installs the handlers of every family and event on the document.
    void install();

    // ---- Combo boxes ------------------------------------------------------------------------
    void HandleComboClick(int code);
    void HandleComboChange(int code);
    void HandleComboGotFocus(int code);
    void HandleComboLostFocus(int code);
    void HandleComboKeyDown(int code, int& keyCode, int shift);
    // The engineer combo "КИВыбрать" of field row `row`: its chosen entry into the engineer
    // fields, after the question (nothing without a chosen item).
    void FillEngineerFields(int row, const document::ElementHandle& combo);
    // The object choice list of "ХЧастиХАр" and "ХМестополХАр" (object_choice.h); the text stays.
    void FillObjectKindCombo(int code);

    // ---- Text boxes -------------------------------------------------------------------------
    void HandleTextChange(int code);
    void HandleMultiLineTextChange(int code);
    void HandleTextGotFocus(int code);
    void HandleMultiLineTextGotFocus(int code);
    // Tidies the text; with a number format, a number written in the format (a text that is
    // no number is kept and pointed out in the status bar).
    void HandleTextLostFocus(int code);
    void HandleMultiLineTextLostFocus(int code);
    // Enter moves on; in the display field of a record, Delete or Backspace offers to empty it
    // and its record, a character key opens the record's editor.
    void HandleTextKeyDown(int code, int& keyCode, int shift);
    // The right button opens the phrase or template menu of a few fields; a handled click
    // clears args.button, so that the standard menu of the text box does not open too.
    void Text1_MouseUp(int code, document::FieldEventArgs& args);
    void HandleMultiLineTextMouseUp(int code, document::FieldEventArgs& args);
    // The phrase or template menu of a free-text field ("КРНаименование", "ОУВидИспользования",
    // "ЗИ", "АктЗИ", "ТЛПодготовлен") at a position, as a right click on it opens it; false for
    // a field without one.
    bool showFieldPopupMenu(int code, int x, int y);

    // ---- Check boxes, dates, buttons --------------------------------------------------------
    void HandleCheckClick(int code);
    void HandleCheckGotFocus(int code);
    void HandleCheckKeyDown(int code, int& keyCode, int shift);
    void HandleDateChange(int code);
    void HandleDateGotFocus(int code);
    void HandleDateKeyDown(int code, int& keyCode, int shift);
    void HandleButtonGotFocus(int code);
    void RunFieldButton(int code);

    // ---- Tables ---------------------------------------------------------------------------
    void HandleGridGotFocus(int code);
    void FG_Click(int code);
    void FG_EnterCell(int code);
    void CommitCellEditor(int code);
    void HandleGridKeyDown(int code, int& keyCode, int shift);
    void MarkGridChanged(int code);
    void MarkGridEdited(int code);
    void HandleGridScroll(int code);

    // ---- Floating cell editors and the portal panel ----------------------------------------
    void CmT_GotFocus(int index);
    void CmU2_GotFocus();
    void CmU2_KeyDown(int& keyCode, int shift);
    void btnHelp_Click();

    // The field whose popup menu was opened last; the menus' items write into it.
    int PopupFieldCode = document::NoElement;
    // Set while HandleCheckClick itself checks or clears a kinds-of-works box.
    bool KindsOfWorksGuard = false;

    // The status text shown when a number field is left holding no number.
    static const QString NotANumberText;

private:
    document::Document& doc() const;
    PageServices& services() const;
    CellEditorHost& host() const;
    const QString& fieldId(int code) const;
    void changed(); // modified flag, caption
    void rememberXmlParameters();
    void showHint(int code);
    void moveOnEnter(int code, int keyCode);
    void comboRules(int code, bool userChoice);
    void fillCoordinateSystems(int code);
    void kindsOfWorks(int code);

    SectionPages& pages_;
    int pickerDepth_ = 0; // the classifier picker is open
};

// The keys of a table, for both editors: Enter moves like a typewriter (the next column, or
// column 1 of the next row) and after the last cell appends a row; Delete on a selection of
// several cells clears them, Shift+Delete deletes, Insert with any modifier inserts. The keys
// it takes are set to 0; no events are let through meanwhile. Each editor gives all three.
struct GridKeyCommands {
    std::function<void()> appendRow;
    std::function<void(bool clearOnly)> deleteRows;
    std::function<void()> insertRows;
};
void handleGridKeys(document::FlexGrid& grid, int& keyCode, int shift, const GridKeyCommands& commands);

// Every change of the text of a data cell, and every row or column added or removed, marks
// the project modified (outside the loading); restyling, numbering or browsing a table does
// not. The grid tells it only of texts that became others, so it keeps no copy of them.
class GridContentWatch final : public document::FlexGridObserver {
public:
    // `changed` marks the owner's document modified; it is not called while the document loads.
    GridContentWatch(document::Document& doc, document::FlexGrid& grid, std::function<void()> changed);

    // Null once the grid is gone.
    const document::FlexGrid* grid() const { return grid_; }

    void textChanged(int row, int col) override;
    void rowsInserted(int first, int count) override;
    void rowsRemoved(int first, int count) override;
    void columnsChanged() override;
    void gridGone() override { grid_ = nullptr; }

private:
    void changed();

    document::Document& doc_;
    document::FlexGrid* grid_;
    std::function<void()> changed_;
};

} // namespace kvx::editor::pages

#pragma once
// The one small interface through which later subsystems reach the main window, whichever
// library they sit in: what they show in it and what they ask of it. The main window installs
// itself when it is made; until then (and in every headless run) programWindow() is a window
// that shows nothing and answers with neutral values.

#include <QString>

class QWidget;

namespace kvx::frame {

class ProgramWindow {
public:
    virtual ~ProgramWindow();

    // The first panel of the status bar.
    virtual void showStatus(const QString& /*text*/) {}
    // The caption from the file name and the modified mark, after the document changed.
    virtual void refreshCaption() {}
    // The name of the control that has the focus as the editor names its controls ("CmU2",
    // "ICm1", "txtEdit", "CmT", "FG" ..., "TS1" for the tab strip); "" when none.
    virtual QString activeControlName() const { return {}; }
    // The element code of the field whose control (or a part of it) has the focus; -1 when
    // the focus is on no field.
    virtual int activeControlCode() const { return -1; }
    // The section key and copy of the selected tab; "" and 0 without pages.
    virtual QString selectedSectionKey() const { return {}; }
    virtual int selectedSectionCopy() const { return 0; }
    // The table whose cell was entered last (`EditedGridCode`); 0 when none.
    virtual int editedGridCode() const { return 0; }
    // Hides the floating cell editors of the pages (УбратьКомбо).
    virtual void hideCellEditors() {}
    // The project file just read or written heads the recent files (ПоследнийФайл).
    virtual void addRecentFile() {}
    // The caption of the selected tab and the number of tabs; "" and 0 without pages.
    virtual QString tabCaption() const { return {}; }
    virtual int tabCount() const { return 0; }
    // What a dialog opened over the main window takes as its parent; nullptr without one.
    virtual QWidget* dialogParent() const { return nullptr; }
    // Opens a project file as the open command does (the caller asked to save the open one);
    // false when it was not opened.
    virtual bool openProjectFile(const QString& /*path*/) { return false; }
    // Runs a command of the toolbar by its button key, as a click on it does; and sets whether
    // a checkable button shows as pressed.
    virtual void pressToolbarButton(const QString& /*key*/) {}
    virtual void setToolbarButtonChecked(const QString& /*key*/, bool /*checked*/) {}
};

// The main window, or the neutral window while there is none.
ProgramWindow& programWindow();
// Whether the main window is there.
bool hasProgramWindow();
// The main window installs itself (nullptr: it is going).
void setProgramWindow(ProgramWindow* window);

} // namespace kvx::frame

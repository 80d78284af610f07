/*
 * Lets a test watch or replace single calls that the section pages make to their cell-editor host.
 * A call arrives at the probe, which looks whether the test has set the matching function, runs it
 * if so and otherwise passes the call to the next host. Built from pages, the probe puts itself in
 * front of their host and its destructor puts that host back; built from a host, it is installed
 * nowhere.
 */
#pragma once
// A cell-editor host for tests: each call goes to the test's function where it set one, and on
// to the host it stands in front of otherwise (by default the idle one).
//
//     test::CellEditorProbe probe(pages); // in front of the pages' host while it lasts
//     probe.onRunFieldButton = [&](int code) { pressed << code; };

#include "editor/pages/cell_editor_host.h"
#include "editor/pages/section_pages.h"

#include <QPointer>
#include <QString>

#include <functional>

namespace kvx::test {

// A function that is set takes the place of the next host's call; a test that wants both calls
// "next" from inside it.
struct CellEditorProbe final : editor::pages::CellEditorHost {
    explicit CellEditorProbe(editor::pages::CellEditorHost& next = editor::pages::idleCellEditorHost()) : next(next) {}
    // The current host is read in the initializer, before the body replaces it. Read afterwards,
    // "next" would be the probe itself and calls would recurse without end.
    explicit CellEditorProbe(editor::pages::SectionPages& pages) : next(pages.cellEditorHost()), pages_(&pages)
    {
        pages.setCellEditorHost(this);
    }
    ~CellEditorProbe() override
    {
        // The old host returns only if this probe is still the installed one, so a host set later
        // stays. Nested probes must end in reverse order, since the inner one's "next" is the
        // outer.
        if (pages_ && &pages_->cellEditorHost() == this)
            pages_->setCellEditorHost(&next);
    }
    // The pages hold this object's address, so a copy would not be the one they call.
    CellEditorProbe(const CellEditorProbe&) = delete;
    CellEditorProbe& operator=(const CellEditorProbe&) = delete;

    void enterCell(int code) override { onEnterCell ? onEnterCell(code) : next.enterCell(code); }
    void leaveCell(int code) override { onLeaveCell ? onLeaveCell(code) : next.leaveCell(code); }
    void appendGridRow(int code) override { onAppendGridRow ? onAppendGridRow(code) : next.appendGridRow(code); }
    void insertGridRow() override { onInsertGridRow ? onInsertGridRow() : next.insertGridRow(); }
    void deleteGridRows(bool clearMode) override
    {
        onDeleteGridRows ? onDeleteGridRows(clearMode) : next.deleteGridRows(clearMode);
    }
    // No hook here; the key code goes on by reference, so the caller sees a change made by the
    // next host.
    void editorComboKeyDown(int& keyCode) override { next.editorComboKeyDown(keyCode); }
    void hideCellEditors() override { onHideCellEditors ? onHideCellEditors() : next.hideCellEditors(); }
    void releaseCellEditors(QWidget* pageArea) override { next.releaseCellEditors(pageArea); }
    void runFieldButton(int code) override { onRunFieldButton ? onRunFieldButton(code) : next.runFieldButton(code); }
    void loadTemplateMenu(const QString& kind) override
    {
        onLoadTemplateMenu ? onLoadTemplateMenu(kind) : next.loadTemplateMenu(kind);
    }
    bool showPopupMenu(const QString& menu, int code, bool templates, int x, int y) override
    {
        if (!onShowPopupMenu)
            return next.showPopupMenu(menu, code, templates, x, y);
        // The test's function returns nothing, so the menu is reported as shown.
        onShowPopupMenu(menu, code, templates, x, y);
        return true;
    }

    // A reference, so that host must outlive the probe.
    editor::pages::CellEditorHost& next;
    std::function<void(int code)> onEnterCell;
    std::function<void(int code)> onLeaveCell;
    std::function<void(int code)> onAppendGridRow;
    std::function<void()> onInsertGridRow;
    std::function<void(bool clearMode)> onDeleteGridRows;
    std::function<void()> onHideCellEditors;
    std::function<void(int code)> onRunFieldButton;
    std::function<void(const QString& kind)> onLoadTemplateMenu;
    std::function<void(const QString& menu, int code, bool templates, int x, int y)> onShowPopupMenu;

private:
    // Becomes null if the pages are destroyed first, and the destructor then leaves them alone.
    QPointer<editor::pages::SectionPages> pages_;
};

} // namespace kvx::test

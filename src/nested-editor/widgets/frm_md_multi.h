#pragma once
// The nested-record editor `frmMDMulti`: the second editor window, opened modally over the
// main window or over another nested editor to edit one nested record, or the program
// settings. Each opening makes a new window with a record of its own (nested_record.h), so a
// record inside a record opens one more window over the first, which waits until it closes.
//
//     NestedEditorOutcome outcome = frmMDMulti::open(parameters, openerWindow);
//     if (outcome.accepted) ...   // closed unchanged, or saved
//
// The load decides the kind and builds the record; a kind the editor does not edit opens
// nothing (outcome.opened is false). Closing a record with changes asks whether to save it;
// the settings close without a question. The window keeps its place in the settings store
// under "MainM", and each window has its own mouse wheel.

#include "editor/pages/page_wheel.h"
#include "nested-editor/nested_editor_parameters.h"
#include "nested-editor/nested_record.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QStatusBar;
class QTabBar;
class QToolBar;
class QToolButton;

namespace kvx::nested_editor {

class frmMDMulti : public QDialog, private NestedRecordView {
    Q_OBJECT
public:
    explicit frmMDMulti(NestedEditorParameters parameters, QWidget* parent = nullptr,
                        const RecordTables& tables = builtInRecordTables());
    ~frmMDMulti() override;

    // Makes the window, loads it and shows it modally; the window is gone when this returns.
    static NestedEditorOutcome open(NestedEditorParameters parameters, QWidget* opener,
                                    const RecordTables& tables = builtInRecordTables());
    // The next nesting level over this window, on the same tables: its record is the parent.
    NestedEditorOutcome openNestedEditor(NestedEditorParameters parameters);

    NestedRecord& record() { return record_; }

    // The load: false when the window unloaded itself (a kind the editor does not edit).
    bool Form_Load();
    bool loadCompleted() const { return loadCompleted_; }
    // Whether the window closed accepted (meaningful once it has closed).
    bool accepted() const { return accepted_; }

    // ---- Controls -------------------------------------------------------------------------

    QToolBar* Toolbar1() const { return toolbar_; }
    QToolButton* button(const QString& key) const;
    bool buttonShown(const QString& key) const;
    QTabBar* TS1() const { return ts1_; }
    QGroupBox* Frame1() const { return frame1_; }
    QScrollBar* VS1() const { return vs1_; }
    QScrollBar* VSFg() const { return vsfg_; }
    QGroupBox* Frm2() const { return frm2_; }
    QStatusBar* SB1() const { return sb1_; }
    QString statusText() const;
    QPushButton* OKButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QPushButton* Комманда2() const { return helpButton_; }
    // The declarant-kind menu `ОПФ` and its items `ОПФ1`(0 ...).
    QMenu* ОПФ() const { return opfMenu_; }
    const QList<QAction*>& ОПФ1() const { return opfItems_; }

    // ---- Procedures -----------------------------------------------------------------------

    void Toolbar1_ButtonClick(const QString& key);
    // The tab switch: the section of the selected tab is the one shown.
    void TS1_Click();
    // Saves the record; with `close` the window then closes.
    void SaveAndClose(bool close);
    // A declarant kind chosen in the menu.
    void ОПФ1_Click(int index);

    QString ShownSectionKey;
    int ShownSectionCopy = 0;
    int LastVisibleFieldCode = 0;

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    // NestedRecordView
    void setCaption(const QString& caption) override;
    void showStatus(const QString& text) override;

    void buildToolbar();
    void buildDeclarantMenu();
    void showKindButtons();
    void rebuildTabs();
    void Form_Unload();

    NestedRecord record_;
    QToolBar* toolbar_ = nullptr;
    QHash<QString, QAction*> actions_;
    QHash<QString, QString> toolTips_;
    QTabBar* ts1_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    QScrollBar* vs1_ = nullptr;
    QScrollBar* vsfg_ = nullptr;
    QGroupBox* frm2_ = nullptr;
    QStatusBar* sb1_ = nullptr;
    QLabel* status_ = nullptr;
    QWidget* buttonRow_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    QMenu* opfMenu_ = nullptr;
    QList<QAction*> opfItems_;
    bool loadCompleted_ = false;
    bool wheelHooked_ = false;
    bool shownOnce_ = false;
    bool byCancelButton_ = false;
    bool unloaded_ = false;
    bool accepted_ = false;
    std::unique_ptr<editor::pages::PageWheel> wheel_;
};

// The innermost nested editor open now; null when none is. When an inner level closes, the
// window under it is the current one again.
frmMDMulti* CurrentNestedEditor();

} // namespace kvx::nested_editor

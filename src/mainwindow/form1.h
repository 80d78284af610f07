#pragma once
// The main window `Form1`: the toolbar with the commands of the editor, the section pages,
// the hint panel and the status bar. Its load (the constructor) turns it into a working
// editor with an empty project; its activation offers the tips; its keys run the commands'
// shortcuts; closing asks to save a modified project and stores the window's settings.
//
// Commands are named by the keys of the toolbar buttons and of their menu items
// (toolbar_layout.h) and run from the command registry (frame/commands.h): the window registers
// its own commands there when it is made, the other subsystems theirs at start-up. Other
// windows run a main-window command by its button key:
//     form.Toolbar1_ButtonClick(QStringLiteral("Help"));
// Later subsystems reach the window through frame::programWindow(), which it implements.

#include "document/document.h"
#include "frame/program_window.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;

namespace kvx::editor::pages {
class SectionPages;
}

namespace kvx::mainwindow {

class frmDoYouKnow;

class Form1 : public QMainWindow, public frame::ProgramWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    editor::pages::SectionPages& pages() const { return *pages_; }
    document::Document& doc() const;

    // ---- Controls ------------------------------------------------------------------------

    QToolBar* Toolbar1() const { return toolbar_; }
    QToolButton* button(const QString& key) const;
    QMenu* buttonMenu(const QString& key) const;
    // The item of a button's menu with that key; nullptr when there is none.
    QAction* menuItem(const QString& buttonKey, const QString& itemKey) const;
    bool buttonPressed(const QString& key) const;
    QMenu* Версия() const { return versionMenu_; }
    QMenu* Техплан() const { return causeMenu_; }
    QLineEdit* TextFile() const { return textFile_; }
    // The first panel of the status bar `SB1`.
    QString statusText() const;
    void setStatus(const QString& text);
    // The number of design items of the "Open" menu; the recent files follow them.
    int openMenuFixedCount() const { return openFixedCount_; }

    // ---- State other parts read ----------------------------------------------------------

    bool ShowTipsFlag = false;
    // A project file named on the command line (the desktop's open command passes it): the
    // first activation opens it as the open command does, in place of the starter plan.
    QString StartFilePath;
    // The cause-of-works phrases behind the menu `Техплан`.
    QStringList CauseOfWorksTemplates;
    bool loaded() const;

    // ---- Operations ----------------------------------------------------------------------

    void ЗаголовокОкна();
    // The hint panel: a field's element code, -2 for no field, -3 for the section overview.
    void Подсказка(int code);
    void Toolbar1_ButtonClick(const QString& key);
    void Toolbar1_ButtonMenuClick(QAction* item);
    void Версия1_Click(int index);
    void SaveCommand();
    // Asks whether to save a modified project (with neverSaved also one that has no file yet):
    // 6 saved, 7 not saved (or nothing to save), 2 cancelled (also when the saving failed, so
    // nothing is lost).
    int СохранитьСпросить(bool neverSaved = false);
    void ПоследнийФайл();
    void FillPathSettings(bool fill);
    void BrowseXmlFile(int code);
    void BrowseKladrDatabase(int code);
    // The window's part of applying a schema version: the version menu's tick, the
    // cause-of-works phrases and the picture of the version button.
    void applyVersionToWindow(int schemaVersionCode);
    // The pages of a project that replaced the open one: tabs, first tab, caption.
    void showNewProject();
    // Around reading or making a project: the pages drop their widgets just before the
    // document is emptied (after every question and dialog, which the user sees over the
    // pages), and are built again afterwards when nothing replaced them.
    void releasePages();
    void restorePages();

    // The commands the window runs itself.
    void newCommand();        // "New", Ctrl+N
    void editCommand();       // "keyRed"
    void toggleHintPanel();   // "keyPod"
    void togglePortalPanel(); // "keyPortal"
    void showVersionPopup();  // "keyChange"
    void saveAsCommand();     // "SaveAs"
    void undoActiveField();   // "Undo"
    void exportCommand();     // "keyExp"
    // The commands "keyExp" offers, in the order of its list.
    static const QStringList& exportCommandKeys();

    // ---- frame::ProgramWindow ---------------------------------------------------------

    void showStatus(const QString& text) override { setStatus(text); }
    void refreshCaption() override { ЗаголовокОкна(); }
    QString activeControlName() const override;
    int activeControlCode() const override;
    QString selectedSectionKey() const override;
    int selectedSectionCopy() const override;
    int editedGridCode() const override;
    void hideCellEditors() override;
    void addRecentFile() override { ПоследнийФайл(); }
    QString tabCaption() const override;
    int tabCount() const override;
    QWidget* dialogParent() const override { return const_cast<Form1*>(this); }
    bool openProjectFile(const QString& path) override;
    void pressToolbarButton(const QString& key) override { Toolbar1_ButtonClick(key); }
    void setToolbarButtonChecked(const QString& key, bool checked) override;

    // Events, callable directly.
    void Form_Activate();
    // A key pressed anywhere in the window (key preview); true when it was consumed.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void buildToolbar();
    void buildRecentMenu();
    void buildVersionMenu();
    void setCauseOfWorks(const QStringList& phrases);
    // The tick of the version menu: on the item of the code's "dVersion" text, if any.
    void tickVersionMenu(int schemaVersionCode);
    void openRecentFile(const QString& itemText);
    void makePages();
    // The window's own commands in the registry, taken away again when it goes.
    void registerWindowCommands();
    bool inTable() const;

    editor::pages::SectionPages* pages_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QHash<QString, QToolButton*> buttons_;
    QMenu* versionMenu_ = nullptr;
    QMenu* causeMenu_ = nullptr;
    QLineEdit* textFile_ = nullptr;
    // What the caption was last made of: every changed cell of a table asks for it again.
    struct Caption {
        QString file;
        bool modified = false;
        QString text;
        bool fileShown = false;  // the box shows `file`: cleared whenever its text changes
        bool titleShown = false; // the window shows `text`: cleared whenever its title changes
    } caption_;
    QLabel* status_ = nullptr;
    int openFixedCount_ = 0;
    bool activated_ = false;
    bool pagesBuilt_ = false;
    int releasedTab_ = 0;
    QString programFolder_;
};

} // namespace kvx::mainwindow

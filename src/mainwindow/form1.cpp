/*
 * Builds the main window around its section pages and carries it from start-up to closing. The
 * constructor makes the pages first, because the document is reached through them; Form_Load then
 * adds menus and toolbar, loads the definitions and makes an empty project. When a project is
 * replaced, the pages are released and then rebuilt by showNewProject, or by restorePages if the
 * old project stayed; pagesBuilt_ tells the two cases apart. Key presses arrive through an
 * application-wide event filter, toolbar clicks through button keys. The file box, the caption and
 * the recent list share the name in file::TextFile(). Closing settles unsaved changes and the
 * other windows before it stores any settings.
 */
#include "mainwindow/form1.h"

#include "coordinate-import/import_start_values.h"
#include "definitions/definition_store.h"
#include "definitions/field_hints.h"
#include "definitions/schema_version.h"
#include "editor/fields/cell_editing.h"
#include "editor/fields/field_actions.h"
#include "editor/pages/section_pages.h"
#include "frame/commands.h"
#include "frame/file_paths.h"
#include "frame/names.h"
#include "frame/user_paths.h"
#include "frame/widgets/mouse_wheel.h"
#include "frame/widgets/toolbar_icons.h"
#include "frame/widgets/window_placement.h"
#include "mainwindow/path_settings.h"
#include "mainwindow/project_link.h"
#include "mainwindow/recent_files.h"
#include "mainwindow/tips_window.h"
#include "mainwindow/toolbar_layout.h"
#include "mainwindow/window_caption.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "project/project_file.h"
#include "settings/grid_settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace kvx::mainwindow {
namespace {

using editor::pages::SectionPages;
using platform::Files;

// The cause-of-works phrases a window starts with, before a version is applied, and those of
// every version but 6.
const QStringList CauseOfWorksPhrases = {
    QStringLiteral("созданием помещения, расположенного по адресу: _"),
    QStringLiteral("созданием помещения, расположенного по адресу: _, и образованием части (частей) помещения"),
    QStringLiteral("образованием _ помещения (помещений), расположенного (расположенных): _, в результате _ помещения "
                   "(помещений) с кадастровым номером (кадастровыми номерами): _"),
    QStringLiteral("образованием помещения, расположенного по адресу: _, и образованием части (частей) помещения"),
    QStringLiteral(
        "изменением сведений о _ помещения с кадастровым номером _, в том числе в связи с исправлением ошибки"),
    QStringLiteral("изменением сведений о _ помещения с кадастровым номером _ и образованием либо изменением части "
                   "(частей) помещения"),
    QStringLiteral("образованием части (частей) помещения с кадастровым номером _"),
    QStringLiteral("изменением сведений о части (частях) помещения с кадастровым номером: _"),
};

// Those of version 6.
const QStringList CauseOfWorksPhrases06 = {
    QStringLiteral("созданием помещения, расположенного по адресу: _"),
    QStringLiteral("созданием машино-места, расположенного по адресу: _"),
    QStringLiteral("созданием помещения, расположенного по адресу: _, и образованием части (частей) помещения"),
    QStringLiteral("созданием машино-места, расположенного по адресу: _, и образованием части (частей) машино-места"),
    QStringLiteral("образованием 1 объекта недвижимости, расположенного: _, в результате _ объекта недвижимости "
                   "(объектов недвижимости) с кадастровым номером (кадастровыми номерами): _"),
    QStringLiteral("образованием _ объектов недвижимости, расположенных: _, в результате _ объекта недвижимости "
                   "(объектов недвижимости) с кадастровым номером (кадастровыми номерами): _"),
    QStringLiteral("образованием помещения, расположенного по адресу: _, и образованием части (частей) помещения"),
    QStringLiteral("образованием части (частей) помещения с кадастровым номером _"),
    QStringLiteral(
        "изменением сведений о _ помещения с кадастровым номером _, в том числе в связи с исправлением ошибки"),
    QStringLiteral("изменением сведений о _ машино-места с кадастровым номером _, в том числе в связи с исправлением "
                   "ошибки"),
    QStringLiteral("изменением сведений о _ помещения с кадастровым номером _ и образованием либо изменением части "
                   "(частей) помещения"),
    QStringLiteral("изменением сведений о части (частях) помещения с кадастровым номером: _"),
};

// The working folders start-up creates in the program folder, in this order.
const QStringList WorkingFolders = {
    frame::PlansFolderName,    QStringLiteral("Растры"), frame::DocumentsFolderName,         QStringLiteral("Импорт"),
    QStringLiteral("Экспорт"), QStringLiteral("Архив"),  frame::ReceivedDocumentsFolderName,
};

// Names of controls that count as being in a table although they are not grids themselves. While
// one has the focus, the hint comes from the grid in EditedGridCode, and Delete and Insert act on
// the table.
const QStringList FloatingEditors = {QStringLiteral("CmU2"), QStringLiteral("ICm1"), QStringLiteral("txtEdit"),
                                     QStringLiteral("CmT")};

// A stored panel state: the number read from "0" followed by the text is 1.
bool panelOn(const QString& key)
{
    // A panel whose state was never stored counts as on, through the default "1".
    const QString v =
        platform::SettingsStore::get(frame::ApplicationTitle, frame::UserSection, key, QStringLiteral("1"));
    bool ok = false;
    // The leading zero turns an empty value into "0", which is off, while "1" becomes "01" and is
    // on. Text such as "yes" or "-1" gives "0yes" or "0-1", which do not parse, so ok is false and
    // the panel is off.
    const double n = (QStringLiteral("0") + v.trimmed()).toDouble(&ok);
    return ok && n == 1;
}

// The loading flag raised for one build of the pages, put back as it was.
class LoadingScope {
public:
    // The old flag is read from the parameter before the body raises it, so scopes can nest: an
    // inner one started while loading puts back true, and only the outer one ends the loading
    // state.
    explicit LoadingScope(document::Document& doc) : doc_(doc), was_(doc.loading()) { doc_.setLoading(true); }
    ~LoadingScope() { doc_.setLoading(was_); }
    // A copy would put the flag back a second time, at its own end.
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    document::Document& doc_;
    bool was_;
};

} // namespace

Form1::Form1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(frame::ApplicationTitle);
    resize(1000, 700);
    // No toolbar exists yet, so makePages finds both panel buttons unpressed and hides the panels;
    // Form_Load sets them again from the stored states.
    makePages();
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("SB1"));
    statusBar()->addWidget(status_, 1);
    statusBar()->setSizeGripEnabled(true);
    // Installed on the application, the filter sees the events of every widget; eventFilter
    // narrows them to those of this window.
    qApp->installEventFilter(this);
    registerWindowCommands();
    frame::setProgramWindow(this);
    // Comes last because it uses the pages and the status label made above.
    Form_Load();
}

Form1::~Form1()
{
    // The registration is cleared only if it still points here, so a window registered later keeps
    // its place.
    if (&frame::programWindow() == this)
        frame::setProgramWindow(nullptr);
    frame::unregisterCommands(this);
    file::disconnectWindow(*this);
    qApp->removeEventFilter(this);
    frame::UnhookFormWheel(this);
}

document::Document& Form1::doc() const
{
    // Works only while pages_ is set, which makePages sees to before anything else asks for the
    // document.
    return pages_->doc();
}

bool Form1::loaded() const
{
    return pages_->FormLoadedFlag;
}

QToolButton* Form1::button(const QString& key) const
{
    // An unknown key gives nullptr. Callers that use the result unchecked, as Form_Load does, need
    // the key to be in the toolbar table.
    return buttons_.value(key);
}

QMenu* Form1::buttonMenu(const QString& key) const
{
    const QToolButton* b = button(key);
    return b ? b->menu() : nullptr;
}

QAction* Form1::menuItem(const QString& buttonKey, const QString& itemKey) const
{
    if (const QMenu* m = buttonMenu(buttonKey))
        for (QAction* a : m->actions())
            if (a->data().toString() == itemKey)
                return a;
    return nullptr;
}

bool Form1::buttonPressed(const QString& key) const
{
    // A missing button counts as not pressed, so this can be asked before the toolbar is built.
    const QToolButton* b = button(key);
    return b && b->isChecked();
}

QString Form1::statusText() const
{
    return status_->text();
}

void Form1::setStatus(const QString& text)
{
    status_->setText(text);
}

// ---- Start-up -----------------------------------------------------------------------------

void Form1::Form_Load()
{
    // Read and cleared by the first activation, which comes after the constructor has finished.
    ShowTipsFlag = true;
    const Files files;
    programFolder_ = platform::ProgramFolder::path();
    for (const QString& name : WorkingFolders) {
        const QString path = Files::join(programFolder_, name);
        // Folders that exist are left as they are, so the loop can run at every start.
        if (!files.folderExists(path))
            files.createFolder(path);
    }
    frame::RestoreFormPlacement(this, QStringLiteral("Main"));
    buildVersionMenu();
    // These values are shared outside the window, so a new window puts them back to their
    // defaults.
    coordinate_import::importStartValues() = coordinate_import::ImportStartValues{};

    frame::userPaths() = frame::UserPathSettings::load(programFolder_);
    // From here on the current folder lives in file::openFolder(); Form_Unload copies it back into
    // the user paths before saving them.
    file::openFolder() = frame::userPaths().sOpenPath;
    document::Document& d = doc();
    d.setModified(false);

    // Has to precede buildRecentMenu, which appends to the "Open" menu and relies on
    // openFixedCount_.
    buildToolbar();
    // setChecked does not emit clicked, so no toolbar command runs here; the panels are shown or
    // hidden by the explicit calls below.
    button(QStringLiteral("keyPortal"))->setChecked(panelOn(QStringLiteral("PanelPortal")));
    // The state of "keyPod" is stored under "fghjk". Form_Unload writes the same key, so the two
    // must be changed together.
    button(QStringLiteral("keyPod"))->setChecked(panelOn(QStringLiteral("fghjk")));
    pages_->setHintPanelShown(buttonPressed(QStringLiteral("keyPod")));
    pages_->setPortalPanelShown(buttonPressed(QStringLiteral("keyPortal")));
    buildRecentMenu();
    causeMenu_ = new QMenu(this);
    causeMenu_->setObjectName(QStringLiteral("Техплан"));
    setCauseOfWorks(CauseOfWorksPhrases);

    file::connectWindow(*this);

    // The document: version 6, every definition table, an empty project.
    d.setLoading(true);
    definitions::DefinitionStore& defs = d.definitions();
    // The version code is set before the tables are loaded and the version applied after. The
    // window follows last, because the tick in the version menu needs the text held in the loaded
    // definitions.
    defs.SchemaVersionCode = 6;
    defs.LoadDefinitionTables();
    defs.applySchemaVersion(6);
    applyVersionToWindow(6);
    file::createNew();
    pages_->TS1_Click(); // the first tab is shown as part of the build
    d.setLoading(false);
    // Set only when everything stands: until then loaded() is false and Подсказка returns without
    // touching the hint panel.
    pages_->FormLoadedFlag = true;
}

void Form1::buildToolbar()
{
    toolbar_ = addToolBar(QStringLiteral("Toolbar1"));
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(20, 20));
    for (const ToolbarButton& b : ToolbarButtons()) {
        if (b.style == ButtonStyle::Separator) {
            // A separator gets no entry in buttons_, so button() cannot find it.
            toolbar_->addSeparator();
            continue;
        }
        auto* tb = new QToolButton(toolbar_);
        tb->setObjectName(b.key);
        tb->setToolTip(b.toolTip);
        tb->setIcon(frame::toolbarIcon(b.key));
        tb->setAutoRaise(true);
        if (b.style == ButtonStyle::Check)
            tb->setCheckable(true);
        if (b.style == ButtonStyle::DropDown) {
            auto* menu = new QMenu(tb);
            for (const ToolbarMenuItem& item : b.menu) {
                QAction* a = item.text == QLatin1String("-") ? menu->addSeparator() : menu->addAction(item.text);
                // The item's key travels in the action's data, where menuItem looks it up;
                // separators get theirs too.
                a->setData(item.key);
            }
            tb->setMenu(menu);
            // In this mode only the arrow opens the menu. A click on the button itself still emits
            // clicked and runs the button's own command.
            tb->setPopupMode(QToolButton::MenuButtonPopup);
            connect(menu, &QMenu::triggered, this, [this](QAction* a) { Toolbar1_ButtonMenuClick(a); });
        }
        // The connection outlives the loop, so the lambda keeps its own copy of the key.
        const QString key = b.key;
        connect(tb, &QToolButton::clicked, this, [this, key] { Toolbar1_ButtonClick(key); });
        toolbar_->addWidget(tb);
        buttons_.insert(key, tb);
    }
    // Taken before any recent file is added, and counting separators too, it serves as an index:
    // with 5 design items, the separator sits at index 5 and the recent files start at index 6.
    openFixedCount_ = int(buttonMenu(QStringLiteral("Open"))->actions().size());

    // The file-name box right of the last button.
    auto* frameFile = new QFrame(toolbar_);
    frameFile->setObjectName(QStringLiteral("FrameFile"));
    auto* label = new QLabel(FileLabelText, frameFile);
    label->setObjectName(QStringLiteral("LabelFile"));
    textFile_ = new QLineEdit(frameFile);
    textFile_->setObjectName(QStringLiteral("TextFile"));
    textFile_->setToolTip(FileBoxToolTip);
    textFile_->setMinimumWidth(160);
    // textEdited fires only for what the user types, so the setText in ЗаголовокОкна does not
    // write back into the shared name.
    connect(textFile_, &QLineEdit::textEdited, this, [](const QString& t) { file::TextFile() = t; });
    // textChanged fires for typing and for setText alike, so whatever changes the box makes the
    // next ЗаголовокОкна compare its text again.
    connect(textFile_, &QLineEdit::textChanged, this, [this] { caption_.fileShown = false; });
    connect(this, &QWidget::windowTitleChanged, this, [this] { caption_.titleShown = false; });
    auto* row = new QHBoxLayout(frameFile);
    row->setContentsMargins(8, 0, 4, 0);
    row->addWidget(label);
    row->addWidget(textFile_, 1);
    toolbar_->addWidget(frameFile);
}

void Form1::buildRecentMenu()
{
    QMenu* open = buttonMenu(QStringLiteral("Open"));
    // Must hold at least RecentFileCount entries, with empty strings for free slots, since the
    // loop indexes it without checking.
    const QStringList entries = readRecentFiles();
    for (int i = 0; i < RecentFileCount; ++i) {
        if (entries.at(i).isEmpty())
            continue;
        // The separator depends on slot 0, and each entry on the slots before it. With 5 design
        // items and slots "a", "", "c", the separator and "a" bring the menu to 7 actions; "c" at
        // slot 2 needs 8 and is left out. With slot 0 empty, nothing is added.
        if (i == 0)
            open->addSeparator();
        // An entry after a free slot has no place behind the ones before it.
        if (open->actions().size() != openFixedCount_ + 1 + i)
            continue;
        open->addAction(entries.at(i));
    }
}

void Form1::buildVersionMenu()
{
    versionMenu_ = new QMenu(this);
    versionMenu_->setObjectName(QStringLiteral("Версия"));
    for (int i = 0; i < VersionMenuCaptions.size(); ++i) {
        QAction* a = versionMenu_->addAction(VersionMenuCaptions.at(i));
        a->setCheckable(true);
        a->setChecked(false);
        // The position in the menu is the argument of Версия1_Click, so the order of
        // VersionMenuCaptions matters.
        connect(a, &QAction::triggered, this, [this, i] { Версия1_Click(i); });
    }
}

void Form1::setCauseOfWorks(const QStringList& phrases)
{
    // Entry i here is the phrase behind menu item i, the index passed to Техплан1_Click, so list
    // and menu are changed together.
    CauseOfWorksTemplates = phrases;
    QList<QAction*> items = causeMenu_->actions();
    // Items are reused, not deleted. Going from the 12 phrases of version 6 to the 8 of the others
    // leaves items 8 to 11 hidden; going back shows them again without a second connection.
    for (qsizetype i = 1; i < items.size(); ++i)
        items.at(i)->setVisible(false);
    for (qsizetype i = 0; i < phrases.size(); ++i) {
        if (i >= items.size()) {
            QAction* a = causeMenu_->addAction(QString());
            const int index = int(i);
            connect(a, &QAction::triggered, this, [index] { editor::fields::fieldActions().Техплан1_Click(index); });
            // Keeps the local list as long as the menu, so that items.at(i) below is valid for the
            // new item as well.
            items << a;
        }
        items.at(i)->setText(phrases.at(i));
        items.at(i)->setVisible(true);
    }
}

void Form1::applyVersionToWindow(int code)
{
    hideCellEditors();
    tickVersionMenu(code);
    // There is no menu to fill until Form_Load has made it.
    if (causeMenu_)
        setCauseOfWorks(code == 6 ? CauseOfWorksPhrases06 : CauseOfWorksPhrases);
    if (QToolButton* b = button(QStringLiteral("keyChange")))
        b->setIcon(frame::versionIcon(code));
    hideCellEditors();
}

void Form1::tickVersionMenu(int code)
{
    // Items are matched by caption, so the text from the definitions must equal one of
    // VersionMenuCaptions exactly. An empty or unmatched text leaves the whole menu without a
    // tick.
    const QString text = kvx::project::classifierVersionText(code, doc().definitions());
    for (QAction* a : versionMenu_->actions())
        a->setChecked(!text.isEmpty() && a->text() == text);
}

void Form1::makePages()
{
    // Remade pages inherit the loaded state of the old ones; on the first call there are none and
    // the flag is false.
    const bool loadedBefore = pages_ && pages_->FormLoadedFlag;
    if (pages_) {
        // QMainWindow owns its central widget. Taking it out hands that ownership back before the
        // delete.
        takeCentralWidget();
        delete pages_;
    }
    pages_ = new SectionPages(this);
    setCentralWidget(pages_);
    // Replaces the shared pointer, which would otherwise still name the deleted pages.
    editor::pages::setProgramPages(pages_);
    // What the pages call back in the window.
    editor::pages::PageServices& s = pages_->services();
    s.showHint = [this](int code) { Подсказка(code); };
    s.fillPathSettings = [this](bool fill) { FillPathSettings(fill); };
    // Runs after the callbacks are set, so the connectors find them in place.
    editor::pages::runPagesConnectors(*pages_);
    pages_->setHintPanelShown(buttonPressed(QStringLiteral("keyPod")));
    pages_->setPortalPanelShown(buttonPressed(QStringLiteral("keyPortal")));
    pages_->FormLoadedFlag = loadedBefore;
    pagesBuilt_ = false;
}

void Form1::releasePages()
{
    // Remembered before the widgets go, for restorePages to return to. An empty tab bar reports
    // -1, which is raised to 0.
    releasedTab_ = std::max(0, pages_->TS1()->currentIndex());
    pages_->ReleaseWidgets();
    pagesBuilt_ = false;
}

void Form1::restorePages()
{
    // showNewProject sets this flag, so after a successful replacement the call does nothing.
    if (pagesBuilt_)
        return;
    // The project stayed (a cancelled question or dialog, a file that could not be read).
    const LoadingScope building(doc());
    pages_->BuildSectionPages(false, 0);
    pagesBuilt_ = true;
    QTabBar* tabs = pages_->TS1();
    // The rebuilt bar may have fewer tabs than before; an index past its end is dropped and the
    // bar keeps its own choice.
    if (releasedTab_ < tabs->count())
        tabs->setCurrentIndex(releasedTab_);
    // Called directly because setCurrentIndex signals nothing when that tab is already the current
    // one.
    pages_->TS1_Click();
    ЗаголовокОкна();
}

void Form1::showNewProject()
{
    // Building and laying out the pages is no edit: the first page's values shown, its
    // dependent fields set, nothing marks the project.
    const LoadingScope building(doc());
    pages_->BuildSectionPages(false, 0);
    // Tells a following restorePages that the pages already belong to the new project.
    pagesBuilt_ = true;
    QTabBar* tabs = pages_->TS1();
    if (tabs->count() > 0)
        tabs->setCurrentIndex(0);
    // The control that had the focus went with the old pages: the tabs take it, so the hint
    // panel shows the overview of the project now open, not one of the project before.
    if (!focusWidget())
        tabs->setFocus();
    pages_->TS1_Click();
    ЗаголовокОкна();
}

// ---- Caption and hints --------------------------------------------------------------------

void Form1::ЗаголовокОкна()
{
    const QString& file = file::TextFile();
    // The box is read only when it or the file changed since it was last seen to show the file.
    const bool fileShown = caption_.fileShown && file == caption_.file;
    // The box is written only when its text differs, since setText would move the cursor and drop
    // the selection and undo history while the user types.
    if (textFile_ && !fileShown && textFile_->text() != file)
        textFile_->setText(file);
    const bool modified = doc().modified();
    // The quick way out: same name, same modified state, and a title known or found to be the one
    // made last. The empty-text test makes the very first call go on and build a caption.
    if (modified == caption_.modified && file == caption_.file && !caption_.text.isEmpty()
        && (caption_.titleShown || windowTitle() == caption_.text)) {
        // Stays false as long as the file box has not been made.
        caption_.fileShown = textFile_;
        caption_.titleShown = true;
        return;
    }
    // Assigned after the setText above, whose textChanged has just cleared fileShown. titleShown
    // starts false here and is raised only after setWindowTitle, because that call's signal clears
    // it as well.
    caption_ = {file, modified, captionText(file, modified), bool(textFile_), false};
    setWindowTitle(caption_.text);
    caption_.titleShown = true;
}

QString Form1::activeControlName() const
{
    return pages_->wheel().activeControlName();
}

int Form1::activeControlCode() const
{
    // A text box's viewport or a combo's line edit has the focus in place of the field's control.
    int code = -1;
    // Climbs from the focused widget until a parent has an element number: for a viewport without
    // one inside a text box numbered 40, the second step gives 40. The result is -1 when no parent
    // has a number or nothing has the focus.
    for (const QWidget* w = focusWidget(); w && code < 0; w = w->parentWidget())
        code = doc().ЭлементНомер(w);
    return code;
}

QString Form1::selectedSectionKey() const
{
    return pages_->selectedTabKey();
}

int Form1::selectedSectionCopy() const
{
    return pages_->selectedTabCopy();
}

int Form1::editedGridCode() const
{
    return pages_->EditedGridCode;
}

void Form1::hideCellEditors()
{
    pages_->cellEditorHost().hideCellEditors();
}

QString Form1::tabCaption() const
{
    const QTabBar* tabs = pages_->TS1();
    // With no current tab the index is -1, for which tabText returns an empty string.
    return tabs->tabText(tabs->currentIndex());
}

int Form1::tabCount() const
{
    return int(pages_->TS1()->count());
}

bool Form1::openProjectFile(const QString& path)
{
    return file::open(path);
}

void Form1::setToolbarButtonChecked(const QString& key, bool checked)
{
    if (QToolButton* b = button(key))
        b->setChecked(checked);
}

void Form1::Подсказка(int code)
{
    // The panel keeps its previous text while it is switched off, while the window is still
    // loading, or when nothing in the window has the focus.
    if (!buttonPressed(QStringLiteral("keyPod")) || !loaded() || !focusWidget())
        return;
    const definitions::DefinitionStore& defs = doc().definitions();
    QTabBar* tabs = pages_->TS1();
    const QString tag = tabs->tabData(tabs->currentIndex()).toString();
    // SectionKeys and SectionTitles run in parallel: the position of the tab's key gives its
    // title. An unknown key leaves the frame's title unchanged.
    const qsizetype section = defs.SectionKeys.indexOf(tag);
    if (section >= 0)
        pages_->Frm2()->setTitle(defs.SectionTitles.value(section));

    QString s;
    if (code == -3) {
        s = definitions::sectionOverviewHint(defs, tag);
    } else if (FloatingEditors.contains(activeControlName())) {
        // A floating editor stands over a cell, so the hint is that of the grid's current column,
        // whatever code was passed in. The overview code -3 is tested earlier and wins over this.
        const int table = pages_->EditedGridCode;
        const document::FlexGrid* grid = doc().Элемент(table, 0).grid();
        if (grid)
            s = definitions::columnHint(defs, document::fieldRowOf(table), grid->col());
    } else if (code >= 0) {
        const int row = document::fieldRowOf(code);
        QString caption = defs.Caption.value(row);
        // The label's text on the page takes precedence over the caption in the definitions, which
        // serves when no label widget exists.
        if (const QObject* label = doc().Элемент(row, 1).widget())
            caption = label->property("text").toString();
        s = definitions::fieldPanelHint(defs, row, caption);
    }
    QPlainTextEdit* text = pages_->Text11();
    QFont f = text->font();
    f.setPointSize(10);
    text->setFont(f);
    // Code -2 outside a table reaches this point with an empty text, so the hint of the previous
    // field is replaced.
    QString shown = definitions::hintPanelText(s);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text->setPlainText(shown);
}

// ---- Recent files and the save question ---------------------------------------------------

void Form1::ПоследнийФайл()
{
    QString current = file::TextFile().trimmed();
    if (current.isEmpty())
        return;
    const definitions::DefinitionStore& defs = doc().definitions();
    const int one = defs.НомерЗакладки(QStringLiteral("МПВсеФайлыОдинПуть"));
    const int plan = defs.НомерЗакладки(QStringLiteral("МППутьПлана"));
    // With the one-folder option ticked, a bare name such as "plan1" is stored with the plan
    // folder in front, so the entry carries its folder. A name that already has a folder is kept
    // as it is.
    if (one >= 0 && doc().Элемент(one, 0).checked() && Files::parentFolder(current).isEmpty() && plan >= 0)
        current = Files::join(doc().Элемент(plan, 0).text(), current);

    const QStringList entries = withRecentFile(current, readRecentFiles());
    QMenu* open = buttonMenu(QStringLiteral("Open"));
    // The separator is missing if there was no recent file at start-up.
    if (open->actions().size() < openFixedCount_ + 1)
        open->addSeparator();
    while (open->actions().size() > openFixedCount_ + 1) {
        // Removing an action moves the next one into the same place, so the index stays fixed
        // until only the design items and the separator are left.
        QAction* a = open->actions().at(openFixedCount_ + 1);
        open->removeAction(a);
        delete a;
    }
    writeRecentFiles(entries);
    // Applies the same rule as buildRecentMenu: an entry is added only if all slots before it were
    // filled.
    for (int i = 0; i < RecentFileCount; ++i)
        if (!entries.at(i).isEmpty() && open->actions().size() == openFixedCount_ + 1 + i)
            open->addAction(entries.at(i));
}

int Form1::СохранитьСпросить(bool neverSaved)
{
    const bool changed = doc().modified();
    // An unmodified project passes without a question unless neverSaved is set and it has no path
    // yet.
    if (!changed && !(neverSaved && project::projectFileState().OpenedProjectPath.isEmpty()))
        return 7;
    // The question says which it is: a changed project, or one that has no file yet.
    const QString name = frame::DisplayFileName(file::TextFile().trimmed());
    const QString project = name.isEmpty() ? QStringLiteral("Проект") : QStringLiteral("Проект \"") + name + u'"';
    const QString what =
        changed ? project
                      + QStringLiteral(" изменен. Сохранить изменения? \"Да\" - сохранить проект, \"Нет\" - не "
                                       "сохранять изменения, ")
                : project
                      + QStringLiteral(" не сохранен в файл. Сохранить проект? \"Да\" - сохранить проект, \"Нет\" - "
                                       "не сохранять проект, ");
    const platform::Answer a =
        platform::prompts().question(what + QStringLiteral("\"Отмена\" - вернуться к работе с проектом."),
                                     platform::MessageButtons::YesNoCancel, platform::Answer::Yes);
    if (a == platform::Answer::No)
        return 7;
    // Whatever is neither Yes nor No counts as Cancel, so an unclear answer never discards the
    // project.
    if (a != platform::Answer::Yes)
        return 2;
    return file::saveCurrent() ? 6 : 2;
}

void Form1::openRecentFile(const QString& itemText)
{
    // An empty target means there is nothing to open, and the user is not asked to save.
    const QString path = recentFileTarget(itemText, programFolder_);
    if (path.isEmpty())
        return;
    // The open project is replaced: ask to save it first, as the open command does.
    if (СохранитьСпросить() == 2)
        return;
    file::open(path);
}

// ---- Paths --------------------------------------------------------------------------------

void Form1::FillPathSettings(bool fill)
{
    mainwindow::FillPathSettings(doc(), fill, file::TextFile(), programFolder_);
    if (fill)
        ЗаголовокОкна();
}

void Form1::BrowseXmlFile(int code)
{
    mainwindow::BrowseXmlFile(doc(), code, frame::userPaths().sOpenXMLPath, programFolder_,
                              [this](const QString& t) { setStatus(t); });
}

void Form1::BrowseKladrDatabase(int code)
{
    mainwindow::BrowseKladrDatabase(doc(), code, programFolder_, [this](const QString& t) { setStatus(t); });
}

// ---- Activation, keys and closing ---------------------------------------------------------

bool Form1::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    // Shown without a window manager to activate it, the window still gets its first activation.
    if (e->type() == QEvent::Show && !activated_)
        QTimer::singleShot(0, this, [this] {
            // A real activation may have come between the show event and this call; the second
            // test keeps the first-time work from running twice.
            if (!activated_)
                Form_Activate();
        });
    return QMainWindow::event(e);
}

void Form1::Form_Activate()
{
    // Done at every activation while the portal panel is on; the steps below run once.
    if (buttonPressed(QStringLiteral("keyPortal")))
        project::refreshSendStatus();
    if (!activated_) {
        // Raised before any file is opened, because a message or dialog can take the activation
        // away and give it back, which calls this method again.
        activated_ = true;
        if (!StartFilePath.isEmpty()) {
            // A file that is refused says why and leaves the new project.
            file::openNamed(StartFilePath);
        } else {
            document::Document& d = doc();
            const int code = d.definitions().SchemaVersionCode;
            d.setLoading(true);
            // The reminder of a new schema version appears only when no starter plan was opened,
            // and not at all when a start file was named.
            const bool opened = file::openStarterPlan(code);
            d.setLoading(false);
            if (!opened && definitions::remindsOfNewVersion(code))
                definitions::PromptNewSchemaVersion();
        }
    }
    if (ShowTipsFlag) {
        // Cleared before the dialog runs, since closing it activates the window again. It is
        // cleared even when the tips are switched off, so they are offered at most once.
        ShowTipsFlag = false;
        if (tipsShownOnStart()) {
            frmDoYouKnow tips(this);
            tips.exec();
        }
    }
}

bool Form1::inTable() const
{
    const QString name = activeControlName();
    return name.startsWith(QLatin1String("FG")) || FloatingEditors.contains(name);
}

bool Form1::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Returning false lets the key go on to the focused widget; true ends it here.
    const Shortcut* sc = shortcut(key, modifiers);
    if (!sc)
        return false;
    if (sc->modifiers == Qt::NoModifier && key == Qt::Key_Delete) {
        // Outside a table Delete stays an ordinary editing key of the focused field; inside one it
        // goes to УдалитьСтроку, whose result decides whether the key is consumed.
        if (!inTable())
            return false;
        return editor::fields::cellEditing().УдалитьСтроку(true);
    }
    if (sc->modifiers == Qt::NoModifier && key == Qt::Key_Insert && !inTable())
        return false;
    // The keystroke goes on to the focused text box when that box is to paste itself.
    if (sc->modifiers == Qt::ControlModifier && key == Qt::Key_V)
        return !editor::fields::cellEditing().Вставить(false);
    // The tooltip is read without a check, so the button named by a shortcut must exist in the
    // toolbar table.
    frame::runCommandOrReport(sc->command, toolbarButton(sc->button)->toolTip);
    return true;
}

bool Form1::eventFilter(QObject* watched, QEvent* e)
{
    // Qt also passes key presses through the window handle behind the widgets. The widget test
    // leaves that out and makes the cast below valid.
    if (e->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* w = static_cast<QWidget*>(watched);
        if (w->window() == this) {
            const auto* k = static_cast<QKeyEvent*>(e);
            // Tab on a field goes to the next field of the page, scrolled into view.
            const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
            // The argument is true for forward: plain Tab gives true, Shift+Tab and Backtab give
            // false. With Ctrl or Alt, or when TabToField returns false, the key goes on to the
            // shortcuts.
            if (tab && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && pages_
                && pages_->TabToField(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier)))
                return true;
            if (Form_KeyDown(k->key(), k->modifiers()))
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void Form1::closeEvent(QCloseEvent* e)
{
    // neverSaved stays false here, so an unmodified project without a file closes without a
    // question. The result 2, which includes a failed saving, keeps the window open.
    if (doc().modified() && СохранитьСпросить() == 2) {
        e->ignore();
        return;
    }
    // Other windows close through their own closing, which may ask to save what they hold.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || !w->isVisible() || !w->isWindow())
            continue;
        // A menu that is still open is a top-level widget too, but holds nothing to save.
        if (qobject_cast<QMenu*>(w))
            continue;
        // One refusal keeps the main window open; windows closed earlier in the loop stay closed.
        if (!w->close()) {
            e->ignore();
            return;
        }
    }
    // Runs only once nothing can refuse the closing any more, so a cancelled attempt stores
    // nothing.
    Form_Unload();
    e->accept();
}

void Form1::Form_Unload()
{
    frame::SaveFormPlacement(this, QStringLiteral("Main"));
    // Must precede save(), which writes the path set here for the next Form_Load.
    frame::userPaths().sOpenPath = file::openFolder();
    frame::userPaths().save();
    auto state = [this](const char* key) {
        return buttonPressed(QString::fromLatin1(key)) ? QStringLiteral("1") : QStringLiteral("0");
    };
    platform::SettingsStore::save(frame::ApplicationTitle, frame::UserSection, QStringLiteral("fghjk"),
                                  state("keyPod"));
    platform::SettingsStore::save(frame::ApplicationTitle, frame::UserSection, QStringLiteral("PanelPortal"),
                                  state("keyPortal"));
    // The layout the user left survives the program, saved project or not.
    settings::СохранитьНастройки(doc());
    // The destructor does this as well, which covers a window destroyed without having been
    // closed.
    frame::UnhookFormWheel(this);
}

} // namespace kvx::mainwindow

/*
 * Builds the modal window for a nested record, runs it from loading to closing, and lets the
 * record drive its widgets. Opening constructs the window on the stack, loads the record under the
 * document's loading flag, and enters the dialog loop if loading was not refused. Toolbar clicks,
 * menu choices and the OK button end in one command table or in the record procedures, while the
 * record calls back to rebuild tabs, field pages and captions. Pages are built per section and
 * copy, and a map from element code to binding carries value changes to their widgets. Closing
 * passes through one routine that may ask to save, then unloads exactly once.
 */
#include "nested-editor/widgets/frm_md_multi.h"
#include "nested-editor/widgets/frm_md_multi_page.h"

#include "editor/fields/cell_editing.h"
#include "editor/fields/field_actions.h"
#include "editor/fields/grid_access.h"
#include "editor/pages/field_controls.h"
#include "editor/pages/field_events.h"
#include "frame/commands.h"
#include "frame/dialog_state.h"
#include "frame/names.h"
#include "frame/numbers.h"
#include "frame/text_normalisation.h"
#include "frame/user_paths.h"
#include "frame/widgets/mouse_wheel.h"
#include "frame/widgets/toolbar_icons.h"
#include "frame/widgets/window_placement.h"
#include "nested-editor/editing/widgets/cell_editing_join.h"
#include "nested-editor/editing/widgets/declarant_menu.h"
#include "nested-editor/editing/widgets/record_commands.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/records/record_commands.h"
#include "nested-editor/records/record_load.h"
#include "nested-editor/toolbar_buttons.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "settings/classifier_picker.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace kvx::nested_editor {
namespace {

// The open windows in opening order, the innermost last. Form_Load adds a window and Form_Unload
// takes it out; the QPointer entries turn null by themselves if a window is destroyed first.
std::vector<QPointer<frmMDMulti>>& openEditors()
{
    static std::vector<QPointer<frmMDMulti>> editors;
    return editors;
}

// Form_Load and Form_Unload must use the same prefix, or a stored placement would not be found
// again.
const QString PlacementPrefix = QStringLiteral("MainM");

// The window's own pictures where the main toolbar has none for a key; "keyDeclarant" by its
// image number (44 to 47).
QIcon buttonIcon(const QString& key, int declarantImage = DeclarantImageBase)
{
    // The image number less 44 is the index into the labels: 46 gives index 2, "ОВ". The clamp
    // keeps a number outside 44 to 47 from reading past the array.
    if (key == u"keyDeclarant") {
        static const char* const labels[] = {"ФЛ", "ЮЛ", "ОВ", "ИО"};
        const int kind = std::clamp(declarantImage - DeclarantImageBase, 0, 3);
        return frame::badgeIcon(QString::fromUtf8(labels[kind]), 0x6a1b9a);
    }
    if (key == u"Clear")
        return frame::badgeIcon(QStringLiteral("Оч"), 0xc62828);
    if (key == u"SaveClose")
        return frame::badgeIcon(QStringLiteral("С×"), 0x1565c0);
    return frame::toolbarIcon(key);
}

} // namespace

// Gives the window opened last, or null when none is open. Dead entries are dropped from the end
// alone, since the search stops at the first living window; dead ones further down wait for
// Form_Unload.
frmMDMulti* CurrentNestedEditor()
{
    auto& editors = openEditors();
    while (!editors.empty() && !editors.back())
        editors.pop_back();
    return editors.empty() ? nullptr : editors.back().data();
}

// The order of construction matters: the wheel helper needs the tab bar and scroll bar, and the
// cell editing needs the field frame as its host. The event handlers go in last, when the parts
// they use exist. No record data is read here; that is left to Form_Load.
frmMDMulti::frmMDMulti(NestedEditorParameters parameters, QWidget* parent, const RecordTables& tables)
    : QDialog(parent), record_(std::move(parameters), tables)
{
    setObjectName(QStringLiteral("frmMDMulti"));
    setModal(true);
    setSizeGripEnabled(true);
    record_.setView(this);

    // Everything below the toolbar is placed in twips by the tab layout (ShowTab).
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setIconSize(QSize(20, 20));
    buildToolbar();

    tabPanel_ = new QFrame(this);
    tabPanel_->setFrameShape(QFrame::StyledPanel);
    ts1_ = new QTabBar(this);
    ts1_->setObjectName(QStringLiteral("TS1"));
    ts1_->setExpanding(false);
    ts1_->setUsesScrollButtons(true);
    ts1_->setElideMode(Qt::ElideNone);
    ts1_->setDrawBase(false);
    // Tabs are added and selected while the record loads, and each change of index would lay out a
    // half-built page. Until loading is complete the signal is ignored, and Form_Load shows the
    // first page itself.
    connect(ts1_, &QTabBar::currentChanged, this, [this](int) {
        if (!loadCompleted_)
            return;
        TS1_BeforeClick();
        TS1_Click();
    });

    frame1_ = new QGroupBox(this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    vs1_ = new QScrollBar(Qt::Vertical, this);
    vs1_->setObjectName(QStringLiteral("VS1"));
    vs1_->setRange(0, 0);
    vs1_->setSingleStep(1);
    connect(vs1_, &QScrollBar::valueChanged, this, [this] { VS1_Change(); });
    vsfg_ = new QScrollBar(Qt::Vertical, this);
    vsfg_->setObjectName(QStringLiteral("VSFg"));
    // The value starts in the middle of the range, so the bar can move either way. It is set
    // before the connection, so VSFg_Change does not run for it.
    vsfg_->setRange(0, 32767);
    vsfg_->setValue(16384);
    connect(vsfg_, &QScrollBar::valueChanged, this, [this] { VSFg_Change(); });

    frm2_ = new QGroupBox(QStringLiteral("Панель информации:"), this);
    frm2_->setObjectName(QStringLiteral("Frm2"));
    frm2_->hide();
    text11_ = new QPlainTextEdit(frm2_);
    text11_->setObjectName(QStringLiteral("Text11"));
    text11_->setReadOnly(true);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("OKButton"));
    cancelButton_ = new QPushButton(QStringLiteral("Отмена"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    helpButton_ = new QPushButton(QStringLiteral("Помощь"), this);
    helpButton_->setObjectName(QStringLiteral("Комманда2"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would press one;
    // here Enter moves between fields. The three stay hidden unless Form_Load finds the rejim
    // parameter set.
    for (QPushButton* b : {okButton_, cancelButton_, helpButton_}) {
        b->setAutoDefault(false);
        b->hide();
    }
    connect(okButton_, &QPushButton::clicked, this, [this] { SaveAndClose(true); });
    // The flag must be set before reject(), because done() reads it. Esc and the title bar also
    // end in reject() but leave it false, so with no changes they count as accepted.
    connect(cancelButton_, &QPushButton::clicked, this, [this] {
        byCancelButton_ = true;
        reject();
    });
    connect(helpButton_, &QPushButton::clicked, this, [] { frame::RunHelpCommand(); });

    sb1_ = new QStatusBar(this);
    sb1_->setObjectName(QStringLiteral("SB1"));
    sb1_->setSizeGripEnabled(false);
    status_ = new QLabel(QStringLiteral("Готово."), sb1_);
    sb1_->addWidget(status_, 1);

    // The table's code is read through the lambda at each use, since FGIndexM changes whenever
    // another table is entered.
    wheel_ = std::make_unique<editor::pages::PageWheel>(record_.document(), *this, *ts1_, *vs1_,
                                                        [this] { return record_.FGIndexM; });

    // The floating cell editors lie over the grids in the field frame.
    cellEditing_ = std::make_unique<editor::fields::CellEditing>(record_.document());
    cellEditing_->setHost(frame1_);
    // Made over the cell editing, so the destructor drops it before the cell editing.
    fieldActions_ = std::make_unique<editor::fields::FieldActions>(*cellEditing_);
    editing::NestedWindowParts parts;
    parts.tabs = ts1_;
    parts.status = [this](const QString& text) { showStatus(text); };
    parts.refreshCaption = [this] { ЗаголовокОкна(record_); };
    parts.nestedEditor = [this](const NestedEditorParameters& p) { return openNestedEditor(p); };
    editing::joinCellEditing(*cellEditing_, *fieldActions_, record_, parts);
    // Its "Шрифт" buttons open the main window's font dialog.
    fieldActions_->services().fontDialog = editor::fields::fieldActions().services().fontDialog;
    // Comes after the join, so the two services set there are the ones that stay in force.
    connectCellEditing();
    addOwnCommands();
    record_.document().addObserver(this);
    installFieldEvents();
    qApp->installEventFilter(this);
    resize(760, 560);
}

// Unloads a window that was loaded but never went through done(). The view is cleared first, so
// that the record no longer calls into a window being taken apart. The field controls must go
// before the cell editing, because releasing them still calls it.
frmMDMulti::~frmMDMulti()
{
    if (!unloaded_ && loadCompleted_)
        Form_Unload();
    record_.setView(nullptr);
    // The widgets show the document's values: they go first.
    releaseFieldControls();
    record_.document().removeObserver(this);
    fieldActions_.reset();
    cellEditing_.reset();
}

// Runs the whole life of one window and returns when it is closed. A refused load gives opened and
// accepted both false without showing anything. The global DialogAccepted flag is set on both
// paths, so no value from an earlier dialog survives.
NestedEditorOutcome frmMDMulti::open(NestedEditorParameters parameters, QWidget* opener, const RecordTables& tables)
{
    frmMDMulti window(std::move(parameters), opener, tables);
    NestedEditorOutcome outcome;
    if (!window.Form_Load()) {
        frame::DialogAccepted() = false;
        return outcome;
    }
    outcome.opened = true;
    window.exec();
    outcome.accepted = window.accepted();
    frame::DialogAccepted() = outcome.accepted;
    return outcome;
}

// The child receives plain pointers to this window's record and document. They stay valid because
// the call returns only after the child has closed.
NestedEditorOutcome frmMDMulti::openNestedEditor(NestedEditorParameters parameters)
{
    parameters.parentRecord = &record_;
    parameters.parentDocument = &record_.document();
    parameters.isOwner = frame::CleanStars(windowTitle());
    return open(std::move(parameters), this, record_.tables());
}

// Returns false if the record may not be edited, and the caller must then not run the dialog. The
// kinds must be defined before the buttons are chosen and the record is read, as both depend on
// them.
bool frmMDMulti::Form_Load()
{
    const NestedEditorParameters& p = record_.parameters();
    settings::classifierPickerRequest().classifier.clear();
    openEditors().push_back(this);
    frame::RestoreFormPlacement(this, PlacementPrefix);
    if (p.rejim) {
        toolbar_->hide();
        sb1_->hide();
        for (QPushButton* b : {okButton_, cancelButton_, helpButton_})
            b->show();
    }
    frame::userPaths().sTxtLineW = platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("User"),
                                                                QStringLiteral("sTxtLineW"), QStringLiteral("0,25"));
    // Cleared before the caption is drawn, as a freshly opened record has no changes.
    record_.setNoSaveM(false);
    ЗаголовокОкна(record_);

    document::Document& doc = record_.document();
    const bool wasLoading = doc.loading();
    // Under this flag the change handlers of the fields return at once; otherwise filling the
    // fields would mark the record as modified. The former value is put back on both ways out.
    doc.setLoading(true);
    bool refused = record_.DefineRecordKinds();
    // A record is written into the window that opened it: without one there is nowhere to go.
    if (!refused && !p.rejim && !record_.parentDocument()) {
        platform::prompts().warning(
            QStringLiteral("Не найдено окно, в котором хранятся эти сведения. Редактирование невозможно."));
        refused = true;
    }
    // Form_Unload takes the window off the list of open editors again. The window was never shown,
    // so its placement is not stored.
    if (refused) {
        doc.setLoading(wasLoading);
        Form_Unload();
        return false;
    }
    showKindButtons();
    records::LoadRecord(record_);
    // The menu shows the declarant kind that the record's text gave.
    if (!record_.sRM().isEmpty() && record_.sRM().first() == u"Declarant")
        buildDeclarantMenu();
    // The switch to the second tab runs no handler, because loadCompleted_ is still false. The
    // call of TS1_Click below then lays out whichever tab is current, once.
    if (p.setFocusOnLogin && ts1_->count() > 1)
        ts1_->setCurrentIndex(1);
    TS1_Click();
    doc.setLoading(wasLoading);
    // From here on tab changes are handled, and the destructor unloads the window if done() has
    // not.
    loadCompleted_ = true;
    frame::HookMultiWheel(this, wheel_.get());
    wheelHooked_ = true;
    return true;
}

// Every way of closing ends here: accept(), reject(), Esc and the title bar. Without changes the
// result is accepted unless the Cancel button was pressed; with changes the user is asked first.
// The result code passed in does not decide accepted_. Once the window is unloaded, a further call
// goes straight to QDialog.
void frmMDMulti::done(int result)
{
    if (unloaded_) {
        QDialog::done(result);
        return;
    }
    // Settings never ask; a record with changes asks whether to save it.
    if (record_.settingsMode())
        record_.setNoSaveM(false);
    if (!record_.NoSaveM()) {
        accepted_ = !byCancelButton_;
    } else {
        const platform::Answer answer = records::AskToSave(record_);
        // The window stays open. The flag is cleared so that a later closing by Esc is not taken
        // for the Cancel button.
        if (answer == platform::Answer::Cancel) {
            byCancelButton_ = false;
            return;
        }
        // Да saved the record, Нет leaves it unsaved: either way the window closes accepted,
        // and only Да has written anything back.
        accepted_ = true;
    }
    // Unloading comes first, so the placement is stored while the window is still on screen.
    Form_Unload();
    QDialog::done(result);
}

void frmMDMulti::showEvent(QShowEvent* event)
{
    shownOnce_ = true;
    QDialog::showEvent(event);
}

// Reached from a refused load, from done() and from the destructor; the flag set at the start
// makes repeated calls harmless. A window that was never shown does not overwrite the stored
// placement.
void frmMDMulti::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    if (shownOnce_)
        frame::SaveFormPlacement(this, PlacementPrefix);
    auto& editors = openEditors();
    // Also sweeps out entries whose windows are already destroyed, wherever they stand in the
    // list.
    std::erase_if(editors, [this](const QPointer<frmMDMulti>& w) { return !w || w == this; });
    record_.ParentEditor = nullptr;
    if (wheelHooked_) {
        frame::UnhookFormWheel(this);
        wheelHooked_ = false;
    }
}

// ---- Toolbar --------------------------------------------------------------------------------

void frmMDMulti::buildToolbar()
{
    // Each entry becomes an action. Those with a key are also filed in actions_, through which
    // visibility, pictures and menus are changed later.
    for (const ToolbarButton& b : toolbarButtons()) {
        const QString key = QString::fromUtf16(b.key);
        QAction* action = nullptr;
        if (b.style == ButtonStyle::Separator) {
            action = toolbar_->addSeparator();
        } else {
            const QString tip = QString::fromUtf16(b.toolTip);
            action = toolbar_->addAction(buttonIcon(key), tip);
            action->setToolTip(tip);
            action->setCheckable(b.style == ButtonStyle::Toggle);
            toolTips_.insert(key, tip);
            if (key == u"Clear") {
                auto* menu = new QMenu(this);
                for (const MenuItem& item : clearMenuItems()) {
                    // An empty key is recognised by its first character being the terminator, so
                    // the pointer itself must never be null.
                    if (item.key[0] == u'\0') {
                        menu->addSeparator();
                        continue;
                    }
                    QAction* a = menu->addAction(QString::fromUtf16(item.caption));
                    a->setObjectName(QString::fromUtf16(item.key));
                    // The lambda keeps its own copy of the key, which outlives the loop variable.
                    connect(a, &QAction::triggered, this,
                            [this, key = a->objectName()] { Toolbar1_ButtonMenuClick(key); });
                }
                action->setMenu(menu);
            }
            connect(action, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        }
        // A separator without a key is not filed, so showKindButtons never touches it and it keeps
        // its starting visibility.
        if (!key.isEmpty()) {
            action->setObjectName(key);
            actions_.insert(key, action);
        }
        action->setVisible(b.shown);
        // The widget of a separator is not a QToolButton; the cast gives null and the step is
        // skipped.
        if (QToolButton* tb = qobject_cast<QToolButton*>(toolbar_->widgetForAction(action))) {
            if (!key.isEmpty())
                tb->setObjectName(key);
            // In this mode the button's face still triggers its own command, and only the arrow
            // opens the menu.
            if (b.style == ButtonStyle::DropDown)
                tb->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
}

// Null for an unknown key, so callers test the result.
QToolButton* frmMDMulti::button(const QString& key) const
{
    QAction* a = actions_.value(key);
    return a ? qobject_cast<QToolButton*>(toolbar_->widgetForAction(a)) : nullptr;
}

bool frmMDMulti::buttonShown(const QString& key) const
{
    QAction* a = actions_.value(key);
    return a && a->isVisible();
}

// Sets every keyed action both ways: one missing from the set is hidden even if it was visible at
// the start.
void frmMDMulti::showKindButtons()
{
    const QSet<QString> shown = shownButtons(record_);
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it)
        it.value()->setVisible(shown.contains(it.key()));
}

void frmMDMulti::buildDeclarantMenu()
{
    // A non-null opfMenu_ also tells controlsRebuilt and the "keyDeclarant" command that this
    // record has a choice of declarant kinds.
    opfMenu_ = new QMenu(this);
    opfMenu_->setObjectName(QStringLiteral("ОПФ"));
    opfItems_ = editing::makeDeclarantMenu(*opfMenu_, record_);
    for (int i = 0; i < int(opfItems_.size()); ++i)
        connect(opfItems_[i], &QAction::triggered, this, [this, i] { ОПФ1_Click(i); });
    if (QAction* a = actions_.value(QStringLiteral("keyDeclarant"))) {
        a->setMenu(opfMenu_);
        // With InstantPopup a press opens the menu and does not trigger the button's own action.
        // The "keyDeclarant" command opens the same menu when it is run by key.
        if (QToolButton* tb = button(QStringLiteral("keyDeclarant")))
            tb->setPopupMode(QToolButton::InstantPopup);
    }
    showDeclarantImage(editing::declarantImage(record_.declarantKind));
}

void frmMDMulti::showDeclarantImage(int image)
{
    declarantImage_ = image;
    if (QAction* a = actions_.value(QStringLiteral("keyDeclarant")))
        a->setIcon(buttonIcon(QStringLiteral("keyDeclarant"), image));
}

void frmMDMulti::ОПФ1_Click(int index)
{
    // An empty result means that no kind was chosen, and neither picture nor page changes.
    const std::optional<int> image = editing::chooseDeclarantKind(record_, index);
    if (!image)
        return;
    showDeclarantImage(*image);
    editing::showDeclarantKind(opfItems_, record_);
    // The page of the new kind from its top.
    LastVisibleFieldCode = 0;
    {
        // Moving the bar to 0 would otherwise run VS1_Change on the page of the old kind; ShowTab
        // below lays out the new one.
        const QSignalBlocker quiet(vs1_);
        vs1_->setValue(0);
    }
    ShowTab(ShownSectionKey, ShownSectionCopy);
}

void frmMDMulti::Toolbar1_ButtonMenuClick(const QString& key)
{
    // The test is whether a mode exists, not whether it is non-zero: "keyClearPrint" has mode 0
    // and must still run. Other keys do nothing.
    if (const std::optional<int> mode = clearMenuMode(key))
        records::ClearAllFields(record_, *mode);
}

// The common entry for toolbar clicks and for keys raised elsewhere, such as "keyRed" from a table
// cell. A key the toolbar lacks is passed on with an empty tool tip.
void frmMDMulti::Toolbar1_ButtonClick(const QString& key)
{
    commands_.runOrReport(key, toolTips_.value(key));
}

// Goes through the same command table as the toolbar, so the OK button and "SaveClose" take one
// path.
void frmMDMulti::SaveAndClose(bool close)
{
    commands_.run(close ? QStringLiteral("SaveClose") : QStringLiteral("Save"));
}

void frmMDMulti::addOwnCommands()
{
    commands_.add(QStringLiteral("keyPod"), [this] {
        Form_Resize(); // the layout shows the hint panel while the button is pressed
    });
    commands_.add(QStringLiteral("keyDeclarant"), [this] {
        // At the button's left edge, 50 twips above the toolbar's lower edge.
        if (QToolButton* tb = button(QStringLiteral("keyDeclarant")); tb && opfMenu_) {
            // At 96 dpi a pixel is 15 twips, so 50 twips are 3.33 and round to 3 pixels.
            const int y = toolbar_->y() + toolbar_->height() - qRound(50 / twipsPerPixel());
            opfMenu_->popup(mapToGlobal(QPoint(toolbar_->x() + tb->x(), y)));
        }
    });
    commands_.add(QStringLiteral("Undo"), [this] { UndoActiveControl(); });
    commands_.add(QStringLiteral("Copy"), [this] { copyCommand(); });
    commands_.add(QStringLiteral("keyRed"), [this] { EditCommand(); });
    commands_.add(QStringLiteral("Help"), [] { frame::RunHelpCommand(); });
    editing::addRecordCommands(commands_, record_);
    // The callback closes through accept(), which runs done() like any other closing.
    records::addRecordFileCommands(commands_, record_, [this] { accept(); });
}

void frmMDMulti::columnListEditorsBuilt()
{
    editing::openColumnLists(record_);
}

void frmMDMulti::saveColumnLists()
{
    editing::saveColumnLists(record_);
}

// ---- Tabs -----------------------------------------------------------------------------------

void frmMDMulti::controlsRebuilt()
{
    // The rebuilt record may hold another declarant kind, so the menu's mark and the picture are
    // set from it again.
    if (opfMenu_) {
        editing::showDeclarantKind(opfItems_, record_);
        showDeclarantImage(editing::declarantImage(record_.declarantKind));
    }
    {
        // Selecting index 0 emits a signal only if another tab was current. Blocking it and
        // calling TS1_Click explicitly lays out the page exactly once in either case.
        const QSignalBlocker quiet(ts1_);
        ts1_->setCurrentIndex(0);
    }
    TS1_Click();
}

// Brings the tab bar into line with the record's list by reusing tabs: with 3 present and 5
// wanted, two are appended; with 5 present and 3 wanted, the last two go. All texts and tags are
// then written anew.
void frmMDMulti::tabsChanged()
{
    const QList<RecordTab>& tabs = record_.tabs();
    // Adding the first tab or removing the current one changes the index, which must not start a
    // page layout while tabs are incomplete.
    const QSignalBlocker quiet(ts1_);
    while (ts1_->count() > int(tabs.size()))
        ts1_->removeTab(ts1_->count() - 1);
    while (ts1_->count() < int(tabs.size()))
        ts1_->addTab(QString());
    for (int i = 0; i < int(tabs.size()); ++i) {
        ts1_->setTabText(i, tabs[i].caption);
        ts1_->setTabData(i, tabs[i].tag);
        ts1_->setTabToolTip(i, tabs[i].toolTip);
    }
}

// ---- Field controls -------------------------------------------------------------------------

double frmMDMulti::twipsPerPixel() const
{
    const int dpi = logicalDpiX();
    // There are 1440 twips to an inch: 96 dpi gives 15 per pixel, 144 dpi gives 10. The fallback
    // of 15 also avoids a division by zero.
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

double frmMDMulti::innerWidth() const
{
    // The starting width of 760 pixels is 11400 twips at 96 dpi.
    return width() * twipsPerPixel();
}

double frmMDMulti::innerHeight() const
{
    return height() * twipsPerPixel();
}

bool frmMDMulti::minimised() const
{
    return isMinimized();
}

// Null for numbers out of range as well as for a page not built yet. The range is checked before
// flatIndex, so an invalid pair cannot land on another page's key.
QWidget* frmMDMulti::pageWidget(int section, int copy) const
{
    if (!document::SectionCopyTables::isSection(section) || !document::SectionCopyTables::isCopy(copy))
        return nullptr;
    const auto it = pages_.find(document::SectionCopyTables::flatIndex(section, copy));
    return it == pages_.end() ? nullptr : it->second->container;
}

// Builds the widgets of one copy of a section, one set per field row. A page that already exists,
// or a copy the document does not have, is left alone, so repeated calls are harmless.
void frmMDMulti::makeFieldControls(int section, int copy)
{
    document::Document& doc = record_.document();
    if (pageWidget(section, copy) || !doc.hasCopy(section, copy))
        return;
    auto page = std::make_unique<Page>();
    page->container = new QWidget(frame1_);
    page->container->setGeometry(frame1_->rect());
    page->container->hide(); // shown by the layout with its rows
    const auto& first = record_.SectionFirstFieldRow();
    // A section ends where the next begins: starts of 40 and 55 give rows 40 to 54. The table
    // therefore needs an entry after the last section, and the minimum guards against a start
    // beyond the document's rows.
    const int end = std::min(first[size_t(section + 1)], doc.fieldRowCount());
    page->firstRow = first[size_t(section)];
    const bool added = doc.sectionCopies().added(section, copy);
    const double tpp = twipsPerPixel();
    for (int row = first[size_t(section)]; row < end; ++row) {
        editor::pages::FieldControlOptions fieldOptions;
        fieldOptions.traits.kind = record_.sEM()[row];
        fieldOptions.traits.sizeCurrent = record_.iHM().value(row);
        fieldOptions.traits.maxLength = record_.kolSimvM()[row];
        fieldOptions.traits.highlight = frame::LeadingNumber(record_.iCcM()[row]) == 1;
        fieldOptions.traits.twipsPerPixel = tpp;
        fieldOptions.caption = record_.sCM()[row];
        fieldOptions.hint = record_.shm()[row];
        fieldOptions.readOnly = frame::LeadingNumber(record_.redM()[row]) == 1;
        fieldOptions.added = added;
        const int code = document::elementCode(copy, row);
        page->fields.push_back(editor::pages::makeFieldControls(doc, code, fieldOptions, page->container));
        // The map borrows the pointer and the page owns the binding, so the map must be emptied
        // before the pages are.
        if (editor::pages::FieldBinding* b = page->fields.back().binding.get())
            bindings_.insert(code, b);
    }
    pages_.emplace(document::SectionCopyTables::flatIndex(section, copy), std::move(page));
}

void frmMDMulti::valueChanged(int code)
{
    // A code whose page has not been built has no binding, and the change needs no work here.
    if (editor::pages::FieldBinding* b = bindings_.value(code))
        b->refresh();
}

void frmMDMulti::releaseFieldControls()
{
    // The watches refer to the grids and bindings_ borrows from the pages, so both are emptied
    // before anything is deleted.
    gridWatches_.clear();
    bindings_.clear();
    for (auto& [key, page] : pages_) {
        page->fields.clear(); // the wrappers before their widgets
        delete page->container;
    }
    pages_.clear();
    cellEditing_->clearCmT();
}

// Unlike hideFloatingEditors, this also hides the "Cmd1" field buttons and the text editor.
void frmMDMulti::hideCellEditors()
{
    УбратьКомбо();
    HideFieldButtons();
}

void frmMDMulti::hideFloatingEditors()
{
    УбратьКомбо();
}

void frmMDMulti::makeListEditor(int columnRecord)
{
    QComboBox* list = cellEditing_->CmT(columnRecord);
    list->hide();
    list->setEditText(QString());
}

void frmMDMulti::Cells(document::FlexGrid& grid, int row, int col)
{
    // The namespace is needed: a plain Cells would find this method and call itself without end.
    editor::fields::Cells(grid, row, col);
}

QLineEdit* frmMDMulti::txtEdit() const
{
    return cellEditing_->txtEdit();
}

QComboBox* frmMDMulti::CmU2() const
{
    return cellEditing_->CmU2();
}

QComboBox* frmMDMulti::ICm1(int index) const
{
    return cellEditing_->ICm1(index);
}

QComboBox* frmMDMulti::CmT(int columnRecord) const
{
    // Existence is asked first, so a column record without a list gives null.
    return cellEditing_->CmTExists(columnRecord) ? cellEditing_->CmT(columnRecord) : nullptr;
}

QComboBox* frmMDMulti::GetCellEditor(int editorKind, int columnRecord) const
{
    return cellEditing_->GetCellEditor(editorKind, columnRecord);
}

void frmMDMulti::УбратьКомбо()
{
    cellEditing_->УбратьКомбо();
}

void frmMDMulti::HideFieldButtons()
{
    for (auto& [key, page] : pages_)
        for (const editor::pages::FieldControls& f : page->fields)
            if (f.button && f.button->objectName() == u"Cmd1")
                f.button->hide();
    QLineEdit* text = cellEditing_->txtEdit();
    text->hide();
    // The length limit of the last edited cell is lifted; if it stayed, QLineEdit would cut the
    // next cell's text to it.
    text->setMaxLength(32767);
}

// ---- What the record tells the window ------------------------------------------------------

void frmMDMulti::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void frmMDMulti::showStatus(const QString& text)
{
    status_->setText(text);
}

QString frmMDMulti::statusText() const
{
    return status_->text();
}

} // namespace kvx::nested_editor

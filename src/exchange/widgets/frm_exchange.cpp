/*
 * Runs the exchange window: a tree of technical plans, a tree of the selected plan's archives and
 * receipts, and boxes with the details of one archive. Data flows in one direction, from the
 * register through FillExchangeTrees, ListZipRecords and ShowZipRecordDetails, each step clearing
 * what depends on it before filling it. Callers steer the selection through find and findZip,
 * which must be emptied once used, or the next activation rebuilds the trees again. Commands that
 * change the register write it first and then rebuild the trees, keeping the selection by path
 * since the old nodes are deleted.
 */
#include "exchange/widgets/frm_exchange.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "editor/fields/cell_editing.h"
#include "exchange/exchange_layout.h"
#include "exchange/exchange_register.h"
#include "exchange/exchange_trees.h"
#include "exchange/register_writer.h"
#include "exchange/send_details.h"
#include "exchange/widgets/exchange_commands.h"
#include "exchange/widgets/exchange_pictures.h"
#include "frame/commands.h"
#include "frame/file_paths.h"
#include "frame/names.h"
#include "frame/program_icon.h"
#include "frame/program_window.h"
#include "frame/settings_keys.h"
#include "frame/text_normalisation.h"
#include "frame/widgets/elided_field.h"
#include "frame/widgets/window_placement.h"
#include "nested-editor/record_tables.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "project/project_file.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace kvx::exchange::widgets {
namespace {

// KeyRole holds the register key by which nodes are found. TagRole holds the file path that the
// commands, the tooltips and the folder menu work with, or NoArchiveText where a package has no
// archive.
constexpr int KeyRole = Qt::UserRole;
constexpr int TagRole = Qt::UserRole + 1;
constexpr int PictureRole = Qt::UserRole + 2;

// These are both the keys of the two root nodes and the endings of the stored settings
// "expandfile" and "expandsend", which ShowExchangeWindow reads. Changing one here loses the
// stored expansion unless the reader changes too.
const QString FileRoot = QStringLiteral("file");
const QString SendRoot = QStringLiteral("send");
const QString SettingSection = QStringLiteral("Setting");

// A QPointer turns null by itself when the window is destroyed, so loaded() never hands out a
// deleted window.
QPointer<frmExchange>& instance()
{
    static QPointer<frmExchange> w;
    return w;
}

struct ToolbarEntry {
    const char* key; // empty: a separator
    const char* tip;
    int picture;
    QList<std::pair<const char*, const char*>> menu; // key, text
};

// A key serves as the button's object name, as the name of its command in addCommands and as the
// way to its caption in captionOf, so the three must agree letter for letter.
const QList<ToolbarEntry>& toolbarEntries()
{
    static const QList<ToolbarEntry> entries = {
        {"keySend", "Отправить", 21, {}},
        {"keyRefresh", "Обновить все", 14, {{"keyRefreshAll", "Обновить все"}, {"keyRefreshZ", "Обновить заявку"}}},
        {"keyDelete", "Удалить из списка", 26, {}},
        {"", "", 0, {}},
        {"keyOpen", "Открыть технический план", 22, {}},
        {"keyParam", "Настройки", 12, {{"keyParamM", "Настройки"}, {"keyRepairLog", "Восстановить лог"}}},
        {"", "", 0, {}},
        {"keyMinim", "Свернуть всё", 19, {}},
        {"keyExpand", "Развернуть всё", 20, {}},
        {"", "", 0, {}},
        {"keyHelp", "Помощь", 4, {}},
    };
    return entries;
}

// Looks among the buttons first and then in their menus: "keyRefreshZ" gives "Обновить заявку". A
// key found in neither is returned as its own caption.
QString captionOf(const QString& key)
{
    for (const ToolbarEntry& e : toolbarEntries()) {
        if (key == QLatin1String(e.key))
            return QString::fromUtf8(e.tip);
        for (const auto& [k, text] : e.menu)
            if (key == QLatin1String(k))
                return QString::fromUtf8(text);
    }
    return key;
}

// The main window's settings window; it is modal, so this waits until it is closed.
void openSettingsWindow()
{
    bool copy = false;
    editor::fields::cellEditing().Редактирование(copy, true, false);
}

constexpr float TwipsPerPixel = 15;

// Each measure is rounded to the nearest pixel on its own: 380 twips / 15 = 25.33, which gives 25.
QRect pixels(const TwipRect& r)
{
    auto px = [](float v) { return int(std::lround(v / TwipsPerPixel)); };
    return QRect(px(r.left), px(r.top), px(r.width), px(r.height));
}

// The settings a send needs, with the captions of the settings window; the timeout, when
// empty or 0, is the 150 seconds its hint promises.
QList<PortalSetting> sendPortalSettings()
{
    // Captions come from the built-in field table, so the messages name a setting as the settings
    // window does. A key without a row in the "Отправка" section is shown as the key itself.
    const auto& fields = nested_editor::builtInRecordTables().fields;
    auto caption = [&fields](const QString& key) {
        namespace f = nested_editor::field;
        for (int r = 0; r < fields.records; ++r)
            if (fields.columns[f::sRM][r] == u"Отправка" && fields.columns[f::sIM][r] == key)
                return frame::plainCaption(fields.columns[f::sCM][r]);
        return key;
    };
    QList<PortalSetting> out;
    for (const QString& k : {frame::SenderCertificateKey, frame::LoginKey, frame::PasswordKey, frame::PackageRegionKey,
                             frame::PackageOkatoKey})
        out.append({k, caption(k), true, {}, true});
    // Only the timeout carries a default text; the five settings before it have none.
    out.append({frame::PortalTimeoutKey, caption(frame::PortalTimeoutKey), false, QStringLiteral("150"), true});
    return out;
}

} // namespace

frmExchange::frmExchange(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmExchange"));
    // Closing deletes the window, so outside code must ask loaded() each time and not keep the
    // pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Обмен информацией с Росреестром"));
    instance() = this;

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(16, 16));
    buildToolbar();
    addCommands();

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    trMP = new QTreeWidget(Frame1);
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    trFiles = new QTreeWidget(Frame2);
    Frame3 = new QGroupBox(QStringLiteral("Информация"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    // Needs Frame3, which becomes the parent of the controls built there.
    buildDetailFrames();
    trMP->setObjectName(QStringLiteral("trMP"));
    trFiles->setObjectName(QStringLiteral("trFiles"));
    for (QTreeWidget* tree : {trMP, trFiles}) {
        tree->setHeaderHidden(true);
        // A long plan or archive name keeps its end (and its extension) in view.
        tree->setTextElideMode(Qt::ElideMiddle);
        tree->setIconSize(QSize(16, 16));
        // Without tracking, Qt sends move events only while a button is held, and the tooltips of
        // ShowNodeToolTip would not follow the pointer.
        tree->setMouseTracking(true);
        tree->viewport()->setMouseTracking(true);
        tree->viewport()->installEventFilter(this);
    }
    SB1 = new QStatusBar(this);
    SB1->setObjectName(QStringLiteral("SB1"));
    SB1->setSizeGripEnabled(false);

    gr = new QMenu(this);
    gr->setObjectName(QStringLiteral("gr"));
    путь = gr->addAction(QStringLiteral("Показать в папке"));
    путь->setObjectName(QStringLiteral("путь"));
    connect(путь, &QAction::triggered, this, [this] { путь_Click(); });
    received_.status = [this](const QString& text) { SB1->showMessage(text); };

    connect(trMP, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Remembered for DeleteSelectedItem, which falls back on it when neither tree has the
        // focus.
        lastClickedTree_ = trMP;
        trMP_NodeClick(item);
    });
    connect(trFiles, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        lastClickedTree_ = trFiles;
        trFiles_NodeClick(item);
    });
    // Only nodes with children switch between the open and closed folder; a plan without children
    // keeps the picture that shows its state.
    auto rootPicture = [this](QTreeWidgetItem* item) {
        if (item->childCount() > 0)
            setPicture(item, item->isExpanded() ? pictures::ExpandedRoot : pictures::Root);
    };
    connect(trMP, &QTreeWidget::itemExpanded, this, rootPicture);
    connect(trMP, &QTreeWidget::itemCollapsed, this, rootPicture);

    // Comes last because it fills the trees, and choosing a node there reaches the frames, the
    // detail boxes and the status bar built above.
    Form_Load();
}

frmExchange::~frmExchange()
{
    // Covers a window destroyed without being closed, for instance together with its parent. The
    // child widgets still exist at this point, so the expansion of the roots can still be read and
    // stored.
    if (!unloaded_)
        Form_Unload();
}

frmExchange* frmExchange::loaded()
{
    return instance().data();
}

void frmExchange::buildToolbar()
{
    for (const ToolbarEntry& e : toolbarEntries()) {
        const QString key = QString::fromLatin1(e.key);
        if (key.isEmpty()) {
            Toolbar1->addSeparator();
            continue;
        }
        auto* b = new QToolButton(Toolbar1);
        b->setObjectName(key);
        b->setToolTip(QString::fromUtf8(e.tip));
        b->setIcon(exchangePicture(e.picture));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, key] { Toolbar1_ButtonClick(key); });
        if (!e.menu.isEmpty()) {
            auto* menu = new QMenu(b);
            for (const auto& [k, text] : e.menu) {
                QAction* item = menu->addAction(QString::fromUtf8(text));
                item->setData(QString::fromLatin1(k));
                // The init-capture copies the pointer to a string literal, which outlives the
                // menu; before C++20 a structured binding such as k cannot be captured by its
                // plain name.
                connect(item, &QAction::triggered, this,
                        [this, menuKey = k] { Toolbar1_ButtonMenuClick(QString::fromLatin1(menuKey)); });
            }
            b->setMenu(menu);
            // The button's main part still runs its own command through clicked; only the arrow
            // beside it opens the menu.
            b->setPopupMode(QToolButton::MenuButtonPopup);
        }
        Toolbar1->addWidget(b);
    }
}

QToolButton* frmExchange::toolButton(const QString& key) const
{
    return Toolbar1->findChild<QToolButton*>(key);
}

QAction* frmExchange::menuItem(const QString& key) const
{
    // The menus are children of the buttons, not of the toolbar itself; findChildren reaches them
    // because it searches all levels.
    for (QMenu* m : Toolbar1->findChildren<QMenu*>())
        for (QAction* a : m->actions())
            if (a->data().toString() == key)
                return a;
    return nullptr;
}

// ---- Load, activation, unload ---------------------------------------------------------------

void frmExchange::Form_Load()
{
    setWindowIcon(frame::programWindowIcon());
    // The trees are filled once here without a path to look for. ShowExchangeWindow sets find
    // after construction, and Form_Activate then fills them again with that path chosen.
    frame::RestoreFormPlacement(this, QStringLiteral("frmExchange"));
    addRoots();
    FillExchangeTrees();
    find.clear();
}

// Expects trMP to be empty, as it adds both roots without looking for existing ones. The
// remembered tooltip node is dropped because a new node may get the address of a deleted one and
// would then be taken for it.
void frmExchange::addRoots()
{
    lastTipNode_ = nullptr;
    for (const auto& [key, text] : {std::pair{FileRoot, QStringLiteral("Технические планы")},
                                    std::pair{SendRoot, QStringLiteral("Отправленные")}}) {
        auto* root = new QTreeWidgetItem(trMP, QStringList(text));
        root->setData(0, KeyRole, key);
        setPicture(root, pictures::Root);
    }
}

// Runs on each activation of the window and when the commands call it. With find, findZip and msWQ
// all empty it only renews the status bar, so repeated calls leave the trees and the user's
// selection alone.
void frmExchange::Form_Activate()
{
    const RegisterState state = registerState();
    if (state == RegisterState::Loaded || state == RegisterState::New) {
        const platform::XmlNode root = RegisterDocument().isNull()
                                           ? platform::XmlNode()
                                           : RegisterDocument().node().selectFirst(QStringLiteral("//root"));
        const QString date = root.attribute(QStringLiteral("date_update")).value_or(QString());
        SB1->showMessage(QStringLiteral("Последнее обновление: ")
                         + (date.isEmpty() ? QStringLiteral("неизвестно/не обновлялось.") : date));
    }
    // A project path rebuilds everything. Both paths are cleared only after filling, because
    // choosing the plan leads on to ListZipRecords, which still needs findZip to choose the
    // archive.
    if (!find.isEmpty()) {
        trMP->clear();
        trFiles->clear();
        ClearDetailFrames();
        addRoots();
        FillExchangeTrees();
        find.clear();
        findZip.clear();
    }
    // The flags are taken out before use and applied once; otherwise each later activation would
    // reopen a root the user had collapsed. They only expand, so a false flag leaves its root as
    // it is.
    if (find.isEmpty() && findZip.isEmpty() && msWQ) {
        const std::array<bool, 2> expand = *msWQ;
        msWQ.reset();
        for (int i = 0; i < 2; ++i) {
            QTreeWidgetItem* root = node(trMP, i == 0 ? FileRoot : SendRoot);
            if (expand[i] && root && !root->isExpanded())
                root->setExpanded(true);
        }
    }
    // An archive without a project path leaves the plan tree alone and lists the selected plan's
    // archives again, with that archive chosen.
    if (find.isEmpty() && !findZip.isEmpty()) {
        trFiles->clear();
        ClearDetailFrames();
        if (QTreeWidgetItem* selected = trMP->currentItem())
            ListZipRecords(selected);
        findZip.clear();
    }
}

void frmExchange::Form_Unload()
{
    // Set first, so that closeEvent and the destructor together store the state once.
    unloaded_ = true;
    const QString app = frame::ApplicationTitle;
    // While the window is minimized, the placement stored earlier is kept.
    if (!isMinimized())
        frame::SaveFormPlacement(this, QStringLiteral("frmExchange"));
    platform::SettingsStore::save(app, QStringLiteral("Settings"), QStringLiteral("frmExchangeState"),
                                  QStringLiteral("0"));
    for (const QString& key : {FileRoot, SendRoot}) {
        const QTreeWidgetItem* root = node(trMP, key);
        // Gives "expandfile" and "expandsend" the texts "True" or "False", the form storedFlag
        // understands. A missing root is stored as collapsed.
        platform::SettingsStore::save(app, SettingSection, QStringLiteral("expand") + key,
                                      root && root->isExpanded() ? QStringLiteral("True") : QStringLiteral("False"));
    }
}

bool frmExchange::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(e);
}

void frmExchange::closeEvent(QCloseEvent* e)
{
    if (!unloaded_)
        Form_Unload();
    // Deletion on close is deferred to the event loop, so the pointer is cleared now; otherwise
    // loaded() would still offer a window that is going away.
    if (instance() == this)
        instance() = nullptr;
    QWidget::closeEvent(e);
}

void frmExchange::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutFrames();
}

void frmExchange::buildDetailFrames()
{
    // The design's measures are those of a small font: larger, the labels would be cut.
    QFont small = Frame3->font();
    if (small.pointSizeF() > 7.5)
        small.setPointSizeF(7.5);
    Frame3->setFont(small);
    // A control is built only if its container is already in this table, so a frame must come
    // before its contents in exchangeControls(). The same test leaves out controls that stand
    // outside Frame3, such as the trees, which the constructor makes.
    QHash<QString, QWidget*> containers{{QStringLiteral("Frame3"), Frame3}};
    for (const ExchangeControl& c : exchangeControls()) {
        QWidget* parent = containers.value(c.container);
        if (!parent)
            continue;
        QWidget* w = nullptr;
        if (c.kind == ExchangeControlKind::Frame) {
            auto* frame = new QGroupBox(c.caption, parent);
            containers.insert(c.name, frame);
            w = frame;
        } else if (c.kind == ExchangeControlKind::Label) {
            auto* label = new QLabel(c.caption, parent);
            label->setProperty("Tag", c.container);
            w = label;
        } else if (c.kind == ExchangeControlKind::Button) {
            auto* button = new QPushButton(c.caption, parent);
            connect(button, &QPushButton::clicked, this, [this] { repair_Click(); });
            w = repair = button;
        } else if (c.name == u"sert" || c.name == u"textst") {
            auto* box = new QPlainTextEdit(parent);
            box->setReadOnly(true);
            if (c.name == u"textst") {
                box->setLineWrapMode(QPlainTextEdit::NoWrap);
                box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            }
            w = box;
        } else {
            // A path or a name too long for its box keeps its beginning and its end in view.
            w = new frame::ElidedField(parent);
        }
        w->setObjectName(c.name);
        w->setGeometry(pixels(c.design));
        // The name is the only link between a control and its value: boxText, setBoxText and
        // layoutFrames find the widget by it.
        details_.insert(c.name, w);
    }
    frRlq = qobject_cast<QGroupBox*>(details_.value(QStringLiteral("frRlq")));
    frZIP = qobject_cast<QGroupBox*>(details_.value(QStringLiteral("frZIP")));
    frSend = qobject_cast<QGroupBox*>(details_.value(QStringLiteral("frSend")));
}

// The layout rules run in twips over the client area below our toolbar (which stands where
// the design's 380 twips do) and above the status bar; the window system's whole pixels feed
// back into the later rules.
void frmExchange::layoutFrames()
{
    const int top = Toolbar1->sizeHint().height();
    Toolbar1->setGeometry(0, 0, width(), top);
    const int bar = SB1->sizeHint().height();
    SB1->setGeometry(0, height() - bar, width(), bar);
    // The design allows 380 twips, 25 pixels, for the toolbar. If ours is 30 pixels high, shift is
    // 5: the rules get a height 5 pixels smaller, and the outer controls are moved down by 5 at
    // the end.
    const int shift = top - int(std::lround(380 / TwipsPerPixel));
    const auto snap = [](float v) { return float(std::lround(v / TwipsPerPixel)) * TwipsPerPixel; };
    const QHash<QString, TwipRect> rects = LayoutExchangeWindow(
        double(width()) * TwipsPerPixel, double(height() - shift) * TwipsPerPixel, double(bar) * TwipsPerPixel, snap);
    const QHash<QString, QWidget*> top_level{
        {QStringLiteral("Frame1"), Frame1}, {QStringLiteral("Frame2"), Frame2}, {QStringLiteral("Frame3"), Frame3}};
    for (const ExchangeControl& c : exchangeControls()) {
        QWidget* w = c.name == u"trMP"            ? trMP
                     : c.name == u"trFiles"       ? trFiles
                     : top_level.contains(c.name) ? top_level.value(c.name)
                                                  : details_.value(c.name);
        if (!w)
            continue;
        // A label's right edge stays fixed while it grows. With left 20, width 40 and a needed
        // width of 52, the edge is at 60 and the new left is 60 - 52 = 8; it stops at 0 at the
        // latest.
        QRect r = pixels(rects.value(c.name));
        // The design's labels were measured in a narrower font: one that would be cut grows to
        // the left, into the gap before it, so its end stays beside its box.
        if (c.kind == ExchangeControlKind::Label && r.width() > 0)
            r.setLeft(std::max(0, r.right() + 1 - std::max(r.width(), w->sizeHint().width())));
        // Only controls without a container are shifted; the others are placed relative to a frame
        // that has already moved.
        w->setGeometry(c.container.isEmpty() ? r.translated(0, shift) : r);
    }
}

// ---- Toolbar ---------------------------------------------------------------------------------

void frmExchange::addCommands()
{
    // Commands are stored by key and started through runOrReport, so a toolbar click, a menu item
    // and a call from SendCommand take the same path.
    auto add = [this](const char* key, frame::Command command) {
        commands_.add(QString::fromLatin1(key), std::move(command));
    };
    add("keyHelp", [] { frame::OpenUserManual(definitions::definitions().SchemaVersionCode); });
    add("keyParam", [] { openSettingsWindow(); });
    add("keyParamM", [] { openSettingsWindow(); });
    add("keyOpen", [this] { OpenPlanFile(); });
    add("keyExpand", [this] { ExpandAllNodes(true); });
    add("keyMinim", [this] { ExpandAllNodes(false); });
    add("keySend", [] {
        // The settings are checked first, as the send will.
        QStringList values;
        QString login;
        const QString missing = CheckPortalSettings(sendPortalSettings(), values, login);
        if (!missing.isEmpty())
            platform::prompts().warning(missing);
        else
            frame::reportNotAvailable(captionOf(QStringLiteral("keySend")));
    });
    add("keyDelete", [this] { DeleteSelectedItem(); });
    add("keyRepairLog", [this] { RepairLog(); });
    // "keyRefresh" and its items "keyRefreshAll" and "keyRefreshZ" have none: the portal's
    // operations are described nowhere.
}

void frmExchange::Toolbar1_ButtonClick(const QString& key)
{
    // A key that is no button (or no item, below) of the toolbar does nothing.
    if (toolButton(key))
        commands_.runOrReport(key, captionOf(key));
}

void frmExchange::Toolbar1_ButtonMenuClick(const QString& key)
{
    if (menuItem(key))
        commands_.runOrReport(key, captionOf(key));
}

// ---- The register's own commands ----------------------------------------------------------

void frmExchange::rebuildTrees()
{
    // The selection is noted as paths, since the nodes are about to be deleted. A receipt is
    // replaced by the package above it, and a selected root counts as no plan.
    const QTreeWidgetItem* plan = trMP->currentItem();
    const QTreeWidgetItem* archive = trFiles->currentItem();
    while (archive && archive->parent())
        archive = archive->parent();
    rebuildTrees(plan && plan->parent() ? tagOf(plan) : QString(), tagOf(archive));
}

void frmExchange::rebuildTrees(const QString& plan, const QString& archive)
{
    std::array<bool, 2> expanded{};
    // The roots are deleted and made again, so their expansion has to be read before the clear.
    for (int i = 0; i < 2; ++i)
        if (QTreeWidgetItem* root = node(trMP, i == 0 ? FileRoot : SendRoot))
            expanded[i] = root->isExpanded();
    trMP->clear();
    trFiles->clear();
    lastTipNode_ = nullptr;
    Frame2->setTitle(QString());
    ClearDetailFrames();
    addRoots();
    // Used here only as arguments for FillExchangeTrees and ListZipRecords. They are emptied right
    // after, or the next Form_Activate would take them for a new request.
    find = plan;
    findZip = archive;
    FillExchangeTrees();
    find.clear();
    findZip.clear();
    // Only reopens roots. A root that was collapsed may still end up open, because choosing a plan
    // expands its parent.
    for (int i = 0; i < 2; ++i)
        if (QTreeWidgetItem* root = node(trMP, i == 0 ? FileRoot : SendRoot); root && expanded[i])
            root->setExpanded(true);
}

void frmExchange::DeleteSelectedItem()
{
    // The tree with the focus decides, then the tree clicked last, then the plan tree. This
    // matters because the same command removes a plan or an archive depending on the tree.
    QWidget* focus = focusWidget();
    QTreeWidget* tree = focus == trMP || focus == trFiles ? static_cast<QTreeWidget*>(focus)
                        : lastClickedTree_                ? lastClickedTree_
                                                          : trMP;
    QTreeWidgetItem* item = tree->currentItem();
    const QTreeWidgetItem* planNode = trMP->currentItem();
    RegisterItem target;
    QString question;
    if (tree == trMP && item && item->parent()) {
        // With only planPath set, the target is the whole plan; the branch below adds the
        // container and the archive to narrow it to one package.
        target.planPath = tagOf(item);
        question = QStringLiteral("Удалить из списка технический план \"") + item->text(0) + QStringLiteral("\"?");
    } else if (tree == trFiles && item && !item->parent() && planNode && planNode->parent()
               && tagOf(item) != NoArchiveText) {
        target.planPath = tagOf(planNode);
        target.container = ExchangeNodeKey::parse(keyOf(item)).container;
        target.archive = tagOf(item);
        question = QStringLiteral("Удалить из списка ZIP-архив \"") + item->text(0) + QStringLiteral("\"?");
    } else {
        platform::prompts().warning(QStringLiteral("Выберите технический план или ZIP-архив."));
        return;
    }
    // No is the default answer, so confirming by habit deletes nothing.
    if (platform::prompts().question(question + QStringLiteral("\r\nФайлы на диске не удаляются."),
                                     platform::MessageButtons::YesNo, platform::Answer::No)
        != platform::Answer::Yes)
        return;
    const RegisterWrite w =
        WriteRegister([&target](platform::XmlDocument& d) { return RemoveRegisterItem(d, target); });
    if (!w.failure.isEmpty()) {
        platform::prompts().error(QStringLiteral("Запись не удалена из списка: ") + w.failure + u'.');
        return;
    }
    // Neither a failure nor a write means the register has no such entry. The trees are still
    // rebuilt below, as they were showing something the register does not hold.
    if (!w.written)
        platform::prompts().information(QStringLiteral("Этой записи нет в журнале обмена."));
    ShowRegisterWritten();
}

void frmExchange::RepairLog()
{
    // The backup is checked for existence and readability before the question, so the user is
    // asked only when there is something to restore, and each early return leaves the register as
    // it was.
    const QString backupPath = RegisterBackupPath();
    const RegisterBackup backup = CheckRegisterBackup(backupPath);
    platform::Prompts& prompts = platform::prompts();
    if (!backup.exists) {
        prompts.information(QStringLiteral("Резервной копии журнала обмена нет (\"") + backupPath
                            + QStringLiteral("\"). Журнал не изменен."));
        return;
    }
    if (!backup.failure.isEmpty()) {
        prompts.error(QStringLiteral("Журнал обмена не восстановлен: резервная копия не прочитана: ") + backup.failure
                      + QStringLiteral(". Журнал не изменен."));
        return;
    }
    if (prompts.question(QStringLiteral("Восстановить журнал обмена из резервной копии от ")
                             + RegisterDateTime(backup.written)
                             + QStringLiteral("? Текущий журнал будет сохранен рядом под другим именем."),
                         platform::MessageButtons::YesNo, platform::Answer::No)
        != platform::Answer::Yes)
        return;
    // Receives the name under which the replaced register was kept; if it stays empty, the closing
    // message leaves that sentence out.
    QString kept;
    const QString failure = RestoreRegisterBackup(RegisterFilePath(), backupPath, &kept);
    if (!failure.isEmpty()) {
        prompts.error(QStringLiteral("Журнал обмена не восстановлен: ") + failure + u'.');
        return;
    }
    // Must come before the refresh: the trees are filled from the register in memory, which would
    // otherwise still be the one read before the restore.
    ReloadRegister();
    ShowRegisterWritten();
    prompts.information(
        QStringLiteral("Журнал обмена восстановлен из резервной копии.")
        + (kept.isEmpty() ? QString()
                          : QStringLiteral("\r\nПрежний журнал сохранен в файле \"") + kept + QStringLiteral("\".")));
}

void frmExchange::repair_Click()
{
    // The details belong to a package, so a selected receipt leads up to the package above it.
    QTreeWidgetItem* item = trFiles->currentItem();
    while (item && item->parent())
        item = item->parent();
    const QTreeWidgetItem* planNode = trMP->currentItem();
    const QString archive = tagOf(item);
    platform::Prompts& prompts = platform::prompts();
    if (!item || archive.isEmpty() || archive == NoArchiveText || !planNode || !planNode->parent()) {
        prompts.warning(QStringLiteral("Выберите ZIP-архив."));
        return;
    }
    const platform::Files files;
    // An archive still at its recorded path needs no new one, so the register is left alone.
    if (files.fileExists(archive)) {
        prompts.information(QStringLiteral("ZIP-архив \"") + ExchangeFileName(archive)
                            + QStringLiteral("\" находится на своем месте, в папке \"") + ExchangeFolderName(archive)
                            + QStringLiteral("\"."));
        return;
    }
    platform::FileRequest request;
    request.title = QStringLiteral("Где теперь ZIP-архив \"") + ExchangeFileName(archive) + QStringLiteral("\"?");
    request.filters = {QStringLiteral("ZIP-архивы (*.zip *.ZIP)"), QStringLiteral("Все файлы (*)")};
    const QString folder = ExchangeFolderName(archive);
    // Starts in the recorded folder if it still exists, otherwise in "Архив" below the program's
    // folder.
    request.startFolder = files.folderExists(folder)
                              ? folder
                              : platform::Files::join(platform::ProgramFolder::path(), QStringLiteral("Архив"));
    request.fileName = ExchangeFileName(archive);
    const std::optional<QString> picked = prompts.openFile(request);
    if (!picked || picked->isEmpty())
        return;
    // The target names the archive by its old path, which is how the register still lists it; the
    // picked file is passed separately as the new path.
    const RegisterItem target{tagOf(planNode), ExchangeNodeKey::parse(keyOf(item)).container, archive};
    const QString plan = target.planPath;
    const RegisterWrite w =
        WriteRegister([&](platform::XmlDocument& d) { return MoveRegisterArchive(d, target, *picked); });
    if (!w.failure.isEmpty()) {
        prompts.error(QStringLiteral("Путь к ZIP-архиву не изменен: ") + w.failure + u'.');
        return;
    }
    // Done in place of ShowRegisterWritten, whose rebuildTrees() would look for the old path still
    // stored in the tree. Passing the picked path keeps the moved archive selected.
    RefreshSendStatus();
    rebuildTrees(plan, *picked);
}

void frmExchange::OpenPlanFile()
{
    QTreeWidgetItem* selected = trMP->currentItem();
    const QString key = keyOf(selected);
    // The two roots and nodes with the key "plan" stand for no file, so there is nothing to open.
    if (key == FileRoot || key == SendRoot || key == u"plan") {
        platform::prompts().warning(QStringLiteral("Файл технического плана не выбран."));
        return;
    }
    if (!GetRegister(true))
        return;
    const QString path = tagOf(selected);
    if (!platform::Files().fileExists(path)) {
        platform::prompts().error(QStringLiteral("Невозможно открыть файл, так как он не найден."));
        return;
    }
    // Opening replaces the project: its changes are saved first, or kept by Cancel.
    const std::function<int(bool)>& ask = project::projectFileHooks().askToSave;
    // An answer of 2 is Cancel: the current project stays open and nothing is loaded.
    if (ask && ask(false) == 2)
        return;
    document::Document& doc = document::document();
    // The loading flag has to cover the whole opening and be lowered afterwards, so a new early
    // return must not be put between the two calls.
    doc.setLoading(true);
    frame::programWindow().openProjectFile(path);
    doc.setLoading(false);
    // Brings the exchange window back to the front after the main window has opened the project.
    activateWindow();
    raise();
}

void frmExchange::ExpandAllNodes(bool expand)
{
    // The toolbar buttons take no focus, so a click on one leaves it in the tree the user was
    // working in. With the focus elsewhere nothing happens.
    QWidget* focus = focusWidget();
    QTreeWidget* tree = focus == trMP ? trMP : focus == trFiles ? trFiles : nullptr;
    if (!tree)
        return;
    // Hiding the tree avoids a repaint for each node, but a hidden widget loses the focus, so it
    // is given back at the end; the next click on the command depends on it.
    tree->hide();
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        (*it)->setExpanded(expand);
    tree->show();
    tree->setFocus();
}

// ---- Trees -------------------------------------------------------------------------------------

QTreeWidgetItem* frmExchange::node(const QTreeWidget* tree, const QString& key)
{
    // Walks the whole tree from the top and returns the first match. The const_cast is there
    // because the iterator takes a non-const tree; nothing is changed.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        if (keyOf(*it) == key)
            return *it;
    return nullptr;
}

QString frmExchange::keyOf(const QTreeWidgetItem* item)
{
    // A null item gives an empty key, as it gives an empty path in tagOf, so callers can pass
    // currentItem() without a test.
    return item ? item->data(0, KeyRole).toString() : QString();
}

QString frmExchange::tagOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, TagRole).toString() : QString();
}

// Climbs from the selected node to its root, which gives "file" or "send", or an empty string when
// nothing is selected.
QString frmExchange::SelectedRootKey() const
{
    const QTreeWidgetItem* item = trMP->currentItem();
    while (item && item->parent())
        item = item->parent();
    return keyOf(item);
}

void frmExchange::setPicture(QTreeWidgetItem* item, int picture)
{
    item->setIcon(0, exchangePicture(picture));
    // The index is stored beside the icon because a QIcon cannot be turned back into the number it
    // was made from.
    item->setData(0, PictureRole, picture);
}

QTreeWidgetItem* frmExchange::addNode(QTreeWidgetItem* parent, const ExchangeTreeNode& n)
{
    // Constructing the item with a parent also inserts it there, and the tree then owns it.
    auto* item = new QTreeWidgetItem(parent, QStringList(n.text));
    item->setData(0, KeyRole, n.key);
    item->setData(0, TagRole, n.tag);
    setPicture(item, n.picture);
    QFont f = item->font(0);
    f.setBold(n.bold);
    item->setFont(0, f);
    return item;
}

void frmExchange::FillExchangeTrees()
{
    if (!GetRegister(true))
        return;
    // The qualified name is needed: inside this class a plain FillExchangeTrees would mean the
    // method itself.
    const PlanTree tree = exchange::FillExchangeTrees(RegisterDocument(), find);
    if (!tree.filled)
        return;
    // The nodes by key: a key made already, or a parent that is no root, adds nothing.
    QHash<QString, QTreeWidgetItem*> nodes;
    // Starts with the nodes already in the tree, which after addRoots are the two roots. Each new
    // node joins the table, so a node must come after its parent in the list to be placed.
    for (QTreeWidgetItemIterator it(trMP); *it; ++it)
        nodes.insert(keyOf(*it), *it);
    for (const ExchangeTreeNode& n : tree.nodes) {
        QTreeWidgetItem* parent = nodes.value(n.parentKey);
        if (!parent || nodes.contains(n.key))
            continue;
        nodes.insert(n.key, addNode(parent, n));
    }
    // The captions come before the choice: showing the chosen package may lower the count.
    if (QTreeWidgetItem* root = node(trMP, FileRoot))
        root->setText(0, tree.fileCaption());
    if (QTreeWidgetItem* root = node(trMP, SendRoot))
        root->setText(0, tree.sendCaption());
    if (!tree.chosenKey.isEmpty())
        if (QTreeWidgetItem* chosen = nodes.value(tree.chosenKey)) {
            // Setting the current item does not emit itemClicked, so the click handler is called
            // directly to list the archives of the chosen plan.
            trMP->setCurrentItem(chosen);
            trMP_NodeClick(chosen);
        }
}

void frmExchange::trMP_NodeClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // A plan chosen by the program may lie under a collapsed root. It is opened first and the plan
    // is then made current again, so that the selection is visible.
    if (QTreeWidgetItem* parent = item->parent(); parent && !parent->isExpanded()) {
        parent->setExpanded(true);
        trMP->setCurrentItem(item);
    }
    ListZipRecords(item);
}

void frmExchange::ListZipRecords(QTreeWidgetItem* item)
{
    // Everything that depends on the plan is emptied before the early returns, so a root, or a
    // register that cannot be had, leaves an empty list and not the previous plan's archives.
    trFiles->clear();
    lastTipNode_ = nullptr;
    Frame2->setTitle(QString());
    ClearDetailFrames();
    const QString key = keyOf(item);
    if (key == FileRoot || key == SendRoot || key == u"plan")
        return;
    if (!GetRegister(true))
        return;
    const ZipList list = exchange::ListZipRecords(RegisterDocument(), key, findZip);
    if (list.planFound)
        Frame2->setTitle(item->text(0));
    QList<QTreeWidgetItem*> items;
    QTreeWidgetItem* package = nullptr;
    for (const ExchangeTreeNode& n : list.nodes) {
        // A receipt stands below the package listed just before it.
        const bool receipt = !n.parentKey.isEmpty() && package && keyOf(package) == n.parentKey;
        QTreeWidgetItem* node = addNode(receipt ? package : trFiles->invisibleRootItem(), n);
        if (!receipt)
            package = node;
        // Kept in the order of list.nodes, receipts included, because list.chosen counts in that
        // order and not by top-level rows.
        items << node;
    }
    for (int i = 0; i < trFiles->topLevelItemCount(); ++i)
        if (trFiles->topLevelItem(i)->childCount() > 0)
            trFiles->topLevelItem(i)->setExpanded(true);
    // The range test covers a list without a choice as well as an empty one. The click handler is
    // called directly because setCurrentItem does not emit itemClicked.
    if (list.chosen >= 0 && list.chosen < items.size()) {
        trFiles->setCurrentItem(items[list.chosen]);
        trFiles_NodeClick(items[list.chosen]);
    }
}

void frmExchange::trFiles_NodeClick(QTreeWidgetItem* item)
{
    ShowZipRecordDetails(item);
}

void frmExchange::ShowZipRecordDetails(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // A receipt has no details of its own here; it shows those of its package.
    if (item->parent())
        item = item->parent();
    ClearDetailFrames();
    const QString key = keyOf(item);
    // A key without a space does not name a package record, so the boxes, already cleared, stay
    // empty.
    if (!key.contains(u' ') || !GetRegister(true))
        return;
    ShowSendDetails(item);
}

void frmExchange::ShowSendDetails(QTreeWidgetItem* item)
{
    // A record no longer found in the register ends here, with the boxes empty.
    const platform::XmlNode plan = PlanRecordOfKey(RegisterDocument(), keyOf(item));
    if (plan.isNull())
        return;
    bool changed = false;
    const SendDetails details = exchange::ShowSendDetails(plan, changed, keyOf(item), item->text(0));
    Frame3->setTitle(details.caption);
    for (auto it = details.boxes.cbegin(); it != details.boxes.cend(); ++it)
        setBoxText(it.key(), it.value());
    // Showing a package takes its bold mark away, and the change moves upwards. With two bold
    // archives, viewing the first changes only that node; viewing the second leaves no bold node
    // in the list, so the plan loses its mark and the count in the caption of the "send" root goes
    // down.
    if (details.markCleared) {
        QFont f = item->font(0);
        f.setBold(false);
        item->setFont(0, f);
        bool bold = false;
        // Looks at receipts as well as packages and stops at the first bold one, since a single
        // one is enough to keep the plan marked.
        for (QTreeWidgetItemIterator it(trFiles); *it && !bold; ++it)
            bold = (*it)->font(0).bold();
        if (!bold) {
            ClearPlanMark(details.record);
            if (QTreeWidgetItem* selected = trMP->currentItem()) {
                QFont pf = selected->font(0);
                pf.setBold(false);
                selected->setFont(0, pf);
            }
            if (QTreeWidgetItem* root = node(trMP, SendRoot))
                root->setText(0, LowerSendCaption(root->text(0)));
        }
    }
    if (changed)
        NotifyRegisterLoaded(true);
}

QString frmExchange::boxText(const QString& box) const
{
    // An unknown name gives a null widget, on which both casts fail, so the result is an empty
    // string. setBoxText does nothing in that case.
    QWidget* w = details_.value(box);
    if (auto* line = qobject_cast<frame::ElidedField*>(w))
        return line->value();
    if (auto* text = qobject_cast<QPlainTextEdit*>(w))
        return text->toPlainText();
    return {};
}

void frmExchange::setBoxText(const QString& box, const QString& text)
{
    QWidget* w = details_.value(box);
    if (auto* line = qobject_cast<frame::ElidedField*>(w)) {
        line->setValue(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        plain->setPlainText(text);
    }
}

void frmExchange::ClearDetailFrames()
{
    Frame3->setTitle(QString());
    // Only boxes named in detailBindings() are emptied; a box that is filled but not listed there
    // would keep the previous package's text.
    for (const DetailBinding& b : detailBindings())
        setBoxText(b.box, QString());
}

void frmExchange::путь_Click()
{
    const QString path = menuPath_;
    if (path.isEmpty())
        return;
    if (!platform::Files().fileExists(path)) {
        platform::prompts().information(QStringLiteral("Файл \"") + ExchangeFileName(path)
                                        + QStringLiteral("\", расположенный в папке \"") + ExchangeFolderName(path)
                                        + QStringLiteral("\", не найден."));
        return;
    }
    platform::Desktop::showInFolder(path);
}

QString frmExchange::SaveReceivedDocuments(const platform::XmlNode& description, const QString& content,
                                           const QString& fileName, const platform::XmlNode& zipRecord, bool decrypt)
{
    // received_ carries the status callback set in the constructor, so messages from the saving
    // appear in this window's status bar.
    return exchange::SaveReceivedDocuments(description, content, fileName, zipRecord, decrypt, received_);
}

void frmExchange::ShowTreeContextMenu(QTreeWidget* tree, const QPoint& at)
{
    QTreeWidgetItem* item = tree->itemAt(at);
    // Top-level nodes get no menu. The filter calls this for trFiles only, so what remains are the
    // receipts.
    if (!item || !item->parent())
        return;
    tree->setCurrentItem(item);
    // Kept in a member because popup() returns at once and путь_Click runs later, when the menu
    // item is chosen. A node without a path gets no menu.
    menuPath_ = tagOf(item);
    if (!menuPath_.isEmpty())
        gr->popup(tree->viewport()->mapToGlobal(at));
}

void frmExchange::ShowNodeToolTip(QTreeWidget* tree, const QPoint& at)
{
    // Repeated events at the same position, and below it moves within the same node, are dropped,
    // so the tooltip is set only when the node changes.
    if (at == lastPointer_)
        return;
    lastPointer_ = at;
    QTreeWidgetItem* item = tree->itemAt(at);
    if (item == lastTipNode_)
        return;
    lastTipNode_ = item;
    // Over empty space the item is null and the tip becomes empty, which removes the previous
    // node's path.
    const QString tip = tagOf(item);
    tree->setToolTip(tip);
    tree->viewport()->setToolTip(tip);
}

bool frmExchange::eventFilter(QObject* watched, QEvent* e)
{
    for (QTreeWidget* tree : {trMP, trFiles}) {
        if (watched != tree->viewport())
            continue;
        if (e->type() == QEvent::MouseButtonPress && tree == trFiles) {
            auto* m = static_cast<QMouseEvent*>(e);
            // The right button selects only the nodes that get the menu.
            if (m->button() == Qt::RightButton) {
                ShowTreeContextMenu(tree, m->position().toPoint());
                // Swallowing the press keeps the tree from making its own selection; the node is
                // selected in ShowTreeContextMenu only if it can have the menu.
                return true;
            }
        } else if (e->type() == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->buttons() == Qt::NoButton)
                ShowNodeToolTip(tree, m->position().toPoint());
        }
    }
    // Other events go on to the trees, including right clicks in trMP and the moves, which are
    // only watched.
    return QWidget::eventFilter(watched, e);
}

} // namespace kvx::exchange::widgets

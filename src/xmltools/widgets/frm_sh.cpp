/*
 * Shows an XML schema as a tree with a hint panel and jumps from a node to the matching field in
 * the main window. OpenSchemaAnalyser asks for the schema, passes the choice through DialogMode
 * and runs Form_Load, which loads the node list and only then puts a model over it. Selection,
 * search, paths and hints exchange node numbers, the places in that list, with -1 for no node.
 * Toolbar buttons and tree keys both run commands registered by name in addCommands. Hints and
 * jumps turn the selected node into its path and match that against the field definitions.
 */
#include "xmltools/widgets/frm_sh.h"

#include "definitions/definition_store.h"
#include "definitions/field_hints.h"
#include "document/element_codes.h"
#include "document/flex_grid.h"
#include "document/grid_utilities.h"
#include "editor/pages/field_controls.h"
#include "editor/pages/page_services.h"
#include "editor/pages/section_pages.h"
#include "frame/dialog_state.h"
#include "frame/program_window.h"
#include "frame/widgets/choice_dialog.h"
#include "frame/widgets/window_placement.h"
#include "platform/prompts.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QTreeView>

#include <algorithm>

namespace kvx::xmltools::widgets {

// The analyser's node list as the tree view sees it; an index's internal id is the node's
// place in the list.
class SchemaTreeModel final : public QAbstractItemModel {
public:
    // Holds the list by reference and announces no changes, so the list must be complete before a
    // view gets the model and stay as it is.
    explicit SchemaTreeModel(const SchemaNodeList& nodes, QObject* parent) : QAbstractItemModel(parent), nodes_(nodes)
    {}

    QModelIndex indexOf(qsizetype node) const
    {
        // The stored row must be the node's place among its siblings, or this index would differ
        // from the one index() builds for the same node.
        return node < 0 || node >= nodes_.size() ? QModelIndex()
                                                 : createIndex(int(nodes_.at(node).row), 0, quintptr(node));
    }
    static qsizetype nodeOf(const QModelIndex& index) { return index.isValid() ? qsizetype(index.internalId()) : -1; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override
    {
        const QList<qsizetype>& children = nodes_.children(nodeOf(parent));
        if (column != 0 || row < 0 || row >= children.size())
            return {};
        return createIndex(row, 0, quintptr(children[row]));
    }
    QModelIndex parent(const QModelIndex& child) const override
    {
        const qsizetype node = nodeOf(child);
        return node < 0 ? QModelIndex() : indexOf(nodes_.at(node).parent);
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.column() > 0 ? 0 : int(nodes_.children(nodeOf(parent)).size());
    }
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const qsizetype node = nodeOf(index);
        if (node < 0)
            return {};
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return nodes_.at(node).label;
        if (role == Qt::FontRole && nodes_.at(node).kind == SchemaNodeKind::Attribute) {
            QFont f;
            f.setItalic(true);
            return f;
        }
        return {};
    }

private:
    const SchemaNodeList& nodes_;
};

namespace {

// The design places in twips; the first resize lays them out for the window's size.
constexpr frame::TwipRect DesignFrame{30, 6000, 11300, 1900};
constexpr frame::TwipRect DesignHint{80, 300, 11050, 1500};

QRect pixels(const frame::TwipRect& r)
{
    // Adding 0.5 before the cut rounds to the nearest pixel: at 15 twips per pixel a width of
    // 11300 gives 753.33 and so 753, a height of 1900 gives 126.67 and so 127.
    const double x = frame::twipsPerPixelX(), y = frame::twipsPerPixelY();
    return {int(r.left / x + 0.5), int(r.top / y + 0.5), int(r.width / x + 0.5), int(r.height / y + 0.5)};
}

// The tree's keys and their commands. F3 and F12 count with any modifiers, the others with
// exactly theirs (of Shift, Ctrl and Alt).
struct TreeKey {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool anyModifiers;
    const char* command;
};

constexpr TreeKey TreeKeys[] = {
    {Qt::Key_Insert, Qt::ControlModifier, false, "CopyNodeLabel"},
    {Qt::Key_F2, Qt::NoModifier, false, "keyPS"},
    {Qt::Key_F4, Qt::NoModifier, false, "CopyNodeName"},
    {Qt::Key_F3, Qt::NoModifier, true, "FindNext"},
    {Qt::Key_F12, Qt::NoModifier, true, "keyVidK"},
    {Qt::Key_F, Qt::ControlModifier, false, "keyPoi"},
};

// Asks for the key alone, without modifiers. A plain F is claimed too, but then matches no row in
// TreeView1_KeyDown and goes on to the tree.
bool isTreeKey(int key)
{
    return std::any_of(std::begin(TreeKeys), std::end(TreeKeys), [key](const TreeKey& k) { return k.key == key; });
}

editor::pages::SectionPages* mainPages()
{
    return editor::pages::programPages();
}

const definitions::DefinitionStore& activeDefinitions()
{
    editor::pages::SectionPages* pages = mainPages();
    return pages ? pages->doc().definitions() : definitions::definitions();
}

} // namespace

FrmSH::FrmSH(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmSH"));
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    // The key serves as the action's name and as the command's name, which is how
    // Toolbar1_ButtonClick finds both. Capturing the bare pointer is enough because the keys are
    // string literals.
    auto button = [this](const char* key, const char* tip, QStyle::StandardPixmap icon) {
        QAction* a = Toolbar1->addAction(style()->standardIcon(icon), QString());
        a->setObjectName(QString::fromUtf8(key));
        a->setToolTip(QString::fromUtf8(tip));
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(QString::fromUtf8(key)); });
    };
    button("keyPoi", "Поиск узла (Ctrl+F)", QStyle::SP_FileDialogContentsView);
    button("keyPS", "Путь к узлу (F2)", QStyle::SP_FileDialogDetailedView);
    Toolbar1->addSeparator();
    button("keyVidK", "Перейти для ввода данных (F12)", QStyle::SP_ArrowForward);
    TreeView1 = new QTreeView(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setUniformRowHeights(true);
    TreeView1->installEventFilter(this);
    connect(TreeView1, &QTreeView::clicked, this, [this] { TreeView1_Click(); });
    Frm22 = new QGroupBox(QStringLiteral("Подсказка:"), this);
    Text1 = new QPlainTextEdit(Frm22);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    layout_.frame = DesignFrame;
    layout_.hint = DesignHint;
    Frm22->setGeometry(pixels(layout_.frame));
    Text1->setGeometry(pixels(layout_.hint));
    resize(760, 640);
    addCommands();
}

FrmSH::~FrmSH() = default;

// Loads the schema whose number the caller has put in DialogMode. On false the schema is missing
// and the window has no model, so it must be deleted, not shown.
bool FrmSH::Form_Load()
{
    frame::ProgramWindow& main = frame::programWindow();
    main.showStatus(QStringLiteral("Идет загрузка XSD-схемы..."));
    frame::RestoreFormPlacement(this, QStringLiteral("SH"));
    analyser_ = std::make_unique<SchemaAnalyser>(frame::DialogMode());
    setWindowTitle(analyser_->caption());
    analyser_->load();
    if (analyser_->schemaMissing) {
        main.showStatus(QStringLiteral("Готово."));
        return false;
    }
    model_ = new SchemaTreeModel(analyser_->tree, this);
    TreeView1->setModel(model_);
    if (!analyser_->tree.isEmpty())
        TreeView1->expand(model_->indexOf(0));
    Text1->setPlainText(schemaLegendText());
    loaded_ = true;
    main.showStatus(analyser_->readyText());
    return true;
}

// Makes the node current and scrolls to it, which also expands its collapsed parents. A number
// outside the list, such as -1, leaves the selection alone, so search results can be passed in
// unchecked.
void FrmSH::selectNode(qsizetype node)
{
    if (!model_)
        return;
    const QModelIndex index = model_->indexOf(node);
    if (!index.isValid())
        return;
    TreeView1->setCurrentIndex(index);
    TreeView1->scrollTo(index);
}

qsizetype FrmSH::selectedNode() const
{
    return SchemaTreeModel::nodeOf(TreeView1->currentIndex());
}

void FrmSH::closeEvent(QCloseEvent* event)
{
    if (loaded_)
        frame::SaveFormPlacement(this, QStringLiteral("SH"));
    QWidget::closeEvent(event);
}

void FrmSH::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void FrmSH::Form_Resize()
{
    const double x = frame::twipsPerPixelX(), y = frame::twipsPerPixelY();
    const int toolbar = Toolbar1->sizeHint().height();
    Toolbar1->setGeometry(0, 0, width(), toolbar);
    // Window pixels go in as twips: 760 pixels at 15 twips are 11400. The previous layout is an
    // input too, so each resize builds on the last one and the first on the design places.
    layout_ = layoutSchemaWindow(int(width() * x + 0.5), int(height() * y + 0.5), int(toolbar * y + 0.5), layout_);
    TreeView1->setGeometry(pixels(layout_.tree));
    Frm22->setGeometry(pixels(layout_.frame));
    Text1->setGeometry(pixels(layout_.hint));
}

// Qt sends ShortcutOverride before a key that may be a shortcut; accepting it makes the key arrive
// as an ordinary KeyPress, which is then tried against the tree's commands. When TreeView1_KeyDown
// returns true, the tree itself does not get the key.
bool FrmSH::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TreeView1 && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        const auto& e = static_cast<const QKeyEvent&>(*event);
        if (event->type() == QEvent::ShortcutOverride) {
            // The tree's keys are its own, whatever the window's shortcuts say.
            if (isTreeKey(e.key())) {
                event->accept();
                return true;
            }
            return false;
        }
        if (TreeView1_KeyDown(e.key(), e.modifiers()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString FrmSH::selectedPath() const
{
    return analyser_ && selectedNode() >= 0 ? analyser_->SchemaNodePath(selectedNode()) : QString();
}

void FrmSH::copyText(const QString& text, const QString& prompt)
{
    // The box shows the text to select; whatever the user does there, the clipboard holds it.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard)
        clipboard->setText(text);
    platform::prompts().input(prompt, {}, text);
    if (clipboard)
        clipboard->setText(text);
}

void FrmSH::addCommands()
{
    // Read when a command runs, not when it is registered, so it gives the node selected at that
    // moment. The commands keep copies of this lambda, which is why it can be local here.
    const auto label = [this] {
        const qsizetype node = selectedNode();
        return analyser_ && node >= 0 ? analyser_->tree.at(node).label : QString();
    };
    commands_.add(QStringLiteral("keyPoi"), [this] {
        if (analyser_)
            selectNode(search_.FindNodeText(analyser_->tree));
    });
    commands_.add(QStringLiteral("keyPS"), [this] { copyText(selectedPath(), QStringLiteral("Путь к узлу:")); });
    commands_.add(QStringLiteral("keyVidK"), [this] { GoToFormField(); });
    // The tree's own keys.
    commands_.add(QStringLiteral("CopyNodeLabel"),
                  [this, label] { copyText(label(), QStringLiteral("Имя узла / комментарий:")); });
    commands_.add(QStringLiteral("CopyNodeName"),
                  [this, label] { copyText(SchemaNodeStep(label()), QStringLiteral("Имя узла:")); });
    commands_.add(QStringLiteral("FindNext"), [this] { selectNode(search_.FindNextNodeText()); });
}

// Runs the command of the button so named and passes its tooltip along for the report. Separators
// are actions as well, so they are excluded by kind.
void FrmSH::Toolbar1_ButtonClick(const QString& key)
{
    // A key that is no button of the toolbar does nothing.
    for (const QAction* a : Toolbar1->actions())
        if (a->objectName() == key && !a->isSeparator())
            commands_.runOrReport(key, a->toolTip());
}

bool FrmSH::TreeView1_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Drops the other modifier bits, such as the keypad's, which would break the exact comparison.
    // Ctrl+F matches its row, Ctrl+Shift+F does not, and Shift+F3 still runs FindNext.
    const Qt::KeyboardModifiers m = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    for (const TreeKey& k : TreeKeys)
        if (k.key == key && (k.anyModifiers || k.modifiers == m))
            return commands_.run(QString::fromLatin1(k.command));
    return false;
}

// Goes from node to path to definition row: a field gets its own hint, a table column its column's
// or else its table's. Whatever finds no text ends in the legend.
QString FrmSH::nodeHint(qsizetype node) const
{
    const QString path = analyser_ && node >= 0 ? analyser_->SchemaNodePath(node) : QString();
    const definitions::DefinitionStore& defs = activeDefinitions();
    const SchemaFieldMatch match = schemaFieldIndex(defs).match(path);
    QString hint;
    if (match.kind == SchemaFieldMatch::Kind::Field) {
        // The label of copy 1 as its page shows it; before that page is built, the caption it
        // will show.
        QString caption =
            editor::pages::fieldLabelCaption(defs.FieldKind.value(match.row), defs.Caption.value(match.row));
        if (editor::pages::SectionPages* pages = mainPages())
            if (auto* label = qobject_cast<QLabel*>(pages->doc().widget(match.row, 1)))
                caption = label->text();
        hint = definitions::fieldHint(defs, match.row, caption);
    } else if (match.kind == SchemaFieldMatch::Kind::Column) {
        const QString table = defs.TableId.value(match.row);
        const int tableRow = defs.НомерЗакладки(table);
        // Columns are counted from 1, starting at the table's first row: with `first` 40 and a
        // matched row 42 the column is 3.
        const int first = defs.НомерНачальныйТаблицы(table);
        // The column's own hint; a column without one shows its table's.
        if (tableRow >= 0 && first >= 0)
            hint = definitions::columnHint(defs, tableRow, match.row - first + 1);
        if (hint.isEmpty()) {
            const QString h = definitions::найтиПодсказку(defs, table);
            if (!h.isEmpty())
                hint = QStringLiteral("Таблица: ") + defs.Caption.value(tableRow) + QStringLiteral(" - ")
                       + defs.ColumnCaption.value(match.row) + QStringLiteral("\r\n    ") + h;
        }
    }
    return hint.isEmpty() ? schemaLegendText() : definitions::hintPanelText(hint);
}

void FrmSH::TreeView1_Click()
{
    Text1->setPlainText(nodeHint(selectedNode()));
}

// Brings the main window to the field the selected node stands for: find the target, choose and
// open its tab, scroll until the control shows, then focus it. The order matters, as the control's
// code depends on the copy that the tab choice yields. Without pages or a target nothing happens.
void FrmSH::GoToFormField()
{
    editor::pages::SectionPages* pages = mainPages();
    if (!pages)
        return;
    document::Document& doc = pages->doc();
    const definitions::DefinitionStore& defs = doc.definitions();
    const std::optional<SchemaJumpTarget> target = schemaJumpTarget(defs, schemaFieldIndex(defs).match(selectedPath()));
    if (!target)
        return;
    QList<SchemaJumpTab> tabs;
    QTabBar* ts1 = pages->TS1();
    for (int i = 0; i < ts1->count(); ++i)
        tabs.append({ts1->tabData(i).toString(), ts1->tabText(i)});
    const SchemaJumpTabChoice tab = chooseSchemaJumpTab(
        defs, tabs, target->sectionKey, [&doc](int s, int c) { return doc.sectionCopies().added(s, c); });
    if (tab.index < 0) {
        platform::prompts().message(schemaJumpRefusal(*target), platform::MessageIcon::Warning,
                                    platform::MessageButtons::Ok, platform::Answer::Ok, {});
        return;
    }
    if (ts1->currentIndex() != tab.index)
        ts1->setCurrentIndex(tab.index);
    const int code = document::elementCode(tab.copy, target->targetRow);
    // Looked up anew on each call, as the control may be missing until its tab or scroll position
    // is reached.
    auto control = [&doc, code] { return qobject_cast<QWidget*>(doc.widget(code, 0)); };
    QScrollBar* vs1 = pages->VS1();
    // Moves the bar on until the control shows. With minimum 0, maximum 3 and step 1 the passes
    // set 1, 2, 3 and then 4, which the scroll bar holds at 3.
    for (int v = vs1->minimum(); v <= vs1->maximum(); ++v) {
        if (control() && control()->isVisible())
            break;
        vs1->setValue(v + vs1->singleStep());
    }
    // Checked again, since the loop can also end without a hit and its last move is followed by no
    // test.
    QWidget* w = control();
    if (!w || !w->isVisible())
        return;
    if (!target->column) {
        w->window()->raise();
        w->window()->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (document::FlexGrid* g = doc.Элемент(code, 0).grid()) {
        // Headings in row 0 are compared, leaving out column 0. The selection spans the whole
        // column: a grid with 4 rows gets rows 0 to 3. Without an equal heading the grid just
        // receives the focus.
        for (int j = 1; j < g->cols(); ++j)
            if (g->textMatrix(0, j) == target->caption)
                document::SetGridSelection(*g, 0, j, g->rows() - 1, j);
    }
    w->setFocus(Qt::OtherFocusReason);
    w->window()->raise();
    w->window()->activateWindow();
}

namespace {

// `choice` is the schema number handed to the analyser through DialogMode. 0 must stay unused, as
// OpenSchemaAnalyser reads it as no choice.
struct SchemaItem {
    const char* caption;
    int choice;
};

// The choice of the open project's schema, shown first.
int projectChoice()
{
    const definitions::DefinitionStore& d = definitions::definitions();
    // Each result is the number of an item in OpenSchemaAnalyser: generation 3 leads to 18, the
    // version 06 entry, generation 2 to 12, version 03. Otherwise the version code decides: 2
    // gives 1, version 02, and the rest 3, version 01.
    switch (d.activeGeneration()) {
    case 3: return 18;
    case 2: return 12;
    default: return d.SchemaVersionCode == 2 ? 1 : 3;
    }
}

} // namespace

// Lets the user pick a schema and opens its window; returns null when the choice is cancelled or
// the schema is missing. The window deletes itself on closing, so callers must not use the pointer
// beyond that.
FrmSH* OpenSchemaAnalyser()
{
    static const SchemaItem items[] = {
        {"Техплан версии 06", 18},        {"Техплан версии 03", 12},
        {"Техплан версии 02", 1},         {"Техплан версии 01", 3},
        {"Акт обследования 01", 9},       {"Акт обследования 02", 17},
        {"Заявление (StatementGKN)", 13}, {"Заявление (Requests_GZK_Realty)", 2},
    };
    // Cleared first, or an acceptance left by an earlier dialog would pass for this one.
    frame::DialogAccepted() = false;
    frame::DialogMode() = frame::ChoiceModeCopyFrom;
    int choice = 0;
    {
        frame::frmInput dialog;
        dialog.setWindowTitle(QStringLiteral("Открыть XML-схему"));
        dialog.Frame6->setTitle(QStringLiteral("Выберите XML-схему:"));
        // Two passes put the project's schema first and leave the others in table order: for 12
        // the list starts with version 03, then 06, 02, 01.
        const int first = projectChoice();
        for (const SchemaItem& item : items)
            if (item.choice == first)
                dialog.Est->addItem(QString::fromUtf8(item.caption), item.choice);
        for (const SchemaItem& item : items)
            if (item.choice != first)
                dialog.Est->addItem(QString::fromUtf8(item.caption), item.choice);
        dialog.Est->setCurrentIndex(0);
        dialog.exec();
        if (frame::DialogAccepted())
            choice = frame::DialogMode();
    }
    if (choice == 0) {
        frame::DialogMode() = 0;
        return nullptr;
    }
    // Form_Load reads the number from here; it is reset right after, on success and failure alike,
    // so that no later reader takes it for its own.
    frame::DialogMode() = choice;
    auto* w = new FrmSH;
    w->setAttribute(Qt::WA_DeleteOnClose);
    const bool shown = w->Form_Load();
    frame::DialogMode() = 0;
    if (!shown) {
        delete w; // never shown: it unloads before it appears
        return nullptr;
    }
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

} // namespace kvx::xmltools::widgets

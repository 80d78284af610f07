#include "xmltools/widgets/frm_sh.h"

#include "definitions/definition_store.h"
#include "frame/dialog_state.h"
#include "frame/program_window.h"
#include "frame/widgets/choice_dialog.h"
#include "frame/widgets/window_placement.h"

#include <QAbstractItemModel>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace kvx::xmltools::widgets {

// The analyser's node list as the tree view sees it; an index's internal id is the node's
// place in the list.
class SchemaTreeModel final : public QAbstractItemModel {
public:
    explicit SchemaTreeModel(const SchemaNodeList& nodes, QObject* parent) : QAbstractItemModel(parent), nodes_(nodes)
    {}

    QModelIndex indexOf(qsizetype node) const
    {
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

FrmSH::FrmSH(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmSH"));
    TreeView1 = new QTreeView(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setUniformRowHeights(true);
    Frm22 = new QGroupBox(QStringLiteral("Подсказка:"), this);
    Text1 = new QPlainTextEdit(Frm22);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFixedHeight(Text1->fontMetrics().lineSpacing() * 6 + 12);
    auto* frame = new QVBoxLayout(Frm22);
    frame->addWidget(Text1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(TreeView1, 1);
    layout->addWidget(Frm22);
    resize(760, 640);
}

FrmSH::~FrmSH() = default;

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

namespace {

struct SchemaItem {
    const char* caption;
    int choice;
};

// The choice of the open project's schema, shown first.
int projectChoice()
{
    const definitions::DefinitionStore& d = definitions::definitions();
    switch (d.activeGeneration()) {
    case 3: return 18;
    case 2: return 12;
    default: return d.SchemaVersionCode == 2 ? 1 : 3;
    }
}

} // namespace

FrmSH* OpenSchemaAnalyser()
{
    static const SchemaItem items[] = {
        {"Техплан версии 06", 18},        {"Техплан версии 03", 12},
        {"Техплан версии 02", 1},         {"Техплан версии 01", 3},
        {"Акт обследования 01", 9},       {"Акт обследования 02", 17},
        {"Заявление (StatementGKN)", 13}, {"Заявление (Requests_GZK_Realty)", 2},
    };
    frame::DialogAccepted() = false;
    frame::DialogMode() = frame::ChoiceModeCopyFrom;
    int choice = 0;
    {
        frame::frmInput dialog;
        dialog.setWindowTitle(QStringLiteral("Открыть XML-схему"));
        dialog.Frame6->setTitle(QStringLiteral("Выберите XML-схему:"));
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

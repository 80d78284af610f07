#pragma once
// `FrmSH`: the schema analyser's window. It shows one of the authority's schemas, the one the
// choice number in DialogMode names when it loads, as a tree with marks, comments, detail
// lines and classifier values, and the legend of the marks below it. A click on a node shows
// the hint of the main window's field that writes it; the toolbar and the tree's keys search,
// copy a node's label, path or name, and jump to that field in the main window. Modeless
// beside the main window; it deletes itself once closed, and when the schema file is missing
// it never shows.

#include "frame/commands.h"
#include "xmltools/schema_fields.h"
#include "xmltools/schema_tree.h"

#include <QWidget>

#include <memory>

class QGroupBox;
class QPlainTextEdit;
class QToolBar;
class QTreeView;

namespace kvx::xmltools::widgets {

class SchemaTreeModel;

class FrmSH final : public QWidget {
    Q_OBJECT
public:
    explicit FrmSH(QWidget* parent = nullptr);
    ~FrmSH() override;

    QToolBar* Toolbar1 = nullptr;
    QTreeView* TreeView1 = nullptr;
    QGroupBox* Frm22 = nullptr;
    QPlainTextEdit* Text1 = nullptr;

    // Loads the schema of DialogMode's choice; false when the schema file is missing (the
    // window then closes itself).
    bool Form_Load();

    const SchemaAnalyser& analyser() const { return *analyser_; }
    SchemaSearchState& search() { return search_; }
    // The node of the list index, selected and made visible.
    void selectNode(qsizetype node);
    // The list index of the selected node; -1 for none.
    qsizetype selectedNode() const;

    // Lays the controls out for the window's inner size.
    void Form_Resize();
    // "keyPoi", "keyPS" or "keyVidK", run from the window's command table.
    void Toolbar1_ButtonClick(const QString& key);
    // A key on the tree (a Qt::Key and its modifiers), run from the window's command table:
    // Ctrl+F "keyPoi", F2 "keyPS", F12 "keyVidK", and the tree's own Ctrl+Insert
    // "CopyNodeLabel", F4 "CopyNodeName", F3 "FindNext". True when the key was one of these.
    bool TreeView1_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    const frame::CommandTable& commands() const { return commands_; }
    // Shows the hint of the selected node.
    void TreeView1_Click();
    // Jumps to the main window's field, or table column, that writes the selected node.
    void GoToFormField();
    // The text the hint box shows for a node: its field's hint, else the legend.
    QString nodeHint(qsizetype node) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addCommands();
    QString selectedPath() const;
    void copyText(const QString& text, const QString& prompt);

    std::unique_ptr<SchemaAnalyser> analyser_;
    SchemaTreeModel* model_ = nullptr;
    SchemaSearchState search_;
    bool loaded_ = false;
    SchemaWindowLayout layout_; // in twips
    frame::CommandTable commands_;
};

// "keyXCD": asks which schema to show and opens its window; the new window, or null.
FrmSH* OpenSchemaAnalyser();

} // namespace kvx::xmltools::widgets

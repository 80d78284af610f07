#pragma once
// `FrmSH`: the schema analyser's window. It shows one of the authority's schemas, the one the
// choice number in DialogMode names when it loads, as a tree with marks, comments, detail
// lines and classifier values, and the legend of the marks below it. Modeless beside the main
// window; it deletes itself once closed, and when the schema file is missing it never shows.

#include "xmltools/schema_tree.h"

#include <QWidget>

#include <memory>

class QGroupBox;
class QPlainTextEdit;
class QTreeView;

namespace kvx::xmltools::widgets {

class SchemaTreeModel;

class FrmSH final : public QWidget {
    Q_OBJECT
public:
    explicit FrmSH(QWidget* parent = nullptr);
    ~FrmSH() override;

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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<SchemaAnalyser> analyser_;
    SchemaTreeModel* model_ = nullptr;
    SchemaSearchState search_;
    bool loaded_ = false;
};

// "keyXCD": asks which schema to show and opens its window; the new window, or null.
FrmSH* OpenSchemaAnalyser();

} // namespace kvx::xmltools::widgets

#pragma once
// The classifier picker `frmClsf`: a modal window in which the user finds one row of a
// classifier by typing (the tree is rebuilt 500 ms after the last keystroke, for all the words
// typed), browsing the tree of its codes, sorting by text or by code, and choosing a row.
//
// The caller describes the request in ClassifierPickerRequest before the window is made; the
// window reads it once, when it is constructed, and hands the chosen node text back in it.
// The search texts of earlier choices are kept in "clsflist.txt" in the program folder; the
// window's placement and its sort buttons in the settings store (section "Settings").

#include "settings/classifier_tree.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace kvx::settings {

// A nested-record editor's own classifier rows: names, codes and texts, parallel and in the
// order the editor built them.
class NestedClassifierSource {
public:
    virtual ~NestedClassifierSource();
    virtual QStringList sIdSprM() const = 0;
    virtual QStringList sKodXMLM() const = 0;
    virtual QStringList sTSprM() const = 0;
};

struct ClassifierPickerRequest {
    // In: the classifier whose rows are shown. Out: on "Выбрать" the text of the chosen node
    // ("code text", the text alone for "dConstructions"); unchanged on "Отмена".
    QString classifier;
    // Only the rows whose codes begin with it; empty for all rows.
    QString codePrefix;
    // The editor whose own rows are shown instead of the built-in dictionary; none for the
    // dictionary. The caller resets it once the window has closed.
    const NestedClassifierSource* sourceEditor = nullptr;
    // The picker's accepted flag: cleared by the caller, set by "Выбрать", cleared by "Отмена";
    // any other way of closing leaves it as it was.
    bool accepted = false;
};
ClassifierPickerRequest& classifierPickerRequest();

// The history of search texts: every line of the file, cleaned, without empty and dash lines.
QStringList readSearchHistory();
// Appends the text as a new last line unless a line of the file is equal to it already.
void rememberSearchText(const QString& text);

// The sizes of the picker's parts, in twips, and the resize rule over them: the frames
// follow the window's width, the tree fills its frame, the buttons stand under it. A measure
// that would come out negative is not applied; that part keeps its size.
struct ClassifierPickerSizes {
    int windowWidth = 0, innerHeight = 0;
    int frame1Width = 0, frame1Height = 0, cmFindWidth = 0;
    int frame2Top = 0, frame2Width = 0, frame2Height = 0;
    int treeWidth = 0, treeHeight = 0;
    int bPrintHeight = 0, bPrintTop = 0;
    friend bool operator==(const ClassifierPickerSizes&, const ClassifierPickerSizes&) = default;
};
ClassifierPickerSizes resizeClassifierPicker(ClassifierPickerSizes s, bool treeBuilt);

// The icon numbers of the tree's image list.
inline constexpr int LeafImage = 1, ExpandedImage = 3, CollapsedImage = 7;

class frmClsf : public QDialog {
    Q_OBJECT
public:
    explicit frmClsf(QWidget* parent = nullptr);
    ~frmClsf() override;

    // The rows the window works on, in their current order.
    const ClassifierRows& workingRows() const { return working_; }
    // The image number a tree item shows.
    static int imageOf(const QTreeWidgetItem* item);
    // Builds the tree again now, as the search timer does.
    void searchNow();

    QToolBar* Toolbar1 = nullptr;
    QAction* keySortA = nullptr;
    QAction* keySortKod = nullptr;
    QAction* keyMinim = nullptr;
    QAction* keyExpand = nullptr;
    QGroupBox* Frame1 = nullptr;
    QComboBox* cmFind = nullptr;
    QGroupBox* Frame2 = nullptr;
    QTreeWidget* trV = nullptr;
    QPushButton* bPrint = nullptr;
    QPushButton* bCancel = nullptr;
    QTimer* Timer1 = nullptr;

public slots:
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void applySortState(bool codeSortChanged);
    void buildTree(const QString& search);
    void setAllExpanded(bool expanded);
    void selectFirstWithText(const QString& text);
    void choose();
    void cancel();
    void saveSettings();
    void layoutChildren();
    void dropItems();

    ClassifierRows working_;
    // One tree item per working row, made when the row is first shown; a search links the
    // items it shows into the tree anew. The window owns them, in the tree or not.
    std::vector<QTreeWidgetItem*> items_;
    std::vector<int> itemKeys_;                  // per working row, the row its item's key names
    std::vector<QVariant> keys_;                 // the keys of the shown rows, made once each
    std::vector<QTreeWidgetItem*> linked_;       // the items in the tree now, each before its children
    std::optional<ClassifierSearchIndex> index_; // of the working rows
    ClassifierRows unsorted_;
    QString classifier_;
    QString lastSearch_;
    bool treeBuilt_ = false;
};

// Shows the picker titled "Найти: " + title over a classifier and returns the chosen node
// text; nothing when the user did not choose. Sets and resets the request as callers must.
std::optional<QString> runClassifierPicker(const QString& title, const QString& classifier, const QString& codePrefix,
                                           const NestedClassifierSource* sourceEditor = nullptr);

} // namespace kvx::settings

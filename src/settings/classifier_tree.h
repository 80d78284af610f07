#pragma once
// The classifier picker's model, without a window: the rows of the requested classifier, the
// search that narrows them, the tree derived from their hierarchical codes, and the two sorts.
//
// Codes are hierarchical: a group's code is its members' common beginning followed by zeros
// (558401010000 holds 558401010100, which holds 558401010104). A row's parent is the nearest
// row, looking back first and then forward, whose code is a shortened form of the row's code
// followed by nothing but a zero value; the tree is built from these parents.

#include <QList>
#include <QString>
#include <QStringList>

namespace kvx::settings {

struct ClassifierRow {
    QString code;
    QString text;
    friend bool operator==(const ClassifierRow&, const ClassifierRow&) = default;
};
using ClassifierRows = QList<ClassifierRow>;

// The rows of the parallel name, code and text lists whose name equals `classifier` exactly
// and, with a prefix, whose code begins with it; in list order.
ClassifierRows takeClassifierRows(const QStringList& names, const QStringList& codes, const QStringList& texts,
                                  const QString& classifier, const QString& codePrefix);

// The words of a search text: cut at blanks, lower-cased, empty ones dropped.
QStringList searchWords(const QString& search);
// Every word occurs in the lower-cased "code text" of the row (no words: every row matches).
bool matchesSearch(const ClassifierRow& row, const QStringList& words);

// The parent of row i among the codes, or i itself for a top-level row: the rule itself, one
// row at a time (buildClassifierTree finds the same parents for all rows at once).
int findParentRow(const QStringList& codes, int i);

struct ClassifierTreeNode {
    int row = 0;           // the shown row; the node's key is "r" followed by it
    QString text;          // "code text", or the text alone in a flat tree
    int parent = -1;       // the parent node, -1 for a top-level node
    QList<int> children;   // the child nodes, in order
    bool hasChildren() const { return !children.isEmpty(); }
};

struct ClassifierTree {
    ClassifierRows shown;            // the rows the search kept, in working order
    QList<int> shownFrom;            // per shown row: its index among the working rows
    QList<int> parents;              // per shown row: its parent row, or itself
    QList<ClassifierTreeNode> nodes; // in the order they are added: each node before its children
    QList<int> topLevel;             // the top-level nodes, in order

    static QString key(int row) { return QStringLiteral("r") + QString::number(row); }
};

// The text of a row's node: "code text", or the text alone in a flat tree.
QString classifierNodeText(const ClassifierRow& row, bool flat);

// The tree of the working rows that match the search text. A flat tree (the classifier
// "dConstructions") has every row at the top, shown by its text alone. A row that is neither
// at the top nor reached as a child (a cycle of parents) is left out; no row is shown twice.
// With `searchTexts` (classifierSearchTexts of the working rows) the rows are not lower-cased
// again for every search. Without `nodeTexts` the nodes' texts stay empty, for a caller that
// keeps them from an earlier search (classifierNodeText of the shown row gives them).
ClassifierTree buildClassifierTree(const ClassifierRows& working, const QString& search, bool flat,
                                   const QStringList* searchTexts = nullptr, bool nodeTexts = true);
// What the search looks in, per row: its "code text" lower-cased.
QStringList classifierSearchTexts(const ClassifierRows& rows);

// The classifier whose tree is flat and whose nodes show their texts alone.
bool isFlatClassifier(const QString& classifier);

// Stable sorts. By code: by the number the code begins with (2 before 10; a code that does not
// begin with a number counts as 0). By text: by the whole case-folded texts compared
// character by character, a text before any longer text that begins with it.
void sortRowsByCode(ClassifierRows& rows);
void sortRowsByText(ClassifierRows& rows);
// The order of the text sort: true when a sorts strictly before b.
bool textSortsBefore(const QString& a, const QString& b);

} // namespace kvx::settings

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

#include <array>
#include <vector>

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
    int row = 0;         // the shown row; the node's key is "r" followed by it
    QString text;        // "code text", or the text alone in a flat tree
    int parent = -1;     // the parent node, -1 for a top-level node
    QList<int> children; // the child nodes, in order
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

// What every search over one list of working rows shares, made once for the list: each row's
// search text (its "code text" lower-cased) and, for each stem the parent rule tries in turn,
// the other rows whose codes hold that stem's group.
class ClassifierSearchIndex {
public:
    explicit ClassifierSearchIndex(const ClassifierRows& working);
    qsizetype size() const { return qsizetype(textEnds_.size()); }
    // Per row: every word occurs in its search text (no words: every row).
    std::vector<bool> matching(const QStringList& words) const;
    // The parent of a row among the shown rows (`shownAt`: per row, its place among them, or
    // -1 when not shown), as its place among them; -1 when none is shown.
    int parentAmong(int row, const std::vector<int>& shownAt) const;

private:
    // Which pairs of neighbouring characters a text holds, each pair hashed to one of 512 bits.
    using PairSet = std::array<quint64, 8>;
    static PairSet pairsOf(QStringView text);
    QStringView text(size_t row) const;

    QString texts_;                   // the rows' search texts, one after another
    std::vector<qsizetype> textEnds_; // per row, where its text ends
    std::vector<PairSet> pairs_;      // per row, of its text
    std::vector<int> stemsFrom_;      // per row and one more: its first stem
    std::vector<int> groupsFrom_;     // per stem and one more: its first group row
    std::vector<int> groups_;         // per stem, the rows holding its group, ascending
};

// The tree of the working rows that match the search text. A flat tree (the classifier
// "dConstructions") has every row at the top, shown by its text alone. A row that is neither
// at the top nor reached as a child (a cycle of parents) is left out; no row is shown twice.
// With `index` (made from the same working rows) nothing of it is made again for the search.
// Without `nodeTexts` the nodes' texts stay empty, for a caller that keeps them from an earlier
// search (classifierNodeText of the shown row gives them).
ClassifierTree buildClassifierTree(const ClassifierRows& working, const QString& search, bool flat,
                                   const ClassifierSearchIndex* index = nullptr, bool nodeTexts = true);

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

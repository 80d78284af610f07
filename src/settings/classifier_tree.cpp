#include "settings/classifier_tree.h"

#include "frame/numbers.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace kvx::settings {
namespace {

// A code that begins with `stem` and continues with nothing of value (nothing, zeros, or no
// number at all).
bool isGroupOf(const QString& code, QStringView stem)
{
    return code.startsWith(stem) && frame::LeadingNumber(QStringView(code).mid(stem.size())) == 0;
}

QStringView withoutTrailingZeros(QStringView s)
{
    while (!s.isEmpty() && s.back() == u'0')
        s.chop(1);
    return s;
}

template <typename Key>
void stableSortBy(ClassifierRows& rows, const std::function<Key(const ClassifierRow&)>& keyOf)
{
    std::vector<std::pair<Key, qsizetype>> keyed;
    keyed.reserve(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        keyed.emplace_back(keyOf(rows[i]), i);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ClassifierRows sorted;
    sorted.reserve(rows.size());
    for (const auto& k : keyed)
        sorted.append(rows[k.second]);
    rows = std::move(sorted);
}

} // namespace

ClassifierRows takeClassifierRows(const QStringList& names, const QStringList& codes, const QStringList& texts,
                                  const QString& classifier, const QString& codePrefix)
{
    ClassifierRows rows;
    const qsizetype n = std::min({names.size(), codes.size(), texts.size()});
    for (qsizetype i = 0; i < n; ++i) {
        if (names[i] != classifier)
            continue;
        if (!codePrefix.isEmpty() && !codes[i].startsWith(codePrefix))
            continue;
        rows.append({codes[i], texts[i]});
    }
    return rows;
}

QStringList searchWords(const QString& search)
{
    QStringList words;
    for (const QString& w : search.split(u' ', Qt::SkipEmptyParts))
        words.append(w.toLower());
    return words;
}

bool matchesSearch(const ClassifierRow& row, const QStringList& words)
{
    if (words.isEmpty())
        return true;
    const QString haystack = (row.code + u' ' + row.text).toLower();
    for (const QString& w : words)
        if (!haystack.contains(w))
            return false;
    return true;
}

int findParentRow(const QStringList& codes, int i)
{
    const int n = int(codes.size());
    QStringView s(codes[i]);
    for (int pass = 1; !s.isEmpty() && pass <= 100; ++pass) {
        s = withoutTrailingZeros(s);
        if (s.isEmpty())
            break;
        s.chop(1);
        for (int j = i - 1; j >= 0; --j)
            if (isGroupOf(codes[j], s))
                return j;
        for (int j = i + 1; j < n; ++j)
            if (isGroupOf(codes[j], s))
                return j;
    }
    return i;
}

QString classifierNodeText(const ClassifierRow& row, bool flat)
{
    return flat ? row.text : row.code + u' ' + row.text;
}

bool isFlatClassifier(const QString& classifier)
{
    return classifier == u"dConstructions";
}

ClassifierTree buildClassifierTree(const ClassifierRows& working, const QString& search, bool flat)
{
    ClassifierTree tree;
    const QStringList words = searchWords(search);
    for (const ClassifierRow& row : working)
        if (matchesSearch(row, words))
            tree.shown.append(row);

    const int n = int(tree.shown.size());
    QStringList codes;
    codes.reserve(n);
    for (const ClassifierRow& row : std::as_const(tree.shown))
        codes.append(row.code);
    tree.parents.resize(n);
    // The rows that name each row as parent, in order: the only candidates for its children.
    std::vector<std::vector<int>> named(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        tree.parents[i] = flat ? i : findParentRow(codes, i);
        if (tree.parents[i] != i)
            named[size_t(tree.parents[i])].push_back(i);
    }

    std::vector<bool> added(size_t(n), false);
    auto addNode = [&](int row, int parentNode) {
        tree.nodes.append({row, classifierNodeText(tree.shown[row], flat), parentNode, {}});
        const int node = int(tree.nodes.size()) - 1;
        if (parentNode >= 0)
            tree.nodes[parentNode].children.append(node);
        return node;
    };
    std::function<void(int, int)> addChildren = [&](int row, int node) {
        const QStringView stem = withoutTrailingZeros(codes[row]);
        for (int j : named[size_t(row)]) {
            if (added[size_t(j)] || !codes[j].startsWith(stem))
                continue;
            added[size_t(j)] = true;
            addChildren(j, addNode(j, node));
        }
    };
    for (int k = 0; k < n; ++k) {
        if (tree.parents[k] != k)
            continue;
        added[size_t(k)] = true;
        const int node = addNode(k, -1);
        tree.topLevel.append(node);
        addChildren(k, node);
    }
    return tree;
}

void sortRowsByCode(ClassifierRows& rows)
{
    stableSortBy<double>(rows, [](const ClassifierRow& r) { return frame::LeadingNumber(r.code); });
}

void sortRowsByText(ClassifierRows& rows)
{
    stableSortBy<QString>(rows, [](const ClassifierRow& r) { return r.text.toCaseFolded(); });
}

bool textSortsBefore(const QString& a, const QString& b)
{
    return a.toCaseFolded() < b.toCaseFolded();
}

} // namespace kvx::settings

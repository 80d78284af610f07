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

// The parent of row i with this code: the code is shortened step by step (its trailing zeros
// and one more character off), and the first stem for which `groupOf` finds a row (-1: none)
// gives the parent; i itself when none does.
template <typename GroupOf>
int parentByStems(QStringView code, int i, GroupOf groupOf)
{
    for (int pass = 1; !code.isEmpty() && pass <= 100; ++pass) {
        code = withoutTrailingZeros(code);
        if (code.isEmpty())
            break;
        code.chop(1);
        if (const int j = groupOf(code); j >= 0)
            return j;
    }
    return i;
}

// The parents of findParentRow for every row of a list, without scanning the list for every
// shortened code. A code of ASCII digits holds a stem's group exactly when it is the stem
// followed by zeros: when both come to the same digits without their trailing zeros and the
// code is not the shorter. Such codes are found by those digits; the rest (any other
// character, or so long that the number after a stem could leave the range of a double) are
// tried one by one as findParentRow does.
class ParentFinder {
public:
    explicit ParentFinder(const QStringList& codes) : codes_(codes)
    {
        for (int j = 0; j < int(codes.size()); ++j) {
            const QString& c = codes[j];
            // (A null code begins with no stem at all: it is left to the general test.)
            const bool digits = !c.isNull() && c.size() <= 300 && std::all_of(c.begin(), c.end(), [](QChar ch) {
                                    return ch >= u'0' && ch <= u'9';
                                });
            if (digits)
                byDigits_.push_back({withoutTrailingZeros(c), j});
            else
                others_.push_back(j);
        }
        std::stable_sort(byDigits_.begin(), byDigits_.end(),
                         [](const Entry& a, const Entry& b) { return a.digits < b.digits; });
    }

    int parentOf(int i) const
    {
        return parentByStems(codes_[i], i, [&](QStringView stem) { return nearestGroup(stem, i); });
    }

private:
    struct Entry {
        QStringView digits;  // the code without its trailing zeros
        int row;
    };

    // The nearest row before i whose code holds the stem's group, else the nearest after; -1.
    int nearestGroup(QStringView stem, int i) const
    {
        int before = -1;
        int after = -1;
        auto consider = [&](int j) {
            if (j < i)
                before = std::max(before, j);
            else if (j > i && (after < 0 || j < after))
                after = j;
        };
        const QStringView key = withoutTrailingZeros(stem);
        auto it = std::lower_bound(byDigits_.begin(), byDigits_.end(), key,
                                   [](const Entry& e, QStringView k) { return e.digits < k; });
        for (; it != byDigits_.end() && it->digits == key; ++it)
            if (codes_[it->row].size() >= stem.size())
                consider(it->row);
        for (int j : others_)
            if (isGroupOf(codes_[j], stem))
                consider(j);
        return before >= 0 ? before : after;
    }

    const QStringList& codes_;
    std::vector<Entry> byDigits_;  // by digits, rows in order within the same digits
    std::vector<int> others_;
};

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

namespace {

// QString::toLower in place: directly for the ASCII and basic Cyrillic letters classifiers are
// written in (Qt's general conversion is most of a search's time), by Qt for anything else.
void lowerInPlace(QString& s)
{
    QChar* const begin = s.data();
    QChar* const end = begin + s.size();
    for (QChar* c = begin; c != end; ++c) {
        const char16_t u = c->unicode();
        if (u < 0x80) {
            if (u >= u'A' && u <= u'Z')
                *c = QChar(char16_t(u + 0x20));
        } else if (u >= 0x0410 && u <= 0x042F) {
            *c = QChar(char16_t(u + 0x20));
        } else if (u >= 0x0400 && u <= 0x040F) {
            *c = QChar(char16_t(u + 0x50));
        } else if (u < 0x0400 || u > 0x045F) {
            // What is done so far Qt leaves as it is.
            s = std::move(s).toLower();
            return;
        }
    }
}

void searchTextInto(const ClassifierRow& row, QString& buffer)
{
    buffer.resize(0);
    buffer.append(row.code).append(u' ').append(row.text);
    lowerInPlace(buffer);
}

bool containsAll(const QString& text, const QStringList& words)
{
    for (const QString& w : words)
        if (!text.contains(w))
            return false;
    return true;
}

// matchesSearch with the lower-cased text built in a buffer kept between rows.
bool matchesSearch(const ClassifierRow& row, const QStringList& words, QString& buffer)
{
    if (words.isEmpty())
        return true;
    searchTextInto(row, buffer);
    return containsAll(buffer, words);
}

} // namespace

QStringList searchWords(const QString& search)
{
    QStringList words;
    for (const QString& w : search.split(u' ', Qt::SkipEmptyParts))
        words.append(w.toLower());
    return words;
}

bool matchesSearch(const ClassifierRow& row, const QStringList& words)
{
    QString buffer;
    return matchesSearch(row, words, buffer);
}

int findParentRow(const QStringList& codes, int i)
{
    const int n = int(codes.size());
    return parentByStems(codes[i], i, [&](QStringView stem) {
        for (int j = i - 1; j >= 0; --j)
            if (isGroupOf(codes[j], stem))
                return j;
        for (int j = i + 1; j < n; ++j)
            if (isGroupOf(codes[j], stem))
                return j;
        return -1;
    });
}

QString classifierNodeText(const ClassifierRow& row, bool flat)
{
    return flat ? row.text : row.code + u' ' + row.text;
}

bool isFlatClassifier(const QString& classifier)
{
    return classifier == u"dConstructions";
}

QStringList classifierSearchTexts(const ClassifierRows& rows)
{
    QStringList texts;
    texts.reserve(rows.size());
    QString buffer;
    for (const ClassifierRow& row : rows) {
        searchTextInto(row, buffer);
        texts.append(buffer);
    }
    return texts;
}

ClassifierTree buildClassifierTree(const ClassifierRows& working, const QString& search, bool flat,
                                   const QStringList* searchTexts, bool nodeTexts)
{
    ClassifierTree tree;
    const QStringList words = searchWords(search);
    if (searchTexts && searchTexts->size() != working.size())
        searchTexts = nullptr;
    QString buffer;
    for (qsizetype i = 0; i < working.size(); ++i) {
        if (searchTexts ? containsAll((*searchTexts)[i], words) : matchesSearch(working[i], words, buffer)) {
            tree.shown.append(working[i]);
            tree.shownFrom.append(int(i));
        }
    }

    const int n = int(tree.shown.size());
    QStringList codes;
    codes.reserve(n);
    for (const ClassifierRow& row : std::as_const(tree.shown))
        codes.append(row.code);
    tree.parents.resize(n);
    // The rows that name each row as parent, in order: the only candidates for its children.
    std::vector<std::vector<int>> named(static_cast<size_t>(n));
    const ParentFinder finder(codes);
    for (int i = 0; i < n; ++i) {
        tree.parents[i] = flat ? i : finder.parentOf(i);
        if (tree.parents[i] != i)
            named[size_t(tree.parents[i])].push_back(i);
    }

    std::vector<bool> added(size_t(n), false);
    auto addNode = [&](int row, int parentNode) {
        tree.nodes.append({row, nodeTexts ? classifierNodeText(tree.shown[row], flat) : QString(), parentNode, {}});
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

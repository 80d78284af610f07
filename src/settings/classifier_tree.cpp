#include "settings/classifier_tree.h"

#include "frame/numbers.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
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

// The rows whose codes hold a stem's group, for every stem of a list's codes, without scanning
// the list for every shortened code. A code of ASCII digits holds a stem's group exactly when
// it is the stem followed by zeros: when both come to the same digits without their trailing
// zeros and the code is not the shorter. Such codes are found by those digits; the rest (any
// other character, or so long that the number after a stem could leave the range of a double)
// are tried one by one as findParentRow does.
class ParentFinder {
public:
    explicit ParentFinder(const QStringList& codes) : codes_(codes)
    {
        for (int j = 0; j < int(codes.size()); ++j) {
            const QString& c = codes[j];
            // (A null code begins with no stem at all: it is left to the general test.)
            const bool digits = !c.isNull() && c.size() <= 300
                                && std::all_of(c.begin(), c.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
            if (digits)
                byDigits_.push_back({withoutTrailingZeros(c), j});
            else
                others_.push_back(j);
        }
        std::stable_sort(byDigits_.begin(), byDigits_.end(),
                         [](const Entry& a, const Entry& b) { return a.digits < b.digits; });
    }

    // Every row whose code holds the stem's group, but i; in no particular order.
    template <typename Visit>
    void forEachGroup(QStringView stem, int i, Visit visit) const
    {
        const QStringView key = withoutTrailingZeros(stem);
        auto it = std::lower_bound(byDigits_.begin(), byDigits_.end(), key,
                                   [](const Entry& e, QStringView k) { return e.digits < k; });
        for (; it != byDigits_.end() && it->digits == key; ++it)
            if (it->row != i && codes_[it->row].size() >= stem.size())
                visit(it->row);
        for (int j : others_)
            if (j != i && isGroupOf(codes_[j], stem))
                visit(j);
    }

private:
    struct Entry {
        QStringView digits; // the code without its trailing zeros
        int row;
    };

    const QStringList& codes_;
    std::vector<Entry> byDigits_; // by digits, rows in order within the same digits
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

ClassifierSearchIndex::ClassifierSearchIndex(const ClassifierRows& working)
{
    const int n = int(working.size());
    textEnds_.reserve(size_t(n));
    QString buffer;
    QStringList codes;
    codes.reserve(n);
    for (const ClassifierRow& row : working) {
        searchTextInto(row, buffer);
        texts_.append(buffer);
        textEnds_.push_back(texts_.size());
        pairs_.push_back(pairsOf(buffer));
        codes.append(row.code);
    }

    // Each row's stems in the order the rule tries them, every one with the rows that hold its
    // group; a stem that none holds cannot give a parent and is left out.
    const ParentFinder finder(codes);
    stemsFrom_.reserve(size_t(n) + 1);
    groupsFrom_.push_back(0);
    for (int i = 0; i < n; ++i) {
        stemsFrom_.push_back(int(groupsFrom_.size()) - 1);
        parentByStems(codes[i], i, [&](QStringView stem) {
            const auto first = groups_.size();
            finder.forEachGroup(stem, i, [&](int j) { groups_.push_back(j); });
            if (groups_.size() != first) {
                std::sort(groups_.begin() + qsizetype(first), groups_.end());
                groupsFrom_.push_back(int(groups_.size()));
            }
            return -1;
        });
    }
    stemsFrom_.push_back(int(groupsFrom_.size()) - 1);
}

namespace {

// QStringView::contains for the short texts of a classifier, where Qt's general search takes
// longer to set out than to look.
bool holds(QStringView text, QStringView word)
{
    if (word.isEmpty())
        return true;
    if (word.size() > text.size())
        return false;
    const char16_t* const t = text.utf16();
    const char16_t* const w = word.utf16();
    const size_t restBytes = size_t(word.size() - 1) * sizeof(char16_t);
    for (const char16_t* p = t; p <= t + (text.size() - word.size()); ++p)
        if (*p == *w && std::memcmp(p + 1, w + 1, restBytes) == 0)
            return true;
    return false;
}

} // namespace

std::vector<bool> ClassifierSearchIndex::matching(const QStringList& words) const
{
    const size_t n = textEnds_.size();
    std::vector<bool> match(n, true);
    std::vector<PairSet> wordPairs;
    wordPairs.reserve(size_t(words.size()));
    for (const QString& w : words)
        wordPairs.push_back(pairsOf(w));
    for (size_t r = 0; r < n; ++r) {
        // A row lacking a pair of neighbouring characters of a word cannot hold the word.
        const PairSet& has = pairs_[r];
        for (qsizetype w = 0; w < words.size() && match[r]; ++w) {
            const PairSet& needs = wordPairs[size_t(w)];
            for (size_t k = 0; k < needs.size(); ++k)
                if ((has[k] & needs[k]) != needs[k])
                    match[r] = false;
            if (match[r] && !holds(text(r), words[w]))
                match[r] = false;
        }
    }
    return match;
}

ClassifierSearchIndex::PairSet ClassifierSearchIndex::pairsOf(QStringView text)
{
    PairSet set{};
    for (qsizetype i = 1; i < text.size(); ++i) {
        const quint32 pair = (quint32(text[i - 1].unicode()) << 16 | text[i].unicode()) * 2654435761u;
        const quint32 bit = pair >> 23;
        set[bit / 64] |= quint64(1) << (bit % 64);
    }
    return set;
}

QStringView ClassifierSearchIndex::text(size_t row) const
{
    const qsizetype begin = row == 0 ? 0 : textEnds_[row - 1];
    return QStringView(texts_).sliced(begin, textEnds_[row] - begin);
}

int ClassifierSearchIndex::parentAmong(int row, const std::vector<int>& shownAt) const
{
    for (int s = stemsFrom_[size_t(row)]; s < stemsFrom_[size_t(row) + 1]; ++s) {
        const auto begin = groups_.begin() + groupsFrom_[size_t(s)];
        const auto end = groups_.begin() + groupsFrom_[size_t(s) + 1];
        // The nearest shown row before, else the nearest after.
        const auto split = std::lower_bound(begin, end, row);
        for (auto it = split; it != begin;)
            if (const int at = shownAt[size_t(*--it)]; at >= 0)
                return at;
        for (auto it = split; it != end; ++it)
            if (const int at = shownAt[size_t(*it)]; at >= 0)
                return at;
    }
    return -1;
}

ClassifierTree buildClassifierTree(const ClassifierRows& working, const QString& search, bool flat,
                                   const ClassifierSearchIndex* index, bool nodeTexts)
{
    std::optional<ClassifierSearchIndex> own;
    if (!index || index->size() != working.size())
        index = &own.emplace(working);
    ClassifierTree tree;
    const std::vector<bool> match = index->matching(searchWords(search));
    std::vector<int> shownAt(match.size(), -1);
    for (qsizetype i = 0; i < working.size(); ++i) {
        if (match[size_t(i)]) {
            shownAt[size_t(i)] = int(tree.shown.size());
            tree.shown.append(working[i]);
            tree.shownFrom.append(int(i));
        }
    }

    const int n = int(tree.shown.size());
    tree.parents.resize(n);
    // The rows that name each row as parent, in order: the only candidates for its children
    // (those of row r are named[namedFrom[r]] up to namedFrom[r + 1]).
    std::vector<int> namedFrom(size_t(n) + 1, 0);
    for (int i = 0; i < n; ++i) {
        const int parent = flat ? -1 : index->parentAmong(tree.shownFrom[i], shownAt);
        tree.parents[i] = parent < 0 ? i : parent;
        if (parent >= 0)
            ++namedFrom[size_t(parent) + 1];
    }
    for (size_t r = 1; r < namedFrom.size(); ++r)
        namedFrom[r] += namedFrom[r - 1];
    std::vector<int> named(size_t(namedFrom.back()));
    {
        std::vector<int> next(namedFrom.begin(), namedFrom.end() - 1);
        for (int i = 0; i < n; ++i)
            if (tree.parents[i] != i)
                named[size_t(next[size_t(tree.parents[i])]++)] = i;
    }

    tree.nodes.reserve(n);
    std::vector<bool> added(size_t(n), false);
    auto addNode = [&](int row, int parentNode) {
        tree.nodes.append({row, nodeTexts ? classifierNodeText(tree.shown[row], flat) : QString(), parentNode, {}});
        const int node = int(tree.nodes.size()) - 1;
        if (parentNode >= 0)
            tree.nodes[parentNode].children.append(node);
        return node;
    };
    auto addChildren = [&](auto& self, int row, int node) -> void {
        const QStringView stem = withoutTrailingZeros(tree.shown[row].code);
        for (int k = namedFrom[size_t(row)]; k < namedFrom[size_t(row) + 1]; ++k) {
            const int j = named[size_t(k)];
            if (added[size_t(j)] || !tree.shown[j].code.startsWith(stem))
                continue;
            added[size_t(j)] = true;
            self(self, j, addNode(j, node));
        }
    };
    for (int k = 0; k < n; ++k) {
        if (tree.parents[k] != k)
            continue;
        added[size_t(k)] = true;
        const int node = addNode(k, -1);
        tree.topLevel.append(node);
        addChildren(addChildren, k, node);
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

/*
 * Stores an added flag per section copy and a copy count per section, and answers which copies are
 * in use. Flags and counts are set separately: setting a flag does not raise the count, and
 * lowering a count clears no flags. The queries walk only up to the count, so a caller adding a
 * copy has to update both.
 */
#include "document/section_copies.h"

#include <algorithm>

namespace kvx::document {

bool SectionCopyTables::added(int s, int c) const
{
    // Copy 0 passes this check but setAdded refuses it, so its flag stays false.
    if (!isSection(s) || c < 0 || c > MaxCopies)
        return false;
    return added_[size_t(flatIndex(s, c))];
}

bool SectionCopyTables::setAdded(int s, int c, bool added)
{
    if (!isSection(s) || !isCopy(c))
        return false;
    added_[size_t(flatIndex(s, c))] = added;
    return true;
}

int SectionCopyTables::copyCount(int s) const
{
    return isSection(s) ? count_[size_t(s)] : 0;
}

bool SectionCopyTables::setCopyCount(int s, int count)
{
    if (!isSection(s))
        return false;
    // The clamped value is stored even when the answer is false: 450 is kept as 300.
    const int kept = std::clamp(count, 0, MaxCopies);
    count_[size_t(s)] = kept;
    return kept == count;
}

bool SectionCopyTables::anyAdded(int s) const
{
    // Copy 1 is looked at even with a count of 0.
    const int last = std::max(1, copyCount(s));
    for (int c = 1; c <= last; ++c)
        if (added(s, c))
            return true;
    return false;
}

bool SectionCopyTables::otherAdded(int s, int except) const
{
    // Unlike anyAdded, a count of 0 means that no copy is looked at.
    for (int c = 1; c <= copyCount(s); ++c)
        if (c != except && added(s, c))
            return true;
    return false;
}

QList<int> SectionCopyTables::copiesWithPage(int s) const
{
    if (!isSection(s))
        return {};
    // Without this, a section with no added copy would get no page at all.
    if (!anyAdded(s))
        return {1};
    return addedCopies(s);
}

QList<int> SectionCopyTables::addedCopies(int s) const
{
    QList<int> copies;
    if (!isSection(s))
        return copies;
    for (int c = 1; c <= std::max(1, copyCount(s)); ++c)
        if (added(s, c))
            copies << c;
    return copies;
}

void SectionCopyTables::resetForNewDocument(const QList<bool>& required)
{
    added_.fill(false);
    count_.fill(0);
    // Sections beyond the end of `required` stay empty, and surplus entries are ignored.
    for (int s = 0; s < MaxSections && s < required.size(); ++s) {
        if (required[s]) {
            added_[size_t(flatIndex(s, 1))] = true;
            count_[size_t(s)] = 1;
        }
    }
}

} // namespace kvx::document

#pragma once
// Which copies of which sections belong to the open document.
//
// A section is named by its index s in the active section set (0 ... 20), a copy by its
// number c (1 ... 300; copy 0 is never used). Copy numbers are stable: deleting a copy never
// renumbers the others and never lowers the section's count, so a document may hold copies 1
// and 3 of a section with count 3, and the next copy handed out is 4. Only copies
// 1 ... max(1, count) are ever consulted; flags above the count are stale.
//
// Indexes outside the ranges are never stored or read: a setter skips them (and says so),
// a getter answers false or 0. Copy numbers and counts read from files go through these
// checks before anything else uses them.
//
// The first field row of each section is kept with the definitions
// (`definitions().SectionFirstFieldRow`), which recompute it whenever a generation becomes active.

#include <QList>

#include <array>

namespace kvx::document {

class SectionCopyTables {
public:
    static constexpr int MaxSections = 21; // section indexes 0 ... 20
    static constexpr int MaxCopies = 300;  // copies 1 ... 300

    static bool isSection(int s) { return s >= 0 && s < MaxSections; }
    static bool isCopy(int c) { return c >= 1 && c <= MaxCopies; }
    // The flat index of the stored tables, s + c * 21.
    static int flatIndex(int s, int c) { return s + c * MaxSections; }

    // SectionCopyAdded(s, c).
    bool added(int s, int c) const;
    bool setAdded(int s, int c, bool added);

    // SectionCopyCount(s): the highest copy number handed out; 0 when never added.
    int copyCount(int s) const;
    // A count outside 0 ... 300 is clamped into it; false when it had to be.
    bool setCopyCount(int s, int count);

    // Some copy 1 ... max(1, count) of s is added.
    bool anyAdded(int s) const;
    // Some copy 1 ... count of s other than `except` is added.
    bool otherAdded(int s, int except) const;

    // The copies that have a page (controls, grid columns, a tab): every added copy, or copy 1
    // alone when no copy of the section is added.
    QList<int> copiesWithPage(int s) const;
    // The added copies 1 ... max(1, count) of s, lowest first; none for a section out of range.
    QList<int> addedCopies(int s) const;

    // A new document: every flag and count cleared, then copy 1 of every section of the
    // starting set added with count 1. `required` holds one flag per section.
    void resetForNewDocument(const QList<bool>& required);

private:
    std::array<bool, MaxSections*(MaxCopies + 1)> added_{};
    std::array<int, MaxSections> count_{};
};

} // namespace kvx::document

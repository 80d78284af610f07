/*
 * Pins down the bookkeeping of section copies: an added flag for a section and copy, and a copy
 * count per section that limits which flags the list queries consult. The tests write flags and
 * counts separately, then read back what the queries make of the two together.
 */
#include "document/section_copies.h"

#include <gtest/gtest.h>

using kvx::document::SectionCopyTables;

TEST(SectionCopies, IndexesOutsideTheTablesAreNeitherStoredNorRead)
{
    SectionCopyTables t;
    struct Case {
        int s, c;
        bool stored;
    };
    // Sections run from 0 to 20 and copies from 1 to 300; a rejected pair steps outside one of
    // these ranges.
    const Case cases[] = {
        {0, 1, true}, {20, 300, true}, {21, 1, false}, {-1, 1, false}, {0, 0, false}, {0, 301, false}, {0, -5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.setAdded(c.s, c.c, true), c.stored) << c.s << "," << c.c;
        EXPECT_EQ(t.added(c.s, c.c), c.stored) << c.s << "," << c.c;
    }
    // The last slot of 21 sections by 301 copy numbers, as copy 0 has a slot although it is
    // rejected above: 21 * 301 - 1 = 6320.
    EXPECT_EQ(SectionCopyTables::flatIndex(20, 300), 6320);

    EXPECT_TRUE(t.setCopyCount(3, 300));
    EXPECT_EQ(t.copyCount(3), 300);
    EXPECT_FALSE(t.setCopyCount(3, 301)); // a count from a file beyond the limit
    EXPECT_EQ(t.copyCount(3), 300);
    // Too large a count leaves the old one standing, but a negative one, though also answered with
    // false, sets the count to 0.
    EXPECT_FALSE(t.setCopyCount(3, -2));
    EXPECT_EQ(t.copyCount(3), 0);
    EXPECT_FALSE(t.setCopyCount(21, 1));
    EXPECT_EQ(t.copyCount(21), 0);
}

TEST(SectionCopies, NewDocumentHasCopyOneOfTheStartingSet)
{
    SectionCopyTables t;
    t.setAdded(5, 3, true);
    t.setCopyCount(5, 3);
    // Set B: Титульный, Содержание, Исходные and План start every document.
    const QList<bool> required = {true,  true,  true, false, false, false, false,
                                  false, false, true, false, false, false};
    t.resetForNewDocument(required);
    for (int s = 0; s < required.size(); ++s) {
        EXPECT_EQ(t.added(s, 1), required[s]) << s;
        EXPECT_EQ(t.copyCount(s), required[s] ? 1 : 0) << s;
    }
    EXPECT_FALSE(t.added(5, 3));
    EXPECT_EQ(t.copiesWithPage(6), QList<int>{1}); // "Части": one page, copy 1, not added
}

TEST(SectionCopies, CopyNumbersStayWhenACopyIsDeleted)
{
    SectionCopyTables t;
    const int s = 6;
    for (int c = 1; c <= 3; ++c)
        t.setAdded(s, c, true);
    t.setCopyCount(s, 3);
    // Deleting clears the flag alone. Were the count lowered to 2, copy 3 would lie above it and
    // its flag would be ignored.
    t.setAdded(s, 2, false);
    EXPECT_EQ(t.copyCount(s), 3);
    EXPECT_TRUE(t.anyAdded(s));
    EXPECT_TRUE(t.otherAdded(s, 1));
    EXPECT_EQ(t.copiesWithPage(s), (QList<int>{1, 3}));

    t.setAdded(s, 1, false);
    // Copy 3 is the only one left, and it is the one excluded.
    EXPECT_FALSE(t.otherAdded(s, 3));
    t.setAdded(s, 3, false);
    EXPECT_FALSE(t.anyAdded(s));
    EXPECT_EQ(t.copiesWithPage(s), QList<int>{1}); // a section keeps one page
    EXPECT_EQ(t.copyCount(s), 3);

    // Flags above the count are stale and never consulted.
    t.setAdded(s, 7, true);
    EXPECT_FALSE(t.anyAdded(s));
}

TEST(SectionCopies, AddedCopiesAreTheAddedOnesUpToTheCount)
{
    SectionCopyTables t;
    const int s = 6;
    EXPECT_TRUE(t.addedCopies(s).isEmpty()); // where copiesWithPage still gives copy 1
    for (int c : {1, 3})
        t.setAdded(s, c, true);
    t.setAdded(s, 7, true); // above the count: stale
    t.setCopyCount(s, 3);
    EXPECT_EQ(t.addedCopies(s), (QList<int>{1, 3}));
    EXPECT_TRUE(t.addedCopies(-1).isEmpty());
    EXPECT_TRUE(t.addedCopies(SectionCopyTables::MaxSections).isEmpty());
}

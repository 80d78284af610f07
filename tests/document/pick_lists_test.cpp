/*
 * Checks that new items are appended to a combo's list in one go and leave its choice alone. Each
 * case builds a Document, gives the combo two items, attaches an observer just for the call to
 * addPickListItems and then compares items, choice and the codes reported.
 */
#include "document/pick_lists.h"

#include "document_fixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kvx::document;
using Rows = kvx::test::FixtureRows;

namespace {

// What a page sees of the combo: every change it is told of.
struct Page : DocumentObserver {
    // Keeps repeats, so a list of exactly one code proves a single notification.
    QList<int> told;
    void valueChanged(int code) override { told << code; }
};

} // namespace

TEST(PickLists, ACombosItemsComeAtOnceAndItsChoiceStays)
{
    kvx::definitions::DefinitionStore defs;
    kvx::test::loadFixture(defs);
    struct Case {
        const char* name;
        int chosen;
    };
    const Case cases[] = {
        {"nothing chosen: the page is told once of all its items", -1},
        {"an item chosen: it stays chosen", 1},
    };
    for (const Case& c : cases) {
        Document doc(defs);
        doc.buildCopies();
        const ElementHandle combo = doc.Элемент(Rows::Combo);
        // Done before the observer is attached, so these changes do not show up in told.
        combo.setItems({"a", "b"});
        if (c.chosen >= 0)
            combo.setListIndex(c.chosen);
        Page page;
        doc.addObserver(&page);
        // Only the first and last entries name both a section and a combo; the others are skipped.
        // The second "a" is kept as a duplicate.
        addPickListItems(doc,
                         {{Rows::Title, Rows::Combo, "c"},
                          {Rows::Title, Rows::Text, "not a combo"},
                          {-1, Rows::Combo, "no section"},
                          {Rows::Title, -1, "no field"},
                          {Rows::Title, Rows::Combo, "a"}},
                         false, 0);
        // page is destroyed before doc at the end of the loop, so it has to be detached first.
        doc.removeObserver(&page);
        EXPECT_EQ(combo.items(), (QStringList{"a", "b", "c", "a"})) << c.name;
        EXPECT_EQ(combo.listIndex(), c.chosen) << c.name;
        EXPECT_EQ(combo.text(), c.chosen >= 0 ? "b" : "") << c.name;
        if (c.chosen < 0)
            EXPECT_EQ(page.told, QList<int>{Rows::Combo}) << c.name;
        else
            EXPECT_TRUE(page.told.contains(Rows::Combo)) << c.name;
        EXPECT_EQ(doc.Элемент(Rows::Text).text(), "") << c.name;
    }
}

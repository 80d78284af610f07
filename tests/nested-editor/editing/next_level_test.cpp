// What the edit command of a nested window decides without one: the address dialog's modes,
// the prefixed roots of the persons' and organisations' addresses, and the root renamed on
// the parsed fragment.
#include "nested-editor/editing/next_level.h"

#include <gtest/gtest.h>

using namespace kvx::nested_editor::editing;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

TEST(NextLevel, AddressKindsAndModes)
{
    const struct {
        const char* kind;
        bool address;
        int mode;
    } cases[] = {
        {"Адрес05", true, 1}, {"Адрес01", true, 3}, {"АдресБезНеформ05", true, 6},
        {"Адрес", true, 0},   {"АдресЗУ", true, 0}, {"DocumentD", false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isAddressKind(S(c.kind)), c.address) << c.kind;
        EXPECT_EQ(addressModeOfKind(S(c.kind)), c.mode) << c.kind;
    }
    EXPECT_EQ(prefixedLocationRootOf(S("Declarant/GKN1:Organization/Org2:Location")), "Org2:Location");
    EXPECT_EQ(prefixedLocationRootOf(S("Agent/Person2:Location")), "Person2:Location");
    EXPECT_EQ(prefixedLocationRootOf(S("Declarant/GKN1:ForeignOrganization/Foreign1:Location")), "Foreign1:Location");
    EXPECT_EQ(prefixedLocationRootOf(S("Declarant/GKN1:Governance/Gov2:Location")), "Gov2:Location");
    EXPECT_EQ(prefixedLocationRootOf(S("Declarant/Person/Location")), "");
}

TEST(NextLevel, RootsAreRenamedOnTheParsedFragment)
{
    const QStringList prefixed = prefixedLocationRoots();
    const struct {
        const char* xml;
        QStringList from;
        const char* to;
        const char* renamed;
    } cases[] = {
        // An opening tag with attributes gets its end tag renamed alike.
        {"<Address a=\"1\"><Region>65</Region></Address>",
         {S("Address")},
         "Location",
         "<Location a=\"1\"><Region>65</Region></Location>"},
        {"<Address/>", {S("Address")}, "Location", "<Location/>"},
        // The prefixes stay undeclared, as the record holds them.
        {"<Location><adrInp4:Region>65</adrInp4:Region></Location>",
         {S("Location")},
         "Org2:Location",
         "<Org2:Location><adrInp4:Region>65</adrInp4:Region></Org2:Location>"},
        {"<Person2:Location><adrInp4:Region>65</adrInp4:Region></Person2:Location>", prefixed, "Location",
         "<Location><adrInp4:Region>65</adrInp4:Region></Location>"},
        // Only the root: an inner element of that name and a value naming it keep their text.
        {"<Address><Note>&lt;Address&gt;</Note><Address/></Address>",
         {S("Address")},
         "Location",
         "<Location><Note>&lt;Address&gt;</Note><Address/></Location>"},
        // Another root, a text that does not parse, or nothing: as it was.
        {"<Location><Region>65</Region></Location>",
         {S("Address")},
         "Location",
         "<Location><Region>65</Region></Location>"},
        {"<Address><Region>", {S("Address")}, "Location", "<Address><Region>"},
        {"", {S("Address")}, "Location", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RenameFragmentRoot(S(c.xml), c.from, S(c.to)), S(c.renamed)) << c.xml;
}

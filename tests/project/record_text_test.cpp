// The nested records' stored texts read into a Fragment and written back.

#include "project/record_text.h"

#include <gtest/gtest.h>

namespace kvx::project {
namespace {

// The Cyrillic literals are taken as UTF-8 bytes, so decoding them here lets the tests compare
// QString with QString.
QString q(const char* s)
{
    return QString::fromUtf8(s);
}

// One stored text and what must come back. The kind goes to both parseRecord and recordText, while
// name only labels a failure.
struct RoundTrip {
    const char* name;
    const char* kind;
    const char* stored;   // as the parent holds it
    const char* rootRead; // the root as the editor's paths see it
    const char* written;  // stored again
};

class RecordTextRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(RecordTextRoundTrip, ReadsAndStoresAgain)
{
    const RoundTrip& c = GetParam();
    // Reading drops the root's prefix: "GKN1:Agent" is seen as "Agent", so paths need not know how
    // the parent wrote it.
    const Fragment f = Fragment::parseRecord(q(c.stored), q(c.kind));
    // An assertion rather than an expectation, since the root and text of an unusable fragment
    // would tell nothing.
    ASSERT_TRUE(f.usable()) << c.name;
    EXPECT_EQ(f.root().name(), q(c.rootRead)) << c.name;
    // The root's prefix comes back when the element has content, as for "GKN1:Agent", but the
    // self-closing "GKN1:Agent" is stored as plain "Agent". A used Person2 prefix gains its
    // declaration, whereas GKN1, tns, Doc1 and Doc4 are written without one.
    EXPECT_EQ(f.recordText(q(c.kind)), q(c.written)) << c.name;
}

// Tests are named by position, case0 to case9, because GoogleTest accepts no spaces in a parameter
// name and the descriptions have them. A case inserted in the middle therefore renames those after
// it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RecordTextRoundTrip,
    ::testing::Values(
        RoundTrip{"declarant with a grafted passport", "Declarant",
                  "<Declarant><Person><FIO><Surname>Иванов</Surname><First>Иван</First></FIO>"
                  "<DateBirth>1980-01-31</DateBirth><Document><Code_Document>008001001000</Code_Document>"
                  "<Number>123456</Number><Date>2001-02-03</Date><XMLText>Паспорт 123456</XMLText></Document>"
                  "</Person></Declarant>",
                  "Declarant",
                  "<Declarant><Person><FIO><Surname>Иванов</Surname><First>Иван</First></FIO>"
                  "<DateBirth>1980-01-31</DateBirth><Document><Code_Document>008001001000</Code_Document>"
                  "<Number>123456</Number><Date>2001-02-03</Date><XMLText>Паспорт 123456</XMLText></Document>"
                  "</Person></Declarant>"},
        RoundTrip{"position with a plan", "Position",
                  "<Position NumberOnPlan=\"12\"><Plans><Plan Name=\"plan1.jpg\" Scale=\"200\"/></Plans></Position>",
                  "Position",
                  "<Position NumberOnPlan=\"12\"><Plans><Plan Name=\"plan1.jpg\" Scale=\"200\"/></Plans></Position>"},
        RoundTrip{"undeclared prefixes", "Declarant",
                  "<Declarant><GKN1:IncomingDate>2020-05-06</GKN1:IncomingDate><tns:X>1</tns:X></Declarant>",
                  "Declarant",
                  "<Declarant><GKN1:IncomingDate>2020-05-06</GKN1:IncomingDate><tns:X>1</tns:X></Declarant>"},
        RoundTrip{"agent with Person2", "Agent",
                  "<GKN1:Agent><tns:FamilyName>Петров</tns:FamilyName><Person2:Email>p@x.ru</Person2:Email>"
                  "</GKN1:Agent>",
                  "Agent",
                  "<GKN1:Agent xmlns:Person2=\"Person2\"><tns:FamilyName>Петров</tns:FamilyName>"
                  "<Person2:Email>p@x.ru</Person2:Email></GKN1:Agent>"},
        RoundTrip{"agent without Person2", "Agent", "<Agent><tns:FamilyName>Петров</tns:FamilyName></Agent>", "Agent",
                  "<Agent><tns:FamilyName>Петров</tns:FamilyName></Agent>"},
        RoundTrip{"power of attorney", "AttorneyDocument",
                  "<GKN1:AttorneyDocument><Doc4:Number>77</Doc4:Number></GKN1:AttorneyDocument>", "AttorneyDocument",
                  "<GKN1:AttorneyDocument><Doc4:Number>77</Doc4:Number></GKN1:AttorneyDocument>"},
        RoundTrip{"leftover Person2 declaration", "Declarant",
                  "<Declarant xmlns:Person2=\"Person2\"><GKN1:Person><Person2:Document/></GKN1:Person></Declarant>",
                  "Declarant",
                  "<Declarant xmlns:Person2=\"Person2\"><GKN1:Person><Person2:Document/></GKN1:Person></Declarant>"},
        RoundTrip{"self-closing prefixed root", "Agent", "<GKN1:Agent/>", "Agent", "<Agent/>"},
        RoundTrip{"copied text with the eight declarations", "Document",
                  "<Document xmlns:Doc2=\"Doc2\" xmlns:Doc1=\"Doc1\" xmlns:DocI3=\"DocI3\" xmlns:tns=\"tns\" "
                  "xmlns:Doc4=\"Doc4\" xmlns:Qua1=\"Qua1\" xmlns:Not1=\"Not1\" xmlns:GKN1=\"GKN1\">"
                  "<Doc1:Name>Акт</Doc1:Name><GKN1:X/></Document>",
                  "Document", "<Document><Doc1:Name>Акт</Doc1:Name><GKN1:X/></Document>"},
        // Only the root is renamed: an inner "DocumentDate" and a value holding a declaration's
        // text keep theirs.
        RoundTrip{"prefixed document root only", "Document",
                  "<Person2:Document><DocumentDate>2001</DocumentDate><Person2:Name> xmlns:tns=\"tns\" "
                  "Person2:Document</Person2:Name></Person2:Document>",
                  "Document",
                  "<Person2:Document xmlns:Person2=\"Person2\"><DocumentDate>2001</DocumentDate><Person2:Name> "
                  "xmlns:tns=\"tns\" Person2:Document</Person2:Name></Person2:Document>"}),
    [](const ::testing::TestParamInfo<RoundTrip>& i) { return "case" + std::to_string(i.index); });

TEST(RecordText, EnterMarkersBecomeLineBreaks)
{
    // The marker looks like a start tag that is never closed, so a plain XML parser would reject
    // this text. It has to be turned into a line break before the elements are read.
    const Fragment f = Fragment::parseRecord(q("<Document><Name>первая<ENTER>вторая</Name></Document>"), q("Document"));
    ASSERT_TRUE(f.usable());
    EXPECT_EQ(f.root().firstChildElement(q("Name")).text(), q("первая\nвторая"));
    // With true the line break goes back to the marker, so the stored form is the same as the one
    // read.
    EXPECT_EQ(f.text(true), q("<Document><Name>первая<ENTER>вторая</Name></Document>"));
}

// The texts cover a mismatched end tag, text without an element, an undefined entity and an
// external entity. The last one is refused for its document type although its tags match, so a
// file named in a record is not pulled into it.
TEST(RecordText, DamagedOrUnsafeTextsDoNotParse)
{
    for (const char* text :
         {"<Declarant><Person></Declarant>", "не XML", "<Declarant>&bad;</Declarant>",
          "<!DOCTYPE Declarant [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><Declarant>&e;</Declarant>"})
        EXPECT_FALSE(Fragment::parseRecord(q(text), q("Declarant")).usable()) << text;
}

// Works on the raw text, so it must tell start tags from comments, text and attribute values by
// itself.
TEST(RecordText, DeclarationsAreDroppedFromStartTagsOnly)
{
    // The comment, the text and the attribute value keep the declaration's text; a declaration
    // written another way, and those of other prefixes, stay.
    const QString xml = q("<A xmlns:tns=\"tns\" xmlns:Org2=\"Org2\" xmlns:Doc1='Doc1'><!-- xmlns:tns=\"tns\" -->"
                          "<tns:B v=\"a xmlns:tns=&quot;tns&quot;\"> xmlns:tns=\"tns\"</tns:B>"
                          "<C xmlns:GKN1=\"GKN1\"/></A>");
    // The tns declaration goes from the root and the GKN1 one from C, each with the space before
    // it, which leaves C with no gap before its closing slash.
    EXPECT_EQ(withoutShortDeclarations(xml),
              q("<A xmlns:Org2=\"Org2\" xmlns:Doc1='Doc1'><!-- xmlns:tns=\"tns\" -->"
                "<tns:B v=\"a xmlns:tns=&quot;tns&quot;\"> xmlns:tns=\"tns\"</tns:B><C/></A>"));
    // The whole prefix has to match: tnsX merely begins with tns, so its declaration stays.
    EXPECT_EQ(withoutShortDeclarations(q("<A xmlns:tnsX=\"tnsX\"/>")), q("<A xmlns:tnsX=\"tnsX\"/>"));
}

// Covers an element below the root, which is written by storedElementText instead of recordText.
TEST(RecordText, ElementTextOfAGraftedRecordKeepsOtherDeclarations)
{
    const Fragment f = Fragment::parseRecord(
        q("<Declarant><GKN1:Person><Person2:Document><Person2:Number>1</Person2:Number></Person2:Document>"
          "</GKN1:Person></Declarant>"),
        q("Declarant"));
    ASSERT_TRUE(f.usable());
    // Inner elements are found by their prefixed name, since only the root is read without its
    // prefix.
    const QString text = storedElementText(f.root().firstChildElement(q("GKN1:Person")));
    EXPECT_FALSE(text.contains(q("xmlns:GKN1")));
    // Person2 is not among the short declarations that are dropped, so it must stay with the
    // element that uses it.
    EXPECT_TRUE(text.contains(q("xmlns:Person2=\"Person2\"")));
    // Losing the declaration must not cost the tag its prefix.
    EXPECT_TRUE(text.startsWith(q("<GKN1:Person")));
}

} // namespace
} // namespace kvx::project

/*
 * Checks the helpers that write values into template nodes and those that find nodes or build
 * paths to them. Small documents are parsed from literals, and results are compared as serialised
 * text, as plain values or, through n(), as short labels; the attribute n tells elements of equal
 * name apart. Lookups by path count matches from 0 and give a null node or an empty string on a
 * miss, whereas ancestor positions count from 1 and fall back to 1.
 */
#include "support/texts.h"
#include "xmldoc/xml_nodes.h"

#include <gtest/gtest.h>

using kvx::platform::XmlDocument;
using kvx::platform::XmlNode;
using namespace kvx::xmldoc;

namespace {

// Reports bad markup but still returns, as a fatal gtest check needs a function returning void.
XmlDocument parsed(const char* text)
{
    XmlDocument d = XmlDocument::parse(QString::fromUtf8(text));
    EXPECT_FALSE(d.isNull()) << text;
    return d;
}

// Label of a node for comparison: "-" for null, else its attribute n, else its name.
std::string n(const XmlNode& e)
{
    return e.isNull() ? "-" : e.attribute(QStringLiteral("n")).value_or(e.name()).toStdString();
}

} // namespace

// By default "-" removes an attribute, while an empty text or "-" leaves element text alone. With
// the last argument true, "-" is written literally and an empty text clears the element.
TEST(EditNode, TextsAttributesAndTheDashRule)
{
    XmlDocument d = parsed("<a><b x=\"1\">old</b></a>");
    XmlNode b = d.root().firstChildElement();
    EditNode(b, QStringLiteral("-"), false, QStringLiteral("x"));
    EXPECT_FALSE(b.hasAttribute(QStringLiteral("x")));
    EditNode(b, QStringLiteral("-"), false, QStringLiteral("x"), false, true);
    EXPECT_EQ(b.attribute(QStringLiteral("x")), QStringLiteral("-"));
    EditNode(b, QString(), false, QStringLiteral("y")); // absent and empty: nothing to remove
    EditNode(b, QString(), false);
    EditNode(b, QStringLiteral("-"), false);
    EXPECT_EQ(b.text(), QStringLiteral("old"));
    EditNode(b, QString(), false, {}, false, true);
    EXPECT_EQ(d.toString(), QStringLiteral("<a><b x=\"-\"/></a>"));

    struct Case {
        const char* txt;
        const char* written;
    };
    // Element text becomes year-month-day only if it is a real day in dd.mm.yyyy form; 31.02.2020
    // and 31.01.20 stay as typed.
    const Case dates[] = {
        {"31.01.2020", "2020-01-31"}, {"2020-01-31", "2020-01-31"},   {"31.01.20", "31.01.20"},
        {"ab.cd.efgh", "ab.cd.efgh"}, {"31.02.2020", "31.02.2020"}, // no such day
        {"01-02-2003", "01-02-2003"},                               // a document number, not the program's date text
        {"11/02/2019", "11/02/2019"}, {"1.1.2020 г.", "1.1.2020 г."},
    };
    for (const Case& c : dates) {
        EditNode(b, QString::fromUtf8(c.txt), false);
        EXPECT_EQ(b.text(), QString::fromUtf8(c.written)) << c.txt;
        // An attribute takes the date exactly as typed, unlike the element text above.
        EditNode(b, QString::fromUtf8(c.txt), false, QStringLiteral("d"));
        EXPECT_EQ(b.attribute(QStringLiteral("d")), QString::fromUtf8(c.txt)) << c.txt;
    }
}

// With the third argument true a copy of the element takes the value and the passed handle moves
// to the copy, leaving the template untouched. The fifth argument places the copy: true directly
// before the template, false at the end of the parent, here behind z. Writing text replaces the
// copied children, so c is missing from the last t.
TEST(EditNode, ACopyOfTheTemplateTakesTheValue)
{
    XmlDocument d = parsed("<a><t n=\"tpl\"><c/></t><z/></a>");
    const XmlNode tpl = d.root().firstChildElement();
    XmlNode ref = tpl;
    EditNode(ref, QStringLiteral("first"), true, QStringLiteral("v"), true);
    EXPECT_FALSE(ref == tpl);
    XmlNode last = tpl;
    EditNode(last, QStringLiteral("text"), true, {}, false);
    EXPECT_EQ(d.toString(),
              QStringLiteral("<a><t n=\"tpl\" v=\"first\"><c/></t><t n=\"tpl\"><c/></t><z/><t n=\"tpl\">text</t></a>"));

    // Without a parent element no copy can be placed: the element itself changes.
    XmlNode root = d.root();
    EditNode(root, QStringLiteral("r"), true, QStringLiteral("v"));
    EXPECT_EQ(root, d.root());
    EXPECT_EQ(d.root().attribute(QStringLiteral("v")), QStringLiteral("r"));
}

TEST(NodePaths, QualifiedNamesFromTheRootDown)
{
    const XmlDocument d = parsed("<a xmlns:Doc4=\"urn:d\"><b><Doc4:Name x=\"1\">t</Doc4:Name></b></a>");
    const XmlNode name = d.root().firstChildElement().firstChildElement();
    EXPECT_EQ(GetNodePath(d.root()), QStringLiteral("a"));
    EXPECT_EQ(GetNodePath(d.root().firstChildElement()), QStringLiteral("a/b"));
    EXPECT_EQ(GetNodePath(name), QStringLiteral("a/b/Doc4:Name"));
    EXPECT_EQ(GetNodePath(name.children().first()), QStringLiteral("a/b/Doc4:Name/#text"));
    EXPECT_EQ(GetNodePath(XmlNode()), QString());
    // Names beyond ASCII and an undeclared prefix, which stays part of the name.
    const XmlDocument cyrillic = XmlDocument::create();
    XmlNode part = cyrillic.node().appendElement(QStringLiteral("План")).appendElement(QStringLiteral("п:Часть"));
    EXPECT_EQ(GetNodePath(part), QStringLiteral("План/п:Часть"));
}

TEST(NodePaths, FindElementByFullPath)
{
    const XmlDocument d =
        parsed("<a n=\"a\" x=\"0\" xmlns:Doc1=\"urn:d\"><b n=\"1\"/><b n=\"2\" x=\"1\"/><b n=\"3\" x=\"2\"/>"
               "<c><b n=\"deep\"/></c><Doc1:b n=\"prefixed\"/></a>");
    struct Case {
        const char* path;
        qint32 index;
        const char* expected;
    };
    // The index counts matching elements in document order. With a closing @x just the elements
    // that have x are counted, so a/b/@x with index 0 gives the second b.
    const Case cases[] = {
        {"a/b", 0, "1"},
        {"a/b", 1, "2"},
        {"a/b", 2, "3"},
        {"a/b", 3, "-"},
        {"a/b/@x", 0, "2"},
        {"a/b/@x", 1, "3"},
        {"a/b/@x", 2, "-"},
        {"a/@x", 0, "a"},
        {"a", 0, "a"},
        {"a/c/b", 0, "deep"},
        {"c/b", 0, "-"}, // full paths from the root
        {"a/Doc1:b", 0, "prefixed"},
        {"/a/b", 0, "-"},
        {"@x", 0, "-"},
        {"", 0, "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(n(FindElementByPath(d.node(), QString::fromUtf8(c.path), c.index)), c.expected)
            << c.path << " #" << c.index;
    // From inside the tree the paths stay full ones.
    const XmlNode c = d.root().firstChildElement(QStringLiteral("c"));
    // The path is still written from the root, but the search stays within c: a/b exists outside
    // it and is not found.
    EXPECT_EQ(n(FindElementByPath(c, QStringLiteral("a/c/b"), 0)), "deep");
    EXPECT_EQ(n(FindElementByPath(c, QStringLiteral("a/b"), 0)), "-");
    EXPECT_EQ(n(FindElementByPath(XmlNode(), QStringLiteral("a/b"), 0)), "-");
}

TEST(NodePaths, AttributeValuesAndSelectedTexts)
{
    const XmlDocument d = parsed("<Clients x=\"own\"><Organization><Name>ООО</Name><INN>1</INN></Organization>"
                                 "<Document><AppliedFilePDF Name=\"a.pdf\"/></Document>"
                                 "<Document><AppliedFilePDF Name=\"b.pdf\"/></Document></Clients>");
    struct Case {
        const char* path;
        qint32 index;
        const char* expected;
    };
    // The path may start at a child of the node or at the node's own name. Index 1 reaches the
    // AppliedFilePDF in the second Document, so matches are counted across parents.
    const Case cases[] = {
        {"Organization/Name", 0, "ООО"},
        {"Clients/Organization/INN", 0, "1"},
        {"Organization/OGRN", 0, ""},
        {"Document/AppliedFilePDF/@Name", 0, "a.pdf"},
        {"Document/AppliedFilePDF/@Name", 1, "b.pdf"},
        {"Document/AppliedFilePDF/@Kind", 0, ""},
        {"@x", 0, "own"},      // the node's own attribute
        {"Missing/@x", 0, ""}, // not the node's own: nothing was found
        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetAttributeValue(d.root(), QString::fromUtf8(c.path), c.index), QString::fromUtf8(c.expected))
            << c.path;
    EXPECT_EQ(GetAttributeValue(d.node(), QStringLiteral("Organization/Name"), 0), QString::fromUtf8("ООО"));
    EXPECT_EQ(GetAttributeValue(XmlNode(), QStringLiteral("Organization/Name"), 0), QString());

    // Takes an XPath expression and needs an element as the result: attributes, text nodes, misses
    // and a malformed expression give an empty string.
    EXPECT_EQ(GetSelectedNodeText(d.node(), QStringLiteral("//Organization/INN"), 0), QStringLiteral("1"));
    EXPECT_EQ(GetSelectedNodeText(d.node(), QStringLiteral("//Document"), 1), QString()); // an empty element
    EXPECT_EQ(GetSelectedNodeText(d.node(), QStringLiteral("//AppliedFilePDF/@Name"), 0), QString()); // no element
    EXPECT_EQ(GetSelectedNodeText(d.node(), QStringLiteral("//Name/text()"), 0), QString());
    EXPECT_EQ(GetSelectedNodeText(d.node(), QStringLiteral("//Organization/INN"), 1), QString());
    EXPECT_EQ(GetSelectedNodeText(d.node(), QStringLiteral("//["), 0), QString());
}

// The position is counted among siblings of the same name, so c does not count and the b above y
// is number 3. The search includes the node itself; a name not found and a null node give 1.
TEST(NodePaths, AncestorPosition)
{
    const XmlDocument d = parsed("<a><b/><c/><b/><b><x><y/></x></b></a>");
    const XmlNode y = d.root().childElements()[3].firstChildElement().firstChildElement();
    EXPECT_EQ(GetAncestorPosition(QStringLiteral("b"), y), 3);
    EXPECT_EQ(GetAncestorPosition(QStringLiteral("y"), y), 1);
    EXPECT_EQ(GetAncestorPosition(QStringLiteral("a"), y), 1);
    EXPECT_EQ(GetAncestorPosition(QStringLiteral("q"), y), 1);
    EXPECT_EQ(GetAncestorPosition(QStringLiteral("b"), XmlNode()), 1);
}

#include "frame/xml_node_path.h"

#include <gtest/gtest.h>

using kvx::frame::PathMatchCounter;
using kvx::frame::WriteNamespaceDeclarations;
using kvx::frame::XmlNodePathEx;
using kvx::platform::XmlDocument;
using kvx::platform::XmlNode;

namespace {

XmlDocument parsed(const char* text)
{
    XmlDocument d = XmlDocument::parse(QString::fromUtf8(text));
    EXPECT_FALSE(d.isNull()) << text;
    return d;
}

// The "n" attribute names each element of the fixtures; "-" stands for no result.
std::string found(const XmlNode& start, const char* path, qint32 occurrence)
{
    const XmlNode r = XmlNodePathEx(start, QString::fromUtf8(path), occurrence);
    if (r.isNull())
        return "-";
    return r.attribute(QStringLiteral("n")).value_or(r.name()).toStdString();
}

} // namespace

TEST(XmlNodePath, FindsTheNthMatchOfTheLastTwoComponents)
{
    const XmlDocument d = parsed("<KP_OKS n=\"root\"><Realty n=\"r\"><Flat n=\"1\"><Flat n=\"inner\"/></Flat>"
                                 "<Flat n=\"2\" CadastralNumber=\"77:1\"/><Other><Flat n=\"other\"/></Other>"
                                 "<Flat n=\"3\"><CadastralNumber n=\"child\">x</CadastralNumber></Flat></Realty>"
                                 "<x:Flat xmlns:x=\"urn:x\" n=\"prefixed\" CadastralNumber=\"77:2\"/></KP_OKS>");
    struct Case {
        const char* path;
        qint32 occurrence;
        const char* expected;
    };
    const Case cases[] = {
        {"KP_OKS/Realty/Flat", 0, "1"},
        {"KP_OKS/Realty/Flat", 1, "2"}, // the Flat inside the first is not counted
        {"KP_OKS/Realty/Flat", 2, "3"}, // nor is the one under Other
        {"KP_OKS/Realty/Flat", 3, "-"},
        {"Anything/Realty/Flat", 1, "2"}, // only the last two components count
        {"Flat/Flat", 0, "inner"},
        {"Flat/@CadastralNumber", 0, "2"},        // the element carrying the attribute
        {"Flat/@CadastralNumber", 1, "prefixed"}, // a child element of that name is no match
        {"Flat/@CadastralNumber", 2, "-"},
        {"KP_OKS/@CadastralNumber", 0, "-"},
        {"KP_OKS/Flat", 0, "prefixed"}, // local names: any prefix
        {"KP_OKS/@@CadastralNumber", 0, "-"},
        {"KP_OKS/Realty/flat", 0, "-"}, // exact case
        {"KP_OKS", 0, "root"},          // a single component: the parent is the document
        {"Flat", 0, "-"},               // no Flat stands right under the document
        {"Realty/CadastralNumber", 0, "-"},
        {"Flat/CadastralNumber", 0, "child"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(found(d.node(), c.path, c.occurrence), c.expected) << c.path << " #" << c.occurrence;

    // The start node may match itself; an element search leaves the counter at the index.
    const XmlNode second = XmlNodePathEx(d.node(), QStringLiteral("Realty/Flat"), 1);
    EXPECT_EQ(found(second, "Realty/Flat", 0), "2");
    EXPECT_EQ(found(second, "Realty/Flat", 1), "-");
    XmlNodePathEx(d.node(), QStringLiteral("Realty/Flat"), 2);
    EXPECT_EQ(PathMatchCounter, 2);
    EXPECT_EQ(found(XmlNode(), "Realty/Flat", 0), "-");
}

TEST(XmlNodePath, AttributesOfAnElementCountBeforeItsChildren)
{
    const XmlDocument d = parsed("<Realty n=\"r\" Flat=\"a\"><Flat n=\"c\" Flat=\"b\"/></Realty>");
    // Path "Realty/@Flat" matches Realty by its attribute; "Flat/@Flat" matches the child.
    EXPECT_EQ(found(d.node(), "Realty/@Flat", 0), "r");
    EXPECT_EQ(found(d.node(), "Flat/@Flat", 0), "c");
    EXPECT_EQ(found(d.root(), "Realty/Flat", 0), "c");
}

TEST(XmlNodePath, FindsPrefixedElementsByLocalName)
{
    const XmlDocument d = parsed("<Person2:Person xmlns:Person2=\"p\"><Person2:FIO><Person2:Surname>И</Person2:Surname>"
                                 "</Person2:FIO></Person2:Person>");
    EXPECT_EQ(XmlNodePathEx(d.node(), QStringLiteral("Person/FIO/Surname"), 0).text(), QString::fromUtf8("И"));
    EXPECT_TRUE(XmlNodePathEx(d.node(), QStringLiteral("FIO/surname"), 0).isNull());
    EXPECT_TRUE(XmlNodePathEx(d.node(), QStringLiteral("Person2:FIO/Person2:Surname"), 0).isNull());
}

TEST(NamespaceDeclarations, DeclaresEveryUndeclaredPrefixInTheRootStartTag)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        // Table order, the root's own prefix included.
        {"<Person2:P><Doc1:D/></Person2:P>",
         "<Person2:P xmlns:Person2=\"Person2\" xmlns:Doc1=\"Doc1\"><Doc1:D/></Person2:P>"},
        {"<Doc1:A><tns:C/><GKN1:B/></Doc1:A>",
         "<Doc1:A xmlns:GKN1=\"GKN1\" xmlns:tns=\"tns\" xmlns:Doc1=\"Doc1\"><tns:C/><GKN1:B/></Doc1:A>"},
        // Already declared in scope: nothing to do.
        {"<R xmlns:Doc1=\"Doc1\"><Doc1:X/></R>", nullptr},
        {"<Doc1:X xmlns:Doc1=\"Doc1\"><Doc1:Y/></Doc1:X>", nullptr},
        // Declared only after the first use, or only in a sibling's subtree.
        {"<R><Doc1:X/><Doc1:Y xmlns:Doc1=\"Doc1\"/></R>",
         "<R xmlns:Doc1=\"Doc1\"><Doc1:X/><Doc1:Y xmlns:Doc1=\"Doc1\"/></R>"},
        {"<R><A xmlns:Doc1=\"Doc1\"/><Doc1:X/></R>", "<R xmlns:Doc1=\"Doc1\"><A xmlns:Doc1=\"Doc1\"/><Doc1:X/></R>"},
        // After an XML declaration, a comment or a document type; into a self-closing root.
        {"<?xml version=\"1.0\" encoding=\"windows-1251\"?><Doc1:X/>",
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Doc1:X xmlns:Doc1=\"Doc1\"/>"},
        {"<!-- <Org2:Z> a>b --><tns:R />", "<!-- <Org2:Z> a>b --><tns:R  xmlns:tns=\"tns\"/>"},
        {"<!DOCTYPE r [<!ELEMENT r ANY>]><Doc1:r/>", "<!DOCTYPE r [<!ELEMENT r ANY>]><Doc1:r xmlns:Doc1=\"Doc1\"/>"},
        // Never inside an attribute value, whatever it holds.
        {"<R note='a>b:c' v=\"/>\"><Doc1:X/></R>", "<R note='a>b:c' v=\"/>\" xmlns:Doc1=\"Doc1\"><Doc1:X/></R>"},
        // Prefixes outside the table and on attributes; "xml" is declared by the rules.
        {"<R xsi:nil=\"true\" xml:lang=\"ru\"><Foo:Bar Doc1:a=\"1\"/></R>",
         "<R xsi:nil=\"true\" xml:lang=\"ru\" xmlns:Doc1=\"Doc1\" xmlns:xsi=\"xsi\" xmlns:Foo=\"Foo\"><Foo:Bar "
         "Doc1:a=\"1\"/></R>"},
        // Text, CDATA and comments use no prefix.
        {"<R>Doc1:x <![CDATA[<Doc1:Y>]]><!--<Org2:Z>--></R>", nullptr},
        // Nothing to do, or nowhere to put it.
        {"", nullptr},
        {"<R>no colon</R>", nullptr},
        {"Doc1:X without a tag", nullptr},
        {"<Doc1:X", nullptr},
        {"<R a=\"unterminated><Doc1:X/></R>", nullptr},
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.in);
        WriteNamespaceDeclarations(text);
        const QString expected = QString::fromUtf8(c.out ? c.out : c.in);
        EXPECT_EQ(text, expected) << c.in;
        if (c.out) {
            EXPECT_FALSE(XmlDocument::parse(text).isNull()) << text.toStdString();
            QString again = text;
            WriteNamespaceDeclarations(again);
            EXPECT_EQ(again, text) << "a second pass changes nothing";
        }
    }
}

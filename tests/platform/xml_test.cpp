/*
 * Exercises the XML layer: parsing from text and bytes, reading, editing, serialising, XPath,
 * schema validation and tree walks. A typical test parses a short literal, takes XmlNode handles
 * from the document, reads or edits through them, and compares exact output from toString() or
 * toBytes(). Handles refer into the document's tree, so an edit made through one shows in the
 * document's output. Refused input comes back as a null document, node or schema, or as an empty
 * result, with the reasons in an error list where the call takes one. Tests that need files write
 * them into a fresh folder.
 */
#include "platform/text_codec.h"
#include "platform/xml.h"
#include "support/test_env.h"
#include "support/texts.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using kvx::platform::TextCodec;
using kvx::platform::XmlDocument;
using kvx::platform::XmlError;
using kvx::platform::XmlNode;
using kvx::platform::XmlSchema;

namespace {

// Parses text that is expected to be well formed. It returns a value, so it can only use EXPECT:
// on a failed parse it records the first error and hands back the null document, and the calling
// test goes on with it.
XmlDocument parsed(const char* text)
{
    QList<XmlError> errors;
    XmlDocument d = XmlDocument::parse(S(text), &errors);
    EXPECT_FALSE(d.isNull()) << text << ": " << (errors.isEmpty() ? "" : errors.first().message.toStdString());
    return d;
}

// Returns the full path so that a call can stand directly as an argument. The file is closed when
// `f` goes out of scope, so its bytes can be read by the time the caller has the path.
QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder + u'/' + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace

TEST(Xml, RefusesWhatDoesNotParseAndSaysWhere)
{
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"", "empty"},
        {"<a>", "unclosed"},
        {"<a></b>", "mismatched"},
        {"<a/><b/>", "two roots"},
        {"<Doc1:a/>", "undeclared element prefix"},
        {"<a Doc1:x=\"1\"/>", "undeclared attribute prefix"},
        {"<a>&nbsp;</a>", "undeclared entity"},
        {"<a>\x01</a>", "control character"},
        {"text only", "no element"},
    };
    // A null document and a reason go together: a refusal without any error would leave the user
    // with nothing to read.
    for (const Case& c : cases) {
        QList<XmlError> errors;
        EXPECT_TRUE(XmlDocument::parse(S(c.text), &errors).isNull()) << c.why;
        EXPECT_FALSE(errors.isEmpty()) << c.why;
    }
    QList<XmlError> errors;
    EXPECT_TRUE(XmlDocument::parse(S("<a>\n<b>\n</a>"), &errors).isNull());
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_EQ(errors.first().line, 3);
    EXPECT_TRUE(errors.first().message.contains(u"mismatch")) << errors.first().message.toStdString();
}

// Each refusal in the user's words, whatever libxml2 says in English.
TEST(Xml, ARefusalSaysWhyInRussian)
{
    // Whole sentences are compared, line number included. The refusal of entity declarations is
    // the one case here without a line, and two entities that refer to each other are reported as
    // a cycle instead. The deep case nests 300 <b> in <a>, 301 levels, which is past libxml2's
    // default depth limit of 256.
    const struct {
        QByteArray text;
        const char* why;
    } cases[] = {
        {"", "строка 1: файл пуст или не содержит XML"},
        {"text only", "строка 1: файл пуст или не содержит XML"},
        {"<a>\n<b>\n</a>", "строка 3: закрывающий тег не соответствует открытому"},
        {"<a/><b/>", "строка 1: после корневого элемента есть лишние данные"},
        {"<!DOCTYPE a [<!ENTITY x \"inner\">]><a>&x;</a>", "объявления сущностей не допускаются"},
        {"<!DOCTYPE a [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]><a>&a;</a>",
         "строка 1: обнаружена циклическая ссылка на сущность"},
        {"<a>" + QByteArray("<b>").repeated(300) + QByteArray("</b>").repeated(300) + "</a>",
         "строка 1: превышен допустимый размер текста или глубина вложенности элементов"},
        {"<Doc1:a/>", "строка 1: использован необъявленный префикс пространства имен"},
    };
    for (const auto& c : cases) {
        QList<XmlError> errors;
        EXPECT_TRUE(XmlDocument::parseBytes(c.text, &errors).isNull()) << c.why;
        ASSERT_FALSE(errors.isEmpty()) << c.why;
        EXPECT_EQ(kvx::platform::xmlParseErrorText(errors.first()), QString::fromUtf8(c.why))
            << errors.first().code << " " << errors.first().message.toStdString();
    }
}

TEST(Xml, NeverExpandsEntitiesNorLoadsDtds)
{
    const QString folder = kvx::test::freshFolder();
    const QString secret = writeFile(folder, QStringLiteral("secret.txt"), "SECRET");
    // Were this file read, <a> would gain the attribute `added`. Its absence below is what shows
    // that the DTD was left alone.
    const QString dtd =
        writeFile(folder, QStringLiteral("ext.dtd"), "<!ATTLIST a added CDATA \"from-dtd\"><!ENTITY e \"SECRET\">");
    // Points to a file that exists, so the refusals below cannot be put down to a missing target.
    const QString fileUrl = QStringLiteral("file://") + secret;
    // Entity declarations of any kind are refused outright.
    const QString refused[] = {
        QStringLiteral("<!DOCTYPE a [<!ENTITY x SYSTEM \"%1\">]><a>&x;</a>").arg(fileUrl),
        QStringLiteral("<!DOCTYPE a [<!ENTITY x \"inner\">]><a>&x;</a>"),
        QStringLiteral("<!DOCTYPE a [<!ENTITY % p SYSTEM \"%1\"> %p;]><a/>").arg(fileUrl),
        QStringLiteral(
            "<!DOCTYPE a [<!ENTITY a0 \"ha\"><!ENTITY a1 \"&a0;&a0;&a0;&a0;&a0;&a0;&a0;&a0;\">"
            "<!ENTITY a2 \"&a1;&a1;&a1;&a1;&a1;&a1;&a1;&a1;\"><!ENTITY a3 \"&a2;&a2;&a2;&a2;&a2;&a2;&a2;&a2;\">"
            "<!ENTITY a4 \"&a3;&a3;&a3;&a3;&a3;&a3;&a3;&a3;\">]><a>&a4;&a4;&a4;</a>"),
    };
    // The last text grows eightfold with each entity: a0 is "ha", a1 holds 8 copies, a2 64, a3 512
    // and a4 4096, that is 8192 characters, and the document asks for a4 three times. It must be
    // turned away at the declarations, as the small ones are.
    for (const QString& text : refused) {
        QList<XmlError> errors;
        EXPECT_TRUE(XmlDocument::parse(text, &errors).isNull()) << text.toStdString();
        EXPECT_FALSE(errors.isEmpty());
    }
    // An external DTD is not read: no default attribute, and the document itself parses.
    XmlDocument d = XmlDocument::parse(QStringLiteral("<!DOCTYPE a SYSTEM \"%1\"><a>x</a>").arg(dtd));
    ASSERT_FALSE(d.isNull());
    EXPECT_FALSE(d.root().hasAttribute(QStringLiteral("added")));
    EXPECT_FALSE(d.toString().contains(u"SECRET"));
    // No network either: a remote DTD neither loads nor blocks the parse.
    EXPECT_FALSE(XmlDocument::parse(S("<!DOCTYPE a SYSTEM \"http://192.0.2.1/x.dtd\"><a/>")).isNull());
}

TEST(Xml, DropsWhitespaceOnlyTextSoChildPositionsCountElements)
{
    // Covers blanks in each place they can occur: between elements, alone in an element, in mixed
    // content, under xml:space and in CDATA.
    XmlDocument d = parsed("<r>\n  <a> </a>\n  <!-- c -->\n  <b> x <i>y</i>\t</b>\n"
                           "  <p xml:space=\"preserve\"> <q/> </p><c><![CDATA[  ]]></c>\r\n</r>");
    const QList<XmlNode> kids = d.root().children();
    // The five are a, the comment, b, p and c. The line breaks and indents between them leave no
    // nodes, so a position in this list does not shift with the layout.
    ASSERT_EQ(kids.size(), 5);
    EXPECT_EQ(kids[0].name(), QStringLiteral("a"));
    EXPECT_FALSE(kids[0].hasChildNodes());
    EXPECT_EQ(kids[1].name(), QStringLiteral("#comment"));
    EXPECT_EQ(kids[2].text(), QStringLiteral(" x y")); // mixed content keeps its blanks
    // The blank before <q/>, the element itself and the blank after it.
    EXPECT_EQ(kids[3].children().size(), 3);           // preserved
    EXPECT_EQ(kids[4].text(), QStringLiteral("  "));   // CDATA is content, not layout
    EXPECT_EQ(d.root().childElements().size(), 4);
    // By number, without the list: the comment is no element and has none.
    EXPECT_EQ(d.root().childElementAt(1).name(), QStringLiteral("b"));
    // Element numbers skip the comment: b is third among the children but element 1.
    // elementIndex() and childElementAt() are each other's inverse.
    EXPECT_EQ(d.root().childElementAt(1).elementIndex(), 1);
    EXPECT_EQ(d.root().childElementAt(3).elementIndex(), 3);
    // An index past the end or below zero gives a null node, so callers may probe without checking
    // the count first.
    EXPECT_TRUE(d.root().childElementAt(4).isNull());
    EXPECT_TRUE(d.root().childElementAt(-1).isNull());
    EXPECT_EQ(kids[1].elementIndex(), -1);
    // The root counts as element 0 of the document node.
    EXPECT_EQ(d.root().elementIndex(), 0);
}

TEST(Xml, NamesPrefixesNamespacesAndAttributesInDocumentOrder)
{
    XmlDocument d = parsed("<Doc4:Root xmlns:Doc4=\"urn:d\" xmlns=\"urn:default\" z=\"1\" Doc4:a=\"2\" m=\"3\">"
                           "<Child/>text</Doc4:Root>");
    const XmlNode r = d.root();
    EXPECT_EQ(r.name(), QStringLiteral("Doc4:Root"));
    EXPECT_EQ(r.localName(), QStringLiteral("Root"));
    EXPECT_EQ(r.prefix(), QStringLiteral("Doc4"));
    EXPECT_EQ(r.namespaceUri(), QStringLiteral("urn:d"));
    // hasName answers as name() == does, for names of every kind.
    const XmlDocument cyrillic = parsed("<Адрес><Улица/></Адрес>");
    // The false cases are near misses: a name without its prefix, one character short, one
    // character long, the colon left out, and the empty name. A comparison that stopped at the
    // shorter length would accept some of them.
    const struct {
        XmlNode node;
        const char* name;
        bool is;
    } names[] = {
        {r, "Doc4:Root", true},
        {r, "Root", false},
        {r, "Doc4:Roo", false},
        {r, "Doc4:Root2", false},
        {r, "Doc4Root", false},
        {r.firstChildElement(), "Child", true},
        {r.firstChildElement(), "", false},
        {cyrillic.root(), "Адрес", true},
        {cyrillic.root(), "Адре", false},
        {cyrillic.root().firstChildElement(), "Улица", true},
        {r.children().value(1), "#text", true},
    };
    for (const auto& c : names)
        EXPECT_EQ(c.node.hasName(S(c.name)), c.is) << c.name;
    EXPECT_EQ(r.attribute(QStringLiteral("Doc4:a")), QStringLiteral("2"));
    EXPECT_FALSE(r.hasAttribute(QStringLiteral("a")));
    // The list keeps the order of the source, z, Doc4:a, m, and is not sorted by name or prefix.
    const auto attrs = r.attributes();
    ASSERT_EQ(attrs.size(), 3); // the declarations are no attributes
    EXPECT_EQ(attrs[0].name, QStringLiteral("z"));
    EXPECT_EQ(attrs[1].name, QStringLiteral("Doc4:a"));
    EXPECT_EQ(attrs[1].localName, QStringLiteral("a"));
    EXPECT_EQ(attrs[1].namespaceUri, QStringLiteral("urn:d"));
    EXPECT_EQ(attrs[2].value, QStringLiteral("3"));
    EXPECT_EQ(r.attribute(QStringLiteral("Doc4:a")), QStringLiteral("2"));
    EXPECT_FALSE(r.attribute(QStringLiteral("a")).has_value()); // qualified names are exact
    // This lookup disregards the prefix and so finds Doc4:a, where the exact lookup above finds
    // nothing.
    EXPECT_EQ(r.attributeByLocalName(QStringLiteral("a")), QStringLiteral("2"));
    // A name that begins another, Cyrillic names, references and an empty value.
    const XmlNode e = parsed("<e NumGeopoint=\"7\" Имя=\"&lt;ы&#x44b;&gt;\" Num=\"\"/>").root();
    // NumGeopoint stands before Num in the source, so matching on the beginning of a name would
    // give "7" here. An attribute that is present but empty gives an empty string; nullopt is kept
    // for one that is not there, such as NumGeo.
    EXPECT_EQ(e.attributeByLocalName(QStringLiteral("Num")), QString());
    EXPECT_TRUE(e.attributeByLocalName(QStringLiteral("Num")).has_value());
    // References are resolved in the value: &lt; and &gt; give the brackets and &#x44b; is the
    // second ы.
    EXPECT_EQ(e.attributeByLocalName(QStringLiteral("Имя")), QStringLiteral("<ыы>"));
    EXPECT_EQ(e.attributeByLocalName(QStringLiteral("NumGeopoint")), QStringLiteral("7"));
    EXPECT_FALSE(e.attributeByLocalName(QStringLiteral("NumGeo")).has_value());
    EXPECT_FALSE(e.attributeByLocalName(QStringLiteral("Им")).has_value());

    const XmlNode child = r.firstChildElement();
    EXPECT_EQ(child.name(), QStringLiteral("Child"));
    // An element without a prefix takes the default namespace declared on the root.
    EXPECT_EQ(child.namespaceUri(), QStringLiteral("urn:default"));
    EXPECT_EQ(child.parent(), r);
    // Above the root there is still the document node, so climbing by parent() passes through
    // #document.
    EXPECT_EQ(r.parent(), d.node());
    EXPECT_TRUE(d.node().isDocument());
    EXPECT_EQ(d.node().name(), QStringLiteral("#document"));
    EXPECT_EQ(r.children()[1].name(), QStringLiteral("#text"));
    // A text node has the made-up name #text but no local name.
    EXPECT_EQ(r.children()[1].localName(), QString());
}

TEST(Xml, TextIsEscapedAndCyrillicStaysReadable)
{
    // Builds a document from nothing: the root is made by appending an element to the document
    // node.
    XmlDocument d = XmlDocument::create();
    XmlNode root = d.node().appendElement(QStringLiteral("Адрес"));
    ASSERT_FALSE(root.isNull());
    root.setAttribute(QStringLiteral("Name"), S("ООО \"Рога & Копыта\" <1>"));
    // The carriage return has to be written as &#13;. A raw one would be turned into a plain line
    // feed by the next parser, and the text read back below would no longer equal the original.
    XmlNode street = root.appendElement(QStringLiteral("Street"), S("a < b && c > d\r\n"));
    root.appendElement(QStringLiteral("Empty"));
    // XML 1.0 allows neither character, not even as a reference, so they are dropped and "xyz"
    // remains.
    root.appendElement(QStringLiteral("Bad"), S("x\x0By\x01z")); // a Word vertical tab and a control

    const QString xml = d.toString();
    EXPECT_EQ(
        xml, S("<Адрес Name=\"ООО &quot;Рога &amp; Копыта&quot; &lt;1&gt;\"><Street>a &lt; b &amp;&amp; c &gt; d&#13;\n"
               "</Street><Empty/><Bad>xyz</Bad></Адрес>"));
    // The UTF-8 bytes escape as the text does (which goes through libxml2's converter).
    const QByteArray declaration("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    // toBytes() adds the declaration and a closing line feed, which toString() leaves out by
    // default.
    EXPECT_EQ(d.toBytes(), declaration + xml.toUtf8() + '\n');
    XmlDocument back = XmlDocument::parse(xml);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.root().attribute(QStringLiteral("Name")), S("ООО \"Рога & Копыта\" <1>"));
    EXPECT_EQ(back.root().firstChildElement().text(), street.text());

    // Empty text removes the content altogether and leaves no empty text node, so the element is
    // written in its short form.
    street.setText(QString());
    EXPECT_FALSE(street.hasChildNodes());
    EXPECT_EQ(street.toString(), QStringLiteral("<Street/>"));
    // No second root, no invalid names.
    EXPECT_TRUE(d.node().appendElement(QStringLiteral("Other")).isNull());
    EXPECT_TRUE(root.appendElement(QStringLiteral("1bad")).isNull());
    EXPECT_TRUE(root.appendElement(QStringLiteral("a b")).isNull());
}

TEST(Xml, EditsKeepOrderAndRenameKeepsEverything)
{
    XmlDocument d = parsed("<Document xmlns:Doc1=\"urn:doc1\"><Name>n</Name>"
                           "<AppliedFilePDF Name=\"a.pdf\" Kind=\"01\"><Doc1:Extra>e</Doc1:Extra>t</AppliedFilePDF>"
                           "<Tail/></Document>");
    // Renaming happens in place: attributes, children and the position between Name and Tail are
    // kept, and the handle goes on referring to the same element.
    XmlNode applied = d.root().firstChildElement(QStringLiteral("AppliedFilePDF"));
    applied.rename(QStringLiteral("AppliedFile"));
    EXPECT_EQ(d.toString(), S("<Document xmlns:Doc1=\"urn:doc1\"><Name>n</Name>"
                              "<AppliedFile Name=\"a.pdf\" Kind=\"01\"><Doc1:Extra>e</Doc1:Extra>t</AppliedFile>"
                              "<Tail/></Document>"));
    applied.rename(QStringLiteral("Doc1:Applied"));
    // A new name with a prefix is resolved against the declarations in scope, here the one on
    // Document.
    EXPECT_EQ(applied.namespaceUri(), QStringLiteral("urn:doc1"));

    XmlNode tail = d.root().firstChildElement(QStringLiteral("Tail"));
    XmlNode before = tail.insertElementBefore(QStringLiteral("Doc1:New"), QStringLiteral("v"));
    EXPECT_EQ(before.namespaceUri(), QStringLiteral("urn:doc1"));
    // A prefix that nothing in scope declares is not refused. The name is kept as written, prefix
    // included, and the namespace stays empty.
    XmlNode undeclared = tail.appendElement(QStringLiteral("adrInp4:Region"), QStringLiteral("65"));
    EXPECT_EQ(undeclared.name(), QStringLiteral("adrInp4:Region"));
    EXPECT_EQ(undeclared.localName(), QStringLiteral("Region"));
    EXPECT_EQ(undeclared.prefix(), QStringLiteral("adrInp4"));
    EXPECT_EQ(undeclared.namespaceUri(), QString());

    XmlNode name = d.root().firstChildElement(QStringLiteral("Name"));
    // One copy is placed directly before Name, the other at the end of the root. Both are
    // independent of their sources, which are changed or removed further down.
    XmlNode copyFirst = name.insertCopyBefore(applied);
    XmlNode copyLast = d.root().appendCopy(name);
    // Doc1 is declared on Document, so the copy needs a declaration of its own when it is written
    // alone.
    EXPECT_EQ(copyFirst.toString(), S("<Doc1:Applied xmlns:Doc1=\"urn:doc1\" Name=\"a.pdf\" Kind=\"01\">"
                                      "<Doc1:Extra>e</Doc1:Extra>t</Doc1:Applied>"));
    EXPECT_EQ(copyLast.text(), QStringLiteral("n"));
    name.remove();
    // remove() clears the handle it was called on.
    EXPECT_TRUE(name.isNull());
    applied.removeAttribute(QStringLiteral("Kind"));
    QStringList order;
    for (const XmlNode& c : d.root().childElements())
        order << c.name();
    // Before the removal the order was copy of Applied, Name, Applied, New, Tail, copy of Name.
    // Taking out the first Name leaves these five.
    EXPECT_EQ(order, (QStringList{"Doc1:Applied", "Doc1:Applied", "Doc1:New", "Tail", "Name"}));
    // Element 1 is the original, left with Name after losing Kind. The copy before it was taken
    // earlier, so that removal does not concern it.
    EXPECT_EQ(d.root().childElements()[1].attributes().size(), 1);
}

// A writer may still hold a handle to what another step removed (an emptied address, a text
// that replaced elements): the handle stays safe, and what it writes reaches nothing of the
// document. Under a memory checker this read freed memory before.
TEST(Xml, HandlesToRemovedNodesStaySafe)
{
    XmlDocument d = parsed("<r><Address><Other>o</Other><Note>n</Note></Address><Tail a=\"1\"/></r>");
    XmlNode address = d.root().firstChildElement(QStringLiteral("Address"));
    XmlNode other = address.firstChildElement(QStringLiteral("Other"));
    // A second handle to the same element. remove() clears `address` but not this one, which can
    // still be read and written.
    XmlNode kept = address;
    address.remove();
    EXPECT_EQ(kept.name(), QStringLiteral("Address"));
    // This handle lies inside the removed part, not at its top, and must stay readable as well.
    EXPECT_EQ(other.text(), QStringLiteral("o"));
    // Writing to a removed element works, but the result stays outside the document: no Late
    // appears in the output below.
    kept.appendElement(QStringLiteral("Late"), QStringLiteral("x"));
    other.remove();
    EXPECT_EQ(d.toString(), S("<r><Tail a=\"1\"/></r>"));

    XmlNode tail = d.root().firstChildElement(QStringLiteral("Tail"));
    XmlNode inner = tail.appendElement(QStringLiteral("In"), QStringLiteral("i"));
    // Setting text throws out the children, so `inner` becomes a handle to a removed element
    // without remove() ever being called on it.
    tail.setText(QStringLiteral("t"));
    EXPECT_EQ(inner.name(), QStringLiteral("In"));
    // The same rule for an attribute, reached through XPath: its value can still be read after the
    // attribute is removed.
    const QList<XmlNode> attributes = d.select(QStringLiteral("/r/Tail/@a"));
    ASSERT_EQ(attributes.size(), 1);
    tail.removeAttribute(QStringLiteral("a"));
    EXPECT_EQ(attributes.first().text(), QStringLiteral("1"));
    EXPECT_EQ(d.toString(), S("<r><Tail>t</Tail></r>"));
}

TEST(Xml, AMovedFragmentLandsAsItsCopyWould)
{
    // Compares two ways of putting a fragment into a document. The namespaces of fragment and
    // target differ, so the declarations have to come along, including urn:b, which is used below
    // the fragment's top element.
    const QString target = S("<r:Doc xmlns:r=\"urn:r\"><r:P>x</r:P></r:Doc>");
    const QString fragment = S("<a:Span xmlns:a=\"urn:a\" xmlns:b=\"urn:b\"><b:Line b:w=\"1&amp;2\"/>"
                               "<a:T>\u0442\u0435\u043a\u0441\u0442</a:T></a:Span>");
    XmlDocument copied = XmlDocument::parse(target);
    XmlDocument moved = XmlDocument::parse(target);
    const XmlDocument a = XmlDocument::parse(fragment);
    // The source of the move cannot be const, as appendMoved() takes the element out of it;
    // appendCopy() leaves its source `a` as it was.
    XmlDocument b = XmlDocument::parse(fragment);
    copied.root().firstChildElement().appendCopy(a.root());
    XmlNode source = b.root();
    const XmlNode landed = moved.root().firstChildElement().appendMoved(source);
    // The source handle is cleared by the move. Work goes on with the handle that is returned.
    EXPECT_TRUE(source.isNull());
    EXPECT_EQ(landed.namespaceUri(), QStringLiteral("urn:a"));
    // The copy serves as the expected value: the two targets began alike, so any difference in
    // their text would come from the move.
    EXPECT_EQ(moved.toString(true, S("UTF-8")), copied.toString(true, S("UTF-8")));
    b = XmlDocument(); // the fragment's own document is gone; what moved stays whole
    EXPECT_EQ(landed.childElements()[1].text(), S("\u0442\u0435\u043a\u0441\u0442"));
}

TEST(Xml, ANestedElementSerialisesWithTheNamespacesItNeeds)
{
    XmlDocument d = parsed("<tns:R xmlns:tns=\"urn:t\" xmlns:Doc1=\"urn:d\"><tns:A Doc1:x=\"1\"><B/></tns:A></tns:R>");
    // Both prefixes used here, tns and Doc1, are declared on the parent R and not on A itself.
    const XmlNode a = d.root().firstChildElement();
    const QString text = a.toString();
    // The declarations are added to the output, which makes the fragment a document that parses
    // alone, as the next check shows.
    EXPECT_EQ(text, S("<tns:A xmlns:tns=\"urn:t\" xmlns:Doc1=\"urn:d\" Doc1:x=\"1\"><B/></tns:A>"));
    EXPECT_FALSE(XmlDocument::parse(text).isNull());
    // The document itself is untouched by that.
    EXPECT_EQ(d.toString(),
              S("<tns:R xmlns:tns=\"urn:t\" xmlns:Doc1=\"urn:d\"><tns:A Doc1:x=\"1\"><B/></tns:A></tns:R>"));
}

TEST(Xml, DeclarationsAndEncodings)
{
    // The literal is already text when it is parsed, so the windows-1251 it declares must not
    // cause it to be decoded again.
    XmlDocument d = parsed("<?xml version=\"1.0\" encoding=\"windows-1251\"?><!--c--><a v=\"Ёж\">Щука √</a>");
    EXPECT_EQ(d.toString(), S("<!--c--><a v=\"Ёж\">Щука √</a>"));
    // Asking for a declaration with an encoding only writes its name. The result is still text, so
    // √ stays as it is even though windows-1251 lacks it.
    EXPECT_EQ(d.toString(true, QStringLiteral("windows-1251")),
              S("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<!--c--><a v=\"Ёж\">Щука √</a>"));

    const QByteArray bytes = d.toBytes(QStringLiteral("windows-1251"));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
    const QString asText = TextCodec::decode(bytes);
    // In bytes the character has to be written as a reference: √ is U+221A, which is 8730 in
    // decimal. Parsing the bytes restores it, as the next checks show.
    EXPECT_TRUE(asText.contains(S("<a v=\"Ёж\">Щука &#8730;</a>"))) << asText.toStdString(); // no √ in the code page
    XmlDocument back = XmlDocument::parseBytes(bytes);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.root().text(), S("Щука √"));
    EXPECT_EQ(back.root().attribute(QStringLiteral("v")), S("Ёж"));

    const QByteArray utf8 = d.toBytes();
    EXPECT_TRUE(utf8.contains(S("Щука √").toUtf8()));
    // The byte form puts a line feed after the comment that precedes the root; toString() above
    // writes none there.
    EXPECT_EQ(utf8, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--c-->\n")
                        + S("<a v=\"Ёж\">Щука √</a>\n").toUtf8());
    // The encoding's name is written as the caller spelled it, in lower case here.
    EXPECT_TRUE(d.toBytes(QStringLiteral("utf-8")).startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!--c-->"));
    // The document's own encoding is still its own afterwards.
    EXPECT_EQ(d.toBytes(QStringLiteral("windows-1251")), bytes);
    // An unknown encoding gives no bytes at all, rather than falling back to another one.
    EXPECT_TRUE(d.toBytes(QStringLiteral("no-such-encoding")).isEmpty());
    // Bytes depend on their declared encoding, so an unknown name is fatal here, while the same
    // name in a text is ignored below. The root of a null document is a node that tests false.
    EXPECT_FALSE(XmlDocument::parseBytes(QByteArray("<?xml version=\"1.0\" encoding=\"no-such\"?><a/>")).root());

    // A text is its characters whatever it declares or begins with; a NUL is no character of it.
    for (const char* text : {"\xEF\xBB\xBF<a>Ёж</a>", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>Ёж</a>",
                             "<?xml version=\"1.0\" encoding=\"no-such\"?><a>Ёж</a>"})
        EXPECT_EQ(parsed(text).root().text(), S("Ёж")) << text;
    // The NUL is put in as a QChar because a C string literal would end at it. The document must
    // be refused, not cut off at that point.
    EXPECT_TRUE(XmlDocument::parse(S("<a>Ёж") + QChar(0) + S("</a>")).isNull());
    EXPECT_TRUE(XmlDocument::parse(QString(QChar(u'<')) + QChar(0) + S("?xml version=\"1.0\"?><a/>")).isNull());
}

// The indented layout puts elements of element-only content on lines of their own; text,
// mixed content and values stay as they were, so the document reads back the same.
TEST(Xml, IndentedLayoutKeepsEveryValue)
{
    // Holds content that indenting could spoil: a value with blanks at both ends, an attribute
    // with two blanks, an empty element and text mixed with an element.
    XmlDocument d = parsed("<TP xmlns:Doc1=\"urn:d\"><Object Name=\"a  b\"><Doc1:Code> 01 </Doc1:Code><Empty/>"
                           "<Mixed>x<b>y</b> z</Mixed></Object><Doc2 xmlns=\"urn:x\"/></TP>");
    const QByteArray bytes = d.toBytes(QStringLiteral("UTF-8"), XmlDocument::Layout::Indented);
    // Two blanks are added per level. Code and Mixed contain text, so they stay on one line, b
    // included.
    EXPECT_EQ(bytes, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<TP xmlns:Doc1=\"urn:d\">\n"
                                "  <Object Name=\"a  b\">\n"
                                "    <Doc1:Code> 01 </Doc1:Code>\n"
                                "    <Empty/>\n"
                                "    <Mixed>x<b>y</b> z</Mixed>\n"
                                "  </Object>\n"
                                "  <Doc2 xmlns=\"urn:x\"/>\n"
                                "</TP>\n"));
    // The added line breaks and indents are whitespace-only text, which parsing drops, so the
    // reread document gives the same compact output.
    EXPECT_EQ(XmlDocument::parseBytes(bytes).toString(), d.toString());
    // Default and prefixed declarations are both listed, also those made below the root.
    EXPECT_EQ(d.declaredNamespaces(), (QStringList{QStringLiteral("urn:d"), QStringLiteral("urn:x")}));
}

TEST(Xml, XPathWithRegisteredNamespaces)
{
    XmlDocument d = parsed("<TP xmlns=\"urn:tp\" xmlns:Doc1=\"urn:d\"><Doc1:Document Kind=\"a\"/>"
                           "<Doc1:Document Kind=\"b\"/><Plain/></TP>");
    // The query's prefixes are its own: t and d stand for the namespace addresses and need not
    // match the document, which uses Doc1 and no prefix at all.
    const kvx::platform::XmlNamespaces ns{{QStringLiteral("t"), QStringLiteral("urn:tp")},
                                          {QStringLiteral("d"), QStringLiteral("urn:d")}};
    EXPECT_EQ(d.select(QStringLiteral("//d:Document"), ns).size(), 2);
    // In XPath 1.0 a name without a prefix means no namespace, so Plain in urn:tp can be found
    // only through a registered prefix, as on the next line.
    EXPECT_EQ(d.select(QStringLiteral("//Plain")).size(), 0); // in the default namespace
    EXPECT_EQ(d.select(QStringLiteral("//t:Plain"), ns).size(), 1);
    // The path is relative to the root element. [2] counts from one and picks the second Document,
    // whose Kind is "b".
    const XmlNode kind = d.root().selectFirst(QStringLiteral("d:Document[2]/@Kind"), ns);
    EXPECT_EQ(kind.kind(), XmlNode::Kind::Attribute);
    EXPECT_EQ(kind.text(), QStringLiteral("b"));
    // An attribute handle does not lead back to its element, so code that needs the element has to
    // select that instead.
    EXPECT_TRUE(kind.parent().isNull());
    EXPECT_TRUE(d.select(QStringLiteral("//d:Document")).isEmpty()); // unregistered prefix
    // A malformed expression, one that yields a number and one that yields namespace nodes all end
    // in an empty list. Callers cannot tell these from a query without matches.
    EXPECT_TRUE(d.select(QStringLiteral("//[")).isEmpty());
    EXPECT_TRUE(d.select(QStringLiteral("count(//*)")).isEmpty());
    EXPECT_TRUE(d.select(QStringLiteral("//namespace::*")).isEmpty());
}

TEST(Xml, ValidatesAgainstAPublishedSchema)
{
    KVX_REQUIRE_REFERENCE();
    const QString tpPath = kvx::test::referenceDir() + QStringLiteral("/schemas/TP_v06/TP_v06.xsd");
    QList<XmlError> errors;
    const XmlSchema tp = XmlSchema::load(tpPath, &errors);
    ASSERT_FALSE(tp.isNull()) << (errors.isEmpty() ? "" : errors.first().message.toStdString());
    // The bare element lacks content the schema demands, and the first message names what is
    // missing. The parsed document keeps its line numbers, so the error can give one.
    const QList<XmlError> invalid = tp.validate(parsed("<TP/>"));
    ASSERT_FALSE(invalid.isEmpty());
    EXPECT_TRUE(invalid.first().message.contains(u"GUID")) << invalid.first().message.toStdString();
    EXPECT_EQ(invalid.first().line, 1);
    // An empty list means valid, so a null document must yield an error or it would pass.
    EXPECT_FALSE(tp.validate(XmlDocument()).isEmpty());

    const QString folder = kvx::test::freshFolder();
    // A small schema with known limits: <a> holds one or two <b>, each an integer.
    const QString xsd =
        writeFile(folder, QStringLiteral("s.xsd"),
                  "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"a\">"
                  "<xs:complexType><xs:sequence><xs:element name=\"b\" type=\"xs:int\" maxOccurs=\"2\"/></xs:sequence>"
                  "</xs:complexType></xs:element></xs:schema>");
    const XmlSchema small = XmlSchema::load(xsd);
    ASSERT_FALSE(small.isNull());
    EXPECT_TRUE(small.validate(parsed("<a><b>1</b><b>2</b></a>")).isEmpty());
    // "x" is no integer, and this one bad value gives exactly one error.
    EXPECT_EQ(small.validate(parsed("<a><b>x</b></a>")).size(), 1);
    // Each value is valid here; the third <b> exceeds maxOccurs.
    EXPECT_FALSE(small.validate(parsed("<a><b>1</b><b>2</b><b>3</b></a>")).isEmpty());

    // A missing file and, below, a schema cut off in its first tag both give a null schema with a
    // reason.
    EXPECT_TRUE(XmlSchema::load(folder + QStringLiteral("/missing.xsd"), &errors).isNull());
    EXPECT_FALSE(errors.isEmpty());
    EXPECT_TRUE(XmlSchema::load(writeFile(folder, QStringLiteral("bad.xsd"), "<xs:schema"), &errors).isNull());
    EXPECT_FALSE(errors.isEmpty());
}

TEST(Xml, DescendantElementsByLocalNameInDocumentOrder)
{
    // Matches nested in matches, prefixes of declared and of built namespaces, the start node
    // itself never counted.
    XmlDocument d = parsed("<a:R xmlns:a=\"urn:a\"><B><a:C id=\"1\"><C id=\"2\"/></a:C></B><D><C id=\"3\"/>"
                           "<B/></D>text<C id=\"4\"/></a:R>");
    // The prefix x is declared nowhere, so this element has no namespace. It must still be found
    // by its local name, like the parsed ones.
    XmlNode built = d.root().appendElement(QStringLiteral("x:C"));
    built.setAttribute(QStringLiteral("id"), QStringLiteral("5"));
    // Turns a result into readable labels: the id where there is one, otherwise the local name,
    // which is how the B elements appear.
    auto ids = [](const QList<XmlNode>& nodes) {
        QStringList out;
        for (const XmlNode& n : nodes)
            out << n.attribute(QStringLiteral("id")).value_or(n.localName());
        return out;
    };
    const QStringList c = {QStringLiteral("C")};
    // Document order puts an element before what it contains: 1, then 2 inside it, then 3, 4 and
    // the appended 5.
    EXPECT_EQ(ids(d.node().descendantElements(c)), (QStringList{"1", "2", "3", "4", "5"}));
    // The second argument is a limit, applied in the same order. Zero gives nothing, as checked
    // below.
    EXPECT_EQ(ids(d.node().descendantElements(c, 2)), (QStringList{"1", "2"}));
    // Several names are searched in one pass, so the results are interleaved by position and not
    // grouped by name.
    EXPECT_EQ(ids(d.node().descendantElements({QStringLiteral("B"), QStringLiteral("C")})),
              (QStringList{"B", "1", "2", "3", "B", "4", "5"}));
    // Starting from element 1, itself a C, only the nested 2 is found.
    const XmlNode first = d.node().descendantElements(c, 1).value(0);
    EXPECT_EQ(ids(first.descendantElements(c)), QStringList{"2"});
    // The root is found from the document node because it lies below it.
    EXPECT_TRUE(d.node().descendantElements({QStringLiteral("R")}).size() == 1);
    // Local names are compared, so a name with a prefix matches nothing.
    EXPECT_TRUE(d.node().descendantElements({QStringLiteral("a:C")}).isEmpty());
    EXPECT_TRUE(d.node().descendantElements(c, 0).isEmpty());
    EXPECT_TRUE(XmlNode().descendantElements(c).isEmpty());
}

// By qualified name, depth first, the node itself first.
TEST(Xml, FirstElementNamedInDocumentOrder_ItselfIncluded)
{
    XmlDocument d = parsed("<a:R xmlns:a=\"urn:a\"><B><a:C id=\"1\"><C id=\"2\"/></a:C></B><C id=\"3\"/></a:R>");
    // Labels a result: "-" for a null node, otherwise the id, or the qualified name if there is no
    // id.
    auto id = [](const XmlNode& n) { return n.isNull() ? QStringLiteral("-") : n.attribute("id").value_or(n.name()); };
    // a:C is passed over because its qualified name differs. The search goes into it, though, and
    // meets 2 before the shallower 3.
    EXPECT_EQ(id(d.node().firstElementNamed("C")), "2");
    EXPECT_EQ(id(d.node().firstElementNamed("a:C")), "1");
    EXPECT_EQ(id(d.node().firstElementNamed("a:R")), "a:R");
    // firstChildElement() looks at direct children and so gives 3, which then answers for itself.
    EXPECT_EQ(id(d.root().firstChildElement("C").firstElementNamed("C")), "3");
    // The local name alone is not enough here, unlike in descendantElements().
    EXPECT_EQ(id(d.node().firstElementNamed("R")), "-");
    EXPECT_EQ(id(XmlNode().firstElementNamed("C")), "-");
}

// By qualified names step after step, every match of a step followed; and the walk that reads a
// large tree, in document order, going below only where it is asked to.
TEST(Xml, ElementsByPathAndTheWalkOverATree)
{
    XmlDocument d = parsed("<a:R xmlns:a=\"urn:a\"><B id=\"b1\"><C id=\"1\"/><a:C id=\"x\"/><C id=\"2\"/></B>"
                           "<B id=\"b2\"><C id=\"3\"><C id=\"4\"/></C></B><D><C id=\"5\"/></D></a:R>");
    auto ids = [](const QList<XmlNode>& nodes) {
        QStringList out;
        for (const XmlNode& n : nodes)
            out << n.attribute(QStringLiteral("id")).value_or(n.name());
        return out;
    };
    const XmlNode root = d.root();
    // Both B elements are followed. The C inside the third one is a level too deep, and a:C has
    // another qualified name.
    EXPECT_EQ(ids(root.elementsAtPath(u"B/C")), (QStringList{"1", "2", "3"}));
    // Empty steps, from a doubled or a closing slash, are skipped. The doubled slash does not mean
    // "at any depth" as it does in XPath.
    EXPECT_EQ(ids(root.elementsAtPath(u"B//a:C/")), QStringList{"x"});
    EXPECT_EQ(ids(root.elementsAtPath(u"B/C/C")), QStringList{"4"});
    // Without steps the start node itself is the result.
    EXPECT_EQ(ids(root.elementsAtPath(u"")), QStringList{"a:R"});
    EXPECT_TRUE(root.elementsAtPath(u"B/E/C").isEmpty());
    EXPECT_TRUE(XmlNode().elementsAtPath(u"B").isEmpty());

    QStringList seen;
    // The callback gets each element with its depth, counted from 0 at the start node, and its
    // return value decides whether the walk goes below that element.
    root.walkElements([&](const kvx::platform::XmlElementView& e, int depth) {
        const std::optional<QByteArrayView> id = e.attribute("id");
        // Builds one label per visit, such as "2:x(ns)" for a:C: the depth, the id or else the
        // name, and a mark where plainName() is empty, which here is the case for the prefixed
        // elements.
        seen << QString::number(depth) + u':' + QString::fromUtf8(id ? *id : e.name())
                    + (e.plainName().isEmpty() ? QStringLiteral("(ns)") : QString());
        // D has no id and is entered, while b2 alone is refused.
        return !id || *id != "b2"; // not below the second B
    });
    // The second B is listed but 3 and 4 below it are not. The walk then goes on with its sibling
    // D, so refusing one element does not end the whole walk.
    EXPECT_EQ(seen, (QStringList{"0:R(ns)", "1:b1", "2:1", "2:x(ns)", "2:2", "1:b2", "1:D", "2:5"}));
}

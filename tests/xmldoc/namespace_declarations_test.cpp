/*
 * Checks AddNamespaceDeclarations, which edits XML as plain text: it removes declarations whose
 * value is just the prefix and writes the real URIs into the root's start tag. The chosen prefix
 * set decides which prefixes are handled and in which order. The first test compares texts, the
 * second parses the result to see that an element really gets the URI.
 */
#include "platform/xml.h"
#include "support/texts.h"
#include "xmldoc/namespace_declarations.h"

#include <gtest/gtest.h>

using kvx::frame::NamespacePrefixSet;
using kvx::xmldoc::AddNamespaceDeclarations;

namespace {

// These constants start with a space, so they can be put straight after a tag name or another
// attribute in the expected texts.
const QString Doc1 =
    QStringLiteral(" xmlns:Doc1=\"urn://x-artefacts-rosreestr-ru/commons/complex-types/document/1.0.1\"");
const QString Doc7 =
    QStringLiteral(" xmlns:Doc7=\"urn://x-artefacts-rosreestr-ru/commons/complex-types/document/7.0.1\"");
const QString Tns = QStringLiteral(" xmlns:tns=\"urn://x-artefacts-smev-gov-ru/supplementary/commons/1.0.1\"");
const QString Gkn1 =
    QStringLiteral(" xmlns:GKN1=\"urn://x-artefacts-rosreestr-ru/commons/complex-types/general-gkn/1.0.2\"");
const QString Person2 =
    QStringLiteral(" xmlns:Person2=\"urn://x-artefacts-rosreestr-ru/commons/complex-types/person/2.0.1\"");

} // namespace

TEST(NamespaceDeclarations, IntoTheRootStartTag)
{
    // A prefix is declared only if it is both used in the text and part of the set. With
    // Documents7 the used Doc1 stays undeclared, and Doc7 comes before tns although tns is used
    // first. The last case uses no prefix, so nothing is added.
    const struct {
        NamespacePrefixSet set;
        QString text;
        QString result;
    } cases[] = {
        {NamespacePrefixSet::Documents1, "<Root><Doc1:Name>x</Doc1:Name></Root>",
         "<Root" + Doc1 + "><Doc1:Name>x</Doc1:Name></Root>"},
        // The placeholder goes, the URI comes.
        {NamespacePrefixSet::Documents1, "<Root xmlns:Doc1=\"Doc1\"><Doc1:Name>x</Doc1:Name></Root>",
         "<Root" + Doc1 + "><Doc1:Name>x</Doc1:Name></Root>"},
        // Declared already: nothing twice.
        {NamespacePrefixSet::Documents1, "<Root" + Doc1 + "><Doc1:Name/></Root>",
         "<Root" + Doc1 + "><Doc1:Name/></Root>"},
        // In the set's order, after what the tag held.
        {NamespacePrefixSet::Statement, "<R a=\"1\"><Person2:P/><GKN1:G/></R>",
         "<R a=\"1\"" + Gkn1 + Person2 + "><Person2:P/><GKN1:G/></R>"},
        {NamespacePrefixSet::Documents7, "<R><tns:A/><Doc7:B/><Doc1:C/></R>",
         "<R" + Doc7 + Tns + "><tns:A/><Doc7:B/><Doc1:C/></R>"},
        // Placeholders of other sets stay.
        {NamespacePrefixSet::Documents1, "<R xmlns:Doc4=\"Doc4\" xmlns:Doc1=\"Doc1\"><Doc4:A/><Doc1:B/></R>",
         "<R xmlns:Doc4=\"Doc4\"" + Doc1 + "><Doc4:A/><Doc1:B/></R>"},
        // After an XML declaration or a comment, still the root's tag; a self-closing root too.
        {NamespacePrefixSet::Documents1, "<?xml version=\"1.0\"?><!-- c > d --><Doc1:R/>",
         "<?xml version=\"1.0\"?><!-- c > d --><Doc1:R" + Doc1 + "/>"},
        // No complete start tag: only the placeholders go.
        {NamespacePrefixSet::Documents1, " xmlns:Doc1=\"Doc1\" Doc1:x", " Doc1:x"},
        {NamespacePrefixSet::Documents1, "<Root>plain</Root>", "<Root>plain</Root>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The function changes its argument in place, so it works on a copy of the table's text.
        QString text = c.text;
        AddNamespaceDeclarations(text, c.set);
        EXPECT_EQ(text, c.result);
        // The second call meets the URIs written by the first. Adding them again would repeat an
        // attribute in one tag, which is not well-formed XML.
        AddNamespaceDeclarations(text, c.set);
        EXPECT_EQ(text, c.result) << "a second call changes nothing";
    }
}

TEST(NamespaceDeclarations, TheTextParsesWithTheUris)
{
    // With the placeholder left in, this text would still parse, but the element's namespace would
    // be "CadEng1"; that is why the URI is compared and not just the parse result.
    QString text = QStringLiteral("<?xml version=\"1.0\"?>\n<Root xmlns:CadEng1=\"CadEng1\"><CadEng1:E/></Root>");
    AddNamespaceDeclarations(text, NamespacePrefixSet::Documents1);
    const kvx::platform::XmlDocument d = kvx::platform::XmlDocument::parse(text);
    ASSERT_FALSE(d.isNull()) << text.toStdString();
    EXPECT_EQ(d.root().firstChildElement().namespaceUri(),
              "urn://x-artefacts-rosreestr-ru/commons/complex-types/cadastral-engineer/1.0.2");
}

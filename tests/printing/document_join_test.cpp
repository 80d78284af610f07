// Printed documents joined into one: bodies in order from new pages, automatic styles and
// pictures of each part kept apart, named styles carried over, a document that does not read
// refused.

#include "printing/document_join.h"

#include "odf_fixture.h"
#include "platform/files.h"
#include "printing/odf_document.h"
#include "support/test_env.h"

#include <QDir>
#include <QFileInfo>

using namespace kvx;
using kvx::test::S;
using platform::XmlNode;

namespace {

// A printed document: one automatic paragraph style "P1" of the colour, a named style when
// given, a picture "Pictures/plan.png" of the bytes, and its text.
QByteArray printed(const QString& text, const QString& colour, const QByteArray& picture, const QString& named = {})
{
    platform::OfficePackage p;
    const QString media = QStringLiteral("application/vnd.oasis.opendocument.text");
    p.setEntry(QStringLiteral("mimetype"), media.toUtf8());
    // Every part calls its style "P1" and differs only in colour, so a join that merged automatic
    // styles by name would show up as a wrong colour. The fo prefix is declared on the element
    // itself, so the fragment doesn't depend on the namespaces of the surrounding content.xml.
    const QString autos =
        S("<office:automatic-styles><style:style style:name=\"P1\" style:family=\"paragraph\"><style:text-properties "
          "fo:color=\"")
        + colour
        + S("\" xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\"/></style:style>"
            "</office:automatic-styles>");
    // The names here clash on purpose: the style, the picture path and the list id are the same in
    // each document built. The text is written twice, in the styled paragraph and in a list item
    // without a style name, so one part reads back as two lines, "Первый\nПервый\n".
    const QString body =
        S("<text:sequence-decls/><text:p text:style-name=\"P1\">") + text
        + S("<draw:frame draw:name=\"plan\"><draw:image xlink:href=\"Pictures/plan.png\"/></draw:frame>"
            "</text:p><text:list xml:id=\"list1\"><text:list-item><text:p>")
        + text + S("</text:p></text:list-item></text:list>");
    p.setEntry(QStringLiteral("content.xml"), test::contentXml(QStringLiteral("text"), body, autos));
    // The styles go in by replacing the exact opening tag of office:master-styles; if the fixture
    // spelt that tag differently, nothing would be inserted and no error raised. Without a named
    // style the office:styles element is still there, but empty.
    QString styles = QString::fromUtf8(test::stylesXml());
    if (!named.isEmpty())
        styles.replace(S("<office:master-styles>"), S("<office:styles><style:style style:name=\"") + named
                                                        + S("\" style:family=\"paragraph\"/></office:styles>"
                                                            "<office:master-styles>"));
    else
        styles.replace(S("<office:master-styles>"), S("<office:styles/><office:master-styles>"));
    p.setEntry(QStringLiteral("styles.xml"), styles.toUtf8());
    p.setEntry(QStringLiteral("Pictures/plan.png"), picture);
    // The picture is listed in the manifest as well as stored, which gives the join an entry to
    // carry over under the new name.
    p.setEntry(QStringLiteral("META-INF/manifest.xml"),
               test::manifestXml(media, S("<manifest:file-entry manifest:full-path=\"Pictures/plan.png\" "
                                          "manifest:media-type=\"image/png\"/>")));
    return p.toBytes();
}

// The first part keeps its names, while later ones get a prefix with their zero-based position:
// "P1" of the second document becomes "kvx_j1_P1", that of the third "kvx_j2_P1".
TEST(DocumentJoin, PartsFollowInOrderEachFromANewPageWithItsOwnStylesAndPictures)
{
    // Only the second document has a named style, so the style has to reach a result whose first
    // part came with an empty office:styles.
    const printing::JoinedDocument joined = printing::joinOdfDocuments(
        {printed(S("Первый"), S("#ff0000"), "one"), printed(S("Второй"), S("#00ff00"), "two", S("Мой стиль")),
         printed(S("Третий"), S("#0000ff"), "three")});
    ASSERT_TRUE(joined.bytes);
    EXPECT_EQ(joined.failedIndex, -1);
    std::optional<printing::OdfDocument> d = printing::OdfDocument::fromBytes(*joined.bytes);
    ASSERT_TRUE(d);
    // The empty line between two parts is the paragraph that carries the page break; there is none
    // after the last part.
    EXPECT_EQ(test::shownText(d->content()), S("Первый\nПервый\n\nВторой\nВторой\n\nТретий\nТретий\n"));

    // Each part's paragraph keeps its own colour, and its picture its own bytes.
    QStringList colours, pictures, breaks;
    // Styles without a text colour are passed over, so the list holds just the paragraph style of
    // each part, in document order.
    for (const XmlNode& s : d->content().root().descendantElements({S("style")}))
        if (const auto name = s.attributeByLocalName(S("name")))
            for (const XmlNode& t : s.descendantElements({S("text-properties")}))
                if (const auto c = t.attributeByLocalName(S("color")))
                    colours << *name + u'=' + *c;
    EXPECT_EQ(colours, (QStringList{S("P1=#ff0000"), S("kvx_j1_P1=#00ff00"), S("kvx_j2_P1=#0000ff")}));
    QStringList styleOfParagraphs;
    // A paragraph without a style name is recorded as an empty string rather than skipped. Three
    // parts of two paragraphs and two breaks between them give eight entries.
    for (const XmlNode& p : d->content().root().descendantElements({S("p")}))
        styleOfParagraphs << p.attributeByLocalName(S("style-name")).value_or(QString());
    EXPECT_EQ(styleOfParagraphs, (QStringList{S("P1"), S(""), S("kvx_join_break"), S("kvx_j1_P1"), S(""),
                                              S("kvx_join_break"), S("kvx_j2_P1"), S("")}));
    for (const XmlNode& i : d->content().root().descendantElements({S("image")}))
        pictures << i.attributeByLocalName(S("href")).value_or(QString());
    EXPECT_EQ(pictures,
              (QStringList{S("Pictures/plan.png"), S("Pictures/kvx_j1_plan.png"), S("Pictures/kvx_j2_plan.png")}));
    EXPECT_EQ(d->part(S("Pictures/plan.png")), QByteArray("one"));
    EXPECT_EQ(d->part(S("Pictures/kvx_j1_plan.png")), QByteArray("two"));
    EXPECT_EQ(d->part(S("Pictures/kvx_j2_plan.png")), QByteArray("three"));
    const QByteArray manifest = d->part(S("META-INF/manifest.xml")).value_or(QByteArray());
    EXPECT_TRUE(manifest.contains("Pictures/kvx_j2_plan.png"));

    // List ids stay apart; the named style of the second part is carried over, once.
    QStringList ids;
    // An xml:id has to be unique within one XML document, so repeated list ids would make the
    // joined content invalid.
    for (const XmlNode& l : d->content().root().descendantElements({S("list")}))
        ids << l.attributeByLocalName(S("id")).value_or(QString());
    EXPECT_EQ(ids, (QStringList{S("list1"), S("kvx_j1_list1"), S("kvx_j2_list1")}));
    // The count runs over the whole serialised styles tree, so a second copy anywhere in it would
    // give 2.
    EXPECT_EQ(d->styles().root().toString().count(S("Мой стиль")), 1);
    // One sequence declaration: the later parts' are not repeated.
    EXPECT_EQ(d->content().root().descendantElements({S("sequence-decls")}).size(), 1);
}

TEST(DocumentJoin, ADocumentThatDoesNotReadIsNamedAndNothingIsJoined)
{
    const QByteArray good = printed(S("Первый"), S("#ff0000"), "one");
    // A well-formed package of the wrong kind: it opens as a spreadsheet, not as a text document.
    const QByteArray sheet = test::templatePackage(S("spreadsheet"), S("<table:table/>")).toBytes();
    struct Case {
        QList<QByteArray> documents;
        int failed;
    };
    // The expected number is the zero-based position of the document refused, wherever it stands
    // in the list. The last case cuts a good package in half, which loses the ZIP directory stored
    // at its end.
    const Case cases[] = {
        {{good, "not a package"}, 1},
        {{"not a package", good}, 0},
        {{good, good, sheet}, 2},
        {{good, good.left(good.size() / 2)}, 1},
    };
    for (const Case& c : cases) {
        const printing::JoinedDocument joined = printing::joinOdfDocuments(c.documents);
        EXPECT_FALSE(joined.bytes);
        EXPECT_EQ(joined.failedIndex, c.failed);
    }
}

// The same two paths are joined twice, first with the second file damaged and then with it
// replaced by a readable one.
TEST(DocumentJoin, WriterFilesAreJoinedIntoTheTargetAndAnUnreadableOneWritesNothing)
{
    const QDir folder(test::freshFolder(QStringLiteral("join")));
    const QString first = folder.filePath(S("Дом Титульный.odt")), second = folder.filePath(S("Дом План.odt"));
    const QString target = folder.filePath(S("Дом.odt"));
    ASSERT_TRUE(test::writeFile(first, printed(S("Первый"), S("#ff0000"), "one")));
    ASSERT_TRUE(test::writeFile(second, "damaged"));
    test::prompts().clear();
    // The reply is queued before the call because the message appears while the join is running.
    test::prompts().answer(platform::Answer::Ok);
    EXPECT_FALSE(printing::joinDocumentFiles({first, second}, target, true));
    // The message gives the full path of the file at fault, here the second, not its position.
    EXPECT_EQ(test::prompts().texts(),
              QStringList{S("Невозможно прочитать документ: ") + second + S(". Документы не были соединены.")});
    EXPECT_FALSE(QFileInfo::exists(target));

    ASSERT_TRUE(test::writeFile(second, printed(S("Второй"), S("#00ff00"), "two")));
    // No reply is queued this time, as a successful join is expected to show no message.
    test::prompts().clear();
    EXPECT_TRUE(printing::joinDocumentFiles({first, second}, target, true));
    EXPECT_TRUE(test::prompts().shown().empty());
    const std::optional<QByteArray> bytes = platform::Files().readBytes(target);
    // A target that can't be read ends as an empty optional, so the assertion below reports it
    // before anything is dereferenced.
    std::optional<printing::OdfDocument> d = bytes ? printing::OdfDocument::fromBytes(*bytes) : std::nullopt;
    ASSERT_TRUE(d);
    EXPECT_EQ(test::shownText(d->content()), S("Первый\nПервый\n\nВторой\nВторой\n"));
}

// The flag picks the extension, .odt when true and .doc when false; spaces in the name are kept,
// and an empty name falls back to "Документ".
TEST(DocumentJoin, TheJoinedNameIsTheProjects)
{
    EXPECT_EQ(printing::joinedDocumentPath(S("/d"), S("Дом 5"), true), S("/d/Дом 5.odt"));
    EXPECT_EQ(printing::joinedDocumentPath(S("/d"), S("Дом 5"), false), S("/d/Дом 5.doc"));
    EXPECT_EQ(printing::joinedDocumentPath(S("/d"), QString(), false), S("/d/Документ.doc"));
}

} // namespace

// The OpenDocument model of the printing: what it accepts, what it writes (a document, never a
// template, with "mimetype" first and stored, no macro left), and that it keeps word spaces.

#include "printing/odf_document.h"

#include "odf_fixture.h"

#include <gtest/gtest.h>

using namespace kvx;
using kvx::test::S;
using platform::OfficePackage;
using printing::OdfDocument;
using printing::OdfKind;

namespace {

// The local header of the package's first entry: its name and whether it is stored.
std::pair<QByteArray, bool> firstEntry(const QByteArray& zip)
{
    // The fixed part of a local header takes 30 bytes, so the reads below stay in range. Other
    // input gives an empty name and false, which fails both checks of the caller.
    if (zip.size() < 30 || !zip.startsWith("PK\x03\x04"))
        return {};
    // Zip numbers are little-endian, and uchar keeps a byte above 0x7F from turning negative
    // before the shift. Method 0 means stored, 8 deflated.
    const int method = uchar(zip[8]) | uchar(zip[9]) << 8;
    const int nameLength = uchar(zip[26]) | uchar(zip[27]) << 8;
    const int extraLength = uchar(zip[28]) | uchar(zip[29]) << 8;
    // The extra field must be empty too: then the 8 letters of "mimetype" end at byte 38 and the
    // media type follows at once, where programs that tell files by their first bytes look for it.
    return {zip.mid(30, nameLength), method == 0 && extraLength == 0};
}

} // namespace

// Builds a template with macros in each place they can sit here (package entries, manifest,
// content), writes it through OdfDocument and reads the result back as a plain package. A second
// template does the same for bindings inside shapes and for links.
TEST(OdfDocument, WritesADocumentWithoutMacros)
{
    OfficePackage p = test::templatePackage(QStringLiteral("text"), {});
    // Content with the document's own script bindings before the body.
    p.setEntry(QStringLiteral("content.xml"),
               test::contentXml(QStringLiteral("text"), S("<text:p>Текст</text:p>"),
                                S("<office:scripts><office:event-listeners><script:event-listener "
                                  "script:event-name=\"dom:load\"/></office:event-listeners></office:scripts>")));
    // A Basic module, a library index and a Python script must all go, while the picture set after
    // them must stay.
    p.setEntry(QStringLiteral("Basic/Standard/Module1.xml"), "Sub Main\nShell(\"rm -rf ~\")\nEnd Sub");
    p.setEntry(QStringLiteral("Basic/script-lc.xml"), "<x/>");
    p.setEntry(QStringLiteral("Scripts/python/a.py"), "import os");
    p.setEntry(QStringLiteral("Pictures/a.png"), "\x89PNG");
    // Replaces the fixture's manifest by one that lists a macro and the picture, since a removed
    // entry must lose its manifest line as well.
    p.setEntry(QStringLiteral("META-INF/manifest.xml"),
               test::manifestXml(S("application/vnd.oasis.opendocument.text-template"),
                                 S("<manifest:file-entry manifest:full-path=\"Basic/Standard/Module1.xml\" "
                                   "manifest:media-type=\"text/xml\"/><manifest:file-entry "
                                   "manifest:full-path=\"Pictures/a.png\" manifest:media-type=\"image/png\"/>")));
    std::optional<OdfDocument> d = OdfDocument::fromPackage(p);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->kind(), OdfKind::Text);
    const QByteArray bytes = d->toBytes();
    // Looks at the raw bytes, because the order and the compression of the entries are what is
    // being checked here.
    const auto [name, stored] = firstEntry(bytes);
    EXPECT_EQ(name, "mimetype");
    EXPECT_TRUE(stored);

    const std::optional<OfficePackage> out = OfficePackage::read(bytes);
    ASSERT_TRUE(out);
    QStringList names;
    for (const auto& e : out->entries())
        names << e.first;
    // The entries that remain keep the order in which the template had them.
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("mimetype"), QStringLiteral("content.xml"), QStringLiteral("styles.xml"),
                           QStringLiteral("META-INF/manifest.xml"), QStringLiteral("Pictures/a.png")}));
    EXPECT_EQ(out->mimeType(), QStringLiteral("application/vnd.oasis.opendocument.text"));
    const QString manifest = QString::fromUtf8(out->entry(QStringLiteral("META-INF/manifest.xml")).value());
    // The closing quote in the searched text matters: without it the "-template" type would match
    // too.
    EXPECT_TRUE(manifest.contains(QStringLiteral("manifest:media-type=\"application/vnd.oasis.opendocument.text\"")));
    EXPECT_FALSE(manifest.contains(QStringLiteral("Basic/")));
    EXPECT_TRUE(manifest.contains(QStringLiteral("Pictures/a.png")));
    const QString content = QString::fromUtf8(out->entry(QStringLiteral("content.xml")).value());
    // The plural is searched for because the namespace declaration on the root may still contain
    // "script".
    EXPECT_FALSE(content.contains(QStringLiteral("scripts")));
    EXPECT_FALSE(content.contains(QStringLiteral("event-listener")));

    // Event bindings of shapes and macro links go; other links stay.
    d = OdfDocument::fromPackage(test::templatePackage(
        QStringLiteral("text"),
        S("<text:p>Текст <text:a "
          "xlink:href=\"vnd.sun.star.script:Standard.Module1.Main?language=Basic\">ссылка</text:a>"
          " <text:a xlink:href=\" MACRO:Main\">м</text:a> <text:a "
          "xlink:href=\"https://example.org/\">сайт</text:a></text:p>"
          "<text:p><draw:frame><office:event-listeners><script:event-listener script:event-name=\"dom:click\"/>"
          "</office:event-listeners><draw:text-box><text:p>Чертеж</text:p></draw:text-box></draw:frame></text:p>")));
    ASSERT_TRUE(d);
    const QString shapes =
        QString::fromUtf8(OfficePackage::read(d->toBytes())->entry(QStringLiteral("content.xml")).value());
    EXPECT_FALSE(shapes.contains(QStringLiteral("event-listener")));
    EXPECT_FALSE(shapes.contains(QStringLiteral("vnd.sun.star.script")));
    // The template wrote this link with a leading blank and in capitals, so the scheme has to be
    // recognised regardless of both.
    EXPECT_FALSE(shapes.contains(QStringLiteral("MACRO:")));
    EXPECT_TRUE(shapes.contains(QStringLiteral("xlink:href=\"https://example.org/\"")));
    // Dropping a macro link keeps its words. The last line break belongs to the outer paragraph
    // that holds the frame, after the one of the paragraph inside the frame.
    EXPECT_EQ(test::shownText(d->content()), S("Текст ссылка м сайт\nЧертеж\n\n"));
}

TEST(OdfDocument, WhatItAccepts)
{
    // The body tells the kind.
    std::optional<OdfDocument> sheet =
        OdfDocument::fromBytes(test::templatePackage(QStringLiteral("spreadsheet"), S("<table:table/>")).toBytes());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->kind(), OdfKind::Spreadsheet);
    // The extension is that of a document, "ods", although the input was a template.
    EXPECT_EQ(sheet->documentExtension(), QStringLiteral("ods"));

    // Five packages that must be refused: no content, a body of another kind, XML that is not well
    // formed, a DOCTYPE with an entity, and a package of another format.
    OfficePackage noContent = test::templatePackage(QStringLiteral("text"), S("<text:p/>"));
    noContent.removeEntry(QStringLiteral("content.xml"));
    OfficePackage presentation = test::templatePackage(QStringLiteral("presentation"), S(""));
    OfficePackage broken = test::templatePackage(QStringLiteral("text"), S("<text:p>"));
    OfficePackage entity = test::templatePackage(QStringLiteral("text"), S("<text:p/>"));
    entity.setEntry(QStringLiteral("content.xml"),
                    "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaa\">]><office:document-content "
                    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"><office:body><office:text>&a;"
                    "</office:text></office:body></office:document-content>");
    OfficePackage docx;
    docx.setEntry(QStringLiteral("word/document.xml"), "<w:document/>");
    for (const OfficePackage& p : {noContent, presentation, broken, entity, docx})
        EXPECT_FALSE(OdfDocument::fromPackage(p));
    // These first four bytes open the older binary Office container, which is no zip at all.
    EXPECT_FALSE(OdfDocument::fromBytes("\xD0\xCF\x11\xE0 a Word template"));

    // Limits: entries, and the size of an entry whatever its header says.
    OfficePackage many = test::templatePackage(QStringLiteral("text"), S("<text:p/>"));
    // Four entries of the fixture and five pictures make nine, and the pictures alone hold 5000
    // bytes.
    for (int i = 0; i < 5; ++i)
        many.setEntry(QStringLiteral("Pictures/%1.png").arg(i), QByteArray(1000, 'a'));
    const QByteArray bytes = many.toBytes();
    EXPECT_TRUE(OdfDocument::fromBytes(bytes));
    // Each call breaks one limit and leaves the others wide: 9 entries against 8, then a picture
    // of 1000 bytes against 999, then a total above 5000 against 4000.
    EXPECT_FALSE(OdfDocument::fromBytes(bytes, {8, 1 << 20, 1 << 20}));
    EXPECT_FALSE(OdfDocument::fromBytes(bytes, {100, 999, 1 << 20}));
    EXPECT_FALSE(OdfDocument::fromBytes(bytes, {100, 1 << 20, 4000}));
}

// The blank between the two spans is a text node of nothing but white space, which an XML reader
// may easily drop; the words would then run together.
TEST(OdfDocument, KeepsTheBlanksBetweenRunsAndItsCopiesApart)
{
    std::optional<OdfDocument> d = OdfDocument::fromBytes(
        test::textTemplate(S("<text:p><text:span>Кадастровый</text:span> <text:span>номер</text:span></text:p>")));
    ASSERT_TRUE(d);
    OdfDocument copy = d->clone();
    // Only the copy is changed. If clone shared its nodes, the original would read "Условный
    // номер" as well.
    copy.content().root().descendantElements({QStringLiteral("span")}).first().setText(S("Условный"));
    EXPECT_EQ(test::shownText(copy.content()), S("Условный номер\n"));
    EXPECT_EQ(test::shownText(d->content()), S("Кадастровый номер\n"));
    // A second round through bytes shows that writing neither loses the blank nor adds any by
    // indenting.
    std::optional<OdfDocument> again = OdfDocument::fromBytes(copy.toBytes());
    ASSERT_TRUE(again);
    EXPECT_EQ(test::shownText(again->content()), S("Условный номер\n"));
}

namespace {

// A template is outside input: nothing of it may load from outside the package by itself.
TEST(OdfDocument, DropsWhatLoadsFromOutsideThePackage)
{
    OfficePackage p = test::templatePackage(
        QStringLiteral("text"),
        S("<text:section text:name=\"s\"><text:section-source xlink:href=\"file:///etc/passwd\"/>"
          "<text:p>Раздел</text:p></text:section>"
          "<table:table table:name=\"t\"><table:table-source xlink:href=\"../../data.ods\"/>"
          "<table:table-row><table:table-cell><text:p>Ячейка</text:p></table:table-cell></table:table-row>"
          "</table:table>"
          "<text:p><draw:frame draw:name=\"web\"><draw:image xlink:href=\"https://example.org/p.png\"/></draw:frame>"
          "<draw:frame draw:name=\"own\"><draw:image xlink:href=\"Pictures/a.png\"/></draw:frame>"
          "<draw:frame draw:name=\"obj\"><draw:object xlink:href=\"/tmp/Object 1\"/></draw:frame>"
          "<text:a xlink:href=\"https://example.org/\">сайт</text:a></text:p>"));
    // The first path starts in Pictures but climbs two levels, so it ends above the root of the
    // package; the second stays inside.
    p.setEntry(QStringLiteral("styles.xml"),
               "<office:document-styles " + test::OdfNamespaces.toUtf8()
                   + "><office:styles><draw:fill-image draw:name=\"f\" xlink:href=\"Pictures/../../f.png\"/>"
                     "<draw:fill-image draw:name=\"g\" xlink:href=\"Pictures/g.png\"/></office:styles>"
                     "</office:document-styles>");
    const std::optional<OdfDocument> d = OdfDocument::fromPackage(p);
    ASSERT_TRUE(d);
    const QString content = QString::fromUtf8(d->content().toBytes());
    const QString styles = QString::fromUtf8(d->styles().toBytes());
    // A frame goes together with its image or object, hence the search for the frame names. The
    // picture's full address is searched for, since the plain link to the same site stays.
    for (const char* gone :
         {"section-source", "table-source", "example.org/p.png", "draw:object", "\"web\"", "\"obj\""})
        EXPECT_FALSE(content.contains(S(gone))) << gone;
    // A section or table loses only its outside source and keeps its own content. The text link
    // stays because it opens only when a reader follows it.
    for (const char* kept : {"Pictures/a.png", "\"own\"", "xlink:href=\"https://example.org/\"", "Раздел", "Ячейка"})
        EXPECT_TRUE(content.contains(S(kept))) << kept;
    EXPECT_FALSE(styles.contains(S("f.png")));
    EXPECT_TRUE(styles.contains(S("Pictures/g.png")));
}

// The refusal comes from OfficePackage::read, for the whole package and not just the bad entry;
// setEntry and toBytes let such names through, which is how the test can build them.
TEST(OdfDocument, APackageWhoseEntryLeavesItIsRefused)
{
    // A step up at the start, more steps up than down, an absolute path, a backslash as separator
    // and a drive letter.
    for (const char* name : {"../../x", "Pictures/../../y", "/etc/z", "..\\w", "C:/v"}) {
        OfficePackage p = test::templatePackage(QStringLiteral("text"), S("<text:p/>"));
        p.setEntry(S(name), "bytes");
        EXPECT_FALSE(OfficePackage::read(p.toBytes())) << name;
    }
    OfficePackage inside = test::templatePackage(QStringLiteral("text"), S("<text:p/>"));
    // Stepping up is allowed as long as the path never leaves the root: this one goes down, back
    // to the root and down again.
    inside.setEntry(S("Pictures/../Pictures/a.png"), "bytes");
    EXPECT_TRUE(OfficePackage::read(inside.toBytes()));
}

} // namespace

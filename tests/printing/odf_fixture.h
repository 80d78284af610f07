/*
 * Builds small OpenDocument packages in memory from XML strings and turns parsed XML back into
 * plain text for comparison. The part builders wrap a test's fragment in a complete content,
 * styles or manifest part, and templatePackage joins these into a package which a test can still
 * alter before turning it into bytes. Fragments are pasted in as they are, without escaping, so a
 * test can also produce broken XML on purpose. On the way back shownText walks the tree
 * recursively, so expected strings depend on its rules for paragraphs, rows and blanks.
 */
#pragma once
// Small OpenDocument templates written by the tests, and their text read back as a reader of the
// printed document sees it.

#include "platform/office_documents.h"
#include "platform/xml.h"
#include "printing/odf_document.h"
#include "support/office_files.h"

#include <QByteArray>
#include <QString>

namespace kvx::test {

// Goes through UTF-8 explicitly, so Cyrillic literals come out the same whatever the system's
// locale.
inline QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Attributes for the root of the content and styles parts, the version included. There is no blank
// in front and no ">" behind, so whoever uses it adds both. A fragment may use only the prefixes
// declared here or by itself.
inline const QString OdfNamespaces =
    QStringLiteral("xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                   "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                   "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                   "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                   "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                   "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
                   "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                   "xmlns:script=\"urn:oasis:names:tc:opendocument:xmlns:script:1.0\" office:version=\"1.3\"");

// The kind becomes the element around the body: "text" gives office:text. What is passed as
// beforeBody lands between the root tag and office:body, the place of the document's scripts.
inline QByteArray contentXml(const QString& bodyKind, const QString& body, const QString& beforeBody = {})
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content ") + OdfNamespaces + u'>'
            + beforeBody + QStringLiteral("<office:body><office:") + bodyKind + u'>' + body
            + QStringLiteral("</office:") + bodyKind + QStringLiteral("></office:body></office:document-content>"))
        .toUtf8();
}

inline QByteArray stylesXml(const QString& masterPages = {})
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-styles ") + OdfNamespaces
            + QStringLiteral("><office:master-styles>") + masterPages
            + QStringLiteral("</office:master-styles></office:document-styles>"))
        .toUtf8();
}

// The media type describes the package itself, the entry "/". Further file-entry elements go in
// through `more`; nothing compares them with the entries really present.
inline QByteArray manifestXml(const QString& mediaType, const QString& more = {})
{
    return (QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest "
                "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.3\">"
                "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"")
            + mediaType
            + QStringLiteral(
                "\"/><manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
                "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>")
            + more + QStringLiteral("</manifest:manifest>"))
        .toUtf8();
}

// A template package of a text document ("text") or a spreadsheet ("spreadsheet").
inline platform::OfficePackage templatePackage(const QString& bodyKind, const QString& body,
                                               const QString& masterPages = {})
{
    // "text" gives application/vnd.oasis.opendocument.text-template, used for both the mimetype
    // entry and the manifest so that the two agree.
    const QString media =
        QStringLiteral("application/vnd.oasis.opendocument.") + bodyKind + QStringLiteral("-template");
    platform::OfficePackage p;
    // Set first because the entries keep this order, and a test compares the written order with
    // it.
    p.setEntry(QStringLiteral("mimetype"), media.toUtf8());
    p.setEntry(QStringLiteral("content.xml"), contentXml(bodyKind, body));
    p.setEntry(QStringLiteral("styles.xml"), stylesXml(masterPages));
    p.setEntry(QStringLiteral("META-INF/manifest.xml"), manifestXml(media));
    return p;
}

inline QByteArray textTemplate(const QString& body, const QString& masterPages = {})
{
    return templatePackage(QStringLiteral("text"), body, masterPages).toBytes();
}

// What a reader sees: a paragraph per line, a table row as its cells between "|", a line
// break as "↵", a tab as "→", runs of blanks as they are.
inline QString shownText(const platform::XmlNode& node)
{
    using platform::XmlNode;
    if (node.kind() == XmlNode::Kind::Text)
        return node.text();
    // Comments and other nodes that are neither elements nor text show nothing.
    if (!node.isElement() && !node.isDocument())
        return {};
    const QString local = node.localName();
    // One element stands for a run of blanks: a count of 3 gives three, and no count means one.
    if (local == u"s")
        return QString(node.attributeByLocalName(QStringLiteral("c")).value_or(QStringLiteral("1")).toInt(), u' ');
    if (local == u"tab")
        return QStringLiteral("→");
    if (local == u"line-break")
        return QStringLiteral("↵");
    // Trimming takes off the line break that each cell's paragraph adds, so cells "A" and "B" give
    // "A|B" and one break at the end of the row.
    if (local == u"table-row") {
        QStringList cells;
        for (const XmlNode& c : node.childElements())
            cells << shownText(c).trimmed();
        return cells.join(u'|') + u'\n';
    }
    QString text;
    for (const XmlNode& c : node.children())
        text += shownText(c);
    // Added after the children, so a paragraph in a frame ends its own line before the paragraph
    // around it ends: "Чертеж" in a frame gives two breaks.
    if (local == u"p" || local == u"h")
        text += u'\n';
    return text;
}

inline QString shownText(const platform::XmlDocument& part)
{
    // A null part has no root to walk and reads as empty text.
    return part.isNull() ? QString() : shownText(part.root());
}

} // namespace kvx::test

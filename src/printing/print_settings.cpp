/*
 * Reads the print settings from the project's check boxes and, separately, writes page numbers
 * into a document's styles part. The numbers are added to the XML tree in place: the namespace
 * prefixes are settled first, then master pages without a number get a footer paragraph, and the
 * style that paragraph names comes last, only if a paragraph was made.
 */
#include "printing/print_settings.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "printing/odf_document.h"

namespace kvx::printing {

using platform::XmlNode;

namespace {

// Two cases fall back to the default: the definitions do not know the identifier, or there is no
// element for its row.
bool checkBox(document::Document& doc, const char16_t* id, bool byDefault)
{
    const int row = doc.definitions().НомерЗакладки(QString::fromUtf16(id));
    if (row < 0)
        return byDefault;
    const document::ElementHandle box = doc.Элемент(document::elementCode(1, row));
    return box ? box.checked() : byDefault;
}

const QString FoNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString PageNumberStyle = QStringLiteral("KvxPageNumber");

// The prefix the part's root declares for a namespace, else the usual one declared there; empty
// when that one stands for another namespace.
QString prefixOf(XmlNode& root, const QString& ns, const char* usual)
{
    // A default namespace is passed over: the names built here need a prefix, and an attribute
    // without one belongs to no namespace.
    for (const auto& [prefix, uri] : root.namespaceDeclarations())
        if (uri == ns && !prefix.isEmpty())
            return prefix;
    const QString p = QString::fromLatin1(usual);
    return root.declareNamespace(p, ns) ? p : QString();
}

struct Prefixes {
    QString office, style, text, fo;
    QString operator()(const QString& prefix, const char* local) const { return prefix + u':' + QLatin1String(local); }
};

XmlNode childOrNew(XmlNode& parent, const QString& ns, const QString& local, const QString& qualified)
{
    XmlNode c = odfChild(parent, ns, local);
    return c ? c : parent.appendElement(qualified);
}

bool holdsPageNumber(const XmlNode& node)
{
    // The search goes by local name alone, so the namespace is checked for each hit.
    for (const XmlNode& e : node.descendantElements({QStringLiteral("page-number")}))
        if (e.namespaceUri() == OdfTextNamespace)
            return true;
    return false;
}

} // namespace

PrintSettings printSettingsOf(document::Document& doc)
{
    const PrintSettings d;
    PrintSettings s;
    s.dashes = checkBox(doc, u"МППечататьПрочерки", d.dashes);
    s.pageNumbers = checkBox(doc, u"СДПечататьСтр", d.pageNumbers);
    s.pdf = checkBox(doc, u"МПДокументыPDF", d.pdf);
    s.autoPrint = checkBox(doc, u"МПАвтоПечать", d.autoPrint);
    return s;
}

void addPageNumbers(OdfDocument& document)
{
    platform::XmlDocument& styles = document.styles();
    if (styles.isNull())
        return;
    XmlNode root = styles.root();
    if (!root)
        return;
    const Prefixes p{prefixOf(root, OdfOfficeNamespace, "office"), prefixOf(root, OdfStyleNamespace, "style"),
                     prefixOf(root, OdfTextNamespace, "text"), prefixOf(root, FoNamespace, "fo")};
    // All four are needed before the first element is made, so that giving up here leaves no
    // half-built footer.
    if (p.office.isEmpty() || p.style.isEmpty() || p.text.isEmpty() || p.fo.isEmpty())
        return; // a part that spells them its own odd way is left as it is
    XmlNode masters =
        childOrNew(root, OdfOfficeNamespace, QStringLiteral("master-styles"), p(p.office, "master-styles"));
    QList<XmlNode> pages;
    for (const XmlNode& m : masters.childElements())
        if (m.namespaceUri() == OdfStyleNamespace && m.localName() == u"master-page")
            pages << m;
    if (pages.isEmpty()) {
        XmlNode standard = masters.appendElement(p(p.style, "master-page"));
        standard.setAttribute(p(p.style, "name"), QStringLiteral("Standard"));
        pages << standard;
    }
    bool added = false;
    for (XmlNode& page : pages) {
        // A number anywhere in the page counts, so a second call finds those of the first and adds
        // nothing.
        if (holdsPageNumber(page))
            continue;
        // An existing footer keeps its content; the number comes in a new paragraph at its end.
        XmlNode footer = childOrNew(page, OdfStyleNamespace, QStringLiteral("footer"), p(p.style, "footer"));
        XmlNode paragraph = footer.appendElement(p(p.text, "p"));
        paragraph.setAttribute(p(p.text, "style-name"), PageNumberStyle);
        XmlNode number = paragraph.appendElement(p(p.text, "page-number"), QStringLiteral("1"));
        number.setAttribute(p(p.text, "select-page"), QStringLiteral("current"));
        added = true;
    }
    // Without a new paragraph nothing new refers to the style, and after an earlier call it would
    // be added twice.
    if (!added)
        return;
    // The centred paragraph the numbers stand in, among the part's own automatic styles.
    XmlNode automatic = odfChild(root, OdfOfficeNamespace, QStringLiteral("automatic-styles"));
    // OpenDocument wants the automatic styles ahead of the master styles, so a new element goes
    // before them and not at the end.
    if (!automatic)
        automatic = masters.insertElementBefore(p(p.office, "automatic-styles"));
    // Name and family must match what the footer paragraph refers to, or the number is not
    // centred.
    XmlNode style = automatic.appendElement(p(p.style, "style"));
    style.setAttribute(p(p.style, "name"), PageNumberStyle);
    style.setAttribute(p(p.style, "family"), QStringLiteral("paragraph"));
    style.appendElement(p(p.style, "paragraph-properties"))
        .setAttribute(p(p.fo, "text-align"), QStringLiteral("center"));
}

} // namespace kvx::printing

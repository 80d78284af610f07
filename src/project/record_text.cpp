// The nested records' stored texts: read into a Fragment and written back.

#include "project/record_text.h"

#include "frame/xml_node_path.h"

#include <QRegularExpression>

namespace kvx::project {

using platform::XmlDocument;
using platform::XmlNode;

namespace {

// Matches elements by name whatever prefix they carry, at any depth. The name goes into a
// single-quoted XPath literal, so it must not contain an apostrophe.
QString localNameTest(const QString& localName)
{
    return QStringLiteral("//*[local-name()='") + localName + QStringLiteral("']");
}

// The stored root of the three kinds whose parent path prefixes it, and the prefix whose use
// in the record makes the parent hold it so.
struct StoredRoot {
    const char16_t* kind;
    const char16_t* stored;
    const char16_t* marker;
};
constexpr StoredRoot StoredRoots[] = {
    {u"Document", u"Person2:Document", u"Person2"},
    {u"Agent", u"GKN1:Agent", u"Person2"},
    {u"AttorneyDocument", u"GKN1:AttorneyDocument", u"Doc4"},
};

// Returns a pointer into the constant table, valid for the whole run, or null for a kind whose
// root keeps one name in both forms.
const StoredRoot* storedRootOf(const QString& kindKey)
{
    for (const StoredRoot& r : StoredRoots)
        if (kindKey == QStringView(r.kind))
            return &r;
    return nullptr;
}

// Any element or attribute below and at the node whose name carries the prefix.
bool usesPrefix(const XmlNode& element, const QString& prefix)
{
    // The colon keeps a longer prefix from matching: "Doc4:" is not found at the start of
    // "Doc45:Name".
    const QString lead = prefix + u':';
    if (element.name().startsWith(lead))
        return true;
    if (element.hasAttributes())
        for (const platform::XmlAttribute& a : element.attributes())
            if (a.name.startsWith(lead))
                return true;
    for (const XmlNode& c : element.childElements())
        if (usesPrefix(c, prefix))
            return true;
    return false;
}

bool startsWithAt(const QString& s, qsizetype at, QStringView what)
{
    return QStringView(s).mid(at).startsWith(what);
}

// Copies the text from `at` through the end marker (or to the end); returns the position after it.
qsizetype copyThrough(const QString& xml, qsizetype at, QStringView end, QString& out)
{
    const qsizetype stop = xml.indexOf(end, at);
    const qsizetype next = stop < 0 ? xml.size() : stop + end.size();
    out += QStringView(xml).mid(at, next - at);
    return next;
}

} // namespace

// Removes declarations whose value equals their own prefix, such as xmlns:Doc4="Doc4", and copies
// everything else character for character. It scans the text itself instead of parsing it, so
// spacing, quotes and entities stay as they were.
QString withoutDeclarations(const QString& xml, const QStringList& prefixes)
{
    if (prefixes.isEmpty() || !xml.contains(QLatin1String("xmlns:")))
        return xml;
    QStringList forms;
    // The leading space belongs to the form, so dropping a declaration takes its separator too and
    // leaves no double space. A declaration in single quotes or with another value does not match.
    for (const QString& p : prefixes)
        forms << QStringLiteral(" xmlns:") + p + QStringLiteral("=\"") + p + u'"';
    QString out;
    out.reserve(xml.size());
    const qsizetype n = xml.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = xml.indexOf(u'<', i);
        if (lt < 0) {
            out += QStringView(xml).mid(i);
            break;
        }
        out += QStringView(xml).mid(i, lt - i);
        // Comments and CDATA must be recognised before the general "<!" case below: that one stops
        // at the first ">", which may stand inside them, and the rest would then be scanned as
        // markup.
        if (startsWithAt(xml, lt, u"<!--")) {
            i = copyThrough(xml, lt, u"-->", out);
            continue;
        }
        if (startsWithAt(xml, lt, u"<![CDATA[")) {
            i = copyThrough(xml, lt, u"]]>", out);
            continue;
        }
        if (startsWithAt(xml, lt, u"<?")) {
            i = copyThrough(xml, lt, u"?>", out);
            continue;
        }
        if (startsWithAt(xml, lt, u"</") || startsWithAt(xml, lt, u"<!")) {
            i = copyThrough(xml, lt, u">", out);
            continue;
        }
        // A start tag: its attributes are read quote by quote, so a value is never changed.
        qsizetype j = lt;
        // A null quote means the scan is between attribute values; otherwise it holds the
        // character that closes the current value. A ">" or a declaration-like text inside a value
        // is therefore copied as it is.
        QChar quote;
        while (j < n) {
            const QChar c = xml[j];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                out += c;
                ++j;
                continue;
            }
            if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                out += c;
                ++j;
                break;
            } else if (c == u' ') {
                bool dropped = false;
                for (const QString& f : forms) {
                    if (!startsWithAt(xml, j, f))
                        continue;
                    const qsizetype after = j + f.size();
                    // The form must end where the attribute ends: at a space, "/", ">" or the end
                    // of the text.
                    if (after < n && !xml[after].isSpace() && xml[after] != u'/' && xml[after] != u'>')
                        continue;
                    j = after;
                    dropped = true;
                    break;
                }
                // Nothing is copied and j already stands after the declaration, so several in a
                // row are each tested in turn.
                if (dropped)
                    continue;
            }
            out += c;
            ++j;
        }
        i = j;
    }
    return out;
}

QString withoutShortDeclarations(const QString& xml)
{
    static const QStringList eight = [] {
        QStringList l;
        for (const char16_t* p : ShortDeclaredPrefixes)
            l << QString::fromUtf16(p);
        return l;
    }();
    return withoutDeclarations(xml, eight);
}

QString storedElementText(const XmlNode& element)
{
    return element.isNull() ? QString() : withoutShortDeclarations(element.toString());
}

Fragment Fragment::parse(const QString& text, bool markers)
{
    Fragment f;
    QString xml = text;
    if (markers)
        xml.replace(QLatin1String("<ENTER>"), QLatin1String("\r\n"));
    const QString before = xml;
    frame::WriteNamespaceDeclarations(xml);
    // The growth in length is taken as the added declarations, starting at the first character
    // that differs. With "<a>" turned into "<a xmlns:x="x">", at stops at 2 and the 12 characters
    // from there yield the prefix x. Only these prefixes are remembered, so text() leaves other
    // declarations in place.
    if (xml.size() > before.size()) {
        qsizetype at = 0;
        while (at < before.size() && before[at] == xml[at])
            ++at;
        static const QRegularExpression declaration(QStringLiteral("xmlns:([^=\\s]+)=\""));
        auto it = declaration.globalMatch(xml.mid(at, xml.size() - before.size()));
        while (it.hasNext())
            f.declared_ << it.next().captured(1);
    }
    f.doc_ = XmlDocument::parse(xml);
    return f;
}

// A document that parsed but serialises to nothing counts as unusable too.
bool Fragment::usable() const
{
    return !doc_.isNull() && !doc_.toString().isEmpty();
}

XmlNode Fragment::first(const QString& localName) const
{
    return doc_.isNull() ? XmlNode() : doc_.node().selectFirst(localNameTest(localName));
}

QList<XmlNode> Fragment::all(const QString& localName) const
{
    return doc_.isNull() ? QList<XmlNode>() : doc_.select(localNameTest(localName));
}

QString Fragment::text(bool markers) const
{
    // Takes out just the declarations parse() noted as added; with none noted the text is returned
    // unchanged.
    QString s = withoutDeclarations(doc_.toString(), declared_);
    if (markers) {
        // Longest forms first: replacing the single "\n" earlier would leave a stray "&#13;" or
        // turn one "\r\n" into two markers.
        s.replace(QLatin1String("&#13;\n"), QLatin1String("<ENTER>"));
        s.replace(QLatin1String("\r\n"), QLatin1String("<ENTER>"));
        s.replace(u'\n', QLatin1String("<ENTER>"));
        s.replace(u'\r', QLatin1String("<ENTER>"));
    }
    return s;
}

Fragment Fragment::parseRecord(const QString& text, const QString& kindKey)
{
    Fragment f = parse(text, true);
    // The root gets its plain name only if it has exactly the stored one, so "Person2:Document"
    // becomes "Document" for that kind. recordText() puts the prefix back.
    if (const StoredRoot* r = storedRootOf(kindKey))
        if (XmlNode root = f.root(); !root.isNull() && root.name() == QStringView(r->stored))
            root.rename(QString::fromUtf16(r->kind));
    return f;
}

Fragment Fragment::ofDocument(platform::XmlDocument document)
{
    // No prefixes are noted as added here, so text() keeps all of this document's declarations.
    Fragment f;
    f.doc_ = std::move(document);
    return f;
}

QString Fragment::recordText(const QString& kindKey) const
{
    XmlNode root = doc_.isNull() ? XmlNode() : doc_.root();
    if (root.isNull())
        return {};
    const StoredRoot* r = storedRootOf(kindKey);
    // The prefix search has to run while the root still has its plain name: "Person2:Document"
    // itself would count as a use of Person2.
    const bool prefixed = r && root.name() == QStringView(r->kind) && usesPrefix(root, QString::fromUtf16(r->marker));
    if (prefixed)
        root.rename(QString::fromUtf16(r->stored));
    // Removes the whole short set, not just what parse() added, so the result is the same for a
    // fragment made by ofDocument().
    QString s = withoutShortDeclarations(doc_.toString());
    // The rename was made in the held document only for serialising; undoing it keeps this const
    // method without lasting effect, and a second call finds the plain name again.
    if (prefixed)
        root.rename(QString::fromUtf16(r->kind));
    return s;
}

} // namespace kvx::project

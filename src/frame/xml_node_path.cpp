/*
 * Finds an element by the last two steps of a path, and adds missing namespace declarations to XML
 * text. The search walks the tree depth first and counts matches in one global counter, which
 * XmlNodePathEx resets and XmlNodePathEx2 continues. The declarations are worked out by a scan of
 * the raw text that keeps a stack of the prefixes declared by the open elements; the result is
 * inserted into the root's start tag.
 */
#include "frame/xml_node_path.h"

#include <QSet>
#include <vector>

namespace kvx::frame {

using platform::XmlNode;

// One count for the whole process: a search must finish before another starts, or their matches
// are counted together.
qint32 PathMatchCounter = 0;

// Occurrences count from 0. For occurrence 2 the first two matches raise the counter to 2 and
// return false, and the third returns true without raising it.
bool IsWantedPathMatch(qint32 occurrence)
{
    if (PathMatchCounter == occurrence)
        return true;
    ++PathMatchCounter;
    return false;
}

namespace {

QString lastComponent(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

XmlNode visit(const XmlNode& e, const QString& target, const QString& parentName, qint32 occurrence)
{
    const QString name = e.localName();
    if (target.startsWith(u'@')) {
        // An attribute step yields the element that owns the attribute, not the attribute.
        const QString attribute = QString(target).remove(u'@');
        for (const platform::XmlAttribute& a : e.attributes())
            if (a.localName == attribute && parentName == name && IsWantedPathMatch(occurrence))
                return e;
    }
    // Only the root of the search can match here: below it the parent has made this test.
    if (target == name && parentName == e.parent().localName() && IsWantedPathMatch(occurrence))
        return e;
    for (const XmlNode& c : e.children()) {
        const QString childName = c.localName();
        // A matching child is counted but not entered, so matches nested inside it are not found.
        if (target == childName && parentName == name) {
            if (IsWantedPathMatch(occurrence))
                return c;
        } else if (!childName.isEmpty() && (c.hasChildNodes() || c.hasAttributes())) {
            // Goes through XmlNodePathEx2 because it leaves the counter alone; XmlNodePathEx would
            // restart the count at each level. Children with neither child nodes nor attributes
            // are passed over, as nothing in them could match.
            if (XmlNode found = XmlNodePathEx2(c, target, parentName, occurrence))
                return found;
        }
    }
    return {};
}

} // namespace

XmlNode XmlNodePathEx(const XmlNode& node, const QString& path, const qint32& occurrence)
{
    PathMatchCounter = 0;
    if (node.isNull())
        return {};
    // For "a/b/c" the target is c and the parent b; a is not checked. A single step leaves the
    // parent name empty, which matches only under a node whose local name is empty.
    const QStringList steps = path.split(u'/');
    const QString target = steps.last();
    const QString parentName = steps.size() > 1 ? steps[steps.size() - 2] : QString();
    return visit(node, target, parentName, occurrence);
}

// Continues the current count. A caller that wants a fresh search must set PathMatchCounter to 0
// first.
XmlNode XmlNodePathEx2(const XmlNode& element, const QString& target, const QString& parentName, qint32 occurrence)
{
    if (element.isNull())
        return {};
    return visit(element, lastComponent(target), parentName, occurrence);
}

// ---- namespace declarations ---------------------------------------------------------------

namespace {

bool isNameChar(QChar c, bool first)
{
    if (c.isLetter() || c == u'_')
        return true;
    return !first && (c.isDigit() || c == u'-' || c == u'.' || c.isMark());
}

// A prefix worth declaring: a proper name, and not one of the two the XML rules reserve.
bool isDeclarablePrefix(const QString& p)
{
    if (p.isEmpty() || p == QLatin1String("xml") || p == QLatin1String("xmlns"))
        return false;
    for (qsizetype i = 0; i < p.size(); ++i)
        if (!isNameChar(p[i], i == 0))
            return false;
    return true;
}

QString prefixOf(const QString& qualifiedName)
{
    const qsizetype colon = qualifiedName.indexOf(u':');
    return colon > 0 ? qualifiedName.left(colon) : QString();
}

// A light scan of the markup, enough to tell tags from comments, CDATA, declarations and
// attribute values, and to follow which prefixes each open element declares.
class PrefixScan {
public:
    // Keeps a reference to the text, which must outlive the scan and not change while it runs.
    explicit PrefixScan(const QString& text) : s_(text), n_(text.size()) {}

    void run()
    {
        qsizetype i = 0;
        while (i < n_) {
            if (s_[i] != u'<') {
                i = s_.indexOf(u'<', i);
                if (i < 0)
                    break;
                continue;
            }
            // The longer openings are tested before the bare "<!"; otherwise a comment or CDATA
            // section would be read as a declaration and end at the first ">" inside it.
            if (at(i, u"<?"))
                i = skipPast(i + 2, u"?>");
            else if (at(i, u"<!--"))
                i = skipPast(i + 4, u"-->");
            else if (at(i, u"<![CDATA["))
                i = skipPast(i + 9, u"]]>");
            else if (at(i, u"<!"))
                i = skipMarkupDeclaration(i + 2);
            else if (at(i, u"</"))
                i = endTag(i + 2);
            else if (i + 1 < n_ && isNameChar(s_[i + 1], true))
                i = startTag(i + 1);
            else
                ++i;
        }
    }

    // Where the root start tag ends ("/>" or ">"), or -1 when it never does.
    qsizetype rootTagEnd = -1;
    bool rootSeen = false;
    QStringList undeclared; // in the order of first use

private:
    bool at(qsizetype i, const char16_t* token) const { return QStringView(s_).mid(i).startsWith(QStringView(token)); }

    qsizetype skipPast(qsizetype from, const char16_t* token) const
    {
        const qsizetype j = s_.indexOf(QStringView(token), from);
        // A construct that never closes swallows the rest of the text, which ends the scan.
        return j < 0 ? n_ : j + QStringView(token).size();
    }

    // A DOCTYPE may hold further declarations in square brackets, so a ">" counts only outside
    // quotes and brackets.
    qsizetype skipMarkupDeclaration(qsizetype p) const
    {
        int depth = 0;
        QChar quote;
        for (; p < n_; ++p) {
            const QChar c = s_[p];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'[') {
                ++depth;
            } else if (c == u']') {
                --depth;
            } else if (c == u'>' && depth <= 0) {
                return p + 1;
            }
        }
        return n_;
    }

    qsizetype endTag(qsizetype p)
    {
        // The end tag's name is not compared, so nesting is taken to be well formed; the test lets
        // a surplus end tag pass.
        if (!scopes_.empty())
            scopes_.pop_back();
        const qsizetype j = s_.indexOf(u'>', p);
        return j < 0 ? n_ : j + 1;
    }

    static bool isSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

    qsizetype skipSpaces(qsizetype p) const
    {
        while (p < n_ && isSpace(s_[p]))
            ++p;
        return p;
    }

    qsizetype readName(qsizetype p) const
    {
        while (p < n_ && !isSpace(s_[p]) && s_[p] != u'>' && s_[p] != u'/' && s_[p] != u'<' && s_[p] != u'=')
            ++p;
        return p;
    }

    qsizetype startTag(qsizetype p)
    {
        const qsizetype nameEnd = readName(p);
        // Prefixes are gathered first and judged after the whole tag is read, because a
        // declaration may stand after the name that uses it.
        QStringList used{prefixOf(s_.mid(p, nameEnd - p))};
        QSet<QString> declared;
        qsizetype close = -1;
        bool selfClosing = false;
        p = nameEnd;
        while (true) {
            p = skipSpaces(p);
            if (p >= n_ || s_[p] == u'<')
                break; // an unfinished tag
            if (s_[p] == u'>') {
                close = p++;
                break;
            }
            if (s_[p] == u'/') {
                if (p + 1 < n_ && s_[p + 1] == u'>') {
                    close = p;
                    selfClosing = true;
                    p += 2;
                    break;
                }
                ++p;
                continue;
            }
            const qsizetype attrEnd = readName(p);
            const QString attr = s_.mid(p, attrEnd - p);
            p = skipSpaces(attrEnd);
            if (p < n_ && s_[p] == u'=') {
                p = skipSpaces(p + 1);
                if (p < n_ && (s_[p] == u'"' || s_[p] == u'\'')) {
                    // Values are skipped whole, so a ">" or "/" inside quotes does not end the
                    // tag.
                    const qsizetype end = s_.indexOf(s_[p], p + 1);
                    p = end < 0 ? n_ : end + 1;
                } else {
                    p = readName(p);
                }
            } else if (attr.isEmpty()) {
                ++p; // a stray character: step over it
            }
            if (attr.startsWith(QLatin1String("xmlns:")))
                declared.insert(attr.mid(6));
            else if (attr != QLatin1String("xmlns"))
                used << prefixOf(attr);
        }
        const bool isRoot = !rootSeen;
        // Set even for an unfinished tag, so a later element is never taken for the root and
        // rootTagEnd stays -1.
        rootSeen = true;
        if (close < 0)
            return p;
        // For a self-closing root this is the position of the slash, so text inserted here still
        // lands among the attributes.
        if (isRoot)
            rootTagEnd = close;
        for (const QString& prefix : used)
            if (isDeclarablePrefix(prefix) && !declared.contains(prefix) && !inScope(prefix)
                && !undeclared.contains(prefix))
                undeclared << prefix;
        // A self-closing element has no end tag to pop its scope. Others push even an empty set,
        // which keeps the stack in step with endTag.
        if (!selfClosing)
            scopes_.push_back(declared);
        return p;
    }

    bool inScope(const QString& prefix) const
    {
        for (const QSet<QString>& scope : scopes_)
            if (scope.contains(prefix))
                return true;
        return false;
    }

    const QString& s_;
    const qsizetype n_;
    // One set per open element, the outermost first.
    std::vector<QSet<QString>> scopes_;
};

} // namespace

qsizetype RootStartTagEnd(const QString& xmlText)
{
    PrefixScan scan(xmlText);
    scan.run();
    return scan.rootTagEnd;
}

void WriteNamespaceDeclarations(QString& xmlText)
{
    if (xmlText.isEmpty() || !xmlText.contains(u':'))
        return;
    // A prefix counts as undeclared if even one use lies outside the elements that declare it.
    PrefixScan scan(xmlText);
    scan.run();
    if (scan.rootTagEnd < 0 || scan.undeclared.isEmpty())
        return;
    // Prefixes listed in NamespacePrefixes come first, in that table's order, then the others by
    // first use.
    QStringList order;
    for (const char16_t* p : NamespacePrefixes)
        if (scan.undeclared.contains(QString::fromUtf16(p)))
            order << QString::fromUtf16(p);
    for (const QString& p : scan.undeclared)
        if (!order.contains(p))
            order << p;
    QString declarations;
    // The prefix doubles as its own namespace name: prefix p is bound to "p". Repeating the call
    // adds nothing, since the root then declares it.
    for (const QString& p : order)
        declarations += QStringLiteral(" xmlns:") + p + QStringLiteral("=\"") + p + u'"';
    xmlText.insert(scan.rootTagEnd, declarations);
}

} // namespace kvx::frame

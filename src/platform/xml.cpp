/*
 * Parses, edits, queries, serialises and schema-validates XML on top of libxml2 trees, handing out
 * light handles instead of raw nodes. Parsing goes through parseMemory, which collects errors in
 * an ErrorSink, refuses documents that are malformed or declare entities, and yields a tree that a
 * shared XmlDocState then owns. Nodes an edit takes out are unlinked and kept in that state until
 * the document is freed, so freeing them at the point of the edit would break handles still in
 * use. Names are compared on the tree's own UTF-8 bytes where they are ASCII and decoded only
 * otherwise. Text written into the tree passes xmlUtf8 first, which drops what XML 1.0 does not
 * allow. While libxml2 parses, validates or writes whole documents, ScopedErrors redirects its
 * error reports and puts the earlier handler back afterwards.
 */
#include "platform/xml.h"

#include "platform/xml_tree.h"

#include <QFile>
#include <QVarLengthArray>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>
#include <vector>

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

namespace kvx::platform {

using xml_detail::hasChildElement;
using xml_detail::nodeNs;
using xml_detail::validQName;

namespace detail {

// Owns one libxml2 document together with the nodes taken out of it. It is held by shared_ptr, and
// copying is forbidden because two owners would free the same tree twice.
struct XmlDocState {
    explicit XmlDocState(xmlDocPtr d) : doc(d) {}
    ~XmlDocState()
    {
        // Before the document: a node's names may live in the document's dictionary.
        for (xmlNodePtr n : removed)
            xmlFreeNode(n);
        xmlFreeDoc(doc);
    }
    XmlDocState(const XmlDocState&) = delete;
    XmlDocState& operator=(const XmlDocState&) = delete;
    // Takes a node out of the tree. It is freed with the document, not now: a handle a writer
    // still holds to it, or to anything below it, stays safe to use (it reaches nothing of
    // the tree any more).
    void detach(xmlNodePtr n)
    {
        // Unlinking clears the node's parent and sibling links but leaves its children and its
        // namespace pointer. That namespace may be declared on a former ancestor, which is one
        // more reason for the node to live no longer than the document.
        xmlUnlinkNode(n);
        removed.push_back(n);
    }
    xmlDocPtr doc;
    std::vector<xmlNodePtr> removed;
};

// Frees the compiled schema when the last XmlSchema sharing it is gone. Not copyable, for the same
// reason as XmlDocState.
struct XmlSchemaState {
    explicit XmlSchemaState(xmlSchemaPtr s) : schema(s) {}
    ~XmlSchemaState() { xmlSchemaFree(schema); }
    XmlSchemaState(const XmlSchemaState&) = delete;
    XmlSchemaState& operator=(const XmlSchemaState&) = delete;
    xmlSchemaPtr schema;
};

} // namespace detail

namespace {

#if LIBXML_VERSION >= 21200
using ErrorPtr = const xmlError*;
#else
using ErrorPtr = xmlErrorPtr;
#endif

// Only network access is refused here; the schemas' own includes are local files.
void ensureInit()
{
    // The entity loader is a setting of the whole process, so it is installed once, before the
    // first parse, document creation or schema load made here. Entry points that may be the first
    // to reach libxml2 must call this themselves.
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
    });
}

// Never NOENT, DTDLOAD, DTDATTR or HUGE. NOBLANKS, with blank text dropped, only spares building
// the indentation's text nodes that dropBlankText removes anyway (it keeps what xml:space
// preserves, as that does).
constexpr int SafeParseOptions = XML_PARSE_NONET;
constexpr int DropBlanksOption = XML_PARSE_NOBLANKS;

// The freeing function is a template argument, so the deleter has no state to carry and a
// unique_ptr cannot be paired with the wrong function at run time.
template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const
    {
        if (p)
            Free(p);
    }
};
using ParserCtxt = std::unique_ptr<xmlParserCtxt, Deleter<xmlParserCtxt, xmlFreeParserCtxt>>;
using Buffer = std::unique_ptr<xmlBuffer, Deleter<xmlBuffer, xmlBufferFree>>;
using Doc = std::unique_ptr<xmlDoc, Deleter<xmlDoc, xmlFreeDoc>>;
using XPathCtxt = std::unique_ptr<xmlXPathContext, Deleter<xmlXPathContext, xmlXPathFreeContext>>;
using XPathObject = std::unique_ptr<xmlXPathObject, Deleter<xmlXPathObject, xmlXPathFreeObject>>;
using SchemaParserCtxt = std::unique_ptr<xmlSchemaParserCtxt, Deleter<xmlSchemaParserCtxt, xmlSchemaFreeParserCtxt>>;
using SchemaValidCtxt = std::unique_ptr<xmlSchemaValidCtxt, Deleter<xmlSchemaValidCtxt, xmlSchemaFreeValidCtxt>>;

// A null pointer becomes a null QString, while an empty libxml2 string becomes an empty one that
// is not null. The bytes are copied, so the result does not depend on the tree.
QString fromXml(const xmlChar* s)
{
    return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
}

// For strings libxml2 allocated for the caller, such as those of xmlNodeGetContent and
// xmlGetNodePath. Passing a pointer that belongs to the tree would free a part of it; fromXml is
// for those.
QString takeXml(xmlChar* s)
{
    QString r = fromXml(s);
    xmlFree(s);
    return r;
}

// The pointer is only good as long as the byte array. A temporary may be passed within a single
// call expression, but the pointer must not be stored from one.
const xmlChar* toXml(const QByteArray& utf8)
{
    return reinterpret_cast<const xmlChar*>(utf8.constData());
}

XmlError toError(ErrorPtr e)
{
    XmlError r;
    r.line = e->line;
    // For parser errors libxml2 puts the column in int2.
    r.column = e->int2;
    r.code = e->code;
    r.message = QString::fromUtf8(e->message ? e->message : "").trimmed();
    // Only errors that name an element of a tree get a path, as those of validation do. It is
    // worked out now, because the node is not certain to exist by the time the error is read.
    if (auto* node = static_cast<xmlNodePtr>(e->node); node && node->type == XML_ELEMENT_NODE && node->doc)
        r.path = takeXml(xmlGetNodePath(node));
    return r;
}

// Receives the errors of one parse or validation; warnings are not kept.
struct ErrorSink {
    QList<XmlError> errors;
    void add(ErrorPtr e)
    {
        // Keeps the levels error and fatal; those below, warnings included, are dropped.
        if (e && e->level >= XML_ERR_ERROR)
            errors.append(toError(e));
    }
};

// The callback libxml2 calls; `user` must be the ErrorSink registered along with it.
void sinkError(void* user, ErrorPtr e)
{
    static_cast<ErrorSink*>(user)->add(e);
}
void ignoreError(void*, ErrorPtr) {}

// Routes every libxml2 error of one call into the sink (the parser's, and those of documents
// a schema includes, which would otherwise go to standard error).
class ScopedErrors {
public:
    // Both the handler and its context are saved, so that scopes can nest. The sink must be
    // declared before the scope: locals are destroyed in reverse order, and the handler has to be
    // restored before the sink it points to goes.
    explicit ScopedErrors(ErrorSink* sink) : oldHandler_(xmlStructuredError), oldContext_(xmlStructuredErrorContext)
    {
        xmlSetStructuredErrorFunc(sink, sinkError);
    }
    ~ScopedErrors() { xmlSetStructuredErrorFunc(oldContext_, oldHandler_); }
    ScopedErrors(const ScopedErrors&) = delete;
    ScopedErrors& operator=(const ScopedErrors&) = delete;

private:
    xmlStructuredErrorFunc oldHandler_;
    void* oldContext_;
};

// Tests for the four characters XML counts as white space. A no-break space is therefore content,
// and null counts as blank.
bool isBlank(const xmlChar* s)
{
    if (!s)
        return true;
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n')
            return false;
    return true;
}

// Frees nodes outright instead of detaching them, which is only possible because no handle to the
// tree has been given out yet. An explicit stack replaces recursion, so deep nesting does not use
// up the call stack. CDATA sections are another node type and stay even when blank, whereas "<a>
// </a>" loses its space unless xml:space preserves it.
void dropBlankText(xmlDocPtr doc)
{
    std::vector<xmlNodePtr> stack{reinterpret_cast<xmlNodePtr>(doc)};
    while (!stack.empty()) {
        xmlNodePtr n = stack.back();
        stack.pop_back();
        for (xmlNodePtr c = n->children; c;) {
            // Read before the node may be freed below.
            xmlNodePtr next = c->next;
            // The result is 1 only when the nearest xml:space in scope says "preserve"; "default"
            // and no setting at all both let the text go.
            if (c->type == XML_TEXT_NODE && isBlank(c->content) && xmlNodeGetSpacePreserve(n) != 1) {
                xmlUnlinkNode(c);
                xmlFreeNode(c);
            } else if (c->type == XML_ELEMENT_NODE) {
                stack.push_back(c);
            }
            c = next;
        }
    }
}

// Looks at general and parameter entities in the internal and the external subset. A DTD that
// declares neither passes, and so does the use of built-in references such as &amp;, which are not
// declared in these tables.
bool declaresEntities(xmlDocPtr doc)
{
    for (xmlDtdPtr dtd : {doc->intSubset, doc->extSubset}) {
        if (!dtd)
            continue;
        if ((dtd->entities && xmlHashSize(static_cast<xmlHashTablePtr>(dtd->entities)) > 0)
            || (dtd->pentities && xmlHashSize(static_cast<xmlHashTablePtr>(dtd->pentities)) > 0))
            return true;
    }
    return false;
}

// Serialises with the document's encoding set for the call: without one libxml2 writes every
// non-ASCII character of an attribute value as a character reference.
QByteArray saveTree(xmlNodePtr n, const char* encoding)
{
    Buffer buf(xmlBufferCreate());
    if (!buf)
        return {};
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buf.get(), encoding, XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
    if (!save)
        return {};
    xmlDocPtr doc = n->doc;
    const xmlChar* oldEncoding = doc ? doc->encoding : nullptr;
    if (doc)
        doc->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>(encoding));
    xmlSaveTree(save, n);
    // Closing flushes what the save context still buffers, so the buffer may be read only after
    // this.
    xmlSaveClose(save);
    if (doc) {
        xmlFree(const_cast<xmlChar*>(doc->encoding));
        doc->encoding = oldEncoding;
    }
    return QByteArray(reinterpret_cast<const char*>(xmlBufferContent(buf.get())), xmlBufferLength(buf.get()));
}

// Drops the characters XML 1.0 does not allow (C0 controls other than tab and line ends,
// lone surrogates, U+FFFE and U+FFFF).
QByteArray xmlUtf8(const QString& text)
{
    // Usual text has nothing to drop and is converted without building a second string.
    if (isXmlText(text))
        return text.toUtf8();
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate pair is kept whole and both halves are consumed. A half on its own falls
        // through to the ranges below, which leave out D800 to DFFF, and is dropped. Thus "a",
        // U+0001, "b" comes out as "ab".
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            clean += c;
            clean += text[++i];
            continue;
        }
        const char16_t u = c.unicode();
        if (u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) || (u >= 0xE000 && u <= 0xFFFD))
            clean += c;
    }
    return clean.toUtf8();
}

} // namespace

QByteArray xmlCharactersUtf8(const QString& text)
{
    return xmlUtf8(text);
}

namespace {

// libxml2 keeps namespace declarations in a list apart from the attributes. Names of this form are
// therefore refused when elements or attributes are made; declareNamespace is the way to add one.
bool isNamespaceDeclarationName(const QString& name)
{
    return name == QLatin1String("xmlns") || name.startsWith(QLatin1String("xmlns:"));
}

// The local name of an element or attribute, in the tree's UTF-8: without a namespace an
// undeclared prefix stays part of the name, and is skipped here.
const char* rawLocalName(const xmlChar* name, bool inNamespace)
{
    const char* n = reinterpret_cast<const char*>(name);
    // With no namespace, "p:item" gives "item", while ":item" is returned whole because nothing
    // stands before its colon. Inside a namespace the stored name is already the local one. The
    // result points into the tree's string.
    if (!inNamespace)
        if (const char* colon = std::strchr(n, ':'); colon && colon != n)
            return colon + 1;
    return n;
}

QString qualifiedName(xmlNodePtr n)
{
    const QString local = fromXml(n->name);
    // With a namespace the prefix lives in the namespace record and has to be joined on. An
    // undeclared prefix is part of n->name already and comes out the same way.
    xmlNsPtr ns = nodeNs(n);
    if (ns && ns->prefix)
        return fromXml(ns->prefix) + u':' + local;
    return local;
}

// Matches the bytes of an ASCII name with `name` from `at` on: 1 when they match, 0 when not,
// -1 when a byte is not ASCII and the bytes would have to be decoded.
int matchAscii(const xmlChar* bytes, QStringView name, qsizetype& at)
{
    // `at` moves forward with each matching byte, so the caller can go on with the next part of
    // the name from there. A return of 1 says only that the bytes ran out; whether `name` ended
    // too is for the caller to check.
    for (; *bytes; ++bytes, ++at) {
        if (*bytes >= 0x80)
            return -1;
        if (at >= name.size() || name[at].unicode() != *bytes)
            return 0;
    }
    return 1;
}

// qualifiedName(n) == name, without making the text of an ASCII name (a look-up by name
// compares many of them).
bool hasQualifiedName(xmlNodePtr n, QStringView name)
{
    qsizetype at = 0;
    int match = 1;
    xmlNsPtr ns = nodeNs(n);
    // For "p:item" the prefix leaves `at` at 1, the colon moves it to 2 and "item" to 6, the full
    // length. Without the final length check "p:items" would match as well.
    if (ns && ns->prefix) {
        match = matchAscii(ns->prefix, name, at);
        if (match == 1) {
            if (at >= name.size() || name[at] != u':')
                return false;
            ++at;
        }
    }
    if (match == 1)
        match = matchAscii(n->name, name, at);
    // Reached when either part holds a non-ASCII byte. `at` means nothing then, so the whole name
    // is compared anew.
    if (match < 0)
        return qualifiedName(n) == name;
    return match == 1 && at == name.size();
}

// Accepts null and nodes that are not elements, which saves callers the check. An attribute can be
// handed on as a node because both structures begin with the same fields, name and namespace among
// them.
xmlAttrPtr findAttr(xmlNodePtr n, const QString& name)
{
    if (!n || n->type != XML_ELEMENT_NODE)
        return nullptr;
    for (xmlAttrPtr a = n->properties; a; a = a->next)
        if (hasQualifiedName(reinterpret_cast<xmlNodePtr>(a), name))
            return a;
    return nullptr;
}

// A new element whose prefix is looked up in the scope it will be placed in.
xmlNodePtr newElement(xmlDocPtr doc, xmlNodePtr scope, const QString& qualified, const QString& text)
{
    const QByteArray name = qualified.toUtf8();
    // Null for a name that is not a valid qualified name or that would be a namespace declaration.
    // Callers turn this into a null handle and leave the tree as it was.
    if (!validQName(name) || isNamespaceDeclarationName(qualified))
        return nullptr;
    const qsizetype colon = qualified.indexOf(u':');
    xmlNodePtr el = nullptr;
    if (colon > 0) {
        const QByteArray prefix = qualified.left(colon).toUtf8();
        xmlNsPtr ns = scope ? xmlSearchNs(doc, scope, toXml(prefix)) : nullptr;
        // The content argument stays null on purpose: libxml2 reads entity references in it,
        // whereas the text added below is taken literally. If the prefix is not bound in the
        // scope, the full "p:item" becomes the name and the element has no namespace, the case
        // rawLocalName and prefix() allow for.
        el = ns ? xmlNewDocNode(doc, ns, toXml(qualified.mid(colon + 1).toUtf8()), nullptr)
                : xmlNewDocNode(doc, nullptr, toXml(name), nullptr);
    } else {
        // A name without a prefix takes the default namespace in force at the scope. With no
        // scope, as for a root element, it has none.
        xmlNsPtr ns = scope ? xmlSearchNs(doc, scope, nullptr) : nullptr;
        el = xmlNewDocNode(doc, ns, toXml(name), nullptr);
    }
    if (el && !text.isEmpty()) {
        const QByteArray t = xmlUtf8(text);
        xmlNodeAddContentLen(el, toXml(t), static_cast<int>(t.size()));
    }
    return el;
}

// Covers null as well, so callers can use it as their only check before reading children.
bool isContainer(xmlNodePtr n)
{
    return n && (n->type == XML_ELEMENT_NODE || n->type == XML_DOCUMENT_NODE);
}

// Visits the elements below `top` in document order, without recursion, until `visit` says
// false.
template <typename Visit>
void forEachElementBelow(xmlNodePtr top, Visit visit)
{
    xmlNodePtr c = top->children;
    while (c) {
        if (c->type == XML_ELEMENT_NODE) {
            // The visitor must not unlink or free the element it is given: the walk goes on from
            // that element's children, siblings and parent.
            if (!visit(c))
                return;
            if (c->children) {
                c = c->children;
                continue;
            }
        }
        // At the end of a sibling list the walk climbs until some ancestor has a next sibling.
        // Stopping at `top` keeps it from running on into the siblings of `top` itself.
        while (!c->next) {
            c = c->parent;
            if (!c || c == top)
                return;
        }
        c = c->next;
    }
}

// The parsed document, or null with the errors that say why.
Doc parseMemory(const QByteArray& data, const char* encoding, int options, QList<XmlError>* errors,
                XmlBlankText blankText = XmlBlankText::Drop)
{
    if (blankText == XmlBlankText::Drop)
        options |= DropBlanksOption;
    ensureInit();
    ErrorSink sink;
    // Each way out passes through here. The reason is used only if libxml2 reported nothing, so a
    // failed parse never comes back without an error. The caller's list is overwritten, not
    // appended to, and on success it receives whatever non-fatal errors were met.
    auto finish = [&](Doc doc, const char* reason) {
        if (!doc && sink.errors.isEmpty())
            sink.errors.append({0, 0, QString::fromLatin1(reason), {}, XML_ERR_INTERNAL_ERROR});
        if (errors)
            *errors = sink.errors;
        return doc;
    };
    // xmlCtxtReadMemory takes the length as an int, and a larger size would be cut by the cast.
    if (data.size() > INT_MAX)
        return finish(nullptr, "Document is too large");
    ParserCtxt ctxt(xmlNewParserCtxt());
    if (!ctxt)
        return finish(nullptr, "Out of memory");
    Doc doc;
    {
        ScopedErrors scope(&sink);
        doc.reset(xmlCtxtReadMemory(ctxt.get(), data.constData(), static_cast<int>(data.size()), nullptr, encoding,
                                    SafeParseOptions | options));
    }
    // nsWellFormed also turns away input that is correct as plain XML but breaks the namespace
    // rules, for example by using a prefix that is never declared.
    if (!doc || !ctxt->wellFormed || !ctxt->nsWellFormed)
        return finish(nullptr, "Document is not well-formed");
    // Declaring an entity is enough to be refused, whether or not it is used. The error is added
    // here with its own code, which is why the reason passed to finish stays empty.
    if (declaresEntities(doc.get())) {
        sink.errors.append(
            {0, 0, QStringLiteral("Entity declarations are not accepted"), {}, XML_ERR_ENTITY_PROCESSING});
        return finish(nullptr, "");
    }
    if (!xmlDocGetRootElement(doc.get()))
        return finish(nullptr, "Document has no root element");
    // Left until the document has been accepted. It also catches blank text that NOBLANKS kept,
    // since the parser's own rule for what may be ignored is narrower.
    if (blankText == XmlBlankText::Drop)
        dropBlankText(doc.get());
    return finish(std::move(doc), "");
}

} // namespace

bool isXmlText(const QString& text)
{
    // The accepted ranges must match those in xmlUtf8, which returns the text unfiltered when this
    // says true. A character accepted here but dropped there would get into the tree.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u >= 0x20 && u < 0xD800)
            continue;
        if (u == 0x9 || u == 0xA || u == 0xD || (u >= 0xE000 && u <= 0xFFFD))
            continue;
        // A high surrogate counts only with a low one right behind it, and both are passed over. A
        // low surrogate that comes first reaches the return false.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

// ---- XmlNode -------------------------------------------------------------------------------

XmlNode::Kind XmlNode::kind() const
{
    if (!node_)
        return Kind::Null;
    switch (node_->type) {
    case XML_ELEMENT_NODE: return Kind::Element;
    case XML_ATTRIBUTE_NODE: return Kind::Attribute;
    case XML_TEXT_NODE: return Kind::Text;
    case XML_CDATA_SECTION_NODE: return Kind::CData;
    case XML_COMMENT_NODE: return Kind::Comment;
    case XML_PI_NODE: return Kind::ProcessingInstruction;
    case XML_DOCUMENT_NODE: return Kind::Document;
    // Entity references and document type nodes, among others, end up here.
    default: return Kind::Other;
    }
}

QString XmlNode::name() const
{
    switch (kind()) {
    case Kind::Null: return {};
    case Kind::Element:
    case Kind::Attribute: return qualifiedName(node_);
    case Kind::Text: return QStringLiteral("#text");
    case Kind::CData: return QStringLiteral("#cdata-section");
    case Kind::Comment: return QStringLiteral("#comment");
    case Kind::Document: return QStringLiteral("#document");
    // For a processing instruction this is its target.
    default: return fromXml(node_->name);
    }
}

bool XmlNode::hasName(QStringView qualifiedName) const
{
    return (kind() == Kind::Element || kind() == Kind::Attribute) ? hasQualifiedName(node_, qualifiedName)
                                                                  : name() == qualifiedName;
}

QByteArrayView XmlNode::plainName() const
{
    // An empty view means either "not an element or attribute" or "has a bound prefix", so a
    // caller that gets one has to fall back on name(). An element in a default namespace still has
    // a plain name. The view points into the tree and must not outlive the node or a renaming.
    if (kind() != Kind::Element && kind() != Kind::Attribute)
        return {};
    if (xmlNsPtr ns = nodeNs(node_); ns && ns->prefix)
        return {};
    return QByteArrayView(reinterpret_cast<const char*>(node_->name));
}

QString XmlNode::localName() const
{
    if (kind() != Kind::Element && kind() != Kind::Attribute)
        return {};
    return QString::fromUtf8(rawLocalName(node_->name, nodeNs(node_) != nullptr));
}

bool XmlNode::hasLocalName(QStringView name) const
{
    // localName() is empty for the other kinds, so only the empty name matches them here; the two
    // methods have to agree.
    if (kind() != Kind::Element && kind() != Kind::Attribute)
        return name.isEmpty();
    const char* local = rawLocalName(node_->name, nodeNs(node_) != nullptr);
    qsizetype at = 0;
    const int match = matchAscii(reinterpret_cast<const xmlChar*>(local), name, at);
    // A non-ASCII byte was met, so the whole local name is compared as UTF-8, not just the rest.
    if (match < 0)
        return QAnyStringView::equal(QUtf8StringView(local), name);
    return match == 1 && at == name.size();
}

QString XmlNode::prefix() const
{
    if (kind() != Kind::Element && kind() != Kind::Attribute)
        return {};
    // A default namespace has no prefix and gives a null string. Without a namespace, an
    // undeclared prefix is cut from the name itself.
    if (xmlNsPtr ns = nodeNs(node_))
        return fromXml(ns->prefix);
    const QString n = fromXml(node_->name);
    const qsizetype colon = n.indexOf(u':');
    return colon > 0 ? n.left(colon) : QString();
}

QString XmlNode::namespaceUri() const
{
    xmlNsPtr ns = node_ ? nodeNs(node_) : nullptr;
    return ns ? fromXml(ns->href) : QString();
}

namespace {

// xmlNodeGetContent's text, read in place when one text node holds it all (the usual value).
QString contentText(xmlNodePtr n)
{
    if (n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) {
        const xmlNode* only = n->children;
        if (only && !only->next && only->type == XML_TEXT_NODE && only->content)
            return fromXml(only->content);
    }
    // Several text pieces, CDATA sections or child elements need libxml2 to join their text into a
    // new string, which takeXml then frees.
    return takeXml(xmlNodeGetContent(n));
}

} // namespace

QString XmlNode::text() const
{
    return node_ ? contentText(node_) : QString();
}

namespace {

// The text of a node's children when one text node (or none) holds it all.
std::optional<QByteArrayView> onePieceText(const xmlNode* only)
{
    // No children means an empty value, not an unknown one. nullopt says that the text is in more
    // than one piece or not plain text, and that the caller must gather it another way. The view
    // lasts only until the content changes.
    if (!only)
        return QByteArrayView("");
    if (only->next || only->type != XML_TEXT_NODE)
        return std::nullopt;
    return QByteArrayView(reinterpret_cast<const char*>(only->content));
}

} // namespace

std::optional<QByteArrayView> XmlNode::textBytes() const
{
    if (kind() == Kind::Element)
        return onePieceText(node_->children);
    if (kind() == Kind::Attribute)
        return onePieceText(reinterpret_cast<xmlAttrPtr>(node_)->children);
    return std::nullopt;
}

void XmlNode::setText(const QString& text)
{
    if (!node_)
        return;
    const QByteArray t = xmlUtf8(text);
    switch (kind()) {
    case Kind::Element:
        // Detaching moves the next child to the front, so the loop ends when none is left. Child
        // elements go too, not only text.
        while (node_->children) // the old content, kept for the handles to it
            doc_->detach(node_->children);
        if (!t.isEmpty())
            xmlNodeAddContentLen(node_, toXml(t), static_cast<int>(t.size()));
        break;
    case Kind::Attribute: {
        auto* a = reinterpret_cast<xmlAttrPtr>(node_);
        // Setting a property by the namespace and name it already has replaces the value of that
        // attribute instead of adding a second one.
        xmlSetNsProp(a->parent, a->ns, a->name, toXml(t));
        break;
    }
    case Kind::Text:
    case Kind::CData:
    case Kind::Comment:
        xmlNodeSetContent(node_, toXml(t)); // taken as it stands for these kinds
        break;
    default: break;
    }
}

XmlNode XmlNode::parent() const
{
    // An attribute reports no parent here, although libxml2 links it to its element. A node that
    // has been taken out of the tree has none either.
    if (!node_ || kind() == Kind::Attribute)
        return {};
    return isContainer(node_->parent) ? wrap(node_->parent) : XmlNode();
}

XmlDocument XmlNode::document() const
{
    return XmlDocument(doc_);
}

XmlNode XmlNode::documentElement() const
{
    return isDocument() ? wrap(xmlDocGetRootElement(doc_->doc)) : XmlNode();
}

QList<XmlNode> XmlNode::children() const
{
    QList<XmlNode> r;
    // The children of an entity reference are the entity's declaration, not part of this tree, so
    // they are not shown.
    if (node_ && node_->type != XML_ENTITY_REF_NODE)
        for (xmlNodePtr c = node_->children; c; c = c->next)
            r.append(wrap(c));
    return r;
}

XmlNode XmlNode::nextSibling() const
{
    // The next pointer of an attribute leads to another attribute, which is not a sibling in the
    // sense meant here.
    if (!node_ || kind() == Kind::Attribute || kind() == Kind::Document)
        return {};
    return wrap(node_->next);
}

QList<XmlNode> XmlNode::childElements() const
{
    QList<XmlNode> r;
    if (isContainer(node_))
        for (xmlNodePtr c = node_->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE)
                r.append(wrap(c));
    return r;
}

bool XmlNode::hasChildElements() const
{
    return isContainer(node_) && hasChildElement(node_);
}

XmlNode XmlNode::firstElementNamed(const QString& qualifiedName) const
{
    // The node itself is tested first, then each child's subtree in turn, so the result is the
    // first match in document order. The recursion goes as deep as the elements are nested.
    if (isElement() && hasName(qualifiedName))
        return *this;
    for (const XmlNode& c : childElements())
        if (XmlNode found = c.firstElementNamed(qualifiedName))
            return found;
    return {};
}

QList<XmlNode> XmlNode::descendantElements(const QStringList& localNames, qsizetype limit) const
{
    QList<XmlNode> r;
    // A limit of 0 asks for nothing, and a negative one means no limit.
    if (!isContainer(node_) || limit == 0)
        return r;
    // Converted once up front, so that each element costs only byte comparisons.
    QList<QByteArray> wanted;
    for (const QString& n : localNames)
        wanted.append(n.toUtf8());
    auto matches = [&wanted](xmlNodePtr c) {
        const char* name = rawLocalName(c->name, nodeNs(c) != nullptr);
        for (const QByteArray& w : wanted)
            if (std::strcmp(name, w.constData()) == 0)
                return true;
        return false;
    };
    forEachElementBelow(node_, [&](xmlNodePtr c) {
        if (matches(c))
            r.append(wrap(c));
        // Ends the walk as soon as enough are found: with a limit of 2, the second match makes the
        // size 2, the test fails and the rest of the tree is not visited.
        return limit < 0 || r.size() < limit;
    });
    return r;
}

XmlNode XmlNode::childElementAt(qsizetype index) const
{
    if (index >= 0 && isContainer(node_))
        for (xmlNodePtr c = node_->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE && index-- == 0)
                return wrap(c);
    return {};
}

qsizetype XmlNode::elementIndex() const
{
    // Counts from 0 among element siblings, the same numbering childElementAt takes. -1 stands for
    // anything that is not an element with a parent.
    if (!node_ || node_->type != XML_ELEMENT_NODE || !node_->parent)
        return -1;
    qsizetype index = 0;
    for (xmlNodePtr c = node_->parent->children; c && c != node_; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            ++index;
    return index;
}

XmlNode XmlNode::firstChildElement(const QString& name) const
{
    if (isContainer(node_))
        for (xmlNodePtr c = node_->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE && (name.isEmpty() || hasQualifiedName(c, name)))
                return wrap(c);
    return {};
}

XmlNode XmlNode::firstChildElementNamed(QStringView qualifiedName) const
{
    if (isContainer(node_))
        for (xmlNodePtr c = node_->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE && (qualifiedName.isEmpty() || hasQualifiedName(c, qualifiedName)))
                return wrap(c);
    return {};
}

QList<XmlNode> XmlNode::elementsAtPath(QStringView path) const
{
    // Works level by level: `at` holds the matches so far and each step replaces it with their
    // matching children, which keeps document order. For "a/b", all "a" children are found first,
    // then the "b" children of each of them.
    QVarLengthArray<xmlNodePtr, 8> at{node_};
    bool stepped = false;
    for (const QStringView step : path.tokenize(u'/', Qt::SkipEmptyParts)) {
        stepped = true;
        QVarLengthArray<xmlNodePtr, 8> next;
        for (xmlNodePtr n : at)
            if (isContainer(n))
                for (xmlNodePtr c = n->children; c; c = c->next)
                    if (c->type == XML_ELEMENT_NODE && hasQualifiedName(c, step))
                        next.append(c);
        at = std::move(next);
        if (at.isEmpty())
            return {};
    }
    // An empty path, or one of slashes only, names the node itself. Empty parts are skipped, so
    // "a//b" means the same as "a/b" and does not search deeper levels.
    if (!stepped)
        return {*this};
    QList<XmlNode> r;
    r.reserve(at.size());
    for (xmlNodePtr n : at)
        r.append(XmlNode(doc_, n));
    return r;
}

void XmlNode::walkElements(const std::function<bool(const XmlElementView& element, int depth)>& enter) const
{
    if (!isElement())
        return;
    const std::function<void(xmlNodePtr, int)> walk = [&](xmlNodePtr n, int depth) {
        // Returning false skips what lies below this element, while its siblings are still
        // visited; it does not end the walk as it does in forEachElementBelow. The starting
        // element has depth 0.
        if (!enter(XmlElementView(*this, n), depth))
            return;
        for (xmlNodePtr c = n->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE)
                walk(c, depth + 1);
    };
    walk(node_, 0);
}

XmlNode XmlNode::firstChildElementWhere(const NamePick& pick) const
{
    if (isContainer(node_))
        for (xmlNodePtr c = node_->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE)
                continue;
            // An element without a prefix passes an empty view. If its prefix is undeclared, the
            // prefix is found in the name, colon included. Both views point into the tree.
            const QByteArrayView prefix = c->ns && c->ns->prefix
                                              ? QByteArrayView(reinterpret_cast<const char*>(c->ns->prefix))
                                              : QByteArrayView();
            if (pick(prefix, QByteArrayView(reinterpret_cast<const char*>(c->name))))
                return wrap(c);
        }
    return {};
}

bool XmlNode::hasChildNodes() const
{
    return node_ && node_->type != XML_ENTITY_REF_NODE && node_->children != nullptr;
}

QList<XmlAttribute> XmlNode::attributes() const
{
    // An empty function stands for no filter.
    return attributesWhere({});
}

QList<XmlAttribute> XmlNode::attributesWhere(const std::function<bool(const void* key)>& pick) const
{
    QList<XmlAttribute> r;
    if (!isElement())
        return r;
    for (xmlAttrPtr a = node_->properties; a; a = a->next) {
        // The key is the address of the attribute in the tree, the same value attributeKey returns
        // and XmlNodeMarks works with. Picking comes before any text is built, so attributes left
        // out cost almost nothing.
        if (pick && !pick(a))
            continue;
        const xmlNodePtr n = reinterpret_cast<xmlNodePtr>(a);
        const xmlNodePtr only = a->children;
        // A plain attribute, the usual one, shares its name as its local name, and its value
        // is its one text's.
        if (!a->ns && !std::strchr(reinterpret_cast<const char*>(a->name), ':') && only && !only->next
            && only->type == XML_TEXT_NODE) {
            const QString name = fromXml(a->name);
            r.append({name, name, QString(), QString(), fromXml(only->content), a});
            continue;
        }
        // Namespaced attributes, names with a colon, and values that are empty or in several
        // pieces take the general way through a handle.
        const XmlNode node = wrap(n);
        r.append({node.name(), node.localName(), node.prefix(), node.namespaceUri(), node.text(), a});
    }
    return r;
}

XmlNamespaces XmlNode::namespaceDeclarations() const
{
    XmlNamespaces r;
    if (!isElement())
        return r;
    // Lists what is declared on this element alone; declarations inherited from further up are
    // answered by namespaceOfPrefix.
    for (xmlNsPtr ns = node_->nsDef; ns; ns = ns->next)
        r.append({fromXml(ns->prefix), fromXml(ns->href)});
    return r;
}

std::optional<QString> XmlNode::namespaceOfPrefix(const QString& prefix) const
{
    if (!isElement())
        return std::nullopt;
    const QByteArray p = prefix.toUtf8();
    // Searches this element and then its ancestors, so the nearest declaration wins. libxml2 wants
    // null, not an empty string, when asked for the default namespace.
    xmlNsPtr ns = xmlSearchNs(node_->doc, node_, prefix.isEmpty() ? nullptr : toXml(p));
    if (!ns || !ns->href)
        return std::nullopt;
    return fromXml(ns->href);
}

bool XmlNode::declareNamespace(const QString& prefix, const QString& uri)
{
    if (!isElement() || prefix.isEmpty())
        return false;
    // An existing binding, inherited ones included, is never replaced: the answer is true if it
    // already has this URI and false if it has another. Rebinding here would change what the
    // prefix means for content below.
    if (const std::optional<QString> bound = namespaceOfPrefix(prefix))
        return *bound == uri;
    const QByteArray p = prefix.toUtf8();
    const QByteArray u = uri.toUtf8();
    return xmlNewNs(node_, toXml(u), toXml(p)) != nullptr;
}

int XmlNode::line() const
{
    // libxml2 answers -1 when it knows no line, and this is reported as 0, like a null handle.
    return node_ ? int(std::max(0L, xmlGetLineNo(node_))) : 0;
}

bool XmlNode::hasAttributes() const
{
    return isElement() && node_->properties != nullptr;
}

const void* XmlNode::attributeKey(const QString& name) const
{
    // Serves as an identity to compare or mark, null when there is no such attribute. It is valid
    // only as long as the attribute exists.
    return findAttr(node_, name);
}

bool XmlNode::hasAttribute(const QString& name) const
{
    return findAttr(node_, name) != nullptr;
}

std::optional<QString> XmlNode::attribute(const QString& name) const
{
    // An attribute that is present but empty gives an empty string, and nullopt is kept for one
    // that is absent.
    if (xmlAttrPtr a = findAttr(node_, name))
        return contentText(reinterpret_cast<xmlNodePtr>(a));
    return std::nullopt;
}

namespace {

// Whether a UTF-8 name equals the text: ASCII compared in place, anything else decoded.
bool equalsName(const char* utf8, const QString& text)
{
    const QChar* t = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; utf8[i]; ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Starts again from the beginning of the name, so what has been compared so far does not
        // matter.
        if (c >= 0x80)
            return QAnyStringView::equal(QUtf8StringView(utf8), text);
        if (i >= n || t[i].unicode() != c)
            return false;
    }
    return i == n;
}

} // namespace

std::optional<QString> XmlNode::attributeByLocalName(const QString& localName) const
{
    if (!isElement())
        return std::nullopt;
    // Compared on the tree itself: the readers of large extracts ask this for every ordinate,
    // and building the attribute list each time cost most of their time.
    for (xmlAttrPtr a = node_->properties; a; a = a->next) {
        // The namespace plays no part: if two attributes share a local name, the first in the
        // element's list is returned.
        if (!equalsName(rawLocalName(a->name, a->ns != nullptr), localName))
            continue;
        const xmlNode* value = a->children;
        if (value && !value->next && value->type == XML_TEXT_NODE)
            return fromXml(value->content);
        return takeXml(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a)));
    }
    return std::nullopt;
}

void XmlNode::setAttribute(const QString& name, const QString& value)
{
    if (!isElement())
        return;
    const QByteArray v = xmlUtf8(value);
    // An attribute already there is rewritten under its own namespace and name, so its prefix
    // binding stays. The name is checked only when a new one has to be made.
    if (xmlAttrPtr a = findAttr(node_, name)) {
        xmlSetNsProp(node_, a->ns, a->name, toXml(v));
        return;
    }
    const QByteArray n = name.toUtf8();
    // xmlSetProp splits a prefixed name itself and uses the namespace if the prefix is in scope;
    // otherwise the full name is stored without one. An invalid name or a namespace declaration is
    // ignored silently.
    if (validQName(n) && !isNamespaceDeclarationName(name))
        xmlSetProp(node_, toXml(n), toXml(v));
}

void XmlNode::removeAttribute(const QString& name)
{
    if (xmlAttrPtr a = findAttr(node_, name)) {
        // The document keeps a table of ID attributes that points to them. The entry has to go
        // first, or a look-up by ID would still reach an attribute that is no longer in the tree.
        xmlRemoveID(node_->doc, a);
        doc_->detach(reinterpret_cast<xmlNodePtr>(a));
    }
}

namespace {

// What `pick` says of an attribute's value, as the tree holds it.
bool valueTaken(xmlAttrPtr a, const std::function<bool(QByteArrayView value)>& pick)
{
    // The usual value is passed without a copy. In either branch the view is good only during the
    // call, so `pick` must not keep it.
    if (const std::optional<QByteArrayView> value = onePieceText(a->children))
        return pick(*value);
    xmlChar* content = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
    const bool taken = pick(QByteArrayView(content ? reinterpret_cast<const char*>(content) : ""));
    xmlFree(content);
    return taken;
}

} // namespace

bool XmlNode::anyAttribute(const std::function<bool(QByteArrayView value)>& pick) const
{
    if (isElement())
        for (xmlAttrPtr a = node_->properties; a; a = a->next)
            if (valueTaken(a, pick))
                return true;
    return false;
}

void XmlNode::removeAttributesIf(const std::function<bool(QByteArrayView value)>& drop)
{
    if (!isElement())
        return;
    for (xmlAttrPtr a = node_->properties, next = nullptr; a; a = next) {
        // Detaching clears the attribute's own next pointer, so it has to be read beforehand.
        next = a->next;
        if (valueTaken(a, drop)) {
            xmlRemoveID(node_->doc, a);
            doc_->detach(reinterpret_cast<xmlNodePtr>(a));
        }
    }
}

XmlNode XmlNode::appendElement(const QString& qualifiedName, const QString& text)
{
    // A document may have one root element, so a second one is refused.
    if (!isContainer(node_) || (isDocument() && xmlDocGetRootElement(doc_->doc)))
        return {};
    // The parent is the scope for looking up prefixes, because the new element is not linked yet.
    // For a document there is no scope and hence no namespace.
    xmlNodePtr el = newElement(doc_->doc, isDocument() ? nullptr : node_, qualifiedName, text);
    if (!el)
        return {};
    if (isDocument())
        xmlDocSetRootElement(doc_->doc, el);
    else
        xmlAddChild(node_, el);
    return wrap(el);
}

XmlNode XmlNode::insertElementBefore(const QString& qualifiedName, const QString& text)
{
    if (!node_ || kind() == Kind::Attribute || kind() == Kind::Document || !isContainer(node_->parent))
        return {};
    xmlNodePtr p = node_->parent;
    // Beside a top-level comment or processing instruction an element may be inserted only while
    // the document has no root.
    if (p->type == XML_DOCUMENT_NODE && xmlDocGetRootElement(doc_->doc))
        return {};
    xmlNodePtr el = newElement(doc_->doc, p->type == XML_DOCUMENT_NODE ? nullptr : p, qualifiedName, text);
    if (!el)
        return {};
    return wrap(xmlAddPrevSibling(node_, el));
}

XmlNode XmlNode::appendText(const QString& text)
{
    if (!isElement())
        return {};
    const QByteArray t = xmlUtf8(text);
    xmlNodePtr n = xmlNewDocTextLen(doc_->doc, toXml(t), static_cast<int>(t.size()));
    // libxml2 may merge the new text into a text node that is already last, free the new one and
    // return the other. Only the returned pointer may be used: after "ab", appending "cd" gives a
    // handle to the single node "abcd".
    return n ? wrap(xmlAddChild(node_, n)) : XmlNode();
}

XmlNode XmlNode::insertTextBefore(const QString& text)
{
    if (!node_ || kind() == Kind::Attribute || kind() == Kind::Document || !node_->parent
        || node_->parent->type != XML_ELEMENT_NODE)
        return {};
    const QByteArray t = xmlUtf8(text);
    xmlNodePtr n = xmlNewDocTextLen(doc_->doc, toXml(t), static_cast<int>(t.size()));
    // Here too the text can be merged with a neighbouring text node, so the handle is made from
    // the returned pointer.
    return n ? wrap(xmlAddPrevSibling(node_, n)) : XmlNode();
}

namespace {

// A copy of the source that may stand under the parent, or null.
xmlNodePtr copyFor(xmlNodePtr source, xmlDocPtr doc, xmlNodePtr parent)
{
    if (!source || source->type == XML_ATTRIBUTE_NODE || source->type == XML_DOCUMENT_NODE
        || source->type == XML_NAMESPACE_DECL || !isContainer(parent))
        return nullptr;
    if (parent->type == XML_DOCUMENT_NODE) {
        // At document level only comments, processing instructions and a first root element may
        // stand; text, for one, is refused.
        const bool allowed = (source->type == XML_ELEMENT_NODE && !xmlDocGetRootElement(doc))
                             || source->type == XML_COMMENT_NODE || source->type == XML_PI_NODE;
        if (!allowed)
            return nullptr;
    }
    // The copy is deep and belongs to nobody until it is linked, so the caller has to place it
    // straight away.
    return xmlDocCopyNode(source, doc, 1);
}

} // namespace

XmlNode XmlNode::appendCopy(const XmlNode& source)
{
    if (!node_)
        return {};
    xmlNodePtr copy = copyFor(source.node_, doc_->doc, node_);
    if (!copy)
        return {};
    return wrap(xmlAddChild(node_, copy)); // a text copy may merge with a text neighbour
}

XmlNode XmlNode::appendMoved(XmlNode& source)
{
    xmlNodePtr moved = source.node_;
    // Only an element from another document is really moved. In the remaining cases the source is
    // copied and its handle stays as it was, so callers must not count on it having become null.
    if (!node_ || node_->type != XML_ELEMENT_NODE || !moved || moved->type != XML_ELEMENT_NODE
        || moved->doc == doc_->doc)
        return appendCopy(source);
    // The source document (and its dictionary) lives until the names have moved into this
    // document's; namespaces declared in the moved element stay on it, as a copy keeps them.
    const std::shared_ptr<detail::XmlDocState> keep = source.doc_;
    // The handle may hold the last reference to the source document, hence the extra one taken
    // above. It is emptied because its node is about to belong to another document.
    source = XmlNode();
    xmlUnlinkNode(moved);
    // The future parent is passed so that namespaces can be matched with the declarations in scope
    // there. If the adoption fails, the element is freed and is then in neither document.
    if (xmlDOMWrapAdoptNode(nullptr, moved->doc, moved, doc_->doc, node_, 0) != 0) {
        xmlFreeNode(moved);
        return {};
    }
    return wrap(xmlAddChild(node_, moved));
}

XmlNode XmlNode::insertCopyBefore(const XmlNode& source)
{
    if (!node_ || kind() == Kind::Attribute || kind() == Kind::Document)
        return {};
    xmlNodePtr copy = copyFor(source.node_, doc_->doc, node_->parent);
    if (!copy)
        return {};
    return wrap(xmlAddPrevSibling(node_, copy));
}

void XmlNode::remove()
{
    if (!node_ || kind() == Kind::Document)
        return;
    if (kind() == Kind::Attribute)
        xmlRemoveID(node_->doc, reinterpret_cast<xmlAttrPtr>(node_));
    // The subtree stays allocated with the document. This handle becomes null, while others to the
    // same node still see it, cut off from its parent.
    doc_->detach(node_);
    node_ = nullptr;
}

void XmlNode::rename(const QString& qualified)
{
    const QByteArray name = qualified.toUtf8();
    if (!isElement() || !validQName(name) || isNamespaceDeclarationName(qualified))
        return;
    const qsizetype colon = qualified.indexOf(u':');
    if (colon > 0) {
        const QByteArray prefix = qualified.left(colon).toUtf8();
        // With a bound prefix only the part behind the colon becomes the name, the rest being held
        // by the namespace. Without a binding the full name is stored and the old namespace is
        // dropped, since keeping it would give the element a prefix of its own on top of the
        // written one.
        if (xmlNsPtr ns = xmlSearchNs(doc_->doc, node_, toXml(prefix))) {
            xmlNodeSetName(node_, toXml(qualified.mid(colon + 1).toUtf8()));
            node_->ns = ns;
            return;
        }
        xmlNodeSetName(node_, toXml(name));
        node_->ns = nullptr;
        return;
    }
    xmlNodeSetName(node_, toXml(name));
    // Without a prefix the element moves into the default namespace in scope, or into none, just
    // as newElement would place it.
    node_->ns = xmlSearchNs(doc_->doc, node_, nullptr);
}

QString XmlNode::toString() const
{
    if (!node_)
        return {};
    switch (kind()) {
    case Kind::Document: return document().toString();
    // An attribute gives its plain value, without its name and without escaping.
    case Kind::Attribute: return text();
    case Kind::Element:
        if (isContainer(node_->parent) && node_->parent->type == XML_ELEMENT_NODE) {
            // A copy of its own carries the namespace declarations made further up.
            Doc tmp(xmlNewDoc(BAD_CAST "1.0"));
            if (!tmp)
                return {};
            xmlNodePtr copy = xmlDocCopyNode(node_, tmp.get(), 1);
            if (!copy)
                return {};
            // From here on the temporary document owns the copy and frees it on return.
            xmlDocSetRootElement(tmp.get(), copy);
            return QString::fromUtf8(saveTree(copy, "UTF-8"));
        }
        break;
    default: break;
    }
    return QString::fromUtf8(saveTree(node_, "UTF-8"));
}

// The mark is the node's _private pointer, which nothing else of ours uses: the token of the
// marks that set it last.
XmlNodeMarks::XmlNodeMarks()
{
    // Counting starts at 1, so a token is never null and a node that was never marked is not taken
    // for marked. The token is a number in a pointer's place and must not be dereferenced. Being
    // unique, it lets new marks start empty without clearing the tree. Relaxed order is enough, as
    // only the uniqueness of the number matters.
    static std::atomic<quintptr> next{1};
    token_ = reinterpret_cast<void*>(next.fetch_add(1, std::memory_order_relaxed));
}

// xmlNode and xmlAttr both begin with _private.
void XmlNodeMarks::set(const void* key) const
{
    // A node has room for one token, so marking it here takes it away from whichever marks had it
    // before. The key must belong to a node that still exists.
    if (key)
        const_cast<xmlNode*>(static_cast<const xmlNode*>(key))->_private = token_;
}

bool XmlNodeMarks::isSet(const void* key) const
{
    return key && static_cast<const xmlNode*>(key)->_private == token_;
}

QList<XmlNode> XmlNode::select(const QString& xpath, const XmlNamespaces& namespaces) const
{
    QList<XmlNode> r;
    if (!node_ || xpath.isEmpty())
        return r;
    XPathCtxt ctx(xmlXPathNewContext(doc_->doc));
    if (!ctx)
        return r;
    // Relative expressions start at this node, while one beginning with "/" still starts at the
    // document.
    ctx->node = node_;
    // Keeps an invalid expression from being reported on standard error; it yields an empty list,
    // the same as no match.
    ctx->error = ignoreError;
    // XPath does not know the prefixes declared in the document, so those the expression uses must
    // be given here. An unprefixed name in it matches only elements without a namespace, even
    // where the document has a default one.
    for (const auto& [prefix, uri] : namespaces)
        xmlXPathRegisterNs(ctx.get(), toXml(prefix.toUtf8()), toXml(uri.toUtf8()));
    XPathObject obj(xmlXPathEvalExpression(toXml(xpath.toUtf8()), ctx.get()));
    // Expressions that give a number, a string or a boolean, such as count(...), produce an empty
    // list.
    if (!obj || obj->type != XPATH_NODESET || !obj->nodesetval)
        return r;
    for (int i = 0; i < obj->nodesetval->nodeNr; ++i) {
        xmlNodePtr n = obj->nodesetval->nodeTab[i];
        if (n && n->type != XML_NAMESPACE_DECL) // namespace nodes are copies, not tree nodes
            r.append(wrap(n));
    }
    return r;
}

XmlNode XmlNode::selectFirst(const QString& xpath, const XmlNamespaces& namespaces) const
{
    // The full result is built first, so this costs as much as select.
    const QList<XmlNode> all = select(xpath, namespaces);
    return all.isEmpty() ? XmlNode() : all.first();
}

// ---- XmlDocument ---------------------------------------------------------------------------

XmlDocument XmlDocument::create()
{
    ensureInit();
    xmlDocPtr d = xmlNewDoc(BAD_CAST "1.0");
    // Names held once in the document's dictionary, as a parsed document holds them, not
    // copied for every element and attribute.
    if (d)
        d->dict = xmlDictCreate();
    return d ? XmlDocument(std::make_shared<detail::XmlDocState>(d)) : XmlDocument();
}

XmlDocument XmlDocument::parse(const QString& text, QList<XmlError>* errors)
{
    // The text is already Unicode: whatever encoding its declaration names does not apply.
    // Its UTF-8 bytes are read as they stand (libxml2 tells UTF-8 from its first bytes, which
    // only a NUL could make look like another encoding): naming the encoding would put every
    // byte through a converter.
    const char* encoding = text.contains(QChar(0)) ? "UTF-8" : nullptr;
    Doc d = parseMemory(text.toUtf8(), encoding, XML_PARSE_IGNORE_ENC, errors);
    return d ? XmlDocument(std::make_shared<detail::XmlDocState>(d.release())) : XmlDocument();
}

XmlDocument XmlDocument::parseBytes(const QByteArray& bytes, QList<XmlError>* errors, XmlBlankText blankText)
{
    // No encoding is named, so libxml2 takes it from the byte order mark or the declaration.
    Doc d = parseMemory(bytes, nullptr, 0, errors, blankText);
    return d ? XmlDocument(std::make_shared<detail::XmlDocState>(d.release())) : XmlDocument();
}

XmlDocument XmlDocument::clone() const
{
    if (!state_)
        return {};
    // A deep copy with a state of its own: changes to one do not show in the other, and nodes
    // detached earlier are not carried over.
    xmlDocPtr copy = xmlCopyDoc(state_->doc, 1);
    return copy ? XmlDocument(std::make_shared<detail::XmlDocState>(copy)) : XmlDocument();
}

XmlNode XmlDocument::node() const
{
    return state_ ? XmlNode(state_, reinterpret_cast<xmlNodePtr>(state_->doc)) : XmlNode();
}

XmlNode XmlDocument::root() const
{
    return state_ ? node().documentElement() : XmlNode();
}

QString XmlDocument::toString(bool withDeclaration, const QString& encodingName) const
{
    if (!state_)
        return {};
    QByteArray out;
    // The encoding name is only written into the declaration. The result is Unicode text, and
    // whoever turns it into bytes has to use that encoding.
    if (withDeclaration)
        out = "<?xml version=\"1.0\" encoding=\"" + encodingName.toUtf8() + "\"?>\n";
    // Goes over the top-level nodes one by one, so comments and processing instructions around the
    // root are kept. No line break is put between them.
    for (xmlNodePtr c = state_->doc->children; c; c = c->next)
        out += saveTree(c, "UTF-8");
    return QString::fromUtf8(out);
}

QByteArray XmlDocument::toBytes(const QString& encodingName, Layout layout) const
{
    if (!state_)
        return {};
    const QByteArray enc = encodingName.toLatin1();
    // Looked up only to learn whether the encoding is known; an unknown one gives empty bytes
    // before anything is written.
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(enc.constData());
    if (!handler)
        return {};
    xmlCharEncCloseFunc(handler);
    ErrorSink ignored;
    ScopedErrors scope(&ignored);
    const int options = XML_SAVE_AS_XML | (layout == Layout::Indented ? XML_SAVE_FORMAT : 0);
    // Straight into the bytes handed back: an xmlBuffer in between copied everything twice and
    // grew by fresh blocks, whose pages cost more than the writing.
    QByteArray bytes;
    auto append = [](void* context, const char* data, int len) {
        QByteArray& out = *static_cast<QByteArray*>(context);
        // At least doubles the capacity when it runs out: with 900 of 1000 bytes used and 200 more
        // to come, it reserves 2000, not 1100. This keeps the number of times the data is copied
        // low however many small pieces arrive.
        if (out.size() + len > out.capacity())
            out.reserve(std::max<qsizetype>(2 * out.capacity(), out.size() + len));
        out.append(data, len);
        return len;
    };
    // UTF-8 is what the tree holds: rather than through libxml2's converter (which copies
    // every byte through its own buffers), it is written as it stands, the document naming it
    // for the declaration and for the escaping, which is then the same as the converter's.
    xmlDocPtr doc = state_->doc;
    const bool asItStands = xmlParseCharEncoding(enc.constData()) == XML_CHAR_ENCODING_UTF8;
    const xmlChar* ownEncoding = doc->encoding;
    if (asItStands)
        doc->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>(enc.constData()));
    xmlSaveCtxtPtr save = xmlSaveToIO(append, nullptr, &bytes, asItStands ? nullptr : enc.constData(), options);
    const long written = save ? xmlSaveDoc(save, doc) : -1;
    // The context is closed even after a failed write, because closing also frees it. Closing
    // flushes the last bytes as well, so both the check of the result and the restoring of the
    // encoding come after it.
    const bool closed = save && xmlSaveClose(save) >= 0;
    if (asItStands) {
        xmlFree(const_cast<xmlChar*>(doc->encoding));
        doc->encoding = ownEncoding;
    }
    if (!closed || written < 0)
        return {};
    return bytes;
}

QStringList XmlDocument::declaredNamespaces() const
{
    QStringList uris;
    if (!state_)
        return uris;
    forEachElementBelow(reinterpret_cast<xmlNodePtr>(state_->doc), [&uris](xmlNodePtr c) {
        for (xmlNsPtr ns = c->nsDef; ns; ns = ns->next) {
            const QString uri = fromXml(ns->href);
            // Each URI appears once, in the order in which the document first declares it.
            if (!uris.contains(uri))
                uris.append(uri);
        }
        return true;
    });
    return uris;
}

// ---- XmlSchema -----------------------------------------------------------------------------

XmlSchema XmlSchema::load(const QString& xsdPath, QList<XmlError>* errors)
{
    ensureInit();
    ErrorSink sink;
    XmlSchema r;
    const QByteArray path = QFile::encodeName(xsdPath);
    // A missing file leaves the context null and ends in the general error below, without libxml2
    // being asked.
    SchemaParserCtxt ctxt(QFile::exists(xsdPath) ? xmlSchemaNewParserCtxt(path.constData()) : nullptr);
    if (ctxt) {
        ScopedErrors scope(&sink);
        // Errors of the schema itself come through this handler, and those of reading the files it
        // includes through the scope above. Both go into the same sink.
        xmlSchemaSetParserStructuredErrors(ctxt.get(), sinkError, &sink);
        if (xmlSchemaPtr s = xmlSchemaParse(ctxt.get()))
            r.state_ = std::make_shared<detail::XmlSchemaState>(s);
    }
    if (r.isNull() && sink.errors.isEmpty())
        sink.errors.append({0, 0, QStringLiteral("Schema could not be loaded: ") + xsdPath, {}});
    if (errors)
        *errors = sink.errors;
    return r;
}

QList<XmlError> XmlSchema::validate(const XmlDocument& document) const
{
    // An empty list means the document is valid, so a missing schema or document must be reported
    // as an error and not as nothing.
    if (!state_)
        return {{0, 0, QStringLiteral("No schema"), {}}};
    if (document.isNull())
        return {{0, 0, QStringLiteral("No document"), {}}};
    ErrorSink sink;
    SchemaValidCtxt ctxt(xmlSchemaNewValidCtxt(state_->schema));
    if (!ctxt)
        return {{0, 0, QStringLiteral("Out of memory"), {}}};
    ScopedErrors scope(&sink);
    xmlSchemaSetValidStructuredErrors(ctxt.get(), sinkError, &sink);
    const int rc = xmlSchemaValidateDoc(ctxt.get(), document.state_->doc);
    // A nonzero result without a recorded error, as after an internal failure, would otherwise
    // look like a valid document.
    if (rc != 0 && sink.errors.isEmpty())
        sink.errors.append({0, 0, QStringLiteral("Document could not be validated"), {}});
    return sink.errors;
}

} // namespace kvx::platform

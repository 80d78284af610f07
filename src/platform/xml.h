#pragma once
// A small XML DOM over libxml2, in place of the Windows XML services.
//
// Every parse is the safe kind, because the program reads outside XML (extracts, project
// files, record texts): no network, no DTD loading, no entity expansion, libxml2's size and
// depth limits kept. A document that declares entities is refused, and so is one that uses an
// undeclared namespace prefix (the Windows parser refused those too). Whitespace-only text
// nodes are dropped (unless xml:space="preserve"), so "child at position N" means an element.
//
// Nodes are light handles that keep their document alive. A node taken out of the tree (so the
// former content of an element whose text is set) is kept until the document goes: a handle to
// it or below it stays safe to use, and what is written through it reaches nothing of the tree.

#include <QByteArray>
#include <QByteArrayView>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

struct _xmlNode;

namespace kvx::platform {

namespace detail {
struct XmlDocState;
struct XmlSchemaState;
} // namespace detail

class XmlDocument;
class XmlElementView;
class XmlWriteEdits;

struct XmlError {
    int line = 0; // 0 when unknown (a document built in memory)
    int column = 0;
    QString message;
    // Of a validity error: the element's path ("/TP/Flat/Package"), when libxml2 names it.
    QString path;
    // libxml2's error number (xmlParserErrors); never 0 for an error of a parse.
    int code = 0;
};

struct XmlAttribute {
    QString name; // qualified, "Doc4:Name"
    QString localName;
    QString prefix;
    QString namespaceUri;
    QString value;
    const void* key = nullptr; // its identity (XmlNode::key)
};

// Prefix and namespace URI pairs for XPath expressions.
using XmlNamespaces = QList<std::pair<QString, QString>>;

class XmlNode {
public:
    enum class Kind { Null, Element, Attribute, Text, CData, Comment, ProcessingInstruction, Document, Other };

    XmlNode() = default;
    bool isNull() const { return node_ == nullptr; }
    // The node's identity, for look-up tables that live no longer than its document; of an
    // attribute, by its qualified name (null when the element has none of it).
    const void* key() const { return node_; }
    const void* attributeKey(const QString& name) const;
    explicit operator bool() const { return node_ != nullptr; }
    bool operator==(const XmlNode& other) const { return node_ == other.node_; }
    // Handles of one node hash alike, so nodes can key a set or a hash.
    friend size_t qHash(const XmlNode& n, size_t seed = 0) noexcept
    {
        return ::qHash(static_cast<const void*>(n.node_), seed);
    }

    Kind kind() const;
    bool isElement() const { return kind() == Kind::Element; }
    bool isDocument() const { return kind() == Kind::Document; }

    // The DOM node name: "Doc4:Name" for an element or attribute, "#text", "#cdata-section",
    // "#comment", "#document"; a processing instruction's target.
    QString name() const;
    // name() == qualifiedName, without making the name's text.
    bool hasName(QStringView qualifiedName) const;
    // The UTF-8 bytes of an element's or attribute's name, as the tree holds them, when it has
    // no namespace prefix (they are then name()'s); empty otherwise. Valid while the node is.
    QByteArrayView plainName() const;
    // Without the prefix; empty for nodes that have none (text, comment, document).
    QString localName() const;
    // localName() == name, without making the name's text.
    bool hasLocalName(QStringView name) const;
    QString prefix() const;
    QString namespaceUri() const;

    // All text below the node (an attribute's value).
    QString text() const;
    // That text as the tree holds it (UTF-8) when it is held in one piece: an element or an
    // attribute with no child or one text node; nullopt otherwise, when text() tells. Valid
    // while the node stays as it is.
    std::optional<QByteArrayView> textBytes() const;
    // Replaces all content of an element (the value of an attribute) by the text.
    void setText(const QString& text);

    // The parent element or document; null for the document and for an attribute.
    XmlNode parent() const;
    XmlDocument document() const;
    // Of a document: its root element.
    XmlNode documentElement() const;

    QList<XmlNode> children() const; // every child node, in document order
    // The node after this one under the same parent, of any kind; null at the end.
    XmlNode nextSibling() const;
    QList<XmlNode> childElements() const;
    bool hasChildElements() const; // !childElements().isEmpty(), without the list
    // Child element number `index` (from 0), null when there are fewer; and an element's own
    // number among its parent's child elements, -1 for none. Neither makes a list.
    XmlNode childElementAt(qsizetype index) const;
    qsizetype elementIndex() const;
    XmlNode firstChildElement(const QString& name = {}) const; // by qualified name
    XmlNode firstChildElementNamed(QStringView qualifiedName) const; // the same, without a QString
    // The elements reached from this one by a path of child element names ("A/B/C": at each
    // step every child of that qualified name), in document order; a path of no name gives this
    // one. Makes a handle of those reached only.
    QList<XmlNode> elementsAtPath(QStringView path) const;
    // This element and those below it in document order, each as the tree holds it: `enter` is
    // given the element and its depth below this one, and says whether to go into its children.
    void walkElements(const std::function<bool(const XmlElementView& element, int depth)>& enter) const;
    // The first child element `pick` takes, shown each one's name as the tree holds it (UTF-8):
    // the prefix of its namespace apart (empty for none) and the rest, which without a
    // namespace may hold an undeclared prefix. Makes no text and no handle of the others.
    using NamePick = std::function<bool(QByteArrayView prefix, QByteArrayView name)>;
    XmlNode firstChildElementWhere(const NamePick& pick) const;
    // The first element of that qualified name in document order, this node included.
    XmlNode firstElementNamed(const QString& qualifiedName) const;
    // The elements below the node whose local name is one of the names, in document order; at
    // most `limit` of them (all when negative). Walks the tree itself: fast on large documents.
    QList<XmlNode> descendantElements(const QStringList& localNames, qsizetype limit = -1) const;
    bool hasChildNodes() const;

    // Attributes of an element in document order; namespace declarations are not attributes.
    QList<XmlAttribute> attributes() const;
    // Those of them `pick` takes, shown each one's identity (XmlAttribute::key) first: the
    // others' texts are never made.
    QList<XmlAttribute> attributesWhere(const std::function<bool(const void* key)>& pick) const;
    // The namespaces an element declares itself, in document order: prefix ("" for a default
    // namespace) and URI.
    XmlNamespaces namespaceDeclarations() const;
    // The URI a prefix ("" for the default namespace) stands for at this element; nullopt
    // when nothing in scope declares it.
    std::optional<QString> namespaceOfPrefix(const QString& prefix) const;
    // The line of the source text the node stands on; 0 when unknown.
    // Declares a prefix for a namespace on this element, so that names written with it later
    // take that namespace; true when the prefix stands for it here afterwards (also when it did
    // before), false when it stands for another one or the node is no element.
    bool declareNamespace(const QString& prefix, const QString& uri);
    int line() const;
    bool hasAttributes() const;
    bool hasAttribute(const QString& name) const;                // qualified name
    std::optional<QString> attribute(const QString& name) const; // qualified name
    std::optional<QString> attributeByLocalName(const QString& localName) const;
    void setAttribute(const QString& name, const QString& value);
    void removeAttribute(const QString& name);
    // Removes the attributes whose values `drop` picks; it sees them as the tree holds them
    // (UTF-8), without their text being made.
    void removeAttributesIf(const std::function<bool(QByteArrayView value)>& drop);
    // Whether `pick` takes the value of any attribute, seen likewise.
    bool anyAttribute(const std::function<bool(QByteArrayView value)>& pick) const;

    // New elements take the namespace their prefix has in scope here; a prefix with no
    // declaration in scope stays part of the name as written. An invalid name gives null,
    // and so does a second root element.
    XmlNode appendElement(const QString& qualifiedName, const QString& text = {});
    // A new element placed right before this node, under the same parent.
    XmlNode insertElementBefore(const QString& qualifiedName, const QString& text = {});
    // A text node appended to an element, or placed right before this node. It may merge
    // with a text neighbour, which then holds the text (and is what comes back).
    XmlNode appendText(const QString& text);
    XmlNode insertTextBefore(const QString& text);
    // Deep copies (of a node of any document).
    XmlNode appendCopy(const XmlNode& source);
    XmlNode insertCopyBefore(const XmlNode& source);
    // Moves an element of another document to the end of this element's children, as a copy
    // would put it but without copying (a large parsed fragment); `source` becomes null.
    XmlNode appendMoved(XmlNode& source);
    // Takes the node out of its document (freed with the document).
    void remove();
    // Renames an element in place, keeping its attributes, children and position.
    void rename(const QString& qualifiedName);

    // The node as XML text, without formatting. An element carries the declarations of
    // every namespace it uses, also those declared further up, so the text parses alone.
    QString toString() const;

    // The text toString() gives of a copy of this element edited as `edits` says, with its
    // content as it stands or, with `elementsOrText`, only its child elements (its text when it
    // has none), without making the copy. nullopt when the element or anything below it has
    // a namespace, a prefixed name or an entity reference (the copy's own writing is then the
    // way), or when an edit refuses. The edits' types are in xml_write_edited.h.
    std::optional<QString> writeEdited(XmlWriteEdits& edits, bool elementsOrText) const;

    // XPath 1.0 from this node. An invalid expression or a non-node result gives nothing.
    QList<XmlNode> select(const QString& xpath, const XmlNamespaces& namespaces = {}) const;
    XmlNode selectFirst(const QString& xpath, const XmlNamespaces& namespaces = {}) const;

private:
    friend class XmlDocument;
    friend class XmlSchema;
    friend class XmlElementView;
    XmlNode(std::shared_ptr<detail::XmlDocState> doc, _xmlNode* node) : doc_(std::move(doc)), node_(node) {}
    XmlNode wrap(_xmlNode* node) const { return node ? XmlNode(doc_, node) : XmlNode(); }

    std::shared_ptr<detail::XmlDocState> doc_;
    _xmlNode* node_ = nullptr;
};

// Marks on the nodes of a parsed tree, each on an element or an attribute by its key
// (XmlNode::key, XmlAttribute::key): a reader's note of what it took, kept in the node itself,
// so that setting and asking cost no table. Every XmlNodeMarks is a mark of its own: a later
// reading of the same tree sees none of an earlier one's.
class XmlNodeMarks {
public:
    XmlNodeMarks();
    void set(const void* key) const;
    bool isSet(const void* key) const;

private:
    void* token_;
};

// An element on writeEdited's way, as the tree holds it (UTF-8); valid during the call.
class XmlElementView {
public:
    QByteArrayView name() const; // without a namespace, so the whole name
    QByteArrayView plainName() const; // as XmlNode::plainName
    // The value of an attribute by its name; nullopt when the element has none of it.
    std::optional<QByteArrayView> attribute(QByteArrayView name) const;
    bool hasChildElements() const;
    QList<QByteArrayView> childElementNames() const;
    const void* key() const { return n_; }
    // Each attribute's name and identity (XmlNode::key), in document order.
    void forEachAttribute(const std::function<void(QByteArrayView name, const void* key)>& visit) const;
    // The text of its children (CDATA included), as XmlNode::text gives it.
    QString text() const;
    XmlNode node() const;

    XmlElementView(const XmlNode& owner, _xmlNode* n) : owner_(owner), n_(n) {} // made by the walk

private:
    const XmlNode& owner_;
    _xmlNode* n_;
};

// The text in UTF-8 without the characters XML does not allow, as every setter stores it.
QByteArray xmlCharactersUtf8(const QString& text);

// What a parse does with text nodes of blanks only: dropped (the data formats, where they are
// indentation), or kept (office documents, where a blank between two runs is a word space).
enum class XmlBlankText { Drop, Keep };

class XmlDocument {
public:
    XmlDocument() = default; // null
    // An empty document; give it its root with node().appendElement(name).
    static XmlDocument create();
    // Parses a text; an encoding named in its declaration is ignored, the text is Unicode.
    // Gives a null document when it does not parse; the errors say why.
    static XmlDocument parse(const QString& text, QList<XmlError>* errors = nullptr);
    // Parses bytes in the encoding their byte-order mark or declaration names (UTF-8 else).
    static XmlDocument parseBytes(const QByteArray& bytes, QList<XmlError>* errors = nullptr,
                                  XmlBlankText blankText = XmlBlankText::Drop);
    // A deep copy that shares nothing with this document; null for a null document.
    XmlDocument clone() const;

    bool isNull() const { return state_ == nullptr; }
    explicit operator bool() const { return state_ != nullptr; }

    XmlNode node() const; // the document node
    XmlNode root() const; // the root element, or null

    // The document as text. With a declaration it reads
    // <?xml version="1.0" encoding="..."?> naming the given encoding, for a caller who
    // writes the text in that encoding; a line break follows it.
    QString toString(bool withDeclaration = false, const QString& encodingName = QStringLiteral("UTF-8")) const;
    // The document as bytes in the encoding, with a declaration naming it; characters the
    // encoding lacks become character references. Empty for an encoding libxml2 lacks.
    // Indented puts every element of element-only content on a line of its own, indented by
    // its depth (libxml2's format): text editors lay such a file out fast, and no value changes,
    // since an element holding text keeps its content as it is.
    enum class Layout { Compact, Indented };
    QByteArray toBytes(const QString& encodingName = QStringLiteral("UTF-8"), Layout layout = Layout::Compact) const;

    // The namespace URIs declared anywhere in the document, each once, in document order.
    QStringList declaredNamespaces() const;

    QList<XmlNode> select(const QString& xpath, const XmlNamespaces& namespaces = {}) const
    {
        return node().select(xpath, namespaces);
    }

private:
    friend class XmlNode;
    friend class XmlSchema;
    explicit XmlDocument(std::shared_ptr<detail::XmlDocState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::XmlDocState> state_;
};

// An XSD schema, parsed once from its file (with the files it includes), then used to
// validate any number of documents.
class XmlSchema {
public:
    XmlSchema() = default; // null
    static XmlSchema load(const QString& xsdPath, QList<XmlError>* errors = nullptr);

    bool isNull() const { return state_ == nullptr; }
    // The validity errors of the document; empty when it is valid. A null schema or
    // document gives one error.
    QList<XmlError> validate(const XmlDocument& document) const;

private:
    std::shared_ptr<detail::XmlSchemaState> state_;
};

// True when every character may stand in an XML 1.0 document; text and attribute values
// set through this layer drop the characters that may not (control characters).
bool isXmlText(const QString& text);

// Why a parse refused the text, in the user's words: libxml2 speaks English and advises
// options of its own. With the line when it is known: "строка 3: недопустимый символ".
QString xmlParseErrorReason(const XmlError& error);
QString xmlParseErrorText(const XmlError& error);

} // namespace kvx::platform

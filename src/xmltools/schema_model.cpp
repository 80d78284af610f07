/*
 * Builds the SchemaModel of an XSD file and the documents it includes or imports, in two passes.
 * The first reads the documents and reserves an empty item for each named global declaration; the
 * second fills the items, following references recursively, so a declaration may refer to one
 * written later or in another file. The items live in the model's deques, which grow without
 * moving them, so recursive definitions can point at an item still being filled. The reader's
 * contexts and tables must not grow during the second pass, because references and iterators into
 * them are held across recursive calls. A defect outside the main file's root is recorded as a
 * problem and reading goes on.
 */
#include "xmltools/schema_model.h"

#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <functional>

namespace kvx::xmltools {

using platform::Files;
using platform::XmlDocument;
using platform::XmlError;
using platform::XmlNode;

// Joins the place and the text, as in "a.xsd, строка 12: текст". A line of 0 or less is left out,
// and with no place at all the text stands alone without the colon.
QString SchemaProblem::toString() const
{
    QString where = Files::fileName(file);
    if (line > 0)
        where += QStringLiteral(", строка ") + QString::number(line);
    return where.isEmpty() ? text : where + QStringLiteral(": ") + text;
}

// Reads and parses a file once and answers later requests from the cache, so a document that
// several schemas include is parsed a single time.
XmlDocument SchemaFiles::document(const QString& path, QList<XmlError>* errors)
{
    // Different spellings of one path, such as "x/../a.xsd" and "a.xsd", must give one key,
    // otherwise the file would be parsed again for each spelling.
    const QString key = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    auto it = files_.find(key);
    if (it == files_.end()) {
        // A failure is cached like a success: the entry then holds the errors, and later calls
        // return the same result without going to the disk again.
        Entry e;
        if (const std::optional<QByteArray> bytes = Files().readBytes(key))
            e.doc = XmlDocument::parseBytes(*bytes, &e.errors);
        else
            e.errors.append({0, 0, QStringLiteral("файл не читается"), {}, 0});
        it = files_.insert(key, e);
    }
    // The caller's list is replaced, not extended, and on a cached document it gets the errors of
    // the first parse again.
    if (errors)
        *errors = it->errors;
    return it->doc;
}

SchemaModel::SchemaModel() = default;
SchemaModel::~SchemaModel() = default;

// Compares the local name alone. That is enough because index() puts only elements of the main
// schema's target namespace into this list. The names are set while the declarations are filled,
// so the lookup works only after that pass; null when nothing matches.
const SchemaParticle* SchemaModel::globalElement(const QString& name) const
{
    for (const SchemaParticle* e : globalElements_)
        if (e->name == name)
            return e;
    return nullptr;
}

namespace {

// The built-in types of XML Schema 1.0.
const QSet<QString>& builtInTypeNames()
{
    static const QSet<QString> names = [] {
        QSet<QString> s;
        for (const char* n : {"anyType",
                              "anySimpleType",
                              "string",
                              "normalizedString",
                              "token",
                              "language",
                              "Name",
                              "NCName",
                              "ID",
                              "IDREF",
                              "IDREFS",
                              "ENTITY",
                              "ENTITIES",
                              "NMTOKEN",
                              "NMTOKENS",
                              "boolean",
                              "decimal",
                              "integer",
                              "nonPositiveInteger",
                              "negativeInteger",
                              "long",
                              "int",
                              "short",
                              "byte",
                              "nonNegativeInteger",
                              "unsignedLong",
                              "unsignedInt",
                              "unsignedShort",
                              "unsignedByte",
                              "positiveInteger",
                              "float",
                              "double",
                              "duration",
                              "dateTime",
                              "time",
                              "date",
                              "gYearMonth",
                              "gYear",
                              "gMonthDay",
                              "gDay",
                              "gMonth",
                              "hexBinary",
                              "base64Binary",
                              "anyURI",
                              "QName",
                              "NOTATION"})
            s.insert(QString::fromLatin1(n));
        return s;
    }();
    return names;
}

// Compares the namespace and the local name, so the prefix a document chose does not matter:
// xs:element and xsd:element both match "element".
bool isXsd(const XmlNode& n, const char* localName)
{
    return n.isElement() && n.namespaceUri() == XmlSchemaNamespace && n.localName() == QLatin1String(localName);
}

// One schema document as read: its root, its file, the namespace its components belong to.
struct SchemaContext {
    // Kept so that the form defaults and the child declarations are read from the document this
    // context stands for.
    XmlNode root;
    QString path;
    QString targetNamespace; // the effective one: a chameleon include takes its includer's
    // Set when the document has no targetNamespace and its includer has one. resolve() then moves
    // names without a namespace into the includer's.
    bool chameleon = false;
    bool elementsQualified = false;
    bool attributesQualified = false;
};

// Filling marks a declaration that is still on the call stack, which is how a reference back to it
// is recognised as a cycle. Only Done means that its contents may be copied.
enum class FillState { Pending, Filling, Done };

template <typename T>
struct Global {
    // Points into a deque outside the table, so the address other items have stored stays valid
    // when the hash reorganises its entries.
    T* item = nullptr;
    XmlNode node;
    // An index into the reader's contexts_; it picks the namespace, the form defaults and the file
    // for problem messages.
    int context = 0;
    FillState state = FillState::Pending;
};

using QualifiedName = std::pair<QString, QString>; // namespace, local name

} // namespace

class SchemaReader {
public:
    SchemaReader(SchemaModel& model, SchemaFiles& files) : m_(model), files_(files) {}

    // Errors of the main file go to mainErrors_ and stop the load before loaded_ is set. Defects
    // in included or imported files go to problems_ instead, so a model can be loaded and still
    // have problems.
    void read(const QString& path)
    {
        QList<XmlError> errors;
        const XmlDocument doc = files_.document(path, &errors);
        if (doc.isNull()) {
            m_.mainErrors_ = errors;
            return;
        }
        const XmlNode root = doc.root();
        if (!isXsd(root, "schema")) {
            m_.mainErrors_.append({root.line(), 0, QStringLiteral("корневой элемент файла не xs:schema"), {}, 0});
            return;
        }
        m_.loaded_ = true;
        m_.targetNamespace_ = root.attribute(QStringLiteral("targetNamespace")).value_or(QString());
        readDocument(path, doc, m_.targetNamespace_, false);
        // Must follow the complete reading: a declaration in the first document may name a type
        // that only the last one declares.
        fillAll();
    }

private:
    // ---- Reading the documents and indexing their global declarations ----

    void problem(const SchemaContext& c, const XmlNode& at, const QString& text)
    {
        m_.problems_.append({c.path, at.line(), text});
    }
    void problem(int context, const XmlNode& at, const QString& text) { problem(contexts_[context], at, text); }

    void readDocument(const QString& path, const XmlDocument& doc, const QString& namespaceUri, bool chameleon)
    {
        // The namespace is part of the key because a document without its own targetNamespace can
        // be included from two namespaces and then declares separate components in each.
        const QString key = QDir::cleanPath(QFileInfo(path).absoluteFilePath()) + u'\n' + namespaceUri;
        if (readKeys_.contains(key))
            return;
        // Entered before the children are walked, so that schemas including each other end: a.xsd
        // reads b.xsd, b.xsd asks for a.xsd again, and that call returns at the check above.
        readKeys_.insert(key);
        SchemaContext c;
        c.root = doc.root();
        c.path = path;
        c.targetNamespace = namespaceUri;
        c.chameleon = chameleon;
        c.elementsQualified = c.root.attribute(QStringLiteral("elementFormDefault")) == u"qualified";
        c.attributesQualified = c.root.attribute(QStringLiteral("attributeFormDefault")) == u"qualified";
        // The context is passed on by index, since nested includes append to the vector and may
        // move its elements.
        const int context = int(contexts_.size());
        contexts_.push_back(c);
        // An include is followed where it stands, before the declarations after it. This order
        // decides which of two declarations with the same name is kept.
        for (const XmlNode& child : c.root.childElements()) {
            if (child.namespaceUri() != XmlSchemaNamespace)
                continue;
            const QString kind = child.localName();
            if (kind == u"include" || kind == u"redefine")
                readIncluded(context, child, true);
            else if (kind == u"import")
                readIncluded(context, child, false);
            else
                index(context, child, kind);
        }
    }

    void readIncluded(int context, const XmlNode& at, bool include)
    {
        // A copy, because the nested reading appends to contexts_ and a reference into the vector
        // could then dangle.
        const SchemaContext c = contexts_[context];
        const std::optional<QString> location = at.attribute(QStringLiteral("schemaLocation"));
        if (!location || location->trimmed().isEmpty()) {
            // An import may leave out the location and merely announce a namespace, so only an
            // include without one is reported.
            if (include)
                problem(c, at, QStringLiteral("у включения нет schemaLocation"));
            return;
        }
        // The location is a URI reference, so "my%20types.xsd" has to become "my types.xsd" before
        // it can name a file. Backslashes are turned into slashes first so that the checks below
        // see a single separator.
        QString loc = QUrl::fromPercentEncoding(location->trimmed().toUtf8());
        loc.replace(u'\\', u'/');
        const qsizetype colon = loc.indexOf(u':');
        if (loc.startsWith(u'/') || (colon >= 0 && (loc.indexOf(u'/') < 0 || colon < loc.indexOf(u'/')))) {
            problem(c, at,
                    QStringLiteral("схема читается только из локального файла по относительному пути: ") + *location);
            return;
        }
        // Relative to the file holding the reference, not to the main schema: "../common/t.xsd"
        // written in /s/main/a.xsd gives /s/common/t.xsd.
        const QString path = QDir::cleanPath(QFileInfo(c.path).absoluteDir().filePath(loc));
        QList<XmlError> errors;
        const XmlDocument doc = files_.document(path, &errors);
        if (doc.isNull()) {
            const QString why = errors.isEmpty()
                                    ? QString()
                                    : QStringLiteral(" (") + platform::xmlParseErrorText(errors.first()) + u')';
            problem(c, at, QStringLiteral("не прочитан файл ") + *location + why);
            return;
        }
        const XmlNode root = doc.root();
        if (!isXsd(root, "schema")) {
            problem(c, at, QStringLiteral("файл ") + *location + QStringLiteral(" не XSD-схема"));
            return;
        }
        const std::optional<QString> own = root.attribute(QStringLiteral("targetNamespace"));
        // An included schema must share the includer's namespace or declare none. In the second
        // case it takes over the effective namespace, which passes on through further includes of
        // the same kind.
        if (include) {
            if (own && *own != c.targetNamespace) {
                problem(c, at,
                        QStringLiteral("у включаемой схемы ") + *location
                            + QStringLiteral(" другое пространство имен"));
                return;
            }
            readDocument(path, doc, c.targetNamespace, !own.has_value() && !c.targetNamespace.isEmpty());
            return;
        }
        // A missing namespace attribute and a missing targetNamespace both count as the empty
        // namespace, so an import without either is a match.
        const QString expected = at.attribute(QStringLiteral("namespace")).value_or(QString());
        if (own.value_or(QString()) != expected) {
            problem(c, at,
                    QStringLiteral("у импортируемой схемы ") + *location + QStringLiteral(" другое пространство имен"));
            return;
        }
        readDocument(path, doc, expected, false);
    }

    // The new declaration's item; null when it has no name or its name is taken (the first
    // declaration read holds).
    template <typename T>
    T* add(QHash<QualifiedName, Global<T>>& table, std::deque<T>& store, int context, const XmlNode& node)
    {
        const std::optional<QString> name = node.attribute(QStringLiteral("name"));
        if (!name || name->isEmpty()) {
            problem(context, node, QStringLiteral("у глобального объявления нет имени"));
            return nullptr;
        }
        // The name is taken as written, without trimming. Together with the context's effective
        // namespace it is the key under which references find the declaration.
        const QualifiedName q{contexts_[context].targetNamespace, *name};
        // Returns before anything is stored, so a repeated declaration is dropped without a
        // problem and index() cannot list an element twice.
        if (table.contains(q))
            return nullptr;
        Global<T> g;
        // The item is created empty now so that it has a lasting address; fill() writes its
        // contents in the second pass.
        g.item = &store.emplace_back();
        g.node = node;
        g.context = context;
        table.insert(q, g);
        // Captures the key rather than a reference to the entry, since later insertions may move
        // the entries of the hash. The list also makes the filling, and with it the problems,
        // follow the reading order instead of the hash order.
        order_.push_back([this, &table, q] { fill(table[q]); });
        return g.item;
    }

    void index(int context, const XmlNode& node, const QString& kind)
    {
        if (kind == u"element") {
            const SchemaParticle* e = add(elements_, m_.particles_, context, node);
            // Elements from imported namespaces can still be reached through refs, but they are
            // not offered as global elements of this schema.
            if (e && contexts_[context].targetNamespace == m_.targetNamespace_)
                m_.globalElements_.append(e);
        } else if (kind == u"simpleType" || kind == u"complexType") {
            // Simple and complex types share one table because a type attribute names either
            // without saying which, and XML Schema gives both one set of names.
            add(types_, m_.types_, context, node);
        } else if (kind == u"group") {
            add(groups_, m_.particles_, context, node);
        } else if (kind == u"attributeGroup") {
            add(attributeGroups_, attributeGroupStore_, context, node);
        } else if (kind == u"attribute") {
            add(attributes_, m_.attributes_, context, node);
        }
    }

    // ---- Filling the declarations ----

    void fillAll()
    {
        // The list grows only while indexing; filling reads no new files.
        for (const auto& f : order_)
            f();
    }

    // A QName resolved in the scope of the node it is written on.
    std::optional<QualifiedName> resolve(int context, const XmlNode& at, const QString& qname)
    {
        // The prefix is looked up at the node itself, because a namespace declaration may stand on
        // any ancestor. "xs:string" becomes the schema namespace with "string"; a name without a
        // prefix takes the default namespace, or none if there is no default.
        const QString text = qname.trimmed();
        const qsizetype colon = text.indexOf(u':');
        const QString prefix = colon > 0 ? text.left(colon) : QString();
        const QString local = colon > 0 ? text.mid(colon + 1) : text;
        std::optional<QString> uri = at.namespaceOfPrefix(prefix);
        // Only a prefix that was written and is not declared is an error. Without a prefix, a
        // missing default namespace is normal.
        if (!uri && !prefix.isEmpty()) {
            problem(context, at, QStringLiteral("не объявлен префикс ") + prefix + QStringLiteral(" в ") + text);
            return std::nullopt;
        }
        QString ns = uri.value_or(QString());
        // A chameleon document refers to its own components without a namespace, while they are
        // indexed under the includer's, so "Addr" must be looked up as the includer's "Addr".
        if (ns.isEmpty() && contexts_[context].chameleon)
            ns = contexts_[context].targetNamespace;
        return QualifiedName{ns, local};
    }

    // Creates the type at its first use and returns the same item afterwards, so equal built-in
    // types are also equal as pointers. Callers check the name against the known set first or pass
    // a fixed one.
    SchemaType* builtIn(const QString& name)
    {
        auto it = builtIns_.find(name);
        if (it != builtIns_.end())
            return *it;
        SchemaType& t = m_.types_.emplace_back();
        t.name = name;
        t.namespaceUri = XmlSchemaNamespace;
        t.isBuiltIn = true;
        t.isComplex = name == u"anyType";
        builtIns_.insert(name, &t);
        return &t;
    }

    // The named type a QName names, filled; null (with a problem) when there is none.
    SchemaType* namedType(int context, const XmlNode& at, const QString& qname, bool needFilled = false)
    {
        const std::optional<QualifiedName> q = resolve(context, at, qname);
        if (!q)
            return nullptr;
        if (q->first == XmlSchemaNamespace) {
            if (builtInTypeNames().contains(q->second))
                return builtIn(q->second);
            problem(context, at, QStringLiteral("не найден встроенный тип ") + qname.trimmed());
            return nullptr;
        }
        auto it = types_.find(*q);
        if (it == types_.end()) {
            problem(context, at, QStringLiteral("не найден тип ") + qname.trimmed());
            return nullptr;
        }
        // By default a type still being filled is accepted, since a pointer to it is enough: a
        // type Node with a child element of type Node finds itself here and is completed later. A
        // base type sets needFilled because its attributes, content and enumerations are taken
        // over at once and would be incomplete.
        if (!fill(*it) && needFilled) {
            problem(context, at, QStringLiteral("тип ") + qname.trimmed() + QStringLiteral(" выведен из самого себя"));
            return nullptr;
        }
        return it->item;
    }

    // Counts the declarations being filled into one another, so that a chain of them cannot
    // run the stack out; one deeper than the limit counts as not filled.
    struct Depth {
        // Tied to the scope of a fill(), so the count goes down again on every way out.
        explicit Depth(int& d) : d_(d) { ++d_; }
        ~Depth() { --d_; }
        int& d_;
    };
    static constexpr int MaxFillDepth = 128;

    template <typename T>
    bool begin(Global<T>& g)
    {
        if (g.state != FillState::Pending)
            return false;
        // The state stays Pending, so the declaration can still be filled from a shallower level.
        // In a chain where each of 200 types uses the next, the first call nests down to the 128th
        // and refuses the 129th; fillAll() later reaches the 129th at depth 0 and fills it. The
        // 128th already points at its item.
        if (depth_ >= MaxFillDepth) {
            problem(g.context, g.node, QStringLiteral("слишком глубокая вложенность объявлений"));
            return false;
        }
        g.state = FillState::Filling;
        return true;
    }

    // Fills a global declaration once; false while it is being filled (a cycle).
    bool fill(Global<SchemaType>& g)
    {
        // When begin() refuses, the state tells the two cases apart: Done is a success without
        // further work, while Filling or Pending means the contents are not complete.
        if (!begin(g))
            return g.state == FillState::Done;
        Depth depth(depth_);
        // The name is known to exist, since add() stores no declaration without one. It is set
        // before the contents, so a type that refers to itself already finds its name.
        g.item->name = *g.node.attribute(QStringLiteral("name"));
        g.item->namespaceUri = contexts_[g.context].targetNamespace;
        fillType(*g.item, g.context, g.node);
        g.state = FillState::Done;
        return true;
    }

    bool fill(Global<SchemaParticle>& g)
    {
        if (!begin(g))
            return g.state == FillState::Done;
        Depth depth(depth_);
        SchemaParticle& p = *g.item;
        if (isXsd(g.node, "group")) {
            for (const XmlNode& c : g.node.childElements())
                if (isXsd(c, "sequence") || isXsd(c, "choice") || isXsd(c, "all")) {
                    // The group's item becomes the first model group inside it, with that group's
                    // kind and children, rather than a wrapper around it.
                    fillModelGroup(p, g.context, c);
                    // How often the group occurs is decided where it is referenced, and groupRef()
                    // sets that on its copy. The definition itself therefore counts as once.
                    p.minOccurs = p.maxOccurs = 1;
                    break;
                }
            // An annotation on the inner model group takes precedence over the one on the group
            // declaration.
            if (p.documentation.isEmpty())
                p.documentation = documentationOf(g.node);
        } else {
            p.kind = ParticleKind::Element;
            p.name = *g.node.attribute(QStringLiteral("name"));
            p.namespaceUri = contexts_[g.context].targetNamespace;
            p.documentation = documentationOf(g.node);
            p.fixedValue = g.node.attribute(QStringLiteral("fixed")).value_or(QString());
            // An anonymous type is the element's before it is filled, so that a ref to the
            // element within it finds the type.
            const XmlNode anonymous = anonymousTypeNode(g.node);
            if (!anonymous.isNull() && !g.node.hasAttribute(QStringLiteral("type"))) {
                SchemaType& t = m_.types_.emplace_back();
                p.type = &t;
                fillType(t, g.context, anonymous);
            } else {
                p.type = elementType(g.context, g.node);
            }
        }
        g.state = FillState::Done;
        return true;
    }

    // Holds a group's attributes only until they are copied into the types that reference it; the
    // model has no item for the group itself.
    struct AttributeGroup {
        QList<const SchemaAttribute*> attributes;
    };

    bool fill(Global<AttributeGroup>& g)
    {
        if (!begin(g))
            return g.state == FillState::Done;
        Depth depth(depth_);
        // Prohibited uses are dropped here, so a group that references this one, or a type that
        // does, receives only attributes that may appear.
        g.item->attributes = withoutProhibited(attributeUses(g.context, g.node));
        g.state = FillState::Done;
        return true;
    }

    bool fill(Global<SchemaAttribute>& g)
    {
        if (!begin(g))
            return g.state == FillState::Done;
        Depth depth(depth_);
        // Whether the attribute is required is not set here, because that belongs to each use and
        // is read in attributeUse().
        SchemaAttribute& a = *g.item;
        a.name = *g.node.attribute(QStringLiteral("name"));
        a.namespaceUri = contexts_[g.context].targetNamespace;
        a.documentation = documentationOf(g.node);
        a.fixedValue = g.node.attribute(QStringLiteral("fixed")).value_or(QString());
        a.type = attributeType(g.context, g.node);
        g.state = FillState::Done;
        return true;
    }

    // The text of the first child node of the node's annotation.
    static QString documentationOf(const XmlNode& node)
    {
        for (const XmlNode& c : node.childElements()) {
            if (!isXsd(c, "annotation"))
                continue;
            // Comments and processing instructions are passed over, so a comment ahead of the
            // documentation element does not become the text. Only the first annotation is looked
            // at, even when it is empty.
            for (const XmlNode& d : c.children())
                if (d.kind() != XmlNode::Kind::Comment && d.kind() != XmlNode::Kind::ProcessingInstruction)
                    return d.text();
            return {};
        }
        return {};
    }

    // Returns 1 when the attribute is absent, as XML Schema defines, and also after reporting a
    // value that is not a number of 0 or more. "unbounded" is understood only for the maximum; as
    // a minimum it is reported like any other text.
    int occurs(int context, const XmlNode& node, bool max)
    {
        const QString attribute = max ? QStringLiteral("maxOccurs") : QStringLiteral("minOccurs");
        const std::optional<QString> v = node.attribute(attribute);
        if (!v)
            return 1;
        const QString t = v->trimmed();
        if (max && t == u"unbounded")
            return UnboundedOccurs;
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (!ok || n < 0) {
            problem(context, node, attribute + QStringLiteral(": не число ") + t);
            return 1;
        }
        // The value is read in 64 bits and then capped, so "5000000000" becomes 2147483647 instead
        // of wrapping round in the conversion to int.
        return int(std::min<qlonglong>(n, INT_MAX));
    }

    // ---- Types ----

    static XmlNode anonymousTypeNode(const XmlNode& node)
    {
        for (const XmlNode& c : node.childElements())
            if (isXsd(c, "simpleType") || isXsd(c, "complexType"))
                return c;
        return {};
    }

    // The sources are tried in order: the type attribute, the type written inside the element, the
    // type of the substitution group's head, and finally anyType. A type attribute that cannot be
    // resolved gives null and does not fall through to the others.
    const SchemaType* elementType(int context, const XmlNode& node)
    {
        if (const std::optional<QString> t = node.attribute(QStringLiteral("type")))
            return namedType(context, node, *t);
        if (const XmlNode anonymous = anonymousTypeNode(node); !anonymous.isNull())
            return anonymousType(context, anonymous);
        if (const std::optional<QString> head = node.attribute(QStringLiteral("substitutionGroup"))) {
            if (const std::optional<QualifiedName> q = resolve(context, node, *head)) {
                auto it = elements_.find(*q);
                // A head that is unknown, or whose filling has not finished because the heads form
                // a cycle, is passed over and the element gets anyType.
                if (it != elements_.end() && fill(*it))
                    return it->item->type;
            }
        }
        return builtIn(QStringLiteral("anyType"));
    }

    // Works like elementType(), but an attribute can hold only a simple type, so a nested
    // complexType is ignored and the default is anySimpleType.
    const SchemaType* attributeType(int context, const XmlNode& node)
    {
        if (const std::optional<QString> t = node.attribute(QStringLiteral("type")))
            return namedType(context, node, *t);
        for (const XmlNode& c : node.childElements())
            if (isXsd(c, "simpleType"))
                return anonymousType(context, c);
        return builtIn(QStringLiteral("anySimpleType"));
    }

    const SchemaType* anonymousType(int context, const XmlNode& node)
    {
        // The item has no name and enters no table, so only the declaration it is written in
        // refers to it. The reference stays valid while fillType() adds more types, because
        // growing a deque at its end does not move its elements.
        SchemaType& t = m_.types_.emplace_back();
        fillType(t, context, node);
        return &t;
    }

    // The base type of a derivation, filled; null when it cannot be had.
    SchemaType* baseOf(SchemaType& t, int context, const XmlNode& derivation)
    {
        SchemaType* base = nullptr;
        if (const std::optional<QString> b = derivation.attribute(QStringLiteral("base"))) {
            // Requires a completely filled base, since the callers copy from it straight away. A
            // type derived from itself is reported there and continues without a base.
            base = namedType(context, derivation, *b, true);
        } else {
            for (const XmlNode& c : derivation.childElements())
                if (isXsd(c, "simpleType")) {
                    // The cast only takes back the const of the return type; the item was created
                    // just now in the model's own store and is not a const object.
                    base = const_cast<SchemaType*>(anonymousType(context, c));
                    break;
                }
        }
        // Set only when a base was found, so the list does not contain null.
        if (base)
            t.baseTypes = {base};
        return base;
    }

    void fillType(SchemaType& t, int context, const XmlNode& node)
    {
        t.isComplex = isXsd(node, "complexType");
        if (!t.isComplex) {
            for (const XmlNode& c : node.childElements())
                if (isXsd(c, "restriction")) {
                    // The base is fetched, and thereby filled, before restriction() runs, because
                    // that may take over its enumerations.
                    restriction(t, context, c, baseOf(t, context, c));
                    break;
                }
            return;
        }
        for (const XmlNode& c : node.childElements()) {
            if (isXsd(c, "simpleContent") || isXsd(c, "complexContent")) {
                const bool simple = isXsd(c, "simpleContent");
                for (const XmlNode& d : c.childElements()) {
                    const bool extension = isXsd(d, "extension");
                    if (!extension && !isXsd(d, "restriction"))
                        continue;
                    const SchemaType* base = baseOf(t, context, d);
                    // Also called for an extension. An extension declares no facets of its own, so
                    // the effect there is to hand on the base's enumerations.
                    if (simple)
                        restriction(t, context, d, base);
                    else
                        t.contentModel =
                            extension ? extendedContent(base, contentOf(context, d)) : contentOf(context, d);
                    // The content model and the attributes are inherited by different rules, so
                    // the attributes are merged with the base's for a restriction too.
                    t.attributes = derivedAttributes(base, attributeUses(context, d), extension);
                    break;
                }
                return;
            }
        }
        // Reached when the type has neither simpleContent nor complexContent: the model group and
        // the attributes stand directly in it and there is no base to merge with.
        t.contentModel = contentOf(context, node);
        t.attributes = withoutProhibited(attributeUses(context, node));
    }

    // The facets and enumerations a restriction declares; without enumerations of its own it
    // keeps the base's value space.
    void restriction(SchemaType& t, int context, const XmlNode& node, const SchemaType* base)
    {
        // Reads a facet's value as a number of 0 or more. Anything else, "-3" or an empty value
        // for instance, is reported and gives -1.
        auto number = [&](const XmlNode& f) {
            const QString v = f.attribute(QStringLiteral("value")).value_or(QString()).trimmed();
            bool ok = false;
            const qlonglong n = v.toLongLong(&ok);
            if (ok && n >= 0)
                return qint64(n);
            problem(context, f, f.localName() + QStringLiteral(": не число ") + v);
            return qint64(-1);
        };
        for (const XmlNode& f : node.childElements()) {
            if (f.namespaceUri() != XmlSchemaNamespace)
                continue;
            const QString k = f.localName();
            if (k == u"totalDigits")
                t.facets.totalDigits = number(f);
            else if (k == u"fractionDigits")
                t.facets.fractionDigits = number(f);
            else if (k == u"minLength")
                t.facets.minLength = number(f);
            else if (k == u"maxLength")
                t.facets.maxLength = number(f);
            else if (k == u"pattern")
                t.facets.patterns.append(f.attribute(QStringLiteral("value")).value_or(QString()));
            else if (k == u"enumeration")
                t.enumerations.append(f.attribute(QStringLiteral("value")).value_or(QString()));
        }
        // With a base that lists A, B and C, a restriction that sets only maxLength keeps all
        // three, while one that enumerates B has just B. The numeric facets and patterns are not
        // taken over; they stay with the type that declares them and are reached through
        // baseTypes.
        if (t.enumerations.isEmpty() && base)
            t.enumerations = base->enumerations;
    }

    // The model group a complex type or derivation declares; null when it declares none with
    // particles.
    const SchemaParticle* contentOf(int context, const XmlNode& node)
    {
        for (const XmlNode& c : node.childElements()) {
            const SchemaParticle* p = nullptr;
            if (isXsd(c, "sequence") || isXsd(c, "choice") || isXsd(c, "all"))
                p = modelGroup(context, c);
            else if (isXsd(c, "group"))
                p = groupRef(context, c);
            else
                continue;
            // A group without children counts as no content, so that extendedContent() can pass
            // the other side through without a wrapper. Only the group itself is tested: a
            // sequence that holds an empty sequence still counts as content.
            return p && !p->particles.isEmpty() ? p : nullptr;
        }
        return nullptr;
    }

    const SchemaParticle* extendedContent(const SchemaType* base, const SchemaParticle* own)
    {
        const SchemaParticle* inherited = base ? base->contentModel : nullptr;
        if (!inherited)
            return own;
        if (!own)
            return inherited;
        // Both parts are joined under a new sequence, because the inherited group still belongs to
        // the base type and must not be changed. A base with (a, b) and an extension with (c)
        // gives a sequence of the two groups; a further extension with (d) wraps that sequence
        // once more.
        SchemaParticle& both = m_.particles_.emplace_back();
        both.kind = ParticleKind::Sequence;
        both.particles = {inherited, own};
        return &both;
    }

    // ---- Particles ----

    void fillModelGroup(SchemaParticle& p, int context, const XmlNode& node)
    {
        // An xs:all group is stored as a sequence, so the model does not tell the two apart.
        p.kind = isXsd(node, "choice") ? ParticleKind::Choice : ParticleKind::Sequence;
        p.minOccurs = occurs(context, node, false);
        p.maxOccurs = occurs(context, node, true);
        p.documentation = documentationOf(node);
        for (const XmlNode& c : node.childElements()) {
            const SchemaParticle* child = nullptr;
            if (isXsd(c, "element"))
                child = elementParticle(context, c);
            else if (isXsd(c, "sequence") || isXsd(c, "choice") || isXsd(c, "all"))
                child = modelGroup(context, c);
            else if (isXsd(c, "group"))
                child = groupRef(context, c);
            // Null stands for a reference that could not be resolved and was reported; the group
            // keeps its remaining children in document order.
            if (child)
                p.particles.append(child);
        }
    }

    const SchemaParticle* modelGroup(int context, const XmlNode& node)
    {
        SchemaParticle& p = m_.particles_.emplace_back();
        fillModelGroup(p, context, node);
        return &p;
    }

    const SchemaParticle* groupRef(int context, const XmlNode& node)
    {
        const std::optional<QString> ref = node.attribute(QStringLiteral("ref"));
        if (!ref) {
            problem(context, node, QStringLiteral("у группы нет ref"));
            return nullptr;
        }
        const std::optional<QualifiedName> q = resolve(context, node, *ref);
        if (!q)
            return nullptr;
        auto it = groups_.find(*q);
        if (it == groups_.end()) {
            problem(context, node, QStringLiteral("не найдена группа ") + ref->trimmed());
            return nullptr;
        }
        // The definition is about to be copied, and a copy made while it is being filled would
        // lack the children still to come. Hence a group that contains itself is reported and the
        // inner reference dropped.
        if (!fill(*it)) {
            problem(context, node, QStringLiteral("группа ") + ref->trimmed() + QStringLiteral(" включает саму себя"));
            return nullptr;
        }
        // Each reference gets a copy of its own for the occurrence counts and the documentation,
        // while the children are shared by pointer. The source lies in the same deque as the copy;
        // that works because adding at the end leaves the existing elements in place.
        SchemaParticle& p = m_.particles_.emplace_back(*it->item);
        p.minOccurs = occurs(context, node, false);
        p.maxOccurs = occurs(context, node, true);
        if (const QString own = documentationOf(node); !own.isEmpty())
            p.documentation = own;
        return &p;
    }

    const SchemaParticle* elementParticle(int context, const XmlNode& node)
    {
        if (const std::optional<QString> ref = node.attribute(QStringLiteral("ref"))) {
            const std::optional<QualifiedName> q = resolve(context, node, *ref);
            if (!q)
                return nullptr;
            auto it = elements_.find(*q);
            if (it == elements_.end()) {
                problem(context, node, QStringLiteral("не найден элемент ") + ref->trimmed());
                return nullptr;
            }
            fill(*it); // a ref inside the declaration's own type sees its name and type already
            const SchemaParticle& decl = *it->item;
            // A separate particle for the use, since one global element can be referenced in
            // several places with different counts and documentation. Text written at the
            // reference wins over that of the declaration.
            SchemaParticle& p = m_.particles_.emplace_back();
            p.name = decl.name;
            p.namespaceUri = decl.namespaceUri;
            p.type = decl.type;
            p.fixedValue = decl.fixedValue;
            p.documentation = documentationOf(node);
            if (p.documentation.isEmpty())
                p.documentation = decl.documentation;
            p.minOccurs = occurs(context, node, false);
            p.maxOccurs = occurs(context, node, true);
            return &p;
        }
        const SchemaContext& c = contexts_[context];
        SchemaParticle& p = m_.particles_.emplace_back();
        p.name = node.attribute(QStringLiteral("name")).value_or(QString());
        const std::optional<QString> form = node.attribute(QStringLiteral("form"));
        // The element's own form attribute overrides the default of its document. An unqualified
        // local element keeps an empty namespace, even if the schema has a target namespace.
        if (form ? *form == u"qualified" : c.elementsQualified)
            p.namespaceUri = c.targetNamespace;
        p.documentation = documentationOf(node);
        p.fixedValue = node.attribute(QStringLiteral("fixed")).value_or(QString());
        p.minOccurs = occurs(context, node, false);
        p.maxOccurs = occurs(context, node, true);
        p.type = elementType(context, node);
        return &p;
    }

    // ---- Attributes ----

    struct AttributeUse {
        const SchemaAttribute* attribute = nullptr;
        // Kept beside the attribute for derivedAttributes(): in a restriction a prohibited use is
        // what removes the base's attribute, so it cannot be dropped on reading.
        bool prohibited = false;
    };
    using AttributeUses = QList<AttributeUse>;

    static QList<const SchemaAttribute*> withoutProhibited(const AttributeUses& uses)
    {
        QList<const SchemaAttribute*> r;
        for (const AttributeUse& u : uses)
            if (!u.prohibited)
                r.append(u.attribute);
        return r;
    }

    // An extension has the base's attributes, then its own; a restriction the base's, each
    // replaced by its own of that name or left out when prohibited, then its new ones.
    static QList<const SchemaAttribute*> derivedAttributes(const SchemaType* base, const AttributeUses& own,
                                                           bool extension)
    {
        QList<const SchemaAttribute*> r;
        const QList<const SchemaAttribute*> inherited = base ? base->attributes : QList<const SchemaAttribute*>();
        if (extension) {
            r = inherited;
            r += withoutProhibited(own);
            return r;
        }
        // Attributes are the same when both name and namespace agree, so a qualified and an
        // unqualified "lang" exist side by side.
        auto same = [](const SchemaAttribute* a, const SchemaAttribute* b) {
            return a->name == b->name && a->namespaceUri == b->namespaceUri;
        };
        // The first loop keeps the base's order and the second adds what is new. With a base of
        // id, lang and note, and a restriction that redeclares lang, prohibits note and adds code,
        // the first gives id and the new lang, and the second appends only code.
        for (const SchemaAttribute* a : inherited) {
            auto u = std::find_if(own.begin(), own.end(), [&](const AttributeUse& u) { return same(u.attribute, a); });
            if (u == own.end())
                r.append(a);
            else if (!u->prohibited)
                r.append(u->attribute);
        }
        for (const AttributeUse& u : own) {
            // Without this test a redeclared attribute, already put in its base's place above,
            // would be listed twice.
            const bool replaces = std::any_of(inherited.begin(), inherited.end(),
                                              [&](const SchemaAttribute* a) { return same(u.attribute, a); });
            if (!u.prohibited && !replaces)
                r.append(u.attribute);
        }
        return r;
    }

    AttributeUses attributeUses(int context, const XmlNode& node)
    {
        AttributeUses r;
        for (const XmlNode& c : node.childElements()) {
            if (isXsd(c, "attribute")) {
                if (std::optional<AttributeUse> u = attributeUse(context, c))
                    r.append(*u);
            } else if (isXsd(c, "attributeGroup")) {
                const std::optional<QString> ref = c.attribute(QStringLiteral("ref"));
                const std::optional<QualifiedName> q = ref ? resolve(context, c, *ref) : std::nullopt;
                // Covers both a missing ref and one whose prefix is not declared. Past this point
                // ref is certain to hold a value, which the messages below rely on.
                if (!q)
                    continue;
                auto it = attributeGroups_.find(*q);
                if (it == attributeGroups_.end()) {
                    problem(context, c, QStringLiteral("не найдена группа атрибутов ") + ref->trimmed());
                    continue;
                }
                // The group's list is copied right below, so it has to be complete; a group that
                // is still being filled contains itself and is reported.
                if (!fill(*it)) {
                    problem(context, c,
                            QStringLiteral("группа атрибутов ") + ref->trimmed()
                                + QStringLiteral(" включает саму себя"));
                    continue;
                }
                // None of these is prohibited, since filling the group has already left such uses
                // out. The attribute items are shared among all users of the group.
                for (const SchemaAttribute* a : it->item->attributes)
                    r.append({a, false});
            }
        }
        return r;
    }

    std::optional<AttributeUse> attributeUse(int context, const XmlNode& node)
    {
        const QString use = node.attribute(QStringLiteral("use")).value_or(QString()).trimmed();
        SchemaAttribute& a = m_.attributes_.emplace_back();
        // Taken from the use alone, also for a ref, as a global declaration does not say whether
        // the attribute is required.
        a.required = use == u"required";
        const bool prohibited = use == u"prohibited";
        a.documentation = documentationOf(node);
        if (const std::optional<QString> ref = node.attribute(QStringLiteral("ref"))) {
            const std::optional<QualifiedName> q = resolve(context, node, *ref);
            if (!q)
                return std::nullopt;
            auto it = attributes_.find(*q);
            if (it == attributes_.end()) {
                problem(context, node, QStringLiteral("не найден атрибут ") + ref->trimmed());
                return std::nullopt;
            }
            fill(*it);
            const SchemaAttribute& decl = *it->item;
            a.name = decl.name;
            a.namespaceUri = decl.namespaceUri;
            a.type = decl.type;
            // A fixed value written at the reference takes precedence over the declaration's.
            a.fixedValue = node.attribute(QStringLiteral("fixed")).value_or(decl.fixedValue);
            if (a.documentation.isEmpty())
                a.documentation = decl.documentation;
            return AttributeUse{&a, prohibited};
        }
        const SchemaContext& c = contexts_[context];
        a.name = node.attribute(QStringLiteral("name")).value_or(QString());
        const std::optional<QString> form = node.attribute(QStringLiteral("form"));
        if (form ? *form == u"qualified" : c.attributesQualified)
            a.namespaceUri = c.targetNamespace;
        a.fixedValue = node.attribute(QStringLiteral("fixed")).value_or(QString());
        a.type = attributeType(context, node);
        return AttributeUse{&a, prohibited};
    }

    SchemaModel& m_;
    SchemaFiles& files_;
    // Grows only while the documents are read; the tables and problem() refer to its elements by
    // index.
    std::vector<SchemaContext> contexts_;
    QSet<QString> readKeys_;
    // These tables get entries only while indexing. During filling, iterators into them are held
    // across nested fill() calls, and an insertion could invalidate them.
    QHash<QualifiedName, Global<SchemaType>> types_;
    QHash<QualifiedName, Global<SchemaParticle>> elements_;
    QHash<QualifiedName, Global<SchemaParticle>> groups_;
    QHash<QualifiedName, Global<AttributeGroup>> attributeGroups_;
    QHash<QualifiedName, Global<SchemaAttribute>> attributes_;
    // Belongs to the reader and ends with it. The types keep pointers to the attributes, which lie
    // in the model, and none to the groups.
    std::deque<AttributeGroup> attributeGroupStore_;
    QHash<QString, SchemaType*> builtIns_;
    int depth_ = 0;
    // The functions capture this reader and references to its tables, so they must run while it
    // exists and it must not be copied or moved after indexing.
    std::vector<std::function<void()>> order_;
};

// Returns a model even when the main file could not be read; it is then not loaded and holds the
// errors. The types, particles and attributes the model hands out lie in its own stores, so
// pointers to them last only as long as the model.
std::shared_ptr<const SchemaModel> SchemaModel::load(const QString& path, SchemaFiles& files)
{
    std::shared_ptr<SchemaModel> model(new SchemaModel);
    SchemaReader(*model, files).read(path);
    return model;
}

} // namespace kvx::xmltools

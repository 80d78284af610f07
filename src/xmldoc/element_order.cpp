/*
 * Builds and answers questions about tables that say which children and attributes each element
 * type has, and in what order. A table comes from a text, parsed line by line, or from a list of
 * node paths; in both cases the types are collected first and resolveTypes then links each child
 * rule to its type. Look-ups walk from the root type down by child name, and a null type pointer
 * stands for a simple type or a name the table lacks. Rules are held by shared pointers, so copies
 * of a table share them, and the plain pointers handed out last only as long as some copy does.
 */
#include "xmldoc/element_order.h"

#include <QFile>
#include <QMap>

namespace kvx::xmldoc {

namespace {

ValueMark markOf(QStringView text)
{
    if (text == u"date")
        return ValueMark::Date;
    if (text == u"boolean")
        return ValueMark::Boolean;
    return ValueMark::None;
}

// A column that is absent or holds "-" reads as empty.
QString field(const QList<QStringView>& parts, int i)
{
    if (i >= parts.size() || parts[i] == u"-")
        return {};
    return parts[i].toString();
}

} // namespace

const XmlChildRule* XmlTypeRule::child(const QString& name) const
{
    const int at = position(name);
    // The pointer leads into the children list, so adding a child to the type can invalidate it.
    return at < 0 ? nullptr : &children[at];
}

void XmlTypeRule::addChild(const XmlChildRule& c)
{
    // The position is the size before the append, so both look-ups must be filled first. The
    // callers check that the name is new; a repeated one would redirect its position to the later
    // rule.
    m_positions.insert(c.name, int(children.size()));
    m_utf8Positions.insert(c.name.toUtf8(), int(children.size()));
    children.append(c);
    children.last().utf8Name = c.name.toUtf8();
}

void XmlElementOrder::resolveTypes()
{
    // Runs once all types are in, since a child may name a type that comes later in the table. The
    // links are plain pointers, so a type that contains itself makes no ownership cycle.
    for (const std::shared_ptr<XmlTypeRule>& t : std::as_const(m_types))
        for (XmlChildRule& c : t->children) {
            c.typeRule = type(c.type);
            // Set even when no type was found: a null typeRule then means a simple type, not a
            // look-up still to be done.
            c.typeResolved = true;
        }
}

const XmlAttributeRule* XmlTypeRule::attribute(const QString& name) const
{
    for (const XmlAttributeRule& a : attributes)
        if (a.name == name)
            return &a;
    return nullptr;
}

XmlElementOrder XmlElementOrder::parse(const QString& text)
{
    XmlElementOrder order;
    std::shared_ptr<XmlTypeRule> current;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Columns are split at single blanks, so a second blank in a row would shift the ones
        // after it.
        const QList<QStringView> parts = line.split(u' ');
        const QStringView kind = parts[0];
        if (kind == u"root" && parts.size() >= 3) {
            order.m_root = parts[1].toString();
            order.m_rootType = parts[2].toString();
        } else if (kind == u"type" && parts.size() >= 2) {
            // The e, a and t lines that follow belong to this type until the next type line.
            current = std::make_shared<XmlTypeRule>();
            current->name = parts[1].toString();
            order.m_types.insert(current->name, current);
        } else if (!current) {
            continue;
        } else if (kind == u"e" && parts.size() >= 7) {
            XmlChildRule c;
            c.name = parts[1].toString();
            c.type = parts[2].toString();
            c.required = parts[3] == u"1";
            // Any limit other than 0 or 1 counts as repeating: "e Flat tFlat 1 unbounded 2 -"
            // gives a required child that repeats, belongs to choice 2 and has no mark.
            c.repeats = parts[4] != u"1" && parts[4] != u"0";
            c.choice = parts[5] == u"-" ? 0 : parts[5].toInt();
            c.mark = markOf(parts[6]);
            // The first rule of a name wins, because a name can have only one position.
            if (!current->m_positions.contains(c.name))
                current->addChild(c);
        } else if (kind == u"a" && parts.size() >= 6) {
            XmlAttributeRule a;
            a.name = parts[1].toString();
            a.type = parts[2].toString();
            a.required = parts[3] == u"required";
            a.fixed = field(parts, 4);
            a.mark = markOf(parts[5]);
            current->attributes.append(a);
        } else if (kind == u"t" && parts.size() >= 3) {
            current->textMark = markOf(parts[2]);
        }
    }
    order.resolveTypes();
    return order;
}

const XmlElementOrder& XmlElementOrder::builtIn(const QString& schemaName)
{
    // Callers keep references to the entries, and a QMap leaves them in place as others are added,
    // where a QHash may move its own.
    static QMap<QString, XmlElementOrder> tables;
    auto it = tables.find(schemaName);
    if (it == tables.end()) {
        QFile file(QStringLiteral(":/xml-order/") + schemaName + QStringLiteral(".txt"));
        XmlElementOrder order;
        if (file.open(QIODevice::ReadOnly))
            order = parse(QString::fromUtf8(file.readAll()));
        // An empty table is stored too, so a schema without a file is not looked for again.
        it = tables.insert(schemaName, order);
    }
    return *it;
}

XmlElementOrder XmlElementOrder::fromPaths(const QStringList& paths)
{
    XmlElementOrder order;
    auto typeNamed = [&](const QString& name) {
        std::shared_ptr<XmlTypeRule>& t = order.m_types[name];
        if (!t) {
            t = std::make_shared<XmlTypeRule>();
            t->name = name;
        }
        // Returns a copy of the shared pointer, which stays valid when a later insertion moves the
        // hash's entries.
        return t;
    };
    for (const QString& path : paths) {
        const QStringList steps = path.split(u'/', Qt::SkipEmptyParts);
        if (steps.isEmpty() || steps.first().startsWith(u'@'))
            continue;
        // The first usable path fixes the root; paths that start from another element are passed
        // over.
        if (order.m_root.isEmpty()) {
            order.m_root = steps.first();
            order.m_rootType = steps.first();
        } else if (steps.first() != order.m_root) {
            continue;
        }
        QString holder = steps.first();
        typeNamed(holder);
        for (qsizetype i = 1; i < steps.size(); ++i) {
            const std::shared_ptr<XmlTypeRule> t = typeNamed(holder);
            const QString& step = steps[i];
            if (step.startsWith(u'@')) {
                if (!t->attribute(step.mid(1))) {
                    XmlAttributeRule a;
                    a.name = step.mid(1);
                    a.type = QStringLiteral("xs:string");
                    t->attributes.append(a);
                }
                // An attribute ends its path; steps after it are ignored.
                break;
            }
            // The type is named by its whole path, so elements of the same name under different
            // parents keep separate child lists. "TP/Flat/@Id" makes the types "TP" and "TP/Flat"
            // and gives the second the attribute Id.
            const QString childType = holder + u'/' + step;
            if (!t->m_positions.contains(step)) {
                XmlChildRule c;
                c.name = step;
                c.type = childType;
                t->addChild(c);
            }
            // Leaves get a type as well, so in such a table every child has one, unlike the simple
            // types of a parsed table.
            typeNamed(childType);
            holder = childType;
        }
    }
    order.resolveTypes();
    return order;
}

const XmlTypeRule* XmlElementOrder::type(const QString& name) const
{
    const auto it = m_types.constFind(name);
    return it == m_types.cend() ? nullptr : it->get();
}

const XmlTypeRule* XmlElementOrder::childType(const XmlTypeRule* parent, const QString& child) const
{
    // Accepting null lets a caller chain look-ups and test only the last result.
    if (!parent)
        return nullptr;
    const XmlChildRule* c = parent->child(child);
    return c ? type(c->type) : nullptr;
}

const XmlTypeRule* XmlElementOrder::typeOfPath(QStringView path) const
{
    const QList<QStringView> steps = path.split(u'/');
    // The path starts with the root's name itself; a leading slash would make the first step empty
    // and fail here.
    if (steps.isEmpty() || steps.first() != m_root)
        return nullptr;
    const XmlTypeRule* t = rootType();
    for (qsizetype i = 1; i < steps.size() && t; ++i)
        t = childType(t, steps[i].toString());
    return t;
}

bool XmlElementOrder::knowsPath(QStringView path) const
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return path == m_root;
    const QStringView last = path.mid(slash + 1);
    // Only the parent needs a type. The last step is looked up by name, so a child of a simple
    // type is known here although typeOfPath gives null for it.
    const XmlTypeRule* parent = typeOfPath(path.left(slash));
    if (!parent)
        return false;
    if (last.startsWith(u'@'))
        return parent->attribute(last.mid(1).toString()) != nullptr;
    return parent->child(last.toString()) != nullptr;
}

} // namespace kvx::xmldoc

/*
 * Builds an XML tree whose siblings keep the order of an element table, and copies record trees
 * into it and out of it. createRoot gives the first PlacedElement, which carries the type rule of
 * its node; child looks up the next name in that rule, and walk, reach and graft descend from
 * there. setValue writes texts and attributes, converting what the table marks. The writer holds
 * only a reference to the table, which must outlive it, and the strict flag. ungraft is the way
 * back and needs no table.
 */
#include "xmldoc/ordered_writer.h"

#include "frame/text_normalisation.h"

#include <QStringList>

namespace kvx::xmldoc {

using platform::XmlDocument;
using platform::XmlNode;

namespace {

// Text counts only in an element without child elements. graft asks this to keep silent about
// dropped elements that carry no value.
bool holdsSomething(const XmlNode& element)
{
    for (const platform::XmlAttribute& a : element.attributes())
        if (!isBlankValue(a.value))
            return true;
    const QList<XmlNode> children = element.childElements();
    if (children.isEmpty())
        return !isBlankValue(element.text());
    for (const XmlNode& c : children)
        if (holdsSomething(c))
            return true;
    return false;
}

// Stricter than the negation of holdsSomething: an attribute with an empty value or a child node
// already counts, so graft refills only elements that are still bare.
bool holdsNothing(const XmlNode& element)
{
    return !element.hasChildNodes() && !element.hasAttributes();
}

} // namespace

bool isBlankValue(const QString& value)
{
    for (QChar c : value)
        if (!c.isSpace())
            return false;
    return true;
}

bool isBlankUtf8(QByteArrayView value)
{
    for (const char c : value) {
        // A byte from 0x80 up is part of a multi-byte character and cannot be judged alone: the
        // no-break space is C2 A0. The whole value is then decoded and checked by characters;
        // plain ASCII needs no copy.
        if (static_cast<unsigned char>(c) >= 0x80)
            return isBlankValue(QString::fromUtf8(value));
        if (!QChar::isSpace(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

PlacedElement OrderedWriter::createRoot(XmlDocument& doc, const QStringList& placeholderPrefixes) const
{
    const QString name = order_.rootName();
    if (name.isEmpty())
        return {};
    if (placeholderPrefixes.isEmpty()) {
        doc = XmlDocument::create();
        return {doc.node().appendElement(name), order_.rootType(), ValueMark::None};
    }
    QString text = u'<' + name;
    for (const QString& p : placeholderPrefixes)
        text += QStringLiteral(" xmlns:") + p + QStringLiteral("=\"") + p + u'"';
    text += QStringLiteral("/>");
    doc = XmlDocument::parse(text);
    return {doc.root(), order_.rootType(), ValueMark::None};
}

int OrderedWriter::positionOf(const XmlTypeRule& type, const XmlNode& node)
{
    const QByteArrayView plain = node.plainName();
    return plain.isEmpty() ? type.position(node.name()) : type.position(plain);
}

const XmlChildRule* OrderedWriter::childRule(const XmlTypeRule* type, const XmlNode& node)
{
    if (!type)
        return nullptr;
    const int at = positionOf(*type, node);
    return at < 0 ? nullptr : &type->children[at];
}

PlacedElement OrderedWriter::make(const XmlChildRule* rule, const XmlNode& node) const
{
    PlacedElement p;
    p.node = node;
    if (rule) {
        p.rule = rule->typeResolved ? rule->typeRule : order_.type(rule->type);
        // The mark of the child rule goes before that of its type, which is used only when the
        // rule has None.
        p.textMark = rule->mark != ValueMark::None ? rule->mark : (p.rule ? p.rule->textMark : ValueMark::None);
    }
    return p;
}

PlacedElement OrderedWriter::child(const PlacedElement& parent, const QString& name, bool fresh) const
{
    if (parent.isNull() || name.isEmpty())
        return {};
    const XmlChildRule* rule = parent.rule ? parent.rule->child(name) : nullptr;
    if (!rule && strict_)
        return {};
    // -1 arises in a writer that is not strict, for a name the table lacks; such an element is
    // appended last.
    const int position = rule ? parent.rule->position(name) : -1;
    // The siblings are told by their names' bytes: a writer passes many of them.
    struct Wanted {
        QByteArray utf8;
        const XmlTypeRule* type;
        int position;
        bool same(QByteArrayView prefix, QByteArrayView local) const
        {
            if (prefix.isEmpty())
                return local == utf8;
            // A prefixed sibling is matched without building its joined name: Doc7 and Name match
            // Doc7:Name, as 9 = 4 + 1 + 4 bytes.
            return utf8.size() == prefix.size() + 1 + local.size() && utf8.startsWith(prefix)
                   && utf8[prefix.size()] == ':' && utf8.endsWith(local);
        }
        // The sibling the table orders after it, or does not know.
        bool after(QByteArrayView prefix, QByteArrayView local) const
        {
            // Siblings of the same name do not count as after, so a new row lands behind the rows
            // already there. An unknown sibling (-1) does count, which keeps known elements ahead
            // of unknown ones. With the order A, B, C and all three present, a fresh B goes before
            // C.
            if (same(prefix, local))
                return false;
            const int at = prefix.isEmpty()
                               ? type->position(local)
                               : type->position(QString::fromUtf8(prefix) + u':' + QString::fromUtf8(local));
            return at < 0 || at > position;
        }
    };
    // The type may be null here, but after() is asked only when position is 0 or more, and that
    // requires a parent rule.
    const Wanted wanted{rule && !rule->utf8Name.isEmpty() ? rule->utf8Name : name.toUtf8(), parent.rule, position};
    if (!fresh)
        if (const XmlNode c = parent.node.firstChildElementWhere(
                [&wanted](QByteArrayView prefix, QByteArrayView local) { return wanted.same(prefix, local); });
            !c.isNull())
            return make(rule, c);
    XmlNode before;
    if (position >= 0)
        before = parent.node.firstChildElementWhere(
            [&wanted](QByteArrayView prefix, QByteArrayView local) { return wanted.after(prefix, local); });
    XmlNode container = parent.node;
    XmlNode node = before.isNull() ? container.appendElement(name) : before.insertElementBefore(name);
    if (node.isNull())
        return {};
    return make(rule, node);
}

PlacedElement OrderedWriter::walk(const PlacedElement& from, QStringView relativePath, bool freshLast) const
{
    PlacedElement at = from;
    const QList<QStringView> steps = relativePath.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < steps.size() && !at.isNull(); ++i)
        at = child(at, steps[i].toString(), freshLast && i == steps.size() - 1);
    return at;
}

QList<PlacedElement> OrderedWriter::reach(const PlacedElement& from, QStringView relativePath) const
{
    QList<PlacedElement> at{from};
    const QList<QStringView> steps = relativePath.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QString name = steps[i].toString();
        QList<PlacedElement> next;
        for (const PlacedElement& p : at) {
            const XmlChildRule* rule = p.rule ? p.rule->child(name) : nullptr;
            // For Rows/Row/Name with two Row elements, Name is reached in both; with no Row the
            // result is empty. As the last step, Row would be the first one there or a new one.
            if (rule && rule->repeats && i + 1 < steps.size()) {
                for (XmlNode c = p.node.firstChildElement(name); !c.isNull(); c = c.nextSibling())
                    if (c.isElement() && c.hasName(name))
                        next << make(rule, c);
            } else if (const PlacedElement c = child(p, name); !c.isNull()) {
                next << c;
            }
        }
        at = next;
    }
    return at;
}

PlacedElement OrderedWriter::placed(const PlacedElement& root, const XmlNode& node) const
{
    QList<XmlNode> chain;
    // Meeting a null or a node that is no element means the node is not below root. The chain is
    // then walked downwards, because the type of each element is known only from its parent's.
    for (XmlNode n = node; !(n == root.node); n = n.parent()) {
        if (n.isNull() || !n.isElement())
            return {};
        chain.prepend(n);
    }
    PlacedElement at = root;
    for (const XmlNode& n : chain)
        at = placedChild(at, n);
    return at;
}

ValueFault OrderedWriter::setValue(const PlacedElement& element, const QString& attribute, const QString& value) const
{
    if (element.isNull())
        return ValueFault::None;
    ValueMark mark = element.textMark;
    if (!attribute.isEmpty()) {
        const XmlAttributeRule* a = element.rule ? element.rule->attribute(attribute) : nullptr;
        mark = a ? a->mark : ValueMark::None;
    }
    QString v = value;
    // A blank value passes unconverted, so a marked date or boolean can be written empty.
    if (mark == ValueMark::Date && !isBlankValue(v)) {
        v = frame::NormalizeDate(frame::trimSpaces(value));
        if (v.isEmpty())
            return ValueFault::NotADate;
    } else if (mark == ValueMark::Boolean && !isBlankValue(v)) {
        // TextToBool tells only yes from everything else, so the words for no are listed here, and
        // any other word is a fault instead of a silent false. "Нет" becomes "false".
        const QString t = frame::trimSpaces(value).toLower();
        if (frame::TextToBool(t))
            v = QStringLiteral("true");
        else if (t == u"нет" || t == u"ложь" || t == u"no" || t == u"false" || t == u"0")
            v = QStringLiteral("false");
        else
            return ValueFault::NotABoolean;
    }
    XmlNode node = element.node;
    if (attribute.isEmpty())
        node.setText(v);
    else
        node.setAttribute(attribute, v);
    return ValueFault::None;
}

void OrderedWriter::graft(const XmlNode& source, const PlacedElement& target,
                          const std::function<void(const QString& path)>& dropped) const
{
    if (source.isNull() || target.isNull())
        return;
    auto drop = [&](const QString& step, bool something) {
        // The path names the source at the current level only, such as Person/@Name, since the
        // recursion does not pass on the way from the top.
        if (dropped && something)
            dropped(source.name() + u'/' + step);
    };
    for (const platform::XmlAttribute& a : source.attributes()) {
        if (strict_ && !(target.rule && target.rule->attribute(a.name))) {
            drop(u'@' + a.name, !isBlankValue(a.value));
            continue;
        }
        setValue(target, a.name, a.value);
    }
    const QList<XmlNode> children = source.childElements();
    if (children.isEmpty()) {
        const QString text = source.text();
        if (!isBlankValue(text)) {
            // Text is dropped only for a type that has children and no text mark; a writer that is
            // not strict, or a target of unknown type, takes it.
            if (strict_ && target.rule && target.rule->textMark == ValueMark::None && !target.rule->children.isEmpty())
                drop(QStringLiteral("text()"), true);
            else
                setValue(target, {}, text);
        }
        return;
    }
    for (const XmlNode& c : children) {
        const QString name = c.name();
        PlacedElement into = target;
        if (target.rule && !target.rule->child(name)) {
            // A record may leave out an element the schema puts around its rows.
            const XmlChildRule* wrapper = nullptr;
            // The first child type in table order that knows the name becomes the wrapper. Each
            // such source child gets a wrapper of its own, as a fresh one is asked for.
            for (const XmlChildRule& w : target.rule->children) {
                const XmlTypeRule* t = order_.type(w.type);
                if (t && t->child(name)) {
                    wrapper = &w;
                    break;
                }
            }
            if (wrapper)
                into = child(target, wrapper->name, true);
        }
        PlacedElement d;
        // An empty element of the name (a template's) takes the record's; otherwise a new one.
        for (XmlNode existing = into.node.firstChildElement(name); !existing.isNull();
             existing = existing.nextSibling())
            if (existing.isElement() && existing.hasName(name) && holdsNothing(existing)) {
                // child() without fresh would return the first element of the name even when it is
                // filled, so the bare one is placed directly.
                d = placedChild(into, existing);
                break;
            }
        if (d.isNull())
            d = child(into, name, true);
        if (d.isNull()) {
            drop(name, holdsSomething(c));
            continue;
        }
        graft(c, d, dropped);
    }
}

XmlDocument ungraft(const XmlNode& element, const QString& rootName, const QStringList& except, ReadMarks& marks)
{
    XmlDocument record = XmlDocument::create();
    XmlNode root = record.node().appendElement(rootName);
    if (root.isNull() || element.isNull())
        return record;
    // Marks go by node identity, so they are set on the document's element and not on the copy
    // made below.
    marks.subtree(element, except);
    for (const platform::XmlAttribute& a : element.attributes())
        if (!except.contains(u'@' + a.name))
            root.setAttribute(a.name, a.value);
    const QList<XmlNode> children = element.childElements();
    if (children.isEmpty()) {
        root.setText(element.text());
        return record;
    }
    for (const XmlNode& c : children)
        if (!except.contains(c.name()))
            root.appendCopy(c);
    // What other fields hold below the children goes from the copy.
    for (const QString& path : except) {
        // Paths of a single step were left out while copying, so only deeper ones matter here.
        // Child/@Type splits into Child and @Type, and the attribute goes from each Child of the
        // copy.
        const qsizetype at = path.lastIndexOf(u'/');
        if (at < 0)
            continue;
        const QString last = path.mid(at + 1);
        for (XmlNode holder : root.select(path.left(at))) {
            if (last.startsWith(u'@'))
                holder.removeAttribute(last.mid(1));
            else
                for (XmlNode gone : holder.select(last))
                    gone.remove();
        }
    }
    return record;
}

} // namespace kvx::xmldoc

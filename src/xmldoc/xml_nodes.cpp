/*
 * Edits electronic document trees and looks up their elements, texts and attributes through
 * XmlNode handles. FindElementByPath takes full paths from the root: it resets the shared
 * PathMatchCounter, then walks down the steps below the node or hands over to SearchElementByPath,
 * offering each match to frame::IsWantedPathMatch until the wanted one turns up. GetAttributeValue
 * takes short paths through frame::XmlNodePathEx, and GetSelectedNodeText takes XPath. Because the
 * counter is shared, one path look-up has to finish before another starts.
 */
#include "xmldoc/xml_nodes.h"

#include "frame/xml_node_path.h"

#include <QDate>
#include <QVarLengthArray>

#include <functional>

namespace kvx::xmldoc {

using frame::PathMatchCounter;
using platform::XmlNode;

namespace {

// A filter ahead of the date parse: ten characters with one separator occurring exactly twice.
// Digits are not checked, so «ab.cd.efgh» passes here and is turned down by the parse.
bool isDateShaped(const QString& t)
{
    if (t.size() != 10)
        return false;
    for (QChar sep : {u'.', u',', u'/', u'-', u' '})
        if (t.count(sep) == 2)
            return true;
    return false;
}

// Only the program's own date text is rewritten: a document number such as «01-02-2003» or
// «11/02/2019» is date-shaped too and must reach the document as typed.
QString xmlDateText(const QString& t)
{
    if (!isDateShaped(t))
        return t;
    // «05.03.2024» becomes «2024-03-05»; «31.02.2024» has the shape but is no real date, so it
    // comes back unchanged.
    const QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : t;
}

} // namespace

void EditNode(XmlNode& elem, const QString& txt, bool tEdit, const QString& attr, bool before, bool bAll)
{
    if (elem.isNull())
        return;
    if (tEdit) {
        // The copy is made before any edit, so the template keeps its content. An elem whose
        // parent is no element, such as the root, is edited in place, as it is when copying fails.
        XmlNode parent = elem.parent();
        if (parent.isElement()) {
            const XmlNode copy = before ? elem.insertCopyBefore(elem) : parent.appendCopy(elem);
            if (!copy.isNull())
                elem = copy;
        }
    }
    const bool empty = txt.isEmpty() || txt == u"-";
    if (!attr.isEmpty()) {
        if (!empty || bAll)
            elem.setAttribute(attr, txt);
        else
            elem.removeAttribute(attr);
        return;
    }
    // With tEdit the copy already stands in the tree by now, still holding the template's text.
    if (empty && !bAll)
        return;
    elem.setText(xmlDateText(txt));
}

XmlNode PrependElement(XmlNode parent, const QString& name, const QString& text)
{
    const QList<XmlNode> children = parent.childElements();
    if (children.isEmpty())
        return parent.appendElement(name, text);
    return XmlNode(children.first()).insertElementBefore(name, text);
}

QString GetNodePath(const XmlNode& node)
{
    if (node.isNull())
        return {};
    // The names from the node up in the tree's own bytes, joined once and decoded once: a
    // writer asks this for every row.
    QVarLengthArray<QByteArray, 16> names;
    qsizetype size = 0;
    auto take = [&](const XmlNode& n) {
        const QByteArrayView plain = n.plainName();
        // fromRawData copies nothing: the array points into the tree's own bytes, so the tree must
        // not change before the path is joined.
        names.append(plain.isEmpty() ? n.name().toUtf8() : QByteArray::fromRawData(plain.data(), plain.size()));
        size += names.back().size() + 1;
    };
    take(node);
    XmlNode current = node;
    // The bound ends the climb: a node with 2000 or more ancestor elements gets an empty path,
    // like a null node.
    for (int steps = 0; steps < 2000; ++steps) {
        XmlNode parent = current.parent();
        if (parent.isNull() || parent.isDocument()) {
            QByteArray path;
            path.reserve(size);
            for (qsizetype i = names.size() - 1; i >= 0; --i) {
                path += names[i];
                if (i > 0)
                    path += '/';
            }
            return QString::fromUtf8(path);
        }
        take(parent);
        current = std::move(parent);
    }
    return {};
}

XmlNode FindElementByPath(const XmlNode& node, const QString& path, const qint32& index)
{
    return FindElementByPath(node, GetNodePath(node), path, index);
}

XmlNode FindElementByPath(const XmlNode& node, const QString& nodePath, const QString& path, const qint32& index)
{
    PathMatchCounter = 0;
    if (node.isNull() || path.isEmpty())
        return {};
    const QString lastStep = path.mid(path.lastIndexOf(u'/') + 1);
    QString elementPath = path;
    if (lastStep.startsWith(u'@')) {
        const qsizetype at = path.indexOf(u'@');
        if (at < 1)
            return {}; // "@name" alone names no element
        // «TP/Flat/@Name» has its «@» at 8, so the first 7 characters, «TP/Flat», name the
        // element.
        elementPath = path.left(at - 1);
    }
    const bool fromDocument = node.isDocument();
    if (!fromDocument && (nodePath.isEmpty() || !node.isElement()))
        return SearchElementByPath(node, lastStep, elementPath, index);
    // Only the elements whose names follow the path's steps below the node can match: they
    // are walked alone, in document order, instead of the node's whole subtree.
    const QString attribute = lastStep.startsWith(u'@') ? QString(lastStep).remove(u'@') : QString();
    // Tested before IsWantedPathMatch at both uses, so that an element lacking the attribute does
    // not take up a number in the count.
    auto matches = [&](const XmlNode& e) { return attribute.isEmpty() || e.hasAttribute(attribute); };
    qsizetype below = 0; // where the steps below the node begin in the element path
    if (!fromDocument) {
        // Everything below the node has a longer path, so the node is the sole candidate and the
        // search ends here either way.
        if (elementPath == nodePath)
            return matches(node) && frame::IsWantedPathMatch(index) ? node : XmlNode();
        // The slash test keeps «TP/Build» from passing as an ancestor of «TP/Building».
        if (elementPath.size() <= nodePath.size() || !elementPath.startsWith(nodePath)
            || elementPath[nodePath.size()] != u'/')
            return {};
        // For the node «TP/Building» and the path «TP/Building/Package/Flat» this is 12, which
        // leaves the steps «Package» and «Flat».
        below = nodePath.size() + 1;
    }
    const QList<QStringView> steps = QStringView(elementPath).mid(below).split(u'/');
    std::function<XmlNode(const XmlNode&, qsizetype)> search = [&](const XmlNode& e, qsizetype step) -> XmlNode {
        for (XmlNode c = e.firstChildElement(); !c.isNull(); c = c.nextSibling()) {
            if (!c.isElement() || !c.hasName(steps[step]))
                continue;
            if (step + 1 < steps.size()) {
                // An empty result does not end the loop: the next sibling of that name is tried
                // and the count runs on, so index numbers the matches across branches, not within
                // one parent.
                if (XmlNode found = search(c, step + 1))
                    return found;
            } else if (matches(c) && frame::IsWantedPathMatch(index)) {
                return c;
            }
        }
        return {};
    };
    return search(node, 0);
}

XmlNode SearchElementByPath(const XmlNode& node, const QString& lastStep, const QString& elementPath,
                            const qint32& index)
{
    if (node.isNull())
        return {};
    if (lastStep.startsWith(u'@')) {
        const QString attribute = QString(lastStep).remove(u'@');
        for (const platform::XmlAttribute& a : node.attributes())
            if (a.name == attribute && GetNodePath(node) == elementPath && frame::IsWantedPathMatch(index))
                return node;
    }
    if (lastStep == node.name() && GetNodePath(node) == elementPath && frame::IsWantedPathMatch(index))
        return node;
    for (const XmlNode& c : node.children()) {
        if (c.kind() == XmlNode::Kind::Text)
            continue;
        // Only an element on the way to the path can hold a match: the others are passed over.
        const QString at = GetNodePath(c);
        if (lastStep == c.name() && at == elementPath) {
            // A match that is not the wanted one is not searched further, since no element below
            // it can have the same path.
            if (frame::IsWantedPathMatch(index))
                return c;
        } else if ((c.hasChildNodes() || HasAttributes(c)) && elementPath.startsWith(at)
                   && (elementPath.size() == at.size() || elementPath[at.size()] == u'/')) {
            // With a last step «@name» the name comparison above fails, so the target element
            // itself is entered here and its attributes are checked at the start of the call.
            if (XmlNode found = SearchElementByPath(c, lastStep, elementPath, index))
                return found;
        }
    }
    return {};
}

bool HasAttributes(const XmlNode& node)
{
    return node.hasAttributes();
}

QString GetAttributeValue(const XmlNode& node, const QString& path, const qint32& index)
{
    if (node.isNull() || path.isEmpty())
        return {};
    const qsizetype at = path.indexOf(u'@');
    if (at < 0) {
        const XmlNode found = frame::XmlNodePathEx(node, path, index);
        return found.isNull() ? QString() : found.text();
    }
    const QString elementPart = at >= 1 ? path.left(at - 1) : QString();
    XmlNode owner = node;
    if (!elementPart.isEmpty()) {
        // An element part that finds nothing gives nothing: another element's attribute
        // would be a wrong answer.
        owner = frame::XmlNodePathEx(node, elementPart, index);
        if (owner.isNull())
            return {};
    }
    return owner.attribute(path.mid(at + 1)).value_or(QString());
}

QString GetSelectedNodeText(const XmlNode& node, const QString& xpath, const qint32& index)
{
    if (node.isNull() || index < 0)
        return {};
    const QList<XmlNode> nodes = node.select(xpath);
    if (index >= nodes.size() || !nodes[index].isElement())
        return {};
    return nodes[index].text();
}

qint32 GetAncestorPosition(const QString& name, const XmlNode& node)
{
    if (node.isNull())
        return 1;
    XmlNode current = node;
    // The climb starts at the node itself and stops at the root element at the latest, so it may
    // end on another name; the test after the loop catches that.
    while (current.name() != name) {
        const XmlNode parent = current.parent();
        if (!parent.isElement())
            break;
        current = parent;
    }
    if (current.name() != name)
        return 1;
    qint32 position = 1;
    // Among the children Flat, Room, Flat the last one gets 2: the Room is not counted.
    for (const XmlNode& sibling : current.parent().childElements()) {
        if (sibling == current)
            break;
        if (sibling.name() == name)
            ++position;
    }
    return position;
}

} // namespace kvx::xmldoc

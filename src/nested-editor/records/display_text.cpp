#include "nested-editor/records/display_text.h"

#include "platform/xml.h"
#include "project/record_text.h"

namespace kvx::nested_editor::records {

using platform::XmlNode;

namespace {

bool isBlankText(const XmlNode& node)
{
    return node.kind() == XmlNode::Kind::Text && node.text().trimmed().isEmpty();
}

void addPiece(QString& acc, const QString& piece)
{
    const QString p = piece.trimmed();
    if (p.isEmpty() || p == u"-")
        return;
    if (!acc.isEmpty())
        acc += QStringLiteral(", ");
    acc += p;
}

// The pieces of one element. Blank text between elements is layout, not content (the
// program's own XML reader drops it too); only element children carry values of their own.
QString elementDisplayText(const XmlNode& element, bool skipTextNodes)
{
    QString acc;
    QList<XmlNode> children = element.children();
    children.removeIf(isBlankText);
    if (children.isEmpty() || children.first().kind() == XmlNode::Kind::Text) {
        addPiece(acc, element.text());
        return acc;
    }
    for (const XmlNode& child : children) {
        if (!child.isElement())
            continue;
        if (skipTextNodes && child.localName() == u"XMLTextNode")
            continue;
        addPiece(acc, elementDisplayText(child, false));
    }
    return acc;
}

// The root of a record text parsed as the codec reads it; null when it does not parse.
XmlNode parsedRoot(const project::Fragment& fragment)
{
    return fragment.document().isNull() ? XmlNode() : fragment.root();
}

} // namespace

QString XmlToDisplayText(const QString& xml)
{
    if (xml.isEmpty())
        return {};
    const project::Fragment fragment = project::Fragment::parse(xml, true);
    const XmlNode root = parsedRoot(fragment);
    const QString acc = root.isNull() ? QString() : elementDisplayText(root, true);
    return acc.isEmpty() ? QString::fromUtf16(DetailsAddedText) : acc;
}

QString XmlNodeToDisplayText(const QString& xml)
{
    if (xml.isEmpty())
        return {};
    const project::Fragment fragment = project::Fragment::parse(xml, true);
    const XmlNode root = parsedRoot(fragment);
    return root.isNull() ? QString() : elementDisplayText(root, false);
}

} // namespace kvx::nested_editor::records

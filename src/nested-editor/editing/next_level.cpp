/*
 * Answers the edit command's questions from a field's kind, its id or its XML text. The address
 * helpers are plain string tests. RenameFragmentRoot works on a parsed copy and hands the input
 * text back when a step fails, so a caller gets usable text either way. deeperFieldSet reads the
 * record itself, finding the row with НомерЗакладки before asking Элемент for its text.
 */
#include "nested-editor/editing/next_level.h"

#include "document/document.h"
#include "frame/xml_node_path.h"
#include "nested-editor/nested_editor_parameters.h"
#include "nested-editor/nested_record.h"
#include "platform/xml.h"

namespace kvx::nested_editor::editing {

bool isAddressKind(const QString& kind)
{
    return kind.contains(QStringLiteral("Адрес"));
}

int addressModeOfKind(const QString& kind)
{
    // These are exact comparisons while isAddressKind looks for a substring, so a kind such as
    // "Адрес07" counts as an address and still gets mode 0.
    if (kind == u"Адрес05")
        return 1;
    if (kind == u"Адрес01")
        return 3;
    if (kind == u"АдресБезНеформ05")
        return 6;
    return 0;
}

const QStringList& prefixedLocationRoots()
{
    static const QStringList roots = {QStringLiteral("Person2:Location"), QStringLiteral("Org2:Location"),
                                      QStringLiteral("Foreign1:Location"), QStringLiteral("Gov2:Location")};
    return roots;
}

QString prefixedLocationRootOf(const QString& fieldId)
{
    for (const QString& root : prefixedLocationRoots())
        if (fieldId.contains(root))
            return root;
    return {};
}

QString RenameFragmentRoot(const QString& xml, const QStringList& from, const QString& to)
{
    // The parse needs the prefixes declared; the declarations written for it go again.
    QString declared = xml;
    frame::WriteNamespaceDeclarations(declared);
    const qsizetype at = frame::RootStartTagEnd(xml);
    // The declared text is longer by what was inserted at the end of the root's start tag: 40
    // characters inserted at position 12 are recovered as mid(12, 40).
    const QString added = at >= 0 ? declared.mid(at, declared.size() - xml.size()) : QString();
    platform::XmlDocument doc = platform::XmlDocument::parse(declared);
    platform::XmlNode root = doc.root();
    if (root.isNull() || !from.contains(root.name()))
        return xml;
    root.rename(to);
    if (root.name() != to)
        return xml;
    QString out = root.toString();
    const qsizetype end = frame::RootStartTagEnd(out);
    if (end < 0)
        return xml;
    QString start = out.left(end);
    // Each declaration goes together with the space before it, and the removal stays within the
    // start tag so that deeper elements keep theirs.
    for (const QString& declaration : added.split(u' ', Qt::SkipEmptyParts))
        start.remove(u' ' + declaration);
    return start + out.mid(end);
}

int deeperFieldSet(NestedRecord& record, const QString& kind)
{
    static const QStringList kinds = {QStringLiteral("Building"), QStringLiteral("Uncompleted"), QStringLiteral("Flat"),
                                      QStringLiteral("Construction")};
    if (!kinds.contains(kind))
        return NestedEditorParameters{}.flatFieldSet;
    // A record without this row gives an empty type and so ends at FlatChangeFieldSet.
    const int row = record.НомерЗакладки(QStringLiteral("StatementGKN/Type"));
    const QString type = row >= 0 ? record.Элемент(row, 0).text().trimmed() : QString();
    return type == u"Исправление кадастровой ошибки" ? FlatCorrectionFieldSet : FlatChangeFieldSet;
}

} // namespace kvx::nested_editor::editing

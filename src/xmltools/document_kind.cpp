/*
 * Tells which electronic document some XML holds, from a file, raw bytes or a parsed document. The
 * file and byte forms narrow down to recogniseDocument, which walks the tree once, remembers the
 * first element met under each characteristic name, and then decides by a fixed order of
 * precedence. Input that can't be read or parsed ends as default facts, with isXml false and kind
 * None. Well-formed XML without a known element also has kind None, but with isXml true.
 */
#include "xmltools/document_kind.h"

#include "platform/files.h"

#include <QHash>

namespace kvx::xmltools {

namespace {

// The walk collects just these names, so a name tested in recogniseDocument must stand here too,
// or its branch can't be reached. The order of the list has no effect on precedence.
const QStringList& characteristicNames()
{
    static const QStringList names{
        QStringLiteral("StatementGKN"),
        QStringLiteral("Requests_GZK_Realty"),
        QStringLiteral("STD_TP"),
        QStringLiteral("InspectionAct"),
        QStringLiteral("TP"),
        QStringLiteral("NewAllLinear"),
        QStringLiteral("ExistAllLinear"),
        QStringLiteral("SubConstructions"),
        QStringLiteral("NewConditionalPart"),
        QStringLiteral("ExistConditionalPart"),
        QStringLiteral("ExistSubConstruction"),
    };
    return names;
}

// The null test comes first because callers pass parents, which may not exist.
bool isLocal(const platform::XmlNode& n, QLatin1String name)
{
    return n && n.isElement() && n.localName() == name;
}

// "TPLinear/Package/SubConstructions": the element with those two above it.
bool isLinearSubConstructions(const platform::XmlNode& n)
{
    const platform::XmlNode package = n.parent();
    // The second parent is asked for only once the first is known to be a Package element.
    return isLocal(package, QLatin1String("Package")) && isLocal(package.parent(), QLatin1String("TPLinear"));
}

} // namespace

DocumentFacts recogniseDocument(const platform::XmlDocument& document)
{
    DocumentFacts facts;
    // Returned before isXml is set, so a null document or one without a root counts as no XML.
    if (document.isNull() || document.root().isNull())
        return facts;
    facts.isXml = true;
    facts.namespaces = document.declaredNamespaces();

    // One walk finds the first element of every name; the order below decides between them.
    QHash<QString, platform::XmlNode> first;
    bool linear = false;
    for (const platform::XmlNode& e : document.node().descendantElements(characteristicNames())) {
        const QString name = e.localName();
        // This name counts by its place in the tree, not by its presence. Each occurrence is
        // therefore tested, since the first may lie elsewhere and a later one under
        // TPLinear/Package.
        if (name == u"SubConstructions") {
            linear = linear || isLinearSubConstructions(e);
            continue;
        }
        if (!first.contains(name))
            first.insert(name, e);
    }
    auto version = [](const platform::XmlNode& e) {
        return e.attribute(QStringLiteral("Version")).value_or(QString());
    };
    // The order of the branches is the rule for documents holding several of the names. One with
    // both STD_TP and InspectionAct is a StdTechnicalPlan, and a TP containing NewAllLinear is
    // still a TP. Moving a branch changes the kind of such documents.
    if (first.contains(QStringLiteral("StatementGKN"))) {
        facts.kind = kinds::Statement;
    } else if (first.contains(QStringLiteral("Requests_GZK_Realty"))) {
        facts.kind = kinds::Request;
    } else if (first.contains(QStringLiteral("STD_TP"))) {
        facts.kind = kinds::StdTechnicalPlan;
        facts.version = version(first.value(QStringLiteral("STD_TP")));
    } else if (first.contains(QStringLiteral("InspectionAct"))) {
        facts.kind = facts.namespaces.contains(InspectionAct2Namespace) ? kinds::InspectionAct2 : kinds::InspectionAct;
    } else if (first.contains(QStringLiteral("TP"))) {
        // A missing Version reads as an empty string, which makes the document a TechnicalPlan,
        // like any version other than "06".
        facts.version = version(first.value(QStringLiteral("TP")));
        facts.kind = facts.version == u"06" ? kinds::TechnicalPlan06 : kinds::TechnicalPlan;
    } else if (first.contains(QStringLiteral("NewAllLinear")) || first.contains(QStringLiteral("ExistAllLinear"))
               || linear) {
        facts.kind = kinds::LinearObject;
    } else if (first.contains(QStringLiteral("NewConditionalPart"))
               || first.contains(QStringLiteral("ExistConditionalPart"))
               || first.contains(QStringLiteral("ExistSubConstruction"))) {
        facts.kind = kinds::ConditionalPart;
    }
    return facts;
}

DocumentFacts recogniseBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    return recogniseDocument(platform::XmlDocument::parseBytes(bytes));
}

// A file that exists but can't be read becomes empty bytes, which recogniseBytes turns into
// default facts, so callers need no separate error path.
DocumentFacts recogniseFile(const QString& path)
{
    const platform::Files files;
    if (path.isEmpty() || !files.fileExists(path))
        return {};
    return recogniseBytes(files.readBytes(path).value_or(QByteArray()));
}

// Kinds that differ only in generation share a prefix, and the linear and conditional-part kinds
// are shown as technical plans.
QString kindCaptionPrefix(XmlDocumentKind kind)
{
    switch (kind) {
    case kinds::Statement:
    case kinds::Request: return QStringLiteral("Заявление: ");
    case kinds::InspectionAct:
    case kinds::InspectionAct2: return QStringLiteral("Акт обследования: ");
    case kinds::StdTechnicalPlan:
    case kinds::TechnicalPlan:
    case kinds::TechnicalPlan06:
    case kinds::LinearObject:
    case kinds::ConditionalPart: return QStringLiteral("Технический план: ");
    default: return {};
    }
}

} // namespace kvx::xmltools

/*
 * Swaps the placeholder namespace declarations of a record text for the real ones, working on the
 * text itself and not on a parsed tree. Each prefix set is a fixed table of prefix and URI pairs,
 * and its order is the order in which declarations are added and prefixes listed. The placeholder
 * form that goes away, xmlns:P="P", is the one OrderedWriter::createRoot writes for the prefixes
 * it is given.
 */
#include "xmldoc/namespace_declarations.h"

#include <QList>
#include <utility>

namespace kvx::xmldoc {

namespace {

using Prefixes = QList<std::pair<const char16_t*, const char16_t*>>;

// The tables are built on the first call and live as long as the program, so the returned
// reference stays valid.
const Prefixes& prefixesOf(frame::NamespacePrefixSet set)
{
    static const Prefixes statement = {
        {u"Simple1", u"urn://x-artefacts-rosreestr-ru/commons/simple-types/1.0"},
        {u"Simple3", u"urn://x-artefacts-rosreestr-ru/commons/simple-types/3.0.2"},
        {u"tns", u"urn://x-artefacts-smev-gov-ru/supplementary/commons/1.0.1"},
        {u"dAdd1", u"urn://x-artefacts-rosreestr-ru/commons/directories/addressee/1.0.1"},
        {u"adrInp4", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/address-input/4.0.1"},
        {u"Qua1", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/quantity/1.0.1"},
        {u"Doc4", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/document/4.0.3"},
        {u"Not1", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/notary/1.0.1"},
        {u"GKN1", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/general-gkn/1.0.2"},
        {u"Person2", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/person/2.0.1"},
        {u"Foreign1", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/foreign-organization/1.0.2"},
        {u"Gov2", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/governance/2.0.1"},
        {u"Org2", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/organization/2.0.1"},
    };
    static const Prefixes documents7 = {
        {u"Doc7", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/document/7.0.1"},
        {u"CadEng7", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/cadastral-engineer/7.0.1"},
        {u"tns", u"urn://x-artefacts-smev-gov-ru/supplementary/commons/1.0.1"},
    };
    static const Prefixes documents1 = {
        {u"Doc1", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/document/1.0.1"},
        {u"CadEng1", u"urn://x-artefacts-rosreestr-ru/commons/complex-types/cadastral-engineer/1.0.2"},
        {u"tns", u"urn://x-artefacts-smev-gov-ru/supplementary/commons/1.0.1"},
    };
    switch (set) {
    case frame::NamespacePrefixSet::Statement: return statement;
    case frame::NamespacePrefixSet::Documents7: return documents7;
    case frame::NamespacePrefixSet::Documents1: break;
    }
    return documents1;
}

QString declaration(const QString& prefix, const QString& uri)
{
    return QStringLiteral(" xmlns:") + prefix + QStringLiteral("=\"") + uri + u'"';
}

} // namespace

QStringList namespacePrefixes(frame::NamespacePrefixSet set)
{
    QStringList prefixes;
    for (const auto& entry : prefixesOf(set))
        prefixes << QString::fromUtf16(entry.first);
    return prefixes;
}

void AddNamespaceDeclarations(QString& xml, frame::NamespacePrefixSet set)
{
    for (const auto& [p, uri] : prefixesOf(set)) {
        const QString prefix = QString::fromUtf16(p);
        // The placeholder goes first, also for a prefix the text does not use. Were it left, the
        // root could carry two declarations of one prefix, which is not well-formed XML.
        xml.remove(declaration(prefix, prefix));
        // The search for this exact text is what makes a second call leave the text as it is.
        const QString full = declaration(prefix, QString::fromUtf16(uri));
        if (!xml.contains(prefix + u':') || xml.contains(full))
            continue;
        // Into the root's start tag: the first ">" of a text may close its XML declaration.
        const qsizetype at = frame::RootStartTagEnd(xml);
        // The end of the tag is asked for again for each prefix, because an earlier insertion has
        // moved it.
        if (at >= 0)
            xml.insert(at, full);
    }
}

} // namespace kvx::xmldoc

#pragma once
// The short-path search over XML shared by the importers, the record editor and the tips,
// and the namespace declarations that make a stored record text parseable.

#include "platform/xml.h"

#include <QString>
#include <array>

namespace kvx::frame {

// Matches passed over so far by the running path search. One search runs at a time: the
// program has one thread, and no search calls another.
extern qint32 PathMatchCounter;
// At a match of such a search: true when it is the one asked for; else it is counted.
bool IsWantedPathMatch(qint32 occurrence);

// The element numbered `occurrence` (from 0) of those matching the path's last component
// (by local name) whose parent has the local name of the component before it; the other
// components are ignored. A last component "@name" finds the element, named by the component
// before it, that carries that attribute. The node itself may match; a matching child's
// subtree is not searched. Null when there are fewer matches.
platform::XmlNode XmlNodePathEx(const platform::XmlNode& node, const QString& path, const qint32& occurrence);
// The recursive worker of XmlNodePathEx; it counts on from PathMatchCounter.
platform::XmlNode XmlNodePathEx2(const platform::XmlNode& element, const QString& target, const QString& parentName,
                                 qint32 occurrence);

// The authority's short prefixes, in the order their declarations are written.
inline constexpr std::array<const char16_t*, 13> NamespacePrefixes = {
    u"GKN1", u"Person2", u"Org2", u"Gov2", u"Foreign1", u"adrInp4", u"Qua1",
    u"Not1", u"Doc4",    u"tns",  u"Doc2", u"DocI3",    u"Doc1",
};

// Declares every namespace prefix that the text uses where no declaration of it is in
// scope, as xmlns:P="P", in the start tag of the root element (after an XML declaration or
// a comment, before "/>" of a self-closing root): the prefixes of the table first, in its
// order, then any other prefix in the order of its first use. A text with no ":" or without
// a complete root start tag is left as it is.
void WriteNamespaceDeclarations(QString& xmlText);

// Where the start tag of the text's root element ends: the position of its ">", or of the "/"
// of "/>"; an XML declaration, comments and a document type before it are passed over. -1
// when the text has no complete root start tag.
qsizetype RootStartTagEnd(const QString& xmlText);

// The three sets of the authority's namespace URIs that record texts are given before they
// are parsed: the statement's, and the two of the inspection act's document records.
enum class NamespacePrefixSet {
    Statement,  // Simple1, Simple3, tns, dAdd1, adrInp4, Qua1, Doc4, Not1, GKN1, Person2, Foreign1, Gov2, Org2
    Documents7, // Doc7, CadEng7, tns
    Documents1, // Doc1, CadEng1, tns
};

} // namespace kvx::frame

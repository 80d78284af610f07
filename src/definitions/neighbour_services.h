#pragma once
// What the migration, the derived fields and the Calculate command need of later subsystems
// (the electronic-document building blocks and the address entry). Those subsystems fill this
// in at start-up, so the definitions do not depend on them.

#include "frame/xml_node_path.h"
#include "platform/xml.h"

#include <QString>
#include <functional>

namespace kvx::definitions {

struct NeighbourServices {
    // Text of the occurrence-th element (or "@attribute") the path's last two steps name.
    std::function<QString(const platform::XmlNode& node, const QString& path, qint32 occurrence)> GetAttributeValue;
    // Version-02 list form of an address <-> the Address form; regionName turns a region code
    // into its classifier text.
    std::function<QString(const QString& value, bool toNew, const std::function<QString(const QString&)>& regionName)>
        ConvertAddressXmlToNewForm;
    // The last word dropped (drop) or moved to the front.
    std::function<QString(const QString& text, bool drop)> MoveLastWord;
    // The level's text (0 region ... 10 apartment) ending in an abbreviated type word.
    std::function<QString(const QString& name, int level)> NormaliseAddressElementName;
    // The authority's namespace URIs of one prefix set declared in a record text that uses
    // the short prefixes (the statement and the act's documents, before they are parsed).
    std::function<void(QString& xml, frame::NamespacePrefixSet set)> AddNamespaceDeclarations;
};

NeighbourServices& neighbourServices();

} // namespace kvx::definitions

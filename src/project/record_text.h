#pragma once
// The stored XML fragments of a project (the nested records' texts, the values of "Исправить"
// fields) parsed into documents of their own and written back.

#include "platform/xml.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace kvx::project {

// A stored XML fragment parsed into a document of its own. Stored fragments use the
// authority's short prefixes without declaring them: the declarations are added for the
// parse and left out again when the fragment is written back.
//
// It is also the one codec of the nested records' texts (parseRecord, recordText): the
// editor's opening and saving, and the export that grafts records, read them through it.
class Fragment {
public:
    // With markers, every "<ENTER>" becomes a line break before the parse.
    static Fragment parse(const QString& text, bool markers);
    // A stored record text of a record kind (the kind's key after the kind setup): "<ENTER>"
    // read as a line break, the prefixes declared, and the root that the parent's path gives
    // the record ("Person2:Document", "GKN1:Agent", "GKN1:AttorneyDocument") renamed to the
    // plain name the kind's field ids begin with. Only the root is renamed.
    static Fragment parseRecord(const QString& text, const QString& kindKey);
    // The stored text of a record of the kind: the root named as its parent holds it, and the
    // declarations of the eight short prefixes (ShortDeclaredPrefixes) left out of every start
    // tag; those of Person2, Org2, Gov2, Foreign1 and adrInp4 stay. Line breaks stay as they are.
    QString recordText(const QString& kindKey) const;
    // A record document built in memory, to be written by recordText.
    static Fragment ofDocument(platform::XmlDocument document);

    // Parsed and not empty.
    bool usable() const;
    platform::XmlDocument& document() { return doc_; }
    const platform::XmlDocument& document() const { return doc_; }
    platform::XmlNode root() const { return doc_.root(); }
    // The first element of that local name in document order, the root included; null when none.
    platform::XmlNode first(const QString& localName) const;
    QList<platform::XmlNode> all(const QString& localName) const;

    // The serialisation without the added declarations; with markers, line breaks as "<ENTER>".
    QString text(bool markers) const;

private:
    platform::XmlDocument doc_;
    QStringList declared_;
};

// The prefixes whose declarations a stored record never carries, in the order they are dropped.
inline constexpr std::array<const char16_t*, 8> ShortDeclaredPrefixes = {
    u"Doc2", u"Doc1", u"DocI3", u"tns", u"Doc4", u"Qua1", u"Not1", u"GKN1",
};
// The XML text without the declarations xmlns:P="P" of those prefixes in its start tags (the
// form the declaration routine writes); values, text, comments and other declarations keep
// their text.
QString withoutDeclarations(const QString& xml, const QStringList& prefixes);
QString withoutShortDeclarations(const QString& xml);
// The stored text of an element of a record (an "Исправить" field's value): its XML without
// the eight short declarations.
QString storedElementText(const platform::XmlNode& element);

} // namespace kvx::project

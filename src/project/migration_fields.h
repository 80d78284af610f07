#pragma once
// Field access by field id and copy for the routines that rework a whole project (the
// migration between schema versions and the derived document fields), and the stored XML
// fragments they read and rewrite.
//
// A field that the active definitions lack, a copy that was never built and a grid that is
// not there read as empty and take no writes; the routines go on with their next step. With
// a protocol, every write that changes a value is listed there, and so is a value that had
// nowhere to go.

#include "document/document.h"
#include "platform/xml.h"
#include "project/migration_protocol.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace kvx::definitions {
class DefinitionStore;
}

namespace kvx::project {

class ProjectFields {
public:
    explicit ProjectFields(document::Document& doc, MigrationProtocol* protocol = nullptr);

    document::Document& doc() const { return doc_; }
    definitions::DefinitionStore& defs() const;

    // The element code of a field in copy 1 ... 300; -1 when the field or the copy is not there.
    int code(const QString& fieldId, int copy = 1) const;
    document::ElementHandle element(const QString& fieldId, int copy = 1) const;

    // The field's text as it stands ("Расчет" fields: their stored text).
    QString raw(const QString& fieldId, int copy = 1) const;
    // The text through CleanCellText with a dash meaning empty.
    QString clean(const QString& fieldId, int copy = 1) const;
    bool checked(const QString& fieldId, int copy = 1) const;
    document::FlexGrid* grid(const QString& tableId, int copy = 1) const;
    // The 1-based grid column of a column of a table; 0 when there is none.
    int column(const QString& tableId, const QString& columnId) const;

    // The present copies of a section (SectionCopyAdded), ascending; none for a section
    // that the active set lacks.
    QList<int> presentCopies(const QString& sectionKey) const;
    bool isPresent(const QString& sectionKey, int copy) const;

    // Writes a field: the text of its value control, or the stored text of a "Расчет" field.
    void write(const QString& fieldId, int copy, const QString& text);
    // Copies the text of one field to another of the same copy. An empty source leaves a
    // filled target as it is: a move never erases what the target holds.
    void copyField(const QString& from, const QString& to, int copy = 1);
    void writeCell(const QString& tableId, int copy, int row, int col, const QString& text);
    // Lists a part of a field's value that the target version has no place for.
    void noteNotCarried(const QString& fieldId, int copy, const QString& value, const QString& reason);
    // Lists a value kept as it stands that the target version would hold otherwise (a cell:
    // gridRow 1 ... and its grid column).
    void noteNotConverted(const QString& fieldId, int copy, int gridRow, int col, const QString& value,
                          const QString& reason);

private:
    MigrationEntry entryFor(int fieldRow, int copy, int gridRow, int col) const;
    void noteChange(int fieldRow, int copy, int gridRow, int col, const QString& before, const QString& after);
    void noteLost(int fieldRow, const QString& fieldId, int copy, const QString& value);

    document::Document& doc_;
    MigrationProtocol* protocol_;
};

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

// The first child element of that local name; null when none.
platform::XmlNode childElement(const platform::XmlNode& parent, const QString& localName);
// The qualified name for a new element that stands in for `like`: its prefix kept.
QString sameKindName(const platform::XmlNode& like, const QString& localName);

} // namespace kvx::project

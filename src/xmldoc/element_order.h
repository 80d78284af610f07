#pragma once
// The order in which a schema wants the children of each element, with what the writer of
// the electronic document needs to know about them: their types, whether they may be absent
// or repeat, which of them are alternatives, the attributes with their use and fixed values,
// and which values are dates or booleans (only those are converted).
//
// The tables of the published schemas are made by tools/xml_element_order.py and compiled in
// (resources/xml-order/); a document without a schema at hand (the inspection act) gets a
// table made from its paths in the definitions, in the order they come there.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace kvx::xmldoc {

// How a value is written: as it stands, as a date "yyyy-MM-dd", as "true" or "false".
enum class ValueMark { None, Date, Boolean };

struct XmlTypeRule;

struct XmlChildRule {
    QString name;
    QByteArray utf8Name;   // the name as an XML tree holds it; set by the table that holds the rule
    QString type;          // a complex type of the table, or a simple type
    bool required = false; // neither optional itself, nor in an optional group, nor an alternative
    bool repeats = false;
    int choice = 0; // the choice it is an alternative of, 0 for none
    ValueMark mark = ValueMark::None;
    // The table's rule of `type`, looked up once when the table is made (null for a simple
    // type); `typeResolved` false for a rule made elsewhere, which the writer looks up.
    const XmlTypeRule* typeRule = nullptr;
    bool typeResolved = false;
};

struct XmlAttributeRule {
    QString name;
    QString type;
    bool required = false;
    QString fixed;
    ValueMark mark = ValueMark::None;
};

struct XmlTypeRule {
    QString name;
    QList<XmlChildRule> children; // in the order they stand in the document
    QList<XmlAttributeRule> attributes;
    ValueMark textMark = ValueMark::None;

    // -1 when the type has no such child.
    int position(const QString& child) const { return m_positions.value(child, -1); }
    // The same by the name's UTF-8 bytes (as the XML tree holds them), without making its text.
    int position(QByteArrayView utf8Child) const
    {
        return m_utf8Positions.value(QByteArray::fromRawData(utf8Child.data(), utf8Child.size()), -1);
    }
    const XmlChildRule* child(const QString& name) const;
    const XmlAttributeRule* attribute(const QString& name) const;

private:
    friend class XmlElementOrder;
    void addChild(const XmlChildRule& c);
    QHash<QString, int> m_positions;
    QHash<QByteArray, int> m_utf8Positions;
};

class XmlElementOrder {
public:
    // Parses a table in the format of tools/xml_element_order.py; lines it does not know are
    // passed over. An empty table (no "root" line) for a text that is none.
    static XmlElementOrder parse(const QString& text);
    // The compiled-in table of a schema ("TP_v06", "TP_v03", "STD_TP"), read once; an empty
    // table for a schema without one.
    static const XmlElementOrder& builtIn(const QString& schemaName);
    // A table of the paths (node paths, a last step "@name" an attribute): every element's
    // children in the order their paths first name them. It marks nothing and holds no
    // alternatives or repetitions (a field's path makes what it misses); the writer keeps
    // what such a table does not know.
    static XmlElementOrder fromPaths(const QStringList& paths);

    bool isEmpty() const { return m_root.isEmpty(); }
    QString rootName() const { return m_root; }
    const XmlTypeRule* rootType() const { return type(m_rootType); }
    const XmlTypeRule* type(const QString& name) const;
    // The type of a child of an element of `parent`'s type; null for a simple or unknown one.
    const XmlTypeRule* childType(const XmlTypeRule* parent, const QString& child) const;
    // The type of the element at a node path from the root ("TP/Flat/Package"); null when the
    // path leaves the table.
    const XmlTypeRule* typeOfPath(QStringView path) const;
    // Whether a node path names an element or attribute ("…/@Name") the table knows.
    bool knowsPath(QStringView path) const;
    int typeCount() const { return int(m_types.size()); }

private:
    void resolveTypes();
    QString m_root;
    QString m_rootType;
    QHash<QString, std::shared_ptr<XmlTypeRule>> m_types;
};

} // namespace kvx::xmldoc

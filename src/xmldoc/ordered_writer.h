#pragma once
// Writing the electronic document element by element in the order its schema gives: every
// element goes where the element-order table puts it among its siblings, whatever order the
// program writes them in; values are converted only where the table marks a date or a
// boolean; a nested record's text is copied in by the table too, and what the table does not
// know is left out and reported.

#include "platform/xml.h"
#include "xmldoc/element_order.h"
#include "xmldoc/read_marks.h"

#include <QString>
#include <functional>

namespace kvx::xmldoc {

// An element of the document being written, with its type in the table (null for an element
// of simple type or one the table does not know) and the mark of its own text.
struct PlacedElement {
    platform::XmlNode node;
    const XmlTypeRule* rule = nullptr;
    ValueMark textMark = ValueMark::None;
    bool isNull() const { return node.isNull(); }
};

// Why a value was not written.
enum class ValueFault { None, NotADate, NotABoolean };

class OrderedWriter {
public:
    // With `strict`, an element the table does not know under its parent is not written
    // (the schema's tables); without, it goes after the known ones (the act's table made
    // from its paths).
    OrderedWriter(const XmlElementOrder& order, bool strict) : order_(order), strict_(strict) {}

    const XmlElementOrder& order() const { return order_; }

    // The root element of the table's root name, on a new document; `placeholderPrefixes`
    // are declared on it as xmlns:P="P", so that prefixed names of the act bind to them.
    PlacedElement createRoot(platform::XmlDocument& doc, const QStringList& placeholderPrefixes = {}) const;

    // The child `name` of `parent`: the first one there when `fresh` is not set (or the first
    // one that holds nothing yet), else a new one placed before the first sibling the table
    // orders after it. Null when the table does not know it (strict writer only).
    PlacedElement child(const PlacedElement& parent, const QString& name, bool fresh = false) const;
    // The element at the steps of a relative element path ("Assignation/AssignationCode"),
    // made where missing; the last step is a new element with `freshLast`.
    PlacedElement walk(const PlacedElement& from, QStringView relativePath, bool freshLast = false) const;
    // The elements a field's path reaches: like walk, but a step the table lets repeat (a
    // table's row) that is not the last reaches every such element there, and none is made
    // for it, since a field fills the rows of a table, it does not start one.
    QList<PlacedElement> reach(const PlacedElement& from, QStringView relativePath) const;
    // The placed form of a child element already under `parent`.
    PlacedElement placedChild(const PlacedElement& parent, const platform::XmlNode& node) const
    {
        return make(childRule(parent.rule, node), node);
    }
    // The placed form of an element already in the document, found from the root's.
    PlacedElement placed(const PlacedElement& root, const platform::XmlNode& node) const;

    // Writes a value into the element's text, or into its attribute, converting a date or a
    // boolean where the table marks one. A value that does not convert is not written.
    ValueFault setValue(const PlacedElement& element, const QString& attribute, const QString& value) const;

    // Copies a record element's attributes, text and children into `target`, child by child
    // in the table's order: an element the table knows under no name of the target but under
    // one of the target's children goes into a new such child ("Person" of a customer record
    // into a new "Client"). What the strict writer leaves out is told to `dropped` with the
    // path of the element or attribute, when it held anything.
    void graft(const platform::XmlNode& source, const PlacedElement& target,
               const std::function<void(const QString& path)>& dropped = {}) const;

private:
    PlacedElement make(const XmlChildRule* rule, const platform::XmlNode& node) const;
    // The rule of a child element under a type, and its place there (-1 when the type lacks it),
    // by the name the tree holds: a writer asks this of every sibling it passes.
    static int positionOf(const XmlTypeRule& type, const platform::XmlNode& node);
    static const XmlChildRule* childRule(const XmlTypeRule* type, const platform::XmlNode& node);

    const XmlElementOrder& order_;
    bool strict_;
};

// The reading half of graft: a record whose root, named `rootName`, holds the element's
// attributes, text and children, all but the relative paths `except` ("@Name", "Child",
// "Child/@Type"), which other fields hold; what it takes is marked read. The record is the
// document's own element: what graft added around rows or conformed is the caller's to undo.
platform::XmlDocument ungraft(const platform::XmlNode& element, const QString& rootName, const QStringList& except,
                              ReadMarks& marks);

// An element or attribute value the writer treats as holding nothing: empty, or blanks only.
bool isBlankValue(const QString& value);
// The same of a value as the tree holds it (UTF-8).
bool isBlankUtf8(QByteArrayView value);

} // namespace kvx::xmldoc

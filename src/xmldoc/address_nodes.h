#pragma once
// Address elements of the electronic document: the clean-up that writes a table cell's
// address into a template element of the old Location layout, and an address element
// written as the text of the Address form kept in address fields.

#include "platform/xml.h"
#include "xmldoc/read_marks.h"

#include <QString>
#include <QStringList>

namespace kvx::xmldoc {

// The two-digit code of the region the text names, by the region table's first match; "99"
// for an empty text or "-", "98" when no region matches. It asks nothing (unlike the
// address dialog's look-up).
QString ExportRegionCode(const QString& text);

// Writes the parts of a cell's address (its text split at the apostrophes) into the address
// element, child by child by position (Code_OKATO, Code_KLADR, Postal_Code, Region, the six
// levels with Name and Type, the four with Type and Value, Other, Note, Name_consolidation),
// splitting each level's type word from its name and the region into its code; children
// whose part is empty or "-" go, Region stays. Fewer than 15 parts are free text: everything
// but Other goes and Other holds the text with commas for apostrophes. A child missing from
// the template is passed over. When no child node is left, with removeEmptyParent the
// element's parent goes too (element becomes null) and the result is true; without, the
// result is false. Otherwise true.
bool CleanAddressNodes(platform::XmlNode& element, QStringList parts, bool removeEmptyParent);

// The reading half of CleanAddressNodes: the parts of an address, apostrophes between them, from
// an address element of the old Location layout: sixteen parts (Note the 15th, Other the 16th),
// seventeen with Name_consolidation, each level's name and type word joined again, the region's
// code as its name (when the name gives the code back) or as the code; an element holding only
// Other gives its text, the free-text form. What it reads is marked read.
QString ReadAddressNodes(const platform::XmlNode& element, ReadMarks& marks);

// The element as the text of an Address element: its child elements in order under their
// local names (Code_OKATO, Code_KLADR, Postal_Code, Urban_District and Soviet_Village take
// the names of the Address form), a child with attributes written with them alone, any
// other with its text. Texts and values are escaped; the element is not changed.
QString SerializeAddress(const platform::XmlNode& node);

} // namespace kvx::xmldoc

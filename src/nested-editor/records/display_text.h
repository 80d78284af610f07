#pragma once
// The one line of text a table row shows for the nested record its hidden column holds: the
// record's leaf values in document order, joined by ", ". Attributes are never read; a value
// "-" counts as none.

#include <QString>

namespace kvx::nested_editor::records {

// What a filled cell shows when its record yields no value at all.
inline constexpr const char16_t* DetailsAddedText = u"добавлены сведения";

// The display text of a stored record text ("<ENTER>" read as a line break, undeclared short
// prefixes accepted): empty for an empty text, "добавлены сведения" for a text that does not
// parse or holds no value. The root's own "XMLTextNode" children are passed over.
QString XmlToDisplayText(const QString& xml);

// The same for one element's XML, as the pieces of a deeper level: every "XMLTextNode"
// counts, and an empty, unparsable or valueless text gives the empty text.
QString XmlNodeToDisplayText(const QString& xml);

} // namespace kvx::nested_editor::records

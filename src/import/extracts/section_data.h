#pragma once
// Whether a section copy already holds data, so that an importer asks before it overwrites.

#include <QString>

namespace kvx::document {
class Document;
}

namespace kvx::import_extracts {

// True when a field of the copy holds a value: a text, combo, record or calculated field that
// is not empty, or a table with a data cell that is not empty (a dash is data). Labels,
// separators, check boxes, dates and times never count: they always show something. The copy
// is the value of the digits of `copyText` (a tab caption, or the key, a blank and the copy),
// none meaning copy 1. A copy that was never built holds nothing.
bool SectionHasData(document::Document& doc, const QString& copyText, const QString& sectionKey);
bool SectionHasData(document::Document& doc, int copy, const QString& sectionKey);

} // namespace kvx::import_extracts

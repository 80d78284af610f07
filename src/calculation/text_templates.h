#pragma once
// The user's text templates of the engineer's conclusion: the small tag utilities, reading a
// template file, and `ApplyTextTemplate`, which expands one template over the document.
//
// The template language: "<id>" is a field's value in the first added copy of its section
// (or a column's cell in the first data row), trailing digits of the id ignored; "{...}" is a
// row part, written once per data row of the table its column tags name; "[...]" is a block,
// written once per added copy of the sections its tags name, the k-th time with the k-th added
// copy of each. The expansion never asks or shows anything: every problem is written into the
// text where it occurs.
//
//     const QString text = ApplyTextTemplate(doc, QStringLiteral("Помещения: [<ХКадНомер>; ]"));

#include "document/document.h"

#include <QString>

namespace kvx::calculation {

// ---- Tag utilities --------------------------------------------------------------------------

// "<" + text + ">".
QString СкобкиДобавить(const QString& text);
// The text between a leading "<" and a trailing ">" (one pair only); any other text as it is.
QString СкобкиУбрать(const QString& text);
// Blanks trimmed from both ends, then every Tab, LF and CR removed: a text of at least two
// characters that begins with "<" and ends with ">".
bool ЕстьСкобки(const QString& text);
// Every "<name>" of the formula symbols' tags becomes "{name}" (exact case); the converted text
// is left in `text` and returned.
QString ConvertTemplateTags(QString& text);

// ---- Template files -------------------------------------------------------------------------

// The text of a template file: windows-1251, or UTF-8 when the bytes are UTF-8 with Cyrillic
// letters (a file the desktop's editor saved) or begin with its byte-order mark. Every line end
// becomes CR LF.
QString decodeTemplateFile(QByteArrayView bytes);
// The file's text; a missing file is created empty first. Empty when it cannot be read.
QString readTemplateFile(const QString& path);

// ---- Expansion ------------------------------------------------------------------------------

// The tag name after the "<" at `position` (0-based) of `text`: up to the next ">" (the rest of
// the text without one), trailing decimal digits cut. `end` is the index after the ">" (the
// text's length without one).
struct TemplateTag {
    QString name;
    qsizetype end = 0;
};
TemplateTag ReadTemplateTagName(qsizetype position, QStringView text);

// The template expanded over the document's field values, section copies and tables.
QString ApplyTextTemplate(document::Document& doc, const QString& templateText);

} // namespace kvx::calculation

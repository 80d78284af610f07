#pragma once
// A document template read as OpenDocument. The program's own templates and Writer's are read
// as they are, a damaged one refused with the reason; a template of Word or Excel (".dot",
// ".xlt", their OOXML and RTF forms) is converted by LibreOffice first, and nothing else is,
// and the conversion kept in the user's cache under the hash of the file's bytes, so that a
// template is converted once and not at every print or measurement.

#include "printing/odf_document.h"

#include <QString>

#include <optional>

namespace kvx::printing {

struct TemplateReading {
    enum class Outcome {
        Ready,        // `document` holds the template
        Unreadable,   // missing, too large, or no document
        Damaged,      // an OpenDocument, or a file of no office kind, that cannot serve: `failure` says why
        NoConverter,  // it needs converting and LibreOffice is not installed
        NotConverted, // LibreOffice could not convert it: `failure` says why
    };
    Outcome outcome = Outcome::Unreadable;
    std::optional<OdfDocument> document;
    QString failure;
};

// The template at `path`; a Word or Excel file is converted into a document of `convertTo` when
// `convert` is set, and is Unreadable otherwise.
TemplateReading readTemplate(const QString& path, OdfKind convertTo, bool convert = true);

} // namespace kvx::printing

#pragma once
// The program's own document templates, one per printable section of each schema generation
// (made by tools/print_templates.py from the definitions), shipped among the resources and
// copied into the templates folder when missing there, as the starter plans are.

#include <QString>

namespace kvx::printing {

// The folder of the shipped templates among the program's resources.
inline const QString ShippedTemplateFolder = QStringLiteral(":/print-templates");

// Copies every shipped template the folder lacks into it; a file of that name in any letter
// case (the user's own, or one the user changed) is left as it is.
void installStandardTemplates(const QString& folder);

} // namespace kvx::printing

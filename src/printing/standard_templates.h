#pragma once
// The program's own document templates, one per printable section of each schema generation
// (made by tools/print_templates.py from the definitions), shipped among the resources and
// copied into the templates folder when missing there, as the starter plans are. A template
// there that is byte for byte one the program shipped before is replaced by the one it ships
// now; one the user changed stays.

#include <QString>

namespace kvx::printing {

// The folder of the shipped templates among the program's resources.
inline const QString ShippedTemplateFolder = QStringLiteral(":/print-templates");
// The SHA-256 of every template ever shipped, one "<hex> <name>" a line ("#" comments).
inline const QString ShippedTemplateHashes = QStringLiteral(":/print-template-hashes/print-template-hashes.txt");

// Copies every shipped template the folder lacks into it and renews those left as an earlier
// release shipped them; a file of that name in any letter case that is neither (the user's
// own, or one the user changed) is left as it is. `hashes` names the list of those shipped.
void installStandardTemplates(const QString& folder, const QString& hashes = ShippedTemplateHashes);

} // namespace kvx::printing

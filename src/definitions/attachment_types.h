#pragma once
// Which files may be attached where: the extension check of the file fields and cells and of
// the electronic document's attached files.

#include <QString>

namespace kvx::definitions {

class DefinitionStore;

// Whether an attached file's extension (letter case ignored) fits an attachment kind 0 ... 7.
// Kind 0 depends on the section whose rows are written: "jpg" for "План", all of "jpg",
// "dwg", "tiff", "tif", "pdf" for another drawing section, "pdf" for the rest; an unknown or
// empty section key allows nothing.
bool IsAttachmentTypeAllowed(const QString& fileName, int kind, const QString& sectionKey, const DefinitionStore& defs);

} // namespace kvx::definitions

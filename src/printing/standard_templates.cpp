#include "printing/standard_templates.h"

#include "platform/files.h"
#include "printing/template_lookup.h"

#include <QDir>

namespace kvx::printing {

void installStandardTemplates(const QString& folder)
{
    const platform::Files files;
    const QDir shipped(ShippedTemplateFolder);
    const QStringList names = shipped.entryList(QDir::Files, QDir::Name);
    if (names.isEmpty() || !files.createFolder(folder))
        return;
    for (const QString& name : names) {
        const QString target = platform::Files::join(folder, name);
        if (!findFileIgnoringCase(target).isEmpty())
            continue;
        // Copied by content: a copy of the resource itself would be read-only.
        if (const auto bytes = files.readBytes(shipped.filePath(name)))
            files.writeBytesAtomically(target, *bytes);
    }
}

} // namespace kvx::printing

/*
 * Compares each template in the resources with the file of that name in the target folder, and
 * writes the shipped bytes where none is installed or where the installed bytes hash to a line of
 * the known-hash list. The list and the lookup share one form, hex, blank and name in lower case,
 * so the check is a plain set lookup. A file that cannot be read is skipped and the loop goes on.
 */
#include "printing/standard_templates.h"

#include "platform/files.h"
#include "printing/template_lookup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSet>

namespace kvx::printing {

namespace {

// "<hex> <name>" of every template shipped, names in lower case.
QSet<QString> shippedHashes(const platform::Files& files, const QString& path)
{
    QSet<QString> hashes;
    const std::optional<QByteArray> bytes = files.readBytes(path);
    // An unreadable list gives an empty set, so an installed file that differs then counts as the
    // user's and stays.
    if (!bytes)
        return hashes;
    for (const QByteArray& line : bytes->split('\n')) {
        const QString l = QString::fromUtf8(line).trimmed();
        if (!l.isEmpty() && !l.startsWith(u'#'))
            hashes.insert(l.toLower());
    }
    return hashes;
}

QString hashLine(const QByteArray& bytes, const QString& name)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()) + u' '
           + name.toLower();
}

} // namespace

void installStandardTemplates(const QString& folder, const QString& hashes)
{
    const platform::Files files;
    const QDir shipped(ShippedTemplateFolder);
    const QStringList names = shipped.entryList(QDir::Files, QDir::Name);
    if (names.isEmpty() || !files.createFolder(folder))
        return;
    std::optional<QSet<QString>> earlier;
    for (const QString& name : names) {
        const std::optional<QByteArray> bytes = files.readBytes(shipped.filePath(name));
        if (!bytes)
            continue;
        QString target = findFileIgnoringCase(platform::Files::join(folder, name));
        if (!target.isEmpty()) {
            const std::optional<QByteArray> installed = files.readBytes(target);
            if (!installed || *installed == *bytes)
                continue;
            // Read at the first installed file that differs, then kept for the later names.
            if (!earlier)
                earlier = shippedHashes(files, hashes);
            if (!earlier->contains(hashLine(*installed, name)))
                continue; // the user's
        } else {
            target = platform::Files::join(folder, name);
        }
        // Copied by content: a copy of the resource itself would be read-only.
        files.writeBytesAtomically(target, *bytes);
    }
}

} // namespace kvx::printing

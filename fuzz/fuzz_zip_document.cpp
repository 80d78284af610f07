// Any bytes as the technical plan's electronic document, packed as "Создать ZIP-архив
// техплана..." packs it (PackElectronicDocument: the document read as XML, the files it names
// checked against the package): the bytes up to the first NUL are the document, the lines after
// it the file names of the files table below the files folder as they stand ("../", "\", "C:"
// and "/" kept; a file is made only where it stays inside the input's own folder), a line
// starting with "|" the package's folder for them ("XMLВложПапка": "../", absolute and drive
// names as they stand). Nothing
// crashes; a package written holds only entries inside it: relative names without a root, a
// drive, a backslash or a ".." step, never one twice.
#include "frame/names.h"
#include "fuzz_check.h"
#include "fuzz_program.h"
#include "platform/program_folder.h"
#include "platform/zip.h"
#include "xmlexport/export_projects.h"
#include "xmlexport/zip_package.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <cstdint>

using namespace kvx;

namespace {

bool insidePackage(const QString& entry)
{
    if (entry.isEmpty() || entry.startsWith(u'/') || entry.contains(u'\\') || (entry.size() > 1 && entry[1] == u':'))
        return false;
    for (QStringView step : QStringView(entry).split(u'/'))
        if (step == u"..")
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 100000)
        return 0;
    fuzzProgramPrompts().clear();
    static const bool loaded = [] {
        definitions::definitions().LoadDefinitionTables();
        return true;
    }();
    (void)loaded;
    document::Document& doc = document::document();
    test::ProjectFiller fill(doc);
    fill.open(6);

    // Each input in a folder of its own.
    static QTemporaryDir temporary;
    const QDir folder(temporary.filePath(QStringLiteral("run")));
    QDir(folder).removeRecursively();
    platform::Files().createFolder(folder.path());
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype nul = bytes.indexOf('\0');
    const QString document = folder.filePath(QStringLiteral("GUOKS_План.xml"));
    platform::Files().writeBytesAtomically(document, nul < 0 ? bytes : bytes.left(nul));
    fill.set(QStringLiteral("XMLПутьКФайлу"), document);
    fill.set(QStringLiteral("XMLПодписьВключать"), QStringLiteral("0"));
    QList<QStringList> rows;
    QString packageFolder;
    const QString files = folder.filePath(QStringLiteral("files"));
    platform::Files().createFolder(files);
    if (nul >= 0)
        for (const QByteArray& line : bytes.mid(nul + 1).split('\n').mid(0, 8)) {
            const QString name = QString::fromUtf8(line).trimmed();
            if (name.startsWith(u'|')) {
                packageFolder = name.mid(1);
                continue;
            }
            if (name.isEmpty())
                continue;
            // The row names the file as it stands; the file itself is made only inside the
            // target's folder.
            const QString path = files + u'/' + name;
            const QString made = QDir::cleanPath(path);
            if (made.startsWith(folder.path() + u'/') && made != document && !QFileInfo(made).isDir()) {
                platform::Files().createFolder(QFileInfo(made).absolutePath());
                platform::Files().writeBytesAtomically(made, line);
            }
            rows << QStringList{path, QStringLiteral("техническому плану")};
        }
    fill.setRows(QStringLiteral("XMLДопФайлы"), {QStringLiteral("XMLФайлик"), QStringLiteral("XMLФайликВид")}, rows);
    fill.set(QStringLiteral("XMLВложПапка"), packageFolder);

    const xmlexport::PackageOutcome o = xmlexport::PackElectronicDocument(doc, xmlexport::ExportKind::Plan);
    if (o.written) {
        const std::optional<QList<platform::ZipEntry>> entries = platform::zipEntries(o.path);
        CHECK(entries.has_value());
        QSet<QString> seen;
        for (const platform::ZipEntry& e : entries.value_or(QList<platform::ZipEntry>{})) {
            CHECK(insidePackage(e.name));
            CHECK(!seen.contains(e.name));
            seen.insert(e.name);
        }
        QFile::remove(o.path);
    }
    doc.setModified(false);
    return 0;
}

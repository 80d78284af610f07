/*
 * Turns a template file into an OpenDocument in memory, going through LibreOffice when the file is
 * in an Office format. readTemplate first lets OdfDocument parse the bytes, and kindOf judges the
 * signature just for files that this refuses. Office bytes then go to convertedTemplate, which
 * looks in the disk cache before starting a conversion. The result starts as Unreadable, so each
 * early return without an outcome reports that.
 */
#include "printing/template_reading.h"

#include "platform/files.h"
#include "platform/office_documents.h"

#include <QCryptographicHash>
#include <QStandardPaths>

namespace kvx::printing {

using platform::Files;
using platform::OfficeDocuments;

namespace {

// A template file larger than this is not read.
constexpr qint64 MaxTemplateBytes = qint64(256) * 1024 * 1024;
// LibreOffice's time for converting one template.
constexpr int ConversionTimeMs = 125000;

// Either `bytes` holds the converted document, or `failure` holds the reason there is none.
struct Converted {
    std::optional<QByteArray> bytes;
    QString failure;
};

Converted convertedTemplate(const QString& path, const QByteArray& bytes, OdfKind kind)
{
    const QString extension = kind == OdfKind::Spreadsheet ? QStringLiteral("ods") : QStringLiteral("odt");
    const QString cache = Files::join(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
                                      QStringLiteral("kvx/print-templates"));
    // The extension is part of the name because the same bytes can be converted to both a text and
    // a spreadsheet document. Renaming or moving a template keeps its cache entry, while changing
    // a single byte gives it a new one.
    const QString cached =
        Files::join(cache, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())
                               + u'.' + extension);
    const Files files;
    // A kept file counts when it still parses. A truncated or spoiled one falls through to a new
    // conversion, which overwrites it.
    if (const std::optional<QByteArray> kept = files.readBytes(cached); kept && OdfDocument::fromBytes(*kept))
        return {kept, {}};
    const platform::OfficeConversion conversion = OfficeDocuments::convert({path}, extension, ConversionTimeMs);
    if (!conversion.ran())
        return {std::nullopt, conversion.failure};
    // value(0) gives an empty optional when the list is empty, so this one test covers both no
    // output and a failed one, and outputs[0] can be used below.
    if (!conversion.outputs.value(0))
        return {std::nullopt, QStringLiteral("LibreOffice не преобразовал документ")};
    // Keeping the copy is optional: if the folder or the file cannot be written, the conversion is
    // still returned and the next call converts again.
    if (files.createFolder(cache))
        files.writeBytesAtomically(cached, *conversion.outputs[0], {}, nullptr, platform::FileAccess::OwnerOnly);
    return {conversion.outputs[0], {}};
}

enum class FileKind { OpenDocument, Office, Other };

// What the bytes are by their signature: a ZIP package is an OpenDocument unless it holds the
// content types of an OOXML file; an OLE compound file (".dot", ".xlt") and RTF are Office's.
FileKind kindOf(const QByteArray& bytes)
{
    if (bytes.startsWith("\xD0\xCF\x11\xE0") || bytes.startsWith("{\\rtf"))
        return FileKind::Office;
    if (!bytes.startsWith("PK\x03\x04"))
        return FileKind::Other;
    const platform::OfficePackageReader reader(bytes);
    // A ZIP that cannot be opened skips the loop and counts as OpenDocument, so the caller reports
    // it as Damaged with the parser's reason.
    for (int i = 0; reader.isOpen() && i < reader.entryCount(); ++i)
        if (reader.entryName(i) == u"[Content_Types].xml")
            return FileKind::Office;
    return FileKind::OpenDocument;
}

} // namespace

TemplateReading readTemplate(const QString& path, OdfKind convertTo, bool convert)
{
    TemplateReading r;
    const Files files;
    // The size is asked for before reading, so an oversized file never gets into memory. A file of
    // exactly 268435456 bytes is still read.
    const std::optional<qint64> size = files.fileSize(path);
    if (!size || *size > MaxTemplateBytes)
        return r;
    const std::optional<QByteArray> bytes = files.readBytes(path);
    if (!bytes)
        return r;
    QString why;
    r.document = OdfDocument::fromTemplateBytes(*bytes, &why);
    if (r.document) {
        r.outcome = TemplateReading::Outcome::Ready;
        return r;
    }
    switch (kindOf(*bytes)) {
    case FileKind::OpenDocument:
        r.outcome = TemplateReading::Outcome::Damaged;
        r.failure = why;
        return r;
    case FileKind::Other:
        r.outcome = TemplateReading::Outcome::Damaged;
        r.failure = QStringLiteral("файл не является шаблоном Writer, Microsoft Word или Microsoft Excel");
        return r;
    case FileKind::Office: break;
    }
    if (!convert)
        return r;
    // This comes before the cache lookup, so a kept conversion is not used either when there is no
    // converter.
    if (OfficeDocuments::converterProgram().isEmpty()) {
        r.outcome = TemplateReading::Outcome::NoConverter;
        return r;
    }
    const Converted converted = convertedTemplate(path, *bytes, convertTo);
    // Converted bytes can still fail to parse. `failure` is then empty and the general message
    // below stands in for it.
    if (converted.bytes)
        r.document = OdfDocument::fromBytes(*converted.bytes);
    if (r.document) {
        r.outcome = TemplateReading::Outcome::Ready;
    } else {
        r.outcome = TemplateReading::Outcome::NotConverted;
        r.failure =
            converted.failure.isEmpty() ? QStringLiteral("LibreOffice не преобразовал документ") : converted.failure;
    }
    return r;
}

} // namespace kvx::printing

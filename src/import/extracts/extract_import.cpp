/*
 * Turns the bytes of a chosen file into a parsed document or a message for the user, then runs the
 * importer its recognition names. Passports are imported by direct calls, while the land kinds go
 * through a hook that has to be filled beforehand. Whatever the importer, its result comes back
 * here for the source-document row, the modified flag and the window caption.
 */
#include "import/extracts/extract_import.h"

#include "document/document.h"
#include "frame/commands.h"
#include "frame/program_window.h"
#include "import/extracts/source_document.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "platform/xml.h"

namespace kvx::import_extracts {

namespace {

// The encoding the declaration at the start of the bytes names; empty without one.
QString declaredEncoding(const QByteArray& bytes)
{
    if (!bytes.startsWith("<?xml"))
        return {};
    const qsizetype end = bytes.indexOf("?>");
    // A declaration without its "?>" is cut to nothing, so the search for "encoding" fails and the
    // name comes back empty.
    const QByteArray declaration = bytes.left(end < 0 ? 0 : end);
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return {};
    const qsizetype open =
        declaration.indexOf('"', at) >= 0 ? declaration.indexOf('"', at) : declaration.indexOf('\'', at);
    if (open < 0)
        return {};
    // The value ends at the same kind of quote that opened it: encoding="windows-1251" gives
    // windows-1251.
    const qsizetype close = declaration.indexOf(declaration[open], open + 1);
    return close < 0 ? QString() : QString::fromLatin1(declaration.mid(open + 1, close - open - 1));
}

} // namespace

LoadedExtract loadExtract(const QByteArray& bytes)
{
    LoadedExtract r;
    // An extract declared in a single-byte code page but written in UTF-8 would read as
    // nonsense letters and import them: refused.
    const QString encoding = declaredEncoding(bytes).toLower();
    // Both conditions are needed: a declared "windows-1251" is refused only when the bytes prove
    // to be Cyrillic UTF-8. The document then stays null, which tells the caller to show the
    // error.
    if (!encoding.isEmpty() && !encoding.startsWith(QLatin1String("utf")) && !encoding.startsWith(QLatin1String("ucs"))
        && platform::TextCodec::isCyrillicUtf8(bytes)) {
        r.error = QStringLiteral("Файл объявлен в кодировке ") + declaredEncoding(bytes)
                  + QStringLiteral(", но записан в кодировке UTF-8: его сведения были бы прочитаны искаженными. "
                                   "Файл не был открыт.");
        return r;
    }
    QList<platform::XmlError> errors;
    r.document = platform::XmlDocument::parseBytes(bytes, &errors);
    if (r.document.isNull()) {
        const platform::XmlError e = errors.isEmpty() ? platform::XmlError{} : errors.first();
        // The cause in words, where it is; the parser's own number says nothing to the user.
        QString reason = platform::xmlParseErrorReason(e);
        // With a line number the reason follows a colon and keeps its case; without one it opens a
        // sentence and needs a capital.
        if (e.line > 0)
            reason = QStringLiteral("Строка ") + QString::number(e.line) + QStringLiteral(": ") + reason;
        else
            reason = reason.left(1).toUpper() + reason.mid(1);
        r.error =
            QStringLiteral("Обнаружены ошибки в формате файла. ") + reason + QStringLiteral(". Файл не был открыт.");
    }
    return r;
}

LandImportHook& landImportHook()
{
    // Built on the first call, so an importer can register during static initialisation whatever
    // the order of the source files. It is empty until assigned.
    static LandImportHook hook;
    return hook;
}

ImportResult importLoadedExtract(ImportContext& ctx, const platform::XmlDocument& extract)
{
    const ExtractRecognition kind = recogniseExtract(extract);
    ImportResult result;
    switch (kind.importer) {
    // Returns at once, so a refused document gets no source-document row and leaves the project
    // unmodified.
    case ExtractImporter::Refused: ctx.prompts.warning(kind.refusal); return result;
    case ExtractImporter::PassportFirstVersion: result = ImportPremisesPassportOld(ctx, extract); break;
    case ExtractImporter::PassportLater: result = ImportPremisesPassportNew(ctx, extract, kind.newNames); break;
    default:
        if (!landImportHook()) {
            frame::reportNotAvailable(LandImportCaption);
            return result;
        }
        result = landImportHook()(ctx, extract, kind);
        break;
    }
    // The order of the conditions matters: the row is added only after a successful import. It
    // counts as a change by itself, even when the importer changed nothing.
    if (result.succeeded() && AddExtractAsSourceDocument(ctx.doc, extract))
        result.changed = true;
    if (result.changed) {
        ctx.doc.setModified(true);
        frame::programWindow().refreshCaption();
    }
    return result;
}

} // namespace kvx::import_extracts

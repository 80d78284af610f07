#include "import/extracts/extract_import.h"

#include "document/document.h"
#include "frame/commands.h"
#include "frame/program_window.h"
#include "import/extracts/source_document.h"
#include "platform/prompts.h"

namespace kvx::import_extracts {

LoadedExtract loadExtract(const QByteArray& bytes)
{
    LoadedExtract r;
    QList<platform::XmlError> errors;
    r.document = platform::XmlDocument::parseBytes(bytes, &errors);
    if (r.document.isNull()) {
        const platform::XmlError e = errors.isEmpty() ? platform::XmlError{} : errors.first();
        r.error = QStringLiteral("Обнаружены ошибки в формате файла. ") + QString::number(e.code) + u' ' + e.message
                  + QStringLiteral(" Файл не был открыт.");
    }
    return r;
}

LandImportHook& landImportHook()
{
    static LandImportHook hook;
    return hook;
}

ImportResult importLoadedExtract(ImportContext& ctx, const platform::XmlDocument& extract)
{
    const ExtractRecognition kind = recogniseExtract(extract);
    ImportResult result;
    switch (kind.importer) {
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
    if (result.succeeded() && AddExtractAsSourceDocument(ctx.doc, extract))
        result.changed = true;
    if (result.changed) {
        ctx.doc.setModified(true);
        frame::programWindow().refreshCaption();
    }
    return result;
}

} // namespace kvx::import_extracts

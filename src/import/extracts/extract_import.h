#pragma once
// The import of an authority's XML document once the file is chosen: loading it safely,
// recognising it, refusing it or handing it to its importer, then the source-document row
// and the modified flag.

#include "import/extracts/passport_import.h"
#include "import/extracts/recognition.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace kvx::import_extracts {

struct LoadedExtract {
    platform::XmlDocument document; // null when the bytes do not parse
    QString error;                  // then the message for the user
};

// Parses the bytes in the encoding their declaration names, with no network, no DTD and no
// entities. A parse error gives "Обнаружены ошибки в формате файла. ", its line and reason
// in Russian and "Файл не был открыт."; bytes in UTF-8 whose
// declaration names a single-byte code page are refused before they are parsed.
LoadedExtract loadExtract(const QByteArray& bytes);

// The land documents go to the land importers, which register here; until then the
// command says that their import is not available yet.
using LandImportHook = std::function<ImportResult(ImportContext& ctx, const platform::XmlDocument& extract,
                                                  const ExtractRecognition& kind)>;
LandImportHook& landImportHook();
inline const QString LandImportCaption = QStringLiteral("Импорт сведений о земельных участках из XML-файла");

// Recognises the document and runs its importer or shows its refusal. After a successful
// import the extract becomes the first source document (when the option is ticked); the
// project is marked modified when anything changed.
ImportResult importLoadedExtract(ImportContext& ctx, const platform::XmlDocument& extract);

} // namespace kvx::import_extracts

#pragma once
// The command "ImpXML": the file dialog, loading, recognition and import of an authority's
// XML document into the open project, with the section pages adding, clearing and selecting
// the copies.

#include "import/extracts/extract_import.h"

namespace kvx::editor::pages {
class SectionPages;
}

namespace kvx::import_extracts::widgets {

inline const QString ImportFilterIndexKey = QStringLiteral("iImpExt1");
inline const QString ChooseFileStatus = QStringLiteral("Выберите файл для импорта.");
inline const QString ImportingStatus = QStringLiteral("Идет импорт из XML-файла...");
inline const QString NotImportedStatus = QStringLiteral("Импорт не выполнен.");
inline const QString FileNotFoundMessage = QStringLiteral("Файл не был найден.");

// How the pages add, clear and select copies during an import.
CopyActions pageCopyActions(editor::pages::SectionPages& pages);

// `ImportCadastralExtract` on the pages (none: on the document alone, the start tab from
// the program window).
ImportResult ImportCadastralExtract(editor::pages::SectionPages* pages, platform::Prompts& prompts);

} // namespace kvx::import_extracts::widgets

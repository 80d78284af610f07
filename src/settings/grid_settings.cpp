/*
 * Saves a document's field sizes and column widths as lines of text and reads the widths back into
 * the definitions. Saving measures the grids through the editorLinks().gridWidth callback, so it
 * depends on the pages behind it; reading needs only the store and its schema version.
 */
#include "settings/grid_settings.h"

#include "definitions/definition_store.h"
#include "document/column_widths.h"
#include "document/document.h"
#include "frame/file_paths.h"
#include "frame/numbers.h"
#include "frame/stored_text.h"
#include "platform/files.h"
#include "platform/text_codec.h"
#include "settings/editor_links.h"
#include "settings/lists/list_files.h"

namespace kvx::settings {

// The product is formed in double, so large twip counts cannot overflow int. gridTwips must not be
// zero.
int columnWidthPercent(int columnTwips, int gridTwips)
{
    return int(frame::roundHalfToEven(double(columnTwips) * 100.0 / double(gridTwips)));
}

void СохранитьНастройки(document::Document& doc)
{
    const definitions::DefinitionStore& d = doc.definitions();
    const QStringList lines = document::gridSettingsLines(doc, editorLinks().gridWidth);
    const QString path = definitions::gridSettingsFilePath(d.SchemaVersionCode);
    platform::Files& fs = frame::SharedFileSystem();
    // Copied before the replacement, so the backup keeps the previous save.
    if (fs.fileExists(path))
        fs.copyFile(path, gridSettingsBackupPath(d.SchemaVersionCode), true);
    replaceFile(path, platform::TextCodec::encodeLines(lines));
}

void СохранитьНастройки()
{
    СохранитьНастройки(document::document());
}

void readGridColumnWidths(definitions::DefinitionStore& d)
{
    // Empty lines are passed over, as the size reader does.
    if (const std::optional<QStringList> lines =
            frame::ReadStoredTextLines(definitions::gridSettingsFilePath(d.SchemaVersionCode)))
        document::applyColumnWidthLines(d, *lines, false);
}

} // namespace kvx::settings

#include "settings/grid_settings.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "frame/numbers.h"
#include "frame/file_paths.h"
#include "frame/stored_text.h"
#include "platform/files.h"
#include "platform/text_codec.h"
#include "settings/editor_links.h"
#include "settings/list_files.h"

namespace kvx::settings {

int columnWidthPercent(int columnTwips, int gridTwips)
{
    return int(frame::roundHalfToEven(double(columnTwips) * 100.0 / double(gridTwips)));
}

void СохранитьНастройки(document::Document& doc)
{
    const definitions::DefinitionStore& d = doc.definitions();
    const document::SectionCopyTables& copies = doc.sectionCopies();
    const int rows = d.fieldRowCount();

    QStringList lines;
    for (int i = 0; i < rows; ++i)
        if (d.FieldSizeCurrent.value(i) != d.FieldSizeDefault.value(i))
            lines.append(frame::StoredTextLine(
                {QStringLiteral("Размер"), d.FieldId[i], QString::number(d.FieldSizeCurrent[i])}));

    const auto& gridWidth = editorLinks().gridWidth;
    for (int i = 0; i < std::min(rows, doc.fieldRowCount()); ++i) {
        if (d.FieldKind[i] != u"Таблица")
            continue;
        const int s = d.НомерРаздела(d.SectionKey[i]);
        int code = i;
        for (int c = 1; s >= 0 && c <= std::max(1, copies.copyCount(s)); ++c) {
            if (copies.added(s, c)) {
                code = document::elementCode(c, i);
                break;
            }
        }
        const document::FlexGrid* grid = doc.Элемент(code).grid();
        const std::optional<int> width = grid && gridWidth ? gridWidth(code) : std::nullopt;
        if (!width || *width <= 0)
            continue;
        const int first = d.НомерНачальныйТаблицы(d.FieldId[i]);
        if (first < 0)
            continue;
        for (int k = first; k < d.columnRowCount() && d.TableId[k] == d.FieldId[i]; ++k) {
            const int builtIn = d.ColumnWidthDefault.value(k, -1);
            const int columnTwips = grid->colWidth(k - first + 1);
            if (builtIn == -1 || columnTwips < 0)
                continue;
            const int w = columnWidthPercent(columnTwips, *width);
            if (w < 100 && std::abs(w - builtIn) > 3)
                lines.append(frame::StoredTextLine({d.SectionKey[i], d.FieldId[i], d.ColumnId[k], QString::number(w)}));
        }
    }

    const QString path = definitions::gridSettingsFilePath(d.SchemaVersionCode);
    platform::Files& fs = frame::SharedFileSystem();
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
    const std::optional<QStringList> lines =
        frame::ReadStoredTextLines(definitions::gridSettingsFilePath(d.SchemaVersionCode));
    if (!lines)
        return;
    for (const QString& line : *lines) {
        const QStringList f = frame::SplitQuotedStrings(line);
        if (f.size() < 4 || f[0] == u"Размер")
            continue;
        const int first = d.НомерНачальныйТаблицы(f[1]);
        if (first < 0)
            continue;
        for (int k = first; k < d.columnRowCount() && d.TableId[k] == f[1]; ++k) {
            if (d.ColumnId[k] != f[2])
                continue;
            const std::optional<double> w = frame::readLeadingNumber(f[3]);
            // A width that is no number, negative or beyond the grid would hide the column, take
            // it out of the grid or push the others out of sight.
            if (d.ColumnWidthPercent[k] != -1 && w && *w >= 0 && *w <= 100)
                d.ColumnWidthPercent[k] = int(frame::roundHalfToEven(*w));
            break;
        }
    }
}

} // namespace kvx::settings

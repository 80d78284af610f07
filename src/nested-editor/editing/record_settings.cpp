/*
 * Writes the grid-size file and carries the values of one section between the controls and the
 * settings store. A save of sizes merges the window's own lines with those old lines that belong
 * to other record kinds, then replaces the file. The sheet functions take a section key and a
 * range of ids and leave the walk over the fields to frame, supplying callbacks that read or set
 * one field. Tables take a side path on saving: their text gathers in SavedSheetTables.
 */
#include "nested-editor/editing/record_files.h"

#include "document/column_widths.h"
#include "document/document.h"
#include "document/grid_emptiness.h"
#include "frame/file_paths.h"
#include "frame/list_files.h"
#include "frame/settings_fields.h"
#include "frame/stored_text.h"
#include "nested-editor/nested_record.h"
#include "platform/files.h"
#include "platform/text_codec.h"

#include <cmath>

namespace kvx::nested_editor::editing {

namespace {

bool isSizeLine(const QStringList& fields)
{
    return !fields.isEmpty() && fields[0] == u"Размер";
}

// Whether an old line of the grid-size file is the window's to write: a size line of one of
// its fields, or a width line of one of its tables.
bool heldByWindow(const NestedRecord& record, const QStringList& f)
{
    // A size line carries the field id second; a width line carries the record key first and the
    // table id second, so the two are matched differently.
    if (isSizeLine(f))
        return f.size() >= 2 && record.НомерЗакладки(f[1]) >= 0;
    if (f.size() < 2)
        return false;
    for (int i = 0; i < int(record.sIM().size()); ++i)
        if (record.sEM()[i] == u"Таблица" && record.sIM()[i] == f[1]
            && record.sRM()[i].compare(f[0], Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

frame::FieldTableRows fieldRows(const NestedRecord& record)
{
    return {record.sRM(), record.sIM(), [&record](const QString& id) { return record.НомерЗакладки(id); }};
}

// "-1" names the end of the field table.
QString lastIdOf(const QString& toId)
{
    return toId == u"-1" ? QString() : toId;
}

void appendSheetTable(const QString& id, const document::FlexGrid& grid)
{
    QString& out = SavedSheetTables();
    out += QStringLiteral("\r\n|") + id + QStringLiteral("\r\n");
    for (int r = 1; r < grid.rows(); ++r) {
        if (r > 1)
            out += u'*';
        for (int c = 1; c < grid.cols(); ++c)
            out += QStringLiteral("//") + grid.textMatrix(r, c);
    }
}

} // namespace

void СохранитьНастройки(NestedRecord& record)
{
    const document::GridWidths& widths = record.gridWidths();
    const QStringList own = document::gridSettingsLines(
        record.document(), [&widths](int code) -> std::optional<int> { return int(std::lround(widths.width(code))); });

    // Other record kinds keep their lines: the file is shared by every kind.
    const QString path = nestedGridSizeFilePath();
    QStringList sizes, widthLines, keptSizes, keptWidths;
    for (const QString& line : own)
        (isSizeLine(frame::SplitQuotedStrings(line)) ? sizes : widthLines).append(line);
    if (const std::optional<QStringList> old = frame::ReadStoredTextLines(path)) {
        for (const QString& line : *old) {
            const QStringList f = frame::SplitQuotedStrings(line);
            // An old line the window holds is dropped here because its fresh values are already in
            // own; keeping it would leave two lines for one field.
            if (!heldByWindow(record, f))
                (isSizeLine(f) ? keptSizes : keptWidths).append(line);
        }
    }
    platform::Files& fs = frame::SharedFileSystem();
    // The backup is taken before replaceFile, while the old text still exists; a first save has
    // nothing to copy.
    if (fs.fileExists(path))
        fs.copyFile(path, gridSizeBackupPath(), true);
    // Size lines go before width lines, and within each group the window's own lines precede the
    // kept ones.
    frame::replaceFile(path, platform::TextCodec::encodeLines(sizes + keptSizes + widthLines + keptWidths));
}

QString& SavedSheetTables()
{
    // The text lives as long as the program and each saved table is added to its end, so saving a
    // sheet twice leaves its tables in it twice.
    static QString text;
    return text;
}

void СохранитьЛист(NestedRecord& record, const QString& key, const QString& fromId, const QString& toId)
{
    const int s = int(record.kindKeys().indexOf(key));
    const document::SectionCopyTables& copies = record.document().sectionCopies();
    bool shown = false;
    // An unknown key gives s = -1, which is tested before the copy tables are asked; one tab with
    // an added copy is enough.
    for (const RecordTab& tab : record.tabs())
        shown = shown || (s >= 0 && tab.tag == key && copies.added(s, tab.copy()));
    if (!shown)
        return;
    frame::SaveFieldsToSettings(
        fieldRows(record), key, fromId, lastIdOf(toId), [&record](int row) -> std::optional<QString> {
            const document::ElementHandle h = record.Элемент(record.НомерЗакладки(record.sIM()[row]));
            if (record.sEM()[row] != u"Таблица")
                return h.text();
            if (const document::FlexGrid* grid = h.grid(); grid && !document::IsGridEmpty(*grid, 0))
                appendSheetTable(record.sIM()[row], *grid);
            // A table hands no value back to the settings walk; its text has already been appended
            // above if the grid held any.
            return std::nullopt;
        });
}

void ЗагрузитьЛист(NestedRecord& record, const QString& key, const QString& fromId, const QString& toId)
{
    QList<int> tabCopies;
    // The copies come from the open tabs, so one loaded value can reach several copies: tabs for
    // copies 1 and 3 give the list 1, 3.
    for (const RecordTab& tab : record.tabs())
        if (tab.tag == key)
            tabCopies.append(tab.copy());
    frame::FillFieldsFromSettings(
        fieldRows(record), tabCopies, key, fromId, lastIdOf(toId),
        [&record](int code, const QString& value) { document::setValueFromText(record.Элемент(code), value); });
}

} // namespace kvx::nested_editor::editing

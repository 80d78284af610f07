/*
 * Carries remembered values between the grids of a document, the list editors of the table columns
 * and the list file of the schema version. Saving goes through the column rows, writes each
 * editor's items and then the grid values not yet among them, which it also adds to the editor.
 * Opening fills the classifier columns first, then purges the file, cuts its lines into fields and
 * hands them on as list items. An editor is addressed by its column row, but the file stores
 * section, table and column ids, so the ids are resolved against the definitions at each opening.
 */
#include "settings/column_pick_lists.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/pick_lists.h"
#include "frame/file_paths.h"
#include "frame/text_normalisation.h"
#include "platform/files.h"
#include "platform/text_codec.h"
#include "settings/classifier_combo.h"
#include "settings/editor_links.h"
#include "settings/lists/list_files.h"

#include <QSet>

namespace kvx::settings {
namespace {

// The row of a column within the column table, from its table and column ids; -1 when the
// table has no such column.
int columnRowOf(const definitions::DefinitionStore& d, const QString& tableId, const QString& columnId)
{
    const int first = d.НомерНачальныйТаблицы(tableId);
    const int number = d.НомерГрафы(tableId, columnId);
    // Without the column, first + 0 - 1 would name the last column of the table before.
    if (first < 0 || number < 1)
        return -1;
    // Column numbers count from 1: in a table whose first column row is 40, column number 3 is row
    // 42.
    return first + number - 1;
}

// A grid row as one value: the trimmed cells from column 1 on, joined by " | "; empty when
// the row holds no text.
QString rowValue(const document::FlexGrid& grid, int row)
{
    // Empty cells stay in the list as empty pieces, so that later cells keep their positions: "A",
    // "", "C" become "A |  | C".
    QStringList cells;
    for (int col = 1; col < grid.cols(); ++col)
        cells.append(frame::trimSpaces(grid.textMatrix(row, col)));
    // A row of empty cells still yields separators (three cells give " |  | "), so testing the
    // joined text for emptiness would not do; one character other than a blank or a bar makes the
    // row count.
    QString value = cells.join(QStringLiteral(" | "));
    for (QChar ch : std::as_const(value))
        if (ch != u' ' && ch != u'|')
            return value;
    return {};
}

} // namespace

void ЗаполнитьСпискиТаблицПоУмолчанию() {}

int НайтиИдентификаторСправочника(const definitions::DefinitionStore& d, const QString& columnId)
{
    // The table is not compared, so a column with the same id in another table satisfies the
    // search too.
    for (int k = 0; k < d.columnRowCount(); ++k)
        if (!d.ColumnListName[k].isEmpty() && d.ColumnId[k].compare(columnId, Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

int НайтиИдентификаторСправочника(const QString& columnId)
{
    return НайтиИдентификаторСправочника(definitions::definitions(), columnId);
}

void СохранитьСпискиТаблиц(document::Document& doc, ColumnListEditors* lists)
{
    const definitions::DefinitionStore& d = doc.definitions();
    const document::SectionCopyTables& copies = doc.sectionCopies();
    const int code = d.SchemaVersionCode;

    QSet<int> rowTables{d.НомерЗакладки(QStringLiteral("ИДГеоОснова")),
                        d.НомерЗакладки(QStringLiteral("ИДСредстваИзмерений"))};
    if (code == 6 || code == 63)
        rowTables.insert(d.НомерЗакладки(QStringLiteral("ИДСистемыКоординат")));
    // A table id these definitions lack was entered as -1; the set keeps real table rows only.
    rowTables.remove(-1);

    QStringList lines;
    for (int j = 0; j < d.columnRowCount(); ++j) {
        // Columns with a classifier source are skipped: their items come from the classifier at
        // opening, not from this file.
        if (!isListColumn(d.ColumnKindCode[j]) || !d.ColumnListName[j].isEmpty())
            continue;
        const QStringList key{d.ColumnSectionKey[j], d.TableId[j], d.ColumnId[j]};
        const bool editor = lists && lists->exists(j);
        // The values gathered here also stand for a missing editor, so that nothing found in
        // the grids is lost for want of one.
        QStringList known = editor ? lists->items(j) : QStringList();
        // The editor's items are written as they stand, repeats included; only grid values are
        // checked against the known ones.
        for (const QString& item : std::as_const(known))
            lines.append(listFileLine(key, item));

        const int table = d.НомерЗакладки(d.TableId[j]);
        const int s = d.НомерРаздела(d.ColumnSectionKey[j]);
        if (table < 0 || s < 0)
            continue;
        const int first = d.TableFirstColumnRow.value(table, -1);
        if (first < 0 || j < first)
            continue;
        // Just the first column of such a table stores whole rows; its other list columns store
        // single cells.
        const bool wholeRows = rowTables.contains(table) && j == first;
        for (int c = 1; c <= copies.copyCount(s); ++c) {
            // A number up to the copy count need not belong to an added copy, so each one is
            // tested.
            if (!copies.added(s, c))
                continue;
            const document::FlexGrid* grid = doc.Элемент(document::elementCode(c, table)).grid();
            if (!grid)
                continue;
            for (int r = 1; r < grid->rows(); ++r) {
                // Grid column 1 belongs to the table's first column row: with first at 40, column
                // row 42 reads grid column 3. Row 0 and column 0 are not read.
                const QString value =
                    wholeRows ? rowValue(*grid, r) : frame::trimSpaces(grid->textMatrix(r, j - first + 1));
                // The comparison is exact, so two spellings that differ in case are two values.
                if (value.isEmpty() || known.contains(value))
                    continue;
                // Recorded here as well as in the editor, because this list is a separate copy and
                // is the sole guard against repeats when there is no editor.
                known.append(value);
                if (editor)
                    lists->addItem(j, value);
                lines.append(listFileLine(key, value));
            }
        }
    }
    // The lines are the whole new content. The old file is not merged in, so a value found neither
    // in an editor nor in a grid is not carried over.
    writeListFile(columnListFilePath(code), columnListBackupPath(code), lines);
}

void СохранитьСпискиТаблиц()
{
    СохранитьСпискиТаблиц(document::document(), editorLinks().columnLists);
}

void ОткрытьСпискиТаблиц(const definitions::DefinitionStore& d, ColumnListEditors* lists)
{
    // The classifier columns first, whatever the file holds.
    for (int j = 0; j < d.columnRowCount(); ++j) {
        if (d.ColumnListName[j].isEmpty() || d.НомерЗакладки(d.TableId[j]) < 0)
            continue;
        const int t = columnRowOf(d, d.TableId[j], d.ColumnId[j]);
        if (t >= 0 && lists && lists->exists(t) && НайтиИдентификаторСправочника(d, d.ColumnId[j]) >= 0)
            lists->setItems(t, classifierComboEntries(d, d.ColumnListName[j], QString()));
    }

    const QString path = columnListFilePath(d.SchemaVersionCode);
    if (!frame::SharedFileSystem().fileExists(path)) {
        ЗаполнитьСпискиТаблицПоУмолчанию();
        return;
    }
    // The purge has to come before the reading, so that the lines used below are those of the
    // purged file.
    заполнитьList(path);
    const ListFileContent file = readListFile(path);
    if (file.state == ListFileContent::State::BadHeader) {
        // The classifier columns filled above keep their items; nothing is taken from the file.
        showStatusText(BadListFileMessage);
        return;
    }
    // Without editors the purge and the header message still happen; only the filling is left out.
    if (!lists)
        return;
    QList<document::ColumnListItem> items;
    // Each field is cut from what the one before it left in `rest`, and a failed cut makes all
    // later ones empty, so a line short of a field is skipped.
    for (const QString& line : file.lines) {
        QStringView rest(line);
        const std::optional<QString> section = takeLeadingField(rest);
        const std::optional<QString> table = section ? takeLeadingField(rest) : std::nullopt;
        const std::optional<QString> column = table ? takeLeadingField(rest) : std::nullopt;
        const std::optional<QString> value = column ? lastField(rest) : std::nullopt;
        // The section must be present but does not take part in finding the column. A column these
        // definitions lack is passed on with row -1.
        if (value)
            items.append({columnRowOf(d, *table, *column), *value});
    }
    document::addPickListItems(*lists, items);
}

void ОткрытьСпискиТаблиц()
{
    ОткрытьСпискиТаблиц(definitions::definitions(), editorLinks().columnLists);
}

void заполнитьList(const QString& fileName, bool)
{
    platform::Files& fs = frame::SharedFileSystem();
    if (!fs.fileExists(fileName))
        return;
    const std::optional<QByteArray> bytes = fs.readBytes(fileName);
    if (!bytes) {
        showStatusText(QStringLiteral("Невозможно открыть файл \"") + fileName + QStringLiteral("\" для чтения."));
        return;
    }
    // Splitting keeps empty parts, so even an empty file gives one piece and first() is valid. A
    // lone "\n" does not end a line here.
    const QStringList pieces = platform::TextCodec::decode(*bytes).split(QStringLiteral("\r\n"));
    QString kept = pieces.first();
    bool removed = false;
    // Separators are put back only before kept pieces: with a marked third line, "H", "A", marked,
    // "B" become "H", "A", "B" with no blank line left between.
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        if (pieces[i].contains(QStringLiteral("ФЛИмяФайла"))) {
            removed = true;
            continue;
        }
        kept += QStringLiteral("\r\n") + pieces[i];
    }
    // With nothing to remove the file is not written at all.
    if (!removed)
        return;
    if (!replaceFile(fileName, platform::TextCodec::encode(kept), true))
        showStatusText(QStringLiteral("Невозможно открыть файл \"") + fileName + QStringLiteral("\" для записи."));
}

} // namespace kvx::settings

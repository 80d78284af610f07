/*
 * Turns the XML of an opened record into the cells of a table field. FillTableField finds the
 * field's run of entries in the record's column table, then goes column by column: elementsAtPath
 * selects the row elements, and the k-th of them writes the cell in grid row k. Columns therefore
 * agree on a row only while they walk the same elements, which is what the choice of row path
 * decides. Display texts missing from the XML come last, because they are computed from nested XML
 * that the column loop has just written.
 */
#include "nested-editor/records/record_tables_fill.h"

#include "document/flex_grid.h"
#include "frame/numbers.h"
#include "frame/xml_node_path.h"
#include "nested-editor/editing/cell_rules.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/records/display_text.h"
#include "nested-editor/records/record_load.h"
#include "platform/xml.h"
#include "project/record_text.h"
#include "xmldoc/xml_nodes.h"

namespace kvx::nested_editor::records {

using platform::XmlNode;

namespace {

// At the start of a column's list it marks a cell that keeps a nested record's XML; at the start
// of an id, with editor 20, the cell that shows the display text.
const QString NotXml = QStringLiteral("NotXML_");

// A code column shows its classifier text; file choices, nested records and plain columns the
// value as stored.
QString columnValue(const NestedRecord& record, const QString& list, const QString& value)
{
    if (list.isEmpty() || list.contains(QLatin1String("dVibrat")) || list.contains(NotXml))
        return value;
    return editing::FindInClassifierText(record, value, list);
}

QString parentPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

// A grid row k exists: the grid grows one row at a time.
bool reachRow(document::FlexGrid& grid, int k)
{
    // Row 0 is not a data row, so rows() - 1 is the last usable one. A grid that refuses to grow
    // ends the filling of the current column.
    while (grid.rows() - 1 < k)
        if (!grid.setRows(grid.rows() + 1))
            return false;
    return true;
}

// The child of a nested root that holds its display text ("XMLText", "XMLTextAddr").
QString storedDisplayText(const XmlNode& nested, const QString& childName, bool& found)
{
    const XmlNode child = frame::XmlNodePathEx(nested, nested.name() + u'/' + childName, 0);
    // Reported apart from the text, so that a display text stored empty still replaces what the
    // cell held, while an absent one leaves it alone.
    found = !child.isNull();
    return found ? child.text() : QString();
}

} // namespace

QList<XmlNode> elementsAtPath(const XmlNode& root, const QString& path)
{
    // An empty step names no element.
    const qsizetype slash = path.indexOf(u'/');
    if (root.isNull() || !root.hasName(QStringView(path).first(slash < 0 ? path.size() : slash))
        || path.contains(QLatin1String("//")) || path.endsWith(u'/'))
        return {};
    // The root has already matched the first step, so the search goes on below it: for "A/B/C" the
    // root must be "A" and "B/C" is looked up under it. A path of one step selects the root
    // itself.
    return slash < 0 ? QList<XmlNode>{root} : root.elementsAtPath(QStringView(path).sliced(slash + 1));
}

void FillTableField(NestedRecord& record, int fieldRow, const XmlNode& tableNode, const XmlNode& root)
{
    if (tableNode.isNull() || !tableNode.hasChildNodes())
        return;
    const QString tableId = record.sIM().value(fieldRow);
    const int first = record.НомерНачальныйТаблицы(tableId);
    if (first < 0)
        return; // a table the column table does not hold: nothing to fill it by
    document::FlexGrid* grid = record.Элемент(fieldRow, 0).grid();
    if (!grid)
        return;
    const QStringList& ids = record.sItM();
    const QStringList& lists = record.idCSTM();
    const int columns = grid->cols() - 1;
    // Grid columns count from 1 and the column table from 0: with first 12, grid column 3 is entry
    // 14. ownColumn must accept a column before its entry is read, since the grid may be wider
    // than the table's run of entries.
    const auto columnRecord = [&](int j) { return first + j - 1; };
    const auto ownColumn = [&](int j) {
        const int c = columnRecord(j);
        return c < ids.size() && record.sRtM()[c] == tableId;
    };
    const QString lastList = ownColumn(columns) ? lists[columnRecord(columns)] : QString();
    const bool addressTable = lastList.contains(QLatin1String("XMLTextAddr"));

    // A column bound to the XML beside the nested-record pair: the pair then walks the same
    // row elements, so a row without its nested record keeps its place.
    bool plainColumns = false;
    for (int j = 1; j <= columns && ownColumn(j); ++j) {
        const QString& id = ids[columnRecord(j)];
        if (!id.isEmpty() && !id.startsWith(NotXml) && !lists[columnRecord(j)].startsWith(NotXml))
            plainColumns = true;
    }

    int nestedColumn = -1;
    for (int j = 1; j <= columns && ownColumn(j); ++j) {
        const int c = columnRecord(j);
        const QString path = fieldLookupPath(ids[c]);
        if (path.isEmpty())
            continue;
        if (path.startsWith(NotXml) && frame::LeadingNumber(record.ICmm()[c]) == 20) {
            nestedColumn = j;
            continue;
        }
        const QString& list = lists[c];
        const bool xmlColumn = list.startsWith(NotXml);
        // Decides what counts as a row. For a path "A/B/C" each C is a row when the table consists
        // of nested records; otherwise each B is one, and a B without its C still takes up a grid
        // row.
        const bool nestedRows = xmlColumn && !addressTable && !plainColumns;
        const QList<XmlNode> rows = elementsAtPath(root, nestedRows ? path : parentPath(path));
        const qsizetype at = path.lastIndexOf(u'/');
        const bool attribute = path.indexOf(u'@') >= 0;
        // Skips the slash and the "@": in "Level/@Number" the slash is at 5 and the name starts at
        // 7.
        const QString attributeName = path.mid(at + 2);
        const bool date = frame::LeadingNumber(record.ICmm()[c]) == 30 || ids[c] == u"Clients/Organization/RegDate";
        int k = 0;
        for (const XmlNode& row : rows) {
            // Counted before the value is looked for, so a row element without this value leaves
            // its cell as it was and the next one does not move up.
            ++k;
            if (!reachRow(*grid, k))
                break;
            if (attribute) {
                if (const std::optional<QString> v = row.attribute(attributeName))
                    grid->setTextMatrix(k, j, columnValue(record, list, *v));
                continue;
            }
            const XmlNode e = xmldoc::FindElementByPath(row, path, 0);
            if (xmlColumn) {
                if (!e.isNull())
                    grid->setTextMatrix(k, j, project::storedElementText(e));
                if (e.isNull())
                    continue;
                bool found = false;
                if (addressTable) {
                    const QString shown = storedDisplayText(e, QStringLiteral("XMLTextAddr"), found);
                    // In an address table the shown text lies two columns left of the XML, in the
                    // other tables one. The bound on j keeps the write out of column 0.
                    if (found && j > 2)
                        grid->setTextMatrix(k, j - 2, shown);
                } else if (lastList.contains(QLatin1String("XMLText"))
                           && !lastList.contains(QLatin1String("XMLTextNode"))) {
                    const QString shown = storedDisplayText(e, QStringLiteral("XMLText"), found);
                    if (found && j > 1)
                        grid->setTextMatrix(k, j - 1, shown);
                }
            } else if (!e.isNull()) {
                grid->setTextMatrix(k, j, date ? shownDate(e.text()) : columnValue(record, list, e.text()));
            }
        }
    }

    // The display texts the record did not store are made from the nested records' XML.
    if (!lastList.isEmpty() && nestedColumn > -1 && lastList.startsWith(NotXml)) {
        // Has to follow the column loop, as it reads the XML written to the last column. Cells
        // that already got a stored text are left alone.
        for (int r = 1; r < grid->rows(); ++r)
            if (grid->textMatrix(r, nestedColumn).isEmpty())
                grid->setTextMatrix(r, nestedColumn, XmlToDisplayText(grid->textMatrix(r, columns)));
    }
}

} // namespace kvx::nested_editor::records

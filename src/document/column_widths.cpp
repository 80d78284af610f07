/*
 * Converts column widths between whole percentages in the definitions and twips in the grids, in
 * both directions. ColumnWidthPercent in the definition store is the shared state: it belongs to a
 * table, not to one copy, so a share measured in one copy's grid also applies to other copies when
 * they are next laid out from the percentages. GridWidths supplies the grid width that a measured
 * column is divided by. setColumnWidths pushes percentages into one grid, InheritColumnWidths and
 * ApplyColumnWidths can measure grids and write the shares back, and the settings lines carry the
 * same percentages as text.
 */
#include "document/column_widths.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "frame/numbers.h"
#include "frame/stored_text.h"

#include <algorithm>
#include <cstdlib>

namespace kvx::document {

namespace {

// Rounds the percentages of columnPercent too, not just twips. A half goes to the even neighbour:
// 1002.5 gives 1002, 1003.5 gives 1004.
int wholeTwips(double twips)
{
    return int(frame::roundHalfToEven(twips));
}

// The column records of the table field at `row`: first record and the table id.
int firstColumnRecord(const definitions::DefinitionStore& defs, int row)
{
    // A row outside the list gives -1; callers take a negative result as a table without column
    // records.
    return defs.TableFirstColumnRow.value(row, -1);
}

} // namespace

int columnWidth(double percent, double gridWidth)
{
    return wholeTwips(percent * gridWidth / 100);
}

int rowNumberColumnWidth(double gridWidth)
{
    return wholeTwips(gridWidth / 10);
}

// The inverse of columnWidth up to rounding: 25 percent of 4010 is 1002.5, set as 1002, and 1002
// of 4010 is 24.99, read back as 25. A grid without a positive width gives 0 instead of a division
// by zero.
int columnPercent(double width, double gridWidth)
{
    return gridWidth > 0 ? wholeTwips(100 * width / gridWidth) : 0;
}

std::optional<double> GridWidths::laidOut(int code) const
{
    const auto it = widths_.constFind(code);
    // Unlike width(), there is no fallback to the build width, so a caller can tell a recorded
    // width from an assumed one.
    if (it == widths_.constEnd())
        return std::nullopt;
    return *it;
}

bool keepsColumnWidths(Document& doc)
{
    const int row = doc.definitions().НомерЗакладки(QStringLiteral("МПШиринаГраф"));
    if (row < 0)
        return true;
    const ElementHandle box = doc.Элемент(row, 0);
    return box.family() != ControlFamily::Ch || box.checked();
}

void setColumnWidths(Document& doc, int code, double gridWidth)
{
    FlexGrid* grid = doc.Элемент(code, 0).grid();
    const definitions::DefinitionStore& defs = doc.definitions();
    const int row = fieldRowOf(code);
    const int first = firstColumnRecord(defs, row);
    if (!grid || first < 0)
        return;
    const QString& tableId = defs.FieldId[row];
    int k = 0;
    // The walk relies on a table's records lying side by side: it stops at the first one with
    // another table id.
    for (int j = first; j < defs.columnRowCount() && defs.TableId[j] == tableId; ++j) {
        const int percent = defs.ColumnWidthPercent.value(j);
        // A record with -1 has no grid column and must not advance k: percentages 20, -1, 30 fill
        // grid columns 1 and 2.
        if (percent == -1)
            continue;
        grid->setColWidth(++k, columnWidth(percent, gridWidth));
    }
    grid->setColWidth(0, rowNumberColumnWidth(gridWidth));
}

void InheritColumnWidths(Document& doc, const GridWidths& widths, int section, int copy, double gridWidth,
                         EarlierCopies earlier)
{
    definitions::DefinitionStore& defs = doc.definitions();
    // The entry after the section's own marks where its rows end, so it must exist as well.
    if (section < 0 || section >= defs.sectionCount() || section + 1 >= int(defs.SectionFirstFieldRow.size()))
        return;
    const int lowest = earlier == EarlierCopies::All || copy == 2 ? 1 : 2;
    int lower = copy - 1;
    // Stops at lowest - 1 when no earlier copy is added, which the test of lower below reads as no
    // source. With CopyOneOnlyForCopyTwo, a new copy 4 tries copies 3 and 2 but not copy 1.
    while (lower >= lowest && !doc.sectionCopies().added(section, lower))
        --lower;
    const int end = std::min(defs.SectionFirstFieldRow[size_t(section + 1)], doc.fieldRowCount());
    for (int row = defs.SectionFirstFieldRow[size_t(section)]; row < end; ++row) {
        if (defs.FieldKind[row] != kinds::Table)
            continue;
        const int first = firstColumnRecord(defs, row);
        const int lowerCode = elementCode(lower, row);
        const FlexGrid* lowerGrid = lower >= lowest ? doc.Элемент(lowerCode, 0).grid() : nullptr;
        if (lowerGrid && first >= 0) {
            const double lowerWidth = widths.width(lowerCode);
            int k = 0;
            for (int j = first; j < defs.columnRowCount() && defs.TableId[j] == defs.FieldId[row]; ++j) {
                if (defs.ColumnWidthPercent[j] == -1)
                    continue;
                ++k;
                // A column the earlier grid lacks, or a grid without a positive width to divide
                // by, leaves the percentage as it was.
                if (k < lowerGrid->cols() && lowerWidth > 0)
                    defs.ColumnWidthPercent[j] = columnPercent(lowerGrid->colWidth(k), lowerWidth);
            }
        }
        // Must follow the loop above, so that the new grid uses the shares just written. Without
        // an earlier copy it still runs, on the percentages as they stand.
        setColumnWidths(doc, elementCode(copy, row), gridWidth);
    }
}

double FirstGridWidth(Document& doc, const GridWidths& widths, const QList<TabRef>& tabs,
                      const std::function<int(const QString&)>& sectionOf)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    // Fields form the outer loop, so field order decides which table wins; tab order only chooses
    // among the copies of that table's section.
    for (int row = 0; row < defs.fieldRowCount(); ++row) {
        if (defs.FieldKind[row] != kinds::Table)
            continue;
        for (const TabRef& tab : tabs) {
            if (tab.tag != defs.SectionKey[row])
                continue;
            const int digits = int(frame::DigitsValue(tab.caption));
            const int copy = digits == 0 ? 1 : digits;
            if (doc.sectionCopies().added(sectionOf(tab.tag), copy))
                return widths.width(elementCode(copy, row));
        }
    }
    return -1;
}

void ApplyColumnWidths(Document& doc, GridWidths& widths, double gridWidth, bool& reset, bool keepCurrent,
                       bool keepSetting, double previousGridWidth, const std::function<double()>& firstGridWidth)
{
    if (!keepSetting)
        reset = true;
    // These exits apply only without reset. Once reset is set, gridWidth and previousGridWidth
    // have no effect and each grid is laid out at its width in GridWidths.
    if (!reset) {
        if (gridWidth == 0)
            return;
        if (gridWidth == -1) {
            if (previousGridWidth <= 0)
                return;
            // Asked for only here, after the cheaper tests. A missing function or a result of 0 or
            // less means there is nothing to compare, and a ratio of 1 means the grid did not
            // change.
            const double now = firstGridWidth ? firstGridWidth() : -1;
            if (now <= 0 || now / previousGridWidth == 1)
                return;
        }
    }
    definitions::DefinitionStore& defs = doc.definitions();
    // Runs before the grids are visited, because the reset branch below reads these percentages.
    if (reset && !keepCurrent)
        for (int j = 0; j < defs.columnRowCount() && j < defs.ColumnWidthDefault.size(); ++j)
            defs.ColumnWidthPercent[j] = defs.ColumnWidthDefault[j];
    doc.forEachGrid([&](int code, FlexGrid& grid) {
        // A given width is only recorded; the columns and percentages stay untouched in this call.
        if (gridWidth != -1 && !reset) {
            widths.setWidth(code, gridWidth);
            return;
        }
        const int row = fieldRowOf(code);
        const int first = defs.НомерНачальныйТаблицы(defs.FieldId.value(row));
        if (first < 0)
            return;
        const double width = widths.width(code);
        for (int c = 1; c < grid.cols(); ++c) {
            const int j = first + c - 1;
            if (j >= defs.columnRowCount())
                break;
            const int percent = defs.ColumnWidthPercent[j];
            if (percent <= -1)
                continue;
            // The share is taken from the old width and applied to the new one: a column of 1000
            // in a grid of 5000 is 20 percent, and becomes 1200 at 6000.
            if (!reset && previousGridWidth > 0 && grid.colWidth(c) > 0) {
                const int p = columnPercent(grid.colWidth(c), previousGridWidth);
                // A very narrow column can round to 0 percent, such as 20 of 5000. It then keeps
                // its width and percentage, since storing 0 would lose the column for good.
                if (p > 0) {
                    defs.ColumnWidthPercent[j] = p;
                    grid.setColWidth(c, columnWidth(p, width));
                }
            } else if (reset) {
                grid.setColWidth(c, columnWidth(percent, width));
            }
        }
        grid.setColWidth(0, rowNumberColumnWidth(width));
    });
}

QStringList gridSettingsLines(Document& doc, const std::function<std::optional<int>(int code)>& gridWidth)
{
    const definitions::DefinitionStore& d = doc.definitions();
    const SectionCopyTables& copies = doc.sectionCopies();
    const int rows = d.fieldRowCount();

    QStringList lines;
    for (int i = 0; i < rows; ++i)
        if (d.FieldSizeCurrent.value(i) != d.FieldSizeDefault.value(i))
            lines.append(frame::StoredTextLine(
                {QStringLiteral("Размер"), d.FieldId[i], QString::number(d.FieldSizeCurrent[i])}));

    for (int i = 0; i < std::min(rows, doc.fieldRowCount()); ++i) {
        if (d.FieldKind[i] != u"Таблица")
            continue;
        const int s = d.НомерРаздела(d.SectionKey[i]);
        int code = i;
        // Starts at copy 1 even when the count is 0. If nothing is added, or the section is
        // unknown, code keeps the plain field row, which stands for copy 1.
        for (int c = 1; s >= 0 && c <= std::max(1, copies.copyCount(s)); ++c) {
            if (copies.added(s, c)) {
                code = elementCode(c, i);
                break;
            }
        }
        const FlexGrid* grid = doc.Элемент(code).grid();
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
            const int w = columnPercent(columnTwips, *width);
            // The tolerance is exclusive: with a built-in width of 20, a measured 23 is not
            // written but 24 is.
            if (w < 100 && std::abs(w - builtIn) > 3)
                lines.append(frame::StoredTextLine({d.SectionKey[i], d.FieldId[i], d.ColumnId[k], QString::number(w)}));
        }
    }
    return lines;
}

// Changes only the percentages in the store. Grids already on screen show them after a later call
// that lays out columns from the percentages.
void applyColumnWidthLines(definitions::DefinitionStore& d, const QStringList& lines, bool matchSectionKey)
{
    for (const QString& line : lines) {
        const QStringList f = frame::SplitQuotedStrings(line);
        if (f.size() < 4 || f[0] == u"Размер")
            continue;
        const int first = d.НомерНачальныйТаблицы(f[1]);
        if (first < 0)
            continue;
        for (int k = first; k < d.columnRowCount() && d.TableId[k] == f[1]; ++k) {
            if (d.ColumnId[k] != f[2])
                continue;
            // The section key comes from the table's own field row. On a mismatch the whole line
            // is dropped, as its column id has already been found.
            if (matchSectionKey) {
                const int table = d.НомерЗакладки(f[1]);
                if (table < 0 || d.SectionKey[table].compare(f[0], Qt::CaseInsensitive) != 0)
                    break;
            }
            // The range is tested before rounding, so 100.4 is refused, while 32.5 is stored as 32
            // and 33.5 as 34.
            const std::optional<double> w = frame::readLeadingNumber(f[3]);
            // A width that is no number, negative or beyond the grid would hide the column, take
            // it out of the grid or push the others out of sight.
            if (d.ColumnWidthPercent[k] != -1 && w && *w >= 0 && *w <= 100)
                d.ColumnWidthPercent[k] = int(frame::roundHalfToEven(*w));
            break;
        }
    }
}

} // namespace kvx::document

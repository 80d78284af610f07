/*
 * Reorders contours by the number in their first point's designation, either in a plain point list
 * or in a point table. The table path checks the grid, asks the user, merges runs of empty rows,
 * reads the rows into the lists of the drawing data, sorts those and writes the grid anew; the
 * list path enters at the sort itself. Both share one routine that settles the whole order before
 * it moves a point, so points and starts change together. Contours without a designation carry
 * made-up names only between reading and writing.
 */
#include "drawing/contour_sorting.h"

#include "definitions/definition_store.h"
#include "document/busy_flag.h"
#include "document/grid_emptiness.h"
#include "document/grid_utilities.h"
#include "drawing/point_grid_writer.h"
#include "frame/numbers.h"
#include "frame/text_normalisation.h"
#include "platform/prompts.h"

#include <algorithm>
#include <vector>

namespace kvx::drawing {

using document::FlexGrid;

namespace {

// The separators are cut one after the other, so "12/1" and "12\1" both leave "12". A designation
// that begins with a separator leaves nothing, which callers take as no key.
QString sortKey(QString d)
{
    if (d.isEmpty() || d == u"-")
        return {};
    if (const qsizetype slash = d.indexOf(u'/'); slash >= 0)
        d.truncate(slash);
    if (const qsizetype backslash = d.indexOf(u'\\'); backslash >= 0)
        d.truncate(backslash);
    const QString rest = frame::FilterNumberChars(d, 1);
    return rest.isEmpty() || rest == u"-" ? d : QString();
}

// The starts lie within the points, in order.
bool validStarts(const PointArray& points, const ContourStarts& starts)
{
    // Emptiness is tested first because front() and back() need an element. Equal neighbouring
    // starts pass; the earlier of the two then spans no points.
    return !starts.empty() && starts.front() >= 0 && std::is_sorted(starts.begin(), starts.end())
           && starts.back() < int(points.size());
}

// The contours' new order (position to old contour), nothing when it stays.
std::vector<int> sortedOrder(const PointArray& points, const ContourStarts& starts)
{
    const int count = int(starts.size());
    std::vector<bool> hasKey(static_cast<size_t>(count));
    std::vector<double> number(static_cast<size_t>(count));
    for (int c = 0; c < count; ++c) {
        const QString key = ContourSortKey(points, starts, c);
        hasKey[size_t(c)] = !key.isEmpty();
        number[size_t(c)] = frame::LeadingNumber(key);
    }
    std::vector<int> order(static_cast<size_t>(count));
    for (int c = 0; c < count; ++c)
        order[size_t(c)] = c;
    bool moved = false;
    for (int k = 0; k < count - 1; ++k) {
        const int here = order[size_t(k)];
        // A contour without a key is neither moved here nor chosen in the inner loop, so it stays
        // put while others swap across it: keys 7, none, 2 become 2, none, 7.
        if (!hasKey[size_t(here)])
            continue;
        double least = frame::roundHalfToEven(number[size_t(here)]);
        int m = -1;
        for (int j = k + 1; j < count; ++j) {
            const int other = order[size_t(j)];
            if (hasKey[size_t(other)] && number[size_t(other)] < least) {
                least = frame::roundHalfToEven(number[size_t(other)]);
                m = j;
            }
        }
        if (m != -1 && number[size_t(here)] != least) {
            std::swap(order[size_t(k)], order[size_t(m)]);
            moved = true;
        }
    }
    return moved ? order : std::vector<int>();
}

// Sorts the contours and moves the entries of `alongside` (one per point) with their points.
void sortContours(PointArray& points, ContourStarts& starts, std::vector<char>* alongside)
{
    if (starts.size() < 2 || points.empty() || !validStarts(points, starts))
        return;
    const std::vector<int> order = sortedOrder(points, starts);
    if (order.empty())
        return;
    // Reads the old starts, which therefore must stay unchanged until every contour has been
    // listed. The last contour runs to the end of the points.
    const auto end = [&](int c) { return c + 1 < int(starts.size()) ? starts[size_t(c) + 1] : int(points.size()); };
    // Which old point each new place takes; the points before the first contour stay.
    std::vector<int> from;
    from.reserve(points.size());
    for (int i = 0; i < starts.front(); ++i)
        from.push_back(i);
    // With 6 points, starts 0, 3, 5 and the order 2, 1, 0, the old indices are listed as 5, 3, 4,
    // 0, 1, 2 and the new starts become 0, 1, 3.
    ContourStarts newStarts;
    newStarts.reserve(starts.size());
    for (int c : order) {
        newStarts.push_back(int(from.size()));
        for (int i = starts[size_t(c)]; i < end(c); ++i)
            from.push_back(i);
    }
    PointArray sorted;
    sorted.reserve(points.size());
    // Moving is possible because each old index is listed exactly once, which follows from the
    // ordered starts; a repeated index would read a record already moved from.
    for (int i : from)
        sorted.push_back(std::move(points[size_t(i)]));
    points = std::move(sorted);
    if (alongside) {
        std::vector<char> moved;
        moved.reserve(from.size());
        for (int i : from)
            moved.push_back((*alongside)[size_t(i)]);
        *alongside = std::move(moved);
    }
    starts = std::move(newStarts);
}

// Some row the walk takes as a point: any row with text in a table with a contour column,
// a row with X or Y in the others.
bool holdsPoints(const FlexGrid& g, const PointGridColumns& m)
{
    for (int r = 1; r < g.rows(); ++r) {
        if (m.contour > 0 ? !document::IsGridRowEmpty(g, r)
                          : !g.textMatrix(r, m.x).isEmpty() || !g.textMatrix(r, m.y).isEmpty())
            return true;
    }
    return false;
}

// Without a contour column the check falls on column 0, scanned by hand from row 1 so that the
// heading row does not count.
bool columnFilled(const FlexGrid& g, int col)
{
    if (col > 0)
        return !document::IsGridColumnEmpty(g, col);
    for (int r = 1; r < g.rows(); ++r)
        if (!g.textMatrix(r, 0).isEmpty())
            return true;
    return false;
}

// Empty rows after an empty row go, as the table's kind counts them empty.
void mergeEmptyRows(FlexGrid& g, const PointGridColumns& m)
{
    const int firstFour = m.contour > 0 ? 1 : 0;
    // Going upwards keeps the rows still to be visited at their numbers after a removal. The walk
    // stops at row 2, so row 1 is never compared with the heading. If rows 4 to 6 are empty and
    // row 3 is filled, rows 6 and 5 go and row 4 stays as the separator.
    for (int r = g.rows() - 1; r >= 2; --r)
        if (document::IsGridRowRangeEmpty(g, r, firstFour) && document::IsGridRowRangeEmpty(g, r - 1, firstFour))
            g.removeItem(r);
}

// Place 0 gives "-99999" and place 2 gives "-99997": rising with the place, so unnamed contours
// keep their order among themselves, and negative, which the reading of rows after an empty row
// relies on.
QString temporaryName(int k)
{
    return QString::number(k - 99999);
}

// Reads the table into points and contour starts; `temporary` tells, per point, that its
// contour designation is a temporary name.
void readContours(const FlexGrid& g, const PointGridColumns& m, PointArray& points, ContourStarts& starts,
                  std::vector<char>& temporary)
{
    const bool contourColumn = m.contour > 0;
    points.clear();
    starts.clear();
    temporary.clear();
    QString title;
    bool titleTemporary = false;
    for (int r = 1; r < g.rows(); ++r) {
        if (document::IsGridRowEmpty(g, r))
            continue;
        const QString first = g.textMatrix(r, 1);
        const QString x = g.textMatrix(r, m.x);
        const QString y = g.textMatrix(r, m.y);
        const bool titleRow = !contourColumn && x.isEmpty() && y.isEmpty();
        const int next = int(points.size());
        if (starts.empty()) {
            starts.push_back(0);
        } else if (titleRow) {
            // A title always starts a contour; one that names no point yet is replaced.
            if (next > starts.back())
                starts.push_back(next);
        } else if (contourColumn) {
            // The comparison is with the contour's first point, not the previous row, since a
            // later row may have an empty cell and carry a temporary name. That first point
            // exists: in these tables a start is pushed only in a pass that also adds a point.
            const QString& current = points[size_t(starts.back())].ContourDesignation;
            const bool changed = !first.isEmpty() && first != current;
            // An empty row splits even equal designations: "3", an empty row, "3" gives two
            // contours. A row with an empty cell and no empty row before it stays in the current
            // contour.
            const bool afterEmptyRow =
                document::IsGridRowEmpty(g, r - 1) && (first.isEmpty() || frame::LeadingNumber(current) >= 0);
            if (changed || afterEmptyRow)
                starts.push_back(next);
        }
        // The title is held for the point rows below it. Its temporary name uses the index of the
        // contour just started, so this must come after the starts are updated.
        if (titleRow) {
            titleTemporary = first.isEmpty();
            title = titleTemporary ? temporaryName(int(starts.size()) - 1) : first;
            continue;
        }
        PointRecord p;
        p.Designation = g.textMatrix(r, m.name);
        // Only the texts of the coordinates are kept; the numeric X and Y stay 0, as sorting does
        // not use them.
        p.XText = x;
        p.YText = y;
        bool named = titleTemporary;
        if (contourColumn) {
            named = first.isEmpty();
            p.ContourDesignation = named ? temporaryName(int(starts.size()) - 1) : first;
        } else {
            p.ContourDesignation = title;
        }
        // A column number of 0 or less means the table has no such column, and the field stays
        // empty.
        const auto cell = [&](int col) { return col > 0 ? g.textMatrix(r, col) : QString(); };
        p.PrecisionText = cell(m.precision);
        p.Symbol = cell(m.symbol);
        p.SymbolColour = cell(m.symbolColour);
        p.LineStyle = cell(m.lineStyle);
        p.LineColour = cell(m.lineColour);
        p.ExtraText1 = cell(m.extra1);
        p.LabelItalic = !frame::trimSpaces(cell(m.italic)).isEmpty();
        p.LabelUnderline = !frame::trimSpaces(cell(m.underline)).isEmpty();
        p.KeepContourOrder = true;
        points.push_back(std::move(p));
        // One entry for each point, in step with the points, so both can be reordered by the same
        // index list.
        temporary.push_back(char(named));
    }
    // A title at the end names no point.
    while (starts.size() > 1 && starts.back() >= int(points.size()))
        starts.pop_back();
}

} // namespace

// A contour number outside the list and a start outside the points both give an empty key, so
// stale starts are harmless here.
QString ContourSortKey(const PointArray& points, const ContourStarts& starts, int k)
{
    if (k < 0 || k >= int(starts.size()))
        return {};
    const PointRecord* first = pointAt(points, starts[size_t(k)]);
    return first ? sortKey(first->ContourDesignation) : QString();
}

void SortContourList(PointArray& points, ContourStarts& starts)
{
    sortContours(points, starts, nullptr);
}

// The lists in `data` are replaced before the row limit is tested, so a false result does not mean
// that they are unchanged.
bool SortContours(document::Document& doc, FlexGrid& fg, const QString& s, DrawingData& data)
{
    const std::optional<PointGridColumns> m = PointTableGridColumns(s, doc.definitions().SchemaVersionCode);
    // The tests run before the question, so the user is not asked about a table with nothing to
    // sort; the missing layout is tested first because the others read it.
    if (!m || document::IsGridBlank(fg) || !columnFilled(fg, m->contour) || !holdsPoints(fg, *m))
        return false;
    if (platform::prompts().question(QStringLiteral("Сортировать контуры по обозначению?"),
                                     platform::MessageButtons::YesNo)
        != platform::Answer::Yes)
        return false;

    const document::BusyScope busy;
    PointArray& points = data.DrawingPointArray;
    ContourStarts& starts = data.ContourStartList;
    mergeEmptyRows(fg, *m);
    std::vector<char> temporary;
    readContours(fg, *m, points, starts, temporary);
    sortContours(points, starts, &temporary);
    // The temporary names served only as sort keys and must not reach the table. The flags were
    // moved along with the points, so index i still belongs to point i.
    for (size_t i = 0; i < points.size(); ++i)
        if (temporary[i])
            points[i].ContourDesignation.clear();

    // The table is emptied and written again: at most a row per point and an empty row and a
    // closing row per contour, which must fit before anything goes.
    if (!document::AllowGridRows(qint64(points.size()) + 2 * qint64(starts.size()) + FlexGrid::FixedRows))
        return false;
    // Cutting to two rows leaves row 1 with its old contents. Growing to three adds a new row
    // behind it, and removing row 1 leaves the heading and that new row for the writer.
    fg.setRows(2);
    fg.setRows(3);
    fg.removeItem(1);
    fg.setRow(1);
    WritePointsToGrid(fg, points, starts, *m, true, true, true);
    document::NumberGridRows(fg, doc);
    doc.setModified(true);
    return true;
}

} // namespace kvx::drawing

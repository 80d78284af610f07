/*
 * Reads the point and line tables of one section copy into the arrays of DrawingData and words the
 * notice about missing line styles. CollectDrawingData walks the table list with one Collector.
 * For a table with connection lines, points() has to run before lines(), because the line ends are
 * looked up in the row positions that points() leaves behind. Those positions and the designation
 * index belong to one table, while the contour named by a header row carries over to the next.
 * Contours and lines without a style are counted in CollectOutcome, from which lineStyleNotice
 * builds its text.
 */
#include "drawing/collect_drawing.h"

#include "definitions/definition_store.h"
#include "drawing/plane_geometry.h"
#include "frame/numbers.h"
#include "frame/text_normalisation.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace kvx::drawing {

using document::FlexGrid;

namespace {

// The numbers are grid columns. With `styles` set, the six columns after `y` are read by their
// offset from it, so changing `y` moves them too.
struct PointTable {
    const char16_t* id;
    int designation;
    int x;
    int y;
    bool styles; // style columns after Y, the contour designation in column 1
    const char16_t* lineTable;
};

constexpr PointTable PointTables[] = {
    {u"МСвКоор", 1, 2, 3, false, nullptr},     {u"МсвХарГраниц", 1, 2, 3, false, nullptr},
    {u"ПУТочки", 2, 3, 4, true, u"ПУЛинии"},   {u"ЧУТочки", 2, 3, 4, true, u"ЧУЛинии"},
    {u"ИДГеоОснова", 1, 4, 5, false, nullptr},
};
// An index into PointTables, that of "ЧУТочки"; it has to follow when the list is reordered.
constexpr int OnlyTableOfOlderVersions = 3;

const QString NoLine = QStringLiteral("нет");

// Strips plain spaces only and copies nothing: the result points into the caller's text, which
// must outlive it.
QStringView spaceTrimmed(QStringView text)
{
    while (!text.isEmpty() && text.front() == u' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

// A coordinate cell as a number; std::nullopt for an empty text, "-" and a text that does not
// begin with a number.
std::optional<double> coordinate(QStringView text)
{
    text = spaceTrimmed(text);
    if (text.isEmpty() || text == u"-")
        return std::nullopt;
    return frame::readDecimalCommaNumber(text);
}

const QString RowWord = QStringLiteral("СТРОКА");

// The end names a row: "СТРОКА" in any letter case. The search ignoring case is slow, and ends
// by contour and designation seldom hold an "с" at all.
bool namesRow(const QString& end)
{
    return (end.contains(u'с') || end.contains(u'С')) && end.contains(RowWord, Qt::CaseInsensitive);
}

struct Position {
    double x;
    double y;
};

class Collector {
public:
    Collector(DrawingData& data, CollectOutcome& outcome) : data_(data), outcome_(outcome) {}

    void points(const FlexGrid& g, const PointTable& t);
    void lines(const FlexGrid& points, const FlexGrid& lines, const PointTable& t);

private:
    std::optional<Position> lineEnd(const FlexGrid& points, const PointTable& t, const QString& end, bool byRow);

    DrawingData& data_;
    CollectOutcome& outcome_;
    QString contour_; // of header rows, carried from one table to the next
    // Per point table: the position of each point row (by grid row), none for other rows.
    std::vector<std::optional<Position>> rowPoints_;
    // Per point table: its rows by trimmed columns 1 and 2, the first row of each pair.
    QHash<std::pair<QString, QString>, int> rowsByDesignation_;
    // Set when lineEnd fills the index at the first end given by designation, so a line table
    // whose ends all name rows never pays for it.
    bool indexed_ = false;
};

// Works in two passes: the first appends the points and writes NoLine where a contour ends, the
// second counts the contours in which an empty style leaves a segment undrawn.
void Collector::points(const FlexGrid& g, const PointTable& t)
{
    PointArray& out = data_.DrawingPointArray;
    const QString table = QString::fromUtf16(t.id);
    // Points of earlier tables lie before this index, and the marks in `unstyled` are counted from
    // it.
    const size_t first = out.size();
    // Per point of this table: its "Тип линии" was empty and nothing else ends its line.
    std::vector<char> unstyled;
    // Clears the mark of a point whose line ends there anyway, since an empty style loses nothing
    // at it. The bounds test passes over points of earlier tables and tables without style
    // columns, which have no marks.
    const auto ended = [&](size_t i) {
        if (i >= first && i - first < unstyled.size())
            unstyled[i - first] = 0;
    };
    bool open = false;
    double firstX = 0;
    double firstY = 0;
    const int lastRow = g.rows() - 1;
    // Sized by grid rows, so that lineEnd can use a row number as the index; row 0 and rows
    // without coordinates stay empty.
    rowPoints_.assign(size_t(std::max(lastRow + 1, 0)), std::nullopt);
    // Every row may be a point: growing a large table's array record by record moves it
    // again and again.
    out.reserve(out.size() + size_t(std::max(lastRow, 0)));
    for (int r = 1; r <= lastRow; ++r) {
        const QString xs = g.textMatrix(r, t.x);
        const QString ys = g.textMatrix(r, t.y);
        if (!t.styles && frame::trimSpaces(xs).isEmpty() && frame::trimSpaces(ys).isEmpty()) {
            // An empty designation or "-" leaves contour_ at its last value.
            const QString d = frame::trimSpaces(g.textMatrix(r, t.designation));
            if (!d.isEmpty() && d != u"-")
                contour_ = frame::CleanCellText(d, true);
        }
        const std::optional<double> x = coordinate(xs);
        // Y is read only when X is a number, so testing `y` alone covers both.
        const std::optional<double> y = x ? coordinate(ys) : std::nullopt;
        if (!y) {
            if (r != 1) {
                // While this table has no point yet, the last record may come from an earlier
                // table.
                if (!out.empty()) {
                    out.back().LineStyle = NoLine;
                    ended(out.size() - 1);
                }
                open = false;
            }
            continue;
        }
        rowPoints_[size_t(r)] = Position{*x, *y};

        PointRecord p;
        p.SourceTable = table;
        p.SourceRow = r;
        p.Designation = g.textMatrix(r, t.designation);
        p.X = *x;
        p.Y = *y;
        if (t.styles) {
            p.Symbol = g.textMatrix(r, t.y + 1);
            p.SymbolColour = g.textMatrix(r, t.y + 2);
            p.LineStyle = g.textMatrix(r, t.y + 3);
            // The mark is kept apart from the record because NoLine typed into the cell is a
            // choice and is not counted, while an empty cell is.
            const bool noStyle = p.LineStyle.isEmpty();
            if (noStyle)
                p.LineStyle = NoLine;
            // Makes room for one mark per point, including the record appended further down.
            unstyled.resize(out.size() - first + 1, 0);
            unstyled.back() = noStyle;
            p.LineColour = g.textMatrix(r, t.y + 4);
            p.ContourDesignation = g.textMatrix(r, 1);
            p.LabelItalic = !frame::trimSpaces(g.textMatrix(r, t.y + 5)).isEmpty();
            p.LabelUnderline = !frame::trimSpaces(g.textMatrix(r, t.y + 6)).isEmpty();
        } else {
            p.Symbol = QStringLiteral("окружн.");
            p.SymbolColour = QStringLiteral("черный");
            p.LineStyle = QStringLiteral("сплошная");
            p.LineColour = QStringLiteral("черный");
            p.ContourDesignation = contour_;
        }
        out.push_back(std::move(p));
        outcome_.PointsFound = true;

        PointRecord& cur = out.back();
        // The first point only sets the position that closes the contour. Without the `continue`
        // it would be compared with itself and close the contour at once.
        if (!open) {
            open = true;
            firstX = cur.X;
            firstY = cur.Y;
            continue;
        }
        // An open contour means that this table has already given a point, so there are at least
        // two records here.
        PointRecord& prev = out[out.size() - 2];
        const bool sameContour = cur.ContourDesignation == prev.ContourDesignation;
        // For (0,0), (0,5), (5,5), (0,0) in one contour, the fourth point repeats the first: it
        // gets NoLine, and the next point row opens a new contour.
        if (r == lastRow || (cur.X == firstX && cur.Y == firstY) || !sameContour) {
            if (sameContour) {
                cur.LineStyle = NoLine;
                ended(out.size() - 1);
                open = false;
            } else {
                // The current point already belongs to the next contour, so the line ends at the
                // previous one, and the current position becomes the one to close on.
                prev.LineStyle = NoLine;
                ended(out.size() - 2);
                firstX = cur.X;
                firstY = cur.Y;
            }
        }
    }
    // The contours as the drawing walks them: a run of one designation, each point joined to the
    // next of the run.
    int contours = 0;
    for (size_t i = first; i < out.size();) {
        size_t end = i;
        bool missing = false;
        // Designations 1, 1, 1, 2, 2 give runs of three and two. The loop stops on the last point
        // of a run without reading its mark, as no segment of the run starts there.
        for (; end + 1 < out.size() && out[end + 1].ContourDesignation == out[i].ContourDesignation; ++end)
            missing = missing || (end - first < unstyled.size() && unstyled[end - first]);
        // Adds one at most for a run, however many of its points lack a style.
        contours += missing;
        i = end + 1;
    }
    if (contours > 0) {
        outcome_.ContoursWithoutLineStyle += contours;
        outcome_.TablesWithoutLineStyle << table;
    }
}

// Gives the position of the point that a line end names, by row number or through the designation
// index. The result is empty both when no row matches and when the row is no point. `points` must
// be the grid last passed to points(), whose positions are used here.
std::optional<Position> Collector::lineEnd(const FlexGrid& points, const PointTable& t, const QString& end, bool byRow)
{
    const int lastRow = points.rows() - 1;
    int row = -1;
    if (byRow) {
        const QString rest = QString(end).remove(RowWord, Qt::CaseInsensitive);
        // "Строка 2,5" names row 2, as halves go to the even number. A rest that is no number
        // becomes 0 and fails the range test.
        const double n = frame::roundHalfToEven(frame::readDecimalCommaNumber(rest).value_or(0));
        // The negated form also refuses NaN, so the conversion to int below only sees a row of the
        // grid.
        if (!(n >= 1 && n <= lastRow))
            return std::nullopt;
        row = int(n);
    } else {
        if (!indexed_) {
            rowsByDesignation_.reserve(lastRow);
            // Goes from the last row up because insert replaces an earlier entry: if rows 3 and 7
            // hold the same pair, 7 is stored first and then gives way to 3.
            for (int r = lastRow; r >= 1; --r)
                rowsByDesignation_.insert({frame::trimSpaces(points.textMatrix(r, 1)),
                                           frame::trimSpaces(points.textMatrix(r, t.designation))},
                                          r);
            indexed_ = true;
        }
        const QStringView text(end);
        const qsizetype bar = text.indexOf(u'|');
        // In "1 | н1 | x" the contour is "1" and the designation "н1"; what follows a second bar
        // is ignored. lines() lets no end without a bar get here, so `bar` is not -1.
        QStringView designation = text.sliced(bar + 1);
        if (const qsizetype next = designation.indexOf(u'|'); next >= 0)
            designation = designation.left(next);
        const auto it = rowsByDesignation_.constFind(
            {spaceTrimmed(text.left(bar)).toString(), spaceTrimmed(designation).toString()});
        if (it == rowsByDesignation_.constEnd())
            return std::nullopt;
        row = *it;
    }
    return size_t(row) < rowPoints_.size() ? rowPoints_[size_t(row)] : std::nullopt;
}

void Collector::lines(const FlexGrid& points, const FlexGrid& lines, const PointTable& t)
{
    // The index still holds rows of the previous point table; kept, it would resolve ends to rows
    // of another grid.
    rowsByDesignation_.clear();
    indexed_ = false;
    const QString table = QString::fromUtf16(t.lineTable);
    for (int r = 1; r < lines.rows(); ++r) {
        const QString start = frame::trimSpaces(lines.textMatrix(r, 1));
        const QString end = frame::trimSpaces(lines.textMatrix(r, 2));
        if (start.isEmpty() || end.isEmpty())
            continue;
        const bool startByRow = namesRow(start);
        const bool endByRow = namesRow(end);
        // Turns away ends in neither form, since lineEnd relies on finding a bar in an end that
        // names no row.
        if ((!startByRow && !start.contains(u'|')) || (!endByRow && !end.contains(u'|')))
            continue;
        const std::optional<Position> a = lineEnd(points, t, start, startByRow);
        if (!a)
            continue;
        const std::optional<Position> b = lineEnd(points, t, end, endByRow);
        if (!b)
            continue;
        LineRecord l;
        l.SourceTable = table;
        l.SourceRow = r;
        l.X1 = a->x;
        l.Y1 = a->y;
        l.X2 = b->x;
        l.Y2 = b->y;
        l.LineStyle = frame::trimSpaces(lines.textMatrix(r, 3));
        // Unlike a point's, an empty style stays empty in the record and is only counted. Several
        // rows may lack one, so the table is listed once.
        if (l.LineStyle.isEmpty()) {
            ++outcome_.LinesWithoutLineStyle;
            if (!outcome_.TablesWithoutLineStyle.contains(table))
                outcome_.TablesWithoutLineStyle << table;
        }
        l.LineColour = frame::trimSpaces(lines.textMatrix(r, 4));
        l.LabelLength = !frame::trimSpaces(lines.textMatrix(r, 5)).isEmpty();
        // The length is taken from the record, so its end coordinates must be set by now.
        if (l.LabelLength)
            l.Length = PointDistance(l);
        data_.DrawingLineArray.push_back(std::move(l));
    }
}

} // namespace

CollectOutcome CollectDrawingData(document::Document& doc, int section, int copy, DrawingData& data)
{
    CollectOutcome outcome;
    data.clearDrawing();
    if (copy == 0)
        copy = 1;
    data.ViewerSection = section;
    data.ViewerCopy = copy;
    const definitions::DefinitionStore& defs = doc.definitions();
    // Gives -1 both for a field that is not defined and for one that belongs to another section.
    const auto fieldRow = [&](const char16_t* id) {
        const int row = defs.НомерЗакладки(QString::fromUtf16(id));
        return row >= 0 && doc.sectionOfRow(row) == section ? row : -1;
    };
    const auto gridAt = [&](int row) { return doc.Элемент(document::elementCode(copy, row)).grid(); };
    Collector collect(data, outcome);
    for (int i = 0; i < int(std::size(PointTables)); ++i) {
        if (defs.SchemaVersionCode != 6 && i != OnlyTableOfOlderVersions)
            continue;
        const PointTable& t = PointTables[i];
        const int row = fieldRow(t.id);
        if (row < 0)
            continue;
        // Set before the grid is looked up: a table defined in the section counts as found even if
        // its grid does not exist.
        outcome.TablesFound = true;
        const FlexGrid* points = gridAt(row);
        if (!points)
            continue;
        collect.points(*points, t);
        const int lineRow = t.lineTable ? fieldRow(t.lineTable) : -1;
        if (const FlexGrid* lines = lineRow >= 0 ? gridAt(lineRow) : nullptr)
            collect.lines(*points, *lines, t);
    }
    return outcome;
}

namespace {

// "у 1 контура", "у 2 контуров", "у 21 линии".
QString countOf(int n, const char* one, const char* many)
{
    // The last digit decides, except for numbers ending in 11: 21 takes `one`, while 11 and 111
    // take `many`.
    return QString::number(n) + u' ' + QString::fromUtf8(n % 10 == 1 && n % 100 != 11 ? one : many);
}

} // namespace

QString lineStyleNotice(const CollectOutcome& outcome, const definitions::DefinitionStore* defs)
{
    QStringList counts;
    if (outcome.ContoursWithoutLineStyle > 0)
        counts << countOf(outcome.ContoursWithoutLineStyle, "контура", "контуров");
    if (outcome.LinesWithoutLineStyle > 0)
        counts << countOf(outcome.LinesWithoutLineStyle, "линии", "линий");
    if (counts.isEmpty())
        return {};
    const QString told = QStringLiteral("Тип линии не задан у ") + counts.join(QStringLiteral(" и "))
                         + QStringLiteral(": без него линия не рисуется. Задайте его в столбце \"Тип линии\"");
    if (!defs)
        return told;
    QStringList tables;
    for (const QString& id : outcome.TablesWithoutLineStyle) {
        const int row = defs->НомерЗакладки(id);
        // A table that has no definition row or a blank caption is named by its field id.
        const QString caption = row >= 0 ? frame::trimSpaces(defs->Caption.value(row)) : QString();
        tables << u'"' + (caption.isEmpty() ? id : caption) + u'"';
    }
    // Three names read "A", "B" и "C". Taking the last one needs a list that is not empty, which
    // holds for an outcome of CollectDrawingData: whatever raises a count there also lists its
    // table.
    const QString where = tables.size() == 1 ? QStringLiteral(" таблицы ") + tables.first()
                                       : QStringLiteral(" таблиц ") + tables.mid(0, tables.size() - 1).join(u", ")
                                             + QStringLiteral(" и ") + tables.last();
    return told + where;
}

} // namespace kvx::drawing

#include "drawing/collect_drawing.h"

#include "definitions/definition_store.h"
#include "drawing/plane_geometry.h"
#include "frame/numbers.h"
#include "frame/text_normalisation.h"

#include <QHash>

#include <optional>
#include <utility>

namespace kvx::drawing {

using document::FlexGrid;

namespace {

struct PointTable {
    const char16_t* id;
    int designation;
    int x;
    int y;
    bool styles;  // style columns after Y, the contour designation in column 1
    const char16_t* lineTable;
};

constexpr PointTable PointTables[] = {
    {u"МСвКоор", 1, 2, 3, false, nullptr},
    {u"МсвХарГраниц", 1, 2, 3, false, nullptr},
    {u"ПУТочки", 2, 3, 4, true, u"ПУЛинии"},
    {u"ЧУТочки", 2, 3, 4, true, u"ЧУЛинии"},
    {u"ИДГеоОснова", 1, 4, 5, false, nullptr},
};
constexpr int OnlyTableOfOlderVersions = 3;

const QString NoLine = QStringLiteral("нет");

// A trimmed coordinate text as a number; std::nullopt for an empty text, "-" and a text that
// does not begin with a number.
std::optional<double> coordinate(QString text)
{
    if (text.isEmpty() || text == u"-")
        return std::nullopt;
    text.replace(u',', u'.');
    return frame::readLeadingNumber(text);
}

struct Position {
    double x;
    double y;
};

// X and Y of a point row; std::nullopt for any other row.
std::optional<Position> pointOfRow(const FlexGrid& g, int row, const PointTable& t)
{
    const std::optional<double> x = coordinate(frame::trimSpaces(g.textMatrix(row, t.x)));
    if (!x)
        return std::nullopt;
    const std::optional<double> y = coordinate(frame::trimSpaces(g.textMatrix(row, t.y)));
    if (!y)
        return std::nullopt;
    return Position{*x, *y};
}

class Collector {
public:
    Collector(DrawingData& data, CollectOutcome& outcome) : data_(data), outcome_(outcome) {}

    void points(const FlexGrid& g, const PointTable& t);
    void lines(const FlexGrid& points, const FlexGrid& lines, const PointTable& t);

private:
    std::optional<Position> lineEnd(const FlexGrid& points, const PointTable& t, const QString& end);

    DrawingData& data_;
    CollectOutcome& outcome_;
    QString contour_;  // of header rows, carried from one table to the next
    // Per point table: its rows by trimmed columns 1 and 2, the first row of each pair.
    QHash<std::pair<QString, QString>, int> rowsByDesignation_;
    bool indexed_ = false;
};

void Collector::points(const FlexGrid& g, const PointTable& t)
{
    PointArray& out = data_.DrawingPointArray;
    bool open = false;
    double firstX = 0;
    double firstY = 0;
    const int lastRow = g.rows() - 1;
    for (int r = 1; r <= lastRow; ++r) {
        const QString xs = frame::trimSpaces(g.textMatrix(r, t.x));
        const QString ys = frame::trimSpaces(g.textMatrix(r, t.y));
        if (!t.styles && xs.isEmpty() && ys.isEmpty()) {
            const QString d = frame::trimSpaces(g.textMatrix(r, t.designation));
            if (!d.isEmpty() && d != u"-")
                contour_ = frame::CleanCellText(d, true);
        }
        const std::optional<double> x = coordinate(xs);
        const std::optional<double> y = x ? coordinate(ys) : std::nullopt;
        if (!y) {
            if (r != 1) {
                if (!out.empty())
                    out.back().LineStyle = NoLine;
                open = false;
            }
            continue;
        }

        PointRecord p;
        p.SourceTable = QString::fromUtf16(t.id);
        p.SourceRow = r;
        p.Designation = g.textMatrix(r, t.designation);
        p.X = *x;
        p.Y = *y;
        if (t.styles) {
            p.Symbol = g.textMatrix(r, t.y + 1);
            p.SymbolColour = g.textMatrix(r, t.y + 2);
            p.LineStyle = g.textMatrix(r, t.y + 3);
            if (p.LineStyle.isEmpty())
                p.LineStyle = NoLine;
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
        if (!open) {
            open = true;
            firstX = cur.X;
            firstY = cur.Y;
            continue;
        }
        PointRecord& prev = out[out.size() - 2];
        const bool sameContour = cur.ContourDesignation == prev.ContourDesignation;
        if (r == lastRow || (cur.X == firstX && cur.Y == firstY) || !sameContour) {
            if (sameContour) {
                cur.LineStyle = NoLine;
                open = false;
            } else {
                prev.LineStyle = NoLine;
                firstX = cur.X;
                firstY = cur.Y;
            }
        }
    }
}

std::optional<Position> Collector::lineEnd(const FlexGrid& points, const PointTable& t, const QString& end)
{
    const QString Row = QStringLiteral("СТРОКА");
    const int lastRow = points.rows() - 1;
    int row = -1;
    if (end.contains(Row, Qt::CaseInsensitive)) {
        QString rest = frame::trimSpaces(QString(end).remove(Row, Qt::CaseInsensitive));
        rest.replace(u',', u'.');
        const double n = frame::roundHalfToEven(frame::LeadingNumber(rest));
        if (!(n >= 1 && n <= lastRow))
            return std::nullopt;
        row = int(n);
    } else {
        if (!indexed_) {
            for (int r = lastRow; r >= 1; --r)
                rowsByDesignation_.insert({frame::trimSpaces(points.textMatrix(r, 1)),
                                           frame::trimSpaces(points.textMatrix(r, t.designation))},
                                          r);
            indexed_ = true;
        }
        const qsizetype bar = end.indexOf(u'|');
        const qsizetype next = end.indexOf(u'|', bar + 1);
        const QString contour = frame::trimSpaces(end.left(bar));
        const QString designation = frame::trimSpaces(end.mid(bar + 1, next < 0 ? -1 : next - bar - 1));
        const auto it = rowsByDesignation_.constFind({contour, designation});
        if (it == rowsByDesignation_.constEnd())
            return std::nullopt;
        row = *it;
    }
    return pointOfRow(points, row, t);
}

void Collector::lines(const FlexGrid& points, const FlexGrid& lines, const PointTable& t)
{
    rowsByDesignation_.clear();
    indexed_ = false;
    const auto namesEnd = [](const QString& end) {
        return !end.isEmpty() && (end.contains(u"СТРОКА", Qt::CaseInsensitive) || end.contains(u'|'));
    };
    for (int r = 1; r < lines.rows(); ++r) {
        const QString start = frame::trimSpaces(lines.textMatrix(r, 1));
        const QString end = frame::trimSpaces(lines.textMatrix(r, 2));
        if (!namesEnd(start) || !namesEnd(end))
            continue;
        const std::optional<Position> a = lineEnd(points, t, start);
        if (!a)
            continue;
        const std::optional<Position> b = lineEnd(points, t, end);
        if (!b)
            continue;
        LineRecord l;
        l.SourceTable = QString::fromUtf16(t.lineTable);
        l.SourceRow = r;
        l.X1 = a->x;
        l.Y1 = a->y;
        l.X2 = b->x;
        l.Y2 = b->y;
        l.LineStyle = frame::trimSpaces(lines.textMatrix(r, 3));
        l.LineColour = frame::trimSpaces(lines.textMatrix(r, 4));
        l.LabelLength = !frame::trimSpaces(lines.textMatrix(r, 5)).isEmpty();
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

} // namespace kvx::drawing

// Random cell texts in a point table and its line table through the drawing collection and
// the style readers: nothing crashes, every point has finite coordinates, every line end is
// the X and Y of a point row, and the contours found lie within the points. The lines and the
// ring of the points cut at the quarters of their extent: every piece lies in its quarter, the
// pieces of a line make its length and the quarters of the ring its area.
//
// Input: UTF-8 text; the part before the first byte 0x01 fills "ЧУТочки", the rest "ЧУЛинии";
// rows are separated by line feeds, cells (from column 1) by tabs.
#include "definitions/definition_store.h"
#include "document/document.h"
#include "drawing/collect_drawing.h"
#include "drawing/point_lists.h"
#include "drawing/rect_clipping.h"
#include "frame/style_vocabularies.h"

#include <QStringList>

#include "fuzz_check.h"
#include <cmath>

#include <algorithm>
#include <cstdint>
#include <limits>

using namespace kvx;

namespace {

constexpr int MaxRows = 300;

struct State {
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
    int plan = -1;
    int points = -1;
    int lines = -1;

    State()
    {
        defs.LoadDefinitionTables();
        defs.applySchemaVersion(6);
        doc = std::make_unique<document::Document>(defs);
        plan = defs.НомерРаздела(QStringLiteral("План"));
        points = defs.НомерЗакладки(QStringLiteral("ЧУТочки"));
        lines = defs.НомерЗакладки(QStringLiteral("ЧУЛинии"));
        doc->buildCopy(plan, 1);
    }
};

State& state()
{
    static State s;
    return s;
}

void fill(document::FlexGrid& g, const QString& text)
{
    const QStringList rows = text.split(u'\n');
    g.setRows(1 + int(std::min<qsizetype>(rows.size(), MaxRows)));
    for (int r = 1; r < g.rows(); ++r) {
        const QStringList cells = rows[r - 1].split(u'\t');
        for (int c = 1; c < g.cols(); ++c)
            g.setTextMatrix(r, c, c - 1 < cells.size() ? cells[c - 1] : QString());
        for (const QString& cell : cells) {
            const frame::PointSymbol s = frame::ParsePointSymbol(cell);
            CHECK(std::isfinite(s.radius) && s.radius >= 0);
            CHECK(s.radius > 0 || s.name != u"радиус");
            const qint32 colour = frame::ColorFromName(cell);
            CHECK(colour >= 0 && colour <= 0xFFFFFF);
            frame::ColorFromNameRgb(cell);
        }
    }
}

double ringArea(const std::vector<drawing::PlanePoint>& ring)
{
    double twice = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const drawing::PlanePoint& p = ring[i];
        const drawing::PlanePoint& q = ring[(i + 1) % ring.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    return twice / 2;
}

void checkQuarters(const drawing::DrawingData& d, const drawing::Extent& e)
{
    constexpr double Far = std::numeric_limits<double>::infinity();
    const double midX = e.minX / 2 + e.maxX / 2, midY = e.minY / 2 + e.maxY / 2;
    const drawing::ClipRect quarters[] = {
        {-Far, -Far, midX, midY}, {midX, -Far, Far, midY}, {-Far, midY, midX, Far}, {midX, midY, Far, Far}};
    const double size = std::max({std::abs(e.minX), std::abs(e.maxX), std::abs(e.minY), std::abs(e.maxY), 1.0});
    if (!(size < 1e150))
        return;
    for (const drawing::LineRecord& l : d.DrawingLineArray) {
        const drawing::PlanePoint a{l.X1, l.Y1}, b{l.X2, l.Y2};
        double sum = 0;
        for (const drawing::ClipRect& q : quarters)
            if (const std::optional<drawing::ClippedSegment> c = drawing::clipSegment(a, b, q)) {
                CHECK(q.contains(c->start) && q.contains(c->end));
                CHECK(!c->startCut || c->start.x == midX || c->start.y == midY);
                sum += std::hypot(c->end.x - c->start.x, c->end.y - c->start.y);
            }
        const bool alongASplit = (a.x == b.x && a.x == midX) || (a.y == b.y && a.y == midY);
        if (!alongASplit)
            CHECK(std::abs(sum - std::hypot(b.x - a.x, b.y - a.y)) <= 1e-9 * size);
    }
    std::vector<drawing::PlanePoint> ring;
    for (const drawing::PointRecord& p : d.DrawingPointArray)
        ring.push_back({p.X, p.Y});
    double area = 0;
    for (const drawing::ClipRect& q : quarters) {
        const std::vector<drawing::PlanePoint> inside = drawing::clipPolygon(ring, q);
        for (const drawing::PlanePoint& p : inside)
            CHECK(q.contains(p));
        area += ringArea(inside);
        for (const std::vector<drawing::PlanePoint>& piece : drawing::clipPolyline(ring, q, true)) {
            CHECK(piece.size() >= 2);
            for (const drawing::PlanePoint& p : piece)
                CHECK(q.contains(p));
        }
    }
    CHECK(std::abs(area - ringArea(ring)) <= 1e-9 * size * size * double(ring.size() + 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    State& s = state();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\x01');
    fill(*s.doc->Элемент(document::elementCode(1, s.points)).grid(), QString::fromUtf8(bytes.left(split)));
    fill(*s.doc->Элемент(document::elementCode(1, s.lines)).grid(),
         split < 0 ? QString() : QString::fromUtf8(bytes.mid(split + 1)));

    drawing::DrawingData d;
    const drawing::CollectOutcome out = drawing::CollectDrawingData(*s.doc, s.plan, 1, d);
    CHECK(out.TablesFound);
    CHECK(out.PointsFound == !d.DrawingPointArray.empty());
    for (const drawing::PointRecord& p : d.DrawingPointArray)
        CHECK(std::isfinite(p.X) && std::isfinite(p.Y));
    const auto isPoint = [&](double x, double y) {
        for (const drawing::PointRecord& p : d.DrawingPointArray)
            if (p.X == x && p.Y == y)
                return true;
        return false;
    };
    for (const drawing::LineRecord& l : d.DrawingLineArray) {
        CHECK(isPoint(l.X1, l.Y1));
        CHECK(isPoint(l.X2, l.Y2));
    }

    drawing::ContourStarts starts;
    drawing::FindCoincidentPoints(d.DrawingPointArray, starts);
    CHECK(!starts.empty() && starts.front() == 0);
    for (size_t i = 1; i < starts.size(); ++i) {
        CHECK(starts[i] > starts[i - 1] + 1); // every contour holds two points at least
        CHECK(drawing::contourSpan(d.DrawingPointArray, starts, int(i)).has_value());
    }
    int last = -1;
    const drawing::Extent e = drawing::PointsExtent(d.DrawingPointArray, 0, last, d.DrawingLineArray);
    CHECK(last == int(d.DrawingPointArray.size()) - 1);
    CHECK(e.isEmpty() == d.DrawingPointArray.empty());
    if (!e.isEmpty())
        checkQuarters(d, e);
    return 0;
}

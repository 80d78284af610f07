// Random cell texts in a point table and its line table through the drawing collection and
// the style readers: nothing crashes, every point has finite coordinates, every line end is
// the X and Y of a point row, and the contours found lie within the points.
//
// Input: UTF-8 text; the part before the first byte 0x01 fills "ЧУТочки", the rest "ЧУЛинии";
// rows are separated by line feeds, cells (from column 1) by tabs.
#include "definitions/definition_store.h"
#include "document/document.h"
#include "drawing/collect_drawing.h"
#include "drawing/point_lists.h"
#include "frame/style_vocabularies.h"

#include <QStringList>

#include <cmath>
#include "fuzz_check.h"

#include <cstdint>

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
        CHECK(starts[i] > starts[i - 1] + 1);  // every contour holds two points at least
        CHECK(drawing::contourSpan(d.DrawingPointArray, starts, int(i)).has_value());
    }
    int last = -1;
    const drawing::Extent e = drawing::PointsExtent(d.DrawingPointArray, 0, last, d.DrawingLineArray);
    CHECK(last == int(d.DrawingPointArray.size()) - 1);
    CHECK(e.isEmpty() == d.DrawingPointArray.empty());
    return 0;
}

// Random point lists through the steps an import takes (X/Y swap, contour division, contour
// order, numbering, writing into "ЧУТочки") and through the contour sort: nothing crashes,
// every contour start lies within the list, every designation reaches the grid, and the sort
// only reorders whole contours.
//
// Input: byte 0 the insertion options, byte 1 the grid's current row, byte 2 how many of the
// points also go into the project's "ПУТочки"; then three bytes per point: X and Y, each
// picked from a small set so that points coincide, and its designation and contour.
#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/grid_utilities.h"
#include "drawing/contour_order.h"
#include "drawing/contour_sorting.h"
#include "drawing/point_grid_writer.h"
#include "drawing/point_lists.h"
#include "drawing/point_numbering.h"

#include <QSet>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "fuzz_check.h"

using namespace kvx;

namespace {

constexpr size_t MaxPoints = 200;
constexpr double Coordinates[] = {0.0, -0.0, 1.0, 2.5, 10.0, 1e6, -3.25, 420000.125};
const char* const Designations[] = {"", "0", "н1", "Н2", " 3 ", "12а", "-", "7"};
const char* const Contours[] = {"", "1", "2", "12/1", "3\\а", "Контур А", "-", "-99999"};

struct State {
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
    document::FlexGrid* target = nullptr;
    document::FlexGrid* project = nullptr;

    State()
    {
        defs.LoadDefinitionTables();
        defs.applySchemaVersion(6);
        doc = std::make_unique<document::Document>(defs);
        const auto grid = [&](const char* id) {
            const int row = defs.НомерЗакладки(QString::fromUtf8(id));
            const int section = doc->sectionOfRow(row);
            doc->sectionCopies().setAdded(section, 1, true);
            doc->buildCopy(section, 1);
            return doc->Элемент(document::elementCode(1, row)).grid();
        };
        target = grid("ЧУТочки");
        project = grid("ПУТочки");
    }
};

State& state()
{
    static State s;
    return s;
}

using Block = std::vector<std::tuple<double, double, QString, QString>>;

// The contours as blocks of their points, in a fixed order.
std::vector<Block> blocks(const drawing::PointArray& points, const drawing::ContourStarts& starts)
{
    std::vector<Block> out;
    for (size_t k = 0; k < starts.size(); ++k) {
        const int end = k + 1 < starts.size() ? starts[k + 1] : int(points.size());
        Block b;
        for (int i = starts[k]; i < end; ++i)
            b.emplace_back(points[size_t(i)].X, points[size_t(i)].Y, points[size_t(i)].Designation,
                           points[size_t(i)].ContourDesignation);
        out.push_back(std::move(b));
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    State& s = state();
    const uint8_t flags = data[0];
    drawing::InsertionOptions o;
    o.SwapXY = flags & 1;
    o.StartNorthWest = flags & 2;
    o.Clockwise = flags & 4;
    o.FromCurrentRow = flags & 8;
    o.EmptyRowAfterContour = flags & 16;
    o.OneNumberForCoincident = flags & 32;
    o.NumberingMode = (flags >> 6) % 3;
    o.PrefixMode = data[1] % 3;
    o.NextPointNumber = 1 + data[2] % 7;

    drawing::PointArray points;
    for (size_t i = 3; i + 2 < size && points.size() < MaxPoints; i += 3) {
        drawing::PointRecord p;
        p.X = Coordinates[data[i] % std::size(Coordinates)];
        p.Y = Coordinates[data[i + 1] % std::size(Coordinates)];
        p.Designation = QString::fromUtf8(Designations[data[i + 2] % std::size(Designations)]);
        p.ContourDesignation = QString::fromUtf8(Contours[(data[i + 2] >> 3) % std::size(Contours)]);
        p.KeepContourOrder = data[i + 2] & 0x40;
        points.push_back(std::move(p));
    }

    // Some of the points are the project's already.
    document::Document& doc = *s.doc;
    doc.ОчиститьТаблицу(s.project);
    const size_t known = std::min<size_t>(points.size(), data[2] >> 4);
    s.project->setRows(int(known) + 1);
    for (size_t i = 0; i < known; ++i) {
        s.project->setTextMatrix(int(i) + 1, 2, points[i].Designation);
        s.project->setTextMatrix(int(i) + 1, 3, drawing::coordinateText(points[i].X));
        s.project->setTextMatrix(int(i) + 1, 4, drawing::coordinateText(points[i].Y));
    }

    drawing::DrawingData d;
    if (o.SwapXY)
        drawing::SwapPointXY(points);
    drawing::ContourStarts starts;
    drawing::FindCoincidentPoints(points, starts);
    CHECK(!starts.empty() && starts.front() == 0);
    for (int start : starts)
        CHECK(points.empty() || (start >= 0 && start < int(points.size())));
    const size_t count = points.size();
    drawing::OrderContours(points, starts, o);
    CHECK(points.size() == count);
    drawing::NumberPointList(doc, points, starts, o, QStringLiteral("План"), d);
    CHECK(o.NextPointNumber >= 1);

    doc.ОчиститьТаблицу(s.target);
    s.target->setRows(2 + data[1] % 5);
    s.target->setRow(data[1] % s.target->rows());
    const drawing::PointGridColumns columns = *drawing::PointTableGridColumns(QStringLiteral("ЧУТочки"), 6);
    drawing::WritePointsToGrid(*s.target, points, starts, columns, o.FromCurrentRow, o.EmptyRowAfterContour, false);
    QSet<QString> written;
    for (int r = 1; r < s.target->rows(); ++r)
        written.insert(s.target->textMatrix(r, 2));
    for (const drawing::PointRecord& p : points)
        CHECK(written.contains(p.Designation));
    CHECK(s.target->textMatrix(0, 2) == QStringLiteral("Номера характерных точек контура"));

    const std::vector<Block> before = blocks(points, starts);
    drawing::SortContourList(points, starts);
    CHECK(points.size() == count);
    CHECK(blocks(points, starts) == before);
    for (size_t k = 1; k < starts.size(); ++k)
        CHECK(starts[k] > starts[k - 1]);
    return 0;
}

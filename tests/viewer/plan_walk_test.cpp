// The walk over a plan's records that the viewer's pass and the printed plan share: the order of
// the records, the contours' segments and labels, and what each option leaves out.
#include "viewer/plan_walk.h"

#include "drawing/drawing_test_records.h"
#include "support/texts.h"

#include <gtest/gtest.h>

using namespace kvx;
using test::at;
using viewer::WalkOptions;

namespace {

// Every call as a short text, phase by phase: the lines, the contours, the points.
struct WalkRecord final : viewer::PlanTarget {
    QList<QStringList> phases{{}};
    void connectionLine(size_t index, const drawing::LineRecord&, bool withLength) override
    {
        phases.back() << QStringLiteral("line %1%2").arg(index).arg(withLength ? QStringLiteral(" length") : QString());
    }
    void contourSegment(size_t index, const drawing::PointRecord& from, const drawing::PointRecord& to) override
    {
        phases.back() << QStringLiteral("%1: %2 %3 - %4 %5").arg(index).arg(from.X).arg(from.Y).arg(to.X).arg(to.Y);
    }
    void contourLabel(const QString& label, double centreY, double centreX) override
    {
        phases.back() << QStringLiteral("\"%1\" at %2 %3").arg(label).arg(centreY).arg(centreX);
    }
    void point(size_t index, const drawing::PointRecord&, bool withLabel) override
    {
        phases.back() << QStringLiteral("point %1%2").arg(index).arg(withLabel ? QStringLiteral(" label") : QString());
    }
    void phaseEnd() override { phases << QStringList(); }
};

WalkOptions options(bool contours, bool onePoint, bool shortNumbers, bool labels)
{
    WalkOptions o;
    o.contours = contours;
    o.onePointContourLabels = onePoint;
    o.shortNumbers = shortNumbers;
    o.lengthLabels = labels;
    o.pointLabels = labels;
    return o;
}

} // namespace

TEST(PlanWalk, RecordsInOrderAndWhatEachOptionLeavesOut)
{
    // Contour A of three points, B of one, a cadastral one of two; two lines, the first asking
    // for its length.
    const drawing::PointArray plan = {at(0, 0, "A"),    at(10, 0, "A"),           at(10, 10, "A"),
                                      at(20, 5, " B "), at(0, 30, "11:22:33:44"), at(4, 30, "11:22:33:44")};
    drawing::LineArray lines = {test::line(0, 0, 1, 1), test::line(1, 1, 2, 2)};
    lines[0].LabelLength = true;
    const QStringList a{S("0: 0 0 - 10 0"), S("1: 10 0 - 10 10"), S("\"A\" at 5 5")};
    const QStringList b{S("\"B\" at 5 20")};
    const auto cadastral = [](const char* label) { return QStringList{S("4: 0 30 - 4 30"), S(label)}; };
    const QStringList points{S("point 0"), S("point 1"), S("point 2"), S("point 3"), S("point 4"), S("point 5")};
    QStringList labelled = points;
    for (QString& p : labelled)
        p += S(" label");
    const QStringList plain{S("line 0"), S("line 1")};
    struct Case {
        const char* what;
        drawing::PointArray points;
        WalkOptions options;
        QList<QStringList> phases;
    };
    const Case cases[] = {
        {"the viewer's whole drawing",
         plan,
         options(true, true, false, false),
         {plain, a + b + cadastral("\"11:22:33:44\" at 30 2"), points, {}}},
        {"labels asked for, short numbers",
         plan,
         options(true, true, true, true),
         {{S("line 0 length"), S("line 1")}, a + b + cadastral("\":44\" at 30 2"), labelled, {}}},
        {"the printed plan: no label for a contour of one point",
         plan,
         options(true, false, false, false),
         {plain, a + cadastral("\"11:22:33:44\" at 30 2"), points, {}}},
        {"a sheet: no contours", plan, options(false, true, false, false), {plain, {}, points, {}}},
        {"a plan of one point: no contour label",
         {at(1, 2, "A")},
         options(true, true, false, false),
         {plain, {}, {S("point 0")}, {}}},
    };
    for (const Case& c : cases) {
        WalkRecord record;
        viewer::walkPlan(c.points, lines, c.options, record);
        EXPECT_EQ(record.phases, c.phases) << c.what;
    }
}

// A contour's closing row repeats its first point: one label for the point, not two.
TEST(PlanWalk, APointRepeatingItsContoursFirstIsLabelledOnce)
{
    drawing::PointArray plan = {at(0, 0, "A"), at(10, 0, "A"), at(0, 0, "A"), at(0, 0, "A"),
                                at(0, 0, "B"), at(5, 5, "B"),  at(0, 0, "B")};
    const char* names[] = {"н1", "н2", "н3", "н1", "н1", "н5", "н1"};
    for (size_t i = 0; i < plan.size(); ++i)
        plan[i].Designation = S(names[i]);
    WalkRecord record;
    viewer::walkPlan(plan, {}, options(false, true, false, true), record);
    // Same place, another designation (2) is a point of its own; so is B's first (4).
    EXPECT_EQ(record.phases[2], (QStringList{S("point 0 label"), S("point 1 label"), S("point 2 label"), S("point 3"),
                                             S("point 4 label"), S("point 5 label"), S("point 6")}));
}

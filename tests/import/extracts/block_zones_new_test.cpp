// The block bound, zones and boundaries of the newer territory plan read after the user's
// choice: each object from its own node, all of them into one write.
#include "import/extracts/block_zones.h"

#include "frame/program_window.h"
#include "import/extracts/bound_zone_script.h"
#include "support/land_bounds_builder.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::import_extracts;
using test::PlanBound;
using test::planSquare;
using test::PlanZone;

// Keeps the messages in the order they arrive and never clears them, so a test that reads more
// than once sees the messages of all its reads.
struct BlockStatusTrail : frame::ProgramWindow {
    QStringList statuses;
    void showStatus(const QString& text) override { statuses << text; }
};

namespace {

// Each contour of a write: its designation and the X of its first point (every object of the
// fixture lies at an X of its own).
QList<std::pair<QString, double>> contoursOf(const PlannedWrite& w)
{
    QList<std::pair<QString, double>> out;
    // A start value that no fixture designation has, so an empty designation at the front still
    // opens an entry. Starting from an empty text would leave that to the isEmpty() test alone.
    QString last = QStringLiteral("\x01");
    for (const drawing::PointRecord& p : w.buffer.DrawingPointArray)
        if (p.ContourDesignation != last || out.isEmpty()) {
            // Taken at the first point of a run, so the X is the corner given to planSquare.
            // Adjoining contours with equal designations would merge into one entry.
            out.append({p.ContourDesignation, p.X});
            last = p.ContourDesignation;
        }
    return out;
}

// Two Bounds numbered around one without a number that holds two Boundaries, zones without
// a number, without geometry and with the camel-case spelling.
test::TerritoryPlanContent planWithEverything()
{
    test::TerritoryPlanContent c;
    c.parcels = {{QStringLiteral("77:01:0004012:1"), {planSquare(100, 0)}}};
    c.blockBound = QList<test::SpatialRing>{planSquare(1000, 0, 500)};
    // The middle Bound separates two mistakes: taking the number of a neighbour, and losing one of
    // its two Boundaries, which lie at 2100 and 2200.
    c.bounds = {PlanBound{QStringLiteral("B1"), {{planSquare(2000, 0)}}},
                PlanBound{std::nullopt, {{planSquare(2100, 0)}, {planSquare(2200, 0)}}},
                PlanBound{QStringLiteral("B3"), {{planSquare(2300, 0)}}}};
    // Z2 has no rings, so it must be counted and reported in the status line but leave no contour
    // between those at 3000 and 3200.
    c.zones = {PlanZone{std::nullopt, {planSquare(3000, 0)}}, PlanZone{QStringLiteral("Z2"), {}},
               PlanZone{QStringLiteral("Z3"), {planSquare(3200, 0)}, true}};
    return c;
}

} // namespace

// Holds everything one read needs, including the plan it fills. The plan is not reset between
// reads, so a test with several reads either clears it or does not look at its totals.
class BlockBoundsZonesNew : public ::testing::Test {
protected:
    BlockStatusTrail window;
    ParcelChoiceGlobals choice;
    // Must stay below choice, since members are initialised in the order of declaration and this
    // one is built from it.
    LandReading reading{LandEntry::New, choice};
    LandImportPlan plan;
    test::ScriptedBoundZoneDialog dialog;

    void SetUp() override
    {
        frame::setProgramWindow(&window);
        dialog.install();
    }
    void TearDown() override { frame::setProgramWindow(nullptr); }

    // Builds the XML, parses it and reads it in one go. The step is returned, while the writes and
    // counts land in the fixture's plan.
    BlockStep read(const test::TerritoryPlanContent& c, bool afterParcels)
    {
        return ReadBlockBoundsZonesNew(test::planDocument(test::territoryPlan08(c)), reading, afterParcels, plan);
    }
};

TEST_F(BlockBoundsZonesNew, ReadsEachChosenObjectFromItsOwnNodeIntoOneNewCopy)
{
    // The block box is not set here; the expected contour at 1000 shows that the script ticks it
    // by default.
    dialog.boundaries = {1, 2};
    dialog.zones = {0, 1, 2};
    ASSERT_EQ(read(planWithEverything(), true), BlockStep::Chosen);
    // An ASSERT, because the lines below index writes[0] and would run past the end of an empty
    // list.
    ASSERT_EQ(plan.writes.size(), 1) << "block bound, zones and boundaries are one write";
    EXPECT_EQ(plan.writes[0].copy, WriteCopy::New);
    using C = std::pair<QString, double>;
    // Block bound, zones, then boundaries, whatever their order in the XML. The unnumbered zone
    // keeps an empty designation, the two contours of the unnumbered Bound become "(1)" and "(2)",
    // and a single contour takes its object's number without a suffix, as in "B3".
    EXPECT_EQ(contoursOf(plan.writes[0]), (QList<C>{{QStringLiteral("77:01:0004012"), 1000},
                                                    {QString(), 3000},
                                                    {QStringLiteral("Z3"), 3200},
                                                    {QStringLiteral("(1)"), 2100},
                                                    {QStringLiteral("(2)"), 2200},
                                                    {QStringLiteral("B3"), 2300}}));
    // Zone 2 is announced although it has no geometry, so the message comes for each ticked object
    // whether or not points follow. Boundary ticks 1 and 2 read as 2 and 3.
    EXPECT_EQ(
        window.statuses,
        (QStringList{QStringLiteral("Подождите..."), QStringLiteral("Импорт границы кадастрового квартала..."),
                     QStringLiteral("Импорт зон 1"), QStringLiteral("Импорт зон 2"), QStringLiteral("Импорт зон 3"),
                     QStringLiteral("Импорт границ субъектов 2"), QStringLiteral("Импорт границ субъектов 3")}));
    // One block bound, three zones and two Bounds.
    EXPECT_EQ(plan.objectsRead, 6);
    EXPECT_EQ(plan.objectsWithoutPoints, 1) << "the zone without geometry";
    // Six contours of five points each: four corners plus the repeated first one that closes the
    // ring in the source. An added closing point would give 36 instead of 30.
    EXPECT_EQ(plan.writes[0].buffer.ImportedPointCount(), 5 * 6) << "closed squares get no closing copy";
}

// The plan's XML still contains a parcel. The copy rule follows the afterParcels argument, not the
// content of the document.
TEST_F(BlockBoundsZonesNew, WithoutParcelsIntoTheCurrentCopy)
{
    dialog.boundaries = {0};
    dialog.block = false;
    ASSERT_EQ(read(planWithEverything(), false), BlockStep::Chosen);
    ASSERT_EQ(plan.writes.size(), 1);
    EXPECT_EQ(plan.writes[0].copy, WriteCopy::Current);
    using C = std::pair<QString, double>;
    EXPECT_EQ(contoursOf(plan.writes[0]), (QList<C>{{QStringLiteral("B1"), 2000}}));
    EXPECT_FALSE(window.statuses.contains(QStringLiteral("Импорт границы кадастрового квартала...")));
}

// No case here may produce a write. The last one differs from the others: the choice counts as
// made and the object as read, yet an object without points opens no write.
TEST_F(BlockBoundsZonesNew, CancelledEmptyAndAbsentChoices)
{
    struct Case {
        const char* what;
        test::TerritoryPlanContent content;
        bool ok;
        QList<int> zones;
        BlockStep step;
        int shown, read, withoutPoints;
    };
    test::TerritoryPlanContent parcelsOnly;
    parcelsOnly.parcels = {{QStringLiteral("77:01:0004012:1"), {planSquare(100, 0)}}};
    // The container element exists but holds no Bound. That is enough to open the dialog, with
    // nothing in it to tick.
    test::TerritoryPlanContent emptyBounds;
    emptyBounds.boundsElement = true;
    test::TerritoryPlanContent zoneWithoutGeometry;
    zoneWithoutGeometry.zones = {PlanZone{QStringLiteral("Z1"), {}}};
    const Case cases[] = {
        {"cancelled", planWithEverything(), false, {0}, BlockStep::Cancelled, 1, 0, 0},
        {"nothing ticked", planWithEverything(), true, {}, BlockStep::Cancelled, 1, 0, 0},
        {"no container: no dialog", parcelsOnly, true, {}, BlockStep::NothingOffered, 0, 0, 0},
        {"an empty Bounds still offers", emptyBounds, true, {}, BlockStep::Cancelled, 1, 0, 0},
        {"a chosen zone without geometry", zoneWithoutGeometry, true, {0}, BlockStep::Chosen, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The plan and the shown counter belong to the fixture and would otherwise add up over the
        // cases.
        plan = {};
        dialog.shown = 0;
        dialog.ok = c.ok;
        // The script would tick the block bound by default, and then "nothing ticked" would return
        // Chosen and write points.
        dialog.block = false;
        dialog.zones = c.zones;
        EXPECT_EQ(read(c.content, true), c.step);
        EXPECT_EQ(dialog.shown, c.shown);
        EXPECT_TRUE(plan.writes.isEmpty()) << "no write without points";
        EXPECT_EQ(plan.objectsRead, c.read);
        EXPECT_EQ(plan.objectsWithoutPoints, c.withoutPoints);
    }
}

TEST_F(BlockBoundsZonesNew, BlockBoxOffersOnlyWithBlockData)
{
    test::TerritoryPlanContent c = planWithEverything();
    c.blockBound.reset();
    // One ticked zone keeps the result at Chosen although the block bound is missing.
    dialog.zones = {2};
    ASSERT_EQ(read(c, true), BlockStep::Chosen);
    EXPECT_FALSE(dialog.blockAvailableSeen);
    // The same reading is used again, so the flag has to be worked out anew for each document:
    // false after the first, true now.
    ASSERT_EQ(read(planWithEverything(), true), BlockStep::Chosen);
    EXPECT_TRUE(dialog.blockAvailableSeen);
}

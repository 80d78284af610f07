// What a territory plan offers besides its parcels (block bound, boundaries, zones) and what
// the choice returns.
#include "import/extracts/bound_zone_choice.h"

#include "frame/program_window.h"
#include "import/extracts/bound_zone_script.h"
#include "support/land_bounds_builder.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::import_extracts;
using test::PlanBound;
using test::PlanZone;

namespace {

// The texts the user would see, in list order.
QStringList captionsOf(const QList<ChoiceItem>& items)
{
    QStringList out;
    for (const ChoiceItem& i : items)
        out << i.caption;
    return out;
}

// The index stored in each item, not its place in the list passed in. After a choice the list
// holds only the ticked items, and the index still tells which offered object each one was.
QList<int> positionsOf(const QList<ChoiceItem>& items)
{
    QList<int> out;
    for (const ChoiceItem& i : items)
        out << i.index;
    return out;
}

// A null pointer stands for an object without a number and "" for one whose number is empty. The
// two differ in the XML, but the offer has to treat them alike.
std::optional<QString> account(const char* n)
{
    return n ? std::optional<QString>(QString::fromUtf8(n)) : std::nullopt;
}

struct StatusLine : frame::ProgramWindow {
    QStringList statuses;
    void showStatus(const QString& text) override { statuses << text; }
};

} // namespace

// The running number counts all objects, numbered ones included. The second and third Bounds
// become "Граница 2" and "Граница 3", and the first zone "Зона 5" after four boundaries.
TEST(BoundZoneChoiceList, CaptionsComeFromEachObjectsOwnNumber)
{
    test::TerritoryPlanContent c;
    c.bounds = {PlanBound{account("1"), {}}, PlanBound{account(""), {}}, PlanBound{std::nullopt, {}},
                PlanBound{account("77.01.2.3"), {}}};
    c.zones = {PlanZone{std::nullopt, {}}, PlanZone{account("77.01.2.15"), {}}, PlanZone{account(""), {}}};
    const platform::XmlDocument doc = test::planDocument(test::territoryPlan08(c));
    BoundZoneChoiceGlobals g;
    listBoundsAndZones(g, doc, false);
    EXPECT_EQ(captionsOf(g.BoundaryChoiceList), (QStringList{QStringLiteral("1"), QStringLiteral("Граница 2"),
                                                             QStringLiteral("Граница 3"), QStringLiteral("77.01.2.3")}))
        << "a Bound without a number takes no other Bound's number";
    EXPECT_EQ(captionsOf(g.ZoneChoiceList),
              (QStringList{QStringLiteral("Зона 5"), QStringLiteral("77.01.2.15"), QStringLiteral("Зона 7")}))
        << "the running number carries on from the boundaries";
    // The stored positions start at zero in each list, unlike the running number in the captions.
    EXPECT_EQ(positionsOf(g.BoundaryChoiceList), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(positionsOf(g.ZoneChoiceList), (QList<int>{0, 1, 2})) << "zones count apart from boundaries";
    const QList<platform::XmlNode> bounds = doc.select(QStringLiteral("//Bound"));
    const QList<platform::XmlNode> zones = doc.select(QStringLiteral("//Zone"));
    // The loops below index both node lists, so a wrong size has to stop the test here.
    ASSERT_EQ(bounds.size(), 4);
    ASSERT_EQ(zones.size(), 3);
    for (int i = 0; i < 4; ++i) {
        // Compares the nodes themselves: a right caption over a wrong node would import another
        // object's contour.
        EXPECT_TRUE(g.BoundaryChoiceList[i].node == bounds[i]) << i;
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(g.ZoneChoiceList[i].node == zones[i]) << i;
    }
}

TEST(BoundZoneChoiceList, NewestPlanOffersTheFourBoundaryKindsInTheirOrder)
{
    // Written out of kind order, the municipal ones first, one of them numbered.
    const platform::XmlDocument doc = test::planDocument(test::newestBoundRecords({
        {QStringLiteral("municipal_boundary_record"), std::nullopt},
        {QStringLiteral("coastline_record"), QStringLiteral("50:00-7.1")},
        {QStringLiteral("zones_and_territories_record"), std::nullopt},
        {QStringLiteral("municipal_boundary_record"), QStringLiteral("50:00-3.2")},
        {QStringLiteral("subject_boundary_record"), std::nullopt},
        {QStringLiteral("inhabited_locality_boundary_record"), QString()},
        {QStringLiteral("zones_and_territories_record"), QStringLiteral("50:21-6.9")},
    }));
    // The offer sorts by kind (subject, municipal, inhabited locality, coastline) and keeps
    // document order within a kind. The captions are numbered after sorting, so the subject
    // record, fifth in the XML, is "Граница 1", and the first zone follows five boundaries as
    // "Зона 6".
    BoundZoneChoiceGlobals g;
    listBoundsAndZones(g, doc, true);
    EXPECT_EQ(captionsOf(g.BoundaryChoiceList),
              (QStringList{QStringLiteral("Граница 1"), QStringLiteral("Граница 2"), QStringLiteral("50:00-3.2"),
                           QStringLiteral("Граница 4"), QStringLiteral("50:00-7.1")}));
    EXPECT_EQ(captionsOf(g.ZoneChoiceList), (QStringList{QStringLiteral("Зона 6"), QStringLiteral("50:21-6.9")}));
    const QList<platform::XmlNode> municipal = doc.select(QStringLiteral("//municipal_boundary_record"));
    ASSERT_EQ(municipal.size(), 2);
    EXPECT_TRUE(g.BoundaryChoiceList[1].node == municipal[0]) << "position 1 is the first municipal record";
    EXPECT_TRUE(g.BoundaryChoiceList[2].node == municipal[1]);
    EXPECT_EQ(g.BoundaryChoiceList[0].node.localName(), QStringLiteral("subject_boundary_record"));
}

// The result depends on what is ticked and on OK, not on what was offered. Cancelling outweighs
// every tick, and the block bound alone counts as a choice.
TEST(BoundZoneChoice, ResultsOfTheDialog)
{
    test::TerritoryPlanContent withObjects;
    withObjects.blockBound = QList<test::SpatialRing>{test::planSquare(0, 0)};
    withObjects.bounds = {PlanBound{account("1"), {}}};
    withObjects.zones = {PlanZone{account("2"), {}}};
    test::TerritoryPlanContent blockOnly;
    blockOnly.blockBound = QList<test::SpatialRing>{test::planSquare(0, 0)};
    struct Case {
        const char* what;
        // A reference to one of the two contents above, which live until the end of the test and
        // so outlast the cases.
        const test::TerritoryPlanContent& content;
        QList<int> boundaries, zones;
        bool block, ok;
        // A single ticked zone already gives ChoseSeveral; the cases expect no separate result for
        // one object.
        short result;
    } cases[] = {
        {"a zone ticked", withObjects, {}, {0}, false, true, ChoseSeveral},
        {"the block bound alone", blockOnly, {}, {}, true, true, ChoseSeveral},
        {"the block bound unticked, nothing else offered", blockOnly, {}, {}, false, true, ChoseNothing},
        {"every box unticked", withObjects, {}, {}, false, true, ChoseNothing},
        {"cancelled with everything ticked", withObjects, {0}, {0}, true, false, ChoseNothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::XmlDocument doc = test::planDocument(test::territoryPlan08(c.content));
        StatusLine window;
        frame::setProgramWindow(&window);
        test::ScriptedBoundZoneDialog dialog{c.boundaries, c.zones, c.block, c.ok};
        dialog.install();
        BoundZoneChoiceGlobals g;
        g.BlockBoundAvailableFlag = true;
        // Starting from true, the cases with the block box unticked must still end in
        // ChoseNothing, so the old value may not count as a tick.
        g.ImportBlockBoundFlag = true; // left from an earlier run
        EXPECT_EQ(ChooseBoundsAndZones(g, doc), c.result);
        // Unregistered straight after the call, since the window is local to this pass of the
        // loop.
        frame::setProgramWindow(nullptr);
        EXPECT_EQ(dialog.shown, 1) << "shown even when both lists are empty";
        EXPECT_TRUE(dialog.blockAvailableSeen) << "the caller's flag reaches the dialog";
        EXPECT_EQ(window.statuses, QStringList{QStringLiteral("Подождите...")});
        if (c.ok && c.result == ChoseSeveral) {
            // After OK the list is cut down to the ticked items, which keep their offered
            // positions. For the block bound alone it is empty.
            EXPECT_EQ(positionsOf(g.ZoneChoiceList), c.zones);
        }
    }
}

// Both entry points have to end in ChoseNothing when no dialog answers, even though a zone and the
// block bound are there to choose.
TEST(BoundZoneChoice, WithoutADialogNothingIsChosen)
{
    test::TerritoryPlanContent c;
    c.blockBound = QList<test::SpatialRing>{test::planSquare(0, 0)};
    c.zones = {PlanZone{account("2"), {}}};
    BoundZoneChoiceGlobals g;
    g.BlockBoundAvailableFlag = true;
    EXPECT_EQ(ChooseBoundsAndZonesNewFormat(g, test::planDocument(test::territoryPlan08(c))), ChoseNothing);
    EXPECT_EQ(ChooseBoundsAndZones(g, test::planDocument(test::territoryPlan08(c))), ChoseNothing);
    // The block bound being available must not turn into a request to import it.
    EXPECT_FALSE(g.ImportBlockBoundFlag);
}

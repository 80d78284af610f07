// The block bound, zones and boundaries of the other extracts and of the newest territory
// plan: what is offered, which object each ticked item reads, the designations and the two
// writes with their copy rules.
#include "import/extracts/block_zones.h"
#include "import/extracts/bound_zone_choice.h"
#include "import/extracts/extract_import.h"

#include "block_zones_script.h"
#include "import_fixture.h"
#include "support/land_block_builder.h"

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::import_extracts;
using test::blockAt;
using test::BlockContent;
using test::BlockContour;
using test::BlockObject;

namespace {

const char* copyName(WriteCopy c)
{
    switch (c) {
    case WriteCopy::Current: return "Current";
    case WriteCopy::NewAfterWritten: return "NewAfterWritten";
    case WriteCopy::New: return "New";
    case WriteCopy::NewUnlessEmpty: return "NewUnlessEmpty";
    }
    // Reached only by a value outside the four enumerators. The odd text then fails the comparison
    // with the expected write, and the function still returns a value on every path.
    return "?";
}

// Each write as its copy rule and its contours: designation and the corner that names the
// object ("12(2)@110"), one entry per run of points of one designation.
QStringList describe(const LandImportPlan& plan)
{
    QStringList out;
    for (const PlannedWrite& w : plan.writes) {
        QString line = QString::fromLatin1(copyName(w.copy)) + u':';
        QString last;
        // An empty designation equals the initial last, so without this flag a write that opens
        // with an unnumbered object would lose its first entry. The expected "Current: @0" depends
        // on it.
        bool first = true;
        for (const drawing::PointRecord& p : w.buffer.DrawingPointArray) {
            // Only neighbouring points are compared. Two adjoining contours with the same
            // designation come out as one entry under the first one's corner, so a fixture needs
            // distinct neighbours to show every contour.
            if (!first && p.ContourDesignation == last)
                continue;
            // The corner ties an entry to its source even when the designation is empty: " @300"
            // can only be the object built with blockAt(300).
            line += u' ' + p.ContourDesignation + u'@' + QString::number(p.X);
            last = p.ContourDesignation;
            first = false;
        }
        out << line;
    }
    return out;
}

// An object holding only this contour is still offered and can be ticked, but it adds no points:
// it raises objectsRead and objectsWithoutPoints and leaves no entry in the writes.
BlockContour noGeometry()
{
    return {0, 0, false, std::nullopt};
}

// A nullopt number leaves the object without one, so the offer falls back to a running caption
// such as "Граница 2".
BlockObject object(std::optional<QString> number, QList<BlockContour> contours)
{
    return {std::move(number), std::move(contours)};
}

QString text(const char* s)
{
    // The Cyrillic literals are UTF-8 bytes; a Latin-1 conversion would turn each of their letters
    // into two characters and no caption would match.
    return QString::fromUtf8(s);
}

// A camel-case block: the second Bound has no number, the third no geometry; the first zone
// has no AccountNumber.
BlockContent camelBlock()
{
    // No two contours of the block share a corner, so an entry read from a neighbour's node shows
    // up as a wrong number after the "@". Only boundaries[0] is filled here; newestBlock() fills
    // one list for each boundary kind.
    BlockContent c;
    c.bound = blockAt(0);
    c.boundaries[0] = {object(text("12"), {blockAt(100), blockAt(110), blockAt(120)}),
                       object(std::nullopt, {blockAt(200)}), object(text("14"), {noGeometry()}),
                       object(text("15"), {blockAt(250)})};
    // Four boundaries come first in the running count, so the unnumbered zone is offered as "Зона
    // 5". Its designation in the write stays empty.
    c.zones = {object(std::nullopt, {blockAt(300)}), object(text("З-2"), {blockAt(400)})};
    return c;
}

// A lower-case block: two subject, three municipal (the second without a number), one
// inhabited-locality record with two numbered contours, one coastline without contours;
// three zones, the third without a number and with two numbered contours.
BlockContent newestBlock()
{
    BlockContent c;
    c.bound = blockAt(0);
    c.boundaries[0] = {object(text("С1"), {blockAt(10)}), object(text("С2"), {blockAt(20)})};
    // The contour's own number survives although the record has none: the offer shows "Граница 4",
    // the fourth boundary over all kinds, while the written designation is just "(1)".
    c.boundaries[1] = {object(text("М1"), {blockAt(30)}), object(std::nullopt, {blockAt(40, text("1"))}),
                       object(text("М3"), {blockAt(50)})};
    c.boundaries[2] = {object(text("Н1"), {blockAt(60, text("1")), blockAt(70, text("2"))})};
    c.boundaries[3] = {object(text("Б1"), {})};
    // The unnumbered zone goes by two different counts. The offer shows "Зона 10", after seven
    // boundaries and two zones, but its contours are designated "Зона 3(1)" and "Зона 3(2)", by
    // its place among the zones alone.
    c.zones = {object(text("З1"), {blockAt(300)}), object(text("З2"), {noGeometry()}),
               object(std::nullopt, {blockAt(500, text("1")), blockAt(510, text("2"))})};
    return c;
}

} // namespace

// Keeps a status window registered while a test runs, so that the import's messages can be read
// back from window.statuses.
class BlockZonesTest : public ::testing::Test {
protected:
    test::StatusWindow window;
    ParcelChoiceGlobals choice;

    void SetUp() override { frame::setProgramWindow(&window); }
    // The registered window is a member of the fixture, so the pointer is cleared before the
    // fixture is destroyed.
    void TearDown() override { frame::setProgramWindow(nullptr); }
};

// The expected writes fix the grouping: block bound and zones share the first write, boundaries
// form the second. After parcels the first write made carries NewUnlessEmpty and a following one
// Current, so boundaries ticked alone take over NewUnlessEmpty. Without parcels the rule is
// Current.
TEST_F(BlockZonesTest, ReadsEachTickedObjectFromItsOwnNodeIntoTwoWrites)
{
    BlockContent boundOnly;
    boundOnly.bound = blockAt(0);
    // Only the block's number is removed; its bound keeps the corner at 0, so the write must hold
    // the contour with an empty designation.
    BlockContent noBlockNumber = camelBlock();
    noBlockNumber.blockNumber.clear();
    struct Case {
        const char* what;
        QByteArray bytes;
        LandEntry entry;
        // Ticks are zero-based positions in the two offered lists, zones counted apart from
        // boundaries. In the camel-case block {3} is "15", which must still be found behind an
        // unnumbered Bound and one without geometry.
        test::BoundZoneTicks ticks;
        bool afterParcels;
        QStringList boundaries; // offered
        QStringList zones;
        QStringList writes;
        // Counts ticked objects, not contours, and includes those without points. The first case
        // gives 4 boundaries + 2 zones + 1 block bound = 7, although "14" yields nothing and "12"
        // yields three contours.
        int read;
        // A subset of read. In the full lower-case case these are "З2", which has no geometry, and
        // "Б1", which has no contours at all.
        int withoutPoints;
    } cases[] = {
        {"camel: everything, after parcels",
         test::camelBlockPlan(camelBlock()),
         LandEntry::Other,
         {{0, 1, 2, 3}, {0, 1}, true},
         true,
         {text("12"), text("Граница 2"), text("14"), text("15")},
         {text("Зона 5"), text("З-2")},
         {text("NewUnlessEmpty: 77:01:0004012@0 @300 З-2@400"),
          text("Current: 12(1)@100 12(2)@110 12(3)@120 @200 15@250")},
         7,
         1},
        {"camel: the bound after an unnumbered and a bare one, no parcels",
         test::camelBlockPlan(camelBlock()),
         LandEntry::Other,
         {{3}, {}, false},
         false,
         {text("12"), text("Граница 2"), text("14"), text("15")},
         {text("Зона 5"), text("З-2")},
         {text("Current: 15@250")},
         1,
         0},
        {"camel: boundaries alone after parcels open the copy",
         test::camelBlockPlan(camelBlock()),
         LandEntry::Other,
         {{1}, {}, false},
         true,
         {text("12"), text("Граница 2"), text("14"), text("15")},
         {text("Зона 5"), text("З-2")},
         {text("NewUnlessEmpty: @200")},
         1,
         0},
        {"camel: a block without a number takes none",
         test::camelBlockPlan(noBlockNumber),
         LandEntry::Other,
         {{}, {}, true},
         false,
         {text("12"), text("Граница 2"), text("14"), text("15")},
         {text("Зона 5"), text("З-2")},
         {text("Current: @0")},
         1,
         0},
        {"camel: only the block-bound container",
         test::camelBlockPlan(boundOnly),
         LandEntry::Other,
         {{}, {}, true},
         false,
         {},
         {},
         {text("Current: 77:01:0004012@0")},
         1,
         0},
        {"lower-case: kinds in order, numbers and number_pp from each record",
         test::newestBlockPlan(newestBlock()),
         LandEntry::Newest,
         {{2, 3, 5, 6}, {0, 1, 2}, true},
         true,
         {text("С1"), text("С2"), text("М1"), text("Граница 4"), text("М3"), text("Н1"), text("Б1")},
         {text("З1"), text("З2"), text("Зона 10")},
         {text("NewUnlessEmpty: 77:01:0004012@0 З1@300 Зона 3(1)@500 Зона 3(2)@510"),
          text("Current: М1@30 (1)@40 Н1(1)@60 Н1(2)@70")},
         8,
         2},
        {"lower-case: one zone without parcels",
         test::newestBlockPlan(newestBlock()),
         LandEntry::Newest,
         {{}, {2}, false},
         false,
         {text("С1"), text("С2"), text("М1"), text("Граница 4"), text("М3"), text("Н1"), text("Б1")},
         {text("З1"), text("З2"), text("Зона 10")},
         {text("Current: Зона 3(1)@500 Зона 3(2)@510")},
         1,
         0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::XmlDocument document = test::planDocument(c.bytes);
        test::OfferRecordingDialog dialog;
        // The hook has to be in place before the import runs, because the import asks for the
        // choice in the middle of its work.
        dialog.install(c.ticks);
        // A new reading for each case, so no offered list or flag carries over from the previous
        // block.
        LandReading reading{c.entry, choice};
        LandImportPlan plan;
        EXPECT_EQ(ImportBlockAndZones(document, reading, c.afterParcels, plan), BlockStep::Chosen);
        EXPECT_EQ(dialog.shown, 1);
        EXPECT_TRUE(dialog.blockAvailableSeen);
        EXPECT_EQ(dialog.offeredBoundaries, c.boundaries);
        EXPECT_EQ(dialog.offeredZones, c.zones);
        EXPECT_EQ(describe(plan), c.writes);
        EXPECT_EQ(plan.objectsRead, c.read);
        EXPECT_EQ(plan.objectsWithoutPoints, c.withoutPoints);
    }
}

// Three ways to end without a choice. NothingOffered means the dialog never opened; Cancelled
// covers both a refused dialog and an accepted one with no box ticked. The plan must stay
// untouched in each, so the caller can go on with what it already holds.
TEST_F(BlockZonesTest, NothingOfferedCancelledOrNothingTickedLeavesThePlan)
{
    BlockContent parcelsOnly;
    // A Parcels element gives the block some content, but none of the containers that lead to an
    // offer.
    parcelsOnly.parcels = [](test::XmlText& x) { x.leaf(QStringLiteral("Parcels"), {}); };
    BlockContent zonesOnly;
    // Zones alone are enough to open the dialog, while the missing bound has to make the block box
    // unavailable.
    zonesOnly.zones = {object(text("З1"), {blockAt(300)})};
    struct Case {
        const char* what;
        QByteArray bytes;
        LandEntry entry;
        // An empty {} takes the defaults of BoundZoneTicks: nothing ticked, yet the dialog would
        // be accepted. NothingOffered therefore cannot come from a cancelled dialog.
        test::BoundZoneTicks ticks;
        BlockStep step;
        bool shown;
        bool blockAvailable;
    } cases[] = {
        {"camel: no container of the family",
         test::camelBlockPlan(parcelsOnly),
         LandEntry::Other,
         {},
         BlockStep::NothingOffered,
         false,
         false},
        {"the other entry reads camel-case names only",
         test::newestBlockPlan(newestBlock()),
         LandEntry::Other,
         {},
         BlockStep::NothingOffered,
         false,
         false},
        {"the newest entry reads lower-case names only",
         test::camelBlockPlan(camelBlock()),
         LandEntry::Newest,
         {},
         BlockStep::NothingOffered,
         false,
         false},
        {"cancelled",
         test::camelBlockPlan(camelBlock()),
         LandEntry::Other,
         {{0}, {0}, true, false},
         BlockStep::Cancelled,
         true,
         true},
        {"OK with nothing ticked",
         test::newestBlockPlan(newestBlock()),
         LandEntry::Newest,
         {{}, {}, false},
         BlockStep::Cancelled,
         true,
         true},
        {"zones without a block bound: its box unavailable",
         test::newestBlockPlan(zonesOnly),
         LandEntry::Newest,
         {{}, {}, false},
         BlockStep::Cancelled,
         true,
         false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::XmlDocument document = test::planDocument(c.bytes);
        test::OfferRecordingDialog dialog;
        dialog.install(c.ticks);
        LandReading reading{c.entry, choice};
        // Preset to the opposite of what four of the six cases expect. A false afterwards proves
        // that the import sets the flag itself, even when it offers nothing.
        reading.zones.BlockBoundAvailableFlag = true;
        LandImportPlan plan;
        EXPECT_EQ(ImportBlockAndZones(document, reading, true, plan), c.step);
        EXPECT_EQ(dialog.shown > 0, c.shown);
        EXPECT_EQ(reading.zones.BlockBoundAvailableFlag, c.blockAvailable);
        EXPECT_TRUE(plan.writes.isEmpty());
        EXPECT_EQ(plan.objectsRead, 0);
    }
}

TEST_F(BlockZonesTest, StatusNamesEachObjectByItsPositionInTheOffer)
{
    const platform::XmlDocument document = test::planDocument(test::newestBlockPlan(newestBlock()));
    test::OfferRecordingDialog dialog;
    // Positions 2 and 5 are "М1" and "Н1", a municipal and an inhabited-locality object; zone 2 is
    // the unnumbered one with two contours.
    dialog.install({{2, 5}, {2}, true});
    LandReading reading{LandEntry::Newest, choice};
    LandImportPlan plan;
    ImportBlockAndZones(document, reading, false, plan);
    // The messages count from one, so ticks 2 and 5 appear as 3 and 6. There is one message for
    // each object, not for each contour, and the boundary wording is the same for every kind
    // ticked here. The order also shows the reading order: block bound, zones, boundaries.
    EXPECT_EQ(window.statuses,
              (QStringList{text("Подождите..."), text("Импорт границы кадастрового квартала..."), text("Импорт зон 3"),
                           text("Импорт границ субъектов 3"), text("Импорт границ субъектов 6")}));
}

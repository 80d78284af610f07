// The import of other extracts and of the newest territory plan end to end: from the bytes
// through the command's recognition and the entry's frame to the rows of ЧУТочки, every
// dialog scripted.
#include "import/extracts/land_frame.h"

#include "block_zones_script.h"
#include "document/copy_operations.h"
#include "document/element_codes.h"
#include "drawing/point_tables.h"
#include "frame/program_window.h"
#include "import/extracts/extract_import.h"
#include "import/extracts/land_dialog_script.h"
#include "support/land_block_builder.h"
#include "support/test_env.h"

using namespace kvx;
using namespace kvx::import_extracts;
using test::blockAt;
using test::BlockContent;
using test::BlockContour;
using test::BlockObject;
using test::BlockParcel;

namespace {

struct EntriesWindow : frame::ProgramWindow {
    QStringList statuses;
    void showStatus(const QString& text) override
    {
        if (text != u"Подождите...")
            statuses << text;
    }
};

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// A KPT of the other roots: a parcel, a united land use with two members, a parcel without
// a number of two contours, a parcel offered without points; the block bound, two Bounds
// (the first of two Boundary children, the second without a number) and two zones (the
// first without an AccountNumber).
BlockContent otherPlan()
{
    BlockContent c;
    c.parcels = test::camelParcels({
        {u8("77:01:0004012:1"), {blockAt(0)}, {}, false},
        {u8("77:01:0004012:2"), {blockAt(20)}, {blockAt(40), blockAt(50)}, false},
        {{}, {blockAt(60), blockAt(70)}, {}, false},
        {u8("77:01:0004012:4"), {{0, 0, false, std::nullopt}}, {}, false},
    });
    c.bound = blockAt(100);
    c.boundaries[0] = {{u8("12"), {blockAt(200), blockAt(210)}}, {std::nullopt, {blockAt(220)}}};
    c.zones = {{std::nullopt, {blockAt(300)}}, {u8("З-2"), {blockAt(310)}}};
    return c;
}

// The newest plan: a land record of two numbered contours, one without a cadastral number
// (of two contours too), a forming parcel (read without a number); the block bound, one record of each boundary kind (the municipal one
// without a number) and two zones (the second without a number, of two numbered contours).
BlockContent newestPlan()
{
    BlockContent c;
    c.parcels = test::newestParcels({
        {u8("77:01:0004012:1"), {blockAt(0), blockAt(10)}, {}, false},
        {{}, {blockAt(20), blockAt(25)}, {}, false},
        {u8(":ЗУ1"), {blockAt(30)}, {}, true},
    });
    c.bound = blockAt(100);
    c.boundaries[0] = {{u8("С1"), {blockAt(200)}}};
    c.boundaries[1] = {{std::nullopt, {blockAt(210, u8("1")), blockAt(220, u8("2"))}}};
    c.boundaries[2] = {{u8("Н1"), {blockAt(230)}}};
    c.boundaries[3] = {{u8("Б1"), {blockAt(240)}}};
    c.zones = {{u8("З1"), {blockAt(300)}}, {std::nullopt, {blockAt(310, u8("1")), blockAt(320, u8("2"))}}};
    return c;
}

} // namespace

class LandBlockEntriesTest : public test::PointTables, protected test::LandDialogScript {
protected:
    EntriesWindow window;
    QList<int> members; // member positions in their offer
    QStringList memberOffer;
    test::OfferRecordingDialog bounds;
    test::BoundZoneTicks ticks; // of the bound and zone dialog
    StartTab start{QStringLiteral("План"), 1};

    void SetUp() override
    {
        test::PointTables::SetUp();
        grid("ЧУТочки");
        frame::setProgramWindow(&window);
        test::prompts().clear();
        // The parcel choice of these tests records the member offer.
        choiceDialogHook() = [this](ParcelChoiceGlobals& g) {
            if (g.MemberChoiceMode) {
                shown << QStringLiteral("VibUch members");
                memberOffer = g.PartChoiceList;
                g.PartChoicePositions = members;
                g.DialogAccepted = true;
                return;
            }
            shown << QStringLiteral("VibUch");
            QList<ChoiceItem> chosen;
            for (int i : ticked)
                chosen << g.ParcelChoiceList.at(i);
            if (choiceAccepted) {
                g.ParcelChoiceList = chosen;
                g.SeparateTabsFlag = separateTabs;
            }
            g.DialogAccepted = choiceAccepted;
        };
        landImportHook() = [this](ImportContext& ctx, const platform::XmlDocument& d, const ExtractRecognition& kind) {
            return ImportLandExtract(ctx, d, kind, dialogs);
        };
    }
    void TearDown() override
    {
        landImportHook() = {};
        choiceDialogHook() = {};
        frame::setProgramWindow(nullptr);
    }

    ImportResult import(const QByteArray& bytes)
    {
        bounds.install(ticks);
        ImportContext ctx{*doc, test::prompts(), {}, start};
        return importLoadedExtract(ctx, test::planDocument(bytes));
    }

    int planSection() const { return section("План"); }
    int copyCount() const { return doc->sectionCopies().copyCount(planSection()); }
    QStringList tableColumn(int copy, int col) const { return addedColumn("ЧУТочки", copy, col); }
    // Column 1 of a copy as runs: "77:01:0004012:1×5" (a square and its closing point).
    QStringList contours(int copy) const
    {
        QStringList out;
        QString last;
        int n = 0;
        const QStringList cells = tableColumn(copy, 1);
        for (qsizetype i = 0; i <= cells.size(); ++i) {
            if (i < cells.size() && n > 0 && cells[i] == last) {
                ++n;
                continue;
            }
            if (n > 0)
                out << last + u'×' + QString::number(n);
            if (i < cells.size()) {
                last = cells[i];
                n = 1;
            }
        }
        return out;
    }
    // The X of the first row of each run, naming the object its points came from.
    QStringList corners(int copy) const
    {
        QStringList out;
        const QStringList names = tableColumn(copy, 1);
        const QStringList xs = tableColumn(copy, 3);
        for (qsizetype i = 0; i < names.size(); ++i)
            if (i == 0 || names[i] != names[i - 1])
                out << xs[i];
        return out;
    }
};

TEST_F(LandBlockEntriesTest, OtherExtractWithUnitedLandUseAndSeparateTabs)
{
    ticked = {0, 1, 2, 3};
    separateTabs = true;
    members = {1}; // the second member alone: the import numbers it first
    ticks.boundaries = {0, 1};
    ticks.zones = {0, 1};
    ticks.block = true;
    const ImportResult r = import(test::camelBlockPlan(otherPlan()));
    ASSERT_TRUE(r.succeeded());
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(shown, (QStringList{u8("frmImKoor"), u8("frmXMLDial"), u8("VibUch"), u8("VibUch members")}));
    EXPECT_EQ(memberOffer, (QStringList{u8("ЗУ1"), u8("ЗУ2")}));
    EXPECT_EQ(bounds.offeredBoundaries, (QStringList{u8("12"), u8("Граница 2")}));
    EXPECT_EQ(bounds.offeredZones, (QStringList{u8("Зона 3"), u8("З-2")}));
    const struct {
        QStringList contours;
        QStringList corners;
    } copies[] = {
        {{u8("77:01:0004012:1×5")}, {u8("0")}},
        {{u8("77:01:0004012:2×5")}, {u8("20")}},
        {{u8("ЗУ1×5")}, {u8("50")}},
        {{u8("(1)×5"), u8("(2)×5")}, {u8("60"), u8("70")}},
        // The block bound and the zones, then the boundaries, in one new copy.
        {{u8("77:01:0004012×5"), u8("×5"), u8("З-2×5"), u8("12(1)×5"), u8("12(2)×5"), u8("×5")},
         {u8("100"), u8("300"), u8("310"), u8("200"), u8("210"), u8("220")}},
    };
    ASSERT_EQ(copyCount(), int(std::size(copies)));
    for (int copy = 1; copy <= copyCount(); ++copy) {
        EXPECT_EQ(contours(copy), copies[copy - 1].contours) << copy;
        EXPECT_EQ(corners(copy), copies[copy - 1].corners) << copy;
    }
    EXPECT_EQ(window.statuses.last(), ImportSucceededStatus + WithoutCoordinatesStatus + u8("1"));
    EXPECT_TRUE(window.statuses.contains(u8("Импорт границ субъектов 2")));
    EXPECT_TRUE(doc->modified());

    // Without separate tabs the parcel import takes the members after the parcel's own
    // contour, and the block's objects go into the one new copy after the parcels.
    useVersion(6);
    grid("ЧУТочки");
    separateTabs = false;
    members = {0, 1};
    ASSERT_TRUE(import(test::camelBlockPlan(otherPlan())).succeeded());
    ASSERT_EQ(copyCount(), 2);
    EXPECT_EQ(contours(1), (QStringList{u8("77:01:0004012:1×5"), u8("77:01:0004012:2×5"), u8("ЗУ1×5"), u8("ЗУ2×5"),
                                        u8("(1)×5"), u8("(2)×5")}));
    EXPECT_EQ(corners(1), (QStringList{u8("0"), u8("20"), u8("40"), u8("50"), u8("60"), u8("70")}));
    EXPECT_EQ(contours(2), copies[4].contours);
}

TEST_F(LandBlockEntriesTest, NewestPlanWithRecordsFormingParcelsZonesAndFourBoundaryKinds)
{
    ticked = {0, 1, 2};
    ticks.boundaries = {0, 1, 2, 3};
    ticks.zones = {0, 1};
    ticks.block = true;
    ASSERT_TRUE(import(test::newestBlockPlan(newestPlan())).succeeded());
    EXPECT_EQ(bounds.offeredBoundaries, (QStringList{u8("С1"), u8("Граница 2"), u8("Н1"), u8("Б1")}));
    EXPECT_EQ(bounds.offeredZones, (QStringList{u8("З1"), u8("Зона 6")}));
    ASSERT_EQ(copyCount(), 2);
    EXPECT_EQ(contours(1), (QStringList{u8("77:01:0004012:1(1)×5"), u8("77:01:0004012:1(2)×5"), u8("(1)×5"),
                                        u8("(2)×5"), u8("×5")}));
    EXPECT_EQ(corners(1), (QStringList{u8("0"), u8("10"), u8("20"), u8("25"), u8("30")}));
    // The zone without a number is named by its place among the zones.
    EXPECT_EQ(contours(2), (QStringList{u8("77:01:0004012×5"), u8("З1×5"), u8("Зона 2(1)×5"), u8("Зона 2(2)×5"),
                                        u8("С1×5"), u8("(1)×5"), u8("(2)×5"), u8("Н1×5"), u8("Б1×5")}));
    EXPECT_EQ(corners(2), (QStringList{u8("100"), u8("300"), u8("310"), u8("320"), u8("200"), u8("210"), u8("220"),
                                       u8("230"), u8("240")}));
    EXPECT_EQ(window.statuses.last(), ImportSucceededStatus);
}

TEST_F(LandBlockEntriesTest, ChosenPositionsReadTheirOwnObjects)
{
    // A Bound and a record without a number in the middle: the one after it is still itself.
    BlockContent other = otherPlan();
    other.boundaries[0].append({u8("14"), {blockAt(230)}});
    BlockContent newest = newestPlan();
    newest.boundaries[1].append({u8("М2"), {blockAt(250)}});
    const struct {
        const char* what;
        QByteArray bytes;
        QList<int> boundaries;
        QList<int> zones;
        QStringList contours;
        QStringList corners;
    } cases[] = {
        {"other: the Bound after the unnumbered one",
         test::camelBlockPlan(other),
         {2},
         {1},
         {u8("З-2×5"), u8("14×5")},
         {u8("310"), u8("230")}},
        {"newest: the municipal record after the unnumbered one",
         test::newestBlockPlan(newest),
         {2},
         {1},
         {u8("Зона 2(1)×5"), u8("Зона 2(2)×5"), u8("М2×5")},
         {u8("310"), u8("320"), u8("250")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        useVersion(6);
        grid("ЧУТочки");
        choiceAccepted = false; // no parcel: the objects go into the current copy
        ticks.boundaries = c.boundaries;
        ticks.zones = c.zones;
        ticks.block = false;
        ASSERT_TRUE(import(c.bytes).succeeded());
        EXPECT_EQ(copyCount(), 1);
        EXPECT_EQ(contours(1), c.contours);
        EXPECT_EQ(corners(1), c.corners);
    }
}

TEST_F(LandBlockEntriesTest, RefusedOnATabThatIsNotGraphic)
{
    start = {QStringLiteral("Титульный"), 1};
    const QString caption = document::sectionTabCaption(*doc, section("Титульный"), 1);
    for (const QByteArray& bytes : {test::camelBlockPlan(otherPlan()), test::newestBlockPlan(newestPlan())}) {
        test::prompts().clear();
        test::prompts().answer(platform::Answer::Ok);
        const ImportResult r = import(bytes);
        EXPECT_EQ(r.end, ImportEnd::Refused);
        EXPECT_EQ(test::prompts().texts(),
                  QStringList{u8("В данный раздел \"") + caption
                              + u8("\" не предусмотрен импорт сведений из XML-файла выписки, паспорта на ЗУ, КПТ. "
                                   "Выберите графический раздел и повторите операцию.")});
    }
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(bounds.shown, 0);
    EXPECT_EQ(copyCount(), 1);
    EXPECT_FALSE(doc->modified());
}

TEST_F(LandBlockEntriesTest, EachCancel)
{
    BlockContent parcelsOnly = otherPlan();
    parcelsOnly.bound.reset();
    parcelsOnly.boundaries[0].clear();
    parcelsOnly.zones.clear();
    const QStringList first = {u8("77:01:0004012:1×5")};
    const struct {
        const char* what;
        QByteArray bytes;
        bool insertion;
        bool choice;
        bool bounds;
        bool block;
        bool succeeded;
        bool boundsShown;
        QStringList contours;
    } cases[] = {
        {"insertion options", test::camelBlockPlan(otherPlan()), false, true, true, true, false, false, {}},
        {"parcels and bounds", test::camelBlockPlan(otherPlan()), true, false, false, true, false, true, {}},
        {"parcels, then the block bound taken",
         test::newestBlockPlan(newestPlan()),
         true,
         false,
         true,
         true,
         true,
         true,
         {u8("77:01:0004012×5")}},
        {"bounds after parcels: the parcels stay", test::camelBlockPlan(otherPlan()), true, true, false, true, true,
         true, first},
        {"parcels in a plan without block data: nothing taken",
         test::camelBlockPlan(parcelsOnly),
         true,
         false,
         true,
         true,
         false,
         false,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        useVersion(6);
        grid("ЧУТочки");
        doc->setModified(false);
        test::prompts().clear();
        bounds.shown = 0;
        insertionAccepted = c.insertion;
        choiceAccepted = c.choice;
        ticked = {0};
        ticks.ok = c.bounds;
        ticks.block = c.block;
        const ImportResult r = import(c.bytes);
        EXPECT_EQ(r.succeeded(), c.succeeded);
        EXPECT_EQ(r.changed, c.succeeded);
        EXPECT_EQ(doc->modified(), c.succeeded);
        EXPECT_EQ(bounds.shown > 0, c.boundsShown);
        EXPECT_EQ(copyCount(), 1);
        EXPECT_EQ(contours(1), c.contours.isEmpty() ? QStringList{u8("×1")} : c.contours);
        if (c.succeeded) {
            EXPECT_EQ(window.statuses.last(), ImportSucceededStatus);
        }
    }
}

// A point table of dashes holds data: the question is asked, and with its rows kept the
// objects after parcels go into a new copy.
TEST_F(LandBlockEntriesTest, AfterParcelsATableOfDashesTakesANewCopy)
{
    fill("ЧУТочки", {{u8("-"), u8("-"), u8("-"), u8("-")}});
    ticked = {3}; // the parcel without points
    ticks.zones = {1};
    test::prompts().answer(platform::Answer::No);
    ASSERT_TRUE(import(test::camelBlockPlan(otherPlan())).succeeded());
    EXPECT_EQ(test::prompts().texts(), QStringList{PointTableQuestion});
    ASSERT_EQ(copyCount(), 2);
    EXPECT_EQ(contours(1), QStringList{u8("-×1")});
    EXPECT_EQ(contours(2), QStringList{u8("З-2×5")});
}

// The newer territory plan ("Region_Cadastr" 08) imported from its bytes as the command does:
// the parcels, then the block bound, zones and boundaries chosen in "Параметры импорта КПТ".
#include "import/extracts/block_zones_script.h"
#include "import/extracts/import_fixture.h"
#include "import/extracts/land_dialog_script.h"
#include "import/extracts/land_frame.h"

#include "support/land_bounds_builder.h"

using namespace kvx;
using namespace kvx::import_extracts;
using test::planSquare;

namespace {

// A run of rows of one contour designation: the designation, its rows and the least X.
struct ContourRun {
    QString contour;
    // Consecutive table rows that carry this designation; one planSquare is expected to give five.
    int rows = 0;
    double minX = 0;
    // Lets whole lists of runs be compared with EXPECT_EQ. Exact comparison of minX is sound
    // because the test coordinates are whole numbers, which a double holds exactly.
    bool operator==(const ContourRun&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ContourRun. A failed comparison then prints, for example, {B1(1), 5, 2000} instead of raw bytes.
void PrintTo(const ContourRun& r, std::ostream* os)
{
    *os << '{' << r.contour.toStdString() << ", " << r.rows << ", " << r.minX << '}';
}

// Two parcels; a block bound; three Bounds, the first with two Boundary children, the
// second without a number; three zones, the middle one without a number. Each object lies at
// an X of its own.
test::TerritoryPlanContent planContent()
{
    test::TerritoryPlanContent c;
    // The X values are spaced so that the least X of a run identifies its object even without a
    // designation: an unnamed run at 3100 is the second zone, one at 2200 the second bound. Keep
    // them distinct when adding objects.
    c.parcels = {{QStringLiteral("77:01:0004012:1"), {planSquare(100, 0)}},
                 {QStringLiteral("77:01:0004012:2"), {planSquare(200, 0)}}};
    c.blockBound = QList<test::SpatialRing>{planSquare(1000, 0, 500)};
    // The two inner lists of B1 are separate contours and are expected as "B1(1)" and "B1(2)"; B3
    // has one and keeps its plain designation.
    c.bounds = {test::PlanBound{QStringLiteral("B1"), {{planSquare(2000, 0)}, {planSquare(2100, 0)}}},
                test::PlanBound{std::nullopt, {{planSquare(2200, 0)}}},
                test::PlanBound{QStringLiteral("B3"), {{planSquare(2300, 0)}}}};
    // The zone without a number is offered in the dialog as "Зона 5", though it is the second
    // zone, and its rows get an empty designation.
    c.zones = {test::PlanZone{QStringLiteral("Z1"), {planSquare(3000, 0)}},
               test::PlanZone{std::nullopt, {planSquare(3100, 0)}},
               test::PlanZone{QStringLiteral("Z3"), {planSquare(3200, 0)}}};
    return c;
}

} // namespace

// Runs the import with scripted dialogs and reads the result back as contour runs. The hook set in
// SetUp leads the land branch to ImportLandExtract with this object's dialogs; the tests set the
// answers beforehand and afterwards check which dialogs were shown, the statuses and the tables.
class TerritoryPlanNew : public test::ImportTest, protected test::LandDialogScript {
protected:
    // Answers the bound and zone dialog and records what it was offered and how often it appeared.
    // The choices are zero-based positions in the offered lists.
    test::OfferRecordingDialog bounds;

    void SetUp() override
    {
        ImportTest::SetUp();
        fresh();
        ticked = {0, 1};
        scriptChoices();
        // The hook outlives the test while the lambda captures this, so TearDown has to clear it.
        landImportHook() = [this](ImportContext& ctx, const platform::XmlDocument& d, const ExtractRecognition& k) {
            return ImportLandExtract(ctx, d, k, dialogs);
        };
        // No boundaries or zones chosen, but the block bound taken and the dialog accepted. That
        // is why the first test gets a run at X 1000 without asking for it.
        bounds.install({{}, {}, true, true});
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, so nothing can call into a fixture that is
        // going away.
        landImportHook() = {};
        ImportTest::TearDown();
    }

    // A new project of version 6 whose "План" tab is selected; the extract becomes a source
    // document.
    void fresh()
    {
        begin(6);
        start = {QStringLiteral("План"), 1};
        set(QStringLiteral("СведДокXML"), QStringLiteral("1"));
        // Setting up the option above must not count as a change: from here on modified() tells
        // what the import did. The recorders are emptied for the same reason. The scripted answers
        // (ticked, choiceAccepted, insertionAccepted, the choices in bounds) are not reset, so a
        // loop that calls fresh() must set those it depends on.
        doc().setModified(false);
        window.statuses.clear();
        shown.clear();
        bounds.shown = 0;
    }

    // Counts the original section too, so 1 means that the import added no copy.
    int planCopies() const { return doc().sectionCopies().copyCount(defs().НомерРаздела(QStringLiteral("План"))); }
    // The first source document's name: the extract's after a successful import.
    QString firstSource() { return grid(QStringLiteral("ИДДокументы")).textMatrix(1, 1); }

    // Folds the point table into runs by comparing each row with the one before. Neighbouring
    // objects of equal designation would merge into one run; the two unnamed objects of
    // planContent stay apart because Z3 and B1 are written between them.
    QList<ContourRun> runs(int copy)
    {
        QList<ContourRun> out;
        for (const QStringList& row : rows(QStringLiteral("ЧУТочки"), 3, copy)) {
            // Skips wholly blank rows. A row with coordinates but no designation is kept, because
            // unnamed zones and bounds look like that.
            if (row.join(QString()).isEmpty())
                continue;
            const double x = row[2].toDouble();
            // A new run starts at zero rows because the increment below counts the current row as
            // well; its X is the first candidate for the minimum.
            if (out.isEmpty() || out.last().contour != row[0])
                out.append({row[0], 0, x});
            ++out.last().rows;
            out.last().minX = std::min(out.last().minX, x);
        }
        return out;
    }

    QList<ContourRun> parcelRuns() const
    {
        return {{QStringLiteral("77:01:0004012:1"), 5, 100}, {QStringLiteral("77:01:0004012:2"), 5, 200}};
    }
};

// The full path: parcels go into copy 1, and everything chosen in the second dialog goes together
// into one added copy.
TEST_F(TerritoryPlanNew, ParcelsThenEveryChosenObjectIntoOneNewCopy)
{
    bounds.boundaries = {0, 1, 2};
    bounds.zones = {0, 1, 2};
    ASSERT_TRUE(run(test::territoryPlan08(planContent())).succeeded());
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("frmImKoor"), QStringLiteral("frmXMLDial"), QStringLiteral("VibUch")}));
    EXPECT_EQ(bounds.shown, 1);
    EXPECT_EQ(bounds.offeredBoundaries,
              (QStringList{QStringLiteral("B1"), QStringLiteral("Граница 2"), QStringLiteral("B3")}));
    EXPECT_EQ(bounds.offeredZones, (QStringList{QStringLiteral("Z1"), QStringLiteral("Зона 5"), QStringLiteral("Z3")}));
    EXPECT_EQ(planCopies(), 2);
    EXPECT_EQ(runs(1), parcelRuns());
    // The order written is block, zones, boundaries, although the dialog's boundaries come first
    // in planContent. The list comparison pins that order along with the designations.
    EXPECT_EQ(runs(2), (QList<ContourRun>{{QStringLiteral("77:01:0004012"), 5, 1000},
                                          {QStringLiteral("Z1"), 5, 3000},
                                          {QString(), 5, 3100},
                                          {QStringLiteral("Z3"), 5, 3200},
                                          {QStringLiteral("B1(1)"), 5, 2000},
                                          {QStringLiteral("B1(2)"), 5, 2100},
                                          {QString(), 5, 2200},
                                          {QStringLiteral("B3"), 5, 2300}}));
    // The number in a status is the one-based position of the object. Other statuses may come
    // between, so the test looks for each text instead of comparing the whole list.
    for (const char* status :
         {"Импорт границы кадастрового квартала...", "Импорт зон 2", "Импорт границ субъектов 3"}) {
        EXPECT_TRUE(window.statuses.contains(QString::fromUtf8(status))) << status;
    }
    EXPECT_EQ(window.statuses.last(), QStringLiteral("Импорт успешно завершен."));
    EXPECT_TRUE(doc().modified());
    EXPECT_FALSE(firstSource().isEmpty());
}

TEST_F(TerritoryPlanNew, WithoutParcelsTheObjectsGoIntoTheCurrentCopy)
{
    // Nothing ticked, and the parcel dialog cancelled: the bound and zone dialog follows both.
    for (bool accepted : {true, false}) {
        // Both passes leave no parcel to import: first an accepted dialog with nothing ticked,
        // then a cancelled one.
        SCOPED_TRACE(accepted);
        fresh();
        ticked = {};
        choiceAccepted = accepted;
        bounds.block = false;
        bounds.boundaries = {2};
        bounds.zones = {1};
        ASSERT_TRUE(run(test::territoryPlan08(planContent())).succeeded());
        EXPECT_EQ(shown.last(), QStringLiteral("VibUch"));
        EXPECT_EQ(bounds.shown, 1);
        // With no parcels written the objects need no copy of their own and land in copy 1.
        EXPECT_EQ(planCopies(), 1);
        EXPECT_EQ(runs(1), (QList<ContourRun>{{QString(), 5, 3100}, {QStringLiteral("B3"), 5, 2300}}));
        // One zone and one boundary were chosen, yet the statuses say 2 and 3: they count
        // positions in the plan, not the chosen objects.
        EXPECT_TRUE(window.statuses.contains(QStringLiteral("Импорт зон 2")));
        EXPECT_TRUE(window.statuses.contains(QStringLiteral("Импорт границ субъектов 3")));
    }
}

TEST_F(TerritoryPlanNew, EachCancel)
{
    const QStringList upToParcels = {QStringLiteral("frmImKoor"), QStringLiteral("frmXMLDial"),
                                     QStringLiteral("VibUch")};
    // The answers to script come first, then what must follow. insertion answers the options
    // dialog, the first one shown, so refusing it leaves just frmImKoor in the list.
    struct Case {
        const char* what;
        bool insertion;
        QList<int> parcels;
        bool boundsOk;
        bool imported;
        QStringList shown;
        int boundDialogs;
    } cases[] = {
        {"options cancelled", false, {0, 1}, true, false, {QStringLiteral("frmImKoor")}, 0},
        {"bounds cancelled after parcels: the parcels stay imported", true, {0, 1}, false, true, upToParcels, 1},
        {"bounds cancelled without parcels", true, {}, false, false, upToParcels, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        shown.clear();
        // Assigned in every pass because the first case refuses the options and fresh() does not
        // restore the answer.
        insertionAccepted = c.insertion;
        ticked = c.parcels;
        bounds.ok = c.boundsOk;
        const ImportResult result = run(test::territoryPlan08(planContent()));
        EXPECT_EQ(result.succeeded(), c.imported);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(bounds.shown, c.boundDialogs);
        EXPECT_EQ(planCopies(), 1) << "no copy for the objects";
        // Cancelling the second dialog does not take back parcels already written; without parcels
        // the table must stay empty.
        EXPECT_EQ(runs(1), c.imported ? parcelRuns() : QList<ContourRun>{});
        EXPECT_EQ(doc().modified(), c.imported);
        EXPECT_EQ(firstSource().isEmpty(), !c.imported) << "a source document only after a write";
        if (c.imported) {
            EXPECT_EQ(window.statuses.last(), QStringLiteral("Импорт успешно завершен."));
        }
    }
}

TEST_F(TerritoryPlanNew, TheNewerExtractsNeverOfferBoundsOrZones)
{
    for (const char* root : {"Region_Cadastr_Vidimus_KV", "Region_Cadastr_Vidimus_KP"}) {
        SCOPED_TRACE(root);
        fresh();
        ticked = {0};
        // The content still holds a block bound, bounds and zones, so the missing dialog can be
        // due only to the root of the extract.
        test::TerritoryPlanContent c = planContent();
        c.root = QString::fromUtf8(root);
        // Comparing with a string_view compares the text; two plain char pointers would compare
        // addresses. The versions are those the recognition table accepts on the root: 05 for KV
        // and 04 for KP.
        c.version = root == std::string_view("Region_Cadastr_Vidimus_KV") ? QStringLiteral("05") : QStringLiteral("04");
        ASSERT_TRUE(run(test::territoryPlan08(c)).succeeded());
        EXPECT_EQ(bounds.shown, 0);
        // Only parcel 0 is ticked, so one run is expected, and nothing from the bounds or zones.
        EXPECT_EQ(runs(1), parcelRuns().mid(0, 1));
    }
}

TEST_F(TerritoryPlanNew, APlanWithoutBlockBoundsOrZonesShowsNoSecondDialog)
{
    test::TerritoryPlanContent c;
    // Takes the parcels alone, so the block bound, bounds and zones keep the builder's defaults
    // and there is nothing to offer.
    c.parcels = planContent().parcels;
    for (bool withParcels : {true, false}) {
        SCOPED_TRACE(withParcels);
        fresh();
        ticked = withParcels ? QList<int>{0, 1} : QList<int>{};
        // Asserted on both outcomes: without the second dialog, success depends on the parcels
        // alone.
        const ImportResult result = run(test::territoryPlan08(c));
        EXPECT_EQ(result.succeeded(), withParcels) << "nothing taken, no success";
        EXPECT_EQ(bounds.shown, 0);
        EXPECT_EQ(runs(1), withParcels ? parcelRuns() : QList<ContourRun>{});
        EXPECT_EQ(firstSource().isEmpty(), !withParcels);
        EXPECT_EQ(doc().modified(), withParcels);
    }
}

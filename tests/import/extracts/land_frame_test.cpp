// The land import frame over a built territory plan, with a parcel reader that reads each
// parcel's own spatial element, and the plan's writing over hand-made plans.
#include "import/extracts/land_frame.h"

#include "document/copy_operations.h"
#include "document/element_codes.h"
#include "drawing/point_tables.h"
#include "frame/program_window.h"
#include "import/extracts/extract_import.h"
#include "import/extracts/land_dialog_script.h"
#include "import/extracts/land_nodes.h"
#include "support/extract_builder.h"
#include "support/test_env.h"

using namespace kvx;
using namespace kvx::import_extracts;
using test::SpatialPoint;
using test::SpatialRing;

namespace {

// Stands in for the program window and keeps what the import reports to it: the status texts in
// order, and how often the caption was refreshed. SetUp installs it and TearDown takes it out
// again.
struct Window : frame::ProgramWindow {
    QStringList statuses;
    int captions = 0;
    void showStatus(const QString& text) override
    {
        if (text != u"Подождите...") // the choice's own
            statuses << text;
    }
    void refreshCaption() override { ++captions; }
};

// A square of four points numbered from `first`, or no ring at all.
QList<SpatialRing> square(int first, double at)
{
    SpatialRing ring;
    // The corners run round the square without repeating the first: square(1, 0) gives (0,0),
    // (0,10), (10,10), (10,0). The closing point is left to the writer.
    const double xs[] = {at, at, at + 10, at + 10};
    const double ys[] = {at, at + 10, at + 10, at};
    for (int i = 0; i < 4; ++i) {
        SpatialPoint p;
        p.x = QString::number(xs[i]);
        p.y = QString::number(ys[i]);
        // Numbers continue from `first`, so square(1, 0) carries 1 to 4 and square(5, 50) carries
        // 5 to 8, and two squares in one plan share no number.
        p.number = QString::number(first + i);
        ring << p;
    }
    return {ring};
}

// A territory plan of parcels, each with an Entity_Spatial of the rings given (none: an
// empty one, offered but without points).
QByteArray territoryPlan(const QList<QList<SpatialRing>>& parcels)
{
    test::XmlText x;
    x.open(QStringLiteral("Region_Cadastr"));
    x.leaf(QStringLiteral("eDocument"), {}, {{QStringLiteral("Version"), QStringLiteral("07")}});
    x.open(QStringLiteral("Parcels"));
    for (qsizetype i = 0; i < parcels.size(); ++i) {
        // Numbering starts at 1 while positions in `ticked` start at 0: ticking {1} picks the
        // parcel 77:01:1:2.
        x.open(QStringLiteral("Parcel"), {{QStringLiteral("CadastralNumber"), QStringLiteral("77:01:1:%1").arg(i + 1)},
                                          {QStringLiteral("Name"), QStringLiteral("01")}});
        // An empty inner list still goes through here, so that parcel keeps its spatial element
        // and can be offered in the choice, but has nothing to read.
        test::writeEntitySpatial(x, test::SpatialNames::Underscore, parcels[i]);
        x.close(QStringLiteral("Parcel"));
    }
    x.close(QStringLiteral("Parcels"));
    x.close(QStringLiteral("Region_Cadastr"));
    return x.bytes();
}

// Four corners read plus one closing row, each with the same designation in column 1, so one
// imported square is expected as five equal cells.
const int SquareRows = 5; // the writer closes the contour

// Reads the parcel's own spatial element into a write of the copy rule given.
bool readOwnSpatial(const platform::XmlNode& parcel, LandReading&, WriteCopy copy, LandImportPlan& plan)
{
    // Counted before reading, so a parcel without points counts as read too and adds to both
    // counters.
    ++plan.objectsRead;
    PlannedWrite w;
    w.copy = copy;
    const platform::XmlNode spatial = childByLocalName(parcel, QStringLiteral("Entity_Spatial"));
    ReadSpatialElementOrdinates(spatial, attributeText(parcel, "CadastralNumber"), w.buffer);
    // A parcel without points adds no write, only a count. That is why it takes no tab of its own
    // when separate tabs are asked for, and why the final status can tell how many had no
    // coordinates.
    if (w.buffer.DrawingPointArray.empty())
        ++plan.objectsWithoutPoints;
    else
        plan.writes << w;
    // True even when no points were found: the parcel was dealt with. False is what a reader
    // returns for a parcel whose own choice was cancelled, and the frame ends differently for the
    // two.
    return true;
}

// Makes n points of one open contour by hand, with no XML involved: n = 3 gives (100,200),
// (101,201), (102,202), all named `contour`. The writer adds a closing row, so they fill four
// rows.
ImportPointBuffer points(const char* contour, int n)
{
    ImportPointBuffer b;
    for (int i = 0; i < n; ++i) {
        drawing::PointRecord p;
        p.Designation = QString::number(i + 1);
        p.X = 100 + i;
        p.Y = 200 + i;
        p.ContourDesignation = QString::fromUtf8(contour);
        b.DrawingPointArray.push_back(p);
    }
    return b;
}

} // namespace

// Drives the frame itself, with recognition left out. The base LandDialogScript supplies the
// scripted answers and the `shown` log; each test sets `start`, `ticked` and the accept flags,
// calls import() and then reads the tables back.
class LandFrameTest : public test::PointTables, protected test::LandDialogScript {
protected:
    Window window;
    // The entry handed to the frame by import(). Tests replace its refusalTail or readParcel to
    // change one part of the entry at a time.
    LandEntryRun run;
    StartTab start{QStringLiteral("План"), 1};

    void SetUp() override
    {
        test::PointTables::SetUp();
        grid("ЧУТочки");
        frame::setProgramWindow(&window);
        test::prompts().clear();
        scriptChoices();
        run = landEntryRun({ExtractImporter::LandOld, false, LandKind::TerritoryPlan, {}});
        // Replaces the entry's own reader, so the results depend on the frame and on the simple
        // reader above, not on how real parcels are read.
        run.readParcel = readOwnSpatial;
    }
    void TearDown() override
    {
        // The hook's lambda holds a pointer to this fixture, and the program window is a member of
        // it, so both are withdrawn before the fixture is destroyed.
        choiceDialogHook() = {};
        frame::setProgramWindow(nullptr);
    }

    ImportResult import(const QByteArray& bytes)
    {
        const LoadedExtract loaded = loadExtract(bytes);
        // EXPECT rather than ASSERT, because the fatal form can only be used in a function
        // returning void.
        EXPECT_FALSE(loaded.document.isNull());
        // The context is built anew for each call, so a test changes the starting tab just by
        // assigning `start` beforehand.
        ImportContext ctx{*doc, test::prompts(), {}, start};
        return RunLandImportFrame(ctx, loaded.document, run, dialogs);
    }

    int planSection() const { return section("План"); }
    int copyCount() const { return doc->sectionCopies().copyCount(planSection()); }
    // A column of ЧУТочки of a copy, read without building or adding the copy.
    QStringList tableColumn(int copy, int col) const { return addedColumn("ЧУТочки", copy, col); }
    QStringList contours(int copy = 1) const { return tableColumn(copy, 1); }

    // What a cancelled or refused run must leave as it was.
    struct Snapshot {
        // Columns 1 and 2 of copy 1, one after the other. Together with the copy count and the
        // modified flag they show whether rows, tabs or the document state changed.
        QStringList rows;
        int copies = 0;
        bool modified = false;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() { return {tableColumn(1, 1) + tableColumn(1, 2), copyCount(), doc->modified()}; }
};

TEST_F(LandFrameTest, RefusalByEntryNamesTheTabAndShowsNoDialog)
{
    const QString caption = document::sectionTabCaption(*doc, section("Титульный"), 1);
    const QString choose = QStringLiteral(". Выберите графический раздел и повторите операцию.");
    const struct {
        ExtractRecognition kind;
        QString tail;
    } cases[] = {
        {{ExtractImporter::LandOld, false, LandKind::TerritoryPlan, {}},
         QStringLiteral("импорт сведений кадастрового плана территории")},
        {{ExtractImporter::LandOld, false, LandKind::ParcelExtract, {}},
         QStringLiteral("импорт из государственного кадастра недвижимости")},
        {{ExtractImporter::LandNew, false, LandKind::ParcelPassport, {}},
         QStringLiteral("импорт сведений кадастрового паспорта")},
        {{ExtractImporter::OtherExtract, false, LandKind::TerritoryPlan, {}},
         QStringLiteral("импорт сведений из XML-файла выписки, паспорта на ЗУ, КПТ")},
        {{ExtractImporter::TerritoryPlanNewest, false, LandKind::TerritoryPlan, {}},
         QStringLiteral("импорт сведений из XML-файла выписки, паспорта на ЗУ, КПТ")},
    };
    start = {QStringLiteral("Титульный"), 1};
    for (const auto& c : cases) {
        test::prompts().clear();
        test::prompts().answer(platform::Answer::Ok);
        // Only the wording comes from the entry of this kind; the reader and the rest of `run`
        // stay the same through the five cases.
        run.refusalTail = landEntryRun(c.kind).refusalTail;
        const Snapshot before = snapshot();
        EXPECT_EQ(import(territoryPlan({square(1, 0)})).end, ImportEnd::Refused);
        EXPECT_EQ(test::prompts().texts(), QStringList{QStringLiteral("В данный раздел \"") + caption
                                                       + QStringLiteral("\" не предусмотрен ") + c.tail + choose});
        EXPECT_EQ(snapshot(), before);
    }
    // Checked once after the loop: `shown` gathers over all cases, so a single dialog in any of
    // them would fail here.
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(LandFrameTest, TargetsByVersion)
{
    // Version 6: "Построения" into ПУТочки, "План" into ЧУТочки.
    grid("ПУТочки");
    start = {QStringLiteral("Построения"), 1};
    ticked = {0};
    ASSERT_TRUE(import(territoryPlan({square(1, 0)})).succeeded());
    EXPECT_EQ(column(grid("ПУТочки"), 1), QStringList(SquareRows, QStringLiteral("77:01:1:1")));
    // Joining the cells makes the check independent of how many blank rows the other table has.
    EXPECT_TRUE(contours().join(QString()).isEmpty());
    start = {QStringLiteral("План"), 1};
    ASSERT_TRUE(import(territoryPlan({square(1, 0)})).succeeded());
    EXPECT_EQ(contours(), QStringList(SquareRows, QStringLiteral("77:01:1:1")));

    // Any other version: only "План".
    useVersion(3);
    start = {QStringLiteral("Построения"), 1};
    // The section is looked up first, and the refusal is checked only where this version has it.
    if (defs->НомерРаздела(start.key) >= 0) {
        shown.clear();
        EXPECT_EQ(import(territoryPlan({square(1, 0)})).end, ImportEnd::Refused);
        EXPECT_TRUE(shown.isEmpty());
    }
    start = {QStringLiteral("План"), 1};
    grid("ЧУТочки");
    EXPECT_TRUE(import(territoryPlan({square(1, 0)})).succeeded());
}

TEST_F(LandFrameTest, PointTableAnswerIsCarriedOutOnlyWhenWriting)
{
    // The three answers with one old row in the table: Yes replaces it, leaving 5 rows; No keeps
    // it and appends, giving 1 + 5; Cancel leaves copy 1 alone and puts the 5 rows into a new copy
    // 2. Cancel here does not stop the import.
    const struct {
        platform::Answer answer;
        QStringList copy1; // contour column after the import
        QStringList copy2; // of a second copy, when one is added
    } cases[] = {
        {platform::Answer::Yes, QStringList(SquareRows, QStringLiteral("77:01:1:1")), {}},
        {platform::Answer::No,
         QStringList{QStringLiteral("старый")} + QStringList(SquareRows, QStringLiteral("77:01:1:1")),
         {}},
        {platform::Answer::Cancel, {QStringLiteral("старый")}, QStringList(SquareRows, QStringLiteral("77:01:1:1"))},
    };
    for (const auto& c : cases) {
        useVersion(6);
        fill("ЧУТочки", {{QStringLiteral("старый"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("6")}});
        // Cleared after the table is filled, so a flag found set later comes from the import.
        doc->setModified(false);

        // Asked before the insertion options; a cancelled choice then leaves everything.
        test::prompts().clear();
        test::prompts().answer(c.answer);
        shown.clear();
        // First pass: the question is answered but the parcel choice is cancelled. Even after Yes
        // the old row must still be there, which proves the answer is only remembered until
        // writing.
        choiceAccepted = false;
        const Snapshot before = snapshot();
        EXPECT_EQ(import(territoryPlan({square(1, 0)})).end, ImportEnd::Cancelled);
        EXPECT_EQ(test::prompts().texts(), QStringList{PointTableQuestion});
        EXPECT_EQ(shown, (QStringList{"frmImKoor", "frmXMLDial", "VibUch"}));
        EXPECT_EQ(snapshot(), before);

        test::prompts().clear();
        test::prompts().answer(c.answer);
        choiceAccepted = true;
        ticked = {0};
        const ImportResult r = import(territoryPlan({square(1, 0)}));
        EXPECT_TRUE(r.succeeded() && r.changed);
        EXPECT_EQ(contours(1), c.copy1);
        // With no second copy expected the count must stay as it was before; otherwise exactly one
        // tab has been added to the first.
        EXPECT_EQ(copyCount(), c.copy2.isEmpty() ? before.copies : 2);
        if (!c.copy2.isEmpty()) {
            EXPECT_EQ(contours(2), c.copy2);
        }
        EXPECT_TRUE(doc->modified());
    }
}

TEST_F(LandFrameTest, CancelledDialogsLeaveTheProjectAsItWas)
{
    // The copy of the tab is not part of the document: it is added only when writing.
    doc->sectionCopies().setAdded(planSection(), 1, false);
    const QByteArray plan = territoryPlan({square(1, 0), square(5, 50)});
    const Snapshot before = snapshot();

    insertionAccepted = false;
    // Refusing the insertion options ends the run at once, so neither the styles nor the parcel
    // choice appears in `shown`.
    EXPECT_EQ(import(plan).end, ImportEnd::Cancelled);
    EXPECT_EQ(shown, QStringList{"frmImKoor"});
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(doc->sectionCopies().added(planSection(), 1));

    insertionAccepted = true;
    choiceAccepted = false;
    shown.clear();
    EXPECT_EQ(import(plan).end, ImportEnd::Cancelled);
    EXPECT_EQ(shown, (QStringList{"frmImKoor", "frmXMLDial", "VibUch"}));
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(doc->sectionCopies().added(planSection(), 1));
    EXPECT_TRUE(window.statuses.isEmpty());
    // The table is empty here, so the point table question does not arise and no answer has to be
    // scripted.
    EXPECT_TRUE(test::prompts().texts().isEmpty());

    // Confirmed: the missing copy is added and takes the points.
    choiceAccepted = true;
    ticked = {1};
    EXPECT_TRUE(import(plan).succeeded());
    EXPECT_TRUE(doc->sectionCopies().added(planSection(), 1));
    EXPECT_EQ(contours(), QStringList(SquareRows, QStringLiteral("77:01:1:2")));
    // A single ticked parcel is reported with its own status text; several are reported with a
    // running number, as the next test shows.
    EXPECT_EQ(window.statuses, (QStringList{OneParcelStatus, ImportSucceededStatus}));
}

TEST_F(LandFrameTest, SeveralParcelsInOneCopyOrSeparateTabs)
{
    // The first parcel has no points: with separate tabs the second still goes into copy 1.
    const QByteArray plan = territoryPlan({{}, square(1, 0), square(5, 50)});
    const QStringList second(SquareRows, QStringLiteral("77:01:1:2"));
    const QStringList third(SquareRows, QStringLiteral("77:01:1:3"));
    ticked = {0, 1, 2};
    separateTabs = true;
    ASSERT_TRUE(import(plan).succeeded());
    EXPECT_EQ(contours(1), second);
    EXPECT_EQ(contours(2), third);
    // All three parcels are announced, the one without points included; it shows up again only in
    // the count at the end.
    EXPECT_EQ(window.statuses, (QStringList{ParcelStatus + "1", ParcelStatus + "2", ParcelStatus + "3",
                                            ImportSucceededStatus + QStringLiteral(" Без координат: 1")}));
    // One refresh for the whole import, although a tab was added on the way.
    EXPECT_EQ(window.captions, 1);

    useVersion(6);
    grid("ЧУТочки");
    separateTabs = false;
    ASSERT_TRUE(import(plan).succeeded());
    EXPECT_EQ(contours(1), second + third);
    EXPECT_EQ(copyCount(), 1);
}

TEST_F(LandFrameTest, AParcelWhoseOwnChoiceIsCancelledIsLeftOut)
{
    // The reader stands for a parcel whose part choice the user cancelled: it plans nothing.
    const QString cancelled = QStringLiteral("77:01:1:1");
    // The comparison comes first, so for the cancelled parcel readOwnSpatial is not called and
    // neither counter moves. The lambda captures a local by reference and may be called only while
    // this test body runs.
    run.readParcel = [&](const platform::XmlNode& parcel, LandReading& r, WriteCopy copy, LandImportPlan& plan) {
        return attributeText(parcel, "CadastralNumber") != cancelled && readOwnSpatial(parcel, r, copy, plan);
    };
    const QByteArray plan = territoryPlan({square(1, 0), square(5, 50)});
    const Snapshot before = snapshot();
    ticked = {0};
    // The only ticked parcel was dropped, so the whole run counts as cancelled. With a second
    // parcel ticked, below, the run goes on and just the dropped one is missing.
    EXPECT_EQ(import(plan).end, ImportEnd::Cancelled);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(test::prompts().texts().isEmpty()); // no "no points" message after a cancel

    ticked = {0, 1};
    ASSERT_TRUE(import(plan).succeeded());
    EXPECT_EQ(contours(), QStringList(SquareRows, QStringLiteral("77:01:1:2")));
}

TEST_F(LandFrameTest, NothingGatheredIsNoSuccess)
{
    fill("ЧУТочки", {{QStringLiteral("старый")}});
    doc->setModified(false);
    const Snapshot before = snapshot();
    ticked = {0};
    // Answers are used in order: Yes for the point table question, then Ok for the message that
    // there is nothing to import.
    test::prompts().answer(platform::Answer::Yes).answer(platform::Answer::Ok); // clear: not carried out
    const ImportResult r = import(territoryPlan({{}, square(1, 0)}));
    EXPECT_FALSE(r.succeeded());
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(test::prompts().texts(), (QStringList{PointTableQuestion, NoPointsToImport}));
    EXPECT_EQ(window.statuses.last(), NoPointsToImport);
    EXPECT_EQ(snapshot(), before);

    // Through the command: no source-document row either.
    test::prompts().clear();
    test::prompts().answer(platform::Answer::Yes).answer(platform::Answer::Ok);
    // Sends the command's land import to the same `run`, ignoring the recognised kind, so both
    // ways of starting can be compared with the one snapshot.
    landImportHook() = [this](ImportContext& ctx, const platform::XmlDocument& d, const ExtractRecognition&) {
        return RunLandImportFrame(ctx, d, run, dialogs);
    };
    ImportContext ctx{*doc, test::prompts(), {}, start};
    EXPECT_FALSE(importLoadedExtract(ctx, loadExtract(territoryPlan({{}, square(1, 0)})).document).changed);
    EXPECT_EQ(snapshot(), before);
    // TearDown does not clear this hook, and its lambda points into the fixture, so it is reset
    // here.
    landImportHook() = {};
}

TEST_F(LandFrameTest, AnEntryWithoutItsParcelReaderIsNotAvailable)
{
    ImportContext ctx{*doc, test::prompts(), {}, start};
    test::prompts().answer(platform::Answer::Ok);
    const LoadedExtract loaded = loadExtract(territoryPlan({square(1, 0)}));
    // Every land entry has its reader: a kind no entry serves stands for one without.
    const ImportResult r = ImportLandExtract(
        ctx, loaded.document, {ExtractImporter::PassportLater, false, LandKind::TerritoryPlan, {}}, dialogs);
    EXPECT_FALSE(r.succeeded());
    // Fatal on purpose: first() on the next line needs a non-empty list.
    ASSERT_EQ(test::prompts().texts().size(), 1);
    EXPECT_TRUE(test::prompts().texts().first().contains(LandImportCaption));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(LandFrameTest, WritesFollowTheirCopyRules)
{
    using enum WriteCopy;
    // How the rules resolve: Current stays in the copy last used, so after New it follows into
    // copy 2. NewAfterWritten takes the current copy for the first write and a new one after that.
    // NewUnlessEmpty uses copy 1 while its table is empty, then opens copy 2.
    const struct {
        const char* what;
        bool copyMissing;
        QList<WriteCopy> rules;
        QList<int> copies; // the copy each write went into
    } cases[] = {
        {"current", false, {Current, Current}, {1, 1}},
        {"separate tabs", false, {NewAfterWritten, NewAfterWritten, NewAfterWritten}, {1, 2, 3}},
        {"always new", false, {New, Current}, {2, 2}},
        {"new unless empty", false, {NewUnlessEmpty, NewUnlessEmpty}, {1, 2}},
        {"missing copy", true, {Current, NewAfterWritten}, {1, 2}},
    };
    for (const auto& c : cases) {
        useVersion(6);
        grid("ЧУТочки");
        if (c.copyMissing)
            doc->sectionCopies().setAdded(planSection(), 1, false);
        LandImportPlan plan;
        // Each write's contour is named by its index, so column 1 tells which write a row came
        // from.
        for (qsizetype i = 0; i < c.rules.size(); ++i)
            plan.writes << PlannedWrite{c.rules[i], points(QByteArray::number(i).constData(), 3)};
        // Placed between the first and second write. If it did open a copy, the "current" case
        // would end as {1, 2} instead of {1, 1}.
        plan.writes.insert(1, PlannedWrite{New, {}}); // an empty write opens no copy
        LandWriteTarget target{landContourTargets(6), QStringLiteral("План"), c.copyMissing,
                               PointTableAnswer::NotAsked};
        ImportContext ctx{*doc, test::prompts(), {}, start};
        ASSERT_TRUE(WriteLandImportPlan(ctx, plan, target, dialogs)) << c.what;
        QMap<int, QStringList> expected;
        // Writes into the same copy add up in order: for {1, 1}, copy 1 is expected to hold four
        // rows of "0" and then four of "1".
        for (qsizetype i = 0; i < c.copies.size(); ++i)
            expected[c.copies[i]] += QStringList(4, QString::number(i)); // closed by the writer
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            EXPECT_EQ(contours(it.key()), it.value()) << c.what << " copy " << it.key();
        // The map is sorted by copy, so its last key is the highest copy written, and no tab
        // beyond it may exist.
        EXPECT_EQ(copyCount(), expected.lastKey()) << c.what;
        // Writing moves the target along: afterwards it names the copy that took the last points.
        EXPECT_EQ(target.targets.SectionCopy, c.copies.last()) << c.what;
    }

    // A plan without points changes nothing, whatever the answer.
    useVersion(6);
    fill("ЧУТочки", {{QStringLiteral("старый")}});
    LandImportPlan empty;
    empty.writes << PlannedWrite{New, {}};
    // Clear is the answer that would remove the old row, so it is the strictest one to try with a
    // plan that has a write but no points.
    LandWriteTarget target{landContourTargets(6), QStringLiteral("План"), false, PointTableAnswer::Clear};
    ImportContext ctx{*doc, test::prompts(), {}, start};
    EXPECT_FALSE(WriteLandImportPlan(ctx, empty, target, dialogs));
    EXPECT_EQ(contours(), QStringList{QStringLiteral("старый")});
    EXPECT_EQ(copyCount(), 1);
}

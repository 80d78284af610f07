// The first-generation land import end to end: built extracts of the three older roots
// through the import-from-XML command into "План" (version 03) and "Построения" (version 06),
// every dialog scripted; the rows checked cell by cell and after saving and reopening.
#include "import/extracts/bound_zone_choice.h"
#include "import/extracts/import_fixture.h"
#include "import/extracts/land_dialog_script.h"
#include "import/extracts/land_frame.h"
#include "import/extracts/source_document.h"
#include "project/project_file.h"
#include "support/land_parcel_builder.h"

#include <optional>

using namespace kvx;
using namespace kvx::import_extracts;
using test::LandObject;
using test::LandParcel;

namespace {

// One place the parcels are imported into. The version opens the project, the section is the key
// its first copy is added under, and the table is the one the rows are read back from. The names
// are UTF-8 literals, so they go through QString::fromUtf8 before use.
struct LandTarget {
    int version;
    const char* section;
    const char* table;
};
// The order matters: the test of the newer extracts takes Targets[1] by index and relies on it
// being version 6.
const LandTarget Targets[] = {{3, "План", "ЧУТочки"}, {6, "Построения", "ПУТочки"}};
const test::LandRoot OldRoots[] = {test::OldTerritoryPlan, test::OldBlockExtract, test::OldPassport};

// Gives "77:01:0004012:2" for 2. Parcels use their index in the offered list, and the numbered
// member uses 41, so the two cannot collide.
QString number(int n)
{
    return QStringLiteral("77:01:0004012:%1").arg(n);
}

// An object placed at x, with the name and value pairs that number it. With the list left empty
// the object is unnumbered and the import has to make up its designation, such as "/чзу2" for a
// part or "ЗУ1" for a member.
LandObject spatialAt(double x, QList<std::pair<QString, QString>> numbers = {})
{
    LandObject o;
    o.x = x;
    o.numbers = std::move(numbers);
    return o;
}

// Odd parcels get the underscore spelling of the spatial element and even ones the joined
// spelling, so a single list exercises both. With points at 0 the element stays but holds no
// coordinates.
LandParcel parcelAt(int n, double x, int points = 4)
{
    LandParcel p;
    p.number = number(n);
    p.ownSpatial = n % 2 ? QStringLiteral("Entity_Spatial") : QStringLiteral("EntitySpatial");
    p.x = x;
    p.points = points;
    return p;
}

// The parcels every scenario offers: 0 with an empty spatial element (offered, no point),
// 1 a square, 2 two numbered contours, 3 a square with a numbered and an unnumbered part,
// 4 a united land use with a numbered and an unnumbered member.
QList<LandParcel> offeredParcels()
{
    // This parcel gets no spatial element name of its own, only contours. The two contours carry
    // their numbers under different names, Number_PP and NumberRecord, and both must end up as
    // "(1)" and "(2)".
    LandParcel multi;
    multi.number = number(2);
    multi.contours = {spatialAt(2000, {{QStringLiteral("Number_PP"), QStringLiteral("1")}}),
                      spatialAt(3000, {{QStringLiteral("NumberRecord"), QStringLiteral("2")}})};
    LandParcel parts = parcelAt(3, 4000);
    parts.parts = {spatialAt(5000, {{QStringLiteral("Number_PP"), QStringLiteral("1")}}), spatialAt(6000)};
    LandParcel united = parcelAt(4, 7000);
    united.united = true;
    united.members = {spatialAt(8000, {{QStringLiteral("CadastralNumber"), number(41)}}), spatialAt(9000)};
    for (LandObject& m : united.members)
        m.spatial = QStringLiteral("EntitySpatial");
    // The place in this list equals the number of the parcel, so ticked = {1} means number(1).
    // Keep the two in step when adding a parcel, since the expected rows are built on it.
    return {parcelAt(0, 0, 0), parcelAt(1, 1000), multi, parts, united};
}

// The five rows of a square written at x with the styles of the scenario: the closing point
// repeats the first.
QList<QStringList> squareRows(const QString& contour, double x, const drawing::ImportedGeometryStyle& s)
{
    // Y is the same for every square, so objects are told apart by x alone. For x = 1000 the
    // corners run 1000, 1010, 1010, 1000 and back to 1000.
    const double xs[] = {x, x + 10, x + 10, x, x};
    const double ys[] = {100, 100, 110, 110, 100};
    const char* names[] = {"1", "2", "3", "4", "1"};
    QList<QStringList> rows;
    // Each row has eight cells in the column order of the point table, matching the eight columns
    // tableRows() asks for.
    for (int i = 0; i < 5; ++i)
        rows << QStringList{contour,
                            QString::fromLatin1(names[i]),
                            QString::number(xs[i]),
                            QString::number(ys[i]),
                            s.pointSymbol,
                            s.pointColour,
                            s.lineStyle,
                            s.lineColour};
    return rows;
}

// Shortens the rows to the contour names in the order they appear. Only neighbouring repeats are
// merged: five rows of P1 and five of P2(1) give {P1, P2(1)}, while a contour interrupted by
// another would be listed twice and fail the comparison.
QStringList contoursOf(const QList<QStringList>& rows)
{
    QStringList out;
    for (const QStringList& r : rows)
        if (out.isEmpty() || out.last() != r.value(0))
            out << r.value(0);
    return out;
}

} // namespace

// Fixture that runs the import against scripted dialogs. The script members say what each dialog
// answers, and shown collects the dialogs' names in the order they open, so a test can check both
// the result and the path that led to it.
class LandImportOld : public test::ImportTest, protected test::LandDialogScript {
protected:
    QString tableId; // the point table of the target section

    void SetUp() override
    {
        ImportTest::SetUp();
        style.pointSymbol = QStringLiteral("крест");
        style.lineColour = QStringLiteral("красный");
        scriptChoices();
        // The bound zone choice only leaves its name in shown. As the tests compare that list
        // exactly, an unexpected opening of this dialog makes them fail.
        boundZoneDialogHook() = [this](BoundZoneChoiceGlobals&) { shown << QStringLiteral("VibNom"); };
        // Hands the import the scripted dialogs in place of its own, while the context, document
        // and recognition are passed through as they came.
        landImportHook() = [this](ImportContext& ctx, const platform::XmlDocument& d, const ExtractRecognition& k) {
            return ImportLandExtract(ctx, d, k, dialogs);
        };
    }
    // The hooks outlive a single test and their lambdas capture this fixture, so they are emptied
    // before it goes away. A hook left in place would call into a destroyed object.
    void TearDown() override
    {
        choiceDialogHook() = {};
        boundZoneDialogHook() = {};
        landImportHook() = {};
        ImportTest::TearDown();
    }

    // A new project of the target's version, the source documents option ticked, the
    // section's first copy selected.
    void beginIn(const LandTarget& t)
    {
        tableId = QString::fromUtf8(t.table);
        begin(t.version);
        set(QStringLiteral("СведДокXML"), QStringLiteral("1"));
        addCopy(QString::fromUtf8(t.section));
        // Adding the section copy counts as preparation, so the flag is cleared afterwards. A
        // modified project later on is then the doing of the import.
        doc().setModified(false);
        start = {QString::fromUtf8(t.section), 1};
        // The tests call beginIn repeatedly inside their loops, so whatever the previous round
        // recorded has to be dropped before exact comparisons of dialogs, statuses and prompts.
        shown.clear();
        window.statuses.clear();
        test::prompts().clear();
    }
    ImportResult importParcels(const test::LandRoot& root, const QList<LandParcel>& parcels = offeredParcels())
    {
        return run(test::landParcels(root, parcels));
    }

    QString table() const { return tableId; }
    // Counts the copies of the section selected in start, so the answer depends on start.key at
    // the time of the call.
    int copies() const { return doc().sectionCopies().copyCount(defs().НомерРаздела(start.key)); }
    QList<QStringList> tableRows(int copy = 1)
    {
        // A copy that was not added reads as no rows. This lets a test compare copy 2 with an
        // empty list when the import should not have created it.
        if (!doc().sectionCopies().added(defs().НомерРаздела(start.key), copy))
            return {};
        QList<QStringList> out = rows(table(), 8, copy);
        // Blank rows at the end of the table are dropped so that only imported or preset rows are
        // compared. A blank row between filled ones stays and would show up as a difference.
        while (!out.isEmpty() && out.last().join(QString()).isEmpty())
            out.removeLast();
        return out;
    }
    QStringList sourceDocuments() { return columnTexts(QStringLiteral("ИДДокументы"), 1); }
    // The import's status texts, without the choice's own "Подождите...".
    QStringList statuses() const
    {
        QStringList out = window.statuses;
        out.removeAll(QStringLiteral("Подождите..."));
        return out;
    }

    // What a refused or cancelled import must leave as it was. Comparison is member by member
    // through the defaulted operator, so a field added here is checked without further code. The
    // rows are those of the first copy.
    struct Snapshot {
        QList<QStringList> rows;
        int copies = 0;
        bool modified = false;
        QStringList sources;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() { return {tableRows(), copies(), doc().modified(), sourceDocuments()}; }
};

// Runs each older root into both targets: 3 roots by 2 targets. Each round starts from a new
// project, so nothing carries over between them.
TEST_F(LandImportOld, RowsCellByCellAndAfterSavingAndReopening)
{
    for (const LandTarget& t : Targets) {
        for (const test::LandRoot& root : OldRoots) {
            SCOPED_TRACE(root.root.toStdString() + " into " + t.section);
            beginIn(t);
            // Parcel 0 has no points. It adds no rows, yet it is ticked, and that accounts for the
            // "1" ending the last status text.
            ticked = {0, 1, 2};
            const QStringList sourcesBefore = sourceDocuments();
            const ImportResult r = importParcels(root);
            ASSERT_TRUE(r.succeeded());
            EXPECT_TRUE(doc().modified());
            // Fifteen rows: five for the square and five for each contour of parcel 2, whose
            // contour number follows the parcel number in brackets.
            const QList<QStringList> expected = squareRows(number(1), 1000, style)
                                                + squareRows(number(2) + "(1)", 2000, style)
                                                + squareRows(number(2) + "(2)", 3000, style);
            EXPECT_EQ(tableRows(), expected);
            EXPECT_EQ(copies(), 1);
            EXPECT_EQ(shown, (QStringList{"frmImKoor", "frmXMLDial", "VibUch"}));
            EXPECT_EQ(statuses().last(), ImportSucceededStatus + WithoutCoordinatesStatus + "1");
            // The extract is the first source document now, in the empty row there was.
            EXPECT_EQ(sourcesBefore, QStringList{QString()});
            // The expected name comes from recognising the same built document again, so it
            // follows the root under test.
            const QString kind =
                extractDocumentKind(loadExtract(test::landParcels(root, offeredParcels())).document).name;
            // Without this check an empty name would match the empty row that was there before the
            // import, and the next comparison would prove nothing.
            EXPECT_FALSE(kind.isEmpty());
            EXPECT_EQ(sourceDocuments(), QStringList{kind});

            const QByteArray saved = project::writeProject(doc(), project::programTables());
            // A project of the other version is opened in between, so the rows found after reading
            // must come from the saved bytes and not from the document still in memory.
            open(t.version == 3 ? 6 : 3);
            project::readProject(doc(), saved, project::programTables(), test::tempRoot());
            EXPECT_EQ(tableRows(), expected);
        }
    }
}

// Checks only which contours land in which copy, in what order, and which further dialogs open on
// the way.
TEST_F(LandImportOld, ParcelsPartsAndMembersIntoTheirCopies)
{
    using Copies = QList<QStringList>; // the contours of copy 1, 2, ...
    const QString P1 = number(1), P2 = number(2), P3 = number(3), P4 = number(4);
    struct Case {
        const char* what;
        // Indexes into the offered parcels. The parts value in the cases below works as 0 for all
        // parts, 1 for asking and 2 for none. Each entry of answers serves one part or member
        // dialog, and an empty optional cancels it.
        QList<int> ticked;
        bool separate;
        short parts;
        QList<std::optional<QList<int>>> answers;
        Copies copies;
        QStringList dialogs; // after the parcel choice
    };
    // In the separate tabs case parcel 0 has no points and takes up no copy, so P1 is in copy 1
    // and not copy 2. The answer {1, 0} for the united land use picks the unnumbered member first,
    // and the rows keep that order: "ЗУ1" comes before number(41). A part at index 1, by contrast,
    // is named "/чзу2".
    const QList<Case> cases = {
        {"one parcel", {1}, false, 0, {}, {{P1}}, {}},
        {"several into one copy", {0, 1, 2}, false, 0, {}, {{P1, P2 + "(1)", P2 + "(2)"}}, {}},
        {"separate tabs, the first without points", {0, 1, 2}, true, 0, {}, {{P1}, {P2 + "(1)", P2 + "(2)"}}, {}},
        {"all parts", {3}, false, 0, {}, {{P3, P3 + "/1", P3 + "/чзу2"}}, {}},
        {"chosen parts", {3}, false, 1, {QList<int>{1}}, {{P3, P3 + "/чзу2"}}, {"parts " + P3}},
        {"no parts", {3}, false, 2, {}, {{P3}}, {}},
        {"a cancelled part choice leaves its parcel out", {1, 3}, false, 1, {std::nullopt}, {{P1}}, {"parts " + P3}},
        {"united land use with its members",
         {4},
         false,
         0,
         {QList<int>{1, 0}},
         {{P4, "ЗУ1", number(41)}},
         {"members " + P4}},
        {"united land use with separate tabs: each chosen member into a copy of its own",
         {4},
         true,
         0,
         {QList<int>{1, 0}},
         {{P4}, {"ЗУ1"}, {number(41)}},
         {"members " + P4}},
    };
    for (const LandTarget& t : Targets) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " into " + t.section);
            beginIn(t);
            ticked = c.ticked;
            separateTabs = c.separate;
            partOption = c.parts;
            partAnswers = c.answers;
            ASSERT_TRUE(importParcels(test::OldTerritoryPlan).succeeded());
            Copies got;
            for (int copy = 1; copy <= copies(); ++copy)
                got << contoursOf(tableRows(copy));
            EXPECT_EQ(got, c.copies);
            // The first three entries are the insertion options, the file dialog step and the
            // parcel choice, which come with every accepted import, so only what follows them is
            // compared.
            EXPECT_EQ(shown.mid(3), c.dialogs);
            // With several parcels ticked the first status names the first one counted from 1: {0,
            // 1, 2} gives 1 and {1, 3} gives 2. A single parcel has a text of its own.
            EXPECT_EQ(statuses().first(),
                      c.ticked.size() == 1 ? OneParcelStatus : ParcelStatus + QString::number(c.ticked.first() + 1));
        }
    }
}

// The question comes up because the table already holds a row. Yes replaces the old rows, No puts
// the new ones after them, and Cancel keeps the first copy and imports into a second one.
TEST_F(LandImportOld, EachAnswerToThePointTableQuestion)
{
    const QStringList old = {QStringLiteral("старый"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("6")};
    struct Case {
        platform::Answer answer;
        QList<QStringList> copy1;
        QList<QStringList> copy2;
    };
    for (const LandTarget& t : Targets) {
        beginIn(t);
        const QList<QStringList> imported = squareRows(number(1), 1000, style);
        // The preset row fills four of the eight cells, and the remaining four read back as empty
        // strings.
        const QList<QStringList> before = {old + QStringList{QString(), QString(), QString(), QString()}};
        const QList<Case> cases = {
            {platform::Answer::Yes, imported, {}},
            {platform::Answer::No, before + imported, {}},
            {platform::Answer::Cancel, before, imported},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(t.section);
            // The previous case has changed the table and perhaps added a copy, so each answer
            // starts from a new project.
            beginIn(t);
            setRows(table(), {old});
            doc().setModified(false);
            // First a later cancel: the answer is not carried out.
            test::prompts().answer(c.answer);
            choiceAccepted = false;
            EXPECT_FALSE(importParcels(test::OldBlockExtract).succeeded());
            EXPECT_EQ(tableRows(), before);
            // This also holds for the Cancel answer: its new copy must not exist yet when the
            // parcel choice is turned down.
            EXPECT_EQ(copies(), 1);
            EXPECT_EQ(test::prompts().texts(), QStringList{PointTableQuestion});

            choiceAccepted = true;
            ticked = {1};
            // The second run asks the question afresh, so its answer has to be queued again.
            test::prompts().answer(c.answer);
            ASSERT_TRUE(importParcels(test::OldBlockExtract).succeeded());
            EXPECT_EQ(tableRows(1), c.copy1);
            EXPECT_EQ(tableRows(2), c.copy2);
        }
    }
}

// Stops the import at one stage after another, and each dialog list ends with the dialog where it
// stopped. Parcel 3 is ticked with parts = 1 because it has parts, which makes the part choice
// open.
TEST_F(LandImportOld, EachCancelAndAnImportWithoutPointsLeaveTheProjectUnchanged)
{
    struct Case {
        const char* what;
        bool insertion = true, choice = true;
        QList<int> ticked = {3};
        short parts = 1;
        QStringList dialogs;
        QStringList messages;
    };
    const QList<Case> cases = {
        {"insertion options cancelled", false, true, {3}, 1, {"frmImKoor"}, {}},
        {"parcel choice cancelled", true, false, {3}, 1, {"frmImKoor", "frmXMLDial", "VibUch"}, {}},
        {"the only parcel's part choice cancelled",
         true,
         true,
         {3},
         1,
         {"frmImKoor", "frmXMLDial", "VibUch", "parts " + number(3)},
         {}},
        {"only a parcel without points", true, true, {0}, 0, {"frmImKoor", "frmXMLDial", "VibUch"}, {NoPointsToImport}},
    };
    for (const LandTarget& t : Targets) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " into " + t.section);
            beginIn(t);
            const Snapshot before = snapshot();
            insertionAccepted = c.insertion;
            choiceAccepted = c.choice;
            ticked = c.ticked;
            partOption = c.parts;
            // Only the third case gets as far as using this answer. The others stop earlier or,
            // with parts = 0, ask nothing about parts.
            partAnswers = {std::nullopt};
            // One Ok is queued for each message the case expects, so the case without points has
            // an answer for its notice and the others have none.
            for (qsizetype i = 0; i < c.messages.size(); ++i)
                test::prompts().answer(platform::Answer::Ok);
            const ImportResult r = importParcels(test::OldPassport);
            EXPECT_FALSE(r.succeeded());
            EXPECT_FALSE(r.changed);
            EXPECT_EQ(shown, c.dialogs);
            EXPECT_EQ(test::prompts().texts(), c.messages);
            EXPECT_EQ(snapshot(), before);
        }
    }
}

TEST_F(LandImportOld, ANonGraphicTabIsRefused)
{
    for (const LandTarget& t : Targets) {
        beginIn(t);
        const Snapshot before = snapshot();
        // Only the selection moves to the title section. The graphic section added by beginIn
        // stays, which gives the snapshot something to compare.
        start = {QStringLiteral("Титульный"), 1};
        test::prompts().answer(platform::Answer::Ok);
        EXPECT_FALSE(importParcels(test::OldTerritoryPlan).succeeded());
        // Asserted rather than expected, because first() below needs a non-empty list.
        ASSERT_EQ(test::prompts().texts().size(), 1);
        EXPECT_TRUE(test::prompts().texts().first().startsWith(RefusalStart));
        EXPECT_TRUE(test::prompts().texts().first().endsWith(
            QStringLiteral("\" не предусмотрен импорт сведений кадастрового плана территории. Выберите графический "
                           "раздел и повторите операцию.")));
        EXPECT_TRUE(shown.isEmpty());
        // The snapshot reads the rows and copies through start, so the selection must be back on
        // the graphic section before comparing.
        start = {QString::fromUtf8(t.section), 1};
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(LandImportOld, TheNewerExtractsReadNumberRecordAndNeverShowTheBoundChoice)
{
    // A parcel with its own spatial element, a numbered contour and an unnumbered part at once.
    // The expected contours show the order they are written in: own outline, "(1)", then "/чзу1".
    LandParcel p;
    p.number = number(5);
    p.ownSpatial = QStringLiteral("Entity_Spatial");
    p.x = 1000;
    p.contours = {spatialAt(2000, {{QStringLiteral("Number_Record"), QStringLiteral("1")}})};
    p.parts = {spatialAt(3000)};
    for (const test::LandRoot& root : {test::NewBlockExtract, test::NewPassport}) {
        SCOPED_TRACE(root.root.toStdString());
        beginIn(Targets[1]);
        ticked = {0};
        ASSERT_TRUE(importParcels(root, {p}).succeeded());
        EXPECT_EQ(contoursOf(tableRows()), (QStringList{number(5), number(5) + "(1)", number(5) + "/чзу1"}));
        // An exact list, so "VibNom" from the bound zone hook would make this fail.
        EXPECT_EQ(shown, (QStringList{"frmImKoor", "frmXMLDial", "VibUch"}));
    }
}

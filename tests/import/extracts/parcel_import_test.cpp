// The readers of one chosen parcel: the designations of its contours, parts and members in
// each family of names, the part and member choices and what a cancel leaves.
#include "import/extracts/extract_import.h"
#include "import/extracts/land_nodes.h"
#include "import/extracts/parcel_import.h"
#include "import/extracts/united_members.h"

#include "support/land_parcel_builder.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kvx;
using namespace kvx::import_extracts;
using test::LandObject;
using test::LandParcel;

namespace {

using Contour = std::pair<QString, double>; // designation, X of its first point

// The contours of a write in order, each with where its first point lies.
QList<Contour> contoursOf(const ImportPointBuffer& buffer)
{
    // Neighbouring points with the same designation fold into one entry. Two adjacent contours
    // that share a designation would therefore show as one, while a designation that returns after
    // another one is listed again, as P is for a contour without a number.
    QList<Contour> out;
    for (const drawing::PointRecord& p : buffer.DrawingPointArray)
        if (out.isEmpty() || out.last().first != p.ContourDesignation)
            out.append({p.ContourDesignation, p.X});
    return out;
}

// The x value identifies the object in the expected writes. Passing {} as spatial gives an object
// without geometry; such objects use x = 0 here because no point of theirs should turn up.
LandObject object(double x, QList<std::pair<QString, QString>> numbers = {},
                  const QString& spatial = QStringLiteral("Entity_Spatial"))
{
    LandObject o;
    o.x = x;
    o.numbers = std::move(numbers);
    o.spatial = spatial;
    return o;
}

// An empty value makes an attribute that is present but empty, which the readers treat differently
// from a missing one: "()" against no brackets at all for a contour.
std::pair<QString, QString> attr(const char* name, const char* value)
{
    return {QString::fromUtf8(name), QString::fromUtf8(value)};
}

// A reading over one document with the part and member dialogs scripted: each dialog shown
// takes the next answer (the positions ticked, or none to cancel) and records its offer.
struct ParcelReading {
    // Must stay declared before reading, which is initialised with it; members are initialised in
    // the order of their declaration.
    ParcelChoiceGlobals g;
    // The entry given here is provisional. The constructor sets the real one before anything is
    // read.
    LandReading reading{LandEntry::Old, g};
    // Collects over all parcels of a reading, so its counters are totals for the document.
    LandImportPlan plan;
    platform::XmlDocument document;
    // Three answers are possible: a list of positions, an empty list for a dialog accepted with
    // nothing ticked, and nullopt for a cancel.
    QList<std::optional<QList<int>>> answers;
    QList<QStringList> offers;
    QStringList subjects;
    QList<bool> memberModes;

    ParcelReading(LandEntry entry, const test::LandRoot& root, const QList<LandParcel>& parcels)
    {
        reading.entry = entry;
        // All parts without asking, as the option cases further down show. Tests that want the
        // dialog set 1 themselves.
        g.PartOption = 0;
        document = loadExtract(test::landParcels(root, parcels)).document;
        EXPECT_FALSE(document.isNull());
        // Captures this, so a ParcelReading must not be copied or moved while its hook is
        // installed.
        choiceDialogHook() = [this](ParcelChoiceGlobals& c) {
            // Holds for the member dialog too: it runs in part mode with MemberChoiceMode set in
            // addition, and its offer also arrives in PartChoiceList.
            EXPECT_TRUE(c.PartChoiceMode);
            offers << c.PartChoiceList;
            subjects << c.ChoiceSubject;
            memberModes << c.MemberChoiceMode;
            // A dialog without a scripted answer counts as cancelled, so an unexpected one tends
            // to show in the result as well as in offers.
            const std::optional<QList<int>> answer = answers.isEmpty() ? std::nullopt : answers.takeFirst();
            c.DialogAccepted = answer.has_value();
            if (answer)
                c.PartChoicePositions = *answer;
        };
    }
    // Takes the hook down before the members it writes to are gone.
    ~ParcelReading() { choiceDialogHook() = {}; }

    QList<platform::XmlNode> parcels() const
    {
        // The spelling of the parcel element follows from the entry, so reading.entry has to be
        // set before this is called.
        const QString name = reading.lowerCase() ? QStringLiteral("land_record") : QStringLiteral("Parcel");
        return descendantsByLocalName(document.node(), name);
    }
    // Reads every parcel with the entry's reader; false when one was cancelled.
    bool readAll(WriteCopy copy = WriteCopy::Current)
    {
        bool all = true;
        for (const platform::XmlNode& p : parcels())
            all = (reading.entry == LandEntry::New ? ReadParcelContours(p, reading, copy, plan)
                                                   : ReadParcelSpatial(p, reading, copy, plan))
                  && all;
        return all;
    }
    QList<QList<Contour>> writes() const
    {
        // One inner list for each planned write, so a test sees both the contours and how they are
        // spread over copies.
        QList<QList<Contour>> out;
        for (const PlannedWrite& w : plan.writes)
            out << contoursOf(w.buffer);
        return out;
    }
};

const QString P = QStringLiteral("77:01:0004012:5");

} // namespace

TEST(ParcelReaders, DesignationsAndGeometryOfEachFamily)
{
    const QString es = QStringLiteral("EntitySpatial");
    LandParcel old;
    old.number = P;
    old.ownSpatial = es;
    old.x = 1;
    // Five ways to number a contour: Number_PP gives "(1)", NumberRecord gives "(2)", an empty
    // attribute gives "()", no attribute leaves the bare parcel number, and with both present
    // Number_PP wins, giving "(3)" and not "(9)".
    old.contours = {object(10, {attr("Number_PP", "1")}), object(20, {attr("NumberRecord", "2")}, es),
                    object(30, {attr("Number_PP", "")}), object(40),
                    object(50, {attr("Number_PP", "3"), attr("NumberRecord", "9")})};
    // An empty number falls back to "чзу" and the part's place among all parts. The third part has
    // no geometry and is not written, yet it takes a place, so the fourth becomes "/чзу4".
    old.parts = {object(60, {attr("Number_PP", "1")}), object(70, {attr("Number_PP", "")}, es),
                 object(0, {attr("Number_PP", "8")}, {}), object(90, {attr("NumberRecord", "")})};
    LandParcel unnumbered;
    // With no parcel number the designations consist of the suffix alone, "(1)" and "/чзу1".
    unnumbered.contours = {object(10, {attr("NumberRecord", "1")})};
    unnumbered.parts = {object(20)};

    LandParcel newer = old; // the newer extracts number by Number_Record only
    newer.ownSpatial = QStringLiteral("Entity_Spatial");
    // The last contour has just a Number_PP, which this family does not read, so it is designated
    // by the bare parcel number.
    newer.contours = {object(10, {attr("Number_Record", "1")}), object(20, {attr("Number_Record", "")}, es),
                      object(30, {attr("Number_PP", "2")})};
    // The same rule for parts: the Number_PP of 7 is ignored and the third part becomes "/чзу3".
    newer.parts = {object(60, {attr("Number_Record", "3")}), object(70, {attr("Number_Record", "")}, es),
                   object(80, {attr("Number_PP", "7")})};
    // Must leave no trace in the expected contours, where no first point lies at 90.
    newer.members = {object(90, {}, es)};

    // Builds a record of the newest plan. The step is added before use, so the first contour
    // starts at 20 and the second at 30. A nullopt leaves out the number of the record or of the
    // contour, while an empty string would not be the same thing.
    auto record = [](std::optional<QString> number, QList<std::optional<QString>> numbers) {
        LandParcel r;
        r.number = std::move(number);
        double x = 10;
        for (const auto& n : numbers) {
            LandObject c = object(x += 10, {}, QStringLiteral("entity_spatial"));
            c.numberPP = n;
            r.contours << c;
        }
        return r;
    };

    struct Case {
        const char* what;
        LandEntry entry;
        test::LandRoot root;
        QList<LandParcel> parcels;
        // One entry per parcel read: the three records of the newest plan give three separate
        // writes, and none borrows the number of the record before it.
        QList<QList<Contour>> writes;
    };
    const QString Q = QStringLiteral("77:01:0004012:7");
    const QList<Case> cases = {
        {"older names, present but empty numbers, the first present attribute",
         LandEntry::Old,
         test::OldTerritoryPlan,
         {old},
         {{{P, 1},
           {P + "(1)", 10},
           {P + "(2)", 20},
           {P + "()", 30},
           {P, 40},
           {P + "(3)", 50},
           {P + "/1", 60},
           {P + "/чзу2", 70},
           {P + "/чзу4", 90}}}},
        {"a parcel without a number",
         LandEntry::Other,
         test::OtherExtract,
         {unnumbered},
         {{{"(1)", 10}, {"/чзу1", 20}}}},
        {"newer names: Number_Record, both spellings read, members passed over",
         LandEntry::New,
         test::NewTerritoryPlan,
         {newer},
         {{{P, 1}, {P + "(1)", 10}, {P + "()", 20}, {P, 30}, {P + "/3", 60}, {P + "/чзу2", 70}, {P + "/чзу3", 80}}}},
        {"newest plan: each record its own number and contour numbers",
         LandEntry::Newest,
         test::NewestPlan,
         {record(P, {QStringLiteral("1"), QStringLiteral("2")}), record(std::nullopt, {QStringLiteral("1")}),
          record(Q, {std::nullopt})},
         {{{P + "(1)", 20}, {P + "(2)", 30}}, {{"(1)", 20}}, {{Q, 20}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParcelReading r(c.entry, c.root, c.parcels);
        // A value other than readAll's default, so that the loop below can show that the copy
        // passed in reaches the planned writes.
        EXPECT_TRUE(r.readAll(WriteCopy::NewAfterWritten));
        EXPECT_EQ(r.writes(), c.writes);
        for (const PlannedWrite& w : r.plan.writes)
            EXPECT_EQ(w.copy, WriteCopy::NewAfterWritten);
        // Counts parcels, not their contours or parts.
        EXPECT_EQ(r.plan.objectsRead, c.parcels.size());
        EXPECT_EQ(r.plan.objectsWithoutPoints, 0);
        // With option 0 the parts are read without a dialog.
        EXPECT_TRUE(r.offers.isEmpty());
    }
}

TEST(ParcelReaders, CoordinatesOptionLeavesOutTheParcelsOwnGeometryNotItsParts)
{
    LandParcel p;
    p.number = P;
    p.ownSpatial = QStringLiteral("Entity_Spatial");
    // Numbered under both attribute names, so the same parcel serves the older and the newer
    // reader.
    p.contours = {object(10, {attr("Number_PP", "1"), attr("Number_Record", "1")})};
    p.parts = {object(20)};
    for (LandEntry entry : {LandEntry::Old, LandEntry::New}) {
        ParcelReading r(entry, entry == LandEntry::Old ? test::OldBlockExtract : test::NewBlockExtract, {p});
        // Drops the parcel's own ring and its contour (1). The part remains and is still
        // designated after the parcel's number.
        r.g.ImportCoordinatesFlag = false;
        EXPECT_TRUE(r.readAll());
        EXPECT_EQ(r.writes(), (QList<QList<Contour>>{{{P + "/чзу1", 20}}}));
    }
}

TEST(ParcelReaders, ParcelWithoutPointsPlansNothing)
{
    LandParcel bare;
    bare.number = P;
    // The part is there but has no geometry, so it does not count as points either.
    bare.parts = {object(0, {}, {})};
    for (LandEntry entry : {LandEntry::Old, LandEntry::New}) {
        ParcelReading r(entry, test::OldPassport, {bare, bare});
        // Finding no points is not a cancel, so the result stays true and the parcels still count
        // as read.
        EXPECT_TRUE(r.readAll());
        EXPECT_TRUE(r.plan.writes.isEmpty());
        EXPECT_EQ(r.plan.objectsRead, 2);
        EXPECT_EQ(r.plan.objectsWithoutPoints, 2);
    }
}

TEST(ParcelReaders, PartsAllChosenOrNone)
{
    // A without geometry, B and C without numbers, D numbered; then a united land use's
    // entries with and without a number of their own and a numbered part.
    LandParcel p;
    p.number = P;
    p.ownSpatial = QStringLiteral("EntitySpatial");
    // The place behind "чзу" depends on the option. With all parts, B and C are second and third
    // and become "/чзу2" and "/чзу3". With chosen parts A is not offered, so the same two become
    // "/чзу1" and "/чзу2". D keeps "/4" either way.
    p.parts = {object(0, {}, {}), object(20), object(30, {}, QStringLiteral("EntitySpatial")),
               object(40, {attr("Number_PP", "4"), attr("Number_Record", "4")})};
    LandParcel united = p;
    united.united = true;
    united.parts = {object(50), object(60), object(70, {attr("Number_PP", "5"), attr("Number_Record", "5")})};
    // The first entry has its own cadastral number, which replaces the whole designation. The
    // second has an entry without a number and falls back to the parcel's, and the third has no
    // entry set.
    united.parts[0].objectEntry = QStringLiteral("77:01:0004012:9");
    united.parts[1].objectEntry = QString();

    struct Case {
        const char* what;
        LandEntry entry;
        LandParcel parcel;
        // 0 takes all parts, 1 asks through the dialog, 2 takes none.
        short option;
        bool unitedFlag, separate;
        // The default nullopt also serves the cases that open no dialog; there it is simply never
        // taken.
        std::optional<QList<int>> answer;
        QStringList offer; // empty: no dialog
        // False just for a cancelled part choice, which discards the parcel's own contour too.
        bool read;
        QList<Contour> contours; // of the one write
    };
    const QString U = QStringLiteral("77:01:0004012:9");
    // A line of the offer is its place counted from 1, then the designation the part would be
    // written under.
    const QStringList offer = {"1 (" + P + "/чзу1)", "2 (" + P + "/чзу2)", "3 (" + P + "/4)"};
    // Points to watch: ticking {2, 0} writes the parts in that order, D before B. The united entry
    // without a number is offered as the bare parcel number but written as "/чзу2". The older
    // reader drops a united parcel's parts when separate tabs are on, while the newer one reads
    // them regardless of both flags.
    const QList<Case> cases = {
        {"all parts: k is the place among all parts",
         LandEntry::Old,
         p,
         0,
         false,
         false,
         {},
         {},
         true,
         {{P, 0}, {P + "/чзу2", 20}, {P + "/чзу3", 30}, {P + "/4", 40}}},
        {"no parts", LandEntry::Old, p, 2, false, false, {}, {}, true, {{P, 0}}},
        {"chosen: only parts with geometry offered, k their offered place",
         LandEntry::Old,
         p,
         1,
         false,
         false,
         QList<int>{1},
         offer,
         true,
         {{P, 0}, {P + "/чзу2", 30}}},
        {"chosen, nothing ticked", LandEntry::Old, p, 1, false, false, QList<int>{}, offer, true, {{P, 0}}},
        {"chosen and cancelled: nothing of the parcel",
         LandEntry::Old,
         p,
         1,
         false,
         false,
         std::nullopt,
         offer,
         false,
         {}},
        {"newer: the same choice",
         LandEntry::New,
         p,
         1,
         false,
         false,
         QList<int>{2, 0},
         offer,
         true,
         {{P, 0}, {P + "/4", 40}, {P + "/чзу1", 20}}},
        {"newer cancelled", LandEntry::New, p, 1, false, false, std::nullopt, offer, false, {}},
        {"united: an entry's own number, else the parcel's",
         LandEntry::Old,
         united,
         0,
         true,
         false,
         {},
         {},
         true,
         {{P, 0}, {U, 50}, {P + "/чзу2", 60}, {P + "/5", 70}}},
        {"united chosen: an entry without a number offered as the parcel",
         LandEntry::Old,
         united,
         1,
         true,
         false,
         QList<int>{1},
         {"1 (" + U + ")", "2 (" + P + ")", "3 (" + P + "/5)"},
         true,
         {{P, 0}, {P + "/чзу2", 60}}},
        {"united with separate tabs: no parts", LandEntry::Old, united, 0, true, true, {}, {}, true, {{P, 0}}},
        {"united in another extract: no parts", LandEntry::Other, united, 1, true, false, {}, {}, true, {{P, 0}}},
        {"newer united: parts still read",
         LandEntry::New,
         united,
         0,
         true,
         true,
         {},
         {},
         true,
         {{P, 0}, {U, 50}, {P + "/чзу2", 60}, {P + "/5", 70}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParcelReading r(c.entry, test::OldTerritoryPlan, {c.parcel});
        r.g.PartOption = c.option;
        r.g.UnitedLandUseFlag = c.unitedFlag;
        r.g.SeparateTabsFlag = c.separate;
        r.answers = {c.answer};
        EXPECT_EQ(r.readAll(), c.read);
        // An empty expected offer means that no dialog was opened, not that one was opened with an
        // empty list.
        EXPECT_EQ(r.offers, c.offer.isEmpty() ? QList<QStringList>{} : QList<QStringList>{c.offer});
        if (!c.offer.isEmpty()) {
            EXPECT_EQ(r.subjects, QStringList{P});
            EXPECT_EQ(r.memberModes, QList<bool>{false});
        }
        EXPECT_EQ(r.writes(), c.contours.isEmpty() ? QList<QList<Contour>>{} : QList<QList<Contour>>{c.contours});
        // A cancelled parcel is not counted as read.
        EXPECT_EQ(r.plan.objectsRead, c.read ? 1 : 0);
    }

    // Parts that all lack geometry: no dialog under chosen parts.
    LandParcel bare = p;
    bare.parts = {object(0, {}, {}), object(0, {}, {})};
    ParcelReading r(LandEntry::Old, test::OldTerritoryPlan, {bare});
    r.g.PartOption = 1;
    // No answer is queued, so a dialog here would count as a cancel and turn this false.
    EXPECT_TRUE(r.readAll());
    EXPECT_TRUE(r.offers.isEmpty());
}

TEST(UnitedMembers, OfferAndImportNumberedApartAppendedAfterTheParcel)
{
    // Members: named, unnamed, named, without geometry, with the other spelling only.
    const QString es = QStringLiteral("EntitySpatial");
    LandParcel u;
    u.number = P;
    u.united = true;
    u.ownSpatial = es;
    u.x = 1;
    // The order of the child elements decides the order of the contours. With CompositionEZ
    // between the own geometry and Contours, the members land between the ring at 1 and the
    // contour at 5.
    u.order = {QStringLiteral("own"), QStringLiteral("CompositionEZ"), QStringLiteral("Contours")};
    u.contours = {object(5, {attr("Number_PP", "1")})};
    // The fourth member has no geometry and takes no place in the numbering, so the fifth is
    // offered as "ЗУ4".
    u.members = {object(10, {attr("CadastralNumber", "77:1")}, es), object(20, {}, es),
                 object(30, {attr("CadastralNumber", "77:3")}, es), object(0, {}, {}), object(50)};
    const QStringList offer = {"77:1", "ЗУ2", "77:3", "ЗУ4"};

    struct Case {
        const char* what;
        std::optional<QList<int>> answer;
        QList<Contour> contours;
        // The parcel counts as one object and so does each chosen member: four members give 5, a
        // cancel gives 1.
        int read;
    };
    // An unnamed member is numbered by its place in the choice, not in the offer. Ticking just
    // position 3, offered as "ЗУ4", writes it as "ЗУ1".
    const QList<Case> cases = {
        {"all: the parcel's contours, the members, then what follows",
         QList<int>{0, 1, 2, 3},
         {{P, 1}, {"77:1", 10}, {"ЗУ2", 20}, {"77:3", 30}, {"ЗУ4", 50}, {P + "(1)", 5}},
         5},
        {"an unnamed member alone is ЗУ1", QList<int>{3}, {{P, 1}, {"ЗУ1", 50}, {P + "(1)", 5}}, 2},
        {"cancelled: the parcel's own geometry still", std::nullopt, {{P, 1}, {P + "(1)", 5}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParcelReading r(LandEntry::Old, test::OldTerritoryPlan, {u});
        r.answers = {c.answer};
        // Unlike a cancelled part choice, a cancelled member choice does not fail the parcel.
        EXPECT_TRUE(r.readAll());
        EXPECT_EQ(r.offers, QList<QStringList>{offer});
        EXPECT_EQ(r.subjects, QStringList{P});
        EXPECT_EQ(r.memberModes, QList<bool>{true});
        // Both mode flags must be down again after the reading, whether the dialog was accepted or
        // cancelled.
        EXPECT_FALSE(r.g.PartChoiceMode || r.g.MemberChoiceMode);
        EXPECT_EQ(r.writes(), QList<QList<Contour>>{c.contours});
        EXPECT_EQ(r.plan.objectsRead, c.read);
    }
}

TEST(UnitedMembers, SeparateTabsGiveEachChosenMemberANewCopy)
{
    const QString es = QStringLiteral("EntitySpatial");
    LandParcel u;
    u.number = P;
    u.united = true;
    u.ownSpatial = es;
    u.members = {object(10, {attr("CadastralNumber", "77:1")}, es), object(20, {}, es), object(30)};
    // Not a united land use and without members, so ReadCompositionIfUnited must return without
    // asking. The answer queued for it stays unused.
    LandParcel plain;
    plain.number = P;
    plain.ownSpatial = es;

    struct Case {
        const char* what;
        LandParcel parcel;
        std::optional<QList<int>> answer;
        QList<QList<Contour>> writes;
        int dialogs;
    };
    // Trace of {2, 0, 1}: the member at 30 comes first and is "ЗУ1", the named one keeps "77:1",
    // and the unnamed one at 20 comes third and is "ЗУ3". A named member still uses up a number.
    const QList<Case> cases = {
        {"in the order chosen, numbered by it",
         u,
         QList<int>{2, 0, 1},
         {{{"ЗУ1", 30}}, {{"77:1", 10}}, {{"ЗУ3", 20}}},
         1},
        {"cancelled", u, std::nullopt, {}, 1},
        {"no members", plain, QList<int>{0}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParcelReading r(LandEntry::Other, test::OtherExtract, {c.parcel});
        r.g.SeparateTabsFlag = true;
        r.answers = {c.answer};
        // The parcel itself passes its members over; they follow, each into a copy of its own.
        EXPECT_TRUE(r.readAll(WriteCopy::NewAfterWritten));
        // Checked between the two calls, so a dialog opened while the parcel itself is read cannot
        // be mistaken for the one that belongs to the members.
        EXPECT_TRUE(r.offers.isEmpty());
        // Has to follow readAll, because the checks below expect the parcel as write 0 and the
        // members behind it.
        ReadCompositionIfUnited(r.parcels().first(), r.reading, r.plan);
        EXPECT_EQ(r.offers.size(), c.dialogs);
        QList<QList<Contour>> expected = {{{P, 0}}};
        expected += c.writes;
        EXPECT_EQ(r.writes(), expected);
        // Starts at 1 because write 0 is the parcel, which was read with NewAfterWritten.
        for (qsizetype i = 1; i < r.plan.writes.size(); ++i)
            EXPECT_EQ(r.plan.writes[i].copy, WriteCopy::New);
        EXPECT_EQ(r.plan.objectsRead, 1 + c.writes.size());
    }
}

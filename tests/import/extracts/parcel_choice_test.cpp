// What the land documents offer for import, what the choice returns, and the geometry tests.
#include "import/extracts/extract_import.h"
#include "import/extracts/parcel_choice.h"

#include "support/extract_builder.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::import_extracts;
using test::ChoiceParcel;

namespace {

// A failed load is reported as a non-fatal expectation and the null document is still returned, so
// the calling test carries on with it and its own checks then run against that null document.
platform::XmlDocument parse(const QByteArray& bytes)
{
    LoadedExtract loaded = loadExtract(bytes);
    EXPECT_FALSE(loaded.document.isNull()) << loaded.error.toStdString();
    return loaded.document;
}

// Reduces an offer to its captions so that one comparison pins the wording, the length and the
// order together.
QStringList captions(const QList<ChoiceItem>& items)
{
    QStringList out;
    for (const ChoiceItem& i : items)
        out << i.caption;
    return out;
}

// The ChoiceItem::index values, which are places in the source document and not places in the
// offer. The two part as soon as a parcel is passed over.
QList<int> indices(const QList<ChoiceItem>& items)
{
    QList<int> out;
    for (const ChoiceItem& i : items)
        out << i.index;
    return out;
}

// Geometry is the default, so a case spells out just the parcels that lack it. The text goes
// through fromUtf8 because captions and numbers in these tests may hold Cyrillic.
ChoiceParcel parcel(const char* number, bool geometry = true)
{
    ChoiceParcel p;
    p.number = QString::fromUtf8(number);
    p.geometry = geometry;
    return p;
}

// The dialog as the user leaves it: ticks the items at `ticked` (or cancels).
struct ScriptedDialog {
    // Positions in the offered list, not ChoiceItem::index values. With parcels 0 and 2 on offer,
    // the second one is ticked as 1.
    QList<int> ticked;
    bool ok = true;
    // The hook keeps a pointer to this object, so the object must stay alive and in place for as
    // long as imports may call the hook. Installing a second dialog replaces the first.
    void install()
    {
        choiceDialogHook() = [this](ParcelChoiceGlobals& g) {
            QList<ChoiceItem> chosen;
            for (int i : ticked)
                chosen << g.ParcelChoiceList.at(i);
            // On a cancel the offered list is left as it was. ChoseNothing then has to come from
            // DialogAccepted and not from an empty list.
            if (ok)
                g.ParcelChoiceList = chosen;
            g.DialogAccepted = ok;
        };
    }
    // Clears the global hook, which would otherwise point to a destroyed object when the next test
    // opens a dialog.
    ~ScriptedDialog() { choiceDialogHook() = {}; }
};

} // namespace

TEST(ParcelChoiceList, OffersEachDocumentKindWithCaptionsAndIndices)
{
    ChoiceParcel unnamed = parcel("");
    ChoiceParcel unitedUnnamed = parcel("");
    unitedUnnamed.united = true;
    unitedUnnamed.nameAsChild = true;
    // No geometry of its own, only in a part. Together with membersOnly below it shows that either
    // kind of nested geometry is enough for an offer, while the plain parcel between them in the
    // case is left out.
    ChoiceParcel partsOnly = parcel("77:01:0004012:5", false);
    partsOnly.partWithGeometry = true;
    ChoiceParcel membersOnly = parcel("77:01:0004012:6", false);
    membersOnly.memberWithGeometry = true;
    // Without own geometry as well: the offer rests on a member whose geometry element is spelled
    // "Entity_Spatial", and the caption still gets the united land use prefix.
    ChoiceParcel olderUnited = parcel("77:01:0004012:8", false);
    olderUnited.united = true;
    olderUnited.memberWithGeometry = true;
    olderUnited.memberSpatial = QStringLiteral("Entity_Spatial");
    struct Case {
        const char* what;
        QByteArray bytes;
        // Handed to listParcels as it stands. The kind is not derived from the root name here, so
        // this must agree with the document the case builds.
        bool newest;
        // The number in a made-up caption is not simply index + 1. In the newest plan the unnamed
        // record at index 2 is "ЗУ2", and the KPZU offspring at indices 2 and 3 are "ЗУ Потомок3"
        // and "ЗУ Потомок5".
        QStringList captions;
        // Passed-over parcels keep their index. In the first case the second of three parcels has
        // no geometry, so the offer holds 0 and 2.
        QList<int> indices;
        // Expected value of the out-parameter. It is true in the one case where a parcel has a
        // part with geometry; members with geometry do not set it, as the olderUnited case shows.
        bool partsPresent;
    } cases[] = {
        {"a parcel without geometry is passed over, its index stays taken",
         test::choiceParcels(QStringLiteral("Region_Cadastr"),
                             {parcel("77:01:0004012:1"), parcel("77:01:0004012:2", false), parcel("77:01:0004012:3")}),
         false,
         {QStringLiteral("77:01:0004012:1"), QStringLiteral("77:01:0004012:3")},
         {0, 2},
         false},
        {"numbers read from each parcel, not by position; one holding \"--\" stays whole",
         test::choiceParcels(QStringLiteral("Region_Cadastr"), {parcel(""), parcel("77:01--0004012:7"), unnamed}),
         false,
         {QStringLiteral("ЗУ1"), QStringLiteral("77:01--0004012:7"), QStringLiteral("ЗУ3")},
         {0, 1, 2},
         false},
        {"a united land use named by a child element",
         test::choiceParcels(QStringLiteral("Region_Cadastr"), {parcel("1"), parcel("2"), unitedUnnamed}),
         false,
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("(ЕЗП) ЗУ3")},
         {0, 1, 2},
         false},
        {"KPZU offspring parcels continue the numbering",
         test::choiceParcels(QStringLiteral("KPZU"), {parcel("1"), parcel("2")}, {parcel(""), parcel("")}),
         false,
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("ЗУ Потомок3"), QStringLiteral("ЗУ Потомок5")},
         {0, 1, 2, 3},
         false},
        {"only a parcel's own parts and members make it an offer",
         test::choiceParcels(QStringLiteral("Region_Cadastr_Vidimus_KV"),
                             {partsOnly, parcel("77:01:0004012:9", false), membersOnly}),
         false,
         {QStringLiteral("77:01:0004012:5"), QStringLiteral("77:01:0004012:6")},
         {0, 2},
         true},
        {"a united land use of the older extract: members with \"Entity_Spatial\"",
         test::choiceParcels(QStringLiteral("Region_Cadastr_Vidimus_KV"), {olderUnited}),
         false,
         {QStringLiteral("(ЕЗП) 77:01:0004012:8")},
         {0},
         false},
        {"the newest plan: land records by cad_number, forming parcels by nominal_number",
         test::choiceParcels(QStringLiteral("extract_cadastral_plan_territory"),
                             {parcel("77:01:1:1"), parcel("77:01:1:2", false), parcel("")}, {parcel("a--1")}, true),
         true,
         {QStringLiteral("77:01:1:1"), QStringLiteral("ЗУ2"), QStringLiteral("a--1")},
         {0, 2, 3},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::XmlDocument doc = parse(c.bytes);
        // Starts false, so a case that expects true proves that listParcels wrote it.
        bool parts = false;
        const QList<ChoiceItem> offer = listParcels(doc, c.newest, &parts);
        EXPECT_EQ(captions(offer), c.captions);
        EXPECT_EQ(indices(offer), c.indices);
        EXPECT_EQ(parts, c.partsPresent);
        // The import works from the node, and neither the captions nor the indices would show that
        // an item had lost it.
        for (const ChoiceItem& item : offer)
            EXPECT_FALSE(item.node.isNull());
    }
}

TEST(ParcelChoiceList, ResultsOfTheChoice)
{
    const platform::XmlDocument doc =
        parse(test::choiceParcels(QStringLiteral("Region_Cadastr"),
                                  {parcel("77:01:0004012:1"), parcel("77:01--0004012:2"), parcel("77:01:0004012:3")}));
    // Shared by the cases on purpose: the second case must turn SingleChoiceFlag back to false
    // after the first one set it.
    ParcelChoiceGlobals g;
    struct Case {
        QList<int> ticked;
        // The last case ticks an item and cancels, which separates a cancel from an accepted
        // dialog with nothing ticked. Both must give ChoseNothing.
        bool ok;
        short result;
        bool single;
    } cases[] = {{{1}, true, ChoseOne, true},
                 {{0, 2}, true, ChoseSeveral, false},
                 {{}, true, ChoseNothing, false},
                 {{0}, false, ChoseNothing, false}};
    for (const Case& c : cases) {
        // Lives for one round of the loop; its destructor clears the hook before the next script
        // is installed.
        ScriptedDialog dialog{c.ticked, c.ok};
        dialog.install();
        EXPECT_EQ(ChooseParcelsToImport(g, doc, false), c.result);
        EXPECT_EQ(g.ChoiceResult, c.result);
        EXPECT_EQ(g.SingleChoiceFlag, c.single);
        EXPECT_FALSE(g.PartChoiceMode);
    }
    // The one chosen item holding "--" is its own node.
    ScriptedDialog dialog{{1}, true};
    dialog.install();
    // Fatal on purpose, because first() below must not be called on an empty list.
    ASSERT_EQ(ChooseParcelsToImport(g, doc, false), ChoseOne);
    EXPECT_EQ(g.ParcelChoiceList.first().node.attribute(QStringLiteral("CadastralNumber")).value_or(QString()),
              QStringLiteral("77:01--0004012:2"));
    EXPECT_EQ(g.ParcelChoiceList.first().index, 1);
}

TEST(ParcelChoiceList, NothingWithGeometryShowsTheMessageWithoutDialog)
{
    const platform::XmlDocument doc =
        parse(test::choiceParcels(QStringLiteral("Region_Cadastr"), {parcel("1", false), parcel("2", false)}));
    bool shown = false;
    // Only records the call. Nothing is accepted here, so a dialog opened by mistake shows in the
    // flag.
    choiceDialogHook() = [&shown](ParcelChoiceGlobals&) { shown = true; };
    // Queued before the call, because the message box takes its answer from this script.
    test::prompts().answer(platform::Answer::Ok);
    ParcelChoiceGlobals g;
    EXPECT_EQ(ChooseParcelsToImport(g, doc, false), ChoseNothing);
    EXPECT_FALSE(shown);
    EXPECT_EQ(test::prompts().texts(), QStringList{NoCoordinatesMessage});
    // The hook holds a reference to the local variable shown, so it has to go before the test
    // returns.
    choiceDialogHook() = {};
}

TEST(ParcelChoiceList, CadastralNumbersOfChildrenWithGeometry)
{
    // Four children, indices 0 to 3. The first has a number but no geometry and the last has a
    // lower-case entity_spatial outside a contour, so neither is offered. Index 1 has geometry but
    // no number and is captioned "1"; index 2 has its geometry inside a contour and keeps "7--1"
    // whole.
    const platform::XmlDocument doc = platform::XmlDocument::parse(
        QStringLiteral("<ConditionalPartsLinear><Part CadastralNumber='x'/><Part><EntitySpatial/></Part>"
                       "<Part CadastralNumber='7--1'><Contours><Contour><Entity_Spatial/></Contour></Contours></Part>"
                       "<Part CadastralNumber='y'><entity_spatial/></Part></ConditionalPartsLinear>"));
    const QList<ChoiceItem> offer = listCadastralNumbers(doc.root());
    EXPECT_EQ(captions(offer), (QStringList{QStringLiteral("1"), QStringLiteral("7--1")}));
    EXPECT_EQ(indices(offer), (QList<int>{1, 2}));

    bool numberMode = false;
    ParcelChoiceGlobals g;
    // Accepts without touching the list, so both offered items count as chosen and the result is
    // ChoseSeveral. The mode flag is copied here because it is already down again when the call
    // returns.
    choiceDialogHook() = [&numberMode](ParcelChoiceGlobals& gl) {
        numberMode = gl.NumberChoiceMode;
        gl.DialogAccepted = true;
    };
    EXPECT_EQ(ChooseCadastralNumbersToImport(g, doc.root()), ChoseSeveral);
    EXPECT_TRUE(numberMode);
    EXPECT_FALSE(g.NumberChoiceMode);
    // Nothing offered: no dialog, no message.
    EXPECT_EQ(ChooseCadastralNumbersToImport(g, doc.root().firstChildElement()), ChoseNothing);
    choiceDialogHook() = {};
}

TEST(ParcelChoiceList, GeometryAndUnitedLandUseTests)
{
    const platform::XmlDocument doc = platform::XmlDocument::parse(QStringLiteral(
        "<r><a><Contours><Contour><EntitySpatial/></Contour></Contours></a><b><entity_spatial/></b>"
        "<c><Entity_Spatial/></c><d Name='02'><Name>01</Name></d><e><Name>02</Name></e><f Name='01'/></r>"));
    // Positions 0 to 5 stand for the elements a to f, so inserting an element in the text above
    // shifts the checks below.
    const QList<platform::XmlNode> n = doc.root().childElements();
    EXPECT_TRUE(HasSpatialData(n[0]));
    EXPECT_FALSE(HasSpatialData(n[1])) << "entity_spatial counts only inside a contour";
    // The same spelling directly under the element is enough for this test, with no contour around
    // it.
    EXPECT_TRUE(HasEntitySpatial(n[2]));
    EXPECT_TRUE(IsUnitedLandUse(n[3])) << "the attribute wins";
    EXPECT_TRUE(IsUnitedLandUse(n[4]));
    // Value 01 alone is not a united land use; in the two elements before, 02 in the attribute or
    // in the child element is.
    EXPECT_FALSE(IsUnitedLandUse(n[5]));
}

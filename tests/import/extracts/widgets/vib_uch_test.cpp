// The dialog "Параметры импорта" driven as the user does, in its three modes.
#include "import/extracts/widgets/vib_uch.h"

#include "support/screenshot.h"
#include "support/test_env.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::import_extracts;

namespace {

// Indices are doubled so that they differ from box positions: ticking box 1 must return 2. A
// dialog that returned the position instead of the stored index would fail.
ParcelChoiceGlobals offer(const QStringList& captions)
{
    ParcelChoiceGlobals g;
    g.GraphicSectionFlag = true;
    for (int i = 0; i < captions.size(); ++i)
        g.ParcelChoiceList.append({captions[i], {}, i * 2});
    return g;
}

// Counts from 0, and none of these captions has the "(ЕЗП)" mark, so the boxes made from them
// start ticked.
QStringList numbered(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("77:01:0004012:%1").arg(i);
    return out;
}

// Uses isVisibleTo so that paging can be checked on a dialog that was not opened.
QList<int> visible(const VibUch& d)
{
    QList<int> out;
    for (size_t i = 0; i < d.Ch1.size(); ++i)
        if (d.Ch1[i]->isVisibleTo(&d))
            out << int(i);
    return out;
}

QList<int> range(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

// Gives the indices carried by the items left in the list; because of the doubling in offer(), the
// first two boxes read {0, 2}.
QList<int> chosenIndices(const ParcelChoiceGlobals& g)
{
    QList<int> out;
    for (const ChoiceItem& i : g.ParcelChoiceList)
        out << i.index;
    return out;
}

} // namespace

TEST(ParcelChoiceDialog, PagesColumnsOfFifteen)
{
    // Two columns of fifteen are in view and a step moves by one column. Forty items make columns
    // 0-14, 15-29 and 30-39, so the first view is 0-29 and the next 15-39. Fifteen items enable
    // the buttons but have nowhere to go.
    struct Case {
        int items;
        bool buttons;
        QList<int> first, afterNext;
    } cases[] = {{14, false, range(0, 13), range(0, 13)},
                 {15, true, range(0, 14), range(0, 14)},
                 {40, true, range(0, 29), range(15, 39)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        ParcelChoiceGlobals g = offer(numbered(c.items));
        VibUch d(g, 1);
        EXPECT_EQ(d.Cmd1[0]->isEnabled(), c.buttons);
        EXPECT_EQ(d.Cmd1[1]->isEnabled(), c.buttons);
        EXPECT_EQ(visible(d), c.first);
        // Kept to show at the end that paging does not resize the window.
        const int narrow = d.width();
        // For 14 items the button is disabled and click() would have no effect, so it is enabled
        // by force to test the handler's own limit.
        d.Cmd1[1]->setEnabled(true);
        d.Cmd1[1]->click();
        EXPECT_EQ(visible(d), c.afterNext);
        d.Cmd1[1]->click();
        EXPECT_EQ(visible(d), c.afterNext) << "no further than the last pair of columns";
        // For 40 items the first click returns from column 1 to column 0, and the second must stop
        // there.
        d.Cmd1[0]->click();
        d.Cmd1[0]->click();
        EXPECT_EQ(visible(d), c.first);
        EXPECT_EQ(narrow, d.width());
    }
    // The fifteenth item is the threshold: it gives the window its two-column width although the
    // items would still fit one column.
    ParcelChoiceGlobals small = offer(numbered(14)), large = offer(numbered(15));
    VibUch a(small, 1), b(large, 1);
    EXPECT_LT(a.width(), b.width()) << "a second column widens the window";
}

TEST(ParcelChoiceDialog, UnitedLandUsesAreExclusiveAndMarkingSparesThem)
{
    // The "(ЕЗП)" caption stands between two ordinary ones, so the tests below see its effect on
    // boxes before and after it. It is the one that starts unticked.
    ParcelChoiceGlobals g = offer({QStringLiteral("1"), QStringLiteral("(ЕЗП) 2"), QStringLiteral("3--x")});
    VibUch d(g, 1);
    d.show();
    test::screenshot(d, "VibUch-parcels");
    // Reads the boxes anew at each call, so the same lambda serves after every click below.
    auto ticks = [&d] {
        QList<bool> out;
        for (QCheckBox* b : d.Ch1)
            out << b->isChecked();
        return out;
    };
    EXPECT_EQ(ticks(), (QList<bool>{true, false, true}));
    d.Ch1[1]->click();
    EXPECT_EQ(ticks(), (QList<bool>{false, true, false}));
    d.Ch1[1]->click();
    EXPECT_EQ(ticks(), (QList<bool>{false, true, false})) << "a ticked united land use stays ticked";
    d.Ch1[2]->click();
    EXPECT_EQ(ticks(), (QList<bool>{false, false, true})) << "another box leaves just itself";
    // Marking ticks the ordinary boxes and leaves the united land use out. It works from the state
    // {false, false, true}, so box 0 has to change.
    d.Отметить[1]->click();
    EXPECT_EQ(ticks(), (QList<bool>{true, false, true}));
    d.Отметить[0]->click();
    EXPECT_EQ(ticks(), (QList<bool>{false, false, false}));
    d.Ch1[1]->click();
    d.OKButton->click();
    EXPECT_TRUE(g.DialogAccepted);
    // Box 1 is chosen and its stored index is 1 * 2 = 2.
    EXPECT_EQ(chosenIndices(g), QList<int>{2});
}

TEST(ParcelChoiceDialog, OptionsOfParcelMode)
{
    {
        ParcelChoiceGlobals g = offer({QStringLiteral("1"), QStringLiteral("2")});
        g.PartsPresentFlag = true;
        VibUch d(g, 1);
        EXPECT_TRUE(d.Option1[0]->isChecked());
        EXPECT_FALSE(d.Check1->isChecked()) << "a graphic section";
        EXPECT_TRUE(d.Check2->isChecked());
        d.Option1[1]->click();
        EXPECT_FALSE(d.Option1[0]->isChecked());
        // Both boxes are flipped from their starting state, so the flags read after OK must come
        // from the user's clicks and not from the defaults.
        d.Check1->click();
        d.Check2->click();
        d.OKButton->click();
        EXPECT_EQ(g.PartOption, 1);
        EXPECT_TRUE(g.SeparateTabsFlag);
        EXPECT_FALSE(g.ImportCoordinatesFlag);
        EXPECT_EQ(chosenIndices(g), (QList<int>{0, 2}));
    }
    {
        ParcelChoiceGlobals g = offer({QStringLiteral("1")});
        // Without a graphic section the third option is preselected, the first two are disabled,
        // and the box for separate tabs starts ticked.
        g.GraphicSectionFlag = false;
        VibUch d(g, 1);
        EXPECT_TRUE(d.Option1[2]->isChecked());
        EXPECT_FALSE(d.Option1[0]->isEnabled());
        EXPECT_FALSE(d.Option1[1]->isEnabled());
        EXPECT_TRUE(d.Check1->isChecked());
        // Unticks the only parcel: OK must accept an empty choice and still return the preselected
        // option, 2.
        d.Отметить[0]->click();
        d.OKButton->click();
        EXPECT_TRUE(g.DialogAccepted);
        EXPECT_TRUE(g.ParcelChoiceList.isEmpty());
        EXPECT_EQ(g.PartOption, 2);
    }
    {
        ParcelChoiceGlobals g = offer({QStringLiteral("1")});
        VibUch d(g, 1);
        d.CancelButton->click();
        EXPECT_FALSE(g.DialogAccepted);
        EXPECT_EQ(g.ParcelChoiceList.size(), 1) << "the offer stays as it was";
    }
}

TEST(ParcelChoiceDialog, NumberAndPartModesShowNoOptions)
{
    ParcelChoiceGlobals numbers = offer({QStringLiteral("77:01:1:1"), QStringLiteral("2")});
    numbers.NumberChoiceMode = true;
    VibUch n(numbers, 1);
    n.show();
    test::screenshot(n, "VibUch-numbers");
    EXPECT_EQ(n.Frame1->title(), QStringLiteral("Выбор"));
    // isVisible can be used here because the dialog has been shown; on an unopened one these
    // checks would pass whatever the mode.
    EXPECT_FALSE(n.Frame2->isVisible());
    EXPECT_FALSE(n.Check1->isVisible());
    EXPECT_FALSE(n.Check2->isVisible());

    // Built without offer(), so the parcel list is empty and the boxes have to come from
    // PartChoiceList.
    ParcelChoiceGlobals parts;
    parts.PartChoiceMode = true;
    parts.ChoiceSubject = QStringLiteral("77:01:0004012:1");
    parts.PartChoiceList = {QStringLiteral("1 (77:01:0004012:1/чзу1)"), QStringLiteral("2 (77:01:0004012:1/12)"),
                            QStringLiteral("3")};
    {
        VibUch d(parts, 1);
        d.show();
        test::screenshot(d, "VibUch-parts");
        EXPECT_EQ(d.Frame1->title(), QStringLiteral("Выбор ЧЗУ (77:01:0004012:1):"));
        EXPECT_FALSE(d.Frame2->isVisible());
        EXPECT_TRUE(d.Ch1[1]->isChecked()) << "parts all start ticked";
        for (const QCheckBox* box : d.Ch1)
            EXPECT_GE(box->width(), box->sizeHint().width()) << "cut: " << box->text().toStdString();
        d.Ch1[0]->click();
        d.OKButton->click();
        // Part mode reports its choice as positions in PartChoicePositions instead of cutting down
        // a list: three parts without box 0 give {1, 2}.
        EXPECT_EQ(parts.PartChoicePositions, (QList<int>{1, 2}));
    }
    // PartChoiceMode stays set; the member flag on top of it changes the wording of the frame
    // title.
    parts.MemberChoiceMode = true;
    VibUch m(parts, 1);
    EXPECT_EQ(m.Frame1->title(), QStringLiteral("Выбор ЗУ, входящих в состав 77:01:0004012:1:"));
    EXPECT_GT(m.Frame1->width(), m.fontMetrics().horizontalAdvance(m.Frame1->title())) << "the caption fits";
}

TEST(ParcelChoiceDialog, RefusesMoreThan255Tabs)
{
    const QString refusal = QStringLiteral(
        "Невозможно добавить разделы, т.к. это превысит максимально допустимое количество разделов: 255.");
    // The dialogs start from 250 tabs. Parcel mode adds one more to the ticked count: 250 + 5 + 1
    // = 256 is refused, 250 + 4 + 1 = 255 is not. Part mode adds none: 250 + 5 = 255 passes, 250 +
    // 6 = 256 is refused. Without separate tabs, or for a part of a parcel that is no united land
    // use, six ticks pass.
    struct Case {
        const char* what;
        bool partMode, separate, united;
        int ticked;
        bool refused;
    } cases[] = {
        {"parcel mode counts one more", false, true, false, 5, true},
        {"parcel mode within the limit", false, true, false, 4, false},
        {"parcel mode without separate tabs", false, false, false, 6, false},
        {"part mode within the limit", true, true, true, 5, false},
        {"part mode above it", true, true, true, 6, true},
        {"part mode of a parcel that is no united land use", true, true, false, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParcelChoiceGlobals g = offer(numbered(c.ticked));
        // In parcel mode the box for separate tabs starts ticked when there is no graphic section,
        // so the inverted flag puts it in the state that the case needs.
        g.GraphicSectionFlag = !c.separate;
        g.PartChoiceMode = c.partMode;
        g.SeparateTabsFlag = c.separate;
        g.UnitedLandUseFlag = c.united;
        g.PartChoiceList = numbered(c.ticked);
        VibUch d(g, 250);
        // An answer is queued just where the message is expected; the cleanup after the checks
        // keeps the prompts of one case out of the next.
        if (c.refused)
            test::prompts().answer(platform::Answer::Ok);
        d.OKButton->click();
        EXPECT_EQ(g.DialogAccepted, !c.refused);
        EXPECT_EQ(test::prompts().texts(), c.refused ? QStringList{refusal} : QStringList{});
        test::prompts().clear();
        if (c.refused && !c.partMode)
            EXPECT_EQ(g.ParcelChoiceList.size(), c.ticked) << "the offer is kept for the next OK";
    }
}

// The dialog "Параметры импорта КПТ" driven as the user does.
#include "import/extracts/widgets/vib_nom.h"
#include "support/opened_documents.h"

#include "definitions/definition_store.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "support/screenshot.h"
#include "support/test_env.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::import_extracts;

namespace {

// The index is the caption's place in the offer, counted from 0. The dialog hands it back with the
// chosen items, so a test can tell which boxes were ticked even after the list has shrunk.
QList<ChoiceItem> items(const QStringList& captions)
{
    QList<ChoiceItem> out;
    for (int i = 0; i < captions.size(); ++i)
        out.append({captions[i], {}, i});
    return out;
}

// Captions count from 1 while ChoiceItem indices count from 0: named("Зона ", 3) gives "Зона 1" to
// "Зона 3" at indices 0 to 2. The stem is read as UTF-8 because it holds Cyrillic.
QStringList named(const char* stem, int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QString::fromUtf8(stem) + QString::number(i);
    return out;
}

// The dialog writes its outcome back into the object returned here, so a test keeps it in a local
// declared before the dialog and reads it after OK.
BoundZoneChoiceGlobals offer(const QStringList& boundaries, const QStringList& zones, bool block = true)
{
    BoundZoneChoiceGlobals g;
    g.BoundaryChoiceList = items(boundaries);
    g.ZoneChoiceList = items(zones);
    g.BlockBoundAvailableFlag = block;
    return g;
}

// isVisibleTo tells whether a box would be seen if the dialog were open. With isVisible the list
// would be empty in tests that do not call show().
QList<int> shown(const VibNom& d, const std::vector<QCheckBox*>& boxes)
{
    QList<int> out;
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i]->isVisibleTo(&d))
            out << int(i);
    return out;
}

// Both ends are included: rangeOf(7, 19) holds 13 numbers.
QList<int> rangeOf(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

// Reads the index carried by an item, not its place in the list: when boxes 0 and 2 of three were
// ticked, the result is {0, 2}.
QList<int> positions(const QList<ChoiceItem>& chosen)
{
    QList<int> out;
    for (const ChoiceItem& i : chosen)
        out << i.index;
    return out;
}

QList<bool> ticks(const std::vector<QCheckBox*>& boxes)
{
    QList<bool> out;
    for (QCheckBox* b : boxes)
        out << b->isChecked();
    return out;
}

} // namespace

TEST(BoundZoneDialog, EmptyListsAndTheBlockBox)
{
    // The flag decides both whether the block box can be used and whether it starts ticked.
    // Untouched, it comes back unchanged as ImportBlockBoundFlag.
    for (bool block : {true, false}) {
        SCOPED_TRACE(block);
        BoundZoneChoiceGlobals g = offer({}, {}, block);
        VibNom d(g, 1);
        if (!block)
            test::screenshot(d, "VibNom-empty");
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Параметры импорта КПТ"));
        EXPECT_TRUE(d.Label1->isVisibleTo(&d));
        EXPECT_TRUE(d.Label2->isVisibleTo(&d));
        EXPECT_EQ(d.Label1->text(), QStringLiteral("Нет данных в файле XML"));
        for (QPushButton* b : {d.Cmd1[0], d.Cmd1[1], d.Cmd2[0], d.Cmd2[1]})
            EXPECT_FALSE(b->isEnabled());
        EXPECT_EQ(d.Check1->isEnabled(), block);
        EXPECT_EQ(d.Check1->isChecked(), block);
        // With no boxes to mark, the button must be harmless, and OK must still accept the empty
        // choice.
        d.Отметить1[1]->click();
        d.OKButton->click();
        EXPECT_TRUE(g.DialogAccepted);
        EXPECT_TRUE(g.BoundaryChoiceList.isEmpty());
        EXPECT_TRUE(g.ZoneChoiceList.isEmpty());
        EXPECT_EQ(g.ImportBlockBoundFlag, block);
    }
}

TEST(BoundZoneDialog, ScrollsColumnsOfSeven)
{
    // The view holds two columns of seven, 14 boxes, and "next" moves it by one column. Twenty
    // items make columns 0-6, 7-13 and 14-19, so one step shows 7-19. With 7 or 14 items the
    // buttons are enabled, yet everything already fits and the view stays.
    struct Case {
        int items;
        bool buttons;
        QList<int> first, afterNext;
    } cases[] = {{6, false, rangeOf(0, 5), rangeOf(0, 5)},
                 {7, true, rangeOf(0, 6), rangeOf(0, 6)},
                 {14, true, rangeOf(0, 13), rangeOf(0, 13)},
                 {20, true, rangeOf(0, 13), rangeOf(7, 19)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        // The boundary frame and the zone frame scroll apart.
        BoundZoneChoiceGlobals g = offer(named("Граница ", c.items), named("Зона ", c.items));
        VibNom d(g, 1);
        // The same steps run on both frames. By the second pass the boundary frame has been
        // scrolled, so finding the zone frame still at its first view shows that they are
        // independent.
        for (auto [scroll, boxes] : {std::pair{d.Cmd1, &d.Ch1}, std::pair{d.Cmd2, &d.Ch2}}) {
            EXPECT_EQ(scroll[0]->isEnabled(), c.buttons);
            EXPECT_EQ(scroll[1]->isEnabled(), c.buttons);
            EXPECT_EQ(shown(d, *boxes), c.first);
            // QAbstractButton::click() does nothing on a disabled button. Enabling both by force
            // lets the clicks reach the handlers in the six-item case too, so their own limits are
            // tested.
            scroll[1]->setEnabled(true);
            scroll[0]->setEnabled(true);
            scroll[0]->click();
            EXPECT_EQ(shown(d, *boxes), c.first) << "\"<\" stops at the first column";
            scroll[1]->click();
            EXPECT_EQ(shown(d, *boxes), c.afterNext);
            scroll[1]->click();
            EXPECT_EQ(shown(d, *boxes), c.afterNext) << "the last view ends with the last box";
        }
        EXPECT_EQ(d.BoundaryFirstColumn, d.ZoneFirstColumn);
        if (c.items == 20) {
            test::screenshot(d, "VibNom-scrolled");
            // Box 14 leads the right-hand column of the scrolled view, box 7 the left one.
            EXPECT_LT(d.Ch2[7]->x(), d.Ch2[14]->x());
            EXPECT_EQ(d.Ch2[7]->y(), d.Ch2[14]->y());
            // Takes back the boundary frame alone; the zone frame has to keep its scrolled view.
            d.Cmd1[0]->click();
            EXPECT_EQ(shown(d, d.Ch1), c.first);
            EXPECT_EQ(shown(d, d.Ch2), c.afterNext);
        }
    }
}

TEST(BoundZoneDialog, MarkingSparesUnitedLandUsesAndOkReturnsTheTickedPositions)
{
    BoundZoneChoiceGlobals g = offer({QStringLiteral("1"), QStringLiteral("Граница 2"), QStringLiteral("(ЕЗП) 3")},
                                     {QStringLiteral("Зона 4"), QStringLiteral("77.01.2.15")});
    VibNom d(g, 1);
    d.show();
    test::screenshot(d, "VibNom");
    EXPECT_EQ(ticks(d.Ch1), (QList<bool>{true, true, true})) << "every box starts ticked";
    EXPECT_FALSE(d.Label1->isVisibleTo(&d));
    // Marking does more than skip the "(ЕЗП)" box: that box started ticked and is cleared, while
    // the ordinary ones are ticked.
    d.Отметить[1]->click();
    EXPECT_EQ(ticks(d.Ch1), (QList<bool>{true, true, false}));
    EXPECT_EQ(ticks(d.Ch2), (QList<bool>{true, true})) << "each frame marks its own boxes";
    // Ticking the "(ЕЗП)" box here leaves the other boxes alone, unlike in the parcel dialog,
    // where such a box excludes the rest.
    d.Ch1[2]->click();
    d.Ch1[1]->click();
    EXPECT_EQ(ticks(d.Ch1), (QList<bool>{true, false, true})) << "boxes are independent";
    d.Отметить1[0]->click();
    EXPECT_EQ(ticks(d.Ch2), (QList<bool>{false, false}));
    d.Ch2[1]->click();
    // The box started ticked because offer() makes the block boundary available by default, so one
    // click clears it and the returned flag is false.
    d.Check1->click();
    d.OKButton->click();
    EXPECT_TRUE(g.DialogAccepted);
    // The list now holds just the ticked items, but their indices still refer to the offer: the
    // second entry has index 2.
    EXPECT_EQ(positions(g.BoundaryChoiceList), (QList<int>{0, 2}));
    EXPECT_EQ(g.BoundaryChoiceList[1].caption, QStringLiteral("(ЕЗП) 3"));
    EXPECT_EQ(positions(g.ZoneChoiceList), (QList<int>{1}));
    EXPECT_FALSE(g.ImportBlockBoundFlag);
}

TEST(BoundZoneDialog, RefusesWhenOneMoreTabExceeds255)
{
    const QString refusal = QStringLiteral(
        "Невозможно добавить разделы, т.к. это превысит максимально допустимое количество разделов: 255.");
    {
        // The limit counts one tab on top of those given to the constructor: 254 + 1 = 255 is
        // accepted, 255 + 1 = 256 is refused. No answer is queued here, as no message may appear.
        BoundZoneChoiceGlobals g = offer(named("Граница ", 3), {});
        VibNom d(g, 254);
        d.OKButton->click();
        EXPECT_TRUE(g.DialogAccepted);
        EXPECT_TRUE(test::prompts().texts().isEmpty());
    }
    BoundZoneChoiceGlobals g = offer(named("Граница ", 3), {});
    VibNom d(g, 255);
    // Clears the boundary boxes and, below, the block box, to show that the refusal does not
    // depend on what is chosen.
    d.Отметить[0]->click();
    d.Check1->click();
    test::prompts().answer(platform::Answer::Ok);
    d.OKButton->click();
    EXPECT_EQ(test::prompts().texts(), QStringList{refusal}) << "whatever is ticked";
    test::prompts().clear();
    EXPECT_FALSE(g.DialogAccepted);
    // The first OK ran with no boundary ticked. The dialog must still find box 1 in its original
    // offer and not in a list already cut down by that OK.
    d.Ch1[1]->click();
    test::prompts().answer(platform::Answer::Ok);
    d.OKButton->click();
    test::prompts().clear();
    EXPECT_EQ(positions(g.BoundaryChoiceList), QList<int>{1}) << "a second OK maps the boxes to the offer still";
    d.CancelButton->click();
    EXPECT_FALSE(g.DialogAccepted);
}

TEST(BoundZoneDialog, HelpOpensTheManualOfTheProjectsVersion)
{
    definitions::definitions().LoadDefinitionTables();
    // The choice of manual depends on the schema version held in the shared definitions, so the
    // tables are loaded and the version set before Help is clicked.
    definitions::definitions().applySchemaVersion(6);
    BoundZoneChoiceGlobals g = offer({}, {});
    VibNom d(g, 1);
    const QString manual = platform::ProgramFolder::filePath(QStringLiteral("Руководство пользователя 2017.doc"));
    platform::ProgramFolder::ensureExists();
    platform::Files().writeBytesAtomically(manual, "doc");
    // Must exist before the click, since it records the documents that the click opens.
    test::OpenedDocuments opened;
    d.Комманда2->click();
    QFile::remove(manual);
    EXPECT_EQ(opened, QStringList{manual});
    EXPECT_TRUE(test::prompts().texts().isEmpty());
    test::prompts().clear();
}

// frmUrDial and frmJoinDial as the user sees them: the boxes of the page shown where the
// model places them, the page buttons, "+" and "--" on every box, OK leaving the ticks in the
// model and Cancel not.

#include "printing/widgets/check_dialogs.h"

#include "support/screenshot.h"
#include "support/texts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace kvx;
using printing::widgets::frmJoinDial;
using printing::widgets::frmUrDial;

namespace {

// The tests open a dialog on a selection model, work its buttons and boxes directly without
// running the dialog, and then look at the model. Ticks go from the model into the check boxes
// when the dialog is built and come back only on OK. The dialog keeps referring to the model it
// was given, so the model is declared first and outlives it. copies() leaves every third box
// unticked, which gives the tests both states to change.
printing::PrintSelectionModel copies(int count)
{
    printing::PrintSelectionModel m;
    for (int i = 1; i <= count; ++i)
        m.boxes.append({S("Части (") + QString::number(i) + u')', 3, i, i % 3 != 0, {}});
    return m;
}

QList<int> visibleBoxes(const printing::widgets::CheckBoxDialog& d)
{
    // isVisibleTo() is used because the dialog need not be on the screen: it tells what would show
    // if the dialog did. The numbers start at 1, as the copies do.
    QList<int> shown;
    for (size_t i = 0; i < d.Ch1.size(); ++i)
        if (d.Ch1[i]->isVisibleTo(&d))
            shown << int(i) + 1;
    return shown;
}

TEST(FrmUrDial, FortyCopiesOnTwoPagesAndOkKeepsTheTicks)
{
    printing::PrintSelectionModel m = copies(40);
    frmUrDial d(m);
    EXPECT_EQ(d.windowTitle(), S("Печатная форма"));
    EXPECT_EQ(d.Frame1->title(), S("Выберите разделы для печати"));
    EXPECT_EQ(d.Отметить[1]->toolTip(), S("Отметить все"));
    EXPECT_EQ(d.Check1, nullptr);
    test::screenshot(d, "frmUrDial-40-page1");
    // An ASSERT, because first() on an empty list is not allowed.
    ASSERT_EQ(visibleBoxes(d).size(), 30);
    EXPECT_EQ(visibleBoxes(d).first(), 1);
    // The sixteenth box stands right of the first, in the frame.
    EXPECT_EQ(d.Ch1[15]->y(), d.Ch1[0]->y());
    EXPECT_GT(d.Ch1[15]->x(), d.Ch1[0]->geometry().right());
    EXPECT_LE(d.Ch1[29]->geometry().right(), d.Frame1->width());
    d.Cmd1[1]->click();
    d.Cmd1[1]->click();
    // The last page starts at 16 and not at 31, so boxes 16 to 30 are on both pages.
    EXPECT_EQ(visibleBoxes(d).first(), 16);
    EXPECT_EQ(visibleBoxes(d).last(), 40);
    test::screenshot(d, "frmUrDial-40-page2");
    EXPECT_EQ(d.Cmd1[1]->geometry().right(), d.Frame1->geometry().right());

    // Boxes 1 and 3 are off the page now shown, and each is turned from its starting state, so OK
    // has to collect hidden boxes as well.
    d.Ch1[0]->setChecked(false);
    d.Ch1[2]->setChecked(true);
    d.OKButton->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(m.boxes[0].ticked);
    EXPECT_TRUE(m.boxes[2].ticked);
}

TEST(FrmUrDial, MarkingReachesBoxesOffThePageAndCancelKeepsTheModel)
{
    printing::PrintSelectionModel m = copies(40);
    frmUrDial d(m);
    // Index 0 is "--", which clears, and index 1 is "+", which ticks.
    d.Отметить[0]->click();
    for (QCheckBox* b : d.Ch1)
        EXPECT_FALSE(b->isChecked());
    d.Отметить[1]->click();
    for (QCheckBox* b : d.Ch1)
        EXPECT_TRUE(b->isChecked());
    d.CancelButton->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // Box 3 began unticked and "+" has just ticked it in the dialog, so it would be true here if
    // Cancel wrote anything back.
    EXPECT_FALSE(m.boxes[2].ticked);
}

TEST(FrmUrDial, FiveSheetsWithTheEmptySheetsBox)
{
    printing::PrintSelectionModel m = printing::PrintSelectionModel::sheets(S("План"), 5, true);
    frmUrDial d(m);
    EXPECT_EQ(d.Frame1->title(), S("Выберите листы чертежа для печати:"));
    ASSERT_NE(d.Check1, nullptr);
    EXPECT_EQ(d.Check1->text(), S("Печатать пустые листы"));
    EXPECT_TRUE(d.Check1->isChecked());
    test::screenshot(d, "frmUrDial-sheets");
    // The buttons below the box, "--" left of "+".
    EXPECT_GT(d.OKButton->y(), d.Check1->geometry().bottom());
    EXPECT_LT(d.Отметить[0]->x(), d.Отметить[1]->x());
    EXPECT_LE(d.OKButton->geometry().bottom(), d.height());
    d.Ch1[2]->setChecked(false);
    d.Check1->setChecked(false);
    d.OKButton->click();
    const printing::SheetChoice c = m.acceptSheets();
    // The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(c.sheets, (QList<bool>{true, true, false, true, true}));
    EXPECT_FALSE(c.printEmpty);
}

TEST(FrmJoinDial, ListsTheDocumentsInTheWideFrame)
{
    printing::JoinModel m;
    // Sixteen is one more than a column of fifteen holds, so the last box must start the second
    // column.
    for (int i = 1; i <= 16; ++i)
        m.boxes.append({S("Дом на Тверской Характеристики ") + QString::number(i) + S(".odt"), 2, i, true, {}});
    frmJoinDial d(m);
    EXPECT_EQ(d.windowTitle(), S("Печатная форма"));
    EXPECT_EQ(d.Frame1->title(), S("Выберите разделы для соединения"));
    test::screenshot(d, "frmJoinDial");
    EXPECT_EQ(visibleBoxes(d).size(), 16);
    EXPECT_GT(d.Ch1[15]->x(), d.Ch1[0]->geometry().right());
    // A file name this long is shown whole.
    EXPECT_GE(d.Ch1[0]->width(), d.Ch1[0]->sizeHint().width());
    d.Ch1[1]->setChecked(false);
    d.OKButton->click();
    EXPECT_FALSE(m.boxes[1].ticked);
    EXPECT_TRUE(m.boxes[0].ticked);
}

} // namespace

// The run's own dialogs: the insertion options, the text file's columns, the drawing styles and
// the coordinate copy dialog, each driven as the user does.
#include "coordinate-import/widgets/frm_im_dial.h"
#include "coordinate-import/widgets/frm_im_koor.h"
#include "coordinate-import/widgets/frm_im_txt.h"
#include "coordinate-import/widgets/frm_xml_dial.h"

#include "drawing/point_tables.h"
#include "frame/names.h"
#include "platform/settings_store.h"
#include "support/screenshot.h"
#include "support/test_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace kvx;
using namespace kvx::coordinate_import;
using platform::Answer;

namespace {

// Reads the settings store directly, so a test can tell what a dialog really wrote from what its
// widgets show.
QString stored(const char* key)
{
    return platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("User"), QString::fromUtf8(key));
}

} // namespace

// Three dialogs run in turn on the same options object, so each block starts from what the
// previous one left. The second constructor argument is the next point number offered and the
// third marks a drawing section.
TEST(InsertionOptionsDialog, LoadsTheOptionsAndKeepsThemOnlyOnOk)
{
    drawing::InsertionOptions options;
    options.SwapXY = true;
    // A non-zero prefix mode is set on purpose: the dialog must ignore it and open at the first
    // choice.
    options.PrefixMode = 2;
    {
        frmImKoor d(options, 16, true);
        d.show();
        kvx::test::screenshot(d, "frmImKoor");
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Параметры вставки"));
        EXPECT_FALSE(d.Frame4->isVisible());
        EXPECT_TRUE(d.Option4[0]->isChecked()) << "the prefix always opens at \"не подставлять\"";
        EXPECT_TRUE(d.Option1[1]->isChecked());
        EXPECT_TRUE(d.Check1[3]->isChecked());
        EXPECT_EQ(d.Text1->text(), QStringLiteral("16"));
        EXPECT_FALSE(d.Check2->isChecked()) << "no \"vil\" stored";
        EXPECT_FALSE(d.Check1[2]->isEnabled()) << "a drawing section gets no empty rows";
        EXPECT_FALSE(d.Check1[2]->isChecked());
        d.Option1[2]->click();
        d.Option4[1]->click();
        d.Check2->click();
        d.Text1->setText(QStringLiteral("2,5"));
        d.OKButton->click();
        EXPECT_TRUE(d.DialogAccepted());
    }
    EXPECT_EQ(options.NumberingMode, 2);
    EXPECT_EQ(options.PrefixMode, 1);
    // The decimal comma is accepted, and the tie is rounded to even, so "2,5" gives 2 and not 3.
    EXPECT_EQ(options.NextPointNumber, 2) << "2.5 to the even neighbour";
    EXPECT_FALSE(options.EmptyRowAfterContour);
    EXPECT_TRUE(options.OneNumberForCoincident);
    EXPECT_EQ(stored("vil"), QStringLiteral("1"));

    // Cancel changes nothing but the prefix; a number that is none starts at 1.
    {
        // The offered number 0 is not usable and is shown as 1. The "vil" tick comes from the
        // settings store, not from the options, which is why it survives into this new dialog.
        frmImKoor d(options, 0, false);
        EXPECT_TRUE(d.Check2->isChecked()) << "\"vil\" read back";
        EXPECT_TRUE(d.Check1[2]->isEnabled());
        EXPECT_EQ(d.Text1->text(), QStringLiteral("1"));
        d.Option1[0]->click();
        d.Check1[0]->click();
        d.CancelButton->click();
        EXPECT_FALSE(d.DialogAccepted());
    }
    EXPECT_EQ(options.NumberingMode, 2);
    EXPECT_TRUE(options.StartNorthWest);
    // The first block left 1 here; opening the dialog resets the prefix, and Cancel does not bring
    // it back.
    EXPECT_EQ(options.PrefixMode, 0);
    {
        frmImKoor d(options, 5, false);
        d.Text1->setText(QStringLiteral("abc"));
        d.OKButton->click();
    }
    // The text typed decides, not the number offered: "abc" is no number, so the result is 1
    // rather than 5.
    EXPECT_EQ(options.NextPointNumber, 1);
}

TEST(TextImportDialog, EachBoxDoesWhatItsCaptionSaysAndOkSavesTheMode)
{
    {
        // The argument is the mode whose stored choices the dialog loads and, on OK, saves.
        frmImTxt d(0);
        d.show();
        kvx::test::screenshot(d, "frmImTxt");
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Параметры импорта"));
        EXPECT_TRUE(d.Option1[0]->isChecked());
        EXPECT_EQ(d.Text1->text(), QStringLiteral(";"));
        EXPECT_FALSE(d.Text1->isEnabled());
        EXPECT_EQ(d.Text2[1]->text(), QStringLiteral("2"));
        d.Check1[0]->setChecked(false); // "Много пробелов как один"
        // The first button of the pair steps the column up, from the default 3 to 4.
        d.UpDn1[2][0]->click();
        EXPECT_EQ(d.Text2[2]->text(), QStringLiteral("4"));
        d.Option1[1]->click();
        EXPECT_FALSE(d.Check1[1]->isEnabled()) << "the space options belong to the space";
        d.Option1[2]->click();
        EXPECT_TRUE(d.Text1->isEnabled());
        d.Text1->clear();
        d.Check2->click();
        EXPECT_FALSE(d.Text2[0]->isEnabled());
        // Set by code, as the box is disabled at this point. On OK a negative column becomes 0 and
        // the blank in " 3" is ignored, which with the stepped third column gives 0, 3, 4.
        d.Text2[0]->setText(QStringLiteral("-3"));
        d.Text2[1]->setText(QStringLiteral(" 3"));
        d.OKButton->click();
        ASSERT_TRUE(d.DialogAccepted());
        const TextImportSettings& r = d.results();
        EXPECT_EQ(r.TextSeparator, u' ') << "an empty character is a space";
        EXPECT_FALSE(r.TextCollapseSpaces);
        // The space options were disabled by the choice of another separator, but their ticks are
        // still taken over: trimming stays on and collapsing stays off.
        EXPECT_TRUE(r.TextTrimLeading);
        EXPECT_FALSE(r.TextNamesColumnOn);
        EXPECT_EQ(std::vector<int>(r.TextColumn, r.TextColumn + 3), (std::vector<int>{0, 3, 4}));
    }
    // This key holds the collapsing choice for mode 0, the one box of the two that was cleared.
    EXPECT_EQ(stored("bImTp20"), QStringLiteral("0"));
    frmImTxt again(0);
    // The separator was entered through the third option with an empty box and stored as a space,
    // so the dialog reopens on the space option. Only the character is remembered, not the way it
    // was chosen.
    EXPECT_TRUE(again.Option1[0]->isChecked());
    EXPECT_FALSE(again.Check1[0]->isChecked());
    EXPECT_EQ(again.Text2[0]->text(), QStringLiteral("0"));
    again.CancelButton->click();
    EXPECT_FALSE(again.DialogAccepted());
}

TEST(ImportStylesDialog, PicksColoursAndWidthsAndKeepsTheStyleOnCancel)
{
    drawing::ImportedGeometryStyle style;
    // The line width text is shared state reached through a reference, so the test sets a known
    // value before the dialog opens.
    sharedLineWidthText() = QStringLiteral("0,5");
    {
        frmXMLDial d(style);
        d.show();
        kvx::test::screenshot(d, "frmXMLDial");
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Импорт сведений"));
        // The boxes hold, in order, the point symbol, point colour, line style and line colour.
        // Setting an index from code does not run the choice, so each step below also calls Click
        // with the box's number.
        const auto& b = d.ICm1->boxes;
        EXPECT_EQ(b[0]->currentText(), QStringLiteral("окружн."));
        EXPECT_EQ(b[2]->currentText(), QStringLiteral("сплошная"));
        // "палитра...": pure red is 255; a cancelled colour dialog brings the box back.
        test::prompts().answerColour(QColor(255, 0, 0)).answerColour(std::nullopt);
        // The last item opens the palette. The answers queued above are used in order: red goes to
        // this box and the cancellation to box 3. Red comes out as 255 because it occupies the
        // lowest byte of the colour number; with red in the highest byte it would be 16711680.
        b[1]->setCurrentIndex(b[1]->count() - 1);
        d.ICm1->Click(1);
        EXPECT_EQ(b[1]->currentText(), QStringLiteral("255"));
        // A plain colour is picked first so that there is a known choice to return to when the
        // palette is cancelled.
        b[3]->setCurrentIndex(2);
        d.ICm1->Click(3);
        b[3]->setCurrentIndex(b[3]->count() - 1);
        d.ICm1->Click(3);
        EXPECT_EQ(b[3]->currentText(), QStringLiteral("голубой"));
        // "другая...": the width typed; a cancelled prompt keeps the shared width.
        test::prompts().answerInput(QStringLiteral("0,35"));
        b[2]->setCurrentIndex(b[2]->count() - 1);
        d.ICm1->Click(2);
        EXPECT_EQ(b[2]->currentText(), QStringLiteral("0,35"));
        EXPECT_EQ(test::prompts().shown().back().text, QStringLiteral("Введите толщину линии в миллиметрах:"));
        d.OKButton->click();
    }
    EXPECT_TRUE(style.StyleConfirmedFlag);
    EXPECT_EQ(style.pointColour, QStringLiteral("255"));
    EXPECT_EQ(style.lineStyle, QStringLiteral("0,35"));
    EXPECT_EQ(style.lineColour, QStringLiteral("голубой"));
    // The typed width reaches both the style and the shared text, replacing the "0,5" set at the
    // start.
    EXPECT_EQ(sharedLineWidthText(), QStringLiteral("0,35"));
    {
        frmXMLDial d(style);
        // The stored colour is "255", a number that is not among the list's names, so the box
        // falls back to a named item.
        EXPECT_EQ(d.ICm1->boxes[1]->currentText(), QStringLiteral("черный")) << "a colour value preselects item 1";
        test::prompts().answerInput(std::nullopt);
        d.ICm1->boxes[2]->setCurrentIndex(d.ICm1->boxes[2]->count() - 1);
        d.ICm1->Click(2);
        EXPECT_EQ(sharedLineWidthText(), QStringLiteral("0,35"));
        d.ICm1->boxes[0]->setCurrentIndex(5);
        d.CancelButton->click();
    }
    // The flag was true after the first dialog. Cancel clears it, so a caller can tell that this
    // run was not confirmed, while the style's texts stay as they were.
    EXPECT_FALSE(style.StyleConfirmedFlag);
    EXPECT_EQ(style.pointSymbol, QStringLiteral("окружн."));
}

// The dialog's memory outlives a single test, so it is reset after each one; otherwise a
// remembered choice would be preselected in the next.
class CopyDialog : public test::PointTables {
protected:
    void TearDown() override { copyDialogMemory() = CopyDialogMemory{}; }
};

TEST_F(CopyDialog, OffersTheFilledTablesAndRemembersTheChoice)
{
    // Two numbered copies of one table have points, and the third table has a single row of empty
    // cells. Only the filled ones are offered, followed by the entry for all sections.
    fill("ЧУТочки", {{"1", "н1", "1", "1"}});
    fill("ЧУТочки", {{"1", "н2", "2", "2"}}, 2);
    fill("МСвКоор", {{"", "", ""}});
    drawing::ImportedGeometryStyle style;
    {
        frmImDial d(*doc, true, copyDialogMemory(), style);
        d.show();
        kvx::test::screenshot(d, "frmImDial_drawing");
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Копирование координат"));
        QStringList items;
        for (int i = 0; i < d.Cm1->count(); ++i)
            items << d.Cm1->itemText(i);
        EXPECT_EQ(items, (QStringList{"План этажа", "План этажа (2)", "Все разделы"}));
        EXPECT_TRUE(d.StyleFrame[1]->isVisible());
        // Keeping the source's types resets and locks the frame; "Все разделы" unlocks it.
        d.Ch1[1]->click();
        // These are the preset symbol and colour the locked frame falls back to.
        EXPECT_EQ(d.ICm1[1]->boxes[0]->currentText(), QStringLiteral("окружн. зал."));
        EXPECT_EQ(d.ICm1[1]->boxes[3]->currentText(), QStringLiteral("красный"));
        EXPECT_FALSE(d.ICm1[1]->boxes[0]->isEnabled());
        d.Cm1->setCurrentIndex(2);
        EXPECT_EQ(d.AllEx->checkState(), Qt::PartiallyChecked);
        EXPECT_TRUE(d.ICm1[1]->boxes[0]->isEnabled());
        d.Cm1->setCurrentIndex(1);
        // The first frame is the one that feeds the shared style: item 9 of its symbol list
        // arrives there as "точка".
        d.ICm1[0]->boxes[0]->setCurrentIndex(9);
        d.OKButton->click();
    }
    // A reference into the dialog memory, not a copy, so the checks after the second dialog see
    // its new choice through the same name.
    const drawing::CoordinateCopyChoice& c = copyDialogMemory().choice;
    EXPECT_EQ(c.CopySource, QStringLiteral("ЧУТочки"));
    EXPECT_EQ(c.CopySourceNumber, 2);
    EXPECT_EQ(style.pointSymbol, QStringLiteral("точка"));
    EXPECT_TRUE(copyDialogMemory().NewPointsKeepSourceStyles);
    EXPECT_TRUE(copyDialogMemory().CopyAllCopiesRemembered);
    {
        frmImDial d(*doc, true, copyDialogMemory(), style);
        EXPECT_EQ(d.Cm1->currentIndex(), 1) << "the last choice preselected";
        d.Cm1->setCurrentIndex(2);
        d.OKButton->click();
    }
    // "-4" is the source written for all sections. The copy number has no meaning for it and keeps
    // the 2 from the earlier choice.
    EXPECT_EQ(c.CopySource, QStringLiteral("-4"));
    EXPECT_EQ(c.CopySourceNumber, 2);

    // A target that does not draw: the short form, and OK leaves the shared style alone.
    const drawing::ImportedGeometryStyle before = style;
    frmImDial d(*doc, false, copyDialogMemory(), style);
    d.show();
    kvx::test::screenshot(d, "frmImDial_short");
    EXPECT_EQ(d.Cm1->currentText(), QStringLiteral("Все разделы"));
    EXPECT_FALSE(d.StyleFrame[0]->isVisible());
    // With the style frames hidden the window must shrink as well, not leave their space empty.
    EXPECT_LT(d.height(), d.Frame1->height() * 3);
    d.OKButton->click();
    EXPECT_EQ(QStringList({style.pointSymbol, style.pointColour, style.lineStyle, style.lineColour}),
              QStringList({before.pointSymbol, before.pointColour, before.lineStyle, before.lineColour}));
}

TEST_F(CopyDialog, NothingToOfferSaysSoAndChoosesNothing)
{
    grid("ЧУТочки");
    drawing::ImportedGeometryStyle style;
    // The answer is queued before the call because the message is shown and answered inside it.
    // With no filled table there is no dialog to accept, and the function returns false after
    // telling the user.
    test::prompts().answer(Answer::Ok);
    EXPECT_FALSE(ChooseCoordinateCopy(*doc, true, style));
    EXPECT_EQ(test::prompts().texts(),
              QStringList("В текстовых и графических разделах не найдены координаты для переноса!"));
    EXPECT_EQ(test::prompts().shown().back().icon, platform::MessageIcon::Information);
}

// frmFont: the entry it starts on, its preview, and what OK, a double click and Cancel give.

#include "printing/widgets/frm_font.h"

#include "printing/label_styles.h"

#include "support/screenshot.h"
#include "support/texts.h"

#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace kvx;
using printing::widgets::ChosenFontName;
using printing::widgets::frmFont;
using printing::widgets::initialFontIndex;

namespace {

// The tests cover the row the font list starts on and the name left behind when the dialog closes.
// ChosenFontName() is state shared by all dialogs: it is read as the starting name and written
// with the result, so each test that opens a dialog sets it first.
TEST(FrmFont, TheEntryItStartsOn)
{
    const QStringList fonts{S("Arial"), S("Times New Roman"), S("DejaVu Sans")};
    struct Case {
        QStringList families;
        const char* chosen;
        int index;
    };
    // An empty name prefers "Times New Roman", a given name is matched in any letter case, and
    // otherwise the first row is taken. Only an empty list gives -1.
    const Case cases[] = {
        {fonts, "", 1}, {fonts, "dejavu sans", 2}, {fonts, "Нет такого", 0}, {{S("Arial")}, "", 0}, {{}, "Arial", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(initialFontIndex(c.families, S(c.chosen)), c.index) << c.chosen;
}

TEST(FrmFont, OkGivesTheSelectedFamilyAndShowsItsSample)
{
    ChosenFontName() = S("DEJAVU SANS");
    frmFont d({S("Arial"), S("DejaVu Sans")});
    EXPECT_EQ(d.windowTitle(), S("Выбор шрифта"));
    EXPECT_EQ(d.List1->currentRow(), 1);
    EXPECT_EQ(d.Label1->text(), S("DejaVu Sans\nОбразец шрифта"));
    EXPECT_EQ(d.Label1->font().family(), S("DejaVu Sans"));
    d.OKButton->click();
    EXPECT_TRUE(d.DialogAccepted);
    // The name ends up in the list's spelling, not in the capitals it was given in.
    EXPECT_EQ(ChosenFontName(), S("DejaVu Sans"));
}

TEST(FrmFont, DoubleClickIsOkAndCancelKeepsTheName)
{
    ChosenFontName() = QString();
    {
        frmFont d({S("Arial"), S("Times New Roman")});
        // The starting entry is already stored when the dialog is built, before any button is
        // pressed.
        EXPECT_EQ(ChosenFontName(), S("Times New Roman"));
        d.List1->setCurrentRow(0);
        // The signal is emitted by hand in place of a mouse event, after the row has been made
        // current.
        emit d.List1->itemDoubleClicked(d.List1->item(0));
        EXPECT_TRUE(d.DialogAccepted);
        EXPECT_EQ(ChosenFontName(), S("Arial"));
    }
    {
        // Starts from the "Arial" left by the block above, so Cancel has to undo the move to the
        // other row.
        frmFont d({S("Arial"), S("Times New Roman")});
        d.List1->setCurrentRow(1);
        d.CancelButton->click();
        EXPECT_FALSE(d.DialogAccepted);
        EXPECT_EQ(ChosenFontName(), S("Arial"));
    }
}

TEST(FrmFont, NoFontGivesNone)
{
    ChosenFontName() = S("Arial");
    frmFont d({});
    EXPECT_TRUE(d.Label1->text().isEmpty());
    // With nothing to select, OK does not count as accepted, and the earlier "Arial" is cleared.
    d.OKButton->click();
    EXPECT_FALSE(d.DialogAccepted);
    EXPECT_TRUE(ChosenFontName().isEmpty());
}

TEST(FrmFont, TheInstalledFamilies)
{
    ChosenFontName() = QString();
    frmFont d(QFontDatabase::families());
    test::screenshot(d, "frmFont");
    // Compared with the untagged list of the same families, so the test holds on a machine with
    // other fonts.
    EXPECT_EQ(d.List1->count(), printing::untaggedFontFamilies(QFontDatabase::families()).size());
    for (int i = 0; i < d.List1->count(); ++i)
        EXPECT_FALSE(d.List1->item(i)->text().endsWith(u']')) << d.List1->item(i)->text().toStdString();
}

TEST(FrmFont, AFamilyOfSeveralFoundriesIsListedOnceWithoutItsTag)
{
    ChosenFontName() = S("C059 [URW]");
    // Two foundries of C059 become one row, and the tagged starting name still finds it.
    frmFont d({S("Arial"), S("C059 [UKWN]"), S("C059 [URW]")});
    test::screenshot(d, "frmFont-tagged");
    ASSERT_EQ(d.List1->count(), 2);
    EXPECT_EQ(d.List1->item(1)->text(), S("C059"));
    EXPECT_EQ(d.List1->currentRow(), 1);
    d.OKButton->click();
    EXPECT_EQ(ChosenFontName(), S("C059"));
}

} // namespace

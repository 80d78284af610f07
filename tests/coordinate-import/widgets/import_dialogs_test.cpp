/*
 * Drives the table import dialog and the MIF column dialog through their own widgets, with real
 * key events where the input filter matters. Each dialog is built on a settings or results object
 * that the test owns; the widgets are changed first, and that object takes the values when OK is
 * accepted. The tests therefore check the object after a refusal, a cancel and an acceptance. The
 * table dialog has three variants chosen by two constructor flags, and they differ in title,
 * visible frames and kind of column input.
 */
#include "coordinate-import/widgets/frm_ex.h"
#include "coordinate-import/widgets/frm_mif.h"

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

#include <gtest/gtest.h>

using namespace kvx::coordinate_import;

namespace {

// Collects the status hints a dialog gives. The callback captures this, so the object must stay in
// place and outlive the dialog; declaring it before the dialog ensures that.
struct Hints {
    QStringList shown;
    StatusHint hint()
    {
        return [this](const QString& t) { shown << t; };
    }
};

} // namespace

TEST(TableDialog, WordVariantFiltersKeysAndKeepsValuesOnlyOnOk)
{
    TableImportSettings settings;
    Hints hints;
    // The second argument selects the parcel variant and the third the Word variant; both false
    // gives Excel. The dialog has to be shown before the isVisible checks, since a child of a
    // hidden window does not count as visible.
    frmEx dialog(settings, false, true, hints.hint());
    dialog.show();
    kvx::test::screenshot(dialog, "frmEx_word");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Импорт из Microsoft Word"));
    EXPECT_EQ(dialog.O1[0]->text(), QStringLiteral("до конца таблицы"));
    EXPECT_TRUE(dialog.T2[0]->isVisible());
    EXPECT_FALSE(dialog.C1[0]->isVisible());
    EXPECT_FALSE(dialog.Frame4->isVisible());
    EXPECT_EQ(dialog.T2[2]->text(), QStringLiteral("1"));
    EXPECT_FALSE(dialog.Text1[1]->isEnabled()) << "reading to the table's end";

    dialog.T2[0]->clear();
    // Typed as key events so that the filter sees each character: "1" and "5" pass, "x" and ","
    // are dropped with one hint each, leaving "15" and two hints.
    QTest::keyClicks(dialog.T2[0], QStringLiteral("1x,5"));
    EXPECT_EQ(dialog.T2[0]->text(), QStringLiteral("15"));
    EXPECT_EQ(hints.shown, QStringList({QStringLiteral("Нужно ввести число"), QStringLiteral("Нужно ввести число")}));

    // A refused input keeps the dialog open and stores nothing.
    dialog.O1[1]->click();
    EXPECT_TRUE(dialog.Text1[1]->isEnabled());
    dialog.Text1[0]->setText(QStringLiteral("200"));
    kvx::test::prompts().answer(kvx::platform::Answer::Ok);
    dialog.OKButton->click();
    EXPECT_EQ(kvx::test::prompts().texts(),
              QStringList(QStringLiteral("Номер конечной строки меньше, чем номер начальной строки.")));
    EXPECT_EQ(kvx::test::prompts().shown().back().icon, kvx::platform::MessageIcon::Warning);
    EXPECT_TRUE(dialog.isVisible());
    // The box already holds 15, but the settings still have their starting value 2 after the
    // refusal.
    EXPECT_EQ(settings.ColumnNumber[0], 2);

    // Rows 200 to 300 are now in order, so the same dialog can be accepted without reopening, and
    // the column typed earlier is stored with them.
    dialog.Text1[1]->setText(QStringLiteral("300"));
    dialog.OKButton->click();
    EXPECT_TRUE(dialog.DialogAccepted());
    EXPECT_EQ(settings.ColumnNumber[0], 15);
    EXPECT_EQ(settings.StartRow, 200);
    EXPECT_EQ(settings.EndRow, 300);
    EXPECT_FALSE(settings.ToTableEnd);
}

TEST(TableDialog, ExcelVariantTakesLettersInCapitals)
{
    TableImportSettings settings;
    Hints hints;
    frmEx dialog(settings, false, false, hints.hint());
    dialog.show();
    kvx::test::screenshot(dialog, "frmEx_excel");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Импорт из Microsoft Excel"));
    EXPECT_EQ(dialog.O1[0]->text(), QStringLiteral("до пустой строки"));
    EXPECT_TRUE(dialog.C1[0]->isVisible());
    EXPECT_FALSE(dialog.T2[0]->isVisible());
    EXPECT_EQ(dialog.C1[1]->currentText(), QStringLiteral("C"));

    dialog.C1[0]->setEditText(QString());
    // The "1" is refused with a hint, and the letters around it are turned into capitals and
    // joined: "a1z" becomes "AZ". The keys go to the combo box's inner line edit, where typing
    // takes place.
    QTest::keyClicks(dialog.C1[0]->lineEdit(), QStringLiteral("a1z"));
    EXPECT_EQ(dialog.C1[0]->currentText(), QStringLiteral("AZ"));
    EXPECT_EQ(hints.shown, QStringList(QStringLiteral("Нужно ввести английскую букву")));
    dialog.OKButton->click();
    EXPECT_TRUE(dialog.DialogAccepted());
    EXPECT_EQ(settings.ColumnLetter[0], QStringLiteral("AZ"));
    EXPECT_TRUE(settings.ToTableEnd);
}

TEST(TableDialog, EscapeAndCancelLeaveTheSettings)
{
    // Both ways out must discard the edits: column "Q" and row 9 are entered, yet the settings
    // stay at "B" and 4.
    for (bool escape : {true, false}) {
        TableImportSettings settings;
        frmEx dialog(settings, false, false);
        dialog.show();
        dialog.C1[0]->setEditText(QStringLiteral("Q"));
        dialog.Text1[0]->setText(QStringLiteral("9"));
        if (escape)
            QTest::keyClick(dialog.Text1[0], Qt::Key_Escape);
        else
            dialog.CancelButton->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.DialogAccepted());
        EXPECT_EQ(settings.ColumnLetter[0], QStringLiteral("B"));
        EXPECT_EQ(settings.StartRow, 4);
    }
}

TEST(TableDialog, ParcelVariant)
{
    TableImportSettings settings;
    frmEx dialog(settings, true, true);
    // The caller fills the parcel list and attaches the parcel number as item data. The choice is
    // read from that data, not from the position: index 1 gives 7.
    dialog.Cm1->addItem(QStringLiteral("Участок 5"), 5);
    dialog.Cm1->addItem(QStringLiteral("Участок 7"), 7);
    dialog.Cm1->setCurrentIndex(0);
    dialog.show();
    kvx::test::screenshot(dialog, "frmEx_parcel");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Импорт из \"Сорвин\""));
    EXPECT_TRUE(dialog.Frame4->isVisible());
    EXPECT_FALSE(dialog.Frame1->isVisible());
    EXPECT_FALSE(dialog.Frame2->isVisible());
    dialog.Cm1->setCurrentIndex(1);
    dialog.OKButton->click();
    EXPECT_TRUE(dialog.DialogAccepted());
    EXPECT_EQ(dialog.ChosenParcel(), 7);
}

TEST(MifDialog, ListsChecksAndResults)
{
    // A marker value that matches no column, so a cancelled dialog that wrote its results would be
    // noticed.
    MifDialogResults results;
    results.MifPointNameColumn = QStringLiteral("kept");
    {
        frmMIF dialog(results);
        // The second argument tells whether the table has a note column. The lists get "(нет)" in
        // front of the given names, hence four items for three columns, and index 1 is the first
        // real column.
        dialog.fill({QStringLiteral("Номер"), QStringLiteral("Контур"), QStringLiteral("3")}, false);
        dialog.koordIm = -1;
        dialog.show();
        kvx::test::screenshot(dialog, "frmMIF");
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Параметры импорта из MapInfo"));
        EXPECT_EQ(dialog.Combo1->count(), 4);
        EXPECT_EQ(dialog.Combo1->itemText(0), QStringLiteral("(нет)"));
        EXPECT_EQ(dialog.Combo1->currentIndex(), 1);
        EXPECT_FALSE(dialog.Combo3->isEnabled()) << "the table has no note column";
        dialog.Combo2->setCurrentIndex(2);
        dialog.CancelButton->click();
        EXPECT_FALSE(dialog.DialogAccepted());
        EXPECT_EQ(results.MifPointNameColumn, QStringLiteral("kept"));
    }
    {
        frmMIF dialog(results);
        dialog.fill({QStringLiteral("Номер"), QStringLiteral("Контур")}, true);
        // With koordIm at -1 the results take list positions as text, for example "2" for
        // "Контур", instead of the column names. Position 0 stands for "(нет)", so real columns
        // count from 1.
        dialog.koordIm = -1;
        dialog.show();
        dialog.Combo2->setCurrentIndex(2);
        dialog.Combo3->setCurrentIndex(1);
        dialog.Check1->click();
        // Automatic numbering locks the contour list but does not clear it: the position 2 picked
        // before is still stored on OK.
        EXPECT_FALSE(dialog.Combo2->isEnabled());
        dialog.OKButton->click();
        EXPECT_TRUE(dialog.DialogAccepted());
    }
    EXPECT_EQ(results.MifPointNameColumn, QStringLiteral("1"));
    EXPECT_EQ(results.MifContourNameColumn, QStringLiteral("2"));
    EXPECT_EQ(results.MifNoteColumn, QStringLiteral("1"));
    EXPECT_TRUE(results.MifAutoNumberContours);
    const MifChoices choices = mifChoices(results);
    EXPECT_EQ(choices.PointNameColumn, 1);
    EXPECT_EQ(choices.NoteColumn, 1);

    // The next import opens with the numbering ticked; without koordIm the texts are kept.
    frmMIF next(results);
    next.fill({QStringLiteral("Номер")}, true);
    EXPECT_TRUE(next.Check1->isChecked());
    EXPECT_FALSE(next.Combo2->isEnabled());
    next.OKButton->click();
    EXPECT_EQ(results.MifPointNameColumn, QStringLiteral("Номер"));
    EXPECT_EQ(results.MifContourNameColumn, QStringLiteral("(нет)"));
    // The result now holds the name "Номер" rather than a position, and a text that is no number
    // gives column 0.
    EXPECT_EQ(mifChoices(results).PointNameColumn, 0);
}

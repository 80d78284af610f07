// The address dialog as its openers show it: free text without a classifier, the refusals
// and the ways out, mode 0 from the main window and from an address cell, the classifier's
// lists with their type-ahead, and how the classifier is found and opened.
#include "dialog_fixture.h"

#include "address/classifier_location.h"
#include "platform/files.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>

using namespace kvx;
using namespace kvx::address;
using namespace kvx::address::test;

namespace {

// Adds nothing to the fixture; the separate class gives these tests a suite of their own, and each
// test starts from a freshly opened version 6 project.
class AddressDialogScenario : public DialogFixture {};

// The title tells whether a classifier was found, not whether it opened: a damaged store still
// gives the plain «Адрес».
const QString NotFound = S("Адрес (классификатор не найден)");

// The address of the dialog's example, typed level by level.
void typeSakhalin(frmAdres& d)
{
    // The indexes are those of the dialog's combo boxes: 0 region, 2 city, 6 street, 7 house, 10
    // apartment. The levels skipped here stay empty and must leave no trace in the results. The
    // order runs from the region down, as each level is left before the next is entered.
    DialogFixture::typeLevel(d, 0, S("Сахалинская обл"));
    DialogFixture::typeLevel(d, 2, S("Южно-Сахалинск г"));
    DialogFixture::typeLevel(d, 6, S("Ленина ул"));
    DialogFixture::typeLevel(d, 7, S("5 д"));
    DialogFixture::typeLevel(d, 10, S("12 кв"));
}

// What mode 1 stores for that address. The region gets its number 65 although no classifier is
// open, each type word is split from its name, and the KLADR element stays empty because no code
// was typed. The country is there because the check box is ticked.
const char* const SakhalinFragment =
    "<Address><KLADR/><RussianFederation>Российская Федерация</RussianFederation><Region>65!Сахалинская обл</Region>"
    "<City Name=\"Южно-Сахалинск\" Type=\"г\"/><Street Name=\"Ленина\" Type=\"ул\"/><Level1 Type=\"д\" Value=\"5\"/>"
    "<Apartment Type=\"кв\" Value=\"12\"/></Address>";

// Builds the text that mode 0 stores: 17 fields, numbered 0 to 16, joined by 16 apostrophes.
// Fields not named stay empty, so {{3, "Тульская обл"}} gives three apostrophes, the name and
// thirteen more. An index above 16 would fall outside the list.
QString fieldList(std::initializer_list<std::pair<int, const char*>> fields)
{
    QStringList f(17);
    for (const auto& [i, v] : fields)
        f[i] = S(v);
    return f.join(u'\'');
}

} // namespace

TEST_F(AddressDialogScenario, FreeTextInModeOneOnVersionSix)
{
    // These locals carry what the dialog showed out of the steps, because the checks below run
    // after it has closed.
    QString title;
    QStringList captions;
    bool rowShown = false;
    bool ticked = false;
    // Queued before the button is run, since RunFieldButton does not return until the dialog is
    // closed.
    whenShown([&](frmAdres& d) {
        title = d.windowTitle();
        captions = {d.Label1[9]->text(), d.Label1[3]->text(), d.Label1[17]->text()};
        rowShown = d.chkRF->isVisibleTo(&d) && d.Label1[17]->isVisibleTo(&d);
        ticked = d.chkRF->isChecked();
        // Without a classifier there are no regions to offer, but the type combo still has its own
        // templates.
        EXPECT_EQ(d.Com[0]->count(), 0);
        EXPECT_EQ(d.Com[9]->count(), 4);
        typeSakhalin(d);
        // The question comes up inside the click, so its answer has to be waiting beforehand.
        answers({true});
        QTest::mouseClick(d.Command1, Qt::LeftButton);
    });
    actions->RunFieldButton(code("ЗДАдресXML"));
    EXPECT_EQ(title, NotFound);
    EXPECT_EQ(captions, QStringList({S("! Регион:"), S("! Код КЛАДР:"), S("ОКТМО:")}));
    EXPECT_TRUE(rowShown);
    EXPECT_TRUE(ticked);
    // A caption that begins with «!» belongs to a required box. The region is filled and the code
    // is not, which leaves this one question.
    EXPECT_EQ(questions(), QStringList{S("Не заполнено обязательное поле \"! КЛАДР:\". Всё равно сохранить?")});
    EXPECT_EQ(text("ЗДАдресXML"), S(SakhalinFragment));
    EXPECT_EQ(text("ЗДАдрес"), S("Российская Федерация, Сахалинская обл, Южно-Сахалинск г, Ленина ул, 5 д, 12 кв"));
}

// A house and an apartment typed without their type words take the default ones in the
// fragment, after the questions; the text beside it shows them as the fragment holds them.
TEST_F(AddressDialogScenario, TheTextShowsTheTypeWordsTheFragmentTook)
{
    whenShown([&](frmAdres& d) {
        typeLevel(d, 0, S("Сахалинская обл"));
        typeLevel(d, 2, S("Южно-Сахалинск г"));
        typeLevel(d, 6, S("Ленина ул"));
        typeLevel(d, 7, S("10"));
        typeLevel(d, 10, S("15"));
        answers({true, true, true});
        QTest::mouseClick(d.Command1, Qt::LeftButton);
    });
    actions->RunFieldButton(code("ЗДАдресXML"));
    // The same address with «5 д» and «12 кв» raises one question, for the empty code; each number
    // without its type word adds another.
    EXPECT_EQ(questions().size(), 3) << questions().join(u'\n').toStdString();
    EXPECT_TRUE(text("ЗДАдресXML").contains(S("<Level1 Type=\"д\" Value=\"10\"/>")))
        << text("ЗДАдресXML").toStdString();
    EXPECT_TRUE(text("ЗДАдресXML").contains(S("<Apartment Type=\"кв\" Value=\"15\"/>")));
    EXPECT_EQ(text("ЗДАдрес"), S("Российская Федерация, Сахалинская обл, Южно-Сахалинск г, Ленина ул, 10 д, 15 кв"));
}

TEST_F(AddressDialogScenario, NoKeepsTheBoxesCancelAndEscKeepTheField)
{
    const QString stored =
        S("<Address><KLADR>6500000100000</KLADR><Region>65!Сахалинская обл</Region>"
          "<City Name=\"Южно-Сахалинск\" Type=\"г\"/><Street Name=\"Ленина\" Type=\"ул\"/></Address>");
    set("ЗДАдресXML", stored);
    set("ЗДАдрес", S("прежний текст"));
    bool stayedOpen = false;
    QString street;
    whenShown([&](frmAdres& d) {
        EXPECT_EQ(d.Com[0]->currentText(), S("Сахалинская обл"));
        EXPECT_EQ(d.Com[6]->currentText(), S("Ленина ул"));
        EXPECT_FALSE(d.chkRF->isChecked()) << "the stored address has no RussianFederation";
        // Selecting the whole text first makes the typing replace «Ленина ул» instead of adding to
        // it.
        d.Com[6]->lineEdit()->selectAll();
        type(d.Com[6], S("Ленина"));
        // The stored address has a code, so the question here comes from the street that lost its
        // type word.
        answers({false});
        QTest::mouseClick(d.Command1, Qt::LeftButton);
        // Read between the two clicks, while the refusal is the last thing that happened; after
        // Cancel it could no longer be told apart.
        stayedOpen = d.isVisible() && !d.result();
        street = d.Com[6]->currentText();
        QTest::mouseClick(d.Command2, Qt::LeftButton);
    });
    actions->RunFieldButton(code("ЗДАдресXML"));
    EXPECT_EQ(questions().size(), 1);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(street, S("Ленина"));
    EXPECT_EQ(text("ЗДАдресXML"), stored);
    EXPECT_EQ(text("ЗДАдрес"), S("прежний текст"));

    // Opened again, the boxes show the stored address; Esc closes as Cancel does.
    QStringList shown;
    whenShown([&](frmAdres& d) {
        shown = {d.Com[0]->currentText(), d.Com[2]->currentText(), d.Com[6]->currentText(), d.Txt2->text()};
        d.Com[2]->setEditText(S("Оха г"));
        QTest::keyClick(d.Txt2, Qt::Key_Escape);
        // Checked inside the steps, because whenShown rejects a dialog that is still visible and
        // would hide an Esc that closed nothing.
        EXPECT_FALSE(d.isVisible());
    });
    actions->RunFieldButton(code("ЗДАдресXML"));
    EXPECT_EQ(shown, QStringList({S("Сахалинская обл"), S("Южно-Сахалинск г"), S("Ленина ул"), S("6500000100000")}));
    // The city was changed to «Оха г» before Esc, so an unchanged field proves that the edit was
    // dropped.
    EXPECT_EQ(text("ЗДАдресXML"), stored);
}

TEST_F(AddressDialogScenario, ModeZeroFromTheMainWindowWritesTheFieldList)
{
    // Version 2 declares the address field without the list «Location», and its button opens the
    // dialog in mode 0.
    open(2);
    whenShown([&](frmAdres& d) {
        EXPECT_FALSE(d.chkRF->isVisibleTo(&d));
        EXPECT_EQ(d.Com[9]->count(), 3) << "no \"_ литера\" in mode 0";
        typeSakhalin(d);
        QTest::mouseClick(d.Command1, Qt::LeftButton);
    });
    actions->RunFieldButton(code("ЗДАдресXML"));
    // The levels and the empty code are the same as in mode 1, yet here nothing is asked.
    EXPECT_TRUE(prompts().shown().empty());
    // Region in field 3, city in 5, street in 7, house in 8, apartment in 10; the six closing
    // apostrophes stand for the empty fields 11 to 16.
    EXPECT_EQ(text("ЗДАдресXML"), S("'''Сахалинская обл''Южно-Сахалинск г''Ленина ул'5 д''12 кв''''''"));
    // No country in front, as the check box for it is hidden in this mode.
    EXPECT_EQ(text("ЗДАдрес"), S("Сахалинская обл, Южно-Сахалинск г, Ленина ул, 5 д, 12 кв"));

    // The association's name (field 16) passes through the dialog unseen.
    const QString withAssociation = fieldList({{3, "Сахалинская обл"}, {16, "СНТ Ромашка"}});
    set("ЗДАдресXML", withAssociation);
    whenShown([&](frmAdres& d) {
        EXPECT_FALSE(d.Name_Cons->isVisibleTo(&d));
        QTest::mouseClick(d.Command1, Qt::LeftButton);
    });
    actions->RunFieldButton(code("ЗДАдресXML"));
    EXPECT_EQ(text("ЗДАдресXML"), withAssociation);
    // The name reaches the text as well, though its box is hidden.
    EXPECT_EQ(text("ЗДАдрес"), S("Сахалинская обл, СНТ Ромашка"));
}

// The fields a writer cannot fill keep the dialog open with the reason; an address cell keeps
// the field list, not the text.
TEST_F(AddressDialogScenario, WhatTheOpenersFieldsReceive)
{
    AddressDialogRequest r;
    r.fromMainWindow = true;
    // The returned text is the reason for the refusal. It must be shown as a warning and keep the
    // dialog from being accepted.
    r.writeFields = [](const QString&, const QString&) { return AddressNotWritten; };
    frmAdres refused(*doc, r);
    typeLevel(refused, 0, S("Сахалинская обл"));
    prompts().answer(platform::Answer::Ok);
    // The dialog was never shown, so there is no modal loop to wait for and the handler is called
    // directly.
    refused.Command1_Click();
    EXPECT_FALSE(refused.result());
    ASSERT_EQ(prompts().shown().size(), 1u);
    EXPECT_EQ(prompts().shown()[0].text, AddressNotWritten);
    EXPECT_EQ(prompts().shown()[0].icon, platform::MessageIcon::Warning);
    // Drops the warning just checked, because the cell part below expects no prompt.
    prompts().clear();

    document::FlexGrid& grid = *field("ЗДТаблица").grid();
    // Row 1 is the first data row and column 2 the address column; the current cell decides what
    // is edited and where the result goes.
    grid.setRow(1);
    grid.setCol(2);
    grid.setText(fieldList({{3, "Тульская обл"}}));
    // Cleared after the cell is filled, so that the flag checked at the end can come only from the
    // dialog's result.
    doc->setModified(false);
    editing->EditedGridCode = code("ЗДТаблица");
    // Stands for the cell editor having the focus: the fixture's activeControl service hands this
    // pointer to the editor.
    focus = editing->txtEdit();
    whenShown([&](frmAdres& d) {
        EXPECT_EQ(d.Com[0]->currentText(), S("Тульская обл"));
        d.Com[0]->setEditText(S("Сахалинская обл"));
        QTest::mouseClick(d.Command1, Qt::LeftButton);
    });
    bool copy = false;
    editing->Редактирование(copy, false, false);
    EXPECT_TRUE(prompts().shown().empty());
    EXPECT_EQ(grid.textMatrix(1, 2), fieldList({{3, "Сахалинская обл"}}));
    EXPECT_TRUE(doc->modified());
}

TEST_F(AddressDialogScenario, ListsAndTypeAheadOnTheFixtureStore)
{
    open(6, fixtureStore());
    // This dialog stays unshown and its handlers are called by hand, which lets each step of
    // loading and settling be checked separately.
    const auto d = dialog(1);
    ASSERT_TRUE(d->listsReady());
    EXPECT_EQ(d->windowTitle(), S("Адрес"));
    QComboBox* region = d->Com[0];
    EXPECT_EQ(items(region),
              QStringList({S("Москва г"), S("Московская обл"), S("Мурманская обл"), S("Сахалинская обл")}));

    // Case does not matter for the match: «м» finds the first item that begins with it, the text
    // takes the item's spelling, and the added part is selected so that the next key replaces it.
    type(region, S("м"));
    EXPECT_EQ(region->currentText(), S("Москва г"));
    EXPECT_EQ(selected(region), S("осква г"));
    // The four letters replace the selected rest and make «Моско», which «Москва г» no longer
    // fits.
    type(region, S("оско"));
    EXPECT_EQ(region->currentText(), S("Московская обл"));
    EXPECT_EQ(selected(region), S("вская обл"));
    // Removes the completion and one typed letter more. «Моск» is left, and the first item that
    // begins so is again «Москва г»; taking away the completion alone would bring the same item
    // straight back.
    QTest::keyClick(region, Qt::Key_Backspace);
    EXPECT_EQ(region->currentText(), S("Москва г"));
    EXPECT_EQ(selected(region), S("ва г"));
    // With the caret inside and nothing selected, the last character goes (and completes again).
    region->lineEdit()->setCursorPosition(2);
    // What remains is «Москва » with its space, so only «г» is added back. The caret after the
    // second letter has no say in which character goes.
    QTest::keyClick(region, Qt::Key_Backspace);
    EXPECT_EQ(region->currentText(), S("Москва г"));
    EXPECT_EQ(selected(region), S("г"));

    // A text that begins no item stays as typed and settles no region.
    region->lineEdit()->selectAll();
    type(region, S("Тульская обл"));
    EXPECT_EQ(region->currentText(), S("Тульская обл"));
    d->Com_Validate(0);
    // The region is a real one, but the small classifier has no row for it, so no code can be
    // settled.
    EXPECT_TRUE(d->codeParts().region.isZero());

    // A region loads its districts, and with no district its own cities.
    region->lineEdit()->selectAll();
    typeLevel(*d, 0, S("Сахалинская обл"));
    EXPECT_EQ(d->codeParts().region.text(), S("65"));
    d->Com_GotFocus(1);
    // Sorted without regard to case and with Ё read as Е: «долинский» follows «Анивский», and
    // «Ёлочный» precedes «Ельцовский» because о comes before ь. Plain code point order would put Ё
    // first and the small д last.
    EXPECT_EQ(items(d->Com[1]), QStringList({S("Анивский р-н"), S("долинский р-н"), S("Ёлочный р-н"),
                                             S("Ельцовский р-н"), S("Корсаковский р-н")}));
    // The key names the parent whose items are loaded: region 65 and zeros for what has not been
    // settled.
    EXPECT_EQ(d->listKey(1), S("650000000000000"));
    d->Com_GotFocus(2);
    EXPECT_EQ(items(d->Com[2]), QStringList({S("Оха г"), S("Южно-Сахалинск г")}));
    d->Com[2]->setCurrentIndex(1);
    // Choosing an item fills the index and code boxes at once; the city's part of the code is
    // settled only when the level is left, below.
    d->Com_Click(2, 1);
    EXPECT_EQ(d->Index1->text(), S("693000"));
    EXPECT_EQ(d->Txt2->text(), S("6500000100000"));
    EXPECT_EQ(d->Txt1->text(), S("64401000000"));
    d->Com_Validate(2);
    // The code 6500000100000 reads 65 region, 000 district, 001 city, 000 settlement and a closing
    // 00.
    EXPECT_EQ(d->codeParts().city.text(), S("001"));

    // The streets: no row of type "ДОМ", none out of date.
    d->Com_GotFocus(6);
    EXPECT_EQ(items(d->Com[6]), QStringList({S("Ленина ул"), S("Мира пр-кт"), S("Сахалинская ул")}));
    d->Com[6]->setCurrentIndex(0);
    d->Com_Click(6, 0);
    // The street adds its four digits 0001 after the settlement and before the closing 00.
    EXPECT_EQ(d->Txt2->text(), S("65000001000000100"));
    // An item chosen above the deepest filled level gives its own row's codes.
    d->Com[0]->setCurrentIndex(3);
    d->Com_Click(0, 3);
    // City and street are still filled in, yet the code falls back to that of the region just
    // chosen.
    EXPECT_EQ(d->Txt2->text(), S("6500000000000"));
    EXPECT_EQ(d->Index1->text(), S("693000"));
    // A template of a type combo changes no code.
    d->Com[7]->setCurrentIndex(0);
    d->Com_Click(7, 0);
    EXPECT_EQ(d->Txt2->text(), S("6500000000000"));

    // Clear empties the boxes, not the check box, the room number or the lists.
    d->txtNumberRoom->setText(S("3"));
    d->clear_Click();
    for (QComboBox* c : d->Com)
        EXPECT_TRUE(c->currentText().isEmpty());
    EXPECT_TRUE(d->Txt2->text().isEmpty() && d->Index1->text().isEmpty());
    EXPECT_EQ(d->txtNumberRoom->text(), S("3"));
    EXPECT_TRUE(d->chkRF->isChecked());
    // The three streets loaded earlier are still listed; clearing touches the text and not the
    // items.
    EXPECT_EQ(d->Com[6]->count(), 3);
}

// Leaving a level settles its part, entering the next loads its list, as the focus moves.
TEST_F(AddressDialogScenario, TheFocusSettlesAndLoadsTheLevels)
{
    open(6, fixtureStore());
    const auto d = dialog(1);
    d->show();
    d->activateWindow();
    // Focus events arrive only in an active window, and this test relies on them instead of
    // calling the handlers.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    d->Com[0]->setFocus();
    type(d->Com[0], S("сах"));
    // Return moves the focus on, which leaves the region and enters the district in one step.
    QTest::keyClick(d->Com[0], Qt::Key_Return);
    ASSERT_TRUE(d->Com[1]->hasFocus());
    EXPECT_EQ(d->codeParts().region.text(), S("65"));
    EXPECT_EQ(d->Com[1]->count(), 5);
    // Leaving the level looks up the typed text, so the code appears without any item having been
    // clicked.
    EXPECT_EQ(d->Txt2->text(), S("6500000000000"));
    type(d->Com[1], S("анив"));
    QTest::keyClick(d->Com[1], Qt::Key_Return);
    EXPECT_EQ(d->codeParts().district.text(), S("002"));
    // With a district settled, the region's own cities «Оха г» and «Южно-Сахалинск г» are no
    // longer offered.
    EXPECT_EQ(items(d->Com[2]), QStringList{S("Анива г")});
    EXPECT_EQ(d->Com[2]->lineEdit()->selectedText(), d->Com[2]->currentText());
    d->reject();
}

TEST_F(AddressDialogScenario, EnterWalksTheBoxesOfTheMode)
{
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        const auto d = dialog(mode);
        d->show();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
        d->Index1->setFocus();
        QTest::keyClick(d->Index1, Qt::Key_Return);
        EXPECT_TRUE(d->Com[0]->hasFocus());
        d->Com[5]->setFocus();
        QTest::keyClick(d->Com[5], Qt::Key_Return);
        // Mode 2 jumps from here past the street and house boxes to the codes. The cast is needed
        // because the two branches have different pointer types.
        EXPECT_TRUE((mode == 2 ? static_cast<QWidget*>(d->Txt1) : d->Com[6])->hasFocus());
        d->Txt2->setFocus();
        QTest::keyClick(d->Txt2, Qt::Key_Return);
        EXPECT_TRUE(d->txt3->hasFocus());
        QTest::keyClick(d->txt3, Qt::Key_Return);
        EXPECT_TRUE(d->Command1->hasFocus());
        EXPECT_TRUE(d->isVisible()) << "Enter presses no button";
        if (mode == 1) {
            d->Com[10]->setFocus();
            QTest::keyClick(d->Com[10], Qt::Key_Return);
            EXPECT_TRUE(d->Other->hasFocus());
            // The same key closes the dialog from a combo box, as the end of the loop checks.
            QTest::keyClick(d->Other, Qt::Key_Escape);
            EXPECT_TRUE(d->isVisible()) << "Esc in the other description closes nothing";
        }
        QTest::keyClick(d->Com[0], Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
        EXPECT_FALSE(d->result());
    }
}

TEST_F(AddressDialogScenario, CodePartsOfAnIncomingAddress)
{
    open(6, fixtureStore());
    const QString street =
        S("<Address><KLADR>65000001000000100</KLADR><Region>65!Сахалинская обл</Region>"
          "<City Name=\"Южно-Сахалинск\" Type=\"г\"/><Street Name=\"Ленина\" Type=\"ул\"/></Address>");
    // The 17 digits of the street code lose their closing 00 and gain 0000 for the house: 65 000
    // 001 000 0001 0000, 19 digits.
    EXPECT_EQ(dialog(1, street)->codeParts().joined(), S("6500000100000010000"));
    // The short mode keeps the parts down to the settlement, so the street's 0001 becomes 0000 as
    // well.
    EXPECT_EQ(dialog(2, street)->codeParts().joined(), S("6500000100000000000"));
    // The street of the restored parts is listed when its combo is entered.
    const auto d = dialog(1, street);
    d->Com_GotFocus(6);
    EXPECT_EQ(d->Com[6]->count(), 3);
}

// Where the classifier comes from: a release converted once (after a question) and reused, a
// refused conversion, a store that does not open.
TEST_F(AddressDialogScenario, TheClassifierIsConvertedOnceAndReused)
{
    const QString release = kvx::test::freshFolder(QStringLiteral("release"));
    MemoryKladrSource fixture = smallKladrFixture();
    QString error;
    ASSERT_TRUE(writeKladrDbfRelease(fixture, release, false, &error)) << error.toStdString();
    // This store lies at the program's own place, outside the fresh folder, and one left from an
    // earlier run would make the conversion needless.
    QFile::remove(ProgramClassifierStore());
    open(6, release);

    // Refusing leaves the dialog usable for free text, just as if no classifier had been found.
    answers({false});
    auto d = dialog(1);
    EXPECT_EQ(d->windowTitle(), NotFound);
    EXPECT_FALSE(d->listsReady());
    ASSERT_EQ(prompts().shown().size(), 1u);
    EXPECT_TRUE(prompts().shown()[0].text.contains(release));
    // Called for its side effect: it empties the record of prompts, so the next count starts from
    // zero.
    questions();

    answers({true});
    d = dialog(1);
    EXPECT_EQ(questions().size(), 1);
    EXPECT_TRUE(d->listsReady());
    EXPECT_EQ(d->Com[0]->count(), 4);
    EXPECT_TRUE(IsAddressStore(ProgramClassifierStore()));

    // No answer is queued this time, as no question is expected.
    d = dialog(1);
    EXPECT_TRUE(prompts().shown().empty()) << "the store made from the release is used as it is";
    EXPECT_EQ(d->Com[0]->count(), 4);

    // Without the path the program folder's store is found by itself.
    set("ПутьККладр", QString());
    EXPECT_TRUE(dialog(1)->listsReady());
    // A store left here would be found by tests that count on having no classifier.
    QFile::remove(ProgramClassifierStore());
}

TEST_F(AddressDialogScenario, AStoreThatDoesNotOpenStillReadsTheAddress)
{
    const QString bad = kvx::test::freshFolder(QStringLiteral("bad")) + QStringLiteral("/kladr.sqlite");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length 16 takes in the literal's closing zero byte, which belongs to the SQLite
    // signature. The start of the file therefore looks right, and the bytes after it are no
    // database.
    f.write(QByteArray("SQLite format 3", 16) + QByteArray(200, '\x7f'));
    f.close();
    open(6, bad);
    // The warning appears while the dialog is being constructed, so the answer must be queued
    // before that.
    prompts().answer(platform::Answer::Ok);
    const auto d = dialog(1, S("<Address><Region>65!Сахалинская обл</Region></Address>"));
    ASSERT_EQ(prompts().shown().size(), 1u);
    const platform::ShownPrompt& message = prompts().shown()[0];
    EXPECT_EQ(message.icon, platform::MessageIcon::Warning);
    EXPECT_TRUE(message.text.back().isDigit()) << message.text.toStdString();
    EXPECT_EQ(d->windowTitle(), S("Адрес"));
    EXPECT_FALSE(d->listsReady());
    // Reading the stored address does not depend on the lists.
    EXPECT_EQ(d->Com[0]->currentText(), S("Сахалинская обл"));
}

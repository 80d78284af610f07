// The house look-up as the levels are left, and the move of the entered address into "Иное".
#include "dialog_fixture.h"

#include <QPlainTextEdit>

using namespace kvx;
using namespace kvx::address;
using namespace kvx::address::test;

namespace {

const QString LeninaStreet = QStringLiteral("65000001000000100");
const QString LeninaHouses = QStringLiteral("6500000100000010001");

// The fixture with codes of its own for the street of the worked example, so the street's
// codes and its house group's differ in every box.
QString storeWithOwnStreetCodes()
{
    return fixtureStore([](MemoryKladrSource& s) {
        MemoryKladrSource copy;
        for (AddressTable t : platform::AllAddressTables)
            for (MemoryKladrSource::Row row : s.rows(t)) {
                if (t == AddressTable::Street && row[2] == LeninaStreet) {
                    row[3] = QStringLiteral("693099");
                    row[6] = QStringLiteral("64401000099");
                }
                copy.add(t, std::move(row));
            }
        s = std::move(copy);
    });
}

class HouseLookUp : public DialogFixture {
protected:
    // Region, city and street chosen as the user does, each level left.
    static void chooseLenina(frmAdres& d)
    {
        typeLevel(d, 0, S("Сахалинская обл"));
        typeLevel(d, 2, S("Южно-Сахалинск г"));
        typeLevel(d, 6, S("Ленина ул"));
    }
    static void house(frmAdres& d, const QString& number)
    {
        d.Com[7]->setEditText(number);
        d.Com_Validate(7);
    }
    static QStringList codes(const frmAdres& d) { return {d.Index1->text(), d.Txt1->text(), d.Txt2->text()}; }
};

} // namespace

TEST_F(HouseLookUp, TheHouseGroupOfTheTypedNumber)
{
    open(6, storeWithOwnStreetCodes());
    const auto d = dialog(1);
    chooseLenina(*d);
    EXPECT_EQ(d->codeParts().street.text(), S("0001"));
    const QStringList street{S("693099"), S("64401000099"), LeninaStreet};
    EXPECT_EQ(codes(*d), street);
    EXPECT_FALSE(d->layout().Label2.visible);

    house(*d, S("14"));
    EXPECT_EQ(codes(*d), QStringList({S("693000"), S("65000001000"), LeninaHouses}));
    EXPECT_EQ(d->codeParts().houseBlock.text(), S("0001"));
    EXPECT_TRUE(d->Label2->isVisibleTo(d.get()));
    EXPECT_EQ(d->Label2->text(), S("Дом в кладр (для сведения): 1,3,5,Ч(2-20),Н(21-999),влд25,12к1"));
    EXPECT_EQ(d->layout().Frame1.rect.height(), 285 + 4575 + 100);
    EXPECT_EQ(d->layout().Label2.rect.top(), d->layout().Com[9].rect.top() + 400);

    // Nothing changed since: the boxes stay as the user has typed them.
    d->Index1->setText(S("000000"));
    d->Com_Validate(8);
    EXPECT_EQ(d->Index1->text(), S("000000"));

    house(*d, S("17"));
    EXPECT_EQ(codes(*d), street);
    EXPECT_TRUE(d->codeParts().houseBlock.isZero());
    EXPECT_FALSE(d->Label2->isVisibleTo(d.get()));
    EXPECT_EQ(d->layout().Frame1.rect.height(), 4575);

    // Building and structure go into the composed number: «12» with building «1» is «12к1».
    house(*d, S("12"));
    d->Com[8]->setEditText(S("1"));
    d->Com_Validate(8);
    EXPECT_EQ(d->Txt2->text(), LeninaHouses);

    // The move into "Иное" hides the note and gives back the window as it opened.
    answers({true});
    d->PasteOther_Click();
    EXPECT_FALSE(d->Label2->isVisibleTo(d.get()));
    const AddressDialogLayout opened = AddressLayoutOfMode(1, 6);
    AddressDialogLayout now = d->layout();
    now.Label2.rect = opened.Label2.rect; // hidden, wherever it stands
    EXPECT_EQ(now, opened);
}

// A street typed by hand that the classifier does not know leaves the codes typed by hand.
TEST_F(HouseLookUp, CodesTypedByHandSurviveAStreetTypedByHand)
{
    open(6, storeWithOwnStreetCodes());
    const auto d = dialog(1);
    typeLevel(*d, 0, S("Тульская обл"));
    d->Index1->setText(S("300000"));
    d->Txt1->setText(S("70401000000"));
    d->Txt2->setText(S("7100000100000"));
    typeLevel(*d, 6, S("Ленина ул"));
    house(*d, S("5"));
    EXPECT_EQ(codes(*d), QStringList({S("300000"), S("70401000000"), S("7100000100000")}));
    EXPECT_FALSE(d->Label2->isVisibleTo(d.get()));
}

// The short mode follows the settlement and never looks at the houses or the layout.
TEST_F(HouseLookUp, ShortModeTakesTheSettlementOnly)
{
    open(6, storeWithOwnStreetCodes());
    const auto d = dialog(2);
    const AddressDialogLayout before = d->layout();
    typeLevel(*d, 0, S("Сахалинская обл"));
    typeLevel(*d, 2, S("Южно-Сахалинск г"));
    EXPECT_EQ(codes(*d), QStringList({S("693000"), S("64401000000"), S("6500000100000")}));
    EXPECT_EQ(d->layout(), before);
}

class MoveIntoOther : public DialogFixture {};

TEST_F(MoveIntoOther, TheLineUnderEachSettingAndWhatStays)
{
    struct Case {
        bool printType;
        bool typeFirst;
        const char* line;
    };
    const Case cases[] = {
        {true, false, "Кировская обл, Киров г, Ленина ул, 5 д, 12 кв"},
        {true, true, "обл Кировская, г Киров, ул Ленина, д 5, кв 12"},
        {false, false, "Кировская, Киров, Ленина, 5, 12"},
    };
    const QString question =
        S("Перенести введенный адрес в реквизит \"Иное\"?\r\n"
          "В реквизит \"Иное\" вводится дополнительная или уточняющая информация об адресе объекта "
          "учета, а в \"Неформализованное описание\" - местоположение объекта, если отсутствует акт "
          "органа власти или местного самоуправления о присвоении адреса.\r\nПродолжить?");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        field("МПАдресБезПреф").setChecked(c.printType);
        field("МПАдресПреф").setChecked(c.typeFirst);
        const auto d = dialog(5);
        const std::array<const char*, 11> levels{"Кировская обл", "-",   "Киров г", "", "",     "",
                                                 "Ленина ул",     "5 д", "",        "", "12 кв"};
        for (size_t k = 0; k < levels.size(); ++k)
            d->Com[k]->setEditText(S(levels[k]));
        d->Index1->setText(S("610000"));
        d->txt3->setText(S("33701000"));
        d->Txt1->setText(S("33401000000"));
        d->Txt2->setText(S("4300000100000"));
        d->Note->setPlainText(S("у реки"));
        d->Other->setPlainText(S("прежнее"));
        d->txtNumberRoom->setText(S("3"));

        answers({false});
        d->PasteOther_Click();
        EXPECT_EQ(questions(), QStringList{question});
        EXPECT_EQ(d->Other->toPlainText(), S("прежнее"));
        EXPECT_EQ(d->Com[0]->currentText(), S("Кировская обл"));
        EXPECT_EQ(d->Txt2->text(), S("4300000100000"));

        answers({true});
        d->PasteOther_Click();
        EXPECT_EQ(questions(), QStringList{question});
        EXPECT_EQ(d->Other->toPlainText(), S(c.line));
        for (QComboBox* level : d->Com)
            EXPECT_TRUE(level->currentText().isEmpty());
        EXPECT_TRUE(d->Txt1->text().isEmpty() && d->Txt2->text().isEmpty());
        EXPECT_EQ(d->Index1->text(), S("610000"));
        EXPECT_EQ(d->txt3->text(), S("33701000"));
        EXPECT_EQ(d->Note->toPlainText(), S("у реки"));
        EXPECT_EQ(d->txtNumberRoom->text(), S("3"));
    }
    // The button is not there in the short modes.
    const auto shortMode = dialog(2);
    EXPECT_FALSE(shortMode->PasteOther->isVisibleTo(shortMode.get()) || shortMode->PasteOther->isEnabled());
}

#include "editor/pages/events_fixture.h"

#include "document/busy_flag.h"
#include "editor/pages/field_bindings.h"
#include "editor/pages/number_text.h"
#include "project/xml_parameters.h"
#include "support/test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <functional>

using namespace kvx;
using document::ControlFamily;
using document::FieldEvent;
using document::FieldEventArgs;
using platform::Answer;
using Events = test::PagesFixture;

namespace {

FieldEventArgs key(int code, int shift = 0)
{
    FieldEventArgs a;
    a.keyCode = code;
    a.shift = shift;
    return a;
}

// Types a text as the keyboard does (QTest types Latin letters only).
void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

} // namespace

TEST(NumberText, LeavingANumberFieldWritesItInItsFormat)
{
    using editor::pages::normaliseNumberField;
    const struct {
        const char* text;
        const char* format;
        const char* expected;
        bool notANumber;
    } cases[] = {
        {"12,96", "0", "13.0", false},
        {"12,44", "0", "12.4", false},
        {"0", "0", "0.0", false},
        {".5", "0", "0.5", false},
        {"-3.25", "0", "-3.3", false},
        {"1 234,5", "00", "1234.50", false},
        {"1E3", "0", "1000.0", false},
        {"7,5", "-2", "8", false},
        {"-7,5", "-2", "-8", false},
        {"012", "-2", "12", false},
        {"12.0", "-2", "12", false},
        {"1,25", "-1", "1.25", false},
        {"-", "0", "-", false},
        {"", "0", "", false},
        {"слово, и ещё", "", "слово, и ещё", false},
        // Text that is no number is kept as the user typed it.
        {"abc", "0", "abc", true},
        {"12,5 м", "0", "12,5 м", true},
        {"5а", "-2", "5а", true},
        {"&H10", "0", "&H10", true},
    };
    for (const auto& c : cases) {
        const editor::pages::NumberFieldText r =
            normaliseNumberField(QString::fromUtf8(c.text), QString::fromUtf8(c.format));
        EXPECT_EQ(r.text, QString::fromUtf8(c.expected)) << c.text << " / " << c.format;
        EXPECT_EQ(r.notANumber, c.notANumber) << c.text;
    }
}

TEST(FieldKeys, KeyCodesOfTheKeysTheHandlersTest)
{
    using editor::pages::fieldKeyCode;
    const struct {
        int key;
        const char* text;
        int expected;
    } cases[] = {
        {Qt::Key_Return, "\r", 13},
        {Qt::Key_Enter, "\r", 13},
        {Qt::Key_Delete, "", 46},
        {Qt::Key_Backspace, "", 8},
        {Qt::Key_Insert, "", 45},
        {Qt::Key_Escape, "", 27},
        {Qt::Key_F1, "", 112},
        {Qt::Key_F12, "", 123},
        {Qt::Key_CapsLock, "", 20},
        {Qt::Key_A, "a", 65},
        {Qt::Key_5, "5", 53},
        {Qt::Key_Left, "", 37},
        {Qt::Key_Shift, "", 16},
        {Qt::Key_Period, ".", editor::pages::CharacterKey},
        {0x0439, "й", editor::pages::CharacterKey},
        {Qt::Key_Launch0, "", 0},
    };
    for (const auto& c : cases) {
        const QKeyEvent e(QEvent::KeyPress, c.key, Qt::NoModifier, QString::fromUtf8(c.text));
        EXPECT_EQ(fieldKeyCode(e), c.expected) << c.key;
    }
    EXPECT_EQ(editor::pages::fieldShiftState(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_TRUE(editor::pages::isCharacterKeyCode(65));
    EXPECT_FALSE(editor::pages::isCharacterKeyCode(46)); // "." is a character, Delete is not
}

TEST_F(Events, EveryFamilyAndEventReachesItsProcedure)
{
    QList<int> calls;
    cellHost.onRunFieldButton = [&](int c) { calls << c; };
    cellHost.onEnterCell = [&](int c) { calls << c; };
    cellHost.onLeaveCell = [&](int c) { calls << -c; };
    const struct {
        ControlFamily family;
        FieldEvent event;
        const char* id;
        bool hint;     // shows the field's hint
        bool modified; // marks the project modified
        int call;      // 1: the later part is called with the code, -1: the leave call
    } routes[] = {
        {ControlFamily::Text, FieldEvent::GotFocus, "ТЛТекст", true, false, 0},
        {ControlFamily::TextM, FieldEvent::GotFocus, "ЗИ", true, false, 0},
        {ControlFamily::Cm, FieldEvent::GotFocus, "ТЛСписок", true, false, 0},
        {ControlFamily::Ch, FieldEvent::GotFocus, "ТЛДа", true, false, 0},
        {ControlFamily::DT, FieldEvent::GotFocus, "ТЛДата", true, false, 0},
        {ControlFamily::Cmd, FieldEvent::GotFocus, "ТЛФайл", true, false, 0},
        {ControlFamily::FG, FieldEvent::GotFocus, "ИДСистемыКоординат", true, false, 0},
        {ControlFamily::Text, FieldEvent::Change, "ТЛТекст", false, true, 0},
        {ControlFamily::TextM, FieldEvent::Change, "ЗИ", false, true, 0},
        {ControlFamily::Cm, FieldEvent::Change, "ТЛСписок", false, true, 0},
        {ControlFamily::DT, FieldEvent::Change, "ТЛДата", false, true, 0},
        {ControlFamily::Ch, FieldEvent::Click, "ТЛДа", false, true, 0},
        {ControlFamily::Cm, FieldEvent::Click, "ТЛСписок", false, true, 0},
        {ControlFamily::Cmd, FieldEvent::Click, "ТЛФайл", false, false, 1},
        {ControlFamily::FG, FieldEvent::Click, "ИДСистемыКоординат", false, false, 1},
        {ControlFamily::FG, FieldEvent::EnterCell, "ИДСистемыКоординат", false, false, 1},
        {ControlFamily::FG, FieldEvent::LeaveCell, "ИДСистемыКоординат", false, false, -1},
        {ControlFamily::FG, FieldEvent::RowColChange, "ИДСистемыКоординат", false, false, 0},
        {ControlFamily::FG, FieldEvent::SelChange, "ИДСистемыКоординат", false, false, 0},
    };
    for (const auto& r : routes) {
        doc->setModified(false);
        // Emptied without storage, as the empty lists they are compared with: Qt 6.4 compares an
        // emptied list with one that never had storage by a memcmp of a null pointer.
        hints = QList<int>();
        calls = QList<int>();
        caption.clear();
        const int c = code(r.id, 1);
        doc->raise(r.family, r.event, c);
        EXPECT_EQ(hints, r.hint ? QList<int>{c} : QList<int>{}) << r.id << ' ' << int(r.event);
        EXPECT_EQ(doc->modified(), r.modified) << r.id << ' ' << int(r.event);
        EXPECT_EQ(caption, r.modified ? QStringLiteral("* - План") : QString()) << r.id;
        EXPECT_EQ(calls, r.call ? QList<int>{r.call * c} : QList<int>{}) << r.id << ' ' << int(r.event);
    }
    // Fields of a copy in another control set reach the same procedures with their own code.
    hints.clear();
    doc->raise(ControlFamily::Text, FieldEvent::GotFocus, code("ТЛТекст", 31));
    EXPECT_EQ(hints, QList<int>{30000 + row("ТЛТекст")});
}

TEST_F(Events, TheHandlersGoWithThePages)
{
    {
        editor::pages::SectionPages other(*doc); // its handlers replace ours for its lifetime
    }
    doc->setModified(false);
    field("ТЛТекст").setText(QStringLiteral("после")); // ours are back
    EXPECT_TRUE(doc->modified());
    pages.reset();
    doc->setModified(false);
    field("ТЛТекст").setText(QStringLiteral("без страниц")); // no handler is left behind
    EXPECT_FALSE(doc->modified());
}

TEST_F(Events, ValuesSetWhilePagesAreBuiltOrAProjectIsReadMarkNothing)
{
    // The reader and the new project settle the flag themselves when they are done. The XML
    // parameters are read from the document again after each edit: these definitions give
    // them empty, so a value put there shows whether they were.
    project::XmlFileParameters& xml = project::xmlFileParameters();
    xml.XmlFilePrefix = QStringLiteral("прежний");
    doc->setLoading(true);
    field("ТЛТекст").setText(QStringLiteral("при чтении"));
    field("ТЛДата").setText(QStringLiteral("01.02.2020"));
    field("ТЛСписок").setText(QStringLiteral("список"));
    field("ТЛДа").setChecked(false);
    EXPECT_FALSE(doc->modified());
    EXPECT_EQ(caption, QString());
    EXPECT_EQ(xml.XmlFilePrefix, "прежний"); // the XML parameters wait for the end of loading
    doc->setLoading(false);

    // Typed by the user into the widget: read again at each key.
    for (const char* typed : {"a", "b"}) {
        xml.XmlFilePrefix = QStringLiteral("прежний");
        QTest::keyClicks(widget("ТЛТекст"), QString::fromLatin1(typed));
        EXPECT_EQ(xml, project::XmlFileParameters{}) << typed;
    }
    EXPECT_TRUE(doc->modified());
}

TEST_F(Events, LeavingATextFieldTidiesIt)
{
    const struct {
        const char* id;
        const char* typed;
        const char* left;
        bool pointedOut;
    } cases[] = {
        {"ТЛТекст", "  два   слова, ну  ", "два слова, ну", false},
        {"ТЛЧисло", " 12,96 ", "13.0", false},
        {"ТЛЦелое", "-7,5", "-8", false},
        {"ТЛЧисло", "двенадцать", "двенадцать", true},
        {"ТЛФайл", "  /путь/к файлу  ", "  /путь/к файлу  ", false}, // a path is left alone
    };
    for (const auto& c : cases) {
        statuses.clear();
        field(c.id).setText(QString::fromUtf8(c.typed));
        doc->raise(ControlFamily::Text, FieldEvent::LostFocus, code(c.id));
        EXPECT_EQ(field(c.id).text(), QString::fromUtf8(c.left)) << c.id;
        EXPECT_EQ(statuses, c.pointedOut ? QStringList{editor::pages::FieldEvents::NotANumberText} : QStringList{})
            << c.typed;
    }
    // Multi-line texts and combos are tidied too; a combo is cut to its length afterwards.
    field("ЗИ").setText(QStringLiteral("  строка  "));
    doc->raise(ControlFamily::TextM, FieldEvent::LostFocus, code("ЗИ"));
    EXPECT_EQ(field("ЗИ").text(), QStringLiteral("строка"));
    field("ТЛСписок").setText(QStringLiteral("  раз  два   три  четыре "));
    doc->raise(ControlFamily::Cm, FieldEvent::LostFocus, code("ТЛСписок"));
    EXPECT_EQ(field("ТЛСписок").text(), QStringLiteral("раз два тр"));
    // The window losing the activation (a message box over it) is no leaving.
    field("ТЛТекст").setText(QStringLiteral(" а  б "));
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(widget("ТЛТекст"), &away);
    EXPECT_EQ(field("ТЛТекст").text(), QStringLiteral(" а  б "));
    QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget("ТЛТекст"), &left);
    EXPECT_EQ(field("ТЛТекст").text(), QStringLiteral("а б"));
    // A length of 0 is no length: the value stays.
    field("ТЛНоль").setText(QStringLiteral("значение"));
    doc->raise(ControlFamily::Cm, FieldEvent::LostFocus, code("ТЛНоль"));
    EXPECT_EQ(field("ТЛНоль").text(), QStringLiteral("значение"));
}

TEST_F(Events, KeysInTheDisplayFieldOfARecord)
{
    const QString ask = QStringLiteral("Очистить сведения для печатного и электронного документа в данном поле?");
    auto press = [&](int keyCode, int shift = 0) {
        FieldEventArgs a = key(keyCode, shift);
        doc->raise(ControlFamily::Text, FieldEvent::KeyDown, code("ТЛАдрес"), a);
        return a.keyCode;
    };
    auto fill = [&] {
        field("ТЛЗапись").setText(QStringLiteral("<Address/>"));
        field("ТЛАдрес").setText(QStringLiteral("г. Город"));
    };
    // Delete, answered No: both kept; Yes: the text and its record, which is found by its id
    // although another field stands between them.
    fill();
    test::prompts().answer(Answer::No);
    press(46);
    EXPECT_EQ(field("ТЛЗапись").text(), QStringLiteral("<Address/>"));
    test::prompts().answer(Answer::Yes);
    press(8);
    EXPECT_EQ(test::prompts().texts(), (QStringList{ask, ask}));
    EXPECT_EQ(field("ТЛАдрес").text(), QString());
    EXPECT_EQ(field("ТЛЗапись").text(), QString());

    // Keys that type something open the record's editor; the others do not.
    const struct {
        int keyCode;
        int shift;
        bool opens;
    } keys[] = {
        {65, 0, true},   {65, 1, true},  {editor::pages::CharacterKey, 0, true},
        {32, 0, true},   {67, 2, false}, {65, 4, false},
        {112, 0, false}, {27, 0, false}, {37, 0, false},
        {16, 1, false},  {36, 0, false}, {144, 0, false},
    };
    for (const auto& k : keys) {
        toolbar.clear();
        EXPECT_EQ(press(k.keyCode, k.shift), k.keyCode); // never consumed
        EXPECT_EQ(toolbar, k.opens ? QStringList{QStringLiteral("keyRed")} : QStringList{}) << k.keyCode;
    }
    // An ordinary text field knows nothing of it.
    toolbar.clear();
    FieldEventArgs a = key(65);
    doc->raise(ControlFamily::Text, FieldEvent::KeyDown, code("ТЛТекст"), a);
    EXPECT_TRUE(toolbar.isEmpty());
}

TEST_F(Events, EnterMovesToTheNextField)
{
    pages->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pages.get()));
    // Two separators are passed over.
    widget("ТЛЦелое")->setFocus();
    QTest::keyClick(widget("ТЛЦелое"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), widget("ТЛПосле"));
    // From a check box, a combo and a date as well.
    for (const char* id : {"ТЛДата", "ТЛДа", "ТЛСписок"}) {
        widget(id)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), widget(id)) << id;
    }
    // Another key does nothing there.
    widget("ТЛДа")->setFocus();
    QTest::keyClick(widget("ТЛДа"), Qt::Key_A);
    EXPECT_EQ(QApplication::focusWidget(), widget("ТЛДа"));

    // A small window: Enter in the last field shown scrolls the page until a field is shown.
    pages->resize(900, 260);
    QCoreApplication::processEvents();
    ASSERT_GT(pages->VS1()->maximum(), 0);
    const int last = pages->LastVisibleCode;
    QWidget* lastShown = qobject_cast<QWidget*>(doc->widget(last, 0));
    ASSERT_NE(lastShown, nullptr);
    lastShown->setFocus();
    pages->MoveToNextField(last);
    EXPECT_GT(pages->VS1()->value(), 0);
    EXPECT_EQ(QApplication::focusWidget(), qobject_cast<QWidget*>(doc->widget(pages->LastVisibleCode, 0)));

    // The last field of the page, scrolled to the end: the focus stays; so it does before a
    // calculated field, which has no control.
    pages->VS1()->setValue(pages->VS1()->maximum());
    widget("ТЛАдрес")->setFocus();
    pages->MoveToNextField(code("ТЛАдрес"));
    EXPECT_EQ(QApplication::focusWidget(), widget("ТЛАдрес"));
}

TEST_F(Events, ChoosingFindOpensThePicker)
{
    test::prompts().answer(Answer::Yes); // add the act
    click(QStringLiteral("Акт"));
    ASSERT_TRUE(doc->sectionCopies().added(section("Акт"), 1));
    test::prompts().clear();
    const document::ElementHandle combo = field("АктВидЗак");
    combo.setItems({QStringLiteral("Найти..."), QStringLiteral("Физическое лицо"), QStringLiteral("Юридическое лицо")});
    QString pickerCaption;
    bool choose = true;
    pages->services().findComboEntry = [&](const document::ElementHandle& c, const QString& caption,
                                           const QString& name) {
        pickerCaption = caption + u'|' + name;
        EXPECT_TRUE(doc->loading());
        if (choose)
            c.setListIndex(2); // the picker's choice is a click of its own
        else
            c.setText(QString());
    };
    doc->setModified(false);
    auto* combobox = qobject_cast<QComboBox*>(widget("АктВидЗак"));
    ASSERT_NE(combobox, nullptr);
    combobox->activated(0); // the user chooses "Найти..."
    EXPECT_EQ(pickerCaption, QStringLiteral("Подпись АктВидЗак|sZavv"));
    EXPECT_FALSE(doc->loading());
    EXPECT_TRUE(doc->modified());
    EXPECT_EQ(combo.text(), QStringLiteral("Юридическое лицо"));
    EXPECT_FALSE(widget("АктФЛФам")->isEnabled());
    EXPECT_TRUE(widget("АктЗакОргНаим")->isEnabled());

    // Cancelled: the field is empty, the project marked modified, no rule runs.
    choose = false;
    doc->setModified(false);
    combo.setListIndex(0);
    EXPECT_EQ(combo.text(), QString());
    EXPECT_TRUE(doc->modified());
    EXPECT_TRUE(widget("АктЗакОргНаим")->isEnabled());
    // The page laid out again keeps what the rules decided from the value it has.
    pages->LayoutShownPage();
    EXPECT_FALSE(widget("АктЗакОргНаим")->isEnabled());
}

TEST_F(Events, PurposeChosenOrTypedInVersion3)
{
    open(3);
    test::prompts().answer(Answer::Yes);
    click(QStringLiteral("Характеристики"));
    ASSERT_TRUE(doc->sectionCopies().added(section("Характеристики"), 1));
    field("ХВидЖилПом").setText(QStringLiteral("квартира"));
    // Typed or laid out, a purpose that is not residential only disables the kind.
    typeText(qobject_cast<QComboBox*>(widget("ХНазнЗд"))->lineEdit(), QStringLiteral("нежилое"));
    pages->LayoutShownPage();
    EXPECT_EQ(field("ХВидЖилПом").text(), QStringLiteral("квартира"));
    EXPECT_FALSE(widget("ХВидЖилПом")->isEnabled());
    // Chosen from the list, it empties it.
    const document::ElementHandle purpose = field("ХНазнЗд");
    purpose.setItems({QStringLiteral("жилое"), QStringLiteral("нежилое")});
    purpose.setListIndex(1); // chosen by code: kept
    EXPECT_EQ(field("ХВидЖилПом").text(), QStringLiteral("квартира"));
    purpose.setListIndex(0);
    EXPECT_TRUE(widget("ХВидЖилПом")->isEnabled());
    qobject_cast<QComboBox*>(widget("ХНазнЗд"))->activated(1);
    EXPECT_EQ(field("ХВидЖилПом").text(), QString());
}

TEST_F(Events, ComboFocusFillsItsList)
{
    // "МСистемаКоординат" lists the coordinate systems of the source table and keeps its value.
    add("Местоположение");
    const document::ElementHandle systems = field("МСистемаКоординат");
    systems.setText(QStringLiteral("МСК-50"));
    doc->setModified(false);
    doc->raise(ControlFamily::Cm, FieldEvent::GotFocus, code("МСистемаКоординат"));
    EXPECT_EQ(systems.items(), QStringList{});
    EXPECT_EQ(systems.text(), QStringLiteral("МСК-50")); // a blank table does not erase it
    document::FlexGrid* table = field("ИДСистемыКоординат").grid();
    table->setRows(4);
    table->setTextMatrix(1, 1, QStringLiteral("МСК-77"));
    table->setTextMatrix(2, 1, QStringLiteral("-"));
    table->setTextMatrix(3, 1, QStringLiteral("МСК-50"));
    doc->setModified(false);
    doc->raise(ControlFamily::Cm, FieldEvent::GotFocus, code("МСистемаКоординат"));
    EXPECT_EQ(systems.items(), (QStringList{QStringLiteral("МСК-77"), QStringLiteral("МСК-50")}));
    EXPECT_EQ(systems.text(), QStringLiteral("МСК-50"));
    EXPECT_EQ(systems.listIndex(), 1);
    EXPECT_FALSE(doc->modified()); // focusing a field changes nothing

    // The object a copy of "Местоположение" belongs to.
    add("Характеристики");
    field("ХВидОбъекта").setText(QStringLiteral("Машино-место"));
    const document::ElementHandle object = field("ХМестополХАр");
    object.setText(QStringLiteral("набрано"));
    doc->raise(ControlFamily::Cm, FieldEvent::GotFocus, code("ХМестополХАр"));
    EXPECT_EQ(object.items(), QStringList{QStringLiteral("Характеристики")});
    EXPECT_EQ(object.text(), QStringLiteral("набрано"));
}

TEST_F(Events, EngineerChoiceGoesToTheEngineerList)
{
    QList<std::pair<int, QString>> calls;
    pages->services().fillEngineerFields = [&](int index, const QString& text) { calls.append({index, text}); };
    const document::ElementHandle engineers = field("КИВыбрать");
    engineers.setItems({QStringLiteral("Иванов И. И."), QStringLiteral("Петров П. П.")});
    engineers.setListIndex(1);
    EXPECT_EQ(calls, (QList<std::pair<int, QString>>{{1, QStringLiteral("Петров П. П.")}}));
    // A text typed in is no choice.
    engineers.setText(QStringLiteral("Сидоров"));
    doc->raise(ControlFamily::Cm, FieldEvent::Click, code("КИВыбрать"));
    EXPECT_EQ(calls.size(), 1);
}

TEST_F(Events, CheckBoxRulesActOnTheClickedBox)
{
    // The width setting set by code while another field has the focus: its own rule runs.
    const int j = defs.НомерНачальныйТаблицы(QStringLiteral("ЧУТочки"));
    defs.ColumnWidthPercent[j] = 55;
    widget("ТЛДа")->setFocus();
    field("МПШиринаГраф").setChecked(false);
    EXPECT_EQ(defs.ColumnWidthPercent[j], defs.ColumnWidthDefault[j]);
    EXPECT_TRUE(doc->modified());

    QList<bool> paths;
    pages->services().fillPathSettings = [&](bool fill) { paths << fill; };
    field("МПВсеФайлыОдинПуть").setChecked(true);
    // While loading only the path rule runs, and nothing is marked modified.
    doc->setModified(false);
    doc->setLoading(true);
    field("МПВсеФайлыОдинПуть").setChecked(false);
    field("ТЛДа").setChecked(false);
    doc->setLoading(false);
    EXPECT_EQ(paths, (QList<bool>{true, false}));
    EXPECT_FALSE(doc->modified());
}

TEST_F(Events, KindsOfWorksOfVersion2AreOneChoice)
{
    open(2);
    auto* parts = qobject_cast<QCheckBox*>(widget("ТЛЧасти"));
    ASSERT_NE(parts, nullptr);
    field("ТЛУчет").setChecked(true);
    field("ТЛИзменение").setChecked(true); // by code: the boxes keep what code writes
    EXPECT_TRUE(field("ТЛУчет").checked());

    // The user's click chooses "ТЛЧасти", clears the others and offers the missing section.
    test::prompts().answer(Answer::Yes);
    parts->click();
    EXPECT_TRUE(field("ТЛЧасти").checked());
    EXPECT_FALSE(field("ТЛУчет").checked());
    EXPECT_FALSE(field("ТЛИзменение").checked());
    EXPECT_EQ(test::prompts().texts(),
              QStringList{QStringLiteral("Для оформления технического плана Подпись ТЛЧасти необходимо заполнить "
                                         "разделы: \r\n \"Части\".\r\nДобавить эти разделы?")});
    EXPECT_TRUE(doc->sectionCopies().added(section("Части"), 1));
    EXPECT_EQ(pages->TS1()->currentIndex(), 0);

    // A click on the chosen kind leaves it chosen; with nothing missing nothing is asked.
    test::prompts().clear();
    parts->click();
    EXPECT_TRUE(field("ТЛЧасти").checked());
    EXPECT_TRUE(test::prompts().shown().empty());

    // From version 3 on the boxes are independent.
    open(3);
    field("ТЛУчет").setChecked(true);
    qobject_cast<QCheckBox*>(widget("ТЛЧасти"))->click();
    EXPECT_TRUE(field("ТЛУчет").checked());
    EXPECT_TRUE(doc->modified());
    EXPECT_TRUE(test::prompts().shown().empty());
}

TEST_F(Events, BrowsingATableChangesNothing)
{
    document::FlexGrid* grid = field("ИДСистемыКоординат").grid();
    grid->setRows(4);
    doc->setModified(false);
    grid->setRow(2);
    grid->setCol(2);
    grid->setRowSel(3);
    grid->setBackColor(1, 1, 0xFF); // restyling is no change either
    EXPECT_FALSE(doc->modified());

    grid->setTextMatrix(2, 2, QStringLiteral("x"));
    EXPECT_TRUE(doc->modified());
    EXPECT_EQ(caption, QStringLiteral("* - План"));
    // Written under BusyFlag, rows removed, a cell written back as it was: changes all but the last.
    doc->setModified(false);
    {
        const document::BusyScope busy;
        grid->setTextMatrix(3, 1, QStringLiteral("y"));
    }
    EXPECT_TRUE(doc->modified());
    doc->setModified(false);
    grid->removeItem(3);
    EXPECT_TRUE(doc->modified());
    doc->setModified(false);
    grid->setTextMatrix(2, 2, QStringLiteral("x"));
    EXPECT_FALSE(doc->modified());
    grid->setTextMatrix(2, 0, QStringLiteral("9")); // the row numbers are not data
    EXPECT_FALSE(doc->modified());
    // A project being read.
    doc->setLoading(true);
    grid->setTextMatrix(1, 1, QStringLiteral("z"));
    doc->setLoading(false);
    EXPECT_FALSE(doc->modified());
}

// Each way a cell is written: its own text again changes nothing, another text marks the
// project modified.
TEST_F(Events, ACellGivenItsOwnTextChangesNothing)
{
    document::FlexGrid* grid = field("ИДСистемыКоординат").grid();
    grid->setRows(4);
    const int cols = grid->cols();
    using Write = std::function<void(const QString&)>;
    const std::vector<std::pair<const char*, Write>> writes = {
        {"cell", [&](const QString& t) { grid->setTextMatrix(2, 1, t); }},
        {"row",
         [&](const QString& t) {
             grid->setRowTexts(3, {{1, t}, {2, u"b"}});
         }},
        {"array", [&](const QString& t) { grid->setTextArray(cols + 1, t); }},
    };
    for (const auto& [way, write] : writes)
        for (const QString& text : {QStringLiteral("x"), QStringLiteral("кириллица"), QString()}) {
            write(text);
            doc->setModified(false);
            write(text);
            EXPECT_FALSE(doc->modified()) << way << ' ' << text.toStdString();
            write(text + u'1');
            EXPECT_TRUE(doc->modified()) << way << ' ' << text.toStdString();
        }
}

TEST_F(Events, KeysOfATable)
{
    QStringList calls;
    cellHost.onAppendGridRow = [&](int c) { calls << QStringLiteral("append %1").arg(c); };
    cellHost.onInsertGridRow = [&] { calls << QStringLiteral("insert"); };
    cellHost.onDeleteGridRows = [&](bool clear) {
        calls << (clear ? QStringLiteral("clear") : QStringLiteral("delete"));
    };
    const int c = code("ИДСистемыКоординат");
    document::FlexGrid* grid = field("ИДСистемыКоординат").grid();
    grid->setRows(3); // two data rows, two data columns
    auto press = [&](int keyCode, int shift = 0) {
        FieldEventArgs a = key(keyCode, shift);
        doc->raise(ControlFamily::FG, FieldEvent::KeyDown, c, a);
        return a.keyCode;
    };
    grid->setRow(1);
    grid->setCol(1);
    EXPECT_EQ(press(13), 13);
    EXPECT_EQ(std::pair(grid->row(), grid->col()), std::pair(1, 2));
    press(13); // the last column of a middle row: the next row's first column
    EXPECT_EQ(std::pair(grid->row(), grid->col()), std::pair(2, 1));
    grid->setCol(2);
    press(13); // the last cell
    EXPECT_EQ(calls, QStringList{QStringLiteral("append %1").arg(c)});

    calls.clear();
    EXPECT_EQ(press(46), 46); // one cell without Shift: nothing
    EXPECT_EQ(press(46, 2), 46);
    EXPECT_EQ(press(46, 1), 0);
    grid->setRow(1);
    grid->setRowSel(2);
    EXPECT_EQ(press(46, 1), 0); // a block is cleared, not deleted
    EXPECT_EQ(press(45, 2), 0);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("delete"), QStringLiteral("clear"), QStringLiteral("insert")}));

    // Scrolling a table hides the floating editors.
    editorsHidden = 0;
    doc->raise(ControlFamily::FG, FieldEvent::Scroll, c);
    EXPECT_EQ(editorsHidden, 1);
}

TEST_F(Events, RightClickOpensTheMenusOfTheirFields)
{
    QStringList shown;
    cellHost.onShowPopupMenu = [&](const QString& menu, int c, bool templates, int, int) {
        shown << QStringLiteral("%1 %2 %3").arg(menu).arg(c).arg(templates);
    };
    QStringList loaded;
    cellHost.onLoadTemplateMenu = [&](const QString& kind) { loaded << kind; };
    auto rightClick = [&](ControlFamily f, const char* id, int button = 2) {
        FieldEventArgs a;
        a.button = button;
        doc->raise(f, FieldEvent::MouseUp, code(id), a);
        return a.button;
    };
    EXPECT_EQ(rightClick(ControlFamily::TextM, "ЗИ"), 0);
    EXPECT_EQ(loaded, QStringList{QString()});
    EXPECT_EQ(rightClick(ControlFamily::TextM, "КРНаименование"), 0);
    EXPECT_EQ(rightClick(ControlFamily::Text, "АктСдачиПредоставл"), 0);
    EXPECT_EQ(events().PopupFieldCode, code("АктСдачиПредоставл"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("КРНаименование %1 1").arg(code("ЗИ")),
                                  QStringLiteral("КРНаименование %1 0").arg(code("КРНаименование")),
                                  QStringLiteral("ОУВидИспользования %1 0").arg(code("АктСдачиПредоставл"))}));
    // A left click, or a field without a menu: nothing, and the text box keeps its own menu.
    EXPECT_EQ(rightClick(ControlFamily::TextM, "ЗИ", 1), 1);
    EXPECT_EQ(rightClick(ControlFamily::Text, "ТЛТекст"), 2);
    EXPECT_EQ(shown.size(), 3);

    // The menu request of the widget itself: the field's menu instead of the text box's own.
    auto* edit = qobject_cast<QPlainTextEdit*>(widget("КРНаименование"));
    ASSERT_NE(edit, nullptr);
    bool ownMenu = false;
    QObject::connect(edit, &QWidget::customContextMenuRequested, [&] { ownMenu = true; });
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit->viewport(), &request);
    EXPECT_EQ(shown.size(), 4);
    EXPECT_FALSE(ownMenu);
}

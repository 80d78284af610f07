// Opening records in the started program, as a new user meets it: the request of a version-06
// plan filled from the text its field holds, and the settings from the store.
#include "app/program_fixture.h"
#include "frame/names.h"
#include "modal_script.h"
#include "platform/settings_store.h"
#include "support/screenshot.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>

using namespace kvx;
using nested_editor::frmMDMulti;

namespace {

// Starts the program, opens a nested record window from it and checks what the window shows. A
// test first puts its data into the field or the settings store, then hands its checks to
// whenShown, and then clicks. The click comes back once the window has closed, so the checks run
// inside it and end by pressing Escape. A flag set in the callback proves that they ran at all.
struct RecordOpenProgram : test::ProgramTest {
    QAbstractButton* fillButton(const char* id) const
    {
        // Part 3 of the field's element is its button. The cast gives null for any other widget,
        // so callers assert on it.
        return qobject_cast<QAbstractButton*>(doc().widget(document::elementCode(1, row(id)), 3));
    }
};

QString shown(frmMDMulti& w, const char* id)
{
    // Reads the record's element, not the widget on screen. An edit box has to be checked
    // separately.
    return w.record().Элемент(w.record().НомерЗакладки(QString::fromUtf8(id))).text();
}

} // namespace

TEST_F(RecordOpenProgram, TheRequestOpensFilledFromItsFieldsText)
{
    start();
    showSection("Титульный");
    const QString text =
        QStringLiteral("<Requests_GZK_Realty><SenderKod>1234</SenderKod><SenderName>ООО «Кадастр»</SenderName>"
                       "<Declarant><Person><FIO><Surname>Иванов</Surname></FIO></Person></Declarant>"
                       "<KindPersonal>Да</KindPersonal><ReqКолМеж>3</ReqКолМеж></Requests_GZK_Realty>");
    const int field = code("XMLЗаявлениеXML");
    // The text must be in the field before the click, because the request is filled from it on
    // opening.
    ASSERT_TRUE(doc().Элемент(field).setText(text));
    QAbstractButton* fill = fillButton("XMLЗаявлениеXML");
    ASSERT_NE(fill, nullptr);
    bool checked = false;
    test::whenShown([&](frmMDMulti& request) {
        request.resize(1000, 900);
        QApplication::processEvents();
        EXPECT_EQ(request.record().pickedKind(), "Requests_GZK_Realty");
        EXPECT_EQ(shown(request, "Requests_GZK_Realty/SenderName"), "ООО «Кадастр»");
        EXPECT_EQ(shown(request, "Requests_GZK_Realty/ReqКолМеж"), "3");
        // The declarant has child elements, so its value is kept as XML text together with its own
        // tag.
        EXPECT_TRUE(shown(request, "Requests_GZK_Realty/Declarant").startsWith("<Declarant><Person>"));
        auto* sender = qobject_cast<QLineEdit*>(request.record().document().widget(
            request.record().НомерЗакладки(QStringLiteral("Requests_GZK_Realty/SenderName")), 0));
        ASSERT_NE(sender, nullptr);
        EXPECT_EQ(sender->text(), "ООО «Кадастр»");
        EXPECT_TRUE(request.record()
                        .Элемент(request.record().НомерЗакладки(QStringLiteral("Requests_GZK_Realty/KindPersonal")))
                        .checked());
        // Filling the record on opening must not count as a change by the user.
        EXPECT_FALSE(request.windowTitle().endsWith(u" *"));
        EXPECT_EQ(request.statusText(), "Открыто.");
        test::screenshot(request, "nested_request_opened");
        checked = true;
        // Nothing was changed, so Escape closes without a question. The empty prompt list below
        // confirms it.
        test::pressEscape(request);
    });
    fill->click();
    EXPECT_TRUE(checked);
    EXPECT_EQ(doc().Элемент(field).text(), text);
    EXPECT_TRUE(test::prompts().texts().isEmpty());
}

TEST_F(RecordOpenProgram, TheSettingsOpenFromTheStore)
{
    // Both values are stored before start(), so that they are there whenever the program reads its
    // settings.
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), QStringLiteral("МПЛогин"),
                                  QStringLiteral("кадастр-1"));
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), QStringLiteral("ShowOnStart"),
                                  QStringLiteral("0"));
    mainwindow::Form1& w = start();
    bool checked = false;
    test::whenShown([&](frmMDMulti& settings) {
        EXPECT_EQ(shown(settings, "МПЛогин"), "кадастр-1");
        EXPECT_FALSE(
            settings.record().Элемент(settings.record().НомерЗакладки(QStringLiteral("ShowOnStart"))).checked());
        // This test stores no value for NewVersionMsgBox, unlike ShowOnStart, whose "0" gives an
        // unticked box.
        EXPECT_TRUE(
            settings.record().Элемент(settings.record().НомерЗакладки(QStringLiteral("NewVersionMsgBox"))).checked());
        settings.TS1()->setCurrentIndex(1);
        QApplication::processEvents();
        test::screenshot(settings, "nested_settings_opened");
        checked = true;
        test::pressEscape(settings);
    });
    w.Toolbar1_ButtonClick(QStringLiteral("keyParameters"));
    EXPECT_TRUE(checked);
    EXPECT_TRUE(test::prompts().texts().isEmpty());
    // Removes the stored values so that later tests do not inherit them. A failed EXPECT does not
    // end the test, so these lines are still reached.
    platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("Settings"), QStringLiteral("МПЛогин"));
    platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("Settings"), QStringLiteral("ShowOnStart"));
}

// The documents a new user writes in the program as started, from its empty project: the plan
// of a new flat, valid against the published schema; the inspection act of a person customer,
// its engineer taken from the title page with F9, asked for nothing the page greys or F9
// fills; the statement saved with its declarant; and version 02's plan without its premises
// told where they go.

#include "app/program_fixture.h"
#include "frame/commands.h"
#include "frame/protocol.h"
#include "nested-editor/widgets/frm_md_multi.h"
#include "nested-editor/widgets/modal_script.h"
#include "platform/files.h"
#include "project/project_fields.h"
#include "support/screenshot.h"
#include "xmlexport/export_projects.h"
#include "xmlexport/xml_export.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QProcess>
#include <QTimer>

#include <utility>

using namespace kvx;
using platform::Answer;
using platform::Files;

namespace {

// The tests call start() themselves instead of having SetUp do it, so a test can first write
// settings that the program will find when it starts. The helpers that use doc() or window work
// only after that call.
class Documents : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Saved before any test reaches start(), so the export finds the schema folder already
        // set.
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), xmlexport::SchemaFolderKey,
                                      test::referenceDir() + QStringLiteral("/schemas"));
    }
    // Hands the menu action straight to the window's handler, without opening a popup. A missing
    // item ends only this helper: the failure is recorded and the calling test carries on.
    void menu(const char* button, const char* item)
    {
        QAction* a = window->menuItem(QString::fromLatin1(button), QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        window->Toolbar1_ButtonMenuClick(a);
    }
    // The findings of the XML-export protocol: its lines after the heading and the context.
    static QStringList findings()
    {
        // A protocol that cannot be read gives an empty list, just like one with no findings. A
        // test expecting no findings therefore also needs a sign that the export ran, such as its
        // prompt or the protocol's heading.
        return Files()
            .readTextLines(frame::ProtocolFilePath(frame::ProtocolKind::XmlExport))
            .value_or(QStringList{})
            .mid(3);
    }
    QString text(const char* id, int copy = 1) const { return doc().Элемент(code(id, copy)).text(); }
};

TEST_F(Documents, ThePlanOfANewFlatIsValid)
{
    KVX_REQUIRE_REFERENCE();
    start();
    // The filler calls below are for version 06, so the test stops here if the empty project opens
    // in another version.
    ASSERT_EQ(doc().definitions().SchemaVersionCode, 6);
    test::ProjectFiller fill(doc());
    fill.version06Title();
    fill.version06Flat(1);
    // Queued before the click, because the report asks its question while the click is still being
    // handled. The count of one prompt checked below shows that nothing else was asked.
    test::prompts().answer(Answer::Ok); // the report: no finding
    window->Toolbar1_ButtonClick(QStringLiteral("keyV"));
    EXPECT_EQ(findings(), QStringList{});
    ASSERT_EQ(test::prompts().shown().size(), 1u);
    EXPECT_TRUE(test::prompts().texts().value(0).contains(QStringLiteral("документ соответствует схеме")))
        << test::prompts().texts().value(0).toStdString();
    // The path is read from the project after the export, so xmllint checks the very file the
    // program recorded.
    const QString document = project::ProjectFields(doc()).raw(QStringLiteral("XMLПутьКФайлу"));
    QProcess lint;
    // xmllint writes its validation messages to standard error; merging the channels lets
    // readAll() put them in the failure text.
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start(QStringLiteral("xmllint"),
               {QStringLiteral("--noout"), QStringLiteral("--schema"),
                test::referenceDir() + QStringLiteral("/schemas/TP_v06/TP_v06.xsd"), document});
    // Also false when xmllint could not be started, so the exit code is read only from a run that
    // finished within 60 seconds.
    ASSERT_TRUE(lint.waitForFinished(60000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAll().toStdString();
}

TEST_F(Documents, AnActForAPersonCustomerAsksForNothingGreyedOrCopied)
{
    start();
    test::ProjectFiller fill(doc());
    fill.version06Title();
    showSection("Акт");
    // The customer chosen as the user chooses it: the organisation's rows grey.
    focusField("АктВидЗак");
    auto* kind = qobject_cast<QComboBox*>(doc().widget(code("АктВидЗак"), 0));
    ASSERT_NE(kind, nullptr);
    const int person = kind->findText(QStringLiteral("Физическое лицо"));
    // findText gives -1 for a missing entry, and setting that index would clear the choice instead
    // of making it.
    ASSERT_GE(person, 0);
    kind->setCurrentIndex(person);
    // Qt does not emit activated when the index is changed from code, so the signal is sent by
    // hand to reach whatever handles a user's choice. Events are then processed before the enabled
    // states are read.
    emit kind->activated(person);
    QApplication::processEvents();
    EXPECT_FALSE(qobject_cast<QWidget*>(doc().widget(code("АктЗакОргНаим"), 0))->isEnabled());
    EXPECT_TRUE(qobject_cast<QWidget*>(doc().widget(code("АктФЛФам"), 0))->isEnabled());
    fill.set(QStringLiteral("АктФЛФам"), QStringLiteral("Петров"));
    fill.set(QStringLiteral("АктФЛИмя"), QStringLiteral("Петр"));
    // F9 on one engineer field fills them all.
    focusField("АктКИАдресПочтаЭлектр");
    // The key goes to the focused e-mail field, yet the name, number and address are checked too.
    // The test body types none of these values itself.
    key(Qt::Key_F9);
    EXPECT_EQ(text("АктКИФИО"), QStringLiteral("Иванов"));
    EXPECT_EQ(text("АктКИНомРегФЮ"), QStringLiteral("12345"));
    EXPECT_EQ(text("АктКИАдресПочта"), QStringLiteral("693000, г. Южно-Сахалинск, ул. Ленина, д. 1"));
    EXPECT_EQ(text("АктКИАдресПочтаЭлектр"), QStringLiteral("ivanov@example.ru"));
    EXPECT_EQ(text("АктКИФСНИЛС"), QStringLiteral("11223344595"));
    EXPECT_EQ(text("АктТитулДопИнформация"), QStringLiteral("15/2020"));
    test::screenshot(*window, "act_engineer_by_f9");
    // Back on the customer's row after F9, the person's fields must still be enabled.
    focusField("АктВидЗак");
    EXPECT_TRUE(qobject_cast<QWidget*>(doc().widget(code("АктФЛФам"), 0))->isEnabled());
    test::screenshot(*window, "act_person_customer");

    test::prompts().answerFolder(std::nullopt); // the act's schema is not published
    test::prompts().answer(Answer::No);         // the report: the protocol not opened
    menu("keyV", "keyVAct");
    const QStringList found = findings();
    const QString all = found.join(u'\n');
    // Each id is turned into its caption and searched for with the quotes around it, so a caption
    // that is merely part of a longer quoted one does not match.
    for (const char* id :
         {"АктЗакОргНаим", "АктИЮЛСтрана", "АктКИФИО", "АктКИИмя", "АктКИНомРегФЮ", "АктКИФСНИЛС", "АктКИТелефонКИ",
          "АктКИАдресПочта", "АктКИАдресПочтаЭлектр", "АктКИСРО", "АктТитулДопИнформация", "АктТитулДатаДоговора"})
        EXPECT_FALSE(all.contains(QStringLiteral("\"") + doc().definitions().Caption[row(id)] + u'"'))
            << id << "\n"
            << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("(F9)"))) << all.toStdString();
    const QString protocol = frame::ProtocolFilePath(frame::ProtocolKind::XmlExport);
    // The checks above would also pass on an empty protocol; the heading proves that the act's
    // export wrote one.
    EXPECT_EQ(Files().readTextLines(protocol).value_or(QStringList{}).value(0),
              QStringLiteral("Ошибки и предупреждения при XML-выгрузке акта обследования:"));
    // Runs only when KVX_SCREENSHOT is set. The report was answered No, so the protocol window is
    // opened here directly, then found by its title among the visible top-level windows.
    if (!qEnvironmentVariable("KVX_SCREENSHOT").isEmpty() && frame::protocolTextWindow()
        && frame::protocolTextWindow()(protocol)) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != window.get() && w->windowTitle().contains(QStringLiteral("Протокол"))) {
                w->resize(1000, 600);
                test::screenshot(*w, "act_person_customer_protocol");
                w->close();
            }
    }
}

TEST_F(Documents, AStatementWithItsDeclarantIsSaved)
{
    // Two settings describe one declarant: the XML holds the structured data, the other the text
    // shown in the field. Both are saved before start().
    platform::SettingsStore::save(
        frame::ApplicationTitle, QStringLiteral("Settings"), QStringLiteral("МПЗаявительСведXML"),
        QStringLiteral("<Declarant><Person><FIO><Surname>Сидоров</Surname><First>Семен</First>"
                       "</FIO></Person></Declarant>"));
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"),
                                  QStringLiteral("МПЗаявительСвед"), QStringLiteral("Сидоров Семен"));
    start();
    showSection("Титульный");
    auto* fill = qobject_cast<QAbstractButton*>(doc().widget(code("XMLЗаявлениеXML"), 3));
    ASSERT_NE(fill, nullptr);
    QString status;
    // Registered before the click, since the form is filled, saved and closed from inside this
    // callback. The status is kept outside it so that it can be checked once the form is gone.
    test::whenShown([&](nested_editor::frmMDMulti& request) {
        nested_editor::NestedRecord& r = request.record();
        const auto set = [&](const char* id, const char* value) {
            const int at = r.НомерЗакладки(QString::fromUtf8(id));
            ASSERT_GE(at, 0) << id;
            r.Элемент(at, 0).setText(QString::fromUtf8(value));
        };
        set("Requests_GZK_Realty/SenderKod", "123456789012");
        set("Requests_GZK_Realty/Kind_Delivery", "Почтовым отправлением");
        set("Requests_GZK_Realty/Recipient", "Заявитель");
        set("Requests_GZK_Realty/ReqЗапрашДокумент", "1");
        // F9 on the declarant's text takes the settings' default declarant.
        const int declarant = r.НомерЗакладки(QStringLiteral("Requests_GZK_Realty/ReqЗаявительСвед"));
        qobject_cast<QWidget*>(request.Элемент(declarant, 0).widget())->setFocus();
        QApplication::processEvents();
        // Sent to whichever widget holds the focus after events are processed, as a compound
        // control may pass it to a child.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        EXPECT_EQ(request.Элемент(declarant, 0).text(), QStringLiteral("Сидоров Семен"));
        // Prompts during the save that have no queued answer are ignored; the status text decides
        // the result.
        test::prompts().onUnexpected = [](const QString&) {};
        request.Toolbar1_ButtonClick(QStringLiteral("Save"));
        status = request.statusText();
        request.record().setNoSaveM(false);
        test::pressEscape(request);
    });
    fill->click();
    // The status stays empty, and this fails, if the form never appeared. On failure the saving
    // protocol is printed.
    EXPECT_EQ(status, QStringLiteral("Сохранено успешно."))
        << Files()
               .readTextLines(frame::ProtocolFilePath(frame::ProtocolKind::Saving))
               .value_or(QStringList{})
               .join(u'\n')
               .toStdString();
    EXPECT_TRUE(text("XMLЗаявлениеXML").contains(QStringLiteral("Сидоров")));
}

TEST_F(Documents, Version02NamesTheSectionOfThePremises)
{
    start();
    // The previous handler is kept and put back after the export, so unplanned prompts are ignored
    // only during the version change and the export.
    const auto lenient = std::exchange(test::prompts().onUnexpected, [](const QString&) {});
    test::prompts().answer(Answer::Yes).answer(Answer::Ok).answer(Answer::Ok).answer(Answer::Ok);
    frame::runCommand(QStringLiteral("keyChange02"));
    ASSERT_EQ(doc().definitions().SchemaVersionCode, 2);
    // Drops answers the version change left unused; otherwise the export's report could take an
    // old Ok instead of the No queued next.
    test::prompts().clear();
    test::prompts().answer(Answer::No);
    window->Toolbar1_ButtonClick(QStringLiteral("keyV"));
    test::prompts().onUnexpected = lenient;
    EXPECT_TRUE(findings().join(u'\n').contains(QStringLiteral("раздел \"Характеристики\"")))
        << findings().join(u'\n').toStdString();
}

} // namespace

// The nested-record editor in the started program, as a new user meets it: the settings from
// the toolbar, the "Заполнить" of a record field of a version-06 plan, and a second level
// opened over the first.
#include "app/program_fixture.h"
#include "exchange/exchange_register.h"
#include "exchange/send_status.h"
#include "frame/names.h"
#include "frame/text_normalisation.h"
#include "modal_script.h"
#include "nested-editor/toolbar_buttons.h"
#include "platform/scripted_prompts.h"
#include "platform/settings_store.h"
#include "project/project_file.h"
#include "support/crypto_files.h"
#include "support/register_builder.h"
#include "support/screenshot.h"
#include "support/test_env.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QTimer>

#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <algorithm>
#include <utility>

using namespace kvx;
using nested_editor::frmMDMulti;

using test::tabsOf;

struct NestedProgram : test::ProgramTest {
    // The "Заполнить" button of a record field on the selected page.
    QAbstractButton* fillButton(const char* id) const
    {
        return qobject_cast<QAbstractButton*>(doc().widget(document::elementCode(1, row(id)), 3));
    }
};

TEST_F(NestedProgram, SettingsOpenModallyAndReopenWhereTheyWere)
{
    mainwindow::Form1& w = start();
    QRect left;
    test::whenShown([&](frmMDMulti& settings) {
        EXPECT_EQ(QApplication::activeModalWidget(), &settings);
        EXPECT_EQ(settings.parentWidget(), &w);
        EXPECT_EQ(settings.windowTitle(), "Настройки");
        EXPECT_EQ(tabsOf(settings.TS1()), (QStringList{"Настройки", "Отправка"}));
        EXPECT_FALSE(settings.Toolbar1()->isVisible());
        EXPECT_TRUE(settings.OKButton()->isVisible());
        EXPECT_TRUE(settings.CancelButton()->isVisible());
        EXPECT_TRUE(settings.Комманда2()->isVisible());
        settings.move(settings.pos() + QPoint(23, 19));
        left = settings.geometry();
        test::pressEscape(settings);
    });
    w.Toolbar1_ButtonClick(QStringLiteral("keyParameters"));
    EXPECT_TRUE(left.isValid());
    EXPECT_EQ(nested_editor::CurrentNestedEditor(), nullptr);

    QRect again;
    test::whenShown([&](frmMDMulti& settings) {
        again = settings.geometry();
        test::pressEscape(settings);
    });
    w.Toolbar1_ButtonClick(QStringLiteral("keyParameters"));
    EXPECT_EQ(again, left);
    EXPECT_TRUE(test::prompts().texts().isEmpty());
}

// "Выбрать..." of the sender's certificate: empty for a new user, the key file chosen shows
// its subject, which the settings keep when they are opened again.
TEST_F(NestedProgram, TheCertificateChosenShowsItsSubjectKeptAfterReopening)
{
    const test::TestKey key =
        test::makeTestKey(test::KeyKind::Rsa, test::freshFolder(QStringLiteral("cert")), QStringLiteral("cert"),
                          QStringLiteral("Петров Петр Петрович"), QStringLiteral("p"));
    mainwindow::Form1& w = start();
    auto certificate = [](frmMDMulti& settings, int part) {
        return settings.Элемент(
            document::elementCode(1, settings.record().НомерЗакладки(QStringLiteral("МПСертификат"))), part);
    };
    test::whenShown([&](frmMDMulti& settings) {
        settings.TS1()->setCurrentIndex(1);
        QApplication::processEvents();
        auto* button = qobject_cast<QAbstractButton*>(certificate(settings, 3).widget());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), "Выбрать...");
        // A new user has chosen none: the field is empty.
        EXPECT_EQ(certificate(settings, 0).text(), "");
        test::screenshot(settings, "settings-certificate-new-user");
        test::prompts().answerOpenFiles({key.pkcs12}).answerPassword(QStringLiteral("p"));
        button->click();
        EXPECT_EQ(certificate(settings, 0).text(), "Петров Петр Петрович");
        test::screenshot(settings, "settings-certificate");
        settings.OKButton()->click();
    });
    w.Toolbar1_ButtonClick(QStringLiteral("keyParameters"));
    QString shown;
    test::whenShown([&](frmMDMulti& settings) {
        shown = certificate(settings, 0).text();
        test::pressEscape(settings);
    });
    w.Toolbar1_ButtonClick(QStringLiteral("keyParameters"));
    EXPECT_EQ(shown, "Петров Петр Петрович");
    EXPECT_EQ(test::prompts().texts().size(), 1) << test::prompts().texts().join(u'|').toStdString();
    platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("User"), QStringLiteral("PersonalKeyFile"));
}

// "Заполнить" of the title page's statement field opens its record titled by the tab and the
// field; a second level opened through the first's interface closes back to it, and the first
// window's wheel still scrolls its own page.
TEST_F(NestedProgram, RecordFieldOpensItsRecordAndASecondLevel)
{
    mainwindow::Form1& w = start();
    ASSERT_EQ(doc().definitions().SchemaVersionCode, 6);
    showSection("Титульный");
    QAbstractButton* fill = fillButton("XMLЗаявлениеXML");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->text(), "Заполнить");
    const definitions::DefinitionStore& defs = doc().definitions();
    const QString title = frame::CleanStars(w.pages().TS1()->tabText(w.pages().TS1()->currentIndex())
                                            + QStringLiteral(" - ") + defs.Caption[row("XMLЗаявлениеXML")]);
    bool innerSeen = false;
    test::whenShown([&](frmMDMulti& request) {
        EXPECT_EQ(request.windowTitle(), title);
        EXPECT_EQ(QApplication::activeModalWidget(), &request);
        EXPECT_EQ(tabsOf(request.TS1()), QStringList{"Заявление"});
        EXPECT_EQ(request.Frame1()->title(), "Заявление");
        EXPECT_TRUE(request.Toolbar1()->isVisible());
        // The request copies from another document once it has its fields.
        EXPECT_EQ(request.buttonShown("keyCopyXML"), !request.record().sRM().isEmpty());
        EXPECT_EQ(request.record().parentDocument(), &doc());
        test::screenshot(request, "nested_program_request");

        // The request's fields and table are laid out on its tab; its page is longer than the frame.
        ASSERT_GE(request.VS1()->maximum(), 2);
        const int first = request.record().SectionFirstFieldRow()[0];
        EXPECT_TRUE(request.record().controlState(document::elementCode(1, first), 1).shown);
        const int table = int(request.record().sEM().indexOf(QStringLiteral("Таблица")));
        ASSERT_GE(table, first);
        request.VS1()->setValue(std::min(table - first, request.VS1()->maximum()));
        EXPECT_TRUE(request.record().controlState(document::elementCode(1, table), 0).shown);
        EXPECT_FALSE(qobject_cast<QWidget*>(request.Элемент(table, 0).widget())->isHidden());
        request.VS1()->setValue(0);
        test::whenShown(
            [&](frmMDMulti& declarant) {
                innerSeen = true;
                EXPECT_EQ(QApplication::activeModalWidget(), &declarant);
                EXPECT_EQ(declarant.windowTitle(), "Заявление - Заявитель");
                EXPECT_EQ(declarant.record().ParentEditor, &request.record());
                EXPECT_TRUE(declarant.buttonShown("keyDeclarant"));
                test::pressEscape(declarant);
            },
            &request);
        nested_editor::NestedEditorParameters p;
        p.sRVers = QStringLiteral("Declarant");
        p.formname = QStringLiteral("Заявление - Заявитель");
        const nested_editor::NestedEditorOutcome inner = request.openNestedEditor(p);
        EXPECT_TRUE(inner.opened);
        EXPECT_TRUE(inner.accepted);
        EXPECT_EQ(nested_editor::CurrentNestedEditor(), &request);
        EXPECT_EQ(QApplication::activeModalWidget(), &request);
        test::wheel(request.Frame1(), -1);
        test::wheel(request.Frame1(), -1);
        EXPECT_EQ(request.VS1()->value(), 2);
        test::pressEscape(request);
    });
    fill->click();
    EXPECT_TRUE(innerSeen);
    EXPECT_EQ(nested_editor::CurrentNestedEditor(), nullptr);
    EXPECT_TRUE(test::prompts().texts().isEmpty());
}

// The request's declarant field: its "Заполнить" opens the declarant one level deeper, filled
// from the settings' default declarant; so does the settings' own field of that default.
TEST_F(NestedProgram, TheDeclarantsFillOpensTheDeclarantWithTheDefault)
{
    platform::SettingsStore::save(
        frame::ApplicationTitle, QStringLiteral("Settings"), QStringLiteral("МПЗаявительСведXML"),
        QStringLiteral("<Declarant><Person><FIO><Surname>Сидоров</Surname><First>Семен</First>"
                       "</FIO></Person></Declarant>"));
    start();
    showSection("Титульный");
    QAbstractButton* fill = fillButton("XMLЗаявлениеXML");
    ASSERT_NE(fill, nullptr);
    bool declarantSeen = false;
    QString surname;
    test::whenShown([&](frmMDMulti& request) {
        const int field = request.record().НомерЗакладки(QStringLiteral("Requests_GZK_Realty/Declarant"));
        ASSERT_GE(field, 0);
        auto* button = qobject_cast<QAbstractButton*>(request.Элемент(field, 3).widget());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), "Заполнить");
        test::whenShown(
            [&](frmMDMulti& declarant) {
                declarantSeen = true;
                const int s = declarant.record().НомерЗакладки(QStringLiteral("Declarant/Person/FIO/Surname"));
                surname = declarant.Элемент(s, 0).text();
                declarant.record().setNoSaveM(false);
                test::pressEscape(declarant);
            },
            &request);
        QTest::mouseClick(button, Qt::LeftButton);
        request.record().setNoSaveM(false);
        test::pressEscape(request);
    });
    fill->click();
    EXPECT_TRUE(declarantSeen);
    EXPECT_EQ(surname, "Сидоров");
}

TEST_F(NestedProgram, TheSettingsDefaultDeclarantOpensItsRecordToo)
{
    mainwindow::Form1& w = start();
    bool declarantSeen = false;
    test::whenShown([&](frmMDMulti& settings) {
        const int field = settings.record().НомерЗакладки(QStringLiteral("МПЗаявительСведXML"));
        ASSERT_GE(field, 0);
        auto* button = qobject_cast<QAbstractButton*>(settings.Элемент(field, 3).widget());
        ASSERT_NE(button, nullptr);
        test::whenShown(
            [&](frmMDMulti& declarant) {
                declarantSeen = true;
                declarant.record().setNoSaveM(false);
                test::pressEscape(declarant);
            },
            &settings);
        QTest::mouseClick(button, Qt::LeftButton);
        test::pressEscape(settings);
    });
    w.Toolbar1_ButtonClick(QStringLiteral("keyParameters"));
    EXPECT_TRUE(declarantSeen) << test::prompts().texts().join(u'\n').toStdString();
}

// Every key of a record window's toolbar runs the command of the window's own table or says that
// it is not available yet; the windows and menus a command opens are closed as they come, and
// its questions take their default answer.
TEST_F(NestedProgram, EveryToolbarKeyRunsItsCommandOrSaysItIsNotAvailable)
{
    start();
    showSection("Титульный");
    QAbstractButton* fill = fillButton("XMLЗаявлениеXML");
    ASSERT_NE(fill, nullptr);
    platform::ScriptedPrompts& prompts = test::prompts();
    const auto unexpected = std::exchange(prompts.onUnexpected, [](const QString&) {});
    QStringList reported;
    test::inOpenedRecord(fill, [&](frmMDMulti& record) {
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&record] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()); dialog && dialog != &record)
                dialog->reject();
        });
        closer.start();
        for (const nested_editor::ToolbarButton& b : nested_editor::toolbarButtons()) {
            const QString key = QString::fromUtf16(b.key);
            // SaveClose would close the window the others are pressed in: Save runs the same save.
            if (key.isEmpty() || b.style == nested_editor::ButtonStyle::Separator || key == u"SaveClose")
                continue;
            prompts.clear();
            record.Toolbar1_ButtonClick(key);
            const bool said = prompts.texts().contains(QStringLiteral("Команда \"") + QString::fromUtf16(b.toolTip)
                                                       + QStringLiteral("\" пока недоступна в этой версии программы."));
            EXPECT_NE(said, record.commands().has(key)) << key.toStdString();
            if (said)
                reported << key;
            ASSERT_EQ(nested_editor::CurrentNestedEditor(), &record) << key.toStdString();
        }
        EXPECT_TRUE(record.commands().has(QStringLiteral("SaveClose")));
    });
    prompts.onUnexpected = unexpected;
    EXPECT_EQ(reported, (QStringList{"Open", "keyV", "keyZip", "Print", "keyView", "keyCopyFrom"}));
}

// The request-number combo of a request lists the register's packages of the open project with
// the status "0042" once it takes the focus; the text typed in stays.
TEST_F(NestedProgram, TheRequestNumberComboListsTheRegistersSuspendedPackages)
{
    platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("Settings"),
                                    QStringLiteral("МПЗаявлениеВерсия"));
    start();
    project::projectFileState().TextFile = test::freshFolder() + QStringLiteral("/Дом");
    test::RegisterPlan mine;
    mine.attributes = {{"path", exchange::CurrentProjectFilePath()}};
    mine.sent = {{{{"num", "77-01/1"}, {"statuscode", "0042"}}, {}},
                 {{{"num", "77-01/2"}, {"statuscode", "0001"}}, {}},
                 {{{"num", "77-01/3"}, {"statuscode", "0042"}}, {}}};
    const QString registerFile = exchange::RegisterFilePath();
    ASSERT_TRUE(test::writeRegisterFile(registerFile, test::registerXml({mine})));
    exchange::ForgetRegister();
    showSection("Титульный");
    QAbstractButton* fill = fillButton("XMLЗаявлениеXML");
    ASSERT_NE(fill, nullptr);
    QStringList items;
    QString text;
    test::inOpenedRecord(fill, [&](frmMDMulti& w) {
        ASSERT_EQ(w.record().pickedKind(), "Requests_GZK_Realty");
        const int code =
            document::elementCode(1, w.record().НомерЗакладки(QStringLiteral("Requests_GZK_Realty/ReqRegFolder")));
        ASSERT_NE(qobject_cast<QComboBox*>(w.record().document().widget(code, 0)), nullptr);
        w.Элемент(code).setText(QStringLiteral("свой"));
        // The combo's focus, as its widget reports it.
        w.record().document().raise(document::ControlFamily::Cm, document::FieldEvent::GotFocus, code);
        items = w.Элемент(code).items();
        text = w.Элемент(code).text();
    });
    QFile::remove(registerFile);
    exchange::ForgetRegister();
    project::projectFileState().TextFile.clear();
    EXPECT_EQ(items, (QStringList{"77-01/1", "77-01/3"}));
    EXPECT_EQ(text, "свой");
}

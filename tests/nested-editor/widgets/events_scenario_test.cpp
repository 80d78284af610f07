// The nested window's events in the started program, as a new user meets them: the request of
// the title page marked by typing, its closing question kept or answered, the personal receipt
// switching its groups, the declarant's text cleared by Delete; in the settings a password that
// Ctrl+C does not copy and Esc closing without a question; the declarant-kind menu and the hint
// panel on the screen.
#include "app/program_fixture.h"
#include "modal_script.h"
#include "nested-editor/record_rules.h"
#include "support/screenshot.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QToolBar>

using namespace kvx;
using nested_editor::frmMDMulti;
using platform::Answer;

namespace {

struct NestedEventsProgram : test::ProgramTest {
    QAbstractButton* fillButton(const char* id) const
    {
        return qobject_cast<QAbstractButton*>(doc().widget(document::elementCode(1, row(id)), 3));
    }
};

QWidget* fieldPart(frmMDMulti& w, const QString& id, int partNumber)
{
    return qobject_cast<QWidget*>(w.record().document().widget(w.record().НомерЗакладки(id), partNumber));
}

} // namespace

TEST_F(NestedEventsProgram, TheRequestMarksAsksSwitchesItsGroupsAndClearsTheDeclarant)
{
    start();
    showSection("Титульный");
    QAbstractButton* fill = fillButton("XMLЗаявлениеXML");
    ASSERT_NE(fill, nullptr);
    bool reachedEnd = false;
    test::whenShown([&](frmMDMulti& request) {
        request.resize(1000, 1300);
        QApplication::processEvents();
        const QString title = request.windowTitle();
        ASSERT_FALSE(title.endsWith(u" *"));

        // Typing marks the record.
        auto* sender =
            qobject_cast<QLineEdit*>(fieldPart(request, QStringLiteral("Requests_GZK_Realty/SenderName"), 0));
        ASSERT_NE(sender, nullptr);
        sender->setFocus();
        QTest::keyClicks(sender, QStringLiteral("Sender"));
        EXPECT_EQ(request.windowTitle(), title + QStringLiteral(" *"));

        // Ticking the personal receipt opens the office group and locks the delivery group.
        const QString office = QStringLiteral("Requests_GZK_Realty/Organization_RR/Name_RR");
        const QString delivery = QStringLiteral("Requests_GZK_Realty/Recipient");
        auto* box = qobject_cast<QCheckBox*>(fieldPart(request, nested_editor::KindPersonalId, 0));
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(box->isChecked());
        EXPECT_FALSE(fieldPart(request, office, 1)->isEnabled());
        EXPECT_TRUE(fieldPart(request, delivery, 1)->isEnabled());
        box->click();
        EXPECT_TRUE(fieldPart(request, office, 1)->isEnabled());
        EXPECT_FALSE(fieldPart(request, delivery, 1)->isEnabled());
        EXPECT_TRUE(request.record().controlState(request.record().НомерЗакладки(delivery), 0).locked);
        EXPECT_FALSE(request.record().controlState(request.record().НомерЗакладки(office), 0).locked);
        box->click();
        EXPECT_FALSE(fieldPart(request, office, 1)->isEnabled());
        EXPECT_TRUE(fieldPart(request, delivery, 1)->isEnabled());

        // Delete in the declarant's text asks, and Да empties the text and the record.
        const int record = request.record().НомерЗакладки(QStringLiteral("Requests_GZK_Realty/Declarant"));
        request.Элемент(record, 0).setText(QStringLiteral("<Declarant/>"));
        request.Элемент(record + 1, 0).setText(QStringLiteral("Иванов Иван"));
        auto* mirror = qobject_cast<QLineEdit*>(request.Элемент(record + 1, 0).widget());
        ASSERT_NE(mirror, nullptr);
        mirror->setFocus();
        test::prompts().answer(Answer::Yes);
        QTest::keyClick(mirror, Qt::Key_Delete);
        EXPECT_EQ(request.Элемент(record + 1, 0).text(), "");
        EXPECT_EQ(request.Элемент(record, 0).text(), "");

        // Esc asks; Отмена keeps the window and its mark, Нет closes it.
        test::prompts().answer(Answer::Cancel);
        test::pressEscape(request);
        EXPECT_EQ(nested_editor::CurrentNestedEditor(), &request);
        EXPECT_TRUE(request.isVisible());
        EXPECT_EQ(request.windowTitle(), title + QStringLiteral(" *"));
        reachedEnd = true;
        test::prompts().answer(Answer::No);
        test::pressEscape(request);
    });
    fill->click();
    EXPECT_TRUE(reachedEnd);
    EXPECT_EQ(nested_editor::CurrentNestedEditor(), nullptr);
    EXPECT_EQ(test::prompts().texts(),
              (QStringList{"Очистить сведения для печатного и электронного документа в данном поле?",
                           "Сведения не были сохранены. Сохранить?", "Сведения не были сохранены. Сохранить?"}));
}

TEST_F(NestedEventsProgram, SettingsCopyNoPasswordAndCloseOnEscWithoutAQuestion)
{
    mainwindow::Form1& w = start();
    bool checked = false;
    test::whenShown([&](frmMDMulti& settings) {
        settings.TS1()->setCurrentIndex(1);
        auto* password = qobject_cast<QLineEdit*>(fieldPart(settings, QStringLiteral("МППароль"), 0));
        ASSERT_NE(password, nullptr);
        password->setFocus();
        QTest::keyClicks(password, QStringLiteral(" my pass "));
        QApplication::clipboard()->setText(QStringLiteral("as it was"));
        QTest::keyClick(password, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(password, Qt::Key_Insert, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), "as it was");
        // Leaving it keeps the password as typed.
        fieldPart(settings, QStringLiteral("МПЛогин"), 0)->setFocus();
        settings.record().document().raise(document::ControlFamily::Text, document::FieldEvent::LostFocus,
                                           settings.record().НомерЗакладки(QStringLiteral("МППароль")));
        EXPECT_EQ(password->text(), " my pass ");
        checked = true;
        test::pressEscape(settings);
    });
    w.Toolbar1_ButtonClick(QStringLiteral("keyParameters"));
    EXPECT_TRUE(checked);
    EXPECT_EQ(nested_editor::CurrentNestedEditor(), nullptr);
    EXPECT_TRUE(test::prompts().texts().isEmpty());
}

// The declarant-kind menu open at its button, and the hint panel on, for the screenshots.
TEST_F(NestedEventsProgram, DeclarantMenuAndHintPanelOnTheScreen)
{
    start();
    showSection("Титульный");
    QAbstractButton* fill = fillButton("XMLЗаявлениеXML");
    ASSERT_NE(fill, nullptr);
    test::whenShown([&](frmMDMulti& request) {
        auto* pod = request.Toolbar1()->findChild<QAction*>(QStringLiteral("keyPod"));
        ASSERT_NE(pod, nullptr);
        pod->trigger();
        EXPECT_TRUE(request.Frm2()->isVisible());
        test::screenshot(request, "nested_hint_panel");
        test::whenShown(
            [&](frmMDMulti& declarant) {
                declarant.Toolbar1_ButtonClick(QStringLiteral("keyDeclarant"));
                ASSERT_NE(declarant.ОПФ(), nullptr);
                EXPECT_TRUE(declarant.ОПФ()->isVisible());
                if (!qEnvironmentVariable("KVX_SCREENSHOT").isEmpty()) {
                    QTest::qWait(400);
                    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                                 qEnvironmentVariable("KVX_SCREENSHOT")
                                                                     + QStringLiteral("/nested_declarant_menu.png")});
                }
                declarant.ОПФ()->hide();
                // A new declarant took the settings' default: it has changes, not to be saved here.
                declarant.record().setNoSaveM(false);
                test::pressEscape(declarant);
            },
            &request);
        nested_editor::NestedEditorParameters p;
        p.sRVers = QStringLiteral("Declarant");
        p.formname = QStringLiteral("Заявление - Заявитель");
        request.openNestedEditor(p);
        test::pressEscape(request);
    });
    fill->click();
    EXPECT_EQ(nested_editor::CurrentNestedEditor(), nullptr);
}

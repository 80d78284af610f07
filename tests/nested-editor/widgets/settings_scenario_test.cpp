// The program settings in the started program, as a new user meets them: "keyParameters", the
// tips window switched off and the statement chosen, the package's region and code filled in,
// saved; started again the program follows them, and the statement field of a version-06 plan
// whose premises are registered opens a statement of changes.
#include "app/program_fixture.h"
#include "frame/names.h"
#include "frame/settings_keys.h"
#include "mainwindow/tips_window.h"
#include "modal_script.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "signing/signature_check.h"
#include "support/screenshot.h"
#include "support/tips_windows.h"
#include "support/typing.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace kvx;
using nested_editor::frmMDMulti;

namespace {

// Part 0 of the field with this id. The result is a plain QWidget that callers cast to the class
// they expect; a missing widget and one of the wrong class both end as null there, so one check
// covers both.
QWidget* settingsWidget(frmMDMulti& w, const char* id)
{
    return qobject_cast<QWidget*>(w.record().document().widget(w.record().НомерЗакладки(QString::fromUtf8(id)), 0));
}

// Reads the store itself and not the window, so it shows what was really written. The default
// "<нет>" tells a key that was never stored from one stored with no text.
QString storedSetting(const QString& key)
{
    return platform::SettingsStore::get(frame::ApplicationTitle, frame::FieldSettingsSection, key,
                                        QStringLiteral("<нет>"));
}

} // namespace

// Lets one test run the program twice over the same stored settings. The store outlives the main
// window, so what the first run saves is what the second one finds, until TearDown clears the
// section.
struct SettingsProgram : test::ProgramTest {
    // What this user stored goes with him.
    void TearDown() override
    {
        // The base fixture comes down first, so the section is cleared last and anything stored
        // during that step goes too.
        test::ProgramTest::TearDown();
        platform::SettingsStore::remove(frame::ApplicationTitle, frame::FieldSettingsSection);
    }
    // The main window as start-up makes it, counting the tips windows it opens.
    mainwindow::Form1& startCountingTips()
    {
        // On a second call the old main window is closed and destroyed before start() makes the
        // new one. The document is marked unmodified first, so that closing does not meet unsaved
        // changes. The tips count is not reset here; the caller does that.
        if (window) {
            window->doc().setModified(false);
            window->close();
            window.reset();
        }
        return start();
    }
    // Part 3 of the field's element is its button. The result is null when there is no button, so
    // callers check it before use.
    QAbstractButton* fillButton(const char* id) const
    {
        return qobject_cast<QAbstractButton*>(doc().widget(document::elementCode(1, row(id)), 3));
    }

    test::TipsWindows tips;
    // An alias of the counter inside tips, not a copy: setting it to 0 between two starts resets
    // the count itself.
    int& tipsShown = tips.shown;
};

TEST_F(SettingsProgram, NewUsersSettingsAreStoredAndFollowedOnTheNextStart)
{
    // A new user: nothing stored yet.
    platform::SettingsStore::remove(frame::ApplicationTitle, frame::FieldSettingsSection);
    mainwindow::Form1& first = startCountingTips();
    EXPECT_EQ(tipsShown, 1);

    bool saved = false;
    // Registered before "keyParameters" is sent, because the settings window lives and closes
    // within that call: the line after it already checks saved.
    test::whenShown([&](frmMDMulti& settings) {
        QApplication::setActiveWindow(&settings);
        settings.resize(1000, 760);
        QApplication::processEvents();
        auto* tips = qobject_cast<QCheckBox*>(settingsWidget(settings, "ShowOnStart"));
        auto* statement = qobject_cast<QCheckBox*>(settingsWidget(settings, "МПЗаявлениеВерсия"));
        // A failure here also closes the window with Escape. Returning alone would leave it open,
        // with the toolbar call still waiting for it.
        if (!tips || !statement) {
            ADD_FAILURE() << "no check boxes on the first tab";
            test::pressEscape(settings);
            return;
        }
        EXPECT_TRUE(tips->isChecked());
        EXPECT_FALSE(statement->isChecked());
        // A click reverses each box, so the ticked one is stored as 0 and the unticked one as 1.
        tips->click();
        statement->click();
        EXPECT_TRUE(settings.windowTitle().endsWith(u" *"));
        test::screenshot(settings, "settings_tab_settings");

        settings.TS1()->setCurrentIndex(1);
        // The widgets of the second tab are looked up only after the switch and a turn of the
        // event loop.
        QApplication::processEvents();
        auto* region = qobject_cast<QComboBox*>(settingsWidget(settings, "МПРегионПакет"));
        auto* okato = qobject_cast<QLineEdit*>(settingsWidget(settings, "МПОКАТОПакет"));
        auto* password = qobject_cast<QLineEdit*>(settingsWidget(settings, "МППароль"));
        if (!region || !okato || !password) {
            ADD_FAILURE() << "no region, code or password on the second tab";
            // Needed here and not in the early exit above, because two boxes have been changed by
            // now.
            settings.record().setNoSaveM(false);
            test::pressEscape(settings);
            return;
        }
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(password->text().isEmpty());
        const int adygea = region->findText(QStringLiteral("Республика Адыгея (Адыгея)"));
        ASSERT_GE(adygea, 0);
        region->setCurrentIndex(adygea);
        // Qt emits activated only when the user picks an entry, not for setCurrentIndex, so the
        // signal is sent by hand to make this count as a user's choice.
        emit region->activated(adygea);
        okato->setFocus();
        test::typeText(okato, QStringLiteral("79401"));
        test::screenshot(settings, "settings_tab_sending");
        // Ctrl+S saves and leaves the window open, so the status text and the star gone from the
        // title can be checked before Escape.
        QTest::keyClick(okato, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(settings.statusText(), "Сохранено успешно.");
        saved = settings.statusText() == u"Сохранено успешно.";
        EXPECT_FALSE(settings.windowTitle().endsWith(u" *"));
        test::pressEscape(settings);
    });
    first.Toolbar1_ButtonClick(QStringLiteral("keyParameters"));
    ASSERT_TRUE(saved);
    // Neither the saving nor the closing after it may have asked anything.
    EXPECT_TRUE(test::prompts().texts().isEmpty()) << test::prompts().texts().join(u'|').toStdString();
    EXPECT_EQ(storedSetting(frame::ShowOnStartKey), "0");
    EXPECT_EQ(storedSetting(frame::StatementVersionKey), "1");
    // The region is picked by its name but stored as a code, 01. The next start has to turn that
    // code back into the name.
    EXPECT_EQ(storedSetting(frame::PackageRegionKey), "01");
    EXPECT_EQ(storedSetting(frame::PackageOkatoKey), "79401");
    // The password field was looked at but not filled in, and saving must then leave its key out
    // of the store altogether.
    EXPECT_EQ(storedSetting(frame::PasswordKey), "<нет>");

    // Started again: no tips, and the region shown by its name.
    tipsShown = 0;
    mainwindow::Form1& again = startCountingTips();
    EXPECT_EQ(tipsShown, 0);
    QString regionShown;
    test::whenShown([&](frmMDMulti& settings) {
        settings.TS1()->setCurrentIndex(1);
        QApplication::processEvents();
        if (auto* region = qobject_cast<QComboBox*>(settingsWidget(settings, "МПРегионПакет")))
            regionShown = region->currentText();
        test::pressEscape(settings);
    });
    again.Toolbar1_ButtonClick(QStringLiteral("keyParameters"));
    EXPECT_EQ(regionShown, "Республика Адыгея (Адыгея)");

    // A registered premises: the statement is one of changes, and its change record opens.
    ASSERT_EQ(doc().definitions().SchemaVersionCode, 6);
    // The number has to be in the plan before the statement is opened, since the kind of statement
    // expected below depends on it.
    focusField("ТЛКадНомер");
    auto* number = qobject_cast<QWidget*>(doc().widget(code("ТЛКадНомер"), 0));
    ASSERT_NE(number, nullptr);
    test::typeText(number, QStringLiteral("01:08:0504010:123"));
    EXPECT_EQ(doc().Элемент(code("ТЛКадНомер")).text(), "01:08:0504010:123");
    showSection("Титульный");
    QAbstractButton* fill = fillButton("XMLЗаявлениеXML");
    ASSERT_NE(fill, nullptr);
    // Both are filled inside callbacks and compared at the end, so a window that never opens fails
    // the comparison.
    QString kindShown;
    QString changesKind;
    test::inOpenedRecord(fill, [&](frmMDMulti& statement) {
        EXPECT_EQ(statement.record().pickedKind(), "StatementGKN");
        if (auto* kind = qobject_cast<QComboBox*>(settingsWidget(statement, "StatementGKN/Type")))
            kindShown = kind->currentText();
        test::screenshot(statement, "settings_statement_of_changes");
        auto* changes = qobject_cast<QAbstractButton*>(statement.record().document().widget(
            statement.record().НомерЗакладки(QStringLiteral("StatementGKN/Statement/StatementGKU/GKUIS/Flat")), 3));
        // A click on a disabled button does nothing, and the callback would then be left waiting
        // for a window. Hence the check before it is registered.
        if (!changes || !changes->isEnabled()) {
            ADD_FAILURE() << "the change record cannot be opened";
            return;
        }
        // A third window on top of the main one and the statement. It is closed with Escape before
        // the statement's own callback ends.
        test::whenShown(
            [&](frmMDMulti& flat) {
                changesKind = flat.record().pickedKind();
                test::screenshot(flat, "settings_statement_changes_record");
                flat.record().setNoSaveM(false);
                test::pressEscape(flat);
            },
            &statement);
        changes->click();
    });
    EXPECT_EQ(kindShown, "Учет изменений");
    EXPECT_EQ(changesKind, "Flat");
}

// The folder chosen with "Обзор..." on "Отправка" is the one whose certificates the signature
// check trusts.
TEST_F(SettingsProgram, TrustedFolderChosenInTheSettingsIsTheChecksOwn)
{
    platform::SettingsStore::remove(frame::ApplicationTitle, frame::FieldSettingsSection);
    mainwindow::Form1& main = startCountingTips();
    const QString folder = test::freshFolder(QStringLiteral("trusted"));
    // The check at the end concerns which files are found, not what they hold, so a file with just
    // the opening line of a certificate is enough.
    platform::Files().writeBytesAtomically(folder + QStringLiteral("/ca.pem"), "-----BEGIN CERTIFICATE-----\n");
    bool chosen = false;
    test::whenShown([&](frmMDMulti& settings) {
        settings.TS1()->setCurrentIndex(1);
        QApplication::processEvents();
        // The same row serves twice: part 3 is the button that asks for the folder, part 0 the
        // text field that receives it.
        const int row = settings.record().НомерЗакладки(frame::TrustedCertificatesFolderKey);
        auto* browse = qobject_cast<QAbstractButton*>(settings.record().document().widget(row, 3));
        if (!browse) {
            ADD_FAILURE() << "no folder button";
            test::pressEscape(settings);
            return;
        }
        // The folder is queued before the click, as the button asks for it at once and the field
        // is read on the next line.
        test::prompts().answerFolder(folder);
        browse->click();
        chosen = settings.record().Элемент(row, 0).text() == folder;
        // This test saves with the OK button, where the one above used Ctrl+S, and the window has
        // to close by it, for no Escape follows.
        settings.OKButton()->click();
    });
    main.Toolbar1_ButtonClick(QStringLiteral("keyParameters"));
    EXPECT_TRUE(chosen);
    EXPECT_EQ(storedSetting(frame::TrustedCertificatesFolderKey), folder);
    // The folder was freshly made, so the list must hold exactly this one file, with its full
    // path.
    EXPECT_EQ(signing::trustedCertificateFiles(), QStringList{folder + QStringLiteral("/ca.pem")});
}

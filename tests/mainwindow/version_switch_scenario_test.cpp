// The version menu of the main window as a user meets it: 06 -> 03 -> 06 on a saved project and
// on a modified one, with each answer, then what the window shows for every version code, and
// a switch that cannot be done.

#include "mainwindow/form1.h"

#include "definitions/definition_store.h"
#include "definitions/schema_version.h"
#include "editor/pages/section_pages.h"
#include "frame/names.h"
#include "frame/settings_keys.h"
#include "frame/widgets/toolbar_icons.h"
#include "mainwindow/project_link.h"
#include "platform/settings_store.h"
#include "platform/text_codec.h"
#include "project/new_project.h"
#include "project/project_file.h"
#include "project/version_switch.h"
#include "project/xml_parameters.h"
#include "support/test_env.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::mainwindow;
using namespace kvx::project;
using platform::Answer;
using platform::SettingsStore;

namespace {

// Every settings entry these tests remove, save or read is stored under this one name.
const QString& Title = frame::ApplicationTitle;

// Returns copies of the texts, so a list taken before a switch can be compared with the tabs after
// it.
QStringList tabTexts(const QTabBar* tabs)
{
    QStringList t;
    for (int i = 0; i < tabs->count(); ++i)
        t << tabs->tabText(i);
    return t;
}

QString fileText(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty string, just like an empty file, so a caller
    // that cares must check existence itself.
    return f.open(QIODevice::ReadOnly) ? platform::TextCodec::decode(f.readAll()) : QString();
}

// Each test drives a fresh Form1 through its own menu actions, while queued answers stand in for
// the message boxes. Hooks, observers, settings, the current file name and the prompts are shared
// by the whole process, so they have to be reset around each test or one test would change the
// next.
class VersionMenu : public testing::Test {
protected:
    void SetUp() override
    {
        // All stored and global state is cleared before Form1 is built, so whatever its
        // constructor reads is the clean state.
        SettingsStore::remove(Title, QStringLiteral("User"));
        SettingsStore::remove(Title, QStringLiteral("Settings"));
        QDir(plansFolder()).removeRecursively();
        projectFileHooks() = ProjectFileHooks{};
        projectObservers().release([](ProjectObserver*) {});
        file::TextFile().clear();
        form = std::make_unique<Form1>();
        // Cleared after the window is built, so prompts from its start do not count in the test.
        test::prompts().clear();
    }
    void TearDown() override
    {
        // The mark goes first, so that the window closes with no unsaved changes.
        form->doc().setModified(false);
        form->close();
        form.reset();
        // The hooks are reset after the window is destroyed; its closing and destructor still run
        // with those the test used.
        projectFileHooks() = ProjectFileHooks{};
        projectObservers().release([](ProjectObserver*) {});
    }

    Form1& f() { return *form; }
    document::Document& doc() { return form->doc(); }
    // Looked up on each call, because a switch changes the active definitions and an index kept
    // across it could mean another field.
    int row(const char* id) { return doc().definitions().НомерЗакладки(QString::fromUtf8(id)); }

    // Picks an item of the version menu, as a click on it does.
    void choose(const char* caption)
    {
        // An unknown caption triggers nothing and reports nothing; the checks after the call have
        // to notice it.
        for (QAction* a : f().Версия()->actions())
            if (a->text() == QString::fromUtf8(caption))
                a->trigger();
    }
    // Joins every checked caption, so two ticked items give "A,B" and fail a comparison with one
    // label. No tick gives an empty string.
    QString ticked()
    {
        QStringList t;
        for (const QAction* a : f().Версия()->actions())
            if (a->isChecked())
                t << a->text();
        return t.join(u',');
    }
    int visiblePhrases()
    {
        int n = 0;
        for (const QAction* a : f().Техплан()->actions())
            n += a->isVisible() ? 1 : 0;
        return n;
    }
    bool buttonShows(int code)
    {
        // Icons have no comparison of their own, so both are drawn at the same size and compared
        // pixel by pixel.
        return f().button("keyChange")->icon().pixmap(20).toImage() == frame::versionIcon(code).pixmap(20).toImage();
    }
    // The text box the first page shows for the cadastral number.
    QLineEdit* numberBox() { return qobject_cast<QLineEdit*>(doc().Элемент(row("ТЛКадНомер")).widget()); }

    // The window after a switch to a version: menus, button, definitions, pages.
    void expectWindowOf(int code)
    {
        // Meant for 6 and 3: any other code would be checked as version 03. The caller must have
        // put the number 66:41:0101001:15 into the first page beforehand, since the last check
        // expects it to survive the switch.
        const QString label = code == 6 ? "Версия 06" : "Версия 03";
        EXPECT_EQ(ticked(), label);
        // For version 03 the template list shrinks to 8 while the menu keeps its 12 actions with 4
        // of them hidden, hence three separate counts.
        EXPECT_EQ(f().CauseOfWorksTemplates.size(), code == 6 ? 12 : 8);
        EXPECT_EQ(visiblePhrases(), code == 6 ? 12 : 8);
        EXPECT_EQ(f().Техплан()->actions().size(), 12); // hidden, not removed
        EXPECT_TRUE(buttonShows(code));
        EXPECT_EQ(doc().definitions().SchemaVersionCode, code);
        EXPECT_EQ(doc().definitions().activeGeneration(), code == 6 ? 3 : 2);
        const QStringList tabs = tabTexts(f().pages().TS1());
        EXPECT_EQ(tabs.contains("Настройки"), code == 6);
        EXPECT_EQ(tabs.contains("Содержание"), code != 6);
        EXPECT_EQ(f().statusText(), VersionChangedStatus);
        // The asterisk shows that a project just switched counts as modified until it is saved.
        EXPECT_TRUE(f().windowTitle().startsWith(file::TextFile() + "* - "));
        EXPECT_EQ(f().TextFile()->text(), file::TextFile());
        // A failed ASSERT leaves this helper, not the calling test; here it keeps the next line
        // from using a null pointer.
        ASSERT_TRUE(numberBox());
        EXPECT_EQ(numberBox()->text(), "66:41:0101001:15");
    }

    std::unique_ptr<Form1> form;
};

} // namespace

TEST_F(VersionMenu, SavedProjectTo03AndBack)
{
    doc().Элемент(row("ТЛКадНомер")).setText("66:41:0101001:15");
    f().SaveCommand();
    const QString saved = projectFilePath(doc());
    ASSERT_TRUE(QFile::exists(saved));
    ASSERT_FALSE(doc().modified());
    // Kept to prove later that the switch did not write the old project again.
    const QString before = fileText(saved);

    // No: nothing changes.
    test::prompts().answer(Answer::No);
    const QString caption = f().windowTitle();
    choose("Версия 03");
    EXPECT_EQ(ticked(), "Версия 06");
    EXPECT_EQ(doc().definitions().SchemaVersionCode, 6);
    EXPECT_EQ(f().windowTitle(), caption);
    EXPECT_EQ(numberBox()->text(), "66:41:0101001:15");

    // Yes, the reminder of version 06 and the notice both OK.
    test::prompts().answer(Answer::Yes).answer(Answer::Ok).answer(Answer::Ok);
    choose("Версия 03");
    expectWindowOf(3);
    EXPECT_EQ(fileText(saved), before); // saved already: not written again
    const QString name03 = file::TextFile();
    // The switched project gets a path of its own, so saving it cannot overwrite the version 06
    // file.
    EXPECT_NE(projectFilePath(doc()), saved);

    // Back: the project of version 03 holds changes, so it is saved first; the notice OK again.
    test::prompts().answer(Answer::Yes).answer(Answer::Ok);
    choose("Версия 06");
    expectWindowOf(6);
    // Uses the name kept before switching back, so the check does not depend on the file name the
    // window holds now.
    EXPECT_TRUE(fileText(plansFolder() + u'/' + name03 + ".kvx").contains("\"МПВерсияXML\",\"Версия 03\""));
    // Nothing left in the queue means that each expected message box really appeared.
    EXPECT_EQ(test::prompts().pending(), 0u);
}

TEST_F(VersionMenu, ModifiedProjectTo03AndBackSilencingTheNotice)
{
    // With "0" stored here the reminder of the new version stays away, so two answers are enough
    // below where the saved project needed three.
    SettingsStore::save(Title, QStringLiteral("Settings"), frame::NewVersionReminderKey, "0");
    QTest::keyClicks(numberBox(), "66:41:0101001:15"); // typed on the page
    doc().setModified(true);
    // Taken before the switch, which gives the project another path.
    const QString path = projectFilePath(doc());

    // Cancel in the notice: it is not shown again.
    test::prompts().answer(Answer::Yes).answer(Answer::Cancel);
    choose("Версия 03");
    expectWindowOf(3);
    // The old project was written before the switch: its file holds the typed number and still
    // says version 06.
    EXPECT_TRUE(fileText(path).contains("\"ТЛКадНомер\",\"66:41:0101001:15\""));
    EXPECT_TRUE(fileText(path).contains("\"МПВерсияXML\",\"Версия 06\""));
    EXPECT_EQ(SettingsStore::get(Title, "Settings", definitions::NoVersionSwitchMessageKey), "1");

    test::prompts().clear();
    // One answer is queued because the notice was silenced by the Cancel above; the list of prompt
    // texts at the end proves that no second box came up.
    test::prompts().answer(Answer::Yes);
    choose("Версия 06");
    expectWindowOf(6);
    EXPECT_EQ(test::prompts().texts(), QStringList{VersionSwitchQuestion});
}

TEST_F(VersionMenu, AMissingTemplateLeavesTheWindowAsItWas)
{
    const QString tpl = starterPlanPath(3);
    ASSERT_TRUE(QFile::remove(tpl));
    ASSERT_TRUE(QDir().mkpath(tpl)); // and the shipped one cannot come back
    QTest::keyClicks(numberBox(), "66:41:0101001:15");
    doc().setModified(true);
    // Brings the caption up to date with the modified mark before it is kept for comparison.
    f().ЗаголовокОкна();
    const QString caption = f().windowTitle();
    const QStringList tabs = tabTexts(f().pages().TS1());

    // Yes goes to the switch question, OK to the message that the template was not found.
    test::prompts().answer(Answer::Yes).answer(Answer::Ok);
    choose("Версия 03");
    EXPECT_EQ(test::prompts().texts().last(), "Не удалось изменить версию документа: не найден шаблон версии "
                                              "\"Версия 03\" "
                                                  + tpl + ". Версия файла не изменена.");
    EXPECT_EQ(f().statusText(), VersionNotChangedStatus);
    EXPECT_EQ(ticked(), "Версия 06");
    EXPECT_EQ(f().CauseOfWorksTemplates.size(), 12);
    EXPECT_EQ(doc().definitions().SchemaVersionCode, 6);
    EXPECT_EQ(tabTexts(f().pages().TS1()), tabs);
    EXPECT_EQ(f().windowTitle(), caption);
    EXPECT_EQ(numberBox()->text(), "66:41:0101001:15");
    // The failed switch did not save the modified project either, so no file has appeared at its
    // path.
    EXPECT_FALSE(QFile::exists(projectFilePath(doc())));
    // Frees the template's path again for the tests that follow.
    QDir().rmdir(tpl);
}

TEST_F(VersionMenu, WhatTheWindowShowsForEachCode)
{
    // Phrases depend on the exact code: 6 shows 12 and the rest 8, even 63, which shares the
    // picture of 06. Codes 5, 33 and 63 have no menu item to tick.
    const struct {
        int code;
        const char* ticked;
        int phrases;
    } cases[] = {
        {6, "Версия 06", 12}, {3, "Версия 03", 8}, {2, "Версия 02", 8}, {5, "", 8}, {33, "", 8}, {63, "", 8},
    };
    for (const auto& c : cases) {
        f().applyVersionToWindow(c.code);
        EXPECT_EQ(ticked(), QString::fromUtf8(c.ticked)) << c.code;
        EXPECT_EQ(visiblePhrases(), c.phrases) << c.code;
        EXPECT_TRUE(buttonShows(c.code)) << c.code;
    }
    // 63 shows the picture of version 06, 33 that of 03.
    EXPECT_TRUE(frame::versionIcon(63).pixmap(20).toImage() == frame::versionIcon(6).pixmap(20).toImage());
    EXPECT_TRUE(frame::versionIcon(33).pixmap(20).toImage() == frame::versionIcon(3).pixmap(20).toImage());
}

TEST_F(VersionMenu, TheXmlParametersFollowTheSettingsFields)
{
    // A reference to the shared parameters, so the edits below show in it without fetching it
    // again.
    kvx::project::XmlFileParameters& p = kvx::project::xmlFileParameters();
    EXPECT_TRUE(p.XmlUniqueName); // the new project's
    // The blanks around the value are trimmed on the way: " act2 " arrives as "act2".
    doc().Элемент(row("МПXMLАктПрефикс")).setText(" act2 ");
    EXPECT_EQ(p.XmlActFilePrefix, "act2");
    doc().Элемент(row("МПГУИД")).setChecked(false);
    EXPECT_FALSE(p.XmlUniqueName);
}

TEST_F(VersionMenu, TheItemKeysOfTheVersionButton)
{
    QList<int> asked;
    for (const char* key : {"keyChange02", "keyChange03"}) {
        // The switch's question, the reminder of the new version and the notice.
        test::prompts().answer(Answer::Yes).answer(Answer::Ok).answer(Answer::Ok);
        // The handler is called directly with a free-standing action that carries the key; the
        // window goes from 06 to 02 and then from 02 to 03.
        QAction item(QString::fromLatin1(key));
        item.setData(QString::fromLatin1(key));
        f().Toolbar1_ButtonMenuClick(&item);
        asked << doc().definitions().SchemaVersionCode;
    }
    EXPECT_EQ(asked, (QList<int>{2, 3}));
    EXPECT_EQ(test::prompts().pending(), 0u);
}

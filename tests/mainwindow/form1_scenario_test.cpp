// The main window as a user meets it: start-up, commands by key, shortcuts, caption, hint
// panel, recent files, activation and closing with each answer to the save question.

#include "editor/fields/cell_editing.h"
#include "mainwindow/form1.h"

#include "definitions/definition_store.h"
#include "definitions/field_hints.h"
#include "editor/pages/section_pages.h"
#include "frame/commands.h"
#include "frame/names.h"
#include "frame/user_paths.h"
#include "mainwindow/project_link.h"
#include "mainwindow/tips_window.h"
#include "mainwindow/toolbar_layout.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "project/version_switch.h"
#include "support/cell_editor_probe.h"
#include "support/test_env.h"
#include "support/tips_windows.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::mainwindow;
using platform::Answer;
using platform::SettingsStore;

namespace {

// Settings that these tests store, read or remove go under this one application name.
const QString& Program = frame::ApplicationTitle;

QString setting(const char* section, const char* key)
{
    return SettingsStore::get(Program, QString::fromLatin1(section), QString::fromUtf8(key), QStringLiteral("<none>"));
}

// Call it before the form is created, as the tests expect stored values to take effect at
// start-up.
void store(const char* section, const char* key, const QString& value)
{
    SettingsStore::save(Program, QString::fromLatin1(section), QString::fromUtf8(key), value);
}

// Separators become "-", so one comparison covers the texts, their order and the places of the
// separators.
QStringList texts(const QMenu* m)
{
    QStringList t;
    for (const QAction* a : m->actions())
        t << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return t;
}

// Holds the form under test and a log of the commands it ran. A test creates the form with start()
// or startShown(), may then call recordServices(), and compares `calls` after each action. SetUp
// and TearDown reset the state that outlives a form: settings, current file name, registered
// commands and the nested editor service.
class Form1Test : public testing::Test {
protected:
    void SetUp() override
    {
        // Settings left by an earlier test would otherwise change the start-up of this one: panel
        // states, paths, recent files and the window's place.
        SettingsStore::remove(Program, QStringLiteral("User"));
        SettingsStore::remove(Program, QStringLiteral("Settings"));
        file::TextFile().clear();
    }
    void TearDown() override
    {
        if (form) {
            // A modified project would make close() ask its save question, for which no answer is
            // queued here.
            form->doc().setModified(false);
            form->close();
        }
        form.reset();
        // The callbacks set by recordServices() capture this fixture, but the services and the
        // command table live on after it. Left in place, they would call into a destroyed object.
        editor::fields::cellEditing().services().nestedEditor = nullptr;
        frame::unregisterCommands(this);
    }

    // Creates the form without showing it. make_unique builds the new form before the old one is
    // destroyed, so a test that starts several calls form.reset() in between.
    Form1& start()
    {
        form = std::make_unique<Form1>();
        return *form;
    }
    // Needed where focus, key presses or activation matter: key events and setFocus() depend on a
    // window that is visible and active.
    Form1& startShown()
    {
        start();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return *form;
    }

    // Every command of a key that no one serves in these tests, and RAdd and RDel, records its
    // key; so do the hiding of the cell editors and the nested editor the edit command opens.
    void recordServices()
    {
        // These keys are named outright so that they are recorded even if the toolbar table does
        // not hold them.
        QStringList keys = {QStringLiteral("RAdd"), QStringLiteral("RDel"), QStringLiteral("Calculate")};
        for (const ToolbarButton& b : ToolbarButtons()) {
            keys << b.key;
            for (const ToolbarMenuItem& item : b.menu)
                keys << item.key;
        }
        // A key that already has a handler keeps it, which also stops a key occurring both on a
        // button and in a menu from being registered twice. RAdd, RDel, Undo and keyExp are the
        // exception: they are registered regardless, so that they are logged and not carried out.
        for (const QString& key : keys)
            if (!key.isEmpty()
                && (!frame::hasCommand(key) || key == u"RAdd" || key == u"RDel" || key == u"Undo" || key == u"keyExp"))
                frame::registerCommand(
                    key, [this, key] { calls << key; }, this);
        // Logs the row the editor was asked to open and returns a default outcome at once, so no
        // window waits for input.
        editor::fields::cellEditing().services().nestedEditor =
            [this](const editor::fields::NestedEditorParameters& p) {
                calls << QStringLiteral("nestedEditor %1").arg(p.qMain);
                return editor::fields::NestedEditorOutcome{};
            };
        // The probe needs the pages of an existing form, so recordServices() has to come after
        // start().
        cellHost = std::make_unique<test::CellEditorProbe>(form->pages());
        cellHost->onHideCellEditors = [this] { calls << QStringLiteral("УбратьКомбо"); };
    }

    // The value control of the first field of the shown page that is a one-line text box (one
    // that takes typing when `writable`).
    QLineEdit* firstTextField(bool writable = false) const
    {
        // isVisible is false throughout a form that was not shown, so callers need startShown().
        // The result is null when nothing fits, and the callers assert on it.
        for (QLineEdit* e : form->pages().findChildren<QLineEdit*>())
            if (e->objectName().startsWith(QLatin1String("Text")) && e->isVisible() && !(writable && e->isReadOnly()))
                return e;
        return nullptr;
    }

    std::unique_ptr<Form1> form;
    std::unique_ptr<test::CellEditorProbe> cellHost;
    // Entries are kept in the order the calls were made. Loops clear the list before each case, so
    // that a case sees just its own entries.
    QStringList calls;
    test::TipsWindows tips;
    // A short name for the counter in `tips`; it must be declared after it because it binds to its
    // member.
    int& tipsShown = tips.shown;
};

TEST_F(Form1Test, StartUpOnAnEmptyStore)
{
    // The settings were removed in SetUp, so the paths and pressed buttons checked below are the
    // program's defaults.
    Form1& f = start();
    const QString program = platform::ProgramFolder::path();
    for (const char* name :
         {"Планы КВХ", "Растры", "Документы КВХ", "Импорт", "Экспорт", "Архив", "Полученные документы"})
        EXPECT_TRUE(QDir(program + u'/' + QString::fromUtf8(name)).exists()) << name;
    // The templates folder is not created at start-up, although sTmpPath below already points to
    // it.
    EXPECT_FALSE(QDir(program + QStringLiteral("/Шаблоны КВХ")).exists());

    const frame::UserPathSettings& p = frame::userPaths();
    EXPECT_EQ(p.sOpenPath, program + QStringLiteral("/Планы КВХ"));
    EXPECT_EQ(p.sOpenXMLPath, program + QStringLiteral("/Экспорт"));
    EXPECT_EQ(p.sOpenZIPPath, program + QStringLiteral("/Архив"));
    EXPECT_EQ(p.sTmpPath, program + QStringLiteral("/Шаблоны КВХ"));
    // Stored as text with a decimal comma, so a plain conversion that expects a point would not
    // read it.
    EXPECT_EQ(p.sTxtLineW, QStringLiteral("0,5"));
    EXPECT_TRUE(f.buttonPressed("keyPod"));
    EXPECT_TRUE(f.buttonPressed("keyPortal"));
    EXPECT_TRUE(f.pages().hintPanelShown());

    // Without recent files the Open menu equals its table: there is no separator and no further
    // item.
    EXPECT_EQ(f.openMenuFixedCount(), toolbarButton("Open")->menu.size());
    EXPECT_EQ(f.buttonMenu("Open")->actions().size(), f.openMenuFixedCount()); // no recent file yet
    EXPECT_EQ(texts(f.Версия()), (QStringList{"Версия 06", "Версия 03", "Версия 02"}));
    EXPECT_TRUE(f.Версия()->actions()[0]->isChecked());
    EXPECT_FALSE(f.Версия()->actions()[1]->isChecked());
    EXPECT_EQ(f.CauseOfWorksTemplates.size(), 12); // version 6 applied

    const document::Document& d = f.doc();
    // Loading has finished and the new project counts as unmodified, although start-up filled it.
    EXPECT_EQ(d.definitions().SchemaVersionCode, 6);
    EXPECT_FALSE(d.loading());
    EXPECT_FALSE(d.modified());
    EXPECT_TRUE(f.loaded());
    EXPECT_TRUE(f.ShowTipsFlag);
    EXPECT_GT(f.pages().TS1()->count(), 0);
    EXPECT_EQ(f.pages().TS1()->currentIndex(), 0);
    // The new project's free name, unsaved, without the modified mark.
    EXPECT_TRUE(file::TextFile().startsWith(QStringLiteral("План ")));
    EXPECT_EQ(f.TextFile()->text(), file::TextFile());
    EXPECT_EQ(f.windowTitle(),
              file::TextFile() + QStringLiteral(" - ") + frame::ApplicationTitle + u' ' + frame::versionText());
    EXPECT_EQ(f.statusText(), QStringLiteral("Новый файл успешно создан."));
    // No answer is queued, so a question or message during start-up would show here.
    EXPECT_TRUE(test::prompts().shown().empty());
}

TEST_F(Form1Test, ToolbarAfterStartUp)
{
    Form1& f = start();
    QStringList keys;
    // widgetForAction gives a QToolButton for ordinary buttons. Separators and the file box yield
    // other widgets, for which the cast is null, so they are skipped here and counted by the size
    // check below.
    for (QAction* a : f.Toolbar1()->actions())
        if (auto* b = qobject_cast<QToolButton*>(f.Toolbar1()->widgetForAction(a)))
            keys << b->objectName();
    // The buttons of the table in its order, each separator in its place, then the file box.
    QStringList tableKeys;
    for (const ToolbarButton& b : ToolbarButtons()) {
        if (b.style != ButtonStyle::Separator)
            tableKeys << b.key;
    }
    EXPECT_EQ(keys, tableKeys);
    // Separators are actions too, so the bar has one for each table entry plus one for the file
    // box.
    EXPECT_EQ(f.Toolbar1()->actions().size(), ToolbarButtons().size() + 1);
    for (const ToolbarButton& b : ToolbarButtons()) {
        QStringList items;
        for (const ToolbarMenuItem& item : b.menu)
            items << item.text;
        if (!b.menu.isEmpty())
            EXPECT_EQ(texts(f.buttonMenu(b.key)), items) << b.key.toStdString();
    }
    // The loop above compares the menus with the table they are built from and would not notice a
    // wrong text in the table itself, so some texts are spelled out here.
    EXPECT_EQ(texts(f.buttonMenu("keyV")),
              (QStringList{"Выгрузить в XML техплан...", "Выгрузить в XML акт обследования..."}));
    EXPECT_EQ(f.buttonMenu("keyParameters"), nullptr);
    for (const char* sep : {"keyRWWW", "keyPGGG", "keyQEQ"})
        EXPECT_TRUE(f.menuItem("keyEDS1", sep)->isSeparator()) << sep;
    EXPECT_EQ(f.button("Save")->toolTip(), QStringLiteral("Сохранить (Ctrl+S)"));
    EXPECT_EQ(f.button("keyPod")->isCheckable(), true);
    EXPECT_EQ(f.TextFile()->toolTip(), QStringLiteral("Введите имя файла"));
    // The trailing space belongs to the menu text.
    EXPECT_EQ(f.menuItem("Open", "VstMP")->text(), QStringLiteral("Вставить растр из плана (проекта, карты)... "));
}

TEST_F(Form1Test, StoredPanelStatesAndRecentFiles)
{
    struct Case {
        const char* stored;
        bool pressed;
    };
    // The setting is read as a number and compared with 1: "01" counts as pressed, while "2" and
    // the empty text do not.
    const Case cases[] = {{"0", false}, {"", false}, {"1", true}, {"2", false}, {"01", true}};
    for (const Case& c : cases) {
        store("User", "PanelPortal", QString::fromLatin1(c.stored));
        store("User", "fghjk", QString::fromLatin1(c.stored));
        Form1& f = start();
        EXPECT_EQ(f.buttonPressed("keyPortal"), c.pressed) << c.stored;
        EXPECT_EQ(f.buttonPressed("keyPod"), c.pressed) << c.stored;
        // The panel states are read when a form is created, so the old one has to go before the
        // next case. It is dropped without close(), which would store its own states.
        form.reset();
    }

    // Slot 3 is left out on purpose. Reading stops at the first missing number, so slots 4 and 10
    // do not reach the menu.
    store("User", "LastFiles0", QStringLiteral("/d/A"));
    store("User", "LastFiles1", QStringLiteral("/d/B"));
    store("User", "LastFiles2", QStringLiteral("/d/C"));
    store("User", "LastFiles4", QStringLiteral("/d/после пропуска"));
    store("User", "LastFiles10", QStringLiteral("/d/never"));
    Form1& f = start();
    EXPECT_EQ(texts(f.buttonMenu("Open")).mid(f.openMenuFixedCount()), (QStringList{"-", "/d/A", "/d/B", "/d/C"}));
}

TEST_F(Form1Test, ButtonAndMenuKeysRunTheirOwnTables)
{
    Form1& f = start();
    // Called after start() so that commands already served by the program are seen and keep their
    // handlers.
    recordServices();
    // An empty `item` means a click on the button itself; otherwise the item is looked up in that
    // button's menu and clicked.
    struct Case {
        const char* button; // a toolbar button's key, or empty
        const char* item;   // else an item of that button's menu
        const char* call;
    };
    // Drop-down buttons clicked directly fall back to one item: Print to PrintOne, keyV to keyVTP,
    // keyZip to itself and keyEDS1 to keyEDSAll. ImpXML expects two entries because the cell
    // editors are hidden as well, after the command has run.
    const Case cases[] = {
        // A drop-down button without its menu runs one item of the menu.
        {"Print", "", "PrintOne"},
        {"Print", "Print", "Print"},
        {"Print", "PrintOO", "PrintOO"},
        {"Print", "PrintOne", "PrintOne"},
        {"Print", "PrintOneEx", "PrintOneEx"},
        {"Print", "PrintOneOO", "PrintOneOO"},
        {"Print", "wStick", "wStick"},
        {"Print", "wStickOO", "wStickOO"},
        {"Print", "keyOpenTmp", "keyOpenTmp"},
        {"Print", "keyPDF", "keyPDF"},
        {"keySim", "", "keySim"},
        {"RowAdd", "", "RowAdd"},
        {"RowDel", "", "RowDel"},
        {"Calculate", "", "Calculate"},
        {"RAdd", "", "RAdd"},
        {"RDel", "", "RDel"},
        {"Help", "", "Help"},
        {"keyView", "", "keyView"},
        {"Copy", "", "Copy"},
        {"Paste", "", "Paste"},
        {"Undo", "", "Undo"},
        {"keyV", "", "keyVTP"},
        {"keyV", "keyVTP", "keyVTP"},
        {"keyV", "keyVAct", "keyVAct"},
        {"Save", "all_InXML", "all_InXML"},
        {"keyZip", "", "keyZip"},
        {"keyZip", "keyZipTP", "keyZipTP"},
        {"keyZip", "keyZipAct", "keyZipAct"},
        {"Save", "keyZip", "keyZip"},
        {"keyEDS1", "", "keyEDSAll"},
        {"Save", "keyEDS", "keyEDS"},
        {"keyEDS1", "keyEDSF", "keyEDSF"},
        {"keyEDS1", "keyEDSMP", "keyEDSMP"},
        {"keyEDS1", "keyEDSReq", "keyEDSReq"},
        {"keyEDS1", "keyEDSApp", "keyEDSApp"},
        {"keyEDS1", "keyEDSAll", "keyEDSAll"},
        {"keyEDS1", "keyEDSAct", "keyEDSAct"},
        {"keyEDS1", "keyEDSZipAct", "keyEDSZipAct"},
        {"Save", "keyREDS", "keyREDS"},
        {"Save", "keyExp", "keyExp"},
        {"keyParameters", "", "keyParameters"},
        {"keyMail", "", "keyMail"},
        {"keyCopyFrom", "", "keyCopyFrom"},
        {"keyCopyXML", "", "keyCopyXML"},
        {"keySendMail", "", "keySendMail"},
        {"Open", "OpenEdit", "OpenEdit"},
        {"Open", "keyXCD", "keyXCD"},
        {"Open", "ImpToch", "ImpToch"},
        {"Open", "ImpMI", "ImpMI"},
        {"Open", "ImpPicMI", "ImpPicMI"},
        {"Open", "InsPic", "InsPic"},
        {"Open", "VstPic", "VstPic"},
        {"Open", "VstMP", "VstMP"},
        {"Open", "ImpXML", "ImpXML,УбратьКомбо"},
        // Keys no table lists: separators, other letter case, a menu key on a button.
        {"Open", "sepImp", ""},
        {"keyEDS1", "keyPGGG", ""},
        {"print", "", ""},
        {"keyVTP", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        calls.clear();
        const QString button = QString::fromLatin1(c.button);
        if (*c.item) {
            // The assertion below stops the test on a missing item, so the click handler does not
            // get a null action.
            QAction* a = f.menuItem(button, QString::fromLatin1(c.item));
            ASSERT_NE(a, nullptr) << c.item;
            f.Toolbar1_ButtonMenuClick(a);
        } else {
            f.Toolbar1_ButtonClick(button);
        }
        // Joining the log lets one text stand for no call, one call or several in order, and also
        // catches a command that ran twice.
        EXPECT_EQ(calls.join(u','), QString::fromUtf8(c.call)) << c.button << " " << c.item;
    }
    EXPECT_TRUE(test::prompts().shown().empty());
}

TEST_F(Form1Test, CommandsNotInTheProgramYetSaySoOnce)
{
    // recordServices() is left out on purpose: the keys must stay without a handler for the
    // message to appear.
    Form1& f = start();
    struct Case {
        const char* button;
        const char* item;
        const char* command;
    };
    // The message takes its name from the visible text: a button gives its hint with the shortcut,
    // a menu item its own text. The menu text of VstMP ends in a space, which the message drops.
    const Case cases[] = {
        {"Calculate", "", "Рассчитать / заполнить (F9)"},
        {"Print", "Print", "Печать в Word..."},
        {"Open", "VstMP", "Вставить растр из плана (проекта, карты)..."},
    };
    for (const Case& c : cases) {
        test::prompts().clear();
        test::prompts().answer(Answer::Ok);
        if (*c.item)
            f.Toolbar1_ButtonMenuClick(f.menuItem(QString::fromLatin1(c.button), QString::fromLatin1(c.item)));
        else
            f.Toolbar1_ButtonClick(QString::fromLatin1(c.button));
        // Asserted, not just expected, because the next check reads element 0.
        ASSERT_EQ(test::prompts().shown().size(), 1u) << c.button << " " << c.item;
        EXPECT_EQ(test::prompts().shown()[0].text, QStringLiteral("Команда \"") + QString::fromUtf8(c.command)
                                                       + QStringLiteral("\" пока недоступна в этой версии программы."));
    }
    // An unavailable command must leave the project and the status line as they were after
    // start-up.
    EXPECT_FALSE(f.doc().modified());
    EXPECT_EQ(f.statusText(), QStringLiteral("Новый файл успешно создан."));
}

TEST_F(Form1Test, VersionMenuRunsTheVersionChange)
{
    Form1& f = start();
    recordServices();
    QList<int> versions;
    // Each switch: its question, the reminder of the new version and the notice.
    const auto answerSwitch = [] { test::prompts().answer(Answer::Yes).answer(Answer::Ok).answer(Answer::Ok); };
    // The menu opens without blocking, so the test goes on and can pick an item from it.
    f.Toolbar1_ButtonClick(QStringLiteral("keyChange"));
    EXPECT_TRUE(f.Версия()->isVisible());
    answerSwitch();
    // The first switch goes through the menu action and the second straight through the handler,
    // where index 2 is "Версия 02". Both ways must end in the same version change.
    f.Версия()->actions()[1]->trigger(); // "Версия 03"
    versions << f.doc().definitions().SchemaVersionCode;
    f.Версия()->hide();
    answerSwitch();
    f.Версия1_Click(2);
    versions << f.doc().definitions().SchemaVersionCode;
    // Two switches with three answers apiece use up six; one left over would mean that a question
    // was not asked.
    EXPECT_EQ(test::prompts().pending(), 0u);
    // An item of no known version: the switch says it cannot be done.
    f.Версия()->actions()[1]->setText(QStringLiteral("Версия 99"));
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    // The version is taken from the item's text and not from its position: the same item that
    // switched to version 3 now asks for 99 and fails.
    f.Версия1_Click(1);
    EXPECT_EQ(versions, (QList<int>{3, 2}));
    EXPECT_EQ(test::prompts().texts(), QStringList{project::VersionSwitchFailed});
    // A failed switch leaves the version that was in force.
    EXPECT_EQ(f.doc().definitions().SchemaVersionCode, 2);
}

TEST_F(Form1Test, ShortcutsFromAField)
{
    // Shortcuts need a shown, active window and a field that has the focus.
    Form1& f = startShown();
    recordServices();
    QLineEdit* field = firstTextField();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* call;
    };
    // Copy has two key combinations. The modifiers must match exactly: F9 with Shift, Ctrl or Alt
    // does nothing, nor does Ctrl+Shift+S.
    const Case cases[] = {
        {Qt::Key_F9, Qt::NoModifier, "Calculate"},
        {Qt::Key_F1, Qt::NoModifier, "Help"},
        {Qt::Key_F5, Qt::NoModifier, "keyView"},
        {Qt::Key_C, Qt::ControlModifier, "Copy"},
        {Qt::Key_Insert, Qt::ControlModifier, "Copy"},
        {Qt::Key_Insert, Qt::ShiftModifier, "Paste"},
        {Qt::Key_P, Qt::ControlModifier, "PrintOne"},
        // In a plain text field Delete and Insert belong to the field.
        {Qt::Key_Delete, Qt::NoModifier, ""},
        {Qt::Key_Insert, Qt::NoModifier, ""},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, ""},
        {Qt::Key_F9, Qt::ShiftModifier, ""},
        {Qt::Key_F9, Qt::ControlModifier, ""},
        {Qt::Key_F9, Qt::AltModifier, ""},
    };
    for (const Case& c : cases) {
        calls.clear();
        // The key goes to the text box, which has its own Ctrl+C and Shift+Insert. The form's
        // command has to win over them.
        QTest::keyClick(field, c.key, c.modifiers);
        EXPECT_EQ(calls.join(u','), QString::fromUtf8(c.call)) << c.key;
    }
    // Ctrl+V runs the editor's paste, which leaves a one-line text to the box's own paste.
    QLineEdit* writable = firstTextField(true);
    ASSERT_NE(writable, nullptr);
    writable->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("вставка"));
    writable->clear();
    // The status is emptied so that the text found after the key press can come from this paste
    // alone.
    f.setStatus({});
    calls.clear();
    QTest::keyClick(writable, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(writable->text(), QStringLiteral("вставка"));
    EXPECT_EQ(f.statusText(), QStringLiteral("Вставка успешно выполнена."));
    // Shift+Insert above was logged as "Paste", but Ctrl+V takes another way and logs nothing. The
    // text arriving in the box is the proof that it worked.
    EXPECT_EQ(calls, QStringList{});
    // Ctrl+S and Shift+F12 both save the project to its file.
    const QString file =
        platform::ProgramFolder::path() + QStringLiteral("/Планы КВХ/") + file::TextFile() + QStringLiteral(".kvx");
    for (const auto& [key, mods] :
         {std::pair{Qt::Key_S, Qt::ControlModifier}, std::pair{Qt::Key_F12, Qt::ShiftModifier}}) {
        // The file is removed, the status emptied and the project marked modified before each key,
        // so the second shortcut cannot pass on what the first one left behind.
        QFile::remove(file);
        f.setStatus({});
        form->doc().setModified(true);
        QTest::keyClick(field, key, mods);
        EXPECT_TRUE(QFile::exists(file)) << key;
        EXPECT_FALSE(form->doc().modified());
        EXPECT_EQ(f.statusText(), QStringLiteral("Файл успешно сохранен."));
    }
    EXPECT_TRUE(test::prompts().shown().empty());
}

TEST_F(Form1Test, EditCommandOnAFieldAndOnARecordField)
{
    Form1& f = startShown();
    recordServices();
    QLineEdit* field = firstTextField();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    // An arbitrary row, set so that the reset to -1 checked below can be seen.
    editor::fields::cellEditing().EditedRecordCode = 5;
    test::prompts().answer(Answer::Ok);
    f.Toolbar1_ButtonClick(QStringLiteral("keyRed"));
    // A plain text field has nothing to edit: the edit command says so.
    EXPECT_EQ(test::prompts().texts(),
              QStringList{QStringLiteral("Извините, но для данного показателя редактирование не предусмотрено.")});
    // The cell editors are put away even though there turns out to be nothing to edit.
    EXPECT_EQ(calls, (QStringList{"УбратьКомбо"}));
    EXPECT_EQ(editor::fields::cellEditing().EditedRecordCode, -1);

    // A record field ("Исправить" with its display row after it) runs its own button.
    const definitions::DefinitionStore& defs = f.doc().definitions();
    // Takes the first row of kind "Исправить" whose next row has action code "1". The bound r + 1
    // keeps the look at the next row inside the table.
    int record = -1;
    for (int r = 0; r + 1 < defs.fieldRowCount() && record < 0; ++r)
        if (defs.FieldKind[r] == QStringLiteral("Исправить") && defs.ActionCode[r + 1] == QLatin1String("1"))
            record = r;
    ASSERT_GE(record, 0);
    // The record may belong to another section, so its tab is selected by key before its widgets
    // are fetched and focused.
    QTabBar* tabs = f.pages().TS1();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabData(i).toString() == defs.SectionKey[record])
            tabs->setCurrentIndex(i);
    auto* value = qobject_cast<QWidget*>(f.doc().Элемент(record, 0).widget());
    auto* display = qobject_cast<QWidget*>(f.doc().Элемент(record + 1, 0).widget());
    ASSERT_TRUE(value && display);
    // Row `record` holds the value and row `record` + 1 its display. With the focus on either one,
    // the command must open the editor for `record`.
    for (QWidget* w : {value, display}) {
        calls.clear();
        w->show(); // the layout may keep a row out of view; the command only asks for the focus
        w->setFocus();
        f.Toolbar1_ButtonClick(QStringLiteral("keyRed"));
        EXPECT_EQ(calls, QStringList{QStringLiteral("nestedEditor %1").arg(record)});
    }
}

TEST_F(Form1Test, CaptionFollowsTheFileAndTheModifiedFlag)
{
    Form1& f = start();
    const QString product = frame::ApplicationTitle + u' ' + frame::versionText();
    // A full path shows the difference between the two places: the title takes the part after the
    // last slash, the file box the whole text.
    file::TextFile() = QStringLiteral("/d/План 7");
    f.doc().setModified(true);
    f.ЗаголовокОкна();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("План 7* - ") + product);
    EXPECT_EQ(f.TextFile()->text(), QStringLiteral("/d/План 7"));
    // Changing the flag does not count as a refresh here; the caption is checked after the
    // explicit call that follows.
    f.doc().setModified(false);
    f.ЗаголовокОкна();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("План 7 - ") + product);

    // A title or a box text set from elsewhere is made right again by the next call, however
    // often it was called before with nothing changed.
    for (int i = 0; i < 3; ++i)
        f.ЗаголовокОкна();
    // Comparing with the last caption written would miss this change, since neither file nor flag
    // has moved. The method has to look at what the widgets really show.
    f.setWindowTitle(QStringLiteral("другое"));
    f.TextFile()->setText(QStringLiteral("другой файл"));
    f.ЗаголовокОкна();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("План 7 - ") + product);
    EXPECT_EQ(f.TextFile()->text(), QStringLiteral("/d/План 7"));
}

TEST_F(Form1Test, HintPanel)
{
    Form1& f = startShown();
    const definitions::DefinitionStore& defs = f.doc().definitions();
    QPlainTextEdit* text = f.pages().Text11();
    const QString tag = defs.SectionKeys[0];
    // The hint text uses "\r\n" while toPlainText() returns "\n", so the expected text is
    // converted before the two are compared.
    const auto shown = [](const QString& s) {
        return definitions::hintPanelText(s).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    };

    QLineEdit* field = firstTextField();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    // The code -3 asks for the overview of the current section, not for a field: the frame takes
    // the section's title and the box its overview hint.
    f.Подсказка(-3);
    EXPECT_EQ(f.pages().Frm2()->title(), defs.SectionTitles[0]);
    EXPECT_EQ(text->toPlainText(), shown(definitions::sectionOverviewHint(defs, tag)));

    // A field with a hint shows its caption and the hint; -2 names no field.
    int code = -1;
    // The rows of section 0 run from its first row up to, but not including, the first row of
    // section 1. The search takes the first one that has both a hint and a caption widget in
    // column 1.
    for (int r = defs.SectionFirstFieldRow[0]; r < defs.SectionFirstFieldRow[1] && code < 0; ++r)
        if (!definitions::найтиПодсказку(defs, defs.FieldId[r]).isEmpty() && f.doc().Элемент(r, 1).widget())
            code = r;
    ASSERT_GE(code, 0);
    f.Подсказка(code);
    // Reads the caption through the Qt property, so the test need not know the widget's class.
    const QString label = f.doc().Элемент(code, 1).widget()->property("text").toString();
    EXPECT_TRUE(text->toPlainText().startsWith(label + QStringLiteral("\n    "))) << text->toPlainText().toStdString();
    f.Подсказка(-2);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Подсказка не найдена."));

    // With the panel switched off the hint stays as it was.
    f.button("keyPod")->click();
    EXPECT_FALSE(f.pages().hintPanelShown());
    // The field has a hint, as the search above made sure, so an active panel would have replaced
    // the "not found" text.
    f.Подсказка(code);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Подсказка не найдена."));
    f.button("keyPod")->click();
    EXPECT_TRUE(f.pages().hintPanelShown());
}

TEST_F(Form1Test, RecentFilesList)
{
    store("User", "LastFiles0", QStringLiteral("A"));
    store("User", "LastFiles1", QStringLiteral("B"));
    store("User", "LastFiles2", QStringLiteral("C"));
    Form1& f = start();
    QMenu* open = f.buttonMenu("Open");

    // The name is trimmed before the comparison, so it matches the stored "B". That entry moves to
    // the front and is not added twice: A, B, C becomes B, A, C.
    file::TextFile() = QStringLiteral("  B ");
    f.ПоследнийФайл();
    // The first 12 actions are the fixed items, so the list starts at the separator.
    EXPECT_EQ(texts(open).mid(12), (QStringList{"-", "B", "A", "C"}));
    EXPECT_EQ(setting("User", "LastFiles0"), QStringLiteral("B"));
    EXPECT_EQ(setting("User", "LastFiles3"), QString());

    // A name not yet in the list goes to the front and pushes the others down by one.
    file::TextFile() = QStringLiteral("D");
    f.ПоследнийФайл();
    EXPECT_EQ(texts(open).mid(12), (QStringList{"-", "D", "B", "A", "C"}));

    // A name of blanks is empty after trimming and must not change the list.
    file::TextFile() = QStringLiteral(" ");
    f.ПоследнийФайл();
    EXPECT_EQ(texts(open).mid(12), (QStringList{"-", "D", "B", "A", "C"}));

    // With all files of a plan in one folder a bare name is stored with that folder.
    const definitions::DefinitionStore& defs = f.doc().definitions();
    f.doc().Элемент(defs.НомерЗакладки(QStringLiteral("МПВсеФайлыОдинПуть"))).setChecked(true);
    f.doc().Элемент(defs.НомерЗакладки(QStringLiteral("МППутьПлана"))).setText(QStringLiteral("/планы/п1"));
    file::TextFile() = QStringLiteral("План 1");
    f.ПоследнийФайл();
    // The plan's folder, a slash and the bare name make the stored entry, so it can be found again
    // from the recent files.
    EXPECT_EQ(setting("User", "LastFiles0"), QStringLiteral("/планы/п1/План 1"));
}

TEST_F(Form1Test, RecentFileAsksToSaveFirst)
{
    store("User", "LastFiles0", QStringLiteral("/d/A"));
    Form1& f = start();
    // Twelve fixed items and the separator at index 12 put the first recent file at 13. value()
    // returns null if it is missing, where at() would abort.
    QAction* recent = f.buttonMenu("Open")->actions().value(13);
    ASSERT_NE(recent, nullptr);
    f.doc().setModified(true);

    // Cancel must end the operation there: the size check below allows one prompt, so a message
    // about opening the file would fail it.
    test::prompts().answer(Answer::Cancel);
    f.Toolbar1_ButtonMenuClick(recent);
    ASSERT_EQ(test::prompts().shown().size(), 1u);
    EXPECT_EQ(test::prompts().shown()[0].buttons, platform::MessageButtons::YesNoCancel);
    EXPECT_TRUE(f.doc().modified());

    // Without unsaved changes nothing is asked; the file is handed to the open operation.
    test::prompts().clear();
    f.doc().setModified(false);
    // The file does not exist, so its message needs an answer. The text shows that the extension
    // is added to the stored name.
    test::prompts().answer(Answer::Ok);
    f.Toolbar1_ButtonMenuClick(recent);
    EXPECT_EQ(test::prompts().texts(), QStringList{"Файл не существует. /d/A.kvx"});
    EXPECT_EQ(f.statusText(), QStringLiteral("Файл не открыт."));
    // The separator before the recent files is no file.
    test::prompts().clear();
    f.Toolbar1_ButtonMenuClick(f.buttonMenu("Open")->actions().value(12));
    EXPECT_TRUE(test::prompts().shown().empty());
}

TEST_F(Form1Test, FirstActivationOffersTheTipsOnce)
{
    Form1& f = startShown();
    // Showing and activating the window already ran the activation handler, which offered the tips
    // and cleared the flag.
    EXPECT_EQ(tipsShown, 1);
    EXPECT_FALSE(f.ShowTipsFlag);
    // A second activation finds the flag cleared and leaves the count at 1.
    f.Form_Activate();
    EXPECT_EQ(tipsShown, 1);
    form.reset();

    // Switches the tips off for the next form. The counter belongs to the fixture and runs on, so
    // 1 here means that the second form added nothing.
    store("Settings", "ShowOnStart", QStringLiteral("0"));
    startShown();
    EXPECT_EQ(tipsShown, 1);
}

TEST_F(Form1Test, ClosingWithEachAnswer)
{
    struct Case {
        bool modified;
        Answer answer; // None: nothing is asked
        bool closes;
    };
    // The save question depends on the modified flag. Cancel keeps the window open, while Yes and
    // No both close it.
    const Case cases[] = {
        {false, Answer::None, true},
        {true, Answer::Cancel, false},
        {true, Answer::No, true},
        {true, Answer::Yes, true},
    };
    for (const Case& c : cases) {
        SettingsStore::remove(Program, QStringLiteral("Settings"));
        SettingsStore::remove(Program, QStringLiteral("User"));
        store("Settings", "ShowOnStart", QStringLiteral("0"));
        Form1& f = startShown();
        test::prompts().clear();
        // Both panels start pressed. Switching one off lets the checks below tell a stored state
        // from the default: "0" for this one and "1" for the other.
        f.button("keyPod")->click(); // off: stored as "0"
        f.doc().setModified(c.modified);
        if (c.answer != Answer::None)
            test::prompts().answer(c.answer);
        EXPECT_FALSE(f.buttonPressed("keyPod"));
        EXPECT_EQ(f.close(), c.closes) << int(c.answer);
        EXPECT_EQ(f.isVisible(), !c.closes);
        // A queued answer left over would mean that the save question did not appear.
        EXPECT_EQ(test::prompts().pending(), 0u);
        // Saved only with "Да"; Cancel keeps the changes.
        EXPECT_EQ(f.doc().modified(), c.modified && c.answer != Answer::Yes);
        if (c.closes) {
            EXPECT_EQ(setting("User", "fghjk"), QStringLiteral("0"));
            EXPECT_EQ(setting("User", "PanelPortal"), QStringLiteral("1"));
            EXPECT_EQ(setting("User", "sOpenPath"), platform::ProgramFolder::path() + QStringLiteral("/Планы КВХ"));
            EXPECT_EQ(setting("User", "sOpenZIPPath"), QStringLiteral("<none>"));
            EXPECT_NE(setting("Settings", "MainWidth"), QStringLiteral("<none>"));
            EXPECT_EQ(setting("Settings", "MainState"), QStringLiteral("0"));
        } else {
            // A cancelled close must not have stored the window's state.
            EXPECT_EQ(setting("Settings", "MainState"), QStringLiteral("<none>"));
            f.doc().setModified(false);
        }
        form.reset();
    }
}

TEST_F(Form1Test, ClosingMinimisedKeepsTheStoredPlace)
{
    store("Settings", "ShowOnStart", QStringLiteral("0"));
    // A value unlikely to match the window's real position, so an overwrite on closing would show.
    store("Settings", "MainLeft", QStringLiteral("1234"));
    Form1& f = startShown();
    f.showMinimized();
    EXPECT_TRUE(f.close());
    EXPECT_EQ(setting("Settings", "MainLeft"), QStringLiteral("1234"));
    // The state "1" stands for minimised; a normal window stores "0". The state is saved even
    // though the position is left alone.
    EXPECT_EQ(setting("Settings", "MainState"), QStringLiteral("1"));
}

} // namespace

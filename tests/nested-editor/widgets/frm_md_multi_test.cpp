// The nested-record editor window: modal over its opener, the settings with their two tabs and
// buttons, a record with its toolbar and closing question, the place it reopens at, the next
// nesting level and each window's own wheel.
#include "../record_fixture.h"
#include "frame/names.h"
#include "modal_script.h"
#include "nested-editor/editing/widgets/record_commands.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/records/record_save.h"
#include "nested-editor/widgets/frm_md_multi.h"
#include "platform/settings_store.h"
#include "support/screenshot.h"
#include "support/test_env.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kvx;
using nested_editor::frmMDMulti;
using nested_editor::NestedEditorOutcome;
using nested_editor::NestedEditorParameters;
using platform::Answer;

using test::tabsOf;

// The windows of these tests run on the small tables of the fixture.
struct Window : testing::Test {
    test::MainDocument main;
    void SetUp() override { nested_editor::services() = {}; }
    void TearDown() override { nested_editor::services() = {}; }

    NestedEditorParameters record(const char* kind)
    {
        NestedEditorParameters p;
        p.sRVers = QString::fromUtf8(kind);
        p.formname = QStringLiteral("Титульный - ") + QString::fromUtf8(kind);
        p.parentDocument = main.doc.get();
        return p;
    }
    // On the tables of the fixture in place of the built-in ones.
    static NestedEditorOutcome open(const NestedEditorParameters& p)
    {
        return frmMDMulti::open(p, nullptr, test::fixtureTables());
    }
};

TEST_F(Window, SettingsAreModalWithTwoTabsAndTheirButtons)
{
    bool checked = false;
    test::whenShown([&](frmMDMulti& w) {
        EXPECT_TRUE(w.isModal());
        EXPECT_EQ(QApplication::activeModalWidget(), &w);
        EXPECT_EQ(w.windowTitle(), "Настройки");
        EXPECT_EQ(tabsOf(w.TS1()), (QStringList{"Настройки", "Отправка"}));
        EXPECT_EQ(w.TS1()->tabToolTip(1), "Настройки отправки на портал Росреестра");
        EXPECT_FALSE(w.Toolbar1()->isVisible());
        EXPECT_FALSE(w.SB1()->isVisible());
        for (QPushButton* b : {w.OKButton(), w.CancelButton(), w.Комманда2()})
            EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
        EXPECT_EQ(w.OKButton()->text(), "OK");
        EXPECT_EQ(w.CancelButton()->text(), "Отмена");
        EXPECT_EQ(w.Комманда2()->text(), "Помощь");
        EXPECT_EQ(w.Frame1()->title(), "Настройки");
        w.TS1()->setCurrentIndex(1);
        EXPECT_EQ(w.Frame1()->title(), "Настройки отправки на портал Росреестра");
        EXPECT_EQ(w.ShownSectionKey, "Отправка");
        test::screenshot(w, "nested_settings");
        // Settings never ask, also after a change.
        w.record().setNoSaveM(true);
        checked = true;
        test::pressEscape(w);
    });
    const NestedEditorOutcome closed = open(test::settingsParameters());
    EXPECT_TRUE(checked);
    EXPECT_TRUE(closed.opened);
    EXPECT_TRUE(closed.accepted);
    EXPECT_TRUE(test::prompts().texts().isEmpty());

    // "Отмена" closes without accepting; opened for the login, the second tab comes first.
    NestedEditorParameters login = test::settingsParameters();
    login.setFocusOnLogin = true;
    test::whenShown([](frmMDMulti& w) {
        EXPECT_EQ(w.TS1()->currentIndex(), 1);
        w.CancelButton()->click();
    });
    EXPECT_FALSE(open(login).accepted);
}

TEST_F(Window, ReopensWhereItWasLeft)
{
    QRect left;
    test::whenShown([&](frmMDMulti& w) {
        w.setGeometry(w.geometry().translated(17, 11).adjusted(0, 0, -40, -30));
        left = w.geometry();
        test::pressEscape(w);
    });
    open(test::settingsParameters());
    const auto stored = [](const char* key) {
        return platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("Settings"), QString::fromUtf8(key),
                                            QString());
    };
    EXPECT_FALSE(stored("MainMLeft").isEmpty());
    EXPECT_EQ(stored("MainMState"), "0");
    QRect again;
    test::whenShown([&](frmMDMulti& w) {
        again = w.geometry();
        test::pressEscape(w);
    });
    open(record("Document"));
    EXPECT_EQ(again, left);

    // Closed minimised, only the state is stored; it reopens where it was, not minimised.
    const QString leftStored = stored("MainMLeft");
    test::whenShown([](frmMDMulti& w) {
        w.setWindowState(Qt::WindowMinimized);
        test::pressEscape(w);
    });
    open(test::settingsParameters());
    EXPECT_EQ(stored("MainMState"), "1");
    EXPECT_EQ(stored("MainMLeft"), leftStored);
    test::whenShown([&](frmMDMulti& w) {
        again = w.geometry();
        EXPECT_FALSE(w.isMinimized());
        test::pressEscape(w);
    });
    open(test::settingsParameters());
    EXPECT_EQ(again, left);
}

TEST_F(Window, RecordAsksBeforeClosingWithChanges)
{
    test::whenShown([](frmMDMulti& w) {
        EXPECT_EQ(w.windowTitle(), "Титульный - Document");
        EXPECT_TRUE(w.Toolbar1()->isVisible());
        EXPECT_TRUE(w.SB1()->isVisible());
        EXPECT_FALSE(w.OKButton()->isVisible());
        EXPECT_EQ(tabsOf(w.TS1()), QStringList{"Документ"});
        EXPECT_EQ(w.Frame1()->title(), "Описание документа");
        EXPECT_TRUE(w.buttonShown("SaveClose"));
        EXPECT_FALSE(w.buttonShown("keyDeclarant"));
        EXPECT_EQ(w.button("Save")->toolTip(), "Сохранить (Ctrl+S)");
        test::screenshot(w, "nested_record");
        // A change marks the caption; Esc asks, and "Отмена" keeps the window with its mark.
        w.record().setNoSaveM(true);
        nested_editor::ЗаголовокОкна(w.record());
        EXPECT_EQ(w.windowTitle(), "Титульный - Document *");
        test::prompts().answer(Answer::Cancel);
        test::pressEscape(w);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.windowTitle(), "Титульный - Document *");
        EXPECT_EQ(w.statusText(), "Готово.");
        // "Да" with a save that fails keeps it too (this record has no field to go back to);
        // "Нет" closes it accepted, nothing saved.
        test::prompts().answer(Answer::Yes).answer(Answer::Ok);
        test::pressEscape(w);
        EXPECT_TRUE(w.isVisible());
        test::prompts().answer(Answer::No);
        test::pressEscape(w);
    });
    const NestedEditorOutcome outcome = open(record("Document"));
    EXPECT_TRUE(outcome.opened);
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(test::prompts().texts(),
              (QStringList{"Сведения не были сохранены. Сохранить?", "Сведения не были сохранены. Сохранить?",
                           "При сохранении данных произошла ошибка: не найдено поле для сведений.",
                           "Сведения не были сохранены. Сохранить?"}));

    // Unchanged, it closes accepted without a question; saved and closed, accepted too.
    test::prompts().clear();
    test::whenShown([](frmMDMulti& w) { test::pressEscape(w); });
    EXPECT_TRUE(open(record("Document")).accepted);
    test::whenShown([](frmMDMulti& w) {
        w.record().Элемент(w.record().НомерЗакладки(QStringLiteral("Document/Name"))).setText(QStringLiteral("y"));
        for (int row = 0; row < int(w.record().sIM().size()); ++row) // the printed document's field too
            if (w.record().sIM()[row].startsWith(u"NotXML_"))
                w.record().Элемент(row).setText(QStringLiteral("Печать"));
        w.record().setNoSaveM(true);
        w.Toolbar1_ButtonClick(QStringLiteral("SaveClose"));
        if (w.isVisible()) // a save that did not go through leaves it open: the test fails, not hangs
            w.reject();
    });
    NestedEditorParameters saved = record("Document");
    saved.qMain = main.code("ТЛДокументXML");
    saved.kMain = main.code("ТЛДокумент");
    EXPECT_TRUE(open(saved).accepted);
    EXPECT_TRUE(main.doc->Элемент(main.code("ТЛДокументXML")).text().contains(QStringLiteral("y")));
    EXPECT_TRUE(test::prompts().texts().isEmpty());
}

TEST_F(Window, KindsItDoesNotEditOpenNothing)
{
    EXPECT_FALSE(open(record("Адрес")).opened);
    EXPECT_TRUE(test::prompts().texts().isEmpty());
    EXPECT_EQ(nested_editor::CurrentNestedEditor(), nullptr);

    // A record with no window to go back to is refused with a word.
    NestedEditorParameters orphan = record("Document");
    orphan.parentDocument = nullptr;
    test::prompts().answer(Answer::Ok);
    EXPECT_FALSE(open(orphan).opened);
    EXPECT_EQ(test::prompts().texts().size(), 1);
}

TEST_F(Window, DeclarantKindMenu)
{
    struct Case {
        const char* kind;
        QStringList items;
        bool calculate;
    };
    const Case cases[] = {
        {"declarant", {"Физическое лицо", "Организация"}, false},
        {"Declarant03", {"Физическое лицо", "Организация", "Орган власти", "Иностранная организация"}, true},
    };
    for (const Case& c : cases) {
        test::whenShown([&](frmMDMulti& w) {
            ASSERT_NE(w.ОПФ(), nullptr);
            QStringList items;
            for (QAction* a : w.ОПФ1())
                items << a->text() + (a->isChecked() ? "*" : "");
            QStringList expected = c.items;
            expected[0] += u'*';
            EXPECT_EQ(items, expected) << c.kind;
            EXPECT_TRUE(w.buttonShown("keyDeclarant")) << c.kind;
            EXPECT_EQ(w.buttonShown("Calculate"), c.calculate) << c.kind;
            w.ОПФ1_Click(1);
            EXPECT_EQ(w.record().declarantKind, 1);
            EXPECT_FALSE(w.ОПФ1()[0]->isChecked());
            EXPECT_TRUE(w.ОПФ1()[1]->isChecked());
            test::pressEscape(w);
        });
        open(record(c.kind));
    }
}

// A key of the window's own table runs its command; a key without one in this window says so
// under its button's tool tip.
TEST_F(Window, CommandsNotThereYetSaySo)
{
    test::whenShown([](frmMDMulti& w) {
        EXPECT_TRUE(w.commands().has(QStringLiteral("Copy")));
        EXPECT_FALSE(w.commands().has(QStringLiteral("keyView")));
        test::prompts().answer(Answer::Ok);
        w.Toolbar1_ButtonClick(QStringLiteral("Copy"));
        w.Toolbar1_ButtonClick(QStringLiteral("keyView")); // no command in this window at all
        test::pressEscape(w);
    });
    open(record("Document"));
    EXPECT_EQ(test::prompts().texts(),
              QStringList{QStringLiteral("Команда \"") + nested_editor::toolTipOf(QStringLiteral("keyView"))
                          + QStringLiteral("\" пока недоступна в этой версии программы.")});
}

// The second level is modal over the first and its record's parent is the first's; when it
// closes, the first is the current editor again and its wheel still scrolls its page.
TEST_F(Window, SecondLevelClosesBackToTheFirst)
{
    bool innerSeen = false;
    test::whenShown([&](frmMDMulti& outer) {
        outer.resize(600, 190); // a page longer than the frame
        ASSERT_GE(outer.VS1()->maximum(), 2);
        test::wheel(outer.Frame1(), -1);
        EXPECT_EQ(outer.VS1()->value(), 1);
        const int display = outer.record().НомерЗакладки(QStringLiteral("Declarant/Doc/XMLText"));
        test::whenShown(
            [&](frmMDMulti& inner) {
                innerSeen = true;
                EXPECT_EQ(nested_editor::CurrentNestedEditor(), &inner);
                EXPECT_EQ(QApplication::activeModalWidget(), &inner);
                EXPECT_EQ(inner.parentWidget(), &outer);
                EXPECT_EQ(inner.record().ParentEditor, &outer.record());
                EXPECT_EQ(inner.record().sIM().value(1), "NotXML_Declarant/Doc/XMLText");
                test::screenshot(inner, "nested_second_level");
                inner.resize(600, 190);
                ASSERT_GE(inner.VS1()->maximum(), 1);
                test::wheel(inner.Frame1(), -1);
                EXPECT_EQ(inner.VS1()->value(), 1);
                EXPECT_EQ(outer.VS1()->value(), 1);
                test::pressEscape(inner);
            },
            &outer);
        NestedEditorParameters p;
        p.sRVers = QStringLiteral("DocumentD");
        p.formname = QStringLiteral("Заявитель - ! Документ");
        p.qMain = display - 1;
        p.kMain = display;
        const NestedEditorOutcome inner = outer.openNestedEditor(p);
        EXPECT_TRUE(inner.opened);
        EXPECT_TRUE(inner.accepted);
        EXPECT_EQ(nested_editor::CurrentNestedEditor(), &outer);
        test::wheel(outer.Frame1(), -1);
        EXPECT_EQ(outer.VS1()->value(), 2);
        test::wheel(outer.Frame1(), 1);
        EXPECT_EQ(outer.VS1()->value(), 1);
        test::pressEscape(outer);
    });
    EXPECT_TRUE(open(record("Declarant")).opened);
    EXPECT_TRUE(innerSeen);
    EXPECT_EQ(nested_editor::CurrentNestedEditor(), nullptr);
}

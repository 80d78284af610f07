// The tab layout of the nested-record window: the frame and buttons in both modes, the rows a
// frame holds, the read-only and not-added states, the declarant views on the built-in
// records; the tab switch with its kept positions, the resize, the login focus, the table
// height, the move to the next field and the clear menu.
#include "../record_fixture.h"
#include "document/element_codes.h"
#include "nested-editor/editing/widgets/record_commands.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/records/record_save.h"
#include "nested-editor/widgets/frm_md_multi.h"
#include "nested_window.h"
#include "support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace kvx;
using nested_editor::frmMDMulti;
using nested_editor::NestedEditorParameters;

struct TabLayout : testing::Test {
    test::MainDocument main;
    std::unique_ptr<frmMDMulti> w;

    void SetUp() override { nested_editor::services() = {}; }
    void TearDown() override
    {
        w.reset();
        nested_editor::services() = {};
    }
    void open(NestedEditorParameters p, const nested_editor::RecordTables& tables = test::controlTables(),
              QSize size = QSize(760, 560))
    {
        ASSERT_TRUE(test::openShown(w, p, tables, size));
    }
    // A built-in record opened from a field of the main window.
    void openBuiltIn(const char* kind, QSize size = QSize(900, 700))
    {
        NestedEditorParameters p;
        p.sRVers = QString::fromUtf8(kind);
        p.formname = QString::fromUtf8(kind);
        p.parentDocument = main.doc.get();
        p.qMain = main.code("ТЛДокументXML");
        p.kMain = main.code("ТЛДокумент");
        open(p, nested_editor::builtInRecordTables(), size);
    }
    int row(const char* id) const { return w->record().НомерЗакладки(QString::fromUtf8(id)); }
    int code(const char* id, int copy = 1) const { return document::elementCode(copy, row(id)); }
    QWidget* part(const char* id, int p, int copy = 1) const
    {
        return qobject_cast<QWidget*>(w->record().document().widget(code(id, copy), p));
    }
    bool shown(int c, int p = 1) const { return w->record().controlState(c, p).shown; }
    bool shown(const char* id, int p = 1) const { return shown(code(id), p); }
    // The first field row shown, -1 for none.
    int firstShownRow() const
    {
        for (int r = 0; r < int(w->record().sIM().size()); ++r)
            if (shown(document::elementCode(1, r)))
                return r;
        return -1;
    }
    QRect pixels(int left, int top, int width, int height) const
    {
        const double tpp = 1440.0 / w->logicalDpiX();
        auto px = [tpp](int t) { return int(std::lround(t / tpp)); };
        return QRect(px(left), px(top), px(left + width) - px(left), px(top + height) - px(top));
    }
    void select(int tab)
    {
        w->TS1()->setCurrentIndex(tab);
        QCoreApplication::processEvents();
    }
};

TEST_F(TabLayout, SettingsFrameAndButtons)
{
    open(test::settingsParameters());
    const double tpp = 1440.0 / w->logicalDpiX();
    const int width = int(std::lround(w->width() * tpp));
    const int height = int(std::lround(w->height() * tpp));
    // No toolbar: from -300, the button row under the tab strip, right-aligned to it.
    const int tabHeight = height + 600 - 745 - 500;
    EXPECT_EQ(w->Frame1()->geometry(), pixels(200, 500, width - 775, tabHeight - 475));
    const int y = 120 + tabHeight + 150;
    const int help = 100 + width - 200 - 1100;
    EXPECT_EQ(w->Комманда2()->geometry(), pixels(help, y, 1100, 315));
    EXPECT_EQ(w->CancelButton()->geometry(), pixels(help - 1250, y, 1100, 315));
    EXPECT_EQ(w->OKButton()->geometry(), pixels(help - 2500, y, 1100, 315));
    EXPECT_TRUE(w->OKButton()->isVisible());
    EXPECT_EQ(w->Frame1()->title(), "Настройки");
    EXPECT_EQ(w->ShownSectionKey, "Настройки");
    EXPECT_EQ(w->ShownSectionCopy, 1);
    EXPECT_EQ(w->VS1()->value(), 0);
    // The table-height bar under the page bar.
    EXPECT_EQ(w->VSFg()->geometry().top(), w->VS1()->geometry().bottom() + 1);
    test::screenshot(*w, "nested-layout-settings-fixture");
}

TEST_F(TabLayout, RecordFrameAndHintPanel)
{
    open(
        [this] {
            NestedEditorParameters p;
            p.sRVers = QStringLiteral("Clients2017");
            p.formname = QStringLiteral("Заказчики");
            p.parentDocument = main.doc.get();
            return p;
        }(),
        test::fixtureTables());
    const double tpp = 1440.0 / w->logicalDpiX();
    const int width = int(std::lround(w->width() * tpp));
    const int height = int(std::lround(w->height() * tpp));
    EXPECT_EQ(w->Frame1()->geometry(), pixels(200, 900, width - 775, height - 945 - 475));
    EXPECT_FALSE(w->Frm2()->isVisible());
    EXPECT_FALSE(w->OKButton()->isVisible());
    // "keyPod" shows the hint panel right under the tab strip, and hides it again.
    QAction* pod = w->Toolbar1()->findChild<QAction*>(QStringLiteral("keyPod"));
    ASSERT_NE(pod, nullptr);
    pod->trigger();
    EXPECT_TRUE(w->Frm2()->isVisible());
    EXPECT_EQ(w->Frm2()->title(), "Панель информации:");
    EXPECT_EQ(w->Frm2()->geometry(), pixels(100, 520 + height - 945 - 1500, width - 200, 1500));
    EXPECT_EQ(w->Frame1()->geometry().height(), pixels(0, 900, 0, height - 945 - 1500 - 475).height());
    pod->trigger();
    EXPECT_FALSE(w->Frm2()->isVisible());
}

TEST_F(TabLayout, RowsTheFrameHolds)
{
    open(test::settingsParameters(), test::controlTables(), QSize(760, 1400));
    // Everything of "Отправка" fits: no range, a large change of one.
    select(1);
    EXPECT_EQ(w->VS1()->maximum(), 0);
    EXPECT_EQ(w->VS1()->pageStep(), 1);
    EXPECT_TRUE(shown("МППакеты"));

    // A table of five lines first on screen in a frame lower than 300 + 1575 + 100 shows.
    select(0);
    w->record().iHM()[row("МПТаблица")] = 5;
    const double tpp = 1440.0 / w->logicalDpiX();
    w->resize(760, int(std::lround((1800 + 1120) / tpp))); // a frame 1800 high
    QCoreApplication::processEvents();
    ASSERT_LT(w->Frame1()->height() * tpp, 1975);
    ASSERT_GE(w->VS1()->maximum(), row("МПТаблица"));
    w->VS1()->setValue(row("МПТаблица"));
    EXPECT_EQ(firstShownRow(), row("МПТаблица"));
    EXPECT_TRUE(shown("МПТаблица", 0));
    EXPECT_FALSE(part("МПТаблица", 0)->isHidden());
    EXPECT_FALSE(shown("МПМного"));
    EXPECT_EQ(w->LastVisibleFieldCode, code("МПТаблица"));

    // A copy of 0 comes back as 1.
    int copy = 0;
    w->ShowTab(QStringLiteral("Настройки"), copy);
    EXPECT_EQ(copy, 1);
}

TEST_F(TabLayout, ReadOnlyAndNotAddedStates)
{
    open(test::settingsParameters(), test::controlTables(), QSize(760, 1400));
    const nested_editor::NestedRecord& r = w->record();
    // Read-only: a combo and a check box disabled with their captions; the record's box not
    // shown, its button shown; the chooser's box locked but enabled, its button enabled.
    EXPECT_FALSE(part("МПРедКомбо", 0)->isEnabled());
    EXPECT_FALSE(part("МПРедКомбо", 1)->isEnabled());
    EXPECT_FALSE(part("МПНет", 0)->isEnabled());
    EXPECT_FALSE(r.controlState(code("МПНет"), 1).enabled);
    EXPECT_FALSE(shown("МПЗапись", 0));
    EXPECT_TRUE(shown("МПЗапись", 3));
    auto* choice = qobject_cast<QLineEdit*>(part("МПСертификат", 0));
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(choice->isReadOnly());
    EXPECT_TRUE(choice->isEnabled());
    EXPECT_TRUE(part("МПСертификат", 3)->isEnabled());
    EXPECT_TRUE(r.controlState(code("МПСертификат"), 0).locked);
    EXPECT_TRUE(r.controlState(code("МПСертификат"), 3).enabled);
    // A plain text is enabled and not locked.
    EXPECT_TRUE(part("МПТекст", 0)->isEnabled());
    EXPECT_FALSE(r.controlState(code("МПТекст"), 0).locked);

    // A copy not added: everything disabled, the table too.
    w->record().document().sectionCopies().setAdded(0, 1, false);
    w->Form_Resize();
    for (const char* id : {"МПТекст", "МПСписок", "МПДа", "МПДата", "МПТаблица", "МПСертификат"}) {
        EXPECT_FALSE(part(id, 0)->isEnabled()) << id;
        EXPECT_FALSE(r.controlState(code(id), 0).enabled) << id;
        EXPECT_FALSE(part(id, 1)->isEnabled()) << id;
    }
}

TEST_F(TabLayout, SwitchingKeepsEachCopysPosition)
{
    open(test::settingsParameters(), test::controlTables(), QSize(760, 320));
    ASSERT_GE(w->VS1()->maximum(), 5);
    QWidget* first = w->pageWidget(0, 1);
    ASSERT_NE(first, nullptr);
    w->VS1()->setValue(5);
    EXPECT_EQ(firstShownRow(), 5);

    // Another section: the first one's page hidden, the frame caption its title.
    select(1);
    EXPECT_EQ(w->Frame1()->title(), "Настройки отправки на портал Росреестра");
    EXPECT_EQ(w->VS1()->value(), 0);
    EXPECT_TRUE(first->isHidden());
    EXPECT_FALSE(shown("МПТекст"));
    EXPECT_TRUE(shown("МПЛогин"));

    // Back: at position 5 again, although a first copy's caption has no digits.
    select(0);
    EXPECT_EQ(w->VS1()->value(), 5);
    EXPECT_EQ(firstShownRow(), 5);
    EXPECT_FALSE(first->isHidden());
    EXPECT_FALSE(shown("МПЛогин"));
    EXPECT_EQ(w->Frame1()->title(), "Настройки");
}

TEST_F(TabLayout, SwitchingBetweenCopiesOfASection)
{
    open(test::settingsParameters(), test::controlTables(), QSize(760, 320));
    nested_editor::NestedRecord& r = w->record();
    r.ResetControls();
    document::SectionCopyTables& copies = r.document().sectionCopies();
    copies.setCopyCount(0, 3);
    copies.setAdded(0, 2, true);
    copies.setAdded(0, 3, true);
    r.FillSectionGrid(false, 0);
    const QStringList tabs = [this] {
        QStringList t;
        for (int i = 0; i < w->TS1()->count(); ++i)
            t << w->TS1()->tabText(i);
        return t;
    }();
    const int two = int(tabs.indexOf(QStringLiteral("Настройки (2)")));
    const int three = int(tabs.indexOf(QStringLiteral("Настройки (3)")));
    ASSERT_GE(two, 0);
    ASSERT_GE(three, 0);

    select(two);
    EXPECT_EQ(w->ShownSectionCopy, 2);
    EXPECT_TRUE(shown(code("МПТекст", 2)));
    // Copy 2 to copy 3: copy 2 hidden in hide mode, copy 3 at the top.
    select(three);
    EXPECT_EQ(w->ShownSectionCopy, 3);
    EXPECT_FALSE(shown(code("МПТекст", 2)));
    EXPECT_TRUE(w->pageWidget(0, 2)->isHidden());
    EXPECT_TRUE(shown(code("МПТекст", 3)));
    EXPECT_EQ(w->VS1()->value(), 0);
    // Copy 3 left at 4 and come back to: at 4, and the frame caption is not set again.
    w->VS1()->setValue(4);
    select(two);
    EXPECT_EQ(w->VS1()->value(), 0);
    w->Frame1()->setTitle(QStringLiteral("(kept)"));
    select(three);
    EXPECT_EQ(w->VS1()->value(), 4);
    EXPECT_TRUE(shown(document::elementCode(3, 4)));
    EXPECT_FALSE(shown(document::elementCode(3, 3)));
    EXPECT_EQ(w->Frame1()->title(), "(kept)");
}

TEST_F(TabLayout, ResizeBeforeTheLoadDoesNothing)
{
    frmMDMulti window(test::settingsParameters(), nullptr, test::controlTables());
    window.resize(500, 300);
    window.Form_Resize();
    EXPECT_EQ(window.LastVisibleFieldCode, 0);
    EXPECT_EQ(window.ShownSectionKey, "");
}

TEST_F(TabLayout, LoginTakesTheFocusOnce)
{
    NestedEditorParameters p = test::settingsParameters();
    p.setFocusOnLogin = true;
    open(p);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(w->TS1()->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), part("МПЛогин", 0));
    EXPECT_FALSE(w->record().parameters().setFocusOnLogin);
    // Later resizes leave the focus where the user put it.
    part("МППакеты", 0)->setFocus();
    w->resize(800, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), part("МППакеты", 0));
}

TEST_F(TabLayout, TableHeightBar)
{
    open(test::settingsParameters(), test::controlTables(), QSize(760, 1400));
    const int table = row("МПТаблица");
    ASSERT_EQ(w->record().iHM()[table], 3);
    const int before = part("МПТаблица", 0)->height();
    w->record().FGIndexM = code("МПТаблица");
    w->VSFg()->setValue(16383); // the upper arrow
    EXPECT_EQ(w->record().iHM()[table], 4);
    EXPECT_GT(part("МПТаблица", 0)->height(), before);
    w->VSFg()->setValue(16384);
    w->VSFg()->setValue(16385);
    EXPECT_EQ(w->record().iHM()[table], 3);
}

TEST_F(TabLayout, EnterMovesToTheNextField)
{
    open(test::settingsParameters(), test::controlTables(), QSize(760, 1400));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // Past the separator to the password.
    part("МПДа", 0)->setFocus();
    w->MoveToNextField(code("МПНадпись"));
    EXPECT_EQ(QApplication::focusWidget(), part("МППароль", 0));
    // Before a record field, whose box is not shown, the focus stays.
    part("МПДесять", 0)->setFocus();
    w->MoveToNextField(code("МПДесять"));
    EXPECT_EQ(QApplication::focusWidget(), part("МПДесять", 0));

    // A small window: Enter in the last field shown scrolls until the next one shows.
    w->resize(760, 320);
    QCoreApplication::processEvents();
    const int last = w->LastVisibleFieldCode;
    auto* lastShown = qobject_cast<QWidget*>(w->record().document().widget(last, 0));
    ASSERT_NE(lastShown, nullptr);
    w->MoveToNextField(last);
    EXPECT_GT(w->VS1()->value(), 0);
    EXPECT_GT(w->LastVisibleFieldCode, last);
}

TEST_F(TabLayout, ClearMenuRunsClearAllFields)
{
    // Each item asks its question ("Нет" here): the other key asks nothing.
    open(test::settingsParameters());
    test::prompts().clear();
    for (const char* key : {"keyClear", "keyClearPrint", "keyClearXML", "keyOther"}) {
        test::prompts().answer(platform::Answer::No);
        w->Toolbar1_ButtonMenuClick(QString::fromUtf8(key));
    }
    EXPECT_EQ(test::prompts().texts(),
              QStringList(3, QStringLiteral("Данное действие невозможно отменить. Очистить поля?")));
}

TEST_F(TabLayout, Declarant03Views)
{
    openBuiltIn("Declarant03", QSize(900, 450));
    ASSERT_TRUE(w->record().IsDeclarant03);
    const int date = row("Declarant/GKN1:IncomingDate");
    ASSERT_EQ(date, 44);
    // At the top: from the first row, the person's rows shown, the other kinds' hidden.
    EXPECT_EQ(firstShownRow(), 0);
    EXPECT_TRUE(shown("Declarant/GKN1:Person/tns:FamilyName"));
    EXPECT_FALSE(shown("Declarant/GKN1:Organization/Org2:Name"));
    test::screenshot(*w, "nested-Declarant03");
    // At the end of the range: the signing date alone.
    ASSERT_GT(w->VS1()->maximum(), 0);
    w->VS1()->setValue(w->VS1()->maximum());
    EXPECT_EQ(firstShownRow(), date);
    // Another kind: its rows, the person's hidden.
    w->ОПФ1_Click(1);
    EXPECT_EQ(w->VS1()->value(), 0);
    EXPECT_TRUE(shown("Declarant/GKN1:Organization/Org2:Name"));
    EXPECT_FALSE(shown("Declarant/GKN1:Person/tns:FamilyName"));
}

TEST_F(TabLayout, DeclarantViews)
{
    openBuiltIn("Declarant", QSize(900, 1400));
    const char* person = "Declarant/Person/FIO/Surname";
    const char* organization = "Declarant/Organization/Name";
    EXPECT_TRUE(shown(person));
    EXPECT_FALSE(shown(organization));
    EXPECT_FALSE(shown("Declarant/Agent/FIO/Surname"));
    test::screenshot(*w, "nested-Declarant-person");
    w->ОПФ1_Click(1);
    EXPECT_FALSE(shown(person));
    EXPECT_TRUE(part(person, 1)->isHidden());
    EXPECT_TRUE(shown(organization));
    EXPECT_EQ(firstShownRow(), row(organization));
    test::screenshot(*w, "nested-Declarant-organization");
    w->ОПФ1_Click(0);
    EXPECT_TRUE(shown(person));
    EXPECT_FALSE(shown(organization));
}

// Pictures of the built-in records as the user sees them (with KVX_SCREENSHOT only).
TEST_F(TabLayout, BuiltInRecordPictures)
{
    if (qEnvironmentVariable("KVX_SCREENSHOT").isEmpty())
        GTEST_SKIP() << "pictures only with KVX_SCREENSHOT";
    for (const char* kind : {"StatementGKN", "Clients2017", "Requests_GZK_Realty"}) {
        openBuiltIn(kind);
        test::screenshot(*w, (std::string("nested-") + kind).c_str());
        // Scrolled to its first table.
        const int table = int(w->record().sEM().indexOf(QStringLiteral("Таблица")));
        if (table >= 0) {
            w->VS1()->setValue(std::min(table - w->record().SectionFirstFieldRow()[0], w->VS1()->maximum()));
            EXPECT_TRUE(shown(document::elementCode(1, table), 0)) << kind;
            test::screenshot(*w, (std::string("nested-") + kind + "-table").c_str());
        }
        w.reset();
    }
    open(test::settingsParameters(), nested_editor::builtInRecordTables());
    test::screenshot(*w, "nested-settings");
    select(1);
    test::screenshot(*w, "nested-settings-sending");
}

/*
 * Checks how section pages turn the copies held by a document into tabs, build a page's widgets
 * when its tab is first shown, and scroll, lay out and release them. The tests write the copy
 * tables, rebuild the tabs and then select one; values belong to the document, so they exist for
 * copies whose page has no widgets. A field is reached by an element code made from its copy
 * number and field row, and a part number picks one of its widgets. Layout is reckoned in twips
 * and converted to pixels for the widgets.
 */
#include "editor/pages/section_pages.h"

#include "definitions/definition_store.h"
#include "document/document_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace kvx;
using document::elementCode;
using editor::pages::SectionPages;

namespace {

// "Титульный" with twelve text rows and one of each other kind, the settings box of
// "Содержание", and "План" (several copies allowed) with twenty rows and a point table.
definitions::DefinitionTexts pageTexts()
{
    // The number of rows matters: "План" has to be too long for its frame so that the scroll bar
    // has a range, while each kind of control occurs at least once.
    const QString title = QStringLiteral("Титульный");
    const QString plan = QStringLiteral("План");
    QString fields;
    for (int i = 1; i <= 12; ++i)
        fields +=
            test::fieldRecord(title, QStringLiteral("ТЛТекст%1").arg(i), QStringLiteral("Текст"), QStringLiteral("1"));
    fields += test::fieldRecord(title, "ТЛДата", "Дата", "1");
    fields += test::fieldRecord(title, "ТЛСписок", "Комбо", "1");
    fields += test::fieldRecord(title, "ТЛДа", "ГалочкаДа", "1");
    fields += test::fieldRecord(title, "ТЛФайл", "Обзор", "1");
    // This box decides whether changed column widths are kept; the test of the default widths
    // clears it.
    fields += test::fieldRecord("Содержание", "МПШиринаГраф", "ГалочкаДа", "1");
    for (int i = 1; i <= 20; ++i)
        fields += test::fieldRecord(plan, QStringLiteral("КР%1").arg(i), QStringLiteral("Текст"), QStringLiteral("1"));
    // The table comes after twenty text rows, so its field row is planFirst + 20 throughout the
    // tests.
    fields += test::fieldRecord(plan, "ЧУТочки", "Таблица", "5");
    QString columns;
    // The last value is the column's width in percent. The grid puts a column 0 of its own in
    // front, so "ЧУТНомер" is grid column 1 and "ЧУТX" is grid column 2.
    columns += test::columnRecord(plan, "ЧУТочки", "ЧУТНомер", "20");
    columns += test::columnRecord(plan, "ЧУТочки", "ЧУТX", "40");
    columns += test::columnRecord(plan, "ЧУТочки", "ЧУТY", "40");
    definitions::DefinitionTexts texts;
    texts.fields[2] = fields;
    texts.columns[2] = columns;
    return texts;
}

class SectionPagesTest : public testing::Test {
protected:
    SectionPagesTest()
    {
        defs.LoadDefinitionTables(pageTexts());
        defs.applySchemaVersion(6);
        // The document is made from the definitions, so they are loaded and set to their schema
        // version first.
        doc = std::make_unique<document::Document>(defs);
    }

    void SetUp() override
    {
        pages = std::make_unique<SectionPages>(*doc);
        // A fixed size keeps the number of rows that fit the same for each test.
        pages->resize(900, 600);
        // Without a shown window isVisible() is false for every child, and the row checks would
        // mean nothing.
        pages->show();
        pages->UnloadFieldControls();
        title = defs.НомерРаздела(QStringLiteral("Титульный"));
        plan = defs.НомерРаздела(QStringLiteral("План"));
        // The first field row of "План"; the tests count its rows from here.
        planFirst = defs.SectionFirstFieldRow[size_t(plan)];
    }

    // A project with three copies of "План", as a project file gives it.
    void openThreePlans()
    {
        document::SectionCopyTables& t = doc->sectionCopies();
        // Copy 1 is in the starting set already, so flags for 2 and 3 are enough to make three.
        t.setAdded(plan, 2, true);
        t.setAdded(plan, 3, true);
        t.setCopyCount(plan, 3);
        pages->BuildSectionPages(false, 0);
        pages->FormLoadedFlag = true;
        // The handler is called directly, once the tabs exist and the form counts as loaded, to
        // show the page of the current tab.
        pages->TS1_Click();
    }

    QStringList tabCaptions() const
    {
        QStringList out;
        for (int i = 0; i < pages->TS1()->count(); ++i)
            out << pages->TS1()->tabText(i);
        return out;
    }

    void selectTab(const QString& caption)
    {
        // A missing caption gives -1. The assertion then leaves this helper before the tab row is
        // touched, but the calling test goes on.
        const int i = int(tabCaptions().indexOf(caption));
        ASSERT_GE(i, 0) << caption.toStdString();
        pages->TS1()->setCurrentIndex(i);
    }

    // Null when the page is not built. The tests use part 0 for the control itself, part 1 to
    // judge the row's visibility and position, and part 3 for the browse button.
    QWidget* widget(int code, int part) const { return qobject_cast<QWidget*>(doc->widget(code, part)); }
    bool rowVisible(int copy, int row) const
    {
        QWidget* w = widget(elementCode(copy, row), 1);
        // isVisible() takes the parents into account, so a row of a hidden page counts as not
        // visible even if it lies within the scrolled range.
        return w && w->isVisible();
    }
    void wheel(QWidget* target, int distance, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        // The distance goes in as the vertical angle, where 120 is one notch and a negative value
        // turns toward the user. No pixel distance is given.
        QWheelEvent e(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, distance), Qt::NoButton,
                      keys, Qt::NoScrollPhase, false);
        // Sent straight to the target and handled before the call returns, so the pointer's real
        // place does not matter and the result can be checked at once.
        QApplication::sendEvent(target, &e);
    }

    // Members are destroyed in reverse order: the pages first, then the document they show, then
    // the definitions it was made from. Keep this order.
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
    std::unique_ptr<SectionPages> pages;
    int title = -1, plan = -1, planFirst = -1;
};

} // namespace

TEST_F(SectionPagesTest, UnloadPutsUpOneTabPerSection)
{
    EXPECT_EQ(tabCaptions(), defs.SectionTabCaptions);
    openThreePlans();
    pages->VS1()->setValue(2);
    // Selecting the tab builds its page, so the unload has a second page to drop besides the title
    // page.
    selectTab(QStringLiteral("План (2)"));
    ASSERT_TRUE(pages->pageBuilt(plan, 2));

    pages->UnloadFieldControls();
    EXPECT_EQ(tabCaptions(), defs.SectionTabCaptions);
    EXPECT_FALSE(pages->pageBuilt(plan, 2));
    EXPECT_FALSE(pages->pageBuilt(title, 1));
    EXPECT_EQ(pages->tabScrollPosition(title, 1), 0);
    EXPECT_EQ(doc->sectionCopies().copyCount(plan), 1); // "План" is in the starting set
    EXPECT_FALSE(doc->sectionCopies().added(plan, 2));
    // The code can still be computed, but no widget answers to it once the page is gone.
    EXPECT_EQ(doc->widget(elementCode(2, planFirst), 1), nullptr);
    // A second unload changes nothing further.
    pages->UnloadFieldControls();
    EXPECT_EQ(tabCaptions(), defs.SectionTabCaptions);
}

TEST_F(SectionPagesTest, TabsFollowTheCopiesAndPagesAreBuiltWhenShown)
{
    openThreePlans();
    const QStringList tabs = tabCaptions();
    // There is one tab for each section from the start; the two further copies of "План" add one
    // each.
    ASSERT_EQ(tabs.size(), defs.sectionCount() + 2);
    EXPECT_EQ(tabs.mid(int(tabs.indexOf(QStringLiteral("План"))), 3),
              (QStringList{QStringLiteral("План"), QStringLiteral("План (2)"), QStringLiteral("План (3)")}));
    // The tab carries the bare section key, so the section is found without taking the number out
    // of the caption.
    EXPECT_EQ(pages->TS1()->tabData(int(tabs.indexOf(QStringLiteral("План (3)")))).toString(), QStringLiteral("План"));
    EXPECT_EQ(pages->TS1()->tabToolTip(0), defs.SectionTitles[0]);

    // Only the page shown has widgets; the document has the values of every copy.
    EXPECT_TRUE(pages->pageBuilt(title, 1));
    for (int c = 1; c <= 3; ++c)
        EXPECT_FALSE(pages->pageBuilt(plan, c)) << c;
    EXPECT_TRUE(doc->hasCopy(plan, 3));
    EXPECT_EQ(pages->Frame1()->title(), defs.SectionTitles[title]);
    EXPECT_TRUE(rowVisible(1, defs.SectionFirstFieldRow[size_t(title)]));

    selectTab(QStringLiteral("План (2)"));
    EXPECT_TRUE(pages->pageBuilt(plan, 2));
    EXPECT_FALSE(pages->pageBuilt(plan, 1));
    // A page that is left is hidden and not destroyed, so its widget can still be asked for.
    EXPECT_FALSE(pages->pageWidget(title, 1)->isVisible());
    EXPECT_TRUE(rowVisible(2, planFirst));
    EXPECT_EQ(pages->Frame1()->title(), defs.SectionTitles[plan]);
    EXPECT_EQ(pages->ShownSectionKey, QStringLiteral("План"));
    EXPECT_EQ(pages->ShownSectionCopy, 2);

    // The widgets are the fields' controls: their codes, their kinds.
    EXPECT_EQ(doc->ЭлементНомер(widget(elementCode(2, planFirst), 0)), elementCode(2, planFirst));
    EXPECT_NE(qobject_cast<QTableView*>(widget(elementCode(2, planFirst + 20), 0)), nullptr);
    EXPECT_EQ(widget(elementCode(2, planFirst), 0)->objectName(), QStringLiteral("Text1"));
}

TEST_F(SectionPagesTest, EachTabKeepsItsScrollPosition)
{
    openThreePlans();
    selectTab(QStringLiteral("План (2)"));
    // The scroll bar cuts a value down to its maximum, so 5 must be within reach for the rows
    // below to be the right ones.
    ASSERT_GT(pages->VS1()->maximum(), 5);
    pages->VS1()->setValue(5);
    // The scroll value counts whole rows: at 5 the rows planFirst to planFirst + 4 are hidden and
    // planFirst + 5 is the first one shown.
    EXPECT_FALSE(rowVisible(2, planFirst + 4));
    EXPECT_TRUE(rowVisible(2, planFirst + 5));
    // The first visible row moves up to the top position, which is given in twips and rounded to a
    // pixel here.
    EXPECT_EQ(widget(elementCode(2, planFirst + 5), 1)->y(),
              int(std::lround(editor::pages::FirstRowTop / pages->twipsPerPixel())));

    selectTab(QStringLiteral("План (3)"));
    // The position is kept by section and copy when the tab is left, while copy 3, not shown
    // before, starts at 0.
    EXPECT_EQ(pages->tabScrollPosition(plan, 2), 5);
    EXPECT_EQ(pages->VS1()->value(), 0);
    EXPECT_TRUE(rowVisible(3, planFirst));
    EXPECT_FALSE(rowVisible(2, planFirst + 5));

    selectTab(QStringLiteral("План (2)"));
    EXPECT_EQ(pages->VS1()->value(), 5);
    EXPECT_TRUE(rowVisible(2, planFirst + 5));
    EXPECT_FALSE(rowVisible(2, planFirst + 4));
    EXPECT_FALSE(rowVisible(3, planFirst));

    selectTab(QStringLiteral("Титульный"));
    EXPECT_EQ(pages->VS1()->value(), 0);
    EXPECT_FALSE(pages->pageWidget(plan, 2)->isVisible());
    // Returning by way of another section must give the position back just as returning from a
    // sister copy does.
    selectTab(QStringLiteral("План (2)"));
    EXPECT_EQ(pages->VS1()->value(), 5);
}

TEST_F(SectionPagesTest, ResizeShowsAsManyRowsAsFit)
{
    openThreePlans();
    selectTab(QStringLiteral("План"));
    // This is an element code and not a row, so the checks below take the row out of it with
    // fieldRowOf.
    const int lastTall = pages->LastVisibleCode;
    const int maxTall = pages->VS1()->maximum();
    document::FlexGrid* grid = doc->Элемент(elementCode(1, planFirst + 20), 0).grid();
    ASSERT_NE(grid, nullptr);

    // Lower and wider at once: fewer rows fit, so the last visible one comes earlier and the
    // scroll range grows, while the columns get more room.
    pages->resize(1200, 400);
    // Lets pending resize and layout events run before anything is measured.
    QCoreApplication::processEvents();
    EXPECT_LT(pages->LastVisibleCode, lastTall);
    EXPECT_GT(pages->VS1()->maximum(), maxTall);
    EXPECT_FALSE(rowVisible(1, document::fieldRowOf(pages->LastVisibleCode) + 1));
    EXPECT_TRUE(rowVisible(1, document::fieldRowOf(pages->LastVisibleCode)));
    // The tables keep the proportions of their columns in the wider window.
    const double fullWidth = pages->Frame1()->width() * pages->twipsPerPixel() - 200;
    // Column 2 has 40 percent: a width of 10000 twips gives 4000, and 1000 for column 0. The
    // tolerance leaves room for rounding.
    EXPECT_NEAR(grid->colWidth(2), 0.4 * fullWidth, 25);
    EXPECT_NEAR(grid->colWidth(0), 0.1 * fullWidth, 25);
}

TEST_F(SectionPagesTest, WidgetsAndDocumentShowTheSameValues)
{
    openThreePlans();
    const int code = elementCode(1, defs.SectionFirstFieldRow[size_t(title)]);
    auto* edit = qobject_cast<QLineEdit*>(widget(code, 0));
    ASSERT_NE(edit, nullptr);
    int changes = 0;
    // A handler serves a whole family of controls for one event, and the code passed in tells
    // which field it came from.
    doc->setHandler(document::ControlFamily::Text, document::FieldEvent::Change, [&](int c, auto&) {
        EXPECT_EQ(c, code);
        ++changes;
    });
    QTest::keyClicks(edit, QStringLiteral("abc"));
    EXPECT_EQ(doc->Элемент(code).text(), QStringLiteral("abc"));
    // One change for each key typed. It is checked before the text is set from code, so it says
    // nothing about that path.
    EXPECT_EQ(changes, 3);
    doc->Элемент(code).setText(QStringLiteral("из кода"));
    EXPECT_EQ(edit->text(), QStringLiteral("из кода"));

    const int yes = elementCode(1, defs.НомерЗакладки(QStringLiteral("ТЛДа")));
    auto* box = qobject_cast<QCheckBox*>(widget(yes, 0));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    // The box starts checked, so one click clears it, and the document has to follow the widget.
    box->click();
    EXPECT_FALSE(doc->Элемент(yes).checked());

    const int browse = elementCode(1, defs.НомерЗакладки(QStringLiteral("ТЛФайл")));
    auto* button = qobject_cast<QToolButton*>(widget(browse, 3));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Обзор..."));
    int clicks = 0;
    doc->setHandler(document::ControlFamily::Cmd, document::FieldEvent::Click, [&](int c, auto&) {
        EXPECT_EQ(c, browse);
        ++clicks;
    });
    button->click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(SectionPagesTest, NewCopyAndDeletedCopyRebuildTheTabs)
{
    openThreePlans();
    document::SectionCopyTables& t = doc->sectionCopies();
    t.setAdded(plan, 4, true);
    t.setCopyCount(plan, 4);
    // The tables are changed first, then the section with the new copy is named. The copy gets its
    // values and its tab, but no widgets until it is shown.
    pages->BuildSectionPages(true, plan);
    EXPECT_TRUE(tabCaptions().contains(QStringLiteral("План (4)")));
    EXPECT_TRUE(doc->hasCopy(plan, 4));
    EXPECT_FALSE(pages->pageBuilt(plan, 4));
    const document::FlexGrid* grid = doc->Элемент(elementCode(4, planFirst + 20), 0).grid();
    ASSERT_NE(grid, nullptr);
    // Three defined columns and the grid's own column 0. The widths are set too, although the page
    // of copy 4 is not built.
    EXPECT_EQ(grid->cols(), 4);
    EXPECT_GT(grid->colWidth(1), 0);

    t.setAdded(plan, 2, false);
    // No section has a new copy here, hence -1. The count stays at 4, and copies 3 and 4 keep
    // their numbers in the captions.
    pages->BuildSectionPages(true, -1);
    const QStringList tabs = tabCaptions();
    EXPECT_FALSE(tabs.contains(QStringLiteral("План (2)")));
    EXPECT_TRUE(tabs.contains(QStringLiteral("План (3)")));
    EXPECT_TRUE(tabs.contains(QStringLiteral("План (4)")));
}

TEST_F(SectionPagesTest, WheelScrollsThePageOrMovesTheTableRow)
{
    openThreePlans();
    selectTab(QStringLiteral("План"));
    pages->activateWindow();
    // A widget gets the keyboard focus only in an active window, and the wheel's effect depends on
    // which widget has it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(pages.get()));
    QWidget* text = widget(elementCode(1, planFirst), 0);
    text->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), text);

    wheel(text, -120); // toward the user: the page down one row, the focus to the tabs
    EXPECT_EQ(pages->VS1()->value(), 1);
    EXPECT_EQ(QApplication::focusWidget(), pages->TS1());
    wheel(pages->TS1(), -240, Qt::ControlModifier); // keys held and long turns go by the sign
    EXPECT_EQ(pages->VS1()->value(), 2);
    wheel(pages->TS1(), 15); // a fine wheel away from the user
    EXPECT_EQ(pages->VS1()->value(), 1);

    pages->VS1()->setValue(0);
    const int table = elementCode(1, planFirst + 20);
    // The table is the last row of the page, so scrolling to the end brings it into view, where it
    // can take the focus.
    pages->VS1()->setValue(pages->VS1()->maximum());
    QWidget* view = widget(table, 0);
    ASSERT_TRUE(view->isVisible());
    document::FlexGrid* grid = doc->Элемент(table, 0).grid();
    // Rows run from 0, the heading, to 9. The wheel moves from 3 to 4 but stops at 9 going down
    // and at 1 going up.
    grid->setRows(10);
    grid->setRow(3);
    view->setFocus();
    wheel(view, -120);
    EXPECT_EQ(grid->row(), 4);
    grid->setRow(9);
    wheel(view, -120);
    EXPECT_EQ(grid->row(), 9);
    grid->setRow(1);
    wheel(view, 120);
    EXPECT_EQ(grid->row(), 1);

    // A field combo keeps its value; the wheel goes to the page (here one that fits its frame).
    selectTab(QStringLiteral("Титульный"));
    auto* combo = qobject_cast<QComboBox*>(widget(elementCode(1, defs.НомерЗакладки(QStringLiteral("ТЛСписок"))), 0));
    ASSERT_NE(combo, nullptr);
    // Two entries, so that a combo box acting on the wheel itself would move from 0 to 1 and fail
    // the check.
    combo->addItems({QStringLiteral("а"), QStringLiteral("б")});
    combo->setCurrentIndex(0);
    combo->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), combo);
    wheel(combo, -120);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), pages->TS1());
}

TEST_F(SectionPagesTest, ClearedWidthSettingRestoresTheDefaultWidths)
{
    openThreePlans();
    const int j = defs.НомерНачальныйТаблицы(QStringLiteral("ЧУТочки"));
    defs.ColumnWidthPercent[j] = 50;
    // Layout reads the widths from the shared definitions and may write them back, so this call
    // has to leave the 50 alone.
    pages->LayoutShownPage();
    EXPECT_EQ(defs.ColumnWidthPercent[j], 50); // kept while the box is checked

    const int box = defs.НомерЗакладки(QStringLiteral("МПШиринаГраф"));
    doc->Элемент(box).setChecked(false);
    pages->LayoutShownPage();
    // The default is the 20 given in the column record, restored in the definitions themselves.
    EXPECT_EQ(defs.ColumnWidthPercent[j], 20);
    const double gridWidth = pages->Frame1()->width() * pages->twipsPerPixel() - 200;
    // The title page is the one shown, yet the table of "План" takes the restored width as well.
    EXPECT_NEAR(doc->Элемент(elementCode(1, planFirst + 20)).grid()->colWidth(1), 0.2 * gridWidth, 25);
}

// The document unloaded under the pages, as a headless reader does it, drops the grids their
// tables show: the pages let go of them first, so painting and releasing afterwards read no
// freed grid (ASan tells), and the pages build again over the new values.
TEST_F(SectionPagesTest, PagesLetGoOfWhatTheDocumentDrops)
{
    openThreePlans();
    selectTab(QStringLiteral("План (2)"));
    const int table = elementCode(2, planFirst + 20);
    auto* view = qobject_cast<QTableView*>(widget(table, 0));
    ASSERT_NE(view, nullptr);
    doc->Элемент(table).grid()->setTextMatrix(1, 1, QStringLiteral("12"));
    // Rendering the page makes the table read its grid once while it exists, before the document
    // drops it.
    pages->grab();

    doc->unload();
    // The pages have already given up this page by the time unload returns, without a call from
    // the test.
    EXPECT_FALSE(pages->pageBuilt(plan, 2));
    EXPECT_EQ(doc->widget(table, 0), nullptr);
    pages->grab();
    QApplication::processEvents();
    pages->ReleaseWidgets();

    // The values have to exist again before the pages are built over them; TS1_Click then shows
    // the title page.
    doc->buildCopies();
    pages->BuildSectionPages(false, 0);
    pages->TS1_Click();
    pages->grab();
    EXPECT_TRUE(pages->pageBuilt(title, 1));
}

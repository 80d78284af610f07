// The other windows reach the main window through frame::programWindow() alone: what they ask
// of it is what the window shows, and what the pages and the cell editing call arrives there.
#include "program_fixture.h"

#include "definitions/field_hints.h"
#include "document/raster_record.h"
#include "editor/fields/cell_editing.h"
#include "editor/pages/page_services.h"
#include "frame/program_window.h"
#include "mainwindow/project_link.h"
#include "project/project_file.h"

#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

using namespace kvx;

namespace {

class ProgramWindowRoad : public test::ProgramTest {};

TEST_F(ProgramWindowRoad, AnswersAreTheMainWindows)
{
    mainwindow::Form1& w = start();
    showSection("Характеристики");
    ASSERT_TRUE(frame::hasProgramWindow());
    frame::ProgramWindow& p = frame::programWindow();
    EXPECT_EQ(&p, static_cast<frame::ProgramWindow*>(&w));
    EXPECT_EQ(editor::pages::programPages(), &w.pages());
    EXPECT_EQ(p.dialogParent(), &w);
    const QTabBar* tabs = w.pages().TS1();
    EXPECT_EQ(p.tabCount(), tabs->count());
    EXPECT_EQ(p.tabCaption(), tabs->tabText(tabs->currentIndex()));
    EXPECT_EQ(p.selectedSectionKey(), QStringLiteral("Характеристики"));

    p.showStatus(QStringLiteral("Готово."));
    EXPECT_EQ(w.statusText(), QStringLiteral("Готово."));
    // The portal panel's button, released by the exchange window, and pressed again.
    QToolButton* portal = w.button(QStringLiteral("keyPortal"));
    ASSERT_TRUE(portal && portal->isCheckable());
    p.setToolbarButtonChecked(QStringLiteral("keyPortal"), true);
    EXPECT_TRUE(portal->isChecked());
    p.setToolbarButtonChecked(QStringLiteral("keyPortal"), false);
    EXPECT_FALSE(portal->isChecked());
}

// Unloading the pages empties the per-copy tables of the project: its raster registrations and
// its print choices.
TEST_F(ProgramWindowRoad, UnloadingThePagesClearsTheCopyTables)
{
    mainwindow::Form1& w = start();
    document::RasterRecord* r = document::RasterTable().find(1, 1);
    ASSERT_NE(r, nullptr);
    r->FileName = QStringLiteral("план.bmp");
    r->Registered = true;
    ASSERT_TRUE(project::SectionCopyPrintFlag().setChosen(1, 1, true));
    w.pages().UnloadFieldControls();
    EXPECT_EQ(*r, document::RasterRecord{});
    EXPECT_FALSE(project::SectionCopyPrintFlag().chosen(1, 1));
}

// The cell editors of the tables move the hint panel as the fields do.
TEST_F(ProgramWindowRoad, TheCellEditingsHintReachesThePanel)
{
    mainwindow::Form1& w = start();
    focusField("ИДпомещения");
    const editor::fields::CellEditingServices& cells = editor::fields::cellEditing().services();
    ASSERT_TRUE(cells.showHint);
    cells.showHint(-2);
    EXPECT_EQ(w.pages().Text11()->toPlainText(), QStringLiteral("Подсказка не найдена."));
    cells.showHint(-3);
    EXPECT_NE(w.pages().Text11()->toPlainText(), QStringLiteral("Подсказка не найдена."));
    EXPECT_EQ(w.pages().Frm2()->title(),
              doc().definitions().SectionTitles.value(doc().definitions().НомерРаздела(w.selectedSectionKey())));
}

// The hint panel shows the overview of the version now in force: after a version switch, and
// after a project of another version is opened, with the focus wherever the rebuilt pages left it.
TEST_F(ProgramWindowRoad, TheHintPanelFollowsTheVersionOfTheProject)
{
    mainwindow::Form1& w = start();
    if (!w.buttonPressed(QStringLiteral("keyPod")))
        w.button(QStringLiteral("keyPod"))->click();
    ASSERT_EQ(doc().definitions().SchemaVersionCode, 6);
    const QString saved = test::freshFolder(QStringLiteral("plans")) + QStringLiteral("/Шестая.kvx");
    test::prompts().answerSaveFile(saved);
    ASSERT_TRUE(mainwindow::file::saveAs());
    focusField("ИДпомещения");
    const auto overview = [this, &w] {
        const QString s = definitions::sectionOverviewHint(doc().definitions(), w.selectedSectionKey());
        return definitions::hintPanelText(s).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    };
    const QPlainTextEdit* text = w.pages().Text11();
    w.Подсказка(-3);
    const QString version06 = text->toPlainText();
    ASSERT_EQ(version06, overview());

    test::prompts().answer(platform::Answer::Yes).answer(platform::Answer::Ok).answer(platform::Answer::Ok);
    w.Версия1_Click(2);
    ASSERT_EQ(doc().definitions().SchemaVersionCode, 2);
    EXPECT_EQ(text->toPlainText(), overview());
    EXPECT_NE(text->toPlainText(), version06);

    test::prompts().answer(platform::Answer::No);
    ASSERT_TRUE(w.openProjectFile(saved));
    ASSERT_EQ(doc().definitions().SchemaVersionCode, 6);
    EXPECT_EQ(text->toPlainText(), overview());
    EXPECT_EQ(w.pages().Frm2()->title(),
              doc().definitions().SectionTitles.value(doc().definitions().НомерРаздела(w.selectedSectionKey())));
}

// An item of the cause-of-works menu, opened by a right click on its field, fills that field.
TEST_F(ProgramWindowRoad, TheCauseOfWorksMenuFillsItsField)
{
    mainwindow::Form1& w = start();
    focusField("ТЛПодготовлен");
    doc().Элемент(code("ТЛПодготовлен")).setText(QStringLiteral("набрано"));
    doc().setModified(false);
    document::FieldEventArgs args;
    args.button = 2;
    doc().raise(document::ControlFamily::TextM, document::FieldEvent::MouseUp, code("ТЛПодготовлен"), args);
    QMenu* menu = w.Техплан();
    ASSERT_TRUE(menu->isVisible());
    ASSERT_GE(w.CauseOfWorksTemplates.size(), 2);
    menu->actions().at(1)->trigger();
    menu->hide();
    EXPECT_EQ(doc().Элемент(code("ТЛПодготовлен")).text(), w.CauseOfWorksTemplates.at(1));
    EXPECT_TRUE(doc().modified());
}

} // namespace

// A version-03 premises page: Tab goes on to the next field even when it lies below the frame,
// the page scrolled to it; the wheel scrolls the page from a field combo and from a table of
// one row, which have nothing of their own to move.
TEST_F(ProgramWindowRoad, Version03CharacteristicsTabAndWheelGoDownThePage)
{
    mainwindow::Form1& w = start();
    test::prompts().answer(platform::Answer::Yes).answer(platform::Answer::Ok).answer(platform::Answer::Ok);
    w.Версия1_Click(1);
    ASSERT_EQ(doc().definitions().SchemaVersionCode, 3);
    test::prompts().clear(); // the reminders may have been silenced by an earlier switch
    showSection("Характеристики");
    w.resize(1000, 560);
    QApplication::processEvents();
    const auto control = [this](const char* id) { return qobject_cast<QWidget*>(doc().widget(code(id), 0)); };
    doc().Элемент(code("ХНазнЗд")).setText(QStringLiteral("жилое"));
    w.pages().UpdateDependentFields(code("ХНазнЗд"));
    ASSERT_TRUE(control("ХВидЖилПом")->isEnabled());

    // The purpose is the last field shown: the kind and the area lie below the frame.
    focusField("ХНазнЗд");
    QScrollBar* page = w.pages().VS1();
    while (control("ХВидЖилПом")->isVisible() && page->value() > 0)
        page->setValue(page->value() - 1);
    ASSERT_TRUE(control("ХНазнЗд")->isVisible());
    ASSERT_FALSE(control("ХВидЖилПом")->isVisible());
    control("ХНазнЗд")->setFocus();
    QApplication::processEvents();
    const int before = page->value();

    key(Qt::Key_Tab);
    EXPECT_EQ(w.activeControlCode(), code("ХВидЖилПом"));
    EXPECT_TRUE(control("ХВидЖилПом")->isVisible());
    EXPECT_GT(page->value(), before);
    key(Qt::Key_Tab);
    EXPECT_EQ(w.activeControlCode(), code("ХПлощадьЗд"));
    EXPECT_TRUE(control("ХПлощадьЗд")->isVisible());
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(w.activeControlCode(), code("ХВидЖилПом"));

    // The wheel from the purpose's combo: the page goes down, the combo keeps its value.
    control("ХНазнЗд")->setFocus();
    QApplication::processEvents();
    page->setValue(0);
    const auto wheelDown = [](QWidget* over) {
        QWheelEvent e(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &e);
        QApplication::processEvents();
    };
    wheelDown(w.pages().Frame1());
    EXPECT_EQ(page->value(), 1);
    EXPECT_EQ(doc().Элемент(code("ХНазнЗд")).text(), QStringLiteral("жилое"));

    // From the first table, of one row: the page goes down.
    page->setValue(0);
    focusTable("ХРанееНомер");
    ASSERT_EQ(grid("ХРанееНомер").rows(), 2);
    page->setValue(0);
    QApplication::processEvents();
    ASSERT_EQ(w.activeControlName(), QStringLiteral("FG1"));
    ASSERT_EQ(page->value(), 0);
    wheelDown(w.pages().Frame1());
    EXPECT_EQ(page->value(), 1);
}

// The Calculate command in the program as started: F9 and the toolbar button on a field, in a
// cell editor and on the tab strip.
#include "app/program_services.h"
#include "definitions/definition_store.h"
#include "document/document.h"
#include "editor/fields/cell_editing.h"
#include "editor/pages/section_pages.h"
#include "frame/names.h"
#include "mainwindow/form1.h"
#include "platform/settings_store.h"
#include "support/test_env.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

using namespace kvx;
using platform::Answer;

namespace {

void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << l.join(u'|').toStdString();
}

class CalculateScenario : public testing::Test {
protected:
    std::unique_ptr<mainwindow::Form1> w;

    void SetUp() override
    {
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"),
                                      QStringLiteral("ShowOnStart"), QStringLiteral("0"));
        app::registerProgramServices();
        w = std::make_unique<mainwindow::Form1>();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QApplication::processEvents();
        ASSERT_TRUE(w->loaded());
    }
    document::Document& doc() { return w->doc(); }
    int row(const char* id) { return doc().definitions().НомерЗакладки(QString::fromUtf8(id)); }
    // Selects the first tab of a section (adding an optional one on the question).
    void selectTab(const QString& key)
    {
        editor::pages::SectionPages& p = w->pages();
        for (int i = 0; i < p.TS1()->count(); ++i) {
            if (p.TS1()->tabData(i).toString() != key)
                continue;
            p.TS1()->setCurrentIndex(i);
            p.TS1_Click();
            QApplication::processEvents();
            return;
        }
        ADD_FAILURE() << "no tab " << key.toStdString();
    }
};

TEST_F(CalculateScenario, F9InACellEditorFillsItsTable)
{
    doc().Элемент(row("ИДпомещения")).grid()->setTextMatrix(1, 1, QStringLiteral("77:01:0001001:1001"));
    test::prompts().answer(Answer::Yes); // the characteristics are optional: added
    selectTab(QStringLiteral("Характеристики"));
    document::FlexGrid* g = doc().Элемент(row("ХИДпомещения")).grid();
    ASSERT_NE(g, nullptr);
    g->setRow(1);
    g->setCol(0);
    g->setCol(1); // entering the cell opens its editor
    editor::fields::CellEditing& cells = editor::fields::cellEditing();
    ASSERT_TRUE(editor::fields::CellEditing::isShown(cells.txtEdit()));
    cells.txtEdit()->setFocus();
    QTest::keyClick(cells.txtEdit(), Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(g->textMatrix(1, 1), QString());
    QTest::keyClick(cells.txtEdit(), Qt::Key_F9);
    EXPECT_EQ(g->textMatrix(1, 1), QStringLiteral("77:01:0001001:1001"));
    EXPECT_FALSE(editor::fields::CellEditing::isShown(cells.txtEdit()));
    EXPECT_EQ(w->statusText(), QStringLiteral("Готово."));
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("* - "))) << w->windowTitle().toStdString();
    EXPECT_EQ(test::prompts().pending(), 0u);
}

TEST_F(CalculateScenario, ButtonAndF9WithoutAFieldSaySo)
{
    // The focus on the tab strip of the title page: no field.
    w->pages().TS1()->setFocus();
    test::prompts().answer(Answer::Ok);
    QTest::keyClick(w->pages().TS1(), Qt::Key_F9);
    EXPECT_EQ(test::prompts().texts(), QStringList{QStringLiteral("Сначала выберите показатель для расчета.")});
    EXPECT_EQ(w->statusText(), QStringLiteral("Расчет не выполнен."));
    // The button on a field whose computation version 06 does not have.
    auto* field = qobject_cast<QWidget*>(doc().Элемент(row("ТЛКадНомер")).widget());
    ASSERT_NE(field, nullptr);
    field->setFocus();
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    w->Toolbar1_ButtonClick(QStringLiteral("Calculate"));
    EXPECT_EQ(test::prompts().texts(),
              QStringList{QStringLiteral("К сожалению, расчет для данного реквизита не предусмотрен.")});
    EXPECT_FALSE(doc().modified());
}

} // namespace

// The whole editor with every subsystem joined as the program joins them: a new project,
// a value typed into a table cell through its floating editor, saved, a new project made,
// and the file opened again.
#include "app/program_services.h"
#include "definitions/definition_store.h"
#include "document/document.h"
#include "editor/fields/cell_editing.h"
#include "editor/pages/section_pages.h"
#include "frame/commands.h"
#include "frame/names.h"
#include "mainwindow/form1.h"
#include "mainwindow/project_link.h"
#include "mainwindow/toolbar_layout.h"
#include "platform/settings_store.h"
#include "support/test_env.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <gtest/gtest.h>

#include <memory>

using namespace kvx;

namespace {

int tabOf(editor::pages::SectionPages& pages, const QString& key)
{
    for (int i = 0; i < pages.TS1()->count(); ++i)
        if (pages.TS1()->tabData(i).toString() == key)
            return i;
    return -1;
}

} // namespace

TEST(Program, TypesIntoACellSavesAndOpensAgain)
{
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), QStringLiteral("ShowOnStart"),
                                  QStringLiteral("0"));
    app::registerProgramServices();
    mainwindow::Form1 w;
    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(w.loaded());
    document::Document& doc = w.doc();
    const definitions::DefinitionStore& defs = doc.definitions();
    EXPECT_EQ(defs.SchemaVersionCode, 6);

    // The points table of the "Построения" page, through its floating text editor.
    const int row = defs.НомерЗакладки(QStringLiteral("ПУТочки"));
    ASSERT_GE(row, 0);
    editor::pages::SectionPages& pages = w.pages();
    const int tab = tabOf(pages, QStringLiteral("Построения"));
    ASSERT_GE(tab, 0);
    test::prompts().answer(platform::Answer::Yes); // the section is optional: add it
    pages.TS1()->setCurrentIndex(tab);
    pages.TS1_Click();
    QApplication::processEvents();
    document::FlexGrid* grid = doc.Элемент(row, 0).grid();
    ASSERT_NE(grid, nullptr);
    grid->setRow(1);
    grid->setCol(2);
    grid->setCol(1); // entering a cell the user moves to opens its editor
    editor::fields::CellEditing& cells = editor::fields::cellEditing();
    ASSERT_TRUE(editor::fields::CellEditing::isShown(cells.txtEdit()));
    cells.txtEdit()->setText(QStringLiteral("н1"));
    grid->setCol(2); // leaving the cell commits the editor into the grid
    EXPECT_EQ(grid->textMatrix(1, 1), QStringLiteral("н1"));
    EXPECT_TRUE(doc.modified());

    // A point-symbol cell gets its picker over it, one line high, its items with pictures.
    grid->setCol(5);
    QComboBox* symbols = cells.ICm1(1);
    ASSERT_TRUE(editor::fields::CellEditing::isShown(symbols));
    EXPECT_EQ(symbols->height(), symbols->sizeHint().height());
    EXPECT_FALSE(symbols->itemIcon(symbols->findText(QStringLiteral("окружн."))).isNull());
    grid->setCol(2);

    const QString path = test::freshFolder() + QStringLiteral("/План проверка.kvx");
    test::prompts().answerSaveFile(path);
    w.Toolbar1_ButtonMenuClick(w.menuItem(QStringLiteral("Save"), QStringLiteral("SaveAs")));
    QApplication::processEvents();
    EXPECT_FALSE(doc.modified());

    // A new project and the file again: the pages and their cell editors survive both.
    ASSERT_TRUE(mainwindow::file::createNew());
    EXPECT_EQ(doc.Элемент(row, 0).grid()->textMatrix(1, 1), QString());
    ASSERT_TRUE(mainwindow::file::open(path));
    QApplication::processEvents();
    EXPECT_EQ(doc.Элемент(row, 0).grid()->textMatrix(1, 1), QStringLiteral("н1"));
    pages.TS1()->setCurrentIndex(tabOf(pages, QStringLiteral("Построения")));
    pages.TS1_Click();
    doc.Элемент(row, 0).grid()->setCol(2);
    doc.Элемент(row, 0).grid()->setCol(1);
    EXPECT_TRUE(editor::fields::CellEditing::isShown(cells.txtEdit()));
    EXPECT_EQ(cells.txtEdit()->text(), QStringLiteral("н1"));
    EXPECT_EQ(test::prompts().pending(), 0u);
}

TEST(Program, MainWindowMadeAgainAfterTheFirstWent)
{
    // The shared cell editors live on the window's pages while it lasts, then come off them.
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), QStringLiteral("ShowOnStart"),
                                  QStringLiteral("0"));
    app::registerProgramServices();
    for (int i = 0; i < 2; ++i) {
        auto w = std::make_unique<mainwindow::Form1>();
        w->show();
        QApplication::processEvents();
        ASSERT_TRUE(w->loaded());
        EXPECT_EQ(editor::fields::cellEditing().txtEdit()->window(), w.get());
    }
    EXPECT_NE(editor::fields::cellEditing().txtEdit(), nullptr);
}

// Rows, sections and the declarant kind of nested records in the started program, as a new
// user meets them on a version-06 plan: the customers record's person table grown and shrunk
// by its keys, its one section that can be neither added again nor deleted; a declarant of
// the statement turned into an organisation from its menu.
#include "app/program_fixture.h"
#include "frame/names.h"
#include "modal_script.h"
#include "platform/settings_store.h"
#include "support/screenshot.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>

using namespace kvx;
using nested_editor::frmMDMulti;
using platform::Answer;

namespace {

// Reaches the fields of one open record window by their string ids: code() finds the row with
// НомерЗакладки and turns it into the element code from which view(), grid(), click() and shown()
// all start. It keeps only a reference to the window, so it must not be used once that window is
// gone; the tests make it inside the callbacks that receive the window.
struct RecordOnScreen {
    frmMDMulti& w;
    int code(const char* id) const { return document::elementCode(1, w.record().НомерЗакладки(QString::fromUtf8(id))); }
    // Part 0 of the element, cast to a table view. The cast gives null when the widget there is of
    // another class, which click() checks before it uses the result.
    QTableView* view(const char* table) const
    {
        return qobject_cast<QTableView*>(w.record().document().widget(code(table), 0));
    }
    // The id must name an element that has a grid: a reference is returned, so a caller gets no
    // null to test.
    document::FlexGrid& grid(const char* table) const { return *w.Элемент(code(table)).grid(); }
    // Sends a real mouse click to the middle of cell (r, c). The viewport is the target because
    // that is the widget of a table view which receives the mouse. Rows and columns are numbered
    // as in textMatrix, so 2, 1 is the cell that textMatrix(2, 1) reads. A failed ASSERT leaves
    // only this function, and the calling test goes on.
    void click(const char* table, int r, int c) const
    {
        QTableView* v = view(table);
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(v->isVisible()) << table;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(r, c)).center());
    }
    bool shown(const char* id) const { return w.record().controlState(code(id), 1).shown; }
};

} // namespace

struct NestedRowsProgram : test::ProgramTest {};

TEST_F(NestedRowsProgram, CustomersTableRowsAndTheSectionCommands)
{
    start();
    showSection("Титульный");
    auto* fill = qobject_cast<QAbstractButton*>(doc().widget(code("ТЛЗаказчикXML"), 3));
    ASSERT_NE(fill, nullptr);
    // These steps run while the record window is open. Each answer is queued before the key or
    // command that asks for it, since the question comes up while that action is being carried
    // out.
    const auto steps = [&](frmMDMulti& w) {
        w.resize(900, 600);
        QApplication::setActiveWindow(&w);
        const RecordOnScreen on{w};
        document::FlexGrid& person = on.grid("Clients/Person");
        // Three rows leave row 0 alone and give two people, in rows 1 and 2. Columns 1 and 2 are
        // both filled so that the checks can tell a moved row from a moved cell.
        person.setRows(3);
        person.setTextMatrix(1, 1, QStringLiteral("Иванов"));
        person.setTextMatrix(2, 1, QStringLiteral("Петров"));
        person.setTextMatrix(1, 2, QStringLiteral("Иван"));
        person.setTextMatrix(2, 2, QStringLiteral("Пётр"));

        // Insert on a cell of the second row, Да: an empty row comes in above it.
        on.click("Clients/Person", 2, 1);
        // The click must have put the focus in the cell's editor, because the Insert key is sent
        // to that editor and not to the table.
        ASSERT_EQ(QApplication::focusWidget(), w.txtEdit());
        test::prompts().answer(Answer::Yes);
        QTest::keyClick(w.txtEdit(), Qt::Key_Insert);
        // The new row takes number 2 and the old row 2 becomes 3 with both its cells. Column 0
        // holds the row number and is expected to follow, so it reads 3 there.
        EXPECT_EQ(person.rows(), 4);
        EXPECT_EQ(person.textMatrix(2, 1), "");
        EXPECT_EQ(person.textMatrix(3, 1), "Петров");
        EXPECT_EQ(person.textMatrix(3, 2), "Пётр");
        EXPECT_EQ(person.textMatrix(3, 0), "3");
        EXPECT_TRUE(w.windowTitle().endsWith(u" *"));

        // Нет: only that column moves down.
        on.click("Clients/Person", 1, 1);
        // Column 1 held Иванов, an empty cell and Петров in rows 1 to 3. Shifted from row 1 it
        // holds an empty cell, Иванов, an empty cell and Петров, so the table needs a fifth row.
        // Column 2 stays put, which leaves Пётр in row 3 and Петров in row 4.
        test::prompts().answer(Answer::No);
        QTest::keyClick(w.txtEdit(), Qt::Key_Insert);
        EXPECT_EQ(person.rows(), 5);
        EXPECT_EQ(person.textMatrix(1, 1), "");
        EXPECT_EQ(person.textMatrix(2, 1), "Иванов");
        EXPECT_EQ(person.textMatrix(4, 1), "Петров");
        EXPECT_EQ(person.textMatrix(1, 2), "Иван");
        EXPECT_EQ(person.textMatrix(3, 2), "Пётр");

        // Shift+Delete in the table, Да: the row goes.
        on.click("Clients/Person", 3, 1);
        w.УбратьКомбо();
        // The click left the focus in the cell's editor. It is moved to the table first, so that
        // Shift+Delete is handled there, unlike the two Insert keys.
        on.view("Clients/Person")->setFocus();
        test::prompts().answer(Answer::Yes);
        QTest::keyClick(on.view("Clients/Person"), Qt::Key_Delete, Qt::ShiftModifier);
        // Row 3, with its empty cell and Пётр, is gone and Петров moves up from 4 to 3. His second
        // cell is empty because the earlier one-column shift had parted the two names.
        EXPECT_EQ(person.rows(), 4);
        EXPECT_EQ(person.textMatrix(3, 1), "Петров");
        EXPECT_EQ(person.textMatrix(3, 2), "");
        test::screenshot(w, "nested_rows_clients");

        // The record's one section: never a second copy, never deleted.
        test::prompts().answer(Answer::Ok);
        w.Toolbar1_ButtonClick(QStringLiteral("RAdd"));
        EXPECT_EQ(w.statusText(), "Невозможно добавить раздел.");
        // Two answers are queued, used in this order: Да to the question whether to delete, then
        // Ok to the message that refuses it. Adding needs one, as it is refused without a
        // question.
        test::prompts().answer(Answer::Yes).answer(Answer::Ok);
        w.Toolbar1_ButtonClick(QStringLiteral("RDel"));
        EXPECT_EQ(w.statusText(), "Раздел не был удален.");
    };
    test::inOpenedRecord(fill, steps);
    const QString insert1 = QStringLiteral(
        "Вставить одну строку - нажмите \"Да\", вставить одну ячейку со сдвигом вниз содержимого столбца - нажмите "
        "\"Нет\", не выполнять вставку - нажмите \"Отмена\"?");
    const QStringList expected = {
        insert1,
        insert1,
        "Удалить одну строку - нажмите \"Да\", удалить одну ячейку со сдвигом вверх содержимого столбца - нажмите "
        "\"Нет\", не выполнять удаление - нажмите \"Отмена\"?",
        "Невозможно добавить раздел, т.к. в документе этот раздел может быть только в одном экземпляре.",
        "Удалить текущий раздел?",
        "Этот раздел нельзя удалить, так как он является обязательным."};
    // Comparing the whole list checks the order of the prompts too, and fails on an extra one,
    // such as a second question during one key press.
    EXPECT_EQ(test::prompts().texts(), expected);
}

TEST_F(NestedRowsProgram, AStatementsDeclarantBecomesAnOrganisation)
{
    // Stored before start(), so the program has the value from the outset. The test removes it
    // again at its end.
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"),
                                  QStringLiteral("МПЗаявлениеВерсия"), QStringLiteral("1"));
    start();
    showSection("Титульный");
    auto* fill = qobject_cast<QAbstractButton*>(doc().widget(code("XMLЗаявлениеXML"), 3));
    ASSERT_NE(fill, nullptr);
    // Set inside the declarant's callback. If that window never came up, its checks would not run
    // at all, and only this flag would show it.
    bool seen = false;
    const auto statement = [&](frmMDMulti& w) {
        w.resize(900, 800);
        QApplication::setActiveWindow(&w);
        ASSERT_EQ(w.record().pickedKind(), "StatementGKN");
        // Puts the current cell on the first declarant, the row that "keyRed" is then to open.
        RecordOnScreen{w}.click("StatementGKN/Declarants", 1, 1);
        test::whenShown(
            [&](frmMDMulti& declarant) {
                seen = true;
                QApplication::setActiveWindow(&declarant);
                declarant.resize(900, 600);
                const RecordOnScreen on{declarant};
                ASSERT_EQ(declarant.record().pickedKind(), "Declarant03");
                EXPECT_EQ(declarant.declarantButtonImage(), 44);
                EXPECT_TRUE(on.shown("Declarant/GKN1:Person/tns:FamilyName"));
                // Moves the scroll bar away from 0, to 3 or as far as its range allows, so that
                // the 0 expected after the change of kind shows a return to the top. With a
                // maximum of 0 it stays where it is.
                declarant.VS1()->setValue(std::min(3, declarant.VS1()->maximum()));

                // The menu at its button, as the user drops it down.
                declarant.Toolbar1_ButtonClick(QStringLiteral("keyDeclarant"));
                QMenu* menu = declarant.ОПФ();
                ASSERT_NE(menu, nullptr);
                ASSERT_TRUE(menu->isVisible());
                // Only when screenshots are asked for. The menu is a window of its own, so the
                // whole screen is captured, after a pause that gives it time to be drawn.
                if (!qEnvironmentVariable("KVX_SCREENSHOT").isEmpty()) {
                    QTest::qWait(400);
                    QProcess::execute(QStringLiteral("import"),
                                      {QStringLiteral("-window"), QStringLiteral("root"),
                                       qEnvironmentVariable("KVX_SCREENSHOT")
                                           + QStringLiteral("/nested_statement_declarant_menu.png")});
                }
                // value() gives null instead of reading past the end when there is no second
                // entry, and the check below then stops the callback.
                QAction* organisation = declarant.ОПФ1().value(1);
                ASSERT_NE(organisation, nullptr);
                EXPECT_EQ(organisation->text(), "Организация");
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(organisation).center());
                // A click that was taken closes the menu. The test for visibility keeps the choice
                // from being made twice.
                if (menu->isVisible())
                    organisation->trigger(); // a platform that keeps the menu open

                // The change must show everywhere at once: the tick moves from the first entry to
                // the second, the button's image goes from 44 to 45, and the organisation's name
                // field takes the place of the person's family name.
                EXPECT_TRUE(organisation->isChecked());
                EXPECT_FALSE(declarant.ОПФ1()[0]->isChecked());
                EXPECT_EQ(declarant.declarantButtonImage(), 45);
                EXPECT_EQ(declarant.VS1()->value(), 0);
                EXPECT_TRUE(on.shown("Declarant/GKN1:Organization/Org2:Name"));
                EXPECT_FALSE(on.shown("Declarant/GKN1:Person/tns:FamilyName"));
                EXPECT_FALSE(declarant.record().NoSaveM());
                test::screenshot(declarant, "nested_statement_declarant_organisation");
                declarant.record().setNoSaveM(false);
                test::pressEscape(declarant);
            },
            &w);
        // The callback above has to be registered before this command, since it is the command
        // that brings up the declarant's window.
        w.Toolbar1_ButtonClick(QStringLiteral("keyRed"));
        QApplication::setActiveWindow(&w);
    };
    test::inOpenedRecord(fill, statement);
    EXPECT_TRUE(seen);
    platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("Settings"),
                                    QStringLiteral("МПЗаявлениеВерсия"));
}

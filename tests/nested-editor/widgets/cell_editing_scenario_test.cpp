// Editing the cells of a nested record in the started program, as a new user does: the
// customers record of a version-06 plan, its person and organisation tables.
#include "app/program_fixture.h"
#include "editor/fields/cell_editing.h"
#include "modal_script.h"
#include "nested_table.h"
#include "support/screenshot.h"
#include "support/typing.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

using namespace kvx;
using nested_editor::frmMDMulti;

struct NestedCellsProgram : test::ProgramTest {};

TEST_F(NestedCellsProgram, CustomersRecordCellsAreEditedInPlace)
{
    start();
    ASSERT_EQ(doc().definitions().SchemaVersionCode, 6);
    showSection("Титульный");
    auto* fill = qobject_cast<QAbstractButton*>(doc().widget(code("ТЛЗаказчикXML"), 3));
    ASSERT_NE(fill, nullptr);
    // The steps, run in the window; it closes whatever they found.
    const auto steps = [&](frmMDMulti& w) {
        EXPECT_EQ(w.record().pickedKind(), "Clients2017");
        // Low enough for the page to scroll; in front, as a modal window is.
        w.resize(900, 430);
        // (The offscreen platform leaves the opener active under a modal window.)
        QApplication::setActiveWindow(&w);
        const test::NestedTable person = test::nestedTable(w, "Clients/Person");
        ASSERT_NE(person.view(), nullptr);
        ASSERT_TRUE(person.view()->isVisible());
        QLineEdit* text = w.txtEdit();

        // A click puts the text editor over the cell; the typed text goes into it.
        person.click(1, 1);
        ASSERT_TRUE(text->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), text);
        EXPECT_TRUE(text->geometry().intersects(person.cellOnFrame(1, 1)));
        EXPECT_FALSE(text->isReadOnly());
        EXPECT_EQ(w.record().FGIndexM, person.code);
        test::typeText(text, QStringLiteral("Иванов"));
        EXPECT_EQ(person.grid().textMatrix(1, 1), "Иванов");
        EXPECT_TRUE(w.record().NoSaveM());
        test::screenshot(w, "nested_cell_editor_clients");
        QTest::keyClick(text, Qt::Key_Return);
        EXPECT_EQ(person.grid().col(), 2);
        EXPECT_EQ(person.heading(2), "! Имя");
        EXPECT_TRUE(text->geometry().intersects(person.cellOnFrame(1, 2)));

        // Dashes and blanks leave as one dash.
        test::typeText(text, QStringLiteral(" - - "));
        QTest::keyClick(text, Qt::Key_Return);
        EXPECT_EQ(person.grid().textMatrix(1, 2), "-");
        EXPECT_EQ(person.grid().col(), 3);

        // The identity column is a record of its own: its editor is locked.
        person.click(1, 4);
        EXPECT_EQ(person.heading(4), "! Идентифицирующие сведения");
        EXPECT_TRUE(text->isVisible());
        EXPECT_TRUE(text->isReadOnly());

        // Enter in the last cell appends a row and opens its first cell.
        EXPECT_EQ(QApplication::focusWidget(), text)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        QTest::keyClick(text, Qt::Key_Return);
        EXPECT_EQ(person.grid().rows(), 3);
        EXPECT_EQ(std::pair(person.grid().row(), person.grid().col()), std::pair(2, 1));
        EXPECT_TRUE(text->isVisible());
        EXPECT_FALSE(text->isReadOnly());

        // The organisation's kind shows its entry chosen in the list editor.
        const test::NestedTable organisation = test::nestedTable(w, "Clients/Organization");
        ASSERT_NE(organisation.view(), nullptr);
        w.VS1()->setValue(w.VS1()->value() + 1);
        if (!organisation.view()->isVisible())
            w.VS1()->setValue(w.VS1()->maximum());
        ASSERT_TRUE(organisation.view()->isVisible());
        const int kindColumn = w.record().НомерНачальныйТаблицы(QStringLiteral("Clients/Organization"));
        ASSERT_GE(kindColumn, 0);
        QComboBox* kinds = w.CmT(kindColumn);
        ASSERT_NE(kinds, nullptr);
        ASSERT_GE(kinds->findText(QStringLiteral("Иностранное юридическое лицо")), 0);
        organisation.grid().setTextMatrix(1, 1, QStringLiteral("Иностранное юридическое лицо"));
        organisation.click(1, 1);
        EXPECT_TRUE(kinds->isVisible());
        EXPECT_FALSE(text->isVisible());
        EXPECT_EQ(kinds->currentIndex(), kinds->findText(QStringLiteral("Иностранное юридическое лицо")));
        EXPECT_EQ(organisation.heading(1), "! Вид организации");

        // Scrolling the page hides the editor.
        ASSERT_GT(w.VS1()->maximum(), 0);
        w.VS1()->setValue(w.VS1()->value() == 0 ? 1 : 0);
        EXPECT_FALSE(kinds->isVisible());
        EXPECT_FALSE(text->isVisible());
    };
    test::inOpenedRecord(fill, steps);
}

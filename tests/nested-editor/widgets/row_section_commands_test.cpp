// The row and section commands of a nested window, offscreen on small tables of its own: the
// insert and delete questions and what each answer does to a table (rows, cells of the
// selected columns, clearing), the pictures that move with their texts; the section copies
// under the built-in flags and on a section that may have several copies; the declarant-kind
// menu.
#include "../record_fixture.h"
#include "document/grid_utilities.h"
#include "editor/fields/cell_editing.h"
#include "frame/names.h"
#include "modal_script.h"
#include "nested-editor/editing/widgets/declarant_menu.h"
#include "nested-editor/editing/widgets/record_commands.h"
#include "nested-editor/editing/widgets/section_commands.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/records/record_save.h"
#include "nested-editor/widgets/frm_md_multi.h"
#include "nested_window.h"
#include "platform/settings_store.h"
#include "support/test_env.h"

#include <QAction>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace kvx;
using document::FlexGrid;
using nested_editor::frmMDMulti;
using nested_editor::NestedEditorParameters;
using platform::Answer;

namespace {

namespace nf = nested_editor::field;

// A record of three columns, the last a record column of a tinted table, and one of one column.
const nested_editor::RecordTables& rowTables()
{
    // Built once and kept, so the returned reference stays valid for the windows made from it. The
    // two tables serve different questions. In "Document/Grid" a selection can be narrower than
    // the table, which gives a choice between whole rows and cells. In "Document/One" a single
    // selected cell is already the full width, so moving cells and moving rows come to the same
    // thing.
    static const nested_editor::RecordTables t = nested_editor::RecordTables::fromTexts(
        QStringList{
            test::nestedField("Document", "Document/Name", "Наименование", "Текст"),
            test::nestedField("Document", "Document/Grid", "Таблица", "Таблица", {{nf::iHM, "5"}, {nf::iorM, "1"}}),
            test::nestedField("Document", "Document/One", "Один столбец", "Таблица", {{nf::iHM, "3"}}),
            test::nestedField("Document", "Document/Flag", "Отметка", "ГалочкаНет"),
        }
            .join(QString()),
        QStringList{
            test::nestedColumn("Document", "Document/Grid", "Document/Grid/A", "30", ""),
            test::nestedColumn("Document", "Document/Grid", "Document/Grid/B", "30", ""),
            test::nestedColumn("Document", "Document/Grid", "Document/Grid/C", "30", "20", "DocumentD"),
            test::nestedColumn("Document", "Document/One", "Document/One/A", "90", ""),
        }
            .join(QString()),
        QString());
    return t;
}

// The number in the name tells the selection: Q1 is for one cell, Q3 for a block of several cells,
// and Q2 for a selection over the full width. Q1 and Q3 offer three answers: rows, cells or
// nothing. Q2 has no use for the choice of cells, so it offers OK and Cancel. The tests compare
// the texts in full.
const QString InsertQ1 = QStringLiteral(
    "Вставить одну строку - нажмите \"Да\", вставить одну ячейку со сдвигом вниз содержимого столбца - нажмите "
    "\"Нет\", не выполнять вставку - нажмите \"Отмена\"?");
const QString InsertQ3 = QStringLiteral(
    "Вставить строки - нажмите \"Да\", вставить ячейки (блок) со сдвигом вниз содержимого столбцов - нажмите "
    "\"Нет\", не выполнять вставку - нажмите \"Отмена\"?");
const QString DeleteQ1 = QStringLiteral(
    "Удалить одну строку - нажмите \"Да\", удалить одну ячейку со сдвигом вверх содержимого столбца - нажмите "
    "\"Нет\", не выполнять удаление - нажмите \"Отмена\"?");
const QString DeleteQ3 = QStringLiteral(
    "Удалить строки - нажмите \"Да\", удалить ячейки (блок) со сдвигом вверх содержимого столбцов - нажмите "
    "\"Нет\", не выполнять удаление - нажмите \"Отмена\"?");
// The word passed in follows the number of selected rows: "строку" for one, "строки" for several.
QString insertQ2(const char* what)
{
    return QStringLiteral("Вставить ") + QString::fromUtf8(what)
           + QStringLiteral(" - нажмите \"Ok\", не выполнять вставку - нажмите \"Отмена\"?");
}
QString deleteQ2(const char* what)
{
    return QStringLiteral("Удалить ") + QString::fromUtf8(what)
           + QStringLiteral(" - нажмите \"Ok\", не выполнять удаление - нажмите \"Отмена\"?");
}
const QString ClearQuestion = QStringLiteral("Очистить выделенные ячейки?");

// The data rows, each its cells joined by ",", the rows by " ".
QString cellsOf(const FlexGrid& g)
{
    // Starts from row 1 and column 1, leaving out the captions and the row numbers. An empty row
    // reads ",," in the table of three columns and as nothing in the table of one, so "11  21"
    // with two blanks means an empty row between 11 and 21.
    QStringList rows;
    for (int r = 1; r < g.rows(); ++r) {
        QStringList cells;
        for (int c = 1; c < g.cols(); ++c)
            cells << g.textMatrix(r, c);
        rows << cells.join(u',');
    }
    return rows.join(u' ');
}

} // namespace

// Opens a small window before each test and takes it down afterwards. The main document is
// declared before the window, so it is destroyed after it, and the window can keep a pointer to
// it. The helpers address the elements of section copy 1. The commands under test receive the
// record and no table, so they find their table through the focus, which select() sets and checks.
struct RowWindow : testing::Test {
    test::MainDocument main;
    std::unique_ptr<frmMDMulti> w;

    void SetUp() override
    {
        // The services and the prompts are shared by the whole test program. They are reset on
        // both sides of a test, so that neither a service nor a queued answer passes from one to
        // the next.
        nested_editor::services() = {};
        test::prompts().clear();
        ASSERT_TRUE(test::openShown(w, test::recordParameters("Document", "Документ", main.doc.get()), rowTables(),
                                    QSize(900, 1000)));
    }
    void TearDown() override
    {
        // Drops the mark of changes first, since a marked record asks about saving when it is
        // closed. The window goes next, and the services after it.
        w->record().setNoSaveM(false);
        w.reset();
        nested_editor::services() = {};
        test::prompts().clear();
    }
    int code(const char* id) const
    {
        // The first argument is the number of the section copy, counted from 1.
        return document::elementCode(1, w->record().НомерЗакладки(QString::fromUtf8(id)));
    }
    // Dereferences the grid without a check, so the id must be that of a table.
    FlexGrid& grid(const char* id) const { return *w->Элемент(code(id)).grid(); }
    QWidget* view(const char* id) const { return qobject_cast<QWidget*>(w->record().document().widget(code(id), 0)); }
    // Rows of "rc" texts (row and column numbers), the rows numbered.
    void fill(FlexGrid& g, int rows) const
    {
        // One row more than asked for, because row 0 holds the captions. The loop writes from
        // column 1 on and leaves the numbers in column 0 to FormatGrid, which therefore runs last,
        // over the finished rows.
        g.setRows(rows + 1);
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c < g.cols(); ++c)
                g.setTextMatrix(r, c, QStringLiteral("%1%2").arg(r).arg(c));
        w->record().FormatGrid(g);
    }
    // The table with the focus and a block selected, as a user leaves it.
    void select(const char* id, int r1, int c1, int r2, int c2)
    {
        FlexGrid& g = grid(id);
        // The corners may come in any order. Several cases pass the lower row or the right column
        // first, as when a user drags upwards.
        document::SetGridSelection(g, r1, c1, r2, c2);
        view(id)->setFocus();
        w->УбратьКомбо();
        // Without the focus the row commands would have no table to work on, so a failure here
        // explains those that would follow.
        ASSERT_TRUE(w->gridFocus());
    }
};

TEST_F(RowWindow, EachQuestionAndItsAnswers)
{
    struct Case {
        const char* what;
        bool insert;
        const char* table;
        int r1, c1, r2, c2;
        // Queued in this order before the command runs. One case has two answers, because its
        // first question leads to a second.
        std::vector<Answer> answers;
        QStringList questions;
        // An empty string stands for an unchanged table, and the loop then compares with the text
        // taken before the command.
        const char* cells; // afterwards
        bool changed;
    };
    // Every case starts from four rows of "rc" texts. Take the second one, with cell (2,2)
    // selected and the answer Нет. Column 2 goes from 12, 22, 32, 42 to 12, empty, 22, 32, 42,
    // while columns 1 and 3 stay. The table grows by a fifth row that holds just the 42 pushed out
    // at the bottom, written ",42,". Deleting the same cell turns the column into 12, 32, 42,
    // empty and keeps the number of rows.
    const Case cases[] = {
        {"insert, one cell, Да: a row",
         true,
         "Document/Grid",
         2,
         2,
         2,
         2,
         {Answer::Yes},
         {InsertQ1},
         "11,12,13 ,, 21,22,23 31,32,33 41,42,43",
         true},
        {"insert, one cell, Нет: the column moves down",
         true,
         "Document/Grid",
         2,
         2,
         2,
         2,
         {Answer::No},
         {InsertQ1},
         "11,12,13 21,,23 31,22,33 41,32,43 ,42,",
         true},
        {"insert, one cell, Отмена", true, "Document/Grid", 2, 2, 2, 2, {Answer::Cancel}, {InsertQ1}, "", false},
        {"insert, full width, OK",
         true,
         "Document/Grid",
         2,
         1,
         3,
         3,
         {Answer::Ok},
         {insertQ2("строки")},
         "11,12,13 ,, ,, 21,22,23 31,32,33 41,42,43",
         true},
        {"insert, full width, Отмена",
         true,
         "Document/Grid",
         2,
         1,
         2,
         3,
         {Answer::Cancel},
         {insertQ2("строку")},
         "",
         false},
        {"insert, block, Да",
         true,
         "Document/Grid",
         3,
         1,
         2,
         2,
         {Answer::Yes},
         {InsertQ3},
         "11,12,13 ,, ,, 21,22,23 31,32,33 41,42,43",
         true},
        {"insert, block, Нет: its columns move down",
         true,
         "Document/Grid",
         2,
         1,
         3,
         2,
         {Answer::No},
         {InsertQ3},
         "11,12,13 ,,23 ,,33 21,22,43 31,32, 41,42,",
         true},
        {"insert, one column: the second answer decides",
         true,
         "Document/One",
         2,
         1,
         2,
         1,
         {Answer::No, Answer::Ok},
         {InsertQ1, insertQ2("строку")},
         "11  21 31 41",
         true},
        {"delete, one cell, Да: the row",
         false,
         "Document/Grid",
         2,
         2,
         2,
         2,
         {Answer::Yes},
         {DeleteQ1},
         "11,12,13 31,32,33 41,42,43",
         true},
        {"delete, one cell, Нет: the column moves up",
         false,
         "Document/Grid",
         2,
         2,
         2,
         2,
         {Answer::No},
         {DeleteQ1},
         "11,12,13 21,32,23 31,42,33 41,,43",
         true},
        {"delete, one cell, Отмена", false, "Document/Grid", 2, 2, 2, 2, {Answer::Cancel}, {DeleteQ1}, "", false},
        {"delete, full width, OK",
         false,
         "Document/Grid",
         3,
         3,
         2,
         1,
         {Answer::Ok},
         {deleteQ2("строки")},
         "11,12,13 41,42,43",
         true},
        {"delete, block, Нет: its columns move up",
         false,
         "Document/Grid",
         1,
         2,
         2,
         3,
         {Answer::No},
         {DeleteQ3},
         "11,32,33 21,42,43 31,, 41,,",
         true},
        {"delete, block, Отмена", false, "Document/Grid", 1, 2, 2, 3, {Answer::Cancel}, {DeleteQ3}, "", false},
        {"delete, one column, Да then Отмена",
         false,
         "Document/One",
         2,
         1,
         2,
         1,
         {Answer::Yes, Answer::Cancel},
         {DeleteQ1, deleteQ2("строку")},
         "",
         false},
        {"delete every row: one empty row is left",
         false,
         "Document/Grid",
         1,
         1,
         4,
         3,
         {Answer::Ok},
         {deleteQ2("строки")},
         ",,",
         true},
    };
    for (const Case& c : cases) {
        FlexGrid& g = grid(c.table);
        // Refilled for each case, because the case before may have changed both the rows and their
        // number.
        fill(g, 4);
        const QString before = cellsOf(g);
        select(c.table, c.r1, c.c1, c.r2, c.c2);
        // Cleared after the filling and the selecting, with the title brought up to date. The mark
        // and the " *" checked below can then come only from the command.
        w->record().setNoSaveM(false);
        nested_editor::ЗаголовокОкна(w->record());
        test::prompts().clear();
        for (Answer a : c.answers)
            test::prompts().answer(a);
        bool changed = false;
        // The toolbar click returns nothing, so a change is found by comparing the cells. The
        // deletion is called directly, because its result tells whether it asked and whether it
        // changed anything.
        if (c.insert) {
            w->Toolbar1_ButtonClick(QStringLiteral("RowAdd"));
            changed = cellsOf(g) != before;
        } else {
            // With false the delete question comes at once. With true, as for the Delete key, a
            // block with content is first offered to be cleared.
            const document::RowDeletion done = nested_editor::editing::DeleteGridRows(w->record(), false);
            EXPECT_TRUE(done.asked) << c.what;
            changed = done.changed;
        }
        EXPECT_EQ(test::prompts().texts(), c.questions) << c.what;
        EXPECT_EQ(cellsOf(g), *c.cells ? QString::fromUtf8(c.cells) : before) << c.what;
        EXPECT_EQ(changed, c.changed) << c.what;
        // A table that changed marks the record; the rows stay numbered.
        EXPECT_EQ(w->record().NoSaveM(), c.changed) << c.what;
        EXPECT_EQ(w->windowTitle().endsWith(u" *"), c.changed) << c.what;
        // The last row's number must equal its index. Rows inserted or deleted without renumbering
        // would show here.
        EXPECT_EQ(g.textMatrix(g.rows() - 1, 0), QString::number(g.rows() - 1)) << c.what;
    }
}

TEST_F(RowWindow, InsertSelectsTheNewRowsOrCells)
{
    FlexGrid& g = grid("Document/Grid");
    fill(g, 4);
    // The block is given from its lower left corner to its upper right one. The selection
    // afterwards must be in order, with rows 2 to 3 and columns 1 to 2, which are the new empty
    // cells and not the old ones that moved down.
    select("Document/Grid", 3, 1, 2, 2);
    test::prompts().answer(Answer::No);
    nested_editor::editing::InsertGridRows(w->record());
    const FlexGrid::Block b = g.selection();
    EXPECT_EQ((std::vector<int>{b.top, b.left, b.bottom, b.right}), (std::vector<int>{2, 1, 3, 2}));
    // Every row of the record column is tinted again, the new ones too.
    for (int r = 1; r < g.rows(); ++r)
        EXPECT_EQ(g.backColor(r, 3), document::RecordCellColour) << r;
}

// The Delete key on a block: cells that hold only "черный", "нет" or blanks are no content, so
// the delete question comes at once; any other text is offered to be cleared first.
TEST_F(RowWindow, DeleteKeyClearsABlockWithContent)
{
    FlexGrid& g = grid("Document/Grid");
    struct Case {
        const char* what;
        // The order is (1,1), (2,1), (1,2), (2,2), whereas the expected cells further down are
        // written row by row.
        QStringList texts; // of the block (1,1)-(2,2), column by column
        Answer answer;
        QStringList questions;
        // The first member tells whether a question was asked, the second whether the table
        // changed. A refused question still gives true for the first.
        document::RowDeletion done;
        const char* cells;
    };
    // The first case shows that letter case does not matter and that a cell may combine the words,
    // as in "Черный нет". In the second a single "x" makes the whole block count as content, so
    // the clearing is offered and, once refused, nothing else is asked. In the third all four
    // cells are emptied, while 13 and 23 in column 3 lie outside the block and stay.
    const Case cases[] = {
        {"colour and style names only",
         {"черный", "НЕТ", "Черный нет", ""},
         Answer::Cancel,
         {DeleteQ3},
         {true, false},
         "черный,Черный нет,13 НЕТ,,23"},
        {"text, Нет", {"черный", "x", "", ""}, Answer::No, {ClearQuestion}, {true, false}, "черный,,13 x,,23"},
        {"text, Да: emptied, no row goes",
         {"черный", "x", "y", ""},
         Answer::Yes,
         {ClearQuestion},
         {true, true},
         ",,13 ,,23"},
    };
    for (const Case& c : cases) {
        fill(g, 2);
        g.setTextMatrix(1, 1, c.texts[0]);
        g.setTextMatrix(2, 1, c.texts[1]);
        g.setTextMatrix(1, 2, c.texts[2]);
        g.setTextMatrix(2, 2, c.texts[3]);
        g.setTextMatrix(1, 3, QStringLiteral("13"));
        g.setTextMatrix(2, 3, QStringLiteral("23"));
        select("Document/Grid", 1, 1, 2, 2);
        test::prompts().clear();
        test::prompts().answer(c.answer);
        const document::RowDeletion done = nested_editor::editing::DeleteGridRows(w->record(), true);
        EXPECT_EQ(test::prompts().texts(), c.questions) << c.what;
        EXPECT_EQ(done.asked, c.done.asked) << c.what;
        EXPECT_EQ(done.changed, c.done.changed) << c.what;
        EXPECT_EQ(cellsOf(g), QString::fromUtf8(c.cells)) << c.what;
    }
    // back() needs at least one entry. The last one is the clearing question of the final case,
    // which offers Yes and No and has no Cancel.
    ASSERT_FALSE(test::prompts().shown().empty());
    EXPECT_EQ(test::prompts().shown().back().icon, platform::MessageIcon::Warning);
    EXPECT_EQ(test::prompts().shown().back().buttons, platform::MessageButtons::YesNo);

    // One cell: the key is left to the cell editor, nothing asked.
    select("Document/Grid", 1, 1, 1, 1);
    test::prompts().clear();
    const document::RowDeletion one = nested_editor::editing::DeleteGridRows(w->record(), true);
    EXPECT_FALSE(one.asked || one.changed);
    EXPECT_TRUE(test::prompts().texts().isEmpty());

    // A cleared record cell keeps its tint.
    fill(g, 2);
    // This block takes in column 3, the record column, whose tint must outlive its text.
    select("Document/Grid", 1, 2, 2, 3);
    test::prompts().answer(Answer::Yes);
    nested_editor::editing::DeleteGridRows(w->record(), true);
    EXPECT_EQ(cellsOf(g), "11,, 21,,");
    EXPECT_EQ(g.backColor(1, 3), document::RecordCellColour);
}

// The Delete key, used up whenever it asked: answering Нет to the clearing question asks
// nothing more, and the table stays.
TEST_F(RowWindow, DeleteKeyAsksOnce)
{
    FlexGrid& g = grid("Document/Grid");
    fill(g, 3);
    select("Document/Grid", 1, 1, 2, 2);
    test::prompts().answer(Answer::No);
    // Sends a real key press to the table's widget, so the way from the key to the command is
    // tested too. The earlier cases called the command directly.
    QTest::keyClick(view("Document/Grid"), Qt::Key_Delete);
    EXPECT_EQ(test::prompts().texts(), QStringList{ClearQuestion});
    EXPECT_EQ(cellsOf(g), "11,12,13 21,22,23 31,32,33");
}

TEST_F(RowWindow, PicturesMoveWithTheirTexts)
{
    FlexGrid& g = grid("Document/Grid");
    const document::CellPicture mark{1, 3};
    // The checks ask whether a cell has a picture and not which one, so any picture that is not
    // null would do for the mark.
    const auto pictured = [&g](int r, int c) { return !g.picture(r, c).isNull(); };

    // Cells inserted: the picture of row 2 goes down to row 3, aligned right, centred.
    fill(g, 3);
    g.setPicture(2, 2, mark);
    // Inserting one cell at (1,2) with the answer Нет moves column 2 down by one. The text 22 and
    // its picture go from row 2 to row 3, and the table gets a fourth data row.
    select("Document/Grid", 1, 2, 1, 2);
    test::prompts().answer(Answer::No);
    nested_editor::editing::InsertGridRows(w->record());
    EXPECT_EQ(g.textMatrix(3, 2), "22");
    EXPECT_TRUE(pictured(3, 2));
    EXPECT_EQ(g.pictureAlignment(3, 2), document::PictureAlignRightCentre);
    EXPECT_FALSE(pictured(2, 2));
    EXPECT_FALSE(pictured(1, 2));

    // Cells deleted: it comes back up; the emptied bottom cell has none.
    select("Document/Grid", 1, 2, 1, 2);
    test::prompts().answer(Answer::No);
    nested_editor::editing::DeleteGridRows(w->record(), false);
    EXPECT_EQ(g.textMatrix(2, 2), "22");
    EXPECT_TRUE(pictured(2, 2));
    EXPECT_FALSE(pictured(3, 2));
    EXPECT_FALSE(pictured(4, 2));

    // Whole rows take theirs along; the last row left is blanked with its picture.
    select("Document/Grid", 1, 1, 1, 3);
    test::prompts().answer(Answer::Ok);
    nested_editor::editing::DeleteGridRows(w->record(), false);
    EXPECT_EQ(g.textMatrix(1, 2), "22");
    EXPECT_TRUE(pictured(1, 2));
    // Selects every data row. The table does not go below one data row, so what is left is the
    // caption row and a blank row, two in all.
    select("Document/Grid", 1, 1, g.rows() - 1, 3);
    test::prompts().answer(Answer::Ok);
    nested_editor::editing::DeleteGridRows(w->record(), false);
    EXPECT_EQ(g.rows(), 2);
    EXPECT_FALSE(pictured(1, 2));
}

// ---- Section copies -----------------------------------------------------------------------

struct SectionWindow : RowWindow {
    nested_editor::NestedRecord& record() const { return w->record(); }
    const document::SectionCopyTables& copies() const { return record().document().sectionCopies(); }
    // Copies of the record's one section may be added and deleted at will.
    void allowCopies()
    {
        // Index 0 is the record's one section. The first flag lets it have further copies, the
        // second lets it be deleted. Both must be set before the commands run, because these flags
        // decide whether a command is refused.
        record().definitions().SectionMultiCopy[0] = true;
        record().definitions().SectionRequired[0] = false;
    }
    QStringList tabs() const { return test::tabsOf(w->TS1()); }
    QLineEdit* nameBox(int copy) const
    {
        // The text box on the page of the given copy, or null if that copy has no such widget.
        return qobject_cast<QLineEdit*>(record().document().widget(
            document::elementCode(copy, record().НомерЗакладки(QStringLiteral("Document/Name"))), 0));
    }
    QString name(int copy) const
    {
        // Reads the record and not a widget, so it can be asked of a copy whose tab is gone.
        return record()
            .Элемент(document::elementCode(copy, record().НомерЗакладки(QStringLiteral("Document/Name"))))
            .text();
    }
};

TEST_F(SectionWindow, TheBuiltInFlagsRefuseBoth)
{
    test::prompts().answer(Answer::Ok);
    w->Toolbar1_ButtonClick(QStringLiteral("RAdd"));
    EXPECT_EQ(w->statusText(), "Невозможно добавить раздел.");
    // The first attempt stops at the confirmation. The second confirms it and then meets the
    // message that the section is mandatory, which takes an answer of its own.
    test::prompts().answer(Answer::No);
    w->Toolbar1_ButtonClick(QStringLiteral("RDel"));
    test::prompts().answer(Answer::Yes).answer(Answer::Ok);
    w->Toolbar1_ButtonClick(QStringLiteral("RDel"));
    EXPECT_EQ(w->statusText(), "Раздел не был удален.");
    // One message for the adding, one question for the refused deletion, and a question with a
    // message for the confirmed one, four texts in all.
    EXPECT_EQ(test::prompts().texts(),
              (QStringList{"Невозможно добавить раздел, т.к. в документе этот раздел может быть только в одном "
                           "экземпляре.",
                           "Удалить текущий раздел?", "Удалить текущий раздел?",
                           "Этот раздел нельзя удалить, так как он является обязательным."}));
    EXPECT_EQ(tabs(), QStringList{"Документ"});
    // The refusals must leave the section added and the record unmarked.
    EXPECT_TRUE(copies().added(0, 1));
    EXPECT_FALSE(record().NoSaveM());
}

TEST_F(SectionWindow, CopiesAddedAndDeletedOneByOne)
{
    allowCopies();
    record()
        .Элемент(document::elementCode(1, record().НомерЗакладки(QStringLiteral("Document/Name"))))
        .setText(QStringLiteral("первый"));
    // Setting the text may mark the record. The mark is cleared so that the one checked below
    // comes from adding the copy.
    record().setNoSaveM(false);

    w->Toolbar1_ButtonClick(QStringLiteral("RAdd"));
    EXPECT_EQ(tabs(), (QStringList{"Документ", "Документ (2)"}));
    // The new copy becomes the current tab. Tabs count from 0 and copies from 1, so copy 2 stands
    // at index 1.
    EXPECT_EQ(w->TS1()->currentIndex(), 1);
    EXPECT_EQ(w->ShownSectionCopy, 2);
    EXPECT_TRUE(copies().added(0, 2));
    EXPECT_EQ(copies().copyCount(0), 2);
    EXPECT_EQ(w->statusText(), "Раздел был добавлен.");
    EXPECT_TRUE(record().NoSaveM());
    EXPECT_TRUE(w->windowTitle().endsWith(u" *"));
    ASSERT_NE(nameBox(2), nullptr);
    EXPECT_TRUE(nameBox(2)->isVisible());
    EXPECT_FALSE(nameBox(1)->isVisible());
    // Gives copy 2 some content, so that finding it empty after the deletion means something.
    nameBox(2)->setText(QStringLiteral("второй"));

    // Copy 2 goes: emptied, its tab gone, copy 1 shown.
    test::prompts().answer(Answer::Yes);
    w->Toolbar1_ButtonClick(QStringLiteral("RDel"));
    EXPECT_EQ(tabs(), QStringList{"Документ"});
    EXPECT_FALSE(copies().added(0, 2));
    // Deleting clears the flag of the copy but leaves the count at 2. The count therefore tells
    // how far the numbering has gone, and added() tells which of those copies exist.
    EXPECT_EQ(copies().copyCount(0), 2);
    EXPECT_EQ(name(2), "");
    EXPECT_EQ(w->ShownSectionCopy, 1);
    EXPECT_TRUE(nameBox(1)->isVisible());
    EXPECT_EQ(w->statusText(), "Раздел удален.");

    // Copy 1, the last one, is emptied and keeps its tab.
    test::prompts().answer(Answer::Yes);
    w->Toolbar1_ButtonClick(QStringLiteral("RDel"));
    EXPECT_EQ(tabs(), QStringList{"Документ"});
    // With the last copy gone the section still needs a tab from which it can be added again. The
    // tab stays although the copy is no longer added.
    EXPECT_FALSE(copies().added(0, 1));
    EXPECT_EQ(name(1), "");
    EXPECT_EQ(w->statusText(), "Раздел удален.");

    // Deleting what is not added is refused; adding brings copy 1 back.
    test::prompts().answer(Answer::Ok);
    // No confirmation comes this time. The copy is not there, so the message that it can only be
    // added appears at once.
    w->Toolbar1_ButtonClick(QStringLiteral("RDel"));
    EXPECT_EQ(w->statusText(), "Раздел не был удален.");
    // Copies 1 and 2 are both free now, and the adding takes the lower number. It brings back copy
    // 1 and leaves copy 2 deleted.
    w->Toolbar1_ButtonClick(QStringLiteral("RAdd"));
    EXPECT_TRUE(copies().added(0, 1));
    EXPECT_FALSE(copies().added(0, 2));
    EXPECT_EQ(tabs(), QStringList{"Документ"});
    EXPECT_EQ(w->ShownSectionCopy, 1);
    EXPECT_EQ(test::prompts().texts(), (QStringList{"Удалить текущий раздел?", "Удалить текущий раздел?",
                                                    "Этот раздел можно только добавить, но нельзя удалить."}));
}

// A copy deleted and added again starts as a new one: its check box is back to its initial state.
TEST_F(SectionWindow, ACopyAddedAgainStartsAnew)
{
    allowCopies();
    // The handle is taken before the deletion and read after the adding, so both checks concern
    // the same element of copy 1.
    const document::ElementHandle flag =
        record().Элемент(document::elementCode(1, record().НомерЗакладки(QStringLiteral("Document/Flag"))));
    // Changed from its initial state. Otherwise the last check would pass even if nothing had been
    // reset.
    flag.setChecked(true);
    test::prompts().answer(Answer::Yes);
    w->Toolbar1_ButtonClick(QStringLiteral("RDel"));
    ASSERT_FALSE(copies().added(0, 1));
    w->Toolbar1_ButtonClick(QStringLiteral("RAdd"));
    ASSERT_TRUE(copies().added(0, 1));
    EXPECT_FALSE(flag.checked());
}

// Deleting copy 1 while copy 2 stays shows copy 2, never the deleted copy.
TEST_F(SectionWindow, DeletingTheFirstCopyShowsTheOneLeft)
{
    allowCopies();
    w->Toolbar1_ButtonClick(QStringLiteral("RAdd"));
    // The adding made copy 2 current. Going back to the first tab makes copy 1 the one that "RDel"
    // deletes.
    w->TS1()->setCurrentIndex(0);
    ASSERT_EQ(w->ShownSectionCopy, 1);
    test::prompts().answer(Answer::Yes);
    w->Toolbar1_ButtonClick(QStringLiteral("RDel"));
    // The caption keeps the number of the copy even when it is the only tab left, since copies are
    // not renumbered.
    EXPECT_EQ(tabs(), QStringList{"Документ (2)"});
    EXPECT_EQ(w->ShownSectionCopy, 2);
    EXPECT_TRUE(nameBox(2)->isVisible());
    EXPECT_FALSE(nameBox(1)->isVisible());
    // Nothing offered to add back what was deleted.
    EXPECT_EQ(test::prompts().texts(), QStringList{"Удалить текущий раздел?"});
}

TEST_F(SectionWindow, TheLimits)
{
    allowCopies();
    document::SectionCopyTables& t = record().document().sectionCopies();
    // The count is set directly, which reaches the limit without building 300 copies. At 300 the
    // next copy would be number 301, so the adding is refused.
    t.setCopyCount(0, 300);
    test::prompts().answer(Answer::Ok);
    w->Toolbar1_ButtonClick(QStringLiteral("RAdd"));
    EXPECT_EQ(t.copyCount(0), 300);
    EXPECT_EQ(w->statusText(), "Невозможно добавить раздел.");

    // 255 tabs: quiet, nothing changes and nothing is shown; otherwise the message alone.
    t.setCopyCount(0, 255);
    for (int c = 1; c <= 255; ++c)
        t.setAdded(0, c, true);
    // A known status text. It must still stand after both calls, which shows that neither wrote a
    // status of its own, unlike the toolbar command above.
    record().view().showStatus(QStringLiteral("Готово."));
    // The last argument asks for silence, so no answer is queued for this call. The next one
    // passes false and does get an answer for its message.
    nested_editor::editing::ДобавитьРаздел(record(), QString(), true);
    EXPECT_EQ(t.copyCount(0), 255);
    test::prompts().answer(Answer::Ok);
    nested_editor::editing::ДобавитьРаздел(record(), QString(), false);
    EXPECT_EQ(t.copyCount(0), 255);
    EXPECT_FALSE(t.added(0, 256));
    EXPECT_EQ(w->statusText(), "Готово.");
    EXPECT_EQ(test::prompts().texts(),
              (QStringList{"Невозможно добавить раздел, т.к. это превысит максимально допустимое количество "
                           "экземпляров раздела: 300.",
                           "Невозможно добавить раздел, т.к. это превысит максимально допустимое количество "
                           "разделов: 255."}));
}

// The settings' second tab made optional and not added: opening it asks; Отмена stores "0",
// and then no tab asks, here or in the main window.
TEST_F(SectionWindow, TheOptionalSectionQuestion)
{
    const QString user = QStringLiteral("User"), key = QStringLiteral("QNewPart");
    // A "0" left by an earlier run would keep the question from being asked.
    platform::SettingsStore::remove(frame::ApplicationTitle, user, key);
    // Destroys the fixture's window before the next one is made. Assigning straight away would
    // build the second while the first was still alive. The settings record is used because this
    // test needs a second tab.
    w.reset();
    w = std::make_unique<frmMDMulti>(test::settingsParameters(), nullptr, test::controlTables());
    ASSERT_TRUE(w->Form_Load());
    w->resize(900, 1000);
    // Sections count from 0, so index 1 is the second tab. The flags are changed after loading,
    // and the question depends on both: not required and not added.
    record().definitions().SectionRequired[1] = false;
    record().document().sectionCopies().setAdded(1, 1, false);
    const QString question = QStringLiteral(
        "Этот раздел не является обязательным в документе и заполняется по мере необходимости. Раздел необходимо "
        "сначала добавить кнопкой \"Добавить раздел\" в панели кнопок, а затем вводить его содержимое. Добавить "
        "раздел сейчас? Да/Нет, Отмена - не выводить больше это сообщение.");

    // Нет leaves the section out and stores nothing, so the next visit to the tab asks again.
    test::prompts().answer(Answer::No);
    w->TS1()->setCurrentIndex(1);
    EXPECT_FALSE(copies().added(1, 1));
    // QTabBar reports a change only when the index really differs. The test therefore goes back to
    // the first tab before each new visit to the second.
    w->TS1()->setCurrentIndex(0);
    test::prompts().answer(Answer::Yes);
    w->TS1()->setCurrentIndex(1);
    EXPECT_TRUE(copies().added(1, 1));
    EXPECT_EQ(w->statusText(), "Раздел был добавлен.");
    // Two visits to the second tab gave two questions. Going back to the first tab, whose section
    // is present, asked nothing.
    EXPECT_EQ(test::prompts().texts(), (QStringList{question, question}));
    EXPECT_EQ(test::prompts().shown().back().icon, platform::MessageIcon::Information);
    EXPECT_EQ(test::prompts().shown().back().buttons, platform::MessageButtons::YesNoCancel);

    // Да added the section, so it is taken out again to bring up the question for the third
    // answer.
    record().document().sectionCopies().setAdded(1, 1, false);
    w->TS1()->setCurrentIndex(0);
    test::prompts().clear();
    test::prompts().answer(Answer::Cancel);
    w->TS1()->setCurrentIndex(1);
    EXPECT_EQ(platform::SettingsStore::get(frame::ApplicationTitle, user, key), "0");
    w->TS1()->setCurrentIndex(0);
    w->TS1()->setCurrentIndex(1);
    // The second tab was opened twice since the clearing, but just the first visit asked. The
    // stored "0" kept the second one quiet.
    EXPECT_EQ(test::prompts().texts(), QStringList{question});
    // Removes the stored answer, which would silence the question in later tests and runs.
    platform::SettingsStore::remove(frame::ApplicationTitle, user, key);
}

// ---- The declarant-kind menu -----------------------------------------------------------------

struct DeclarantWindow : testing::Test {
    test::MainDocument main;
    std::unique_ptr<frmMDMulti> w;

    // Opens one of the built-in declarant records, with no section or row tables made for the
    // test. The height of 450 is small, so that the page is longer than the window and its scroll
    // position can be checked. The layout is requested by calling Form_Resize directly.
    void open(const char* kind)
    {
        nested_editor::services() = {};
        NestedEditorParameters p;
        p.sRVers = QString::fromUtf8(kind);
        p.formname = QString::fromUtf8(kind);
        p.parentDocument = main.doc.get();
        w = std::make_unique<frmMDMulti>(p, nullptr, nested_editor::builtInRecordTables());
        ASSERT_TRUE(w->Form_Load());
        w->resize(900, 450);
        w->Form_Resize();
    }
    void TearDown() override
    {
        // The pointer is empty if a test ends before open() has made the window.
        if (w)
            w->record().setNoSaveM(false);
        w.reset();
    }
    QStringList checked() const
    {
        // Collects every checked item instead of stopping at the first. Two items checked together
        // would then fail the comparison with a list of one.
        QStringList out;
        for (QAction* a : w->ОПФ1())
            if (a->isChecked())
                out << a->text();
        return out;
    }
};

TEST_F(DeclarantWindow, OneKindCheckedAndTheButtonsImage)
{
    open("Declarant03");
    ASSERT_EQ(w->ОПФ1().size(), 4);
    EXPECT_EQ(w->declarantButtonImage(), 44);
    const int surname = w->record().НомерЗакладки(QStringLiteral("Declarant/GKN1:Person/tns:FamilyName"));
    // A lookup that finds nothing must not be used as an element number in the next line.
    ASSERT_GE(surname, 0);
    w->Элемент(surname).setText(QStringLiteral("Иванов"));
    // Setting the surname may mark the record, so the mark is cleared before the clicks that must
    // not set it.
    w->record().setNoSaveM(false);
    // The image is 44 plus the index of the kind, so kind 3 gives 47. The clicks start away from
    // kind 0, whose image the record opened with, so the first is a real change. They end on kind
    // 0, which the checks after the loop rely on.
    const struct {
        int index;
        const char* item;
        int image;
    } clicks[] = {{1, "Организация", 45},
                  {3, "Иностранная организация", 47},
                  {2, "Орган власти", 46},
                  {0, "Физическое лицо", 44}};
    for (const auto& c : clicks) {
        // The menu's own click, as the user gives it.
        w->ОПФ1()[c.index]->trigger();
        EXPECT_EQ(checked(), QStringList{QString::fromUtf8(c.item)}) << c.item;
        EXPECT_EQ(w->record().declarantKind, c.index);
        EXPECT_EQ(w->declarantButtonImage(), c.image);
        // A newly chosen kind lays the page out again, which puts it back at its top.
        EXPECT_EQ(w->VS1()->value(), 0);
    }
    // Choosing marks nothing and empties nothing.
    EXPECT_FALSE(w->record().NoSaveM());
    EXPECT_EQ(w->Элемент(surname).text(), "Иванов");

    // The kind checked already: no new layout, the page stays where it was scrolled.
    ASSERT_GT(w->VS1()->maximum(), 1);
    w->VS1()->setValue(1);
    // Clicking the checked item must neither uncheck it nor lay the page out again.
    w->ОПФ1()[0]->trigger();
    EXPECT_EQ(w->VS1()->value(), 1);
    EXPECT_EQ(checked(), QStringList{"Физическое лицо"});
    // An empty result means that the kind was already the chosen one and there is no new image to
    // show.
    EXPECT_EQ(nested_editor::editing::chooseDeclarantKind(w->record(), 0), std::nullopt);
    // An index outside the menu is the person.
    w->record().declarantKind = 2;
    EXPECT_EQ(nested_editor::editing::chooseDeclarantKind(w->record(), 7), 44);
    EXPECT_EQ(w->record().declarantKind, 0);
}

TEST_F(DeclarantWindow, TheMenuShowsTheRecordsKind)
{
    open("Declarant");
    // This record offers two kinds, where "Declarant03" offers four.
    ASSERT_EQ(w->ОПФ1().size(), 2);
    // A new record keeps the kind on the record; the menu and the button follow it.
    w->record().declarantKind = 1;
    w->Toolbar1_ButtonClick(QStringLiteral("New"));
    EXPECT_EQ(checked(), QStringList{"Организация"});
    EXPECT_EQ(w->declarantButtonImage(), 45);
}

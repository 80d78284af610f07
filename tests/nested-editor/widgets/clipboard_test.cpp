// The copy, paste and symbol commands of a nested window on its tables and fields: the main
// editor's routines through the window's toolbar and keys, with the nested field kinds.
#include "../record_fixture.h"
#include "document/busy_flag.h"
#include "document/grid_utilities.h"
#include "editor/fields/cell_editing.h"
#include "editor/fields/field_actions.h"
#include "editor/fields/symbol_window.h"
#include "frame/dialog_state.h"
#include "nested-editor/editing/widgets/record_commands.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/records/record_save.h"
#include "nested-editor/widgets/frm_md_multi.h"
#include "support/test_env.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace kvx;
using nested_editor::frmMDMulti;
using platform::Answer;

namespace {

// The paste asks this when the clipboard's block fits into the selection, and the next question
// when the block has more rows or columns than the selection.
const QString Fits = QStringLiteral("Вставить данные в выделенную область?");
const QString Smaller = QStringLiteral(
    "Выделенная Вами область меньше вставляемой. Расширить выделенную область? \"Да\" - расширить, \"Нет\" - вставить "
    "только в выделенную область, \"Отмена\" - не вставлять.");
// Follows a Yes to enlarging when the table ends too soon on the right: missing rows are appended,
// missing columns are not.
const QString NoColumns = QStringLiteral("Не хватает столбцов для вставки. Все равно вставить?");
// Asked when a single value meets a selection of several cells.
const QString AllCells = QStringLiteral("Вставить текст во все выделенные ячейки?");
const QString CopyAll = QStringLiteral("Скопировать все выделенные ячейки - нажмите \"Да\", скопировать только "
                                       "содержимое одной ячейки - нажмите \"Нет\"?");
const QString Done = QStringLiteral("Вставка успешно выполнена.");
const QString NotDone = QStringLiteral("Вставка не выполнена.");

// The settings tabs with a field of each kind the commands tell apart and a table of four
// plain columns.
const nested_editor::RecordTables& clipboardTables()
{
    // Built at the first call and kept to the end of the program, so the reference handed to the
    // windows stays valid. Each record field ("Исправить") is paired with a read-only text field
    // whose idCSM names it: the text is what the user sees and focuses, the record field holds the
    // XML. The two records are of the kinds Document and DocumentSimple, which the details copy
    // must treat as matching. The login puts a field on a second tab.
    static const nested_editor::RecordTables t = nested_editor::RecordTables::fromTexts(
        QStringList{
            test::nestedField("Настройки", "МПТекст", "Текст", "Текст"),
            test::nestedField("Настройки", "МПМного", "Много строк", "Текст", {{test::nf::iHM, "3"}}),
            test::nestedField("Настройки", "МПДатаТекстом", "Дата текстом", "ТекстДата"),
            test::nestedField("Настройки", "МПСписок", "Список", "Комбо"),
            test::nestedField("Настройки", "МПСертификат", "Сертификат", "Выбор", {{test::nf::redM, "1"}}),
            test::nestedField("Настройки", "МППароль", "Пароль", "Пароль"),
            test::nestedField("Настройки", "МПДата", "Дата", "Дата"),
            test::nestedField("Настройки", "МПТаблица", "Таблица", "Таблица", {{test::nf::iHM, "5"}}),
            test::nestedField("Настройки", "МПЗапись", "Запись", "Исправить", {{test::nf::idCSM, "Document"}}),
            test::nestedField("Настройки", "МПЗаписьТекст", "Запись", "Текст",
                              {{test::nf::redM, "1"}, {test::nf::idCSM, "МПЗапись"}}),
            test::nestedField("Настройки", "МПДругая", "Другая запись", "Исправить",
                              {{test::nf::idCSM, "DocumentSimple"}}),
            test::nestedField("Настройки", "МПДругаяТекст", "Другая запись", "Текст",
                              {{test::nf::redM, "1"}, {test::nf::idCSM, "МПДругая"}}),
            test::nestedField("Отправка", "МПЛогин", "Логин", "Текст"),
        }
            .join(QString()),
        QStringList{
            test::nestedColumn("Настройки", "МПТаблица", "МПТаблица/А", "25", ""),
            test::nestedColumn("Настройки", "МПТаблица", "МПТаблица/Б", "25", ""),
            test::nestedColumn("Настройки", "МПТаблица", "МПТаблица/В", "25", ""),
            test::nestedColumn("Настройки", "МПТаблица", "МПТаблица/Г", "25", ""),
        }
            .join(QString()),
        QString());
    return t;
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void setClipboard(const char* text)
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
}

} // namespace

// Every test gets its own shown and active window over the tables above, with a four by four block
// of texts in its table and no unsaved mark. The helpers fill() and rows() write and read that
// table as tab-separated lines, while selectOnTable() and enterCell() set up the two states the
// commands tell apart: the table itself focused, or a cell's editor.
struct NestedClipboard : testing::Test {
    std::unique_ptr<frmMDMulti> w;

    // Services and prompts are reset before the window is built, so nothing left by an earlier
    // test takes part. The window must be exposed and active before keys and focus work, and the
    // unsaved mark is cleared last because filling comes before it.
    void SetUp() override
    {
        nested_editor::services() = {};
        test::prompts().clear();
        w = std::make_unique<frmMDMulti>(test::settingsParameters(), nullptr, clipboardTables());
        ASSERT_TRUE(w->Form_Load());
        w->resize(900, 1200);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        QApplication::setActiveWindow(w.get());
        fill({"a1\tb1\tc1\td1", "a2\tb2\tc2\td2", "a3\tb3\tc3\td3", "a4\tb4\tc4\td4"});
        w->record().setNoSaveM(false);
    }
    // The unsaved mark is cleared before the window goes, and the window goes before the services
    // are reset.
    void TearDown() override
    {
        w->record().setNoSaveM(false);
        w.reset();
        nested_editor::services() = {};
    }
    int code(const char* id) const
    {
        return document::elementCode(1, w->record().НомерЗакладки(QString::fromUtf8(id)));
    }
    // Dereferences the element's grid, so it holds for the table field and no other.
    document::FlexGrid& grid() const { return *w->Элемент(code("МПТаблица")).grid(); }
    // Gives part 0 of the field, its box, or null if there is no such widget.
    QWidget* control(const char* id) const
    {
        return qobject_cast<QWidget*>(w->record().document().widget(code(id), 0));
    }
    void fill(const QStringList& rows) const
    {
        // The busy flag is held while the cells are written, so the writing does not pass for a
        // user's editing.
        const document::BusyScope quiet;
        // Row 0 and column 0 are headings, so line r goes to row r + 1 and "b2" to row 2, column
        // 2. Setting the count also drops rows that an earlier paste appended.
        grid().setRows(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = rows[r].split(u'\t');
            for (int c = 0; c < cells.size(); ++c)
                grid().setTextMatrix(r + 1, c + 1, cells[c]);
        }
    }
    // The reverse of fill(): all data rows, appended ones too, so a row too many or too few shows
    // in a comparison. A row holding just "r" in its second column reads as "\tr\t\t".
    QStringList rows() const
    {
        QStringList out;
        for (int r = 1; r < grid().rows(); ++r) {
            QStringList cells;
            for (int c = 1; c < grid().cols(); ++c)
                cells << grid().textMatrix(r, c);
            out << cells.join(u'\t');
        }
        return out;
    }
    // A block selected with the table itself focused, no cell editor over it.
    void selectOnTable(int r1, int c1, int r2, int c2) const
    {
        {
            const document::BusyScope quiet;
            // The first corner is the anchor and may lie below or to the right of the second: 2,
            // 3, 1, 1 selects the same block as 1, 1, 2, 3 but makes row 2, column 3 the current
            // cell.
            document::SetGridSelection(grid(), r1, c1, r2, c2);
        }
        // After the busy scope has ended, the cell editors are put away and the table takes the
        // focus; with an editor focused the commands would act on the editor's text instead.
        w->УбратьКомбо();
        control("МПТаблица")->setFocus();
    }
    // A cell entered as a click enters it: its editor over it, with the focus.
    QLineEdit* enterCell(int r, int c) const
    {
        document::FlexGrid& g = grid();
        // Setting the cell that is current already would change nothing and bring up no editor, so
        // the column is first moved away: from 1 to 2, from any other to 1.
        if (g.row() == r && g.col() == c)
            g.setCol(c == 1 ? 2 : 1);
        g.setRow(r);
        g.setCol(c);
        QLineEdit* text = w->txtEdit();
        // The focus is set outright, because the toolbar commands choose what to work on by the
        // focused widget.
        text->setFocus();
        return text;
    }
    void press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(target, key, modifiers);
    }
};

TEST_F(NestedClipboard, TableCopyAsksForABlockAndCopiesOneCellAsItStands)
{
    // Two rows by three columns, copied with Yes as tab-separated lines.
    selectOnTable(1, 1, 2, 3);
    test::prompts().answer(Answer::Yes);
    w->Toolbar1_ButtonClick(QStringLiteral("Copy"));
    EXPECT_EQ(clipboardText(), "a1\tb1\tc1\r\na2\tb2\tc2");
    EXPECT_EQ(w->statusText(), "Копирование в буфер обмена выполнено.");

    // Нет: the anchor's whole text, a line break in it too; Ctrl+Insert is the same command.
    grid().setTextMatrix(2, 3, QStringLiteral("две\r\nстроки"));
    // Cleared after the cell was written, so that the last check shows that copying does not mark
    // the record as changed.
    w->record().setNoSaveM(false);
    selectOnTable(2, 3, 1, 1);
    test::prompts().answer(Answer::No);
    press(control("МПТаблица"), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), "две\r\nстроки");
    EXPECT_EQ(test::prompts().texts(), (QStringList{CopyAll, CopyAll}));

    // One cell under its editor: the editor's selected characters only.
    QLineEdit* text = enterCell(1, 1);
    // One character from position 1 of "a1", which is "1".
    text->setSelection(1, 1);
    press(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), "1");
    // Still the two questions from before: a copy from the cell's editor asks nothing.
    EXPECT_EQ(test::prompts().texts().size(), 2);
    EXPECT_FALSE(w->record().NoSaveM());
}

TEST_F(NestedClipboard, BlocksPastedIntoTheTable)
{
    // The selection, the clipboard, the answers in the order the questions come, and then what
    // must be seen: the questions, the whole table and the status.
    struct Case {
        const char* name;
        int r1, c1, r2, c2;
        const char* text;
        std::vector<Answer> answers;
        QStringList questions;
        QStringList rows;
        QString status;
    };
    const QStringList untouched = {"a1\tb1\tc1\td1", "a2\tb2\tc2\td2", "a3\tb3\tc3\td3", "a4\tb4\tc4\td4"};
    // The block x TAB y is one row by two columns. Over four by four it goes in four times down
    // and twice across. Over three by three it goes across once, as 3 / 2 leaves no second whole
    // block, and column 3 keeps its text. Three lines from row 3 fill rows 3 and 4 and append a
    // fifth. Three values from column 3 find columns 3 and 4, so "r" is dropped. With Нет a three
    // by three text is cut to the selected two by two.
    const std::vector<Case> cases = {
        {"x TAB y over four by four: repeated both ways",
         1,
         1,
         4,
         4,
         "x\ty",
         {Answer::Yes},
         {Fits},
         {"x\ty\tx\ty", "x\ty\tx\ty", "x\ty\tx\ty", "x\ty\tx\ty"},
         Done},
        {"over three by three: whole blocks only",
         1,
         1,
         3,
         3,
         "x\ty",
         {Answer::Yes},
         {Fits},
         {"x\ty\tc1\td1", "x\ty\tc2\td2", "x\ty\tc3\td3", "a4\tb4\tc4\td4"},
         Done},
        {"three lines into one cell, the table enlarged",
         3,
         2,
         3,
         2,
         "p\r\nq\r\nr",
         {Answer::Yes},
         {Smaller},
         {"a1\tb1\tc1\td1", "a2\tb2\tc2\td2", "a3\tp\tc3\td3", "a4\tq\tc4\td4", "\tr\t\t"},
         Done},
        {"too few columns, pasted into those there are",
         1,
         3,
         1,
         3,
         "p\tq\tr",
         {Answer::Yes, Answer::Yes},
         {Smaller, NoColumns},
         {"a1\tb1\tp\tq", "a2\tb2\tc2\td2", "a3\tb3\tc3\td3", "a4\tb4\tc4\td4"},
         Done},
        {"too few columns, declined",
         1,
         3,
         1,
         3,
         "p\tq\tr",
         {Answer::Yes, Answer::No},
         {Smaller, NoColumns},
         untouched,
         NotDone},
        {"Нет: only what the text covers",
         2,
         1,
         3,
         2,
         "p\tq\tr\r\ns\tt\tu\r\nv\tw\tz",
         {Answer::No},
         {Smaller},
         {"a1\tb1\tc1\td1", "p\tq\tc2\td2", "s\tt\tc3\td3", "a4\tb4\tc4\td4"},
         Done},
        {"declined", 1, 1, 2, 2, "p\tq", {Answer::No}, {Fits}, untouched, NotDone},
        {"given up", 1, 1, 1, 1, "p\tq\r\nr", {Answer::Cancel}, {Smaller}, untouched, NotDone},
    };
    for (const Case& c : cases) {
        // The table is put back first, its row count included, and the unsaved mark cleared after
        // it, so the cases do not depend on each other.
        fill(untouched);
        w->record().setNoSaveM(false);
        test::prompts().clear();
        for (Answer a : c.answers)
            test::prompts().answer(a);
        setClipboard(c.text);
        // Selected after the filling, as the last step before the command, so that the paste meets
        // exactly this block.
        selectOnTable(c.r1, c.c1, c.r2, c.c2);
        w->Toolbar1_ButtonClick(QStringLiteral("Paste"));
        // The whole list is compared, so a question too many, one missing or a wrong order fails.
        EXPECT_EQ(test::prompts().texts(), c.questions) << c.name;
        EXPECT_EQ(rows(), c.rows) << c.name;
        EXPECT_EQ(w->statusText(), c.status) << c.name;
        // A table the paste wrote into is a change of the record.
        EXPECT_EQ(w->record().NoSaveM(), c.status == Done) << c.name;
        // The last row's number in column 0 must match its position, also in a row the paste
        // appended: in the enlarging case row 5 reads "5".
        EXPECT_EQ(grid().textMatrix(grid().rows() - 1, 0), QString::number(grid().rows() - 1)) << c.name;
        // The busy flag must be free again on all the ways out, declined pastes among them; left
        // set, it would go on silencing the table.
        EXPECT_FALSE(document::BusyFlag()) << c.name;
    }
}

// Texts that contain the separators themselves must survive a copy and a paste through plain
// clipboard text.
TEST_F(NestedClipboard, AMultiLineCellAndATabCellComeBackWhole)
{
    grid().setTextMatrix(1, 2, QStringLiteral("две\r\nстроки"));
    grid().setTextMatrix(2, 3, QStringLiteral("x\ty"));
    grid().setTextMatrix(2, 2, QStringLiteral("\"в кавычках\""));
    selectOnTable(1, 2, 2, 3);
    test::prompts().answer(Answer::Yes);
    w->Toolbar1_ButtonClick(QStringLiteral("Copy"));
    // A cell with a line break, a tab or quotes is put in quotes, and its own quotes are doubled;
    // "c1" needs none and stays bare. The CR LF inside the first quotes belongs to the cell, the
    // one after c1 ends the row.
    EXPECT_EQ(clipboardText(), "\"две\r\nстроки\"\tc1\r\n\"\"\"в кавычках\"\"\"\t\"x\ty\"");

    // Pasted below them with Ctrl+V on the table.
    selectOnTable(3, 2, 3, 2);
    // One selected cell meets a block of two by two, so the paste asks about enlarging before it
    // fills rows 3 and 4, columns 2 and 3.
    test::prompts().answer(Answer::Yes);
    press(control("МПТаблица"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(test::prompts().texts().last(), Smaller);
    EXPECT_EQ(grid().textMatrix(3, 2), "две\r\nстроки");
    EXPECT_EQ(grid().textMatrix(3, 3), "c1");
    EXPECT_EQ(grid().textMatrix(4, 2), "\"в кавычках\"");
    EXPECT_EQ(grid().textMatrix(4, 3), "x\ty");
    // Rows 3 and 4 were there already, so no row was appended. Had the quoted line break been read
    // as the end of a row, there would be more.
    EXPECT_EQ(grid().rows(), 5);
}

TEST_F(NestedClipboard, SingleValues)
{
    setClipboard("X");
    // Ctrl+V in the cell's editor: the editor pastes by itself at its caret.
    QLineEdit* text = enterCell(1, 1);
    // With the caret after the first character, "a1" becomes "aX1"; the cell must follow the
    // editor's text.
    text->setCursorPosition(1);
    press(text, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid().textMatrix(1, 1), "aX1");
    EXPECT_EQ(w->statusText(), Done);

    // The toolbar's Paste puts it in itself, over the editor's selection.
    text = enterCell(2, 2);
    // The "b" of "b2" is selected and replaced, which gives "X2" with the caret after the inserted
    // character, at 1.
    text->setSelection(0, 1);
    w->Toolbar1_ButtonClick(QStringLiteral("Paste"));
    EXPECT_EQ(grid().textMatrix(2, 2), "X2");
    EXPECT_EQ(text->cursorPosition(), 1);
    EXPECT_EQ(w->statusText(), Done);

    // The table itself focused: the value becomes the current cell's text.
    selectOnTable(3, 3, 3, 3);
    // With the table focused there is no caret, so the whole "c3" is replaced by "X".
    press(control("МПТаблица"), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(grid().textMatrix(3, 3), "X");

    // Several cells: into all of them, or, with the table focused, into none.
    selectOnTable(1, 3, 2, 4);
    test::prompts().answer(Answer::Yes);
    w->Toolbar1_ButtonClick(QStringLiteral("Paste"));
    EXPECT_EQ(rows().mid(0, 2), (QStringList{"aX1\tb1\tX\tX", "a2\tX2\tX\tX"}));
    // The same block stays selected after the paste, so a further command would apply to it again.
    EXPECT_EQ(grid().selection(), (document::FlexGrid::Block{1, 3, 2, 4}));
    selectOnTable(1, 1, 2, 2);
    test::prompts().answer(Answer::No);
    w->Toolbar1_ButtonClick(QStringLiteral("Paste"));
    // After Нет the rows are as the paste before left them; not even the anchor cell takes the
    // value.
    EXPECT_EQ(rows().mid(0, 2), (QStringList{"aX1\tb1\tX\tX", "a2\tX2\tX\tX"}));
    EXPECT_EQ(w->statusText(), NotDone);
    EXPECT_EQ(test::prompts().texts(), (QStringList{AllCells, AllCells}));
    EXPECT_TRUE(w->record().NoSaveM());
}

TEST_F(NestedClipboard, FieldsByTheirKind)
{
    struct Case {
        const char* id;
        const char* before;
        bool itself; // the toolbar's Paste, else Ctrl+V
        const char* clipboard;
        const char* after;
        const char* status;
    };
    // One-line boxes, the list among them, join the clipboard's lines with a blank, and the field
    // of several lines keeps the break. In "abcd" the selected "bc" gives way to "X", which makes
    // "aXd". The certificate is read-only and refuses both the key and the toolbar, keeping its
    // text.
    const Case cases[] = {
        {"МПТекст", "", false, "a\r\nb", "a b", "Вставка успешно выполнена."},
        {"МПТекст", "abcd", true, "X", "aXd", "Вставка успешно выполнена."},
        {"МПМного", "", false, "a\r\nb", "a\r\nb", "Вставка успешно выполнена."},
        {"МПДатаТекстом", "", true, "01.02.2024\r\nи ещё", "01.02.2024 и ещё", "Вставка успешно выполнена."},
        {"МПСписок", "", false, "a\r\nb", "a b", "Вставка успешно выполнена."},
        {"МПСертификат", "сертификат", false, "X", "сертификат", "Вставка не выполнена."},
        {"МПСертификат", "сертификат", true, "X", "сертификат", "Вставка не выполнена."},
        {"МППароль", "", false, "секрет", "секрет", "Вставка успешно выполнена."},
        {"МПТекст", "abcd", false, "", "abcd", "Буфер обмена пуст. Вставка не выполнена."},
    };
    for (const Case& c : cases) {
        w->Элемент(code(c.id)).setText(QString::fromUtf8(c.before));
        QWidget* box = control(c.id);
        ASSERT_NE(box, nullptr) << c.id;
        box->setFocus();
        if (auto* le = qobject_cast<QLineEdit*>(box)) {
            // The selection is made just for the cases that start from "abcd"; the others paste
            // into the field as it gets the focus.
            if (le->text() == u"abcd")
                le->setSelection(1, 2);
        }
        setClipboard(c.clipboard);
        // The toolbar and the key are tried separately, as a box may handle Ctrl+V by itself while
        // the toolbar's command has to put the text in.
        if (c.itself)
            w->Toolbar1_ButtonClick(QStringLiteral("Paste"));
        else
            press(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(w->Элемент(code(c.id)).text(), QString::fromUtf8(c.after)) << c.id << " " << c.clipboard;
        EXPECT_EQ(w->statusText(), QString::fromUtf8(c.status)) << c.id << " " << c.clipboard;
    }
    // A date that is not one leaves the date as it was.
    const QString date = w->Элемент(code("МПДата")).text();
    control("МПДата")->setFocus();
    setClipboard("не дата");
    w->Toolbar1_ButtonClick(QStringLiteral("Paste"));
    EXPECT_EQ(w->Элемент(code("МПДата")).text(), date);
    EXPECT_EQ(w->statusText(), NotDone);
    // The OK button is no field.
    w->OKButton()->setFocus();
    w->Toolbar1_ButtonClick(QStringLiteral("Paste"));
    EXPECT_EQ(w->statusText(), NotDone);
}

TEST_F(NestedClipboard, FieldsCopiedByTheirKind)
{
    w->Элемент(code("МПСертификат")).setText(QStringLiteral("Иванов И.И."));
    w->Элемент(code("МППароль")).setText(QStringLiteral("секрет"));
    // A known text that a refused copy must leave in the clipboard.
    setClipboard("прежнее");
    struct Case {
        QWidget* focus;
        const char* clipboard;
        const char* status;
    };
    auto* certificate = qobject_cast<QLineEdit*>(control("МПСертификат"));
    ASSERT_NE(certificate, nullptr);
    // The order matters: the password field and the OK button refuse and come first, while the
    // clipboard still holds the earlier text. After them the certificate gives its selected part,
    // read-only or not, and the tab bar gives the caption of the current tab.
    const Case cases[] = {
        {control("МППароль"), "прежнее", "Копирование в буфер обмена не выполнено."},
        {w->OKButton(), "прежнее", "Копирование в буфер обмена не выполнено."},
        {certificate, "Иванов", "Копирование в буфер обмена выполнено."},
        {w->TS1(), "Настройки", "Копирование в буфер обмена выполнено."},
        {control("МПТекст"), "", "Копирование в буфер обмена выполнено."},
    };
    for (const Case& c : cases) {
        c.focus->setFocus();
        // Six characters from the start of "Иванов И.И." are "Иванов".
        if (c.focus == certificate)
            certificate->setSelection(0, 6);
        w->Toolbar1_ButtonClick(QStringLiteral("Copy"));
        EXPECT_EQ(clipboardText(), QString::fromUtf8(c.clipboard)) << c.focus->objectName().toStdString();
        EXPECT_EQ(w->statusText(), QString::fromUtf8(c.status)) << c.focus->objectName().toStdString();
    }
}

// The symbol window answered by choosing "Корень", or cancelled.
struct SymbolChoice {
    // False closes the window by its cancel button, with no symbol picked.
    bool choose = true;
    // Runs while the symbol window is open and before the choice, for changes to the field behind
    // it.
    std::function<void()> meanwhile;
    void operator()(QDialog& d) const
    {
        auto* sim = qobject_cast<editor::fields::frmSim*>(&d);
        ASSERT_NE(sim, nullptr);
        EXPECT_EQ(d.windowTitle(), "Вставка символа");
        if (meanwhile)
            meanwhile();
        if (!choose) {
            sim->CancelButton_Click();
            return;
        }
        // The row is made current before OK, which takes the symbol from the list's current entry.
        sim->List1->setCurrentRow(0);
        EXPECT_EQ(sim->List1->currentItem()->text(), "Корень");
        sim->OKButton_Click();
    }
};

TEST_F(NestedClipboard, SymbolsAtTheCaretIntoCellsAndIntoACombo)
{
    SymbolChoice choice;
    // Takes the place of running the dialog, so the command comes back as soon as the choice is
    // made. The choice is held by reference: changing it later in the test changes the answer to
    // the next command.
    w->fieldActions().services().runDialog = [&choice](QDialog& d) { choice(d); };
    // At the caret of a text field, the caret after the tag.
    w->Элемент(code("МПТекст")).setText(QStringLiteral("abcd"));
    auto* text = qobject_cast<QLineEdit*>(control("МПТекст"));
    text->setFocus();
    text->setCursorPosition(2);
    w->Toolbar1_ButtonClick(QStringLiteral("keySim"));
    EXPECT_EQ(text->text(), "ab<sqrt>cd");
    // The caret was at 2 and the tag has six characters, so it ends at 8, behind the tag.
    EXPECT_EQ(text->cursorPosition(), 8);
    EXPECT_EQ(w->statusText(), Done);

    // Four cells: each keeps its text and gains the tag; the same four stay selected.
    grid().setPicture(1, 1, {1, 2});
    // The first of these cells has been given a picture, to show that the inserted tag clears it.
    selectOnTable(1, 1, 2, 2);
    test::prompts().answer(Answer::Yes);
    w->Toolbar1_ButtonClick(QStringLiteral("keySim"));
    EXPECT_EQ(test::prompts().texts(), QStringList{QStringLiteral("Вставить символ в выделенные ячейки?")});
    // The tag is appended to the text of the four cells and replaces nothing, unlike a pasted
    // value.
    EXPECT_EQ(rows().mid(0, 2), (QStringList{"a1<sqrt>\tb1<sqrt>\tc1\td1", "a2<sqrt>\tb2<sqrt>\tc2\td2"}));
    EXPECT_TRUE(grid().picture(1, 1).isNull());
    EXPECT_EQ(grid().selection(), (document::FlexGrid::Block{1, 1, 2, 2}));
    EXPECT_TRUE(w->record().NoSaveM());

    // In a combo the selection it had before the window opened counts.
    auto* combo = qobject_cast<QComboBox*>(control("МПСписок"));
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(combo->lineEdit(), nullptr);
    combo->setEditText(QStringLiteral("abcd"));
    combo->setFocus();
    combo->lineEdit()->setSelection(1, 2);
    // Moves the caret to the end and so drops the selection while the window is open. The tag must
    // still replace "bc" and give "a<sqrt>d"; a command that looked at the caret afterwards would
    // give "abcd<sqrt>".
    choice.meanwhile = [combo] { combo->lineEdit()->setCursorPosition(4); };
    w->Toolbar1_ButtonClick(QStringLiteral("keySim"));
    EXPECT_EQ(w->Элемент(code("МПСписок")).text(), "a<sqrt>d");

    // Cancelled: nothing changes, the status stays.
    choice = {false, {}};
    w->Toolbar1_ButtonClick(QStringLiteral("keySim"));
    EXPECT_EQ(w->Элемент(code("МПСписок")).text(), "a<sqrt>d");
    // This is the message of the insertion before; a cancelled window writes none of its own.
    EXPECT_EQ(w->statusText(), Done);
}

TEST_F(NestedClipboard, DetailsCopyRefusalsAndTheRecordOfAnotherField)
{
    using editor::fields::DocumentSource;
    // A reference to the chooser of the shared field actions, not of this window's, so assigning
    // to it changes what the command calls.
    auto& chooser = editor::fields::fieldActions().services().chooseDocumentSource;
    const auto saved = chooser;
    // Emptied so that the first part runs with no chooser joined; the guard puts the saved one
    // back on any way out, as the one set below writes into a local.
    chooser = {};
    const auto restore = qScopeGuard([&chooser, saved] { chooser = saved; });
    const auto copyFrom = [this] { w->Toolbar1_ButtonClick(QStringLiteral("keyCopyXML")); };

    // The window's refusals carry no hint about other tabs of a section.
    test::prompts().answer(Answer::Ok).answer(Answer::Ok).answer(Answer::Ok);
    // Three places the command refuses, in the order of the texts below: a button that is no
    // field, a plain text field and a table without records.
    w->OKButton()->setFocus();
    copyFrom();
    control("МПТекст")->setFocus();
    copyFrom();
    enterCell(1, 1);
    copyFrom();
    EXPECT_EQ(test::prompts().texts(), (QStringList{"Сначала выберите показатель для копирования.",
                                                    "Поле не содержит сведений электронного документа!",
                                                    "В таблице не содержится сведений электронного документа!"}));
    EXPECT_EQ(test::prompts().shown()[0].icon, platform::MessageIcon::Warning);

    // The display field stands for its record field; a record of the same normal kind is offered.
    const QString xml = QStringLiteral("<Document><Name>Договор</Name></Document>");
    w->Элемент(code("МПДругая")).setText(xml);
    w->Элемент(code("МПДругаяТекст")).setText(QStringLiteral("Договор"));
    // The focus is on the display field; the command has to find its way from there to the record
    // field МПЗапись, which is still empty.
    control("МПЗаписьТекст")->setFocus();
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    copyFrom();
    // With a matching source filled but no chooser joined, the command says that it is not
    // available and stops.
    EXPECT_EQ(test::prompts().texts(),
              QStringList{"Команда \"Копировать из...\" пока недоступна в этой версии программы."});

    std::vector<DocumentSource> offered;
    chooser = [&offered](const std::vector<DocumentSource>& sources) {
        offered = sources;
        frame::DialogMode() = 0;
        frame::DialogAccepted() = true;
        return true;
    };
    std::vector<nested_editor::NestedEditorParameters> opened;
    // Keeps the parameters with which the nested window would be opened and opens none, so the
    // record fields stay as the test set them.
    w->cellEditing().services().nestedEditor = [&opened](const nested_editor::NestedEditorParameters& p) {
        opened.push_back(p);
        return nested_editor::NestedEditorOutcome{true, false};
    };
    copyFrom();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].DisplayText, "Договор");
    // The number is that of the record field holding the XML, not of its display field, and is
    // negated as for other sources in a nested window. GridRow is -1 because the source is no
    // table row.
    EXPECT_EQ(offered[0].FieldRow, -w->record().НомерЗакладки(QStringLiteral("МПДругая")));
    EXPECT_EQ(offered[0].TabIndex, -1);
    EXPECT_EQ(offered[0].GridRow, -1);
    EXPECT_EQ(offered[0].XmlText, xml);
    EXPECT_EQ(offered[0].WindowCaption, "Настройки");
    EXPECT_EQ(offered[0].FieldCaption, "Другая запись");
    ASSERT_EQ(opened.size(), 1u);
    // The new record takes the kind of the target, Document, although the source is a
    // DocumentSimple; qMain likewise is the target's code, and the source goes in as copyXml and
    // copyText.
    EXPECT_EQ(opened[0].sRVers, "Document");
    EXPECT_TRUE(opened[0].itsCopy);
    EXPECT_EQ(opened[0].copyXml, xml);
    EXPECT_EQ(opened[0].copyText, "Договор");
    EXPECT_EQ(opened[0].qMain, code("МПЗапись"));

    // A filled target is replaced only after the question.
    w->Элемент(code("МПЗапись")).setText(QStringLiteral("<Document/>"));
    // Text and XML are both set by hand, since the editor put in above wrote nothing back.
    w->Элемент(code("МПЗаписьТекст")).setText(QStringLiteral("Старый"));
    test::prompts().clear();
    test::prompts().answer(Answer::Cancel);
    copyFrom();
    EXPECT_EQ(test::prompts().texts(), QStringList{"Поле уже заполнено! Заменять сведения?"});
    // Still the one opening from before: Отмена stops the command before the nested window.
    EXPECT_EQ(opened.size(), 1u);
}

// Scenarios of the floating cell editors on the fixture's tables: typing, moving with keys,
// style and list cells, rows and cells, rounding, copy and paste, the edit command.

#include "cells_fixture.h"
#include "document/grid_utilities.h"
#include "editor/fields/field_actions.h"
#include "editor/pages/section_pages.h"
#include "frame/user_paths.h"
#include "settings/cell_lists.h"
#include "settings/editor_links.h"
#include "support/test_env.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>

#include <gtest/gtest.h>

using namespace kvx;
using editor::fields::CellEditing;
using platform::Answer;

namespace {

// Drives the floating cell editors over the fixture's tables and checks what reaches the grid, the
// document, the prompts and the status line. Every test builds its own Cells, usually fills a grid
// and enters a cell; key, type and pick then feed the editor as a user would. Answers to questions
// are queued before the action that asks them, and dialogs are replaced by callbacks set through
// services(). Style and list values are often checked after leaving the cell, as some editors
// write at that moment. Prompts, clipboard, user paths and editor links live outside the fixture.
struct Cells : test::CellsFixture {
    CellEditing& e = *editing;
    // The result tells who took the key: a handler sets the code to 0 when it has used it and
    // leaves it alone when the widget should act. The shown editor picks the handler: two by
    // identity, ICm1 by object name, the rest as CmT, with the Index property naming the array
    // member. With no editor shown the code comes back untouched, just like a key the handler
    // leaves.
    int key(int code, int shift = 0)
    {
        QObject* a = shownEditor();
        if (a == e.txtEdit())
            e.txtEdit_KeyDown(code, shift);
        else if (a == e.CmU2())
            e.HandleEditorComboKeyDown(code);
        else if (a && a->objectName() == QLatin1String("ICm1"))
            e.ICm1_KeyDown(a->property("Index").toInt(), code, shift);
        else if (a)
            e.CmT_KeyDown(a->property("Index").toInt(), code, shift);
        return code;
    }
    // Types characters as key presses carrying their text (any script).
    static void typeChars(QWidget* w, const QString& text)
    {
        // sendEvent delivers at once, so the change handlers have run before the next character.
        // The text comes from the event, not from the key code, so Key_unknown will do.
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
        }
    }
    void type(const QString& text) { typeChars(e.txtEdit(), text); }
    // Picks an entry of a combo as the user does.
    static void pick(QComboBox* c, const QString& text)
    {
        const int i = c->findText(text);
        // A failed assertion leaves pick alone; the calling test carries on with the old entry.
        ASSERT_GE(i, 0) << text.toStdString();
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so it
        // is emitted by hand, after the index has changed.
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    static void typeInto(QComboBox* c, const QString& text)
    {
        c->lineEdit()->selectAll();
        typeChars(c->lineEdit(), text);
    }
};

// Field actions whose file chooser of the file cells is the test's.
struct FileChooser : editor::fields::FieldActions {
    using Choose = std::function<QString(const QString& current, bool oneCell, int fileKind)>;
    FileChooser(CellEditing& editing, Choose choose) : FieldActions(editing), choose(std::move(choose)) {}
    QString AttachFilesToCell(const QString& current, bool oneCell, int fileKind) override
    {
        return choose(current, oneCell, fileKind);
    }
    Choose choose;
};

const QString Yellow = QStringLiteral("желтый");

} // namespace

// Column 0 holds the row number and filled text starts at column 1, so two leading tabs put
// "первая" in column 3. Key codes: 13 is Enter, 37 to 40 are left, up, right and down.
TEST(CellEditing, TypingGoesIntoTheCellAndKeysWalkTheTable)
{
    Cells t;
    document::FlexGrid& g = t.grid("ИДДокументы");
    t.fill(g, {"\t\tпервая", "\t\tвторая"});
    t.click(g, 1, 3);
    ASSERT_EQ(t.shownEditor(), t.e.txtEdit());
    EXPECT_EQ(t.e.EditedGridCode, t.code("ИДДокументы"));
    EXPECT_EQ(t.e.txtEdit()->text(), "первая");
    EXPECT_EQ(t.e.CellTextAtEntry, "первая");
    EXPECT_EQ(t.e.txtEdit()->selectedText(), "первая");

    t.type(QStringLiteral("Длинное примечание без конца")); // the column holds 20 characters
    EXPECT_EQ(g.textMatrix(1, 3), "Длинное примечание б");
    EXPECT_EQ(t.e.txtEdit()->text(), g.textMatrix(1, 3));
    EXPECT_TRUE(t.doc->modified());

    // The hidden XML column is the last one: Enter wraps before it.
    g.setColWidth(4, 0);
    EXPECT_EQ(t.key(13), 0);
    EXPECT_EQ(std::pair(g.row(), g.col()), std::pair(2, 1));
    EXPECT_EQ(t.key(38), 0); // up
    EXPECT_EQ(std::pair(g.row(), g.col()), std::pair(1, 1));
    EXPECT_EQ(t.key(38), 38); // first row: the key stays with the editor
    // With the caret at the start, left would leave the cell, but row 1, column 1 has no cell
    // before it.
    t.e.txtEdit()->setCursorPosition(0);
    EXPECT_EQ(t.key(37), 37); // first data cell
    g.setCol(3);
    t.e.txtEdit()->setCursorPosition(2);
    EXPECT_EQ(t.key(39), 39); // caret inside the text: it moves, not the cell
    t.e.txtEdit()->end(false);
    EXPECT_EQ(t.key(39), 0);
    EXPECT_EQ(std::pair(g.row(), g.col()), std::pair(2, 1));
    t.e.txtEdit()->home(false);
    EXPECT_EQ(t.key(37), 0); // back to the last usable column of the row above
    EXPECT_EQ(std::pair(g.row(), g.col()), std::pair(1, 3));
    EXPECT_EQ(t.key(40), 0);
    EXPECT_EQ(t.key(40), 40); // last row
    g.setCol(3);
    EXPECT_EQ(t.key(13), 0); // the last cell: a row is appended
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(std::pair(g.row(), g.col()), std::pair(3, 1));
    EXPECT_EQ(g.textMatrix(3, 0), "3");
    EXPECT_EQ(t.shownEditor(), t.e.txtEdit());
}

TEST(CellEditing, EnteringARecordCellOrAHiddenOneAndWhileBusy)
{
    Cells t;
    document::FlexGrid& g = t.grid("ИДДокументы");
    t.click(g, 1, 1); // a record column: locked
    EXPECT_TRUE(t.e.txtEdit()->isReadOnly());
    t.click(g, 1, 3);
    EXPECT_FALSE(t.e.txtEdit()->isReadOnly());
    EXPECT_TRUE(t.e.txtEdit()->isEnabled());
    t.click(g, 1, 4); // width percent 0: disabled
    EXPECT_FALSE(t.e.txtEdit()->isEnabled());
    g.setColWidth(4, 0);
    t.click(g, 1, 2);
    t.click(g, 1, 4); // a hidden column hands the editor to its left neighbour
    EXPECT_EQ(g.col(), 3);
    EXPECT_TRUE(CellEditing::isShown(t.e.txtEdit()));

    t.e.УбратьКомбо();
    EXPECT_TRUE(t.e.txtEdit()->isEnabled());
    {
        // The scope holds the busy flag until the closing brace, and a row change under it must
        // not bring up the editor. Checking after the brace also shows that nothing opens late.
        const document::BusyScope busy;
        g.setRow(2);
    }
    EXPECT_FALSE(CellEditing::isShown(t.e.txtEdit()));
    g.setRow(0); // the caption row shows nothing but records the table
    EXPECT_EQ(t.shownEditor(), nullptr);
    EXPECT_EQ(t.e.CellTextAtEntry, "");
}

TEST(CellEditing, StyleCellsChangeOnlyWhenTheUserChoosesAndRestyle)
{
    Cells t;
    document::FlexGrid& g = t.grid("ЧУТочки");
    t.fill(g, {"1\t1\t10\t20\tокружн.\tКРАСНЫЙ\t0,5\tсерый", "\t\t\t\tабв 0,5\t255\tабв\tabc"});
    struct Entered {
        int row, col;
        const char* selected;
        const char* shown;
    };
    // "КРАСНЫЙ" finds "красный" in spite of its case; "0,5" and "255" select the free-value entry
    // but keep their own text; "абв 0,5" is read as a radius of 0,5. Unknown words fall back to
    // "нет" for the line and "черный" for the colour.
    const Entered cases[] = {
        {1, 5, "окружн.", "окружн."}, {1, 6, "красный", "красный"},      {1, 7, "другая...", "0,5"},
        {1, 8, "черный", "черный"},   {2, 5, "радиус...", "радиус 0,5"}, {2, 6, "палитра...", "255"},
        {2, 7, "нет", "нет"},         {2, 8, "черный", "черный"},
    };
    for (const Entered& c : cases) {
        t.click(g, c.row, c.col);
        auto* combo = qobject_cast<QComboBox*>(t.shownEditor());
        ASSERT_TRUE(combo) << c.row << c.col;
        EXPECT_EQ(combo->itemText(combo->currentIndex()), QString::fromUtf8(c.selected)) << c.row << c.col;
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.shown)) << c.row << c.col;
    }
    // Walking through unknown values leaves them as they were.
    t.click(g, 1, 1);
    // The combo showed "черный" for this cell and "нет" for the next; such a fallback is for
    // display and is not written back on leaving.
    EXPECT_EQ(g.textMatrix(1, 8), "серый");
    EXPECT_EQ(g.textMatrix(2, 7), "абв");

    t.click(g, 1, 6);
    Cells::pick(t.e.ICm1(3), Yellow);
    EXPECT_EQ(g.textMatrix(1, 6), "КРАСНЫЙ"); // nothing written until the cell is left
    EXPECT_EQ(t.key(13), 0);                  // Enter goes on to the next cell
    EXPECT_EQ(g.col(), 7);
    EXPECT_EQ(g.textMatrix(1, 6), Yellow);
    // Colours keep red in the low byte, so yellow, red plus green, is 0x00FFFF.
    EXPECT_EQ(g.backColor(1, 6), 0xFFFFu);
    EXPECT_EQ(g.foreColor(1, 6), 0u);
    Cells::pick(t.e.ICm1(2), QStringLiteral("сплошная"));
    EXPECT_EQ(t.key(9), 0);
    EXPECT_EQ(g.picture(1, 7), (document::CellPicture{2, 1}));
    Cells::pick(t.e.ICm1(3), QStringLiteral("черный"));
    EXPECT_EQ(t.key(9), 0); // the last column: on to column 1 of the next row
    EXPECT_EQ(std::pair(g.row(), g.col()), std::pair(2, 1));
    EXPECT_EQ(g.backColor(1, 8), 1u);
    EXPECT_EQ(g.foreColor(1, 8), 0xFFFFFFu);
}

TEST(CellEditing, FreeValuesOfTheStyleCombos)
{
    Cells t;
    document::FlexGrid& g = t.grid("ЧУТочки");
    t.click(g, 1, 7);
    frame::userPaths().sTxtLineW = QStringLiteral("0,5");
    test::prompts().answerInput(QStringLiteral("0,25"));
    Cells::pick(t.e.ICm1(2), QStringLiteral("другая..."));
    EXPECT_EQ(test::prompts().shown().back().text, "Введите толщину линии в миллиметрах:");
    // A free value is written as soon as the question is answered, and the grid moves on to column
    // 8; a listed entry waits until the cell is left.
    EXPECT_EQ(g.textMatrix(1, 7), "0,25");
    EXPECT_EQ(g.col(), 8);
    EXPECT_EQ(frame::userPaths().sTxtLineW, "0,25");

    // Cancel keeps the cell and the width, and puts the editor back over the cell.
    t.click(g, 1, 7);
    // nullopt is a cancelled input. The combo already stands on "другая..." by then, so its text
    // has to be restored from the cell.
    test::prompts().answerInput(std::nullopt);
    Cells::pick(t.e.ICm1(2), QStringLiteral("другая..."));
    EXPECT_EQ(g.textMatrix(1, 7), "0,25");
    EXPECT_EQ(frame::userPaths().sTxtLineW, "0,25");
    EXPECT_EQ(g.col(), 7);
    EXPECT_EQ(t.e.ICm1(2)->currentText(), "0,25");

    t.click(g, 1, 8);
    // Red 255 with no green or blue gives the number 255, which the cell stores as decimal text.
    test::prompts().answerColour(QColor(255, 0, 0));
    Cells::pick(t.e.ICm1(3), QStringLiteral("палитра..."));
    EXPECT_EQ(g.textMatrix(1, 8), "255");
    EXPECT_EQ(g.backColor(1, 8), 255u);
    EXPECT_EQ(g.foreColor(1, 8), 0xFFFFFFu);

    t.click(g, 1, 5);
    test::prompts().answerInput(QStringLiteral("0,5"));
    Cells::pick(t.e.ICm1(1), QStringLiteral("радиус..."));
    EXPECT_EQ(g.textMatrix(1, 5), "0,5");
    t.click(g, 1, 5);
    EXPECT_EQ(t.e.ICm1(1)->currentText(), "радиус 0,5");
}

TEST(CellEditing, PointListOfALineTable)
{
    Cells t;
    document::FlexGrid& lines = t.grid("ЧУЛинии");
    t.click(lines, 1, 1);
    EXPECT_EQ(t.e.CmU2()->count(), 0); // no points yet
    t.e.УбратьКомбо();

    // Row 1 has both parts and becomes "1 | 1"; row 2 lacks the second and goes by its row number;
    // row 3 has "-" in column 3 and is left out.
    t.fill(t.grid("ЧУТочки"), {"1\t1\t10\t20", "1\t\t11\t21", "1\t3\t-\t22"});
    t.fill(lines, {"ПТ 9\t1 | 1"});
    t.click(lines, 1, 1);
    QStringList items;
    for (int i = 0; i < t.e.CmU2()->count(); ++i)
        items.append(t.e.CmU2()->itemText(i));
    EXPECT_EQ(items, (QStringList{"1 | 1", "Строка 2"}));
    EXPECT_EQ(t.key(9), 0);
    EXPECT_EQ(lines.textMatrix(1, 1), "ПТ 9"); // a point the list does not know is kept
    EXPECT_EQ(t.e.CmU2()->currentIndex(), 0);  // the endpoint matched its point
    // One small letter keeps this from matching "Строка 2". Leaving the cell then empties it and
    // does not bring back "1 | 1", whereas an unknown value nobody typed over is kept.
    Cells::typeInto(t.e.CmU2(), QStringLiteral("строка 2"));
    lines.setCol(3);
    EXPECT_EQ(lines.textMatrix(1, 2), ""); // typed, but not an entry (case counts)
    lines.setCol(2);
    Cells::typeInto(t.e.CmU2(), QStringLiteral("Строка 2"));
    lines.setCol(1);
    EXPECT_EQ(lines.textMatrix(1, 2), "Строка 2");
}

TEST(CellEditing, ListCellsRowTablesAndFiles)
{
    Cells t;
    // CmT is indexed by column definition, not by position in one table: docs belongs to column 1
    // of this table and docs + 1 to column 2.
    const int docs = t.firstColumn("ТФайлы");
    t.e.CmT(docs)->addItems({"Акт", "План", "Найти..."});
    document::FlexGrid& g = t.grid("ТФайлы");
    t.fill(g, {"План"});
    t.click(g, 1, 1);
    ASSERT_EQ(t.shownEditor(), t.e.CmT(docs));
    EXPECT_EQ(t.e.CmT(docs)->currentIndex(), 1);
    Cells::typeInto(t.e.CmT(docs), QStringLiteral("Приложение к плану")); // 12 characters at most
    EXPECT_EQ(g.textMatrix(1, 1), "Приложение к");
    EXPECT_EQ(t.e.CmT(docs)->currentText(), "Приложение к");
    Cells::pick(t.e.CmT(docs), QStringLiteral("Найти...")); // no classifier: an ordinary value
    EXPECT_EQ(g.textMatrix(1, 1), "Найти...");

    // Three pictures chosen for a one-per-row column fill the cell and two new rows.
    const int files = docs + 1;
    t.e.CmT(files)->addItems({"Выбрать файл…"});
    int kind = -1;
    // Building the chooser ties it to the editing; the pick below then runs this callback, so the
    // object has to live until then.
    FileChooser chooser(t.e, [&](const QString& current, bool oneCell, int fileKind) {
        EXPECT_EQ(current, "");
        EXPECT_FALSE(oneCell);
        kind = fileKind;
        t.e.SeveralFilesPicked = true;
        return QStringLiteral("/***//p/1.jpg/***//p/2.jpg/***//p/3.jpg");
    });
    t.click(g, 1, 2);
    Cells::pick(t.e.CmT(files), QStringLiteral("Выбрать файл…"));
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(test::CellsFixture::rowsOf(g), (QStringList{"Найти...\t/p/1.jpg\t", "\t/p/2.jpg\t", "\t/p/3.jpg\t"}));
    EXPECT_EQ(g.textMatrix(3, 0), "3");

    // A row-table entry spreads over the row, its missing parts leave the cells as they were.
    const int geo = t.firstColumn("ИДГеоОснова");
    t.e.CmT(geo)->addItems({"Пункт | 2 класс"});
    document::FlexGrid& rowTable = t.grid("ИДГеоОснова");
    t.fill(rowTable, {"\t\tостаётся"});
    t.click(rowTable, 1, 1);
    Cells::pick(t.e.CmT(geo), QStringLiteral("Пункт | 2 класс"));
    // The entry is split at the bar: "Пункт" goes to column 1, "2 класс" to column 2, and there is
    // no part for column 3.
    EXPECT_EQ(test::CellsFixture::rowsOf(rowTable), QStringList{"Пункт\t2 класс\tостаётся"});
    EXPECT_EQ(t.shownEditor(), nullptr);
}

TEST(CellEditing, CancelledSearchKeepsTheCellsValue)
{
    Cells t;
    const int column = t.firstColumn("ТКлассы");
    t.e.CmT(column)->addItems({"Найти...", "первый"});
    QStringList asked;
    // The picker is cancelled: it chooses nothing.
    t.e.services().findComboEntry = [&](QComboBox*, const QString& caption, const QString& list) {
        asked << caption + u' ' + list;
    };
    document::FlexGrid& g = t.grid("ТКлассы");
    t.fill(g, {"прежний"});
    t.click(g, 1, 1);
    Cells::pick(t.e.CmT(column), QStringLiteral("Найти..."));
    EXPECT_EQ(asked, QStringList{"Класс dКлассы"});
    EXPECT_EQ(g.textMatrix(1, 1), "прежний");
    EXPECT_EQ(t.e.CmT(column)->currentText(), "прежний");

    // A chosen entry is taken.
    t.e.services().findComboEntry = [](QComboBox* c, const QString&, const QString&) { c->setCurrentIndex(1); };
    Cells::pick(t.e.CmT(column), QStringLiteral("Найти..."));
    EXPECT_EQ(g.textMatrix(1, 1), "первый");
}

TEST(CellEditing, RecordCellsOpenTheEditCommandAndClearTheirRow)
{
    Cells t;
    document::FlexGrid& g = t.grid("ИДДокументы");
    t.fill(g, {"a\tb\tc\t<xml/>", "d\te\tf\t<xml/>", "g\th\ti\t<xml/>"});
    std::vector<editor::fields::NestedEditorParameters> opened;
    // The parameters are copied so that they can be checked after the call. The leading true marks
    // the window as opened; an outcome left at its defaults leads to a refusal, as the next test
    // shows.
    t.e.services().nestedEditor = [&](const editor::fields::NestedEditorParameters& p) {
        opened.push_back(p);
        return editor::fields::NestedEditorOutcome{true, false};
    };
    editor::fields::FieldActions actions(t.e);
    QTabBar tabs;
    tabs.addTab(QStringLiteral("Исходные данные"));
    actions.setTabs(&tabs);
    t.click(g, 3, 2);
    // In the second argument 1 stands for Shift and 2 for Ctrl; an unchanged code means that the
    // key was not used up.
    EXPECT_EQ(t.key(37, 2), 37); // arrows and Ctrl+letters open nothing
    EXPECT_EQ(t.key('C', 2), 'C');
    EXPECT_TRUE(opened.empty());
    t.key('X', 1); // Shift+letter does
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].sRVers, "InputData/Documents/Document06");
    EXPECT_EQ(opened[0].formname, "Исходные данные - Поле ИДДокументы - строка 3 - Наименование");
    EXPECT_EQ(opened[0].rowMain, 3);
    EXPECT_EQ(opened[0].kMain, t.code("ИДДокументы"));
    EXPECT_EQ(t.shownEditor(), nullptr); // the edit key hides the editors afterwards

    t.click(g, 2, 1);
    t.click(g, 2, 3);
    t.key('X'); // an ordinary cell of the same table just types
    EXPECT_EQ(opened.size(), 1u);

    t.click(g, 2, 2);
    // The answers are used in order: No goes to Delete (46), which leaves the row alone, Yes to
    // Backspace (8), which clears it.
    test::prompts().answer(Answer::No).answer(Answer::Yes);
    t.key(46);
    EXPECT_EQ(g.textMatrix(2, 2), "e");
    t.click(g, 2, 2);
    t.key(8);
    EXPECT_EQ(test::prompts().texts().back(),
              "Очистить сведения для печатного и электронного документа в данной строке?");
    // Columns 1 and 2 and the XML in column 4 belong to one record and are emptied together; "f"
    // in the ordinary column 3 stays.
    EXPECT_EQ(test::CellsFixture::rowsOf(g), (QStringList{"a\tb\tc\t<xml/>", "\t\tf\t", "g\th\ti\t<xml/>"}));
}

// The opener hands itself to the nested editor; a record cell whose window does not open (a
// kind the editor does not edit) is refused.
TEST(CellEditing, RecordCellNotOpenedIsRefused)
{
    Cells t;
    document::FlexGrid& g = t.grid("ИДДокументы");
    t.fill(g, {"a\tb\tc\t<xml/>"});
    const document::Document* parent = nullptr;
    t.e.services().nestedEditor = [&](const editor::fields::NestedEditorParameters& p) {
        parent = p.parentDocument;
        return editor::fields::NestedEditorOutcome{};
    };
    t.click(g, 1, 2);
    test::prompts().answer(Answer::Ok);
    t.key('X', 1);
    EXPECT_EQ(parent, t.doc.get());
    EXPECT_EQ(test::prompts().texts(),
              QStringList{"Извините, но для данного показателя редактирование не предусмотрено."});
}

TEST(CellEditing, InsertingAndDeletingRowsAndCells)
{
    const QString q1 = QStringLiteral(
        "Вставить одну строку - нажмите \"Да\", вставить одну ячейку со сдвигом вниз содержимого столбца - нажмите "
        "\"Нет\", не выполнять вставку - нажмите \"Отмена\"?");
    Cells t;
    document::FlexGrid& g = t.grid("ТПростая");
    const QStringList start = {"1\ta\t1\t\t", "2\tb\t2\t\t", "3\tc\t3\t\t", "4\td\t4\t\t", "5\te\t5\t\t"};
    t.fill(g, start);
    // The commands act on the active widget; naming the text editor here makes them work without
    // real keyboard focus.
    t.activeOverride = t.e.txtEdit();

    t.click(g, 2, 2);
    // No chooses the single cell: column 2 moves down from row 2, "e" lands in a new sixth row,
    // and the other columns keep their places.
    test::prompts().answer(Answer::No);
    t.e.ВставитьСтроку();
    EXPECT_EQ(test::prompts().texts(), QStringList{q1});
    EXPECT_EQ(test::CellsFixture::rowsOf(g),
              (QStringList{"1\ta\t1\t\t", "2\t\t2\t\t", "3\tb\t3\t\t", "4\tc\t4\t\t", "5\td\t5\t\t", "\te\t\t\t"}));
    EXPECT_EQ(g.selection(), (document::FlexGrid::Block{2, 2, 2, 2}));

    t.fill(g, start);
    g.setRows(6);
    // The block spans all five columns, so the question offers whole rows and no shifting of
    // single cells.
    document::SetGridSelection(g, 2, 1, 4, 5);
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    t.e.ВставитьСтроку();
    EXPECT_EQ(test::prompts().texts(),
              QStringList{"Вставить строки - нажмите \"Ok\", не выполнять вставку - нажмите \"Отмена\"?"});
    // Three selected rows add three: 6 + 3 = 9 with the heading row. Old row 2 moves to row 5, and
    // the numbering runs on to 8.
    EXPECT_EQ(g.rows(), 9);
    EXPECT_EQ(g.textMatrix(5, 1), "2");
    EXPECT_EQ(g.selection(), (document::FlexGrid::Block{2, 1, 4, 5}));
    EXPECT_EQ(g.textMatrix(8, 0), "8");

    // Given a grid: one row at the top of its block, without a question.
    t.e.ВставитьСтроку(true, &g);
    EXPECT_EQ(g.rows(), 10);
    EXPECT_EQ(g.textMatrix(2, 1), "");

    // Cells of rows 2..3 in column 2 pulled up from below.
    t.fill(g, start);
    g.setRows(6);
    document::SetGridSelection(g, 2, 2, 3, 2);
    test::prompts().clear();
    test::prompts().answer(Answer::No);
    EXPECT_TRUE(t.e.УдалитьСтроку(false));
    // "d" and "e" move up two rows, leaving column 2 empty in rows 4 and 5; the number of rows
    // does not change.
    EXPECT_EQ(test::CellsFixture::rowsOf(g),
              (QStringList{"1\ta\t1\t\t", "2\td\t2\t\t", "3\te\t3\t\t", "4\t\t4\t\t", "5\t\t5\t\t"}));

    // Every row deleted: one empty row stays, numbered 1.
    document::SetGridSelection(g, 1, 1, 5, 5);
    test::prompts().answer(Answer::Ok);
    EXPECT_TRUE(t.e.УдалитьСтроку(false));
    EXPECT_EQ(test::CellsFixture::rowsOf(g), QStringList{"\t\t\t\t"});
    EXPECT_EQ(g.textMatrix(1, 0), "1");
}

TEST(CellEditing, DeleteKeyClearsABlockOrFallsBackToDeleting)
{
    Cells t;
    document::FlexGrid& g = t.grid("ЧУТочки");
    t.fill(g, {"1\t1\t10\t20\tнет\tчерный", "1\t2\t11\t21\tнет\tЧерный"});
    t.activeOverride = t.e.txtEdit();
    t.click(g, 1, 1);
    // The argument is true for the Delete key and false for the command. A false result means that
    // nothing was cleared or deleted.
    EXPECT_FALSE(t.e.УдалитьСтроку(true)); // one cell: the key is the editor's
    EXPECT_TRUE(test::prompts().shown().empty());

    // "нет" and "черный", in either case, count as empty, so there is nothing to clear and the
    // question is about deleting rows.
    document::SetGridSelection(g, 1, 5, 2, 6); // only the neutral style names
    test::prompts().answer(Answer::Cancel);
    EXPECT_FALSE(t.e.УдалитьСтроку(true));
    EXPECT_TRUE(test::prompts().texts().back().startsWith("Удалить строки - нажмите \"Да\""));

    document::SetGridSelection(g, 1, 3, 2, 4);
    test::prompts().answer(Answer::No);
    EXPECT_FALSE(t.e.УдалитьСтроку(true));
    EXPECT_EQ(test::prompts().texts().back(), "Очистить выделенные ячейки?");
    test::prompts().answer(Answer::Yes);
    // The four cells of the block are emptied and the cursor goes to its first cell; the rows
    // themselves stay.
    EXPECT_TRUE(t.e.УдалитьСтроку(true));
    EXPECT_EQ(test::CellsFixture::rowsOf(g), (QStringList{"1\t1\t\t\tнет\tчерный\t\t", "1\t2\t\t\tнет\tЧерный\t\t"}));
    EXPECT_EQ(std::pair(g.row(), g.col()), std::pair(1, 3));
}

TEST(CellEditing, LeavingACellTidiesAndRoundsTheTable)
{
    Cells t;
    document::FlexGrid& g = t.grid("ТРасчет");
    t.click(g, 1, 1);
    t.type(QStringLiteral("12,345"));
    g.setCol(2);
    // Leaving the cell turns the comma into a point and rounds to two places: 12.345 becomes
    // 12.35, where half to even would give 12.34.
    EXPECT_EQ(g.textMatrix(1, 1), "12.35");
    t.type(QStringLiteral("a  b"));
    g.setCol(3);
    EXPECT_EQ(g.textMatrix(1, 2), "a b");
    t.type(QStringLiteral("- -"));
    g.setCol(4);
    EXPECT_EQ(g.textMatrix(1, 3), "-");

    document::FlexGrid& files = t.grid("ТФайлы"); // "Путь к файлу" keeps what it holds
    t.fill(files, {"\tC:\\a  b.jpg"});
    t.click(files, 1, 3);
    t.e.CmT(t.firstColumn("ТФайлы") + 1);
    // Tidying happens on leaving, so column 2 has to be entered and left. The double blank is part
    // of the path and must survive.
    files.setCol(2);
    files.setCol(3);
    EXPECT_EQ(files.textMatrix(1, 2), "C:\\a  b.jpg");
}

TEST(CellEditing, CopyABlockAndPasteItElsewhereAndIntoASelection)
{
    Cells t;
    document::FlexGrid& g = t.grid("ТПростая");
    t.fill(g, {"1\t2\t3", "4\t5\t6"});
    t.click(g, 1, 1);
    document::SetGridSelection(g, 1, 1, 2, 2);
    // Copying a block asks first. Cells are then joined by tabs and rows by CR LF, with nothing
    // after the last row.
    test::prompts().answer(Answer::Yes);
    t.e.CopySelectionToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1\t2\r\n4\t5");
    EXPECT_EQ(t.statuses.back(), "Копирование в буфер обмена выполнено.");

    t.click(g, 1, 4);
    // The target has the same 2 by 2 shape as the copied block, so the values land cell for cell:
    // "5" goes to row 2, column 5.
    document::SetGridSelection(g, 1, 4, 2, 5);
    test::prompts().answer(Answer::Yes);
    t.activeOverride = t.e.txtEdit();
    t.e.Вставить(true);
    EXPECT_EQ(test::CellsFixture::rowsOf(g), (QStringList{"1\t2\t3\t1\t2", "4\t5\t6\t4\t5"}));
    // A paste has to release the busy flag, or later moves in the grid would open no editor.
    EXPECT_FALSE(document::BusyFlag());

    // One value over three selected cells; the same cells stay selected.
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    document::SetGridSelection(g, 2, 1, 2, 3);
    test::prompts().answer(Answer::Yes);
    t.e.Вставить(true);
    EXPECT_EQ(test::prompts().texts().back(), "Вставить текст во все выделенные ячейки?");
    EXPECT_EQ(test::CellsFixture::rowsOf(g).last(), "x\tx\tx\t4\t5");
    EXPECT_EQ(g.selection(), (document::FlexGrid::Block{2, 1, 2, 3}));
    EXPECT_EQ(t.statuses.back(), "Вставка успешно выполнена.");

    // A declined block paste reports nothing as pasted.
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb"));
    document::SetGridSelection(g, 1, 1, 1, 2);
    test::prompts().answer(Answer::No);
    t.e.Вставить(true);
    EXPECT_EQ(t.statuses.back(), "Вставка не выполнена.");
    EXPECT_EQ(g.textMatrix(1, 1), "1");

    // The display cell of a record, its editor read-only, takes nothing, by either key.
    QGuiApplication::clipboard()->setText(QStringLiteral("y"));
    t.click(g, 1, 1);
    // This comes after the click because entering a cell sets the read-only state itself.
    t.e.txtEdit()->setReadOnly(true);
    for (bool insertItself : {true, false}) {
        EXPECT_FALSE(t.e.Вставить(insertItself));
        EXPECT_EQ(t.statuses.back(), "Вставка не выполнена.");
        EXPECT_EQ(g.textMatrix(1, 1), "1");
    }
    t.e.txtEdit()->setReadOnly(false);

    QGuiApplication::clipboard()->clear();
    t.e.Вставить(true);
    EXPECT_EQ(t.statuses.back(), "Буфер обмена пуст. Вставка не выполнена.");
}

TEST(CellEditing, PasteAndCopyOnFields)
{
    Cells t;
    QLineEdit line;
    // Copy and paste find a field through the widget attached to its code, so the box must be
    // attached before it is made active.
    t.doc->attachWidget(t.code("ТЛТекст"), 0, &line);
    line.setText(QStringLiteral("1234"));
    line.setSelection(1, 2);
    t.activeOverride = &line;
    t.e.CopySelectionToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "23");

    QGuiApplication::clipboard()->setText(QStringLiteral("a\r\nb"));
    t.e.Вставить(true); // Shift+Insert: the lines joined by a blank, the clipboard left as it was
    // "a b" replaces the selected "23", and the caret ends behind it: 1 + 3 = 4.
    EXPECT_EQ(line.text(), "1a b4");
    EXPECT_EQ(line.cursorPosition(), 4);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "a\r\nb");
    // Ctrl+V: lines to be joined are put in here, the keystroke goes no further; one line is
    // left to the box's own paste.
    line.setCursorPosition(1);
    // Inserted at position 1, the text becomes "1" + "a b" + "a b4". The false result keeps the
    // box from pasting a second time.
    EXPECT_FALSE(t.e.Вставить(false));
    EXPECT_EQ(line.text(), "1a ba b4");
    QGuiApplication::clipboard()->setText(QStringLiteral("c"));
    // True leaves the paste to the box. No key event follows in this test, so the text stays the
    // same although the status reports success.
    EXPECT_TRUE(t.e.Вставить(false));
    EXPECT_EQ(line.text(), "1a ba b4");
    EXPECT_EQ(t.statuses.back(), "Вставка успешно выполнена.");

    QDateTimeEdit date;
    t.doc->attachWidget(t.code("ТЛДата"), 0, &date);
    t.activeOverride = &date;
    QGuiApplication::clipboard()->setText(QStringLiteral("01.02.2010"));
    t.e.Вставить(true);
    EXPECT_EQ(t.doc->Элемент(t.code("ТЛДата"), 0).text(), "01.02.2010");
    QGuiApplication::clipboard()->setText(QStringLiteral("не дата"));
    t.e.Вставить(true);
    EXPECT_EQ(t.doc->Элемент(t.code("ТЛДата"), 0).text(), "01.02.2010");
    EXPECT_EQ(t.statuses.back(), "Вставка не выполнена.");

    QLineEdit box; // a check box's code takes nothing and copies nothing
    // The field's code decides, not the widget: this is a line edit, and it is refused all the
    // same.
    t.doc->attachWidget(t.code("ТЛФлаг"), 0, &box);
    t.activeOverride = &box;
    t.e.Вставить(true);
    EXPECT_EQ(t.statuses.back(), "Вставка не выполнена.");
    t.e.CopySelectionToClipboard();
    EXPECT_EQ(t.statuses.back(), "Копирование в буфер обмена не выполнено.");
    QLineEdit outside;
    t.activeOverride = &outside;
    t.e.CopySelectionToClipboard();
    EXPECT_EQ(t.statuses.back(), "Копирование в буфер обмена не выполнено.");
}

TEST(CellEditing, EditCommandOfRecordFields)
{
    Cells t;
    // With no cell editor active, the command turns to the field named by EditedRecordCode, which
    // is not set for the first call and so leads to the refusal.
    QObject none; // no cell editor has the focus
    t.activeOverride = &none;
    std::vector<std::pair<int, QString>> asked;
    // Notes the mode and the XML handed in, then returns a display text with stray blanks and a
    // trailing comma to see them trimmed.
    t.e.services().addressDialog =
        [&](const address::AddressDialogRequest& r) -> std::optional<address::AddressDialogResult> {
        asked.emplace_back(r.mode, r.input);
        return address::AddressDialogResult{QStringLiteral("<Адрес/>"), QStringLiteral("  г. Москва, ул. Тверская,  ")};
    };
    bool copy = false;
    test::prompts().answer(Answer::Ok);
    t.e.Редактирование(copy, false, false);
    EXPECT_EQ(test::prompts().texts(),
              QStringList{"Извините, но для данного показателя редактирование не предусмотрено."});

    t.doc->Элемент(t.code("ЧАдресXML"), 0).setText(QStringLiteral("<старый/>"));
    // The record code receives the XML and the display code the readable text, so both are set
    // before the command runs.
    t.e.EditedRecordCode = t.code("ЧАдресXML");
    t.e.EditedDisplayCode = t.code("ХАдресЗд");
    t.e.Редактирование(copy, false, false);
    EXPECT_EQ(t.doc->Элемент(t.code("ЧАдресXML"), 0).text(), "<Адрес/>");
    EXPECT_EQ(t.doc->Элемент(t.code("ХАдресЗд"), 0).text(), "г. Москва, ул. Тверская");
    t.e.EditedRecordCode = t.code("ТЛЗона");
    t.e.EditedDisplayCode = t.code("ТЛЗонаТекст");
    t.e.Редактирование(copy, false, false);
    EXPECT_EQ(asked, (std::vector<std::pair<int, QString>>{{5, "<старый/>"}, {2, ""}}));

    QStringList kinds;
    t.e.services().nestedEditor = [&](const editor::fields::NestedEditorParameters& p) {
        kinds.append(p.sRVers);
        return editor::fields::NestedEditorOutcome{true, true};
    };
    t.e.EditedRecordCode = t.code("XMLЗаявлениеXML");
    t.e.EditedDisplayCode = t.code("XMLЗаявление");
    t.e.Редактирование(copy, false, false);
    t.doc->Элемент(t.code("XMLЗаявлениеXML"), 0).setText(QStringLiteral("<StatementGKN/>"));
    t.e.Редактирование(copy, false, false);
    t.e.Редактирование(copy, true, false);
    // An empty record gets the default kind, a filled one goes by its root element, and true as
    // the second argument asks for the settings although the record is filled.
    EXPECT_EQ(kinds, (QStringList{"Requests_GZK_Realty", "StatementGKN", "Настройки"}));
}

TEST(CellEditing, JoinedToThePagesAndTheColumnLists)
{
    Cells t;
    editor::pages::SectionPages pages(*t.doc);
    // This call moves the editors into the pages' frame; the next one publishes the list editors
    // through editorLinks(). The checks below need both.
    editor::fields::connectSectionPages(t.e, pages);
    settings::connectCellEditing(t.e);
    EXPECT_EQ(t.e.txtEdit()->parentWidget(), pages.Frame1());

    // The settings fill the list combos without choosing anything in a table.
    const int docs = t.firstColumn("ТФайлы");
    settings::ColumnListEditors* lists = settings::editorLinks().columnLists;
    ASSERT_TRUE(lists);
    EXPECT_TRUE(lists->exists(docs));
    EXPECT_FALSE(lists->exists(docs + 2));
    lists->setItems(docs, {"Акт", "План"});
    lists->addItem(docs, QStringLiteral("Схема"));
    EXPECT_EQ(lists->items(docs), (QStringList{"Акт", "План", "Схема"}));
    // Qt selects the first entry when an empty combo is filled. Index -1 and the still empty row
    // show that no value slipped into the table that way.
    EXPECT_EQ(t.e.CmT(docs)->currentIndex(), -1);
    EXPECT_EQ(test::CellsFixture::rowsOf(t.grid("ТФайлы")), QStringList{"\t\t"});

    document::FlexGrid& g = t.grid("ТФайлы");
    g.setCol(3); // the grid's own events open the editor
    EXPECT_TRUE(CellEditing::isShown(t.e.txtEdit()));
    pages.cellEditorHost().hideCellEditors();
    EXPECT_FALSE(CellEditing::isShown(t.e.txtEdit()));
    // The link is global and would outlast this test's editing, so it is cleared before the
    // fixture goes.
    settings::editorLinks().columnLists = nullptr;
}

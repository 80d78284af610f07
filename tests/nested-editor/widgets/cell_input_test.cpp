// The floating cell editors' input in a nested window over the built-in "PositionInObject":
// the keys of the text and list editors, the record cells (Delete asks, typing opens the
// record), the files chosen into the plans table and the classifier search of a list cell.
#include "../record_fixture.h"
#include "editor/fields/cell_editing.h"
#include "nested-editor/editing/services.h"
#include "nested-editor/editing/widgets/record_commands.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/records/record_save.h"
#include "nested-editor/widgets/frm_md_multi.h"
#include "nested_window.h"
#include "platform/files.h"
#include "settings/classifier_combo.h"
#include "settings/classifier_picker.h"
#include "support/test_env.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace kvx;
using nested_editor::frmMDMulti;
using platform::Answer;

namespace {

const char* const Levels = "PositionInObject/Levels";        // number, type (list), record text, its XML (hidden)
const char* const Plans = "PositionInObject/Position/Plans"; // jpg file (list "dVibratJPG"), scale (list)

} // namespace

struct NestedCellInput : testing::Test {
    test::MainDocument main;
    std::unique_ptr<frmMDMulti> w;
    int opened = 0;

    void SetUp() override { open("PositionInObject"); }
    void open(const char* kind)
    {
        w.reset();
        nested_editor::services() = {};
        nested_editor::editing::registerServices();
        test::prompts().clear();
        ASSERT_TRUE(test::openShown(w, test::recordParameters(kind, "Окно", main.doc.get()),
                                    nested_editor::builtInRecordTables(), QSize(900, 900)));
        // The edit command opens the record of the cell: counted, not opened.
        w->cellEditing().services().nestedEditor = [this](const nested_editor::NestedEditorParameters&) {
            ++opened;
            return nested_editor::NestedEditorOutcome{true, true};
        };
    }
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
    document::FlexGrid& grid(const char* id) const { return *w->Элемент(code(id)).grid(); }
    void enter(const char* id, int r, int c) const
    {
        document::FlexGrid& g = grid(id);
        // From another cell, so that the cell is entered anew.
        if (g.row() == r && g.col() == c)
            g.setCol(c == 1 ? 2 : 1);
        g.setRow(r);
        g.setCol(c);
    }
    editor::fields::CellEditing& editing() const { return w->cellEditing(); }
    // The list editor shown over the current cell.
    QComboBox* shownList() const
    {
        for (QComboBox* c : w->Frame1()->findChildren<QComboBox*>(QStringLiteral("CmT")))
            if (!c->isHidden())
                return c;
        return nullptr;
    }
};

TEST_F(NestedCellInput, KeysOfTheTextEditor)
{
    document::FlexGrid& g = grid(Levels);
    ASSERT_EQ(g.cols(), 5);
    ASSERT_LT(g.colWidth(4), 20); // the record's XML: a hidden last column
    const struct Case {
        int row, col;
        const char* text;
        int caret;
        int key;
        int toRow, toCol;
        bool consumed;
        const char* what;
    } cases[] = {
        {1, 1, "12", 2, 13, 1, 2, true, "Enter: the next column"},
        {1, 3, "", 0, 13, 2, 1, true, "Enter in the last shown column: the next row"},
        {1, 1, "12", 2, 39, 1, 2, true, "Right at the end: the next column"},
        {1, 1, "12", 1, 39, 1, 1, false, "Right inside the text moves the caret"},
        {1, 3, "", 0, 39, 2, 1, true, "Right in the last shown column: the next row"},
        {2, 1, "12", 0, 37, 1, 3, true, "Left at the start of a row: the last shown column above"},
        {2, 1, "12", 1, 37, 2, 1, false, "Left inside the text"},
        {1, 1, "12", 0, 37, 1, 1, false, "Left in the first cell"},
        {2, 1, "", 0, 38, 1, 1, true, "Up"},
        {1, 1, "", 0, 38, 1, 1, false, "Up in the first row"},
        {1, 1, "", 0, 40, 2, 1, true, "Down"},
        {2, 1, "", 0, 40, 2, 1, false, "Down in the last row"},
    };
    for (const Case& c : cases) {
        g.setRows(3);
        g.setTextMatrix(c.row, c.col, QString::fromUtf8(c.text));
        enter(Levels, c.row, c.col);
        QLineEdit* text = w->txtEdit();
        ASSERT_FALSE(text->isHidden()) << c.what;
        text->setCursorPosition(c.caret);
        int key = c.key;
        editing().txtEdit_KeyDown(key, 0);
        EXPECT_EQ(g.row(), c.toRow) << c.what;
        EXPECT_EQ(g.col(), c.toCol) << c.what;
        EXPECT_EQ(key == 0, c.consumed) << c.what;
        EXPECT_EQ(g.rows(), 3) << c.what;
    }
    // Enter in the last shown cell of the last row appends a row, the editor in its first cell.
    enter(Levels, 2, 3);
    int key = 13;
    editing().txtEdit_KeyDown(key, 0);
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(g.row(), 3);
    EXPECT_EQ(g.col(), 1);
    EXPECT_FALSE(w->txtEdit()->isHidden());
}

TEST_F(NestedCellInput, KeysOfTheListEditor)
{
    document::FlexGrid& g = grid(Levels);
    g.setRows(3);
    enter(Levels, 1, 2); // the floor type
    QComboBox* list = shownList();
    ASSERT_NE(list, nullptr);
    int key = 13;
    editing().CmT_KeyDown(list->property("Index").toInt(), key, 0);
    EXPECT_EQ(g.col(), 3);
    EXPECT_EQ(key, 0);

    enter(Levels, 2, 2);
    list = shownList();
    list->lineEdit()->setCursorPosition(0);
    key = 37;
    editing().CmT_KeyDown(list->property("Index").toInt(), key, 0);
    EXPECT_EQ(g.col(), 1);
    EXPECT_EQ(g.row(), 2);

    // The scale is the plans table's last column: Enter in the last row appends a row.
    document::FlexGrid& plans = grid(Plans);
    enter(Plans, plans.rows() - 1, 2);
    const int rows = plans.rows();
    list = shownList();
    ASSERT_NE(list, nullptr);
    key = 13;
    editing().CmT_KeyDown(list->property("Index").toInt(), key, 0);
    EXPECT_EQ(plans.rows(), rows + 1);
    EXPECT_EQ(plans.row(), rows);
    EXPECT_EQ(plans.col(), 1);
}

TEST_F(NestedCellInput, RecordCellsAskBeforeEmptyingAndOpenOnTyping)
{
    document::FlexGrid& g = grid(Levels);
    g.setTextMatrix(1, 1, QStringLiteral("1"));
    g.setTextMatrix(1, 3, QStringLiteral("Этаж 1"));
    g.setTextMatrix(1, 4, QStringLiteral("<Position/>"));
    enter(Levels, 1, 3);
    ASSERT_TRUE(w->txtEdit()->isReadOnly());

    const QString question =
        QStringLiteral("Очистить сведения для печатного и электронного документа в данной строке?");
    for (int key : {46, 8}) {
        test::prompts().clear();
        test::prompts().answer(Answer::No);
        int k = key;
        editing().txtEdit_KeyDown(k, 0);
        EXPECT_EQ(test::prompts().texts(), QStringList{question});
        EXPECT_EQ(g.textMatrix(1, 3), "Этаж 1");
        EXPECT_EQ(k, key); // the key is not used up
    }
    test::prompts().answer(Answer::Yes);
    int k = 46;
    editing().txtEdit_KeyDown(k, 0);
    EXPECT_EQ(g.textMatrix(1, 3), "");
    EXPECT_EQ(g.textMatrix(1, 4), "");
    EXPECT_EQ(g.textMatrix(1, 1), "1");

    // Every key the table walk leaves alone opens the cell's record, except Esc, Caps Lock,
    // F1 to F12 and a key with Ctrl alone.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        bool opens;
    } keys[] = {
        {Qt::Key_A, Qt::NoModifier, "a", true},
        {Qt::Key_A, Qt::ShiftModifier, "A", true},
        {Qt::Key_1, Qt::NoModifier, "1", true},
        {Qt::Key_Shift, Qt::ShiftModifier, "", true},
        {Qt::Key_A, Qt::AltModifier, "a", true},
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, "", true},
        {Qt::Key_Tab, Qt::NoModifier, "\t", true},
        {Qt::Key_Home, Qt::NoModifier, "", true},
        {Qt::Key_End, Qt::NoModifier, "", true},
        {Qt::Key_Up, Qt::NoModifier, "", true},   // in the first row: no row to go up to
        {Qt::Key_Down, Qt::NoModifier, "", true}, // in the last row
        {Qt::Key_CapsLock, Qt::NoModifier, "", false},
        {Qt::Key_A, Qt::ControlModifier, "", false},
        {Qt::Key_Control, Qt::ControlModifier, "", false},
        {Qt::Key_Right, Qt::NoModifier, "", false}, // the walk's own key
        {Qt::Key_Left, Qt::NoModifier, "", false},
    };
    // Esc and F1 to F12 are the window's keys too (closing, help, calculate...); the editor's
    // rule alone leaves them be.
    for (int key : {27, 112, 116, 120, 123}) {
        enter(Levels, 1, 3);
        opened = 0;
        int k = key;
        editing().txtEdit_KeyDown(k, 0);
        EXPECT_EQ(opened, 0) << key;
    }
    ASSERT_EQ(g.rows(), 2) << "one data row: Up and Down have nowhere to go";
    for (const auto& c : keys) {
        enter(Levels, 1, 3);
        opened = 0;
        // The one key, its modifiers held already (no press of theirs of its own).
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString::fromUtf8(c.text));
        QApplication::sendEvent(w->txtEdit(), &press);
        EXPECT_EQ(opened, c.opens ? 1 : 0) << c.key << " " << int(c.modifiers);
    }
    // Up from a lower row moves there and opens nothing.
    g.setRows(3);
    enter(Levels, 2, 3);
    opened = 0;
    QTest::sendKeyEvent(QTest::Press, w->txtEdit(), Qt::Key_Up, QString(), Qt::NoModifier);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(g.row(), 1);
    g.setRows(2);
    // Not in the floor number.
    enter(Levels, 1, 1);
    opened = 0;
    QTest::sendKeyEvent(QTest::Press, w->txtEdit(), Qt::Key_A, QStringLiteral("a"), Qt::NoModifier);
    EXPECT_EQ(opened, 0);
}

TEST_F(NestedCellInput, FilesChosenIntoThePlansTable)
{
    const QString folder = test::freshFolder(QStringLiteral("plans"));
    QStringList files;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        files << platform::Files::join(folder, QString::fromUtf8(name));
        ASSERT_TRUE(platform::Files().writeBytesAtomically(files.last(), QByteArray("jpg")));
    }
    document::FlexGrid& g = grid(Plans);
    enter(Plans, 1, 1);
    QComboBox* list = shownList();
    ASSERT_NE(list, nullptr);
    const int choose = list->findText(QStringLiteral("Выбрать файл…"));
    ASSERT_GE(choose, 0);

    test::prompts().answerOpenFiles(files);
    list->setCurrentIndex(choose);
    ASSERT_EQ(test::prompts().shown().size(), 1u);
    const platform::ShownPrompt& dialog = test::prompts().shown()[0];
    EXPECT_EQ(dialog.text, "Выбрать файл изображения");
    EXPECT_EQ(dialog.file.filters.value(0), "Графические jpg-файлы (*.jpg)");
    EXPECT_TRUE(dialog.file.multiple);
    ASSERT_EQ(g.rows(), 4);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(g.textMatrix(r, 1), files[r - 1]) << r;
    EXPECT_EQ(w->statusText(), "Файлы успешно выбраны.");
    EXPECT_TRUE(shownList() == nullptr);

    // A cancelled dialog keeps the cell.
    test::prompts().clear();
    enter(Plans, 2, 1);
    list = shownList();
    ASSERT_NE(list, nullptr);
    test::prompts().answerOpenFiles({});
    list->setCurrentIndex(list->findText(QStringLiteral("Выбрать файл…")));
    EXPECT_EQ(g.textMatrix(2, 1), files[1]);
    EXPECT_EQ(g.rows(), 4);
}

TEST_F(NestedCellInput, FindInAListCellPicksARowAndCancelKeepsTheValue)
{
    open("Clients2017");
    document::FlexGrid& g = grid("Clients/Organization");
    const int col =
        w->record().НомерГрафы(QStringLiteral("Clients/Organization"), QStringLiteral("Clients/Organization/XMLText"));
    ASSERT_GT(col, 0);
    g.setTextMatrix(1, col, QStringLiteral("Иностранное юридическое лицо"));
    enter("Clients/Organization", 1, col);
    QComboBox* list = shownList();
    ASSERT_NE(list, nullptr);
    const int index = list->property("Index").toInt();

    const auto search = [&](const std::function<void(settings::frmClsf&)>& steps) {
        QString title;
        QTimer::singleShot(0, [&] {
            auto* picker = qobject_cast<settings::frmClsf*>(QApplication::activeModalWidget());
            ASSERT_TRUE(picker) << "the picker is not shown";
            title = picker->windowTitle();
            steps(*picker);
        });
        // The choice of "Найти..." (the list of three rows shows no such entry; code raises it).
        list->setEditText(settings::FindEntryText);
        editing().CmT_Click(index);
        return title;
    };
    EXPECT_EQ(search([](settings::frmClsf& p) { p.bCancel->click(); }), "Найти: ! Вид организации");
    EXPECT_EQ(g.textMatrix(1, col), "Иностранное юридическое лицо");
    EXPECT_EQ(list->currentText(), "Иностранное юридическое лицо");

    search([](settings::frmClsf& p) {
        p.searchNow();
        for (int i = 0; i < p.trV->topLevelItemCount(); ++i)
            if (p.trV->topLevelItem(i)->text(0).startsWith(u"2 "))
                p.trV->setCurrentItem(p.trV->topLevelItem(i));
        p.bPrint->click();
    });
    EXPECT_EQ(g.textMatrix(1, col), "Российское юридическое лицо");
}

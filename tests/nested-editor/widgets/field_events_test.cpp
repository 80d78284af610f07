// The nested window's events, offscreen on small tables of its own: the handlers of each control
// family with their element codes, the loading flag, what leaving a field tidies, Enter in a
// table, the Delete, Shift+Delete and Insert variants with one question each, the text of a
// record opened or cleared by its keys, copying and undoing in the focused field, the request
// numbers read on focus, and the length of a list cell.
#include "../record_fixture.h"
#include "document/grid_utilities.h"
#include "editor/fields/cell_editing.h"
#include "exchange/exchange_register.h"
#include "exchange/send_status.h"
#include "nested-editor/editing/widgets/record_commands.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/records/record_save.h"
#include "nested-editor/widgets/frm_md_multi.h"
#include "nested_window.h"
#include "project/project_file.h"
#include "support/register_builder.h"
#include "support/test_env.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace kvx;
using document::ControlFamily;
using document::FieldEvent;
using nested_editor::frmMDMulti;
using nested_editor::NestedEditorParameters;
using platform::Answer;

namespace {

namespace nf = nested_editor::field;
namespace nc = nested_editor::column;

// Gives the field, column and list texts that describe the one record kind these tests open. The
// order of the fields counts: "Document/Rec/XMLText" stands right after "Document/Rec", so its
// code is one higher, and a test below asserts that. Two lengths are set here and checked later:
// 10 characters for "Document/Combo" and 12 for table column A.
const nested_editor::RecordTables& eventTables()
{
    // Built at the first call and then shared by the tests as a constant, so no test may count on
    // changing it for itself.
    static const nested_editor::RecordTables t = nested_editor::RecordTables::fromTexts(
        QStringList{
            test::nestedField("Document", "Document/Combo", "Свободный список", "Комбо", {{nf::kolSimvM, "10"}}),
            test::nestedField("Document", "Document/List", "Пол", "Комбо", {{nf::idCSM, "sSex"}}),
            test::nestedField("Document", "Document/Text", "Текст", "Текст"),
            test::nestedField("Document", "Document/File", "Файл", "Обзор", {{nf::redM, "pdf"}}),
            test::nestedField("Document", "Document/Password", "Пароль", "Пароль"),
            test::nestedField("Document", "Document/Check", "Галочка", "ГалочкаНет"),
            test::nestedField("Document", "Document/Date", "Дата", "Дата"),
            test::nestedField("Document", "Document/Rec", "Запись", "Исправить", {{nf::idCSM, "DocumentD"}}),
            test::nestedField("Document", "Document/Rec/XMLText", "Запись", "Текст",
                              {{nf::redM, "1"}, {nf::idCSM, "Document/Rec"}}),
            test::nestedField("Document", "Requests_GZK_Realty/ReqRegFolder", "Номер заявления", "Комбо"),
            test::nestedField("Document", "Document/Grid", "Таблица", "Таблица", {{nf::iHM, "3"}}),
        }
            .join(QString()),
        QStringList{
            test::recordText(nc::Width, {{nc::sZtM, "Document"},
                                         {nc::sRtM, "Document/Grid"},
                                         {nc::sItM, "Document/Grid/A"},
                                         {nc::sCtM, "A"},
                                         {nc::iWtM, "40"},
                                         {nc::ICmm, "10"},
                                         {nc::idCSTM, "sSex"},
                                         {nc::kolSimvTM, "12"}}),
            test::nestedColumn("Document", "Document/Grid", "Document/Grid/B", "30", ""),
            test::nestedColumn("Document", "Document/Grid", "Document/Grid/C", "30", ""),
        }
            .join(QString()),
        QStringList{
            test::recordText(nested_editor::list::Width, {{nested_editor::list::sIdSprM, "sSex"},
                                                          {nested_editor::list::sKodXMLM, "M"},
                                                          {nested_editor::list::sTSprM, "Мужской"}}),
        }
            .join(QString()));
    return t;
}

// Opens a fresh window for each test. `main` is declared before `w`, so the document the window
// was opened from outlives it.
struct NestedEvents : testing::Test {
    test::MainDocument main;
    std::unique_ptr<frmMDMulti> w;

    // The services and the prompts are shared by the whole process, so they are emptied before the
    // window opens; otherwise a question or a service from an earlier test could show up here. A
    // failed opening is fatal and keeps the test body from running on a null window.
    void SetUp() override
    {
        nested_editor::services() = {};
        test::prompts().clear();
        ASSERT_TRUE(test::openShown(w, test::recordParameters("Document", "Окно", main.doc.get()), eventTables(),
                                    QSize(900, 1000)));
    }
    // The change mark is taken off before the window is destroyed, and the services are emptied
    // only after it is gone.
    void TearDown() override
    {
        w->record().setNoSaveM(false);
        w.reset();
        nested_editor::services() = {};
    }
    // Turns a field's name into the element code that the document and the handlers work with. The
    // codes depend on the order of the tables, so tests look them up and don't write them as
    // numbers.
    int code(const char* id) const { return w->record().НомерЗакладки(QString::fromUtf8(id)); }
    document::Document& doc() const { return w->record().document(); }
    // Gives null when the element is not a QWidget, so tests that go on to use the result at
    // length assert it first.
    QWidget* widget(const char* id) const { return qobject_cast<QWidget*>(doc().widget(code(id), 0)); }
    // Both signs of a change must agree, the flag of the record and the star in the caption. A
    // handler that sets the flag without refreshing the caption fails here.
    bool marked() const { return w->record().NoSaveM() && w->windowTitle() == u"Окно *"; }
    // Clearing the flag does not by itself prove the caption follows, so the caption is rebuilt
    // after it. In the other order it would be built from the old flag and a stale star could
    // satisfy half of marked().
    void unmark()
    {
        w->record().setNoSaveM(false);
        nested_editor::ЗаголовокОкна(w->record());
    }
};

} // namespace

TEST_F(NestedEvents, EachFamilyHandlerGetsTheElementCode)
{
    // The control set and index give the code, set 1 the index itself.
    struct Case {
        // The expected codes fit (set - 1) * 30000 + index: "Ch2" with index 5 gives 30000 + 5,
        // and "FG3" with index 7 gives 60000 + 7.
        const char* array;
        int index, code;
    } cases[] = {{"Ch2", 5, 30005}, {"Ch1", 5, 5}, {"FG3", 7, 60007}, {"FG1", 7, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(document::elementCodeFromControl(QString::fromUtf8(c.array), c.index), c.code) << c.array;

    // The families' handlers are the window's: a click on a box marks the record.
    EXPECT_FALSE(w->record().NoSaveM());
    // The click is raised on the document and the test leaves the box's checked state alone, so
    // the mark has to come from the click handler.
    doc().raise(ControlFamily::Ch, FieldEvent::Click, code("Document/Check"));
    EXPECT_TRUE(marked());
}

TEST_F(NestedEvents, TheLoadingFlagSilencesTheChanges)
{
    const int box = code("Document/Check"), combo = code("Document/Combo"), text = code("Document/Text"),
              date = code("Document/Date");
    // Sets all four kinds of field at once. Round 0 checks the box, writes "c0" and "t0" and sets
    // 1 January 2020; the values used further down differ from these, so each later assignment is
    // a real change.
    auto change = [&](int round) {
        doc().Элемент(box, 0).setChecked(round % 2 == 0);
        doc().Элемент(combo, 0).setText(QStringLiteral("c%1").arg(round));
        doc().Элемент(text, 0).setText(QStringLiteral("t%1").arg(round));
        doc().Элемент(date, 0).setDateTime(QDateTime(QDate(2020, 1, 1 + round), QTime()));
    };
    // The flag is held around the whole batch and released before the checks. The record must
    // still be unmarked then, which shows that the changes were not merely put off until loading
    // ended.
    doc().setLoading(true);
    change(0);
    doc().setLoading(false);
    EXPECT_FALSE(w->record().NoSaveM());
    EXPECT_EQ(w->windowTitle(), "Окно");

    // Each kind on its own marks the record once the program is done.
    for (int field : {box, combo, text, date}) {
        // Without this, the mark left by the previous field would let the next one pass even if
        // its own handler did nothing.
        unmark();
        // The box is inverted from its present state, since writing a fixed value could equal the
        // current one and change nothing.
        if (field == box)
            doc().Элемент(box, 0).setChecked(!doc().Элемент(box, 0).checked());
        else if (field == date)
            doc().Элемент(date, 0).setDateTime(QDateTime(QDate(2021, 5, 5), QTime()));
        else
            doc().Элемент(field, 0).setText(QStringLiteral("new"));
        EXPECT_TRUE(marked()) << field;
    }
}

TEST_F(NestedEvents, LeavingAFieldTidiesOnlyWhatMayBeTidied)
{
    // The combo shows that spaces are tidied before the length is applied: "  abc   defghijkl  "
    // becomes "abc defghijkl", and its first 10 characters are "abc defghi". Cutting first would
    // leave only "abc de". The combo bound to a list, the file path and the password must come
    // back exactly as typed, outer and double spaces included.
    struct Case {
        const char* id;
        ControlFamily family;
        const char* typed;
        const char* left;
    } cases[] = {
        {"Document/Combo", ControlFamily::Cm, "  abc   defghijkl  ", "abc defghi"},
        {"Document/List", ControlFamily::Cm, "  Мужской  ", "  Мужской  "},
        {"Document/Text", ControlFamily::Text, "  a   b  ", "a b"},
        {"Document/File", ControlFamily::Text, " /tmp/a b.pdf ", " /tmp/a b.pdf "},
        {"Document/Password", ControlFamily::Text, "  se  cret ", "  se  cret "},
    };
    for (const Case& c : cases) {
        const document::ElementHandle field = doc().Элемент(code(c.id), 0);
        field.setText(QString::fromUtf8(c.typed));
        unmark();
        // The event is raised directly, so no focus has to move. The family must match the
        // control: Cm for the two combos, Text for the three text boxes.
        doc().raise(c.family, FieldEvent::LostFocus, code(c.id));
        EXPECT_EQ(field.text(), QString::fromUtf8(c.left)) << c.id;
    }
}

TEST_F(NestedEvents, EnterWalksAFourColumnTableAndAppendsARow)
{
    const int table = code("Document/Grid");
    document::FlexGrid* g = doc().Элемент(table, 0).grid();
    ASSERT_NE(g, nullptr);
    // The tables declare three columns, A, B and C; the fourth is column 0, which Enter steps over
    // when it goes on to the next row at column 1.
    ASSERT_EQ(g->cols(), 4);
    // Rows 0 to 2 exist after this, so `start` is 3 and the last row is 2.
    g->setRows(3);
    const int start = g->rows();
    // With `start` 3, Enter goes from (1,2) to (1,3), from (1,3) to (2,1), and from the last cell
    // (2,3) to (3,1) in a new row, which makes 4 rows. The appending step must stay last, because
    // the row count is compared with `start` and an earlier extra row would upset the steps after
    // it.
    struct Step {
        int row, col, toRow, toCol, addedRows;
    } steps[] = {{1, 2, 1, 3, 0}, {1, 3, 2, 1, 0}, {start - 1, 3, start, 1, 1}};
    for (const Step& s : steps) {
        unmark();
        document::SetGridSelection(*g, s.row, s.col, s.row, s.col);
        document::FieldEventArgs key;
        // 13 is the code of the Enter key.
        key.keyCode = 13;
        doc().raise(ControlFamily::FG, FieldEvent::KeyDown, table, key);
        EXPECT_EQ(g->row(), s.toRow) << s.row << "," << s.col;
        EXPECT_EQ(g->col(), s.toCol) << s.row << "," << s.col;
        EXPECT_EQ(g->rows(), start + s.addedRows);
        // Moving alone marks nothing; the row appended does.
        EXPECT_EQ(w->record().NoSaveM(), s.addedRows > 0);
    }
}

TEST_F(NestedEvents, DeleteAndInsertInATableAskOnce)
{
    const int table = code("Document/Grid");
    document::FlexGrid* g = doc().Элемент(table, 0).grid();
    ASSERT_NE(g, nullptr);
    g->setRows(4);
    // This cell lies inside both selections used below, the single cell and the block from (1,1)
    // to (2,2), so its text at the end tells whether a refused command changed the table after
    // all.
    g->setTextMatrix(1, 2, QStringLiteral("x"));
    // The row commands of the window's cell editing: a single cell is left alone when only
    // clearing, anything else asks; the question says which command asked.
    const auto asked = [] {
        // Reduces each question to the command that asked it, by its first word. A text with
        // another beginning is kept whole, so an unexpected message appears in full in the
        // failure.
        QStringList calls;
        for (const QString& text : test::prompts().texts())
            calls << (text.startsWith(u"Очистить")   ? QStringLiteral("clear")
                      : text.startsWith(u"Удалить")  ? QStringLiteral("delete")
                      : text.startsWith(u"Вставить") ? QStringLiteral("insert")
                                                     : text);
        return calls;
    };
    // Shift+Insert pastes, so text left on the clipboard by another test would change the table.
    QApplication::clipboard()->clear();
    QWidget* view = widget("Document/Grid");
    ASSERT_NE(view, nullptr);
    view->setFocus();
    ASSERT_TRUE(w->gridFocus());

    // `several` chooses between the cell (1,2) and the block from (1,1) to (2,2). The selection
    // matters as much as the key: Shift+Delete asks to delete on one cell but to clear on a block.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool several;
        QStringList calls;
        int questions;
        const char* what;
    } cases[] = {
        {Qt::Key_Delete, Qt::NoModifier, false, {}, 0, "Delete on one cell: left to the table"},
        {Qt::Key_Delete, Qt::NoModifier, true, {"clear"}, 1, "Delete on several cells: asked once"},
        {Qt::Key_Delete, Qt::ControlModifier, true, {"clear"}, 1, "Ctrl+Delete on several cells"},
        {Qt::Key_Delete, Qt::ShiftModifier, false, {"delete"}, 1, "Shift+Delete on one cell"},
        {Qt::Key_Delete, Qt::ShiftModifier, true, {"clear"}, 1, "Shift+Delete on several: cleared, not deleted"},
        {Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier, false, {}, 0, "Ctrl+Shift+Delete on one cell"},
        {Qt::Key_Insert, Qt::NoModifier, false, {"insert"}, 1, "Insert"},
        {Qt::Key_Insert, Qt::AltModifier, false, {"insert"}, 1, "Alt+Insert"},
        {Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier, false, {"insert"}, 1, "Ctrl+Shift+Insert"},
        {Qt::Key_Insert, Qt::ShiftModifier, false, {}, 0, "Shift+Insert pastes (an empty clipboard)"},
    };
    // Нет of the clearing question and Отмена of a row question leave the table as it was (Нет
    // there shifts the cells).
    for (const Case& c : cases) {
        // The questions of the previous case are dropped, so that the list compared below holds
        // this key's alone.
        test::prompts().clear();
        test::prompts().answer(c.calls == QStringList{"clear"} ? Answer::No : Answer::Cancel);
        if (c.several)
            document::SetGridSelection(*g, 1, 1, 2, 2);
        else
            document::SetGridSelection(*g, 1, 2, 1, 2);
        // The table itself has the focus, not a cell editor placed by the move.
        view->setFocus();
        // A real key press sent to the table's widget, so the window's own key handling decides
        // which command runs.
        QTest::keyClick(view, c.key, c.modifiers);
        EXPECT_EQ(asked(), c.calls) << c.what;
        EXPECT_EQ(test::prompts().texts().size(), c.questions) << c.what;
    }
    EXPECT_EQ(g->textMatrix(1, 2), "x");
}

TEST_F(NestedEvents, TheTextOfARecordOpensOrClearsItsRecord)
{
    const int rec = code("Document/Rec"), text = code("Document/Rec/XMLText");
    // The text must directly follow the button of its record in the element codes; the rest of the
    // test relies on this pair.
    ASSERT_EQ(text, rec + 1);
    // The button's element holds the record and the text beside it what is shown for it. Both are
    // filled so that the clearing below has something to remove from each.
    doc().Элемент(rec, 0).setText(QStringLiteral("<Document/>"));
    doc().Элемент(text, 0).setText(QStringLiteral("Паспорт"));
    // The record's button opens its record in the next window: counted by its field, not opened.
    QList<int> opened;
    // Takes the place of opening a nested window and notes which field asked for it. A real window
    // would be modal and hold the test up.
    w->cellEditing().services().nestedEditor = [&](const nested_editor::NestedEditorParameters& p) {
        opened << p.qMain;
        return nested_editor::NestedEditorOutcome{};
    };
    auto* box = qobject_cast<QLineEdit*>(widget("Document/Rec/XMLText"));
    ASSERT_NE(box, nullptr);
    // The keys tried here belong to a read-only text; the end of the test shows that an editable
    // one does not react to them.
    ASSERT_TRUE(box->isReadOnly());
    box->setFocus();

    // A letter opens the record alone, with Shift and with Ctrl+Shift. Ctrl+C, a lock key, a
    // function key and an arrow must not, or the text could not be copied or moved through.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, true},
        {Qt::Key_A, Qt::ShiftModifier, true},
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, true},
        {Qt::Key_C, Qt::ControlModifier, false},
        {Qt::Key_CapsLock, Qt::NoModifier, false},
        {Qt::Key_F5, Qt::NoModifier, false},
        {Qt::Key_Left, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        // Emptied without storage, as the empty list it is compared with: Qt 6.4 compares an
        // emptied list with one that never had storage by a memcmp of a null pointer.
        opened = QList<int>();
        test::prompts().answer(Answer::Ok);
        QTest::keyClick(box, c.key, c.modifiers);
        // The button of the record is the one opened, as its click would.
        EXPECT_EQ(opened, c.opens ? QList<int>{rec} : QList<int>{}) << int(c.key) << " " << int(c.modifiers);
    }

    // Delete asks; Нет keeps both, Да empties the text and the record.
    test::prompts().clear();
    // Delete is answered with a refusal and Backspace with consent, so the two presses also show
    // that both keys lead to the same question.
    test::prompts().answer(Answer::No);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), "Паспорт");
    test::prompts().answer(Answer::Yes);
    QTest::keyClick(box, Qt::Key_Backspace);
    // Exactly two entries: one question for each key press, and none left by the opening keys,
    // since the prompts were cleared before.
    EXPECT_EQ(test::prompts().texts(),
              (QStringList{"Очистить сведения для печатного и электронного документа в данном поле?",
                           "Очистить сведения для печатного и электронного документа в данном поле?"}));
    EXPECT_EQ(doc().Элемент(text, 0).text(), "");
    // The record goes together with its text; otherwise the field would look empty and still be
    // saved with data.
    EXPECT_EQ(doc().Элемент(rec, 0).text(), "");
    EXPECT_TRUE(marked());

    // An editable text has no such keys.
    opened.clear();
    // Dropped so that the two clearing questions above don't count against the editable field.
    test::prompts().clear();
    widget("Document/Text")->setFocus();
    QTest::keyClick(widget("Document/Text"), Qt::Key_A);
    QTest::keyClick(widget("Document/Text"), Qt::Key_Delete);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(test::prompts().texts().isEmpty());
}

TEST_F(NestedEvents, CopyRefusesAPasswordAndUndoWorksInACombo)
{
    // A copy reaches the clipboard: counted by its changes.
    int copies = 0;
    // Set before the signal is connected, so that this change is not among the counted ones.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, w.get(), [&] { ++copies; });
    auto* password = qobject_cast<QLineEdit*>(widget("Document/Password"));
    ASSERT_NE(password, nullptr);
    password->setFocus();
    QTest::keyClicks(password, QStringLiteral("secret"));
    // Ctrl+C and Ctrl+Insert are both copy shortcuts, and the toolbar button below is the third
    // way to the same command; the password must be refused on each.
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_C, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ControlModifier}}) {
        QTest::keyClick(password, key, modifiers);
        EXPECT_EQ(QApplication::clipboard()->text(), "before");
    }
    w->Toolbar1_ButtonClick(QStringLiteral("Copy"));
    // Stricter than comparing the text, as it would also catch a copy that happened to put the
    // same text back.
    EXPECT_EQ(copies, 0);
    EXPECT_EQ(w->statusText(), "Копирование в буфер обмена не выполнено.");
    // Another field reaches the copy command.
    widget("Document/Text")->setFocus();
    // Shows that the refusal depends on the field: the same shortcut in an ordinary text changes
    // the clipboard once.
    QTest::keyClick(widget("Document/Text"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies, 1);

    auto* combo = qobject_cast<QComboBox*>(widget("Document/Combo"));
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    QTest::keyClicks(combo, QStringLiteral("abc"));
    ASSERT_EQ(combo->currentText(), "abc");
    // The combo still has the focus, and one Undo takes back all three typed letters.
    w->Toolbar1_ButtonClick(QStringLiteral("Undo"));
    EXPECT_EQ(combo->currentText(), "");
}

TEST_F(NestedEvents, RequestNumbersAreReadOnFocusAndTheTextStays)
{
    const int field = code("Requests_GZK_Realty/ReqRegFolder");
    const document::ElementHandle combo = doc().Элемент(field, 0);
    // A leftover entry and a text that is in no list: the first must vanish on focus, the second
    // must survive it.
    combo.setItems({QStringLiteral("old")});
    combo.setText(QStringLiteral("17"));
    // Without a register nothing is added.
    const QString registerFile = exchange::RegisterFilePath();
    // The file is removed and the register forgotten, so that neither the disk nor an earlier
    // reading can supply numbers.
    QFile::remove(registerFile);
    exchange::ForgetRegister();
    // Names the open project in a fresh folder. This has to come before the plan below, which
    // takes its path from CurrentProjectFilePath().
    project::projectFileState().TextFile = test::freshFolder() + QStringLiteral("/Дом");
    doc().raise(ControlFamily::Cm, FieldEvent::GotFocus, field);
    // The list is emptied even when there is no register to fill it from, so old numbers don't
    // linger.
    EXPECT_TRUE(combo.items().isEmpty());
    EXPECT_EQ(combo.text(), "17");
    // The register's packages of the open project with the status "0042", in its order.
    test::RegisterPlan mine, other;
    mine.attributes = {{"path", exchange::CurrentProjectFilePath()}};
    // Of the three packages "Other-9" has another status and is left out, which gives "Other-1"
    // and "Other-2" in the order written here.
    mine.sent = {{{{"num", "Other-1"}, {"statuscode", "0042"}}, {}},
                 {{{"num", "Other-9"}, {"statuscode", "0001"}}, {}},
                 {{{"num", "Other-2"}, {"statuscode", "0042"}}, {}}};
    // Carries the wanted status but belongs to another project, so only the path can keep its
    // number out. It is written first in the file, ahead of the open project's entry.
    other.attributes = {{"path", QStringLiteral("/нет/Другой.kvx")}};
    other.sent = {{{{"num", "Чужой"}, {"statuscode", "0042"}}, {}}};
    ASSERT_TRUE(test::writeRegisterFile(registerFile, test::registerXml({other, mine})));
    // The register was already looked for while the file was absent, so it is forgotten again to
    // have the new file read.
    exchange::ForgetRegister();
    // Setting the text to "17" was a change of its own. With the mark off, the check below shows
    // that refilling the list on focus does not count as an edit.
    unmark();
    doc().raise(ControlFamily::Cm, FieldEvent::GotFocus, field);
    EXPECT_EQ(combo.items(), (QStringList{"Other-1", "Other-2"}));
    EXPECT_EQ(combo.text(), "17");
    EXPECT_FALSE(w->record().NoSaveM());
    // The file, the register kept in memory and the project path outlive the window, so they are
    // cleared here and not left for later tests.
    QFile::remove(registerFile);
    exchange::ForgetRegister();
    project::projectFileState().TextFile.clear();
}

TEST_F(NestedEvents, AListCellTakesAtMostItsLength)
{
    const int table = code("Document/Grid");
    document::FlexGrid* g = doc().Элемент(table, 0).grid();
    ASSERT_NE(g, nullptr);
    // Cell (1,1) is in column A, the one column given a list and a length of 12.
    document::SetGridSelection(*g, 1, 1, 1, 1);
    // The click makes this table the current one and brings up the cell's editor, so it must come
    // before the editor is asked for.
    w->FG_Click(table);
    EXPECT_EQ(w->record().FGIndexM, table);
    // Gives the code of the table's first column. A is declared first, so this is its code and
    // leads to its combo.
    const int column = w->record().НомерНачальныйТаблицы(QStringLiteral("Document/Grid"));
    QComboBox* editor = w->CmT(column);
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    unmark();
    // Thirteen characters are typed and the limit is 12, so the final "3" must be dropped from
    // both the cell and the editor.
    QTest::keyClicks(editor, QStringLiteral("1234567890123"));
    EXPECT_EQ(g->textMatrix(1, 1), "123456789012");
    EXPECT_EQ(editor->currentText(), "123456789012");
    // The cursor stays at the end, after the twelfth character, so cutting the text does not throw
    // it back to the start while typing.
    EXPECT_EQ(editor->lineEdit()->cursorPosition(), 12);
    EXPECT_TRUE(marked());
}

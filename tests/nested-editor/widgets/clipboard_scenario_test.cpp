// The clipboard, the symbols and the details copy of nested records in the started program, as
// a new user tries them: rows of the customers record copied and pasted below, a symbol into a
// cell; in the statement, lines pasted into a one-line field and a declarant copied from
// another row of its table.
#include "app/program_fixture.h"
#include "editor/fields/field_actions.h"
#include "frame/dialog_state.h"
#include "frame/names.h"
#include "frame/text_normalisation.h"
#include "modal_script.h"
#include "nested_table.h"
#include "platform/settings_store.h"
#include "support/screenshot.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>

using namespace kvx;
using nested_editor::frmMDMulti;
using platform::Answer;

namespace {

// Finds the widget of a field of the nested record by its id: НомерЗакладки gives the field's
// number, elementCode turns it into the code the document knows it by, and part 0 is the box
// itself. The result is null where that part is no widget, so callers assert on it before use.
QWidget* field(frmMDMulti& w, const char* id)
{
    return qobject_cast<QWidget*>(
        w.record().document().widget(document::elementCode(1, w.record().НомерЗакладки(QString::fromUtf8(id))), 0));
}

// Sends the key to whatever widget holds the focus at that moment, so a test also proves that the
// step before left the focus in the right place. A focus widget must exist when this is called.
void keyToFocus(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(QApplication::focusWidget(), k, modifiers);
}

// "Корень" chosen in the symbol window.
void chooseRoot(QWidget& dialog)
{
    // Runs while the symbol window is open. Row 0 is picked by position and its caption checked,
    // because the tag expected afterwards, <sqrt>, depends on this very entry. A failed ASSERT
    // returns from this function alone, not from the test.
    EXPECT_EQ(dialog.windowTitle(), "Вставка символа");
    auto* list = dialog.findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    list->setCurrentRow(0);
    EXPECT_EQ(list->currentItem()->text(), "Корень");
    test::clickDialogButton(dialog, "OK");
}

} // namespace

// Adds access to the button that opens a field's nested record. In the main document the button is
// part 3 of the field, where the box itself is part 0; the result is null if the field has no such
// part.
struct NestedClipboardProgram : test::ProgramTest {
    QAbstractButton* fillButton(const char* id) const
    {
        return qobject_cast<QAbstractButton*>(doc().widget(code(id), 3));
    }
};

// Walks one table through copy, a row appended with Enter, paste and a symbol, each step starting
// from the rows the one before left. The row counts below include the heading row, so two persons
// make 3 rows.
TEST_F(NestedClipboardProgram, CustomerRowsCopiedAndPastedBelowAndARootIntoACell)
{
    start();
    showSection("Титульный");
    QAbstractButton* fill = fillButton("ТЛЗаказчикXML");
    ASSERT_NE(fill, nullptr);
    test::inOpenedRecord(fill, [&](frmMDMulti& w) {
        // The keys go through QApplication::focusWidget(), which is null unless a window of the
        // program is active.
        QApplication::setActiveWindow(&w);
        w.resize(900, 600);
        const test::NestedTable person = test::nestedTable(w, "Clients/Person");
        ASSERT_NE(person.view(), nullptr);
        ASSERT_TRUE(person.view()->isVisible());
        person.grid().setRows(3);
        const QStringList names = {"Иванов", "Иван", "Иванович", "Петров", "Пётр", "Петрович"};
        // Six names over three columns: i / 3 gives the row and i % 3 the column, so i = 4,
        // "Пётр", lands in row 2, column 2.
        for (int i = 0; i < names.size(); ++i)
            person.grid().setTextMatrix(1 + i / 3, 1 + i % 3, names[i]);
        // Cleared after the filling, so that the mark checked further down comes from the commands
        // and not from this preparation.
        w.record().setNoSaveM(false);

        // The two rows' names dragged over and copied.
        person.drag(1, 1, 2, 3);
        EXPECT_EQ(person.grid().selection(), (document::FlexGrid::Block{1, 1, 2, 3}));
        // The answer is queued before the key, since the question about copying the whole block
        // comes up while the key is being handled.
        test::prompts().answer(Answer::Yes);
        keyToFocus(Qt::Key_C, Qt::ControlModifier);
        // Cells are parted by tabs and rows by CR LF, with no line end after the last row; the
        // paste below relies on this shape to find two rows of three.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "Иванов\tИван\tИванович\r\nПетров\tПётр\tПетрович");
        EXPECT_EQ(w.statusText(), "Копирование в буфер обмена выполнено.");

        // A row added after the last with Enter, and the two pasted from its first cell.
        person.click(2, 4);
        keyToFocus(Qt::Key_Return);
        // Enter in the fourth cell of the last row appended a row, 3 to 4, and its cell editor has
        // the focus, so the next Ctrl+V starts there.
        ASSERT_EQ(person.grid().rows(), 4);
        ASSERT_EQ(QApplication::focusWidget(), w.txtEdit());
        test::prompts().answer(Answer::Yes);
        keyToFocus(Qt::Key_V, Qt::ControlModifier);
        // One cell is selected and the clipboard holds two rows by three columns, hence the
        // question about enlarging. Yes fills row 3 and appends row 4, which makes 5 rows with the
        // heading.
        EXPECT_TRUE(test::prompts().texts().last().startsWith("Выделенная Вами область меньше вставляемой."));
        ASSERT_EQ(person.grid().rows(), 5);
        for (int i = 0; i < names.size(); ++i)
            EXPECT_EQ(person.grid().textMatrix(3 + i / 3, 1 + i % 3), names[i]) << i;
        // Column 0 carries the row number, which an appended row must get as well.
        EXPECT_EQ(person.grid().textMatrix(4, 0), "4");
        EXPECT_EQ(w.statusText(), "Вставка успешно выполнена.");
        EXPECT_TRUE(w.record().NoSaveM());
        EXPECT_TRUE(w.windowTitle().endsWith(" *"));

        // One more row, and the root sign into its first cell once the table has scrolled to it.
        person.click(4, 4);
        keyToFocus(Qt::Key_Return);
        ASSERT_EQ(person.grid().rows(), 6);
        QTest::qWait(50);
        person.click(5, 1);
        ASSERT_EQ(QApplication::focusWidget(), w.txtEdit());
        w.setProperty("kvxHandled", true);
        // The click does not return until the symbol window closes, so the step that answers it is
        // handed over beforehand.
        test::runWithDialogs([&] { w.button(QStringLiteral("keySim"))->click(); }, {chooseRoot});
        EXPECT_EQ(person.grid().textMatrix(5, 1), "<sqrt>");
        EXPECT_EQ(w.txtEdit()->text(), "<sqrt>");
        EXPECT_EQ(w.statusText(), "Вставка успешно выполнена.");
        test::screenshot(w, "nested_customers_pasted_rows");
    });
    // No answer is left over: the questions of the copy and of the paste were both asked.
    EXPECT_EQ(test::prompts().pending(), 0u);
}

TEST_F(NestedClipboardProgram, StatementLinesJoinedAndADeclarantCopiedFromAnotherRow)
{
    // Stored before start(), so that the program finds the setting in place.
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"),
                                  QStringLiteral("МПЗаявлениеВерсия"), QStringLiteral("1"));
    // Runs on any way out, a failed ASSERT included. The setting is removed, and the chooser is
    // emptied because the one put in below writes into a local of this test.
    const auto restore = qScopeGuard([] {
        platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("Settings"),
                                        QStringLiteral("МПЗаявлениеВерсия"));
        editor::fields::fieldActions().services().chooseDocumentSource = {};
    });
    start();
    showSection("Титульный");
    // The chooser answered as the user would: the entry of the filled row.
    std::vector<editor::fields::DocumentSource> offered;
    editor::fields::FieldActions& main = editor::fields::fieldActions();
    // A copy of the program's own chooser, kept because the service is replaced next and put back
    // for the last part of the test.
    const auto chooser = main.services().chooseDocumentSource;
    ASSERT_TRUE(chooser) << "the program joins its source chooser";
    // Keeps what was offered and reports an accepted dialog: 0 in DialogMode(), DialogAccepted()
    // set and true returned, so the copy goes on with the one entry there is.
    main.services().chooseDocumentSource = [&offered](const std::vector<editor::fields::DocumentSource>& sources) {
        offered = sources;
        frame::DialogMode() = 0;
        frame::DialogAccepted() = true;
        return true;
    };
    QAbstractButton* fill = fillButton("XMLЗаявлениеXML");
    ASSERT_NE(fill, nullptr);
    test::inOpenedRecord(fill, [&](frmMDMulti& w) {
        QApplication::setActiveWindow(&w);
        w.resize(900, 1100);
        ASSERT_EQ(w.record().pickedKind(), "StatementGKN");

        // Two lines into the one-line field, joined by a blank.
        auto* recipient = qobject_cast<QLineEdit*>(field(w, "StatementGKN/Consent/QualityByPhone/XMLTextNode"));
        ASSERT_NE(recipient, nullptr);
        ASSERT_TRUE(recipient->isEnabled());
        // Scrolled down to it, as the user does.
        for (int v = 0; v <= w.VS1()->maximum() && !recipient->isVisible(); ++v)
            w.VS1()->setValue(v);
        // The loop above stops when the field comes into view or the scroll bar reaches its end;
        // this check tells the two apart.
        ASSERT_TRUE(recipient->isVisible());
        recipient->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("Филиал\r\nпо Москве"));
        keyToFocus(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(recipient->text(), "Филиал по Москве");
        EXPECT_EQ(w.statusText(), "Вставка успешно выполнена.");

        // The declarants: the first row filled, the second empty and entered.
        w.VS1()->setValue(0);
        const test::NestedTable declarants = test::nestedTable(w, "StatementGKN/Declarants");
        ASSERT_NE(declarants.view(), nullptr);
        ASSERT_TRUE(declarants.view()->isVisible());
        // The heading and two data rows. Column 1 holds the shown name and column 2 the record's
        // XML; row 2 stays empty as the target of the copy.
        declarants.grid().setRows(3);
        declarants.grid().setTextMatrix(1, 1, QStringLiteral("Петров"));
        declarants.grid().setTextMatrix(
            1, 2,
            QStringLiteral("<Declarant declarantKind=\"357001000000\"><GKN1:Person>"
                           "<tns:FamilyName>Петров</tns:FamilyName></GKN1:Person></Declarant>"));
        declarants.click(2, 1);
        ASSERT_EQ(QApplication::focusWidget(), w.txtEdit());
        QToolButton* copyFrom = w.button(QStringLiteral("keyCopyXML"));
        ASSERT_TRUE(copyFrom && w.buttonShown(QStringLiteral("keyCopyXML")));

        // The checks inside the callback would be skipped unnoticed if the deeper window did not
        // open, so the flag is checked after the click.
        bool copyOpened = false;
        // Registered before the click, which returns once the deeper window has been closed again.
        test::whenShown(
            [&](frmMDMulti& deeper) {
                copyOpened = true;
                EXPECT_EQ(deeper.record().pickedKind(), "Declarant03");
                EXPECT_TRUE(deeper.record().parameters().itsCopy);
                const int surname = document::elementCode(
                    1, deeper.record().НомерЗакладки(QStringLiteral("Declarant/GKN1:Person/tns:FamilyName")));
                EXPECT_EQ(deeper.Элемент(surname).text(), "Петров");
                // The unsaved mark is cleared before Escape, so that the window closes without
                // keeping the copied details.
                deeper.record().setNoSaveM(false);
                test::pressEscape(deeper);
            },
            &w);
        copyFrom->click();
        EXPECT_TRUE(copyOpened);
        // Row 1 alone is offered: row 2 is the empty target.
        ASSERT_EQ(offered.size(), 1u);
        EXPECT_EQ(offered[0].DisplayText, "Петров");
        EXPECT_EQ(offered[0].GridRow, 1);
        // A source inside a nested window carries its field number negated and -1 for the tab; the
        // row of the table goes separately in GridRow.
        EXPECT_EQ(offered[0].FieldRow, -w.record().НомерЗакладки(QStringLiteral("StatementGKN/Declarants")));
        EXPECT_EQ(offered[0].TabIndex, -1);
        EXPECT_EQ(offered[0].FieldCaption, "! Заявители");
        EXPECT_EQ(offered[0].WindowCaption, frame::CleanStars(w.windowTitle()));
        // Closed unsaved: the empty row stays empty.
        EXPECT_EQ(declarants.grid().textMatrix(2, 1), "");
        EXPECT_EQ(declarants.grid().textMatrix(2, 2), "");

        // The program's own chooser lists the row under the window's caption; cancelled, it
        // opens nothing.
        main.services().chooseDocumentSource = chooser;
        // Row 2 is entered anew, since the copy works on the current cell.
        declarants.click(2, 1);
        w.setProperty("kvxHandled", true);
        test::runWithDialogs([&] { copyFrom->click(); }, {[&w](QWidget& dialog) {
                                 auto* list = dialog.findChild<QComboBox*>(QStringLiteral("doc"));
                                 ASSERT_NE(list, nullptr);
                                 // The last entry is looked at, and the window's caption below is
                                 // searched for at any position, so other sources in the lists do
                                 // not disturb the test.
                                 EXPECT_EQ(list->count() > 0 ? list->itemText(list->count() - 1) : QString(), "Петров");
                                 auto* tabs = dialog.findChild<QComboBox*>(QStringLiteral("razdel"));
                                 ASSERT_NE(tabs, nullptr);
                                 EXPECT_GE(tabs->findText(frame::CleanStars(w.windowTitle())), 0);
                                 test::screenshot(dialog, "nested_details_copy_chooser");
                                 test::clickDialogButton(dialog, "Отмена");
                             }});
        EXPECT_EQ(declarants.grid().textMatrix(2, 2), "");
    });
}

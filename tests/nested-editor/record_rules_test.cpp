// The rules of the nested editor's events that need no window, on the built-in records: the
// window's key table, the edit command's field-button pairs, the request's personal-receipt
// rule, the boxes and combos that run the availability update, the texts kept when left, the
// keys that open a record from its text, and the commands that are not there yet.
#include "frame/commands.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/record_rules.h"
#include "nested-editor/toolbar_buttons.h"
#include "record_fixture.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::nested_editor;

namespace {

// Exercises the editor's rules for keys, buttons, control states and text cleaning on records
// built from the built-in tables. Most tests walk a table of cases. Where a rule depends on a
// record, emptyBuiltIn builds it, the test finds its rows by id, sets a value and reads back what
// the rule answers or changes. StateView takes the window's place and notes the controls that a
// rule asks to refresh. The record gets a raw pointer to the main document, so the MainDocument
// has to be created first and outlive it.
std::unique_ptr<NestedRecord> emptyBuiltIn(const char* kind, test::MainDocument& main)
{
    NestedEditorParameters p;
    p.sRVers = QString::fromUtf8(kind);
    p.formname = QStringLiteral("Окно");
    p.parentDocument = main.doc.get();
    auto r = std::make_unique<NestedRecord>(p, builtInRecordTables());
    EXPECT_FALSE(r->DefineRecordKinds());
    r->buildEmptyRecord();
    return r;
}

// Keeps each (code, part) pair in call order, so a test can count the refreshes a rule asked for.
// The list grows until the test clears it.
struct StateView : NestedRecordView {
    QList<std::pair<int, int>> applied;
    void applyControlState(int code, int part) override { applied.append({code, part}); }
};

} // namespace

// The shift argument is a bit mask: 1 is Shift, 2 is Ctrl, 4 is Alt. A command needs the exact
// sum, so key 83 with 2 saves, while 83 with 3 (Ctrl+Shift) gives None, and 67 with 6 (Ctrl+Alt)
// does not copy.
TEST(NestedKeys, TheKeyTableComparesShiftAsAWhole)
{
    using K = KeyCommand;
    // The same key can change its meaning with the two flags: 46 deletes rows when a grid has the
    // focus and removes the certificate elsewhere, and 120 calculates unless the settings are
    // open.
    struct Case {
        int key, shift;
        bool grid, settings;
        K command;
        bool usedUp;
        const char* what;
    } cases[] = {
        {27, 0, false, false, K::Unload, false, "Esc closes, the key unchanged"},
        {27, 1, false, false, K::None, false, "Shift+Esc"},
        {120, 0, false, false, K::Calculate, true, "F9 in a record"},
        {120, 0, false, true, K::None, false, "F9 in the settings passes on"},
        {112, 0, false, true, K::Help, true, "F1"},
        {45, 0, true, false, K::InsertRows, true, "Insert in a table"},
        {45, 0, false, false, K::None, false, "Insert in a text passes on"},
        {46, 0, true, false, K::DeleteRows, true, "Delete in a table"},
        {46, 0, false, false, K::RemoveCertificate, false, "Delete elsewhere"},
        {8, 0, true, false, K::RemoveCertificate, false, "Backspace"},
        {45, 2, false, false, K::Copy, true, "Ctrl+Insert"},
        {67, 2, true, false, K::Copy, true, "Ctrl+C"},
        {86, 2, false, false, K::PasteByBox, true, "Ctrl+V"},
        {83, 2, false, false, K::Save, true, "Ctrl+S"},
        {83, 3, false, false, K::None, false, "Ctrl+Shift+S does nothing"},
        {45, 1, true, false, K::PasteItself, true, "Shift+Insert pastes, also in a table"},
        {123, 1, false, false, K::Save, true, "Shift+F12"},
        {123, 0, false, false, K::None, false, "F12"},
        {67, 6, false, false, K::None, false, "Ctrl+Alt+C"},
        {65, 0, false, false, K::None, false, "a letter"},
    };
    for (const Case& c : cases) {
        const K got = formKeyCommand(c.key, c.shift, c.grid, c.settings);
        EXPECT_EQ(got, c.command) << c.what;
        // For DeleteRows the usedUp column is not compared, so the false in its row says nothing
        // about that key.
        if (got != K::DeleteRows)
            EXPECT_EQ(keyUsedUp(got), c.usedUp) << c.what;
    }
}

// That a key types a character is not enough: 67 with 2 types but must not open the record, or
// Ctrl+C could not copy the display text. Again the mask counts as a whole, as 65 with 3 does open
// it.
TEST(NestedKeys, OnlyTypingKeysOpenTheRecordOfItsText)
{
    struct Case {
        int key, shift;
        bool types, opens;
        const char* what;
    } cases[] = {
        {65, 0, true, true, "a letter"},
        {65, 1, true, true, "Shift+letter"},
        {65, 3, true, true, "Ctrl+Shift+letter"},
        {67, 2, true, false, "Ctrl+C"},
        {27, 0, false, false, "Esc"},
        {20, 0, false, false, "Caps Lock"},
        {112, 0, false, false, "F1"},
        {123, 0, false, false, "F12"},
        {37, 0, false, false, "an arrow"},
        {17, 2, false, false, "Ctrl alone"},
        {32, 0, true, true, "a blank"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyOpensRecord(c.key, c.shift, c.types), c.opens) << c.what;
}

TEST(NestedKeys, TheEditCommandFindsTheButtonOfAFieldOrOfItsText)
{
    test::MainDocument main;
    auto r = emptyBuiltIn("StatementGKN", main);
    // A record field ("Исправить") followed by its read-only text.
    int button = -1;
    // Stops at the first button whose following row is marked "1" in redM, which is the pair the
    // edit command recognises. The bound row + 1 < size keeps the look-ahead inside the table.
    for (int row = 0; row + 1 < int(r->sEM().size()) && button < 0; ++row)
        if (r->sEM()[row] == u"Исправить" && r->redM()[row + 1].trimmed() == u"1")
            button = row;
    // Needed before the calls below: -1 is itself a valid argument, meaning a cell editor, so a
    // failed search would otherwise test a different case.
    ASSERT_GE(button, 0);
    const EditTarget onButton = editCommandTarget(*r, button);
    EXPECT_EQ(onButton.kind, EditTarget::FieldButton);
    EXPECT_EQ(onButton.code, button);
    // Asked from the text row, the answer still carries the button's row as its code. Just the
    // kind tells which of the two rows had the focus.
    const EditTarget onText = editCommandTarget(*r, button + 1);
    EXPECT_EQ(onText.kind, EditTarget::TextOfButton);
    EXPECT_EQ(onText.code, button);
    // A plain field, a cell editor (-1) and the first row: the record of the edited cell.
    const int plain = r->НомерЗакладки(QStringLiteral("StatementGKN/Type"));
    ASSERT_GE(plain, 0);
    EXPECT_EQ(editCommandTarget(*r, plain).kind, EditTarget::Record);
    EXPECT_EQ(editCommandTarget(*r, -1).kind, EditTarget::Record);
    // What row 0 holds depends on the built-in tables, so the expected kind is worked out from
    // them. It cannot be TextOfButton, because no row stands before it.
    EXPECT_EQ(editCommandTarget(*r, 0).kind, r->sEM()[0] == u"Исправить" && r->redM()[1].trimmed() == u"1"
                                                 ? EditTarget::FieldButton
                                                 : EditTarget::Record);
}

TEST(NestedRules, PersonalReceiptSwitchesTheOfficeAndDeliveryGroups)
{
    test::MainDocument main;
    auto r = emptyBuiltIn("Requests_GZK_Realty", main);
    StateView view;
    r->setView(&view);
    const int box = r->НомерЗакладки(KindPersonalId);
    ASSERT_GE(box, 0);
    const int office = r->НомерЗакладки(QStringLiteral("Requests_GZK_Realty/Organization_RR/INN_RR"));
    const int paper = r->НомерЗакладки(QStringLiteral("Requests_GZK_Realty/Paper"));
    const int delivery = r->НомерЗакладки(QStringLiteral("Requests_GZK_Realty/Recipient"));
    ASSERT_GE(office, 0);
    ASSERT_GE(paper, 0);
    ASSERT_GE(delivery, 0);
    // Gives the delivery field a value, so that each pass below can show that the rule changes
    // control states and leaves the text alone.
    r->document().Элемент(delivery, 0).setText(QStringLiteral("Иванов"));

    // Going off, on and off again checks both directions of the switch, including that unticking
    // undoes what ticking did.
    for (const bool ticked : {false, true, false}) {
        r->document().Элемент(box, 0).setChecked(ticked);
        // Without this the pairs of earlier passes would add up, giving 54 on the second pass
        // instead of 27.
        view.applied.clear();
        applyKindPersonalRule(*r);
        // Part 0 is locked or unlocked, while parts 1 and 2 are enabled or disabled. With the box
        // ticked the office rows are open and the delivery row is shut; unticked, it is the other
        // way round.
        for (int row : {office, paper}) {
            EXPECT_EQ(r->controlState(row, 0).locked, !ticked) << ticked;
            EXPECT_EQ(r->controlState(row, 1).enabled, ticked) << ticked;
            EXPECT_EQ(r->controlState(row, 2).enabled, ticked) << ticked;
        }
        EXPECT_EQ(r->controlState(delivery, 0).locked, ticked) << ticked;
        EXPECT_EQ(r->controlState(delivery, 1).enabled, !ticked) << ticked;
        EXPECT_EQ(r->controlState(delivery, 2).enabled, !ticked) << ticked;
        // Six office fields and three delivery fields, three parts each, shown by the view.
        EXPECT_EQ(view.applied.size(), 27);
        EXPECT_EQ(r->document().Элемент(delivery, 0).text(), "Иванов");
    }
    // The view is declared after the record and so is destroyed first. Detaching it keeps the
    // record from holding a pointer to a dead object.
    r->setView(nullptr);

    // Another kind has no such box: nothing changes.
    auto other = emptyBuiltIn("StatementGKN", main);
    StateView otherView;
    other->setView(&otherView);
    applyKindPersonalRule(*other);
    EXPECT_TRUE(otherView.applied.isEmpty());
    other->setView(nullptr);
}

// Whether a box runs the update depends on its id and on the schema version: the same GroupSnils
// box runs it in version 6 but not in version 2. GroupSnils06 shows that the kind's name may
// differ from the root of its ids.
TEST(NestedRules, BoxesAndCombosThatRunTheAvailabilityUpdate)
{
    test::MainDocument main;
    struct Case {
        const char* kind;
        const char* id;
        int version;
        bool runs;
    } cases[] = {
        {"GroupSnils", "GroupSnils/XMLTextNode", 6, true},
        {"GroupSnils", "GroupSnils/XMLTextNode", 2, false},
        {"GroupSnils06", "GroupSnils/XMLTextNode", 6, true},
        {"AttorneyDocument", "AttorneyDocument/GKN1:Quantity/Qua1:Electronically", 2, true},
        {"AppliedDocument", "AppliedDocument/Quantity/Qua1:Electronically", 6, true},
        {"Requests_GZK_Realty", "Requests_GZK_Realty/KindPersonal", 6, false},
    };
    for (const Case& c : cases) {
        auto r = emptyBuiltIn(c.kind, main);
        // Set after the rows are built, so the version is read when the rule is asked. Each case
        // sets its own and does not rely on the one before.
        r->definitions().SchemaVersionCode = c.version;
        const int row = r->НомерЗакладки(QString::fromUtf8(c.id));
        ASSERT_GE(row, 0) << c.id;
        EXPECT_EQ(checkRunsAvailability(*r, row), c.runs) << c.kind << " " << c.version;
    }
    // The two kinds differ in the namespace prefix of Quantity, so the id cannot be formed by
    // putting the kind's name before a fixed tail.
    EXPECT_EQ(electronicFormId(QStringLiteral("AttorneyDocument")),
              "AttorneyDocument/GKN1:Quantity/Qua1:Electronically");
    EXPECT_EQ(electronicFormId(QStringLiteral("AppliedDocument")), "AppliedDocument/Quantity/Qua1:Electronically");
    EXPECT_TRUE(comboRunsAvailability(QStringLiteral("StatementGKN/Type")));
    EXPECT_TRUE(comboRunsAvailability(QStringLiteral("StatementGKN/Statement/StatementGKU/Delivery/Copy/XMLTextNode")));
    // Ids are compared with regard to letter case: "Type" runs the update, "type" does not.
    EXPECT_FALSE(comboRunsAvailability(QStringLiteral("StatementGKN/type")));
}

TEST(NestedRules, PathsPasswordsAndCertificatesAreKeptAsTheyAre)
{
    // One changed character makes a path or a password wrong, so fields of these kinds must keep
    // exactly what was entered.
    for (const char* kind : {"Обзор", "Пароль", "Выбор"})
        EXPECT_FALSE(cleanedOnLeave(QString::fromUtf8(kind))) << kind;
    for (const char* kind : {"Текст", "ТекстН", "Комбо"})
        EXPECT_TRUE(cleanedOnLeave(QString::fromUtf8(kind))) << kind;
}

// A key the window's table has no command for says so under its button's tool tip; a command
// added runs instead.
TEST(NestedRules, CommandsNotThereYetSayIt)
{
    frame::CommandTable table;
    // The prompts are shared between tests, so earlier texts have to go before the whole list is
    // compared.
    test::prompts().clear();
    // One answer is queued for each of the three missing commands below, as each of them shows one
    // message.
    for (int i = 0; i < 3; ++i)
        test::prompts().answer(platform::Answer::Ok);
    for (const char* key : {"RowDel", "Paste", "Calculate"})
        EXPECT_FALSE(table.runOrReport(QString::fromUtf8(key), toolTipOf(QString::fromUtf8(key))));
    EXPECT_EQ(test::prompts().texts(),
              (QStringList{"Команда \"Удалить строку\" пока недоступна в этой версии программы.",
                           "Команда \"Вставить (Ctrl+V)\" пока недоступна в этой версии программы.",
                           "Команда \"Рассчитать / заполнить (F9)\" пока недоступна в этой версии программы."}));
    int asked = 0;
    // Once a handler is registered, the same call runs it, returns true and shows no message. The
    // counter proves that it ran exactly once.
    table.add(QStringLiteral("RowDel"), [&] { ++asked; });
    test::prompts().clear();
    EXPECT_TRUE(table.runOrReport(QStringLiteral("RowDel"), toolTipOf(QStringLiteral("RowDel"))));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(test::prompts().texts().isEmpty());
}

// Copying from another copy of a section: one field, one table, all fields; and the details
// copy of records from elsewhere in the project.

#include "actions_fixture.h"

#include "document/grid_utilities.h"
#include "frame/dialog_state.h"
#include "frame/widgets/choice_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabBar>

using namespace kvx;
using platform::Answer;

namespace {

// Base for the copying tests: three copies of "Характеристики" and a choice dialog that is
// answered by code. A test sets `take`, runs the command and then reads `offered` and `title` to
// see what the dialog contained. These members keep their values from one command to the next
// until the dialog runs again.
struct Copying : test::ActionsFixture {
    // What the choice dialog offered, and the entry the user takes (-1: Cancel).
    QStringList offered;
    QString title;
    int take = 0;

    void SetUp() override
    {
        // The base set-up comes first, because the lines below already use `actions` and the
        // project it belongs to.
        ActionsFixture::SetUp();
        addCopies("Характеристики", 3);
        actions->services().runDialog = [this](QDialog& d) {
            // The cast is to a reference, so a dialog of another type throws std::bad_cast and
            // fails the test instead of being answered by mistake.
            auto& input = dynamic_cast<frame::frmInput&>(d);
            title = input.windowTitle() + u'|' + input.Frame6->title();
            offered.clear();
            for (int i = 0; i < input.Est->count(); ++i)
                offered << input.Est->itemText(i) + QStringLiteral("=") + input.Est->itemData(i).toString();
            // Leaving without bPrint_Click stands for Cancel. The title and entries are recorded
            // before this point, so a cancelled choice can still be inspected.
            if (take < 0)
                return;
            input.Est->setCurrentIndex(take);
            input.bPrint_Click();
        };
    }
    // The copy command on copy `target` with the focus in a field (or the tab strip).
    void copyInto(int target, const char* id = nullptr, int from = 1)
    {
        // The copy is selected before the focus is set, since the command works from the current
        // tab and the focused widget. With no id the tab strip has the focus, which means all
        // fields.
        select("Характеристики", target);
        focus = id ? field(id, target).widget() : pages->TS1();
        // The choice offers the other copies in tab order.
        take = from < target ? from - 1 : from - 2;
        // The target is missing from the list, so indexes shift after it: into copy 2 from copy 1
        // takes entry 0, into copy 3 from copy 2 entry 1, into copy 1 from copy 2 entry 0. The
        // argument false asks for copying between tabs, true for the details copy.
        actions->CopyFrom(false);
    }
    void fillTable(const char* id, int copy, const QStringList& rows)
    {
        // The grid is resized to exactly the given rows plus the heading row 0, so earlier rows
        // beyond them are dropped. Just column 1 is written.
        document::FlexGrid& g = grid(id, copy);
        g.setRows(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r)
            g.setTextMatrix(r + 1, 1, rows[r]);
    }
    QStringList column(const char* id, int copy) const
    {
        // Reads column 1 without the heading row; a table with no data rows gives an empty list.
        QStringList out;
        const document::FlexGrid& g = grid(id, copy);
        for (int r = 1; r < g.rows(); ++r)
            out << g.textMatrix(r, 1);
        return out;
    }
};

} // namespace

TEST_F(Copying, RefusalsBeforeAndInTheChoice)
{
    select("Титульный");
    focus = field("ТЛТекст").widget();
    // Answers are queued before the command runs, because the command asks its question and takes
    // the answer within the same call.
    test::prompts().answer(Answer::Ok);
    actions->CopyFrom(false);
    EXPECT_EQ(messages().last(), "Копирование не предусмотрено, так как раздел не является множественным.");

    select("Части");
    focus = field("ЧТекст").widget();
    test::prompts().answer(Answer::Ok);
    actions->CopyFrom(false);
    EXPECT_EQ(messages().last(), "Копирование не выполнено, так как не найдены другие вкладки раздела \"Части\".");
    // Both refusals come before the choice, so the dialog has not run yet and nothing was
    // recorded.
    EXPECT_TRUE(offered.isEmpty());

    set("ХТекст", QStringLiteral("из первой"));
    take = -1;
    select("Характеристики", 2);
    focus = pages->TS1();
    actions->CopyFrom(false);
    EXPECT_EQ(title, "Копировать все поля из раздела...|Выберите раздел из списка:");
    const QTabBar* tabs = pages->TS1();
    // Each entry carries its copy number as item data. Copy 2 is the target and is left out, so
    // the second entry holds 3: the number has to be read from the data and not worked out from
    // the index.
    EXPECT_EQ(offered, QStringList({tabs->tabText(tabOf("Характеристики", 1)) + "=1",
                                    tabs->tabText(tabOf("Характеристики", 3)) + "=3"}));
    EXPECT_EQ(statuses.last(), "Копирование отменено.");
    EXPECT_TRUE(text("ХТекст", 2).isEmpty());

    // Fields that are not copied refuse in single mode only.
    take = 0;
    // The type of the field is checked after the choice. The title below has changed from the
    // all-fields one, which proves that the dialog ran in this call before the refusal.
    focus = field("ХФлаг", 2).widget();
    test::prompts().answer(Answer::Ok);
    actions->CopyFrom(false);
    EXPECT_EQ(messages().last(), "К сожалению, копирование данного реквизита не предусмотрено.");
    EXPECT_EQ(title, "Копировать из раздела...|Выберите раздел из списка:");
}

TEST_F(Copying, AFilledFieldIsClearedAppendedToOrLeft)
{
    // One copy of "ХТекст" from copy 1 into copy 2. Answer::None means that no question is
    // expected and so no answer is queued.
    struct Case {
        const char* target;
        const char* source;
        Answer answer;
        const char* result;
    };
    // No appends with ", ", so "x" and "a, b" give "x, a, b"; a target that already ends in a
    // comma gets no second separator, hence "x,a, b". An empty source adds nothing, yet " x " is
    // trimmed to "x". Yes replaces the text, and a source of "-" counts as empty and leaves the
    // field blank. Cancel keeps the target.
    const Case cases[] = {
        {"", "a, b", Answer::None, "a, b"}, {"x", "a, b", Answer::No, "x, a, b"}, {"x,", "a, b", Answer::No, "x,a, b"},
        {" x ", "", Answer::No, "x"},       {"x", "a", Answer::Yes, "a"},         {"x", "a", Answer::Cancel, "x"},
        {"x", "-", Answer::Yes, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        set("ХТекст", QString::fromUtf8(c.source), 1);
        set("ХТекст", QString::fromUtf8(c.target), 2);
        if (c.answer != Answer::None)
            test::prompts().answer(c.answer);
        copyInto(2, "ХТекст");
        EXPECT_EQ(text("ХТекст", 2), QString::fromUtf8(c.result));
        // No answer may be left over: that would mean the expected question was not asked, and the
        // answer would slip into the next case.
        EXPECT_EQ(test::prompts().pending(), 0u);
    }
    // The last case did ask, so the last prompt shown is the question about a filled field. Its
    // default is the answer that keeps the existing text.
    EXPECT_EQ(test::prompts().shown().back().defaultButton, Answer::No);
    EXPECT_EQ(statuses.last(), "Копирование отменено.");

    // A record and its display text: no appending, and they go together.
    set("ЧАдресXML", QStringLiteral("<Адрес1/>"), 1);
    set("ХАдресЗд", QStringLiteral("адрес 1"), 1);
    set("ЧАдресXML", QStringLiteral("<Адрес3/>"), 3);
    set("ХАдресЗд", QStringLiteral("адрес 3"), 3);
    // For a text field No means append, but a record cannot be appended to, so here the same
    // answer stops the copying.
    test::prompts().answer(Answer::No);
    copyInto(3, "ХАдресЗд");
    EXPECT_EQ(messages().last(), "Поле уже заполнено. \"Да\" - очистить поле, \"Нет\" - не выполнять копирование.");
    EXPECT_EQ(text("ХАдресЗд", 3), "адрес 3");
    test::prompts().answer(Answer::Yes);
    copyInto(3, "ХАдресЗд");
    EXPECT_EQ(text("ХАдресЗд", 3), "адрес 1");
    // The focus was in the display field, yet its record was replaced as well. If one moved
    // without the other, the text shown would describe a different address than the stored one.
    EXPECT_EQ(text("ЧАдресXML", 3), "<Адрес1/>");
}

TEST_F(Copying, AllFieldsAskOnceAndNeverOverwriteSilently)
{
    set("ХТекст", QStringLiteral("текст 1"), 1);
    set("ХКомбо", QStringLiteral("выбор 1"), 1);
    set("ХДата", QStringLiteral("01.02.2020"), 1);
    set("ХТекст", QStringLiteral("текст 2"), 2);
    set("ХКомбо", QStringLiteral("выбор 2"), 2);
    set("ХДата", QStringLiteral("03.04.2021"), 2);
    // Copy 2 gets rows in "ХТаблица" but none in "ХВторая", so the first pass meets one filled
    // table and one empty one.
    fillTable("ХТаблица", 1, {"т1"});
    fillTable("ХВторая", 1, {"в1"});
    fillTable("ХТаблица", 2, {"т2"});

    // Append: the texts grow, the filled date stays; the filled table is asked about alone.
    test::prompts().answer(Answer::No).answer(Answer::No);
    // The first answer goes to the single question about all filled fields, the second to the
    // filled table. "ХВторая" is still empty in copy 2 and takes its row without a question.
    copyInto(2);
    EXPECT_EQ(text("ХТекст", 2), "текст 2, текст 1");
    EXPECT_EQ(text("ХКомбо", 2), "выбор 2, выбор 1");
    // Appending makes no sense for a date, so No leaves a filled one as it is.
    EXPECT_EQ(text("ХДата", 2), "03.04.2021");
    EXPECT_EQ(column("ХТаблица", 2), QStringList({"т2", "т1"}));
    EXPECT_EQ(column("ХВторая", 2), QStringList({"в1"}));
    const QStringList texts = messages();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith("Выберите действие для уже заполненных полей"));
    EXPECT_EQ(texts[1],
              "Таблица \"Поле ХТаблица\" уже заполнена. \"Да\" - очистить таблицу, \"Нет\" - добавить строки в "
              "конец таблицы, \"Отмена\" - не выполнять копирование.");

    // Clear: the date is replaced too. Cancel to a table skips it, later fields still copy.
    test::prompts().clear();
    // Three answers now: one for the fields and one for each table, because the pass before has
    // filled "ХВторая" too. Clearing the prompts first keeps the earlier messages and answers out
    // of this pass.
    test::prompts().answer(Answer::Yes).answer(Answer::Cancel).answer(Answer::Cancel);
    copyInto(2);
    EXPECT_EQ(text("ХТекст", 2), "текст 1");
    EXPECT_EQ(text("ХДата", 2), "01.02.2020");
    EXPECT_EQ(column("ХТаблица", 2), QStringList({"т2", "т1"}));

    // Cancel to the fields question leaves every field, empty ones too; empty tables still fill.
    set("ХТекст", QStringLiteral("текст 3"), 3);
    set("ЧАдресXML", QStringLiteral("<Адрес/>"), 1);
    set("ХАдресЗд", QStringLiteral("адрес"), 1);
    test::prompts().clear();
    // One answer is enough, since both tables of copy 3 are empty and are filled without asking.
    test::prompts().answer(Answer::Cancel);
    copyInto(3);
    EXPECT_EQ(text("ХТекст", 3), "текст 3");
    EXPECT_TRUE(text("ХКомбо", 3).isEmpty());
    // The record was empty in copy 3 and had a source, so just the Cancel explains why it stayed
    // empty.
    EXPECT_TRUE(text("ЧАдресXML", 3).isEmpty());
    EXPECT_EQ(column("ХТаблица", 3), QStringList({"т1"}));
    EXPECT_EQ(column("ХВторая", 3), QStringList({"в1"}));
    EXPECT_TRUE(doc->modified());
}

TEST_F(Copying, TablesTakeTheRowsAndTheirStyles)
{
    fillTable("ХТаблица", 1, {"р1", "р2", "р3"});
    // The colour word goes into the second column of the middle row, so its painting can be
    // checked apart from the first column.
    grid("ХТаблица", 1).setTextMatrix(2, 2, QStringLiteral("красный"));
    copyInto(2, "ХТаблица");
    EXPECT_EQ(column("ХТаблица", 2), QStringList({"р1", "р2", "р3"}));
    // Column 0 holds the row number, which the copied text of column 1 does not bring along, so
    // the rows have to be numbered again in the target.
    EXPECT_EQ(grid("ХТаблица", 2).textMatrix(3, 0), "3");
    // The background comes from the copied word: "красный" is 255. Copying text without repainting
    // would leave the cell in its old colour.
    EXPECT_EQ(grid("ХТаблица", 2).backColor(2, 2), 255u);

    fillTable("ХТаблица", 3, {"а", "б"});
    test::prompts().answer(Answer::No);
    copyInto(3, "ХТаблица");
    // Two rows of its own and three appended from copy 1 make five.
    EXPECT_EQ(column("ХТаблица", 3).size(), 5);

    // With a cell editor open the whole table is copied; an empty source refuses.
    test::prompts().answer(Answer::Yes);
    select("Характеристики", 3);
    grid("ХТаблица", 3).setRow(1);
    grid("ХТаблица", 3).setCol(1);
    // Opens the floating editor on the cell. The focus then belongs to that editor and not to the
    // grid, so the command has to find the table through the cell being edited.
    editing->FG_EnterCell(code("ХТаблица", 3));
    ASSERT_TRUE(editor::fields::CellEditing::isShown(editing->txtEdit()));
    focus = editing->txtEdit();
    // Set by hand because copyInto would move the focus back to the grid. For target copy 3 the
    // first entry is copy 1.
    take = 0;
    actions->CopyFrom(false);
    // Yes clears the five rows first, so exactly the three rows of the source remain.
    EXPECT_EQ(column("ХТаблица", 3), QStringList({"р1", "р2", "р3"}));
    test::prompts().answer(Answer::Ok);
    // "ХВторая" has no rows in this test, so the refusal depends on the source being empty and not
    // on the target.
    copyInto(1, "ХВторая", 2);
    EXPECT_EQ(messages().last(), "Нет строк для копирования!");
}

// ---- The details copy -------------------------------------------------------------------

namespace {

// Adds the details copy to the base: a chooser that records the sources found and picks one, and a
// nested editor that records its parameters instead of opening. A test sets `choose`, runs
// CopyFrom(true) and compares `seen`, `edited` and `xmlHanded`.
struct Details : Copying {
    std::vector<editor::fields::DocumentSource> seen;
    int choose = 0; // -1: Cancel
    QList<editor::fields::NestedEditorParameters> edited;
    QString xmlHanded;

    void SetUp() override
    {
        Copying::SetUp();
        actions->services().chooseDocumentSource = [this](const std::vector<editor::fields::DocumentSource>& s) {
            seen = s;
            if (choose < 0)
                return false;
            // The picked index travels back through the shared dialog state, while the return
            // value tells a choice from Cancel. On Cancel that state is left untouched.
            frame::DialogMode() = choose;
            frame::DialogAccepted() = true;
            return true;
        };
        editing->services().nestedEditor = [this](const editor::fields::NestedEditorParameters& p) {
            edited << p;
            // The source text is read while the editor call is running, which is when a real
            // editor would fetch it.
            xmlHanded = editing->copySourceXml();
            return editor::fields::NestedEditorOutcome{true, true};
        };
    }
    void putRow(const char* table, int copy, int r, const QString& name, const QString& xml)
    {
        // The name goes to column 1 and the record to the last column of the table. The grid grows
        // when needed but does not shrink, so rows put earlier stay.
        document::FlexGrid& g = grid(table, copy);
        if (g.rows() <= r)
            g.setRows(r + 1);
        g.setTextMatrix(r, 1, name);
        g.setTextMatrix(r, g.cols() - 1, xml);
    }
};

} // namespace

// Without the chooser's window the found sources lead to the not-available message, and
// nothing is edited.
TEST_F(Details, WithoutAChooserTheCommandSaysItIsNotAvailable)
{
    putRow("ИДДокументы", 1, 1, QStringLiteral("Паспорт"), QStringLiteral("<Doc/>"));
    putRow("ХДокументы", 1, 1, QStringLiteral("Акт 1"), QStringLiteral("<Act/>"));
    actions->services().chooseDocumentSource = nullptr;
    select("Характеристики", 1);
    grid("ХДокументы", 1).setRow(2);
    focus = field("ХДокументы", 1).widget();
    test::prompts().clear();
    test::prompts().answer(Answer::Ok).answer(Answer::Ok); // the target row is filled; the message
    actions->CopyFrom(true);
    EXPECT_EQ(test::prompts().texts().last(),
              QStringLiteral("Команда \"Копировать из...\" пока недоступна в этой версии программы."));
    EXPECT_TRUE(edited.isEmpty());
}

TEST_F(Details, RecordsOfTheSameKindAreOfferedAndHandedToTheEditor)
{
    // The act's documents match the source data's documents; their own rows are sources too.
    putRow("ИДДокументы", 1, 1, QStringLiteral("Паспорт"), QStringLiteral("<Doc><ENTER>  <N>1</N></Doc>"));
    putRow("ХДокументы", 1, 1, QStringLiteral("Акт 1"), QStringLiteral("<Act/>"));
    putRow("ХДокументы", 1, 2, QStringLiteral("Акт 2"), QStringLiteral("<Act2/>"));
    putRow("ХДокументы", 2, 1, QStringLiteral("-"), QStringLiteral("<Dash/>"));
    putRow("ХДокументы", 3, 1, QStringLiteral("Третий"), QStringLiteral("<Three/>"));
    // Copy 3 stops being added: its rows are no sources.
    doc->sectionCopies().setAdded(defs.НомерРаздела(QStringLiteral("Характеристики")), 3, false);

    select("Характеристики", 1);
    // Row 2 is the target. It belongs to the same table as one of the sources, so the search has
    // to skip this row without skipping its neighbours.
    grid("ХДокументы", 1).setRow(2);
    focus = field("ХДокументы", 1).widget();
    choose = 0;
    test::prompts().answer(Answer::Ok); // the target row is filled
    actions->CopyFrom(true);
    QStringList offered;
    for (const auto& s : seen)
        offered << s.DisplayText + QStringLiteral("@%1:%2").arg(s.FieldRow).arg(s.GridRow);
    // Two of the five rows are left, each as name@field row:grid row. "Акт 2" is the target
    // itself, the row named "-" is not offered, and copy 3 is no longer added.
    EXPECT_EQ(offered, QStringList({QStringLiteral("Паспорт@%1:1").arg(row("ИДДокументы")),
                                    QStringLiteral("Акт 1@%1:1").arg(row("ХДокументы"))}));
    // Records keep line breaks as the mark <ENTER>; a source is offered with each mark turned into
    // CR LF and the indent after it kept.
    EXPECT_EQ(seen[0].XmlText, "<Doc>\r\n  <N>1</N></Doc>");
    ASSERT_EQ(edited.size(), 1);
    EXPECT_TRUE(edited[0].itsCopy);
    // The parameters describe the target: row 2 and its own kind "DocumentAct", although the
    // source comes from another table.
    EXPECT_EQ(edited[0].rowMain, 2);
    EXPECT_EQ(edited[0].sRVers, "DocumentAct");
    EXPECT_EQ(xmlHanded, "<Doc>\r\n  <N>1</N></Doc>");

    // A filled target row asks first; Cancel in the chooser changes nothing.
    test::prompts().answer(Answer::Cancel);
    actions->CopyFrom(true);
    EXPECT_EQ(messages().last(), "Заменять сведения электронного документа в данной строке?");
    choose = -1;
    test::prompts().answer(Answer::Ok);
    actions->CopyFrom(true);
    // Still the one edit from the first run: neither the refused question nor the cancelled
    // chooser reached the editor.
    EXPECT_EQ(edited.size(), 1);
}

TEST_F(Details, FieldTargetsAndRefusals)
{
    set("ЧАдресXML", QStringLiteral("<Адрес2/>"), 2);
    set("ХАдресЗд", QStringLiteral("адрес 2"), 2);
    std::optional<std::pair<int, QString>> address;
    editing->services().addressDialog =
        [&](const address::AddressDialogRequest& r) -> std::optional<address::AddressDialogResult> {
        address = {r.mode, r.input};
        // Returning nothing stands for a cancelled address dialog, so copy 1 stays empty, and the
        // next step relies on that.
        return std::nullopt;
    };
    // The display field stands for its record; the field itself is never its own source.
    select("Характеристики", 1);
    focus = field("ХАдресЗд", 1).widget();
    actions->CopyFrom(true);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].DisplayText, "адрес 2");
    // A source that is a field has no grid row, and -1 marks it.
    EXPECT_EQ(seen[0].GridRow, -1);
    ASSERT_TRUE(address);
    EXPECT_EQ(address->second, "<Адрес2/>");
    // The code of the edited record is reset after a cancelled dialog too; a value left behind
    // would still name this field as being edited.
    EXPECT_EQ(editing->EditedRecordCode, -1);

    select("Характеристики", 2);
    focus = field("ЧАдресXML", 2).widget();
    // Copy 2 holds the single filled address. The first answer agrees to replace it, the second
    // closes the message that no source was found, as a field cannot copy from itself.
    test::prompts().answer(Answer::Ok).answer(Answer::Ok);
    actions->CopyFrom(true);
    EXPECT_EQ(messages()[messages().size() - 2], "Поле уже заполнено! Заменять сведения?");
    EXPECT_EQ(messages().last(), "Не найдены документы, подходящие для копирования!");

    // The hint about other tabs is expected just where the section can have several copies. For
    // "Титульный" below, the same message ends without it.
    const QString hint =
        QStringLiteral("\r\nЕсли Вы хотите скопировать сведения, содержащиеся на другой вкладке данного "
                       "раздела, нажмите кнопку \"Копировать из другой вкладки...\".");
    focus = field("ХТекст", 2).widget();
    test::prompts().answer(Answer::Ok);
    actions->CopyFrom(true);
    EXPECT_EQ(messages().last(), "Поле не содержит сведений электронного документа!" + hint);
    focus = field("ХТаблица", 2).widget();
    test::prompts().answer(Answer::Ok);
    actions->CopyFrom(true);
    EXPECT_EQ(messages().last(), "В таблице не содержится сведений электронного документа!" + hint);
    select("Титульный");
    focus = field("ТЛТекст").widget();
    test::prompts().answer(Answer::Ok);
    actions->CopyFrom(true);
    EXPECT_EQ(messages().last(), "Поле не содержит сведений электронного документа!");
    // With the tab strip focused there is no single field to take details for, unlike copying
    // between tabs, where this focus means all fields.
    focus = pages->TS1();
    test::prompts().answer(Answer::Ok);
    actions->CopyFrom(true);
    EXPECT_EQ(messages().last(), "Сначала выберите показатель для копирования.");
}

TEST(RecordKinds, NormalForms)
{
    using editor::fields::NormalRecordKind;
    // These variants share one normal form, which lets records from differently named kinds be
    // matched.
    for (const char* k : {"Input_Data/Documents/Document", "DocumentD", "DocumentAct", "DocumentP", "DocumentSimple"})
        EXPECT_EQ(NormalRecordKind(QString::fromUtf8(k)), "Document") << k;
    for (const char* k :
         {"InputData/Documents/Document", "InputData/Documents/Document06", "DocumentAct02", "Location"})
        EXPECT_EQ(NormalRecordKind(QString::fromUtf8(k)), QString::fromUtf8(k));
}

// The Calculate command of nested records over the built-in records and a project of the
// built-in definitions: the dispatch, the frame (focus, question, writing, modified mark) and
// every computation, with the fields whose source cannot be read left as they were.
#include "nested-editor/editing/calculate.h"

#include "document/flex_grid.h"
#include "frame/names.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/nested_record.h"
#include "platform/settings_store.h"
#include "project/builtin_project_fixture.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace kvx::nested_editor::editing {
namespace {

using platform::Answer;

// Turns a UTF-8 literal into a QString, so the case tables can hold Cyrillic ids and texts as
// plain `const char*`. An empty literal becomes an empty string, which is how the tests spell a
// cleared field.
QString q(const char* s)
{
    return QString::fromUtf8(s);
}

// Stands in for the record's window and records what the calculation tells it. Statuses pile up in
// order, so comparing the whole list also proves that no second status was shown; the caption
// keeps the last text, and the two counters grow with each hide call.
struct WindowView : NestedRecordView {
    QStringList statuses;
    QString caption;
    int hidden = 0;
    int buttonsHidden = 0;
    void showStatus(const QString& text) override { statuses << text; }
    void setCaption(const QString& c) override { caption = c; }
    void hideCellEditors() override { ++buttonsHidden; }
    void hideFloatingEditors() override { ++hidden; }
};

// Opens records the way the window would, fills their fields and runs the calculation on one of
// them. The helpers below work on the record opened last, while earlier records stay alive as its
// possible parents. A test usually queues the answers to the message boxes first, then calls
// `calculate`, then compares field, prompts, statuses and modified mark.
class NestedCalculate : public test::ProjectTest {
protected:
    // Owns the records until the test ends. A nested record is given a raw pointer to its parent,
    // so no element may be removed while a later one exists; holding them by `unique_ptr` keeps
    // those addresses valid when the vector grows.
    std::vector<std::unique_ptr<NestedRecord>> opened;
    WindowView view;
    // What the register of requests answers: a list of numbers, an empty list when nothing is
    // suspended, or `nullopt` when it cannot be read. The calculation reacts differently to the
    // last two.
    std::optional<QStringList> suspended = QStringList();

    void SetUp() override
    {
        // Services and stored settings outlive a single test, so both are reset before the project
        // is opened; otherwise a default declarant saved by one test would turn up in the next.
        nested_editor::services() = {};
        platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("Settings"));
        open(6);
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, so `view` goes before the records in `opened`.
        // Detaching it here keeps a record's destructor from reaching a view that no longer
        // exists.
        for (auto& r : opened)
            r->setView(nullptr);
    }

    // A record of `kind` opened from the main window's field `mainId` (a table: its row 1), or
    // from field or table `parentId` of the record opened before.
    NestedRecord& openRecord(const char* kind, const char* mainId, const char* parentId = nullptr)
    {
        NestedEditorParameters p;
        p.sRVers = q(kind);
        p.formname = QStringLiteral("Окно");
        document::Document* parent = &doc();
        // With a parent id the new record hangs on the record opened last and its document, and
        // `mainId` is ignored, which is why callers pass nullptr for it. Without one, the parent
        // is the project's own document.
        if (parentId) {
            p.parentRecord = opened.back().get();
            parent = &p.parentRecord->document();
        }
        // The row of the id in the parent's definitions becomes the element code. A negative row
        // means the id is unknown there; the check reports it but does not stop the helper.
        const int row = parent->definitions().НомерЗакладки(q(parentId ? parentId : mainId));
        EXPECT_GE(row, 0) << (parentId ? parentId : mainId);
        p.parentDocument = parent;
        p.kMain = document::elementCode(1, row);
        if (parent->definitions().FieldKind.value(row) == document::kinds::Table) {
            p.qMain = row;
            p.rowMain = 1;
        }
        auto r = std::make_unique<NestedRecord>(p);
        // False is the result expected for the kinds used here; the kind is printed when it is
        // not.
        EXPECT_FALSE(r->DefineRecordKinds()) << kind;
        r->buildEmptyRecord();
        // The view is attached after the empty record is built, so nothing the build does is
        // recorded in it. Records share this one view, and its counters run on from one record to
        // the next.
        r->setView(&view);
        opened.push_back(std::move(r));
        return *opened.back();
    }
    NestedRecord& record() { return *opened.back(); }

    int field(const char* id)
    {
        // Looks the id up in the current record, not in the main document. Opening another record
        // therefore changes which ids are valid for `put`, `tick`, `value`, `rows` and
        // `calculate`.
        const int row = record().НомерЗакладки(q(id));
        EXPECT_GE(row, 0) << id;
        return row;
    }
    // The element must accept the text; a refused value fails here and not later as a puzzling
    // result of the calculation.
    void put(const char* id, const QString& text) { EXPECT_TRUE(record().Элемент(field(id)).setText(text)) << id; }
    void put(const char* id, const char* text) { put(id, q(text)); }
    void tick(const char* id, bool on = true) { record().Элемент(field(id)).setChecked(on); }
    QString value(const char* id) { return record().Элемент(field(id)).text(); }
    void rows(const char* table, const QList<QStringList>& cells)
    {
        // Row 0 and column 0 of the grid are left for headings, so data start at 1,1:
        // `cells[0][2]` lands in row 1, column 3. A row list may be shorter than the table is
        // wide; its remaining columns are not touched.
        document::FlexGrid* g = record().Элемент(field(table)).grid();
        ASSERT_TRUE(g) << table;
        g->setRows(int(cells.size()) + 1);
        for (int r = 0; r < cells.size(); ++r)
            for (int c = 0; c < cells[r].size(); ++c)
                g->setTextMatrix(r + 1, c + 1, cells[r][c]);
    }

    // F9 on the record's field `id` (nullptr: on no field).
    void calculate(const char* id)
    {
        // The modified mark and the statuses are reset before each run, so `NoSaveM()` and
        // `statuses` afterwards speak of this run alone, even though the preceding `put` calls
        // edited the record. The prompts are not reset: a test that compares the whole list after
        // several runs clears them itself.
        record().setNoSaveM(false);
        view.statuses.clear();
        calculation::CalculationContext ctx = recordContext(record());
        NestedCalculationSources sources;
        sources.main = &doc();
        // The lambda reads `suspended` when the calculation asks for it, so a test can change the
        // register between two runs.
        sources.suspendedRequests = [this] { return suspended; };
        Расчет(record(), id ? field(id) : -1, sources, ctx);
    }
    // Texts of the message boxes since the last clear, in the order they appeared.
    static QStringList shown() { return test::prompts().texts(); }
    static void setting(const char* key, const char* text)
    {
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), q(key), q(text));
    }
};

TEST(NestedDispatch, RowsByExactIdAndTheCalculateFlag)
{
    using C = NestedComputation;
    // The flag decides for most ids: `NotXML_ТЛДокумент` is `Joined` with it and `None` without
    // it, while the addressee is computed with the flag off. A flagged id that has no computation
    // of its own falls to `Joined`, as the differently cased `ReqCADNum` shows. `asks` is false
    // for the addressee and the change lists, which are overwritten without a question.
    const struct {
        const char* id;
        bool flag;
        C computation;
        bool asks;
    } cases[] = {
        {"StatementGKN/Title/RecipientName", false, C::RecipientName, false},
        {"Requests_GZK_Realty/ReqЗаявительСвед", true, C::DefaultDeclarant, true},
        {"Requests_GZK_Realty/ReqCadNum", true, C::CadastralNumber, true},
        {"Requests_GZK_Realty/ReqCondCadNum", true, C::ConditionalNumbers, true},
        {"Requests_GZK_Realty/ReqInventory", true, C::InventoryNumbers, true},
        {"Requests_GZK_Realty/ReqRegFolder", true, C::RegistrationFolder, true},
        {"Requests_GZK_Realty/Address", true, C::DeliveryAddress, true},
        {"NotXML_ЗакКР", true, C::Customers, true},
        {"NotXML_NotXML_Clients/Person/GroupSnils/XMLText", true, C::Identity, true},
        {"NotXML_StatementGKN/Statement/StatementGKU/GKUIS/Building/XMLTextNode", true, C::ChangeList, false},
        {"NotXML_StatementGKN/Statement/StatementGKU/GKUIS/Uncompleted/XMLTextNode", true, C::ChangeList, false},
        {"NotXML_ХНомерЭтажММ", true, C::Floors, true},
        {"NotXML_АктИДокНаим", true, C::ActDocumentName, true},
        {"NotXML_ИДДНаимДокумента", true, C::SourceDocumentFull, true},
        {"NotXML_ТЛДокумент", true, C::Joined, true},
        {"NotXML_ТЛДокумент", false, C::None, false},
        // Letter case counts: another case is another id.
        {"requests_gzk_realty/reqcadnum", false, C::None, false},
        {"Requests_GZK_Realty/ReqCADNum", true, C::Joined, true},
        {"notxml_ЗакКР", false, C::None, false},
        {"", false, C::None, false},
    };
    for (const auto& c : cases) {
        const NestedDispatch d = nestedDispatch(q(c.id), c.flag);
        EXPECT_EQ(d.computation, c.computation) << c.id;
        EXPECT_EQ(d.asks, c.asks) << c.id;
    }
}

TEST_F(NestedCalculate, NoFieldAndNoComputationChangeNothing)
{
    openRecord("Requests_GZK_Realty", "XMLЗаявлениеXML");
    // The answer is queued before the run because the message box takes it during the call.
    test::prompts().answer(Answer::Ok);
    calculate(nullptr);
    // Without a field the row passed is -1: the user gets a warning to choose one, and the status
    // says that nothing was calculated.
    EXPECT_EQ(view.statuses, QStringList{calculation::NotCalculatedStatus});
    EXPECT_EQ(shown(), QStringList{calculation::ChooseFieldText});
    EXPECT_EQ(test::prompts().shown().back().icon, platform::MessageIcon::Warning);

    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    // The field is filled, yet the single message is that it has no calculation. The missing
    // computation is thus noticed before the overwrite question, and the user is not asked to
    // confirm something that cannot happen.
    put("Requests_GZK_Realty/ReqRegNum", "77");
    calculate("Requests_GZK_Realty/ReqRegNum");
    EXPECT_EQ(shown(), QStringList{calculation::NoCalculationText});
    EXPECT_EQ(value("Requests_GZK_Realty/ReqRegNum"), u"77");
    EXPECT_FALSE(record().NoSaveM());
    // The counter is not reset between runs, so two runs must have hidden the floating editors at
    // least twice.
    EXPECT_GE(view.hidden, 2);
    EXPECT_EQ(view.buttonsHidden, 0) << "the field buttons stay";
}

TEST_F(NestedCalculate, OverwriteQuestionOnlyForAFilledField)
{
    openRecord("Requests_GZK_Realty", "XMLЗаявлениеXML");
    // Empty, blanks and dashes are overwritten at once, and the caption gets its mark.
    for (const char* before : {"", "   ", " - -  -"}) {
        // This field's computation gives "1" here, a value that none of the starting texts
        // contains, so finding it proves that the write took place.
        put("Requests_GZK_Realty/ReqЗапрашДокумент", before);
        calculate("Requests_GZK_Realty/ReqЗапрашДокумент");
        EXPECT_EQ(value("Requests_GZK_Realty/ReqЗапрашДокумент"), u"1") << before;
        // No answer is queued in this loop, and the empty list proves that blanks and dashes count
        // as an empty field and raise no question.
        EXPECT_TRUE(shown().isEmpty()) << before;
        EXPECT_TRUE(record().NoSaveM());
        EXPECT_TRUE(view.caption.endsWith(u" *")) << view.caption.toStdString();
    }
    // Any other text asks; Cancel changes nothing, OK writes.
    put("Requests_GZK_Realty/ReqЗапрашДокумент", "5");
    test::prompts().answer(Answer::Cancel);
    calculate("Requests_GZK_Realty/ReqЗапрашДокумент");
    EXPECT_EQ(shown(), QStringList{FilledFieldQuestion});
    EXPECT_EQ(test::prompts().shown().back().icon, platform::MessageIcon::Question);
    EXPECT_EQ(test::prompts().shown().back().buttons, platform::MessageButtons::OkCancel);
    EXPECT_EQ(value("Requests_GZK_Realty/ReqЗапрашДокумент"), u"5");
    // After Cancel the modified mark stays off, so a refused calculation does not make the record
    // look changed.
    EXPECT_FALSE(record().NoSaveM());
    test::prompts().answer(Answer::Ok);
    calculate("Requests_GZK_Realty/ReqЗапрашДокумент");
    EXPECT_EQ(value("Requests_GZK_Realty/ReqЗапрашДокумент"), u"1");
    EXPECT_TRUE(record().NoSaveM());
}

TEST_F(NestedCalculate, SettingsFieldsAndTheAddresseeWithoutQuestion)
{
    // Each setting feeds one field: the first the sender's name, the second the addressee of the
    // statement.
    setting("МПОтправительНаим", "ООО «Кадастр»");
    setting("МПЗаявлениеОКУ", "Управление Росреестра");
    openRecord("Requests_GZK_Realty", "XMLЗаявлениеXML");
    calculate("Requests_GZK_Realty/SenderName");
    EXPECT_EQ(value("Requests_GZK_Realty/SenderName"), q("ООО «Кадастр»"));
    // A setting not stored reads as empty and is written.
    put("Requests_GZK_Realty/SenderKod", "12");
    // The field holds "12", so the question comes first. The missing setting then replaces it with
    // an empty text, and that still counts as a change, unlike a source that cannot be read.
    test::prompts().answer(Answer::Ok);
    calculate("Requests_GZK_Realty/SenderKod");
    EXPECT_EQ(value("Requests_GZK_Realty/SenderKod"), QString());
    EXPECT_TRUE(record().NoSaveM());

    openRecord("StatementGKN", "XMLЗаявлениеXML");
    // The addressee is filled on purpose: its dispatch row does not ask, so the old text is
    // replaced with no prompt at all.
    put("StatementGKN/Title/RecipientName", "прежний адресат");
    test::prompts().clear();
    calculate("StatementGKN/Title/RecipientName");
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(value("StatementGKN/Title/RecipientName"), q("Управление Росреестра"));
}

TEST_F(NestedCalculate, CadastralNumberAndPagesFromTheMainWindow)
{
    openRecord("Requests_GZK_Realty", "XMLЗаявлениеXML");
    set(q("ХКадНомер"), q("77:01:0001001:100"));
    // With `ТЛКадНомер` not set by the test, the number comes from `ХКадНомер`. Once both are
    // filled, the next run gives the one ending in 200, so `ТЛКадНомер` takes precedence.
    calculate("Requests_GZK_Realty/ReqCadNum");
    EXPECT_EQ(value("Requests_GZK_Realty/ReqCadNum"), u"77:01:0001001:100");
    set(q("ТЛКадНомер"), q("77:01:0001001:200"));
    test::prompts().answer(Answer::Ok);
    calculate("Requests_GZK_Realty/ReqCadNum");
    EXPECT_EQ(value("Requests_GZK_Realty/ReqCadNum"), u"77:01:0001001:200");
    // Both empty: cleared.
    set(q("ТЛКадНомер"), {});
    set(q("ХКадНомер"), {});
    // Two empty sources are a readable answer, so the field is cleared. The sheet count below has
    // no source at all, and there the old value survives.
    test::prompts().answer(Answer::Ok);
    calculate("Requests_GZK_Realty/ReqCadNum");
    EXPECT_EQ(value("Requests_GZK_Realty/ReqCadNum"), QString());

    // No generation holds the sheet count: the field stays as it was.
    put("Requests_GZK_Realty/ReqКолМеж", "12");
    // The overwrite question comes before the source is looked for, so an OK is needed even though
    // nothing will be written.
    test::prompts().answer(Answer::Ok);
    calculate("Requests_GZK_Realty/ReqКолМеж");
    EXPECT_EQ(value("Requests_GZK_Realty/ReqКолМеж"), u"12");
    EXPECT_EQ(view.statuses, QStringList{calculation::NotCalculatedStatus});
    EXPECT_FALSE(record().NoSaveM());
}

TEST_F(NestedCalculate, EarlierNumbersOfTheBuildingInRowOrder)
{
    open(3);
    // Each row is a kind and a number. The two "Условный номер" rows are joined in row order into
    // "У-1, У-2" although other rows stand between them, the single inventory row gives "И-7", and
    // the remaining rows belong to neither result.
    setRows(q("ХКадНомерРанееЗУ"), {{q("Условный номер"), q("У-1")},
                                    {q("Инвентарный номер"), q("И-7")},
                                    {q("02"), q("-")},
                                    {q("Условный номер"), q("У-2")},
                                    {q("Иной номер"), q("Н-9")}});
    openRecord("Requests_GZK_Realty", "XMLЗаявлениеXML");
    calculate("Requests_GZK_Realty/ReqCondCadNum");
    EXPECT_EQ(value("Requests_GZK_Realty/ReqCondCadNum"), u"У-1, У-2");
    calculate("Requests_GZK_Realty/ReqInventory");
    EXPECT_EQ(value("Requests_GZK_Realty/ReqInventory"), u"И-7");

    // Version 06 keeps the numbers in a text, not a table: nothing to read.
    open(6);
    // A new record is opened after the project is replaced, so that its parent is the document of
    // the new version.
    openRecord("Requests_GZK_Realty", "XMLЗаявлениеXML");
    put("Requests_GZK_Realty/ReqInventory", "И-1");
    // The confirmed question does not lead to a write: "И-1" stays because an unreadable source is
    // not the same as an empty list of numbers, which would clear the field.
    test::prompts().answer(Answer::Ok);
    calculate("Requests_GZK_Realty/ReqInventory");
    EXPECT_EQ(value("Requests_GZK_Realty/ReqInventory"), u"И-1");
    EXPECT_EQ(view.statuses, QStringList{calculation::NotCalculatedStatus});
}

TEST_F(NestedCalculate, SuspendedRequestFromTheRegister)
{
    openRecord("Requests_GZK_Realty", "XMLЗаявлениеXML");
    // Of several suspended requests the last in the list is taken, here "Other-2".
    suspended = QStringList{QStringLiteral("Other-1"), QStringLiteral("Other-2")};
    calculate("Requests_GZK_Realty/ReqRegFolder");
    EXPECT_EQ(value("Requests_GZK_Realty/ReqRegFolder"), u"Other-2");

    // No suspended package: said, and the number stays.
    suspended = QStringList();
    // Two answers are needed: one for the overwrite question, since the field now holds "Other-2",
    // and one for the notice that no request is suspended.
    test::prompts().answer(Answer::Ok).answer(Answer::Ok);
    calculate("Requests_GZK_Realty/ReqRegFolder");
    EXPECT_EQ(shown().last(), NoSuspendedRequestText);
    EXPECT_EQ(test::prompts().shown().back().icon, platform::MessageIcon::Information);
    EXPECT_EQ(value("Requests_GZK_Realty/ReqRegFolder"), u"Other-2");
    EXPECT_FALSE(record().NoSaveM());

    // A register that cannot be read.
    suspended = std::nullopt;
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    calculate("Requests_GZK_Realty/ReqRegFolder");
    // The question is the sole message: an unreadable register is reported by the status line and
    // not by the notice used for an empty one.
    EXPECT_EQ(shown(), QStringList{FilledFieldQuestion});
    EXPECT_EQ(view.statuses, QStringList{calculation::NotCalculatedStatus});
    EXPECT_EQ(value("Requests_GZK_Realty/ReqRegFolder"), u"Other-2");
}

// Organisation and agent each have their own e-mail and postal address, four different texts in
// all, so a result shows at once whose element was read and which one.
const char* const OrganisationDeclarant =
    "<Declarant><Organization><Name>ООО</Name><E-mail>org@example.ru</E-mail>"
    "<Location><XMLText>г. Москва, ул. Ленина, 1</XMLText></Location></Organization>"
    "<Agent><E-mail>agent@example.ru</E-mail><Location><XMLText>г. Тверь</XMLText></Location></Agent></Declarant>";

TEST_F(NestedCalculate, DeliveryAddressByRecipientAndDelivery)
{
    // The reverse of the organisation text: the person has an empty e-mail and a postal address,
    // the agent an e-mail and no postal address. It brings out the fallback from one to the other.
    const char* const person = "<Declarant><Person><E-mail></E-mail><Location><XMLText>г. Омск</XMLText></Location>"
                               "</Person><Agent><E-mail>agent@example.ru</E-mail></Agent></Declarant>";
    // The recipient chooses between declarant and agent, the delivery between e-mail and postal
    // address. Delivery to the personal section of the site and an empty delivery both give the
    // e-mail. For example, "Представитель" with "Почтовым отправлением" reads the agent's
    // location, "г. Тверь". A person with no location gives an empty address, not an error.
    const struct {
        const char* recipient;
        const char* delivery;
        const char* declarant;
        const char* address;
    } cases[] = {
        {"Заявитель", "По адресу электронной почты", OrganisationDeclarant, "org@example.ru"},
        {"Заявитель", "Почтовым отправлением", OrganisationDeclarant, "г. Москва, ул. Ленина, 1"},
        {"Представитель", "В персональном разделе заявителя на официальном сайте", OrganisationDeclarant,
         "agent@example.ru"},
        {"Представитель", "Почтовым отправлением", OrganisationDeclarant, "г. Тверь"},
        // A person without an e-mail address: the agent's.
        {"", "По адресу электронной почты", person, "agent@example.ru"},
        {"Заявитель", "Почтовым отправлением", person, "г. Омск"},
        {"Заявитель", "Почтовым отправлением", "<Declarant><Person/></Declarant>", ""},
        // Prefixes that the text does not declare are declared before it is read.
        {"Заявитель", "",
         "<Declarant><Person><GKN1:Name>И</GKN1:Name><E-mail>p@example.ru</E-mail></Person></Declarant>",
         "p@example.ru"},
        // No declarant: the address is cleared.
        {"Заявитель", "Почтовым отправлением", " - ", ""},
    };
    openRecord("Requests_GZK_Realty", "XMLЗаявлениеXML");
    for (const auto& c : cases) {
        // One record serves all the cases, so all three inputs are set anew each time. The address
        // is emptied as well, which keeps the overwrite question away, as no answer is queued.
        put("Requests_GZK_Realty/Recipient", c.recipient);
        put("Requests_GZK_Realty/Kind_Delivery", c.delivery);
        put("Requests_GZK_Realty/Declarant", c.declarant);
        put("Requests_GZK_Realty/Address", "");
        calculate("Requests_GZK_Realty/Address");
        EXPECT_EQ(value("Requests_GZK_Realty/Address"), q(c.address)) << c.recipient << " " << c.delivery;
        // This holds for the cases with an empty result too: writing an empty address over an
        // empty one still sets the modified mark.
        EXPECT_TRUE(record().NoSaveM());
    }
    // A declarant text that does not parse leaves the address.
    put("Requests_GZK_Realty/Declarant", "<Declarant><Person>");
    put("Requests_GZK_Realty/Address", "прежний");
    test::prompts().answer(Answer::Ok);
    calculate("Requests_GZK_Realty/Address");
    EXPECT_EQ(value("Requests_GZK_Realty/Address"), q("прежний"));
    EXPECT_EQ(view.statuses, QStringList{calculation::NotCalculatedStatus});
    EXPECT_FALSE(record().NoSaveM());
}

TEST_F(NestedCalculate, DefaultDeclarantAsksAboutTheDeclarantRecordToo)
{
    openRecord("Requests_GZK_Realty", "XMLЗаявлениеXML");
    // The run writes two fields, and this one is filled while the field being calculated is empty.
    // The question that follows is therefore about the declarant record.
    put("Requests_GZK_Realty/Declarant", "<Declarant><Person/></Declarant>");
    // Without a default record neither field changes, and the user is told which setting it is.
    setting("МПЗаявительСвед", "Иванов Иван");
    test::prompts().answer(Answer::Ok).answer(Answer::Ok);
    calculate("Requests_GZK_Realty/ReqЗаявительСвед");
    EXPECT_EQ(shown(), (QStringList{FilledFieldQuestion,
                                    q("Расчет не выполнен: в настройках программы (кнопка \"Настройки\") не "
                                      "заполнено поле \"Сведения о заявителе (по умолчанию)\". Заполните его или "
                                      "введите сведения о заявителе кнопкой \"Заполнить\" поля \"! Сведения о "
                                      "заявителе\".")}));
    EXPECT_EQ(value("Requests_GZK_Realty/Declarant"), u"<Declarant><Person/></Declarant>");
    EXPECT_EQ(value("Requests_GZK_Realty/ReqЗаявительСвед"), QString());
    EXPECT_EQ(view.statuses, QStringList{calculation::NotCalculatedStatus});
    EXPECT_FALSE(record().NoSaveM());

    // Cancel keeps the record the user entered.
    setting("МПЗаявительСведXML", OrganisationDeclarant);
    test::prompts().clear();
    test::prompts().answer(Answer::Cancel);
    calculate("Requests_GZK_Realty/ReqЗаявительСвед");
    EXPECT_EQ(value("Requests_GZK_Realty/Declarant"), u"<Declarant><Person/></Declarant>");

    test::prompts().answer(Answer::Ok);
    calculate("Requests_GZK_Realty/ReqЗаявительСвед");
    // After OK the two fields are written together: the readable name from one setting and the XML
    // record from the other. Writing just one would leave the name and the record describing
    // different declarants.
    EXPECT_EQ(value("Requests_GZK_Realty/ReqЗаявительСвед"), q("Иванов Иван"));
    EXPECT_EQ(value("Requests_GZK_Realty/Declarant"), q(OrganisationDeclarant));
    EXPECT_TRUE(record().NoSaveM());
    // The address then reads the default declarant.
    put("Requests_GZK_Realty/Kind_Delivery", "Почтовым отправлением");
    // Chains two calculations: the address is taken from the declarant record that the previous
    // run wrote, with postal delivery leading to the organisation's location.
    calculate("Requests_GZK_Realty/Address");
    EXPECT_EQ(value("Requests_GZK_Realty/Address"), q("г. Москва, ул. Ленина, 1"));
}

TEST_F(NestedCalculate, GenericTextSkipsRecordsAndHiddenColumns)
{
    openRecord("PositionInObject", "ТЛКадНомер");
    // The blanks around the number are trimmed in the result, which starts with "12".
    put("PositionInObject/Position/@NumberOnPlan", " 12 ");
    rows("PositionInObject/Position/Plans", {{q("plan.jpg"), q("-")}});
    // The fourth column holds a nested record and is left out. The line break inside "на
    // плане\r\nчасть" becomes one space, and the second row, made of dashes, empty cells and a
    // record, adds nothing, not even a separator.
    rows("PositionInObject/Levels",
         {{q("1"), q("Этаж"), q("на плане\r\nчасть"), q("<Position/>")}, {q("- -"), q(""), q(""), q("<Position/>")}});
    calculate("NotXML_ТЛКадНомер");
    EXPECT_EQ(value("NotXML_ТЛКадНомер"), q("12, plan.jpg, 1, Этаж, на плане часть"));

    // The plans table of a plain position is no part of its text.
    openRecord("Position", "ТЛКадНомер");
    put("Position/@NumberOnPlan", "7");
    // The table is filled so that its absence from the result, plain "7", is down to the kind of
    // record and not to missing data.
    rows("Position/Plans", {{q("plan.jpg"), q("100")}});
    calculate("NotXML_ТЛКадНомер");
    EXPECT_EQ(value("NotXML_ТЛКадНомер"), u"7");
}

TEST_F(NestedCalculate, FloorsByGeneration)
{
    // Version 6 pairs number and type as "1 - Этаж" and drops the plan text. With the box ticked
    // it ignores the levels and gives the number on the plan, "12". Version 3 lists the filled
    // cells one after another, "1, Этаж, на плане", skips the dash and leaves out the number 12.
    const struct {
        int version;
        bool noFloors;
        const char* text;
    } cases[] = {
        {6, false, "1 - Этаж, 2 - Мансарда"},
        {6, true, "12"},
        {3, false, "1, Этаж, на плане, 2, Мансарда"},
    };
    for (const auto& c : cases) {
        // The project is opened anew for each case, because the generation decides which text is
        // built.
        open(c.version);
        openRecord("PositionInObject", "ХНомерЭтаж");
        put("PositionInObject/Position/@NumberOnPlan", "12");
        if (c.noFloors)
            tick("PositionInObject/XMLTextNode");
        rows("PositionInObject/Levels",
             {{q("1"), q("Этаж"), q("на плане"), q("<Position/>")}, {q("2"), q("Мансарда"), q("-"), q("<Position/>")}});
        calculate("NotXML_ХНомерЭтаж");
        EXPECT_EQ(value("NotXML_ХНомерЭтаж"), q(c.text)) << c.version;
    }
    // A parking space: its number, then the type of its floor.
    open(6);
    openRecord("PositionInObjectCar", "ХНомерЭтажММ");
    // The minus sign does not make the number blank: a text counts as empty when it consists of
    // nothing but dashes and spaces. The position text set below stays out of the result.
    put("PositionInObject/Level/@Number", "-1");
    put("PositionInObject/Level/@Type", "Подвал");
    put("PositionInObject/Level/Position/XMLText", "у лестницы");
    calculate("NotXML_ХНомерЭтажММ");
    EXPECT_EQ(value("NotXML_ХНомерЭтажММ"), u"-1 - Подвал");
}

TEST_F(NestedCalculate, DocumentNamesAndRequisites)
{
    openRecord("InputData/Documents/Document06", "ИДДокументы");
    put("InputData/Documents/Document/CodeDocument", "558101000000");
    put("InputData/Documents/Document/Name", "Разрешение");
    put("InputData/Documents/Document/Series", "АБ");
    put("InputData/Documents/Document/Number", "15");
    put("InputData/Documents/Document/Date", "01.02.2020");
    // Series, number and date are joined; code and name are filled too but do not belong to the
    // requisites.
    calculate("NotXML_ИДДРеквДокумента");
    EXPECT_EQ(value("NotXML_ИДДРеквДокумента"), u"АБ, 15, 01.02.2020");
    // A name of just a dash gives an empty result here although the code is filled. The act
    // document further down behaves differently and falls back to its code.
    put("InputData/Documents/Document/Name", " - ");
    calculate("NotXML_ИДокНаим");
    EXPECT_EQ(value("NotXML_ИДокНаим"), QString());

    // An act document without a name: the classifier text of its code.
    openRecord("DocumentAct02", "АктИДДокументы");
    put("Document/Doc1:CodeDocument", "008001001000");
    put("Document/Doc1:Series", "45 01");
    put("Document/Doc1:Number", "123456");
    // The file name is set to show that it does not enter the requisites, which come out as "45
    // 01, 123456". The date is not filled and leaves no trailing comma.
    put("Document/Doc1:AppliedFile/@Name", "скан.pdf");
    calculate("NotXML_АктИДокНаим");
    EXPECT_EQ(value("NotXML_АктИДокНаим"), q("Паспорт гражданина Российской Федерации"));
    calculate("NotXML_АктИДДРеквДокумента");
    EXPECT_EQ(value("NotXML_АктИДДРеквДокумента"), u"45 01, 123456");
}

TEST_F(NestedCalculate, CustomersWithTheFirstCustomerQuestion)
{
    openRecord("Clients2017", "ЗакКР");
    // Name parts are joined with spaces and the identity text follows after a comma; its `<ENTER>`
    // mark becomes a real line break. The blank middle row is skipped without leaving an empty
    // line.
    rows("Clients/Person", {{q("Иванов"), q("Иван"), q(""), q("СНИЛС 1<ENTER>паспорт")},
                            {q(""), q(""), q(""), q(""), q("")},
                            {q("Петров"), q("Пётр"), q("Петрович")}});
    // The first column, the kind of organisation, is not shown. The filled columns after the name
    // get their labels, and the empty ones between them vanish together with theirs.
    rows("Clients/Organization", {{q("Юрлицо"), q("ООО «Кадастр»"), q("7701234567"), q(""), q(""), q("РН-1"), q(""),
                                   q("г. Москва"), q("info@example.ru")}});
    // No means that all customers are wanted: persons first, then organisations, each starting on
    // a new line.
    test::prompts().answer(Answer::No);
    calculate("NotXML_ЗакКР");
    EXPECT_EQ(shown(), QStringList{FirstCustomerQuestion});
    EXPECT_EQ(test::prompts().shown().back().buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(value("NotXML_ЗакКР"), q("Иванов Иван, СНИЛС 1\r\nпаспорт\r\nПетров Пётр Петрович\r\n"
                                       "ООО «Кадастр», ИНН: 7701234567, регистрационный номер: РН-1, адрес: г. Москва, "
                                       "адрес электронной почты: info@example.ru"));

    test::prompts().clear();
    // The field is filled by now, so the overwrite question comes before the one about the first
    // customer. Yes keeps the first customer whole, including the second line of the identity
    // text.
    test::prompts().answer(Answer::Ok).answer(Answer::Yes);
    calculate("NotXML_ЗакКР");
    EXPECT_EQ(shown(), (QStringList{FilledFieldQuestion, FirstCustomerQuestion}));
    EXPECT_EQ(value("NotXML_ЗакКР"), q("Иванов Иван, СНИЛС 1\r\nпаспорт"));

    // An organisation of generation 3: name and INN, the later columns not there.
    open(3);
    openRecord("Clients", "ЗакКР");
    // These rows are five columns wide, so registration number, address and e-mail are not there
    // to be read, and the text ends after the INN.
    rows("Clients/Organization", {{q("Юрлицо"), q("ООО «Ромашка»"), q("7707654321"), q(""), q("")}});
    calculate("NotXML_ЗакКР");
    EXPECT_EQ(value("NotXML_ЗакКР"), q("ООО «Ромашка», ИНН: 7707654321"));
    // No customer at all clears the field.
    rows("Clients/Organization", {{q(""), q(""), q(""), q(""), q("")}});
    test::prompts().answer(Answer::Ok);
    calculate("NotXML_ЗакКР");
    EXPECT_EQ(value("NotXML_ЗакКР"), QString());
}

TEST_F(NestedCalculate, IdentityText)
{
    openRecord("Clients2017", "ЗакКР");
    openRecord("GroupSnils06", nullptr, "Clients/Person");
    // The box chooses the source. Unticked, the text is built from address and document, and the
    // SNILS filled below is ignored; ticked, at the end of the test, the SNILS alone is taken
    // although both texts are still there.
    tick("GroupSnils/XMLTextNode", false);
    put("GroupSnils/SNILS", "12345678901");
    put("GroupSnils/Address/XMLText", "  г. Омск  ");
    calculate("NotXML_NotXML_Clients/Person/GroupSnils/XMLText");
    EXPECT_EQ(value("NotXML_NotXML_Clients/Person/GroupSnils/XMLText"), q("г. Омск"));
    put("GroupSnils/Document/XMLText", "Паспорт 45 01");
    test::prompts().answer(Answer::Ok);
    calculate("NotXML_NotXML_Clients/Person/GroupSnils/XMLText");
    EXPECT_EQ(value("NotXML_NotXML_Clients/Person/GroupSnils/XMLText"), q("г. Омск, Паспорт 45 01"));
    tick("GroupSnils/XMLTextNode");
    test::prompts().answer(Answer::Ok);
    calculate("NotXML_NotXML_Clients/Person/GroupSnils/XMLText");
    EXPECT_EQ(value("NotXML_NotXML_Clients/Person/GroupSnils/XMLText"), u"12345678901");
}

TEST_F(NestedCalculate, ChangeListOfTickedBoxes)
{
    openRecord("StatementGKN", "XMLЗаявлениеXML");
    // The change record of a statement about changes has no owner's address: its last box is the
    // kind of the dwelling.
    openRecord("Flat", nullptr, "StatementGKN/Statement/StatementGKU/GKUIS/Flat/XMLTextNode");
    // Unticks the record row by row, so that the test does not depend on which boxes an empty
    // record starts with.
    for (int r = 0; r < int(record().sIM().size()); ++r)
        record().Элемент(r).setChecked(false);
    const char* const list = "NotXML_StatementGKN/Statement/StatementGKU/GKUIS/Flat/XMLTextNode";
    put(list, "прежний список");
    // The queued OK is for the warning that nothing is ticked. The list is filled, but this
    // computation does not ask about overwriting, so that warning is the single prompt.
    test::prompts().answer(Answer::Ok);
    calculate(list);
    EXPECT_EQ(shown(), QStringList{NoChangeTickedText});
    EXPECT_EQ(test::prompts().shown().back().icon, platform::MessageIcon::Warning);
    EXPECT_EQ(value(list), q("прежний список"));
    EXPECT_FALSE(record().NoSaveM());

    tick("Flat/chAddress");
    tick("Flat/chParts");
    tick("Flat/chTypeAccommodations");
    test::prompts().clear();
    // No answer is queued: the old list is replaced silently. Each ticked box contributes its own
    // phrase, and the three are joined with commas.
    calculate(list);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(value(list), q("адреса, частей, вида жилого помещения"));
    EXPECT_TRUE(record().NoSaveM());
}

} // namespace
} // namespace kvx::nested_editor::editing

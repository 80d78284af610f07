// The availability rules of the built-in records: which fields each deciding box or pick list
// enables, the statement's chain of rules, the full pass over the shown tab, and the states
// kept on the record for the record's checks.
#include "../record_fixture.h"

#include "nested-editor/editing/field_availability.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/nested_record.h"

#include <gtest/gtest.h>

using namespace kvx;
using document::DependentFieldEffects;
using nested_editor::NestedRecord;
using nested_editor::editing::fieldAvailability;

namespace {

// Ids of the statement's deciding pick lists. The last three also stand among the dependent rows
// below because other rules enable or disable them; the kind is missing there because no rule
// decides it.
const char* const Kind = "StatementGKN/Type";
const char* const Basis = "StatementGKN/Statement/StatementGKU/GKU/BasisConsideration/XMLTextNode";
const char* const Delivery = "StatementGKN/Statement/StatementGKU/Delivery/XMLTextNode";
const char* const CopyList = "StatementGKN/Statement/StatementGKU/Delivery/Copy/XMLTextNode";

// The statement's dependent fields in the order of the record.
const char* const StatementRows[] = {
    Basis,
    "StatementGKN/Statement/StatementGKU/GKU/BasisConsideration/Other",
    "StatementGKN/Statement/StatementGKU/GKUIS/Flat",
    "StatementGKN/Statement/StatementGKU/GKUIS/Flat/XMLTextNode",
    "StatementGKN/Statement/AdditionalDocument/NumberRegFolder",
    Delivery,
    "StatementGKN/Statement/StatementGKU/Delivery/LinkEmail",
    "StatementGKN/Statement/StatementGKU/Delivery/OKUMFC/NameOKU",
    "StatementGKN/Statement/StatementGKU/Delivery/OKUMFC/AddressMFC",
    "StatementGKN/Statement/StatementGKU/Delivery/OKUMFC/AdditionalCopy",
    CopyList,
    "StatementGKN/Statement/StatementGKU/Delivery/Copy/OKUMFC/NameOKUCopy",
    "StatementGKN/Statement/StatementGKU/Delivery/Copy/OKUMFC/AddressMFCCopy",
    "StatementGKN/Statement/StatementGKU/Delivery/ReceiptPostAddress",
};

// Stands in for the window: it reports whichever tab a test selects and counts how often
// availability is applied, without looking at the effects.
struct TabView : nested_editor::NestedRecordView {
    int tab = 0;
    int applied = 0;
    int selectedTab() const override { return tab; }
    void applyAvailability(const DependentFieldEffects&) override { ++applied; }
};

// Holds one built record of a given kind with its parent document and view. The parent is declared
// before the record, so it is destroyed after it and the borrowed pointer stays valid for the
// record's whole life.
struct Record {
    test::MainDocument main;
    std::unique_ptr<NestedRecord> r;
    TabView view;

    explicit Record(const char* kind)
    {
        // Constructing a Record resets the shared services, so a test that needs special services
        // must set them after this point.
        nested_editor::services() = {};
        nested_editor::NestedEditorParameters p;
        p.sRVers = QString::fromUtf8(kind);
        p.formname = QStringLiteral("Окно");
        p.parentDocument = main.doc.get();
        r = std::make_unique<NestedRecord>(p, nested_editor::builtInRecordTables());
        // A constructor cannot use the ASSERT macros, since they return from the function; a
        // failure is reported here and construction goes on.
        EXPECT_FALSE(r->DefineRecordKinds());
        // The empty record comes after the kinds are defined and before any test sets a field,
        // because the helpers below reach their fields through it.
        r->buildEmptyRecord();
        r->setView(&view);
    }
    // Members are destroyed in reverse order, so the view goes before the record. Detaching it
    // first keeps the record from holding a pointer to a dead view.
    ~Record() { r->setView(nullptr); }

    // Turns an id into the code the rules work with. An unknown id fails the test by name but does
    // not stop it, because a function that returns a value can use only EXPECT.
    int code(const char* id, int copy = 1) const
    {
        const int row = r->НомерЗакладки(QString::fromUtf8(id));
        EXPECT_GE(row, 0) << id;
        return document::elementCode(copy, row);
    }
    // A refused text ends only this helper; the calling test carries on with the old value and the
    // failure already recorded.
    void set(const char* id, const char* text, int copy = 1)
    {
        ASSERT_TRUE(r->Элемент(code(id, copy)).setText(QString::fromUtf8(text))) << id;
    }
    void tick(const char* id, bool on, int copy = 1) { r->Элемент(code(id, copy)).setChecked(on); }
    // Reads the state, clears one flag and writes it back, so that the rest of the state is kept.
    void disable(const char* id)
    {
        nested_editor::ControlState s = r->controlState(code(id), 0);
        s.enabled = false;
        r->setControlState(code(id), 0, s);
    }
    // Runs the rule of a single deciding field. The shown copy is left empty, so the copy is told
    // by the field's code alone.
    DependentFieldEffects rule(const char* id, int copy = 1) const { return fieldAvailability(*r, code(id, copy), {}); }
    // The decisions about `ids`: '1' enabled, '0' disabled, '-' none. The labels and the
    // button follow the value wherever they are decided.
    std::string enabled(const DependentFieldEffects& e, std::initializer_list<const char*> ids, int copy = 1) const
    {
        std::string out;
        for (const char* id : ids)
            out += mark(e, id, copy);
        return out;
    }
    // Returns 14 marks in the order of StatementRows. Index 5 is the delivery list and 6 to 13 are
    // the fields that depend on it, which is what the substr calls in later tests rely on.
    std::string statement(const DependentFieldEffects& e, int copy = 1) const
    {
        std::string out;
        for (const char* id : StatementRows)
            out += mark(e, id, copy);
        return out;
    }

private:
    // Reduces the separate decisions about one field to a single mark and fails the test when they
    // contradict each other.
    char mark(const DependentFieldEffects& e, const char* id, int copy) const
    {
        const auto f = e.find(code(id, copy));
        if (!f)
            return '-';
        // Separators have labels but no value decision, so the caption speaks for them.
        const std::optional<bool> v = f->value ? f->value : f->caption;
        // Parts without a decision are skipped; those that have one must agree with the mark, so a
        // single digit can stand for the whole field.
        for (const std::optional<bool>& part : {f->caption, f->hint, f->button})
            if (part) {
                EXPECT_EQ(*part, *v) << id;
            }
        return *v ? '1' : '0';
    }
};

} // namespace

TEST(NestedAvailability, SnilsBoxBothWays)
{
    for (const char* kind : {"GroupSnils", "GroupSnils06"}) {
        Record rec(kind);
        // The deduced type is an initializer list whose array lives as long as this variable, so
        // it can be passed to the helper repeatedly.
        const auto ids = {"GroupSnils/SNILS", "GroupSnils/Address", "GroupSnils/Address/XMLText", "GroupSnils/Document",
                          "GroupSnils/Document/XMLText"};
        rec.tick("GroupSnils/XMLTextNode", true);
        DependentFieldEffects e = rec.rule("GroupSnils/XMLTextNode");
        // Ticked means the number is given: SNILS is enabled, and the address and document with
        // their texts are disabled. Unticking turns each digit round, to "01111".
        EXPECT_EQ(rec.enabled(e, ids), "10000") << kind;
        // The edit buttons of the address and the document follow.
        ASSERT_TRUE(e.find(rec.code("GroupSnils/Address")));
        EXPECT_EQ(e.find(rec.code("GroupSnils/Address"))->button, false);
        EXPECT_FALSE(e.hideCellEditors);
        rec.tick("GroupSnils/XMLTextNode", false);
        EXPECT_EQ(rec.enabled(rec.rule("GroupSnils/XMLTextNode"), ids), "01111") << kind;
    }
}

TEST(NestedAvailability, NoFloorsInBothPositionKinds)
{
    {
        // Each position kind has its own block, so the first record is gone before the second one
        // resets the shared services.
        Record rec("PositionInObject");
        const auto ids = {"NotXML_PositionInObject/Position/@NumberOnPlan", "PositionInObject/Position/@NumberOnPlan",
                          "PositionInObject/Position/Plans", "NotXML_PositionInObject/Levels",
                          "PositionInObject/Levels"};
        rec.tick("PositionInObject/XMLTextNode", true);
        const DependentFieldEffects e = rec.rule("PositionInObject/XMLTextNode");
        // Ticked means no floors: the number on the plan, under its separator, and the plans are
        // enabled, while the floors and their separator are disabled.
        EXPECT_EQ(rec.enabled(e, ids), "11100");
        // The grey header is the reverse of enabled: true for the disabled floors table and false
        // for the enabled plans.
        EXPECT_EQ(e.find(rec.code("PositionInObject/Levels"))->headerGrey, true);
        EXPECT_EQ(e.find(rec.code("PositionInObject/Position/Plans"))->headerGrey, false);
        // A separator's line has no enabled state: only its labels are decided.
        EXPECT_FALSE(e.find(rec.code("NotXML_PositionInObject/Levels"))->value);
        // This rule switches tables on and off and asks for open cell editors to be hidden; the
        // SNILS and electronic boxes do not.
        EXPECT_TRUE(e.hideCellEditors);
        rec.tick("PositionInObject/XMLTextNode", false);
        EXPECT_EQ(rec.enabled(rec.rule("PositionInObject/XMLTextNode"), ids), "00011");
    }
    {
        // No floors table: the run ends at the floor's position.
        Record rec("PositionInObjectCar");
        rec.tick("PositionInObject/XMLTextNode", true);
        EXPECT_EQ(rec.enabled(rec.rule("PositionInObject/XMLTextNode"),
                              {"PositionInObject/Position/@NumberOnPlan", "PositionInObject/Position/Plans",
                               "PositionInObject/Level/@Number", "PositionInObject/Level/@Type",
                               "PositionInObject/Level/Position", "PositionInObject/Level/Position/XMLText"}),
                  "110000");
    }
}

TEST(NestedAvailability, StatementKindRunsTheChain)
{
    // A first digit of 1 does not carry on to the second: the basis list becomes enabled but is
    // still empty, so its "other" text stays disabled. In the same way an enabled but empty
    // delivery list leaves its eight fields at 0. An unknown kind behaves like an empty one and
    // also disables the delivery list.
    const struct {
        const char* kind;
        const char* rows; // StatementRows
    } cases[] = {
        // basis, other, change, its text, main number | delivery, e-mail, name, address,
        // extra copy, copy list, copy name, copy address, receipt address
        {"Постановка на учет", "10000"
                               "100000000"},
        {"Учет изменений", "00110"
                           "100000000"},
        {"Исправление кадастровой ошибки", "00110"
                                           "100000000"},
        // Additional documents: every delivery field is disabled with the pick list.
        {"Представление дополнительных документов", "00001"
                                                    "000000000"},
        {"", "00000"
             "000000000"},
        {"не из списка", "00000"
                         "000000000"},
    };
    for (const auto& c : cases) {
        // A new record for each kind, so no choice or state from the case before can influence the
        // result.
        Record rec("StatementGKN");
        rec.set(Kind, c.kind);
        const DependentFieldEffects e = rec.rule(Kind);
        EXPECT_EQ(rec.statement(e), c.rows) << c.kind;
        // The kind's own list is never decided.
        EXPECT_FALSE(e.find(rec.code(Kind))) << c.kind;
    }
}

TEST(NestedAvailability, BasisDeliveryAndCopyChoices)
{
    Record rec("StatementGKN");
    rec.set(Kind, "Постановка на учет");
    rec.set(Basis, "иное");
    // Only the choice "иное" calls for a text of its own; the other basis disables that field
    // again.
    EXPECT_EQ(rec.enabled(rec.rule(Basis), {"StatementGKN/Statement/StatementGKU/GKU/BasisConsideration/Other"}), "1");
    rec.set(Basis, "FZ189");
    EXPECT_EQ(rec.enabled(rec.rule(Basis), {"StatementGKN/Statement/StatementGKU/GKU/BasisConsideration/Other"}), "0");

    // The lists accept an entry's text as well as its code, and the rows mix both. In "01111111"
    // for MFC with RefusalMFC, the 0 is the e-mail, then come office name, address, extra copy,
    // copy list, both copy fields and the receipt address. With RefusalPostAddress the copy's name
    // drops to 0 but its address stays. An empty delivery disables everything, whatever the copy
    // list says.
    const struct {
        const char* delivery;
        const char* copy;
        const char* rows; // e-mail ... receipt address
    } cases[] = {
        {"Посредством отправления электронного документа с использованием веб-сервисов", "", "00001001"},
        {"WebService", "в ОКУ", "00001101"},
        {"В виде документа на бумажном носителе в многофункциональном центре", "не отправлять", "01111001"},
        {"MFC", "RefusalMFC", "01111111"},
        {"OKU", "RefusalPostAddress", "01011011"},
        {"LinkEmail", "RefusalPostAddress", "10001011"},
        {"PostAddress", "", "00111001"},
        {"", "RefusalMFC", "00000000"},
    };
    // The record is shared by the cases, so each one sets both lists, even to an empty text, to
    // leave nothing of the case before.
    for (const auto& c : cases) {
        rec.set(Delivery, c.delivery);
        rec.set(CopyList, c.copy);
        const DependentFieldEffects e = rec.rule(Delivery);
        std::string got;
        // Starts at the e-mail: the rows before it, the delivery list included, are not decided by
        // the delivery rule.
        for (size_t i = 6; i < std::size(StatementRows); ++i)
            got += rec.enabled(e, {StatementRows[i]});
        EXPECT_EQ(got, c.rows) << c.delivery << " / " << c.copy;
    }
}

TEST(NestedAvailability, ADisabledDecidingFieldReadsAsEmpty)
{
    Record rec("StatementGKN");
    rec.set(Delivery, "MFC");
    rec.set(CopyList, "RefusalMFC");
    // The same two choices give "01111111" while the list is enabled. Disabled, it keeps its text
    // but counts as empty, so all eight dependent fields go to 0.
    rec.disable(Delivery);
    EXPECT_EQ(rec.statement(rec.rule(Delivery)), "-----"
                                                 "-00000000");
}

TEST(NestedAvailability, ElectronicBoxOfBothDocumentKinds)
{
    const struct {
        const char* kind;
        const char* prefix;
    } cases[] = {{"AttorneyDocument", "AttorneyDocument/GKN1:"}, {"AppliedDocument", "AppliedDocument/"}};
    for (const auto& c : cases) {
        Record rec(c.kind);
        const std::string p = c.prefix;
        const std::string box = p + "Quantity/Qua1:Electronically";
        // The ids are joined at run time and kept in this array because the helpers take plain
        // pointers into the strings.
        const std::string ids[] = {p + "Quantity/Qua1:Original/@Quantity", p + "Quantity/Qua1:Original/@QuantitySheet",
                                   p + "Quantity/Qua1:Copy/@Quantity", p + "Quantity/Qua1:Copy/@QuantitySheet"};
        for (bool on : {true, false}) {
            rec.tick(box.c_str(), on);
            const DependentFieldEffects e = rec.rule(box.c_str());
            for (const std::string& id : ids) {
                // An electronic document has no sheets to count, so the box disables both
                // quantities of the original and of the copy.
                EXPECT_EQ(rec.enabled(e, {id.c_str()}), on ? "0" : "1") << id;
                // Checks that nothing is decided about the button at all; a decision to disable it
                // would fail here.
                EXPECT_FALSE(e.find(rec.code(id.c_str()))->button);
            }
            EXPECT_FALSE(e.hideCellEditors);
        }
    }
}

TEST(NestedAvailability, FullPassOfTheShownTab)
{
    Record rec("StatementGKN");
    // The tab key of the section that holds the kind; together with a copy number it names the
    // shown tab for a full pass.
    const QString key = rec.r->sRM()[rec.r->НомерЗакладки(QString::fromUtf8(Kind))];
    rec.set(Kind, "Представление дополнительных документов");
    rec.set(Delivery, "MFC");
    // Kind "3" in a full pass too: the delivery pick list is disabled first and not read.
    const DependentFieldEffects e = fieldAvailability(*rec.r, 0, {key, 1});
    EXPECT_EQ(rec.statement(e), "00001"
                                "000000000");

    // A code of a field that decides nothing, a tab of another key, a copy not added.
    EXPECT_TRUE(rec.rule("StatementGKN/Title/RecipientName").isEmpty());
    EXPECT_TRUE(fieldAvailability(*rec.r, 0, {QStringLiteral("Другая"), 1}).isEmpty());
    EXPECT_TRUE(fieldAvailability(*rec.r, 0, {key, 2}).isEmpty());
}

TEST(NestedAvailability, FullPassOnCopyTwoRerunsOnCopyOne)
{
    Record rec("StatementGKN");
    const int row = rec.r->НомерЗакладки(QString::fromUtf8(Kind));
    const QString key = rec.r->sRM()[row];
    // An unknown key would give -1, which the assertion stops before it is used as a section
    // number.
    const int section = int(rec.r->kindKeys().indexOf(key));
    ASSERT_GE(section, 0);
    // The order matters: first there must be room for two copies, then the second is marked as
    // added, then the grid is filled; only after that are the fields of copy 2 set.
    rec.r->document().sectionCopies().setCopyCount(section, 2);
    ASSERT_TRUE(rec.r->document().sectionCopies().setAdded(section, 2, true));
    rec.r->FillSectionGrid(true, section);
    rec.set(Kind, "Постановка на учет", 2);
    rec.set(Delivery, "MFC", 2);
    const DependentFieldEffects e = fieldAvailability(*rec.r, 0, {key, 2});
    // Rule 3 on copy 2; its re-runs of the basis and delivery rules on copy 1, whose kind is
    // empty; then the delivery rules on copy 2.
    EXPECT_EQ(rec.statement(e, 2).substr(0, 6), "100001");
    // The same digits as for MFC without a copy choice: office name, address, extra copy, copy
    // list and receipt address.
    EXPECT_EQ(rec.statement(e, 2).substr(6), "01111001");
    // On copy 1 only the "other" text is decided, by the basis rule; the kind rule never ran
    // there, so the remaining marks are dashes.
    EXPECT_EQ(rec.statement(e, 1).substr(0, 5), "-0---");
    EXPECT_EQ(rec.statement(e, 1).substr(6), "00000000");
}

TEST(NestedAvailability, ATabWithoutDecidingFields)
{
    Record rec("Clients2017");
    const QString key = rec.r->kindKeys().value(0);
    EXPECT_TRUE(fieldAvailability(*rec.r, 0, {key, 1}).isEmpty());
    // A code that names a field makes no difference either, since that field has no rule.
    EXPECT_TRUE(fieldAvailability(*rec.r, rec.code("Clients/Person"), {key, 1}).isEmpty());
}

TEST(NestedAvailability, TheStatesAreKeptOnTheRecord)
{
    Record rec("StatementGKN");
    rec.set(Kind, "Представление дополнительных документов");
    rec.view.tab = 0;
    nested_editor::editing::updateFieldAvailability(*rec.r, rec.code(Kind));
    // One call to the view covers the whole chain of rules, however many fields it decided.
    EXPECT_EQ(rec.view.applied, 1);
    const int number = rec.code("StatementGKN/Statement/AdditionalDocument/NumberRegFolder");
    const int email = rec.code("StatementGKN/Statement/StatementGKU/Delivery/LinkEmail");
    // The kind enables the folder number and disables the e-mail, and both decisions must reach
    // each of these parts of the stored state.
    for (int part : {0, 1, 2}) {
        EXPECT_TRUE(rec.r->controlState(number, part).enabled) << part;
        EXPECT_FALSE(rec.r->controlState(email, part).enabled) << part;
    }
    EXPECT_FALSE(rec.r->controlState(rec.code("StatementGKN/Statement/StatementGKU/GKUIS/Flat"), 3).enabled);
    // The next run reads the delivery list as disabled.
    rec.set(Kind, "Постановка на учет");
    // Setting the kind again changes only its text. The delivery list keeps the disabled state
    // stored by the update above, so "MFC" is read as empty and its fields stay at 0.
    rec.set(Delivery, "MFC");
    EXPECT_EQ(rec.statement(rec.rule(Delivery)).substr(6), "00000000");
    // The shown copy comes from the selected tab.
    const auto shown = nested_editor::editing::shownCopy(*rec.r);
    EXPECT_EQ(shown.sectionKey, rec.r->tabs().value(0).tag);
    EXPECT_EQ(shown.copy, 1);
}

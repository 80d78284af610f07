// A new statement and its record of changes prefilled from a plan: a small plan of the three
// sections the prefill reads, its copies added as each case needs.

#include "nested-editor/records/statement_prefill.h"

#include "nested-editor/nested_editor_services.h"
#include "nested-editor/record_fixture.h"
#include "nested-editor/records/opened_record.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kvx::nested_editor::records {
namespace statement_prefill_test {

using test::u8;

// Builds a small plan, fills a new nested record from it and checks what the prefill took over.
// The boxes of a "Flat" record and the type of a "StatementGKN" record are checked by calling
// FillStatementFromPlan directly, the opening of a record by going through Opened. In the direct
// tests a Plan comes first, its copies are added and their fields set, and only then is the record
// made, prefilled and read back. An empty text and "-" count as no value, while a single blank
// counts as one. A plan made as the program's own works on global definitions and a global
// document, which its destructor empties.
const char* const CharacteristicsFields[] = {"ХПлощадьЗд",       "ЧАдресXML",   "ХНазнЗд",
                                             "НомерБезЭтажаXML", "ХКадНомерЗУ", "ХВидЖилПом"};

// A plan of "Титульный" (copy 1 added), "Характеристики" and "Части" (none added); `lacking`
// names fields its generation does not have.
struct Plan {
    // Declared before ownDoc, which is built over these definitions: members are destroyed in
    // reverse order, so the document goes first.
    definitions::DefinitionStore ownDefs;
    std::unique_ptr<document::Document> ownDoc;
    definitions::DefinitionStore& defs;
    document::Document* doc = nullptr;
    bool program = false;

    // With `inProgram` the plan is the program's own document, which the opening prefills from.
    explicit Plan(const QStringList& lacking = {}, bool inProgram = false)
        : defs(inProgram ? definitions::definitions() : ownDefs), program(inProgram)
    {
        definitions::FieldDefinitionTable f;
        const auto field = [&](const char* section, const char* id) {
            // A lacking field gets no row at all, which differs from a row with an empty value.
            if (lacking.contains(u8(id)))
                return;
            test::appendMainField(f, u8(id), u8(id), QStringLiteral("Текст"));
            // Overwrites the section of the row just appended, so it has to follow the append.
            f.SectionKey.last() = u8(section);
        };
        field("Титульный", "ТЛКадНомер");
        for (const char* id : CharacteristicsFields)
            field("Характеристики", id);
        field("Части", "ЧНомерЧасти");
        definitions::SectionSet s = test::titlePageSection();
        // The section lists run in parallel by index: 0 is the title page, required and
        // single-copy, while 1 and 2 are optional and may have several copies.
        s.SectionKeys = {u8("Титульный"), u8("Характеристики"), u8("Части")};
        s.SectionTitles = s.SectionKeys;
        s.SectionTabCaptions = s.SectionKeys;
        s.SectionRequired = {true, false, false};
        s.SectionMultiCopy = {false, true, true};
        s.SectionHasRaster = {false, false, false};
        s.SectionHasDrawing = {false, false, false};
        // The tables must be in place before the document builds its copies from them. Both f and
        // s are moved from here and must not be used afterwards.
        defs.setActiveTables(std::move(f), {}, {}, std::move(s));
        defs.BuildTableFirstColumnRow(false);
        if (program) {
            doc = &document::document();
        } else {
            ownDoc = std::make_unique<document::Document>(defs);
            doc = ownDoc.get();
        }
        // The program's document outlives a Plan, so it is unloaded before copies are built for
        // the new tables.
        doc->unload();
        doc->buildCopies();
    }
    ~Plan()
    {
        // A plan of its own is freed with its members; only the global state needs emptying, the
        // document before the tables it was built on.
        if (!program)
            return;
        doc->unload();
        defs.setActiveTables({}, {}, {}, {});
    }
    void add(const char* section, int copy)
    {
        const int s = defs.НомерРаздела(u8(section));
        doc->sectionCopies().setAdded(s, copy, true);
        // The count is only ever raised. Adding copy 2 first gives a count of at least 2 while
        // copy 1 stays not added, which the "first added copy" case relies on.
        if (doc->sectionCopies().copyCount(s) < copy)
            doc->sectionCopies().setCopyCount(s, copy);
        doc->buildCopy(s, copy);
    }
    void set(const char* id, const QString& value, int copy = 1)
    {
        // A failed ASSERT leaves only this helper, not the calling test, so the id is printed to
        // show which field was refused.
        ASSERT_TRUE(doc->Элемент(document::elementCode(copy, defs.НомерЗакладки(u8(id)))).setText(value)) << id;
    }
};

// A new record of the kind, as the editor makes it before the prefill.
std::unique_ptr<NestedRecord> newRecord(const char* kind)
{
    NestedEditorParameters p;
    p.sRVers = u8(kind);
    p.formname = u8(kind);
    auto r = std::make_unique<NestedRecord>(std::move(p));
    // EXPECT, because ASSERT cannot be used in a function that returns a value. The kind is
    // defined before the empty record is built from it.
    EXPECT_FALSE(r->DefineRecordKinds()) << kind;
    r->buildEmptyRecord();
    return r;
}

// The order matters: untickedBoxes reports in this order and the lists are compared item by item,
// so each expected list must follow it.
const QStringList ChangeBoxes = {u8("Flat/chArea"),        u8("Flat/chAddress"),
                                 u8("Flat/chParts"),       u8("Flat/chAssignation"),
                                 u8("Flat/chLocation"),    u8("Flat/chParentCadastralNumber"),
                                 u8("Flat/chLevel"),       u8("Flat/chTypeAccommodations"),
                                 u8("Flat/chAddressOwner")};

QStringList untickedBoxes(NestedRecord& r)
{
    QStringList out;
    for (const QString& id : ChangeBoxes) {
        // The statement's record of changes has no owner's address.
        const int row = r.НомерЗакладки(id);
        // A box without a row is passed over, not reported as unticked. mid(5) drops "Flat/", so
        // "Flat/chArea" is reported as "chArea".
        if (row >= 0 && !r.Элемент(row).checked())
            out << id.mid(5);
    }
    return out;
}

struct ChangesCase {
    const char* name;
    int characteristicsCopy; // 0: none added
    bool parts;
    // Keyed by std::string so that a lookup compares the text of the id and not its pointer.
    std::map<std::string, const char*> values; // the characteristics; the others filled
    QStringList lacking;
    QStringList unticked;
};

class ChangesPrefill : public ::testing::TestWithParam<ChangesCase> {};

TEST_P(ChangesPrefill, UnticksWhatThePlanLeavesWithoutAValue)
{
    const ChangesCase& c = GetParam();
    Plan plan(c.lacking);
    // The part's number is left empty: the added copy alone is enough to keep chParts ticked.
    if (c.parts)
        plan.add("Части", 1);
    if (c.characteristicsCopy > 0) {
        plan.add("Характеристики", c.characteristicsCopy);
        for (const char* id : CharacteristicsFields) {
            // A lacking field has no row to write to, so setting it would fail the case.
            if (c.lacking.contains(u8(id)))
                continue;
            const auto v = c.values.find(id);
            plan.set(id, u8(v == c.values.end() ? "заполнено" : v->second), c.characteristicsCopy);
        }
    }
    std::unique_ptr<NestedRecord> r = newRecord("Flat");
    // The boxes present must start ticked, otherwise one found unticked later would not prove that
    // the prefill cleared it.
    ASSERT_TRUE(untickedBoxes(*r).isEmpty());
    FillStatementFromPlan(*r, *plan.doc);
    EXPECT_EQ(untickedBoxes(*r), c.unticked) << c.name;
}

// Seven boxes for six characteristics, since "НомерБезЭтажаXML" decides both chLocation and
// chLevel.
const QStringList AllButParts = {
    u8("chArea"),  u8("chAddress"),           u8("chAssignation"), u8("chLocation"), u8("chParentCadastralNumber"),
    u8("chLevel"), u8("chTypeAccommodations")};

// With neither section added, no box is unticked. Once one of them is added, the absent one counts
// as having no value: parts alone untick the seven boxes of the characteristics, and
// characteristics alone untick chParts.
INSTANTIATE_TEST_SUITE_P(
    Plans, ChangesPrefill,
    ::testing::Values(
        ChangesCase{"neither section added", 0, false, {}, {}, {}},
        ChangesCase{"parts without characteristics", 0, true, {}, {}, AllButParts},
        ChangesCase{"characteristics without parts, area \"-\"",
                    1,
                    false,
                    {{"ХПлощадьЗд", "-"}},
                    {},
                    {u8("chArea"), u8("chParts")}},
        ChangesCase{"floor position empty", 1, true, {{"НомерБезЭтажаXML", ""}}, {}, {u8("chLocation"), u8("chLevel")}},
        ChangesCase{"a blank is a value",
                    1,
                    true,
                    {{"ХПлощадьЗд", " "}, {"ХКадНомерЗУ", "-"}},
                    {},
                    {u8("chParentCadastralNumber")}},
        ChangesCase{"every characteristic empty",
                    1,
                    true,
                    {{"ХПлощадьЗд", ""},
                     {"ЧАдресXML", ""},
                     {"ХНазнЗд", ""},
                     {"НомерБезЭтажаXML", ""},
                     {"ХКадНомерЗУ", ""},
                     {"ХВидЖилПом", "-"}},
                    {},
                    AllButParts},
        // Copy 1 is not added: the first added copy is read.
        ChangesCase{"the first added copy", 2, true, {{"ХВидЖилПом", ""}}, {}, {u8("chTypeAccommodations")}},
        // A generation without the floor position and the kind of dwelling leaves their boxes.
        ChangesCase{"fields the generation lacks",
                    1,
                    true,
                    {{"ХПлощадьЗд", ""}, {"ХНазнЗд", ""}},
                    {u8("НомерБезЭтажаXML"), u8("ХВидЖилПом")},
                    {u8("chArea"), u8("chAssignation")}}),
    [](const ::testing::TestParamInfo<ChangesCase>& i) { return "case" + std::to_string(i.index); });

TEST(StatementPrefill, KindFollowsThePremisesCadastralNumber)
{
    const struct {
        const char* number;
        const char* kind;
    } cases[] = {
        {"", "Постановка на учет"},
        {"-", "Постановка на учет"},
        {" ", "Учет изменений"},
        {"77:01:0001001:1234", "Учет изменений"},
    };
    for (const auto& c : cases) {
        Plan plan;
        // No add() is needed, as the title page's copy 1 is there from the start.
        plan.set("ТЛКадНомер", u8(c.number));
        std::unique_ptr<NestedRecord> r = newRecord("StatementGKN");
        FillStatementFromPlan(*r, *plan.doc);
        EXPECT_EQ(r->Элемент(r->НомерЗакладки(u8("StatementGKN/Type"))).text(), u8(c.kind)) << '"' << c.number << '"';
    }
    // A plan whose generation has no such field leaves the kind alone.
    Plan older({u8("ТЛКадНомер")});
    std::unique_ptr<NestedRecord> r = newRecord("StatementGKN");
    FillStatementFromPlan(*r, *older.doc);
    // In Qt a null QString equals an empty one, so this checks that the type still has no text.
    EXPECT_EQ(r->Элемент(r->НомерЗакладки(u8("StatementGKN/Type"))).text(), QString());
}

// The opening prefills a statement never saved, and only such a one.
TEST(StatementPrefill, OnlyANewStatementIsPrefilledWhenItOpens)
{
    // Declared before the opened records, so it is destroyed after them and the global document
    // stays filled while they exist.
    Plan plan({}, true);
    plan.set("ТЛКадНомер", u8("77:01:0001001:1234"));
    Opened fresh;
    fresh.fromField("StatementGKN", {});
    Opened saved;
    // Type 1 reads as "Постановка на учет", whereas the plan's number would give "Учет изменений",
    // so a prefill of the saved record would show.
    saved.fromField("StatementGKN", u8("<StatementGKN><Type>1</Type></StatementGKN>"));
    EXPECT_EQ(fresh.value("StatementGKN/Type"), u8("Учет изменений"));
    // The prefill does not count as a change by the user.
    EXPECT_FALSE(fresh.record->NoSaveM());
    EXPECT_EQ(saved.value("StatementGKN/Type"), u8("Постановка на учет"));
}

} // namespace statement_prefill_test
} // namespace kvx::nested_editor::records

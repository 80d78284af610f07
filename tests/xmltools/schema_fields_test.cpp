// What ties a schema node to a field: the match of a path over the field and column
// definitions (as the rule reads and from the map), the jump's target, its tab and its
// message, and the analyser window's layout.
#include "definitions/definition_store.h"
#include "support/definition_records.h"
#include "support/texts.h"
#include "xmltools/schema_fields.h"

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::xmltools;
using test::ColumnRow;
using test::FieldRow;
using Kind = SchemaFieldMatch::Kind;

namespace {

class SchemaFields : public ::testing::Test {
protected:
    void SetUp() override
    {
        definitions::DefinitionTexts texts;
        texts.fields[2] = test::fieldTableText({
            FieldRow{.section = S("Титульный"),
                     .id = S("Ф1"),
                     .kind = S("Текст"),
                     .caption = S("  Фамилия "),
                     .xmlPath = S("TP/A/Name  TP/B/Name")},
            FieldRow{.section = S("Титульный"), .id = S("Ф2"), .kind = S("Текст"), .xmlPath = S("TP/A/Name/Long")},
            FieldRow{.section = S("Характеристики"),
                     .id = S("Т1"),
                     .kind = S("Таблица"),
                     .caption = S("Помещения"),
                     .xmlPath = S("TP/Rooms")},
            FieldRow{.section = S("Характеристики"), .id = S("Ф3"), .kind = S("Текст"), .xmlPath = S("TP/Both")},
        });
        texts.columns[2] = test::columnTableText({
            ColumnRow{.section = S("Характеристики"),
                      .table = S("Т1"),
                      .id = S("К1"),
                      .caption = S("Номер"),
                      .xmlPath = S("TP/Rooms/Room/@Number")},
            ColumnRow{.section = S("Характеристики"),
                      .table = S("Т1"),
                      .id = S("К2"),
                      .caption = S("Площадь"),
                      .xmlPath = S("TP/Both TP/Rooms/Room/Area")},
        });
        defs.LoadDefinitionTables(texts);
        defs.applySchemaVersion(6);
    }
    definitions::DefinitionStore defs;
};

TEST_F(SchemaFields, PathMatchesTheFirstFieldThenTheColumns)
{
    const struct {
        const char* path;
        SchemaFieldMatch match;
    } cases[] = {
        {"TP/A/Name", {Kind::Field, 0}}, // the first of two paths
        {"TP/B/Name", {Kind::Field, 0}}, // the second, after two blanks
        {"TP/A/Name/Long", {Kind::Field, 1}},
        {"TP/A", {}},      // the beginning of a path
        {"tp/a/name", {}}, // case matters
        {"TP/Rooms/Room/@Number", {Kind::Column, 0}},
        {"TP/Rooms/Room/Area", {Kind::Column, 1}},
        {"TP/Both", {Kind::Field, 3}}, // a field before a column
        {"", {}},
    };
    const SchemaFieldIndex index(defs);
    for (const auto& c : cases) {
        EXPECT_EQ(matchSchemaFieldPath(defs, S(c.path)), c.match) << c.path;
        EXPECT_EQ(index.match(S(c.path)), c.match) << c.path;
    }
    // Built once per table set: the same object while the tables stay.
    const SchemaFieldIndex* first = &schemaFieldIndex(defs);
    EXPECT_EQ(first->match(S("TP/Both")), (SchemaFieldMatch{Kind::Field, 3}));
    EXPECT_EQ(&schemaFieldIndex(defs), first);
}

TEST_F(SchemaFields, JumpTargetsAndTheirTabs)
{
    const std::optional<SchemaJumpTarget> field = schemaJumpTarget(defs, {Kind::Field, 0});
    ASSERT_TRUE(field);
    EXPECT_FALSE(field->column);
    EXPECT_EQ(field->sectionKey, S("Титульный"));
    EXPECT_EQ(field->targetRow, 0);
    const std::optional<SchemaJumpTarget> column = schemaJumpTarget(defs, {Kind::Column, 1});
    ASSERT_TRUE(column);
    EXPECT_TRUE(column->column);
    EXPECT_EQ(column->caption, S("Площадь"));
    EXPECT_EQ(column->tableCaption, S("Помещения"));
    EXPECT_EQ(column->targetRow, 2);
    EXPECT_FALSE(schemaJumpTarget(defs, {}));

    // Two copies: the first tab of the section in tab order, with its caption's copy number.
    const int s = defs.НомерРаздела(S("Характеристики"));
    const QList<SchemaJumpTab> tabs{{S("Титульный"), S("Титульный")},
                                    {S("Характеристики"), S("Характеристики 3")},
                                    {S("Характеристики"), S("Характеристики 2")},
                                    {S("Характеристики"), S("Характеристики 400")}};
    QSet<int> added{2, 3, 400};
    auto isAdded = [&](int section, int copy) { return section == s && added.contains(copy); };
    SchemaJumpTabChoice t = chooseSchemaJumpTab(defs, tabs, S("Характеристики"), isAdded);
    EXPECT_EQ(t.index, 1);
    EXPECT_EQ(t.copy, 3);
    added.remove(3);
    t = chooseSchemaJumpTab(defs, tabs, S("Характеристики"), isAdded);
    EXPECT_EQ(t.index, 2);
    EXPECT_EQ(t.copy, 2);
    // A copy past 300 never qualifies; a tag is compared exactly.
    added.remove(2);
    EXPECT_EQ(chooseSchemaJumpTab(defs, tabs, S("Характеристики"), isAdded).index, -1);
    EXPECT_EQ(chooseSchemaJumpTab(defs, tabs, S("характеристики"), [](int, int) { return true; }).index, -1);
    // A caption without digits is copy 1; a section not added gives no tab.
    t = chooseSchemaJumpTab(defs, tabs, S("Титульный"), [](int, int c) { return c == 1; });
    EXPECT_EQ(t.index, 0);
    EXPECT_EQ(t.copy, 1);
    EXPECT_EQ(chooseSchemaJumpTab(defs, tabs, S("Титульный"), [](int, int) { return false; }).index, -1);

    EXPECT_EQ(schemaJumpRefusal(*field),
              S("Невозможно перейти к элементу  \"Фамилия\" , так как раздел \"Титульный\" не добавлен."));
    EXPECT_EQ(schemaJumpRefusal(*column), S("Невозможно перейти к элементу  \"Площадь\" таблицы \"Помещения\", так как "
                                            "раздел \"Характеристики\" не добавлен."));
}

TEST(SchemaWindowLayout, FollowsTheSizeAndSkipsWhatDoesNotFit)
{
    const SchemaWindowLayout design{{0, 0, 100, 100}, {30, 6000, 11300, 1900}, {80, 300, 11050, 1500}};
    const SchemaWindowLayout l = layoutSchemaWindow(12000, 9000, 400, design);
    EXPECT_EQ(l.tree, (frame::TwipRect{0, 400, 12000, 9000 - 1900 - 400}));
    EXPECT_EQ(l.frame, (frame::TwipRect{30, 400 + 6700 + 50, 11950, 1900}));
    EXPECT_EQ(l.hint, (frame::TwipRect{80, 300, 11700, 1500}));
    // Too low for the tree: the tree keeps its place, the frame follows it.
    const SchemaWindowLayout low = layoutSchemaWindow(12000, 2000, 400, l);
    EXPECT_EQ(low.tree, l.tree);
    EXPECT_EQ(low.frame.top, l.frame.top);
    // Too narrow for the hint box: it keeps its width while the frame narrows.
    const SchemaWindowLayout narrow = layoutSchemaWindow(200, 9000, 400, l);
    EXPECT_EQ(narrow.frame.width, 150);
    EXPECT_EQ(narrow.hint, l.hint);
    const SchemaWindowLayout none = layoutSchemaWindow(20, 9000, 400, narrow);
    EXPECT_EQ(none.frame, narrow.frame);
}

} // namespace

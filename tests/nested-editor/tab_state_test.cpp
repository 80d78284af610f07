// What the tab layout keeps on a nested record: the declarant views on the built-in records,
// the table height step of `VSFg`, the clearing of a tab and the clear menu's modes.
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/toolbar_buttons.h"
#include "record_fixture.h"

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::nested_editor;

namespace {

// A record of the built-in tables opened from a field of the main window.
std::unique_ptr<NestedRecord> builtIn(const char* kind, test::MainDocument& main)
{
    NestedEditorParameters p;
    p.sRVers = QString::fromUtf8(kind);
    p.formname = QStringLiteral("Окно");
    p.parentDocument = main.doc.get();
    p.qMain = main.code("ТЛДокументXML");
    p.kMain = main.code("ТЛДокумент");
    auto r = std::make_unique<NestedRecord>(p, builtInRecordTables());
    EXPECT_FALSE(r->DefineRecordKinds());
    return r;
}

QString idOf(const NestedRecord& r, int row)
{
    return row >= 0 && row < int(r.sIM().size()) ? r.sIM()[row] : QStringLiteral("<end>");
}

} // namespace

TEST(DeclarantViews, DeclarantShowsThePersonOrTheOrganization)
{
    test::MainDocument main;
    auto r = builtIn("Declarant", main);
    ASSERT_FALSE(r->IsDeclarant03);
    const int rows = int(r->sIM().size());
    const int firstOrganization = r->НомерЗакладки(QStringLiteral("Declarant/Organization/Name"));
    ASSERT_GT(firstOrganization, 0);

    // A person: its fields up to the first organization field; the rest hidden.
    r->declarantKind = 0;
    DeclarantView v = r->declarantView();
    ASSERT_TRUE(v.active);
    EXPECT_EQ(idOf(*r, v.firstRow[0]), "Declarant/Person/FIO/Surname");
    EXPECT_EQ(v.firstRow[1], firstOrganization);
    ASSERT_FALSE(v.hiddenRows.isEmpty());
    EXPECT_EQ(v.hiddenRows.first(), firstOrganization);
    EXPECT_EQ(v.hiddenRows.size(), rows - firstOrganization);

    // Any other kind: from the first organization field to the end, the person's hidden.
    r->declarantKind = 1;
    v = r->declarantView();
    EXPECT_EQ(v.firstRow[0], firstOrganization);
    EXPECT_EQ(v.firstRow[1], rows);
    EXPECT_EQ(v.hiddenRows.size(), firstOrganization);
    for (int row : v.hiddenRows)
        EXPECT_TRUE(r->sIM()[row].contains(u"Person")) << row;
    EXPECT_TRUE(v.skipped.empty());
}

TEST(DeclarantViews, Declarant03SkipsTheKindsNotChosen)
{
    test::MainDocument main;
    auto r = builtIn("Declarant03", main);
    ASSERT_TRUE(r->IsDeclarant03);
    // The printed-text header moves the signing date to row 44.
    EXPECT_EQ(r->НомерЗакладки(QStringLiteral("Declarant/GKN1:IncomingDate")), 44);
    const char* kinds[] = {"GKN1:Person", "GKN1:Organization", "GKN1:Governance", "GKN1:ForeignOrganization"};
    for (int k = 0; k < 4; ++k) {
        r->declarantKind = k;
        const DeclarantView v = r->declarantView();
        ASSERT_EQ(v.skipped.size(), r->sIM().size());
        EXPECT_TRUE(r->sIM()[v.firstChosenRow].contains(QString::fromUtf8(kinds[k]))) << k;
        for (int row = 0; row < int(r->sIM().size()); ++row) {
            const QString& id = r->sIM()[row];
            const bool other = !id.contains(QString::fromUtf8(kinds[k]))
                               && std::any_of(std::begin(kinds), std::end(kinds),
                                              [&id](const char* kind) { return id.contains(QString::fromUtf8(kind)); });
            EXPECT_EQ(v.skipped[size_t(row)], other) << k << ' ' << id.toStdString();
        }
        // The header, the kind itself and the date stay.
        EXPECT_FALSE(v.skipped[0]);
        EXPECT_FALSE(v.skipped[44]);
    }
}

TEST(DeclarantViews, OtherKindsHaveNone)
{
    test::MainDocument main;
    EXPECT_FALSE(builtIn("StatementGKN", main)->declarantView().active);
}

struct TabState : testing::Test {
    std::unique_ptr<NestedRecord> r;
    void SetUp() override
    {
        services() = {};
        NestedEditorParameters p;
        p.sRVers = QStringLiteral("Настройки");
        p.rejim = true;
        r = std::make_unique<NestedRecord>(p, test::controlTables());
        ASSERT_FALSE(r->DefineRecordKinds());
        r->buildEmptyRecord();
    }
    int row(const char* id) const { return r->НомерЗакладки(QString::fromUtf8(id)); }
    document::ElementHandle field(const char* id, int copy = 1) const
    {
        return r->document().Элемент(document::elementCode(copy, row(id)));
    }
};

TEST_F(TabState, TableHeightStepsByDirection)
{
    const int table = row("МПТаблица");
    r->iHM()[table] = 3;
    // No table entered: only the value is remembered.
    EXPECT_FALSE(r->VSFg_Change(16383, true));
    EXPECT_EQ(r->tableSpinValue, 16383);
    r->tableSpinValue = 16384;
    r->FGIndexM = document::elementCode(1, table);
    // The first step compares with 16384: the upper arrow grows the table.
    EXPECT_TRUE(r->VSFg_Change(16383, true));
    EXPECT_EQ(r->iHM()[table], 4);
    // The lower arrow at 3 stays at 3.
    r->iHM()[table] = 3;
    EXPECT_TRUE(r->VSFg_Change(16384, true));
    EXPECT_EQ(r->iHM()[table], 3);
    // 23 upper steps reach 25, more change nothing.
    for (int i = 0; i < 30; ++i)
        r->VSFg_Change(r->tableSpinValue - 1, true);
    EXPECT_EQ(r->iHM()[table], 25);
    // A table not on show: nothing but the value.
    EXPECT_FALSE(r->VSFg_Change(100, false));
    EXPECT_EQ(r->iHM()[table], 25);
    EXPECT_EQ(r->tableSpinValue, 100);
}

TEST_F(TabState, ClearingATab)
{
    field("МПТекст").setText(QStringLiteral("текст"));
    field("МПСписок").setText(QStringLiteral("Мужской"));
    field("МПДа").setChecked(true);
    field("МПНет").setChecked(true);
    field("МПДата").setDateTime(QDateTime(QDate(2001, 2, 3), QTime(0, 0)));
    field("МПЛогин").setText(QStringLiteral("логин"));
    document::FlexGrid* grid = field("МПТаблица").grid();
    ASSERT_NE(grid, nullptr);
    grid->setRows(4);
    grid->setTextMatrix(1, 1, QStringLiteral("a"));
    grid->setTextMatrix(3, 1, QStringLiteral("b"));
    document::FlexGrid* empty = field("МППакеты").grid();
    const int emptyRows = empty->rows();

    // The key is exact: another case clears nothing.
    r->очиститьВкладку(QStringLiteral("настройки"), 1);
    EXPECT_EQ(field("МПТекст").text(), "текст");
    // A copy never built changes nothing.
    r->очиститьВкладку(QStringLiteral("Настройки"), 7);
    EXPECT_EQ(field("МПТекст").text(), "текст");

    r->очиститьВкладку(QStringLiteral("Настройки"), 1);
    EXPECT_EQ(field("МПТекст").text(), "");
    EXPECT_EQ(field("МПСписок").text(), "");
    EXPECT_TRUE(field("МПДа").checked());
    EXPECT_TRUE(field("МПНет").checked());
    EXPECT_EQ(field("МПДата").dateTime().date(), QDate::currentDate());
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->textMatrix(1, 1), "");
    // The other tab is untouched, its empty table too.
    EXPECT_EQ(field("МПЛогин").text(), "логин");
    EXPECT_EQ(empty->rows(), emptyRows);
}

TEST_F(TabState, ControlStatesAreKeptPerCodeAndPart)
{
    const int code = document::elementCode(1, row("МПТекст"));
    EXPECT_FALSE(r->controlState(code, 0).shown);
    r->setControlState(code, 0, {true, false, true});
    r->setControlState(code, 4, {true, true, true}); // no such part
    EXPECT_TRUE(r->controlState(code, 0).shown);
    EXPECT_FALSE(r->controlState(code, 0).enabled);
    EXPECT_FALSE(r->controlState(code, 1).shown);
    EXPECT_FALSE(r->controlState(code, 4).shown);
    r->ResetControls();
    EXPECT_FALSE(r->controlState(code, 0).shown);
}

TEST(ClearMenu, ModesByKey)
{
    EXPECT_EQ(clearMenuMode(QStringLiteral("keyClear")), -1);
    EXPECT_EQ(clearMenuMode(QStringLiteral("keyClearPrint")), 0);
    EXPECT_EQ(clearMenuMode(QStringLiteral("keyClearXML")), 1);
    EXPECT_EQ(clearMenuMode(QStringLiteral("keyclear")), std::nullopt);
    EXPECT_EQ(clearMenuMode(QString()), std::nullopt);
}

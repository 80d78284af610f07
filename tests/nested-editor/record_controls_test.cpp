// The controls of a nested record as data: which copies the build makes, their tables' columns
// and widths, the list editors and tabs it asks the window for, the reset, the grids'
// formatting and widths, and the routines that reach fields by code.
#include "record_fixture.h"

#include "document/busy_flag.h"
#include "document/grid_utilities.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/nested_record.h"
#include "support/cp1251.h"

#include <QFile>
#include <QObject>
#include <QVariant>
#include <gtest/gtest.h>

using namespace kvx;
using document::FlexGrid;
using nested_editor::NestedRecord;

// A window as the record sees it: 9975 twips wide inside, so the tables are built 9000 wide.
struct ControlsView : nested_editor::NestedRecordView {
    double width = 9975;
    bool minimisedNow = false;
    QStringList calls;
    QList<int> listEditors;
    NestedRecord* record = nullptr;

    double innerWidth() const override { return width; }
    bool minimised() const override { return minimisedNow; }
    void releaseFieldControls() override
    {
        // The widgets go while the values they show are still there.
        bool values = false;
        if (record)
            record->document().forEachGrid([&values](int, document::FlexGrid&) { values = true; });
        calls << (values ? "release" : "release after the values");
    }
    void hideCellEditors() override { calls << "hide"; }
    void makeListEditor(int columnRecord) override { listEditors << columnRecord; }
    void tabsChanged() override { calls << "tabs"; }
    void columnListEditorsBuilt() override
    {
        if (hooks)
            *hooks << QStringLiteral("table lists");
    }
    QStringList* hooks = nullptr;
};

namespace {

QStringList captions(const NestedRecord& r)
{
    QStringList out;
    for (const nested_editor::RecordTab& t : r.tabs())
        out << t.caption;
    return out;
}

// "МПШиринаГраф" of the program's document (on the built-in definitions).
void keepColumnWidths(bool on)
{
    if (definitions::definitions().fieldRowCount() == 0)
        definitions::definitions().LoadDefinitionTables();
    document::Document& program = NestedRecord::programDocument();
    const int row = program.definitions().НомерЗакладки(QStringLiteral("МПШиринаГраф"));
    ASSERT_GE(row, 0);
    if (!program.Элемент(row).isControl()) {
        program.unload();
        program.buildCopies();
    }
    ASSERT_TRUE(program.Элемент(row).setChecked(on));
}

} // namespace

// The settings record of the control fixture, built once by the reset and the full build.
struct Controls : testing::Test {
    ControlsView view;
    std::unique_ptr<NestedRecord> r;
    QStringList hooks;

    void SetUp() override
    {
        nested_editor::services() = {};
        auto& s = nested_editor::services();
        s.ЗаполнитьСправочник = [this](NestedRecord&, const document::ElementHandle& combo, const QString& list) {
            hooks << QStringLiteral("list %1 %2").arg(combo.code()).arg(list);
        };
        s.ОткрытьСписки = [this](NestedRecord&, bool onlyOne, int section) {
            hooks << QStringLiteral("lists %1 %2").arg(onlyOne).arg(section);
        };
        view.hooks = &hooks;
        nested_editor::NestedEditorParameters p;
        p.sRVers = QStringLiteral("Настройки");
        p.rejim = true;
        r = std::make_unique<NestedRecord>(p, test::controlTables());
        ASSERT_FALSE(r->DefineRecordKinds());
        r->setView(&view);
        view.record = r.get();
        r->ResetControls();
        hooks.clear();
        r->FillSectionGrid(false, 0);
    }
    void TearDown() override
    {
        r->setView(nullptr);
        nested_editor::services() = {};
        keepColumnWidths(true);
    }

    int row(const char* id) const { return r->НомерЗакладки(QString::fromUtf8(id)); }
    FlexGrid* grid(const char* id, int copy = 1) const
    {
        return r->document().Элемент(document::elementCode(copy, row(id))).grid();
    }
    int column(const char* id) const { return int(r->sItM().indexOf(QString::fromUtf8(id))); }
    // A new layout of copies, built again.
    void rebuild(int count, std::initializer_list<int> added)
    {
        r->ResetControls();
        document::SectionCopyTables& t = r->document().sectionCopies();
        t.setAdded(0, 1, false);
        t.setCopyCount(0, count);
        for (int c : added)
            t.setAdded(0, c, true);
        r->FillSectionGrid(false, 0);
    }
};

TEST_F(Controls, FullBuildMakesTheValuesColumnsListEditorsAndTabs)
{
    document::Document& doc = r->document();
    // Tabs: one per section, tagged, the section titles as tool tips.
    ASSERT_EQ(r->tabs().size(), 2);
    EXPECT_EQ(captions(*r), (QStringList{"Настройки", "Отправка"}));
    EXPECT_EQ(r->tabs()[1].tag, "Отправка");
    EXPECT_EQ(r->tabs()[1].toolTip, "Настройки отправки на портал Росреестра");

    // W = 9975 − 400 − 575 = 9000: 30 % and 55 % give 2700 and 4950, the number column 900;
    // "0" gives a zero-width column, "-1" no column at all.
    const FlexGrid* g = grid("МПТаблица");
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->cols(), 4);
    EXPECT_EQ(g->textMatrix(0, 1), "МПТаблица/Вид");
    EXPECT_EQ(g->textMatrix(0, 3), "МПТаблица/Нуль");
    EXPECT_EQ((QList<int>{g->colWidth(0), g->colWidth(1), g->colWidth(2), g->colWidth(3)}),
              (QList<int>{900, 2700, 4950, 0}));
    EXPECT_EQ(g->rows(), 2);
    EXPECT_EQ(grid("МППакеты")->colWidth(1), 4500);
    // One list editor per shown list column, none for the column not shown.
    EXPECT_EQ(view.listEditors, QList<int>{column("МПТаблица/Вид")});

    // Initial values: boxes by kind, the date today, texts empty.
    EXPECT_TRUE(doc.Элемент(row("МПДа")).checked());
    EXPECT_FALSE(doc.Элемент(row("МПНет")).checked());
    EXPECT_EQ(doc.Элемент(row("МПДата")).dateTime().date(), QDate::currentDate());
    EXPECT_EQ(doc.Элемент(row("МППароль")).family(), document::ControlFamily::Text);
    EXPECT_EQ(doc.Элемент(row("МПСертификат")).family(), document::ControlFamily::Text);
    EXPECT_EQ(doc.Элемент(row("МПСкрытый")).family(), document::ControlFamily::Text);
    EXPECT_EQ(doc.Элемент(row("МПМного")).family(), document::ControlFamily::TextM);

    // The combo with a list is filled from it, then the saved lists, last the tool tips.
    EXPECT_EQ(hooks, (QStringList{QStringLiteral("list %1 sSex").arg(row("МПСписок")), "lists 0 0", "table lists"}));
}

// Which copies the full build makes, and their tabs.
TEST_F(Controls, FullBuildMakesEveryAddedCopyOrCopyOne)
{
    struct Case {
        const char* what;
        int count;
        std::initializer_list<int> added;
        QList<int> built;
        QStringList tabs;
    };
    const Case cases[] = {
        {"count 0, none added", 0, {}, {1}, {"Настройки", "Отправка"}},
        {"only copy 2 added", 2, {2}, {2}, {"Настройки (2)", "Отправка"}},
        {"copies 1 and 3", 3, {1, 3}, {1, 3}, {"Настройки", "Настройки (3)", "Отправка"}},
        {"copy 31", 31, {1, 31}, {1, 31}, {"Настройки", "Настройки (31)", "Отправка"}},
    };
    for (const Case& c : cases) {
        rebuild(c.count, c.added);
        QList<int> built;
        for (int copy = 1; copy <= 31; ++copy)
            if (r->document().hasCopy(0, copy))
                built << copy;
        EXPECT_EQ(built, c.built) << c.what;
        EXPECT_EQ(captions(*r), c.tabs) << c.what;
        for (int copy : c.built)
            EXPECT_EQ(grid("МПТаблица", copy)->colWidth(2), 4950) << c.what;
    }
    // Codes above 30000 are copies of the second control set: copy 31's row 5.
    ASSERT_TRUE(r->Элемент(30005).isControl());
    EXPECT_TRUE(r->Элемент(30005).setText(QStringLiteral("копия 31")));
    EXPECT_EQ(r->Элемент(5).text(), "");
}

// The new-copy build: the newest copy only, no tabs and no list editors; its tables take the
// widths of an earlier added copy while the program's "МПШиринаГраф" is ticked, copy 1 only for
// a new copy 2.
TEST_F(Controls, NewCopyInheritsTheWidthsOfAnEarlierCopy)
{
    struct Case {
        const char* what;
        std::initializer_list<int> added; // before the new copy
        int newCopy;
        bool keep;
        int percent; // of the list column afterwards
    };
    const Case cases[] = {
        {"copy 2 from copy 1", {1}, 2, true, 50},
        {"copy 3 from copy 2", {1, 2}, 3, true, 20},
        {"copy 3 with only copy 1 added", {1}, 3, true, 30},
        {"copy 2, widths not kept", {1}, 2, false, 30},
    };
    const int kindColumn = column("МПТаблица/Вид");
    for (const Case& c : cases) {
        keepColumnWidths(c.keep);
        rebuild(c.newCopy - 1, c.added);
        r->iWtM()[kindColumn] = 30;
        // The user made the list column half of copy 1's grid, a fifth of copy 2's.
        grid("МПТаблица", 1)->setColWidth(1, 4500);
        if (FlexGrid* second = grid("МПТаблица", 2))
            second->setColWidth(1, 1800);
        const QList<nested_editor::RecordTab> tabs = r->tabs();
        view.listEditors.clear();
        hooks.clear();
        r->document().sectionCopies().setCopyCount(0, c.newCopy);
        r->document().sectionCopies().setAdded(0, c.newCopy, true);
        r->FillSectionGrid(true, 0);

        const FlexGrid* made = grid("МПТаблица", c.newCopy);
        ASSERT_NE(made, nullptr) << c.what;
        EXPECT_EQ(r->iWtM()[kindColumn], c.percent) << c.what;
        EXPECT_EQ(made->colWidth(1), c.percent * 90) << c.what;
        EXPECT_EQ(made->colWidth(0), 900) << c.what;
        EXPECT_EQ(captions(*r), [&] {
            QStringList t;
            for (const auto& tab : tabs)
                t << tab.caption;
            return t;
        }()) << c.what;
        EXPECT_TRUE(view.listEditors.isEmpty()) << c.what;
        EXPECT_EQ(hooks,
                  (QStringList{QStringLiteral("list %1 sSex").arg(document::elementCode(c.newCopy, row("МПСписок"))),
                               "lists 1 0"}))
            << c.what;
    }
}

TEST_F(Controls, RefreshOnlyBuildsNothing)
{
    view.listEditors.clear();
    view.calls.clear();
    hooks.clear();
    r->FillSectionGrid(true, -1);
    EXPECT_FALSE(r->document().hasCopy(0, 2));
    EXPECT_TRUE(view.listEditors.isEmpty());
    EXPECT_EQ(hooks, QStringList{"lists 1 -1"});
    EXPECT_EQ(view.calls, QStringList{"tabs"}); // the tool tips
    EXPECT_EQ(r->tabs().size(), 2);
}

TEST_F(Controls, ResetLeavesCopyOneOfEverySectionAndOneTabEach)
{
    rebuild(3, {2, 3});
    FlexGrid* big = grid("МПТаблица", 2);
    big->setRows(40);
    big->setCols(6);
    r->SavedScrollPosition[size_t(document::SectionCopyTables::flatIndex(0, 2))] = 5;
    view.calls.clear();
    hooks.clear();
    // The reset reads the user's column widths again.
    const int kindColumn = column("МПТаблица/Вид");
    ASSERT_NE(r->iWtM()[kindColumn], 37);
    {
        QFile f(nested_editor::nestedGridSizeFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(S1251("\"Настройки\",\"МПТаблица\",\"МПТаблица/Вид\",\"37\"\r\n"));
    }

    const auto state = [this] {
        const document::SectionCopyTables& t = r->document().sectionCopies();
        return QStringList{captions(*r).join(u'|'), QString::number(t.copyCount(0)), QString::number(t.added(0, 1)),
                           QString::number(t.added(0, 2)), QString::number(r->document().hasCopy(0, 2))};
    };
    r->ResetControls();
    EXPECT_EQ(grid("МПТаблица", 2), nullptr);
    const QStringList once = state();
    EXPECT_EQ(once, (QStringList{"Настройки|Отправка", "1", "1", "0", "0"}));
    EXPECT_EQ(r->tabs()[1].tag, "Отправка");
    EXPECT_EQ(view.calls, (QStringList{"release", "hide", "tabs"}));
    EXPECT_EQ(hooks, QStringList{});
    EXPECT_EQ(r->iWtM()[kindColumn], 37);
    QFile::remove(nested_editor::nestedGridSizeFilePath());
    EXPECT_EQ(r->SavedScrollPosition[size_t(document::SectionCopyTables::flatIndex(0, 2))], 0);
    r->ResetControls();
    EXPECT_EQ(state(), once);

    // The grid that had 40 rows and 6 columns is gone; the build makes it anew.
    r->FillSectionGrid(false, 0);
    const FlexGrid* fresh = grid("МПТаблица");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->rows(), 2);
    EXPECT_EQ(fresh->cols(), 4);
}

// The row numbers, and the tint of the record columns only in a table whose field asks for it;
// the user's place stays.
TEST_F(Controls, FormatGridNumbersRowsAndTintsRecordColumns)
{
    FlexGrid* tinted = grid("МПТаблица");
    FlexGrid* plain = grid("МППакеты");
    for (FlexGrid* g : {tinted, plain}) {
        g->setRows(4);
        for (int rr = 1; rr < 4; ++rr)
            g->setTextMatrix(rr, 0, QString());
        const document::BusyScope quiet;
        document::SetGridSelection(*g, 2, 1, 3, 1);
    }
    r->FormatAllGrids();
    for (FlexGrid* g : {tinted, plain}) {
        EXPECT_EQ((QStringList{g->textMatrix(0, 0), g->textMatrix(1, 0), g->textMatrix(2, 0), g->textMatrix(3, 0)}),
                  (QStringList{"", "1", "2", "3"}));
        EXPECT_EQ((FlexGrid::Block{2, 1, 3, 1}), g->selection());
        EXPECT_EQ(g->row(), 2);
    }
    for (int rr = 1; rr < 4; ++rr) {
        EXPECT_EQ(tinted->backColor(rr, 2), 0x80C0FFu) << rr;
        EXPECT_EQ(tinted->backColor(rr, 1), 0u) << rr;
        EXPECT_EQ(plain->backColor(rr, 1), 0u) << rr; // a record column without the mark
    }
    EXPECT_EQ(r->FormatGrid(*tinted), row("МПТаблица"));
    FlexGrid stranger;
    EXPECT_EQ(r->FormatGrid(stranger), -1);
    EXPECT_EQ(stranger.textMatrix(1, 0), "1");
}

TEST_F(Controls, FieldsByCode)
{
    // `Элемент`: nothing for -1, a part beyond 3 or a copy not built; tblM for any part of a table.
    EXPECT_TRUE(r->Элемент(-1).isNothing());
    EXPECT_TRUE(r->Элемент(row("МПТекст"), 4).isNothing());
    EXPECT_TRUE(r->Элемент(30005).isNothing());
    EXPECT_TRUE(r->Элемент(row("МПНадпись")).isControl());
    EXPECT_TRUE(r->Элемент(row("МПТекст")).isControl());
    r->tblM = false;
    r->Элемент(row("МПТекст"));
    EXPECT_FALSE(r->tblM);
    r->Элемент(row("МПТаблица"), 2);
    EXPECT_TRUE(r->tblM);

    // The code of a control by its array's name and its index.
    struct Case {
        const char* name;
        QVariant index;
        int code;
    };
    const Case cases[] = {
        {"Cmd10", 7, 9 * 30000 + 7}, {"Text1", 5, 5}, {"FG2", 13, 30013},
        {"CmT", 3, 270003},          {"ICm1", 2, 2},  {"CmU2", {}, -1},
        {"txtEdit", {}, -1},
    };
    for (const Case& c : cases) {
        QObject o;
        o.setObjectName(QString::fromUtf8(c.name));
        if (c.index.isValid())
            o.setProperty("Index", c.index);
        EXPECT_EQ(NestedRecord::ElementCodeOfControl(&o), c.code) << c.name;
    }
    EXPECT_EQ(NestedRecord::ElementCodeOfControl(nullptr), -1);

    // Column records that name a list or kind.
    EXPECT_EQ(r->FindNameIndex(QStringLiteral("мптаблица/запись")), column("МПТаблица/Запись"));
    EXPECT_EQ(r->FindNameIndex(QStringLiteral("МПТаблица/Нуль")), -1);
    EXPECT_EQ(r->FindNameIndex(QStringLiteral("Другая")), -1);

    // Sections by key, from the last hit round; a miss keeps the last hit.
    EXPECT_EQ(r->SectionIndexByTag(QStringLiteral("отправка")), 1);
    EXPECT_EQ(r->SectionIndexByTag(QStringLiteral("Other")), -1);
    EXPECT_EQ(r->SectionIndexByTag(QStringLiteral("Настройки")), 0);
    EXPECT_EQ(r->SectionIndexByTag(QStringLiteral("НАСТРОЙКИ")), 0);
}

TEST_F(Controls, ClearGridLeavesOneEmptyRow)
{
    FlexGrid* g = grid("МПТаблица");
    g->setRows(5);
    for (int rr = 1; rr < 5; ++rr)
        g->setTextMatrix(rr, 1, QStringLiteral("x"));
    g->setPicture(1, 2, {1, 3});
    r->ClearGrid(g);
    EXPECT_EQ(g->rows(), 2);
    EXPECT_EQ(g->textMatrix(1, 1), "");
    EXPECT_TRUE(g->picture(1, 2).isNull());
    EXPECT_EQ(g->textMatrix(0, 1), "МПТаблица/Вид");
    EXPECT_EQ(g->textMatrix(1, 0), "1");
    EXPECT_EQ(g->cols(), 4);
    r->ClearGrid(nullptr);
}

// Column widths after a resize and on a reset, by the program's "МПШиринаГраф".
TEST_F(Controls, ColumnWidthsFollowTheGrids)
{
    const int code = row("МПТаблица");
    const int kindColumn = column("МПТаблица/Вид");
    struct Case {
        const char* what;
        bool keep;
        bool minimised;
        double before, after; // the first grid's width before and after the resize
        int column1;          // its width before
        int percent, width1, width0;
        bool resetAfter;
    };
    const Case cases[] = {
        {"a wider window keeps the share", true, false, 5000, 6000, 1000, 20, 1200, 600, false},
        {"an unchanged width changes nothing", true, false, 6000, 6000, 1000, 30, 1000, 900, false},
        {"a share rounding to 0 stays", true, false, 5000, 6000, 20, 30, 20, 600, false},
        {"unticked: back to the definition", false, false, 5000, 6000, 1000, 30, 1800, 600, true},
        {"minimised: nothing", false, true, 5000, 6000, 1000, 30, 1000, 900, false},
    };
    for (const Case& c : cases) {
        keepColumnWidths(c.keep);
        r->ResetControls();
        r->FillSectionGrid(false, 0);
        r->iWtM()[kindColumn] = 30;
        FlexGrid* g = grid("МПТаблица");
        g->setColWidth(1, c.column1);
        r->gridWidths().setWidth(code, c.after);
        r->PreviousGridWidth = c.before;
        view.minimisedNow = c.minimised;
        bool reset = false;
        r->ApplyColumnWidths(-1, reset, false);
        view.minimisedNow = false;
        EXPECT_EQ(r->iWtM()[kindColumn], c.percent) << c.what;
        EXPECT_EQ(g->colWidth(1), c.width1) << c.what;
        EXPECT_EQ(g->colWidth(0), c.width0) << c.what;
        EXPECT_EQ(g->colWidth(3), 0) << c.what; // a zero-width column stays so
        EXPECT_EQ(reset, c.resetAfter) << c.what;
    }

    // A width given (no reset) becomes every grid's Width, the columns untouched; 0 does nothing.
    keepColumnWidths(true);
    r->PreviousGridWidth = 0;
    bool reset = false;
    r->ApplyColumnWidths(0, reset, false);
    EXPECT_EQ(r->gridWidths().width(row("МППакеты")), 9000);
    r->ApplyColumnWidths(7000, reset, false);
    EXPECT_EQ(r->gridWidths().width(row("МППакеты")), 7000);
    EXPECT_EQ(grid("МППакеты")->colWidth(1), 4500);
}

TEST_F(Controls, FirstGridWidthIsOfTheFirstAddedCopysTable)
{
    const int code = row("МПТаблица");
    r->gridWidths().setWidth(code, 6100);
    EXPECT_EQ(r->FirstGridWidth(), 6100);
    // A tab with "(2)" counts as copy 2.
    rebuild(2, {2});
    r->gridWidths().setWidth(document::elementCode(2, row("МПТаблица")), 5200);
    EXPECT_EQ(r->FirstGridWidth(), 5200);
    // No added copy of a section with a table: -1, and a resize leaves the columns alone.
    r->document().sectionCopies().setAdded(0, 2, false);
    r->document().sectionCopies().setAdded(1, 1, false);
    EXPECT_EQ(r->FirstGridWidth(), -1);
    grid("МПТаблица", 2)->setColWidth(1, 1000);
    r->PreviousGridWidth = 5000;
    bool reset = false;
    r->ApplyColumnWidths(-1, reset, false);
    EXPECT_EQ(grid("МПТаблица", 2)->colWidth(1), 1000);
}

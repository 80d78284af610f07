// The floating cell editors of a nested-record window placed over its cells: by the column's
// editor kind, a hidden column handing on to a shown one, the list editor's entry, the busy
// flag; and the commit's rounding by the window's precision rule.
#include "../record_fixture.h"
#include "document/busy_flag.h"
#include "editor/fields/cell_editing.h"
#include "nested-editor/editing/widgets/record_commands.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/records/record_save.h"
#include "nested-editor/widgets/frm_md_multi.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace kvx;
using nested_editor::frmMDMulti;

struct NestedCells : testing::Test {
    std::unique_ptr<frmMDMulti> w;
    int table = 0;

    void SetUp() override
    {
        nested_editor::services() = {};
        w = std::make_unique<frmMDMulti>(test::settingsParameters(), nullptr, test::controlTables());
        ASSERT_TRUE(w->Form_Load());
        w->resize(760, 1400);
        w->Form_Resize();
        table = document::elementCode(1, w->record().НомерЗакладки(QStringLiteral("МПТаблица")));
        grid().setRows(3);
    }
    void TearDown() override
    {
        w.reset();
        nested_editor::services() = {};
    }
    document::FlexGrid& grid() const { return *w->Элемент(table).grid(); }
    void enter(int r, int c) const
    {
        grid().setRow(r);
        grid().setCol(c);
    }
};

TEST_F(NestedCells, EditorByColumnKind)
{
    QLineEdit* text = w->txtEdit();
    QComboBox* list = w->CmT(0);
    ASSERT_NE(list, nullptr);
    // The column lists come from the window's own list rows.
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(1), "Женский");

    struct Case {
        const char* cell;
        int index; // of the list entry chosen
    };
    for (const Case& c : {Case{"Женский", 1}, Case{"Другой", -1}, Case{"", -1}}) {
        grid().setTextMatrix(2, 1, QString::fromUtf8(c.cell));
        enter(1, 2);
        enter(2, 1);
        EXPECT_FALSE(list->isHidden()) << c.cell;
        EXPECT_TRUE(text->isHidden());
        EXPECT_EQ(list->currentIndex(), c.index) << c.cell;
        EXPECT_EQ(list->currentText(), QString::fromUtf8(c.cell));
        EXPECT_EQ(w->cellEditing().CellTextAtEntry, QString::fromUtf8(c.cell));
    }

    // A record column: a locked text editor with the whole text selected.
    grid().setTextMatrix(1, 2, QStringLiteral("Паспорт"));
    enter(1, 2);
    EXPECT_FALSE(text->isHidden());
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->selectedText(), "Паспорт");
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(w->record().FGIndexM, table);

    // A hidden column hands the editor to the nearest shown one, the left first.
    enter(1, 3);
    EXPECT_EQ(grid().col(), 2);
    EXPECT_FALSE(text->isHidden());

    // While busy, entering a cell only records the table.
    w->УбратьКомбо();
    w->record().FGIndexM = 0;
    {
        const document::BusyScope busy;
        enter(2, 1);
    }
    EXPECT_EQ(w->record().FGIndexM, table);
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(w->cellEditing().CellTextAtEntry, "Паспорт");
}

TEST_F(NestedCells, CommitTidiesTheCellAndMarksARealChange)
{
    enter(1, 2);
    w->record().setNoSaveM(false);
    grid().setTextMatrix(1, 2, QStringLiteral("  два  пробела "));
    enter(2, 2); // leaving the cell commits it
    EXPECT_EQ(grid().textMatrix(1, 2), "два пробела");
    EXPECT_TRUE(w->record().NoSaveM());
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" *")));

    w->record().setNoSaveM(false);
    enter(1, 2);
    EXPECT_FALSE(w->record().NoSaveM());
}

// The symbol command: its window, and the symbol put at the caret or into a table selection.

#include "actions_fixture.h"

#include "document/grid_utilities.h"
#include "editor/fields/symbol_window.h"

#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>

using namespace kvx;
using editor::fields::frmSim;
using platform::Answer;

namespace {

struct Symbols : test::ActionsFixture {
    int pick = 0;      // the row the user accepts; -1 Cancel
    int shownRow = -2; // the row selected when the window opened
    std::function<void()> whileOpen;

    void SetUp() override
    {
        ActionsFixture::SetUp();
        actions->services().runDialog = [this](QDialog& d) {
            auto& w = dynamic_cast<frmSim&>(d);
            shownRow = w.List1->currentRow();
            if (whileOpen)
                whileOpen();
            if (pick < 0) {
                w.CancelButton_Click();
                return;
            }
            w.List1->setCurrentRow(pick);
            w.OKButton_Click();
        };
    }
    // The toolbar command with the focus on `control`.
    void command(QObject* control, int row)
    {
        focus = control;
        pick = row;
        editing->ShowSymbolPicker();
    }
    QLineEdit* textBox(const char* id) const { return qobject_cast<QLineEdit*>(field(id).widget()); }
};

} // namespace

TEST_F(Symbols, TheWindowListsTheSymbolsAndRemembersTheLastOne)
{
    int index = 0;
    frmSim w(index);
    ASSERT_EQ(w.List1->count(), 10);
    EXPECT_EQ(w.List1->item(0)->text(), "Корень");
    EXPECT_EQ(w.List1->item(9)->text(), "Сумма (сигма)");
    EXPECT_EQ(w.windowTitle(), "Вставка символа");
    // Beside each name the sign it inserts: ten pictures, each with something drawn, no two alike.
    QSet<QByteArray> signs;
    for (int i = 0; i < w.List1->count(); ++i) {
        const QImage picture = w.List1->item(i)->icon().pixmap(w.List1->iconSize()).toImage();
        ASSERT_FALSE(picture.isNull()) << i;
        bool drawn = false;
        for (int y = 0; y < picture.height() && !drawn; ++y)
            for (int x = 0; x < picture.width() && !drawn; ++x)
                drawn = qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn) << i;
        signs.insert(QByteArray(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes()));
    }
    EXPECT_EQ(signs.size(), 10);

    EXPECT_EQ(actions->chooseSymbol(), "<sqrt>");
    EXPECT_EQ(shownRow, 0);
    pick = 2;
    EXPECT_EQ(actions->chooseSymbol(), QString(QChar(0x00B1)));
    pick = -1;
    EXPECT_EQ(actions->chooseSymbol(), std::nullopt);
    EXPECT_FALSE(frame::DialogAccepted());
    EXPECT_EQ(shownRow, 2);
    EXPECT_EQ(actions->ChosenSymbolIndex, 2);
}

TEST_F(Symbols, AtTheCaretOfATextBoxOrACombo)
{
    QLineEdit* box = textBox("ТЛТекст");
    ASSERT_TRUE(box);
    set("ТЛТекст", QStringLiteral("абвгд"));
    box->setCursorPosition(3);
    command(box, 0);
    EXPECT_EQ(text("ТЛТекст"), "абв<sqrt>гд");
    EXPECT_EQ(box->cursorPosition(), 9);
    EXPECT_EQ(statuses.last(), "Вставка успешно выполнена.");

    set("ТЛТекст", QStringLiteral("12345"));
    box->setSelection(1, 2);
    command(box, 2);
    EXPECT_EQ(text("ТЛТекст"), QStringLiteral("1") + QChar(0x00B1) + QStringLiteral("45"));
    EXPECT_EQ(box->cursorPosition(), 2);

    // A combo takes its selection from before the window, not the one it has after it.
    select("Характеристики");
    auto* combo = qobject_cast<QComboBox*>(field("ХКомбо").widget());
    ASSERT_TRUE(combo && combo->lineEdit());
    set("ХКомбо", QStringLiteral("abcd"));
    combo->lineEdit()->setSelection(1, 2);
    whileOpen = [combo] { combo->lineEdit()->setCursorPosition(4); };
    command(combo->lineEdit(), 3);
    EXPECT_EQ(text("ХКомбо"), "a<2>d");

    // Cancel inserts nothing; a date takes no symbol.
    whileOpen = nullptr;
    command(combo, -1);
    EXPECT_EQ(text("ХКомбо"), "a<2>d");
    select("Характеристики");
    const QString date = text("ХДата");
    command(field("ХДата").widget(), 0);
    EXPECT_EQ(text("ХДата"), date);
    EXPECT_EQ(statuses.last(), "Вставка не выполнена.");
}

TEST_F(Symbols, IntoTheSelectedCellsOfATable)
{
    select("Исходные");
    document::FlexGrid& g = grid("ИДПростая");
    g.setRows(4);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c)
            g.setTextMatrix(r, c, QStringLiteral("%1%2").arg(r).arg(c));
    g.setPicture(2, 2, {1, 3});
    QObject* view = field("ИДПростая").widget();
    ASSERT_TRUE(view);

    // Made from the bottom right to the top left: the same block.
    document::SetGridSelection(g, 3, 2, 1, 1);
    test::prompts().answer(Answer::Yes);
    command(view, 4);
    EXPECT_EQ(messages().last(), "Вставить символ в выделенные ячейки?");
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c)
            EXPECT_EQ(g.textMatrix(r, c), QStringLiteral("%1%2<alpha>").arg(r).arg(c));
    EXPECT_TRUE(g.picture(2, 2).isNull());
    EXPECT_EQ(g.selection(), (document::FlexGrid::Block{1, 1, 3, 2}));
    EXPECT_TRUE(doc->modified());

    // No: in front of the block's top-left cell.
    test::prompts().answer(Answer::No);
    command(view, 5);
    EXPECT_EQ(g.textMatrix(1, 1), "<beta>11<alpha>");
    EXPECT_EQ(g.textMatrix(1, 2), "12<alpha>");

    // The caret in a field's text box wins over a selection left in a table.
    select("Титульный");
    set("ТЛТекст", QString());
    command(textBox("ТЛТекст"), 8);
    EXPECT_EQ(text("ТЛТекст"), "<pi>");
    EXPECT_EQ(g.textMatrix(1, 2), "12<alpha>");
}

TEST_F(Symbols, AFloatingEditorWritesIntoItsCell)
{
    select("Исходные");
    document::FlexGrid& g = grid("ИДПростая");
    g.setRows(3);
    g.setTextMatrix(1, 1, QStringLiteral("ab"));
    g.setRow(1);
    g.setCol(1);
    editing->FG_EnterCell(code("ИДПростая"));
    QLineEdit* box = editing->txtEdit();
    ASSERT_TRUE(editor::fields::CellEditing::isShown(box));
    box->setCursorPosition(1);
    command(box, 6);
    EXPECT_EQ(g.textMatrix(1, 1), "a<rho>b");

    // With a block selected and the answer No, the symbol goes into the cell the editor edited.
    box->setCursorPosition(0);
    g.setRowSel(2);
    g.setColSel(2);
    test::prompts().answer(Answer::No);
    command(box, 7);
    EXPECT_EQ(g.textMatrix(1, 1), "<sigma>a<rho>b");
    EXPECT_TRUE(g.textMatrix(2, 2).isEmpty());
}

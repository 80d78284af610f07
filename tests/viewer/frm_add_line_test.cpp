// The connection-line dialog on the first "План": its catalogue, pages, ticks and the rows
// it adds to "ЧУЛинии".
#include "viewer/viewer_fixture.h"
#include "viewer/widgets/frm_add_line.h"

#include "calculation/calculation.h"
#include "frame/user_paths.h"
#include "support/screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace kvx;
using platform::Answer;
using test::prompts;

namespace {

class AddLine : public test::ViewCommand {
protected:
    // Points н1 ... нN of contour 1 in "ЧУТочки".
    void catalogue(int n)
    {
        selectTab("План");
        QList<QStringList> rows;
        for (int i = 1; i <= n; ++i)
            rows.append({"1", QStringLiteral("н%1").arg(i), QString::number(100 + i), "200"});
        planPoints(rows);
        doc().setModified(false);
        window->ЗаголовокОкна();
    }
    int linesCode() const { return document::elementCode(1, row("ЧУЛинии")); }
    document::FlexGrid& lineGrid() { return *doc().Элемент(linesCode()).grid(); }

    std::unique_ptr<viewer::frmAddLine> open()
    {
        auto d = std::make_unique<viewer::frmAddLine>(doc(), linesCode(), window.get());
        EXPECT_TRUE(d->Form_Load());
        return d;
    }
    static void choose(QComboBox* c, const QString& item)
    {
        const int i = c->findText(item, Qt::MatchExactly);
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    static QStringList row(const document::FlexGrid& g, int r)
    {
        QStringList cells;
        for (int c = 0; c <= 6; ++c)
            cells.append(g.textMatrix(r, c));
        return cells;
    }
    using ViewCommand::row;
};

} // namespace

TEST_F(AddLine, AnEmptyCatalogueSaysSo)
{
    selectTab("План");
    planPoints({{"1", "н1", "-", "200"}, {"1", "н2", "100", ""}});
    prompts().answer(Answer::Ok);
    viewer::frmAddLine d(doc(), linesCode(), window.get());
    EXPECT_FALSE(d.Form_Load());
    EXPECT_EQ(prompts().shown().back().text, "Невозможно добавить дополнительные соединения, так как не заполнен "
                                             "каталог координат точек в выбранном разделе!");
    EXPECT_EQ(prompts().shown().back().icon, platform::MessageIcon::Warning);
}

// Eleven points make two pages, the second with one box; ticks survive paging and "Отметить
// все" ticks the page never shown.
TEST_F(AddLine, PagesAndTicks)
{
    catalogue(11);
    auto d = open();
    EXPECT_EQ(d->windowTitle(), "Добавить дополнительные соединения");
    test::screenshot(*d, "frm_add_line");
    EXPECT_EQ(d->cmbStart()->count(), 11);
    EXPECT_EQ(d->cmbStart()->currentText(), "1 | н1");
    EXPECT_EQ(d->ICm1(2)->currentText(), "сплошная"); // the imported geometry's style
    EXPECT_EQ(d->ICm1(3)->currentText(), "черный");
    EXPECT_FALSE(d->Cmd1(0)->isEnabled());
    EXPECT_TRUE(d->Cmd1(1)->isEnabled());
    d->Ch1(1)->click();
    d->Cmd1(1)->click();
    EXPECT_EQ(d->CurrentPage, 1);
    EXPECT_TRUE(d->Cmd1(0)->isEnabled());
    EXPECT_FALSE(d->Cmd1(1)->isEnabled());
    EXPECT_FALSE(d->Ch1(0)->isHidden());
    EXPECT_EQ(d->Ch1(0)->text(), "1 | н11");
    EXPECT_FALSE(d->Ch1(0)->isChecked());
    EXPECT_TRUE(d->Ch1(1)->isHidden());
    d->Cmd1(1)->click(); // the last page: stays
    EXPECT_EQ(d->CurrentPage, 1);
    d->Cmd1(0)->click();
    EXPECT_TRUE(d->Ch1(1)->isChecked());
    EXPECT_EQ(d->CandidatePoints[1].tick, "1");

    d->Отметить(0)->click();
    for (const auto& p : d->CandidatePoints)
        EXPECT_EQ(p.tick, "0");
    d->Отметить(1)->click();
    for (const auto& p : d->CandidatePoints)
        EXPECT_EQ(p.tick, "1");
    prompts().answer(Answer::Ok);
    d->OKButton()->click();
    EXPECT_EQ(prompts().shown().back().text, "Добавлено соединений: 10."); // all but the start
}

// Three ticked ends give three rows in the table's style, numbered, and the project is marked;
// a second start point appends; the clearing box leaves exactly the new rows.
TEST_F(AddLine, AddsRowsForTheTickedEnds)
{
    catalogue(5);
    document::FlexGrid& g = lineGrid();
    auto d = open();
    d->Ch1(0)->click(); // the start point itself: nothing for it
    for (int i : {1, 2, 4})
        d->Ch1(i)->click();
    d->chkDlina()->setChecked(true);
    d->txtNote()->setText(QStringLiteral("ограждение"));
    choose(d->ICm1(3), QStringLiteral("красный"));
    prompts().answer(Answer::Ok);
    d->OKButton()->click();
    EXPECT_EQ(prompts().shown().back().text, "Добавлено соединений: 3.");
    EXPECT_EQ(prompts().shown().back().icon, platform::MessageIcon::Information);
    ASSERT_EQ(g.rows(), 4);
    EXPECT_EQ(row(g, 1), (QStringList{"1", "1 | н1", "1 | н2", "сплошная", "красный", "+", "ограждение"}));
    EXPECT_EQ(row(g, 3), (QStringList{"3", "1 | н1", "1 | н5", "сплошная", "красный", "+", "ограждение"}));
    EXPECT_EQ(g.backColor(3, 4), 0x0000FFu);
    EXPECT_EQ(g.foreColor(3, 4), 0xFFFFFFu);
    EXPECT_EQ(g.picture(3, 3).index, 1);
    EXPECT_EQ(g.row(), 3);
    EXPECT_TRUE(doc().modified());
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("* - ")));

    // Another start point: appended after them.
    d->cmbStart()->setCurrentIndex(4);
    prompts().answer(Answer::Ok);
    d->OKButton()->click();
    EXPECT_EQ(g.rows(), 7);
    EXPECT_EQ(row(g, 4).mid(1, 2), (QStringList{"1 | н5", "1 | н1"}));

    d->chkClear()->setChecked(true);
    d->cmbStart()->setCurrentIndex(0);
    prompts().answer(Answer::Ok);
    d->OKButton()->click();
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(g.textMatrix(3, 2), "1 | н5");
}

// No end ticked: the message, and the table untouched even with the clearing box ticked.
TEST_F(AddLine, NoEndLeavesTheTable)
{
    catalogue(3);
    document::FlexGrid& g = lineGrid();
    g.setTextMatrix(1, 1, QStringLiteral("старая"));
    doc().setModified(false);
    auto d = open();
    d->chkClear()->setChecked(true);
    d->Ch1(0)->click(); // only the start point
    prompts().answer(Answer::Ok);
    d->OKButton()->click();
    EXPECT_EQ(prompts().shown().back().text, "Не выбрана ни одна конечная точка!");
    EXPECT_EQ(prompts().shown().back().icon, platform::MessageIcon::Warning);
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.textMatrix(1, 1), "старая");
    EXPECT_FALSE(doc().modified());
}

// A cancelled palette or width prompt shows again what was chosen before; a chosen colour is
// its number.
TEST_F(AddLine, CancelledPromptsKeepTheShownStyle)
{
    catalogue(2);
    auto d = open();
    choose(d->ICm1(3), QStringLiteral("синий"));
    prompts().answerColour(std::nullopt);
    choose(d->ICm1(3), QStringLiteral("палитра..."));
    EXPECT_EQ(d->ICm1(3)->currentText(), "синий");
    prompts().answerColour(QColor(0, 0, 255));
    choose(d->ICm1(3), QStringLiteral("палитра..."));
    EXPECT_EQ(d->ICm1(3)->currentText(), "16711680");
    prompts().answerColour(std::nullopt);
    choose(d->ICm1(3), QStringLiteral("палитра..."));
    EXPECT_EQ(d->ICm1(3)->currentText(), "16711680");

    prompts().answerInput(std::nullopt);
    choose(d->ICm1(2), QStringLiteral("другая..."));
    EXPECT_EQ(d->ICm1(2)->currentText(), "сплошная");
    prompts().answerInput(QStringLiteral("0,3"));
    choose(d->ICm1(2), QStringLiteral("другая..."));
    EXPECT_EQ(d->ICm1(2)->currentText(), "0,3");
    EXPECT_EQ(frame::userPaths().sTxtLineW, "0,3");

    d->Ch1(1)->click();
    prompts().answer(Answer::Ok);
    d->OKButton()->click();
    EXPECT_EQ(lineGrid().textMatrix(1, 3), "0,3");
    EXPECT_EQ(lineGrid().textMatrix(1, 4), "16711680");
}

// Calculate on the line table opens the dialog, modal over the main window.
TEST_F(AddLine, CalculateOpensIt)
{
    catalogue(2);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<viewer::frmAddLine*>(QApplication::activeModalWidget());
        shown = d && d->isModal() && d->cmbStart()->count() == 2;
        if (d)
            d->CancelButton()->click();
    });
    calculation::CalculationContext ctx(doc());
    calculation::calculate(doc(), calculation::targetOf(doc(), linesCode()), ctx);
    EXPECT_TRUE(shown);
}

// Qt's own model checker over the grid model while its grid is edited the ways the editor edits
// a table: texts set, rows inserted and removed in the middle and at the end, the size and the
// columns changed, styles and redraw.

#include "editor/pages/flex_grid_model.h"

#include <QAbstractItemModelTester>
#include <QLoggingCategory>
#include <QStringList>
#include <QTableView>

#include <gtest/gtest.h>

using namespace kvx;
using document::FlexGrid;
using editor::pages::FlexGridModel;

namespace {

// The checker's complaints while it lasts.
QStringList& faults()
{
    static QStringList list;
    return list;
}

void keepFault(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtDebugMsg && context.category && QLatin1String(context.category) == QLatin1String("qt.modeltest"))
        faults() << text;
}

// Every cell names its place, so that a row shown in the wrong place differs.
void fillPlaces(FlexGrid& g)
{
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c)
            g.setTextMatrix(r, c, QStringLiteral("%1:%2").arg(r).arg(c));
}

} // namespace

TEST(FlexGridModel, StaysAValidModelWhileItsGridIsEdited)
{
    FlexGrid grid(6, 4);
    fillPlaces(grid);
    FlexGridModel model(grid);
    QTableView view; // the view follows the model as the checker does
    view.setModel(&model);
    faults().clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepFault);
    {
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        const struct {
            const char* step;
            std::function<void()> edit;
        } steps[] = {
            {"text", [&] { grid.setTextMatrix(2, 2, QStringLiteral("новый")); }},
            {"row texts",
             [&] {
                 grid.setRowTexts(3, {{1, u"a"}, {3, u"b"}});
             }},
            {"row inserted in the middle", [&] { grid.addItem(QStringLiteral("\tвставка\t"), 2); }},
            {"row inserted first", [&] { grid.addItem(QStringLiteral("первая"), 1); }},
            {"row appended", [&] { grid.addItem(QStringLiteral("\tпоследняя")); }},
            {"row removed in the middle", [&] { grid.removeItem(3); }},
            {"first row removed", [&] { grid.removeItem(1); }},
            {"last row removed", [&] { grid.removeItem(grid.rows() - 1); }},
            {"rows added at the end", [&] { grid.setRows(grid.rows() + 5); }},
            {"rows dropped at the end", [&] { grid.setRows(3); }},
            {"columns added", [&] { grid.setCols(7); }},
            {"columns dropped", [&] { grid.setCols(3); }},
            {"style", [&] { grid.setBackColor(1, 1, 0x00FF00); }},
            {"width", [&] { grid.setColWidth(1, 2000); }},
            {"current cell", [&] { grid.setRow(2); }},
            {"texts while redraw is off",
             [&] {
                 grid.setRedraw(false);
                 grid.setTextMatrix(1, 1, QStringLiteral("скрыто"));
                 grid.addItem(QStringLiteral("x"), 1);
                 grid.setRedraw(true);
             }},
            {"texts taken from another grid",
             [&] {
                 FlexGrid from(5, 3);
                 fillPlaces(from);
                 grid.takeRowTexts(from);
             }},
            {"down to the fixed row", [&] { grid.setRows(1); }},
            {"rows again", [&] { grid.setRows(4); }},
        };
        for (const auto& s : steps) {
            s.edit();
            EXPECT_TRUE(faults().isEmpty()) << s.step << ": " << faults().join(u'\n').toStdString();
            faults().clear();
            ASSERT_EQ(model.rowCount(), grid.rows()) << s.step;
            ASSERT_EQ(model.columnCount(), grid.cols()) << s.step;
            for (int r = 0; r < grid.rows(); ++r)
                for (int c = 0; c < grid.cols(); ++c)
                    ASSERT_EQ(model.index(r, c).data().toString(), grid.textMatrix(r, c)) << s.step;
        }
    }
    qInstallMessageHandler(previous);
}

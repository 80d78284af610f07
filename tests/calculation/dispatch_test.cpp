// The command's target, its dispatch table with the version gates, and its failures.

#include "calculation_fixture.h"

#include "frame/dialog_state.h"

using namespace kvx;
using calculation::Outcome;
using platform::Answer;

namespace {

const QString NoField = QStringLiteral("Сначала выберите показатель для расчета.");
const QString NoCalculation = QStringLiteral("К сожалению, расчет для данного реквизита не предусмотрен.");

using Dispatch = test::CalculationTest;

// No project is opened, because the choice depends on nothing but the id and the version passed
// in.
TEST_F(Dispatch, FieldIdAndVersionChooseTheComputation)
{
    struct Case {
        const char* id;
        int version;
        int row;
        Outcome outcome;
    };
    // The row is found by id, and the version then decides the outcome. АктЗИСРО stays in row 2
    // throughout but is Done in 6 and 63 and Default in 2, 3 and 33. ТЛКадНомер shows that a gate
    // need not open upwards: Done in 5, Default in 3 and 63. Row 0 stands for an id without a row.
    const Case cases[] = {
        {"АктЗИСРО", 33, 2, Outcome::Default},
        {"АктЗИСРО", 3, 2, Outcome::Default},
        {"АктЗИСРО", 2, 2, Outcome::Default},
        {"АктЗИСРО", 6, 2, Outcome::Done},
        {"АктЗИСРО", 63, 2, Outcome::Done},
        {"ЗИСРО", 5, 3, Outcome::Default},
        {"ЗИСРО", 6, 3, Outcome::Done},
        {"АктИДДокументы", 6, 8, Outcome::Default},
        {"АктИДДокументы", 63, 8, Outcome::Default},
        {"АктСДПриложения", 33, 8, Outcome::Done},
        {"ТЛКадНомер", 3, 13, Outcome::Default},
        {"ХКадНомер", 6, 13, Outcome::Default},
        {"ТЛКадНомер", 63, 13, Outcome::Default},
        {"ТЛКадНомер", 5, 13, Outcome::Done},
        {"Чиное", 63, 18, Outcome::Default},
        {"Чиное", 6, 18, Outcome::Done},
        {"ИДСистемыКоординат", 6, 1, Outcome::Done},
        {"ХИДпомещения", 6, 4, Outcome::Done},
        {"ПУЛинии", 6, 5, Outcome::Done},
        {"ПутьККладр", 2, 6, Outcome::Done},
        {"КСАктВсего", 3, 7, Outcome::Done},
        {"ТЛПодготовлен", 6, 9, Outcome::Done},
        {"АктЗИ", 6, 10, Outcome::Done},
        {"АктКИФамилияИО", 6, 11, Outcome::Done},
        {"АктАдрес", 6, 12, Outcome::Done},
        {"XMLДопФайлыАкт", 6, 14, Outcome::Done},
        {"ДКадНомерПомещения", 6, 15, Outcome::Done},
        {"Днаимен", 2, 15, Outcome::Done},
        {"ЧастиФ", 2, 16, Outcome::Done},
        {"ЧУМасштаб", 6, 17, Outcome::Done},
        {"ИРТочностьТочек", 6, 19, Outcome::Done},
        {"СДПриложения", 6, 20, Outcome::Done},
        {"МсвХарГраниц", 6, 21, Outcome::Done},
        {"ЗИ", 2, 22, Outcome::Done},
        {"КСАкт", 6, 23, Outcome::Done},
        // Compared exactly: another case or an unknown id has no row.
        {"зисро", 6, 0, Outcome::Default},
        {"МсвхарГраниц", 6, 0, Outcome::Default},
        {"ТЛНаименование", 6, 0, Outcome::Default},
    };
    for (const Case& c : cases) {
        const calculation::DispatchChoice d = calculation::dispatchChoice(QString::fromUtf8(c.id), c.version);
        EXPECT_EQ(d.row, c.row) << c.id << " " << c.version;
        EXPECT_EQ(d.outcome, c.outcome) << c.id << " " << c.version;
    }
}

TEST_F(Dispatch, NoFieldBehindTheFocus)
{
    start(6);
    // Copy 1 alone is added, so the last case below points to a copy that does not exist.
    addCopy(QStringLiteral("Декларация"));
    struct Case {
        const char* name;
        int code;
        const char* sectionKey;
        int copy;
    };
    const Case cases[] = {
        {"", -1, "Титульный", 1},         // nothing focused
        {"Toolbar1", -1, "Титульный", 1}, // the toolbar
        {"TS1", -1, "Титульный", 1},      // a tab of another section
        {"TS1", -1, "Декларация", 2},     // a declaration copy that is not part of the document
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::prompts().clear();
        window.statuses.clear();
        window.name = QString::fromUtf8(c.name);
        window.code = c.code;
        window.sectionKey = QString::fromUtf8(c.sectionKey);
        window.copy = c.copy;
        // The answer has to be queued before the command, which shows its message while it runs.
        test::prompts().answer(Answer::Ok);
        calculation::Расчет();
        EXPECT_EQ(shown(), QStringList{NoField});
        EXPECT_EQ(test::prompts().shown()[0].icon, platform::MessageIcon::Warning);
        // The refusal reaches the user twice, as a message and in the status bar.
        EXPECT_EQ(window.statuses, QStringList{QStringLiteral("Расчет не выполнен.")});
    }
    // The counter runs on over the four cases, so zero means that none of them got as far as
    // hiding the cell editors.
    EXPECT_EQ(hidden, 0);
    EXPECT_FALSE(doc().modified());
}

TEST_F(Dispatch, DefaultRefusalAndNotYetEndThroughTheCommonEnd)
{
    start(6);
    // A field without a computation.
    test::prompts().answer(Answer::Ok);
    calculateOn(QStringLiteral("КИФФам"));
    EXPECT_EQ(shown(), QStringList{NoCalculation});
    EXPECT_EQ(hidden, 2); // before the dispatch and at the common end
    // A computation waiting for another subsystem says so, never the refusal: the point
    // copy without the coordinate copy dialog.
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    // The fixture leaves the services empty, so the computation behind this field cannot be handed
    // over.
    calculateOn(QStringLiteral("ИДГеоОснова"));
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].endsWith(QStringLiteral("пока недоступна в этой версии программы.")))
        << shown()[0].toStdString();
    // Two more than after the first command: this ending passes the same two places.
    EXPECT_EQ(hidden, 4);
    EXPECT_FALSE(doc().modified());
    // Neither ending writes a status, unlike a focus without a field.
    EXPECT_TRUE(window.statuses.isEmpty());
}

TEST_F(Dispatch, CellEditorStandsForItsTable)
{
    start(6);
    addCopy(QStringLiteral("Характеристики"));
    // The source rows; the command is expected to bring the number into ХИДпомещения.
    setRows(QStringLiteral("ИДпомещения"), {{QStringLiteral("77:01:0001001:11")}});
    // Stays -1 if the editors are not hidden at all, so that case cannot pass for an empty table.
    int hiddenBeforeFill = -1;
    // Replaces the fixture's handler and therefore counts by itself. On the first call it notes
    // how much text the target table holds; zero means that the fill had not begun.
    window.hiding = [&] {
        if (++hidden == 1)
            hiddenBeforeFill = columnTexts(QStringLiteral("ХИДпомещения"), 1).join(u',').size();
    };
    calculateInCell(QStringLiteral("ХИДпомещения"));
    EXPECT_EQ(hiddenBeforeFill, 0); // hidden before the computation started
    EXPECT_EQ(columnTexts(QStringLiteral("ХИДпомещения"), 1), QStringList{QStringLiteral("77:01:0001001:11")});
    // A finished computation leaves one status, the modified mark and one caption refresh.
    EXPECT_EQ(window.statuses, QStringList{QStringLiteral("Готово.")});
    EXPECT_TRUE(doc().modified());
    EXPECT_EQ(window.captions, 1);
}

} // namespace

namespace {

using HandOvers = test::CalculationTest;

TEST_F(HandOvers, ScaleAndConnectionLinesGoToTheirSubsystems)
{
    start(6);
    addCopy(QStringLiteral("Построения"), 1);
    // The second copy lets the test see that the code handed over belongs to the copy in focus.
    addCopy(QStringLiteral("Построения"), 2);
    set(QStringLiteral("ЧУМасштаб"), QStringLiteral("200"));
    doc().setModified(false);
    // Until printing gives the scale: said in the status bar and in a message, field unchanged.
    test::prompts().answer(Answer::Ok);
    // No service is installed yet, so the command has to explain itself and leave the 200 alone.
    calculateOn(QStringLiteral("ЧУМасштаб"));
    EXPECT_EQ(window.statuses, QStringList{QStringLiteral("Масштаб не был рассчитан.")});
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains(QStringLiteral("пока недоступна")));
    EXPECT_EQ(get(QStringLiteral("ЧУМасштаб")), QStringLiteral("200"));
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    calculateOn(QStringLiteral("ПУЛинии"), 2);
    EXPECT_EQ(shown().size(), 1);

    QStringList calls;
    // From here on the calls are recorded instead of carried out. The scale service gets the
    // context and the field's code, the line window the code alone.
    calculation::calculationServices().calculateDrawingScale = [&](calculation::CalculationContext&, int c) {
        calls << QStringLiteral("scale %1").arg(c);
    };
    calculation::calculationServices().openConnectionLines = [&](int c) {
        // The mode is read during the call, because the command sets it back afterwards.
        calls << QStringLiteral("lines %1 mode %2").arg(c).arg(frame::DialogMode());
    };
    test::prompts().clear();
    // An unrelated value, so that the mode recorded below must have been set by the command
    // itself.
    frame::DialogMode() = 5;
    calculateOn(QStringLiteral("ЧУМасштаб"));
    calculateOn(QStringLiteral("ПУЛинии"), 2);
    calculateOn(QStringLiteral("ПУЛинии"), 2); // a fresh window each time
    const int lines = code(QStringLiteral("ПУЛинии"), 2);
    // %1 occurs twice in the line texts and one arg fills both places: the mode must equal the
    // code of the field. The repeated command gives a second entry.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("scale %1").arg(code(QStringLiteral("ЧУМасштаб"))),
                                  QStringLiteral("lines %1 mode %1").arg(lines),
                                  QStringLiteral("lines %1 mode %1").arg(lines)}));
    // Reset to zero, not to the 5 it had before.
    EXPECT_EQ(frame::DialogMode(), 0);
    EXPECT_TRUE(shown().isEmpty());
    // The services changed nothing, and the command does not mark the project by itself.
    EXPECT_FALSE(doc().modified());
}

TEST_F(HandOvers, SelectedUndesignatedPointsAreNumbered)
{
    const QString points = QStringLiteral("ЧУТочки");
    const QString numbering = QStringLiteral("Пронумеровать точки? (отмена будет невозможна)");
    struct Case {
        int row, rowSel, col;
        bool numbered; // otherwise the copy from another table, not available yet
    };
    // In the first case the selection runs upwards, from row 3 to row 1, and must still count as
    // three rows. The third has the same number of rows, but in column 3 instead of column 2,
    // where the designations are.
    const Case cases[] = {
        {3, 1, 2, true},  // rows 1 to 3, row 2 undesignated
        {1, 1, 2, false}, // one row
        {1, 3, 3, false}, // another column
    };
    for (const Case& c : cases) {
        // Gives each case its own number in a failure message: 32, 12 and 13.
        SCOPED_TRACE(c.row * 10 + c.col);
        start(6);
        addCopy(QStringLiteral("План"));
        const int x = col(points, QStringLiteral("ЧУX"));
        const int y = col(points, QStringLiteral("ЧУY"));
        document::FlexGrid& g = grid(points);
        // The heading and three points.
        g.setRows(4);
        for (int r = 1; r <= 3; ++r) {
            // Rows 1 and 3 become н1 and н3, while row 2 is left for the command to name.
            g.setTextMatrix(r, 2, r == 2 ? QString() : QStringLiteral("н%1").arg(r));
            g.setTextMatrix(r, x, QStringLiteral("%1.5").arg(100 + r));
            g.setTextMatrix(r, y, QStringLiteral("%1.5").arg(200 + r));
        }
        doc().setModified(false);
        g.setRow(c.row);
        g.setCol(c.col);
        g.setRowSel(c.rowSel);
        // The counter belongs to the fixture and would otherwise carry over from the case before.
        hidden = 0;
        // Numbering asks a question that needs a Yes, whereas the unavailable copy shows a message
        // to be closed.
        test::prompts().answer(c.numbered ? Answer::Yes : Answer::Ok);
        calculateOn(points);
        ASSERT_EQ(shown().size(), 1);
        if (c.numbered) {
            EXPECT_EQ(shown()[0], numbering);
            // The new point becomes н4, following the highest number in use; the free н2 is not
            // taken.
            EXPECT_EQ(g.textMatrix(2, 2), QStringLiteral("н4"));
            EXPECT_TRUE(doc().modified());
            EXPECT_EQ(window.captions, 1);
            EXPECT_EQ(hidden, 1); // it ends without the common end
        } else {
            EXPECT_TRUE(shown()[0].contains(QStringLiteral("пока недоступна")));
            // When the command goes the other way, the undesignated point must stay as it was.
            EXPECT_TRUE(g.textMatrix(2, 2).isEmpty());
            EXPECT_FALSE(doc().modified());
        }
    }
}

} // namespace

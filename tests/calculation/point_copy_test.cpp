// A point table filled from another one through the coordinate copy dialog's choice, which the
// tests give the copy in place of the dialog.

#include "calculation_fixture.h"

using namespace kvx;
using platform::Answer;

namespace {

const QString Plan = QStringLiteral("ЧУТочки");
const QString Marks = QStringLiteral("МСвКоор");
const QString Bounds = QStringLiteral("МсвХарГраниц");
const QString Base = QStringLiteral("ИДГеоОснова");

class PointCopy : public test::CalculationTest {
protected:
    drawing::CoordinateCopyChoice choice;
    QList<std::pair<int, bool>> asked; // the dialog's target and style-options flag
    bool cancelled = false;

    void SetUp() override
    {
        CalculationTest::SetUp();
        calculation::calculationServices().chooseCoordinateCopy =
            [this](int code, bool drawing) -> std::optional<drawing::CoordinateCopyChoice> {
            asked.append({code, drawing});
            if (cancelled)
                return std::nullopt;
            return choice;
        };
        start(6);
        addCopy(QStringLiteral("План"));
        addCopy(QStringLiteral("Местоположение"), 1);
        addCopy(QStringLiteral("Местоположение"), 2);
        doc().setModified(false);
    }
    void from(const QString& table, int copy = 1)
    {
        choice.CopySource = table;
        choice.CopySourceNumber = copy;
    }
};

// Label "1", points a and b, a blank row, label "2", point c.
const auto LabelledMarks =
    test::utf8Rows({{"1"}, {"a", "10", "20", "0,05"}, {"b", "11", "21"}, {}, {"2"}, {"c", "12", "22"}});

TEST_F(PointCopy, LabelsBecomeContoursOrStayLabelRows)
{
    setRows(Marks, LabelledMarks);
    from(Marks);
    choice.style = {QStringLiteral("точка"), QStringLiteral("пунктирная"), QStringLiteral("красный"),
                    QStringLiteral("синий")};
    calculateOn(Plan);
    EXPECT_EQ(asked, (QList<std::pair<int, bool>>{{code(Plan), true}}));
    EXPECT_EQ(columnTexts(Plan, col(Plan, QStringLiteral("ЧУНомерЗемУч"))), test::utf8Texts({"1", "1", "", "2"}));
    EXPECT_EQ(columnTexts(Plan, col(Plan, QStringLiteral("ЧУНомерТочки"))), test::utf8Texts({"a", "b", "", "c"}));
    EXPECT_EQ(columnTexts(Plan, col(Plan, QStringLiteral("ЧУX"))), test::utf8Texts({"10", "11", "", "12"}));
    EXPECT_EQ(columnTexts(Plan, col(Plan, QStringLiteral("ЧУY"))), test::utf8Texts({"20", "21", "", "22"}));
    // The dialog's styles on every point row, painted; the blank row gets none.
    const struct {
        const char* column;
        const char* style;
    } styles[] = {
        {"ЧУТипТочки", "точка"}, {"ЧУЦветТочки", "красный"}, {"ЧУТипЛинии", "пунктирная"}, {"ЧУЦветЛинии", "синий"}};
    for (const auto& s : styles)
        EXPECT_EQ(columnTexts(Plan, col(Plan, QString::fromUtf8(s.column))),
                  test::utf8Texts({s.style, s.style, "", s.style}))
            << s.column;
    const document::FlexGrid& g = grid(Plan);
    EXPECT_NE(g.backColor(1, col(Plan, QStringLiteral("ЧУЦветТочки"))), 0u);
    EXPECT_FALSE(g.picture(4, col(Plan, QStringLiteral("ЧУТипЛинии"))).isNull());
    EXPECT_EQ(columnTexts(Plan, 0), test::utf8Texts({"1", "2", "3", "4"}));
    EXPECT_EQ(g.row(), 4);
    EXPECT_EQ(g.col(), 1);
    EXPECT_TRUE(g.redraw());
    EXPECT_TRUE(doc().modified());
    EXPECT_EQ(window.captions, 1);
    EXPECT_TRUE(shown().isEmpty());

    // Into the other coordinate table of the second copy: the label rows and the blank row are
    // rows again; the mean square error is not copied.
    calculateOn(Bounds, 2);
    EXPECT_EQ(asked.last(), std::make_pair(code(Bounds, 2), false));
    EXPECT_EQ(columnTexts(Bounds, 1, 2), test::utf8Texts({"1", "a", "b", "", "2", "c"}));
    EXPECT_EQ(columnTexts(Bounds, 2, 2), test::utf8Texts({"", "10", "11", "", "", "12"}));
    EXPECT_EQ(columnTexts(Bounds, 4, 2), test::utf8Texts({"", "", "", "", "", ""}));
}

TEST_F(PointCopy, ColumnsFollowBothLayouts)
{
    // The geodetic base: the point's name, X and Y; no contour.
    setRows(Base, test::utf8Rows({{"Пункт 1", "тип", "класс", "100", "200", "наружный"}}));
    from(Base);
    choice.CopyKeepSourceStyles = true; // a source without styles leaves them as they are
    calculateOn(Plan);
    EXPECT_EQ(grid(Plan).rows(), 2);
    EXPECT_EQ(columnTexts(Plan, 1), test::utf8Texts({""}));
    EXPECT_EQ(columnTexts(Plan, 2), test::utf8Texts({"Пункт 1"}));
    EXPECT_EQ(columnTexts(Plan, 3), test::utf8Texts({"100"}));
    EXPECT_EQ(columnTexts(Plan, 4), test::utf8Texts({"200"}));
    EXPECT_EQ(columnTexts(Plan, 5), test::utf8Texts({""}));

    // The plan's table into the marks: contours, notes and styles dropped; its blank
    // separator rows stay.
    setRows(Plan, test::utf8Rows(
                      {{"1", "н1", "1", "2", "крест", "", "", "", "", "", "примечание"}, {}, {"2", "н2", "3", "4"}}));
    from(Plan);
    calculateOn(Marks);
    EXPECT_EQ(columnTexts(Marks, 1), test::utf8Texts({"н1", "", "н2"}));
    EXPECT_EQ(columnTexts(Marks, 2), test::utf8Texts({"1", "", "3"}));
    EXPECT_EQ(columnTexts(Marks, 3), test::utf8Texts({"2", "", "4"}));
    EXPECT_EQ(columnTexts(Marks, 4), test::utf8Texts({"", "", ""}));
}

TEST_F(PointCopy, WhereTheCopiedRowsGo)
{
    struct Case {
        QList<QStringList> target;
        QStringList points;
    };
    const Case cases[] = {
        // Only empty and "-" cells: the first point goes into the last row.
        {test::utf8Rows({{"-", "-"}, {}, {"", "-"}}), test::utf8Texts({"-", "", "a", "b"})},
        // Data ending in a blank row: the points follow it as a contour of their own.
        {test::utf8Rows({{"1", "x", "1", "1"}, {}}), test::utf8Texts({"x", "", "a", "b"})},
    };
    for (const Case& c : cases) {
        doc().ОчиститьТаблицу(&grid(Plan));
        setRows(Plan, c.target);
        setRows(Marks, test::utf8Rows({{"a", "1", "1"}, {"b", "2", "2"}}));
        from(Marks);
        calculateOn(Plan);
        EXPECT_EQ(columnTexts(Plan, 2), c.points);
    }
}

TEST_F(PointCopy, SameTableIsAskedFirst)
{
    setRows(Plan, test::utf8Rows({{"1", "н1", "1", "2", " крест ", "красный", "сплошная", "синий"}, {}}));
    from(Plan);
    choice.CopyKeepSourceStyles = true;
    test::prompts().answer(Answer::No);
    calculateOn(Plan);
    const QString question = QStringLiteral("Исходная и конечная таблицы совпадают. При выполнении этой операции "
                                            "получится копирование строк в таблице. Продолжить?");
    EXPECT_EQ(shown(), QStringList{question});
    EXPECT_EQ(test::prompts().shown()[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(grid(Plan).rows(), 3);
    EXPECT_TRUE(grid(Plan).redraw());
    EXPECT_FALSE(doc().modified());

    // Да: the rows there when the copy started are appended once, the styles trimmed.
    test::prompts().answer(Answer::Yes);
    calculateOn(Plan);
    EXPECT_EQ(columnTexts(Plan, 2), test::utf8Texts({"н1", "", "н1", ""}));
    EXPECT_EQ(columnTexts(Plan, 5), test::utf8Texts({" крест ", "", "крест", ""}));
    EXPECT_EQ(columnTexts(Plan, 8), test::utf8Texts({"синий", "", "синий", ""}));
    EXPECT_TRUE(doc().modified());
}

TEST_F(PointCopy, NothingCopiedWithoutOneSourceTable)
{
    setRows(Marks, LabelledMarks);
    // Every section at once: said, nothing copied.
    from(QStringLiteral("-4"));
    test::prompts().answer(Answer::Ok);
    calculateOn(Plan);
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(test::prompts().shown()[0].icon, platform::MessageIcon::Information);
    // The dialog cancelled, a table outside the layout: nothing at all.
    cancelled = true;
    calculateOn(Plan);
    cancelled = false;
    from(QStringLiteral("ПУЛинии"));
    calculateOn(Plan);
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(columnTexts(Plan, 2), test::utf8Texts({""}));
    EXPECT_FALSE(doc().modified());
}

TEST_F(PointCopy, EarlierVersionsCopyOnlyThePlanTable)
{
    start(2);
    setRows(Plan, test::utf8Rows({{"1", "н1", "1", "2"}}));
    from(Plan);
    test::prompts().answer(Answer::Yes);
    calculateOn(Plan);
    EXPECT_EQ(columnTexts(Plan, 2), test::utf8Texts({"н1", "н1"}));
    from(Marks); // not a table of these versions
    calculateOn(Plan);
    EXPECT_EQ(columnTexts(Plan, 2), test::utf8Texts({"н1", "н1"}));
}

} // namespace

#include "drawing/contour_sorting.h"

#include "drawing_test_records.h"
#include "point_tables.h"
#include "support/test_env.h"

using namespace kvx;
using drawing::ContourStarts;
using drawing::DrawingData;
using drawing::PointArray;
using drawing::PointRecord;
using platform::Answer;
using test::Rows;

namespace {

// Contours of two points each, designated as given; the points are named contour:k.
PointArray contours(const QStringList& designations, ContourStarts& starts)
{
    PointArray points;
    starts.clear();
    for (int c = 0; c < designations.size(); ++c) {
        starts.push_back(int(points.size()));
        for (int k = 0; k < 2; ++k) {
            PointRecord p = test::at(c, k);
            p.ContourDesignation = designations[c];
            p.Designation = QStringLiteral("%1:%2").arg(c).arg(k);
            points.push_back(p);
        }
    }
    return points;
}

} // namespace

// Contours with a number in their designation go in its order by swaps, so equal numbers may
// change places; the others keep their place in the list.
TEST(SortContourList, OrdersContoursByTheNumberOfTheirDesignation)
{
    struct Case {
        QStringList designations;
        QStringList expected;
    };
    const Case cases[] = {
        {{"3", "1", "2"}, {"1", "2", "3"}},
        {{"5", "3", "5.0", "1"}, {"1", "3", "5.0", "5"}},
        {{"2", "Контур А", "1"}, {"1", "Контур А", "2"}},
        {{"", "2", "-", "1"}, {"", "1", "-", "2"}},
        {{"12/1", "3\\а", "4/2\\1"}, {"3\\а", "4/2\\1", "12/1"}},
        {{"-99998", "1-2", "-99999"}, {"-99999", "-99998", "1-2"}},
        {{"1"}, {"1"}},
    };
    for (const Case& c : cases) {
        ContourStarts starts;
        PointArray points = contours(c.designations, starts);
        drawing::SortContourList(points, starts);
        QStringList order;
        for (size_t k = 0; k < starts.size(); ++k) {
            const PointRecord& first = points[size_t(starts[k])];
            order << first.ContourDesignation;
            // Every contour moved whole, its points in their order.
            const QString origin = first.Designation.section(u':', 0, 0);
            EXPECT_EQ(first.Designation, origin + QStringLiteral(":0"));
            EXPECT_EQ(points[size_t(starts[k]) + 1].Designation, origin + QStringLiteral(":1"));
        }
        EXPECT_EQ(order, c.expected) << c.designations.join(u' ').toStdString();
    }
}

TEST(SortContourList, KeysAndStartsOutsideThePoints)
{
    ContourStarts starts;
    PointArray points = contours({"12/1", "К1", "3\\а", ""}, starts);
    const QStringList keys = {drawing::ContourSortKey(points, starts, 0), drawing::ContourSortKey(points, starts, 1),
                              drawing::ContourSortKey(points, starts, 2), drawing::ContourSortKey(points, starts, 3),
                              drawing::ContourSortKey(points, starts, 9)};
    EXPECT_EQ(keys, QStringList({"12", "", "3", "", ""}));

    // Starts that do not lie within the points leave the list alone.
    for (const ContourStarts& bad : {ContourStarts{0, 9}, ContourStarts{2, 0}, ContourStarts{-1, 2}}) {
        ContourStarts s = bad;
        PointArray p = contours({"2", "1"}, starts);
        const PointArray before = p;
        drawing::SortContourList(p, s);
        EXPECT_EQ(p, before);
        EXPECT_EQ(s, bad);
    }
}

namespace {

class SortContours : public test::PointTables {
protected:
    bool sort(document::FlexGrid& g, const char* table, Answer answer)
    {
        test::prompts().answer(answer);
        const bool sorted = drawing::SortContours(*doc, g, QString::fromUtf8(table), data);
        EXPECT_EQ(test::prompts().texts().last(), "Сортировать контуры по обозначению?");
        return sorted;
    }

    DrawingData data;
};

QStringList planRow(const char* contour, const char* name, const char* x, const char* y, const char* italic = "")
{
    return {QString::fromUtf8(contour), QString::fromUtf8(name),   QString::fromUtf8(x),
            QString::fromUtf8(y),       QStringLiteral("окружн."), QStringLiteral("красный"),
            QStringLiteral("сплошная"), QStringLiteral("черный"),  QString::fromUtf8(italic)};
}

const QStringList Empty;

} // namespace

// The table comes back in the order of its contours' numbers, one empty row between
// contours, its rows numbered, the styles shown, an italic mark written as "+", the texts of
// the coordinates unchanged; the project is modified.
TEST_F(SortContours, RewritesAPointTableInContourOrder)
{
    document::FlexGrid& g = fill("ЧУТочки", {planRow("3", "н5", "5,50", "5", "да"), planRow("3", "н6", "6", "6"), Empty,
                                             Empty, planRow("1", "н1", "1", "1"), planRow("1", "н2", "2", "2"), Empty,
                                             planRow("2", "н3", "3", "3"), planRow("2", "н4", "4.0", "4")});
    EXPECT_TRUE(sort(g, "ЧУТочки", Answer::Yes));
    EXPECT_EQ(test::gridRows(g, 9),
              QStringList({"1|1|н1|1|1|окружн.|красный|сплошная|черный|", "2|1|н2|2|2|окружн.|красный|сплошная|черный|",
                           "3|||||||||", "4|2|н3|3|3|окружн.|красный|сплошная|черный|",
                           "5|2|н4|4.0|4|окружн.|красный|сплошная|черный|", "6|||||||||",
                           "7|3|н5|5,50|5|окружн.|красный|сплошная|черный|+",
                           "8|3|н6|6|6|окружн.|красный|сплошная|черный|"}));
    EXPECT_FALSE(g.picture(1, 5).isNull());
    EXPECT_NE(g.backColor(8, 6), 0u);
    EXPECT_TRUE(doc->modified());
    EXPECT_EQ(data.ContourStartList, ContourStarts({0, 2, 4}));
    EXPECT_EQ(data.DrawingPointArray.size(), 6u);
}

// Undesignated contours come first in their order and keep empty designation cells; a
// contour cell that changes starts a contour even without an empty row before it.
TEST_F(SortContours, UndesignatedContoursComeFirst)
{
    struct Case {
        const char* name;
        Rows rows;
        QStringList expected; // columns 1 and 2
    };
    const Case cases[] = {
        {"(none), 2, (none), 1",
         {planRow("", "a", "1", "1"), Empty, planRow("2", "b", "2", "2"), Empty, planRow("", "c", "3", "3"), Empty,
          planRow("1", "d", "4", "4")},
         {"|a", "|", "|c", "|", "1|d", "|", "2|b"}},
        {"changed contour cell without an empty row",
         {planRow("2", "a", "1", "1"), planRow("2", "b", "1", "2"), planRow("1", "c", "2", "2")},
         {"1|c", "|", "2|a", "2|b"}},
        {"a second run of a contour after an empty row",
         {planRow("1", "a", "1", "1"), Empty, planRow("1", "b", "2", "2"), planRow("0", "c", "3", "3")},
         {"0|c", "|", "1|b", "|", "1|a"}},
    };
    for (const Case& c : cases) {
        useVersion(6);
        document::FlexGrid& g = fill("ЧУТочки", c.rows);
        EXPECT_TRUE(sort(g, "ЧУТочки", Answer::Yes)) << c.name;
        QStringList rows;
        for (int r = 1; r < g.rows(); ++r)
            rows << g.textMatrix(r, 1) + u'|' + g.textMatrix(r, 2);
        EXPECT_EQ(rows, c.expected) << c.name;
    }
}

// Tables without a contour column: title rows name and start the contours, also right after a
// point of another contour; the mean square error stays with its point.
TEST_F(SortContours, SortsTitledContours)
{
    document::FlexGrid& g = fill("МСвКоор", {{"2", "", "", ""},
                                             {"н3", "3", "3", "0,1"},
                                             {"н4", "4", "4", "0,2"},
                                             {"3", "", "", ""},
                                             {"н5", "5", "5", "0,3"},
                                             Empty,
                                             Empty,
                                             {"1", "", "", ""},
                                             {"н1", "1", "1", "0,05"}});
    EXPECT_TRUE(sort(g, "МСвКоор", Answer::Yes));
    EXPECT_EQ(test::gridRows(g, 4), QStringList({"1|1|||", "2|н1|1|1|0,05", "3||||", "4|2|||", "5|н3|3|3|0,1",
                                                 "6|н4|4|4|0,2", "7||||", "8|3|||", "9|н5|5|5|0,3"}));
}

TEST_F(SortContours, AsksOnlyForASortableTableAndNoLeavesItAlone)
{
    const Rows rows = {planRow("2", "a", "1", "1"), Empty, Empty, Empty, planRow("1", "b", "2", "2")};
    document::FlexGrid& g = fill("ЧУТочки", rows);
    EXPECT_FALSE(sort(g, "ЧУТочки", Answer::No));
    EXPECT_EQ(g.rows(), 6);
    EXPECT_EQ(test::gridRows(g, 2), QStringList({"1|2|a", "2||", "3||", "4||", "5|1|b"}));
    EXPECT_FALSE(doc->modified());

    // No question: a table the sort does not know, an empty table, an empty contour column,
    // a table of titles without points.
    const auto noQuestion = [&](document::FlexGrid& grid, const char* table) {
        const size_t shown = test::prompts().shown().size();
        EXPECT_FALSE(drawing::SortContours(*doc, grid, QString::fromUtf8(table), data)) << table;
        EXPECT_EQ(test::prompts().shown().size(), shown) << table;
    };
    noQuestion(g, "ЧУЛинии");
    noQuestion(fill("ПУТочки", {Empty}), "ПУТочки");
    noQuestion(fill("ПУТочки", {planRow("", "a", "1", "1")}), "ПУТочки");
    noQuestion(fill("МсвХарГраниц", {{"1", "", "", ""}, {"2", "", "", ""}}), "МсвХарГраниц");
    useVersion(3);
    noQuestion(fill("ЧУТочки", {{"1", "", "", ""}}), "МСвКоор");
}

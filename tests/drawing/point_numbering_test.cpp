/*
 * Checks how points get their designations: gathering the designated points of a project, finding
 * the next free number, and numbering either the empty rows of a table or an imported list. The
 * fixture fills real document tables, and the functions under test read them through the document
 * and leave the gathered points and the current section key in a shared DrawingData. Both ways of
 * numbering can reuse the designation of a point at the same place, and otherwise count upwards.
 * Table numbering asks first, so its tests queue an answer before the call.
 */
#include "drawing/point_numbering.h"

#include "point_tables.h"
#include "support/test_env.h"

using namespace kvx;
using drawing::DrawingData;
using drawing::InsertionOptions;
using drawing::PointArray;
using drawing::PointRecord;
using platform::Answer;
using test::Rows;

namespace {

// GoogleTest builds a new fixture for each test, so the gathered points start empty there; the
// cases of one loop share them.
class PointNumbering : public test::PointTables {
protected:
    // Each point becomes one string with two decimals, so order, designation and coordinates are
    // compared in a single check.
    QStringList gathered() const
    {
        QStringList out;
        for (const drawing::ProgramPoint& p : data.ProgramPointArray)
            out << QStringLiteral("%1 %2 %3").arg(p.Designation).arg(p.X, 0, 'f', 2).arg(p.Y, 0, 'f', 2);
        return out;
    }

    // The section key has to be set before the call, because it decides which numeric designations
    // are taken.
    void gather(const char* currentSection)
    {
        data.CurrentSectionKey = QString::fromUtf8(currentSection);
        drawing::ТочкиВТаблицахПрограммы(*doc, data);
    }

    DrawingData data;
};

// A "ЧУТочки" row: contour, designation, X, Y.
QStringList planRow(const char* name, const char* x, const char* y)
{
    // The cells are written from column 1 on, so the designation lands in column 2, the column the
    // numbering tests read back.
    return {QStringLiteral("1"), QString::fromUtf8(name), QString::fromUtf8(x), QString::fromUtf8(y)};
}

} // namespace

// Letter-bearing designations come from every section, numeric ones from the current
// section only; rows without X, Y or designation ("-" counting as none) are passed over; the
// cells are cleaned and read with a decimal comma.
TEST_F(PointNumbering, GathersTheDesignatedPointsOfTheProject)
{
    gather("План");
    // The placeholder has an empty designation and lies at 0, 0. It is gone as soon as real points
    // are gathered, as the next lists show.
    EXPECT_EQ(gathered(), QStringList({" 0.00 0.00"})); // nothing: the one empty element

    fill("ЧУТочки", {planRow("12", "1", "2"), planRow("-", "3", "4"), planRow("н7", "", "4"),
                     planRow(" н5", "500 123,45", "7,5")});
    fill("ПУТочки", {planRow("12", "5", "6"), planRow("н12", "5", "7"), planRow("5а", "5", "8")});
    fill("МСвКоор", {{"н3", "9", "9"}, {"7", "9", "10"}});
    fill("ЧУТочки", {planRow("н40", "10", "10")}, 2);
    fill("ЧУТочки", {planRow("н41", "11", "11")}, 3, false); // a copy that is not added
    gather("План");
    // The order is that of the tables in the project, not of the calls above: "МСвКоор" comes
    // first although it was filled third. With "План" current the 12 at 1, 2 is taken, while the
    // 12 of "ПУТочки" and the 7 of "МСвКоор" are left out.
    EXPECT_EQ(gathered(), QStringList({"н3 9.00 9.00", "н12 5.00 7.00", "5а 5.00 8.00", "12 1.00 2.00",
                                       "н5 500123.45 7.50", "н40 10.00 10.00"}));
    // The index is zero-based: н5 is the fifth point gathered.
    EXPECT_EQ(data.ProgramPointArray.firstDesignatedAt(500123.45, 7.5), 4);
    // Letter case does not matter here: the table holds "н40" and "Н40" counts as taken.
    EXPECT_TRUE(data.ProgramPointArray.designationTaken(QStringLiteral("Н40")));

    // Gathering again replaces the earlier points instead of adding to them, and now the 12 of
    // "ПУТочки" is the one taken.
    gather("Построения");
    EXPECT_EQ(gathered(), QStringList({"н3 9.00 9.00", "12 5.00 6.00", "н12 5.00 7.00", "5а 5.00 8.00",
                                       "н5 500123.45 7.50", "н40 10.00 10.00"}));
}

// The largest number plus one, from every added copy: a leading "н" is passed over, a half
// goes to the even neighbour, a number beyond an int is not counted.
TEST_F(PointNumbering, FindsTheNextFreeNumberInEveryCopy)
{
    // With no designations at all the numbering begins at 1.
    EXPECT_EQ(drawing::НомерТочкиБольш(*doc), 1);
    struct Case {
        QStringList designations;
        int expected;
    };
    // Digits at the start count and trailing text is ignored, so "Н12а" gives 12 and "15н" gives
    // 15, hence 16. "н1.5" rounds to 2 and "н2.5" also to 2, so both lead to 3; "2,7" stops at the
    // comma and gives 2. Negative or unreadable texts never bring the result below 1.
    const Case cases[] = {
        {{"н5", "7", "Н12а", "15н"}, 16},
        {{" н5", "н2"}, 3}, // a blank before the letter reads as 0
        {{"н1.5"}, 3},
        {{"н2.5", "2,7"}, 3},
        {{"99999999999", "н4"}, 5},
        {{"н-3", "-", "abc"}, 1},
    };
    for (const Case& c : cases) {
        Rows rows;
        for (const QString& d : c.designations)
            rows << QStringList{QStringLiteral("1"), d, QStringLiteral("1"), QStringLiteral("1")};
        // Every case fills the same table and sets its row count anew, so numbers of the case
        // before do not count.
        fill("ЧУТочки", rows);
        EXPECT_EQ(drawing::НомерТочкиБольш(*doc), c.expected) << c.designations.join(u' ').toStdString();
    }
    // Every added copy counts, not only the first of a section.
    fill("ЧУТочки", {planRow("н3", "1", "1")});
    fill("ЧУТочки", {planRow("н40", "1", "1")}, 2);
    fill("ЧУТочки", {planRow("н90", "1", "1")}, 3, false);
    // 40 in the second copy is the largest; 90 stands in a copy that was built but not added.
    EXPECT_EQ(drawing::НомерТочкиБольш(*doc), 41);
    fill("МсвХарГраниц", {{"н44", "1", "1"}});
    EXPECT_EQ(drawing::НомерТочкиБольш(*doc), 45);

    // Other versions have "ЧУТочки" alone.
    useVersion(3);
    fill("ЧУТочки", {planRow("н8", "1", "1")});
    // Changing the version made a new document, so the 44 from before is gone and 8 leads to 9.
    EXPECT_EQ(drawing::НомерТочкиБольш(*doc), 9);
}

// Empty designations of the selected rows take the designation of the project point at
// exactly their place, or the next free number; the first row decides on the "н".
TEST_F(PointNumbering, NumbersTheEmptyRowsOfATable)
{
    struct Case {
        const char* name;
        Rows project; // "ПУТочки" of "Построения"
        Rows rows;    // "ЧУТочки", selected from row 2 to the last
        QStringList designations;
        bool numbered = true;
    };
    // In "new numbers" the largest number is 9, so the empty rows get 10 to 12. Places are
    // compared as numbers: "100.5" matches "100,5" and "4,0" matches "4", but 100.001 does not
    // match 100.0010001. A designation given to one row is at once available to later rows at the
    // same place.
    const Case cases[] = {
        {"new numbers",
         {planRow("н1", "0,5", "0,5"), planRow("н4", "0,6", "0,6")},
         {planRow("н9", "9", "9"), planRow("", "1", "1"), planRow("", "2", "2"), planRow("", "3", "3")},
         {"н9", "н10", "н11", "н12"}},
        {"no letter when the first row has none",
         {},
         {planRow("", "9", "9"), planRow("12", "1", "1"), planRow("", "2", "2"), planRow("", "3", "3")},
         {"", "12", "13", "14"}},
        {"a project point's designation",
         {planRow("н2", "100,5", "200")},
         {planRow("н1", "9", "9"), planRow("", "100.5", "200"), planRow("", "3", "3")},
         {"н1", "н2", "н3"}},
        {"one designation for one place",
         {},
         {planRow("н1", "9", "9"), planRow("", "4", "4"), planRow("", "4,0", "4")},
         {"н1", "н2", "н2"}},
        {"no tolerance",
         {planRow("н5", "100.0010001", "1")},
         {planRow("н1", "9", "9"), planRow("", "100.001", "1")},
         {"н1", "н6"}},
        {"blanks and dashes are designations",
         {},
         {planRow("н1", "9", "9"), planRow(" ", "1", "1"), planRow("-", "2", "2")},
         {"н1", " ", "-"},
         false},
        {"empty coordinates match the placeholder, which names nothing",
         {},
         {planRow("н1", "", ""), planRow("", "", ""), planRow("", "", "")},
         {"н1", "н2", "н3"}},
    };
    for (const Case& c : cases) {
        // A new document for each case keeps the tables and the modified flag of the previous case
        // out of this one.
        useVersion(6);
        fill("ПУТочки", c.project);
        document::FlexGrid& g = fill("ЧУТочки", c.rows);
        // The answer must be waiting before the call, which asks its question while it runs.
        test::prompts().answer(Answer::Yes);
        EXPECT_EQ(
            drawing::NumberPoints(*doc, QStringLiteral("ЧУТочки"), g, 2, g.rows() - 1, QStringLiteral("План"), data),
            c.numbered)
            << c.name;
        EXPECT_EQ(column(g, 2), c.designations) << c.name;
        // The question is put even when no selected row turns out to be empty, as in the case of
        // blanks and dashes.
        EXPECT_EQ(test::prompts().texts().last(), "Пронумеровать точки? (отмена будет невозможна)");
        EXPECT_EQ(doc->modified(), c.numbered) << c.name;
        EXPECT_EQ(data.CurrentSectionKey, "План");
    }
}

TEST_F(PointNumbering, NumberingTouchesNothingOnNoOrForAnotherTable)
{
    document::FlexGrid& g = fill("ЧУТочки", {planRow("", "1", "1"), planRow("", "2", "2")});
    test::prompts().answer(Answer::No);
    EXPECT_FALSE(drawing::NumberPoints(*doc, QStringLiteral("ЧУТочки"), g, 1, 2, QStringLiteral("План"), data));
    EXPECT_EQ(column(g, 2), QStringList({"", ""}));
    EXPECT_FALSE(doc->modified());

    test::prompts().answer(Answer::Yes);
    // The same grid is passed under another table's name, so it is the name that rules the
    // numbering out.
    EXPECT_FALSE(drawing::NumberPoints(*doc, QStringLiteral("ЧУЛинии"), g, 1, 2, QStringLiteral("План"), data));
    EXPECT_EQ(column(g, 2), QStringList({"", ""}));
    EXPECT_FALSE(doc->modified());
    // The queued Yes has been used up, so the question is asked for the other table too.
    EXPECT_EQ(test::prompts().pending(), 0u);
}

TEST(AddPointPrefix, PutsTheLetterBeforeANumberOnce)
{
    // Outer blanks are trimmed, and a letter already there is kept in its own case and not
    // doubled. Any other beginning gets the "н", and an empty text becomes the letter alone.
    const std::pair<const char*, const char*> cases[] = {{" Н3 ", "Н3"}, {"3", "н3"},  {"", "н"},
                                                         {"  ", "н"},    {"нн", "нн"}, {"a", "нa"}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(drawing::AddPointPrefix(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
}

// The numbering of an imported list by the insertion options.
TEST_F(PointNumbering, NumbersAnImportedList)
{
    struct Point {
        const char* designation;
        double x;
        double y;
    };
    // Numbering 0 gives no numbers, 1 numbers only points that are empty or "0", and 2 numbers all
    // of them. Prefix 0 adds no letter, 1 adds it to the new numbers and 2 to every point. The
    // counter starts at next and must end at nextAfter.
    struct Case {
        const char* name;
        int numbering;
        int prefix;
        int next;
        bool oneNumber;
        std::vector<Point> points;
        drawing::ContourStarts starts;
        QStringList designations;
        int nextAfter;
    };
    // With one number per place, counting from 5 skips the project's Н5 and gives н6 and н7,
    // leaving 8. A point at 12, 12 takes н12 without using up a number, so the point after it gets
    // н6 and the counter ends at 7. A closing point repeats its contour's first number even
    // without that option.
    const Case cases[] = {
        {"closing point repeats the first number",
         2,
         1,
         1,
         false,
         {{"", 0, 0}, {"", 0, 1}, {"", 1, 1}, {"", 0, 0}},
         {0},
         {"н1", "н2", "н3", "н1"},
         4},
        {"only empty or 0", 1, 1, 1, false, {{"7", 0, 0}, {"", 0, 1}, {" 0 ", 1, 1}}, {0}, {"7", "н1", "н2"}, 3},
        {"letter on every point", 1, 2, 1, false, {{"7", 0, 0}, {"", 0, 1}, {"0", 1, 1}}, {0}, {"н7", "н1", "н2"}, 3},
        {"no numbering", 0, 2, 5, false, {{"12", 0, 0}, {"", 0, 1}}, {0}, {"н12", "н"}, 5},
        {"two contours",
         2,
         0,
         10,
         false,
         {{"", 0, 0}, {"", 0, 1}, {"", 1, 1}, {"", 5, 5}, {"", 5, 6}, {"", 6, 6}},
         {0, 3},
         {"10", "11", "12", "13", "14", "15"},
         16},
        {"a number the project uses is passed over", 2, 1, 5, true, {{"", 7, 7}, {"", 8, 8}}, {0}, {"н6", "н7"}, 8},
        {"the project point's designation", 2, 1, 5, true, {{"", 12, 12}, {"", 8, 8}}, {0}, {"н12", "н6"}, 7},
        {"an undesignated point at a project point", 1, 1, 5, true, {{"", 12, 12}}, {0}, {"н12"}, 5},
        {"points of the same import",
         2,
         1,
         1,
         true,
         {{"", 3, 3}, {"", 4, 4}, {"", 3, 3}, {"", 9, 9}},
         {0, 2},
         {"н1", "н2", "н1", "н3"},
         4},
        {"without the option no designation is looked at", 2, 1, 5, false, {{"", 12, 12}}, {0}, {"н5"}, 6},
    };
    for (const Case& c : cases) {
        useVersion(6);
        // The capital letter in "Н5" is deliberate input: the number must count as used although
        // new designations are written with a small one.
        fill("ПУТочки", {planRow("Н5", "1", "1"), planRow("н12", "12", "12")});
        PointArray points;
        for (const Point& p : c.points) {
            PointRecord r;
            r.Designation = QString::fromUtf8(p.designation);
            r.X = p.x;
            r.Y = p.y;
            points.push_back(r);
        }
        InsertionOptions o;
        o.NumberingMode = c.numbering;
        o.PrefixMode = c.prefix;
        o.NextPointNumber = c.next;
        o.OneNumberForCoincident = c.oneNumber;
        // The points are kept between cases, and the last check of the loop needs to see whether
        // this call filled them.
        data.ProgramPointArray.clear();
        drawing::NumberPointList(*doc, points, c.starts, o, QStringLiteral("План"), data);
        QStringList designations;
        for (const PointRecord& p : points)
            designations << p.Designation;
        EXPECT_EQ(designations, c.designations) << c.name;
        // The counter is written back into the options, so a following import can go on from
        // there.
        EXPECT_EQ(o.NextPointNumber, c.nextAfter) << c.name;
        EXPECT_EQ(data.CurrentSectionKey, "План");
        // The option gathers the project's points and adds those designated here.
        EXPECT_EQ(data.ProgramPointArray.empty(), !c.oneNumber) << c.name;
    }
}

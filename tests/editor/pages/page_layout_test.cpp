#include "editor/pages/page_layout.h"

#include <gtest/gtest.h>

using namespace kvx::editor::pages;

namespace {

// 100 twips per character, 200 twips a line; words wrap as the plain count says.
class FixedMeasurer : public TextMeasurer {
public:
    TextExtent extent(const QString& text) const override { return {100.0 * text.size(), 200}; }
};

// Says a text wraps onto more lines than its width suggests.
class WrappingMeasurer : public FixedMeasurer {
public:
    double wrappedHeight(const QString&, double) const override { return 1000; }
};

RowInput row(RowShape shape, int height, int size = 1, bool hint = false)
{
    RowInput r;
    r.shape = shape;
    r.height = height;
    r.sizeCurrent = size;
    r.hasHint = hint;
    return r;
}

PageInput page(double frameHeight, int scroll = 0)
{
    PageInput p;
    p.geometry = columnGeometry(10000);
    p.frameHeight = frameHeight;
    p.scrollValue = scroll;
    p.selectedSection = true;
    p.added = true;
    return p;
}

} // namespace

TEST(FrameLayout, PanelCases)
{
    struct Case {
        bool hint, portal;
        TwipRect tabStrip, frame;
    };
    // A client area of 12000 x 9000; the portal panel 1120 high, the hint panel 1500.
    const Case cases[] = {
        {false, false, {100, 520, 11800, 8055}, {200, 900, 11225, 7580}},
        {false, true, {100, 1690, 11800, 6885}, {200, 2070, 11225, 6410}},
        {true, false, {100, 520, 11800, 6555}, {200, 900, 11225, 6080}},
        {true, true, {100, 1690, 11800, 5385}, {200, 2070, 11225, 4910}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hint " << c.hint << " portal " << c.portal);
        const FrameLayout f = layoutFrame(12000, 9000, c.hint, c.portal);
        EXPECT_EQ(f.tabStrip, c.tabStrip);
        EXPECT_EQ(f.frame, c.frame);
        EXPECT_EQ(f.portalShown, c.portal);
        if (c.portal) {
            EXPECT_EQ(f.portalPanel, (TwipRect{100, 440, 11800, 1120}));
        }
        EXPECT_EQ(f.hintShown, c.hint);
        if (c.hint) {
            EXPECT_EQ(f.hintPanel, (TwipRect{100, c.tabStrip.bottom() + 80, 11800, 1500}));
            EXPECT_EQ(f.hintText, (TwipRect{150, 240, 11550, 1155}));
        }
        // The frame leaves room for the scroll bar, 60 from it and 275 wide; the spin sits
        // under the scroll bar and both end at the frame's bottom.
        EXPECT_EQ(f.tabStrip.width - f.frame.width, 575);
        EXPECT_EQ(f.pageScroll, (TwipRect{f.frame.right() + 60, f.frame.top + 80, 275, f.frame.height - 80 - 480}));
        EXPECT_EQ(f.tableSpin, (TwipRect{f.pageScroll.left, f.pageScroll.bottom(), 275, 480}));
        EXPECT_EQ(f.tableSpin.bottom(), f.frame.bottom());
    }
}

TEST(FrameLayout, TinyWindowGivesNoNegativeStrip)
{
    const FrameLayout f = layoutFrame(500, 600, true, false);
    EXPECT_EQ(f.tabStrip.height, 0);
    EXPECT_EQ(f.frame.height, -475); // the frame is clamped when applied
}

TEST(ColumnGeometry, HalvesLessMargins)
{
    const ColumnGeometry g = columnGeometry(10000);
    EXPECT_EQ(g.labelLeft, 100);
    EXPECT_EQ(g.labelWidth, 4800);
    EXPECT_EQ(g.inputLeft, 5100);
    EXPECT_EQ(g.inputWidth, 4800);
    EXPECT_EQ(g.fullWidth, 9800);
}

TEST(RowHeight, LineCounts)
{
    struct Case {
        double text, column;
        int lines;
    };
    const Case cases[] = {
        {0, 4800, 1},      {4799, 4800, 1}, {4800, 4800, 2}, // exactly full still adds a line
        {9700, 4800, 3},                                     // twice the column plus a bit
        {2500, 1249.5, 3}, // the column rounds to 1250 (halves to even), 2500 / 1250 = 2
        {2500, 0.4, 1},    // no column left: one line
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineCount(c.text, c.column), c.lines) << c.text << " in " << c.column;
}

TEST(RowHeight, CaptionOrInputWhicheverIsHigher)
{
    const FixedMeasurer m;
    const ColumnGeometry g = columnGeometry(10000); // 4800 for labels and inputs
    // One-line caption, a text box of 1 line: the input's 315.
    EXPECT_EQ(fieldRowHeight(m, QString(10, u'a'), {}, 1, g), 315);
    // A caption of 97 characters is 9700 wide: three lines of 200.
    EXPECT_EQ(fieldRowHeight(m, QString(97, u'a'), {}, 1, g), 600);
    // A table of 5 rows with a one-line hint: 5 * 315 + 50 + 200.
    EXPECT_EQ(fieldRowHeight(m, QStringLiteral("Таблица"), QStringLiteral("подсказка"), 5, g), 5 * 315 + 50 + 200);
    // A caption higher than table and hint.
    EXPECT_EQ(fieldRowHeight(m, QString(500, u'a'), QStringLiteral("x"), 1, g), 11 * 200);
    // Words that wrap onto more lines than the count says keep the row from cutting them.
    EXPECT_EQ(fieldRowHeight(WrappingMeasurer(), QStringLiteral("a"), {}, 1, g), 1000);
}

// A table whose caption row takes 400 twips more than a line grows by them, its hint under it.
TEST(RowHeight, ATableHoldsItsCaptionRow)
{
    const FixedMeasurer m;
    const ColumnGeometry g = columnGeometry(10000);
    EXPECT_EQ(fieldRowHeight(m, QStringLiteral("Таблица"), {}, 3, g, 400), 3 * 315 + 400);
    EXPECT_EQ(fieldRowHeight(m, QStringLiteral("Таблица"), QStringLiteral("подсказка"), 3, g, 400),
              3 * 315 + 400 + 50 + 200);
    RowInput table = row(RowShape::Table, 3 * 315 + 400 + 250, 3, true);
    table.valueExtra = 400;
    const RowLayout r = layoutRows({table}, page(100000)).rows[0];
    EXPECT_EQ(r.value, (TwipRect{100, 300, 9800, 3 * 315 + 400}));
    EXPECT_EQ(r.hint, (TwipRect{5100, 300 + 3 * 315 + 400 + 50, 4800, 200}));
}

TEST(ScrollRange, RowsThatFitFromTheEnd)
{
    // 300 + 5 rows of 400 + 100: 2800 for all.
    const QList<int> five = {400, 400, 400, 400, 400};
    EXPECT_EQ(pageScrollRange(five, 2800).max, 0);
    EXPECT_EQ(pageScrollRange(five, 2800).largeChange, 4);
    // 1800 holds three rows: two stay above the frame at the end.
    EXPECT_EQ(pageScrollRange(five, 1800).max, 2);
    EXPECT_EQ(pageScrollRange(five, 1800).largeChange, 2);
    // Rows without height fit without taking any; a frame that holds no row.
    EXPECT_EQ(pageScrollRange({400, 0, 0, 400}, 800).max, 1);
    EXPECT_EQ(pageScrollRange(five, 100).max, 5);
    EXPECT_EQ(pageScrollRange(five, 100).largeChange, 1);
}

TEST(RowLayout, ScrollPositionAndFrameBottom)
{
    std::vector<RowInput> rows(8, row(RowShape::Plain, 400));
    // Scrolled to 3: rows 0..2 hidden, row 3 at the first top; 300 + 4 * 500 = 2300 fits
    // a frame of 2300, the fifth shown row would end at 2800.
    const PageLayout l = layoutRows(rows, page(2300, 3));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(l.rows[size_t(i)].shown, i >= 3 && i <= 6) << i;
    EXPECT_EQ(l.rows[3].caption.top, 300);
    EXPECT_EQ(l.rows[6].caption.top, 1800);
    EXPECT_EQ(l.lastVisible, 6);
}

TEST(RowLayout, RowHigherThanTheFrameStaysReachable)
{
    std::vector<RowInput> rows = {row(RowShape::Table, 5000, 15), row(RowShape::Plain, 315)};
    const PageLayout l = layoutRows(rows, page(2000));
    EXPECT_TRUE(l.rows[0].shown);
    EXPECT_FALSE(l.rows[1].shown);
    EXPECT_EQ(l.lastVisible, 0);
}

TEST(RowLayout, HiddenPages)
{
    std::vector<RowInput> rows(3, row(RowShape::Plain, 315));
    PageInput other = page(9000);
    other.selectedSection = false;
    PageInput hidden = page(9000);
    hidden.hidePage = true;
    for (const PageInput& p : {other, hidden}) {
        const PageLayout l = layoutRows(rows, p);
        EXPECT_EQ(l.lastVisible, -1);
        for (const RowLayout& r : l.rows)
            EXPECT_FALSE(r.shown);
    }
}

TEST(RowLayout, PlacesByKind)
{
    // Frame 10000 wide: labels 4800 from 100, inputs 4800 from 5100, full width 9800.
    RowInput separatorBlank = row(RowShape::Separator, 315);
    separatorBlank.captionBlank = true;
    RowInput locked = row(RowShape::Plain, 315);
    locked.actionOne = true;
    std::vector<RowInput> rows = {
        row(RowShape::Plain, 315),
        separatorBlank,
        row(RowShape::Separator, 315),
        row(RowShape::DateTime, 315),
        row(RowShape::TextWithButton, 630, 2),
        row(RowShape::Table, 2000, 5, true),
        locked,
        row(RowShape::Check, 315),
        row(RowShape::NoControl, 0, 0, true),
    };
    const PageLayout l = layoutRows(rows, page(100000));
    auto at = [&](size_t i) { return l.rows[i]; };
    EXPECT_EQ(at(0).value, (TwipRect{5100, 300, 4800, 315}));
    EXPECT_EQ(at(0).caption, (TwipRect{100, 300, 4800, 315}));
    EXPECT_EQ(at(0).valueLocked, false);
    EXPECT_EQ(at(0).valueEnabled, true);
    EXPECT_EQ(at(1).value, (TwipRect{100, 872, 9800, 0}));   // 715 + 157.5, halves to even
    EXPECT_EQ(at(2).value, (TwipRect{5100, 1288, 4800, 0})); // 1130 + 157.5
    EXPECT_EQ(at(3).value, (TwipRect{5100, 1545, 1335, 315}));
    EXPECT_EQ(at(4).value, (TwipRect{5100, 1960, 3825, 630}));
    EXPECT_EQ(at(4).button, (TwipRect{8925, 1960, 975, 630}));
    EXPECT_EQ(at(5).value, (TwipRect{100, 2690, 9800, 1575}));
    EXPECT_EQ(at(5).hint, (TwipRect{5100, 2690 + 1575 + 50, 4800, 2000 - 1575 - 50}));
    EXPECT_EQ(at(5).headerGrey, false);
    EXPECT_EQ(at(6).valueLocked, true); // shown but not editable; enabled is left as it was
    EXPECT_FALSE(at(6).valueEnabled.has_value());
    EXPECT_EQ(at(6).captionEnabled, false);
    EXPECT_EQ(at(7).value, (TwipRect{5100, 5205, -1, -1}));
    // A row without height still takes the gap; its hint has no room.
    EXPECT_TRUE(at(8).shown);
    EXPECT_FALSE(at(8).hintShown);
    EXPECT_EQ(at(5).hintShown, true);

    // A narrow frame: the date takes the input column.
    PageInput narrow = page(100000);
    narrow.geometry = columnGeometry(2000);
    EXPECT_EQ(layoutRows({row(RowShape::DateTime, 315)}, narrow).rows[0].value.width, 800);
}

TEST(RowLayout, AvailabilityFollowsTheAddedFlag)
{
    PageInput p = page(10000);
    p.added = false;
    const PageLayout l = layoutRows(
        {row(RowShape::Table, 315), row(RowShape::TextWithButton, 315), row(RowShape::Combo, 315, 1, true)}, p);
    EXPECT_EQ(l.rows[0].valueEnabled, false);
    EXPECT_EQ(l.rows[0].headerGrey, true);
    EXPECT_EQ(l.rows[1].buttonEnabled, false);
    EXPECT_EQ(l.rows[2].hintEnabled, false);
    EXPECT_EQ(l.rows[2].caption.left, 100);
}

TEST(ColumnWidths, PercentOfTheGrid)
{
    EXPECT_EQ(columnWidth(25, 9000), 2250);
    EXPECT_EQ(rowNumberColumnWidth(9000), 900);
    // A resize from 10000 to 12000: a column of 2500 keeps its 25 percent.
    EXPECT_EQ(columnPercent(2500, 10000), 25);
    EXPECT_EQ(columnWidth(25, 12000), 3000);
    EXPECT_EQ(rowNumberColumnWidth(12000), 1200);
    EXPECT_EQ(columnPercent(125, 1000), 12); // 12.5 halves to even
    EXPECT_EQ(columnPercent(100, 0), 0);
}

TEST(FrameLayout, NestedWindowOptions)
{
    // Record mode: the main window's frame, the hint panel right under the tab strip.
    FrameOptions record;
    record.hintPanelGap = 0;
    const FrameLayout r = layoutFrame(12000, 9000, true, false, {}, record);
    EXPECT_EQ(r.tabStrip, (TwipRect{100, 520, 11800, 6555}));
    EXPECT_EQ(r.frame, (TwipRect{200, 900, 11225, 6080}));
    EXPECT_EQ(r.hintPanel, (TwipRect{100, 7075, 11800, 1500}));
    EXPECT_FALSE(r.buttonsShown);

    // Settings mode: no toolbar (top -300) and the button row under the tab strip.
    FrameOptions settings;
    settings.top = -300;
    settings.buttonRow = true;
    const FrameLayout s = layoutFrame(12000, 9000, false, false, {}, settings);
    // 9000 + 600 - 745 - 500 = 8355 high from 120; the frame 8355 + 300 - 375 - 400 from 500.
    EXPECT_EQ(s.tabStrip, (TwipRect{100, 120, 11800, 8355}));
    EXPECT_EQ(s.frame, (TwipRect{200, 500, 11225, 7880}));
    // "Помощь" right-aligned to the strip, 150 under it; "Отмена" and "OK" 150 apart before it.
    EXPECT_EQ(s.helpButton, (TwipRect{10800, 8625, 1100, 315}));
    EXPECT_EQ(s.cancelButton, (TwipRect{9550, 8625, 1100, 315}));
    EXPECT_EQ(s.okButton, (TwipRect{8300, 8625, 1100, 315}));
    EXPECT_EQ(s.pageScroll, (TwipRect{11485, 580, 275, 7880 - 80 - 480}));
    EXPECT_EQ(s.tableSpin.top, s.pageScroll.bottom());
    // With the hint panel the button row takes no room of its own.
    const FrameLayout h = layoutFrame(12000, 9000, true, false, {}, settings);
    EXPECT_EQ(h.tabStrip.height, 9000 + 600 - 745 - 1500);
    EXPECT_EQ(h.frame.height, h.tabStrip.height + 300 - 375);
}

TEST(RowLayout, ChoiceKeepsItsButton)
{
    EXPECT_EQ(rowShapeOf(QStringLiteral("Выбор")), RowShape::Choice);
    RowInput choice = row(RowShape::Choice, 315);
    choice.actionOne = true;
    const PageLayout l = layoutRows({choice}, page(9000));
    EXPECT_EQ(l.rows[0].value, (TwipRect{5100, 300, 4800 - 975, 315}));
    EXPECT_EQ(l.rows[0].button, (TwipRect{5100 + 4800 - 975, 300, 975, 315}));
    EXPECT_EQ(l.rows[0].valueLocked, true);
    EXPECT_EQ(l.rows[0].valueEnabled, true);
    EXPECT_EQ(l.rows[0].buttonEnabled, true);
}

TEST(RowLayout, SkippedRowsTakeNoRoom)
{
    std::vector<RowInput> rows(5, row(RowShape::Plain, 400));
    rows[1].skipped = rows[2].skipped = true;
    const PageLayout l = layoutRows(rows, page(9000));
    EXPECT_TRUE(l.rows[0].shown);
    EXPECT_FALSE(l.rows[1].shown);
    EXPECT_FALSE(l.rows[2].shown);
    EXPECT_TRUE(l.rows[3].shown);
    EXPECT_EQ(l.rows[3].caption.top, 800);
    EXPECT_EQ(l.lastVisible, 4);
    // A scroll position below the rows shows none; one before them starts at the first.
    EXPECT_EQ(layoutRows(rows, page(9000, 7)).lastVisible, -1);
    EXPECT_TRUE(layoutRows(rows, page(9000, -2)).rows[0].shown);
}

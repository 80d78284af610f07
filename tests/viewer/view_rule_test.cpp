// The view rule and the navigation steps, the window's layout in twips, its caption and the
// radius test of a drawing too small to scale.
#include "viewer/view_rule.h"
#include "viewer/viewer_window_rules.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kvx::viewer;

TEST(ViewRule, ZoomAndScrollPlaceTheWindow)
{
    const ScrollBarState centred;
    ViewWindow w = applyViewRule(100, 50, 20, 10, 1, centred, centred);
    EXPECT_DOUBLE_EQ(w.left, 90);
    EXPECT_DOUBLE_EQ(w.right, 110);
    EXPECT_DOUBLE_EQ(w.top, 55);
    EXPECT_DOUBLE_EQ(w.bottom, 45);
    EXPECT_DOUBLE_EQ(w.ScrollSpanWidth, 20);

    // Three steps in: a window 0.296 of the content wide, the reach still one padded width.
    float z = 1;
    for (int i = 0; i < 3; ++i)
        z = zoomedIn(z);
    EXPECT_NEAR(z, 1 / 3.375, 1e-7);
    const ScrollBarState right{-1000, 1000, 1000};
    w = applyViewRule(100, 50, 20, 10, z, right, centred);
    EXPECT_NEAR((w.right - w.left) / 20, 0.296, 1e-3);
    EXPECT_DOUBLE_EQ(w.ScrollSpanWidth, 20);
    EXPECT_NEAR((w.left + w.right) / 2, 120, 1e-9);

    // Three steps out: the reach grows with the window.
    z = 1;
    for (int i = 0; i < 3; ++i)
        z = *zoomedOut(z);
    EXPECT_FLOAT_EQ(z, 3.375f);
    const ScrollBarState down{-1000, 1000, 1000};
    w = applyViewRule(100, 50, 20, 10, z, centred, down);
    EXPECT_NEAR(w.ScrollSpanHeight, 33.75, 1e-5);
    EXPECT_NEAR((w.top + w.bottom) / 2, 50 - 33.75, 1e-5); // down the bar shows what lies lower
    EXPECT_GT(w.top, w.bottom);

    EXPECT_FALSE(zoomedOut(std::numeric_limits<float>::max()).has_value());
}

TEST(ViewRule, ArrowKeysStepATwentiethWithinTheRange)
{
    ScrollBarState bar;
    for (int press = 1; press <= 11; ++press) {
        bar.value = arrowStepped(bar, 1);
        EXPECT_EQ(bar.value, std::min(1000, press * 100)) << press;
    }
    bar.value = -950;
    EXPECT_EQ(arrowStepped(bar, -1), -1000);
    EXPECT_EQ(arrowStepped(ScrollBarState{0, 30, 0}, 1), 2); // 1.5 to even
}

TEST(ViewRule, DragMovesTheBarsSoTheContentFollows)
{
    const ScrollBarState centred;
    // A quarter span to the left raises HS1 by 250; a quarter span up raises VS1 by 250.
    std::optional<PanValues> v = panByDrag(10, 20, 5, 25, 20, 20, centred, centred);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->horizontal, 250);
    EXPECT_EQ(v->vertical, 250);
    v = panByDrag(10, 20, -100, 20, 20, 20, ScrollBarState{-1000, 1000, 900}, centred);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->horizontal, 1000);
    EXPECT_FALSE(panByDrag(0, 0, 5, 5, 0, 20, centred, centred));
    EXPECT_FALSE(panByDrag(0, 0, 5, 5, 20, -1, centred, centred));
}

TEST(ViewerWindow, LayoutInTwips)
{
    const ViewerLayout l = viewerLayout(12000, 9000);
    EXPECT_EQ(l.Pic1, (TwipRect{0, 480, 11725, 7900}));
    EXPECT_EQ(l.HS1, (TwipRect{0, 8380, 11725, 275}));
    EXPECT_EQ(l.VS1, (TwipRect{11725, 480, 275, 7900}));
    EXPECT_EQ(l.SB2, (TwipRect{0, 8655, 12000, 345}));
    EXPECT_EQ(l.statusPanel3Width, 9120);

    const ViewerLayout tiny = viewerLayout(200, 900);
    EXPECT_EQ(tiny.Pic1.width, 0);
    EXPECT_EQ(tiny.Pic1.height, 0);
    EXPECT_EQ(tiny.statusPanel3Width, 0);

    EXPECT_EQ(frame1Left(6000, 345), 6435);
}

TEST(ViewerWindow, Caption)
{
    EXPECT_EQ(viewerCaption(QStringLiteral("План (2)"), false, false), "План (2) - Просмотр чертежа");
    EXPECT_EQ(viewerCaption(QStringLiteral("План"), true, false), "План* - Просмотр чертежа");
    EXPECT_EQ(viewerCaption(QStringLiteral("План"), false, true), "План - Вставка растра");
}

// A drawing of fewer than two points opens only on the circle of its first point.
TEST(ViewerWindow, RadiusTest)
{
    struct Case {
        const char* symbol;
        bool passes;
    };
    const Case cases[] = {
        {"радиус 2,5", true},
        {"РАДИУС что угодно", true},
        {"3.5", true},
        {"2,5", true},
        {"кв.зал. 3 мм 2,5", true}, // a number after the first blank
        {"радиус", false},
        {"окружн.", false},
        {"", false},
        {"0", false},
        {"-5", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(passesRadiusTest(QString::fromUtf8(c.symbol)), c.passes) << c.symbol;
}

/*
 * Checks the arithmetic that places the controls of the exchange window, without opening a window.
 * LayoutExchangeWindow takes the client size in twips and returns rectangles looked up by control
 * name. The rules build on each other: the outer frames come from the client size, the inner
 * frames from the outer ones, and labels and boxes from the inner frames, so a rounded or refused
 * value carries on into what follows it. The tests cover an ordinary size, the limit of the label
 * width, very small windows and rounding to whole pixels.
 */
#include "exchange/exchange_layout.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kvx;
using exchange::DetailLabelWidth;
using exchange::LayoutExchangeWindow;
using exchange::TwipRect;

namespace {

// Compares with a tolerance of a few float steps. The control's name goes into each message,
// because failures from different calls point to the same lines here.
void expectRect(const TwipRect& r, float left, float top, float width, float height, const char* name)
{
    EXPECT_FLOAT_EQ(r.left, left) << name;
    EXPECT_FLOAT_EQ(r.top, top) << name;
    EXPECT_FLOAT_EQ(r.width, width) << name;
    EXPECT_FLOAT_EQ(r.height, height) << name;
}

} // namespace

TEST(ExchangeLayout, TheClientAreaSplitsThirtySeventyBelowTheToolbarAndAboveTheStatusBar)
{
    const auto r = LayoutExchangeWindow(16065, 8475, 300);
    // The width is 16065 × 0.3 = 4819.5. Frame2 then starts at 20 + 4819.5 − 40 = 4799.5 and is
    // 16065 × 0.7 = 11245.5 wide.
    expectRect(r["Frame1"], 20, 380, 4819.5f, 7775, "Frame1");
    expectRect(r["trMP"], 120, 200, 4569.5f, 7475, "trMP");
    expectRect(r["Frame2"], 4799.5f, 380, 11245.5f, 2332.5f, "Frame2");
    expectRect(r["trFiles"], 120, 195, 10995.5f, 2032.5f, "trFiles");
    expectRect(r["Frame3"], 4799.5f, 2712.5f, 11245.5f, 5432.5f, "Frame3");
    // The two upper frames half and half, overlapping by 50; the request frame below them.
    expectRect(r["frRlq"], 120, 240, 5497.75f, 1455, "frRlq");
    expectRect(r["frZIP"], 5567.75f, 240, 5547.75f, 1455, "frZIP");
    expectRect(r["frSend"], 120, 1745, 10995.5f, 3597.5f, "frSend");
    // Labels 1380 wide, boxes 60 after them.
    EXPECT_FLOAT_EQ(r["lblrlqname"].width, 1380);
    EXPECT_FLOAT_EQ(r["rlqname"].left, 1560);
    // The 180 taken off is the gap of 60 after the label and a margin of 120 at the frame's right
    // side.
    EXPECT_FLOAT_EQ(r["rlqname"].width, 5497.75f - 120 - 1380 - 180);
    EXPECT_FLOAT_EQ(r["filename"].width, 5547.75f - 120 - 1380 - 180);
    // The request's left column is as wide as frRlq; its dates stand under frZIP.
    EXPECT_FLOAT_EQ(r["num"].width, 5497.75f - 120 - 1380 - 180);
    for (const char* label : {"lbldate_o", "lbldatet"}) {
        EXPECT_FLOAT_EQ(r[label].left, 5567.75f + 120) << label;
        EXPECT_FLOAT_EQ(r[label].width, 1380) << label;
    }
    EXPECT_FLOAT_EQ(r["date_o"].left, 5687.75f + 1380 + 60);
    EXPECT_FLOAT_EQ(r["datet"].width, 10995.5f - 5687.75f - 1380 - 180);
    EXPECT_FLOAT_EQ(r["datet"].top, 690) << "tops keep";
    // The comment fills the request frame below its label.
    expectRect(r["textst"], 120, 2140 + 255 + 20, 10995.5f - 240, 3597.5f - 2140 - 255 - 150, "textst");
    EXPECT_FLOAT_EQ(r["repair"].left, 5547.75f - 1215 - 120);
}

TEST(ExchangeLayout, LabelWidthHalvesFrRlqUpTo1400_Else1380)
{
    EXPECT_FLOAT_EQ(DetailLabelWidth(1400), 700);
    EXPECT_FLOAT_EQ(DetailLabelWidth(1401), 1380);
    EXPECT_FLOAT_EQ(DetailLabelWidth(1399), 700) << "699.5: a half to the even number";
    EXPECT_FLOAT_EQ(DetailLabelWidth(1397), 698) << "698.5";
    // Through the whole layout: frRlq is (SW × 0.7 − 250) / 2.
    const auto at1400 = LayoutExchangeWindow(3050 / 0.7, 8475, 300);
    EXPECT_FLOAT_EQ(at1400["frRlq"].width, 1400);
    EXPECT_FLOAT_EQ(at1400["lblrlqname"].width, 700);
    EXPECT_FLOAT_EQ(at1400["lbldatet"].width, 700);
    const auto at1401 = LayoutExchangeWindow(4360, 8475, 300);
    EXPECT_FLOAT_EQ(at1401["frRlq"].width, 1401);
    EXPECT_FLOAT_EQ(at1401["lblrlqname"].width, 1380);
}

TEST(ExchangeLayout, AtEverySizeLblsertKeepsItsWidth_SertAndTextstLeave240_NegativeSizesKeep)
{
    // The sizes fall on both sides of the label limit: at 2000 frRlq is (1400 − 250) / 2 = 575
    // wide and its labels take half of that, while the other widths give labels of 1380.
    for (const auto& [sw, sh] : {std::pair{16065.0, 8475.0}, {4360.0, 6000.0}, {30000.0, 20000.0}, {2000.0, 3000.0}}) {
        const auto r = LayoutExchangeWindow(sw, sh, 300);
        EXPECT_FLOAT_EQ(r["lblsert"].width, 2460) << sw;
        EXPECT_FLOAT_EQ(r["sert"].width, r["frSend"].width - 240) << sw;
        EXPECT_FLOAT_EQ(r["textst"].width, r["frSend"].width - 240) << sw;
        EXPECT_FLOAT_EQ(r["lbldate_o"].left, r["frZIP"].left + 120) << sw;
        EXPECT_FLOAT_EQ(r["date_o"].left, r["lbldate_o"].left + r["lbldate_o"].width + 60) << sw;
    }
    // So small that widths and heights would be negative: those keep the design values.
    const auto tiny = LayoutExchangeWindow(300, 500, 300);
    // Each value is accepted or refused by itself. The height would be 500 − 300 − 400 = −200 and
    // is refused, while the width 300 × 0.3 = 90 is taken.
    EXPECT_FLOAT_EQ(tiny["Frame1"].height, 8055);
    EXPECT_FLOAT_EQ(tiny["Frame1"].width, 90);
    EXPECT_FLOAT_EQ(tiny["trMP"].width, 5645);
    EXPECT_FLOAT_EQ(tiny["trMP"].height, 8055 - 300) << "from the height Frame1 kept";
    // This is the frame's own design height, not a share of the height Frame1 kept, which would be
    // 8055 × 0.3 = 2416.5.
    EXPECT_FLOAT_EQ(tiny["Frame2"].height, 2415);
    EXPECT_FLOAT_EQ(tiny["frRlq"].width, 3975) << "(210 − 250) × 0.5 refused";
    EXPECT_FLOAT_EQ(tiny["repair"].left, 3975 + 50 - 1215 - 120) << "a left may be anything";
}

TEST(ExchangeLayout, WholePixelsFeedTheLaterRules)
{
    // Fifteen twips make a pixel here, and each value goes to the nearest whole one. The order
    // matters for Frame2: 4790 twips become 319 pixels, or 4785, whereas the unrounded 4799.5
    // would become 320 pixels, or 4800.
    const auto snap = [](float v) { return float(std::lround(v / 15)) * 15; };
    const auto r = LayoutExchangeWindow(16065, 8475, 300, snap);
    EXPECT_FLOAT_EQ(r["Frame1"].width, 4815) << "4819.5 to 321 pixels";
    EXPECT_FLOAT_EQ(r["Frame1"].left, 15) << "20 twips are one pixel";
    EXPECT_FLOAT_EQ(r["Frame2"].left, 4785) << "15 + 4815 − 40 from the rounded values, then rounded itself";
    for (const auto& [name, rect] : r.asKeyValueRange())
        EXPECT_FLOAT_EQ(std::fmod(rect.width, 15.f), 0.f) << name.toStdString();
}

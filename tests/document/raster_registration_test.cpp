// The registration of a raster by two reference points, its checks, and the fit of the
// picture alone to the viewer's surface.
#include "document/raster_registration.h"

#include <gtest/gtest.h>

using namespace kvx::document;

namespace {

// Reference points at picture positions (h, v) with world coordinates (x, y).
RasterRecord pair(double h0, double v0, double x0, double y0, double h1, double v1, double x1, double y1)
{
    RasterRecord r;
    r.PictureHeight = 1000;
    r.PictureWidth = 800;
    r.RefPictureH = {h0, h1};
    r.RefPictureV = {v0, v1};
    r.RefWorldX = {x0, x1};
    r.RefWorldY = {y0, y1};
    return r;
}

} // namespace

TEST(RasterRegistration, EdgesFromTwoPoints)
{
    RasterRecord r = pair(100, 100, 5000, 2000, 900, 400, 5300, 2400); // KX 1, KY 0.5
    ComputeRasterRegistration(r);
    EXPECT_TRUE(r.Registered);
    EXPECT_DOUBLE_EQ(r.WorldMinX, 4900);
    EXPECT_DOUBLE_EQ(r.WorldMaxX, 4900 + 1000);
    EXPECT_DOUBLE_EQ(r.WorldMinY, 1950);
    EXPECT_DOUBLE_EQ(r.WorldMaxY, 1950 + 0.5 * 800);
}

TEST(RasterRegistration, ChecksOfThePair)
{
    using R = RegistrationRefusal;
    struct Case {
        RasterRecord r;
        R expected;
    };
    const Case cases[] = {
        {pair(100, 100, 5000, 2000, 500, 149, 5049, 2400), R::TooCloseVertically},   // 49 of 50 pixels
        {pair(100, 100, 5000, 2000, 500, 150, 5050, 2400), R::None},                 // exactly 5 %
        {pair(100, 100, 5000, 2000, 139, 600, 5500, 2039), R::TooCloseHorizontally}, // 39 of 40
        {pair(100, 100, 5000, 2000, 140, 600, 5500, 2040), R::None},
        {pair(100, 100, 5000, 2000, 100, 900, 5800, 2400), R::SameLine}, // far apart, one column
        {pair(100, 300, 5000, 2000, 700, 300, 5000, 2400), R::SameLine},
        // The picture is never flipped: world X must grow upwards, Y rightwards.
        {pair(100, 100, 5000, 2000, 700, 900, 4200, 2400), R::Misoriented},
        {pair(100, 100, 5000, 2000, 700, 900, 5800, 1700), R::Misoriented},
        {pair(100, 100, 5000, 2000, 700, 900, 5000, 2400), R::Misoriented}, // equal X: no scale
        {pair(100, 100, 0, 0, 700, 900, 0, 0), R::Misoriented},
        {pair(700, 900, 5800, 2400, 100, 100, 5000, 2000), R::None}, // the pair in either order
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckRegistrationPair(c.r), c.expected)
            << c.r.RefPictureH[1] << " " << c.r.RefPictureV[1] << " " << c.r.RefWorldX[1] << " " << c.r.RefWorldY[1];

    const QString again = QStringLiteral(" Выполните регистрацию растра заново.");
    EXPECT_EQ(registrationRefusalText(R::SameLine),
              "Регистрация растра не выполнена, т.к. эти две точки находятся на одной прямой." + again);
    EXPECT_EQ(registrationRefusalText(R::TooCloseVertically),
              "Регистрация растра не выполнена, т.к. эти две точки находятся слишком близко друг к другу по "
              "вертикали (менее 5% от высоты растра)."
                  + again);
    EXPECT_EQ(registrationRefusalText(R::TooCloseHorizontally),
              "Регистрация растра не выполнена, т.к. эти две точки находятся слишком близко друг к другу по "
              "горизонтали (менее 5% от ширины растра)."
                  + again);
    EXPECT_EQ(registrationRefusalText(R::Misoriented),
              "Регистрация растра не выполнена, т.к. координаты точек не соответствуют их положению на растре."
                  + again);
    EXPECT_TRUE(registrationRefusalText(R::None).isEmpty());
}

TEST(RasterRegistration, PictureFitsTheSurface)
{
    // Twice as wide as high: no widening.
    RasterFit f = fitRaster(1000, 500, 2000, 1000);
    EXPECT_DOUBLE_EQ(f.width, 1100);
    EXPECT_DOUBLE_EQ(f.height, 550);
    EXPECT_DOUBLE_EQ(f.centreH, 500);
    EXPECT_DOUBLE_EQ(f.centreV, 250);
    // Square: heightened by 250 on each side.
    f = fitRaster(1000, 500, 800, 800);
    EXPECT_DOUBLE_EQ(f.bottom, -250);
    EXPECT_DOUBLE_EQ(f.top, 750);
    EXPECT_DOUBLE_EQ(f.height, 1100);
    EXPECT_DOUBLE_EQ(f.width, 1100);
    EXPECT_DOUBLE_EQ(f.centreV, 250);
    // Tall: widened.
    f = fitRaster(500, 1000, 800, 800);
    EXPECT_DOUBLE_EQ(f.left, -250);
    EXPECT_DOUBLE_EQ(f.right, 750);
    // Empty sizes count as 1.
    f = fitRaster(0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(f.width, 1.1);
    EXPECT_DOUBLE_EQ(f.height, 1.1);
}

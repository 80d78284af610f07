// The QPainter drawing surface: world coordinates onto pixels, what it keeps between draws,
// and what it drops outside the image.
#include "platform/drawing_surface.h"

#include <gtest/gtest.h>

using namespace kvx::platform;

namespace {

constexpr qint32 Red = 0x0000FF; // window order
constexpr qint32 Blue = 0xFF0000;

// 100 x 100 pixels showing world 0 ... 10 across and 0 ... 10 upward.
struct Surface {
    Surface()
    {
        s.resize(QSize(100, 100));
        s.setScale(0, 10, 10, 0);
    }
    QRgb at(int x, int y) const { return s.image().pixel(x, y); }
    int count(QRgb colour) const
    {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                n += at(x, y) == colour;
        return n;
    }
    PainterSurface s;
};

class CountingStamp final : public SurfaceStamp {
public:
    void draw(DrawingSurface& surface, double x, double y) const override
    {
        ++calls;
        surface.box(x - 0.5, y - 0.5, x + 0.5, y + 0.5, Red, true);
    }
    mutable int calls = 0;
};

} // namespace

TEST(PainterSurface, WorldCoordinatesWithTheVerticalAxisUp)
{
    Surface w;
    EXPECT_DOUBLE_EQ(w.s.widthTwips(), 1500);
    w.s.line(0, 7.45, 10, 7.45, Red); // a quarter from the top
    w.s.setPenWidth(3);
    w.s.line(2.55, 0, 2.55, 10, Blue);
    w.s.setPenWidth(1);
    w.s.setPixel(9.05, 0.55, Blue);
    w.s.flush();
    EXPECT_EQ(w.at(50, 25), qRgb(255, 0, 0));
    EXPECT_EQ(w.at(50, 75), qRgb(255, 255, 255));
    for (int x : {24, 25, 26})
        EXPECT_EQ(w.at(x, 60), qRgb(0, 0, 255)) << x;
    EXPECT_EQ(w.at(90, 94), qRgb(0, 0, 255));
    EXPECT_DOUBLE_EQ(w.s.textX(), 9.05); // the pixel moved the text position
    w.s.clear();
    EXPECT_EQ(w.count(qRgb(255, 255, 255)), 100 * 100);
}

// Broken pens draw their share of a line's pixels; a circle is its outline.
TEST(PainterSurface, BrokenPensAndCircles)
{
    struct Case {
        PenStyle style;
        int pixels;
    };
    const Case cases[] = {{PenStyle::Solid, 100},
                          {PenStyle::Dot, 34},
                          {PenStyle::Dash, 68},
                          {PenStyle::DashDot, 56},
                          {PenStyle::DashDotDot, 52}};
    for (const Case& c : cases) {
        Surface w;
        w.s.setPenStyle(c.style);
        w.s.line(0, 5.05, 10, 5.05, Red);
        w.s.flush();
        EXPECT_EQ(w.count(qRgb(255, 0, 0)), c.pixels) << int(c.style);
    }
    Surface w;
    w.s.circle(5, 5, 2, Blue);
    w.s.flush();
    EXPECT_EQ(w.at(50, 50), qRgb(255, 255, 255));
    for (const QPoint& p : {QPoint(70, 50), QPoint(30, 50), QPoint(50, 30), QPoint(50, 70)}) {
        bool near = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                near = near || w.at(p.x() + dx, p.y() + dy) == qRgb(0, 0, 255);
        EXPECT_TRUE(near) << p.x() << " " << p.y();
    }
    EXPECT_LT(w.count(qRgb(0, 0, 255)), 150); // an outline, not a disc
}

// Coordinates far outside the image cost nothing and leave the part inside drawn.
TEST(PainterSurface, FarCoordinatesAreCut)
{
    Surface w;
    w.s.line(-1e12, 5.05, 1e12, 5.05, Red);
    w.s.line(-1e12, -1e12, -1e11, -1e11, Blue); // wholly outside
    w.s.circle(5, 5, 1e9, Blue);                // an outline around the whole view
    w.s.flush();
    EXPECT_EQ(w.count(qRgb(255, 0, 0)), 100);
    EXPECT_EQ(w.count(qRgb(0, 0, 255)), 0);
}

// A stamp is drawn once per key and size; later ones are the kept image.
TEST(PainterSurface, StampsAreKeptPerKeyAndSize)
{
    Surface w;
    CountingStamp stamp;
    w.s.stamp(7, 2.05, 2.05, 0.5, stamp);
    w.s.stamp(7, 7.05, 7.05, 0.5, stamp);
    w.s.flush();
    EXPECT_EQ(stamp.calls, 1);
    EXPECT_EQ(w.at(20, 80), qRgb(255, 0, 0));
    EXPECT_EQ(w.at(70, 30), qRgb(255, 0, 0));
    const int one = w.count(qRgb(255, 0, 0)) / 2;
    EXPECT_GE(one, 100);
    EXPECT_LE(one, 144);

    w.s.clear();
    w.s.setScale(0, 20, 20, 0); // another zoom: drawn anew at its size
    w.s.stamp(7, 10, 10, 0.5, stamp);
    w.s.flush();
    EXPECT_EQ(stamp.calls, 2);
}

// Texts start at the text position, in the text colour; printing moves the position on.
TEST(PainterSurface, Texts)
{
    Surface w;
    w.s.setTextColour(Blue);
    w.s.setTextPosition(1, 9);
    w.s.print(QStringLiteral(" "), false);
    EXPECT_GT(w.s.textX(), 1);
    w.s.setUnderline(true);
    w.s.print(QStringLiteral("Н12"), true);
    EXPECT_DOUBLE_EQ(w.s.textX(), 0);
    EXPECT_LT(w.s.textY(), 9);
    w.s.flush();
    int inked = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (w.at(x, y) != qRgb(255, 255, 255)) {
                ++inked;
                EXPECT_GE(x, 10);
                EXPECT_GE(y, 10);
                EXPECT_GT(qBlue(w.at(x, y)), qRed(w.at(x, y)));
            }
    EXPECT_GT(inked, 20);
}

// A picture fills its world rectangle, also when only a small part of it is in view.
TEST(PainterSurface, PicturesStretchIntoTheirRectangle)
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 255, 0));
    picture.setPixel(0, 1, qRgb(0, 0, 255));
    picture.setPixel(1, 1, qRgb(0, 0, 0));
    Surface w;
    w.s.paintPicture(picture, 0, 10, 10, 0);
    EXPECT_EQ(w.at(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(w.at(90, 10), qRgb(0, 255, 0));
    EXPECT_EQ(w.at(10, 90), qRgb(0, 0, 255));
    w.s.clear();
    w.s.paintPicture(picture, -995, 1005, 1005, -995); // 200 times the view: the part under it
    EXPECT_EQ(w.at(25, 25), qRgb(255, 0, 0));
    EXPECT_EQ(w.at(75, 25), qRgb(0, 255, 0));
    EXPECT_EQ(w.at(25, 75), qRgb(0, 0, 255));
    EXPECT_EQ(w.at(75, 75), qRgb(0, 0, 0));
}

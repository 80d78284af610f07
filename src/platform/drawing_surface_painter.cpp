/*
 * Draws on a QImage what callers give in world coordinates, mostly later than it is given. The
 * drawing calls turn points into pixels with the factors from scaleChanged(), throw away what
 * misses the image and queue the rest in Held. flush() empties the queues in a fixed order, so
 * what covers what depends on the kind of drawing more than on the order of the calls.
 * paintPicture() flushes first and then draws at once. Glyphs, stamp images and the scaled picture
 * outlive a flush, while resize() and clear() discard the queues; an image read before flush()
 * lacks what is still queued.
 */
#include "platform/drawing_surface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>

namespace kvx::platform {

namespace {

// Red sits in the lowest byte here but in the third byte of a QRgb, so the bytes are taken apart:
// 0x00336699 gives red 0x99, green 0x66, blue 0x33. The top byte is ignored and qRgb() sets the
// alpha to 255, so the value can be written straight into an opaque image.
QRgb rgbOf(qint32 colour)
{
    const auto c = quint32(colour);
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

Qt::PenStyle qtStyle(PenStyle style)
{
    switch (style) {
    case PenStyle::Dash: return Qt::DashLine;
    case PenStyle::Dot: return Qt::DotLine;
    case PenStyle::DashDot: return Qt::DashDotLine;
    case PenStyle::DashDotDot: return Qt::DashDotDotLine;
    case PenStyle::Solid: break;
    }
    return Qt::SolidLine;
}

// Width 1 is the cosmetic one-pixel pen; a wider pen is solid, as a picture box draws it.
QPen penOf(qint32 colour, int width, PenStyle style)
{
    QPen pen(QColor::fromRgb(rgbOf(colour)));
    if (width <= 1) {
        pen.setWidth(0);
        pen.setStyle(qtStyle(style));
    } else {
        pen.setWidth(width);
        // The cap carries the line half its width beyond both ends; flush() leaves room for that
        // when it cuts wide lines.
        pen.setCapStyle(Qt::SquareCap);
    }
    return pen;
}

// Cuts the line to the rectangle (Liang-Barsky); false when nothing of it lies inside.
bool clipLine(QPointF& a, QPointF& b, const QRectF& r)
{
    // t0 and t1 bound the part of the line still inside, as fractions of the way from a to b. With
    // r from 0 to 100 and a line from (-50, 10) to (50, 10), the left edge gives t = -50 / -100 =
    // 0.5, so t0 becomes 0.5 and a moves to (0, 10), while t1 stays 1.
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // The line runs parallel to this edge: it is either wholly outside it or not limited by
        // it, and dividing by p would fail.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the line comes in over this edge, which can raise t0; a positive one
        // means it leaves, which can lower t1. Once the two would cross, nothing is left inside.
        if (p[i] < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
    }
    const QPointF start = a;
    a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    // NaN passes the comparisons above because they all come out false, so it is caught here,
    // before a caller turns the points into integers.
    return std::isfinite(a.x()) && std::isfinite(a.y()) && std::isfinite(b.x()) && std::isfinite(b.y());
}

// Blends `rgb` into the pixel by the coverage a (0 ... 255).
inline void blend(QRgb& d, QRgb rgb, uint a)
{
    const uint w = a + (a >> 7); // 255 becomes 256
    // Red and blue are blended in one multiplication, with the empty byte between them taking the
    // overflow. A negative difference wraps round in unsigned arithmetic and comes right again
    // under the mask. With a = 128 the weight is 129, so 255 over 0 gives 255 * 129 / 256 = 128.
    // The pixel keeps its own alpha.
    const uint rb = ((((rgb & 0xFF00FF) - (d & 0xFF00FF)) * w) >> 8) + (d & 0xFF00FF);
    const uint g = ((((rgb & 0x00FF00) - (d & 0x00FF00)) * w) >> 8) + (d & 0x00FF00);
    d = (d & 0xFF000000) | (rb & 0xFF00FF) | (g & 0x00FF00);
}

// The image's pixels, for what the surface draws itself.
struct Raster {
    QRgb* bits;
    qsizetype stride; // pixels a row
    int width;
    int height;
};

// The dashes of a broken pen, in pixels along the line: bit i of `mask` tells whether the
// i-th pixel of a period is drawn.
struct DashPattern {
    uint mask = 1;
    int period = 1;
};

DashPattern dashOf(PenStyle style)
{
    switch (style) {
    case PenStyle::Dash: return {0b001111, 6}; // 4 on, 2 off
    case PenStyle::Dot: return {0b001, 3};
    // Read from bit 0: 4 on, 2 off, 1 on, 2 off. The pattern below adds one more dot and gap,
    // hence 12.
    case PenStyle::DashDot: return {0b001001111, 9};
    case PenStyle::DashDotDot: return {0b001001001111, 12};
    case PenStyle::Solid: break;
    }
    // The default period of 1 is how plot() recognises a solid line.
    return {};
}

// A one-pixel line, cut to the image; a broken pen keeps its dashes where the line enters it.
void plot(const Raster& r, QPointF a, QPointF b, QRgb c, const DashPattern& dash)
{
    QPointF ca = a, cb = b;
    const auto inside = [&](const QPointF& p) {
        return p.x() >= 0 && p.y() >= 0 && p.x() < r.width && p.y() < r.height;
    };
    // A line with both ends inside needs no cutting, which is the usual short line of a plan
    // spared the arithmetic.
    if (!(inside(a) && inside(b)) && !clipLine(ca, cb, QRectF(0, 0, r.width, r.height)))
        return;
    // Cutting can leave an end exactly on the right or bottom edge, one past the last pixel, so it
    // is clamped to size - 1. With both ends in the image the walk between them stays in it too,
    // and the writes below need no range test. The image must be at least one pixel large, which
    // resize() ensures.
    const auto pixel = [](double v, int size) { return std::clamp(int(std::floor(v)), 0, size - 1); };
    int x = pixel(ca.x(), r.width), y = pixel(ca.y(), r.height);
    const int x1 = pixel(cb.x(), r.width), y1 = pixel(cb.y(), r.height);
    int phase = 0;
    if (dash.period > 1) {
        // The walk takes one step per pixel of the longer axis, so that distance tells how many
        // steps were cut off. A dashed line that starts at x = -8 and enters at 0 has skipped 8,
        // and 8 mod 6 = 2: two more pixels are drawn before the gap. Without this the dashes would
        // slide along the line as the view moves.
        const double skipped = std::floor(std::max(std::abs(ca.x() - a.x()), std::abs(ca.y() - a.y())));
        phase = std::isfinite(skipped) ? int(std::fmod(skipped, dash.period)) : 0;
    }
    const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
    const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
    // dy is kept negative, so err holds the balance of both axes in one number and a single step
    // may move x, y or both.
    int err = dx + dy;
    // Bresenham's walk from one end to the other.
    const auto walk = [&](auto&& put) {
        for (;;) {
            put();
            // The test follows the put, so both ends are drawn and a line of no length still sets
            // one pixel.
            if (x == x1 && y == y1)
                return;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    };
    // Solid lines get a loop of their own without the test of the mask.
    if (dash.period == 1) {
        walk([&] { r.bits[y * r.stride + x] = c; });
        return;
    }
    walk([&] {
        if (dash.mask >> phase & 1)
            r.bits[y * r.stride + x] = c;
        if (++phase == dash.period)
            phase = 0;
    });
}

// An outline ellipse in its bounding box, as a polygon fine enough to show no corners.
void plotEllipse(const Raster& r, const QRectF& box, QRgb c, const DashPattern& dash)
{
    const QPointF centre = box.center();
    const double rx = box.width() / 2, ry = box.height() / 2;
    constexpr double TwoPi = 6.283185307179586;
    // Pieces of about 3 pixels: a radius of 100 needs 628.3 / 3, rounded up to 210. Tiny circles
    // still get 12 pieces, and the upper bound of 4096 limits the work for huge ones, whose pieces
    // then grow longer.
    const int n = std::clamp(int(std::ceil(TwoPi * std::max(rx, ry) / 3)), 12, 4096);
    QPointF previous(centre.x() + rx, centre.y());
    // k runs up to n itself, so the last piece returns to the starting point and closes the
    // outline.
    for (int k = 1; k <= n; ++k) {
        const double t = TwoPi * k / n;
        const QPointF next(centre.x() + rx * std::cos(t), centre.y() + ry * std::sin(t));
        plot(r, previous, next, c, dash);
        previous = next;
    }
}

// A premultiplied stamp laid over the opaque image.
void blitOver(const Raster& r, const QImage& stamp, QPoint at)
{
    // The part of the stamp that lies on the image: with at.x() = -5 the copy begins at stamp
    // column 5. When the stamp misses the image the range is empty and the loops do nothing.
    const int x0 = std::max(0, -at.x()), x1 = std::min(stamp.width(), r.width - at.x());
    const int y0 = std::max(0, -at.y()), y1 = std::min(stamp.height(), r.height - at.y());
    const uchar* bits = stamp.constBits();
    const qsizetype stride = stamp.bytesPerLine();
    for (int y = y0; y < y1; ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(bits + y * stride);
        // d is shifted so that stamp columns index it directly; it may point before the row, but x
        // starts at x0, which brings it back inside.
        QRgb* d = r.bits + (at.y() + y) * r.stride + at.x();
        for (int x = x0; x < x1; ++x) {
            const uint a = qAlpha(s[x]);
            if (a == 0)
                continue;
            if (a == 255) {
                d[x] = s[x];
                continue;
            }
            // Source over: s + d x (1 - a), each channel.
            const uint k = 255 - a;
            // The added high byte and the half make the shift by 8 a rounded division by 255, for
            // two channels at once. A channel of 200 under k = 127 gives 25400, then 25400 + 99 +
            // 128 = 25627, and shifted 100.
            uint rb = (d[x] & 0xFF00FF) * k;
            rb = ((rb + ((rb >> 8) & 0xFF00FF) + 0x800080) >> 8) & 0xFF00FF;
            uint g = ((d[x] >> 8) & 0xFF) * k;
            g = ((g + (g >> 8) + 0x80) >> 8) & 0xFF;
            // The plain addition cannot carry into the next channel: a premultiplied channel is at
            // most a, and the scaled background is at most 255 - a.
            d[x] = 0xFF000000 | ((s[x] & 0xFFFFFF) + (rb | (g << 8)));
        }
    }
}

} // namespace

// The glyph images of one font: each character's coverage, cut to its inked box, and its
// advance. A label is a row of them, so no text is laid out again once its characters are
// known.
struct PainterSurface::Glyphs {
    // One covered pixel. x can be negative, since an italic or overhanging letter may reach left
    // of its starting point.
    struct Ink {
        qint16 x; // from the text's top left corner
        qint16 y;
        uchar a;
    };
    struct Glyph {
        std::vector<Ink> ink; // the covered pixels only
        int left = 0;         // their box, from the text's top left corner
        int top = 0;
        int right = -1;
        int bottom = -1;
        double advance = 0;
    };
    // The letters labels are written in (Latin, Cyrillic) stand in a table; others are looked up.
    static constexpr char16_t Tabled = 0x500;

    // The table gets its full size here and is not resized later, so references into it stay good;
    // the glyphs themselves are made on first use.
    explicit Glyphs(const QFont& f) : font(f), metrics(f), table(Tabled), made(Tabled, false)
    {
        ascent = metrics.ascent();
        height = metrics.height();
        // The underline stands at least one pixel below the baseline and is at least one pixel
        // thick, so small fonts do not lose it in rounding.
        underlineAt = int(std::lround(ascent + std::max(1.0, metrics.underlinePos())));
        underlineWidth = std::max(1, int(std::lround(metrics.lineWidth())));
    }

    // Makes the glyph on first request and returns the kept one afterwards. A reference to a
    // character outside the table may not survive the insertion of another, so use it before the
    // next lookup.
    const Glyph& glyph(char16_t c)
    {
        if (c < Tabled) {
            if (!made[c]) {
                table[c] = make(c);
                made[c] = true;
            }
            return table[c];
        }
        auto it = others.find(c);
        if (it == others.end())
            it = others.insert(c, make(c));
        return *it;
    }

    Glyph make(char16_t c) const
    {
        Glyph g;
        const QString s(QChar{c});
        g.advance = metrics.horizontalAdvance(s);
        // Half a line height of room on both sides catches ink that reaches beyond the advance,
        // such as slanted letters.
        const int pad = int(std::ceil(height / 2));
        const int w = int(std::ceil(g.advance)) + 2 * pad;
        const int h = int(std::ceil(height)) + 2;
        if (w <= 0 || h <= 0)
            return g;
        QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
        img.fill(0);
        {
            // The inner block ends the painter before the pixels are read. Black is as good as
            // another opaque colour, because just the alpha is kept and the text's colour comes in
            // at the flush.
            QPainter p(&img);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QPointF(pad, ascent), s);
        }
        // Left and top start beyond the far edges so that the first inked pixel replaces them. A
        // space has no ink, keeps this inverted box and still returns its advance.
        g.left = w;
        g.top = h;
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const int a = qAlpha(row[x]);
                if (!a)
                    continue;
                g.ink.push_back({qint16(x - pad), qint16(y), uchar(a)});
                g.left = std::min(g.left, x - pad);
                g.right = std::max(g.right, x - pad);
                g.top = std::min(g.top, y);
                g.bottom = std::max(g.bottom, y);
            }
        }
        return g;
    }

    QFont font;
    QFontMetricsF metrics;
    double ascent = 0;
    double height = 0;
    int underlineAt = 0;
    int underlineWidth = 1;
    std::vector<Glyph> table;
    std::vector<bool> made;
    QHash<char16_t, Glyph> others;
};

// What is drawn at the next flush, and the images kept between passes.
struct PainterSurface::Held {
    // Lines that share one pen, so that the pen is set up once for the whole group.
    struct LineBatch {
        qint32 colour = 0;
        int width = 1;
        PenStyle style = PenStyle::Solid;
        std::vector<QLineF> lines;
    };
    std::vector<LineBatch> lineBatches;
    int lastBatch = -1;

    struct Shape {
        bool isBox = false;
        QRectF rect; // pixels; a circle's bounding box
        qint32 colour = 0;
        int width = 1;
        PenStyle style = PenStyle::Solid;
        bool filled = false;
        qint32 fill = 0;
    };
    std::vector<Shape> shapes;

    // A symbol drawn once: centre is the pixel in the image that stands for the symbol's point,
    // and ex and ey are the reach in pixels it was drawn for, by which stamp() tells whether it
    // still fits the scale.
    struct StampImage {
        QImage image;
        QPoint centre;
        double ex = 0;
        double ey = 0;
    };
    QHash<quint64, StampImage> stamps;
    // Holds its own QImage, which shares pixels with the kept stamp. If that stamp is replaced
    // before the flush, this one still draws the image it was queued with.
    struct Blit {
        QPoint at;
        QImage image;
    };
    std::vector<Blit> blits;

    struct Pixel {
        int x;
        int y;
        QRgb rgb;
    };
    std::vector<Pixel> pixels;

    struct Text {
        QString text;
        QPointF at;
        QRgb rgb;
        bool italic;
        bool underline;
    };
    std::vector<Text> texts;

    // The picture as last drawn: scaled to its size on the screen, and the whole picture in
    // the image's own format for drawing parts of it when the scaled one would be too large.
    qint64 scaledKey = 0;
    QSize scaledSize;
    QImage scaled;
    qint64 sourceKey = 0;
    int sourceMirror = 0;
    QImage source;

    std::unique_ptr<Glyphs> glyphs[2];

    // Forgets what is queued but keeps stamps, glyphs and pictures. The batches themselves stay in
    // place, so lastBatch remains a valid index.
    void drop()
    {
        for (LineBatch& b : lineBatches)
            b.lines.clear();
        shapes.clear();
        blits.clear();
        pixels.clear();
        texts.clear();
    }
};

// Twips that are not positive fall back to 15. The queues must exist before the body runs, because
// resize() ends in clear(), which empties them; the one-pixel image means that later code has
// pixels to work on before the first real resize.
PainterSurface::PainterSurface(double twipsPerPixelX, double twipsPerPixelY, bool transparent)
    : twipsX_(twipsPerPixelX > 0 ? twipsPerPixelX : 15), twipsY_(twipsPerPixelY > 0 ? twipsPerPixelY : 15),
      transparent_(transparent), held_(std::make_unique<Held>())
{
    // Crisp labels, as a picture box writes them: a dense plan has thousands.
    font_.setPointSizeF(8);
    font_.setStyleStrategy(QFont::NoAntialias);
    resize(QSize(1, 1));
}

// Defined here because the header knows Held by name alone, and unique_ptr needs the full type to
// delete it.
PainterSurface::~PainterSurface() = default;

void PainterSurface::resize(QSize pixels)
{
    pixels = pixels.expandedTo(QSize(1, 1));
    if (image_.size() != pixels)
        image_ = QImage(pixels, transparent_ ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // The factors depend on the image size as well as on the world edges, so they are worked out
    // again before clear(). Clearing also drops queued pixels, whose positions were tested against
    // the old size.
    scaleChanged();
    clear();
}

// Queued texts do not carry a font, so those still waiting are drawn from the new glyphs. Flush
// first to have them in the old font.
void PainterSurface::setFont(const QFont& font)
{
    font_ = font;
    held_->glyphs[0].reset();
    held_->glyphs[1].reset();
}

// Slot 0 is upright and slot 1 italic; the italic setting given here replaces the one in the font
// passed to setFont().
PainterSurface::Glyphs& PainterSurface::glyphs(bool italic)
{
    std::unique_ptr<Glyphs>& g = held_->glyphs[italic ? 1 : 0];
    if (!g) {
        QFont f = font_;
        f.setItalic(italic);
        g = std::make_unique<Glyphs>(f);
    }
    return *g;
}

void PainterSurface::scaleChanged()
{
    const double w = scaleRight() - scaleLeft();
    const double h = scaleBottom() - scaleTop();
    // The signs carry the direction of the axes. With top 100, bottom 0 and a height of 50 pixels,
    // sy_ is -0.5, and world y = 80 lands at (80 - 100) * -0.5 = 10. A scale of no extent gets the
    // factor 1 instead of a division by zero. Queued drawing is already in pixels and does not
    // move.
    sx_ = w != 0 ? image_.width() / w : 1;
    sy_ = h != 0 ? image_.height() / h : 1;
}

void PainterSurface::clear()
{
    held_->drop();
    image_.fill(transparent_ ? QRgb(0) : qRgb(255, 255, 255));
    setTextPosition(scaleLeft(), scaleTop());
}

void PainterSurface::line(double x1, double y1, double x2, double y2, qint32 colour)
{
    const QPointF a = toPixels(x1, y1);
    const QPointF b = toPixels(x2, y2);
    // Lines wholly to one side of the image are dropped here; the rest is cut where it is drawn.
    const double margin = penWidth() + 2;
    const double w = image_.width() + margin, hgt = image_.height() + margin;
    if ((a.x() < -margin && b.x() < -margin) || (a.x() > w && b.x() > w) || (a.y() < -margin && b.y() < -margin)
        || (a.y() > hgt && b.y() > hgt)
        || !(std::isfinite(a.x()) && std::isfinite(a.y()) && std::isfinite(b.x()) && std::isfinite(b.y())))
        return;
    Held& h = *held_;
    // Wide pens are drawn solid, so their style is evened out here and such lines share a batch.
    const PenStyle style = penWidth() > 1 ? PenStyle::Solid : penStyle();
    auto same = [&](const Held::LineBatch& batch) {
        return batch.colour == colour && batch.width == penWidth() && batch.style == style;
    };
    // Runs of lines with one pen are common, so the last batch is tried before the search. A pen
    // keeps its place in the list after a flush, so the order in which pens are drawn follows
    // their first use, not the order of the lines.
    if (h.lastBatch < 0 || !same(h.lineBatches[size_t(h.lastBatch)])) {
        const auto it = std::find_if(h.lineBatches.begin(), h.lineBatches.end(), same);
        if (it == h.lineBatches.end()) {
            h.lineBatches.push_back({colour, penWidth(), style, {}});
            h.lastBatch = int(h.lineBatches.size()) - 1;
        } else {
            h.lastBatch = int(it - h.lineBatches.begin());
        }
    }
    h.lineBatches[size_t(h.lastBatch)].lines.emplace_back(a, b);
}

void PainterSurface::box(double x1, double y1, double x2, double y2, qint32 colour, bool filled)
{
    const QRectF r = QRectF(toPixels(x1, y1), toPixels(x2, y2)).normalized();
    if (!r.intersects(QRectF(-2, -2, image_.width() + 4, image_.height() + 4)))
        return;
    // A filled box uses its one colour for the fill; the surface's own fill colour applies to
    // circles.
    held_->shapes.push_back({true, r, colour, penWidth(), penStyle(), filled, colour});
}

void PainterSurface::circle(double x, double y, double radius, qint32 colour)
{
    const QPointF c = toPixels(x, y);
    // The radius is scaled by both axes separately, so the circle becomes an ellipse when their
    // factors differ in size. The factors are signed, hence the absolute values.
    const double rx = std::abs(radius * sx_);
    const double ry = std::abs(radius * sy_);
    if (!std::isfinite(rx) || !std::isfinite(ry))
        return;
    const QRectF bounds(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
    const QRectF view(-2, -2, image_.width() + 4, image_.height() + 4);
    if (!bounds.intersects(view))
        return;
    if (!fillSolid() && rx > 0 && ry > 0) {
        // An outline around the whole view shows nothing of itself.
        auto inside = [&](double px, double py) {
            const double u = (px - c.x()) / rx, v = (py - c.y()) / ry;
            return u * u + v * v < 1;
        };
        // An ellipse is convex, so when the four corners of the view lie inside it the whole view
        // does.
        if (inside(view.left(), view.top()) && inside(view.right(), view.top()) && inside(view.left(), view.bottom())
            && inside(view.right(), view.bottom()))
            return;
    }
    held_->shapes.push_back({false, bounds, colour, penWidth(), penStyle(), fillSolid(), fillColour()});
}

void PainterSurface::drawPixel(double x, double y, qint32 colour)
{
    const QPointF p = toPixels(x, y);
    // flush() writes these pixels without a range test and relies on this one. The negated form
    // also drops NaN.
    if (!(p.x() >= 0 && p.y() >= 0 && p.x() < image_.width() && p.y() < image_.height()))
        return;
    held_->pixels.push_back({int(p.x()), int(p.y()), rgbOf(colour)});
}

void PainterSurface::drawText(const QString& text, double x, double y, bool)
{
    const QPointF at = toPixels(x, y);
    // The left side is not tested, because a long text may start far outside and still reach in;
    // flush() tests the glyphs one by one. Upwards, two line heights are allowed before the text
    // is dropped.
    if (!(at.x() < image_.width() && at.y() < image_.height() && at.y() > -2 * glyphs(italic()).height))
        return;
    // Blanks leave no ink unless they are underlined. An empty text passes this test too and is
    // dropped.
    if (!underline() && std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.isSpace(); }))
        return;
    held_->texts.push_back({text, at, rgbOf(textColour()), italic(), underline()});
}

double PainterSurface::textAdvance(const QString& text)
{
    // Adds up the same advances that flush() steps by, so the next text joins on where this one
    // ends. A text 30 pixels wide at 2 pixels per unit advances 15 units.
    Glyphs& g = glyphs(italic());
    double w = 0;
    for (QChar c : text)
        w += g.glyph(c.unicode()).advance;
    return w / sx_;
}

double PainterSurface::lineAdvance()
{
    return glyphs(italic()).height / sy_;
}

void PainterSurface::stamp(quint64 key, double x, double y, double half, const SurfaceStamp& s)
{
    const double ex = std::abs(half * sx_);
    const double ey = std::abs(half * sy_);
    constexpr double Largest = 256;
    // A symbol this large, or one whose reach is NaN, is drawn part by part into this surface's
    // own queues instead of being kept as an image.
    if (!(ex <= Largest && ey <= Largest)) {
        s.draw(*this, x, y);
        return;
    }
    const QPointF p = toPixels(x, y);
    if (!(p.x() > -ex - 2 && p.y() > -ey - 2 && p.x() < image_.width() + ex + 2 && p.y() < image_.height() + ey + 2))
        return;
    Held& h = *held_;
    auto it = h.stamps.find(key);
    // Allows for rounding in the scale arithmetic, relative for sizes above one pixel; a real zoom
    // differs by more and has the image made again.
    const auto close = [](double a, double b) { return std::abs(a - b) <= 1e-6 * std::max(1.0, a); };
    if (it == h.stamps.end() || !close(it->ex, ex) || !close(it->ey, ey)) {
        // The spare pixels leave room for the outline and for rounding. A reach of 10 gives 23
        // pixels with the centre at 11.
        const int w = int(std::ceil(2 * ex)) + 3;
        const int hgt = int(std::ceil(2 * ey)) + 3;
        // The small surface starts with the default pen, fill, text settings and font, not with
        // those of this surface, so a stamp has to set for itself what it depends on.
        PainterSurface sub(twipsX_, twipsY_, true);
        sub.resize(QSize(w, hgt));
        const QPoint centre(w / 2, hgt / 2);
        // The edges are chosen so that the factors equal this surface's, signs included, and (x,
        // y) falls on the centre pixel.
        const double left = x - centre.x() / sx_;
        const double top = y - centre.y() / sy_;
        sub.setScale(left, top, left + w / sx_, top + hgt / sy_);
        s.draw(sub, x, y);
        sub.flush();
        it = h.stamps.insert(key, {sub.image(), centre, ex, ey});
    }
    // Whole pixels let the image be copied without resampling. A point at (50.4, 30.6) with the
    // centre at (11, 11) puts the corner at (39, 20).
    h.blits.push_back(
        {QPoint(int(std::lround(p.x())) - it->centre.x(), int(std::lround(p.y())) - it->centre.y()), it->image});
}

void PainterSurface::flush()
{
    Held& h = *held_;
    // bits() gives the image pixels of its own if a copy of it is held elsewhere, so that copy
    // keeps its old contents.
    const Raster r{reinterpret_cast<QRgb*>(image_.bits()), image_.bytesPerLine() / qsizetype(sizeof(QRgb)),
                   image_.width(), image_.height()};
    // A stamp's surface is drawn once and kept: all of it through QPainter, circles shaded.
    // The picture itself draws its one-pixel lines and circles and its stamps pixel by pixel.
    const bool direct = !transparent_;
    const auto ownCircle = [&](const Held::Shape& s) {
        // The size limit keeps very large circles out of plotEllipse(), whose capped number of
        // pieces would make their corners visible.
        return direct && !s.isBox && !s.filled && s.width <= 1 && s.rect.width() < 2e5 && s.rect.height() < 2e5;
    };
    const auto ownBox = [&](const Held::Shape& s) { return direct && s.isBox && !s.filled && s.width <= 1; };
    // A QPainter is set up just when something needs it, since most flushes of thin lines and
    // symbols can do without.
    bool painter =
        std::any_of(h.shapes.begin(), h.shapes.end(), [&](const Held::Shape& s) { return !ownCircle(s) && !ownBox(s); })
        || (!direct && !h.blits.empty());
    for (const Held::LineBatch& b : h.lineBatches)
        painter = painter || (!b.lines.empty() && (!direct || b.width > 1));
    if (painter) {
        QPainter p(&image_);
        // This pass comes before the direct one, so on an opaque image fills and wide lines lie
        // beneath one-pixel outlines and lines, even when they were given later.
        for (const Held::Shape& s : h.shapes) {
            if (ownCircle(s) || ownBox(s))
                continue;
            p.setPen(penOf(s.colour, s.width, s.style));
            if (s.isBox) {
                if (s.filled) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor::fromRgb(rgbOf(s.colour)));
                    // The corners are pixels of the box, as a picture box fills it.
                    p.drawRect(QRectF(s.rect.topLeft(), s.rect.size() + QSizeF(1, 1)));
                } else {
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(s.rect);
                }
            } else {
                // A circle of a few pixels is no circle without its edge shaded.
                p.setRenderHint(QPainter::Antialiasing, true);
                p.setBrush(s.filled ? QBrush(QColor::fromRgb(rgbOf(s.fill))) : QBrush(Qt::NoBrush));
                p.drawEllipse(s.rect);
                p.setRenderHint(QPainter::Antialiasing, false);
            }
        }
        p.setBrush(Qt::NoBrush);
        for (const Held::LineBatch& b : h.lineBatches) {
            if (b.lines.empty() || (direct && b.width <= 1))
                continue;
            p.setPen(penOf(b.colour, b.width, b.style));
            // The cut is made outside the view by more than the cap's reach, so the cut ends do
            // not show.
            const double m = b.width + 2;
            const QRectF within(-m, -m, image_.width() + 2 * m, image_.height() + 2 * m);
            for (const QLineF& l : b.lines) {
                QPointF a = l.p1(), e = l.p2();
                if (clipLine(a, e, within))
                    p.drawLine(a, e);
            }
        }
        // blitOver() writes opaque pixels and would fill a transparent image, so here the stamps
        // go through QPainter, which keeps the alpha.
        if (!direct)
            for (const Held::Blit& b : h.blits)
                p.drawImage(b.at, b.image);
    }
    if (direct) {
        for (const Held::Shape& s : h.shapes) {
            const DashPattern dash = dashOf(s.style);
            const QRgb c = rgbOf(s.colour);
            if (ownBox(s)) {
                const QRectF& b = s.rect;
                plot(r, b.topLeft(), b.topRight(), c, dash);
                plot(r, b.topRight(), b.bottomRight(), c, dash);
                plot(r, b.bottomRight(), b.bottomLeft(), c, dash);
                plot(r, b.bottomLeft(), b.topLeft(), c, dash);
            } else if (ownCircle(s)) {
                plotEllipse(r, s.rect, c, dash);
            }
        }
        for (const Held::LineBatch& b : h.lineBatches) {
            // Wide lines are already on the image from the QPainter pass.
            if (b.width > 1)
                continue;
            const DashPattern dash = dashOf(b.style);
            const QRgb c = rgbOf(b.colour);
            for (const QLineF& l : b.lines)
                plot(r, l.p1(), l.p2(), c, dash);
        }
        // Stamps follow the lines, so a symbol covers the lines that meet in it.
        for (const Held::Blit& b : h.blits)
            blitOver(r, b.image, b.at);
    }
    h.lastBatch = -1;
    // The emptied batches keep their memory for the next pass.
    for (Held::LineBatch& b : h.lineBatches)
        b.lines.clear();
    h.shapes.clear();
    h.blits.clear();

    // Positions were tested in drawPixel(), and a resize in between would have dropped them.
    for (const Held::Pixel& px : h.pixels)
        r.bits[px.y * r.stride + px.x] = px.rgb;
    h.pixels.clear();
    for (const Held::Text& t : h.texts) {
        Glyphs& g = glyphs(t.italic);
        const int top = int(std::lround(t.at.y()));
        // x stays fractional and is rounded per glyph, so the error does not add up: from 10 with
        // advances of 5.4 the glyphs stand at 10, 15 and 21.
        double x = t.at.x();
        const double start = x;
        for (QChar ch : t.text) {
            const Glyphs::Glyph& gl = g.glyph(ch.unicode());
            const int gx = int(std::lround(x));
            // The step comes before the tests below, so a glyph that is skipped still moves the
            // ones after it.
            x += gl.advance;
            if (gl.ink.empty() || gx + gl.left >= r.width || top + gl.top >= r.height || gx + gl.right < 0
                || top + gl.bottom < 0)
                continue;
            const qsizetype origin = top * r.stride + gx;
            // With the whole box on the image its pixels need no test; a glyph cut by an edge
            // takes the slower loop below.
            if (gx + gl.left >= 0 && top + gl.top >= 0 && gx + gl.right < r.width && top + gl.bottom < r.height) {
                for (const Glyphs::Ink& k : gl.ink) {
                    QRgb& d = r.bits[origin + k.y * r.stride + k.x];
                    if (k.a == 255)
                        d = t.rgb;
                    else
                        blend(d, t.rgb, k.a);
                }
                continue;
            }
            for (const Glyphs::Ink& k : gl.ink) {
                const int px = gx + k.x, py = top + k.y;
                if (px >= 0 && py >= 0 && px < r.width && py < r.height)
                    blend(r.bits[py * r.stride + px], t.rgb, k.a);
            }
        }
        if (t.underline) {
            const int l = std::max(0, int(std::lround(start)));
            const int rgt = std::min(r.width, int(std::lround(x)));
            for (int k = 0; k < g.underlineWidth; ++k) {
                const int yy = top + g.underlineAt + k;
                if (yy < 0 || yy >= r.height)
                    continue;
                // A text that ends left of the image gives rgt below l; the maximum then makes the
                // range empty instead of reversed.
                std::fill(r.bits + yy * r.stride + l, r.bits + yy * r.stride + std::max(l, rgt), t.rgb);
            }
        }
    }
    h.texts.clear();
}

void PainterSurface::paintPicture(const QImage& picture, double x1, double y1, double x2, double y2)
{
    // What was queued before belongs beneath the picture, so it is drawn first, even if the
    // picture turns out to be null.
    flush();
    if (picture.isNull())
        return;
    const QPointF a = toPixels(x1, y1);
    const QPointF b = toPixels(x2, y2);
    const bool mirrorX = b.x() < a.x();
    const bool mirrorY = b.y() < a.y();
    const QRectF target = QRectF(a, b).normalized();
    const QRectF view(0, 0, image_.width(), image_.height());
    const QRectF visible = target & view;
    if (visible.isEmpty() || !std::isfinite(target.width()) || !std::isfinite(target.height()))
        return;
    Held& h = *held_;
    const QImage::Format format = image_.format();
    const int mirror = (mirrorX ? 1 : 0) | (mirrorY ? 2 : 0);
    // The key changes with the picture's contents. The kept scaled copy does not record the
    // mirroring, so it is thrown away whenever the source is made again.
    if (h.sourceKey != picture.cacheKey() || h.sourceMirror != mirror || h.source.isNull()) {
        h.source = picture.convertToFormat(format);
        if (mirror)
            h.source.mirror(mirrorX, mirrorY);
        h.sourceKey = picture.cacheKey();
        h.sourceMirror = mirror;
        h.scaled = QImage();
    }
    QPainter p(&image_);
    const double area = target.width() * target.height();
    // A scaled copy is kept up to four times the view's pixels: for a view of 800 x 600 that is
    // 1,920,000, which 1600 x 1200 just meets. Beyond that, memory and scaling time would grow
    // with the square of the zoom.
    if (area <= 4.0 * view.width() * view.height() && target.width() < 32768 && target.height() < 32768) {
        const QSize size(std::max(1, int(std::lround(target.width()))), std::max(1, int(std::lround(target.height()))));
        if (h.scaled.isNull() || h.scaledKey != picture.cacheKey() || h.scaledSize != size) {
            h.scaled = h.source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(format);
            h.scaledKey = picture.cacheKey();
            h.scaledSize = size;
        }
        // The picture is set on whole pixels, so moving the view copies from the kept image
        // without scaling again. With origin (-30, 10) the part shown starts at (0, 10) and is
        // read from (30, 0).
        const QPoint origin(int(std::lround(target.left())), int(std::lround(target.top())));
        const QRect shown = QRect(origin, size) & image_.rect();
        p.drawImage(shown.topLeft(), h.scaled, shown.translated(-origin));
        return;
    }
    // Zoomed far in: only the part under the view, straight from the picture.
    const double kx = h.source.width() / target.width();
    const double ky = h.source.height() / target.height();
    // Carries the visible part back into picture pixels. A picture 1000 wide stretched to 40000
    // has kx = 0.025, so a view 800 wide that starts 10000 into it reads 20 pixels from 250 on.
    const QRectF from((visible.left() - target.left()) * kx, (visible.top() - target.top()) * ky, visible.width() * kx,
                      visible.height() * ky);
    p.drawImage(visible, h.source, from);
}

} // namespace kvx::platform

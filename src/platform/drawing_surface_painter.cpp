#include "platform/drawing_surface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>

namespace kvx::platform {

namespace {

QRgb rgbOf(qint32 colour)
{
    const auto c = quint32(colour);
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

Qt::PenStyle qtStyle(PenStyle style)
{
    switch (style) {
    case PenStyle::Dash:
        return Qt::DashLine;
    case PenStyle::Dot:
        return Qt::DotLine;
    case PenStyle::DashDot:
        return Qt::DashDotLine;
    case PenStyle::DashDotDot:
        return Qt::DashDotDotLine;
    case PenStyle::Solid:
        break;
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
        pen.setCapStyle(Qt::RoundCap);
    }
    return pen;
}

// Cuts the line to the rectangle (Liang-Barsky); false when nothing of it lies inside.
bool clipLine(QPointF& a, QPointF& b, const QRectF& r)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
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
    return std::isfinite(a.x()) && std::isfinite(a.y()) && std::isfinite(b.x()) && std::isfinite(b.y());
}

// Blends `rgb` into the pixel by the coverage a (0 ... 255).
inline void blend(QRgb& d, QRgb rgb, uint a)
{
    const uint w = a + (a >> 7);  // 255 becomes 256
    const uint rb = ((((rgb & 0xFF00FF) - (d & 0xFF00FF)) * w) >> 8) + (d & 0xFF00FF);
    const uint g = ((((rgb & 0x00FF00) - (d & 0x00FF00)) * w) >> 8) + (d & 0x00FF00);
    d = (d & 0xFF000000) | (rb & 0xFF00FF) | (g & 0x00FF00);
}

} // namespace

// The glyph images of one font: each character's coverage, cut to its inked box, and its
// advance. A label is a row of them, so no text is laid out again once its characters are
// known.
struct PainterSurface::Glyphs {
    struct Glyph {
        std::vector<uchar> alpha;
        int width = 0;
        int height = 0;
        int dx = 0;  // of the inked box from the text's top left corner
        int dy = 0;
        double advance = 0;
    };

    explicit Glyphs(const QFont& f) : font(f), metrics(f)
    {
        ascent = metrics.ascent();
        height = metrics.height();
        underlineAt = int(std::lround(ascent + std::max(1.0, metrics.underlinePos())));
        underlineWidth = std::max(1, int(std::lround(metrics.lineWidth())));
    }

    const Glyph& glyph(char16_t c)
    {
        if (c < ascii.size()) {
            if (!asciiMade[c]) {
                ascii[c] = make(c);
                asciiMade[c] = true;
            }
            return ascii[c];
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
        const int pad = int(std::ceil(height / 2));
        const int w = int(std::ceil(g.advance)) + 2 * pad;
        const int h = int(std::ceil(height)) + 2;
        if (w <= 0 || h <= 0)
            return g;
        QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
        img.fill(0);
        {
            QPainter p(&img);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QPointF(pad, ascent), s);
        }
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x)
                if (qAlpha(row[x])) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        }
        if (x1 < 0)
            return g;  // a blank
        g.width = x1 - x0 + 1;
        g.height = y1 - y0 + 1;
        g.dx = x0 - pad;
        g.dy = y0;
        g.alpha.resize(size_t(g.width) * size_t(g.height));
        for (int y = 0; y < g.height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y0 + y));
            for (int x = 0; x < g.width; ++x)
                g.alpha[size_t(y) * size_t(g.width) + size_t(x)] = uchar(qAlpha(row[x0 + x]));
        }
        return g;
    }

    QFont font;
    QFontMetricsF metrics;
    double ascent = 0;
    double height = 0;
    int underlineAt = 0;
    int underlineWidth = 1;
    std::array<Glyph, 128> ascii;
    std::array<bool, 128> asciiMade{};
    QHash<char16_t, Glyph> others;
};

// What is drawn at the next flush, and the images kept between passes.
struct PainterSurface::Held {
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
        QRectF rect;  // pixels; a circle's bounding box
        qint32 colour = 0;
        int width = 1;
        PenStyle style = PenStyle::Solid;
        bool filled = false;
        qint32 fill = 0;
    };
    std::vector<Shape> shapes;

    struct StampImage {
        QImage image;
        QPoint centre;
        double ex = 0;
        double ey = 0;
    };
    QHash<quint64, StampImage> stamps;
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

PainterSurface::PainterSurface(double twipsPerPixelX, double twipsPerPixelY, bool transparent)
    : twipsX_(twipsPerPixelX > 0 ? twipsPerPixelX : 15),
      twipsY_(twipsPerPixelY > 0 ? twipsPerPixelY : 15),
      transparent_(transparent),
      held_(std::make_unique<Held>())
{
    font_.setPointSizeF(8);
    resize(QSize(1, 1));
}

PainterSurface::~PainterSurface() = default;

void PainterSurface::resize(QSize pixels)
{
    pixels = pixels.expandedTo(QSize(1, 1));
    if (image_.size() != pixels)
        image_ = QImage(pixels, transparent_ ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    scaleChanged();
    clear();
}

void PainterSurface::setFont(const QFont& font)
{
    font_ = font;
    held_->glyphs[0].reset();
    held_->glyphs[1].reset();
}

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
    QPointF a = toPixels(x1, y1);
    QPointF b = toPixels(x2, y2);
    const double margin = penWidth() + 2;
    if (!clipLine(a, b, QRectF(-margin, -margin, image_.width() + 2 * margin, image_.height() + 2 * margin)))
        return;
    Held& h = *held_;
    const PenStyle style = penWidth() > 1 ? PenStyle::Solid : penStyle();
    auto same = [&](const Held::LineBatch& batch) {
        return batch.colour == colour && batch.width == penWidth() && batch.style == style;
    };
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
    held_->shapes.push_back({true, r, colour, penWidth(), penStyle(), filled, colour});
}

void PainterSurface::circle(double x, double y, double radius, qint32 colour)
{
    const QPointF c = toPixels(x, y);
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
        if (inside(view.left(), view.top()) && inside(view.right(), view.top()) && inside(view.left(), view.bottom()) &&
            inside(view.right(), view.bottom()))
            return;
    }
    held_->shapes.push_back({false, bounds, colour, penWidth(), penStyle(), fillSolid(), fillColour()});
}

void PainterSurface::drawPixel(double x, double y, qint32 colour)
{
    const QPointF p = toPixels(x, y);
    if (!(p.x() >= 0 && p.y() >= 0 && p.x() < image_.width() && p.y() < image_.height()))
        return;
    held_->pixels.push_back({int(p.x()), int(p.y()), rgbOf(colour)});
}

void PainterSurface::drawText(const QString& text, double x, double y, bool)
{
    const QPointF at = toPixels(x, y);
    if (!(at.x() < image_.width() && at.y() < image_.height() && at.y() > -2 * glyphs(italic()).height))
        return;
    if (!underline() && text.trimmed().isEmpty())
        return;
    held_->texts.push_back({text, at, rgbOf(textColour()), italic(), underline()});
}

double PainterSurface::textAdvance(const QString& text)
{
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
    if (!(ex <= Largest && ey <= Largest)) {
        s.draw(*this, x, y);
        return;
    }
    const QPointF p = toPixels(x, y);
    if (!(p.x() > -ex - 2 && p.y() > -ey - 2 && p.x() < image_.width() + ex + 2 && p.y() < image_.height() + ey + 2))
        return;
    Held& h = *held_;
    auto it = h.stamps.find(key);
    const auto close = [](double a, double b) { return std::abs(a - b) <= 1e-6 * std::max(1.0, a); };
    if (it == h.stamps.end() || !close(it->ex, ex) || !close(it->ey, ey)) {
        const int w = int(std::ceil(2 * ex)) + 3;
        const int hgt = int(std::ceil(2 * ey)) + 3;
        PainterSurface sub(twipsX_, twipsY_, true);
        sub.resize(QSize(w, hgt));
        const QPoint centre(w / 2, hgt / 2);
        const double left = x - centre.x() / sx_;
        const double top = y - centre.y() / sy_;
        sub.setScale(left, top, left + w / sx_, top + hgt / sy_);
        s.draw(sub, x, y);
        sub.flush();
        it = h.stamps.insert(key, {sub.image(), centre, ex, ey});
    }
    h.blits.push_back({QPoint(int(std::lround(p.x())) - it->centre.x(), int(std::lround(p.y())) - it->centre.y()), it->image});
}

void PainterSurface::flush()
{
    Held& h = *held_;
    const bool painted = std::any_of(h.lineBatches.begin(), h.lineBatches.end(), [](const Held::LineBatch& b) { return !b.lines.empty(); }) ||
                         !h.shapes.empty() || !h.blits.empty();
    if (painted) {
        QPainter p(&image_);
        for (const Held::LineBatch& b : h.lineBatches) {
            if (b.lines.empty())
                continue;
            p.setPen(penOf(b.colour, b.width, b.style));
            p.drawLines(b.lines.data(), int(b.lines.size()));
        }
        for (const Held::Shape& s : h.shapes) {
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
                if (s.filled)
                    p.setBrush(QColor::fromRgb(rgbOf(s.fill)));
                else
                    p.setBrush(Qt::NoBrush);
                p.drawEllipse(s.rect);
            }
        }
        p.setBrush(Qt::NoBrush);
        for (const Held::Blit& b : h.blits)
            p.drawImage(b.at, b.image);
    }
    h.lastBatch = -1;
    for (Held::LineBatch& b : h.lineBatches)
        b.lines.clear();
    h.shapes.clear();
    h.blits.clear();

    const int width = image_.width();
    const int height = image_.height();
    if (!h.pixels.empty()) {
        for (const Held::Pixel& px : h.pixels)
            reinterpret_cast<QRgb*>(image_.scanLine(px.y))[px.x] = px.rgb;
        h.pixels.clear();
    }
    if (h.texts.empty())
        return;
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (const Held::Text& t : h.texts) {
        Glyphs& g = glyphs(t.italic);
        const int top = int(std::lround(t.at.y()));
        double x = t.at.x();
        const double start = x;
        for (QChar ch : t.text) {
            const Glyphs::Glyph& gl = g.glyph(ch.unicode());
            const int gx = int(std::lround(x)) + gl.dx;
            const int gy = top + gl.dy;
            x += gl.advance;
            if (gl.width == 0 || gx >= width || gy >= height || gx + gl.width <= 0 || gy + gl.height <= 0)
                continue;
            const int x0 = std::max(0, -gx), x1 = std::min(gl.width, width - gx);
            const int y0 = std::max(0, -gy), y1 = std::min(gl.height, height - gy);
            for (int yy = y0; yy < y1; ++yy) {
                auto* row = reinterpret_cast<QRgb*>(bits + (gy + yy) * stride) + gx;
                const uchar* a = gl.alpha.data() + size_t(yy) * size_t(gl.width);
                for (int xx = x0; xx < x1; ++xx)
                    if (a[xx])
                        blend(row[xx], t.rgb, a[xx]);
            }
        }
        if (t.underline) {
            const int l = std::max(0, int(std::lround(start)));
            const int r = std::min(width, int(std::lround(x)));
            for (int k = 0; k < g.underlineWidth; ++k) {
                const int yy = top + g.underlineAt + k;
                if (yy < 0 || yy >= height)
                    continue;
                auto* row = reinterpret_cast<QRgb*>(bits + yy * stride);
                for (int xx = l; xx < r; ++xx)
                    row[xx] = t.rgb;
            }
        }
    }
    h.texts.clear();
}

void PainterSurface::paintPicture(const QImage& picture, double x1, double y1, double x2, double y2)
{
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
    if (area <= 4.0 * view.width() * view.height() && target.width() < 32768 && target.height() < 32768) {
        const QSize size(std::max(1, int(std::lround(target.width()))), std::max(1, int(std::lround(target.height()))));
        if (h.scaled.isNull() || h.scaledKey != picture.cacheKey() || h.scaledSize != size) {
            h.scaled = h.source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(format);
            h.scaledKey = picture.cacheKey();
            h.scaledSize = size;
        }
        const QPoint origin(int(std::lround(target.left())), int(std::lround(target.top())));
        const QRect shown = QRect(origin, size) & image_.rect();
        p.drawImage(shown.topLeft(), h.scaled, shown.translated(-origin));
        return;
    }
    // Zoomed far in: only the part under the view, straight from the picture.
    const double kx = h.source.width() / target.width();
    const double ky = h.source.height() / target.height();
    const QRectF from((visible.left() - target.left()) * kx, (visible.top() - target.top()) * ky, visible.width() * kx,
                      visible.height() * ky);
    p.drawImage(visible, h.source, from);
}

} // namespace kvx::platform

/*
 * Draws the small pictures of point symbols, line styles and colours with QPainter. StyleImage
 * checks the number against the size of its list, draws the picture on first request and keeps it
 * in a process-wide map; StylePicture turns that image into a pixmap, and FindImageComboItem finds
 * one by an item's text. Numbers start at 1, and one outside the list gives a null image. A new
 * line or symbol needs both a case in its drawing switch and a higher count in stylePictureCount.
 */
#include "frame/style_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <map>

namespace kvx::frame {
namespace {

constexpr int W = StylePictureWidth;
constexpr int H = StylePictureHeight;

// Red sits in the lowest byte and blue in the third: 0xFF8000 gives red 0, green 128, blue 255.
QColor fromWindowOrder(qint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QImage blank()
{
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// The flat cap keeps dashes and line ends at their exact length; a square cap would lengthen them
// and eat into the gaps.
QPen pen(double width = 1.0, const QList<qreal>& dashes = {})
{
    QPen p(Qt::black, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    if (!dashes.isEmpty())
        p.setDashPattern(dashes); // in units of the pen width
    return p;
}

// The middle of pixel row 6.
constexpr double LineY = 6.5;

// Lines run across the picture through its middle row, one pixel in from either edge.
void horizontal(QPainter& p, double y, const QPen& pn)
{
    p.setPen(pn);
    p.drawLine(QPointF(1, y), QPointF(W - 1, y));
}

// Draw the shaft first: this switches smoothing on and leaves it on, and the shaft should stay
// sharp. The head is 7 pixels long and 7 high, from y 3 to y 10.
void arrowHead(QPainter& p, bool left)
{
    const double tip = left ? 1 : W - 1;
    const double back = left ? 8 : W - 8;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF({QPointF(tip, LineY), QPointF(back, LineY - 3.5), QPointF(back, LineY + 3.5)}));
}

QImage linePicture(int number)
{
    QImage img = blank();
    QPainter p(&img);
    const double y = LineY;
    switch (number) {
    case 1: horizontal(p, y, pen()); break;
    case 2: horizontal(p, y, pen(1, {3, 2})); break;
    case 3:
        horizontal(p, y - 2, pen());
        horizontal(p, y + 2, pen());
        break;
    case 4:
        horizontal(p, y - 2, pen(1, {3, 2}));
        horizontal(p, y + 2, pen(1, {3, 2}));
        break;
    case 5: horizontal(p, y, pen(1, {6, 3})); break;
    // A pen two pixels wide centred on y = 6 covers rows 5 and 6 exactly; at 6.5 it would straddle
    // three rows. Its dashes are 6 pixels long and its gaps 3, as the pattern counts in pen
    // widths.
    case 6: horizontal(p, 6, pen(2, {3, 1.5})); break;
    case 7: horizontal(p, y, pen(1, {5, 2, 1, 2})); break;
    case 8: horizontal(p, y, pen(1, {5, 2, 1, 2, 1, 2})); break;
    case 9:
    case 10:
        horizontal(p, y, pen());
        arrowHead(p, number == 9);
        break;
    default: return {};
    }
    return img;
}

// Symbols are centred on a pixel, (11, 5), so that one-pixel outlines through pixel
// centres stay sharp.
constexpr double SX = 11.5;
constexpr double SY = 5.5;

// `top` and `bottom` are picture coordinates, not distances from the centre; only the width is
// measured from SX.
QPolygonF triangle(bool up, double halfWidth, double top, double bottom)
{
    if (up)
        return QPolygonF({QPointF(SX, top), QPointF(SX + halfWidth, bottom), QPointF(SX - halfWidth, bottom)});
    return QPolygonF({QPointF(SX - halfWidth, top), QPointF(SX + halfWidth, top), QPointF(SX, bottom)});
}

// A square of `size` pixels around the centre pixel: outline through the pixel centres.
QRectF square(int size)
{
    // Size 7 gives half = 3 and a rectangle from (8.5, 2.5) with sides of 6, so the outline runs
    // through the centres of pixels 8 to 14 across and 2 to 8 down.
    const double half = (size - 1) / 2.0;
    return QRectF(SX - half, SY - half, size - 1, size - 1);
}

QRectF circle(double radius)
{
    return QRectF(SX - radius, SY - radius, 2 * radius, 2 * radius);
}

QImage symbolPicture(int number)
{
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The painter keeps its pen and brush between shapes, so each case calls stroke() or fill()
    // before drawing, and again when it changes from one to the other.
    auto stroke = [&] {
        p.setPen(pen(1));
        p.setBrush(Qt::NoBrush);
    };
    auto fill = [&] {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
    };
    auto dot = [&] {
        fill();
        p.drawEllipse(circle(1.4));
    };
    // Filled squares are whole pixels, drawn without smoothing.
    auto block = [&](int size) {
        // Whole-number halving centres the block only for odd sizes: 7 covers columns 8 to 14
        // around column 11.
        const int half = size / 2;
        p.fillRect(QRect(11 - half, 5 - half, size, size), Qt::black);
    };
    switch (number) {
    case 1:
        stroke();
        p.drawEllipse(circle(4));
        break;
    case 2:
        fill();
        p.drawEllipse(circle(4.5));
        break;
    case 3:
        stroke();
        p.drawRect(square(7));
        break;
    case 4: block(7); break;
    case 5:
        // The black block covers columns 6 to 16 and rows 0 to 10; the white square inside it
        // leaves a frame two pixels thick.
        block(11);
        p.fillRect(QRect(8, 2, 7, 7), Qt::white);
        break;
    case 6: block(11); break;
    case 7:
        fill();
        p.drawEllipse(circle(1.6));
        break;
    case 8:
        stroke();
        p.drawPolygon(QPolygonF({QPointF(SX, 1.5), QPointF(SX + 4, SY), QPointF(SX, 9.5), QPointF(SX - 4, SY)}));
        p.drawLine(QPointF(SX - 6, SY), QPointF(SX + 6, SY));
        p.drawLine(QPointF(SX, 0), QPointF(SX, 1.5));
        p.drawLine(QPointF(SX, 9.5), QPointF(SX, 11.5));
        break;
    // The upper left half is filled first, so that the outline drawn afterwards lies on top of its
    // edges.
    case 9: {
        const QRectF sq = square(9);
        fill();
        p.drawPolygon(QPolygonF({sq.topLeft(), sq.topRight(), sq.bottomLeft()}));
        stroke();
        p.drawRect(sq);
        break;
    }
    case 10:
        stroke();
        p.drawPolygon(triangle(true, 5, 0.5, 9.5));
        break;
    case 11:
        stroke();
        p.drawPolygon(triangle(false, 5, 1.5, 10.5));
        break;
    case 12:
        fill();
        p.drawEllipse(circle(5.5));
        break;
    case 13:
        stroke();
        p.drawPolygon(triangle(true, 5.5, 0.5, 10.5));
        fill();
        // The dot is centred at y = 7.2 instead of SY, close to the triangle's centre of gravity,
        // two thirds of the way down from 0.5 to 10.5.
        p.drawEllipse(QRectF(SX - 1.4, 5.8, 2.8, 2.8));
        break;
    case 14:
        stroke();
        p.drawRect(square(9));
        dot();
        break;
    case 15:
        fill();
        p.drawEllipse(circle(2.5));
        break;
    case 16:
        stroke();
        p.drawEllipse(circle(4.5));
        dot();
        break;
    case 17:
        fill();
        p.drawPolygon(triangle(true, 5.5, 0, 11));
        break;
    default: return {};
    }
    return img;
}

QImage swatchPicture(int number)
{
    for (const ColourItem& c : ColourVocabulary) {
        // Colours are found by their swatch number, not their position; an entry numbered 0 or
        // less has no picture.
        if (c.swatch != number || number <= 0)
            continue;
        QImage img = blank();
        QPainter p(&img);
        p.fillRect(QRect(0, 0, W, H), fromWindowOrder(c.value));
        p.setPen(QColor(128, 128, 128));
        // A one-pixel outline reaches one pixel beyond the rectangle's size, hence W - 1 and H - 1
        // to keep the grey border inside the picture.
        p.drawRect(QRect(0, 0, W - 1, H - 1));
        return img;
    }
    return {};
}

} // namespace

// StyleImage refuses numbers above these counts, so they must keep step with the cases of
// symbolPicture and linePicture.
int stylePictureCount(StyleImageList list)
{
    switch (list) {
    case StyleImageList::PointSymbols: return 17;
    case StyleImageList::LineStyles: return 10;
    case StyleImageList::Colours: return 7;
    }
    return 0;
}

QImage StyleImage(StyleImageList list, int number)
{
    static std::map<std::pair<int, int>, QImage> made;
    if (number < 1 || number > stylePictureCount(list))
        return {};
    // The list is part of the key because the three lists use the same numbers.
    const auto key = std::make_pair(int(list), number);
    auto it = made.find(key);
    if (it == made.end()) {
        QImage img = list == StyleImageList::PointSymbols ? symbolPicture(number)
                     : list == StyleImageList::LineStyles ? linePicture(number)
                                                          : swatchPicture(number);
        it = made.emplace(key, img).first;
    }
    return it->second;
}

QPixmap StylePicture(StyleImageList list, int number)
{
    const QImage img = StyleImage(list, number);
    return img.isNull() ? QPixmap() : QPixmap::fromImage(img);
}

// The first item whose text matches, ignoring case, decides: if its image number is 0 or less the
// result is a null pixmap, and later items with the same text are not tried.
QPixmap FindImageComboItem(StyleImageList imageList, const QList<ImageComboItem>& items, const QString& text)
{
    const QString upper = text.toUpper();
    for (const ImageComboItem& item : items) {
        if (item.text.toUpper() != upper)
            continue;
        return item.image > 0 ? StylePicture(imageList, item.image) : QPixmap();
    }
    return {};
}

} // namespace kvx::frame

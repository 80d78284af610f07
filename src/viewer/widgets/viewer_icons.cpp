/*
 * Paints the viewer's toolbar icons in code, so no image files are needed. `viewerToolbarIcon`
 * picks a painting routine by key and passes it to `drawn`, which supplies the canvas and turns
 * the result into an icon; `magnifier` and `letter` serve the keys whose pictures differ only in a
 * detail.
 */
#include "viewer/widgets/viewer_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace kvx::viewer {

namespace {

// Side of the square canvas in pixels. The coordinates below are written for 20 and do not scale
// with it.
constexpr int Size = 20;

// Runs `draw` at once on a fresh pixmap, so each call makes a new icon. A QPixmap needs the GUI
// application to exist, which rules out calling this from static initialisers.
QIcon drawn(const std::function<void(QPainter&)>& draw)
{
    QPixmap pm(Size, Size);
    // A new pixmap's contents are undefined; without the fill, the unpainted area could show noise
    // instead of the toolbar.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return QIcon(pm);
}

// A magnifying glass, with a plus or a minus in it.
void magnifier(QPainter& p, bool plus)
{
    p.setPen(QPen(QColor(0x37474f), 2));
    p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
    p.setPen(QPen(QColor(0x37474f), 3, Qt::SolidLine, Qt::RoundCap));
    // The handle starts about 6.4 from the lens centre, within the ring's outer edge of 6.5
    // (radius 5.5 plus half the pen), so the two join without a gap.
    p.drawLine(QPointF(12.5, 12.5), QPointF(17.5, 17.5));
    p.setPen(QPen(QColor(0x1565c0), 2));
    // This bar is the whole minus and also the horizontal stroke of the plus.
    p.drawLine(QPointF(5, 8), QPointF(11, 8));
    if (plus)
        p.drawLine(QPointF(8, 5), QPointF(8, 11));
}

void letter(QPainter& p, const QString& text, bool italic, bool underline)
{
    QFont f;
    // A pixel size keeps the letter fitted to the canvas whatever the screen's resolution; a point
    // size would vary with it.
    f.setPixelSize(15);
    f.setBold(true);
    f.setItalic(italic);
    f.setUnderline(underline);
    p.setFont(f);
    p.setPen(QColor(0x263238));
    p.drawText(QRect(0, 0, Size, Size), Qt::AlignCenter, text);
}

} // namespace

// Keys are compared exactly, case included; one that matches nothing falls through to the empty
// icon.
QIcon viewerToolbarIcon(const QString& key)
{
    if (key == QLatin1String("keyHand"))
        return drawn([](QPainter& p) {
            p.setPen(QPen(QColor(0x37474f), 2));
            p.drawLine(QPointF(10, 2), QPointF(10, 18));
            p.drawLine(QPointF(2, 10), QPointF(18, 10));
            // The tips are filled without an outline, so they end exactly at 1 and 19, one pixel
            // beyond the shafts.
            p.setBrush(QColor(0x37474f));
            p.setPen(Qt::NoPen);
            for (const auto& tip : {QPolygonF({{10, 1}, {7, 5}, {13, 5}}), QPolygonF({{10, 19}, {7, 15}, {13, 15}}),
                                    QPolygonF({{1, 10}, {5, 7}, {5, 13}}), QPolygonF({{19, 10}, {15, 7}, {15, 13}})})
                p.drawPolygon(tip);
        });
    if (key == QLatin1String("keyReg"))
        return drawn([](QPainter& p) {
            p.setPen(QPen(QColor(0x2e7d32), 1.5));
            // The frame's centre is (10, 10), since 2.5 + 15/2 = 10 and 4.5 + 11/2 = 10; the cross
            // is centred there too.
            p.drawRect(QRectF(2.5, 4.5, 15, 11));
            p.setPen(QPen(QColor(0xc62828), 2));
            p.drawLine(QPointF(10, 6), QPointF(10, 14));
            p.drawLine(QPointF(6, 10), QPointF(14, 10));
        });
    if (key == QLatin1String("keyPoint"))
        return drawn([](QPainter& p) {
            p.setPen(QPen(QColor(0x37474f), 1.5));
            // Drawn before the brush is set, so the ring stays hollow and only the inner dot is
            // filled.
            p.drawEllipse(QPointF(10, 10), 5, 5);
            p.setBrush(QColor(0x37474f));
            p.drawEllipse(QPointF(10, 10), 1.5, 1.5);
        });
    if (key == QLatin1String("keyLarge"))
        return drawn([](QPainter& p) { magnifier(p, true); });
    if (key == QLatin1String("keySmall"))
        return drawn([](QPainter& p) { magnifier(p, false); });
    if (key == QLatin1String("keyABC"))
        return drawn([](QPainter& p) {
            QFont f;
            // Smaller than the 15 used in `letter`, as three characters share the same width.
            f.setPixelSize(9);
            f.setBold(true);
            p.setFont(f);
            p.setPen(QColor(0x263238));
            p.drawText(QRect(0, 0, Size, Size), Qt::AlignCenter, QStringLiteral("ABC"));
        });
    if (key == QLatin1String("keyClose"))
        return drawn([](QPainter& p) {
            p.setPen(QPen(QColor(0x546e7a), 1.5));
            p.setBrush(QColor(0xcfd8dc));
            p.drawRect(QRectF(2.5, 3.5, 15, 13));
            p.setPen(QPen(QColor(0xc62828), 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(6, 7), QPointF(14, 13));
            p.drawLine(QPointF(14, 7), QPointF(6, 13));
        });
    if (key == QLatin1String("keyItalic"))
        return drawn([](QPainter& p) { letter(p, QStringLiteral("К"), true, false); });
    if (key == QLatin1String("keyUnder"))
        return drawn([](QPainter& p) { letter(p, QStringLiteral("Ч"), false, true); });
    if (key == QLatin1String("keyMetr"))
        return drawn([](QPainter& p) {
            p.setPen(QPen(QColor(0x6d4c41), 1));
            p.setBrush(QColor(0xffe082));
            p.drawRect(QRectF(1.5, 6.5, 17, 7));
            // Marks fall at 4, 7, 10, 13 and 16: the odd ones stop at 9.5 and the even ones reach
            // 11, giving alternate short and long divisions.
            for (int x = 4; x <= 16; x += 3)
                p.drawLine(QPointF(x, 6.5), QPointF(x, x % 2 ? 9.5 : 11));
        });
    return {};
}

} // namespace kvx::viewer

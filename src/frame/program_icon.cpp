/*
 * Paints the icon with drawing calls in a 64 by 64 grid, scaled to the size asked for, so shapes
 * are changed in grid units whatever the pixel size.
 */
#include "frame/program_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace kvx::frame {

QPixmap programIcon(int size)
{
    QPixmap pm(size, size);
    // A new pixmap holds undefined pixels until it is filled.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 16 the factor is 0.25, so the 3-unit outline becomes 0.75 pixel wide.
    p.scale(size / 64.0, size / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2f, 0x6d, 0xb3));
    p.drawRoundedRect(QRectF(6, 4, 52, 56), 4, 4);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(12, 10, 40, 44));
    QPainterPath plan;
    plan.moveTo(16, 16);
    plan.lineTo(48, 16);
    plan.lineTo(48, 48);
    plan.lineTo(30, 48);
    plan.lineTo(30, 34);
    plan.lineTo(16, 34);
    plan.closeSubpath();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x2f, 0x6d, 0xb3), 3));
    p.drawPath(plan);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc0, 0x39, 0x2b));
    p.drawEllipse(QPointF(16, 16), 2.5, 2.5);
    p.drawEllipse(QPointF(48, 48), 2.5, 2.5);
    return pm;
}

QIcon programWindowIcon()
{
    QIcon icon;
    for (int s : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(programIcon(s));
    return icon;
}

} // namespace kvx::frame

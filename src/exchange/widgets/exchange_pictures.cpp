/*
 * Draws the small pictures for the exchange window's toolbar and trees in code, so no image files
 * are loaded. exchangePicture first asks make for a tree picture (folder, sheet or coloured disc)
 * and, when that index has none, takes a toolbar badge. Each result is kept in a cache, so an
 * index is drawn once.
 */
#include "exchange/widgets/exchange_pictures.h"

#include "exchange/exchange_trees.h"
#include "frame/widgets/toolbar_icons.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace kvx::exchange::widgets {
namespace {

constexpr int Size = 16;

QPixmap blank()
{
    QPixmap pm(Size, Size);
    pm.fill(Qt::transparent);
    return pm;
}

QPixmap folder(bool open)
{
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel coordinates below put the one-pixel pen on pixel centres, which keeps
    // straight edges sharp although antialiasing is on.
    p.setPen(QColor(0x8d6e00));
    p.setBrush(QColor(0xf6c342));
    p.drawRect(QRectF(1.5, 3.5, 6, 2));
    if (open) {
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        p.setBrush(QColor(0xffe08a));
        p.drawPolygon(QPolygonF({QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
    } else {
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
    }
    return pm;
}

QPixmap sheet()
{
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setPen(QColor(0x455a64));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 9, 13));
    // Draws four text lines, at y 4.5, 6.5, 8.5 and 10.5.
    for (int y = 4; y <= 11; y += 2)
        p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
    return pm;
}

QPixmap disc(QRgb colour, const QString& label)
{
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(colour));
    p.drawEllipse(QRectF(1, 1, Size - 2, Size - 2));
    QFont f = QApplication::font();
    f.setBold(true);
    // A pixel size, not a point size, keeps the label within the 16-pixel disc whatever the
    // screen's resolution.
    f.setPixelSize(10);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, Size, Size), Qt::AlignCenter, label);
    return pm;
}

// The toolbar's pictures are badges of the main toolbar's kind.
QIcon toolbarBadge(int index)
{
    switch (index) {
    case 4: return frame::badgeIcon(QStringLiteral("?"), 0x1565c0);
    case 12: return frame::badgeIcon(QStringLiteral("⚙"), 0x546e7a);
    case 14: return frame::badgeIcon(QStringLiteral("↻"), 0x2e7d32);
    case 19: return frame::badgeIcon(QStringLiteral("−"), 0x6d4c41);
    case 20: return frame::badgeIcon(QStringLiteral("+"), 0x6d4c41);
    case 21: return frame::badgeIcon(QStringLiteral("→"), 0x0277bd);
    case 22: return frame::badgeIcon(QStringLiteral("О"), 0x8d6e63);
    case 26: return frame::badgeIcon(QStringLiteral("×"), 0xc62828);
    default: return {};
    }
}

QPixmap make(int index)
{
    // An index outside this list gives a null pixmap, which exchangePicture takes as the sign to
    // try toolbarBadge. An index present in both lists would therefore show the tree picture.
    switch (index) {
    case pictures::ExpandedRoot: return folder(true);
    case pictures::Root: return folder(false);
    case pictures::Plan: return sheet();
    case pictures::Processing: return disc(0xf9a825, QStringLiteral("…"));
    case pictures::Success: return disc(0x2e7d32, QStringLiteral("✓"));
    case pictures::Failure: return disc(0xc62828, QStringLiteral("!"));
    default: return {};
    }
}

} // namespace

QIcon exchangePicture(int index)
{
    // The cache lives as long as the program and is filled on demand, since pixmaps need a running
    // QApplication. An index with no picture is cached too, as an empty icon.
    static QHash<int, QIcon> cache;
    auto it = cache.find(index);
    if (it == cache.end()) {
        const QPixmap pm = make(index);
        // The iterator is taken anew from insert, because the earlier one is end() and points at
        // no entry.
        it = cache.insert(index, pm.isNull() ? toolbarBadge(index) : QIcon(pm));
    }
    return *it;
}

} // namespace kvx::exchange::widgets

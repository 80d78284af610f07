/*
 * Converts window rectangles between pixels and twips and carries them to and from the settings
 * store. Saving writes the normal rectangle and the state; restoring reads them back, finds the
 * screen nearest to that place and checks the fit against its work area. The decision itself is
 * made in restoredPlacement, which gets the store and the screens as callbacks and so touches
 * neither directly.
 */
#include "frame/widgets/window_placement.h"

#include "frame/names.h"
#include "platform/settings_store.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace kvx::frame {

namespace {

const QString SettingsSection = QStringLiteral("Settings");

double twipsPerPixel(bool horizontal)
{
    // Without a screen 96 dpi is assumed, which gives 1440 / 96 = 15 twips per pixel, the same as
    // the fallback for a zero dpi.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()) : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

// A number as the settings hold it: the whole text, with a decimal comma or point.
std::optional<double> storedNumber(const QString& text)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

const QScreen* nearestScreen(const QRect& rect)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QScreen* best = QGuiApplication::primaryScreen();
    // Negative means that no distance has been measured yet.
    qint64 bestDistance = -1;
    const QPoint c = rect.center();
    for (const QScreen* s : screens) {
        const QRect g = s->geometry();
        // The first screen touched wins, not the one with the largest overlap. The centre test
        // serves a rectangle of zero width and height, which intersects nothing.
        if (g.intersects(rect) || g.contains(c))
            return s;
        // The distance along an axis is 0 within the screen's span: a centre at x = 2000 beside a
        // screen whose last column is 1919 gives 81. Squares are enough for comparing.
        const qint64 dx = c.x() < g.left() ? g.left() - c.x() : (c.x() > g.right() ? c.x() - g.right() : 0);
        const qint64 dy = c.y() < g.top() ? g.top() - c.y() : (c.y() > g.bottom() ? c.y() - g.bottom() : 0);
        const qint64 d = dx * dx + dy * dy;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = s;
        }
    }
    return best;
}

QRect workArea(const QScreen* screen)
{
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

double twipsPerPixelX()
{
    return twipsPerPixel(true);
}
double twipsPerPixelY()
{
    return twipsPerPixel(false);
}
int twipsToPixelsX(int twips)
{
    return int(std::lround(twips / twipsPerPixelX()));
}
int twipsToPixelsY(int twips)
{
    return int(std::lround(twips / twipsPerPixelY()));
}

// At 15 twips per pixel, 1920 pixels from 0 give a right edge of 28800; right() would give 28785.
TwipsArea PixelRectToTwips(const QRect& px, double tppX, double tppY)
{
    // QRect's right and bottom are the last pixel inside; the edges are one further.
    return {int(std::lround(px.left() * tppX)), int(std::lround(px.top() * tppY)),
            int(std::lround((px.left() + px.width()) * tppX)), int(std::lround((px.top() + px.height()) * tppY))};
}

QRect GetMonitorWorkArea(const QWidget* window, bool primaryOnly)
{
    if (primaryOnly || QGuiApplication::screens().size() <= 1 || !window)
        return workArea(QGuiApplication::primaryScreen());
    return workArea(nearestScreen(window->frameGeometry()));
}

bool PlacementFitsWorkArea(const TwipsArea& w, const TwipsArea& a)
{
    // 120 twips are 8 pixels at 96 dpi. With the area's left at 0, a window at -120 still fits and
    // one at -121 does not.
    constexpr int margin = 120;
    auto within = [](int v, int low, int high) { return v >= low - margin && v <= high + margin; };
    return within(w.left, a.left, a.right) && within(w.right, a.left, a.right) && within(w.top, a.top, a.bottom)
           && within(w.bottom, a.top, a.bottom);
}

FormPlacement defaultPlacement(const TwipsArea& a)
{
    // For an area from 0 to 28800 across, left is 2880 and width 23040.
    return {a.left + (a.right - a.left) * 0.1, a.top + (a.bottom - a.top) * 0.1, std::abs(a.right - a.left) * 0.8,
            std::abs(a.bottom - a.top) * 0.8, 0};
}

FormPlacement restoredPlacement(const std::function<std::optional<QString>(const QString&)>& stored,
                                const QString& prefix, const TwipsArea& primaryArea,
                                const std::function<TwipsArea(const FormPlacement&)>& nearestArea)
{
    const FormPlacement defaults = defaultPlacement(primaryArea);
    FormPlacement p = defaults;
    struct Item {
        const char* key;
        double* value;
        double fallback;
    };
    // Held as a double so that the loop below can treat it like the four measures; its address
    // tells it apart.
    double state = 0;
    const Item items[] = {{"Left", &p.left, defaults.left},
                          {"Top", &p.top, defaults.top},
                          {"Width", &p.width, defaults.width},
                          {"Height", &p.height, defaults.height},
                          {"State", &state, 0}};
    for (const Item& item : items) {
        const std::optional<QString> text = stored(prefix + QLatin1String(item.key));
        // An absent key takes just its own default, while an unreadable one drops the whole stored
        // placement.
        if (!text) {
            *item.value = item.fallback;
            continue;
        }
        const std::optional<double> v = storedNumber(*text);
        // The bound on the state keeps its later conversion to int in range; a state beyond it is
        // treated as unreadable.
        if (!v || (item.value == &state && std::abs(*v) > 32767))
            return FallbackPlacement;
        *item.value = item.value == &state ? std::round(*v) : double(float(*v));
    }
    p.state = int(state) == 1 ? 0 : int(state);

    const TwipsArea v = nearestArea(p);
    const TwipsArea rect{int(std::lround(p.left)), int(std::lround(p.top)), int(std::lround(p.left + p.width)),
                         int(std::lround(p.top + p.height))};
    if (PlacementFitsWorkArea(rect, v))
        return p;
    // A placement that does not fit is not shifted: its size and state are dropped too, so a
    // maximised window comes back normal at the default place of the nearest screen.
    return defaultPlacement(v);
}

void RestoreFormPlacement(QWidget* window, const QString& prefix)
{
    if (!window)
        return;
    const double tx = twipsPerPixelX();
    const double ty = twipsPerPixelY();
    auto stored = [](const QString& key) -> std::optional<QString> {
        // A marker for an absent key, so that a stored empty text stays distinct: it is unreadable
        // and leads to FallbackPlacement, not to the default.
        const QString missing = QStringLiteral("\x01");
        const QString v = platform::SettingsStore::get(ApplicationTitle, SettingsSection, key, missing);
        if (v == missing)
            return std::nullopt;
        return v;
    };
    auto nearest = [tx, ty](const FormPlacement& p) {
        const QRect px(int(std::lround(p.left / tx)), int(std::lround(p.top / ty)), int(std::lround(p.width / tx)),
                       int(std::lround(p.height / ty)));
        return PixelRectToTwips(workArea(nearestScreen(px)), tx, ty);
    };
    const TwipsArea primary = PixelRectToTwips(GetMonitorWorkArea(window, true), tx, ty);
    const FormPlacement p = restoredPlacement(stored, prefix, primary, nearest);
    // The geometry goes in before the state, so a maximised window has this rectangle to return
    // to. The lower bound of 1 covers a size that rounds to 0 pixels.
    window->setGeometry(int(std::lround(p.left / tx)), int(std::lround(p.top / ty)),
                        std::max(1, int(std::lround(p.width / tx))), std::max(1, int(std::lround(p.height / ty))));
    // Other state flags the window already has are kept.
    Qt::WindowStates s = window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (p.state == 2)
        s |= Qt::WindowMaximized;
    window->setWindowState(s);
}

void SaveFormPlacement(const QWidget* window, const QString& prefix)
{
    if (!window)
        return;
    const Qt::WindowStates s = window->windowState();
    // Minimised is tested first because a window can carry both flags; one minimised from
    // maximised is saved as 1 and reopens normal.
    const int state = s & Qt::WindowMinimized ? 1 : (s & Qt::WindowMaximized ? 2 : 0);
    auto save = [&prefix](const char* key, double v) {
        platform::SettingsStore::save(ApplicationTitle, SettingsSection, prefix + QLatin1String(key),
                                      QString::number(std::lround(v)));
    };
    if (state != 1) {
        // These rectangles exclude the window frame, as does the one setGeometry takes on
        // restoring, so the window does not creep by its frame from run to run.
        const QRect g =
            state == 2 && window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
        const double tx = twipsPerPixelX();
        const double ty = twipsPerPixelY();
        save("Left", g.left() * tx);
        save("Top", g.top() * ty);
        save("Width", g.width() * tx);
        save("Height", g.height() * ty);
    }
    save("State", state);
}

} // namespace kvx::frame

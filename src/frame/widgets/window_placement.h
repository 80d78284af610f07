#pragma once
// Windows reopen where the user left them. Each window keeps five values in the settings
// store, section "Settings", under its prefix ("Main", "View", "SH", "MainM", "frmClsf",
// "frmExchange") followed by "Left", "Top", "Width", "Height" and "State": the first four in
// twips, State 0 normal, 1 minimised, 2 maximised. A window never reopens minimised, and one
// whose stored place lies off the monitors that exist now is pulled back onto the nearest.
//
// The numbers are written as whole twips without a decimal separator, and read with a comma
// or a point, so a change of the user's locale does not lose them.

#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kvx::frame {

// A rectangle by its edges, in twips.
struct TwipsArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const TwipsArea&, const TwipsArea&) = default;
};

// Twips per pixel of the screens (1440 / logical dots per inch).
double twipsPerPixelX();
double twipsPerPixelY();
// A length in twips as whole pixels of the screens, across and down.
int twipsToPixelsX(int twips);
int twipsToPixelsY(int twips);

// Left and right times the horizontal twips per pixel, top and bottom times the vertical,
// rounded to whole twips.
TwipsArea PixelRectToTwips(const QRect& pixels, double twipsPerPixelX, double twipsPerPixelY);
// The work area (the screen less its docked bars), in pixels: the primary screen's when
// `primaryOnly` or when there is one screen, else the one nearest to the window.
QRect GetMonitorWorkArea(const QWidget* window, bool primaryOnly);

// All four edges of `window` lie within `area` widened by 120 twips on every side.
bool PlacementFitsWorkArea(const TwipsArea& window, const TwipsArea& area);

struct FormPlacement {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    int state = 0; // 0 normal, 2 maximised (never 1 once restored)
    friend bool operator==(const FormPlacement&, const FormPlacement&) = default;
};

// 10 % in from the area's left and top edges, 80 % of its width and height, normal.
FormPlacement defaultPlacement(const TwipsArea& area);
// What a stored value that is not a number gives.
inline constexpr FormPlacement FallbackPlacement{1000, 1000, 10000, 7000, 0};

// The placement a window reopens with: the stored values (`stored` gives the text of a key,
// nullopt when it is absent) with the defaults of the primary work area, minimised read as
// normal, then pulled into the work area that `nearestArea` gives for that placement when it
// does not fit there. A stored value that is not a number gives FallbackPlacement.
FormPlacement restoredPlacement(const std::function<std::optional<QString>(const QString& key)>& stored,
                                const QString& prefix, const TwipsArea& primaryArea,
                                const std::function<TwipsArea(const FormPlacement&)>& nearestArea);

// From a window's load, before it is first shown.
void RestoreFormPlacement(QWidget* window, const QString& prefix);
// From a window's unload: the place and size unless it is minimised (its normal place when
// it is maximised), and its state always.
void SaveFormPlacement(const QWidget* window, const QString& prefix);

} // namespace kvx::frame

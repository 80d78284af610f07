#pragma once
// What the viewer window decides without its widgets: where its controls go (in twips, the
// unit the window's design is given in), its caption, and whether a drawing too small to be
// scaled may open.

#include "frame/twip_rect.h"

#include <QString>

namespace kvx::viewer {

using frame::TwipRect;

inline constexpr int ToolbarHeight = 480; // the drawing surface starts below it
inline constexpr int StatusBarHeight = 345;
inline constexpr int ScrollBarThickness = 275;
inline constexpr int ReadoutPanelWidth = 1440; // each of the two pointer panels

// The controls of a window whose inner area is `innerWidth` by `innerHeight` twips: the
// drawing surface `Pic1` under the toolbar row, `HS1` under it and `VS1` right of it, the
// status bar `SB2` along the bottom, whose third panel takes what the two pointer panels leave.
// A size that would fall below 0 is 0.
struct ViewerLayout {
    TwipRect Pic1;
    TwipRect HS1;
    TwipRect VS1;
    TwipRect SB2;
    int statusPanel3Width = 0;
    friend bool operator==(const ViewerLayout&, const ViewerLayout&) = default;
};
ViewerLayout viewerLayout(int innerWidth, int innerHeight);

// The frame of the pick lists stands 90 twips right of the toolbar key "keyMetr"; inside it the
// symbol list `ICm1`(0), the line-style list `ICm1`(2), the colour list `ICm1`(1) and the
// sheet list `Combo1`, left to right.
int frame1Left(int keyMetrLeft, int keyMetrWidth);
inline constexpr TwipRect SymbolPickerPlace{0, 0, 1935, 0};
inline constexpr TwipRect LineStylePickerPlace{2040, 0, 1935, 0};
inline constexpr TwipRect ColourPickerPlace{4080, 0, 1575, 0};
inline constexpr TwipRect SheetListPlace{5760, 0, 2295, 0};

// The main window's selected tab, " - " ("* - " once something was restyled), and what the
// window does: "Вставка растра" or "Просмотр чертежа".
QString viewerCaption(const QString& tabCaption, bool modified, bool rasterMode);

// A drawing of fewer than two points can be scaled only by the circle of its first point: the
// symbol must be no symbol name and either begin with the word "радиус" or hold a number
// other than 0 after its first blank (the whole text when it has none), a comma read as a
// decimal point.
bool passesRadiusTest(const QString& symbol);

} // namespace kvx::viewer

#pragma once
// The exchange window's frames, trees, labels and boxes: their design rectangles in twips and
// the rules that place them by proportion of the client area. Pure data and arithmetic; the
// window applies the result in pixels.

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace kvx::exchange {

// Left, top, width and height in twips, relative to the control's container; the window
// system keeps them as Single.
struct TwipRect {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    bool operator==(const TwipRect&) const = default;
};

enum class ExchangeControlKind { Frame, Tree, Label, Box, Button };

struct ExchangeControl {
    QString container; // "" for the window
    QString name;
    ExchangeControlKind kind;
    QString caption;
    TwipRect design;
};

// Every control of the layout in the order of the window's controls collection.
const QList<ExchangeControl>& exchangeControls();

// A value box of a detail frame with its label ("lbl" + the box's name, its Tag the frame).
struct DetailBinding {
    QString frame; // "frRlq", "frZIP" or "frSend"
    QString label;
    QString box;
    QString caption;
    bool multiLine = false;
};
// The bindings in the order of the window's controls collection.
const QList<DetailBinding>& detailBindings();

// The label width of the detail frames for a width of frRlq.
float DetailLabelWidth(float frRlqWidth);

// What the window system makes of a position or size it is given (whole pixels), fed back
// into the later rules; none keeps the value.
using TwipSnap = std::function<float(float)>;

// The rectangles after the resize rules for a client area of SW × SH twips with a status bar
// SB high; a width or height that would be negative keeps the value the control had.
QHash<QString, TwipRect> LayoutExchangeWindow(double SW, double SH, double SB, const TwipSnap& snap = {});

} // namespace kvx::exchange

#pragma once
// A rectangle in twips (1/1440 inch), the unit the windows' designs are given in; the widgets
// convert it to pixels only when they place a control.

namespace kvx::frame {

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
    friend bool operator==(const TwipRect&, const TwipRect&) = default;
};

} // namespace kvx::frame

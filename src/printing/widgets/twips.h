#pragma once
// A control placed at a rectangle given in twips, through the screens' twips per pixel.

#include "frame/twip_rect.h"
#include "frame/widgets/window_placement.h"

#include <QWidget>

namespace kvx::printing::widgets {

inline void placeInTwips(QWidget* w, const frame::TwipRect& r)
{
    w->setGeometry(frame::twipsToPixelsX(r.left), frame::twipsToPixelsY(r.top), frame::twipsToPixelsX(r.width),
                   frame::twipsToPixelsY(r.height));
}

} // namespace kvx::printing::widgets

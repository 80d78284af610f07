#pragma once
// The picture of a style text as a table cell read from a project file shows it: the
// vocabulary names exactly as the pickers list them ("окружн.", "пунктирная"). The
// vocabularies themselves, the colour names and their contrast are in
// frame/style_vocabularies.h, so the frame's style cells and this layer share one table.

#include "frame/style_vocabularies.h"

#include <QString>

namespace kvx::drawing {

// The picture list of a style column: 1 point symbols, 2 line styles.
inline constexpr int PointSymbolPictures = int(frame::StyleImageList::PointSymbols);
inline constexpr int LineStylePictures = int(frame::StyleImageList::LineStyles);

// The picture number (1 ... 17) of a point symbol name, exactly as the picker lists it;
// 0 for "нет", a radius and any other text.
int pointSymbolPicture(const QString& text);
// The picture number (1 ... 10) of a line style name; 0 for "нет", a width and any other text.
int lineStylePicture(const QString& text);

} // namespace kvx::drawing

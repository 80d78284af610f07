#pragma once
// The style texts of the point and line tables as a table cell shows them: the picture of a
// point symbol or a line style, and the colour of a colour cell. Texts are the vocabulary
// names the tables store ("окружн.", "пунктирная", "красный") or numbers.

#include <QString>
#include <QtGlobal>

namespace kvx::drawing {

// The picture list of a style column: 1 point symbols, 2 line styles.
inline constexpr int PointSymbolPictures = 1;
inline constexpr int LineStylePictures = 2;

// The picture number (1 ... 17) of a point symbol name, exactly as the picker lists it;
// 0 for "нет", a radius and any other text.
int pointSymbolPicture(const QString& text);
// The picture number (1 ... 10) of a line style name; 0 for "нет", a width and any other text.
int lineStylePicture(const QString& text);

// The colour value (0x00BBGGRR) of a colour name, compared in upper case ("ЧЕРНЫЙ" and the
// empty text 0, "КРАСНЫЙ" 255 ...), otherwise the whole number the text holds; 0 for a text
// that is neither, or a number outside 0 ... 0xFFFFFF.
quint32 ColorFromName(const QString& text);
// Black (0) or white (0xFFFFFF), whichever reads on the colour: black when at least two of
// its red, green and blue parts are 128 or more.
quint32 ContrastColor(quint32 colour);

} // namespace kvx::drawing

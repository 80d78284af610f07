#pragma once
// How a point or a line is drawn is stored as text in the style cells of the point and line
// tables ("Цвет точки", "Цвет линии", "Тип линии", "Тип точки"). The texts come from three
// fixed vocabularies, listed here in the order the pickers show them; each also admits a
// number (a colour value, a line width in millimetres, a circle radius in metres).
//
// Colour values are in window order, 0x00BBGGRR (red in the low byte), as every colour
// number stored in a cell is.

#include <QColor>
#include <QString>
#include <QtGlobal>
#include <array>

namespace kvx::frame {

// The picture lists of the style pickers and cells: 17 point symbols, 10 line styles and
// 7 colour swatches, each picture 24 x 12 pixels, numbered from 1.
enum class StyleImageList { PointSymbols = 1, LineStyles = 2, Colours = 3 };
inline constexpr int StylePictureWidth = 24;
inline constexpr int StylePictureHeight = 12;

struct ColourItem {
    const char16_t* text; // what the picker shows and a cell stores
    const char16_t* name; // what ColorFromName compares the upper-cased text with; null: no colour
    qint32 value;         // window order
    int swatch;           // picture in StyleImageList::Colours, 0 none
    qint32 officeValue;   // office order, 0x00RRGGBB
};

// The last item opens the colour dialog; it is no colour. Light blue is pure blue in office
// order: the printed drawings have always shown it so.
inline constexpr std::array<ColourItem, 8> ColourVocabulary = {{
    {u"черный", u"ЧЕРНЫЙ", 0x000000, 1, 0x000000},
    {u"красный", u"КРАСНЫЙ", 0x0000FF, 2, 0xFF0000},
    {u"голубой", u"ГОЛУБОЙ", 0xFFCC00, 3, 0x0000FF},
    {u"зеленый", u"ЗЕЛЕНЫЙ", 0x00FF00, 4, 0x00FF00},
    {u"т.зеленый", u"Т.ЗЕЛЕНЫЙ", 0x006600, 5, 0x006600},
    {u"желтый", u"ЖЕЛТЫЙ", 0x00FFFF, 6, 0xFFFF00},
    {u"синий", u"СИНИЙ", 0x7F0000, 7, 0x00007F},
    {u"палитра...", nullptr, 0, 0, 0},
}};

struct StyleItem {
    const char16_t* text;
    int picture; // in the vocabulary's picture list, 0 none
};

// "нет" draws no line; the last item asks for a line width.
inline constexpr std::array<StyleItem, 12> LineStyleVocabulary = {{
    {u"нет", 0},
    {u"сплошная", 1},
    {u"пунктирная", 2},
    {u"двойная", 3},
    {u"дв.пунктир", 4},
    {u"длин.пунктир", 5},
    {u"шир.пунктир", 6},
    {u"пунктир 1 т.", 7},
    {u"пунктир 2 т.", 8},
    {u"стрелка влево", 9},
    {u"стрелка вправо", 10},
    {u"другая...", 0},
}};

// "нет" draws no symbol; the last item asks for a circle radius. The order is not the order
// of the pictures.
inline constexpr std::array<StyleItem, 19> PointSymbolVocabulary = {{
    {u"нет", 0},
    {u"окружн. зал. 1 мм", 15},
    {u"окружн.", 1},
    {u"окружн. зал.", 2},
    {u"окружн. зал. 3 мм", 12},
    {u"квадрат 2 мм", 3},
    {u"кв.зал. 2 мм", 4},
    {u"квадрат 3 мм", 5},
    {u"кв.зал. 3 мм", 6},
    {u"точка", 7},
    {u"станция", 8},
    {u"квадрат пол.", 9},
    {u"треуг. вверх", 10},
    {u"треуг. вниз", 11},
    {u"треуг. 3 мм с точкой", 13},
    {u"квадр. 2 мм с точкой", 14},
    {u"окруж. 1 мм с точкой", 16},
    {u"треуг. зал. вверх", 17},
    {u"радиус...", 0},
}};

// The colour value of a colour text: the trimmed text, upper-cased, compared with the
// colour names (an empty text is black, 0); any other text gives the number it begins with,
// rounded ("255", "16763904"), and 0 when it begins with none or the number is no colour
// (below 0 or above 0xFFFFFF).
qint32 ColorFromName(const QString& text);

// The same colour in office order (0x00RRGGBB), for shapes drawn through the office suite: a
// colour name gives its office value; a number above 0 is read as ColorFromName reads it and
// has its red and blue exchanged; a number of 0 or less comes back as it is (rounded to a
// whole number).
qint32 ColorFromNameRgb(const QString& text);

// A colour chosen in the colour dialog as a cell stores it: its value in window order, in
// decimal ("255" for red).
QString ColourNumberText(const QColor& colour);

// Black (0) for a background with two or three of its components above 127, else white
// (0xFFFFFF).
qint32 ContrastColor(qint32 colour);

// The picture number of a line-style (isLine) or point-symbol name, compared without regard
// to case and not trimmed; -1 for a name of neither list ("нет" included).
qint16 StyleImageIndex(const QString& name, bool isLine);

// The swatch of a colour name in StyleImageList::Colours, compared as StyleImageIndex
// compares; 0 for a number or any other text.
int ColourSwatchIndex(const QString& name);

// The picture of a style text as a table cell read from a project file shows it: the name
// exactly as the picker lists it. 1 ... 17 for a point symbol, 1 ... 10 for a line style;
// 0 for "нет", a radius or width, and any other text.
int pointSymbolPicture(const QString& text);
int lineStylePicture(const QString& text);

// True when the text is one of PointSymbolNames exactly, letter case included.
bool IsPointSymbolName(const QString& text);

// A symbol text split into a symbol name and a radius in metres. Every name of
// PointSymbolNames found in the trimmed text (letter case ignored) is taken out of it and the
// last one found is the name, so a longer name is consumed whole before the names it contains
// are tried; the number in what remains ("-" dropped, a comma read as a point) is the radius,
// 0 when there is none. A text with no name but a positive radius gives the name "радиус";
// "нет", "-" and an unreadable text give an empty name and 0.
struct PointSymbol {
    QString name;
    double radius = 0;
};
PointSymbol ParsePointSymbol(const QString& text);

} // namespace kvx::frame

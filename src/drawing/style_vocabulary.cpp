#include "drawing/style_vocabulary.h"

#include "frame/numbers.h"

#include <array>
#include <cmath>

namespace kvx::drawing {
namespace {

struct Named {
    const char16_t* name;
    int value;
};

// In the order of the pickers, with the number of each item's picture.
constexpr std::array<Named, 17> PointSymbols = {{
    {u"окружн. зал. 1 мм", 15}, {u"окружн.", 1},        {u"окружн. зал.", 2},
    {u"окружн. зал. 3 мм", 12}, {u"квадрат 2 мм", 3},   {u"кв.зал. 2 мм", 4},
    {u"квадрат 3 мм", 5},       {u"кв.зал. 3 мм", 6},   {u"точка", 7},
    {u"станция", 8},            {u"квадрат пол.", 9},   {u"треуг. вверх", 10},
    {u"треуг. вниз", 11},       {u"треуг. 3 мм с точкой", 13}, {u"квадр. 2 мм с точкой", 14},
    {u"окруж. 1 мм с точкой", 16}, {u"треуг. зал. вверх", 17},
}};

constexpr std::array<Named, 10> LineStyles = {{
    {u"сплошная", 1},     {u"пунктирная", 2},   {u"двойная", 3},      {u"дв.пунктир", 4},
    {u"длин.пунктир", 5}, {u"шир.пунктир", 6},  {u"пунктир 1 т.", 7}, {u"пунктир 2 т.", 8},
    {u"стрелка влево", 9}, {u"стрелка вправо", 10},
}};

constexpr std::array<Named, 7> Colours = {{
    {u"ЧЕРНЫЙ", 0},          {u"КРАСНЫЙ", 255},   {u"ГОЛУБОЙ", 16763904}, {u"ЗЕЛЕНЫЙ", 65280},
    {u"Т.ЗЕЛЕНЫЙ", 26112},   {u"ЖЕЛТЫЙ", 65535}, {u"СИНИЙ", 8323072},
}};

template <size_t N>
int lookup(const std::array<Named, N>& table, const QString& text)
{
    for (const Named& n : table)
        if (text == QStringView(n.name))
            return n.value;
    return 0;
}

} // namespace

int pointSymbolPicture(const QString& text)
{
    return lookup(PointSymbols, text);
}

int lineStylePicture(const QString& text)
{
    return lookup(LineStyles, text);
}

quint32 ColorFromName(const QString& text)
{
    const QString upper = text.toUpper();
    for (const Named& n : Colours)
        if (upper == QStringView(n.name))
            return quint32(n.value);
    const std::optional<double> v = frame::readLeadingNumber(text);
    if (!v || !(*v >= 0) || *v > double(0xFFFFFF))
        return 0;
    return quint32(std::llround(*v));
}

quint32 ContrastColor(quint32 colour)
{
    const int bright = int((colour & 0xFF) >= 128) + int(((colour >> 8) & 0xFF) >= 128)
                       + int(((colour >> 16) & 0xFF) >= 128);
    return bright >= 2 ? 0 : 0xFFFFFF;
}

} // namespace kvx::drawing

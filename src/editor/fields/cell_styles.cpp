#include "editor/fields/cell_styles.h"

#include "frame/names.h"
#include "frame/numbers.h"
#include "frame/text_normalisation.h"

namespace kvx::editor::fields {

const std::vector<StyleEntry>& PointSymbolVocabulary()
{
    static const std::vector<StyleEntry> v = {
        {QStringLiteral("нет"), 0},
        {QStringLiteral("окружн. зал. 1 мм"), 15},
        {QStringLiteral("окружн."), 1},
        {QStringLiteral("окружн. зал."), 2},
        {QStringLiteral("окружн. зал. 3 мм"), 12},
        {QStringLiteral("квадрат 2 мм"), 3},
        {QStringLiteral("кв.зал. 2 мм"), 4},
        {QStringLiteral("квадрат 3 мм"), 5},
        {QStringLiteral("кв.зал. 3 мм"), 6},
        {QStringLiteral("точка"), 7},
        {QStringLiteral("станция"), 8},
        {QStringLiteral("квадрат пол."), 9},
        {QStringLiteral("треуг. вверх"), 10},
        {QStringLiteral("треуг. вниз"), 11},
        {QStringLiteral("треуг. 3 мм с точкой"), 13},
        {QStringLiteral("квадр. 2 мм с точкой"), 14},
        {QStringLiteral("окруж. 1 мм с точкой"), 16},
        {QStringLiteral("треуг. зал. вверх"), 17},
        {QStringLiteral("радиус..."), 0},
    };
    return v;
}

const std::vector<StyleEntry>& LineStyleVocabulary()
{
    static const std::vector<StyleEntry> v = {
        {QStringLiteral("нет"), 0},
        {QStringLiteral("сплошная"), 1},
        {QStringLiteral("пунктирная"), 2},
        {QStringLiteral("двойная"), 3},
        {QStringLiteral("дв.пунктир"), 4},
        {QStringLiteral("длин.пунктир"), 5},
        {QStringLiteral("шир.пунктир"), 6},
        {QStringLiteral("пунктир 1 т."), 7},
        {QStringLiteral("пунктир 2 т."), 8},
        {QStringLiteral("стрелка влево"), 9},
        {QStringLiteral("стрелка вправо"), 10},
        {QStringLiteral("другая..."), 0},
    };
    return v;
}

const std::vector<StyleEntry>& ColourVocabulary()
{
    static const std::vector<StyleEntry> v = {
        {QStringLiteral("черный"), 1},  {QStringLiteral("красный"), 2},   {QStringLiteral("голубой"), 3},
        {QStringLiteral("зеленый"), 4}, {QStringLiteral("т.зеленый"), 5}, {QStringLiteral("желтый"), 6},
        {QStringLiteral("синий"), 7},   {QStringLiteral("палитра..."), 0},
    };
    return v;
}

const std::vector<StyleEntry>& styleVocabulary(int picker)
{
    static const std::vector<StyleEntry> none;
    switch (picker) {
    case PointSymbolList: return PointSymbolVocabulary();
    case LineStyleList: return LineStyleVocabulary();
    case ColourList: return ColourVocabulary();
    default: return none;
    }
}

quint32 ColorFromName(const QString& text)
{
    struct Named {
        const char16_t* name;
        quint32 value;
    };
    static constexpr Named names[] = {
        {u"", 0},          {u"ЧЕРНЫЙ", 0},         {u"КРАСНЫЙ", 255},    {u"ГОЛУБОЙ", 0xFFCC00},
        {u"ЗЕЛЕНЫЙ", 0xFF00}, {u"Т.ЗЕЛЕНЫЙ", 0x6600}, {u"ЖЕЛТЫЙ", 0xFFFF}, {u"СИНИЙ", 0x7F0000},
    };
    const QString t = text.trimmed().toUpper();
    for (const Named& n : names)
        if (t == QStringView(n.name))
            return n.value;
    const double v = frame::LeadingNumber(t);
    if (!(v > 0) || v > 4294967295.0)
        return 0;
    return quint32(v);
}

quint32 ContrastColor(quint32 colour)
{
    int bright = 0;
    for (int shift : {0, 8, 16})
        if (((colour >> shift) & 0xFF) > 127)
            ++bright;
    return bright >= 2 ? 0 : 0xFFFFFF;
}

PointSymbol ParsePointSymbol(const QString& text)
{
    PointSymbol out;
    QString work = text.trimmed().toUpper();
    for (const char16_t* n : frame::PointSymbolNames) {
        const QString name = QString::fromUtf16(n);
        const QString upper = name.toUpper();
        if (work.contains(upper)) {
            work.remove(upper);
            out.name = name;
        }
    }
    work = work.trimmed();
    if (!work.isEmpty()) {
        work.remove(u'-');
        work.replace(u',', u'.');
        out.radius = frame::LeadingNumber(frame::FilterNumberChars(work, 0));
    }
    if (out.name.isEmpty() && out.radius > 0)
        out.name = QStringLiteral("радиус");
    return out;
}

void PaintStyleCell(document::FlexGrid& grid, int row, int col)
{
    if (!grid.contains(row, col))
        return;
    grid.setPicture(row, col, {});
    const QString heading = grid.textMatrix(0, col);
    const QString text = grid.textMatrix(row, col);
    if (heading == QStringLiteral("Цвет точки") || heading == QStringLiteral("Цвет линии")) {
        quint32 c = ColorFromName(text);
        if (c == 0)
            c = 1;
        grid.setBackColor(row, col, c);
        grid.setForeColor(row, col, ContrastColor(c));
        return;
    }
    const int list = heading == QStringLiteral("Тип точки")   ? PointSymbolList
                     : heading == QStringLiteral("Тип линии") ? LineStyleList
                                                             : 0;
    if (!list)
        return;
    for (const StyleEntry& e : styleVocabulary(list)) {
        if (e.text == text && e.picture > 0) {
            grid.setPicture(row, col, {list, e.picture});
            grid.setPictureAlignment(row, col, document::PictureAlignRightCentre);
            return;
        }
    }
}

} // namespace kvx::editor::fields

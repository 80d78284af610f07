#include "editor/fields/cell_styles.h"

#include "drawing/style_vocabulary.h"
#include "frame/names.h"
#include "frame/numbers.h"
#include "frame/text_normalisation.h"

namespace kvx::editor::fields {

namespace {

std::vector<StyleEntry> withPictures(std::initializer_list<QString> texts, int (*picture)(const QString&))
{
    std::vector<StyleEntry> out;
    for (const QString& t : texts)
        out.push_back({t, picture(t)});
    return out;
}

} // namespace

const std::vector<StyleEntry>& PointSymbolVocabulary()
{
    static const std::vector<StyleEntry> v = withPictures({
        QStringLiteral("нет"),
        QStringLiteral("окружн. зал. 1 мм"),
        QStringLiteral("окружн."),
        QStringLiteral("окружн. зал."),
        QStringLiteral("окружн. зал. 3 мм"),
        QStringLiteral("квадрат 2 мм"),
        QStringLiteral("кв.зал. 2 мм"),
        QStringLiteral("квадрат 3 мм"),
        QStringLiteral("кв.зал. 3 мм"),
        QStringLiteral("точка"),
        QStringLiteral("станция"),
        QStringLiteral("квадрат пол."),
        QStringLiteral("треуг. вверх"),
        QStringLiteral("треуг. вниз"),
        QStringLiteral("треуг. 3 мм с точкой"),
        QStringLiteral("квадр. 2 мм с точкой"),
        QStringLiteral("окруж. 1 мм с точкой"),
        QStringLiteral("треуг. зал. вверх"),
        QStringLiteral("радиус..."),
    }, drawing::pointSymbolPicture);
    return v;
}

const std::vector<StyleEntry>& LineStyleVocabulary()
{
    static const std::vector<StyleEntry> v = withPictures({
        QStringLiteral("нет"),
        QStringLiteral("сплошная"),
        QStringLiteral("пунктирная"),
        QStringLiteral("двойная"),
        QStringLiteral("дв.пунктир"),
        QStringLiteral("длин.пунктир"),
        QStringLiteral("шир.пунктир"),
        QStringLiteral("пунктир 1 т."),
        QStringLiteral("пунктир 2 т."),
        QStringLiteral("стрелка влево"),
        QStringLiteral("стрелка вправо"),
        QStringLiteral("другая..."),
    }, drawing::lineStylePicture);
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
    return drawing::ColorFromName(text);
}

quint32 ContrastColor(quint32 colour)
{
    return drawing::ContrastColor(colour);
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

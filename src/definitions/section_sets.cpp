#include "definitions/section_sets.h"

namespace kvx::definitions {
namespace {

struct SectionRow {
    const char16_t* key;
    const char16_t* title;
    const char16_t* tabCaption;
    bool required, multiCopy, hasRaster, hasDrawing;
};

// Set A; set C differs only in "Характеристики" and "Части" being multi-copy.
constexpr SectionRow kSetA[] = {
    {u"Титульный", u"Общие сведения о кадастровых работах", u"Титульный", true, false, false, false},
    {u"Содержание", u"Содержание", u"Содержание", true, false, false, false},
    {u"Исходные", u"Исходные данные", u"Исходные", true, false, false, false},
    {u"Характеристики", u"Характеристики помещения", u"Характеристики", false, false, false, false},
    {u"Части", u"Сведения о части (частях) помещения", u"Части", false, false, false, false},
    {u"Заключение", u"Заключение кадастрового инженера", u"Заключение", false, false, false, false},
    {u"План",
     u"План этажа (части этажа), План здания (сооружения), План части здания (сооружения)",
     u"План", true, true, true, true},
    {u"Декларация", u"Декларация об объекте недвижимости", u"Декларация", false, true, false, false},
    {u"Акт", u"Акт обследования", u"Акт", false, true, false, false},
};

constexpr SectionRow kSetB[] = {
    {u"Титульный", u"Общие сведения о кадастровых работах", u"Титульный", true, false, false, false},
    // Stored and looked up as "Содержание", shown as "Настройки".
    {u"Содержание", u"Настройки", u"Настройки", true, false, false, false},
    {u"Исходные", u"Исходные данные", u"Исходные", true, false, false, false},
    {u"ИзмеренияРасчеты", u"Сведения о выполненных измерениях и расчетах", u"Измерения", false, false, false, false},
    {u"Местоположение", u"Описание местоположения объекта недвижимости", u"Местоположение", false, true, true, false},
    {u"Характеристики", u"Характеристики объекта недвижимости", u"Характеристики", false, true, false, false},
    {u"Части", u"Сведения о части (частях) объекта недвижимости", u"Части", false, true, false, false},
    {u"Заключение", u"Заключение кадастрового инженера", u"Заключение", false, false, false, false},
    {u"Построения", u"Схема геодезических построений", u"Построения", false, true, true, true},
    {u"План",
     u"План этажа (части этажа), план объекта недвижимости (части объекта недвижимости)",
     u"План", true, true, true, true},
    {u"Приложение", u"Приложение", u"Приложение", false, false, false, false},
    {u"Декларация", u"Декларация об объекте недвижимости", u"Декларация", false, true, false, false},
    {u"Акт", u"Акт обследования", u"Акт", false, true, false, false},
};

template <std::size_t N>
SectionSet build(const SectionRow (&rows)[N], bool setC)
{
    SectionSet s;
    for (const SectionRow& r : rows) {
        const QString key = QString::fromUtf16(r.key);
        const bool multiCopyInC = setC && (key == u"Характеристики" || key == u"Части");
        s.SectionKeys.append(key);
        s.SectionTitles.append(QString::fromUtf16(r.title));
        s.SectionTabCaptions.append(QString::fromUtf16(r.tabCaption));
        s.SectionRequired.append(r.required);
        s.SectionMultiCopy.append(r.multiCopy || multiCopyInC);
        s.SectionHasRaster.append(r.hasRaster);
        s.SectionHasDrawing.append(r.hasDrawing);
    }
    return s;
}

} // namespace

SectionSet sectionSetFor(int schemaVersionCode)
{
    if (schemaVersionCode == 2)
        return build(kSetA, false);
    if (schemaVersionCode == 6)
        return build(kSetB, false);
    return build(kSetA, true);
}

} // namespace kvx::definitions

/*
 * Turns constant section tables into the parallel lists of a SectionSet. sectionSetFor chooses a
 * table by version code and build copies it row by row, so one index means the same section in
 * every list and the row order is the section order. Each call makes a new set and nothing is
 * cached.
 */
#include "definitions/section_sets.h"

#include "definitions/section_keys.h"

namespace kvx::definitions {
namespace {

namespace section = sections::text;

// Plain pointers to literals let the tables be constexpr. The four flags are filled by position,
// so the compiler does not notice two swapped values.
struct SectionRow {
    const char16_t* key;
    const char16_t* title;
    const char16_t* tabCaption;
    bool required, multiCopy, hasRaster, hasDrawing;
};

// Set A; set C differs only in "Характеристики" and "Части" being multi-copy.
constexpr SectionRow kSetA[] = {
    {section::Title, u"Общие сведения о кадастровых работах", u"Титульный", true, false, false, false},
    {section::Contents, u"Содержание", u"Содержание", true, false, false, false},
    {section::Source, u"Исходные данные", u"Исходные", true, false, false, false},
    {section::Characteristics, u"Характеристики помещения", u"Характеристики", false, false, false, false},
    {section::Parts, u"Сведения о части (частях) помещения", u"Части", false, false, false, false},
    {section::Conclusion, u"Заключение кадастрового инженера", u"Заключение", false, false, false, false},
    {section::Plan, u"План этажа (части этажа), План здания (сооружения), План части здания (сооружения)", u"План",
     true, true, true, true},
    {section::Declaration, u"Декларация об объекте недвижимости", u"Декларация", false, true, false, false},
    {section::Act, u"Акт обследования", u"Акт", false, true, false, false},
};

// The four sections that set A lacks stand between the others, so indexes do not carry over
// between sets: "Характеристики" is 3 in set A and 5 here. Match sections by key instead.
constexpr SectionRow kSetB[] = {
    {section::Title, u"Общие сведения о кадастровых работах", u"Титульный", true, false, false, false},
    // Stored and looked up as "Содержание", shown as "Настройки".
    {section::Contents, u"Настройки", u"Настройки", true, false, false, false},
    {section::Source, u"Исходные данные", u"Исходные", true, false, false, false},
    {section::Measurements, u"Сведения о выполненных измерениях и расчетах", u"Измерения", false, false, false, false},
    {section::Location, u"Описание местоположения объекта недвижимости", u"Местоположение", false, true, true, false},
    {section::Characteristics, u"Характеристики объекта недвижимости", u"Характеристики", false, true, false, false},
    {section::Parts, u"Сведения о части (частях) объекта недвижимости", u"Части", false, true, false, false},
    {section::Conclusion, u"Заключение кадастрового инженера", u"Заключение", false, false, false, false},
    {section::Constructions, u"Схема геодезических построений", u"Построения", false, true, true, true},
    {section::Plan, u"План этажа (части этажа), план объекта недвижимости (части объекта недвижимости)", u"План", true,
     true, true, true},
    {section::Appendix, u"Приложение", u"Приложение", false, false, false, false},
    {section::Declaration, u"Декларация об объекте недвижимости", u"Декларация", false, true, false, false},
    {section::Act, u"Акт обследования", u"Акт", false, true, false, false},
};

// N is deduced from the table, so an added row needs no count changed. Each row must append to all
// seven lists, or their indexes would drift apart. fromUtf16 copies the text up to its terminating
// zero.
template <std::size_t N>
SectionSet build(const SectionRow (&rows)[N], bool setC)
{
    SectionSet s;
    for (const SectionRow& r : rows) {
        const QString key = QString::fromUtf16(r.key);
        // Set C has no table of its own: these two keys are raised to multi-copy while copying set
        // A. The "or" below can only add the right, so "План" keeps the true from its row.
        const bool multiCopyInC = setC && (key == sections::Characteristics || key == sections::Parts);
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

// Only the exact codes 2 and 6 have their own branch. Codes 3, 5, 33 and 63 get set C, and so does
// an unknown code, so the result is never empty and gives no sign of a wrong code.
SectionSet sectionSetFor(int schemaVersionCode)
{
    if (schemaVersionCode == 2)
        return build(kSetA, false);
    if (schemaVersionCode == 6)
        return build(kSetB, false);
    return build(kSetA, true);
}

} // namespace kvx::definitions

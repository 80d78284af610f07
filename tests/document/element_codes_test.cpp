/*
 * Checks the arithmetic that ties a field's copy and row to one integer code, and that code to a
 * control set and an index inside the set. The first test runs the mapping both ways over boundary
 * values, the second picks a control family from a kind and a size, and the third recovers codes
 * from control array names. The tests share no state, so each can run alone.
 */
#include "document/element_codes.h"

#include <gtest/gtest.h>

using namespace kvx::document;

TEST(ElementCodes, CodeCopyRowSetAndElementIndex)
{
    struct Case {
        int copy, row, code, set, index;
    };
    // A code is (copy - 1) * 1000 + row, with copies counted from 1 and rows from 0. Each set
    // spans 30000 codes, so copy 63, row 5 gives 62005, which is set 62005 / 30000 + 1 = 3 and
    // index 62005 % 30000 = 2005. The second and third cases sit on either side of the border
    // between sets 1 and 2.
    const Case cases[] = {
        {1, 0, 0, 1, 0},         {30, 999, 29999, 1, 29999},    {31, 0, 30000, 2, 0},
        {63, 5, 62005, 3, 2005}, {300, 999, 299999, 10, 29999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(elementCode(c.copy, c.row), c.code);
        EXPECT_EQ(copyOf(c.code), c.copy);
        EXPECT_EQ(fieldRowOf(c.code), c.row);
        EXPECT_EQ(controlSetOf(c.code), c.set) << c.code;
        EXPECT_EQ(elementIndexOf(c.code), c.index) << c.code;
        EXPECT_EQ(elementCodeOf(c.set, c.index), c.code);
        EXPECT_TRUE(isElementCode(c.code));
    }
    EXPECT_FALSE(isElementCode(NoElement));
    // The first value past the range: copy 300, row 999 already gives the highest code, 299999.
    EXPECT_FALSE(isElementCode(300000));
    // Two fields of one row in copies 1 and 31 share the element index in sets 1 and 2.
    EXPECT_EQ(elementIndexOf(elementCode(1, 7)), elementIndexOf(elementCode(31, 7)));
}

TEST(ElementCodes, ValueFamilyByKindAndCurrentSize)
{
    struct Case {
        const char16_t* kind;
        int size;
        ControlFamily family;
    };
    // For the same kind the size can decide: Текст is Text at 1 but TextM at 3, and size 0 also
    // gives TextM for Цвет. ТекстН stays Text even at 4.
    const Case cases[] = {
        {u"Текст", 1, ControlFamily::Text},
        {u"Текст", 3, ControlFamily::TextM},
        {u"ТекстДата", 1, ControlFamily::Text},
        {u"Обзор", 2, ControlFamily::TextM},
        {u"Шрифт", 1, ControlFamily::Text},
        {u"Цвет", 0, ControlFamily::TextM},
        {u"Исправить", 0, ControlFamily::TextM},
        {u"ИсправитьОКАТО", 1, ControlFamily::Text},
        {u"ТекстН", 4, ControlFamily::Text},
        {u"Надпись", 1, ControlFamily::Label},
        {u"Разделитель", 1, ControlFamily::Line},
        {u"Таблица", 5, ControlFamily::FG},
        {u"Комбо", 1, ControlFamily::Cm},
        {u"Дата", 1, ControlFamily::DT},
        {u"Время", 1, ControlFamily::DT},
        {u"ГалочкаДа", 1, ControlFamily::Ch},
        {u"ГалочкаНет", 1, ControlFamily::Ch},
        {u"Расчет", 0, ControlFamily::None},
        {u"текст", 1, ControlFamily::None}, // kinds are compared exactly
        {u"", 1, ControlFamily::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valueFamily(QString::fromUtf16(c.kind), c.size), c.family)
            << QString::fromUtf16(c.kind).toStdString();
}

TEST(ElementCodes, CodeOfAControlFromItsArrayNameAndIndex)
{
    struct Case {
        const char* name;
        int index;
        int code;
    };
    // The number ending the name selects the set and the prefix does not affect the code: Text3
    // with index 2005 gives 2 * 30000 + 2005 = 62005, while Label10 and Text10 both start at
    // 270000.
    const Case cases[] = {
        {"Text3", 2005, 62005},
        {"Label10", 17, 9 * 30000 + 17},
        {"Ch1", 0, 0},
        {"Text10", 5, 9 * 30000 + 5},
        {"CmT", 7, 9 * 30000 + 7}, // a name ending in a letter counts as set 10
        {"ICm1", 4, 4},
        {"FG7", 12, 6 * 30000 + 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(elementCodeFromControl(QString::fromLatin1(c.name), c.index), c.code) << c.name;
    // Round trip through the generated name for every set, so naming and parsing must change
    // together; set 10 is the one with a two-digit suffix.
    for (int set = 1; set <= ControlSets; ++set) {
        const int code = elementCodeOf(set, 123);
        EXPECT_EQ(elementCodeFromControl(controlArrayName(ControlFamily::FG, set), 123), code);
        EXPECT_EQ(controlSetOf(code), set);
    }
    EXPECT_EQ(controlArrayName(ControlFamily::TextM, 10), "TextM10");
    EXPECT_EQ(controlArrayName(ControlFamily::None, 1), "");
}

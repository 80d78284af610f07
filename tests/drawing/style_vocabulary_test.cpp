#include "drawing/style_vocabulary.h"

#include <gtest/gtest.h>

using namespace kvx::drawing;

TEST(StyleVocabulary, PicturesOfSymbolsAndLineStyles)
{
    EXPECT_EQ(pointSymbolPicture("окружн."), 1);
    EXPECT_EQ(pointSymbolPicture("окружн. зал. 1 мм"), 15);
    EXPECT_EQ(pointSymbolPicture("треуг. зал. вверх"), 17);
    EXPECT_EQ(pointSymbolPicture("нет"), 0);
    EXPECT_EQ(pointSymbolPicture("0,5"), 0);      // a radius has no picture
    EXPECT_EQ(pointSymbolPicture("Окружн."), 0);  // names as the picker lists them
    EXPECT_EQ(lineStylePicture("сплошная"), 1);
    EXPECT_EQ(lineStylePicture("стрелка вправо"), 10);
    EXPECT_EQ(lineStylePicture("нет"), 0);
    EXPECT_EQ(lineStylePicture("1,5"), 0);
}

TEST(StyleVocabulary, ColoursAndTheirContrast)
{
    struct Case {
        const char* text;
        quint32 colour;
        quint32 contrast;
    };
    const Case cases[] = {
        {"черный", 0, 0xFFFFFF},      {"ЧЕРНЫЙ", 0, 0xFFFFFF},       {"", 0, 0xFFFFFF},
        {"красный", 255, 0xFFFFFF},   {"голубой", 16763904, 0},      {"желтый", 65535, 0},
        {"т.зеленый", 26112, 0xFFFFFF}, {"синий", 8323072, 0xFFFFFF}, {"16777215", 16777215, 0},
        {"нечто", 0, 0xFFFFFF},       {"-5", 0, 0xFFFFFF},           {"99999999", 0, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorFromName(c.text), c.colour) << c.text;
        EXPECT_EQ(ContrastColor(ColorFromName(c.text)), c.contrast) << c.text;
    }
}

/*
 * Checks that point symbols and line styles find their picture numbers by exact name, letter case
 * included, and that a number or "нет" gives 0.
 */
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

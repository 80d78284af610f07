/*
 * Checks how style texts turn into colours, symbol names, radii and picture numbers, and that the
 * pictures drawn for those numbers exist and differ. The vocabularies are the common ground: their
 * entries carry the picture numbers that StyleImage draws. The functions differ in how strictly
 * they match, some ignoring letter case and some not, and in what they return for no match, 0 or
 * -1. Those differences are pinned down here, so the functions cannot be exchanged for one
 * another.
 */
#include "frame/names.h"
#include "frame/style_pictures.h"
#include "frame/style_vocabularies.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace kvx::frame;

TEST(StyleVocabularies, ColourFromName)
{
    struct Case {
        const char* text;
        qint32 value;
    };
    // Values are in window order, with red in the low byte: light blue 0xFFCC00 is the 16763904
    // further down. Letter case and outer spaces are ignored, and a fraction is rounded, 12.6 to
    // 13. The result 0 means black as well as not recognised, so a caller cannot tell the two
    // apart. Numbers above 0xFFFFFF, which is 16777215, also give 0.
    const Case cases[] = {
        {"", 0},
        {"   ", 0},
        {"ЧЕРНЫЙ", 0},
        {" Красный ", 255},
        {"голубой", 0xFFCC00},
        {"зеленый", 0x00FF00},
        {"т.зеленый", 0x006600},
        {"Желтый", 0x00FFFF},
        {"синий", 0x7F0000},
        {"черный", 0},
        {"16763904", 16763904},
        {"16777215", 16777215},
        {" 255 ", 255},
        {"12.6", 13},
        {"палитра...", 0},
        {"бордовый", 0},
        {"99999999", 0}, // numbers that are no colour
        {"-5", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorFromName(QString::fromUtf8(c.text)), c.value) << c.text;
}

// Office order for the printed drawings: light blue stays pure blue, numbers are window
// order with red and blue exchanged, and what is not above 0 comes back as it is.
TEST(StyleVocabularies, ColourFromNameInOfficeOrder)
{
    struct Case {
        const char* text;
        qint32 value;
    };
    // The number 255 is red in window order and becomes 0xFF0000, or 16711680. 12.6 is first
    // rounded to 13, 0x0D, and then moved to the high byte. The name for light blue gives pure
    // blue, 255, although its window number gives 0x00CCFF. Here -5 comes back unchanged, whereas
    // ColorFromName turns it into 0.
    const Case cases[] = {
        {"", 0},
        {"черный", 0},
        {" Красный ", 0xFF0000},
        {"голубой", 255},
        {"желтый", 0xFFFF00},
        {"синий", 0x00007F},
        {"т.зеленый", 0x006600},
        {"255", 16711680},
        {"16763904", 0x00CCFF}, // light blue written as a number is swapped like any other
        {"1193046", 0x563412},  // 0x123456
        {"12.6", 0x0D0000},     // rounded before the exchange
        {"-5", -5},
        {"0", 0},
        {"бордовый", 0},
        {"99999999", 0}, // no colour
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorFromNameRgb(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(StyleVocabularies, ContrastColour)
{
    struct Case {
        qint32 background;
        qint32 text;
    };
    // In these cases black text goes with two or three components of at least 128, and white text
    // with one or none. The greys 0x7F7F7F and 0x808080 stand on either side of that limit.
    const Case cases[] = {
        {0xFFFFFF, 0},                              // white
        {0x00FFFF, 0},                              // yellow
        {0x0000FF, 0xFFFFFF},                       // red
        {0x000000, 0xFFFFFF}, {0x7F7F7F, 0xFFFFFF}, // all components 127
        {0x808080, 0},                              // all components 128
        {0xFFCC00, 0},                              // light blue: blue and green bright
        {0x006600, 0xFFFFFF},                       // dark green
        {0x7F0000, 0xFFFFFF},                       // blue
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContrastColor(c.background), c.text) << std::hex << c.background;
}

TEST(StyleVocabularies, PictureNumberOfAStyleName)
{
    // The flag chooses which vocabulary is searched, so the same text can have a picture as a line
    // and none as a symbol.
    struct Case {
        const char* name;
        bool isLine;
        int picture;
    };
    // Letter case is ignored but spaces count. The answer -1 covers unknown texts as well as
    // entries of the list that have no picture, such as нет and радиус...
    const Case cases[] = {
        {"сплошная", true, 1},
        {"Сплошная", true, 1},
        {"сплошная ", true, -1}, // not trimmed
        {"стрелка вправо", true, 10},
        {"нет", true, -1},
        {"другая...", true, -1},
        {"окружн. зал. 1 мм", false, 15},
        {"окружн.", false, 1},
        {"ОКРУЖН. ЗАЛ.", false, 2},
        {"треуг. зал. вверх", false, 17},
        {"радиус...", false, -1},
        {"сплошная", false, -1}, // a line style is no symbol
        {"окружн.", true, -1},
        {"", false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StyleImageIndex(QString::fromUtf8(c.name), c.isLine), c.picture) << c.name;
}

// Every named symbol has a picture, and the symbol names are the ones style texts are
// matched against.
TEST(StyleVocabularies, SymbolsAndNamesAgree)
{
    QSet<QString> vocabulary;
    QSet<int> pictures;
    // Entries without a picture are left out, because they are choices in the list and not names
    // of symbols.
    for (const StyleItem& item : PointSymbolVocabulary)
        if (item.picture > 0) {
            vocabulary.insert(QString::fromUtf16(item.text));
            pictures.insert(item.picture);
        }
    QSet<QString> names;
    for (const char16_t* n : PointSymbolNames)
        names.insert(QString::fromUtf16(n));
    EXPECT_EQ(vocabulary, names);
    // A set drops repeats, so the sizes agree when as many different numbers are in use as there
    // are pictures; two symbols sharing one would leave a picture without a name.
    EXPECT_EQ(pictures.size(), stylePictureCount(StyleImageList::PointSymbols));
    // These entries are checked by their place, so a new symbol has to go between the first and
    // the last.
    EXPECT_EQ(QString::fromUtf16(PointSymbolVocabulary.front().text), QStringLiteral("нет"));
    EXPECT_EQ(QString::fromUtf16(PointSymbolVocabulary.back().text), QStringLiteral("радиус..."));
    EXPECT_EQ(QString::fromUtf16(LineStyleVocabulary.back().text), QStringLiteral("другая..."));
    EXPECT_EQ(QString::fromUtf16(ColourVocabulary.back().text), QStringLiteral("палитра..."));
}

TEST(StyleVocabularies, PointSymbolNamesExactly)
{
    EXPECT_TRUE(IsPointSymbolName(QStringLiteral("окружн.")));
    EXPECT_TRUE(IsPointSymbolName(QStringLiteral("треуг. зал. вверх")));
    // Unlike StyleImageIndex, this check wants the exact spelling, letter case included.
    EXPECT_FALSE(IsPointSymbolName(QStringLiteral("ОКРУЖН.")));
    EXPECT_FALSE(IsPointSymbolName(QStringLiteral("окружн. ")));
    EXPECT_FALSE(IsPointSymbolName(QStringLiteral("радиус")));
    EXPECT_FALSE(IsPointSymbolName(QStringLiteral("нет")));
    EXPECT_FALSE(IsPointSymbolName(QString()));
}

TEST(StyleVocabularies, PointSymbolNameAndRadius)
{
    struct Case {
        const char* text;
        const char* name;
        double radius;
    };
    // The name comes back in its listed spelling, and a number left over after it is the radius.
    // In "кв.зал. 3 мм 1,5" the 3 belongs to the name, so the radius is 1.5. A number alone gives
    // the name радиус, while 0 gives no symbol. In the last case точка stands later in the text
    // and станция still wins, so the order of the search decides and not the place.
    const Case cases[] = {
        {"окружн.", "окружн.", 0},
        {"Окружн. зал. 1 мм", "окружн. зал. 1 мм", 0}, // the longer name is taken whole
        {"ОКРУЖН. ЗАЛ. 3 ММ", "окружн. зал. 3 мм", 0},
        {"окружн. 2", "окружн.", 2},
        {"кв.зал. 3 мм 1,5", "кв.зал. 3 мм", 1.5},
        {"кв.зал. 3 мм 2,5", "кв.зал. 3 мм", 2.5},
        {"  точка  ", "точка", 0},
        {"0,5", "радиус", 0.5},
        {"2.5", "радиус", 2.5},
        {"-3", "радиус", 3}, // a minus is dropped
        {"-", "", 0},
        {"нет", "", 0},
        {"", "", 0},
        {"abc", "", 0},
        {"0", "", 0},
        // The last name found wins.
        {"станция точка", "станция", 0},
    };
    for (const Case& c : cases) {
        const PointSymbol s = ParsePointSymbol(QString::fromUtf8(c.text));
        EXPECT_EQ(s.name, QString::fromUtf8(c.name)) << c.text;
        EXPECT_DOUBLE_EQ(s.radius, c.radius) << c.text;
    }
}

TEST(StylePictures, EveryPictureIsDrawnAndDistinct)
{
    for (StyleImageList list : {StyleImageList::PointSymbols, StyleImageList::LineStyles, StyleImageList::Colours}) {
        // Begun anew for each list, as pictures need to differ only within their own list.
        QSet<QByteArray> seen;
        for (int n = 1; n <= stylePictureCount(list); ++n) {
            const QImage img = StyleImage(list, n);
            // Stops the test here, because the steps below read pixels and bytes that a null image
            // does not have.
            ASSERT_FALSE(img.isNull()) << int(list) << " " << n;
            EXPECT_EQ(img.size(), QSize(StylePictureWidth, StylePictureHeight));
            bool drawn = false;
            // Looks for the first pixel that is not white and leaves both loops there.
            for (int y = 0; y < img.height() && !drawn; ++y)
                for (int x = 0; x < img.width() && !drawn; ++x)
                    drawn = img.pixel(x, y) != qRgb(255, 255, 255);
            EXPECT_TRUE(drawn) << int(list) << " " << n;
            // The bytes are copied, so they stay valid in the set after the image is gone.
            const QByteArray bytes(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
            EXPECT_TRUE(!seen.contains(bytes)) << "picture " << n << " repeats one before it";
            seen.insert(bytes);
        }
        // Picture numbers run from 1 to the count; the neighbours on both sides give a null image.
        EXPECT_TRUE(StyleImage(list, 0).isNull());
        EXPECT_TRUE(StyleImage(list, stylePictureCount(list) + 1).isNull());
    }
    // A swatch is filled with its colour (window order, red in the low byte).
    EXPECT_EQ(StyleImage(StyleImageList::Colours, 3).pixel(12, 6), qRgb(0x00, 0xCC, 0xFF));
    // Red is 255 in window order, all of it in the low byte; taken the other way round the swatch
    // would be blue.
    EXPECT_EQ(StyleImage(StyleImageList::Colours, 2).pixel(12, 6), qRgb(0xFF, 0x00, 0x00));
}

TEST(StylePictures, PickerItemPicture)
{
    // The first and the last symbol differ only in letter case but have different pictures, which
    // shows that case is ignored and the earlier entry wins.
    const QList<ImageComboItem> items = {
        {QStringLiteral("нет"), 0},
        {QStringLiteral("окружн."), 1},
        {QStringLiteral("ОКРУЖН."), 2},
    };
    const QImage first = FindImageComboItem(StyleImageList::PointSymbols, items, QStringLiteral("Окружн.")).toImage();
    // The picture may have changed its pixel format on the way, so the expected one is converted
    // to the same format before the two are compared.
    EXPECT_EQ(first, StyleImage(StyleImageList::PointSymbols, 1).convertToFormat(first.format()));
    EXPECT_TRUE(FindImageComboItem(StyleImageList::PointSymbols, items, QStringLiteral("нет")).isNull());
    EXPECT_TRUE(FindImageComboItem(StyleImageList::PointSymbols, items, QStringLiteral("точка")).isNull());
}

TEST(StyleVocabulary, PicturesOfSymbolsAndLineStyles)
{
    // These two answer 0 where StyleImageIndex answers -1, and they match letter case exactly.
    EXPECT_EQ(pointSymbolPicture("окружн."), 1);
    EXPECT_EQ(pointSymbolPicture("окружн. зал. 1 мм"), 15);
    EXPECT_EQ(pointSymbolPicture("треуг. зал. вверх"), 17);
    EXPECT_EQ(pointSymbolPicture("нет"), 0);
    EXPECT_EQ(pointSymbolPicture("0,5"), 0);     // a radius has no picture
    EXPECT_EQ(pointSymbolPicture("Окружн."), 0); // names as the picker lists them
    EXPECT_EQ(lineStylePicture("сплошная"), 1);
    EXPECT_EQ(lineStylePicture("стрелка вправо"), 10);
    EXPECT_EQ(lineStylePicture("нет"), 0);
    EXPECT_EQ(lineStylePicture("1,5"), 0);
}

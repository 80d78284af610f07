/*
 * Checks the functions that fill a combo box with colours, line styles or point symbols against
 * the vocabularies behind them. Each vocabulary is first flattened into a list of texts and a list
 * of picture numbers; one loop then compares text, item data and icon for each picker.
 */
#include "frame/style_pictures.h"
#include "frame/style_vocabularies.h"
#include "frame/widgets/style_combos.h"

#include <QComboBox>
#include <gtest/gtest.h>

#include <functional>

using namespace kvx::frame;

// Each picker offers its vocabulary in order with the pictures, and a second fill appends the
// items again, so the "..." item stays last.
TEST(StyleCombos, PickersOfferTheVocabularyWithPictures)
{
    struct Case {
        std::function<void(QComboBox&)> fill;
        StyleImageList list;
        QStringList texts;
        QList<int> pictures;
    };
    // The item types keep their picture number in different fields, swatch and picture, so the
    // caller passes the accessors and gets the same pair of lists for each vocabulary.
    const auto of = [](const auto& vocabulary, auto text, auto picture) {
        std::pair<QStringList, QList<int>> out;
        for (const auto& item : vocabulary) {
            out.first << QString::fromUtf16(text(item));
            out.second << picture(item);
        }
        return out;
    };
    const auto colours = of(
        ColourVocabulary, [](const ColourItem& c) { return c.text; }, [](const ColourItem& c) { return c.swatch; });
    const auto lines = of(
        LineStyleVocabulary, [](const StyleItem& i) { return i.text; }, [](const StyleItem& i) { return i.picture; });
    const auto symbols = of(
        PointSymbolVocabulary, [](const StyleItem& i) { return i.text; }, [](const StyleItem& i) { return i.picture; });
    const Case cases[] = {
        {FillColorCombo, StyleImageList::Colours, colours.first, colours.second},
        {FillLineStyleCombo, StyleImageList::LineStyles, lines.first, lines.second},
        {FillPointSymbolCombo, StyleImageList::PointSymbols, symbols.first, symbols.second},
    };
    for (const Case& c : cases) {
        QComboBox combo;
        c.fill(combo);
        ASSERT_EQ(combo.count(), c.texts.size());
        EXPECT_EQ(combo.iconSize(), QSize(StylePictureWidth, StylePictureHeight));
        for (int i = 0; i < combo.count(); ++i) {
            EXPECT_EQ(combo.itemText(i), c.texts[i]);
            EXPECT_EQ(combo.itemData(i).toInt(), c.pictures[i]) << c.texts[i].toStdString();
            const QImage shown = combo.itemIcon(i).pixmap(combo.iconSize()).toImage();
            // Only numbers above 0 are compared as pictures; for the others the text and the item
            // data are the whole check.
            if (c.pictures[i] > 0) {
                // QImage counts images of different formats as unequal, so the expected picture is
                // converted to the format the icon came back in.
                EXPECT_EQ(shown, StyleImage(c.list, c.pictures[i]).convertToFormat(shown.format()))
                    << c.texts[i].toStdString();
            }
        }
        c.fill(combo);
        EXPECT_EQ(combo.count(), 2 * c.texts.size());
        EXPECT_EQ(combo.itemText(combo.count() - 1), c.texts.back());
    }
}

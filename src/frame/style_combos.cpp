/*
 * Fills combo boxes with the colour, line-style and point-symbol vocabularies, each entry showing
 * its text beside a small picture. Entries are appended in vocabulary order to whatever the combo
 * already holds.
 */
#include "frame/style_combos.h"

#include "frame/style_pictures.h"
#include "frame/style_vocabularies.h"

#include <QComboBox>
#include <QIcon>
#include <QPixmap>

namespace kvx::frame {
namespace {

// The picture number is also kept as the item's user data. A number of 0 or less gets the
// transparent pixmap, which keeps its text in line with the pictured entries.
void addItem(QComboBox& combo, StyleImageList list, const char16_t* text, int picture)
{
    static const QPixmap blank = [] {
        QPixmap p(StylePictureWidth, StylePictureHeight);
        p.fill(Qt::transparent);
        return p;
    }();
    const QPixmap pixmap = picture > 0 ? StylePicture(list, picture) : blank;
    combo.addItem(QIcon(pixmap), QString::fromUtf16(text), picture);
}

template <typename Vocabulary>
void fill(QComboBox& combo, StyleImageList list, const Vocabulary& vocabulary)
{
    combo.setIconSize(QSize(StylePictureWidth, StylePictureHeight));
    for (const StyleItem& item : vocabulary)
        addItem(combo, list, item.text, item.picture);
}

} // namespace

// Has its own loop because a colour entry calls its picture number `swatch`, not `picture`, as
// fill() expects.
void FillColorCombo(QComboBox& combo)
{
    combo.setIconSize(QSize(StylePictureWidth, StylePictureHeight));
    for (const ColourItem& c : ColourVocabulary)
        addItem(combo, StyleImageList::Colours, c.text, c.swatch);
}

void FillLineStyleCombo(QComboBox& combo) { fill(combo, StyleImageList::LineStyles, LineStyleVocabulary); }
void FillPointSymbolCombo(QComboBox& combo) { fill(combo, StyleImageList::PointSymbols, PointSymbolVocabulary); }

} // namespace kvx::frame

/*
 * Builds the contents of the style pickers from constant vocabularies. An entry becomes a combo
 * item with a picture, a text and the picture's number as item data; the drop-down list is widened
 * last, once the items it must fit are in.
 */
#include "frame/widgets/style_combos.h"

#include "frame/style_pictures.h"
#include "frame/style_vocabularies.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QIcon>
#include <QPixmap>
#include <QScrollBar>

namespace kvx::frame {
namespace {

void addItem(QComboBox& combo, StyleImageList list, const char16_t* text, int picture)
{
    // Made on the first call, not at load, because a QPixmap needs a running QGuiApplication.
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
    // A picker sits over a narrow table cell: "окружн. зал. 1 мм" and "окружн. зал. 3 мм"
    // must be told apart.
    FitListToItems(combo);
}

} // namespace

void FillColorCombo(QComboBox& combo)
{
    combo.setIconSize(QSize(StylePictureWidth, StylePictureHeight));
    // These items keep their picture number in `swatch`, not `picture`, so the fill() template
    // cannot read them.
    for (const ColourItem& c : ColourVocabulary)
        addItem(combo, StyleImageList::Colours, c.text, c.swatch);
    FitListToItems(combo);
}

void FillLineStyleCombo(QComboBox& combo)
{
    fill(combo, StyleImageList::LineStyles, LineStyleVocabulary);
}
void FillPointSymbolCombo(QComboBox& combo)
{
    fill(combo, StyleImageList::PointSymbols, PointSymbolVocabulary);
}

void FitListToItems(QComboBox& combo)
{
    QAbstractItemView* view = combo.view();
    // The column hint measures the items present now; the scroll bar and both frame edges are
    // added so they take no room from the text.
    view->setMinimumWidth(view->sizeHintForColumn(0) + view->verticalScrollBar()->sizeHint().width()
                          + 2 * view->frameWidth());
}

} // namespace kvx::frame

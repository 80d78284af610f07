#pragma once
// The pictures of the style vocabularies, painted by the program: black drawings on white for
// the point symbols and line styles, swatches filled with their colour. Each is
// StylePictureWidth x StylePictureHeight pixels and made once.

#include "frame/style_vocabularies.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>

namespace kvx::frame {

// Number of pictures in a list: 17, 10, 7.
int stylePictureCount(StyleImageList list);

// Picture `number` (from 1) of a list; a null image for a number outside it.
QImage StyleImage(StyleImageList list, int number);
QPixmap StylePicture(StyleImageList list, int number);

// An item of an image picker: its text and the number of its picture (0 none).
struct ImageComboItem {
    QString text;
    int image = 0;
};

// The picture of the first item whose text equals the given text, letter case ignored; a
// null pixmap when no item has it or that item has no picture.
QPixmap FindImageComboItem(StyleImageList imageList, const QList<ImageComboItem>& items, const QString& text);

} // namespace kvx::frame

/*
 * Finds the picture number of a style text by scanning one of the frame's vocabularies for an
 * exact, case-sensitive match.
 */
#include "drawing/style_vocabulary.h"

namespace kvx::drawing {
namespace {

template <typename Vocabulary>
int lookup(const Vocabulary& vocabulary, const QString& text)
{
    // An entry with no picture of its own is passed over, so its text ends in 0 like an unknown
    // one.
    for (const frame::StyleItem& item : vocabulary)
        if (item.picture > 0 && text == QStringView(item.text))
            return item.picture;
    return 0;
}

} // namespace

int pointSymbolPicture(const QString& text)
{
    return lookup(frame::PointSymbolVocabulary, text);
}

int lineStylePicture(const QString& text)
{
    return lookup(frame::LineStyleVocabulary, text);
}

} // namespace kvx::drawing

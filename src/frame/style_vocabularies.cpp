#include "frame/style_vocabularies.h"

#include "frame/numbers.h"
#include "frame/text_normalisation.h"

#include <cmath>

namespace kvx::frame {

qint32 ColorFromName(const QString& text)
{
    const QString upper = trimSpaces(text).toUpper();
    if (upper.isEmpty())
        return 0;
    for (const ColourItem& c : ColourVocabulary)
        if (c.name && upper == QString::fromUtf16(c.name))
            return c.value;
    const double v = std::round(LeadingNumber(upper));
    if (!(v >= 0 && v <= 0xFFFFFF))
        return 0;
    return qint32(v);
}

qint32 ContrastColor(qint32 colour)
{
    const qint32 b = colour / 65536;
    const qint32 g = (colour - b * 65536) / 256;
    const qint32 r = colour % 256;
    const int bright = (b > 127) + (g > 127) + (r > 127);
    return bright >= 2 ? 0 : 0xFFFFFF;
}

qint16 StyleImageIndex(const QString& name, bool isLine)
{
    const QString lower = name.toLower();
    auto find = [&](const auto& vocabulary) -> qint16 {
        for (const StyleItem& item : vocabulary)
            if (item.picture > 0 && QString::fromUtf16(item.text) == lower)
                return qint16(item.picture);
        return -1;
    };
    return isLine ? find(LineStyleVocabulary) : find(PointSymbolVocabulary);
}

namespace {

template <typename Vocabulary>
int exactPicture(const Vocabulary& vocabulary, const QString& text)
{
    for (const StyleItem& item : vocabulary)
        if (item.picture > 0 && text == QStringView(item.text))
            return item.picture;
    return 0;
}

} // namespace

int pointSymbolPicture(const QString& text) { return exactPicture(PointSymbolVocabulary, text); }
int lineStylePicture(const QString& text) { return exactPicture(LineStyleVocabulary, text); }

} // namespace kvx::frame

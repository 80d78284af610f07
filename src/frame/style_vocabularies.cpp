/*
 * Turns the texts of style cells into colour values, picture numbers and symbol-and-radius pairs
 * by walking the fixed vocabularies from front to back. Both colour readers trim and upper-case
 * the text, try the names first and fall back to a leading number, so a name wins over a number.
 * The picture lookups skip entries whose picture is 0. Nothing is kept between calls except the
 * upper-cased symbol names that ParsePointSymbol builds once.
 */
#include "frame/style_vocabularies.h"

#include "frame/names.h"
#include "frame/numbers.h"
#include "frame/text_normalisation.h"

#include <cmath>
#include <limits>

namespace kvx::frame {

namespace {

// The colour a trimmed, upper-cased text names; an empty text names black.
const ColourItem* namedColour(const QString& upper)
{
    // Black has to stay the first vocabulary entry, because an empty text takes whatever stands
    // there.
    if (upper.isEmpty())
        return &ColourVocabulary.front();
    for (const ColourItem& c : ColourVocabulary)
        if (c.name && upper == QStringView(c.name))
            return &c;
    return nullptr;
}

// The number a colour text begins with, as a colour in window order: 0 when it begins with
// none or the number is no colour.
qint32 windowColourNumber(const QString& upper)
{
    const double v = std::round(LeadingNumber(upper));
    // Written as a negated range test so that a NaN, which fails both comparisons, also gives 0;
    // past this line the cast to qint32 cannot overflow.
    if (!(v >= 0 && v <= 0xFFFFFF))
        return 0;
    return qint32(v);
}

} // namespace

qint32 ColorFromName(const QString& text)
{
    const QString upper = trimSpaces(text).toUpper();
    if (const ColourItem* c = namedColour(upper))
        return c->value;
    return windowColourNumber(upper);
}

qint32 ColorFromNameRgb(const QString& text)
{
    const QString upper = trimSpaces(text).toUpper();
    if (const ColourItem* c = namedColour(upper))
        return c->officeValue;
    const double number = LeadingNumber(upper);
    if (number <= 0) {
        const double r = std::round(number);
        // Numbers below the range of qint32 are clamped, since casting them would be undefined;
        // -3.6 comes back as -4.
        return r < double(std::numeric_limits<qint32>::min()) ? std::numeric_limits<qint32>::min() : qint32(r);
    }
    const qint32 v = windowColourNumber(upper);
    // For "16763904" (0xFFCC00) blue is 255, green 204 and red 0, so the result is 204 * 256 + 255
    // = 0x00CCFF.
    const qint32 blue = v / 65536;
    const qint32 green = (v - blue * 65536) / 256;
    const qint32 red = v % 256;
    return red * 65536 + green * 256 + blue;
}

QString ColourNumberText(const QColor& colour)
{
    return QString::number(colour.red() + colour.green() * 256 + colour.blue() * 65536);
}

qint32 ContrastColor(qint32 colour)
{
    const qint32 b = colour / 65536;
    const qint32 g = (colour - b * 65536) / 256;
    const qint32 r = colour % 256;
    // Counts the bright components: yellow 0x00FFFF has two and gets black, pure green 0x00FF00
    // has one and gets white.
    const int bright = (b > 127) + (g > 127) + (r > 127);
    return bright >= 2 ? 0 : 0xFFFFFF;
}

qint16 StyleImageIndex(const QString& name, bool isLine)
{
    // Only the given name is lowered, so the vocabulary texts must themselves be in lower case to
    // be found.
    const QString lower = name.toLower();
    auto find = [&](const auto& vocabulary) -> qint16 {
        for (const StyleItem& item : vocabulary)
            if (item.picture > 0 && QString::fromUtf16(item.text) == lower)
                return qint16(item.picture);
        return -1;
    };
    return isLine ? find(LineStyleVocabulary) : find(PointSymbolVocabulary);
}

int ColourSwatchIndex(const QString& name)
{
    const QString lower = name.toLower();
    for (const ColourItem& item : ColourVocabulary)
        if (item.swatch > 0 && QString::fromUtf16(item.text) == lower)
            return item.swatch;
    return 0;
}

namespace {

template <typename Vocabulary>
int exactPicture(const Vocabulary& vocabulary, const QString& text)
{
    // No case folding here: "Станция" gives 0, while StyleImageIndex finds picture 8 for it.
    for (const StyleItem& item : vocabulary)
        if (item.picture > 0 && text == QStringView(item.text))
            return item.picture;
    return 0;
}

} // namespace

int pointSymbolPicture(const QString& text)
{
    return exactPicture(PointSymbolVocabulary, text);
}
int lineStylePicture(const QString& text)
{
    return exactPicture(LineStyleVocabulary, text);
}

bool IsPointSymbolName(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const char16_t* name : PointSymbolNames)
        if (text == QStringView(name))
            return true;
    return false;
}

PointSymbol ParsePointSymbol(const QString& text)
{
    static const std::array<QString, PointSymbolNames.size()> upperNames = [] {
        std::array<QString, PointSymbolNames.size()> out;
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = QString::fromUtf16(PointSymbolNames[i]).toUpper();
        return out;
    }();
    PointSymbol out;
    QString work = trimSpaces(text).toUpper();
    for (size_t i = 0; i < upperNames.size(); ++i) {
        // The loop goes on after a hit, so a later name found in what is left replaces the earlier
        // one.
        if (work.contains(upperNames[i])) {
            work.remove(upperNames[i]);
            out.name = QString::fromUtf16(PointSymbolNames[i]);
        }
    }
    work = trimSpaces(work);
    if (!work.isEmpty()) {
        // Dropping hyphens first keeps the radius from turning negative; a remainder of "5,5 М"
        // becomes "5.5 М", is filtered to "5.5" and read as 5.5.
        work.remove(u'-');
        work.replace(u',', u'.');
        out.radius = LeadingNumber(FilterNumberChars(work, 0));
    }
    if (out.name.isEmpty() && out.radius > 0)
        out.name = QStringLiteral("радиус");
    return out;
}

} // namespace kvx::frame

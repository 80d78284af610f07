/*
 * Turns the label settings of a document into a table of three styles and lays a style over text
 * shapes on their way to a drawing. ПараметрыСимволов fills the shared table through labelStylesOf
 * and has to run again after a setting changes, since nothing here watches the fields.
 * StyledLabels takes one style and a separate size, which effectiveLabelSize can supply.
 */
#include "printing/label_styles.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/element_codes.h"
#include "frame/numbers.h"
#include "frame/style_vocabularies.h"
#include "frame/text_normalisation.h"

#include <cmath>
#include <limits>

namespace kvx::printing {

namespace {

// In the order of LabelStyleTable's indexes; labelStylesOf pairs the two by position.
const char* const Suffixes[] = {"Точек", "Уч", "Дл"};

// The leading zero lets an empty text read as a number: "12,5" becomes "012.5" and gives 12.5.
// Zero, 10000 and more, or a value that is not finite gives 0, which means not set.
float sizeOf(const QString& text)
{
    QString t = QStringLiteral("0") + text;
    t.replace(u',', u'.');
    const double v = frame::LeadingNumber(t);
    return std::isfinite(v) && v > 0 && v < 10000 ? float(v) : 0.0f;
}

// Only a blank text gives -1, not set. A number outside the 32-bit range gives 0, which
// StyledLabels applies as a colour.
qint32 colourOf(const QString& text)
{
    if (text.trimmed().isEmpty())
        return -1;
    const double v = frame::LeadingNumber(QString(QStringLiteral("0") + text));
    if (!std::isfinite(v) || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return 0;
    return qint32(std::lround(v));
}

} // namespace

LabelStyleTable& LabelStyles()
{
    static LabelStyleTable table;
    return table;
}

QString untaggedFontFamily(const QString& family)
{
    const qsizetype open = family.lastIndexOf(QStringLiteral(" ["));
    if (open <= 0 || !family.endsWith(u']'))
        return family;
    return family.left(open).trimmed();
}

QStringList untaggedFontFamilies(const QStringList& families)
{
    QStringList out;
    for (const QString& f : families)
        if (const QString u = untaggedFontFamily(f); !out.contains(u))
            out << u;
    return out;
}

LabelStyleTable labelStylesOf(document::Document& doc)
{
    LabelStyleTable table;
    const definitions::DefinitionStore& defs = doc.definitions();
    for (size_t i = 0; i < table.size(); ++i) {
        const QString suffix = QString::fromUtf8(Suffixes[i]);
        // A field the definitions lack yields a null handle, and the style keeps its default for
        // it.
        auto field = [&](const char* id) {
            const int row = defs.НомерЗакладки(QString::fromUtf8(id) + suffix);
            return row >= 0 ? doc.Элемент(document::elementCode(1, row), 0) : document::ElementHandle();
        };
        LabelStyle& s = table[i];
        s = LabelStyle{};
        if (const document::ElementHandle e = field("МПШрифт"))
            s.fontName = e.text();
        if (const document::ElementHandle e = field("МПРазмер"))
            s.size = sizeOf(e.text());
        if (const document::ElementHandle e = field("МПЖирный"))
            s.bold = e.checked();
        if (const document::ElementHandle e = field("МПКурсив"))
            s.italic = e.checked();
        if (const document::ElementHandle e = field("МППодч"))
            s.underline = e.checked();
        if (const document::ElementHandle e = field("МПЦвет"))
            s.colour = colourOf(e.text());
    }
    return table;
}

void ПараметрыСимволов(document::Document& doc)
{
    LabelStyles() = labelStylesOf(doc);
}

float effectiveLabelSize(const LabelStyleTable& styles, int index)
{
    // With point labels at 10 an unset parcel size gives 12; with those unset too it stays 0, and
    // StyledLabels then leaves the shape's height alone.
    const float own = styles[size_t(index)].size;
    if (index == 1 && own <= 0)
        return styles[0].size * 1.2f;
    return own;
}

void StyledLabels::add(OfficeShape shape)
{
    if (shape.kind == ShapeKind::Text) {
        // Font name and weight are replaced in any case, so a bold shape loses its weight under a
        // style that is not bold. The settings below only add to the shape or leave it as it was.
        shape.CharFontName = untaggedFontFamily(frame::trimSpaces(style_.fontName));
        shape.CharWeight = style_.bold ? 150 : 0;
        if (size_ > 0)
            shape.CharHeight = size_;
        if (style_.italic)
            shape.CharPosture = 2;
        if (style_.underline)
            shape.CharUnderline = 1;
        if (style_.colour >= 0)
            shape.CharColor = frame::ColorFromNameRgb(QString::number(style_.colour));
    }
    inner_.add(std::move(shape));
}

} // namespace kvx::printing

#pragma once
// The label fonts of the printed plan: point labels, labels of buildings and parcels, and line
// lengths, each from six fields of the settings section ("МПШрифт", "МПРазмер", "МПЖирный",
// "МПКурсив", "МППодч", "МПЦвет" with the suffix "Точек", "Уч" or "Дл"). What a field left
// empty means is what its hint promises: the template's font, parcel labels 20 % above the
// point labels, the symbol's or the line's colour.

#include "printing/office_drawing.h"

#include <QString>
#include <QStringList>

#include <array>

namespace kvx::document {
class Document;
}

namespace kvx::printing {

struct LabelStyle {
    QString fontName; // empty: the template's
    float size = 0;   // points; 0: not set
    bool italic = false;
    bool bold = false;
    bool underline = false;
    qint32 colour = -1; // window order, as a colour field holds it; -1: not set
    friend bool operator==(const LabelStyle&, const LabelStyle&) = default;
};

// A font family without the foundry tag the font database adds to a name that several
// foundries share ("C059 [UKWN]" -> "C059"): the name a document's font-family reads.
QString untaggedFontFamily(const QString& family);
// The families each once, untagged, in their first order.
QStringList untaggedFontFamilies(const QStringList& families);

// 0 point labels, 1 buildings and parcels, 2 line lengths.
using LabelStyleTable = std::array<LabelStyle, 3>;
LabelStyleTable& LabelStyles();

// The table from the fields' values (copy 1 of the settings section).
LabelStyleTable labelStylesOf(document::Document& doc);
// LabelStyles rebuilt from the document.
void ПараметрыСимволов(document::Document& doc);

// The sizes the drawing uses: a parcel size left empty is 20 % above the point labels'.
float effectiveLabelSize(const LabelStyleTable& styles, int index);

// Passes shapes on, giving the text shapes among them a label style: its font, weight, size
// when set, italic and underline added to what the shape has, its colour when set.
class StyledLabels : public ShapeTarget {
public:
    StyledLabels(ShapeTarget& inner, const LabelStyle& style, float size) : inner_(inner), style_(style), size_(size) {}
    void add(OfficeShape shape) override;

private:
    ShapeTarget& inner_;
    LabelStyle style_;
    float size_ = 0;
};

} // namespace kvx::printing

#pragma once
// The shapes of the drawing primitives (office_drawing.h) written into an OpenDocument text (or
// beside a shape of a spreadsheet's worksheet):
// draw:line, draw:ellipse, draw:rect, draw:polygon, draw:polyline, and draw:frame holding a
// picture or a text box, each with an automatic graphic style (stroke, width, colour, dash,
// "Arrow" ends, fill; run-through in the foreground) and a text its paragraph style (size,
// colour, italic, underline, adjustment, leading). Dashes and the arrow marker go into styles.xml, pictures
// into the package, each under its own entry.
//
//     OdfShapeWriter w(document);
//     w.appendShapes(paragraph, page.shapes, origin);  // the paragraph that anchors the frame
//     w.finish(pictures);                              // once, after the last shapes

#include "platform/xml.h"
#include "printing/office_drawing.h"

#include <QHash>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace kvx::printing {

class OdfDocument;

class OdfShapeWriter {
public:
    explicit OdfShapeWriter(OdfDocument& document);

    // The shapes as the XML of one text span (namespaces declared on it): shapes taken into a
    // text are anchored to the paragraph that holds the span, the others to the page; `origin`
    // is the page point that becomes (0, 0).
    QString spanXml(const std::vector<OfficeShape>& shapes, OfficePoint origin);

    // The shapes appended to a paragraph of the body (an office suite shows no shape anchored
    // inside a text frame); returns the span that holds them.
    platform::XmlNode appendShapes(platform::XmlNode paragraph, const std::vector<OfficeShape>& shapes,
                                   OfficePoint origin);

    // The shapes of a spreadsheet's drawing put after `after` (a shape of a worksheet), in its
    // parent and in its terms of place, without the anchoring of a text; the last one put there.
    platform::XmlNode insertSheetShapesAfter(platform::XmlNode after, const std::vector<OfficeShape>& shapes,
                                             OfficePoint origin);
    // The z-index of the next shape (a spreadsheet's own shapes keep theirs below).
    void setFirstZIndex(int z) { shapes_ = z; }

    // A paragraph style of the template's `parent` that begins a new page; without a parent, one
    // of an empty paragraph a point high.
    QString pageBreakStyle(const QString& parent);
    // The paragraph style of a sheet's number: at the right, without space around.
    QString sheetNumberStyle();

    // The styles the shapes named, the dashes and the marker, and the pictures.
    void finish(const OfficeDrawingDocument& pictures);

private:
    // What a shape's automatic styles are made of, hashed once per shape; lengths by their bits,
    // so that a key equal here writes the same text.
    struct GraphicKey {
        ShapeKind kind = ShapeKind::Line;
        int textWrap = 0;
        bool inText = false;
        bool hell = false;
        std::optional<int> lineStyle;
        std::optional<LineDash> dash;
        std::optional<quint64> lineWidth;
        std::optional<qint32> lineColor;
        std::optional<int> fillStyle;
        std::optional<qint32> fillColor;
        QString lineStart, lineEnd;
        friend bool operator==(const GraphicKey&, const GraphicKey&) = default;
        friend size_t qHash(const GraphicKey& k, size_t seed = 0)
        {
            return qHashMulti(seed, int(k.kind), k.textWrap, k.inText, k.hell, k.lineStyle.value_or(-1),
                              k.dash ? k.dash->DashLen + 31 * k.dash->DotLen : -1, k.lineWidth.value_or(0),
                              k.lineColor.value_or(-1), k.fillStyle.value_or(-1), k.fillColor.value_or(-1), k.lineStart,
                              k.lineEnd);
        }
    };
    struct ParagraphKey {
        int adjust = 0;
        std::optional<LineSpacing> spacing;
        qint32 colour = 0;
        quint64 height = 0;
        int posture = 0;
        int underline = 0;
        QString font;
        int weight = 0;
        friend bool operator==(const ParagraphKey&, const ParagraphKey&) = default;
        friend size_t qHash(const ParagraphKey& k, size_t seed = 0)
        {
            return qHashMulti(seed, k.adjust, k.spacing ? k.spacing->Height : -1, k.colour, k.height, k.posture,
                              k.underline, k.font, k.weight);
        }
    };

    QString graphicStyle(const OfficeShape& s);
    QString graphicStyleText(const OfficeShape& s);
    QString paragraphStyleOf(const OfficeShape& s);
    QString dashName(const LineDash& d);
    void shapeXml(QString& out, const OfficeShape& s, OfficePoint origin);

    OdfDocument& document_;
    QHash<QString, QString> graphicStyles_; // properties -> name
    QHash<QString, QString> paragraphStyles_;
    QMap<QString, QString> dashes_; // attributes -> name; written in their order, the same every run
    QHash<GraphicKey, QString> graphicByKey_;
    QHash<ParagraphKey, QString> paragraphByKey_;
    QString styleXml_; // the automatic styles made
    bool arrowUsed_ = false;
    bool sheet_ = false; // shapes of a worksheet: no text anchors them
    int shapes_ = 0;
    int sheetStyles_ = 0;
    bool sheetNumberStyled_ = false;
};

// A length of the page as ODF writes it: hundredths of a millimetre as "12.34mm".
QString odfMillimetres(double hundredths);

} // namespace kvx::printing

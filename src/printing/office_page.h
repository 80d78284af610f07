#pragma once
// The shapes of the drawing primitives (office_drawing.h) written into an OpenDocument text:
// draw:line, draw:ellipse, draw:rect, draw:polygon, and draw:frame holding a picture or a text
// box, each with an automatic graphic style (stroke, width, colour, dash, "Arrow" ends, fill;
// run-through in the foreground) and a text its paragraph style (size, colour, italic,
// underline, adjustment, leading). Dashes and the arrow marker go into styles.xml, pictures
// into the package, each under its own entry.
//
//     OdfShapeWriter w(document);
//     w.appendShapes(paragraph, page.shapes, origin);  // the paragraph that anchors the frame
//     w.finish(pictures);                              // once, after the last shapes

#include "platform/xml.h"
#include "printing/office_drawing.h"

#include <QHash>
#include <QString>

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

    // A paragraph style of the template's `parent` that begins a new page.
    QString pageBreakStyle(const QString& parent);

    // The styles the shapes named, the dashes and the marker, and the pictures.
    void finish(const OfficeDrawingDocument& pictures);

private:
    QString graphicStyle(const OfficeShape& s);
    QString paragraphStyleOf(const OfficeShape& s);
    QString dashName(const LineDash& d);
    void shapeXml(QString& out, const OfficeShape& s, OfficePoint origin);

    OdfDocument& document_;
    QHash<QString, QString> graphicStyles_; // properties -> name
    QHash<QString, QString> paragraphStyles_;
    QHash<QString, QString> dashes_; // attributes -> name
    QString styleXml_;               // the automatic styles made
    bool arrowUsed_ = false;
    int shapes_ = 0;
    int sheetStyles_ = 0;
};

// A length of the page as ODF writes it: hundredths of a millimetre as "12.34mm".
QString odfMillimetres(double hundredths);

} // namespace kvx::printing

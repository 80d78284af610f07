#pragma once
// The drawing primitives of the printed plan: a picture, a text, a point symbol, a line in one
// of the line styles with its length label, and the small structures they need. They draw on
// a page of the printed document in hundredths of a millimetre, X to the right and Y downwards;
// symbol sizes are millimetres of paper whatever the scale. No office program runs: a shape is
// a plain value that the page keeps (a recording page for the tests, the ODF page of the
// printed document, office_page.h) with the properties an office suite would have been given.
//
//     OfficeDrawingDocument doc;           // the pictures of one printed document
//     RecordingPage page;
//     PointOO(doc, page, 1000, 2000, "станция", "красный", 0, nullptr);
//     LineOO(doc, page, 0, 0, 5000, 0, "пунктирная", "черный", true, 8, 12.5, nullptr);

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace kvx::printing {

struct OfficeSize {
    double Width = 0;
    double Height = 0;
    friend bool operator==(const OfficeSize&, const OfficeSize&) = default;
};
struct OfficePoint {
    double X = 0;
    double Y = 0;
    friend bool operator==(const OfficePoint&, const OfficePoint&) = default;
};
struct LineDash {
    int Style = 0;
    int Dots = 0;
    int DotLen = 0;
    int Dashes = 0;
    int DashLen = 0;
    int Distance = 0;
    friend bool operator==(const LineDash&, const LineDash&) = default;
};
struct LineSpacing {
    int Height = 0;
    int Mode = 0;
    friend bool operator==(const LineSpacing&, const LineSpacing&) = default;
};

OfficeSize MakeSize(double width, double height);
OfficePoint MakePoint(double x, double y);
LineDash MakeLineDash(int nDashStyle, int nDots, int nDotLen, int nDashes, int nDashLen, int nDistance);
LineSpacing MakeLineSpacing(int nHeight, int nMode);

// PolyPolygon is closed; PolyLine, open, is a piece of an outline cut at a sheet's edge.
enum class ShapeKind { Line, Ellipse, Rectangle, PolyPolygon, Graphic, Text, PolyLine };

// Property values as an office suite takes them: LineStyle 0 none, 1 solid, 2 dashed; FillStyle
// 0 none, 1 solid; colours 0x00RRGGBB; CharPosture 2 italic; CharUnderline 1 single; ParaAdjust
// 3 centred; RotateAngle in hundredths of a degree. An unset value is the suite's default.
struct OfficeShape {
    ShapeKind kind = ShapeKind::Line;
    int TextWrap = 0;
    int AnchorType = 0;
    int LayerID = 0;
    QString LayerName;
    OfficePoint Position;
    OfficeSize Size;
    std::optional<qint32> LineColor;
    std::optional<double> LineWidth;
    std::optional<int> LineStyle;
    std::optional<LineDash> Dash;
    QString LineStartName;
    QString LineEndName;
    std::optional<int> FillStyle;
    std::optional<qint32> FillColor;
    QList<OfficePoint> PolyPolygon; // the one polygon or polyline, page coordinates
    QString GraphicUrl;             // the document-internal URL of a picture
    QString String;                 // a text shape's text
    int CharPosture = 0;
    int CharUnderline = 0;
    double CharHeight = 0; // points; 0 leaves the document's own
    QString CharFontName;  // empty leaves the document's own
    int CharWeight = 0;    // 150 bold; 0 leaves the document's own
    int ParaAdjust = 0;
    qint32 CharColor = 0;
    std::optional<int> RotateAngle;
    std::optional<LineSpacing> ParaLineSpacing;
    bool inText = false; // taken into a text object rather than onto the page

    // Where a line starts and ends: the position moved back by a negative size.
    OfficePoint lineStart() const;
    OfficePoint lineEnd() const;
};

// What receives shapes: the draw page, or a text object (a table cell, a text frame) that takes
// them into its text.
class ShapeTarget {
public:
    virtual ~ShapeTarget();
    virtual void add(OfficeShape shape) = 0;
};

// A page that keeps every shape in the order it was given.
class RecordingPage final : public ShapeTarget {
public:
    void add(OfficeShape shape) override { shapes.push_back(std::move(shape)); }
    std::vector<OfficeShape> shapes;
};

// The document the shapes belong to: its bitmap table, one package entry per picture.
class OfficeDrawingDocument {
public:
    struct Picture {
        QString name;  // the bitmap table's name
        QString entry; // the package entry, "Pictures/<name>.<ext>": the internal URL
        QString sourceUrl;
        QByteArray bytes;
        QString mediaType;
    };
    // The picture of `fileUrl` under `name`; a name another picture holds is made unique with a
    // number, so two pictures never share an entry. The internal URL, empty when the file could
    // not be read.
    QString insertPicture(const QString& name, const QString& fileUrl);
    const std::vector<Picture>& pictures() const { return pictures_; }

private:
    std::vector<Picture> pictures_;
};

// The internal URL of the picture at `cUrl` (a file URL) registered under `cInternalName`; ""
// when the file could not be read.
QString LoadGraphicIntoDocument(OfficeDrawingDocument& oDoc, const QString& cUrl, const QString& cInternalName);

// The layer every shape is drawn on: the foreground.
inline constexpr int HeavenLayerId = 1;
QString heavenLayerName();

void PictureOO(OfficeDrawingDocument& oDoc, ShapeTarget& page, OfficePoint position, OfficeSize size,
               const QString& url, ShapeTarget* cell);
void TextOO(OfficeDrawingDocument& oDoc, ShapeTarget& page, OfficePoint position, OfficeSize size, const QString& text,
            const QString& colourName, qint32 paraAdjust, bool italic, bool underline, float charHeight, float rotation,
            ShapeTarget* cell);
void PointOO(OfficeDrawingDocument& oDoc, ShapeTarget& Page, double X, double Y, const QString& p_t, const QString& p_c,
             double dRad, ShapeTarget* cell);
void PolygonOO(OfficeDrawingDocument& oDoc, ShapeTarget& page, double X, double Y, OfficePoint position,
               OfficeSize size, const QString& symbolName, const QString& colourName, ShapeTarget* cell);
void LineOO(OfficeDrawingDocument& oDoc, ShapeTarget& page, double X1, double Y1, double X2, double Y2,
            const QString& style, const QString& colourName, bool showLength, float labelHeight, double length,
            ShapeTarget* cell);
void DoubleLineOO(OfficeDrawingDocument& oDoc, ShapeTarget& page, double X1, double Y1, double X2, double Y2,
                  const QString& style, const QString& colourName, ShapeTarget* cell);

// A dash length of the line styles: b hundredths of a millimetre as b × 10 / 9, halves to even.
int dashLength(int base);

} // namespace kvx::printing

/*
 * Builds the shapes of the printed plan as plain values and hands them to the page or, when `cell`
 * is set, to that text object. Each drawing function fills an OfficeShape and passes it to
 * place(), which adds the common settings and picks the target. Composite signs are made by
 * calling back: a station is two LineOO lines, a circle and a PointOO dot, and a double line goes
 * from LineOO to DoubleLineOO and back to LineOO twice. The order of these calls matters, since a
 * later shape has to cover an earlier one. The lasting state is the picture list of
 * OfficeDrawingDocument.
 */
#include "printing/office_drawing.h"

#include "drawing/drawing_records.h"
#include "drawing/drawing_styles.h"
#include "drawing/plane_geometry.h"
#include "frame/numbers.h"
#include "frame/style_vocabularies.h"
#include "frame/text_normalisation.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringView>
#include <QUrl>

#include <array>
#include <cmath>

namespace kvx::printing {

namespace {

// Colours are 0x00RRGGBB, so this is full red, green and blue.
constexpr qint32 White = 0xFFFFFF;
// In hundredths of a millimetre, so symbol outlines are 0.2 mm wide.
constexpr int SymbolLineWidth = 20;

// The shape PointOO draws first for a symbol. None means there is no such shape and the sign comes
// wholly from PolygonOO.
enum class Base { None, Circle, Square };

// One point symbol: its name and the circle or square under it. Parts beyond the base, such as a
// triangle or a centre dot, are not in the table; PointOO adds them by comparing the name again,
// so a new composite symbol needs a row here and a branch there.
struct SymbolRow {
    const char16_t* name; // upper case, as the names are compared
    Base base;
    // The side or diameter of the base on paper. For "ТРЕУГ. 3 ММ С ТОЧКОЙ" it is 0.3, the size of
    // the dot, because the base there is the dot and the triangle is added around it.
    double sizeMm;
    bool filled;
};

// The point symbols the printed plan knows: the vocabulary less "нет" and "радиус...".
constexpr std::array<SymbolRow, 17> Symbols = {{
    {u"ОКРУЖН.", Base::Circle, 1.5, false},
    {u"ОКРУЖН. ЗАЛ.", Base::Circle, 1.5, true},
    {u"КВАДРАТ 2 ММ", Base::Square, 2, false},
    {u"КВ.ЗАЛ. 2 ММ", Base::Square, 2, true},
    {u"КВАДРАТ 3 ММ", Base::Square, 3, false},
    {u"КВ.ЗАЛ. 3 ММ", Base::Square, 3, true},
    {u"ТОЧКА", Base::Circle, 0.6, true},
    {u"СТАНЦИЯ", Base::Circle, 3, false},
    {u"КВАДРАТ ПОЛ.", Base::Square, 3, true},
    {u"ТРЕУГ. ВВЕРХ", Base::None, 0, false},
    {u"ТРЕУГ. ВНИЗ", Base::None, 0, false},
    {u"ОКРУЖН. ЗАЛ. 3 ММ", Base::Circle, 3, true},
    {u"ОКРУЖН. ЗАЛ. 1 ММ", Base::Circle, 1, true},
    {u"ТРЕУГ. 3 ММ С ТОЧКОЙ", Base::Circle, 0.3, true},
    {u"КВАДР. 2 ММ С ТОЧКОЙ", Base::Square, 2, false},
    {u"ОКРУЖ. 1 ММ С ТОЧКОЙ", Base::Circle, 1, false},
    {u"ТРЕУГ. ЗАЛ. ВВЕРХ", Base::None, 0, false},
}};

// The text must equal a row's name exactly, dots and spaces included, and must be upper case
// already. Null means the name has no printed symbol, and PointOO then draws nothing.
const SymbolRow* symbolRow(const QString& upper)
{
    for (const SymbolRow& r : Symbols)
        if (upper == QStringView(r.name))
            return &r;
    return nullptr;
}

// The settings every shape gets, and where it goes.
void place(OfficeShape& shape, ShapeTarget& page, ShapeTarget* cell)
{
    // These settings overwrite whatever the caller put in the same fields. The shape is moved into
    // its target, so the caller must not read it after this call.
    shape.TextWrap = 1;
    shape.AnchorType = 2;
    shape.LayerID = HeavenLayerId;
    shape.LayerName = heavenLayerName();
    shape.inText = cell != nullptr;
    if (cell)
        cell->add(std::move(shape));
    else
        page.add(std::move(shape));
}

// `fill` is stored even when `filled` is false; FillStyle decides whether it shows, and
// OdfShapeWriter leaves the colour out unless the style is 1.
OfficeShape symbolShape(Base base, OfficePoint position, OfficeSize size, qint32 colour, bool filled, qint32 fill)
{
    OfficeShape s;
    s.kind = base == Base::Square ? ShapeKind::Rectangle : ShapeKind::Ellipse;
    s.Size = size;
    s.Position = position;
    s.LineColor = colour;
    s.FillStyle = filled ? 1 : 0;
    s.FillColor = fill;
    s.LineWidth = SymbolLineWidth;
    s.LineStyle = 1;
    return s;
}

// What a named line style sets on a shape. `width` is in hundredths of a millimetre and
// `lineStyle` is 0 none, 1 solid, 2 dashed. With `doubled` set, LineOO calls DoubleLineOO after
// placing its own shape.
struct NamedStyle {
    int width;
    int lineStyle;
    std::optional<LineDash> dash;
    bool arrowEnd = false;
    bool arrowStart = false;
    bool doubled = false;
};

LineDash dash(int dots, int dotBase, int dashes, int dashBase, int gapBase)
{
    // The bases are scaled by dashLength, the counts are not: dash(2, 10, 1, 100, 40) gives two
    // dots of 11, one dash of 111 and gaps of 44 hundredths of a millimetre.
    return MakeLineDash(1, dots, dashLength(dotBase), dashes, dashes ? dashLength(dashBase) : 0, dashLength(gapBase));
}

// The line styles by name; nullopt for a text read as a width.
std::optional<NamedStyle> namedStyle(drawing::LineKind kind)
{
    using drawing::LineKind;
    switch (kind) {
    case LineKind::Solid: return NamedStyle{20, 1, {}};
    case LineKind::Dotted: return NamedStyle{20, 2, dash(1, 100, 0, 0, 50)};
    case LineKind::LongDash: return NamedStyle{30, 2, dash(1, 200, 0, 0, 75)};
    case LineKind::WideDotted: return NamedStyle{80, 2, dash(1, 350, 0, 0, 125)};
    case LineKind::DashDot: return NamedStyle{20, 2, dash(1, 10, 1, 100, 50)};
    case LineKind::DashDotDot: return NamedStyle{20, 2, dash(2, 10, 1, 100, 40)};
    // A double line has line style 0, so the shape placed for the segment itself is invisible; the
    // two visible strokes come from DoubleLineOO.
    case LineKind::Double:
    case LineKind::DoubleDotted: return NamedStyle{100, 0, {}, false, false, true};
    case LineKind::ArrowEnd: return NamedStyle{20, 1, {}, true, false};
    case LineKind::ArrowStart: return NamedStyle{20, 1, {}, false, true};
    // Both leave the switch and return nullopt, which sends LineOO to its branch for a solid line
    // of the planned width.
    case LineKind::None:
    case LineKind::Width: break;
    }
    return std::nullopt;
}

QString mediaTypeOf(const QString& path, const QByteArray& bytes)
{
    // Static, so the database object is built once and shared by later calls. The type is judged
    // from the file name together with the bytes.
    static const QMimeDatabase db;
    QMimeType t = db.mimeTypeForFileNameAndData(path, bytes);
    return t.isValid() ? t.name() : QStringLiteral("application/octet-stream");
}

} // namespace

OfficeSize MakeSize(double width, double height)
{
    return {width, height};
}

OfficePoint MakePoint(double x, double y)
{
    return {x, y};
}

LineDash MakeLineDash(int nDashStyle, int nDots, int nDotLen, int nDashes, int nDashLen, int nDistance)
{
    return {nDashStyle, nDots, nDotLen, nDashes, nDashLen, nDistance};
}

LineSpacing MakeLineSpacing(int nHeight, int nMode)
{
    return {nHeight, nMode};
}

int dashLength(int base)
{
    // The product is a double, so the division keeps its fraction until the rounding: 50 gives
    // 55.56 and so 56, 100 gives 111.11 and so 111.
    return int(frame::roundHalfToEven(base * 10.0 / 9.0));
}

OfficePoint OfficeShape::lineStart() const
{
    // Undoes the shift LineOO makes for a line running left or up. A line from X 100 to X 40 is
    // stored with Width -60 and Position.X 40; 40 - (-60) gives the start, 100, again. With a
    // positive size the minimum is 0 and the position is the start.
    return {Position.X - std::min(Size.Width, 0.0), Position.Y - std::min(Size.Height, 0.0)};
}

OfficePoint OfficeShape::lineEnd() const
{
    // Adding the signed size to the true start gives the end: in the same case 100 + (-60) = 40.
    // The sign of the size is therefore what keeps the direction, and with it the end that carries
    // an arrow.
    const OfficePoint a = lineStart();
    return {a.X + Size.Width, a.Y + Size.Height};
}

ShapeTarget::~ShapeTarget() = default;

QString heavenLayerName()
{
    return QStringLiteral("Heaven");
}

QString OfficeDrawingDocument::insertPicture(const QString& name, const QString& fileUrl)
{
    // A picture already taken from this URL is reused without reading the file again. The name is
    // compared by its beginning because the stored one may have gained a number: "DBGif2" still
    // answers a request for "DBGif".
    for (const Picture& p : pictures_)
        if (p.sourceUrl == fileUrl && p.name.startsWith(name))
            return p.entry;
    const QUrl url(fileUrl);
    // Text that is not a local file URL is tried as a plain path.
    const QString path = url.isLocalFile() ? url.toLocalFile() : fileUrl;
    QFile f(path);
    // Both failures, an unopened file and an empty one, return before anything is stored, so a
    // later call with the same URL tries the file again.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    Picture p;
    p.bytes = f.readAll();
    if (p.bytes.isEmpty())
        return {};
    p.sourceUrl = fileUrl;
    p.mediaType = mediaTypeOf(path, p.bytes);
    // One entry per picture: a second picture under the same name would show the first.
    p.name = name;
    const auto taken = [&](const QString& n) {
        for (const Picture& q : pictures_)
            if (q.name == n)
                return true;
        return false;
    };
    // Numbering starts at 2, since the bare name counts as the first: three different pictures
    // asked for as "DBGif" become "DBGif", "DBGif2" and "DBGif3". The loop stops at the first free
    // name.
    for (int n = 2; taken(p.name); ++n)
        p.name = name + QString::number(n);
    // Only the last extension is taken, in lower case, so a file "plan.PNG" stored as "DBGif2"
    // gets the entry "Pictures/DBGif2.png". Without an extension the entry has no dot either.
    const QString suffix = QFileInfo(path).suffix().toLower();
    p.entry = QStringLiteral("Pictures/") + p.name + (suffix.isEmpty() ? QString() : u'.' + suffix);
    pictures_.push_back(p);
    return p.entry;
}

QString LoadGraphicIntoDocument(OfficeDrawingDocument& oDoc, const QString& cUrl, const QString& cInternalName)
{
    return oDoc.insertPicture(cInternalName, cUrl);
}

void PictureOO(OfficeDrawingDocument& oDoc, ShapeTarget& page, OfficePoint position, OfficeSize size,
               const QString& url, ShapeTarget* cell)
{
    OfficeShape s;
    s.kind = ShapeKind::Graphic;
    // Every picture asks for the same internal name; insertPicture keeps different files apart by
    // number and lets repeated uses of one file share an entry.
    s.GraphicUrl = LoadGraphicIntoDocument(oDoc, url, QStringLiteral("DBGif"));
    s.Size = size;
    s.Position = position;
    place(s, page, cell);
}

void TextOO(OfficeDrawingDocument& /*oDoc*/, ShapeTarget& page, OfficePoint position, OfficeSize size,
            const QString& text, const QString& colourName, qint32 paraAdjust, bool italic, bool underline,
            float charHeight, float rotation, ShapeTarget* cell)
{
    OfficeShape s;
    s.kind = ShapeKind::Text;
    s.Position = position;
    s.Size = size;
    s.String = text;
    s.CharPosture = italic ? 2 : 0;
    s.CharUnderline = underline ? 1 : 0;
    s.CharHeight = charHeight;
    s.ParaAdjust = paraAdjust;
    s.CharColor = frame::ColorFromNameRgb(colourName);
    // An unrotated text leaves RotateAngle unset. Otherwise the value is already in hundredths of
    // a degree, and a fraction is cut off.
    if (rotation != 0)
        s.RotateAngle = int(rotation);
    // Mode 2 makes OdfShapeWriter write the height as a distance, here 100 hundredths or 1 mm
    // between lines.
    s.ParaLineSpacing = MakeLineSpacing(100, 2);
    place(s, page, cell);
}

void PointOO(OfficeDrawingDocument& oDoc, ShapeTarget& Page, double X, double Y, const QString& p_t, const QString& p_c,
             double dRad, ShapeTarget* cell)
{
    // The table and the comparisons below are in upper case, so names are accepted in either case;
    // the call for the station's dot relies on this and passes "точка".
    const QString name = p_t.toUpper();
    const SymbolRow* row = symbolRow(name);
    if (!row)
        return;
    const qint32 colour = frame::ColorFromNameRgb(p_c);
    const double s = row->sizeMm;
    // Half of s millimetres is 50 * s hundredths, which centres the box on the point: at 1.5 mm
    // the corner lies 75 to the left and above, and the side is 150.
    OfficePoint position = MakePoint(X - 50 * s, Y - 50 * s);
    OfficeSize size = MakeSize(100 * s, 100 * s);
    // A positive dRad, in page units, replaces the table's size for the base shape; zero keeps the
    // size of the row.
    if (dRad > 0) {
        position = MakePoint(X - dRad, Y - dRad);
        size = MakeSize(2 * dRad, 2 * dRad);
    }
    const bool station = name == u"СТАНЦИЯ";
    // The cross is drawn first, 5 mm from tip to tip on each axis, so that the circle placed next
    // can cover its centre.
    if (station) {
        LineOO(oDoc, Page, X - 250, Y, X + 250, Y, QStringLiteral("СПЛОШНАЯ"), p_c, false, 0, 0, cell);
        LineOO(oDoc, Page, X, Y - 250, X, Y + 250, QStringLiteral("СПЛОШНАЯ"), p_c, false, 0, 0, cell);
    }
    // Rows with Base::None also have size 0 and skip this step; their triangle follows below.
    if (s > 0 && row->base != Base::None) {
        // The station's circle is white, so it hides the middle of the cross; its dot lies on top.
        OfficeShape base =
            symbolShape(row->base, position, size, colour, station || row->filled, station ? White : colour);
        place(base, Page, cell);
        if (station)
            PointOO(oDoc, Page, X, Y, QStringLiteral("точка"), p_c, 0, cell);
    }
    // The polygon comes after the base so that it lies above it. For "КВАДРАТ ПОЛ." that is what
    // makes the half-filled square: a white triangle covers half of the 3 mm square filled just
    // before.
    if (name == u"ТРЕУГ. ВВЕРХ" || name == u"КВАДРАТ ПОЛ." || name == u"ТРЕУГ. ВНИЗ" || name == u"ТРЕУГ. 3 ММ С ТОЧКОЙ")
        PolygonOO(oDoc, Page, X, Y, MakePoint(X - 150, Y - 150), MakeSize(300, 300), p_t, p_c, cell);
    else if (name == u"ТРЕУГ. ЗАЛ. ВВЕРХ")
        PolygonOO(oDoc, Page, X, Y, MakePoint(X - 100, Y - 100), MakeSize(200, 200), p_t, p_c, cell);
    // These two have an unfilled base, so the 0.3 mm centre dot is added as a separate filled
    // circle.
    if (name == u"ОКРУЖ. 1 ММ С ТОЧКОЙ" || name == u"КВАДР. 2 ММ С ТОЧКОЙ") {
        OfficeShape dot = symbolShape(Base::Circle, MakePoint(X - 15, Y - 15), MakeSize(30, 30), colour, true, colour);
        place(dot, Page, cell);
    }
}

void PolygonOO(OfficeDrawingDocument& /*oDoc*/, ShapeTarget& page, double X, double Y, OfficePoint position,
               OfficeSize size, const QString& symbolName, const QString& colourName, ShapeTarget* cell)
{
    // The points are page coordinates around X, Y, while `position` and `size` are the box around
    // them. The two must agree, because OdfShapeWriter writes the points relative to the box's
    // corner.
    const QString name = symbolName.toUpper();
    const qint32 colour = frame::ColorFromNameRgb(colourName);
    OfficeShape s;
    s.kind = ShapeKind::PolyPolygon;
    s.LineWidth = SymbolLineWidth;
    s.LineStyle = 1;
    s.FillStyle = 0;
    if (name == u"КВАДРАТ ПОЛ.") {
        // The lower right half of the square, without an outline, so the square's own border must
        // come from the shape underneath.
        s.PolyPolygon = {MakePoint(X + 150, Y - 150), MakePoint(X + 150, Y + 150), MakePoint(X - 150, Y + 150)};
        s.FillStyle = 1;
        s.FillColor = White;
        s.LineStyle = 0;
    } else if (name == u"ТРЕУГ. ЗАЛ. ВВЕРХ") {
        s.PolyPolygon = {MakePoint(X, Y - 100), MakePoint(X + 100, Y + 100), MakePoint(X - 100, Y + 100)};
        s.FillStyle = 1;
        s.FillColor = colour;
    } else if (name == u"ТРЕУГ. ВВЕРХ" || name == u"ТРЕУГ. 3 ММ С ТОЧКОЙ") {
        s.PolyPolygon = {MakePoint(X, Y - 150), MakePoint(X + 150, Y + 150), MakePoint(X - 150, Y + 150)};
    } else if (name == u"ТРЕУГ. ВНИЗ") {
        // Y runs downwards, so the point at Y + 150 is the lower tip.
        s.PolyPolygon = {MakePoint(X, Y + 150), MakePoint(X - 150, Y - 150), MakePoint(X + 150, Y - 150)};
    } else {
        // A name without a polygon adds no shape at all.
        return;
    }
    s.LineColor = colour;
    s.Position = position;
    s.Size = size;
    place(s, page, cell);
}

void LineOO(OfficeDrawingDocument& oDoc, ShapeTarget& page, double X1, double Y1, double X2, double Y2,
            const QString& style, const QString& colourName, bool showLength, float labelHeight, double length,
            ShapeTarget* cell)
{
    const QString upper = style.toUpper();
    // "НЕТ" suppresses the line itself; a length label can still follow.
    if (upper != u"НЕТ") {
        OfficeShape s;
        s.kind = ShapeKind::Line;
        OfficePoint position = MakePoint(X1, Y1);
        const OfficeSize size = MakeSize(X2 - X1, Y2 - Y1);
        // Position becomes the left and upper corner while the size keeps its sign; lineStart and
        // lineEnd recover the direction from the two together.
        if (size.Width < 0)
            position.X += size.Width;
        if (size.Height < 0)
            position.Y += size.Height;
        s.Size = size;
        s.Position = position;
        s.LineColor = frame::ColorFromNameRgb(colourName);
        const drawing::LinePlan plan = drawing::linePlan(style);
        // Named styles bring their own width and dash. The other branch is for a style given as a
        // width.
        if (const std::optional<NamedStyle> named = namedStyle(plan.kind)) {
            s.LineWidth = named->width;
            s.LineStyle = named->lineStyle;
            s.Dash = named->dash;
            if (named->arrowEnd)
                s.LineEndName = QStringLiteral("Arrow");
            if (named->arrowStart)
                s.LineStartName = QStringLiteral("Arrow");
            place(s, page, cell);
            if (named->doubled)
                DoubleLineOO(oDoc, page, X1, Y1, X2, Y2, style, colourName, cell);
        } else {
            // A planned width of zero or less leaves LineWidth unset, so the suite's default
            // applies. Millimetres become hundredths here: 0.5 gives 50.
            if (plan.widthMm > 0)
                s.LineWidth = double(float(plan.widthMm * 100));
            s.LineStyle = 1;
            place(s, page, cell);
        }
    }
    if (showLength) {
        // The label reads along the line: the direction of the segment with the page's axes
        // taken as the plan's.
        drawing::LineRecord swapped;
        // X and Y change places because the plan's axes are swapped against the page's. The angle
        // times 100 is the unit RotateAngle expects.
        swapped.X1 = Y1;
        swapped.Y1 = X1;
        swapped.X2 = Y2;
        swapped.Y2 = X2;
        const int rotation = int(frame::roundHalfToEven(drawing::SegmentDirectionAngle(swapped) * 100));
        // The box is 20 by 10 mm, centred on the midpoint across and starting 4 mm above it; 3
        // centres the text inside.
        TextOO(oDoc, page, MakePoint((X1 + X2) / 2 - 1000, (Y1 + Y2) / 2 - 400), MakeSize(2000, 1000),
               drawing::lengthText(length), colourName, 3, false, false, labelHeight, float(rotation), cell);
    }
}

void DoubleLineOO(OfficeDrawingDocument& oDoc, ShapeTarget& page, double X1, double Y1, double X2, double Y2,
                  const QString& style, const QString& colourName, ShapeTarget* cell)
{
    constexpr double Offset = 50;
    constexpr double TwoPi = 2 * drawing::Pi;
    // `a` is taken from the first end to the second and `b` the other way round, so a quarter turn
    // forward from one and a quarter turn back from the other point to the same side.
    const double a = drawing::ТангенсУгла(X1, Y1, X2, Y2);
    const double b = drawing::ТангенсУгла(X2, Y2, X1, Y1);
    const auto plus = [&](double v) {
        // The wrap keeps the angle within one full turn and does not change its sine or cosine.
        v += drawing::Pi / 2;
        return v > TwoPi ? v - TwoPi : v;
    };
    const auto minus = [&](double v) {
        v -= drawing::Pi / 2;
        return v < 0 ? v + TwoPi : v;
    };
    const double a1 = plus(a), a2 = minus(a), b1 = plus(b), b2 = minus(b);
    const QString lineStyle =
        style.toUpper() == u"ДВ.ПУНКТИР" ? QStringLiteral("ПУНКТИРНАЯ") : QStringLiteral("СПЛОШНАЯ");
    // The ends pair a1 with b2. With a = 0 and b = pi both are pi / 2, so both ends move by 50 the
    // same way and the stroke stays parallel. Pairing a1 with b1 would make the two strokes cross.
    // The second call uses a2 and b1, 3 pi / 2 in this case, which puts the strokes 1 mm apart.
    LineOO(oDoc, page, X1 + Offset * std::cos(a1), Y1 + Offset * std::sin(a1), X2 + Offset * std::cos(b2),
           Y2 + Offset * std::sin(b2), lineStyle, colourName, false, 0, 0, cell);
    LineOO(oDoc, page, X1 + Offset * std::cos(a2), Y1 + Offset * std::sin(a2), X2 + Offset * std::cos(b1),
           Y2 + Offset * std::sin(b1), lineStyle, colourName, false, 0, 0, cell);
}

} // namespace kvx::printing

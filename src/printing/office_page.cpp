/*
 * Turns OfficeShape values into OpenDocument drawing elements and puts them into a document's
 * content. appendShapes and insertSheetShapesAfter write the shapes as text through shapeXml,
 * parse that text and graft the nodes into the tree. On the way graphicStyle, paragraphStyleOf and
 * dashName hand out style names and gather the definitions in styleXml_, dashes_ and arrowUsed_,
 * which the whole writer shares. finish writes the gathered styles and the pictures into the
 * document, so it has to come after the last shape or page-break style; until then the names used
 * in the content have no definition behind them.
 */
#include "printing/office_page.h"

#include "printing/odf_document.h"

#include <QSet>

#include <bit>
#include <cmath>

namespace kvx::printing {

using platform::XmlDocument;
using platform::XmlNode;

namespace {

// Each fragment is parsed as a document of its own, so its wrapper element must declare every
// prefix used inside. A new prefix in the generated text has to be added here, or the fragment no
// longer parses as namespaced XML. The leading space lets it follow an element name directly.
const QString Namespaces = QStringLiteral(" xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
                                          " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
                                          " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
                                          " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
                                          " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
                                          " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
                                          " xmlns:xlink=\"http://www.w3.org/1999/xlink\"");

QString colourText(qint32 rgb)
{
    // The mask drops anything above 24 bits, and the padding keeps leading zeros: 0x0000FF becomes
    // "#0000ff", where the bare number would give just "ff".
    return u'#' + QString::number(quint32(rgb) & 0xFFFFFF, 16).rightJustified(6, u'0');
}

QString attr(const char* name, const QString& value)
{
    // The leading space lets attributes be joined end to end after an element name. The resulting
    // text also serves as a lookup key for styles and dashes, so the order in which callers join
    // attributes must stay fixed.
    return u' ' + QLatin1String(name) + QStringLiteral("=\"") + value.toHtmlEscaped() + u'"';
}

QString number(double v)
{
    // QString::number ignores the user's locale, so the decimal separator is a point, as XML
    // lengths need.
    return QString::number(v, 'f', 2);
}

// The shape's text is written straight into the one buffer, escaped as toHtmlEscaped does.
void appendEscaped(QString& out, QStringView v)
{
    // `from` marks the start of the run not yet copied. For "a&b" the run "a" goes out when the
    // ampersand is met, then its entity, and the tail "b" after the loop. Text without special
    // characters is copied in one piece.
    qsizetype from = 0;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const char16_t c = v[i].unicode();
        const char* entity = c == u'<'   ? "&lt;"
                             : c == u'>' ? "&gt;"
                             : c == u'&' ? "&amp;"
                             : c == u'"' ? "&quot;"
                                         : nullptr;
        if (!entity)
            continue;
        out += v.mid(from, i - from);
        out += QLatin1StringView(entity);
        from = i + 1;
    }
    out += v.mid(from);
}

// Appends in place where attr returns a new string; shapeXml uses this family because it runs for
// every shape.
void put(QString& out, QLatin1StringView name, QStringView value)
{
    out += u' ';
    out += name;
    out += QLatin1StringView("=\"");
    appendEscaped(out, value);
    out += u'"';
}

// A value that needs no escaping.
void putPlain(QString& out, QLatin1StringView name, QLatin1StringView value)
{
    // The value must be free of quotes, ampersands and angle brackets, since it is copied as it
    // is. Callers here pass fixed words.
    out += u' ';
    out += name;
    out += QLatin1StringView("=\"");
    out += value;
    out += u'"';
}

void putMillimetres(QString& out, QLatin1StringView name, double hundredths)
{
    out += u' ';
    out += name;
    out += QLatin1StringView("=\"");
    // The same form as odfMillimetres, written without the temporary result: 1234 becomes
    // "12.34mm".
    out += QString::number(hundredths / 100, 'f', 2);
    out += QLatin1StringView("mm\"");
}

void putNumber(QString& out, QLatin1StringView name, qint64 value)
{
    // Digits and a minus sign need no escaping, so the number goes straight in.
    out += u' ';
    out += name;
    out += QLatin1StringView("=\"");
    out += QString::number(value);
    out += u'"';
}

// Elements of the office namespace found by local name among the root's children.
XmlNode childNamed(const XmlNode& parent, const QString& localName)
{
    // Compares the namespace address and not the prefix, so a document that binds the office
    // namespace to another prefix is matched too. An empty node means there is no such child, and
    // callers test for it.
    for (XmlNode c : parent.childElements())
        if (c.localName() == localName && c.namespaceUri() == OdfOfficeNamespace)
            return c;
    return {};
}

// Copies the children of the parsed `xml` (one wrapper element) into `into`, or before `before`.
void copyChildren(const QString& xml, XmlNode into)
{
    // Text that does not parse leaves `into` as it was. The wrapper element is dropped; its
    // children are copied in their order.
    const XmlDocument d = XmlDocument::parse(xml);
    if (d.isNull())
        return;
    for (const XmlNode& c : d.root().childElements())
        into.appendCopy(c);
}

} // namespace

QString odfMillimetres(double hundredths)
{
    // Shape coordinates are hundredths of a millimetre, so 20 becomes "0.20mm".
    return number(hundredths / 100) + QStringLiteral("mm");
}

OdfShapeWriter::OdfShapeWriter(OdfDocument& document) : document_(document) {}

// Gives equal dashes one shared name. The attribute text itself is the key, and finish later
// writes that key back out as the body of the definition, so it has to stay valid attribute text.
QString OdfShapeWriter::dashName(const LineDash& d)
{
    QString a = attr("draw:style", d.Style == 0 ? QStringLiteral("rect") : QStringLiteral("rect"));
    // A count of zero leaves the whole pair of attributes out. The dotted style, one dot of 111
    // with gaps of 56, writes dots1 as 1 with 1.11mm and a distance of 0.56mm, and no dots2.
    if (d.Dots > 0)
        a += attr("draw:dots1", QString::number(d.Dots)) + attr("draw:dots1-length", odfMillimetres(d.DotLen));
    if (d.Dashes > 0)
        a += attr("draw:dots2", QString::number(d.Dashes)) + attr("draw:dots2-length", odfMillimetres(d.DashLen));
    a += attr("draw:distance", odfMillimetres(d.Distance));
    auto it = dashes_.constFind(a);
    // The size is read before the insertion, so the first dash is number 1.
    if (it == dashes_.constEnd())
        it = dashes_.insert(a, QStringLiteral("kvx_dash_") + QString::number(dashes_.size() + 1));
    return *it;
}

QString OdfShapeWriter::graphicStyle(const OfficeShape& s)
{
    // A first lookup by field values, which saves building the attribute text for each shape. The
    // key has to hold every field graphicStyleText reads; a property read there but absent here
    // would let two different shapes share one style.
    GraphicKey k;
    k.kind = s.kind;
    k.textWrap = s.TextWrap;
    k.inText = s.inText;
    // The layer name matters to the style only by whether it is "Hell", so one flag is enough for
    // the key.
    k.hell = s.LayerName == u"Hell";
    k.lineStyle = s.LineStyle;
    k.dash = s.Dash;
    if (s.LineWidth)
        k.lineWidth = std::bit_cast<quint64>(*s.LineWidth);
    k.lineColor = s.LineColor;
    k.fillStyle = s.FillStyle;
    k.fillColor = s.FillColor;
    k.lineStart = s.LineStartName;
    k.lineEnd = s.LineEndName;
    auto it = graphicByKey_.constFind(k);
    if (it == graphicByKey_.constEnd())
        it = graphicByKey_.insert(k, graphicStyleText(s));
    return *it;
}

QString OdfShapeWriter::graphicStyleText(const OfficeShape& s)
{
    // Builds the properties as text and looks that text up in turn, so shapes with different keys
    // can still share a style: widths 20 and 20.001 both print as "0.20mm". Besides the name it
    // returns, it may register a dash and set arrowUsed_, both read by finish.
    QString p;
    const bool framed = s.kind == ShapeKind::Graphic || s.kind == ShapeKind::Text;
    // Pictures and texts are frames: their line and fill fields are ignored and the frame gets no
    // border, fill or padding.
    if (framed) {
        p += attr("draw:stroke", QStringLiteral("none")) + attr("draw:fill", QStringLiteral("none"))
             + attr("fo:border", QStringLiteral("none")) + attr("fo:padding", QStringLiteral("0mm"));
        if (s.kind == ShapeKind::Text)
            p += attr("draw:textarea-vertical-align", QStringLiteral("middle"));
    } else {
        // An unset value writes no attribute and so leaves the default. Of the set ones, 0 is
        // none, 2 is dashed and any other number is solid.
        if (s.LineStyle)
            p += attr("draw:stroke", *s.LineStyle == 0   ? QStringLiteral("none")
                                     : *s.LineStyle == 2 ? QStringLiteral("dash")
                                                         : QStringLiteral("solid"));
        // A dash is written, and registered, only for a dashed line; an unset line style counts as
        // solid here.
        if (s.Dash && s.LineStyle.value_or(1) == 2)
            p += attr("draw:stroke-dash", dashName(*s.Dash));
        if (s.LineWidth)
            p += attr("svg:stroke-width", odfMillimetres(*s.LineWidth));
        if (s.LineColor)
            p += attr("svg:stroke-color", colourText(*s.LineColor));
        if (!s.LineStartName.isEmpty()) {
            // finish adds the definition of the marker "Arrow" when this flag is set. A different
            // marker name would need a definition of its own there.
            arrowUsed_ = true;
            p += attr("draw:marker-start", s.LineStartName) + attr("draw:marker-start-width", QStringLiteral("2mm"));
        }
        if (!s.LineEndName.isEmpty()) {
            arrowUsed_ = true;
            p += attr("draw:marker-end", s.LineEndName) + attr("draw:marker-end-width", QStringLiteral("2mm"));
        }
        // Lines have no area to fill. Other shapes state "none" outright when FillStyle is unset,
        // so they do not pick up a default fill.
        if (s.kind != ShapeKind::Line) {
            const bool solid = s.FillStyle.value_or(0) == 1;
            p += attr("draw:fill", solid ? QStringLiteral("solid") : QStringLiteral("none"));
            if (solid && s.FillColor)
                p += attr("draw:fill-color", colourText(*s.FillColor));
        }
    }
    // Text runs through the shape (TextWrap 1); the layer "Heaven" is the foreground.
    p += attr("style:wrap", s.TextWrap == 1 ? QStringLiteral("run-through") : QStringLiteral("none"));
    if (s.TextWrap == 1)
        p += attr("style:run-through",
                  s.LayerName == u"Hell" ? QStringLiteral("background") : QStringLiteral("foreground"));
    // Must agree with the anchor shapeXml writes: a shape inside text is placed from its
    // paragraph, any other from the page.
    const QString rel = s.inText ? QStringLiteral("paragraph") : QStringLiteral("page");
    p += attr("style:vertical-pos", QStringLiteral("from-top")) + attr("style:vertical-rel", rel)
         + attr("style:horizontal-pos", QStringLiteral("from-left")) + attr("style:horizontal-rel", rel);
    auto it = graphicStyles_.constFind(p);
    if (it == graphicStyles_.constEnd()) {
        const QString name = QStringLiteral("kvx_gr") + QString::number(graphicStyles_.size() + 1);
        // The definition waits in styleXml_ until finish; the name can be used in the content at
        // once.
        styleXml_ += QStringLiteral("<style:style") + attr("style:name", name)
                     + attr("style:family", QStringLiteral("graphic")) + QStringLiteral("><style:graphic-properties")
                     + p + QStringLiteral("/></style:style>");
        it = graphicStyles_.insert(p, name);
    }
    return *it;
}

QString OdfShapeWriter::paragraphStyleOf(const OfficeShape& s)
{
    // The values are listed in the member order of ParagraphKey, so a change to that struct has to
    // be repeated here. As with graphicStyle, a field used below but missing from the key would
    // mix up styles.
    const ParagraphKey k{s.ParaAdjust,  s.ParaLineSpacing, s.CharColor,    std::bit_cast<quint64>(s.CharHeight),
                         s.CharPosture, s.CharUnderline,   s.CharFontName, s.CharWeight};
    auto found = paragraphByKey_.constFind(k);
    if (found != paragraphByKey_.constEnd())
        return *found;
    // Indexed by ParaAdjust: 3 gives "center". Values outside 0 to 5 fall back to "start" and
    // never index past the array.
    static const char* const adjust[] = {"start", "end", "justify", "center", "justify", "justify"};
    QString para =
        attr("fo:text-align", QLatin1String(adjust[s.ParaAdjust >= 0 && s.ParaAdjust <= 5 ? s.ParaAdjust : 0]))
        + attr("fo:margin-top", QStringLiteral("0mm")) + attr("fo:margin-bottom", QStringLiteral("0mm"));
    // Only mode 2 is written; the height is a length, so 100 becomes "1.00mm".
    if (s.ParaLineSpacing && s.ParaLineSpacing->Mode == 2)
        para += attr("style:line-spacing", odfMillimetres(s.ParaLineSpacing->Height));
    QString text = attr("fo:color", colourText(s.CharColor));
    // A height of 0 writes no size, which leaves the document's own font size in force. An empty
    // font name works the same way.
    if (s.CharHeight > 0)
        text += attr("fo:font-size", number(s.CharHeight) + QStringLiteral("pt"));
    // The family name is put in single quotes, so quotes within it are removed; one left in would
    // end the name early.
    if (!s.CharFontName.isEmpty())
        text += attr("fo:font-family", u'\'' + QString(s.CharFontName).remove(u'\'') + u'\'');
    if (s.CharWeight >= 150)
        text += attr("fo:font-weight", QStringLiteral("bold"));
    if (s.CharPosture == 2)
        text += attr("fo:font-style", QStringLiteral("italic"));
    if (s.CharUnderline == 1)
        text += attr("style:text-underline-style", QStringLiteral("solid"))
                + attr("style:text-underline-width", QStringLiteral("auto"))
                + attr("style:text-underline-color", QStringLiteral("font-color"));
    // The bar separates the paragraph and text properties in the key, and both halves decide
    // whether a style can be shared.
    const QString key = para + u'|' + text;
    auto it = paragraphStyles_.constFind(key);
    if (it == paragraphStyles_.constEnd()) {
        const QString name = QStringLiteral("kvx_pa") + QString::number(paragraphStyles_.size() + 1);
        styleXml_ += QStringLiteral("<style:style") + attr("style:name", name)
                     + attr("style:family", QStringLiteral("paragraph"))
                     + QStringLiteral("><style:paragraph-properties") + para
                     + QStringLiteral("/><style:text-properties") + text + QStringLiteral("/></style:style>");
        it = paragraphStyles_.insert(key, name);
    }
    // Remembers the field values as well, so the next shape with the same ones returns at the
    // first lookup.
    paragraphByKey_.insert(k, *it);
    return *it;
}

void OdfShapeWriter::shapeXml(QString& out, const OfficeShape& s, OfficePoint origin)
{
    // Indexed by the number of the ShapeKind, so the order must follow the enum: line, ellipse,
    // rectangle, polygon, picture, text, polyline. Pictures and texts are both frames and differ
    // in their content.
    static constexpr const char* Elements[] = {"<draw:line",  "<draw:ellipse", "<draw:rect",    "<draw:polygon",
                                               "<draw:frame", "<draw:frame",   "<draw:polyline"};
    out += QLatin1StringView(Elements[int(s.kind)]);
    put(out, QLatin1StringView("draw:style-name"), graphicStyle(s));
    // While insertSheetShapesAfter runs, sheet_ is set and the anchor attributes are left out.
    if (!sheet_) {
        putPlain(out, QLatin1StringView("text:anchor-type"),
                 s.inText ? QLatin1StringView("paragraph") : QLatin1StringView("page"));
        if (!s.inText)
            putPlain(out, QLatin1StringView("text:anchor-page-number"), QLatin1StringView("1"));
    }
    // The counter runs on through all calls on this writer, so a shape written later lies above
    // those written earlier. The symbols built from several shapes depend on this.
    putNumber(out, QLatin1StringView("draw:z-index"), shapes_++);
    // `origin` is the page point that becomes zero in the output: with origin X 1000, a shape at
    // 1500 is written at "5.00mm".
    const double x = s.Position.X - origin.X;
    const double y = s.Position.Y - origin.Y;
    const auto box = [&] {
        putMillimetres(out, QLatin1StringView("svg:x"), x);
        putMillimetres(out, QLatin1StringView("svg:y"), y);
        // Width and height cannot be negative in a box, so the sign is dropped; direction matters
        // to lines alone, and they do not use the box.
        putMillimetres(out, QLatin1StringView("svg:width"), std::abs(s.Size.Width));
        putMillimetres(out, QLatin1StringView("svg:height"), std::abs(s.Size.Height));
    };
    switch (s.kind) {
    case ShapeKind::Line: {
        // Lines are written by their two ends, in drawing order, so that the start and end markers
        // land on the right ones.
        const OfficePoint a = s.lineStart();
        const OfficePoint b = s.lineEnd();
        putMillimetres(out, QLatin1StringView("svg:x1"), a.X - origin.X);
        putMillimetres(out, QLatin1StringView("svg:y1"), a.Y - origin.Y);
        putMillimetres(out, QLatin1StringView("svg:x2"), b.X - origin.X);
        putMillimetres(out, QLatin1StringView("svg:y2"), b.Y - origin.Y);
        out += QLatin1StringView("/>");
        return;
    }
    case ShapeKind::Ellipse:
    case ShapeKind::Rectangle:
        box();
        out += QLatin1StringView("/>");
        return;
    case ShapeKind::PolyPolygon:
    case ShapeKind::PolyLine: {
        box();
        // The viewBox has the box's size in hundredths of a millimetre, so one unit of the points
        // is 0.01 mm and nothing is stretched.
        out += QLatin1StringView(" svg:viewBox=\"0 0 ");
        out += QString::number(std::lround(std::abs(s.Size.Width)));
        out += u' ';
        out += QString::number(std::lround(std::abs(s.Size.Height)));
        out += QLatin1StringView("\" draw:points=\"");
        bool first = true;
        for (const OfficePoint& p : s.PolyPolygon) {
            if (!first)
                out += u' ';
            first = false;
            // Points are relative to the box's corner, and `origin` is already in the box itself.
            // A 3 mm upward triangle has its corner at X - 150, Y - 150, so its points come out as
            // 150,0 300,300 0,300.
            out += QString::number(std::lround(p.X - s.Position.X));
            out += u',';
            out += QString::number(std::lround(p.Y - s.Position.Y));
        }
        out += QLatin1StringView("\"/>");
        return;
    }
    case ShapeKind::Graphic:
        box();
        out += QLatin1StringView("><draw:image");
        // The address is the package entry from insertPicture; finish adds the bytes under the
        // same entry.
        put(out, QLatin1StringView("xlink:href"), s.GraphicUrl);
        out += QLatin1StringView(" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/></draw:frame>");
        return;
    case ShapeKind::Text: {
        if (s.RotateAngle && *s.RotateAngle != 0) {
            // Turned about the box's centre: the box's corner goes where the turn takes it.
            const double t = *s.RotateAngle / 100.0 * M_PI / 180.0;
            const double w = std::abs(s.Size.Width), h = std::abs(s.Size.Height);
            const double cx = x + w / 2, cy = y + h / 2;
            // rx and ry run from the turned corner to the centre. For a box of 2000 by 1000 at 90
            // degrees they are 500 and -1000, so the upper left corner lands 500 left of the
            // centre and 1000 below it. This turned corner is what the translation names, and it
            // replaces svg:x and svg:y, which are not written here.
            const double rx = w / 2 * std::cos(t) + h / 2 * std::sin(t);
            const double ry = -w / 2 * std::sin(t) + h / 2 * std::cos(t);
            putMillimetres(out, QLatin1StringView("svg:width"), w);
            putMillimetres(out, QLatin1StringView("svg:height"), h);
            out += QLatin1StringView(" draw:transform=\"rotate (");
            out += QString::number(t, 'f', 6);
            out += QLatin1StringView(") translate (");
            out += odfMillimetres(cx - rx);
            out += u' ';
            out += odfMillimetres(cy - ry);
            out += QLatin1StringView(")\"");
        } else {
            box();
        }
        out += QLatin1StringView("><draw:text-box><text:p");
        put(out, QLatin1StringView("text:style-name"), paragraphStyleOf(s));
        out += u'>';
        appendEscaped(out, s.String);
        out += QLatin1StringView("</text:p></draw:text-box></draw:frame>");
        return;
    }
    }
}

QString OdfShapeWriter::pageBreakStyle(const QString& parent)
{
    // Each call makes a new style, even for the same parent, and the running number keeps the
    // names apart. With a parent, the style adds the page break and inherits the rest. Without
    // one, the margins are zero and the font is 1 pt, so the paragraph that carries the break
    // takes almost no height on the new page.
    const QString name = QStringLiteral("kvx_sheet") + QString::number(++sheetStyles_);
    styleXml_ += QStringLiteral("<style:style") + attr("style:name", name)
                 + attr("style:family", QStringLiteral("paragraph"))
                 + (parent.isEmpty() ? QString() : attr("style:parent-style-name", parent))
                 + QStringLiteral("><style:paragraph-properties fo:break-before=\"page\"")
                 + (parent.isEmpty() ? QStringLiteral(" fo:margin-top=\"0mm\" fo:margin-bottom=\"0mm\"/>"
                                                      "<style:text-properties fo:font-size=\"1pt\"/>")
                                     : QStringLiteral("/>"))
                 + QStringLiteral("</style:style>");
    return name;
}

QString OdfShapeWriter::sheetNumberStyle()
{
    // One fixed name: the flag lets the definition into styleXml_ once, and later calls just
    // return the name.
    const QString name = QStringLiteral("kvx_sheet_number");
    if (!sheetNumberStyled_) {
        styleXml_ += QStringLiteral("<style:style") + attr("style:name", name)
                     + attr("style:family", QStringLiteral("paragraph"))
                     + QStringLiteral("><style:paragraph-properties fo:text-align=\"end\" fo:margin-top=\"0mm\" "
                                      "fo:margin-bottom=\"0mm\"/></style:style>");
        sheetNumberStyled_ = true;
    }
    return name;
}

QString OdfShapeWriter::spanXml(const std::vector<OfficeShape>& shapes, OfficePoint origin)
{
    // The span is not a throwaway wrapper: it goes into the paragraph together with the shapes
    // inside it.
    QString out = QStringLiteral("<text:span") + Namespaces + u'>';
    // A rough guess of 320 characters per shape, made to avoid repeated growth of the buffer; a
    // wrong guess costs time, not correctness.
    out.reserve(int(shapes.size()) * 320);
    for (const OfficeShape& s : shapes)
        shapeXml(out, s, origin);
    return out + QStringLiteral("</text:span>");
}

XmlNode OdfShapeWriter::appendShapes(XmlNode paragraph, const std::vector<OfficeShape>& shapes, OfficePoint origin)
{
    // The parsed span is moved into the paragraph and returned. If the text does not parse, the
    // paragraph stays unchanged and the result is an empty node.
    const XmlDocument d = XmlDocument::parse(spanXml(shapes, origin));
    XmlNode span = d.root();
    return d.isNull() ? XmlNode() : paragraph.appendMoved(span);
}

XmlNode OdfShapeWriter::insertSheetShapesAfter(XmlNode after, const std::vector<OfficeShape>& shapes,
                                               OfficePoint origin)
{
    // An empty result means nothing was inserted, so a caller that chains insertions has to keep
    // its old position in that case.
    if (shapes.empty() || !after)
        return {};
    QString out = QStringLiteral("<w") + Namespaces + u'>';
    // Set just for this loop. It must be cleared again before any return, or shapes written later
    // by appendShapes would lose their anchors.
    sheet_ = true;
    for (const OfficeShape& s : shapes)
        shapeXml(out, s, origin);
    sheet_ = false;
    const XmlDocument d = XmlDocument::parse(out + QStringLiteral("</w>"));
    if (d.isNull())
        return {};
    XmlNode last = after;
    // Taken once, before the first insertion. Each copy goes in front of this same node, which
    // keeps the shapes in their given order; with no following node they are appended to the
    // parent instead.
    const XmlNode next = after.nextSibling();
    for (const XmlNode& c : d.root().childElements())
        last = next ? XmlNode(next).insertCopyBefore(c) : after.parent().appendCopy(c);
    return last;
}

void OdfShapeWriter::finish(const OfficeDrawingDocument& pictures)
{
    // Shape and paragraph styles go into the automatic styles of the content part, while dashes
    // and the arrow marker go into the common styles of the styles part, where OpenDocument keeps
    // such named drawing definitions.
    XmlNode contentRoot = document_.content().root();
    if (!styleXml_.isEmpty() && contentRoot) {
        XmlNode automatic = childNamed(contentRoot, QStringLiteral("automatic-styles"));
        if (!automatic) {
            // Automatic styles have to stand before the body, so a missing element is created in
            // front of it and appended only when there is no body.
            XmlNode before = childNamed(contentRoot, QStringLiteral("body"));
            const XmlDocument d =
                XmlDocument::parse(QStringLiteral("<office:automatic-styles") + Namespaces + QStringLiteral("/>"));
            automatic = before ? before.insertCopyBefore(d.root()) : contentRoot.appendCopy(d.root());
        }
        if (automatic)
            copyChildren(QStringLiteral("<w") + Namespaces + u'>' + styleXml_ + QStringLiteral("</w>"), automatic);
        // Emptied so that another call does not write the same definitions twice.
        styleXml_.clear();
    }
    QString shared;
    for (auto it = dashes_.constBegin(); it != dashes_.constEnd(); ++it)
        shared += QStringLiteral("<draw:stroke-dash") + attr("draw:name", *it) + it.key() + QStringLiteral("/>");
    if (arrowUsed_)
        shared +=
            QStringLiteral("<draw:marker draw:name=\"Arrow\" svg:viewBox=\"0 0 20 30\" svg:d=\"M10 0l-10 30h20z\"/>");
    if (!shared.isEmpty() && document_.styles().root()) {
        XmlNode stylesRoot = document_.styles().root();
        XmlNode officeStyles = childNamed(stylesRoot, QStringLiteral("styles"));
        if (!officeStyles) {
            const XmlDocument d =
                XmlDocument::parse(QStringLiteral("<office:styles") + Namespaces + QStringLiteral("/>"));
            // The common styles come before the automatic ones, hence the insertion point for a
            // missing element.
            XmlNode before = childNamed(stylesRoot, QStringLiteral("automatic-styles"));
            officeStyles = before ? before.insertCopyBefore(d.root()) : stylesRoot.appendCopy(d.root());
        }
        // A name the template has already is kept as the template has it.
        QSet<QString> present;
        for (const XmlNode& c : officeStyles.childElements())
            if (c.namespaceUri() == OdfDrawNamespace)
                present << c.attributeByLocalName(QStringLiteral("name")).value_or(QString());
        const XmlDocument d =
            XmlDocument::parse(QStringLiteral("<w") + Namespaces + u'>' + shared + QStringLiteral("</w>"));
        if (!d.isNull())
            for (const XmlNode& c : d.root().childElements())
                if (!present.contains(c.attributeByLocalName(QStringLiteral("name")).value_or(QString())))
                    officeStyles.appendCopy(c);
    }
    // Runs whether or not there were styles to write; each picture is stored once under its entry,
    // however many frames refer to it.
    for (const OfficeDrawingDocument::Picture& p : pictures.pictures())
        document_.addPart(p.entry, p.bytes, p.mediaType);
}

} // namespace kvx::printing

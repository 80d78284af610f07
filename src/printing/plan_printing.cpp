#include "printing/plan_printing.h"

#include "printing/print_dialogs.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/element_codes.h"
#include "document/raster_record.h"
#include "drawing/collect_drawing.h"
#include "drawing/drawing_styles.h"
#include "drawing/plane_geometry.h"
#include "drawing/point_lists.h"
#include "frame/numbers.h"
#include "frame/text_normalisation.h"
#include "printing/drawing_scale.h"
#include "printing/odf_document.h"
#include "printing/office_page.h"
#include "printing/plan_sheets.h"
#include "printing/print_dialogs.h"
#include "printing/section_pictures.h"
#include "printing/template_frames.h"
#include "viewer/plan_walk.h"

#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace kvx::printing {

using platform::XmlNode;

namespace {

// Text boxes of the labels, hundredths of a millimetre.
constexpr double PointLabelWidth = 3000;
constexpr double PointLabelHeight = 500;
constexpr double ContourLabelWidth = 4000;
constexpr double ContourLabelHeight = 600;
// A twentieth of a millimetre.
constexpr double SheetSlack = 5;

// The paragraph (or heading) of the body the frame is anchored in.
XmlNode anchorParagraph(XmlNode node)
{
    for (XmlNode n = node.parent(); n && n.isElement(); n = n.parent())
        if (n.namespaceUri() == OdfTextNamespace && (n.localName() == u"p" || n.localName() == u"h"))
            return n;
    return {};
}

// The style element of that name and family, in the content's automatic styles or the styles.
XmlNode styleNamed(const OdfDocument& d, const QString& name)
{
    if (name.isEmpty())
        return {};
    for (const platform::XmlDocument* part : {&d.content(), &d.styles()}) {
        if (part->isNull())
            continue;
        for (const XmlNode& e :
             part->root().descendantElements({QStringLiteral("style"), QStringLiteral("page-layout")}))
            if (e.attributeByLocalName(QStringLiteral("name")) == name)
                return e;
    }
    return {};
}

XmlNode propertiesOf(const XmlNode& style, const QString& localName)
{
    return style ? odfChild(style, style.namespaceUri(), localName) : XmlNode();
}

double lengthOf(const XmlNode& e, const QString& attribute)
{
    return e ? odfLength(e.attributeByLocalName(attribute).value_or(QString())).value_or(0) : 0;
}

// The width of the text area of the first master page: the paragraph a frame is centred in.
double textAreaWidth(const OdfDocument& d)
{
    if (d.styles().isNull())
        return 0;
    const QList<XmlNode> masters = d.styles().root().descendantElements({QStringLiteral("master-page")}, 1);
    if (masters.isEmpty())
        return 0;
    const XmlNode layout = propertiesOf(
        styleNamed(d, masters[0].attributeByLocalName(QStringLiteral("page-layout-name")).value_or(QString())),
        QStringLiteral("page-layout-properties"));
    return lengthOf(layout, QStringLiteral("page-width")) - lengthOf(layout, QStringLiteral("margin-left"))
           - lengthOf(layout, QStringLiteral("margin-right"));
}

// Where the frame stands in the paragraph that anchors it: its own position, or where its style
// puts it across the text area.
OfficePoint frameOffset(const OdfDocument& d, const XmlNode& frame, double width)
{
    OfficePoint at{lengthOf(frame, QStringLiteral("x")), lengthOf(frame, QStringLiteral("y"))};
    const XmlNode graphic =
        propertiesOf(styleNamed(d, frame.attributeByLocalName(QStringLiteral("style-name")).value_or(QString())),
                     QStringLiteral("graphic-properties"));
    const QString horizontal =
        graphic ? graphic.attributeByLocalName(QStringLiteral("horizontal-pos")).value_or(QString()) : QString();
    if (horizontal == u"center" || horizontal == u"right") {
        const double area = textAreaWidth(d);
        if (area > 0)
            at.X = horizontal == u"center" ? (area - width) / 2 : area - width;
    } else if (horizontal == u"left") {
        at.X = 0;
    }
    return at;
}

// The frame's text box keeps one empty paragraph: the marker text goes.
void clearMarker(XmlNode textBox)
{
    const QList<XmlNode> children = textBox.children();
    bool kept = false;
    for (XmlNode c : children) {
        if (!kept && c.isElement() && c.namespaceUri() == OdfTextNamespace && c.localName() == u"p") {
            for (XmlNode t : c.children())
                t.remove();
            kept = true;
            continue;
        }
        c.remove();
    }
}

int scaleFieldRow(const definitions::DefinitionStore& defs, const QString& key)
{
    for (int row = 0; row < int(defs.FieldId.size()); ++row)
        if (defs.SectionKey.value(row) == key && frame::trimSpaces(defs.Caption.value(row)) == u"Масштаб 1:")
            return row;
    return -1;
}

bool shortNumbers(document::Document& doc)
{
    const int row = doc.definitions().НомерЗакладки(QStringLiteral("МППечСокКадНомера"));
    return row >= 0 && doc.Элемент(row, 0).checked();
}

// The drawing's shapes, each with how it goes onto the sheets: the plan sets `next` before it
// draws.
class PlacedShapes final : public ShapeTarget {
public:
    void add(OfficeShape shape) override
    {
        shapes.push_back(std::move(shape));
        placements.push_back(next);
    }
    std::vector<OfficeShape> shapes;
    std::vector<SheetPlacement> placements;
    SheetPlacement next;
};

// The walk's records as office shapes at the layout's scale: a line with its length label, a
// contour's segment and its label in a box centred on the contour, a point's symbol, radius
// circle and label beside it. Every text passes through the style of its kind of label. With
// `placement` each is told how it goes onto the sheets: the lines and radius circles cut, the
// labels by the middle of their line, the contour's centre or their point, the symbols by
// their point.
class OfficePlan final : public viewer::PlanTarget {
public:
    OfficePlan(OfficeDrawingDocument& document, ShapeTarget& page, const PlanLayout& layout, ShapeTarget* textObject,
               const LabelStyleTable& labels, SheetPlacement* placement)
        : document_(document), page_(page), layout_(layout), textObject_(textObject), placement_(placement),
          pointLabels_(textObject ? *textObject : page, labels[0], effectiveLabelSize(labels, 0)),
          parcelLabels_(textObject ? *textObject : page, labels[1], effectiveLabelSize(labels, 1)),
          lengthLabels_(textObject ? *textObject : page, labels[2], effectiveLabelSize(labels, 2))
    {}

    void connectionLine(size_t, const drawing::LineRecord& l, bool withLength) override
    {
        placeNext(true, (x(l.Y1) + x(l.Y2)) / 2, (y(l.X1) + y(l.X2)) / 2);
        // An empty style draws no line, as on the screen; its length label stays.
        const QString style = l.LineStyle.isEmpty() ? QStringLiteral("нет") : l.LineStyle;
        LineOO(document_, lengthLabels_, x(l.Y1), y(l.X1), x(l.Y2), y(l.X2), style, l.LineColour, withLength, 0,
               drawing::PointDistance(l), cell(lengthLabels_));
    }
    void contourSegment(size_t, const drawing::PointRecord& p, const drawing::PointRecord& q) override
    {
        placeNext(true, x(p.Y), y(p.X));
        LineOO(document_, page_, x(p.Y), y(p.X), x(q.Y), y(q.X), p.LineStyle, p.LineColour, false, 0, 0, textObject_);
    }
    void contourLabel(const QString& label, double centreY, double centreX) override
    {
        if (label.isEmpty())
            return;
        placeNext(false, x(centreY), y(centreX));
        TextOO(document_, parcelLabels_,
               MakePoint(x(centreY) - ContourLabelWidth / 2, y(centreX) - ContourLabelHeight / 2),
               MakeSize(ContourLabelWidth, ContourLabelHeight), label, QStringLiteral("черный"), 3, false, false, 0, 0,
               cell(parcelLabels_));
    }
    void point(size_t, const drawing::PointRecord& p, bool withLabel) override
    {
        const double px = x(p.Y), py = y(p.X);
        const drawing::SymbolPlan symbol = drawing::symbolPlan(p.Symbol);
        placeNext(false, px, py);
        if (!symbol.name.isEmpty())
            PointOO(document_, page_, px, py, symbol.name, p.SymbolColour, 0, textObject_);
        placeNext(true, px, py);
        if (symbol.radius > 0)
            PointOO(document_, page_, px, py, QStringLiteral("окружн."), p.SymbolColour,
                    symbol.radius * layout_.unitsPerMetre(), textObject_);
        const QString designation = withLabel ? frame::trimSpaces(p.Designation) : QString();
        placeNext(false, px, py);
        if (!designation.isEmpty())
            TextOO(document_, pointLabels_, MakePoint(px + 150, py - PointLabelHeight),
                   MakeSize(PointLabelWidth, PointLabelHeight), designation, p.SymbolColour, 0, p.LabelItalic,
                   p.LabelUnderline, 0, 0, cell(pointLabels_));
    }

private:
    double x(double worldY) const { return layout_.pageX(worldY); }
    double y(double worldX) const { return layout_.pageY(worldX); }
    ShapeTarget* cell(StyledLabels& styled) const { return textObject_ ? &styled : nullptr; }
    void placeNext(bool cut, double atX, double atY)
    {
        if (placement_)
            *placement_ = {cut, {atX, atY}};
    }

    OfficeDrawingDocument& document_;
    ShapeTarget& page_;
    const PlanLayout& layout_;
    ShapeTarget* textObject_;
    SheetPlacement* placement_;
    StyledLabels pointLabels_;
    StyledLabels parcelLabels_;
    StyledLabels lengthLabels_;
};

} // namespace

double printScale(document::Document& doc, int section, int copy, double dX, double dY, double frameWidth,
                  double frameHeight)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    const int row = scaleFieldRow(defs, defs.SectionKeys.value(section));
    if (row >= 0) {
        QString text = frame::trimSpaces(doc.Элемент(document::elementCode(std::max(copy, 1), row)).text());
        text.replace(u',', u'.');
        const double typed = frame::LeadingNumber(text);
        if (typed > 0 && std::isfinite(typed))
            return typed;
    }
    if (frameWidth <= 0 || frameHeight <= 0)
        return 0;
    const double s = twoSignificantDigitsUp(
        rawScaleDenominator(dX, dY, frameWidth, frameHeight, frameUnitsPerMetre(PrintApplication::Writer)));
    return s > 0 && std::isfinite(s) ? s : 0;
}

void drawPlan(OfficeDrawingDocument& document, ShapeTarget& page, const drawing::PointArray& points,
              const drawing::LineArray& lines, const PlanLayout& layout, ShapeTarget* textObject,
              const LabelStyleTable& labels, SheetPlacement* placement)
{
    OfficePlan plan(document, page, layout, textObject, labels, placement);
    viewer::WalkOptions walk;
    walk.onePointContourLabels = false;
    walk.shortNumbers = layout.shortNumbers;
    walk.lengthLabels = true;
    walk.pointLabels = true;
    viewer::walkPlan(points, lines, walk, plan);
}

bool mayDrawPlan(const OdfDocument& /*unfilled*/, const definitions::DefinitionStore& defs, int section)
{
    return frameMarkers(defs.SchemaVersionCode).sectionKeys.contains(defs.SectionKeys.value(section));
}

namespace {

// The template's drawing frame of the section, with the element holding its marker text (the
// text box of a frame, the shape itself otherwise); none when the section draws nothing there.
struct PlanFrame {
    TemplateFrame frame;
    XmlNode textBox;
    explicit operator bool() const { return textBox && frame.width > 0 && frame.height > 0; }
};

PlanFrame planFrameOf(const OdfDocument& filled, const definitions::DefinitionStore& defs, int section,
                      PrintApplication application)
{
    PlanFrame found;
    if (!mayDrawPlan(filled, defs, section))
        return found;
    const QString key = defs.SectionKeys.value(section);
    const FrameMarkers markers = frameMarkers(defs.SchemaVersionCode);
    for (const TemplateFrame& f : templateFrames(filled, application)) {
        if (!marksDrawing(f.text, key, markers))
            continue;
        const bool isFrame = f.node.localName() == u"frame";
        found.textBox = isFrame ? odfChild(f.node, OdfDrawNamespace, QStringLiteral("text-box")) : XmlNode();
        // A spreadsheet's frame may be any shape with a text of its own.
        if (!found.textBox && !isFrame && filled.kind() == OdfKind::Spreadsheet)
            found.textBox = f.node;
        if (found.textBox) {
            found.frame = f;
            break;
        }
    }
    return found;
}

// A shape's marker text goes, its geometry stays.
void clearShapeMarker(XmlNode shape)
{
    for (XmlNode c : shape.children())
        if (c.kind() == XmlNode::Kind::Text
            || (c.isElement() && c.namespaceUri() == OdfTextNamespace
                && (c.localName() == u"p" || c.localName() == u"h" || c.localName() == u"list")))
            c.remove();
}

// The element of the body (a child of office:text) that holds `node`.
XmlNode bodyLevelOf(const XmlNode& node)
{
    for (XmlNode n = node; n && n.isElement(); n = n.parent()) {
        const XmlNode up = n.parent();
        if (up && up.isElement() && up.localName() == u"text" && up.namespaceUri() == OdfOfficeNamespace)
            return n;
    }
    return {};
}

bool isBodyContent(const XmlNode& e)
{
    const QString local = e.localName();
    return (e.namespaceUri() == OdfTextNamespace
            && (local == u"p" || local == u"h" || local == u"list" || local == u"section"))
           || (e.namespaceUri() == OdfTableNamespace && local == u"table");
}

// What a sheet repeats: the body's text from its first paragraph, table, list or section up to
// the element holding the frame.
QList<XmlNode> sheetRegion(const XmlNode& top)
{
    QList<XmlNode> region;
    bool started = false;
    for (const XmlNode& e : top.parent().childElements()) {
        started = started || isBodyContent(e);
        if (started)
            region << e;
        if (e == top)
            break;
    }
    return region;
}

// The copy of a sheet begins a page: an empty paragraph of a point's height that breaks before
// it, so that the copied text keeps its own styles in every format.
void startPage(OdfShapeWriter& writer, XmlNode first)
{
    const platform::XmlDocument d = platform::XmlDocument::parse(
        QStringLiteral("<text:p xmlns:text=\"") + OdfTextNamespace + QStringLiteral("\" text:style-name=\"")
        + writer.pageBreakStyle({}) + QStringLiteral("\"/>"));
    first.insertCopyBefore(d.root());
}

QString sheetNumberText(int number, int count)
{
    return QStringLiteral("Лист ") + QString::number(number) + QStringLiteral(" из ") + QString::number(count);
}

// "Лист 2 из 8" in a paragraph of its own before the element holding the sheet's frame.
void numberSheet(OdfShapeWriter& writer, XmlNode top, int number, int count)
{
    const platform::XmlDocument d = platform::XmlDocument::parse(
        QStringLiteral("<text:p xmlns:text=\"") + OdfTextNamespace + QStringLiteral("\" text:style-name=\"")
        + writer.sheetNumberStyle() + QStringLiteral("\">") + sheetNumberText(number, count)
        + QStringLiteral("</text:p>"));
    top.insertCopyBefore(d.root());
}

XmlNode contentAutomaticStyles(OdfDocument& d)
{
    XmlNode root = d.content().root();
    if (const XmlNode found = odfChild(root, OdfOfficeNamespace, QStringLiteral("automatic-styles")))
        return found;
    const platform::XmlDocument made = platform::XmlDocument::parse(
        QStringLiteral("<office:automatic-styles xmlns:office=\"") + OdfOfficeNamespace + QStringLiteral("\"/>"));
    XmlNode body = odfChild(root, OdfOfficeNamespace, QStringLiteral("body"));
    return body ? body.insertCopyBefore(made.root()) : root.appendCopy(made.root());
}

// A new automatic style of the content that gives what style `name` of `family` gives, with
// `attribute` set on its `properties`: a copy of an automatic style, or one derived from a
// common style. Its name.
QString restyled(OdfDocument& d, const QString& name, const QString& family, const QString& properties,
                 const QString& attribute, const QString& value, const QString& newName)
{
    XmlNode automatic = contentAutomaticStyles(d);
    if (!automatic)
        return name;
    const XmlNode old = styleNamed(d, name);
    XmlNode made;
    if (old && old.parent().localName() == u"automatic-styles") {
        made = automatic.appendCopy(old);
    } else {
        const platform::XmlDocument fresh =
            platform::XmlDocument::parse(QStringLiteral("<style:style xmlns:style=\"") + OdfStyleNamespace
                                         + QStringLiteral("\" style:family=\"") + family + QStringLiteral("\"/>"));
        made = automatic.appendCopy(fresh.root());
        if (made && old)
            made.setAttribute(QStringLiteral("style:parent-style-name"), name);
    }
    if (!made)
        return name;
    QString nameAttribute = QStringLiteral("style:name");
    for (const platform::XmlAttribute& a : made.attributes())
        if (a.localName == u"name" && a.namespaceUri == OdfStyleNamespace)
            nameAttribute = a.name;
    made.setAttribute(nameAttribute, newName);
    if (XmlNode props = odfChild(made, OdfStyleNamespace, properties)) {
        props.setAttribute(attribute, value);
        return newName;
    }
    const platform::XmlDocument fresh = platform::XmlDocument::parse(
        QStringLiteral("<style:") + properties + QStringLiteral(" xmlns:style=\"") + OdfStyleNamespace
        + QStringLiteral("\" xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" ") + attribute
        + QStringLiteral("=\"") + value + QStringLiteral("\"/>"));
    made.appendCopy(fresh.root());
    return newName;
}

void setStyleName(XmlNode e, const QString& style)
{
    QString attribute = e.prefix() + QStringLiteral(":style-name");
    for (const platform::XmlAttribute& a : e.attributes())
        if (a.localName == u"style-name")
            attribute = a.name;
    e.setAttribute(attribute, style);
}

// The drawing stays in its frame in every office program: the frame lets text run through it,
// so no program lays the frame's paragraph out below it and the shapes with it, and the
// paragraph keeps the frame's place before what follows it by its space below.
void keepDrawingInFrame(OdfDocument& d, XmlNode frame, XmlNode paragraph, double bottom)
{
    setStyleName(frame,
                 restyled(d, frame.attributeByLocalName(QStringLiteral("style-name")).value_or(QString()),
                          QStringLiteral("graphic"), QStringLiteral("graphic-properties"), QStringLiteral("style:wrap"),
                          QStringLiteral("run-through"), QStringLiteral("kvx_drawing_frame")));
    setStyleName(paragraph,
                 restyled(d, paragraph.attributeByLocalName(QStringLiteral("style-name")).value_or(QString()),
                          QStringLiteral("paragraph"), QStringLiteral("paragraph-properties"),
                          QStringLiteral("fo:margin-bottom"), odfMillimetres(std::max(0.0, bottom)),
                          QStringLiteral("kvx_drawing_paragraph")));
}

bool hasSectionPicture(document::Document& doc, int section, int copy)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    const int row =
        defs.НомерЗакладки(QStringLiteral("КР") + defs.SectionKeys.value(section) + QStringLiteral("Чертеж"));
    return row >= 0
           && !frame::trimSpaces(doc.Элемент(copy > 1 ? document::elementCode(copy, row) : row).text()).isEmpty();
}

// What the plan covers: its points and lines, the registered raster under them.
struct PlanExtent {
    drawing::DrawingData data;
    drawing::CollectOutcome found;
    const document::RasterRecord* raster = nullptr;
    bool withRaster = false;
    drawing::Extent e;
    double dX = 1;
    double dY = 1;
    bool empty() const { return data.DrawingPointArray.empty() && data.DrawingLineArray.empty() && !withRaster; }
};

void collectPlan(document::Document& doc, int section, int copy, PlanExtent& plan)
{
    plan.found = drawing::CollectDrawingData(doc, section, copy, plan.data);
    // The registered raster lies under the plan, the extent widened to it as the scale is.
    plan.raster = document::RasterTable().find(section, copy);
    const document::RasterRecord* raster = plan.raster;
    plan.withRaster = raster && raster->Registered && raster->WorldMaxX > raster->WorldMinX
                      && raster->WorldMaxY > raster->WorldMinY && QFileInfo(raster->FileName).isReadable();
    if (plan.empty())
        return;
    int last = -1;
    plan.e = drawing::PointsExtent(plan.data.DrawingPointArray, 0, last, plan.data.DrawingLineArray);
    if (plan.withRaster)
        drawing::widenByRaster(plan.e, *raster);
    plan.dX = plan.e.maxX - plan.e.minX > 0 ? plan.e.maxX - plan.e.minX : 1;
    plan.dY = plan.e.maxY - plan.e.minY > 0 ? plan.e.maxY - plan.e.minY : 1;
}

// The copy's picture, or its plan, on sheets of the frame's size (W by H), in page units with
// each sheet's frame at its origin; the sheets to print, as the user ticks them.
struct PlanOnSheets {
    OfficeDrawingDocument pictures;
    std::vector<std::vector<OfficeShape>> sheets;
    std::vector<OfficePoint> origins;
    std::vector<size_t> used; // the sheets printed, in their order; none when nothing is drawn
    double scale = 0;         // the denominator drawn at; 0 for a picture
    PlanReport report;
};

void drawOnSheets(document::Document& doc, int section, int copy, double W, double H, PrintApplication application,
                  PlanOnSheets& out)
{
    // A picture of the section takes the frame.
    RecordingPage picture;
    QString suffix;
    const PictureFrame whole{0, 0, W, H};
    if (application == PrintApplication::Word) {
        WordPage page{picture};
        InsertPictureIntoWordDocument(out.pictures, page, doc, section, copy, suffix, whole, false);
    } else {
        InsertPictureIntoWriterDocument(out.pictures, picture, doc, section, copy, suffix, whole, &picture);
    }
    if (!picture.shapes.empty()) {
        out.sheets = {std::move(picture.shapes)};
        out.origins = {MakePoint(0, 0)};
        out.used = {0};
        out.report.sheetCount = 1;
        return;
    }

    PlanExtent plan;
    collectPlan(doc, section, copy, plan);
    out.report.lineStyleNotice = drawing::lineStyleNotice(plan.found, &doc.definitions());
    if (plan.empty())
        return;
    const drawing::PointArray& points = plan.data.DrawingPointArray;
    const drawing::LineArray& lines = plan.data.DrawingLineArray;
    const document::RasterRecord* raster = plan.raster;
    const drawing::Extent& e = plan.e;
    const double scale = printScale(doc, section, copy, plan.dX, plan.dY, W, H);
    PlanLayout layout{e.minX, e.maxX, e.minY, e.maxY, scale, shortNumbers(doc)};
    if (!(layout.scale > 0))
        return;
    out.scale = layout.scale;
    PlacedShapes page;
    drawPlan(out.pictures, page, points, lines, layout, &page, LabelStyles(), &page.next);

    // The sheets of the frame's size the drawing covers; one drawing that fits is centred.
    const double totalWidth = (e.maxY - e.minY) * layout.unitsPerMetre();
    const double totalHeight = (e.maxX - e.minX) * layout.unitsPerMetre();
    // A frame measured in inches (a Word template's) comes a hair short of its millimetres: what
    // overshoots by less than SheetSlack needs no sheet of its own.
    const int columns = std::max(1, int(std::ceil((totalWidth - SheetSlack) / W)));
    const int rows = std::max(1, int(std::ceil((totalHeight - SheetSlack) / H)));
    constexpr int MaxSheets = 400;
    if (columns * rows > MaxSheets)
        return;
    const SheetGrid grid{W, H, columns, rows};
    std::vector<std::vector<OfficeShape>>& sheets = out.sheets;
    sheets.resize(size_t(grid.count()));
    out.origins.resize(sheets.size());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            out.origins[size_t(r * columns + c)] = MakePoint(c * W, r * H);
    if (sheets.size() == 1) {
        out.origins[0] = MakePoint(-(W - totalWidth) / 2, -(H - totalHeight) / 2);
        const drawing::ClipRect inFrame{out.origins[0].X, out.origins[0].Y, out.origins[0].X + W, out.origins[0].Y + H};
        for (size_t i = 0; i < page.shapes.size() && i < page.placements.size(); ++i)
            if (page.shapes[i].kind == ShapeKind::Text)
                keepTextInside(page.shapes[i], page.placements[i].anchor, inFrame);
    }
    // The raster only on a drawing of one sheet: a picture is not cut at a sheet's edge.
    if (plan.withRaster && sheets.size() == 1) {
        RecordingPage under;
        PictureOO(out.pictures, under, MakePoint(layout.pageX(raster->WorldMinY), layout.pageY(raster->WorldMaxX)),
                  MakeSize((raster->WorldMaxY - raster->WorldMinY) * layout.unitsPerMetre(),
                           (raster->WorldMaxX - raster->WorldMinX) * layout.unitsPerMetre()),
                  QUrl::fromLocalFile(raster->FileName).toString(), &under);
        for (OfficeShape& shape : under.shapes)
            if (!shape.GraphicUrl.isEmpty())
                page.shapes.insert(page.shapes.begin(), std::move(shape));
    }
    // Each sheet the part of the drawing in its frame.
    if (sheets.size() == 1)
        sheets[0] = std::move(page.shapes);
    else
        sheets = grid.split(page.shapes, page.placements);
    out.report.sheetCount = int(sheets.size());

    // A drawing of several sheets: the user ticks the sheets to print, told which hold nothing;
    // such a sheet prints only when asked. Cancel leaves every sheet with a drawing on it.
    std::vector<bool> wanted(sheets.size(), true);
    bool printEmpty = false;
    if (sheets.size() > 1) {
        QList<bool> empty;
        for (const std::vector<OfficeShape>& sheet : sheets)
            empty << sheet.empty();
        const PrintDialogServices& dialogs = printDialogServices();
        PrintSelectionModel choice = PrintSelectionModel::sheets(doc.definitions().SectionTabCaptions.value(section),
                                                                 int(sheets.size()), printEmptySheetsSetting(), empty);
        if (dialogs.showPrintSelection && dialogs.showPrintSelection(choice)) {
            const SheetChoice chosen = choice.acceptSheets();
            savePrintEmptySheetsSetting(chosen.printEmpty);
            printEmpty = chosen.printEmpty;
            for (size_t i = 0; i < wanted.size(); ++i)
                wanted[i] = chosen.sheets.value(qsizetype(i));
        }
    }
    for (size_t i = 0; i < sheets.size(); ++i) {
        if (!wanted[i])
            continue;
        if (printEmpty || !sheets[i].empty())
            out.used.push_back(i);
        else if (sheets.size() > 1)
            out.report.emptySheetsLeftOut << int(i) + 1;
    }
}

PlanReport drawIntoText(OdfDocument& filled, document::Document& doc, int section, int copy,
                        PrintApplication application, const PlanFrame& found)
{
    const TemplateFrame& frame = found.frame;
    const XmlNode textBox = found.textBox;
    const double W = frame.width, H = frame.height;
    const XmlNode paragraph = anchorParagraph(frame.node);
    if (!paragraph)
        return {};
    const OfficePoint offset = frameOffset(filled, frame.node, W);
    keepDrawingInFrame(filled, frame.node, paragraph, offset.Y + H);
    PlanOnSheets drawn;
    drawOnSheets(doc, section, copy, W, H, application, drawn);
    const std::vector<size_t>& used = drawn.used;
    if (used.empty())
        return drawn.report;
    OdfShapeWriter writer(filled);
    // Further sheets: each a page of its own repeating the template's text above the frame
    // (heading, requisites, scale) with the frame, made before the frames are filled; every
    // sheet states its number as the sheet dialog numbers it.
    std::vector<XmlNode> boxes{textBox};
    std::vector<XmlNode> paragraphs{paragraph};
    if (used.size() > 1) {
        // A frame outside the body's text (in a section's own frame, say) repeats its paragraph alone.
        const XmlNode bodyLevel = bodyLevelOf(paragraph);
        const XmlNode top = bodyLevel ? bodyLevel : paragraph;
        const QList<XmlNode> region = bodyLevel ? sheetRegion(top) : QList<XmlNode>{paragraph};
        int frameIndex = 0;
        const QList<XmlNode> framesThere = top.descendantElements({QStringLiteral("frame")});
        for (int i = 0; i < framesThere.size(); ++i)
            if (framesThere[i] == frame.node)
                frameIndex = i;
        std::vector<XmlNode> tops{top};
        XmlNode previous = top;
        for (size_t k = 1; k < used.size() && !region.isEmpty(); ++k) {
            XmlNode first, topCopy;
            for (const XmlNode& e : region) {
                XmlNode next = previous.nextSibling();
                XmlNode copyOf = next ? next.insertCopyBefore(e) : previous.parent().appendCopy(e);
                if (!copyOf)
                    break;
                if (!first)
                    first = copyOf;
                if (e == top)
                    topCopy = copyOf;
                previous = copyOf;
            }
            if (!topCopy)
                break;
            startPage(writer, first);
            const QList<XmlNode> copies = topCopy.descendantElements({QStringLiteral("frame")});
            const XmlNode frameCopy = frameIndex < copies.size() ? copies[frameIndex] : XmlNode();
            const XmlNode box =
                frameCopy ? odfChild(frameCopy, OdfDrawNamespace, QStringLiteral("text-box")) : XmlNode();
            const XmlNode anchor = frameCopy ? anchorParagraph(frameCopy) : XmlNode();
            if (!box || !anchor)
                break;
            boxes.push_back(box);
            paragraphs.push_back(anchor);
            tops.push_back(topCopy);
        }
        for (size_t k = 0; k < tops.size(); ++k)
            numberSheet(writer, tops[k], int(used[k]) + 1, int(drawn.sheets.size()));
    }
    for (size_t k = 0; k < used.size() && k < boxes.size(); ++k) {
        clearMarker(boxes[k]);
        const OfficePoint origin = drawn.origins[used[k]];
        writer.appendShapes(paragraphs[k], drawn.sheets[used[k]], MakePoint(origin.X - offset.X, origin.Y - offset.Y));
    }
    writer.finish(drawn.pictures);
    return drawn.report;
}

// The worksheet that holds a node.
XmlNode sheetOf(const XmlNode& node)
{
    for (XmlNode n = node.parent(); n && n.isElement(); n = n.parent())
        if (n.localName() == u"table" && n.namespaceUri() == OdfTableNamespace)
            return n;
    return {};
}

// A worksheet's name that no sheet of the workbook has: "Чертеж (2)", within the 31 characters
// a workbook allows.
QString freeSheetName(const XmlNode& spreadsheet, const QString& base, int number)
{
    QSet<QString> taken;
    for (const XmlNode& t : spreadsheet.childElements())
        if (t.localName() == u"table")
            taken << t.attributeByLocalName(QStringLiteral("name")).value_or(QString()).toLower();
    for (int n = number;; ++n) {
        const QString tail = QStringLiteral(" (") + QString::number(n) + u')';
        const QString name = base.left(31 - tail.size()) + tail;
        if (!taken.contains(name.toLower()))
            return name;
    }
}

// The section's title, "Масштаб 1:" with the scale and the sheet's number, side by side in a
// band above the frame (below it when the frame leaves no room above).
std::vector<OfficeShape> sheetHeading(const QString& title, double scale, const QString& number, OfficePoint at,
                                      double W, double H)
{
    constexpr double Band = 1000, Gap = 100;
    const double top = at.Y >= Band + Gap ? at.Y - Band - Gap : at.Y + H + Gap;
    OfficeDrawingDocument none;
    RecordingPage page;
    const auto text = [&](double from, double to, const QString& s, qint32 adjust, float height) {
        if (!s.isEmpty())
            TextOO(none, page, MakePoint(at.X + W * from, top), MakeSize(W * (to - from), Band), s,
                   QStringLiteral("черный"), adjust, false, false, height, 0, nullptr);
    };
    text(0, 0.6, title, 0, 12);
    if (!page.shapes.empty())
        page.shapes.back().CharWeight = 150;
    if (scale > 0)
        text(0.6, 0.85, QStringLiteral("Масштаб 1:") + QString::number(scale, 'g', 12).replace(u'.', u','), 1, 10);
    text(0.85, 1, number, 1, 10);
    return std::move(page.shapes);
}

int greatestZIndex(const XmlNode& sheet)
{
    int greatest = -1;
    sheet.walkElements([&](const platform::XmlElementView& e, int) {
        if (const std::optional<QByteArrayView> z = e.attribute("draw:z-index"))
            greatest = std::max(greatest, QByteArray(z->data(), z->size()).toInt());
        return true;
    });
    return greatest;
}

PlanReport drawIntoSpreadsheet(OdfDocument& filled, document::Document& doc, int section, int copy,
                               const PlanFrame& found)
{
    const XmlNode frame = found.frame.node;
    const XmlNode sheet = sheetOf(frame);
    if (!sheet)
        return {};
    const double W = found.frame.width, H = found.frame.height;
    const OfficePoint at{lengthOf(frame, QStringLiteral("x")), lengthOf(frame, QStringLiteral("y"))};
    PlanOnSheets drawn;
    drawOnSheets(doc, section, copy, W, H, PrintApplication::Excel, drawn);
    const std::vector<size_t>& used = drawn.used;
    if (used.empty())
        return drawn.report;
    // Further sheets: copies of the worksheet after it, made before any frame is filled.
    const QString shapeName = frame.localName();
    const QList<XmlNode> shapesThere = sheet.descendantElements({shapeName});
    const qsizetype frameIndex = shapesThere.indexOf(frame);
    const QString sheetName = sheet.attributeByLocalName(QStringLiteral("name")).value_or(QString());
    std::vector<XmlNode> frames{frame};
    XmlNode previous = sheet;
    for (size_t k = 1; k < used.size(); ++k) {
        XmlNode next = previous.nextSibling();
        XmlNode copyOf = next ? next.insertCopyBefore(sheet) : sheet.parent().appendCopy(sheet);
        if (!copyOf)
            break;
        const QString name = freeSheetName(sheet.parent(), sheetName, int(used[k]) + 1);
        for (const platform::XmlAttribute& a : copyOf.attributes()) {
            if (a.namespaceUri != OdfTableNamespace)
                continue;
            if (a.localName == u"name")
                copyOf.setAttribute(a.name, name);
            else if (a.localName == u"print-ranges")
                copyOf.setAttribute(
                    a.name, QString(a.value)
                                .replace(u'\'' + sheetName + QStringLiteral("'."), u'\'' + name + QStringLiteral("'."))
                                .replace(sheetName + u'.', u'\'' + name + QStringLiteral("'.")));
        }
        const QList<XmlNode> copies = copyOf.descendantElements({shapeName});
        if (frameIndex < 0 || frameIndex >= copies.size())
            break;
        frames.push_back(copies[frameIndex]);
        previous = copyOf;
    }
    OdfShapeWriter writer(filled);
    writer.setFirstZIndex(greatestZIndex(sheet) + 1);
    const QString title = doc.definitions().SectionTitles.value(section);
    for (size_t k = 0; k < used.size() && k < frames.size(); ++k) {
        XmlNode f = frames[k];
        if (f.localName() == u"frame") {
            if (XmlNode box = odfChild(f, OdfDrawNamespace, QStringLiteral("text-box")))
                clearMarker(box);
        } else {
            clearShapeMarker(f);
        }
        const OfficePoint origin = drawn.origins[used[k]];
        // The drawing beside the frame, over it, in the frame's own terms of place.
        XmlNode last =
            writer.insertSheetShapesAfter(f, drawn.sheets[used[k]], MakePoint(origin.X - at.X, origin.Y - at.Y));
        const QString number =
            used.size() > 1 ? sheetNumberText(int(used[k]) + 1, int(drawn.sheets.size())) : QString();
        writer.insertSheetShapesAfter(last ? last : f, sheetHeading(title, drawn.scale, number, at, W, H), {});
    }
    writer.finish(drawn.pictures);
    return drawn.report;
}

} // namespace

bool hasPlanFrame(const OdfDocument& unfilled, const definitions::DefinitionStore& defs, int section,
                  PrintApplication application)
{
    return bool(planFrameOf(unfilled, defs, section, application));
}

std::optional<DrawnScale> drawnPlanScale(OdfDocument& unfilled, document::Document& doc, int section, int copy,
                                         PrintApplication application)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    const int row = scaleFieldRow(defs, defs.SectionKeys.value(section));
    if (row < 0 || !frame::trimSpaces(doc.Элемент(document::elementCode(std::max(copy, 1), row)).text()).isEmpty())
        return std::nullopt;
    const PlanFrame f = planFrameOf(unfilled, defs, section, application);
    if (!f || hasSectionPicture(doc, section, copy))
        return std::nullopt;
    PlanExtent plan;
    collectPlan(doc, section, copy, plan);
    if (plan.empty())
        return std::nullopt;
    const double scale = printScale(doc, section, copy, plan.dX, plan.dY, f.frame.width, f.frame.height);
    if (!(scale > 0))
        return std::nullopt;
    return DrawnScale{row, scale};
}

PlanReport drawPlanIntoDocument(OdfDocument& filled, document::Document& doc, int section, int copy,
                                PrintApplication application)
{
    const PlanFrame found = planFrameOf(filled, doc.definitions(), section, application);
    if (!found)
        return {};
    if (filled.kind() == OdfKind::Spreadsheet)
        return drawIntoSpreadsheet(filled, doc, section, copy, found);
    return drawIntoText(filled, doc, section, copy, application, found);
}

} // namespace kvx::printing

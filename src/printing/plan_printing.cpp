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
        LineOO(document_, lengthLabels_, x(l.Y1), y(l.X1), x(l.Y2), y(l.X2), l.LineStyle, l.LineColour, withLength, 0,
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

void drawPlanIntoDocument(OdfDocument& filled, document::Document& doc, int section, int copy,
                          PrintApplication application)
{
    if (filled.kind() != OdfKind::Text)
        return;
    const definitions::DefinitionStore& defs = doc.definitions();
    const QString key = defs.SectionKeys.value(section);
    const FrameMarkers markers = frameMarkers(defs.SchemaVersionCode);
    if (!markers.sectionKeys.contains(key))
        return;
    TemplateFrame frame;
    XmlNode textBox;
    for (const TemplateFrame& f : templateFrames(filled, application)) {
        if (!marksDrawing(f.text, key, markers))
            continue;
        textBox = odfChild(f.node, OdfDrawNamespace, QStringLiteral("text-box"));
        if (textBox) {
            frame = f;
            break;
        }
    }
    const double W = frame.width, H = frame.height;
    if (!textBox || !(W > 0) || !(H > 0))
        return;

    OfficeDrawingDocument pictures;
    OdfShapeWriter writer(filled);
    // A picture of the section takes the frame.
    RecordingPage picture;
    QString suffix;
    const PictureFrame whole{0, 0, W, H};
    if (application == PrintApplication::Word) {
        WordPage page{picture};
        InsertPictureIntoWordDocument(pictures, page, doc, section, copy, suffix, whole, false);
    } else {
        InsertPictureIntoWriterDocument(pictures, picture, doc, section, copy, suffix, whole, &picture);
    }
    const XmlNode paragraph = anchorParagraph(frame.node);
    if (!paragraph)
        return;
    const OfficePoint offset = frameOffset(filled, frame.node, W);
    if (!picture.shapes.empty()) {
        clearMarker(textBox);
        writer.appendShapes(paragraph, picture.shapes, MakePoint(-offset.X, -offset.Y));
        writer.finish(pictures);
        return;
    }

    drawing::DrawingData data;
    drawing::CollectDrawingData(doc, section, copy, data);
    const drawing::PointArray& points = data.DrawingPointArray;
    const drawing::LineArray& lines = data.DrawingLineArray;
    // The registered raster lies under the plan, the extent widened to it as the scale is.
    const document::RasterRecord* raster = document::RasterTable().find(section, copy);
    const bool withRaster = raster && raster->Registered && raster->WorldMaxX > raster->WorldMinX
                            && raster->WorldMaxY > raster->WorldMinY && QFileInfo(raster->FileName).isReadable();
    if (points.empty() && lines.empty() && !withRaster)
        return;
    int last = -1;
    drawing::Extent e = drawing::PointsExtent(points, 0, last, lines);
    if (withRaster)
        drawing::widenByRaster(e, *raster);
    const double dX = e.maxX - e.minX > 0 ? e.maxX - e.minX : 1;
    const double dY = e.maxY - e.minY > 0 ? e.maxY - e.minY : 1;
    PlanLayout layout{e.minX, e.maxX, e.minY, e.maxY, printScale(doc, section, copy, dX, dY, W, H), shortNumbers(doc)};
    if (!(layout.scale > 0))
        return;
    PlacedShapes page;
    drawPlan(pictures, page, points, lines, layout, &page, LabelStyles(), &page.next);

    // The sheets of the frame's size the drawing covers; one drawing that fits is centred.
    const double totalWidth = (e.maxY - e.minY) * layout.unitsPerMetre();
    const double totalHeight = (e.maxX - e.minX) * layout.unitsPerMetre();
    const int columns = std::max(1, int(std::ceil(totalWidth / W - 1e-9)));
    const int rows = std::max(1, int(std::ceil(totalHeight / H - 1e-9)));
    constexpr int MaxSheets = 400;
    if (columns * rows > MaxSheets)
        return;
    const SheetGrid grid{W, H, columns, rows};
    std::vector<std::vector<OfficeShape>> sheets(size_t(grid.count()));
    std::vector<OfficePoint> origins(sheets.size());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            origins[size_t(r * columns + c)] = MakePoint(c * W, r * H);
    if (sheets.size() == 1)
        origins[0] = MakePoint(-(W - totalWidth) / 2, -(H - totalHeight) / 2);
    // The raster only on a drawing of one sheet: a picture is not cut at a sheet's edge.
    if (withRaster && sheets.size() == 1) {
        RecordingPage under;
        PictureOO(pictures, under, MakePoint(layout.pageX(raster->WorldMinY), layout.pageY(raster->WorldMaxX)),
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

    // A drawing of several sheets: the user ticks the sheets to print; a sheet with nothing on
    // it prints only when asked. Cancel leaves every sheet with a drawing on it.
    std::vector<bool> wanted(sheets.size(), true);
    bool printEmpty = false;
    if (sheets.size() > 1) {
        const PrintDialogServices& dialogs = printDialogServices();
        PrintSelectionModel choice = PrintSelectionModel::sheets(doc.definitions().SectionTabCaptions.value(section),
                                                                 int(sheets.size()), printEmptySheetsSetting());
        if (dialogs.showPrintSelection && dialogs.showPrintSelection(choice)) {
            const SheetChoice chosen = choice.acceptSheets();
            savePrintEmptySheetsSetting(chosen.printEmpty);
            printEmpty = chosen.printEmpty;
            for (size_t i = 0; i < wanted.size(); ++i)
                wanted[i] = chosen.sheets.value(qsizetype(i));
        }
    }
    std::vector<size_t> used;
    for (size_t i = 0; i < sheets.size(); ++i)
        if (wanted[i] && (printEmpty || !sheets[i].empty()))
            used.push_back(i);
    if (used.empty())
        return;
    // Further sheets: copies of the frame's paragraph, each on a page of its own, made before the
    // frame is filled.
    std::vector<XmlNode> boxes{textBox};
    std::vector<XmlNode> paragraphs{paragraph};
    if (used.size() > 1) {
        int frameIndex = 0;
        const QList<XmlNode> framesThere = paragraph.descendantElements({QStringLiteral("frame")});
        for (int i = 0; i < framesThere.size(); ++i)
            if (framesThere[i] == frame.node)
                frameIndex = i;
        const QString breakStyle =
            writer.pageBreakStyle(paragraph.attributeByLocalName(QStringLiteral("style-name")).value_or(QString()));
        XmlNode previous = paragraph;
        for (size_t k = 1; k < used.size(); ++k) {
            XmlNode next = previous.nextSibling();
            XmlNode copyOf = next ? next.insertCopyBefore(paragraph) : paragraph.parent().appendCopy(paragraph);
            if (!copyOf)
                break;
            QString styleAttribute = paragraph.prefix() + QStringLiteral(":style-name");
            for (const platform::XmlAttribute& a : copyOf.attributes())
                if (a.localName == u"style-name")
                    styleAttribute = a.name;
            copyOf.setAttribute(styleAttribute, breakStyle);
            const QList<XmlNode> copies = copyOf.descendantElements({QStringLiteral("frame")});
            const XmlNode box = frameIndex < copies.size()
                                    ? odfChild(copies[frameIndex], OdfDrawNamespace, QStringLiteral("text-box"))
                                    : XmlNode();
            if (!box)
                break;
            boxes.push_back(box);
            paragraphs.push_back(copyOf);
            previous = copyOf;
        }
    }
    for (size_t k = 0; k < used.size() && k < boxes.size(); ++k) {
        clearMarker(boxes[k]);
        const OfficePoint origin = origins[used[k]];
        writer.appendShapes(paragraphs[k], sheets[used[k]], MakePoint(origin.X - offset.X, origin.Y - offset.Y));
    }
    writer.finish(pictures);
}

} // namespace kvx::printing

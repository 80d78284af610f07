/*
 * Walks the OpenDocument tree of a template, gathers the frames and shapes that hold text, and
 * takes a drawing size from those whose text begins with a marker word. readDrawingFrame runs the
 * whole chain: readTemplate yields the document, templateFrames picks the body or the active sheet
 * and lets FrameWalk list its frames, and drawingFrameSize measures the marked ones. Lengths stay
 * in hundredths of a millimetre until drawingFrameSize converts them to the application's unit, so
 * the start size must already be in that unit. The application also decides how a frame's
 * paragraphs are joined, and with that which frames are recognised as marked.
 */
#include "printing/template_frames.h"

#include "document/section_keys.h"
#include "frame/text_normalisation.h"
#include "printing/template_reading.h"

#include <algorithm>
#include <cmath>

namespace kvx::printing {

using platform::XmlDocument;
using platform::XmlNode;

namespace {

// ODF puts a shape's width, height, title and description in this namespace. Nodes are matched by
// namespace and local name, not by prefix, because a file may bind other prefixes.
const QString SvgNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
const QString ConfigNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:config:1.0");
const QString DrawingMarker = QStringLiteral("Чертеж");

// Drawing shapes that hold a text of their own, as a text box does.
const QStringList TextShapes{QStringLiteral("custom-shape"), QStringLiteral("rect"),
                             QStringLiteral("ellipse"),      QStringLiteral("circle"),
                             QStringLiteral("polygon"),      QStringLiteral("regular-polygon"),
                             QStringLiteral("path"),         QStringLiteral("caption")};

bool isElement(const XmlNode& n, const QString& ns, QStringView local)
{
    return n.isElement() && n.localName() == local && n.namespaceUri() == ns;
}

// Headings count as well, so a marker word set in a heading style is still found.
bool isParagraph(const XmlNode& n)
{
    return n.namespaceUri() == OdfTextNamespace && (n.localName() == u"p" || n.localName() == u"h");
}

// What a paragraph shows; frames anchored in it, notes and comments are not its text.
void appendInline(const XmlNode& node, QString& out)
{
    for (const XmlNode& c : node.children()) {
        const XmlNode::Kind kind = c.kind();
        if (kind == XmlNode::Kind::Text || kind == XmlNode::Kind::CData) {
            out += c.text();
            continue;
        }
        if (kind != XmlNode::Kind::Element)
            continue;
        const QString ns = c.namespaceUri();
        const QString local = c.localName();
        if (ns == OdfTextNamespace) {
            // ODF writes a run of spaces as one element with a count. A missing, unreadable or
            // zero count gives one space, and the upper bound keeps a huge count from filling
            // memory: "5000" gives 1000 spaces.
            if (local == u"s") {
                bool ok = false;
                const int n = c.attributeByLocalName(QStringLiteral("c")).value_or(QStringLiteral("1")).toInt(&ok);
                out += QString(ok ? std::clamp(n, 1, 1000) : 1, u' ');
            } else if (local == u"tab") {
                out += u'\t';
            } else if (local == u"line-break") {
                out += u'\n';
            } else if (local != u"note") {
                // Spans and links are entered so that a word split over differently formatted runs
                // comes out whole: "Чер" and "теж" in two spans read "Чертеж".
                appendInline(c, out);
            }
        } else if (ns != OdfDrawNamespace && ns != SvgNamespace && ns != OdfOfficeNamespace) {
            appendInline(c, out);
        }
    }
}

// The paragraphs of a text box or shape, lists and tables within it included.
void collectParagraphs(const XmlNode& node, QStringList& paragraphs)
{
    // Frames inside the box are passed over, so their text is not credited to the outer frame;
    // FrameWalk::visit reaches them on its own and lists them separately.
    for (const XmlNode& c : node.childElements()) {
        if (isParagraph(c)) {
            QString text;
            appendInline(c, text);
            paragraphs << text;
        } else if (c.namespaceUri() != OdfDrawNamespace && c.namespaceUri() != SvgNamespace
                   && c.namespaceUri() != OdfOfficeNamespace) {
            collectParagraphs(c, paragraphs);
        }
    }
}

// Looks at direct children only, and an empty paragraph is enough. Such a shape becomes a frame
// with empty text, which for Excel is then read by its alternative text.
bool holdsText(const XmlNode& shape)
{
    for (const XmlNode& c : shape.childElements())
        if (isParagraph(c) || isElement(c, OdfTextNamespace, u"list"))
            return true;
    return false;
}

// A non-empty description wins wherever it stands among the children, so a title is only
// remembered until the loop has seen them all.
QString alternativeText(const XmlNode& shape)
{
    QString title;
    for (const XmlNode& c : shape.childElements()) {
        if (isElement(c, SvgNamespace, u"desc") && !c.text().isEmpty())
            return c.text();
        if (isElement(c, SvgNamespace, u"title") && title.isEmpty())
            title = c.text();
    }
    return title;
}

// A missing attribute and a value odfLength rejects both give 0, so the caller cannot tell them
// apart.
double lengthOf(const XmlNode& shape, const QString& attribute)
{
    for (const platform::XmlAttribute& a : shape.attributes())
        if (a.localName == attribute && a.namespaceUri == SvgNamespace)
            return odfLength(a.value).value_or(0);
    return 0;
}

// Collects into one list that visit keeps appending to, so each walk serves a single root.
class FrameWalk {
public:
    explicit FrameWalk(PrintApplication application) : application_(application) {}

    // Lists a frame before the frames nested in it, which gives document order.
    void visit(const XmlNode& node)
    {
        for (const XmlNode& c : node.childElements()) {
            if (c.namespaceUri() == OdfDrawNamespace) {
                const QString local = c.localName();
                // This also skips the descent below, so nothing inside a group is listed, however
                // deep.
                if (local == u"g")
                    continue;
                // Stays null, and so false, for a frame without a text box, such as a picture, and
                // for a shape without text; those are not listed but are still searched for nested
                // frames.
                XmlNode textBody;
                if (local == u"frame") {
                    for (const XmlNode& f : c.childElements())
                        if (isElement(f, OdfDrawNamespace, u"text-box")) {
                            textBody = f;
                            break;
                        }
                } else if (TextShapes.contains(local) && holdsText(c)) {
                    textBody = c;
                }
                if (textBody)
                    take(c, textBody);
            }
            visit(c);
        }
    }

    QList<TemplateFrame> frames;

private:
    // The size comes from the outer element and the text from the body. For a draw:frame these are
    // two nodes, for a drawing shape the same one.
    void take(const XmlNode& shape, const XmlNode& body)
    {
        QStringList paragraphs;
        collectParagraphs(body, paragraphs);
        TemplateFrame f;
        f.node = shape;
        // The separator decides whether a marker broken over paragraphs counts. "Чер" and "теж" in
        // two paragraphs read "Чертеж" for Word, which marks the frame, but stay apart for Writer
        // and Excel, which do not match it.
        switch (application_) {
        case PrintApplication::Word: f.text = paragraphs.join(QString()); break;
        case PrintApplication::Writer: f.text = paragraphs.join(u'\n'); break;
        case PrintApplication::Excel:
            f.text = paragraphs.join(u'\r');
            if (f.text.isEmpty())
                f.text = alternativeText(shape);
            break;
        }
        f.width = lengthOf(shape, QStringLiteral("width"));
        f.height = lengthOf(shape, QStringLiteral("height"));
        frames << f;
    }

    PrintApplication application_;
};

// The name of the sheet a spreadsheet was left on, from its view settings; empty when none.
QString activeSheetName(const OdfDocument& document)
{
    // Missing or unparsable settings are no error: the empty name makes activeSheet fall back to
    // the first sheet.
    const std::optional<QByteArray> bytes = document.part(QStringLiteral("settings.xml"));
    if (!bytes)
        return {};
    const XmlDocument settings = XmlDocument::parseBytes(*bytes);
    if (settings.isNull())
        return {};
    QList<XmlNode> items = settings.root().descendantElements({QStringLiteral("config-item")});
    for (const XmlNode& item : items)
        if (item.namespaceUri() == ConfigNamespace
            && item.attributeByLocalName(QStringLiteral("name")) == QStringLiteral("ActiveTable"))
            return item.text();
    return {};
}

// Returns a null node for a document whose body is neither text nor a spreadsheet; templateFrames
// then returns no frames.
XmlNode officeBody(const OdfDocument& document)
{
    for (const XmlNode& part : document.content().root().childElements())
        if (isElement(part, OdfOfficeNamespace, u"body"))
            for (const XmlNode& body : part.childElements())
                if (isElement(body, OdfOfficeNamespace, u"text") || isElement(body, OdfOfficeNamespace, u"spreadsheet"))
                    return body;
    return {};
}

// The sheet an application shows on opening: the one named active, else the first.
XmlNode activeSheet(const OdfDocument& document, const XmlNode& body)
{
    // A name that matches no sheet falls back to the first sheet just as an empty one does. The
    // result is null only when the body has no sheet at all.
    const QString active = activeSheetName(document);
    XmlNode first;
    for (const XmlNode& sheet : body.childElements()) {
        if (!isElement(sheet, OdfTableNamespace, u"table"))
            continue;
        if (!first)
            first = sheet;
        if (!active.isEmpty() && sheet.attributeByLocalName(QStringLiteral("name")) == active)
            return sheet;
    }
    return first;
}

// An inch is 2540 hundredths of a millimetre and 72 points, so a 17 cm frame, 17000 here, becomes
// about 481.9 points for Word and Excel.
double inUnitOf(PrintApplication application, double hundredthsOfMm)
{
    return application == PrintApplication::Writer ? hundredthsOfMm : hundredthsOfMm * 72 / 2540;
}

} // namespace

// The lists are paired by index. In version 6 both sections use the same word, so only the section
// key tells their frames apart.
FrameMarkers frameMarkers(int schemaVersionCode)
{
    if (schemaVersionCode == 6)
        return {{document::sections::Constructions, document::sections::Plan}, {DrawingMarker, DrawingMarker}};
    return {{document::sections::Plan}, {DrawingMarker}};
}

bool marksDrawing(const QString& text, const QString& sectionKey, const FrameMarkers& markers)
{
    // Both sides are upper-cased, so the case of the template's text and of the marker does not
    // matter. Only the beginning has to match: "чертеж участка" marks a frame, "План, чертеж" does
    // not.
    const QString t = frame::trimSpaces(text).toUpper();
    if (t.isEmpty())
        return false;
    // Stops at the shorter list, so lists of unequal length are never indexed past their end.
    for (qsizetype i = 0; i < markers.words.size() && i < markers.sectionKeys.size(); ++i)
        if (t.startsWith(markers.words[i].toUpper()) && sectionKey == markers.sectionKeys[i])
            return true;
    return false;
}

QList<TemplateFrame> templateFrames(const OdfDocument& document, PrintApplication application)
{
    const XmlNode body = officeBody(document);
    if (!body)
        return {};
    FrameWalk walk(application);
    if (document.kind() == OdfKind::Spreadsheet) {
        if (const XmlNode sheet = activeSheet(document, body))
            walk.visit(sheet);
    } else {
        walk.visit(body);
    }
    return walk.frames;
}

// No unit name here is the ending of another, so at most one matches and the order of the table
// does not matter. "6.6925in" gives 6.6925 × 2540, about 16999; a number without a unit gives
// nullopt.
std::optional<double> odfLength(const QString& text)
{
    const QString t = text.trimmed().toLower();
    struct Unit {
        const char16_t* name;
        double hundredthsOfMm;
    };
    static const Unit units[] = {{u"cm", 1000},        {u"mm", 100},        {u"inch", 2540},     {u"in", 2540},
                                 {u"pt", 2540.0 / 72}, {u"pc", 2540.0 / 6}, {u"px", 2540.0 / 96}};
    for (const Unit& u : units) {
        const QString name = QString::fromUtf16(u.name);
        if (!t.endsWith(name))
            continue;
        const QString number = t.left(t.size() - name.size()).trimmed();
        // Digits with at most one decimal point, as ODF writes a length.
        bool digit = false;
        int points = 0;
        for (qsizetype i = 0; i < number.size(); ++i) {
            const QChar c = number[i];
            if (c == u'.')
                ++points;
            else if (frame::isDigitChar(c))
                digit = true;
            else if (!(i == 0 && c == u'+'))
                return std::nullopt;
        }
        bool ok = false;
        const double v = number.toDouble(&ok);
        if (!digit || points > 1 || !ok || !std::isfinite(v * u.hundredthsOfMm))
            return std::nullopt;
        return v * u.hundredthsOfMm;
    }
    return std::nullopt;
}

double frameUnitsPerMetre(PrintApplication application)
{
    return application == PrintApplication::Writer ? 100000.0 : 72 / 2.54 * 100;
}

FrameSize drawingFrameSize(const QList<TemplateFrame>& frames, PrintApplication application, const QString& sectionKey,
                           const FrameMarkers& markers, FrameSize start)
{
    FrameSize s = start;
    for (const TemplateFrame& f : frames) {
        if (!marksDrawing(f.text, sectionKey, markers))
            continue;
        const double w = inUnitOf(application, f.width);
        const double h = inUnitOf(application, f.height);
        // Zero means no size yet. From a zero start, marked frames of 300 × 200 and 250 × 400 give
        // 250 × 200, which neither frame has. A non-zero start competes like a frame already seen.
        if (s.width == 0 || s.width > w)
            s.width = w;
        if (s.height == 0 || s.height > h)
            s.height = h;
    }
    return s;
}

FrameReading readDrawingFrame(const QString& path, PrintApplication application, const QString& sectionKey,
                              const FrameMarkers& markers, FrameSize start)
{
    FrameReading r;
    // Set before reading, so each outcome other than Ready returns the caller's start size.
    r.size = start;
    const OdfKind kind = application == PrintApplication::Excel ? OdfKind::Spreadsheet : OdfKind::Text;
    const TemplateReading t = readTemplate(path, kind, application != PrintApplication::Writer);
    // The document is dereferenced in the Ready case alone.
    switch (t.outcome) {
    case TemplateReading::Outcome::Ready:
        r.size = drawingFrameSize(templateFrames(*t.document, application), application, sectionKey, markers, start);
        break;
    case TemplateReading::Outcome::NoConverter:
        r.failure =
            application == PrintApplication::Excel
                ? QStringLiteral("Для расчета масштаба по шаблону Microsoft Excel (*.xlt) нужна программа "
                                 "LibreOffice Calc. Установите пакет libreoffice-calc-nogui и повторите расчет.")
                : QStringLiteral("Для расчета масштаба по шаблону Microsoft Word (*.dot) нужна программа "
                                 "LibreOffice Writer. Установите пакет libreoffice-writer-nogui и повторите "
                                 "расчет.");
        break;
    case TemplateReading::Outcome::NotConverted:
        r.failure =
            QStringLiteral("Не удалось преобразовать файл шаблона: ") + path + QStringLiteral(". Ошибка: ") + t.failure;
        break;
    // The failure text stays empty here, so the caller sees the same result as for a template
    // without a marked frame.
    case TemplateReading::Outcome::Damaged: // no frame to measure, as with no file
    case TemplateReading::Outcome::Unreadable: break;
    }
    return r;
}

} // namespace kvx::printing

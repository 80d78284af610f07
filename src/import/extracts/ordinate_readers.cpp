/*
 * Turns the spatial elements of one object into point records appended to the caller's buffer.
 * ReadOrdinates picks the element reader by vocabulary: one takes values from attributes, the
 * other from child elements. Around each element it notes the buffer's size, lets the reader
 * append, then hands that index to CloseReadContour, which closes the ring if needed. The index
 * must be taken before reading, since it is what keeps the points of earlier rings and objects out
 * of the closing.
 */
#include "import/extracts/ordinate_readers.h"

#include "frame/numbers.h"

namespace kvx::import_extracts {

namespace {

using platform::XmlNode;

bool isNamed(const XmlNode& n, QStringView a, QStringView b = {})
{
    // ReadOrdinates passes child nodes of whatever kind, so those that are not elements are turned
    // away before their name is compared.
    if (!n.isElement())
        return false;
    const QString name = n.localName();
    return name == a || (!b.isEmpty() && name == b);
}

XmlNode firstChildNamed(const XmlNode& n, QStringView name)
{
    for (const XmlNode& c : n.childElements())
        if (c.localName() == name)
            return c;
    return {};
}

double attributeNumber(const XmlNode& n, const QString& name)
{
    const std::optional<QString> v = n.attributeByLocalName(name);
    // A missing attribute reads as 0.0, so an ordinate without "X" still becomes a point, at X 0,
    // and is not dropped.
    return v ? frame::LeadingNumber(*v) : 0.0;
}

// The first present number source with its prefix; presence decides, not content.
QString attributeDesignation(const XmlNode& unit, const XmlNode& ordinate, bool ordinals)
{
    struct Source {
        bool onUnit;
        QString number;
        QString prefix;
    };
    // The order of the rows is their priority. The two ordinal rows must stay last, at index 4 and
    // 5, because the loop below cuts them off by index when `ordinals` is false.
    static const Source sources[] = {
        {false, QStringLiteral("Num_Geopoint"), QStringLiteral("Point_Pref")},
        {false, QStringLiteral("NumGeopoint"), QStringLiteral("PointPref")},
        {true, QStringLiteral("Su_Nmb"), QStringLiteral("Point_Pref")},
        {true, QStringLiteral("SuNmb"), QStringLiteral("PointPref")},
        {false, QStringLiteral("Ord_Nmb"), QStringLiteral("Point_Pref")},
        {false, QStringLiteral("OrdNmb"), QStringLiteral("PointPref")},
    };
    for (size_t i = 0; i < std::size(sources); ++i) {
        if (!ordinals && i >= 4)
            break;
        const Source& s = sources[i];
        const std::optional<QString> number = (s.onUnit ? unit : ordinate).attributeByLocalName(s.number);
        if (!number)
            continue;
        // The prefix comes from the ordinate even when the number was found on the unit. Prefix
        // "a" with number "5" gives "a5"; without a prefix the number stands alone.
        std::optional<QString> prefix = ordinate.attributeByLocalName(s.prefix);
        return prefix ? *prefix + *number : *number;
    }
    return {};
}

drawing::PointRecord newPoint(const QString& contourDesignation)
{
    drawing::PointRecord p;
    p.ContourDesignation = contourDesignation;
    return p;
}

// Children of the element count as units whatever their name; the name is checked one level down.
// A unit with two ordinates gives two points, which share its number when that comes from the
// unit.
void readAttributeElement(const XmlNode& element, const QString& contour, bool ordinals, drawing::PointArray& out)
{
    for (const XmlNode& unit : element.childElements()) {
        for (const XmlNode& ordinate : unit.childElements()) {
            if (ordinate.localName() != u"Ordinate")
                continue;
            drawing::PointRecord p = newPoint(contour);
            p.X = attributeNumber(ordinate, QStringLiteral("X"));
            p.Y = attributeNumber(ordinate, QStringLiteral("Y"));
            p.Designation = attributeDesignation(unit, ordinate, ordinals);
            out.push_back(std::move(p));
        }
    }
}

double childNumber(const XmlNode& ordinate, QStringView name)
{
    const XmlNode c = firstChildNamed(ordinate, name);
    return c ? frame::numberFromText(c.text()) : 0.0;
}

// One spatial element of a lower-case run: the ordinates of its first child.
void readLowerCaseElement(const XmlNode& element, const QString& contour, drawing::PointArray& out)
{
    const QList<XmlNode> kids = element.childElements();
    // An empty list has no first(). The ring then adds no point, and CloseReadContour finds
    // nothing to close.
    if (kids.isEmpty())
        return;
    for (const XmlNode& ordinate : kids.first().childElements()) {
        if (ordinate.localName() != u"ordinate")
            continue;
        drawing::PointRecord p = newPoint(contour);
        p.X = childNumber(ordinate, u"x");
        p.Y = childNumber(ordinate, u"y");
        XmlNode number = firstChildNamed(ordinate, u"num_geopoint");
        // The ordinal is asked for when "num_geopoint" is absent, not when it is empty: an empty
        // one leaves the point without a designation.
        if (!number)
            number = firstChildNamed(ordinate, u"ord_nmb");
        if (number)
            p.Designation = number.text();
        out.push_back(std::move(p));
    }
}

} // namespace

void CloseReadContour(drawing::PointArray& points, int first, const QString& contourDesignation, bool renameOnFirst)
{
    const int last = int(points.size()) - 1;
    // Covers a ring that gave no point as well as one of a single point: with 4 points in the
    // buffer before an empty ring, first is 4 and last is 3.
    if (first < 0 || last <= first)
        return;
    drawing::PointRecord& end = points[size_t(last)];
    const drawing::PointRecord& start = points[size_t(first)];
    // The comparison is exact, without a tolerance. Take a start "1" and an end "5", both at (10,
    // 20): with renaming the end becomes "1" and the test below finds the ring closed; without it
    // a further point "1" is appended on the same spot.
    if (renameOnFirst && end.X == start.X && end.Y == start.Y)
        end.Designation = start.Designation;
    if (end.Designation == start.Designation && end.X == start.X && end.Y == start.Y)
        return;
    // Filled before push_back, since growing the array may move its storage and leave `start` and
    // `end` dangling. Fields other than these four keep the defaults of a new record.
    drawing::PointRecord copy = newPoint(contourDesignation);
    copy.X = start.X;
    copy.Y = start.Y;
    copy.Designation = start.Designation;
    points.push_back(std::move(copy));
}

void ReadOrdinates(const XmlNode& node, const QString& contourDesignation, OrdinateVocabulary vocabulary,
                   ImportPointBuffer& buffer)
{
    drawing::PointArray& out = buffer.DrawingPointArray;
    // Wraps the reading of one ring, so that both vocabulary branches close their rings the same
    // way; renaming is switched off for Newer alone.
    auto element = [&](auto read) {
        const int first = int(out.size());
        read();
        CloseReadContour(out, first, contourDesignation, vocabulary != OrdinateVocabulary::Newer);
    };
    for (const XmlNode& child : node.children()) {
        if (vocabulary == OrdinateVocabulary::LowerCase) {
            if (!isNamed(child, u"spatials_elements"))
                continue;
            // Each element of a run is a ring of its own (an outer bound, its holes).
            for (const XmlNode& ring : child.childElements())
                element([&] { readLowerCaseElement(ring, contourDesignation, out); });
        } else if (isNamed(child, u"Spatial_Element", u"SpatialElement")) {
            element([&] {
                readAttributeElement(child, contourDesignation, vocabulary == OrdinateVocabulary::Spatial, out);
            });
        }
    }
}

} // namespace kvx::import_extracts

#pragma once
// Writes territory plans with a cadastral block's bound, zones and territorial boundaries:
// the camel-case family of the other extracts ("SpatialData", "Bounds", "Zones") and the
// lower-case family of the newest plan ("spatial_data", the four boundary kinds,
// "zones_and_territories_boundaries"). Every contour is a square whose corner names it, so a
// test can tell which object's points were read.

#include "support/extract_builder.h"

#include <array>
#include <cmath>
#include <functional>

namespace kvx::test {

struct BlockContour {
    double x = 0; // the square's corner
    double y = 0;
    bool geometry = true;            // an entity spatial of its own (a parcel without: an empty one)
    std::optional<QString> numberPp; // the lower-case contour's number_pp
    int points = 4;                  // more: a polygon of that many corners inside the square
};

// A square contour with its corner at (x, 5000).
inline BlockContour blockAt(double x, std::optional<QString> numberPp = std::nullopt)
{
    return {x, 5000, true, std::move(numberPp)};
}

struct BlockObject {
    std::optional<QString> number; // AccountNumber / reg_numb_border; none: no element
    QList<BlockContour> contours;  // camel zone: the first alone; camel bound: one Boundary each
};

struct BlockContent {
    QString root = QStringLiteral("KPT");
    QString blockNumber = QStringLiteral("77:01:0004012");
    std::optional<BlockContour> bound; // the block bound; none: no container
    QList<BlockObject> zones;          // a container only when there are some
    // Camel-case: [0] the "Bound"s; lower-case: the four kinds in the order offered.
    std::array<QList<BlockObject>, 4> boundaries;
    // Writes the block's parcels (inside the block element, before the bound).
    std::function<void(XmlText&)> parcels;
};

inline SpatialRing blockSquare(const BlockContour& c)
{
    SpatialRing ring;
    if (c.points != 4) {
        for (int i = 0; i < c.points; ++i) {
            const double a = 2 * M_PI * i / c.points;
            SpatialPoint p;
            p.x = QString::number(c.x + 5 + 5 * std::cos(a), 'f', 2);
            p.y = QString::number(c.y + 5 + 5 * std::sin(a), 'f', 2);
            p.number = QString::number(i + 1);
            ring << p;
        }
        return ring;
    }
    const double dx[] = {0, 10, 10, 0};
    const double dy[] = {0, 0, 10, 10};
    for (int i = 0; i < 4; ++i) {
        SpatialPoint p;
        p.x = QString::number(c.x + dx[i], 'f', 2);
        p.y = QString::number(c.y + dy[i], 'f', 2);
        ring << p;
    }
    return ring;
}

// Camel-case: <root><CadastralBlocks><CadastralBlock CadastralNumber=...> with the parcels,
// "SpatialData", "Bounds" and "Zones".
inline QByteArray camelBlockPlan(const BlockContent& c)
{
    XmlText x;
    x.open(c.root, {{QStringLiteral("Version"), QStringLiteral("10")}});
    x.open(QStringLiteral("CadastralBlocks"));
    XmlText::Attributes block;
    if (!c.blockNumber.isEmpty())
        block.append({QStringLiteral("CadastralNumber"), c.blockNumber});
    x.open(QStringLiteral("CadastralBlock"), block);
    if (c.parcels)
        c.parcels(x);
    if (c.bound) {
        x.open(QStringLiteral("SpatialData"));
        if (c.bound->geometry)
            writeEntitySpatial(x, SpatialNames::Camel, {blockSquare(*c.bound)});
        x.close(QStringLiteral("SpatialData"));
    }
    if (!c.boundaries[0].isEmpty()) {
        x.open(QStringLiteral("Bounds"));
        for (const BlockObject& b : c.boundaries[0]) {
            x.open(QStringLiteral("Bound"));
            if (b.number)
                x.leaf(QStringLiteral("AccountNumber"), *b.number);
            x.open(QStringLiteral("Boundaries"));
            for (const BlockContour& k : b.contours) {
                x.open(QStringLiteral("Boundary"));
                if (k.geometry)
                    writeEntitySpatial(x, SpatialNames::Camel, {blockSquare(k)});
                x.close(QStringLiteral("Boundary"));
            }
            x.close(QStringLiteral("Boundaries"));
            x.close(QStringLiteral("Bound"));
        }
        x.close(QStringLiteral("Bounds"));
    }
    if (!c.zones.isEmpty()) {
        x.open(QStringLiteral("Zones"));
        for (const BlockObject& z : c.zones) {
            x.open(QStringLiteral("Zone"));
            if (z.number)
                x.leaf(QStringLiteral("AccountNumber"), *z.number);
            if (!z.contours.isEmpty() && z.contours.first().geometry)
                writeEntitySpatial(x, SpatialNames::Camel, {blockSquare(z.contours.first())});
            x.close(QStringLiteral("Zone"));
        }
        x.close(QStringLiteral("Zones"));
    }
    x.close(QStringLiteral("CadastralBlock"));
    x.close(QStringLiteral("CadastralBlocks"));
    x.close(c.root);
    return x.bytes();
}

// The record of a lower-case zone or boundary: its number below b_object_<kind>, its contours.
inline void writeLowerCaseRecord(XmlText& x, const QString& record, const QString& object, const BlockObject& o)
{
    x.open(record);
    x.open(object);
    x.open(QStringLiteral("b_object"));
    if (o.number)
        x.leaf(QStringLiteral("reg_numb_border"), *o.number);
    x.close(QStringLiteral("b_object"));
    x.close(object);
    x.open(QStringLiteral("b_contours_location"));
    x.open(QStringLiteral("contours"));
    for (const BlockContour& k : o.contours) {
        x.open(QStringLiteral("contour"));
        if (k.geometry)
            writeEntitySpatial(x, SpatialNames::LowerCase, {blockSquare(k)});
        if (k.numberPp)
            x.leaf(QStringLiteral("number_pp"), *k.numberPp);
        x.close(QStringLiteral("contour"));
    }
    x.close(QStringLiteral("contours"));
    x.close(QStringLiteral("b_contours_location"));
    x.close(record);
}

// Lower-case: extract_cadastral_plan_territory/cadastral_blocks/cadastral_block with its
// cadastral_number, the parcels' record_data, spatial_data and the boundary and zone lists;
// in UTF-8 with `utf8`, as the authority writes its newest plans.
inline QByteArray newestBlockPlan(const BlockContent& c, bool utf8 = false)
{
    XmlText x;
    x.open(QStringLiteral("extract_cadastral_plan_territory"));
    x.open(QStringLiteral("cadastral_blocks"));
    x.open(QStringLiteral("cadastral_block"));
    if (!c.blockNumber.isEmpty())
        x.leaf(QStringLiteral("cadastral_number"), c.blockNumber);
    if (c.parcels)
        c.parcels(x);
    if (c.bound) {
        x.open(QStringLiteral("spatial_data"));
        if (c.bound->geometry)
            writeEntitySpatial(x, SpatialNames::LowerCase, {blockSquare(*c.bound)});
        x.close(QStringLiteral("spatial_data"));
    }
    static const char* kinds[4][3] = {
        {"subject_boundaries", "subject_boundary_record", "b_object_subject_boundary"},
        {"municipal_boundaries", "municipal_boundary_record", "b_object_municipal_boundary"},
        {"inhabited_locality_boundaries", "inhabited_locality_boundary_record", "b_object_inhabited_locality_boundary"},
        {"coastline_boundaries", "coastline_record", "b_object_coastline"},
    };
    for (int k = 0; k < 4; ++k) {
        if (c.boundaries[k].isEmpty())
            continue;
        const QString list = QString::fromLatin1(kinds[k][0]);
        x.open(list);
        for (const BlockObject& o : c.boundaries[k])
            writeLowerCaseRecord(x, QString::fromLatin1(kinds[k][1]), QString::fromLatin1(kinds[k][2]), o);
        x.close(list);
    }
    if (!c.zones.isEmpty()) {
        x.open(QStringLiteral("zones_and_territories_boundaries"));
        for (const BlockObject& o : c.zones)
            writeLowerCaseRecord(x, QStringLiteral("zones_and_territories_record"),
                                 QStringLiteral("b_object_zones_and_territories"), o);
        x.close(QStringLiteral("zones_and_territories_boundaries"));
    }
    x.close(QStringLiteral("cadastral_block"));
    x.close(QStringLiteral("cadastral_blocks"));
    x.close(QStringLiteral("extract_cadastral_plan_territory"));
    if (!utf8)
        return x.bytes();
    return platform::TextCodec::decode(x.bytes())
        .replace(QStringLiteral("encoding=\"windows-1251\""), QStringLiteral("encoding=\"UTF-8\""))
        .toUtf8();
}

// A parcel of a block: its own geometry (one contour: an entity spatial of its own, several:
// "Contours" numbered 1, 2, ...; lower-case: always contours_location with number_pp when
// there are several), and the members of a united land use (camel-case only).
struct BlockParcel {
    QString number; // empty: no number
    QList<BlockContour> contours;
    QList<BlockContour> members; // a united land use ("Name" 02) with a member per contour
    bool forming = false;        // lower-case: a forming parcel, not a land record
};

inline std::function<void(XmlText&)> camelParcels(const QList<BlockParcel>& parcels)
{
    return [parcels](XmlText& x) {
        x.open(QStringLiteral("Parcels"));
        for (const BlockParcel& p : parcels) {
            XmlText::Attributes a;
            if (!p.number.isEmpty())
                a.append({QStringLiteral("CadastralNumber"), p.number});
            a.append({QStringLiteral("Name"), p.members.isEmpty() ? QStringLiteral("01") : QStringLiteral("02")});
            x.open(QStringLiteral("Parcel"), a);
            if (p.contours.size() == 1) {
                const BlockContour& own = p.contours.first();
                writeEntitySpatial(x, SpatialNames::Camel,
                                   own.geometry ? QList<SpatialRing>{blockSquare(own)} : QList<SpatialRing>{});
            } else if (!p.contours.isEmpty()) {
                x.open(QStringLiteral("Contours"));
                for (int k = 0; k < p.contours.size(); ++k) {
                    x.open(QStringLiteral("Contour"), {{QStringLiteral("NumberRecord"), QString::number(k + 1)}});
                    writeEntitySpatial(x, SpatialNames::Camel, {blockSquare(p.contours[k])});
                    x.close(QStringLiteral("Contour"));
                }
                x.close(QStringLiteral("Contours"));
            }
            if (!p.members.isEmpty()) {
                x.open(QStringLiteral("CompositionEZ"));
                for (const BlockContour& m : p.members) {
                    x.open(QStringLiteral("EntryParcel"));
                    writeEntitySpatial(x, SpatialNames::Camel, {blockSquare(m)});
                    x.close(QStringLiteral("EntryParcel"));
                }
                x.close(QStringLiteral("CompositionEZ"));
            }
            x.close(QStringLiteral("Parcel"));
        }
        x.close(QStringLiteral("Parcels"));
    };
}

inline void writeLowerCaseParcelContours(XmlText& x, const QList<BlockContour>& contours)
{
    x.open(QStringLiteral("contours_location"));
    x.open(QStringLiteral("contours"));
    for (int k = 0; k < contours.size(); ++k) {
        x.open(QStringLiteral("contour"));
        writeEntitySpatial(x, SpatialNames::LowerCase, {blockSquare(contours[k])});
        if (contours.size() > 1)
            x.leaf(QStringLiteral("number_pp"), QString::number(k + 1));
        x.close(QStringLiteral("contour"));
    }
    x.close(QStringLiteral("contours"));
    x.close(QStringLiteral("contours_location"));
}

// The newest plan's record_data/base_data/land_records, then the forming parcels.
inline std::function<void(XmlText&)> newestParcels(const QList<BlockParcel>& parcels)
{
    return [parcels](XmlText& x) {
        x.open(QStringLiteral("record_data"));
        x.open(QStringLiteral("base_data"));
        x.open(QStringLiteral("land_records"));
        for (const BlockParcel& p : parcels) {
            if (p.forming)
                continue;
            x.open(QStringLiteral("land_record"));
            x.open(QStringLiteral("object"));
            x.open(QStringLiteral("common_data"));
            if (!p.number.isEmpty())
                x.leaf(QStringLiteral("cad_number"), p.number);
            x.close(QStringLiteral("common_data"));
            x.close(QStringLiteral("object"));
            if (!p.contours.isEmpty())
                writeLowerCaseParcelContours(x, p.contours);
            x.close(QStringLiteral("land_record"));
        }
        x.close(QStringLiteral("land_records"));
        x.close(QStringLiteral("base_data"));
        x.close(QStringLiteral("record_data"));
        x.open(QStringLiteral("forming_parcels"));
        for (const BlockParcel& p : parcels) {
            if (!p.forming)
                continue;
            x.open(QStringLiteral("forming_parcel"));
            if (!p.number.isEmpty())
                x.leaf(QStringLiteral("nominal_number"), p.number);
            if (!p.contours.isEmpty())
                writeLowerCaseParcelContours(x, p.contours);
            x.close(QStringLiteral("forming_parcel"));
        }
        x.close(QStringLiteral("forming_parcels"));
    };
}

} // namespace kvx::test

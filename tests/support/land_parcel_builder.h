#pragma once
// Land documents with parcels as the readers of parcels meet them: a parcel's own spatial
// element, its contours, parts and members in the order given, each with the number
// attributes a family writes (present, present but empty, or absent), under the older, the
// newer, another or the newest root. The values are invented.

#include "support/extract_builder.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cmath>
#include <optional>

namespace kvx::test {

// A square of four corners at (x, y) with side 10, its points numbered from `first`.
inline SpatialRing parcelSquareRing(double x, double y, int first = 1)
{
    SpatialRing ring;
    const double dx[] = {0, 10, 10, 0};
    const double dy[] = {0, 0, 10, 10};
    for (int i = 0; i < 4; ++i) {
        SpatialPoint p;
        p.x = QString::number(x + dx[i], 'f', 2);
        p.y = QString::number(y + dy[i], 'f', 2);
        p.number = QString::number(first + i);
        ring.append(p);
    }
    return ring;
}

// A ring of `points` corners starting at (x, y): the square for four, else a polygon on a
// circle of radius 10 east of that start.
inline SpatialRing landRing(double x, double y, int points)
{
    if (points == 4)
        return parcelSquareRing(x, y);
    SpatialRing ring;
    for (int i = 0; i < points; ++i) {
        const double t = 2 * 3.14159265358979 * i / points;
        SpatialPoint p;
        p.x = QString::number(x + 10 - 10 * std::cos(t), 'f', 2);
        p.y = QString::number(y + 10 * std::sin(t), 'f', 2);
        p.number = QString::number(i + 1);
        ring.append(p);
    }
    return ring;
}

// One spatial object of a parcel: a contour, a part or a member. `spatial` names its spatial
// element ("Entity_Spatial", "EntitySpatial", "entity_spatial"); empty writes none.
struct LandObject {
    QList<std::pair<QString, QString>> numbers; // attributes such as Number_PP, NumberRecord
    QString spatial = QStringLiteral("Entity_Spatial");
    double x = 0;                       // where its square lies
    std::optional<QString> objectEntry; // a part's Object_Entry/@CadastralNumber
    std::optional<QString> numberPP;    // the newest plan's "number_pp" of a contour
    int points = 4;
};

struct LandParcel {
    QString element = QStringLiteral("Parcel");
    std::optional<QString> number; // CadastralNumber (cad_number in the newest plan)
    bool united = false;           // Name "02"
    QString ownSpatial;            // the parcel's own spatial element, empty for none
    double x = 0;
    int points = 4;
    QList<LandObject> contours, parts, members;
    // The order of the children: "own", "Contours", "SubParcels", "CompositionEZ".
    QStringList order = {QStringLiteral("own"), QStringLiteral("Contours"), QStringLiteral("SubParcels"),
                         QStringLiteral("CompositionEZ")};
};

inline SpatialNames spatialFamily(const QString& element)
{
    if (element == u"EntitySpatial")
        return SpatialNames::Camel;
    return element == u"entity_spatial" ? SpatialNames::LowerCase : SpatialNames::Underscore;
}

inline void writeSpatialObject(XmlText& x, const QString& element, double at, int points = 4)
{
    if (!element.isEmpty())
        writeEntitySpatial(x, spatialFamily(element), {landRing(at, 100, points)});
}

inline void writeLandParcel(XmlText& x, const LandParcel& p, bool newest)
{
    if (newest) {
        x.open(QStringLiteral("land_record"));
        x.open(QStringLiteral("object"));
        x.open(QStringLiteral("common_data"));
        if (p.number)
            x.leaf(QStringLiteral("cad_number"), *p.number);
        x.close(QStringLiteral("common_data"));
        x.close(QStringLiteral("object"));
        if (!p.contours.isEmpty()) {
            x.open(QStringLiteral("contours_location"));
            x.open(QStringLiteral("contours"));
            for (const LandObject& c : p.contours) {
                x.open(QStringLiteral("contour"));
                writeSpatialObject(x, c.spatial, c.x, c.points);
                if (c.numberPP)
                    x.leaf(QStringLiteral("number_pp"), *c.numberPP);
                x.close(QStringLiteral("contour"));
            }
            x.close(QStringLiteral("contours"));
            x.close(QStringLiteral("contours_location"));
        }
        x.close(QStringLiteral("land_record"));
        return;
    }
    XmlText::Attributes a;
    if (p.number)
        a.append({QStringLiteral("CadastralNumber"), *p.number});
    a.append({QStringLiteral("Name"), p.united ? QStringLiteral("02") : QStringLiteral("01")});
    x.open(p.element, a);
    auto objects = [&x](const QString& list, const QString& item, const QList<LandObject>& objects) {
        if (objects.isEmpty())
            return;
        x.open(list);
        for (const LandObject& o : objects) {
            XmlText::Attributes attributes(o.numbers.begin(), o.numbers.end());
            x.open(item, attributes);
            if (o.objectEntry)
                x.leaf(QStringLiteral("Object_Entry"), {}, {{QStringLiteral("CadastralNumber"), *o.objectEntry}});
            writeSpatialObject(x, o.spatial, o.x, o.points);
            x.close(item);
        }
        x.close(list);
    };
    for (const QString& child : p.order) {
        if (child == u"own")
            writeSpatialObject(x, p.ownSpatial, p.x, p.points);
        else if (child == u"Contours")
            objects(child, QStringLiteral("Contour"), p.contours);
        else if (child == u"SubParcels")
            objects(child, QStringLiteral("SubParcel"), p.parts);
        else
            objects(child, QStringLiteral("EntryParcel"), p.members);
    }
    x.close(p.element);
}

// The land roots by entry: the older ones carry their version on "eDocument", the newer on
// the root; another root carries none; the newest plan holds land records. The older roots
// end with their certificate, as the source-document row reads it.
struct LandRoot {
    QString root;
    QString version;          // the root's own
    QString eDocumentVersion; // empty: no "eDocument"
};
inline const LandRoot OldTerritoryPlan{QStringLiteral("Region_Cadastr"), {}, QStringLiteral("07")};
inline const LandRoot OldBlockExtract{QStringLiteral("Region_Cadastr_Vidimus_KV"), {}, QStringLiteral("04")};
inline const LandRoot OldPassport{QStringLiteral("Region_Cadastr_Vidimus_KP"), {}, QStringLiteral("03")};
inline const LandRoot NewTerritoryPlan{QStringLiteral("Region_Cadastr"), QStringLiteral("08"), {}};
inline const LandRoot NewBlockExtract{QStringLiteral("Region_Cadastr_Vidimus_KV"), QStringLiteral("05"), {}};
inline const LandRoot NewPassport{QStringLiteral("Region_Cadastr_Vidimus_KP"), QStringLiteral("04"), {}};
inline const LandRoot OtherExtract{QStringLiteral("KPT"), QStringLiteral("10"), {}};
inline const LandRoot NewestPlan{QStringLiteral("extract_cadastral_plan_territory"), {}, {}};

inline QByteArray landParcels(const LandRoot& r, const QList<LandParcel>& parcels)
{
    const bool newest = r.root == NewestPlan.root;
    XmlText x;
    XmlText::Attributes a;
    if (!r.version.isEmpty())
        a.append({QStringLiteral("Version"), r.version});
    x.open(r.root, a);
    if (!r.eDocumentVersion.isEmpty())
        x.leaf(QStringLiteral("eDocument"), {},
               {{QStringLiteral("Version"), r.eDocumentVersion}, {QStringLiteral("CodeType"), QStringLiteral("014")}});
    const QString list = newest ? QStringLiteral("land_records") : QStringLiteral("Parcels");
    x.open(list);
    for (const LandParcel& p : parcels)
        writeLandParcel(x, p, newest);
    x.close(list);
    if (!newest) {
        x.open(QStringLiteral("Certification_Doc"));
        x.leaf(QStringLiteral("Organization"), QStringLiteral("Отдел учета"));
        x.leaf(QStringLiteral("Date"), QStringLiteral("2014-06-01"));
        x.leaf(QStringLiteral("Number"), QStringLiteral("77/14-1001"));
        x.close(QStringLiteral("Certification_Doc"));
    }
    x.close(r.root);
    return x.bytes();
}

} // namespace kvx::test

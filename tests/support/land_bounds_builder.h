#pragma once
// Writes territory plans of the newer version ("Region_Cadastr" 08) for tests, benchmarks and
// fuzz corpora: one cadastral block with its parcels, its own spatial data, its territorial
// boundaries and its zones, as the authority nests them. The values are invented.

#include "support/extract_builder.h"

#include <optional>

namespace kvx::test {

// A closed square of `side` metres with its corner numbers from `first` (the last point
// repeats the first, as the authority writes it).
inline SpatialRing squareRing(double x, double y, double side = 10.0, int first = 1)
{
    SpatialRing ring;
    const double xs[] = {x, x + side, x + side, x, x};
    const double ys[] = {y, y, y + side, y + side, y};
    for (int i = 0; i < 5; ++i) {
        SpatialPoint p;
        p.x = QString::number(xs[i], 'f', 2);
        p.y = QString::number(ys[i], 'f', 2);
        p.unitNumber = QString::number(first + i % 4);
        p.ordinal = QString::number(i + 1);
        ring << p;
    }
    return ring;
}

struct PlanParcel {
    QString number;
    QList<SpatialRing> rings; // none: a parcel without geometry
};

struct PlanBound {
    std::optional<QString> account;          // none: no "AccountNumber" element
    QList<QList<SpatialRing>> boundaries;    // one "Boundary" per entry, each with its rings
};

struct PlanZone {
    std::optional<QString> account;
    QList<SpatialRing> rings;                // none: a zone without geometry
    bool camel = false;                      // "EntitySpatial" in place of "Entity_Spatial"
};

struct TerritoryPlanContent {
    QString block = QStringLiteral("77:01:0004012");
    QList<PlanParcel> parcels;
    std::optional<QList<SpatialRing>> blockBound; // the block's "SpatialData"
    bool boundsElement = false;                   // a "Bounds" also when it holds none
    QList<PlanBound> bounds;
    bool zonesElement = false;
    QList<PlanZone> zones;
};

inline QByteArray territoryPlan08(const TerritoryPlanContent& c)
{
    XmlText x;
    x.open(QStringLiteral("Region_Cadastr"), {{QStringLiteral("Version"), QStringLiteral("08")}});
    const QStringList nest = {QStringLiteral("Package"), QStringLiteral("Federal"),
                              QStringLiteral("Cadastral_Regions"), QStringLiteral("Cadastral_Region"),
                              QStringLiteral("Cadastral_Districts"), QStringLiteral("Cadastral_District"),
                              QStringLiteral("Cadastral_Blocks")};
    for (const QString& n : nest)
        x.open(n);
    x.open(QStringLiteral("Cadastral_Block"), {{QStringLiteral("CadastralNumber"), c.block}});
    if (!c.parcels.isEmpty()) {
        x.open(QStringLiteral("Parcels"));
        for (const PlanParcel& p : c.parcels) {
            x.open(QStringLiteral("Parcel"), {{QStringLiteral("CadastralNumber"), p.number},
                                              {QStringLiteral("Name"), QStringLiteral("01")}});
            if (!p.rings.isEmpty())
                writeEntitySpatial(x, SpatialNames::Underscore, p.rings);
            x.close(QStringLiteral("Parcel"));
        }
        x.close(QStringLiteral("Parcels"));
    }
    if (c.blockBound) {
        x.open(QStringLiteral("SpatialData"));
        writeEntitySpatial(x, SpatialNames::Underscore, *c.blockBound);
        x.close(QStringLiteral("SpatialData"));
    }
    if (c.boundsElement || !c.bounds.isEmpty()) {
        x.open(QStringLiteral("Bounds"));
        for (const PlanBound& b : c.bounds) {
            x.open(QStringLiteral("Bound"));
            if (b.account)
                x.leaf(QStringLiteral("AccountNumber"), *b.account);
            x.leaf(QStringLiteral("Description"), QStringLiteral("Граница субъекта"));
            x.open(QStringLiteral("Boundaries"));
            for (const QList<SpatialRing>& rings : b.boundaries) {
                x.open(QStringLiteral("Boundary"));
                writeEntitySpatial(x, SpatialNames::Underscore, rings);
                x.close(QStringLiteral("Boundary"));
            }
            x.close(QStringLiteral("Boundaries"));
            x.close(QStringLiteral("Bound"));
        }
        x.close(QStringLiteral("Bounds"));
    }
    if (c.zonesElement || !c.zones.isEmpty()) {
        x.open(QStringLiteral("Zones"));
        for (const PlanZone& z : c.zones) {
            x.open(QStringLiteral("Zone"));
            if (z.account)
                x.leaf(QStringLiteral("AccountNumber"), *z.account);
            x.leaf(QStringLiteral("Description"), QStringLiteral("Охранная зона"));
            if (!z.rings.isEmpty())
                writeEntitySpatial(x, z.camel ? SpatialNames::Camel : SpatialNames::Underscore, z.rings);
            x.close(QStringLiteral("Zone"));
        }
        x.close(QStringLiteral("Zones"));
    }
    x.close(QStringLiteral("Cadastral_Block"));
    for (qsizetype i = nest.size() - 1; i >= 0; --i)
        x.close(nest[i]);
    x.close(QStringLiteral("Region_Cadastr"));
    return x.bytes();
}

// The newest plan's boundary records of one kind ("subject_boundary_record" ...) and zones,
// each numbered or not, under one cadastral block.
struct NewestRecord {
    QString kind;                 // the record's element name
    std::optional<QString> number;
};

inline QByteArray newestBoundRecords(const QList<NewestRecord>& records)
{
    XmlText x;
    x.open(QStringLiteral("extract_cadastral_plan_territory"));
    x.open(QStringLiteral("cadastral_blocks"));
    x.open(QStringLiteral("cadastral_block"));
    for (const NewestRecord& r : records) {
        const QString base = r.kind.chopped(int(qstrlen("_record")));
        x.open(r.kind);
        x.open(QStringLiteral("b_object_") + base);
        x.open(QStringLiteral("b_object"));
        if (r.number)
            x.leaf(QStringLiteral("reg_numb_border"), *r.number);
        x.close(QStringLiteral("b_object"));
        x.close(QStringLiteral("b_object_") + base);
        x.close(r.kind);
    }
    x.close(QStringLiteral("cadastral_block"));
    x.close(QStringLiteral("cadastral_blocks"));
    x.close(QStringLiteral("extract_cadastral_plan_territory"));
    return x.bytes();
}

} // namespace kvx::test

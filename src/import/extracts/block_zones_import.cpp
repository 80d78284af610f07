// The block bound, zones and boundaries of the other extracts (camel-case names) and of the
// newest territory plan (lower-case names). Every number and every contour is read from the
// object the user ticked (the offer's node), so an object without a number or geometry
// shifts nothing after it.
#include "import/extracts/block_zones.h"

#include "frame/program_window.h"
#include "import/extracts/bound_zone_choice.h"
#include "import/extracts/land_nodes.h"

namespace kvx::import_extracts {

using platform::XmlNode;

namespace {

struct Family {
    QStringList presence;    // any of them present: the choice is offered
    QString blockContainer;  // the block bound's container
    QStringList blocks;      // the block elements that carry its number
    QString zonesContainer;  // zones are read only when it is present
    QString boundsContainer; // boundaries likewise; empty: always
};

const Family& camelFamily()
{
    static const Family f{{QStringLiteral("SpatialData"), QStringLiteral("Bounds"), QStringLiteral("Zones")},
                          QStringLiteral("SpatialData"),
                          {QStringLiteral("Cadastral_Block"), QStringLiteral("CadastralBlock")},
                          QStringLiteral("Zones"),
                          QStringLiteral("Bounds")};
    return f;
}

const Family& lowerFamily()
{
    static const Family f{{QStringLiteral("spatial_data"), QStringLiteral("zones_and_territories_boundaries"),
                           QStringLiteral("subject_boundaries"), QStringLiteral("municipal_boundaries"),
                           QStringLiteral("inhabited_locality_boundaries"), QStringLiteral("coastline_boundaries")},
                          QStringLiteral("spatial_data"),
                          {QStringLiteral("cadastral_block")},
                          QStringLiteral("zones_and_territories_boundaries"),
                          {}};
    return f;
}

QString blockNumberOf(const XmlNode& block, bool lowerCase)
{
    return lowerCase ? pathText(block, {"cadastral_number"}) : attributeText(block, "CadastralNumber");
}

// The number of the block that holds the container; a container outside any block takes the
// document's first block number ("Cadastral_Block", then "CadastralBlock").
QString blockDesignation(const XmlNode& root, const XmlNode& container, const Family& f, bool lowerCase)
{
    for (XmlNode n = container.parent(); n && n.isElement(); n = n.parent()) {
        if (f.blocks.contains(n.localName())) {
            const QString own = blockNumberOf(n, lowerCase);
            if (!own.isEmpty())
                return own;
            break;
        }
    }
    for (const QString& name : f.blocks) {
        const QString number = blockNumberOf(firstDescendantByLocalName(root, name), lowerCase);
        if (!number.isEmpty())
            return number;
    }
    return {};
}

// A lower-case record's own number: b_object_<kind>/b_object/reg_numb_border.
QString recordNumber(const XmlNode& record)
{
    for (const XmlNode& c : record.childElements())
        if (c.localName().startsWith(u"b_object_"))
            return pathText(c, {"b_object", "reg_numb_border"});
    return {};
}

// The contours of a lower-case zone or boundary record, each read under the base designation
// with its own number_pp suffix.
void readLowerCaseContours(const XmlNode& record, const QString& designation, ImportPointBuffer& buffer)
{
    const XmlNode contours =
        childByLocalName(childByLocalName(record, QStringLiteral("b_contours_location")), QStringLiteral("contours"));
    for (const XmlNode& contour : contours.childElements()) {
        const XmlNode spatial = childByLocalName(contour, QStringLiteral("entity_spatial"));
        if (spatial)
            ReadExtractOrdinates(spatial, designation + numberPpSuffix(contour), buffer);
    }
}

// A camel-case "Bound": every child of its "Boundaries" one contour, numbered "(k)" when
// there are several.
void readCamelBound(const XmlNode& bound, ImportPointBuffer& buffer)
{
    const QString number = pathText(bound, {"AccountNumber"});
    const QList<XmlNode> boundaries = childByLocalName(bound, QStringLiteral("Boundaries")).childElements();
    for (int k = 0; k < boundaries.size(); ++k) {
        const QList<XmlNode> kids = boundaries[k].childElements();
        if (kids.isEmpty())
            continue;
        const QString designation = boundaries.size() > 1 ? number + u'(' + QString::number(k + 1) + u')' : number;
        ReadSpatialElements(kids.first(), designation, buffer);
    }
}

// Reads one chosen object and counts it in the plan.
template <typename Read>
void readObject(ImportPointBuffer& buffer, LandImportPlan& plan, Read read)
{
    const qint32 before = buffer.ImportedPointCount();
    read();
    ++plan.objectsRead;
    if (buffer.ImportedPointCount() == before)
        ++plan.objectsWithoutPoints;
}

} // namespace

BlockStep ImportBlockAndZones(const platform::XmlDocument& document, LandReading& reading, bool afterParcels,
                              LandImportPlan& plan)
{
    BoundZoneChoiceGlobals& g = reading.zones;
    g.BlockBoundAvailableFlag = false;
    if (document.isNull())
        return BlockStep::NothingOffered;
    const bool lower = reading.lowerCase();
    const Family& f = lower ? lowerFamily() : camelFamily();
    const XmlNode root = document.node();
    // One walk finds every container the step asks about.
    const QList<XmlNode> containers = root.descendantElements(f.presence);
    if (containers.isEmpty())
        return BlockStep::NothingOffered;
    auto first = [&containers](const QString& name) {
        for (const XmlNode& c : containers)
            if (c.localName() == name)
                return c;
        return XmlNode();
    };
    const XmlNode container = first(f.blockContainer);
    g.BlockBoundAvailableFlag = !container.isNull();

    reading.choice.SingleChoiceFlag = false;
    const short result = lower ? ChooseBoundsAndZonesNewFormat(g, document) : ChooseBoundsAndZones(g, document);
    if (result != ChoseSeveral)
        return BlockStep::Cancelled;

    frame::ProgramWindow& window = frame::programWindow();
    ImportPointBuffer blockAndZones;
    if (g.ImportBlockBoundFlag) {
        window.showStatus(QStringLiteral("Импорт границы кадастрового квартала..."));
        readObject(blockAndZones, plan, [&] {
            const XmlNode spatial = firstSpatialChild(container, true);
            if (spatial) {
                const QString designation = blockDesignation(root, container, f, lower);
                ReadOrdinates(spatial, designation, lower ? OrdinateVocabulary::LowerCase : OrdinateVocabulary::Newer,
                              blockAndZones);
            }
        });
    }
    if (!g.ZoneChoiceList.isEmpty() && first(f.zonesContainer)) {
        for (const ChoiceItem& zone : g.ZoneChoiceList) {
            const int p = zone.index;
            window.showStatus(QStringLiteral("Импорт зон ") + QString::number(p + 1));
            readObject(blockAndZones, plan, [&] {
                if (lower) {
                    QString designation = recordNumber(zone.node);
                    if (designation.isEmpty())
                        designation = QStringLiteral("Зона ") + QString::number(p + 1);
                    readLowerCaseContours(zone.node, designation, blockAndZones);
                } else if (const XmlNode spatial = firstSpatialChild(zone.node, false)) {
                    ReadSpatialElements(spatial, pathText(zone.node, {"AccountNumber"}), blockAndZones);
                }
            });
        }
    }
    ImportPointBuffer boundaries;
    if (!g.BoundaryChoiceList.isEmpty() && (lower || first(f.boundsContainer))) {
        for (const ChoiceItem& bound : g.BoundaryChoiceList) {
            window.showStatus(QStringLiteral("Импорт границ субъектов ") + QString::number(bound.index + 1));
            readObject(boundaries, plan, [&] {
                if (lower)
                    readLowerCaseContours(bound.node, recordNumber(bound.node), boundaries);
                else
                    readCamelBound(bound.node, boundaries);
            });
        }
    }

    // The block bound and the zones form one write, the boundaries another into the same
    // copy; the first of them that holds points opens a new copy after parcels when the
    // current one holds data.
    WriteCopy copy = afterParcels ? WriteCopy::NewUnlessEmpty : WriteCopy::Current;
    for (ImportPointBuffer* buffer : {&blockAndZones, &boundaries}) {
        if (buffer->DrawingPointArray.empty())
            continue;
        plan.writes.append({copy, std::move(*buffer)});
        copy = WriteCopy::Current;
    }
    return BlockStep::Chosen;
}

} // namespace kvx::import_extracts

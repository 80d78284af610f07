// The block bound, zones and boundaries of the newer territory plan ("Region_Cadastr" 08).
#include "import/extracts/block_zones.h"

#include "frame/program_window.h"
#include "import/extracts/bound_zone_choice.h"
#include "import/extracts/land_nodes.h"

namespace kvx::import_extracts {

using platform::XmlNode;

namespace {

// The spatial description of an object; both spellings, as the offer takes the object
// whichever it holds.
XmlNode spatialChild(const XmlNode& object)
{
    for (const XmlNode& c : object.childElements())
        if (c.localName() == u"Entity_Spatial" || c.localName() == u"EntitySpatial")
            return c;
    return {};
}

// The first element of that name in document order ("//name", item 0).
XmlNode firstNamed(const XmlNode& node, QStringView name)
{
    for (const XmlNode& c : node.childElements()) {
        if (c.localName() == name)
            return c;
        if (XmlNode found = firstNamed(c, name))
            return found;
    }
    return {};
}

// The number of the block whose spatial data this is; a plan that does not nest its data in
// the block falls back on the plan's first block.
QString blockDesignation(const XmlNode& root, const XmlNode& spatialData)
{
    for (XmlNode n = spatialData.parent(); n && n.isElement(); n = n.parent())
        if (n.localName() == u"Cadastral_Block")
            return attributeText(n, "CadastralNumber");
    return attributeText(firstNamed(root, u"Cadastral_Block"), "CadastralNumber");
}

// Reads one object's spatial nodes, each with its designation, and counts the object.
void readObject(const QList<std::pair<XmlNode, QString>>& spatials, ImportPointBuffer& buffer, LandImportPlan& plan)
{
    const qint32 before = buffer.ImportedPointCount();
    for (const auto& [node, designation] : spatials)
        if (node)
            ReadSpatialElements(node, designation, buffer);
    ++plan.objectsRead;
    if (buffer.ImportedPointCount() == before)
        ++plan.objectsWithoutPoints;
}

} // namespace

BlockStep ReadBlockBoundsZonesNew(const platform::XmlDocument& document, LandReading& reading, bool afterParcels,
                                  LandImportPlan& plan)
{
    Q_UNUSED(reading);
    const XmlNode root = document.node();
    const XmlNode spatialData = firstNamed(root, u"SpatialData");
    const bool bounds = !firstNamed(root, u"Bounds").isNull();
    const bool zones = !firstNamed(root, u"Zones").isNull();
    if (!spatialData && !bounds && !zones)
        return BlockStep::NothingOffered;

    BoundZoneChoiceGlobals& g = boundZoneChoice();
    g.BlockBoundAvailableFlag = !spatialData.isNull();
    if (ChooseBoundsAndZones(g, document) != ChoseSeveral)
        return BlockStep::Cancelled;

    frame::ProgramWindow& window = frame::programWindow();
    PlannedWrite write;
    write.copy = afterParcels ? WriteCopy::New : WriteCopy::Current;
    ImportPointBuffer& buffer = write.buffer;
    if (g.ImportBlockBoundFlag && spatialData) {
        window.showStatus(QStringLiteral("Импорт границы кадастрового квартала..."));
        readObject({{spatialChild(spatialData), blockDesignation(root, spatialData)}}, buffer, plan);
    }
    if (zones) {
        for (const ChoiceItem& zone : g.ZoneChoiceList) {
            window.showStatus(QStringLiteral("Импорт зон ") + QString::number(zone.index + 1));
            readObject({{spatialChild(zone.node), pathText(zone.node, {"AccountNumber"})}}, buffer, plan);
        }
    }
    if (bounds) {
        // Every Boundary of the chosen Bound, each numbered after the Bound's own number when
        // it holds several.
        for (const ChoiceItem& bound : g.BoundaryChoiceList) {
            window.showStatus(QStringLiteral("Импорт границ субъектов ") + QString::number(bound.index + 1));
            const QString number = pathText(bound.node, {"AccountNumber"});
            QList<XmlNode> boundaries;
            for (const XmlNode& b : childByLocalName(bound.node, QStringLiteral("Boundaries")).childElements())
                if (b.localName() == u"Boundary")
                    boundaries << b;
            QList<std::pair<XmlNode, QString>> spatials;
            for (qsizetype k = 0; k < boundaries.size(); ++k)
                spatials.append({spatialChild(boundaries[k]),
                                 boundaries.size() > 1 ? number + u'(' + QString::number(k + 1) + u')' : number});
            readObject(spatials, buffer, plan);
        }
    }
    if (!buffer.DrawingPointArray.empty())
        plan.writes.append(std::move(write));
    return BlockStep::Chosen;
}

} // namespace kvx::import_extracts

/*
 * Lets the user pick members of a united land use and reads the points of those picked.
 * ImportUnitedLandUseMembers lists the members with geometry, passes the list to the dialog
 * through the shared choice state in the reading, and takes back positions in that list. The
 * points go into the caller's buffer or into one new write per member, and the plan's counters are
 * updated either way.
 */
#include "import/extracts/united_members.h"

#include "import/extracts/land_nodes.h"

namespace kvx::import_extracts {

using platform::XmlNode;

namespace {

// The member's number, else "ЗУ" with its place in the offer or among the members read.
QString memberDesignation(const XmlNode& member, int place)
{
    const QString n = attributeText(member, "CadastralNumber");
    return n.isEmpty() ? QStringLiteral("ЗУ") + QString::number(place) : n;
}

XmlNode memberSpatial(const XmlNode& member)
{
    XmlNode s = childByLocalName(member, QStringLiteral("EntitySpatial"));
    return s.isNull() ? childByLocalName(member, QStringLiteral("Entity_Spatial")) : s;
}

} // namespace

bool ImportUnitedLandUseMembers(const XmlNode& compositionEZ, const QString& subject, LandReading& reading,
                                ImportPointBuffer* collect, LandImportPlan& plan)
{
    ParcelChoiceGlobals& g = reading.choice;
    g.PartChoiceList.clear();
    QList<XmlNode> offered;
    for (const XmlNode& member : compositionEZ.childElements()) {
        if (!HasEntitySpatial(member))
            continue;
        offered.append(member);
        // Both lists grow together, so a position returned by the dialog is also an index into
        // offered. The size is taken after the append, making places start at 1.
        g.PartChoiceList.append(memberDesignation(member, int(offered.size())));
    }
    // Having nothing to offer is no cancellation, so the caller gets true and no dialog appears.
    if (offered.isEmpty())
        return true;
    // Cleared beforehand so that an earlier answer cannot count; with no dialog hook set it stays
    // false and the call ends as cancelled.
    g.DialogAccepted = false;
    g.PartChoicePositions.clear();
    g.ChoiceSubject = subject;
    g.PartChoiceMode = true;
    g.MemberChoiceMode = true;
    if (choiceDialogHook())
        choiceDialogHook()(g);
    // The mode flags live in shared state and are reset before the cancel exit, so they do not
    // leak into a later choice.
    g.PartChoiceMode = false;
    g.MemberChoiceMode = false;
    if (!g.DialogAccepted)
        return false;
    int place = 0;
    for (int p : g.PartChoicePositions) {
        if (p < 0 || p >= offered.size())
            continue;
        const XmlNode& member = offered[p];
        ImportPointBuffer own;
        ImportPointBuffer& buffer = collect ? *collect : own;
        const auto before = buffer.DrawingPointArray.size();
        // Every chosen member takes its place in the numbering, with geometry or without.
        const QString designation = memberDesignation(member, ++place);
        if (const XmlNode spatial = memberSpatial(member); !spatial.isNull())
            ReadSpatialElementOrdinates(spatial, designation, buffer);
        ++plan.objectsRead;
        // Compared with the size before reading, not with zero, because a shared buffer may
        // already hold points of other objects.
        if (buffer.DrawingPointArray.size() == before)
            ++plan.objectsWithoutPoints;
        else if (!collect)
            plan.writes.append({WriteCopy::New, std::move(own)});
    }
    return true;
}

void ReadCompositionIfUnited(const XmlNode& parcel, LandReading& reading, LandImportPlan& plan)
{
    const XmlNode composition = childByLocalName(parcel, QStringLiteral("CompositionEZ"));
    // The result is ignored: a cancelled choice just adds no members to the plan.
    if (!composition.isNull())
        ImportUnitedLandUseMembers(composition, attributeText(parcel, "CadastralNumber"), reading, nullptr, plan);
}

} // namespace kvx::import_extracts

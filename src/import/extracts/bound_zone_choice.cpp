/*
 * Builds the boundaries and zones that a territory plan offers, lets the installed dialog narrow
 * the lists in place, and turns the outcome into a short result. Both public choosers go through
 * one routine that refills the lists, clears the acceptance flag, calls the hook and then judges
 * what the hook left behind. All state travels in the caller's BoundZoneChoiceGlobals.
 * BlockBoundAvailableFlag is not touched here, so the caller has to set it before choosing.
 */
#include "import/extracts/bound_zone_choice.h"

#include "frame/program_window.h"
#include "import/extracts/land_nodes.h"

namespace kvx::import_extracts {

using platform::XmlNode;

// Built at the first call, so it can be installed even during another unit's static
// initialisation; assigning through the returned reference replaces the hook.
BoundZoneDialogHook& boundZoneDialogHook()
{
    static BoundZoneDialogHook hook;
    return hook;
}

namespace {

// The initializer_list refers to its array without owning it. The tables below are namespace-scope
// constants, so their arrays last as long as the program; a kind built in a shorter scope would
// not have that.
struct ObjectKind {
    const char* record;
    std::initializer_list<const char*> number; // below the record
};

// The four boundary kinds of the newest plan, in the order they are offered.
const ObjectKind NewestBoundaries[] = {
    {"subject_boundary_record", {"b_object_subject_boundary", "b_object", "reg_numb_border"}},
    {"municipal_boundary_record", {"b_object_municipal_boundary", "b_object", "reg_numb_border"}},
    {"inhabited_locality_boundary_record", {"b_object_inhabited_locality_boundary", "b_object", "reg_numb_border"}},
    {"coastline_record", {"b_object_coastline", "b_object", "reg_numb_border"}},
};
const ObjectKind NewestZones = {"zones_and_territories_record",
                                {"b_object_zones_and_territories", "b_object", "reg_numb_border"}};
const ObjectKind CamelBoundaries = {"Bound", {"AccountNumber"}};
const ObjectKind CamelZones = {"Zone", {"AccountNumber"}};

// Each object's caption comes from its own number element, so one without a number shifts
// nothing; the running number counts every listed object of the call. The objects of a kind
// are those of `all` (one walk over the document) with its record name.
void offer(const QList<XmlNode>& all, const ObjectKind& kind, const QString& generic, int& running,
           QList<ChoiceItem>& out)
{
    const QString record = QString::fromLatin1(kind.record);
    for (const XmlNode& object : all) {
        if (object.localName() != record)
            continue;
        const QString number = pathText(object, kind.number);
        ++running;
        // The index is the list's size before the append, while `running` carries over between
        // calls: after two boundaries, a first zone without a number has index 0 and the caption
        // "Зона 3".
        out.append({number.isEmpty() ? generic + QString::number(running) : number, object, int(out.size())});
    }
}

short choose(BoundZoneChoiceGlobals& g, const platform::XmlDocument& document, bool newFormat)
{
    listBoundsAndZones(g, document, newFormat);
    g.DialogAccepted = false;
    if (boundZoneDialogHook())
        boundZoneDialogHook()(g);
    // An accepted dialog with nothing ticked counts as no choice. Without a hook DialogAccepted
    // keeps the false set above, so even a full offer yields ChoseNothing.
    if (g.BoundaryChoiceList.isEmpty() && g.ZoneChoiceList.isEmpty() && !g.ImportBlockBoundFlag)
        return ChoseNothing;
    return g.DialogAccepted ? ChoseSeveral : ChoseNothing;
}

} // namespace

void listBoundsAndZones(BoundZoneChoiceGlobals& g, const platform::XmlDocument& document, bool newFormat)
{
    g.BoundaryChoiceList.clear();
    g.ZoneChoiceList.clear();
    g.ImportBlockBoundFlag = false;
    frame::programWindow().showStatus(QStringLiteral("Подождите..."));
    if (document.isNull())
        return;
    const XmlNode root = document.node();
    int running = 0;
    const QString bound = QStringLiteral("Граница ");
    const QString zone = QStringLiteral("Зона ");
    if (newFormat) {
        QStringList records;
        for (const ObjectKind& kind : NewestBoundaries)
            records << QString::fromLatin1(kind.record);
        records << QString::fromLatin1(NewestZones.record);
        const QList<XmlNode> all = root.descendantElements(records);
        // Going kind by kind groups the offer by the table's order; document order holds only
        // within a kind.
        for (const ObjectKind& kind : NewestBoundaries)
            offer(all, kind, bound, running, g.BoundaryChoiceList);
        offer(all, NewestZones, zone, running, g.ZoneChoiceList);
    } else {
        const QList<XmlNode> all = root.descendantElements(
            {QString::fromLatin1(CamelBoundaries.record), QString::fromLatin1(CamelZones.record)});
        offer(all, CamelBoundaries, bound, running, g.BoundaryChoiceList);
        offer(all, CamelZones, zone, running, g.ZoneChoiceList);
    }
}

short ChooseBoundsAndZones(BoundZoneChoiceGlobals& g, const platform::XmlDocument& document)
{
    return choose(g, document, false);
}

short ChooseBoundsAndZonesNewFormat(BoundZoneChoiceGlobals& g, const platform::XmlDocument& document)
{
    return choose(g, document, true);
}

} // namespace kvx::import_extracts

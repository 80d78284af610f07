/*
 * Lists the parcels or numbered children worth importing, lets the user choose among them through
 * a dialog hook, and reduces the answer to nothing, one or several. Both choosing functions work
 * on the same ParcelChoiceGlobals in a fixed order: reset, fill the list, show the dialog, finish.
 * ParcelChoiceList holds the offer before the dialog and the choice after it, so finish must not
 * run on an offer that was not answered. A later call overwrites the earlier choice.
 */
#include "import/extracts/parcel_choice.h"

#include "frame/names.h"
#include "frame/program_window.h"
#include "import/extracts/land_nodes.h"
#include "platform/prompts.h"

namespace kvx::import_extracts {

using platform::XmlNode;

// One hook for the whole program, returned by reference so that the same call sets it and reads
// it. Until it is set, showDialog treats an offer as refused.
ChoiceDialogHook& choiceDialogHook()
{
    static ChoiceDialogHook hook;
    return hook;
}

namespace {

// The elements of both lists in document order, in one walk.
void collect(const XmlNode& node, const QString& first, const QString& second, QList<XmlNode>& a, QList<XmlNode>& b)
{
    // The walk also goes down into elements that matched, so a parcel nested in another is listed
    // too, after its parent.
    for (const XmlNode& c : node.childElements()) {
        const QString name = c.localName();
        if (name == first)
            a.append(c);
        else if (name == second)
            b.append(c);
        collect(c, first, second, a, b);
    }
}

// Reads the list as the dialog left it: one entry gives ChoseOne, three give ChoseSeveral. On a
// refusal SingleChoiceFlag keeps the false that reset gave it.
short finish(ParcelChoiceGlobals& g)
{
    short result = ChoseNothing;
    if (g.DialogAccepted && !g.ParcelChoiceList.isEmpty()) {
        g.SingleChoiceFlag = g.ParcelChoiceList.size() == 1;
        result = g.SingleChoiceFlag ? ChoseOne : ChoseSeveral;
    }
    g.ChoiceResult = result;
    return result;
}

// Clears what an earlier choice left. DialogAccepted is not touched, so it has to be set on each
// path before finish reads it.
void reset(ParcelChoiceGlobals& g)
{
    g.SingleChoiceFlag = false;
    g.PartChoiceMode = false;
    g.ParcelChoiceList.clear();
    g.PartsPresentFlag = false;
    frame::programWindow().showStatus(QStringLiteral("Подождите..."));
}

void showDialog(ParcelChoiceGlobals& g)
{
    // Lowered first, so that a missing hook or a dialog that does not raise it counts as a cancel.
    g.DialogAccepted = false;
    if (choiceDialogHook())
        choiceDialogHook()(g);
    // Drops the unanswered offer, which would otherwise look like a choice of everything in it.
    if (!g.DialogAccepted)
        g.ParcelChoiceList.clear();
}

} // namespace

// Looks at direct children and accepts the two camel-case names; "entity_spatial" does not count
// here.
bool HasEntitySpatial(const XmlNode& node)
{
    for (const XmlNode& c : node.childElements())
        if (isSpatialName(c.localName()))
            return true;
    return false;
}

bool HasSpatialData(const XmlNode& node)
{
    for (const XmlNode& c : node.childElements()) {
        const QString name = c.localName();
        if (isSpatialName(name))
            return true;
        if (name != u"Contours" && name != u"contours_location")
            continue;
        const QList<XmlNode> kids = c.childElements();
        // The contours lie directly below "Contours", but one level deeper in "contours_location",
        // under its first child. The lower-case spatial name is accepted inside these contours,
        // not directly below the node.
        const XmlNode container = name == u"Contours" ? c : (kids.isEmpty() ? XmlNode() : kids.first());
        if (container.isNull())
            continue;
        for (const XmlNode& contour : container.childElements())
            for (const XmlNode& e : contour.childElements())
                if (isSpatialName(e.localName(), true))
                    return true;
    }
    return false;
}

bool IsUnitedLandUse(const XmlNode& parcel)
{
    // A present attribute decides alone: with any other value the child element is not asked, even
    // if it holds "02".
    if (const auto name = parcel.attributeByLocalName(QStringLiteral("Name")))
        return *name == u"02";
    const XmlNode child = childByLocalName(parcel, QStringLiteral("Name"));
    return !child.isNull() && child.text() == u"02";
}

QList<ChoiceItem> listParcels(const platform::XmlDocument& document, bool newest, bool* partsPresent)
{
    QList<ChoiceItem> offer;
    if (document.isNull())
        return offer;
    QList<XmlNode> first, second;
    collect(document.node(), newest ? QStringLiteral("land_record") : QStringLiteral("Parcel"),
            newest ? QStringLiteral("forming_parcel") : QStringLiteral("OffspringParcel"), first, second);
    // k counts the parcels offered, i the parcels found. If the first of two unnumbered parcels
    // has no geometry, the second is captioned "ЗУ1" but is stored with position 1, not 0.
    int k = 0;
    for (int i = 0; i < first.size(); ++i) {
        const XmlNode& p = first[i];
        bool ownParts = false;
        // Parts and members are searched in the older schemas alone; a newest-schema record is
        // offered on its own geometry.
        if (!newest) {
            for (const XmlNode& c : p.childElements()) {
                const QString name = c.localName();
                if (name == u"SubParcels") {
                    for (const XmlNode& s : c.childElements())
                        if (HasEntitySpatial(s)) {
                            ownParts = true;
                            // Raised by "SubParcels", not by the members of "CompositionEZ", and
                            // not lowered here, so the caller has to start it at false.
                            if (partsPresent)
                                *partsPresent = true;
                            break;
                        }
                } else if (name == u"CompositionEZ") {
                    // Members of the older extracts spell it "Entity_Spatial".
                    for (const XmlNode& m : c.childElements())
                        if (HasEntitySpatial(m)) {
                            ownParts = true;
                            break;
                        }
                }
            }
        }
        // Only the parcel's own parts and members make it worth offering without geometry.
        if (!HasSpatialData(p) && !ownParts)
            continue;
        const QString number =
            newest ? pathText(p, {"object", "common_data", "cad_number"}) : attributeText(p, "CadastralNumber");
        QString caption = number.isEmpty() ? QStringLiteral("ЗУ") + QString::number(k + 1) : number;
        // Added after the number is settled, so placeholders get the mark too, as in "(ЕЗП) ЗУ3".
        // The caption is therefore not a plain cadastral number.
        if (IsUnitedLandUse(p))
            caption.prepend(QStringLiteral("(ЕЗП) "));
        offer.append({caption, p, i});
        ++k;
    }
    // Positions of the second list continue after the whole first list, offered or not: with 5
    // found there, the second entry here gets 5 + 1 = 6.
    const int base = int(first.size());
    for (int j = 0; j < second.size(); ++j) {
        const XmlNode& q = second[j];
        if (!HasSpatialData(q))
            continue;
        ++k;
        const QString number = newest ? pathText(q, {"nominal_number"}) : attributeText(q, "CadastralNumber");
        offer.append({number.isEmpty() ? QStringLiteral("ЗУ Потомок") + QString::number(k + j) : number, q, base + j});
    }
    return offer;
}

QList<ChoiceItem> listCadastralNumbers(const XmlNode& node)
{
    QList<ChoiceItem> offer;
    const QList<XmlNode> kids = node.childElements();
    for (int i = 0; i < kids.size(); ++i) {
        if (!HasSpatialData(kids[i]))
            continue;
        const QString number = attributeText(kids[i], "CadastralNumber");
        // The placeholder counts the items offered, while i is the place among all child elements,
        // so the two part as soon as one child is skipped.
        offer.append({number.isEmpty() ? QString::number(offer.size() + 1) : number, kids[i], i});
    }
    return offer;
}

short ChooseParcelsToImport(ParcelChoiceGlobals& g, const platform::XmlDocument& document, bool newest)
{
    reset(g);
    bool parts = false;
    g.ParcelChoiceList = listParcels(document, newest, &parts);
    g.PartsPresentFlag = parts;
    // With nothing to offer the user gets a warning instead of an empty dialog;
    // ChooseCadastralNumbersToImport passes over the same case in silence.
    if (g.ParcelChoiceList.isEmpty()) {
        g.DialogAccepted = false;
        platform::prompts().message(NoCoordinatesMessage, platform::MessageIcon::Warning, platform::MessageButtons::Ok,
                                    platform::Answer::Ok, frame::ApplicationTitle);
        g.ChoiceResult = ChoseNothing;
        return ChoseNothing;
    }
    showDialog(g);
    return finish(g);
}

short ChooseCadastralNumbersToImport(ParcelChoiceGlobals& g, const XmlNode& node)
{
    reset(g);
    g.ParcelChoiceList = listCadastralNumbers(node);
    // showDialog is skipped for an empty list, so without this line an acceptance from an earlier
    // dialog would remain in the globals.
    g.DialogAccepted = false;
    if (!g.ParcelChoiceList.isEmpty()) {
        // Raised just for the time of the dialog. reset does not lower it, so if left up it would
        // carry over into the next parcel dialog.
        g.NumberChoiceMode = true;
        showDialog(g);
        g.NumberChoiceMode = false;
    }
    return finish(g);
}

} // namespace kvx::import_extracts

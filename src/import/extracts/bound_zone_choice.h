#pragma once
// The choice of what of a territory plan is imported besides its parcels: the block bound,
// the territorial boundaries and the zones. Offers are lists of (caption, node), the node
// being the object's own element, so each caption and each import comes from its object.

#include "import/extracts/parcel_choice.h"

#include <functional>

namespace kvx::import_extracts {

struct BoundZoneChoiceGlobals {
    // The offer (index: the position in it); after OK the ticked items, in offer order.
    QList<ChoiceItem> BoundaryChoiceList;
    QList<ChoiceItem> ZoneChoiceList;
    bool ImportBlockBoundFlag = false;    // after OK: the block bound is asked for
    bool BlockBoundAvailableFlag = false; // input: the document holds the block's spatial data
    bool DialogAccepted = false;
};

// "Параметры импорта КПТ", shown modally by the widgets library; empty (headless) it accepts
// nothing.
using BoundZoneDialogHook = std::function<void(BoundZoneChoiceGlobals&)>;
BoundZoneDialogHook& boundZoneDialogHook();

// Offer, dialog, result: ChoseSeveral (1) when confirmed with something to import, else
// ChoseNothing (2). The camel-case family ("Bound", "Zone") and the lower-case family of the
// newest territory plan.
short ChooseBoundsAndZones(BoundZoneChoiceGlobals& g, const platform::XmlDocument& document);
short ChooseBoundsAndZonesNewFormat(BoundZoneChoiceGlobals& g, const platform::XmlDocument& document);

// The offers alone (the caption's running number runs on from the boundaries into the zones).
void listBoundsAndZones(BoundZoneChoiceGlobals& g, const platform::XmlDocument& document, bool newFormat);

} // namespace kvx::import_extracts

/*
 * Answers the bound and zone dialog from a list of ticks and records the captions it was offered.
 * install() hands the ticks to the base script, then wraps the hook the base has set. The hook
 * keeps a pointer to the dialog, which must outlive it.
 */
#pragma once
// The scripted bound and zone dialog that also keeps the captions it was offered.

#include "bound_zone_script.h"

namespace kvx::test {

struct BoundZoneTicks {
    QList<int> boundaries;
    QList<int> zones;
    bool block = false;
    bool ok = true;
};

struct OfferRecordingDialog : ScriptedBoundZoneDialog {
    QStringList offeredBoundaries;
    QStringList offeredZones;

    void install(const BoundZoneTicks& t)
    {
        boundaries = t.boundaries;
        zones = t.zones;
        block = t.block;
        ok = t.ok;
        ScriptedBoundZoneDialog::install();
        // A copy, since a reference would follow the reassignment below and call itself.
        const import_extracts::BoundZoneDialogHook tick = import_extracts::boundZoneDialogHook();
        import_extracts::boundZoneDialogHook() = [this, tick](import_extracts::BoundZoneChoiceGlobals& g) {
            offeredBoundaries.clear();
            offeredZones.clear();
            for (const import_extracts::ChoiceItem& i : g.BoundaryChoiceList)
                offeredBoundaries << i.caption;
            for (const import_extracts::ChoiceItem& i : g.ZoneChoiceList)
                offeredZones << i.caption;
            // Last, so the captions are recorded before the ticks are applied to the lists.
            tick(g);
        };
    }
};

} // namespace kvx::test

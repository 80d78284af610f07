#pragma once
// "Параметры импорта КПТ" as a test's user leaves it: what it was offered, and what is ticked.

#include "import/extracts/bound_zone_choice.h"

namespace kvx::test {

struct ScriptedBoundZones {
    QList<int> boundaries;
    QList<int> zones;
    bool block = false;
    bool ok = true;
    bool shown = false;
    QStringList offeredBoundaries{};
    QStringList offeredZones{};
    bool blockAvailable = false;

    void install()
    {
        import_extracts::boundZoneDialogHook() = [this](import_extracts::BoundZoneChoiceGlobals& g) {
            shown = true;
            blockAvailable = g.BlockBoundAvailableFlag;
            for (const import_extracts::ChoiceItem& i : g.BoundaryChoiceList)
                offeredBoundaries << i.caption;
            for (const import_extracts::ChoiceItem& i : g.ZoneChoiceList)
                offeredZones << i.caption;
            auto pick = [](const QList<import_extracts::ChoiceItem>& offer, const QList<int>& ticked) {
                QList<import_extracts::ChoiceItem> out;
                for (int i : ticked)
                    out << offer.at(i);
                return out;
            };
            if (ok) {
                g.BoundaryChoiceList = pick(g.BoundaryChoiceList, boundaries);
                g.ZoneChoiceList = pick(g.ZoneChoiceList, zones);
                g.ImportBlockBoundFlag = block;
            }
            g.DialogAccepted = ok;
        };
    }
    ~ScriptedBoundZones() { import_extracts::boundZoneDialogHook() = {}; }
};

} // namespace kvx::test

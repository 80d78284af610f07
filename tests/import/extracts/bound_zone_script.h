#pragma once
// The bound and zone dialog as the user leaves it, for the tests of what a territory plan
// offers besides its parcels and of what is read from the choice.

#include "import/extracts/bound_zone_choice.h"
#include "import/extracts/extract_import.h"

#include <gtest/gtest.h>

namespace kvx::test {

inline platform::XmlDocument planDocument(const QByteArray& bytes)
{
    import_extracts::LoadedExtract loaded = import_extracts::loadExtract(bytes);
    EXPECT_FALSE(loaded.document.isNull()) << loaded.error.toStdString();
    return loaded.document;
}

// Ticks the offered items at the positions given (and the block bound when it is offered), or
// cancels; counts its showings.
struct ScriptedBoundZoneDialog {
    QList<int> boundaries, zones;
    bool block = true;
    bool ok = true;
    int shown = 0;
    bool blockAvailableSeen = false;
    void install()
    {
        import_extracts::boundZoneDialogHook() = [this](import_extracts::BoundZoneChoiceGlobals& g) {
            ++shown;
            blockAvailableSeen = g.BlockBoundAvailableFlag;
            if (!ok)
                return;
            auto pick = [](const QList<import_extracts::ChoiceItem>& offer, const QList<int>& ticked) {
                QList<import_extracts::ChoiceItem> out;
                for (int i : ticked)
                    out << offer.at(i);
                return out;
            };
            g.BoundaryChoiceList = pick(g.BoundaryChoiceList, boundaries);
            g.ZoneChoiceList = pick(g.ZoneChoiceList, zones);
            g.ImportBlockBoundFlag = block && g.BlockBoundAvailableFlag;
            g.DialogAccepted = true;
        };
    }
    ~ScriptedBoundZoneDialog() { import_extracts::boundZoneDialogHook() = {}; }
};

} // namespace kvx::test

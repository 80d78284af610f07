#pragma once
// The land import's choices as the user leaves them: the parcel dialog, the bound and zone
// dialog, and the insertion options that keep contours as they were read.

#include "drawing/insertion_options.h"
#include "import/extracts/bound_zone_choice.h"
#include "import/extracts/extract_import.h"
#include "import/extracts/parcel_choice.h"

#include <gtest/gtest.h>

namespace kvx::test {

inline platform::XmlDocument planDocument(const QByteArray& bytes)
{
    import_extracts::LoadedExtract loaded = import_extracts::loadExtract(bytes);
    EXPECT_FALSE(loaded.document.isNull()) << loaded.error.toStdString();
    return loaded.document;
}

// No start or direction change, no numbering, no empty row: the rows follow the file.
inline void keepContoursAsRead(drawing::InsertionOptions& options)
{
    options.StartNorthWest = false;
    options.Clockwise = false;
    options.NumberingMode = 0;
    options.EmptyRowAfterContour = false;
}

// The parcel dialog: ticks the items at `ticked` (or cancels); notes each showing in `log`.
struct ScriptedParcelDialog {
    QList<int> ticked;
    bool ok = true;
    QStringList* log = nullptr;
    void install()
    {
        import_extracts::choiceDialogHook() = [this](import_extracts::ParcelChoiceGlobals& g) {
            if (log)
                *log << QStringLiteral("VibUch");
            QList<import_extracts::ChoiceItem> chosen;
            for (int i : ticked)
                chosen << g.ParcelChoiceList.at(i);
            if (ok)
                g.ParcelChoiceList = chosen;
            g.DialogAccepted = ok;
        };
    }
    ~ScriptedParcelDialog() { import_extracts::choiceDialogHook() = {}; }
};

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

#pragma once
// The land import's dialogs as the tests script them: the insertion options accepted or not,
// the drawing styles confirmed, the parcel choice and each part or member choice answered,
// the name of each dialog shown recorded in order. The contours are written as read: no new
// start or direction, no numbering, no empty rows.

#include "import/extracts/land_frame.h"

#include <QStringList>

#include <optional>

namespace kvx::test {

struct LandDialogScript {
    drawing::InsertionOptions options;
    drawing::ImportedGeometryStyle style;
    import_extracts::LandDialogs dialogs{options, style, {}, {}, {}, {}};
    QStringList shown;
    bool insertionAccepted = true;
    // The parcel choice as the user leaves it, then the part and member choices in turn (an
    // answer missing cancels).
    QList<int> ticked; // positions in the offer
    bool separateTabs = false;
    short partOption = 0;
    bool choiceAccepted = true;
    QList<std::optional<QList<int>>> partAnswers;

    LandDialogScript()
    {
        options.StartNorthWest = false;
        options.Clockwise = false;
        options.NumberingMode = 0;
        options.EmptyRowAfterContour = false;
        dialogs.insertionOptions = [this](document::Document&, drawing::InsertionOptions&) {
            shown << QStringLiteral("frmImKoor");
            return insertionAccepted;
        };
        dialogs.styles = [this](drawing::ImportedGeometryStyle& s) {
            shown << QStringLiteral("frmXMLDial");
            s.StyleConfirmedFlag = true;
        };
    }

    void scriptChoices()
    {
        import_extracts::choiceDialogHook() = [this](import_extracts::ParcelChoiceGlobals& g) {
            if (g.PartChoiceMode) {
                shown << (g.MemberChoiceMode ? QStringLiteral("members ") : QStringLiteral("parts ")) + g.ChoiceSubject;
                const std::optional<QList<int>> a = partAnswers.isEmpty() ? std::nullopt : partAnswers.takeFirst();
                g.DialogAccepted = a.has_value();
                g.PartChoicePositions = a.value_or(QList<int>{});
                return;
            }
            shown << QStringLiteral("VibUch");
            QList<import_extracts::ChoiceItem> chosen;
            for (int i : ticked)
                chosen << g.ParcelChoiceList.at(i);
            if (choiceAccepted) {
                g.ParcelChoiceList = chosen;
                g.SeparateTabsFlag = separateTabs;
                g.PartOption = partOption;
                g.ImportCoordinatesFlag = true;
            }
            g.DialogAccepted = choiceAccepted;
        };
    }
    ~LandDialogScript() { import_extracts::choiceDialogHook() = {}; }
    LandDialogScript(const LandDialogScript&) = delete;
    LandDialogScript& operator=(const LandDialogScript&) = delete;
};

} // namespace kvx::test

#pragma once
// The choice of the objects of a land document to import: what is offered, the module data
// the choice dialog and the importers share, and the choice's result.
//
// Offers and choices are lists of (caption, node, index), never joined texts, so a caption
// holding the old separators cannot pick another object; each number is read from its own
// node.

#include "platform/xml.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace kvx::import_extracts {

struct ChoiceItem {
    QString caption;
    platform::XmlNode node;
    int index = 0; // in the combined numbering: first list 0..n-1, second list from n
};

// Result of a choice.
enum : short { ChoseOne = 0, ChoseSeveral = 1, ChoseNothing = 2 };

struct ParcelChoiceGlobals {
    QList<ChoiceItem> ParcelChoiceList; // the offer; after OK the ticked items
    QStringList PartChoiceList;         // parts or members offered (captions)
    QList<int> PartChoicePositions;     // after OK: 0-based positions of the ticked ones
    QString ChoiceSubject;
    bool PartChoiceMode = false;
    bool MemberChoiceMode = false;
    bool NumberChoiceMode = false;
    bool PartsPresentFlag = false;
    bool GraphicSectionFlag = false;
    bool SeparateTabsFlag = false;
    short PartOption = 0; // 0 all parts, 1 chosen parts, 2 no parts
    bool ImportCoordinatesFlag = true;
    bool UnitedLandUseFlag = false;
    bool SingleChoiceFlag = false;
    short ChoiceResult = ChoseNothing;
    bool DialogAccepted = false;
};

// The dialog, shown modally by the widgets library; empty (headless) it accepts nothing.
using ChoiceDialogHook = std::function<void(ParcelChoiceGlobals&)>;
ChoiceDialogHook& choiceDialogHook();

inline const QString NoCoordinatesMessage = QStringLiteral(
    "В XML-файле не содержится координат. Выберите, пожалуйста, для импорта в графический раздел другой файл.");

bool HasEntitySpatial(const platform::XmlNode& node);
bool HasSpatialData(const platform::XmlNode& node);
bool IsUnitedLandUse(const platform::XmlNode& parcel);

// The offer of a land document (the newest territory plan with `newest`); sets
// `partsPresent` when some sub-parcel carries geometry.
QList<ChoiceItem> listParcels(const platform::XmlDocument& document, bool newest, bool* partsPresent = nullptr);
// The children of `node` that carry geometry, by their cadastral numbers; the index is the
// child's position.
QList<ChoiceItem> listCadastralNumbers(const platform::XmlNode& node);

// Offer, dialog, result; the result is also kept in ChoiceResult.
short ChooseParcelsToImport(ParcelChoiceGlobals& g, const platform::XmlDocument& document, bool newest);
short ChooseCadastralNumbersToImport(ParcelChoiceGlobals& g, const platform::XmlNode& node);

} // namespace kvx::import_extracts

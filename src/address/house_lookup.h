#pragma once
// The house look-up of the address dialog: the postal index, OKATO code and classifier code of
// the chosen street (or settlement) and, when the typed house, building and structure match a
// house group of the classifier, those of the house group instead.

#include "address/address_boxes.h"
#include "address/code_parts.h"
#include "platform/address_database.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace kvx::address {

// The house, building and structure texts as one number in the classifier's writing: «12»,
// «2 строение» and «3» give «12к2стр3», «25 вл» gives «влд25», «А литера» «литерА».
QString ComposeHouseNumber(const QString& house, const QString& building, const QString& structure);

// The first name list (house numbers and ranges separated by ",", blanks removed) that holds
// the composed number: an exact part compared case aside («влд» also as «двлд»), or a range
// «2-20», «Ч(2-20)» (even), «Н(21-999)» (odd, 999 standing for 10000) holding its leading
// number, which must begin the text. Parts are tried in order; the first match wins.
std::optional<qsizetype> FindHouse(const QString& house, const QString& building, const QString& structure,
                                   const QStringList& nameLists);

// What the look-up keeps between its runs: the code parts and the house, building and
// structure texts it last ran with, so that a run with nothing changed changes nothing.
struct HouseLookUpMemory {
    QString rememberedCode;
    std::array<QString, 3> tags;
};

struct HouseNote {
    bool visible = false;
    QString caption;
};

inline const QString HouseNotePrefix = QStringLiteral("Дом в кладр (для сведения): ");

// One run, as a level of the dialog is left: false when the classifier is not open (nothing
// is done). When the parts or the house texts changed, the code boxes take the street's row
// (by its item text) or, without a street, the settlement's; a row not found leaves the boxes
// as they are, so codes typed by hand survive a street typed by hand. Then, except in the
// short modes 2 and 4, the house group whose list holds the typed number gives its codes and
// house block, and the note shows its list.
bool LookUpHouse(platform::AddressDatabase& db, bool listsReady, AddressBoxes& boxes, ChosenCodeParts& parts,
                 HouseLookUpMemory& memory, HouseNote& note);

} // namespace kvx::address

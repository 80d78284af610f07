#pragma once
// What the calculated fields write into ordinary fields: the declaration copy filled from the
// plan (its pairs, its address, its right holders from the customer record), the holder's
// values spread over one-character blank cells, and the default conclusion of the engineer.
// Each works on the document and shows nothing but the conclusion's question.
//
//     FillDeclarationFromPlan(doc, targets, sources, (copy - 1) * 1000, chosenCharacteristicsCopy);
//     FillEngineerConclusion(doc, codeOfЗИ, prompts);

#include <QString>
#include <QStringList>

namespace kvx::document {
class Document;
}
namespace kvx::platform {
class Prompts;
}

namespace kvx::calculated_fields {

// Fills the declaration copy at `copyBase` ((copy - 1) * 1000): entry i of `targetIds` from
// entry i of `sourceIds` in characteristics copy `sourceCopy` (a title-page source in its only
// copy), the address fields from that copy's address, in version 02 the floor from the floor
// table, and last the right holders from the customer. With `sourceCopy` below 1 only the
// right holders are filled. Sets no modified flag itself.
void FillDeclarationFromPlan(document::Document& doc, const QStringList& targetIds, const QStringList& sourceIds,
                             int copyBase, int sourceCopy);

// The address fields of the declaration copy at `copyBase` from the address of the
// characteristics copy at `sourceBase`.
void FillDeclarationAddress(document::Document& doc, int copyBase, int sourceBase);

// The customers of the title page added to the holder tables of the declaration copy (rows
// already listed are not added again, no row is ever changed); in version 02 the customer
// fields, the public entity and the representative.
void FillDeclarationHolderFromCustomerXml(document::Document& doc, int copyBase);

// The characters of one holder row (`ФизЛицо` when `isPerson`, else `ЮрЛицо`) in the blank
// cells of the declaration copy at `copyBase`; cells the definitions lack are skipped.
void SplitDeclarationIntoBlankCells(document::Document& doc, bool isPerson, int tableRow, int copyBase);

inline const QString ConclusionRefillQuestion =
    QStringLiteral("Заключение кадастрового инженера уже было заполнено. Заполнить заново?");
// The default conclusion text into the field `code`; a filled field is rewritten only after
// Yes to the question.
void FillEngineerConclusion(document::Document& doc, int code, platform::Prompts& prompts);

} // namespace kvx::calculated_fields

#pragma once
// The blocks of the computation, each a step of ComputeCalculatedFields, and the routines they
// share. Every block reads and writes through ProjectFields: a field or copy that the active
// definitions lack reads as empty and takes no writes.

#include "document/section_keys.h"
#include "project/address_text.h"
#include "project/project_fields.h"

#include "platform/xml.h"

#include <QHash>
#include <QString>

namespace kvx::document {
class FlexGrid;
}

namespace kvx::calculated_fields {

struct CalculationPass;

// ---- Shared routines ----------------------------------------------------------------------

// Writes the calculated-value store entry of a field of kind "Расчет"; a field of another kind
// (or one the active definitions lack) takes nothing.
void writeStore(project::ProjectFields& f, const QString& fieldId, int copy, const QString& text);

// A source value counts as absent when it is exactly "" or "-" (no trimming).
inline bool isAbsent(const QString& text)
{
    return text.isEmpty() || text == u"-";
}

// The mark of a value that is not there, and a text or that mark.
inline const QString Dash = QStringLiteral("-");
inline QString orDash(const QString& text)
{
    return text.isEmpty() ? Dash : text;
}

using document::sections::Characteristics;

// The number and, when its date or organisation is present, " (" the present ones joined by
// ", " ")".
QString NumberWithDetails(const QString& number, const QString& date, const QString& organisation);
// One entry of a list of earlier numbers: NumberWithDetails; empty when the number is absent.
QString PreviousNumberEntry(const QString& number, const QString& date, const QString& organisation);
// The entries of a table's rows joined by ", "; the columns are grid columns (0: not there).
QString PreviousNumberList(const document::FlexGrid* grid, int numberCol, int dateCol, int organisationCol);

// The first element of each name, in document order, whose parent is an Address element: what
// the paths "Address/<name>" find, gathered in one walk. None for a null root.
QHash<QString, platform::XmlNode> addressParts(const platform::XmlNode& root);

// The parts of an address in their printed order, each its name followed by its type word
// (the region as its name alone); "" or "-" for a part that is not there.
struct AddressTextParts {
    QString region, district, city, locality, street, house, building, structure, apartment;
};
// The parts of an Address form; its free-text description and its note come back apart.
AddressTextParts AddressFormParts(const platform::XmlNode& root, QString& other, QString& note);
// The parts joined by ", ": with the plain settings each part's type word after the name (a
// missing or full type made the level's short type word), with "МПАдресПреф" before it, with
// type words not printed left out. Parts that are absent give nothing.
QString ComposeAddressText(const AddressTextParts& parts, const project::AddressTextSettings& settings);
// The present ones of two descriptions joined by "; ", "-" when neither is present.
QString JoinAddressNotes(const QString& first, const QString& second);

// ---- The blocks ---------------------------------------------------------------------------

void buildingReference(project::ProjectFields& f); // ХКадНомерЗУРасч
void actLines(project::ProjectFields& f);
void declarationMarks(project::ProjectFields& f);
void legacyAddressTexts(project::ProjectFields& f);
void addressXmlTexts(project::ProjectFields& f);
void engineerTransfer(project::ProjectFields& f);
void titleCadastralNumber(project::ProjectFields& f);
void sourceDataTexts(project::ProjectFields& f);
void sourceDocuments(project::ProjectFields& f, const CalculationPass& pass);
void customerFields(project::ProjectFields& f);
void engineerFields(project::ProjectFields& f);
void engineerFieldsByKind(project::ProjectFields& f);
void numbersAndTitle(project::ProjectFields& f);

} // namespace kvx::calculated_fields

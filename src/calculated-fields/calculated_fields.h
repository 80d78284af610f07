#pragma once
// The calculated document fields: full names and initials, the customer's and engineer's
// lines, "V"/"-" marks, address texts, lists of earlier numbers, document texts and XML
// fragments, numbers taken over from the title page. They live in the document's
// calculated-value store (a few hidden ordinary fields beside them) and are current only
// after a full computation: the printed forms and the electronic document run one before
// they read them.
//
//     ComputeAllCalculatedFields(doc);                       // before printing or exporting
//     QString line = doc.Элемент(code).text();               // a "Расчет" field's value

#include <bitset>

namespace kvx::document {
class Document;
}

namespace kvx::calculated_fields {

// The two pass switches and the version an engineer transfer comes from.
struct CalculationPass {
    bool actEngineerPass = false;      // only what the act's engineer fields need
    bool engineerTransferPass = false; // the engineer's details into the person-form fields
    int transferFromVersion = 0;       // a SchemaVersionCode, read only with the transfer pass
};

// The steps of the computation, in their order.
enum class CalculationStep {
    DerivedFields = 1,    // the project's derived fields
    BuildingReference,    // ХКадНомерЗУРасч
    ActLines,             // customer and engineer lines of every act
    DeclarationMarks,     // names, appendix note and marks of every declaration
    LegacyAddressTexts,   // the apostrophe address form of version 02
    AddressTypeSetting,   // OmitAddressTypes for the address XML
    AddressXmlTexts,      // the Address form of version 03
    EngineerTransfer,     // engineer kind and person-form engineer fields
    TitleCadastralNumber, // ТЛКадНомер into every characteristics copy
    SourceDataTexts,      // coordinate systems and measuring instruments
    SourceDocuments,      // document texts and fragments, geodetic base texts
    CustomerFields,       // version 02
    EngineerFields,       // versions other than 02
    EngineerFieldsByKind, // version 02
    NumbersAndTitle,      // earlier numbers, floors, purposes, title-page numbers
};
inline constexpr int LastCalculationStep = int(CalculationStep::NumbersAndTitle);
using CalculationSteps = std::bitset<LastCalculationStep + 1>; // bit n: step n runs

// The steps that run for the switches under a schema version code.
CalculationSteps StepsToRun(const CalculationPass& pass, int schemaVersionCode);

// Runs the steps in their order on the document; shows nothing, reports nothing, sets neither
// the loading nor the modified flag itself (ordinary fields it sets mark the project as any
// change does). Entries of copies that are not added, and of steps that do not run, stay.
void ComputeCalculatedFields(document::Document& doc, const CalculationPass& pass);
// The full computation (both switches clear).
void ComputeAllCalculatedFields(document::Document& doc);
// On the program's open project, by the arguments the Calculate command passes.
void ComputeCalculatedFields(bool& actEngineerPass, bool& engineerTransferPass, int& transferFromVersion);

// Whether the address texts leave the type words out: each composer sets it from the setting
// "МПАдресБезПреф" right before it composes (unchecked: left out).
bool& OmitAddressTypes();

} // namespace kvx::calculated_fields

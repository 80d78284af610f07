/*
 * Decides which steps of the field computation run and runs them in a fixed order. StepsToRun
 * turns the pass switches and the schema version code into a bit set; ComputeCalculatedFields goes
 * through its table of steps and calls those whose bit is set. The blocks share one ProjectFields
 * object over the document, and later steps may read what earlier ones wrote. The omit flag for
 * address type words is state of the whole process, not of a document.
 */
#include "calculated-fields/calculated_fields.h"

#include "calculated-fields/blocks.h"
#include "definitions/definition_store.h"
#include "document/document.h"
#include "project/derived_fields.h"

#include <functional>
#include <utility>

namespace kvx::calculated_fields {

// Depends on its arguments alone. For version 3, the act-engineer pass gives just DerivedFields
// and EngineerFields; for version 2 it gives DerivedFields and EngineerFieldsByKind.
CalculationSteps StepsToRun(const CalculationPass& pass, int v)
{
    const bool a = pass.actEngineerPass;
    const bool t = pass.engineerTransferPass;
    const int from = pass.transferFromVersion;
    // A full computation is one with neither switch set; steps tied to it are skipped in both
    // partial passes.
    const bool full = !a && !t;
    CalculationSteps s;
    auto set = [&](CalculationStep step, bool on) { s.set(size_t(step), on); };
    set(CalculationStep::DerivedFields, true);
    set(CalculationStep::BuildingReference, full && v != 6);
    set(CalculationStep::ActLines, full);
    set(CalculationStep::DeclarationMarks, full);
    set(CalculationStep::LegacyAddressTexts, full && v == 2);
    set(CalculationStep::AddressTypeSetting, full && (v == 3 || v == 33));
    set(CalculationStep::AddressXmlTexts, full && v == 3);
    set(CalculationStep::EngineerTransfer, t && v != 2);
    set(CalculationStep::TitleCadastralNumber, !a && v != 2 && (v < 6 || v == 33) && (!t || from < 6 || from == 33));
    set(CalculationStep::SourceDataTexts, !a && v != 2);
    set(CalculationStep::SourceDocuments, !a);
    set(CalculationStep::CustomerFields, !a && v == 2);
    // Also in the act-engineer pass: the act copies these texts right after it.
    set(CalculationStep::EngineerFields, !t && v != 2);
    set(CalculationStep::EngineerFieldsByKind, v == 2);
    set(CalculationStep::NumbersAndTitle, full);
    return s;
}

// Returns a reference to a single static flag, so a value set for one document stays in force for
// the next until it is set again.
bool& OmitAddressTypes()
{
    static bool omit = false;
    return omit;
}

void ComputeCalculatedFields(document::Document& doc, const CalculationPass& pass)
{
    const CalculationSteps steps = StepsToRun(pass, doc.definitions().SchemaVersionCode);
    project::ProjectFields f(doc);
    using Step = CalculationStep;
    // The array's order decides the running order, not the enum values. BuildingReference has to
    // stay ahead of AddressXmlTexts, which reads the building field and replaces its XML with
    // text.
    const std::pair<Step, std::function<void()>> order[] = {
        {Step::DerivedFields,
         [&] {
             project::DeriveDocumentFields(doc, pass.actEngineerPass, pass.engineerTransferPass,
                                           pass.transferFromVersion);
         }},
        {Step::BuildingReference, [&] { buildingReference(f); }},
        {Step::ActLines, [&] { actLines(f); }},
        {Step::DeclarationMarks, [&] { declarationMarks(f); }},
        {Step::LegacyAddressTexts, [&] { legacyAddressTexts(f); }},
        {Step::AddressTypeSetting, [&] { OmitAddressTypes() = !project::addressTextSettings(doc).printType; }},
        {Step::AddressXmlTexts, [&] { addressXmlTexts(f); }},
        {Step::EngineerTransfer, [&] { engineerTransfer(f); }},
        {Step::TitleCadastralNumber, [&] { titleCadastralNumber(f); }},
        {Step::SourceDataTexts, [&] { sourceDataTexts(f); }},
        {Step::SourceDocuments, [&] { sourceDocuments(f, pass); }},
        {Step::CustomerFields, [&] { customerFields(f); }},
        {Step::EngineerFields, [&] { engineerFields(f); }},
        {Step::EngineerFieldsByKind, [&] { engineerFieldsByKind(f); }},
        {Step::NumbersAndTitle, [&] { numbersAndTitle(f); }},
    };
    for (const auto& [step, run] : order)
        if (steps.test(size_t(step)))
            run();
}

void ComputeAllCalculatedFields(document::Document& doc)
{
    ComputeCalculatedFields(doc, CalculationPass{});
}

// The references are only read: their values are copied into a CalculationPass, so the caller's
// switches stay as they were.
void ComputeCalculatedFields(bool& actEngineerPass, bool& engineerTransferPass, int& transferFromVersion)
{
    ComputeCalculatedFields(document::document(), {actEngineerPass, engineerTransferPass, transferFromVersion});
}

} // namespace kvx::calculated_fields

/*
 * Connects the calculated fields to the document export and the calculation services by storing
 * its functions in their registries, which must happen before either side uses them.
 */
#include "calculated-fields/services.h"

#include "calculated-fields/calculated_fields.h"
#include "calculated-fields/declaration.h"
#include "calculation/calculation.h"
#include "xmlexport/document_export.h"

namespace kvx::calculated_fields {

void registerServices()
{
    xmlexport::setCalculatedFieldsHook(ComputeAllCalculatedFields);
    calculation::CalculationServices& s = calculation::calculationServices();
    s.fillDeclarationFromPlan = FillDeclarationFromPlan;
    // Gathers the separate arguments into the single pass argument of ComputeCalculatedFields.
    s.computeCalculatedFields = [](document::Document& doc, bool act, bool transfer, int from) {
        ComputeCalculatedFields(doc, {act, transfer, from});
    };
}

} // namespace kvx::calculated_fields

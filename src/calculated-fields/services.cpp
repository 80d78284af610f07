#include "calculated-fields/services.h"

#include "calculated-fields/calculated_fields.h"
#include "xmlexport/document_export.h"

namespace kvx::calculated_fields {

void registerServices() { xmlexport::setCalculatedFieldsHook(ComputeAllCalculatedFields); }

} // namespace kvx::calculated_fields

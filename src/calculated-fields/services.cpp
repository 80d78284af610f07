#include "calculated-fields/services.h"

namespace kvx::calculated_fields {

// The Calculate command's hooks, which take ComputeCalculatedFields, come with its library.
void registerServices() {}

} // namespace kvx::calculated_fields

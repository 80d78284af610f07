/*
 * Looks up a field's decision by scanning to the end; the last matching entry is returned whole,
 * unmerged.
 */
#include "document/field_availability.h"

namespace kvx::document {

std::optional<FieldAvailability> DependentFieldEffects::find(int code) const
{
    std::optional<FieldAvailability> found;
    for (const FieldAvailability& f : fields)
        if (f.code == code)
            found = f;
    return found;
}

} // namespace kvx::document

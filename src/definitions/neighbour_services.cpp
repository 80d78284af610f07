/*
 * Holds one shared set of functions, created empty on first call.
 */
#include "definitions/neighbour_services.h"

namespace kvx::definitions {

NeighbourServices& neighbourServices()
{
    static NeighbourServices services;
    return services;
}

} // namespace kvx::definitions

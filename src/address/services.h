#pragma once

namespace kvx::address {
// Gives the earlier subsystems (the migration, the derived fields) the address routines they call.
void registerServices();
}

#pragma once

namespace kvx::xmldoc {
// Gives the earlier subsystems (the migration, the Calculate command) the node and path
// routines and the namespace declarations they call.
void registerServices();
}

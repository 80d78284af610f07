#pragma once

namespace kvx::xmldoc {
// Gives the earlier subsystems (the migration) the node and path routines they call.
void registerServices();
}

#pragma once

namespace kvx::project {
// Gives the project file the migration of a file of another version and the refresh of the
// XML parameters after reading; without them a file is read as it stands.
void registerServices();
}

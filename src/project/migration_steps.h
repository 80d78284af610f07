#pragma once
// The steps of the migration to and from version 02, run by MigrateProjectVersion.

#include "project/migration_protocol.h"

#include <QList>

namespace kvx::project {

class ProjectFields;

// A version-02 project into version 03 or 33: customer record, customer text, title-page
// cadastral number, engineer, measuring instruments, addresses and floors.
void MigrateFromVersion02(ProjectFields& f);
// A project of any later version (`source`) into version 02: customer fields, engineer,
// cadastral number, addresses, documents. Returns the values of `unplaced` it carried.
QList<const UnplacedValue*> MigrateToVersion02(ProjectFields& f, int source, const QList<UnplacedValue>& unplaced);

} // namespace kvx::project

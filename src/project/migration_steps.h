#pragma once
// The steps of the migration to and from version 02, run by MigrateProjectVersion.

namespace kvx::project {

class ProjectFields;

// A version-02 project into version 03 or 33: customer record, customer text, title-page
// cadastral number, engineer, measuring instruments, addresses and floors.
void MigrateFromVersion02(ProjectFields& f);
// A project of any later version into version 02: customer fields, cadastral number,
// addresses, documents.
void MigrateToVersion02(ProjectFields& f);

} // namespace kvx::project

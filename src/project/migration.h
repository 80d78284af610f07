#pragma once
// Migration of the values of a project read from a file of another schema version into the
// form the current version expects: values moved between fields, combo texts recoded, stored
// XML fragments rewritten, the version-02 customer, engineer, addresses and documents
// converted to and from the later shapes.
//
// It runs headless on the document, once, after the reader has placed every record of the
// file whose field the current definitions have; the project has been switched to the target
// version (`SchemaVersionCode`) and its copies built. It shows no message. What it changed,
// and what the reader could not place, goes into the migration protocol.
//
// Source versions: a schema version code (2, 3, 6, 33, 63), 2017 for a file labelled
// "Версия 2017" (the earlier edition of version 06), 20173 for "Версия 2017 (>1 кад. округа)"
// (the same for version 63).

#include "project/migration_protocol.h"

#include <QList>

namespace kvx::document {
class Document;
}

namespace kvx::project {

// Migrates `doc` from `sourceVersion` to the `SchemaVersionCode` of its definitions. The
// values the reader could not place are listed first in the protocol returned.
MigrationProtocol MigrateProjectVersion(document::Document& doc, int sourceVersion,
                                        const QList<UnplacedValue>& unplaced = {});

// The entry point of the project reader and the version switch: migrates the program's open
// project and writes the protocol file (migrationProtocolPath()).
MigrationProtocol MigrateProjectVersion(qint16& sourceVersion, const QList<UnplacedValue>& unplaced = {});

} // namespace kvx::project

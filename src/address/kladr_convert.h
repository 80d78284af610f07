#pragma once
// The converter from the classifier as published (a kladr.mdb or the DBF release) to the
// store the address dialog reads. It runs as a mode of the program,
//   kvx --convert-kladr SOURCE TARGET
// which the dialog starts as a child process; the store appears under TARGET only when it is
// complete.

#include "address/kladr_source.h"
#include "platform/address_database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace kvx::address {

using KladrProgress = std::function<void(const QString& line)>;

// The source at a path: a folder, or one of its .DBF files, is a DBF release; any other file
// is read as a kladr.mdb. Null, with the error, when the path names nothing readable.
std::unique_ptr<KladrRowSource> openKladrSource(const QString& path, QString* error);

// What a store made from the source records of it: the path (the folder for a DBF release),
// the size (of all the release's files) and the latest modification time. A store whose
// recorded source equals this needs no new conversion.
platform::AddressStoreSource kladrSourceStamp(const QString& path);

// Writes the store from the source into a temporary file beside the target and renames it
// over the target once every table has been read; KLADR, STREET and DOMA must be there,
// SOCRBASE may be missing. On failure the target is left as it was and the temporary file
// removed.
bool convertKladr(KladrRowSource& source, const QString& target, const platform::AddressStoreSource& stamp,
                  const KladrProgress& progress, QString* error);

// The program's mode: arguments after "--convert-kladr"; progress on standard output, the
// failure on standard error. Exit code 0 only for a complete store, 1 for a failure, 2 for
// wrong arguments.
int convertKladrCommand(const QStringList& arguments);

} // namespace kvx::address

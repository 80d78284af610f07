#pragma once
// The exchange register: one XML document of the installation's plan files and of the
// packages sent for them, kept encrypted in the program folder (frame::RegisterFileNames).
// It is opened at the first request and shared by every reader for the run. Readers change
// it in memory only: nothing here writes the file (its writer is the portal's send and
// status refresh), and opening never writes it.

#include "platform/xml.h"

#include <QString>

namespace kvx::exchange {

// Where the register stands.
enum class RegisterState {
    NotLoaded, // nothing asked for it yet
    Loaded,    // read from its file
    New,       // no file, or an empty one
    Failed,    // the file could not be read or is no register: an empty document
};

// Makes sure a register document is there, opening it when none is or it lost its "root";
// then checks its header. True when a document exists afterwards, which is also the empty
// one after a failure (registerState() tells). Every reader calls it first.
bool GetRegister(bool flag = true);
// Loads the register from its file, or makes a new one. A file that cannot be read, is cut
// short or damaged, or made under another key, is failure A; a text that is no "root"
// register failure B. Either is said once while the file stays the same, and leaves an
// empty document; the file is never touched.
void OpenRegister();
// The header check: stamps the program's version into the first "root" element.
void ReadRegisterHeader();
// Told when the register was loaded or a record shown; nothing listens yet.
void NotifyRegisterLoaded(bool loaded);

// The element that the last two steps of the path name ("kvxfiles/send", "zip/@num"), the
// occurrence-th (from 0) in document order at or below the start node; null when there is
// none. A path of one step finds nothing.
platform::XmlNode FindNodeByPath(const platform::XmlNode& start, const QString& path, long occurrence);

// An attribute of a node, empty when it has none.
inline QString attribute(const platform::XmlNode& node, const QString& name)
{
    return node.attribute(name).value_or(QString());
}
// The first element `name` of a register record.
inline platform::XmlNode firstChild(const platform::XmlNode& record, const QString& name)
{
    return FindNodeByPath(record, record.name() + u'/' + name, 0);
}

// The shared register document (null before the first GetRegister).
platform::XmlDocument& RegisterDocument();
RegisterState registerState();
// The register file's path.
QString RegisterFilePath();

// Back to the start of a run: no document, no failure said (for tests and benchmarks).
void ForgetRegister();

} // namespace kvx::exchange

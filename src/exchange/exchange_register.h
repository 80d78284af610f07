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

// The register file as it lies now, read and decrypted apart from the shared document.
struct RegisterFileRead {
    enum class Outcome { New, Loaded, Unreadable, Undecryptable, NotRegister };
    Outcome outcome = Outcome::New;
    platform::XmlDocument document; // New and Loaded: a "root" register
    // Why it is no register, in a line that starts in lower case and ends without a full
    // stop: the file and the cause (the system's reason, the user's key, what it holds).
    QString failure;
    // Undecryptable because of the user's key (missing, unreadable or damaged), not the file.
    bool keyFault = false;
    bool failed() const { return document.isNull(); }
};
RegisterFileRead ReadRegisterFile(const QString& path);
// The start-up message of a register that failed to open (below), `backupThere` telling
// whether its backup is there.
QString RegisterFailureMessage(const RegisterFileRead& read, bool backupThere);

// Makes sure a register document is there, opening it when none is or it lost its "root";
// then checks its header. True when a document exists afterwards, which is also the empty
// one after a failure (registerState() tells). Every reader calls it first.
bool GetRegister(bool flag = true);
// Loads the register from its file, or makes a new one. A file that cannot be read, does not
// decrypt (damaged, another program's, another key's, the key itself missing or damaged) or
// holds no "root" register is said with its cause and path, once while the file stays the
// same, and leaves an empty document; the file is never touched, and the writer writes
// nothing over it. The message says what helps: for a damaged register with a backup, the
// way back ("Восстановить лог"); for the user's key, what is lost without it, what still
// works and what the user can do (the backup is sealed under the same key).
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

// The register file's backup, which every write makes of the file it replaces.
QString RegisterBackupPath();

// The shared document dropped, so that the next GetRegister reads the file again (after a
// write); what was said of a damaged file stays said.
void ReloadRegister();
// Back to the start of a run: no document, no failure said (for tests and benchmarks).
void ForgetRegister();

} // namespace kvx::exchange

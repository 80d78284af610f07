#pragma once
// The per-user folder that holds what a Windows install keeps beside the program:
// value lists, templates, working folders. KVX_PROGRAM_DIR names another one.

#include <QString>

namespace kvx::platform {

class ProgramFolder {
public:
    // The folder's path, without a trailing separator. Not created by this call.
    static QString path();
    // Creates the folder when missing; false when it cannot be created.
    static bool ensureExists();
    static QString filePath(const QString& name);
};

} // namespace kvx::platform

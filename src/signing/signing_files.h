#pragma once
// Which files each signing mode signs, read from the project as its ZIP packages read them.

#include "document/document.h"

#include <QString>
#include <QStringList>

namespace kvx::signing {

enum class SigningMode : int {
    ChosenFiles = 0, // files the user chooses
    Plan = 1,        // the technical plan's document
    Statement = 2,   // the statement's document
    Attached = 3,    // the files of the plan's table (and the statement's rows)
    All = 4,         // 1 to 3
    Act = 5,         // the inspection act's document
    ActAttached = 6, // the files of the act's table
};

struct SigningFiles {
    QStringList files;   // each once, in the project's order; a ".sig" never
    QStringList missing; // named by the project (or chosen) but not there
    QString notWritten;  // a document the mode needs is not named yet: what to do first
};

// `chosen`: the files of mode 0. For the act, `actCopy` names its copy. A listed folder gives
// its files (not its subfolders'). In mode 4 the statement's document is signed when it is
// named; the plan's is needed.
SigningFiles signingFiles(document::Document& project, SigningMode mode, int actCopy = 1,
                          const QStringList& chosen = {});

// Whether a path is a signature file.
bool isSignatureFile(const QString& path);

} // namespace kvx::signing

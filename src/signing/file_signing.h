#pragma once
// Signing files with the user's key: one detached signature "<file>.sig" beside each file,
// written whole or not at all, each file and its outcome in the signature protocol.

#include "document/document.h"
#include "platform/crypto.h"
#include "signing/signing_files.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kvx::signing {

// Why the key's certificate cannot sign at `now` (with its dates), or "" when it can.
QString signingKeyRefusal(const platform::PersonalKey& key, const QDateTime& now);

struct SigningOutcome {
    bool started = false; // the files were there and a key was given
    int total = 0;
    int signedFiles = 0;
    int kept = 0; // an earlier signature kept on the user's answer
    int failed = 0;
};

// Signs the files (all there) with the key; an existing signature is replaced only with
// `replaceExisting`. Starts the signature protocol.
SigningOutcome SignWithKey(const platform::PersonalKey& key, const QStringList& files, bool replaceExisting);

// The command of a mode with its dialogue through the platform's prompts: the files checked
// first, the key chosen, its password asked for this run only, the question before replacing
// signatures, and the closing message offering the protocol. Mode 0 asks for the files unless
// `chosen` names them.
SigningOutcome ПодписатьЭП(document::Document& project, SigningMode mode, int actCopy = 1,
                           const QStringList& chosen = {});

} // namespace kvx::signing

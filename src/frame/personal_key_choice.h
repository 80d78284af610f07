#pragma once
// The user's certificate with its private key, from a PKCS#12 file: the file kept in the
// settings store ("User"/"PersonalKeyFile") while it serves, else one the user picks, which is
// kept then. Its password is asked unseen, once per file for the run, held in memory only and
// never stored, shown or logged. Hardware tokens are not reached.

#include "platform/crypto.h"

#include <QString>
#include <functional>

namespace kvx::frame {

inline const QString PersonalKeyFileKey = QStringLiteral("PersonalKeyFile");

struct PersonalKeyNeed {
    // Whether a key serves (the recipient of a message, a signer's key valid today).
    std::function<bool(const platform::PersonalKey&)> serves;
    // Said when a picked file's key does not serve, after the certificate's name
    // ("файл зашифрован для другого получателя").
    QString refusal;
    // When set, says why this key does not serve instead.
    std::function<QString(const platform::PersonalKey&)> refusalOf;
    // The file dialog is offered even while the kept file serves (the user chooses anew).
    bool offerFile = false;
};

// A key that serves, or a null key when the user gives up (cancels a dialog or a password).
platform::PersonalKey ChoosePersonalKey(const PersonalKeyNeed& need);

// Forgets the passwords given in this run.
void ForgetPersonalKeyPasswords();

} // namespace kvx::frame

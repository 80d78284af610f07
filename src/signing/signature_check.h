#pragma once
// The check of a file's detached signature: valid or not and why, the signer, the signing
// time, the certificate's dates and whether it chains to a trusted root (the system's store
// and the certificates of the folder named in the settings).

#include "platform/crypto.h"

#include <QList>
#include <QPair>
#include <QString>

namespace kvx::signing {

// The certificates of the folder the settings name (frame::TrustedCertificatesFolderKey),
// trusted beside the system's.
QStringList trustedCertificateFiles();

struct SignatureReport {
    QString file;
    QString signatureFile;
    platform::SignatureCheck check;
    QString failure; // a file that could not be read
    bool valid() const { return failure.isEmpty() && check.valid; }
    // "Подпись верна" or "Подпись неверна".
    QString verdict() const;
    // Why not valid, in the user's words; "" when valid.
    QString reason() const;
    // Caption and value of each line the check's window shows.
    QList<QPair<QString, QString>> lines() const;
};

SignatureReport CheckSignature(const QString& file, const QString& signatureFile);

// "keyREDS" without its window: the signed file chosen, its ".sig" beside it, else asked for;
// std::nullopt when the user cancels.
std::optional<SignatureReport> CheckSignatureDialogue();

} // namespace kvx::signing

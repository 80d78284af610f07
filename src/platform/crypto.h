#pragma once
// The program's cryptography on OpenSSL 3, in place of the Windows crypto component: random
// bytes; authenticated encryption under the user's own random key; certificates with their
// private keys from PKCS#12 files; CMS enveloped messages for RSA and GOST R 34.10-2012
// recipients (GOST through the engine "gost", loaded at the first use that needs it); detached
// CMS signatures of files and their check.
// No OpenSSL header comes through here.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace kvx::platform {

namespace detail {
struct PersonalKeyState;
struct EnvelopedMessageState;
} // namespace detail

// A failure inside the crypto library: a number that is 0 or negative (so it never reads as
// a file error) and the library's reason.
struct CryptoError {
    qint64 number = 0;
    QString reason;
};

class Crypto {
public:
    // From the operating system's random source; empty when it fails.
    static QByteArray randomBytes(qsizetype count);

    // AES-256-GCM under a 32-byte key. The result is the version byte SealVersion, a fresh
    // 12-byte nonce, the cipher text and the 16-byte tag; the version byte and `purpose` are
    // authenticated with the text, so it opens only with the same key and purpose. A changed,
    // cut or foreign text, another key or another purpose gives std::nullopt. Empty on a
    // key of another length.
    static QByteArray seal(QByteArrayView key, QByteArrayView plain, QByteArrayView purpose);
    static std::optional<QByteArray> unseal(QByteArrayView key, QByteArrayView sealed, QByteArrayView purpose);
    static constexpr char SealVersion = 1;

    // The user's own 256-bit key: random bytes in a file of its own, readable by the user
    // alone, in the settings folder (never in the settings file). The first call with
    // `create` makes it; a key file that is there is never replaced, and one of another
    // length gives no key. std::nullopt when there is none or it cannot be read or made;
    // `fault` then says which.
    struct UserKeyFault {
        enum Kind { None, Missing, Unreadable, Damaged, NotMade };
        Kind kind = None;
        QString reason; // the system's words (Unreadable, NotMade); the size found (Damaged)
    };
    static QString userKeyPath();
    static std::optional<QByteArray> userKey(bool create, UserKeyFault* fault = nullptr);

    // Loads the GOST engine once; false when it is not installed.
    static bool gostAvailable();
};

// What a certificate says of its holder.
struct CertificateDetails {
    QString commonName; // else the whole subject
    QString subject;    // one line
    QString issuer;     // one line
    // Russian qualified certificates carry them in the subject (OIDs 1.2.643.100.3,
    // 1.2.643.3.131.1.1, 1.2.643.100.1); empty when absent.
    QString snils, inn, ogrn;
    QDateTime notBefore, notAfter; // UTC
    // The key usage allows digital signatures (a certificate that names no usage allows all).
    bool digitalSignature = true;
    bool validAt(const QDateTime& when) const { return when >= notBefore && when <= notAfter; }
};

// A certificate with its private key.
class PersonalKey {
public:
    enum class Failure { None, NotPkcs12, WrongPassword, NoKeyOrCertificate };

    PersonalKey() = default; // null
    bool isNull() const { return state_ == nullptr; }

    // The key and the certificate that belongs to it from a PKCS#12 file's bytes; the
    // password is taken as UTF-8.
    static PersonalKey fromPkcs12(QByteArrayView bytes, const QString& password, Failure* failure = nullptr);

    // The certificate's common name, else its whole subject.
    QString subjectName() const;
    CertificateDetails certificate() const;

private:
    friend class EnvelopedMessage;
    friend class FileSignature;
    std::shared_ptr<detail::PersonalKeyState> state_;
};

// CMS (PKCS #7) enveloped data.
class EnvelopedMessage {
public:
    EnvelopedMessage() = default; // null
    bool isNull() const { return state_ == nullptr; }

    // A ContentInfo of enveloped data as DER, as PEM, or as base64 text (blanks and line
    // breaks anywhere); null with the reason for anything else.
    static EnvelopedMessage parse(QByteArrayView bytes, CryptoError* error = nullptr);

    // Whether one of the recipients is the key's certificate (by issuer and serial number or
    // by subject key identifier).
    bool isAddressedTo(const PersonalKey& key) const;
    // Some recipient's key is a GOST key.
    bool hasGostRecipient() const;
    // The content, decrypted for the key; std::nullopt with the reason when it cannot be.
    std::optional<QByteArray> decrypt(const PersonalKey& key, CryptoError* error = nullptr) const;

private:
    std::shared_ptr<detail::EnvelopedMessageState> state_;
};

// What the check of a detached signature found.
struct SignatureCheck {
    bool signature = false;      // the bytes are CMS signed data with one signer at least
    bool valid = false;          // the file's digest and the signature match
    QString reason;              // why not valid
    bool contentChanged = false; // the signature is sound but made for other content
    bool hasSigner = false;      // the signer's certificate is in the signature
    CertificateDetails signer;
    QDateTime signingTime; // UTC; null when the signature carries none
    bool trusted = false;  // the signer's certificate chains to a trusted root today
    QString trustReason;   // why not trusted
};

// Why a certificate's chain did not verify, in the user's words, by OpenSSL's verify code
// (X509_V_ERR_...): self-signed, issuer unknown, expired, not yet valid and the others.
QString certificateVerifyText(int verifyCode);

// Detached CMS signed data (DER) of a file: the signer's certificate in it and a signing-time
// attribute; GOST R 34.11-2012 of the key's length for GOST R 34.10-2012 keys, SHA-256 otherwise.
class FileSignature {
public:
    static std::optional<QByteArray> sign(const PersonalKey& key, const QString& contentPath,
                                          CryptoError* error = nullptr);
    // `trustedFiles`: certificates (PEM or DER) trusted beside the system's store.
    static SignatureCheck check(QByteArrayView signature, const QString& contentPath,
                                const QStringList& trustedFiles = {});
};

} // namespace kvx::platform

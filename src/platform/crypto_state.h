#pragma once
// What the crypto units share inside the platform library: OpenSSL's types behind the public
// classes and small helpers. Not included outside src/platform.

#include "platform/crypto.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

namespace kvx::platform {

namespace detail {

struct PersonalKeyState {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    ~PersonalKeyState()
    {
        EVP_PKEY_free(key);
        X509_free(certificate);
    }
};

} // namespace detail

namespace crypto_detail {

// The roots OpenSSL's default paths name (SSL_CERT_FILE and SSL_CERT_DIR, the system's without
// them) added to a store: what the signature check and the mail both trust.
inline void addDefaultRoots(X509_STORE* store)
{
    if (store)
        X509_STORE_set_default_paths(store);
    ERR_clear_error();
}

inline const unsigned char* bytesOf(QByteArrayView v)
{
    return reinterpret_cast<const unsigned char*>(v.data());
}

struct CipherContext {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

struct Bio {
    BIO* bio;
    explicit Bio(BIO* b) : bio(b) {}
    explicit Bio(QByteArrayView bytes) : bio(BIO_new_mem_buf(bytes.data(), int(bytes.size()))) {}
    Bio(const Bio&) = delete;
    Bio& operator=(const Bio&) = delete;
    ~Bio() { BIO_free(bio); }
    QByteArray bytes() const
    {
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        return n > 0 ? QByteArray(data, n) : QByteArray();
    }
};

// The library's last error, taken off its queue, and the queue emptied.
inline CryptoError lastError(const char* fallback)
{
    unsigned long code = 0;
    for (unsigned long e = ERR_get_error(); e != 0; e = ERR_get_error())
        code = e;
    CryptoError out;
    out.number = -qint64(code & 0x7fffffffUL);
    if (out.number == 0)
        out.number = -1;
    const char* reason = code ? ERR_reason_error_string(code) : nullptr;
    out.reason = QString::fromLatin1(reason ? reason : fallback);
    return out;
}

inline void setError(CryptoError* error, const char* fallback)
{
    const CryptoError e = lastError(fallback);
    if (error)
        *error = e;
}

} // namespace crypto_detail

} // namespace kvx::platform

// Certificates' details and detached CMS signatures of files.
#include "platform/crypto.h"
#include "platform/crypto_state.h"

#include <QDir>
#include <QFile>

#include <openssl/cms.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <ctime>

namespace kvx::platform {

namespace {

using namespace crypto_detail;

// Gives an empty string both for a null input and for a failed conversion. ASN1_STRING_to_UTF8
// handles the different ASN.1 string encodings and allocates the buffer itself, so it is released
// once QString has copied the text.
QString utf8Of(const ASN1_STRING* s)
{
    unsigned char* utf8 = nullptr;
    const int n = s ? ASN1_STRING_to_UTF8(&utf8, s) : -1;
    if (n < 0)
        return {};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(utf8), n);
    OPENSSL_free(utf8);
    return text;
}

// Looks from the start of the name (-1) and takes the first entry of that kind. A name without the
// entry gives an empty string, which detailsOf relies on for its fallback.
QString entryOf(const X509_NAME* name, int nid)
{
    const int at = X509_NAME_get_index_by_NID(name, nid, -1);
    return at < 0 ? QString() : utf8Of(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, at)));
}

QString oneLine(const X509_NAME* name)
{
    Bio out(BIO_new(BIO_s_mem()));
    // Taking ASN1_STRFLGS_ESC_MSB out of the one-line format keeps non-ASCII letters as UTF-8.
    // With it the Cyrillic "И" would print as "\D0\98".
    X509_NAME_print_ex(out.bio, name, 0, XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB);
    return QString::fromUtf8(out.bytes());
}

QDateTime timeOf(const ASN1_TIME* t)
{
    std::tm tm{};
    // The null test matters: ASN1_TIME_to_tm reads a null pointer as a request for the current
    // time, which would then pass for a date from the certificate.
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return {};
    // std::tm counts years from 1900 and months from 0: March 2024 arrives as 124 and 2 and
    // becomes 2024 and 3. The fields are already in UTC, hence Qt::UTC.
    return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec),
                     Qt::UTC);
}

CertificateDetails detailsOf(X509* certificate)
{
    CertificateDetails d;
    const X509_NAME* subject = X509_get_subject_name(certificate);
    d.subject = oneLine(subject);
    d.issuer = oneLine(X509_get_issuer_name(certificate));
    d.commonName = entryOf(subject, NID_commonName);
    // A subject without a common name still needs something to show, so the whole subject line
    // stands in.
    if (d.commonName.isEmpty())
        d.commonName = d.subject;
    d.snils = entryOf(subject, NID_SNILS);
    d.inn = entryOf(subject, NID_INN);
    d.ogrn = entryOf(subject, NID_OGRN);
    d.notBefore = timeOf(X509_get0_notBefore(certificate));
    d.notAfter = timeOf(X509_get0_notAfter(certificate));
    // UINT32_MAX when the certificate names no usage.
    const uint32_t usage = X509_get_key_usage(certificate);
    // With KU_DIGITAL_SIGNATURE as 0x80, a usage of 0xC0 passes and 0x20 does not; a certificate
    // without the extension counts as permitted.
    d.digitalSignature = usage == UINT32_MAX || (usage & KU_DIGITAL_SIGNATURE) != 0;
    ERR_clear_error();
    return d;
}

// The digest has to match the key: a 256-bit GOST key goes with the 256-bit GOST hash and a
// 512-bit key with the 512-bit one. Keys of other kinds get SHA-256.
const EVP_MD* digestFor(EVP_PKEY* key)
{
    switch (EVP_PKEY_get_base_id(key)) {
    case NID_id_GostR3410_2012_256: return EVP_get_digestbynid(NID_id_GostR3411_2012_256);
    case NID_id_GostR3410_2012_512: return EVP_get_digestbynid(NID_id_GostR3411_2012_512);
    default: return EVP_sha256();
    }
}

// Returns null when the file cannot be opened, which callers test through Bio::bio. The caller
// owns the result. Binary mode keeps the bytes as they are on disk.
BIO* openForReading(const QString& path)
{
    return BIO_new_file(QFile::encodeName(path).constData(), "rb");
}

QDateTime signingTimeOf(CMS_SignerInfo* signer)
{
    // The attribute is optional, so a missing one ends in an invalid QDateTime. The pointers taken
    // here belong to the signer and are not freed.
    const int at = CMS_signed_get_attr_by_NID(signer, NID_pkcs9_signingTime, -1);
    X509_ATTRIBUTE* attribute = at < 0 ? nullptr : CMS_signed_get_attr(signer, at);
    ASN1_TYPE* value = attribute ? X509_ATTRIBUTE_get0_type(attribute, 0) : nullptr;
    if (!value || (value->type != V_ASN1_UTCTIME && value->type != V_ASN1_GENERALIZEDTIME))
        return {};
    // Both accepted types are the same ASN.1 string structure in one union, so reading the utctime
    // member serves a GeneralizedTime as well.
    return timeOf(value->value.utctime);
}

// A certificate file as PEM (every certificate in it) or DER.
void addCertificates(X509_STORE* store, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // Reads at most 1 MiB (1 << 20 bytes); whatever follows is not looked at.
    const QByteArray bytes = f.read(1 << 20);
    // The BIO reads from the array without copying it, so `bytes` must outlive `in`; the order of
    // declaration ensures that.
    Bio in{QByteArrayView(bytes)};
    bool any = false;
    while (X509* c = PEM_read_bio_X509(in.bio, nullptr, nullptr, nullptr)) {
        // The store takes a reference of its own, so this one is released at once.
        X509_STORE_add_cert(store, c);
        X509_free(c);
        any = true;
    }
    // DER is tried only when no PEM certificate was found. d2i_X509 moves the pointer it is given,
    // hence the separate `p`.
    if (!any) {
        const unsigned char* p = bytesOf(bytes);
        if (X509* c = d2i_X509(nullptr, &p, long(bytes.size()))) {
            X509_STORE_add_cert(store, c);
            X509_free(c);
        }
    }
    // The PEM loop ends on a failed read, which leaves an error on the queue even after success.
    ERR_clear_error();
}

X509_STORE* systemStore()
{
    X509_STORE* store = X509_STORE_new();
    addDefaultRoots(store);
    return store;
}

// The system's roots alone, read once for the run: reading the bundle costs tens of
// milliseconds, more than the check itself. OpenSSL locks a store shared between threads.
X509_STORE* sharedSystemStore()
{
    // Initialised on the first call, by one thread, and kept until the program ends. Roots
    // installed later are not seen during the run, and callers must not add certificates to it.
    static X509_STORE* const store = systemStore();
    return store;
}

// Whether the certificate chains to a root of the system's store or of `trustedFiles` today.
bool chainsToTrustedRoot(X509* certificate, STACK_OF(X509) * carried, const QStringList& trustedFiles, QString& reason)
{
    X509_STORE* store = nullptr;
    if (trustedFiles.isEmpty()) {
        store = sharedSystemStore();
        // Takes a reference so that the X509_STORE_free below suits both branches: it drops this
        // reference on the shared store or destroys the private one. Extra files go only into a
        // private store, so one check's trusted files never affect another's.
        if (store && X509_STORE_up_ref(store) != 1)
            store = nullptr;
    } else if ((store = systemStore())) {
        for (const QString& file : trustedFiles)
            addCertificates(store, file);
    }
    X509_STORE_CTX* ctx = X509_STORE_CTX_new();
    bool trusted = false;
    // The certificates carried by the signature help to build the chain but are not trusted by
    // themselves; the chain must still end in the store.
    if (store && ctx && X509_STORE_CTX_init(ctx, store, certificate, carried) == 1) {
        trusted = X509_verify_cert(ctx) == 1;
        if (!trusted)
            reason = certificateVerifyText(X509_STORE_CTX_get_error(ctx));
    } else {
        reason = QStringLiteral("проверка цепочки сертификатов не выполнена");
    }
    X509_STORE_CTX_free(ctx);
    X509_STORE_free(store);
    ERR_clear_error();
    return trusted;
}

} // namespace

// Several codes share one text where the user's situation is the same. A code without a text keeps
// its number for diagnosis: 25 ends in "(код 25)".
QString certificateVerifyText(int verifyCode)
{
    switch (verifyCode) {
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        return QStringLiteral("сертификат самоподписанный и не входит в число доверенных");
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        return QStringLiteral("корневой сертификат цепочки самоподписанный и не входит в число доверенных");
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        return QStringLiteral("издатель сертификата неизвестен: его сертификат не найден среди доверенных");
    case X509_V_ERR_CERT_HAS_EXPIRED: return QStringLiteral("срок действия сертификата истек");
    case X509_V_ERR_CERT_NOT_YET_VALID: return QStringLiteral("срок действия сертификата еще не начался");
    case X509_V_ERR_CERT_REVOKED: return QStringLiteral("сертификат отозван");
    case X509_V_ERR_CERT_SIGNATURE_FAILURE: return QStringLiteral("подпись сертификата неверна");
    case X509_V_ERR_INVALID_CA:
        return QStringLiteral("сертификат издателя не является сертификатом удостоверяющего центра");
    case X509_V_ERR_INVALID_PURPOSE: return QStringLiteral("сертификат не предназначен для электронной подписи");
    case X509_V_ERR_CERT_UNTRUSTED:
    case X509_V_ERR_CERT_REJECTED: return QStringLiteral("сертификат не входит в число доверенных");
    default: return QStringLiteral("сертификат не прошел проверку (код ") + QString::number(verifyCode) + u')';
    }
}

CertificateDetails PersonalKey::certificate() const
{
    return state_ ? detailsOf(state_->certificate) : CertificateDetails();
}

std::optional<QByteArray> FileSignature::sign(const PersonalKey& key, const QString& contentPath, CryptoError* error)
{
    if (key.isNull()) {
        if (error)
            *error = {-1, QStringLiteral("no key")};
        return std::nullopt;
    }
    Crypto::gostAvailable();
    Bio content(openForReading(contentPath));
    if (!content.bio) {
        ERR_clear_error();
        if (error)
            *error = {-1, QStringLiteral("file not read")};
        return std::nullopt;
    }
    // CMS_DETACHED leaves the content out of the result, and CMS_BINARY stops line endings from
    // being translated, so the digest covers the file's exact bytes.
    constexpr unsigned Flags = CMS_DETACHED | CMS_BINARY;
    // CMS_PARTIAL postpones completion: the signer is added next with a digest chosen for its key,
    // and only CMS_final reads the content and signs.
    CMS_ContentInfo* cms = CMS_sign(nullptr, nullptr, nullptr, nullptr, Flags | CMS_PARTIAL);
    EVP_PKEY* pkey = key.state_->key;
    const bool ok = cms && CMS_add1_signer(cms, key.state_->certificate, pkey, digestFor(pkey), Flags)
                    && CMS_final(cms, content.bio, nullptr, Flags) == 1;
    Bio out(BIO_new(BIO_s_mem()));
    const bool written = ok && out.bio && i2d_CMS_bio(out.bio, cms) == 1;
    CMS_ContentInfo_free(cms);
    if (!written) {
        // Reads the reason from OpenSSL's error queue, so nothing may clear the queue between the
        // failure and this call.
        setError(error, "sign error");
        return std::nullopt;
    }
    ERR_clear_error();
    return out.bytes();
}

SignatureCheck FileSignature::check(QByteArrayView signature, const QString& contentPath,
                                    const QStringList& trustedFiles)
{
    Crypto::gostAvailable();
    SignatureCheck out;
    const unsigned char* p = bytesOf(signature);
    CMS_ContentInfo* cms = signature.isEmpty() ? nullptr : d2i_CMS_ContentInfo(nullptr, &p, long(signature.size()));
    // The whole file is the signature: bytes after it are damage too.
    if (cms && p != bytesOf(signature) + signature.size()) {
        CMS_ContentInfo_free(cms);
        cms = nullptr;
    }
    STACK_OF(CMS_SignerInfo)* signers =
        cms && OBJ_obj2nid(CMS_get0_type(cms)) == NID_pkcs7_signed ? CMS_get0_SignerInfos(cms) : nullptr;
    if (!signers || sk_CMS_SignerInfo_num(signers) < 1) {
        CMS_ContentInfo_free(cms);
        ERR_clear_error();
        out.reason = QStringLiteral("файл не является подписью CMS");
        return out;
    }
    // Says only that the data is a CMS signature with a signer; whether it fits the file is
    // decided below in `valid`.
    out.signature = true;
    CMS_SignerInfo* first = sk_CMS_SignerInfo_value(signers, 0);
    out.signingTime = signingTimeOf(first);
    // Matches signers with the certificates inside the signature. It has to come before
    // CMS_SignerInfo_get0_algs, which otherwise would have no certificate to return.
    CMS_set1_signers_certs(cms, nullptr, 0);
    X509* signer = nullptr;
    CMS_SignerInfo_get0_algs(first, nullptr, &signer, nullptr, nullptr);
    ERR_clear_error();

    Bio content(openForReading(contentPath));
    if (!content.bio) {
        out.reason = QStringLiteral("подписанный файл не прочитан");
    } else if (CMS_is_detached(cms) != 1) {
        out.reason = QStringLiteral("подпись не является отделенной");
    } else {
        // The signer's certificate is left out of this step because chainsToTrustedRoot judges it
        // separately. A self-signed certificate can therefore give `valid` true and `trusted`
        // false.
        constexpr unsigned Flags = CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY;
        out.valid = CMS_verify(cms, nullptr, nullptr, content.bio, nullptr, Flags) == 1;
        if (!out.valid) {
            out.reason = QStringLiteral("подпись не соответствует файлу");
            // The signed attributes hold the digest: when they verify, the content differs.
            Bio again(openForReading(contentPath));
            out.contentChanged =
                again.bio && CMS_verify(cms, nullptr, nullptr, again.bio, nullptr, Flags | CMS_NO_CONTENT_VERIFY) == 1;
            if (out.contentChanged)
                out.reason = QStringLiteral("файл изменен после подписания");
        }
    }
    if (signer) {
        out.hasSigner = true;
        out.signer = detailsOf(signer);
        // The get1 call hands over a list with references of its own, so the list and its elements
        // are both freed. `signer` is only borrowed from `cms`, which must stay alive until this
        // block is done.
        STACK_OF(X509)* carried = CMS_get1_certs(cms);
        out.trusted = chainsToTrustedRoot(signer, carried, trustedFiles, out.trustReason);
        sk_X509_pop_free(carried, X509_free);
    } else {
        out.trustReason = QStringLiteral("сертификат подписавшего не содержится в подписи");
    }
    CMS_ContentInfo_free(cms);
    ERR_clear_error();
    return out;
}

} // namespace kvx::platform

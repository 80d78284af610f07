/*
 * Seals short texts with AES-256-GCM, keeps the user's key file, loads a certificate with its key
 * from PKCS#12, and parses and decrypts CMS enveloped messages. A message is first brought to DER
 * and its content cipher parameters are checked; the recipient queries then read the parsed
 * structure, while decrypting parses the stored DER again. The GOST engine is loaded once per
 * process, and both PKCS#12 loading and message parsing ask for it before they decode anything.
 * Failures come back as empty arrays, std::nullopt or null objects, so callers must test the
 * result before using it.
 */
#include "platform/crypto.h"
#include "platform/crypto_state.h"
#include "platform/files.h"

#include "platform/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Before cms.h, which declares its PEM reader only then.
#include <openssl/pem.h>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

// The GOST engine has no provider with GOST keys in this OpenSSL: its engine calls, which
// OpenSSL 3 marks deprecated, stay in this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <openssl/engine.h>
#pragma GCC diagnostic pop

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace kvx::platform {

namespace detail {

// Held through a shared_ptr, so copies of an EnvelopedMessage share one state. Do not copy the
// struct itself: both destructors would free the same `cms`.
struct EnvelopedMessageState {
    QByteArray der; // decrypting changes the parsed structure: each decryption parses it anew
    // Owned here and read by the recipient queries; decrypt leaves it alone.
    CMS_ContentInfo* cms = nullptr;
    ~EnvelopedMessageState() { CMS_ContentInfo_free(cms); }
};

} // namespace detail

namespace {

using namespace crypto_detail;

// The key length of AES-256, and the exact size a key file must have.
constexpr int KeyBytes = 32;
// The IV length GCM takes by default in OpenSSL; another value would need an extra EVP call to set
// it in both seal and unseal.
constexpr int NonceBytes = 12;
// With the version byte and the nonce this makes 1 + 12 + 16 = 29 bytes, the size of a sealed
// empty text and the least that unseal accepts.
constexpr int TagBytes = 16;

// Tests the dotted number, so an algorithm OpenSSL has no name for is recognised too. The last dot
// of the prefix keeps out a neighbour such as 1.2.6430.
bool isGostAlgorithm(const X509_ALGOR* algorithm)
{
    const ASN1_OBJECT* oid = nullptr;
    // Lends a pointer into `algorithm`; it must not be freed.
    X509_ALGOR_get0(&oid, nullptr, nullptr, algorithm);
    char text[64] = {};
    // The final 1 asks for the number even where OpenSSL knows a name; a long OID is cut to the
    // buffer, which leaves its prefix whole.
    OBJ_obj2txt(text, sizeof text, oid, 1);
    return QByteArrayView(text).startsWith("1.2.643.");
}

// One element of DER: its header read, `content` and `length` its content. False at the end
// or on a broken header.
struct DerReader {
    // Points into the caller's buffer, which must outlive the reader and all readers made from it.
    const unsigned char* at;
    long left;

    // For the bytes 30 03 02 01 05 with `left` 5, the header takes 2 and the content 3: `content`
    // points at 02, `length` is 3, and `left` becomes 0. A wrong tag or broken header returns
    // before the reader moves.
    bool next(int wantTag, int wantClass, const unsigned char*& content, long& length,
              const unsigned char** start = nullptr)
    {
        if (left <= 0)
            return false;
        const unsigned char* p = at;
        int tag = 0, cls = 0;
        const int flags = ASN1_get_object(&p, &length, &tag, &cls, left);
        // 0x80 reports a header that does not decode or content running past `left`; 0x01 reports
        // an indefinite length, for which `length` would not tell where the element ends.
        if ((flags & 0x80) || (flags & 0x01) || tag != wantTag || cls != wantClass)
            return false;
        // The first byte of the header, for the d2i functions, which want the whole element and
        // not just its content.
        if (start)
            *start = at;
        content = p;
        left -= long(p - at) + length;
        at = p + length;
        return left >= 0;
    }
    bool next(int wantTag, int wantClass = V_ASN1_UNIVERSAL)
    {
        const unsigned char* content = nullptr;
        long length = 0;
        return next(wantTag, wantClass, content, length);
    }
    bool peek(int wantTag, int wantClass) const
    {
        // Reading from a copy leaves this reader where it was.
        DerReader copy = *this;
        return copy.next(wantTag, wantClass);
    }
    // Moves this reader past the element and returns one confined to its content.
    DerReader inside(int wantTag, int wantClass = V_ASN1_UNIVERSAL)
    {
        const unsigned char* content = nullptr;
        long length = 0;
        if (!next(wantTag, wantClass, content, length))
            return {nullptr, 0};
        return {content, length};
    }
};

// A GOST 28147-89 parameter set the engine has (it takes an unknown one for none and crashes).
bool knownGost89ParameterSet(DerReader& fields)
{
    // Taken before next() moves the reader: content + length - start below is then the header and
    // the content together.
    const unsigned char* start = fields.at;
    const unsigned char* content = nullptr;
    long length = 0;
    if (!fields.next(V_ASN1_OBJECT, V_ASN1_UNIVERSAL, content, length))
        return false;
    const unsigned char* p = start;
    ASN1_OBJECT* oid = d2i_ASN1_OBJECT(nullptr, &p, long(content + length - start));
    // An OID that does not decode or has no number in OpenSSL becomes NID_undef, which is not in
    // the list and so is refused.
    const int nid = oid ? OBJ_obj2nid(oid) : NID_undef;
    ASN1_OBJECT_free(oid);
    for (int known : {NID_id_Gost28147_89_CryptoPro_A_ParamSet, NID_id_Gost28147_89_CryptoPro_B_ParamSet,
                      NID_id_Gost28147_89_CryptoPro_C_ParamSet, NID_id_Gost28147_89_CryptoPro_D_ParamSet,
                      NID_id_tc26_gost_28147_param_Z, NID_id_Gost28147_89_TestParamSet})
        if (nid == known)
            return true;
    return false;
}

// The GOST engine decodes the parameters of its content ciphers and uses the result without
// looking whether it decoded: a damaged message must not reach it. True when the content
// cipher is no GOST one, or its parameters are GOST 28147-89's SEQUENCE { iv OCTET STRING (8),
// paramSet OBJECT IDENTIFIER of a set the engine has } or GOST R 34.12-2015's
// SEQUENCE { ukm OCTET STRING }.
bool contentCipherParametersSound(const QByteArray& der)
{
    // ContentInfo { contentType, [0] EnvelopedData { version, [0] originatorInfo OPTIONAL,
    // recipientInfos SET, encryptedContentInfo { contentType, contentEncryptionAlgorithm ...
    DerReader r{bytesOf(der), long(der.size())};
    DerReader info = r.inside(V_ASN1_SEQUENCE);
    if (!info.next(V_ASN1_OBJECT))
        return false;
    // The tag [0] is explicit: it wraps a complete SEQUENCE, hence two steps inward.
    DerReader explicitContent = info.inside(0, V_ASN1_CONTEXT_SPECIFIC);
    DerReader enveloped = explicitContent.inside(V_ASN1_SEQUENCE);
    if (!enveloped.next(V_ASN1_INTEGER))
        return false;
    // The optional field is stepped over only when present; the recipients' SET must follow either
    // way.
    if (enveloped.peek(0, V_ASN1_CONTEXT_SPECIFIC))
        enveloped.next(0, V_ASN1_CONTEXT_SPECIFIC);
    if (!enveloped.next(V_ASN1_SET))
        return false;
    DerReader encrypted = enveloped.inside(V_ASN1_SEQUENCE);
    if (!encrypted.next(V_ASN1_OBJECT))
        return false;
    const unsigned char* start = nullptr;
    const unsigned char* content = nullptr;
    long length = 0;
    if (!encrypted.next(V_ASN1_SEQUENCE, V_ASN1_UNIVERSAL, content, length, &start))
        return false;
    const unsigned char* p = start;
    // Allocated here and freed at the end of the function: a return added between the two must
    // free it.
    X509_ALGOR* algorithm = d2i_X509_ALGOR(nullptr, &p, long(content + length - start));
    if (!algorithm)
        return false;
    const int nid = OBJ_obj2nid(algorithm->algorithm);
    const bool gost89 = nid == NID_id_Gost28147_89;
    const bool gost2015 = nid == NID_magma_ctr_acpkm || nid == NID_magma_ctr_acpkm_omac
                          || nid == NID_kuznyechik_ctr_acpkm || nid == NID_kuznyechik_ctr_acpkm_omac;
    // Other ciphers pass at once. A GOST cipher that is neither of the two kinds handled below
    // stays false and is refused.
    bool sound = !gost89 && !gost2015 && !isGostAlgorithm(algorithm);
    if (gost89 || gost2015) {
        const ASN1_TYPE* parameter = algorithm->parameter;
        // Missing parameters, or parameters of another type, leave `sound` false.
        if (parameter && parameter->type == V_ASN1_SEQUENCE) {
            // The whole encoding, its header included.
            const ASN1_STRING* sequence = parameter->value.sequence;
            DerReader whole{sequence->data, sequence->length};
            DerReader fields = whole.inside(V_ASN1_SEQUENCE);
            const unsigned char* iv = nullptr;
            long ivLength = 0;
            // The order matters: the first read fills ivLength and moves on to the parameter set.
            // For GOST 28147-89 with an OID of 7 bytes, `left` goes from 19 to 9 after the IV (2 +
            // 8) and to 0 after the OID (2 + 7); anything left over is refused.
            sound = fields.next(V_ASN1_OCTET_STRING, V_ASN1_UNIVERSAL, iv, ivLength)
                    && (!gost89 || (ivLength == 8 && knownGost89ParameterSet(fields))) && fields.left == 0;
        }
    }
    X509_ALGOR_free(algorithm);
    return sound;
}

// The system's words for a failed read or write of a small file.
QString systemFailureText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return QStringLiteral("нет прав на чтение");
    case EISDIR: return QStringLiteral("это папка, а не файл");
    case EIO: return QStringLiteral("ошибка ввода-вывода");
    case ENOSPC: return QStringLiteral("недостаточно места на диске");
    case EROFS: return QStringLiteral("диск только для чтения");
    // strerror answers in the locale's encoding, not necessarily UTF-8.
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Gives a key only for a file of exactly KeyBytes bytes. The kind of fault matters to userKey,
// which makes a new file for Missing alone.
std::optional<QByteArray> readKeyFile(const QString& path, Crypto::UserKeyFault* fault)
{
    auto failed = [fault](Crypto::UserKeyFault::Kind kind, const QString& reason) -> std::optional<QByteArray> {
        if (fault)
            *fault = {kind, reason};
        return std::nullopt;
    };
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    // Only ENOENT means there is no file; any other error may hide an existing key and must not
    // lead to a new one.
    if (fd < 0)
        return errno == ENOENT ? failed(Crypto::UserKeyFault::Missing, {})
                               : failed(Crypto::UserKeyFault::Unreadable, systemFailureText(errno));
    // The mode is read and changed through the open descriptor, so it concerns the very file being
    // read. A mode of 0644 gives 0644 & 077 = 044 and is set to 0600; 0400 gives 0 and is left as
    // it is.
    struct stat st {};
    // The file is the user's alone, whatever left it otherwise.
    if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0)
        ::fchmod(fd, S_IRUSR | S_IWUSR);
    // One byte more than a key, so that a longer file shows itself: 33 bytes or 4,000 both read as
    // 33, not 32.
    QByteArray key(KeyBytes + 1, '\0');
    int readError = 0;
    const qsizetype got = Files::readDescriptor(fd, key.data(), key.size(), readError);
    ::close(fd);
    if (readError != 0)
        return failed(Crypto::UserKeyFault::Unreadable, systemFailureText(readError));
    if (got != KeyBytes) {
        // The read stops at 33 bytes, so the true size is asked of the file system; the count read
        // stands in if that fails.
        const qint64 size = ::stat(name.constData(), &st) == 0 ? qint64(st.st_size) : qint64(got);
        return failed(Crypto::UserKeyFault::Damaged, QString::number(size));
    }
    if (fault)
        *fault = {};
    key.truncate(KeyBytes);
    return key;
}

// Writes the key whole into a temporary file and gives it its name only when no key file is
// there: two programs started at once end with one key.
std::optional<QByteArray> makeKeyFile(const QString& path)
{
    const QByteArray key = Crypto::randomBytes(KeyBytes);
    if (key.size() != KeyBytes)
        return std::nullopt;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // In the same folder as the target, because neither link nor rename works across file systems.
    // mkstemp replaces the X's in this array, so `temp` holds the real name afterwards.
    QByteArray temp = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data()); // owner-only from the start
    if (fd < 0)
        return std::nullopt;
    // The data reaches the disk before the file gets its final name, so a crash should not leave a
    // named key file without its key.
    bool written = ::write(fd, key.constData(), size_t(key.size())) == key.size() && ::fsync(fd) == 0;
    // close stands first so that it runs after a failed write too; its own failure also counts as
    // not written.
    written = ::close(fd) == 0 && written;
    const QByteArray target = QFile::encodeName(path);
    bool placed = false;
    if (written) {
        // link fails with EEXIST when the name is taken, so the first program to get here wins and
        // its key stays.
        if (::link(temp.constData(), target.constData()) == 0) {
            // rename would replace an existing file, hence the check that the target is absent.
            placed = true;
        } else if (errno != EEXIST && ::access(target.constData(), F_OK) != 0) {
            // A file system without hard links.
            placed = ::rename(temp.constData(), target.constData()) == 0;
        }
    }
    ::unlink(temp.constData());
    // By now the temporary name is gone; after a successful link the key lives on under its target
    // name.
    if (placed)
        return key;
    // When another program placed its key first, that key is returned and the one made here is
    // dropped.
    return readKeyFile(path, nullptr);
}

} // namespace

// ---- Crypto -------------------------------------------------------------------------------

QByteArray Crypto::randomBytes(qsizetype count)
{
    QByteArray out(count, '\0');
    // The buffer is thrown away on failure, so callers detect it by comparing the size with what
    // they asked for.
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), int(count)) != 1) {
        ERR_clear_error();
        return {};
    }
    return out;
}

QByteArray Crypto::seal(QByteArrayView key, QByteArrayView plain, QByteArrayView purpose)
{
    // The EVP calls take lengths as int. The margin of 64 covers the 29 bytes added, so whatever
    // is sealed also fits the size limit in unseal.
    if (key.size() != KeyBytes || plain.size() > 0x7fffffff - 64)
        return {};
    // A new nonce for each call: repeating one under the same key would break GCM's secrecy and
    // its authentication.
    const QByteArray nonce = randomBytes(NonceBytes);
    if (nonce.size() != NonceBytes)
        return {};
    // A text of 5 bytes gives 34: the version at 0, the nonce at 1 to 12, the cipher text at 13 to
    // 17 and the tag at 18 to 33.
    QByteArray out(1 + NonceBytes + plain.size() + TagBytes, '\0');
    out[0] = SealVersion;
    std::copy(nonce.begin(), nonce.end(), out.begin() + 1);
    auto* cipherText = reinterpret_cast<unsigned char*>(out.data() + 1 + NonceBytes);
    CipherContext c;
    int len = 0;
    const unsigned char version = SealVersion;
    // Calls with a null output feed data that is authenticated but not encrypted: first the
    // version, then the purpose. unseal must feed the same bytes in the same order. The tag can be
    // fetched only after the final call.
    const bool ok = c.ctx && EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, bytesOf(key), bytesOf(nonce)) == 1
                    && EVP_EncryptUpdate(c.ctx, nullptr, &len, &version, 1) == 1
                    && EVP_EncryptUpdate(c.ctx, nullptr, &len, bytesOf(purpose), int(purpose.size())) == 1
                    && EVP_EncryptUpdate(c.ctx, cipherText, &len, bytesOf(plain), int(plain.size())) == 1
                    && EVP_EncryptFinal_ex(c.ctx, cipherText + len, &len) == 1
                    && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, TagBytes, cipherText + plain.size()) == 1;
    if (!ok) {
        ERR_clear_error();
        return {};
    }
    return out;
}

std::optional<QByteArray> Crypto::unseal(QByteArrayView key, QByteArrayView sealed, QByteArrayView purpose)
{
    // The size is tested before sealed[0] is read, so empty input is turned away without touching
    // it.
    if (key.size() != KeyBytes || sealed.size() < 1 + NonceBytes + TagBytes || sealed[0] != SealVersion
        || sealed.size() > 0x7fffffff)
        return std::nullopt;
    // The reverse of the sum in seal: 34 bytes sealed give 34 - 1 - 12 - 16 = 5 of text.
    const qsizetype textBytes = sealed.size() - 1 - NonceBytes - TagBytes;
    const unsigned char* nonce = bytesOf(sealed) + 1;
    const unsigned char* cipherText = nonce + NonceBytes;
    // A copy, since the control call takes a pointer to writable data.
    QByteArray tag(reinterpret_cast<const char*>(cipherText + textBytes), TagBytes);
    QByteArray plain(textBytes, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    CipherContext c;
    int len = 0;
    const unsigned char version = SealVersion;
    // The update already writes the decrypted text, but only the final call compares the tag,
    // which must be set before it. Until that call succeeds `plain` must not leave the function.
    const bool ok = c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, bytesOf(key), nonce) == 1
                    && EVP_DecryptUpdate(c.ctx, nullptr, &len, &version, 1) == 1
                    && EVP_DecryptUpdate(c.ctx, nullptr, &len, bytesOf(purpose), int(purpose.size())) == 1
                    && EVP_DecryptUpdate(c.ctx, out, &len, cipherText, int(textBytes)) == 1
                    && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, TagBytes, tag.data()) == 1
                    && EVP_DecryptFinal_ex(c.ctx, out + len, &len) == 1;
    if (!ok) {
        ERR_clear_error();
        return std::nullopt;
    }
    return plain;
}

QString Crypto::userKeyPath()
{
    return SettingsStore::folder() + QStringLiteral("/stored-secrets.key");
}

std::optional<QByteArray> Crypto::userKey(bool create, UserKeyFault* fault)
{
    const QString path = userKeyPath();
    UserKeyFault found;
    if (fault)
        *fault = {};
    if (std::optional<QByteArray> key = readKeyFile(path, &found))
        return key;
    // A damaged or unreadable file is reported and left in place: with a new key, nothing sealed
    // under the old one could be opened.
    if (create && found.kind == UserKeyFault::Missing && !QFileInfo::exists(path)) {
        if (std::optional<QByteArray> key = makeKeyFile(path))
            return key;
        const int error = errno;
        found = {UserKeyFault::NotMade,
                 error != 0 ? systemFailureText(error) : QStringLiteral("файл ключа не удалось записать")};
    }
    if (fault)
        *fault = found;
    return std::nullopt;
}

bool Crypto::gostAvailable()
{
    static bool loaded = false;
    static std::once_flag once;
    // The engine is tried once per process, and concurrent first callers wait for the outcome. An
    // engine installed later is noticed only after a restart.
    std::call_once(once, [] {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        ENGINE* engine = ENGINE_by_id("gost");
        if (engine) {
            if (ENGINE_init(engine)) {
                // Setting the defaults takes references of its own, so the two obtained here, from
                // ENGINE_by_id and ENGINE_init, are both released below.
                loaded = ENGINE_set_default(engine, ENGINE_METHOD_ALL) == 1;
                ENGINE_finish(engine);
            }
            ENGINE_free(engine);
        }
#pragma GCC diagnostic pop
        // A missing engine is an ordinary case; its errors must not stay queued and be taken for
        // those of a later call.
        ERR_clear_error();
    });
    return loaded;
}

// ---- PersonalKey --------------------------------------------------------------------------

PersonalKey PersonalKey::fromPkcs12(QByteArrayView bytes, const QString& password, Failure* failure)
{
    auto fail = [&](Failure f) {
        ERR_clear_error();
        if (failure)
            *failure = f;
        return PersonalKey();
    };
    // Must come before the parsing, which needs the engine to decode a GOST key.
    Crypto::gostAvailable();
    const unsigned char* p = bytesOf(bytes);
    PKCS12* p12 = bytes.isEmpty() ? nullptr : d2i_PKCS12(nullptr, &p, long(bytes.size()));
    if (!p12)
        return fail(Failure::NotPkcs12);
    const QByteArray pass = password.toUtf8();
    // An empty password may have been written as none at all.
    const char* given = pass.constData();
    // Checked apart from the parsing so that a wrong password can be told from a broken file. A
    // file without a MAC skips this check.
    if (PKCS12_mac_present(p12) && PKCS12_verify_mac(p12, given, int(pass.size())) != 1) {
        // PKCS#12 encodes an empty password as two zero bytes and an absent one as nothing, so
        // their MACs differ. The second form is tried only when the user gave no password.
        if (!pass.isEmpty() || PKCS12_verify_mac(p12, nullptr, 0) != 1) {
            PKCS12_free(p12);
            return fail(Failure::WrongPassword);
        }
        // The parsing must use the form that matched the MAC.
        given = nullptr;
    }
    auto state = std::make_shared<detail::PersonalKeyState>();
    // The last argument is null because further certificates in the file are not wanted.
    const int parsed = PKCS12_parse(p12, given, &state->key, &state->certificate, nullptr);
    PKCS12_free(p12);
    // A parse that succeeds may still leave either pointer null, which is a different failure from
    // a file that does not parse.
    if (parsed != 1 || !state->key || !state->certificate)
        return fail(parsed == 1 ? Failure::NoKeyOrCertificate : Failure::NotPkcs12);
    // A file may carry certificates of others: the one kept must be the key's own.
    if (X509_check_private_key(state->certificate, state->key) != 1)
        return fail(Failure::NoKeyOrCertificate);
    ERR_clear_error();
    if (failure)
        *failure = Failure::None;
    PersonalKey out;
    out.state_ = std::move(state);
    return out;
}

QString PersonalKey::subjectName() const
{
    if (!state_)
        return {};
    const X509_NAME* subject = X509_get_subject_name(state_->certificate);
    // -1 starts the search before the first entry, so the first common name is the one taken.
    const int at = X509_NAME_get_index_by_NID(subject, NID_commonName, -1);
    if (at >= 0) {
        unsigned char* utf8 = nullptr;
        // Converts from whichever string type the certificate uses and allocates the result. A
        // negative length means failure, and the whole subject is used below.
        const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, at)));
        if (n >= 0) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(utf8), n);
            OPENSSL_free(utf8);
            return name;
        }
    }
    Bio out(BIO_new(BIO_s_mem()));
    // Without ESC_MSB letters outside ASCII stay as UTF-8; with it a Cyrillic А would print as
    // \D0\90.
    X509_NAME_print_ex(out.bio, subject, 0, XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB);
    ERR_clear_error();
    return QString::fromUtf8(out.bytes());
}

// ---- EnvelopedMessage ---------------------------------------------------------------------

EnvelopedMessage EnvelopedMessage::parse(QByteArrayView bytes, CryptoError* error)
{
    Crypto::gostAvailable();
    QByteArray der;
    const QByteArrayView trimmed = bytes.trimmed();
    // The form is told by the first bytes: a PEM header, the SEQUENCE tag 0x30, or else base64. A
    // failure in any branch leaves `der` empty, which is refused further down.
    if (trimmed.startsWith("-----BEGIN")) {
        Bio in(trimmed);
        CMS_ContentInfo* pem = PEM_read_bio_CMS(in.bio, nullptr, nullptr, nullptr);
        if (pem) {
            unsigned char* out = nullptr;
            const int n = i2d_CMS_ContentInfo(pem, &out);
            if (n > 0)
                der = QByteArray(reinterpret_cast<const char*>(out), n);
            OPENSSL_free(out);
            CMS_ContentInfo_free(pem);
        }
    } else if (!bytes.isEmpty() && static_cast<unsigned char>(bytes[0]) == 0x30) {
        // The untrimmed bytes are taken, since DER may end in a byte such as 0x0A or 0x20 that
        // trimming would cut off. Base64 of DER is not caught here: its first byte 0x30 encodes to
        // the letter M.
        der = bytes.toByteArray();
    } else {
        QByteArray text;
        text.reserve(trimmed.size());
        // Blanks go first because the strict decoding below fails on any character outside the
        // alphabet.
        for (char c : trimmed)
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                text += c;
        const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            der = *decoded;
    }
    const unsigned char* p = bytesOf(der);
    CMS_ContentInfo* cms = der.isEmpty() ? nullptr : d2i_CMS_ContentInfo(nullptr, &p, long(der.size()));
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms)) != NID_pkcs7_enveloped) {
        CMS_ContentInfo_free(cms);
        setError(error, "not enveloped data");
        return {};
    }
    // Kept as DER of definite lengths, whatever form it came in.
    unsigned char* encoded = nullptr;
    // DerReader refuses indefinite lengths, which CMS permits, so the check below needs this new
    // encoding. It is also what decrypt parses later, so the bytes checked are the bytes used.
    const int encodedLength = i2d_CMS_ContentInfo(cms, &encoded);
    der = encodedLength > 0 ? QByteArray(reinterpret_cast<const char*>(encoded), encodedLength) : QByteArray();
    OPENSSL_free(encoded);
    // This must stay ahead of building the result: a message that fails here never becomes an
    // object that decrypt would accept.
    if (der.isEmpty() || !contentCipherParametersSound(der)) {
        CMS_ContentInfo_free(cms);
        ERR_clear_error();
        if (error)
            *error = {-1, QStringLiteral("unsound content cipher parameters")};
        return {};
    }
    ERR_clear_error();
    EnvelopedMessage out;
    out.state_ = std::make_shared<detail::EnvelopedMessageState>();
    out.state_->der = std::move(der);
    // The state owns the structure from here on; the returns above have to free it themselves.
    out.state_->cms = cms;
    return out;
}

bool EnvelopedMessage::isAddressedTo(const PersonalKey& key) const
{
    if (!state_ || key.isNull())
        return false;
    X509* certificate = key.state_->certificate;
    STACK_OF(CMS_RecipientInfo)* recipients = CMS_get0_RecipientInfos(state_->cms);
    bool found = false;
    for (int i = 0; !found && i < sk_CMS_RecipientInfo_num(recipients); ++i) {
        CMS_RecipientInfo* r = sk_CMS_RecipientInfo_value(recipients, i);
        // The comparison functions return 0 for a match. A key transport entry names one
        // recipient, while a key agreement entry holds a list of encrypted keys, each with its own
        // identifier. Other types name no certificate and are passed over.
        if (CMS_RecipientInfo_type(r) == CMS_RECIPINFO_TRANS) {
            found = CMS_RecipientInfo_ktri_cert_cmp(r, certificate) == 0;
        } else if (CMS_RecipientInfo_type(r) == CMS_RECIPINFO_AGREE) {
            STACK_OF(CMS_RecipientEncryptedKey)* keys = CMS_RecipientInfo_kari_get0_reks(r);
            for (int k = 0; !found && k < sk_CMS_RecipientEncryptedKey_num(keys); ++k)
                found =
                    CMS_RecipientEncryptedKey_cert_cmp(sk_CMS_RecipientEncryptedKey_value(keys, k), certificate) == 0;
        }
    }
    ERR_clear_error();
    return found;
}

bool EnvelopedMessage::hasGostRecipient() const
{
    if (!state_)
        return false;
    STACK_OF(CMS_RecipientInfo)* recipients = CMS_get0_RecipientInfos(state_->cms);
    for (int i = 0; i < sk_CMS_RecipientInfo_num(recipients); ++i) {
        CMS_RecipientInfo* r = sk_CMS_RecipientInfo_value(recipients, i);
        // Looks at the algorithm that protects the content key for this recipient, not at the
        // content cipher, so no private key is needed.
        X509_ALGOR* algorithm = nullptr;
        if (CMS_RecipientInfo_type(r) == CMS_RECIPINFO_TRANS
            && CMS_RecipientInfo_ktri_get0_algs(r, nullptr, nullptr, &algorithm) == 1 && algorithm
            && isGostAlgorithm(algorithm))
            return true;
        if (CMS_RecipientInfo_type(r) == CMS_RECIPINFO_AGREE
            && CMS_RecipientInfo_kari_get0_alg(r, &algorithm, nullptr) == 1 && algorithm && isGostAlgorithm(algorithm))
            return true;
    }
    ERR_clear_error();
    return false;
}

std::optional<QByteArray> EnvelopedMessage::decrypt(const PersonalKey& key, CryptoError* error) const
{
    if (!state_ || key.isNull()) {
        if (error)
            *error = {-1, QStringLiteral("no key")};
        return std::nullopt;
    }
    const unsigned char* p = bytesOf(state_->der);
    // A fresh structure for each call keeps the shared one unchanged, so the same message can be
    // decrypted again, with another key if need be.
    CMS_ContentInfo* cms = d2i_CMS_ContentInfo(nullptr, &p, long(state_->der.size()));
    Bio out(BIO_new(BIO_s_mem()));
    // The certificate lets OpenSSL pick the recipient entry that belongs to the key. The null
    // argument says that the encrypted content is inside the message.
    const bool ok =
        cms && out.bio && CMS_decrypt(cms, key.state_->key, key.state_->certificate, nullptr, out.bio, CMS_BINARY) == 1;
    CMS_ContentInfo_free(cms);
    // `out` may already hold part of the content when decryption fails, so it is returned only on
    // success.
    if (!ok) {
        setError(error, "decrypt error");
        return std::nullopt;
    }
    ERR_clear_error();
    return out.bytes();
}

} // namespace kvx::platform

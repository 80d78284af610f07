// Any bytes as the detached signature of a fixed file: as they are (first byte 0), or written
// over a real signature of the file at the offset the next two bytes give, by an RSA key (1) or
// a GOST R 34.10-2012 key (2). The check never crashes; bytes of its own are never a valid
// signature, and a valid one always names its signer.
#include "fuzz_check.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "support/crypto_files.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace kvx;
using platform::FileSignature;
using platform::PersonalKey;

namespace {

struct Fixture {
    QString file;
    QList<QByteArray> signatures;
};

const Fixture& fixture()
{
    static const Fixture f = [] {
        static QTemporaryDir folder;
        Fixture out;
        out.file = folder.path() + QStringLiteral("/план.xml");
        platform::Files().writeBytesAtomically(out.file, QByteArray("<TP>технический план</TP>\n").repeated(40));
        for (test::KeyKind kind : {test::KeyKind::Rsa, test::KeyKind::Gost2012}) {
            const test::TestKey k = test::makeTestKey(kind, folder.path(), QString::number(int(kind)),
                                                      QStringLiteral("Подписант"), QStringLiteral("пароль"));
            const PersonalKey key =
                PersonalKey::fromPkcs12(platform::Files().readBytes(k.pkcs12).value_or(QByteArray()), k.password);
            const std::optional<QByteArray> signature = FileSignature::sign(key, out.file);
            if (!signature || !FileSignature::check(*signature, out.file).valid) {
                std::fprintf(stderr, "openssl could not make the keys and signatures\n");
                std::abort();
            }
            out.signatures.append(*signature);
        }
        return out;
    }();
    return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Fixture& f = fixture();
    if (size == 0)
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const int mode = data[0] % 3;
    if (mode > 0 && bytes.size() >= 2) {
        QByteArray signature = f.signatures[mode - 1];
        const qsizetype at = (uchar(bytes[0]) << 8 | uchar(bytes[1])) % signature.size();
        const QByteArray patch = bytes.mid(2);
        signature.replace(at, std::min(patch.size(), signature.size() - at), patch);
        bytes = signature;
    }
    const platform::SignatureCheck c = FileSignature::check(bytes, f.file);
    if (mode == 0)
        CHECK(!c.valid);
    if (c.valid)
        CHECK(c.signature && c.hasSigner && c.reason.isEmpty());
    else
        CHECK(!c.reason.isEmpty());
    if (!c.signature)
        CHECK(!c.valid && !c.hasSigner);
    return 0;
}

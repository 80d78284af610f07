// A PKCS#12 key file made of any bytes, opened as the program opens a user's key file:
// PersonalKey::fromPkcs12 with the file's password, with a wrong one and without any, and the
// password tries of the key choice (a wrong password, then the right one or a cancel). Nothing
// crashes; a refusal names its failure; a wrong password gives no key unless the file opens
// without any password; the choice gives a key only after the right password, and a cancel
// gives none.
//
// The first byte chooses: bit 0 the target's own key file (RSA or GOST, made once with one PBE
// and MAC iteration, so that a file opens in microseconds) and its password, bit 1 whether the
// choice is given the right password, bit 2 what the other bytes are: the whole file (any
// length and structure), or edits of the real file, each an operation byte (replace, insert,
// delete, cut), a two-byte offset, a length and the bytes replaced or inserted.
#include "frame/names.h"
#include "frame/personal_key_choice.h"
#include "frame/user_paths.h"
#include "fuzz_check.h"
#include "fuzz_program.h"
#include "platform/crypto.h"
#include "platform/settings_store.h"
#include "support/crypto_files.h"

#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <cstdlib>

using namespace kvx;
using platform::PersonalKey;

namespace {

struct KeyFile {
    QByteArray bytes;
    QString password;
};

std::array<KeyFile, 2> makeKeyFiles()
{
    static QTemporaryDir folder;
    std::array<KeyFile, 2> made;
    for (const bool gost : {false, true}) {
        const test::TestKey k =
            test::makeTestKey(gost ? test::KeyKind::Gost2012 : test::KeyKind::Rsa, folder.path(),
                              gost ? QStringLiteral("gost") : QStringLiteral("rsa"), QStringLiteral("Владелец"),
                              gost ? QStringLiteral("гост-2012") : QStringLiteral("пароль"),
                              {QStringLiteral("-iter"), QStringLiteral("1")});
        KeyFile& f = made[gost ? 1 : 0];
        f = {platform::Files().readBytes(k.pkcs12).value_or(QByteArray()), k.password};
        if (f.bytes.isEmpty() || PersonalKey::fromPkcs12(f.bytes, f.password).isNull()) {
            std::fprintf(stderr, "openssl could not make the key files\n");
            std::abort();
        }
    }
    return made;
}

// The real file with the edits of `script` applied in turn.
QByteArray edited(QByteArray bytes, const uint8_t* script, size_t size)
{
    size_t i = 0;
    while (i + 4 <= size) {
        const int op = script[i] % 4;
        const qsizetype at = (script[i + 1] << 8 | script[i + 2]) % (bytes.size() + 1);
        const qsizetype length = script[i + 3];
        i += 4;
        const qsizetype given = std::min<qsizetype>(length, qsizetype(size - i));
        const QByteArray data(reinterpret_cast<const char*>(script + i), op <= 1 ? given : 0);
        switch (op) {
        case 0:
            bytes.replace(at, std::min(data.size(), bytes.size() - at), data);
            i += size_t(data.size());
            break;
        case 1:
            bytes.insert(at, data);
            i += size_t(data.size());
            break;
        case 2: bytes.remove(at, length); break;
        default: bytes.truncate(at); break;
        }
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::array<KeyFile, 2> files = makeKeyFiles();
    platform::ScriptedPrompts& prompts = fuzzProgramPrompts();
    if (size < 1)
        return 0;
    const KeyFile& real = files[data[0] & 1];
    const bool give = data[0] & 2;
    const QByteArray bytes = data[0] & 4 ? QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1))
                                         : edited(real.bytes, data + 1, size - 1);

    PersonalKey::Failure failure = PersonalKey::Failure::None;
    const PersonalKey right = PersonalKey::fromPkcs12(bytes, real.password, &failure);
    CHECK(!right.isNull() || failure != PersonalKey::Failure::None);
    const bool open = !PersonalKey::fromPkcs12(bytes, QString()).isNull();
    const PersonalKey wrong = PersonalKey::fromPkcs12(bytes, QStringLiteral("не тот пароль"), &failure);
    CHECK(wrong.isNull() || open);
    if (wrong.isNull())
        CHECK(failure != PersonalKey::Failure::None);
    if (!right.isNull())
        right.subjectName();

    // The key choice over the file kept in the settings: a wrong password, then the right one
    // or a cancel. The file is written in place, without the sync a user's file gets.
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString p = folder.filePath(QStringLiteral("ключ.p12"));
        platform::SettingsStore::save(frame::ApplicationTitle, frame::UserSection, frame::PersonalKeyFileKey, p);
        return p;
    }();
    {
        QFile file(path);
        CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    }
    prompts.answerPassword(QStringLiteral("не тот пароль"));
    prompts.answerPassword(give ? std::optional<QString>(real.password) : std::nullopt);
    // A file the choice refuses asks for another: none is given.
    prompts.answerOpenFiles({});
    frame::PersonalKeyNeed need;
    need.serves = [](const PersonalKey&) { return true; };
    need.refusal = QStringLiteral("не подходит");
    const PersonalKey chosen = frame::ChoosePersonalKey(need);
    if (!chosen.isNull())
        CHECK(open || (give && !right.isNull()));
    // What the run kept goes with it: a run that ends with more allocated than it began with
    // costs libFuzzer a leak check of the whole heap.
    frame::ForgetPersonalKeyPasswords();
    prompts.clear();
    return 0;
}

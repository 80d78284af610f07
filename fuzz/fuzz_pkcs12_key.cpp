// Any bytes written over a real PKCS#12 key file of the target's own (RSA for an even first
// byte, GOST for an odd one) at the offset the next two bytes give, then opened as the program
// opens a user's key file: PersonalKey::fromPkcs12 with the file's password, with a wrong one
// and without any, and the password tries of the key choice (a wrong password, then the right
// one or a cancel). Nothing crashes; a refusal names its failure; a wrong password gives no key
// unless the file opens without any password; the choice gives a key only after the right
// password, and a cancel gives none.
#include "frame/names.h"
#include "frame/personal_key_choice.h"
#include "frame/user_paths.h"
#include "fuzz_check.h"
#include "fuzz_program.h"
#include "platform/crypto.h"
#include "platform/settings_store.h"
#include "support/crypto_files.h"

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
                              gost ? QStringLiteral("гост-2012") : QStringLiteral("пароль"));
        KeyFile& f = made[gost ? 1 : 0];
        f = {platform::Files().readBytes(k.pkcs12).value_or(QByteArray()), k.password};
        if (f.bytes.isEmpty() || PersonalKey::fromPkcs12(f.bytes, f.password).isNull()) {
            std::fprintf(stderr, "openssl could not make the key files\n");
            std::abort();
        }
    }
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::array<KeyFile, 2> files = makeKeyFiles();
    platform::ScriptedPrompts& prompts = fuzzProgramPrompts();
    if (size < 3)
        return 0;
    const KeyFile& real = files[data[0] % 2];
    QByteArray bytes = real.bytes;
    const qsizetype at = (data[1] << 8 | data[2]) % bytes.size();
    const QByteArray patch(reinterpret_cast<const char*>(data) + 3, qsizetype(size - 3));
    bytes.replace(at, std::min(patch.size(), bytes.size() - at), patch);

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
    // (odd second byte) or a cancel.
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ключ.p12"));
    platform::Files().writeBytesAtomically(path, bytes);
    platform::SettingsStore::save(frame::ApplicationTitle, frame::UserSection, frame::PersonalKeyFileKey, path);
    frame::ForgetPersonalKeyPasswords();
    const bool give = data[1] % 2;
    prompts.clear();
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
    return 0;
}

/*
 * Finds a PKCS#12 key that passes the caller's test. ChoosePersonalKey tries the path held in the
 * settings first, then loops over a file dialog. Both routes open the file through openKeyFile,
 * which looks up and fills one map of passwords shared for the whole run. A path is saved only
 * after its key has passed the test, so a refused pick leaves the stored path as it was.
 */
#include "frame/personal_key_choice.h"

#include "frame/names.h"
#include "frame/user_paths.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

#include <QDir>
#include <map>

namespace kvx::frame {
namespace {

using platform::Files;
using platform::PersonalKey;

std::map<QString, QString>& passwords()
{
    // Keyed by the path exactly as openKeyFile receives it, so two spellings of one file have
    // separate entries.
    static std::map<QString, QString> p;
    return p;
}

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

// The key of the file, with the password of this run or one asked for; a null key with the
// failure when the file is no key file, or with WrongPassword when the user cancelled.
PersonalKey openKeyFile(const QString& path, PersonalKey::Failure& failure)
{
    const std::optional<QByteArray> bytes = Files().readBytes(path);
    if (!bytes) {
        // A file that can't be read is reported like one of the wrong format, so the caller goes
        // on to the dialog instead of taking it for a cancel.
        failure = PersonalKey::Failure::NotPkcs12;
        return {};
    }
    const auto known = passwords().find(path);
    if (known != passwords().end()) {
        PersonalKey key = PersonalKey::fromPkcs12(*bytes, known->second, &failure);
        if (!key.isNull() || failure != PersonalKey::Failure::WrongPassword)
            return key;
        // The remembered password no longer opens the file, so it is dropped before the empty one
        // and the prompt are tried.
        passwords().erase(known);
    }
    // A key file without a password opens at once.
    PersonalKey key = PersonalKey::fromPkcs12(*bytes, QString(), &failure);
    // Only WrongPassword leads to the prompt; no password would cure another failure.
    if (!key.isNull() || failure != PersonalKey::Failure::WrongPassword)
        return key;
    const QString ask =
        QStringLiteral("Введите пароль закрытого ключа из файла ") + quoted(Files::fileName(path)) + u':';
    QString prompt = ask;
    for (;;) {
        const std::optional<QString> given = platform::prompts().password(prompt, {});
        if (!given) {
            failure = PersonalKey::Failure::WrongPassword;
            return {};
        }
        key = PersonalKey::fromPkcs12(*bytes, *given, &failure);
        if (!key.isNull()) {
            // Remembered only once it has opened the file, so a mistyped password never gets into
            // the map.
            passwords()[path] = *given;
            return key;
        }
        if (failure != PersonalKey::Failure::WrongPassword)
            return {};
        // Built from ask, not from the last prompt, so the notice does not pile up after repeated
        // mistakes.
        prompt = QStringLiteral("Пароль не подходит. ") + ask;
    }
}

void refuse(const PersonalKey& key, const QString& path, const PersonalKeyNeed& need)
{
    platform::prompts().warning(QStringLiteral("Сертификат ") + quoted(key.subjectName()) + QStringLiteral(" из файла ")
                                + quoted(path) + QStringLiteral(" не подходит: ")
                                + (need.refusalOf ? need.refusalOf(key) : need.refusal));
}

} // namespace

PersonalKey ChoosePersonalKey(const PersonalKeyNeed& need)
{
    const Files files;
    const QString kept =
        Files::fromStoredPath(platform::SettingsStore::get(ApplicationTitle, UserSection, PersonalKeyFileKey));
    if (!need.offerFile && !kept.isEmpty() && files.fileExists(kept)) {
        PersonalKey::Failure failure = PersonalKey::Failure::None;
        PersonalKey key = openKeyFile(kept, failure);
        if (!key.isNull() && need.serves(key))
            return key;
        // The user gave up at the password.
        if (key.isNull() && failure == PersonalKey::Failure::WrongPassword)
            return {};
        // A kept file that gives no key for another reason than the password leads to the dialog
        // without a message.
        if (!key.isNull())
            refuse(key, kept, need);
    }
    QString start = kept.isEmpty() ? QDir::homePath() : Files::parentFolder(kept);
    for (;;) {
        platform::FileRequest request;
        request.title = QStringLiteral("Выберите файл сертификата с закрытым ключом (PKCS#12)");
        request.startFolder = start;
        request.filters = {QStringLiteral("Сертификат с закрытым ключом (*.p12 *.pfx)"),
                           QStringLiteral("Все файлы (*)")};
        const std::optional<QString> picked = platform::prompts().openFile(request);
        if (!picked)
            return {};
        const QString path = picked->trimmed();
        // Set before the file is tested, so after a refusal the dialog reopens in the folder of
        // the last pick.
        start = Files::parentFolder(path);
        PersonalKey::Failure failure = PersonalKey::Failure::None;
        PersonalKey key = openKeyFile(path, failure);
        if (key.isNull()) {
            // Cancelling the password ends the whole choice; it does not return to the file
            // dialog.
            if (failure == PersonalKey::Failure::WrongPassword)
                return {};
            platform::prompts().warning(QStringLiteral("Файл ") + quoted(path)
                                        + QStringLiteral(" не содержит сертификата с закрытым ключом (PKCS#12)."));
            continue;
        }
        if (!need.serves(key)) {
            refuse(key, path, need);
            continue;
        }
        platform::SettingsStore::save(ApplicationTitle, UserSection, PersonalKeyFileKey, path);
        return key;
    }
}

void ForgetPersonalKeyPasswords()
{
    passwords().clear();
}

} // namespace kvx::frame

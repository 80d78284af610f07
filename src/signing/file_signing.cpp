/*
 * Makes a ".sig" file beside each chosen file with one personal key and records the results in the
 * signature protocol. ПодписатьЭП() settles the file list first, then the key, then whether
 * existing signatures are replaced; SignWithKey() does the signing and counts the outcomes;
 * closingMessage() reports the counts. A stop before a key is chosen returns an outcome that has
 * not started, and then no closing message appears.
 */
#include "signing/file_signing.h"

#include "frame/personal_key_choice.h"
#include "frame/protocol.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "xmldoc/findings.h"

#include <QDir>

namespace kvx::signing {

namespace {

using platform::Files;
using xmldoc::quoted;

QString dateText(const QDateTime& t)
{
    return t.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

void record(const QString& text, int severity)
{
    frame::ProtocolKind kind = frame::ProtocolKind::Signature;
    frame::WriteProtocol(false, text, frame::ProtocolFreeMessage, severity, false, {}, false, false, true, -1, kind);
}

constexpr int ProtocolDone = 2; // neither error nor warning

// An empty selection becomes no value, which the caller takes as a cancelled run.
std::optional<QStringList> askForFiles()
{
    platform::FileRequest request;
    request.title = QStringLiteral("Выберите файлы для подписи");
    request.startFolder = QDir::homePath();
    request.filters = {QStringLiteral("Все файлы (*)")};
    request.multiple = true;
    const QStringList files = platform::prompts().openFiles(request);
    if (files.isEmpty())
        return std::nullopt;
    return files;
}

// For 5 files with 3 signed, 1 kept and 1 failed, the text names 3 of 5 and adds a line for each
// of the other two counts; a count of zero adds no line.
void closingMessage(const SigningOutcome& o)
{
    platform::Prompts& prompts = platform::prompts();
    QString text = QStringLiteral("Подписано файлов: %1 из %2.").arg(o.signedFiles).arg(o.total);
    if (o.kept > 0)
        text += QStringLiteral("\nОставлены прежние подписи: %1.").arg(o.kept);
    if (o.failed > 0)
        text += QStringLiteral("\nНе подписано из-за ошибок: %1.").arg(o.failed);
    const platform::MessageIcon icon = o.failed > 0 ? platform::MessageIcon::Error : platform::MessageIcon::Information;
    // A protocol that could not be written is not offered for opening; the counts are shown with
    // OK alone.
    if (frame::ProtocolCounters(frame::ProtocolKind::Signature).writeFailed) {
        prompts.message(text, icon, platform::MessageButtons::Ok, platform::Answer::Ok, {});
        return;
    }
    if (prompts.message(text + QStringLiteral("\n\nОткрыть протокол?"), icon, platform::MessageButtons::YesNo,
                        o.failed > 0 ? platform::Answer::Yes : platform::Answer::No, {})
        == platform::Answer::Yes)
        frame::OpenProtocolFile(frame::ProtocolFilePath(frame::ProtocolKind::Signature));
}

} // namespace

// An empty text means the key can be used. The dates are tested first, so an expired certificate
// that is also not meant for signatures is refused for its dates alone.
QString signingKeyRefusal(const platform::PersonalKey& key, const QDateTime& now)
{
    const platform::CertificateDetails c = key.certificate();
    const QString dates =
        QStringLiteral("срок действия с ") + dateText(c.notBefore) + QStringLiteral(" по ") + dateText(c.notAfter);
    if (!c.validAt(now))
        return QStringLiteral("сегодня он не действует (") + dates + QStringLiteral(").");
    if (!c.digitalSignature)
        return QStringLiteral("он не предназначен для электронной подписи (") + dates + QStringLiteral(").");
    return {};
}

// One failed file does not stop the run. Each file adds to exactly one of signedFiles, kept and
// failed, so together they account for total.
SigningOutcome SignWithKey(const platform::PersonalKey& key, const QStringList& files, bool replaceExisting)
{
    SigningOutcome o;
    o.started = true;
    o.total = int(files.size());
    frame::ProtocolKind kind = frame::ProtocolKind::Signature;
    frame::WriteProtocol(true, {}, 0, 0, false, {}, false, false, true, -1, kind);
    record(QStringLiteral("Подпись сертификатом ") + quoted(key.subjectName()), ProtocolDone);
    const Files disk;
    for (const QString& file : files) {
        const QString target = file + QStringLiteral(".sig");
        if (!replaceExisting && disk.fileExists(target)) {
            ++o.kept;
            record(QStringLiteral("Файл ") + quoted(file)
                       + QStringLiteral(" не подписан заново: оставлена прежняя подпись ") + quoted(target),
                   frame::ProtocolWarning);
            continue;
        }
        platform::CryptoError failure;
        const std::optional<QByteArray> signature = platform::FileSignature::sign(key, file, &failure);
        // Doubles as the success flag: empty at the end means signed and written. Both failure
        // branches therefore set a text of their own, even when the reason they got is empty.
        QString cause;
        if (!signature)
            cause = QStringLiteral("подпись не создана (") + failure.reason + u')';
        else if (!disk.writeBytesAtomically(target, *signature, {}, &cause))
            cause = QStringLiteral("файл подписи ") + quoted(target) + QStringLiteral(" не записан: ") + cause;
        if (cause.isEmpty()) {
            ++o.signedFiles;
            record(QStringLiteral("Файл ") + quoted(file) + QStringLiteral(" подписан: ") + quoted(target),
                   ProtocolDone);
        } else {
            ++o.failed;
            record(QStringLiteral("Файл ") + quoted(file) + QStringLiteral(" не подписан: ") + cause,
                   frame::ProtocolError);
        }
    }
    return o;
}

SigningOutcome ПодписатьЭП(document::Document& project, SigningMode mode, int actCopy, const QStringList& chosen)
{
    platform::Prompts& prompts = platform::prompts();
    QStringList picked = chosen;
    if (mode == SigningMode::ChosenFiles && picked.isEmpty()) {
        const std::optional<QStringList> asked = askForFiles();
        if (!asked)
            return {};
        picked = *asked;
    }
    const SigningFiles files = signingFiles(project, mode, actCopy, picked);
    // The three checks come before the key choice, so the user is not asked for a key when nothing
    // can be signed. One missing file stops the whole run.
    if (!files.notWritten.isEmpty()) {
        prompts.warning(files.notWritten);
        return {};
    }
    if (!files.missing.isEmpty()) {
        prompts.warning(QStringLiteral("Не найдены файлы:\n") + files.missing.join(u'\n')
                        + QStringLiteral("\n\nНи один файл не подписан."));
        return {};
    }
    if (files.files.isEmpty()) {
        prompts.warning(QStringLiteral("Нет файлов для подписи."));
        return {};
    }

    // The password serves this run only.
    frame::ForgetPersonalKeyPasswords();
    // Both callbacks ask signingKeyRefusal(), so a key that does not serve has a reason to show.
    // The time is read at each call, as the choice may stay open for long.
    frame::PersonalKeyNeed need;
    need.serves = [](const platform::PersonalKey& key) {
        return signingKeyRefusal(key, QDateTime::currentDateTimeUtc()).isEmpty();
    };
    need.refusalOf = [](const platform::PersonalKey& key) {
        return signingKeyRefusal(key, QDateTime::currentDateTimeUtc());
    };
    const platform::PersonalKey key = frame::ChoosePersonalKey(need);
    SigningOutcome o;
    if (!key.isNull()) {
        bool replace = true;
        const Files disk;
        // One question covers the whole run, so the search stops at the first existing signature.
        // With No, files that have one are kept and the others are still signed.
        for (const QString& f : files.files)
            if (disk.fileExists(f + QStringLiteral(".sig"))) {
                replace = prompts.question(QStringLiteral("Заменить существующие файлы подписи?"),
                                           platform::MessageButtons::YesNo, platform::Answer::No)
                          == platform::Answer::Yes;
                break;
            }
        o = SignWithKey(key, files.files, replace);
    }
    // Reached after a cancelled choice as well, so the passwords are forgotten then too.
    frame::ForgetPersonalKeyPasswords();
    if (o.started)
        closingMessage(o);
    return o;
}

} // namespace kvx::signing

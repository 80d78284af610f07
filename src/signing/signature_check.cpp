/*
 * Turns the check of a detached signature into a report the user can read. The dialogue settles
 * which pair of files is meant and passes it to CheckSignature, which tests that both can be read
 * and only then calls the platform's cryptographic check. A problem with the files ends up in
 * `failure`, the result of the cryptography in `check`; verdict, reason and lines are worked out
 * from these two on request, so nothing has to be kept in step. The caller shows the report.
 */
#include "signing/signature_check.h"

#include "frame/names.h"
#include "frame/settings_keys.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "signing/signing_files.h"

#include <QDir>

namespace kvx::signing {

namespace {

using platform::Files;

QString timeText(const QDateTime& t)
{
    // An unset time gives empty text; a set one is shown in the computer's local zone.
    return t.isValid() ? t.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString();
}

// 16 << 20 is 16,777,216 bytes (16 MiB). A file of exactly this size is still read; one byte more
// and it is refused before its content is loaded into memory.
constexpr qint64 LargestSignature = 16 << 20;

} // namespace

QStringList trustedCertificateFiles()
{
    // The setting is read anew at each call, so a changed folder counts from the next check.
    // Without a folder the list is empty and nothing is added to the system's roots.
    const QString folder = Files::fromStoredPath(frame::programSetting(frame::TrustedCertificatesFolderKey).trimmed());
    return folder.isEmpty() ? QStringList() : Files().filesIn(folder);
}

QString SignatureReport::verdict() const
{
    return valid() ? QStringLiteral("Подпись верна") : QStringLiteral("Подпись неверна");
}

QString SignatureReport::reason() const
{
    // The order matters: after a file failure `check` was never filled, so its fields say nothing
    // and must not be looked at.
    if (!failure.isEmpty())
        return failure;
    if (check.valid)
        return {};
    if (!check.signature)
        return QStringLiteral("файл подписи поврежден или не является электронной подписью (CMS)");
    // Asked before the general case, so that a changed file is not reported as a damaged
    // signature.
    if (check.contentChanged)
        return QStringLiteral("файл изменен после подписания или подпись сделана для другого файла");
    return QStringLiteral("подпись повреждена (") + check.reason + u')';
}

QList<QPair<QString, QString>> SignatureReport::lines() const
{
    QList<QPair<QString, QString>> out;
    out.append({QStringLiteral("Файл"), file});
    out.append({QStringLiteral("Файл подписи"), signatureFile});
    if (!valid())
        out.append({QStringLiteral("Причина"), reason()});
    if (check.hasSigner) {
        const platform::CertificateDetails& s = check.signer;
        out.append({QStringLiteral("Подписант"), s.commonName});
        if (!s.snils.isEmpty())
            out.append({QStringLiteral("СНИЛС"), s.snils});
        if (!s.inn.isEmpty())
            out.append({QStringLiteral("ИНН"), s.inn});
        if (!s.ogrn.isEmpty())
            out.append({QStringLiteral("ОГРН"), s.ogrn});
        out.append({QStringLiteral("Издатель"), s.issuer});
    }
    // The time does not depend on a signer being found. It stands between two blocks for the
    // signer to keep the order of rows in the window.
    if (check.signingTime.isValid())
        out.append({QStringLiteral("Время подписания"), timeText(check.signingTime)});
    if (check.hasSigner) {
        const platform::CertificateDetails& s = check.signer;
        out.append({QStringLiteral("Сертификат действует"),
                    QStringLiteral("с ") + timeText(s.notBefore) + QStringLiteral(" по ") + timeText(s.notAfter)});
        // Trust has its own row and does not enter valid(): a signature can be reported as right
        // while its chain to a root was not built.
        out.append({QStringLiteral("Доверие"),
                    check.trusted ? QStringLiteral("сертификат выдан доверенным удостоверяющим центром")
                                  : QStringLiteral("цепочка до доверенного корневого сертификата не построена (")
                                        + check.trustReason + u')'});
    }
    return out;
}

SignatureReport CheckSignature(const QString& file, const QString& signatureFile)
{
    SignatureReport r;
    r.file = file;
    r.signatureFile = signatureFile;
    const Files disk;
    if (!disk.fileExists(file)) {
        r.failure = QStringLiteral("подписанный файл не найден");
        return r;
    }
    // The size also tells the two failures apart: no size means the signature was not found, a
    // size without bytes means it was too large or could not be read.
    const std::optional<qint64> size = disk.fileSize(signatureFile);
    const std::optional<QByteArray> bytes =
        size && *size <= LargestSignature ? disk.readBytes(signatureFile) : std::nullopt;
    if (!bytes) {
        r.failure = size ? QStringLiteral("файл подписи не прочитан") : QStringLiteral("файл подписи не найден");
        return r;
    }
    r.check = platform::FileSignature::check(*bytes, file, trustedCertificateFiles());
    return r;
}

std::optional<SignatureReport> CheckSignatureDialogue()
{
    platform::Prompts& prompts = platform::prompts();
    platform::FileRequest request;
    request.title = QStringLiteral("Выберите подписанный файл");
    request.startFolder = QDir::homePath();
    request.filters = {QStringLiteral("Все файлы (*)")};
    const std::optional<QString> picked = prompts.openFile(request);
    if (!picked)
        return std::nullopt;
    QString file = *picked;
    QString signature = file + QStringLiteral(".sig");
    // The signature itself chosen: the file is the one beside it.
    if (isSignatureFile(file) && Files().fileExists(file.chopped(4))) {
        // The full name must be saved before the file's is cut: picking "plan.xml.sig" gives that
        // as the signature and "plan.xml" as the file. If "plan.xml" is not there, the picked file
        // itself counts as the signed one and "plan.xml.sig.sig" is looked for.
        signature = file;
        file.chop(4);
    }
    if (!Files().fileExists(signature)) {
        platform::FileRequest sig;
        sig.title = QStringLiteral("Выберите файл подписи для ") + Files::fileName(file);
        sig.startFolder = Files::parentFolder(file);
        sig.filters = {QStringLiteral("Файл подписи (*.sig)"), QStringLiteral("Все файлы (*)")};
        const std::optional<QString> given = prompts.openFile(sig);
        if (!given)
            return std::nullopt;
        signature = *given;
    }
    return CheckSignature(file, signature);
}

} // namespace kvx::signing

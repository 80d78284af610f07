/*
 * Decrypts a file or a received text enveloped for the user's certificate and saves the plain
 * content beside the input. DecryptReceivedFile settles the input and output paths, asking the
 * user where needed, and hands both to DecryptEnvelopedFile, which reads, parses, finds a key,
 * decrypts and writes in that order. The steps report to each other by finished sentences in the
 * user's language, and just the two byte helpers use FileError. The output is touched last, so a
 * failure before it leaves the disk as it was.
 */
#include "exchange/received_files.h"

#include "frame/personal_key_choice.h"
#include "frame/text_normalisation.h"
#include "frame/user_paths.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"

#include <QFile>
#include <QFileInfo>

namespace kvx::exchange {
namespace {

using platform::Files;

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

// Puts the number before the cause, so an error {53, "файл не найден"} reads "... ошибка: 53 файл
// не найден. Проверьте, ...". It serves failures of reading and of writing alike, and in both the
// file named is the input.
QString runTimeErrorText(const QString& input, const FileError& e)
{
    return QStringLiteral("Во время операции расшифрования файла ") + quoted(input)
           + QStringLiteral(" произошла непредвиденная ошибка: ") + QString::number(e.number) + u' ' + e.description
           + QStringLiteral(". Проверьте, расшифрован ли файл.");
}

// The crypto library's failure, in its own words.
QString componentErrorText(const QString& input, const QString& reason)
{
    return QStringLiteral("Не удалось расшифровать файл ") + quoted(input) + QStringLiteral(": ") + reason + u'.';
}

// "name (n).ext" beside the file, the first n of 1 to 500 that no file or folder has taken;
// empty when all are taken. A name without an extension gets no dot.
QString freeCopyName(const QString& path, QString* firstTried = nullptr, QString* lastTried = nullptr)
{
    const QString base = Files::baseName(path);
    const QString extension = Files::extension(path);
    // Builds the nth candidate from the parts of the path: for "report.xml", copy(1) is "report
    // (1).xml" in the same folder. The search and the reported range share it, so the names told
    // to the user are those really tried.
    auto copy = [&](int n) {
        QString name = base + QStringLiteral(" (") + QString::number(n) + u')';
        if (!extension.isEmpty())
            name += u'.' + extension;
        return Files::join(Files::parentFolder(path), name);
    };
    // The ends of the range are given before the search starts, so a caller gets them whether or
    // not a free name is found.
    if (firstTried)
        *firstTried = copy(1);
    if (lastTried)
        *lastTried = copy(500);
    for (int n = 1; n <= 500; ++n)
        if (!QFileInfo::exists(copy(n)))
            return copy(n);
    return {};
}

QString allCopiesTakenText(const QString& path)
{
    // Runs the search again just for its first and last names, here "report (1).xml" to "report
    // (500).xml" for "report.xml"; its result is ignored.
    QString first, last;
    freeCopyName(path, &first, &last);
    return QStringLiteral("Файлы с именами от ") + quoted(first) + QStringLiteral(" до ") + quoted(last)
           + QStringLiteral(" уже существуют: копию сохранить некуда. Расшифровка отменена.");
}

} // namespace

// Gives the whole content or nothing. `error` may be null and is written only on a failure, so a
// caller must look at the result first and not at the number.
std::optional<QByteArray> ReadFileBytes(const QString& path, FileError* error)
{
    QFile f(path);
    auto fail = [&](int number, const QString& why) -> std::optional<QByteArray> {
        if (error)
            *error = {number, why};
        return std::nullopt;
    };
    // A folder is refused here together with a missing path, because isFile is true for neither;
    // both give number 53.
    if (!QFileInfo(path).isFile())
        return fail(53, QStringLiteral("файл не найден"));
    if (!f.open(QIODevice::ReadOnly))
        return fail(f.error() == QFileDevice::PermissionsError ? 70 : 75, f.error() == QFileDevice::PermissionsError
                                                                              ? QStringLiteral("нет прав на чтение")
                                                                              : QStringLiteral("ошибка чтения файла"));
    // The size is taken once and the read must deliver exactly that many bytes. A file that
    // shrinks meanwhile, or a read that breaks off, becomes error 75 instead of a cut message
    // passed on to the parser.
    const qint64 size = f.size();
    QByteArray bytes = f.read(size);
    if (bytes.size() != size)
        return fail(75, QStringLiteral("ошибка чтения файла"));
    return bytes;
}

// Any failure of the write gets the number 75, with the cause as the file layer words it. The
// empty third argument asks for no backup of a replaced file.
bool WriteFileBytes(const QString& path, const QByteArray& bytes, FileError* error)
{
    QString why;
    if (Files().writeBytesAtomically(path, bytes, {}, &why, platform::FileAccess::OwnerOnly))
        return true;
    if (error)
        *error = {75, why};
    return false;
}

// Each outcome comes back as a sentence, success included, so a caller cannot tell them apart
// except by the text. With a received text the input file is never opened, and inputPath then
// serves only to name the file in the messages.
QString DecryptEnvelopedFile(const QString& inputPath, const QString& outputPath, const QString& receivedText)
{
    QByteArray message;
    if (!receivedText.isEmpty()) {
        message = receivedText.toUtf8();
    } else {
        FileError e;
        const std::optional<QByteArray> bytes = ReadFileBytes(inputPath, &e);
        if (!bytes)
            return runTimeErrorText(inputPath, e);
        message = *bytes;
    }
    platform::CryptoError cryptoError;
    // The parser's own reason is not shown: a message that cannot be parsed gets one fixed
    // sentence. cryptoError is used again below, where the reason of a failed decryption does
    // reach the user.
    const platform::EnvelopedMessage envelope = platform::EnvelopedMessage::parse(message, &cryptoError);
    if (envelope.isNull())
        return componentErrorText(inputPath,
                                  QStringLiteral("файл не является зашифрованным сообщением (CMS EnvelopedData)"));
    // Tested before a key is asked for, so the user does not have to name a key file for a message
    // that this machine has no algorithms to open.
    if (envelope.hasGostRecipient() && !platform::Crypto::gostAvailable())
        return componentErrorText(inputPath,
                                  QStringLiteral("не установлен модуль алгоритмов ГОСТ (libengine-gost-openssl)"));
    // The predicate ties the choice to this envelope: a key it is not addressed to is turned down
    // with the text given beside it.
    const platform::PersonalKey key =
        frame::ChoosePersonalKey({[&](const platform::PersonalKey& k) { return envelope.isAddressedTo(k); },
                                  QStringLiteral("файл зашифрован для другого получателя.")});
    if (key.isNull())
        return componentErrorText(inputPath, QStringLiteral("не найден сертификат получателя с закрытым ключом"));
    const std::optional<QByteArray> plain = envelope.decrypt(key, &cryptoError);
    if (!plain)
        return componentErrorText(inputPath, QStringLiteral("содержимое не расшифровано: ") + cryptoError.reason);
    // Reached only with the complete plain content in memory, so a wrong key or damaged content
    // never replaces an existing output file.
    FileError e;
    if (!WriteFileBytes(outputPath, *plain, &e))
        return runTimeErrorText(inputPath, e);
    return QStringLiteral("Файл ") + quoted(inputPath) + QStringLiteral(" успешно расшифрован и сохранен в файл ")
           + quoted(outputPath) + u'.';
}

// inputPath is also a result: a file picked in the dialog is written back to the caller. `quiet`
// governs the final outcome only; the dialog, the warnings about the input and the question about
// an existing output appear in either mode. A received text skips the whole check of the input,
// and the path then just supplies the output name.
QString DecryptReceivedFile(QString& inputPath, bool quiet, const QString& receivedText)
{
    platform::Prompts& prompts = platform::prompts();
    const Files files;
    if (receivedText.isEmpty()) {
        if (inputPath.isEmpty()) {
            // The dialog starts in the user's XML folder, which becomes the chosen file's.
            QString& xmlFolder = frame::userPaths().sOpenXMLPath;
            platform::FileRequest request;
            request.title = QStringLiteral("Выберите файл");
            request.filters = {QStringLiteral("Все файлы (*)"), QStringLiteral("Зашифрованный файл (*.enc *.ENC)")};
            request.filterIndex = 1;
            request.startFolder = files.folderExists(xmlFolder)
                                      ? xmlFolder
                                      : Files::join(platform::ProgramFolder::path(), QStringLiteral("Экспорт"));
            const std::optional<QString> picked = prompts.openFile(request);
            if (!picked) {
                prompts.warning(QStringLiteral("Файл не выбран."));
                return {};
            }
            inputPath = picked->trimmed();
            xmlFolder = Files::parentFolder(inputPath);
        }
        // An empty path from the caller has already gone to the dialog, so this catches a picked
        // name that trimming left empty.
        if (inputPath.isEmpty()) {
            prompts.warning(QStringLiteral("Файл не выбран."));
            return {};
        }
        if (const QString bad = frame::FindForbiddenFileNameChar(inputPath).character; !bad.isEmpty()) {
            prompts.warning(QStringLiteral("Обнаружен недопустимый символ в имени файла ") + bad);
            return {};
        }
        if (!files.fileExists(inputPath)) {
            prompts.warning(QStringLiteral("Файл не существует."));
            return {};
        }
    }

    // The one exit for outcomes after the input is settled: quiet hands the text to the caller,
    // otherwise it is shown and the empty text returned, so nothing is reported twice.
    auto said = [&](const QString& text, platform::MessageIcon icon) -> QString {
        if (quiet)
            return text;
        prompts.message(text, icon, platform::MessageButtons::Ok, platform::Answer::Ok, {});
        return {};
    };
    // The input is never written over: without ".enc" the output is a copy beside it.
    QString output;
    if (inputPath.endsWith(QLatin1String(".enc"), Qt::CaseInsensitive)) {
        // Four characters are the length of ".enc": "report.xml.ENC" becomes "report.xml". When
        // that name is free no question is asked.
        output = inputPath.left(inputPath.size() - 4);
        if (files.fileExists(output)) {
            const platform::Answer answer = prompts.question(
                QStringLiteral("Файл ") + quoted(output)
                    + QStringLiteral(" уже существует. \"Да\" - сохранить копию, \"Нет\" - перезаписать существующий "
                                     "файл, \"Отмена\" - не расшифровывать исходный файл."),
                platform::MessageButtons::YesNoCancel);
            // Does not go through `said`, since a user who has just pressed Cancel needs no
            // further message; a quiet caller still learns of it.
            if (answer == platform::Answer::Cancel)
                return quiet ? QStringLiteral("Расшифровка отменена.") : QString();
            // "No" passes by this branch with the output name unchanged, and the write then
            // replaces the existing file.
            if (answer == platform::Answer::Yes) {
                const QString copy = freeCopyName(output);
                if (copy.isEmpty())
                    return said(allCopiesTakenText(output), platform::MessageIcon::Warning);
                output = copy;
            }
        }
    } else {
        output = freeCopyName(inputPath);
        if (output.isEmpty())
            return said(allCopiesTakenText(inputPath), platform::MessageIcon::Warning);
    }
    return said(DecryptEnvelopedFile(inputPath, output, receivedText), platform::MessageIcon::Information);
}

} // namespace kvx::exchange

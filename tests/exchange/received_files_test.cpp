/*
 * Decrypts envelope files made on the spot and checks the output file, the prompts and the text
 * that reports the outcome. Received prepares a folder holding one encrypted file and remembers
 * its plain content, and keep stores the key file to be tried first. In quiet mode the outcome is
 * the returned text; otherwise it is shown in a box and the return value is empty. Scripted
 * answers have to be queued in the order of the questions, and remembered passwords are shared by
 * the whole process, so the fixture drops them before each test.
 */
#include "exchange/received_files.h"
#include "frame/names.h"
#include "frame/personal_key_choice.h"
#include "frame/user_paths.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "support/crypto_files.h"
#include "support/refusing_folder.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kvx;
using exchange::DecryptReceivedFile;
using platform::Answer;
using platform::Files;
using platform::MessageIcon;
using platform::PromptKind;

namespace {

// The keys are made on the first call and shared by the later ones, so key files and passwords
// stay the same for the whole run.
const test::TestKeys& keys()
{
    static const test::TestKeys k = test::makeTestKeys(test::freshFolder(QStringLiteral("keys")));
    return k;
}

QString quoted(const QString& t)
{
    return u'"' + t + u'"';
}

QString successText(const QString& in, const QString& out)
{
    return QStringLiteral("Файл ") + quoted(in) + QStringLiteral(" успешно расшифрован и сохранен в файл ")
           + quoted(out) + u'.';
}

// The closing point is added here, so the reason is passed without one.
QString componentText(const QString& in, const QString& reason)
{
    return QStringLiteral("Не удалось расшифровать файл ") + quoted(in) + QStringLiteral(": ") + reason + u'.';
}

// Cancel stops the decryption here, and the message names the output by its full path.
QString existsQuestion(const QString& out)
{
    return QStringLiteral("Файл ") + quoted(out)
           + QStringLiteral(" уже существует. \"Да\" - сохранить копию, \"Нет\" - перезаписать существующий файл, "
                            "\"Отмена\" - не расшифровывать исходный файл.");
}

QByteArray bytesOf(const QString& path)
{
    return Files().readBytes(path).value_or(QByteArray("<none>"));
}

// Stores the path of the key file and nothing else, so the password still has to be asked for.
void keep(const test::TestKey& k)
{
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("User"), frame::PersonalKeyFileKey, k.pkcs12);
}

// A received document and its envelope for the recipient, in a fresh folder.
struct Received {
    QString folder;
    QByteArray content;
    QString encrypted; // folder/<name>

    // The plain file is deleted once it has been enveloped. The folder then holds just the
    // encrypted file, and a decrypted one found later must come from the code under test.
    Received(const QString& name, const test::TestKey& recipient, qsizetype size = 4000)
        : folder(test::freshFolder(QStringLiteral("received")))
    {
        content.resize(size);
        // A fixed pattern, so a failure can be repeated. The cast keeps the low byte: index 8
        // gives 248 ^ 1 = 249, and index 9 gives 279 ^ 1 = 278, stored as 22. Index 0 is a zero
        // byte, which would end the content at once if it were handled as a C string.
        for (qsizetype i = 0; i < size; ++i)
            content[i] = char((i * 31) ^ (i >> 3));
        const QString plain = folder + QStringLiteral("/plain.bin");
        Files().writeBytesAtomically(plain, content);
        encrypted = folder + u'/' + name;
        // The fatal gtest checks return from the function and cannot be used in a constructor, so
        // a failure is recorded here and the test runs on.
        EXPECT_TRUE(test::envelopeFile(plain, encrypted, recipient));
        QFile::remove(plain);
    }
    QString at(const QString& name) const { return folder + u'/' + name; }
};

} // namespace

class ReceivedFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Checked before keys() is called, because its first call also makes a GOST key. A fatal
        // failure here keeps the test body from running.
        ASSERT_TRUE(platform::Crypto::gostAvailable()) << "the GOST engine (libengine-gost-openssl) is not installed";
        ASSERT_FALSE(keys().gost.pkcs12.isEmpty());
        // With no password remembered and the RSA key file stored, the first decryption in a test
        // asks for one password, unless the test changes the setting itself.
        frame::ForgetPersonalKeyPasswords();
        keep(keys().rsa);
    }
    // A leftover answer shows that a prompt the test counted on was never raised.
    void TearDown() override { EXPECT_EQ(test::prompts().pending(), 0u); }
};

TEST_F(ReceivedFileTest, DecryptsReportPdfEncIntoReportPdfByteForByte_RsaAndGost)
{
    for (const test::TestKey* k : {&keys().rsa, &keys().gost}) {
        SCOPED_TRACE(k->commonName.toStdString());
        keep(*k);
        // The ending is in upper case on purpose of the check below: it has to be recognised and
        // cut off just like ".enc".
        const Received r(QStringLiteral("report.pdf.ENC"), *k);
        // The second round would otherwise find the prompts of the first at the indexes checked
        // below.
        test::prompts().clear();
        test::prompts().answerPassword(k->password).answer(Answer::Ok);
        // The function can write a path picked in its dialog back into this argument, so it needs
        // a variable of its own.
        QString input = r.encrypted;
        EXPECT_EQ(DecryptReceivedFile(input, false, {}), QString());
        EXPECT_EQ(bytesOf(r.at(QStringLiteral("report.pdf"))), r.content);
        ASSERT_EQ(test::prompts().shown().size(), 2u);
        EXPECT_EQ(test::prompts().shown()[0].kind, PromptKind::Password);
        EXPECT_EQ(test::prompts().shown()[0].text, QStringLiteral("Введите пароль закрытого ключа из файла ")
                                                       + quoted(QFileInfo(k->pkcs12).fileName()) + u':');
        EXPECT_EQ(test::prompts().shown()[1].text, successText(r.encrypted, r.at(QStringLiteral("report.pdf"))));
        EXPECT_EQ(test::prompts().shown()[1].icon, MessageIcon::Information);
        // The decrypted content is meant for its owner, so neither the group nor others may read
        // the file.
        EXPECT_FALSE(QFileInfo(r.at(QStringLiteral("report.pdf")))
                         .permissions()
                         .testAnyFlags(QFile::ReadGroup | QFile::ReadOther));

        // The password is kept for the run: the next file asks nothing; quiet, the text comes back.
        const Received again(QStringLiteral("акт.xml.enc"), *k);
        QString second = again.encrypted;
        EXPECT_EQ(DecryptReceivedFile(second, true, {}),
                  successText(again.encrypted, again.at(QStringLiteral("акт.xml"))));
    }
}

TEST_F(ReceivedFileTest, AsksForTheKeyFileWhenNoneServes_KeepsTheOneChosen_RetriesAWrongPassword)
{
    // Without a stored key file the first prompt is the file dialog, not the password.
    platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("User"), frame::PersonalKeyFileKey);
    const Received r(QStringLiteral("ответ.enc"), keys().rsa);
    auto& p = test::prompts();
    p.answerOpenFiles({keys().other.pkcs12})
        .answerPassword(keys().other.password)
        .answer(Answer::Ok) // the other certificate does not serve
        .answerOpenFiles({keys().rsa.pkcs12})
        .answerPassword(QStringLiteral("не тот"))
        .answerPassword(keys().rsa.password);
    QString input = r.encrypted;
    EXPECT_EQ(DecryptReceivedFile(input, true, {}), successText(r.encrypted, r.at(QStringLiteral("ответ"))));
    const QStringList texts = p.texts();
    // The two file dialogs add no text, so six prompts leave four: the password for the first key,
    // the refusal of its certificate, the password for the second key and the repeated question
    // after the wrong password.
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[1], QStringLiteral("Сертификат \"Другой получатель\" из файла ") + quoted(keys().other.pkcs12)
                            + QStringLiteral(" не подходит: файл зашифрован для другого получателя."));
    EXPECT_EQ(texts[3], QStringLiteral("Пароль не подходит. ") + texts[2]);
    EXPECT_EQ(p.shown()[0].file.title, QStringLiteral("Выберите файл сертификата с закрытым ключом (PKCS#12)"));
    // What stays in the settings is the key that opened the file, not the one picked first.
    EXPECT_EQ(platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("User"), frame::PersonalKeyFileKey),
              keys().rsa.pkcs12);
    EXPECT_EQ(bytesOf(r.at(QStringLiteral("ответ"))), r.content);
}

TEST_F(ReceivedFileTest, AnotherRecipientOrNoEnvelopeGivesTheComponentText)
{
    const Received foreign(QStringLiteral("чужой.pdf.enc"), keys().other);
    auto& p = test::prompts();
    // The stored RSA key does not fit this envelope: its password is asked, the refusal is
    // confirmed, and closing the file dialog without a choice ends the search.
    p.answerPassword(keys().rsa.password).answer(Answer::Ok).answerOpenFiles({});
    QString input = foreign.encrypted;
    EXPECT_EQ(DecryptReceivedFile(input, true, {}),
              componentText(foreign.encrypted, QStringLiteral("не найден сертификат получателя с закрытым ключом")));
    EXPECT_FALSE(QFile::exists(foreign.at(QStringLiteral("чужой.pdf"))));

    const QString plain = foreign.at(QStringLiteral("не шифр.enc"));
    Files().writeBytesAtomically(plain, "просто текст");
    QString notEnveloped = plain;
    // No answers are queued, because a file that is no envelope is expected to be refused without
    // a question.
    EXPECT_EQ(DecryptReceivedFile(notEnveloped, true, {}),
              componentText(plain, QStringLiteral("файл не является зашифрованным сообщением (CMS EnvelopedData)")));
}

TEST_F(ReceivedFileTest, AnExistingOutputAsks_YesCopiesNoOverwritesCancelStops)
{
    // Both a.pdf and "a (1).pdf" exist in each round, so the copy goes to "a (2).pdf". After
    // Cancel the quiet call returns the text about it, and the other call returns an empty string
    // without showing a box.
    const struct {
        Answer answer;
        bool quiet;
        const char* written; // the file that gets the content; "" none
        const char* result;  // quiet result; "ok" the success text
    } cases[] = {
        {Answer::Yes, true, "a (2).pdf", "ok"},
        {Answer::No, true, "a.pdf", "ok"},
        {Answer::Cancel, true, "", "Расшифровка отменена."},
        {Answer::Cancel, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        const Received r(QStringLiteral("a.pdf.enc"), keys().rsa);
        const QByteArray longer(20000, 'x'); // longer than the content: an overwrite leaves nothing of it
        Files().writeBytesAtomically(r.at(QStringLiteral("a.pdf")), longer);
        Files().writeBytesAtomically(r.at(QStringLiteral("a (1).pdf")), "copy 1");
        auto& p = test::prompts();
        p.clear();
        // The question about the output comes before the password, so its answer is queued first
        // and a cancelled run never gets as far as the key.
        p.answer(c.answer);
        if (c.answer != Answer::Cancel) {
            // The password given in the first round would be remembered, and the one queued for
            // the second would stay unused.
            frame::ForgetPersonalKeyPasswords();
            p.answerPassword(keys().rsa.password);
        }
        QString input = r.encrypted;
        const QString result = DecryptReceivedFile(input, c.quiet, {});
        EXPECT_EQ(p.texts().value(0), existsQuestion(r.at(QStringLiteral("a.pdf"))));
        EXPECT_EQ(p.shown()[0].buttons, platform::MessageButtons::YesNoCancel);
        EXPECT_EQ(p.shown()[0].icon, MessageIcon::Question);
        // An empty entry in the table leaves this string empty, which skips the content check
        // further down.
        const QString written = c.written[0] ? r.at(QString::fromUtf8(c.written)) : QString();
        EXPECT_EQ(result, QString::fromUtf8(c.result) == u"ok" ? successText(r.encrypted, written)
                                                               : QString::fromUtf8(c.result));
        if (!written.isEmpty()) {
            EXPECT_EQ(bytesOf(written), r.content);
        }
        // Unless a.pdf itself was the target, it must still hold its 20000 bytes.
        if (written != r.at(QStringLiteral("a.pdf"))) {
            EXPECT_EQ(bytesOf(r.at(QStringLiteral("a.pdf"))), longer);
        }
        EXPECT_EQ(bytesOf(r.at(QStringLiteral("a (1).pdf"))), QByteArray("copy 1"));
        EXPECT_EQ(p.shown().size(), c.answer == Answer::Cancel ? 1u : 2u) << "the question, the password, no more";
    }
}

TEST_F(ReceivedFileTest, AnInputWithoutEncGoesIntoAFreeCopy_NeverOverItself)
{
    // There is no ".enc" to cut off, so the output would have the name of the input. A numbered
    // copy is taken instead, and as "report (1).pdf" is occupied below, the number becomes 2.
    const Received r(QStringLiteral("report.pdf"), keys().rsa);
    const QByteArray envelope = bytesOf(r.encrypted);
    Files().writeBytesAtomically(r.at(QStringLiteral("report (1).pdf")), "taken");
    test::prompts().answerPassword(keys().rsa.password);
    QString input = r.encrypted;
    EXPECT_EQ(DecryptReceivedFile(input, true, {}), successText(r.encrypted, r.at(QStringLiteral("report (2).pdf"))));
    EXPECT_EQ(bytesOf(r.at(QStringLiteral("report (2).pdf"))), r.content);
    // The envelope is still the input file and must not have changed.
    EXPECT_EQ(bytesOf(r.encrypted), envelope);

    // With all 500 names taken it says so and writes nothing.
    const Received full(QStringLiteral("скан"), keys().rsa);
    // Opening for writing is enough to create an empty file. The numbers run up to 500, the last
    // one tried, so no free name is left.
    for (int n = 1; n <= 500; ++n) {
        QFile taken(full.at(QStringLiteral("скан (%1)").arg(n)));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }
    QString fullInput = full.encrypted;
    // This call is not quiet: the message comes in a box, which takes the Ok, and the returned
    // text is empty.
    test::prompts().answer(Answer::Ok);
    EXPECT_EQ(DecryptReceivedFile(fullInput, false, {}), QString());
    EXPECT_EQ(test::prompts().texts().last(),
              QStringLiteral("Файлы с именами от ") + quoted(full.at("скан (1)")) + QStringLiteral(" до ")
                  + quoted(full.at("скан (500)"))
                  + QStringLiteral(" уже существуют: копию сохранить некуда. Расшифровка отменена."));
    EXPECT_EQ(test::prompts().shown().back().icon, MessageIcon::Warning);
}

TEST_F(ReceivedFileTest, AnUnwritableFolderGivesTheRunTimeText_TheEarlierFileStays)
{
    const Received r(QStringLiteral("план.xml.enc"), keys().rsa);
    const QString output = r.at(QStringLiteral("план.xml"));
    Files().writeBytesAtomically(output, "earlier");
    // The existing output raises the overwrite question first, then the key needs its password;
    // the write fails after both.
    test::prompts().answer(Answer::No).answerPassword(keys().rsa.password);
    QString input = r.encrypted;
    // Declared outside the block, so the text can be checked once the folder accepts writes again.
    QString result;
    {
        const test::RefusingFolder refusing(r.folder);
        result = DecryptReceivedFile(input, true, {});
    }
    // The wording after the number is left open, so the start and the end of the message are
    // compared separately.
    const QString head = QStringLiteral("Во время операции расшифрования файла ") + quoted(r.encrypted)
                         + QStringLiteral(" произошла непредвиденная ошибка: 75 ");
    EXPECT_TRUE(result.startsWith(head)) << result.toStdString();
    EXPECT_TRUE(result.endsWith(QStringLiteral(". Проверьте, расшифрован ли файл.")));
    // Overwriting was agreed to, yet a failed write must leave the old content in place.
    EXPECT_EQ(bytesOf(output), QByteArray("earlier"));

    // A file that cannot be read says so too.
    EXPECT_EQ(
        exchange::DecryptEnvelopedFile(r.at(QStringLiteral("нет.enc")), output, {}),
        QStringLiteral("Во время операции расшифрования файла ") + quoted(r.at(QStringLiteral("нет.enc")))
            + QStringLiteral(" произошла непредвиденная ошибка: 53 файл не найден. Проверьте, расшифрован ли файл."));
}

TEST_F(ReceivedFileTest, AReceivedTextIsDecryptedWithoutDialogOrChecks)
{
    const Received r(QStringLiteral("x.enc"), keys().rsa);
    // The envelope itself is passed as base64 text, the form in which a document's content
    // arrives.
    const QString received = QString::fromLatin1(bytesOf(r.encrypted).toBase64());
    // The saved file's name only names the output: it is neither checked nor read.
    QString input = r.at(QStringLiteral("Выписка*.pdf.enc"));
    test::prompts().answerPassword(keys().rsa.password);
    // The third argument takes the place of the file: the envelope is decoded from it, and input
    // serves to name the output once ".enc" is cut off. No file exists under that input name, so
    // an attempt to read it would fail.
    EXPECT_EQ(DecryptReceivedFile(input, true, received), successText(input, r.at(QStringLiteral("Выписка*.pdf"))));
    EXPECT_EQ(bytesOf(r.at(QStringLiteral("Выписка*.pdf"))), r.content);
}

TEST_F(ReceivedFileTest, WithoutAReceivedTextTheInputIsAskedForAndChecked)
{
    const QString folder = test::freshFolder(QStringLiteral("checks"));
    const QString current = QDir::currentPath();
    // This is a reference to the live setting. Assigning to it changes what the dialog starts
    // from, and the check at the end reads what the code has stored there.
    QString& xmlFolder = frame::userPaths().sOpenXMLPath;
    // The folder does not exist, so the dialog has to start in "Экспорт" under the program folder
    // instead.
    xmlFolder = folder + QStringLiteral("/нет такой папки");
    auto& p = test::prompts();

    QString empty;
    // An empty list stands for a dialog closed without a choice.
    p.answerOpenFiles({}).answer(Answer::Ok);
    EXPECT_EQ(DecryptReceivedFile(empty, false, {}), QString());
    ASSERT_EQ(p.shown().size(), 2u);
    // Refers to the recorded prompts, so it must not be used after they are cleared in the loop
    // below.
    const platform::FileRequest& dialog = p.shown()[0].file;
    EXPECT_EQ(dialog.title, QStringLiteral("Выберите файл"));
    EXPECT_EQ(dialog.filters, (QStringList{"Все файлы (*)", "Зашифрованный файл (*.enc *.ENC)"}));
    EXPECT_EQ(dialog.filterIndex, 1);
    EXPECT_EQ(dialog.fileName, QString());
    EXPECT_EQ(dialog.startFolder, platform::ProgramFolder::path() + QStringLiteral("/Экспорт"));
    EXPECT_EQ(p.texts().last(), QStringLiteral("Файл не выбран."));
    EXPECT_EQ(p.shown()[1].icon, MessageIcon::Warning);

    // A path of blanks is trimmed and counts as no choice. The name "a?.enc" does not exist either
    // but gets the message about the character, so the name is checked before the file is looked
    // for.
    const struct {
        QString picked;
        QString message;
    } cases[] = {
        {QStringLiteral("  "), QStringLiteral("Файл не выбран.")},
        {folder + QStringLiteral("/a?.enc"), QStringLiteral("Обнаружен недопустимый символ в имени файла ?")},
        {folder + QStringLiteral("/нет.enc"), QStringLiteral("Файл не существует.")},
    };
    for (const auto& c : cases) {
        p.clear();
        p.answerOpenFiles({c.picked}).answer(Answer::Ok);
        QString path;
        EXPECT_EQ(DecryptReceivedFile(path, false, {}), QString());
        EXPECT_EQ(p.texts(), QStringList{c.message});
        // The caller's variable receives the picked path, trimmed, even though the file was
        // refused.
        EXPECT_EQ(path, c.picked.trimmed());
    }
    // None of the picks led to a decryption, so the folder is remembered without waiting for a
    // success.
    EXPECT_EQ(xmlFolder, folder) << "the chosen file's folder is remembered";
    // The current folder belongs to the whole process; a change would affect relative paths used
    // elsewhere.
    EXPECT_EQ(QDir::currentPath(), current) << "the current folder never changes";
}

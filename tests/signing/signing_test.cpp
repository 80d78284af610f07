// The signing commands on a project: the files of each mode, the checks before anything is
// signed, the key's refusals, the question before replacing a signature, the protocol.

#include "frame/protocol.h"
#include "frame/settings_keys.h"
#include "platform/crypto.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "signing/file_signing.h"
#include "signing/signature_check.h"
#include "signing_keys.h"
#include "support/opened_documents.h"
#include "support/refusing_folder.h"
#include "support/texts.h"
#include "xmlexport/export_projects.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kvx;
using platform::Answer;
using platform::Files;
using platform::PromptKind;
using signing::SigningMode;

namespace {

// Runs the signing command and the signature check on a real project in a fresh folder, then
// compares the files on disk, the prompts shown, the outcome's counts and the protocol's text.
// SetUp opens a document, makes the folder and puts the GOST 256 key in the settings; fullProject
// then fills the document with files for every mode. Answers to prompts are queued before the
// command runs and are used up in the order the prompts come: password, question about existing
// signatures if there are any, closing message. A test that queues them in another order answers
// the wrong prompt.
class Signing : public testing::Test {
protected:
    static void SetUpTestSuite() { definitions::definitions().LoadDefinitionTables(); }
    void SetUp() override
    {
        fill.open(6);
        folder = test::freshFolder(QStringLiteral("project"));
        test::keepKeyFile(test::signers().gost256);
        // The tests queue a password as their first answer, so a run must begin by asking for one.
        frame::ForgetPersonalKeyPasswords();
    }

    static document::Document& doc() { return document::document(); }
    // The content is the relative path repeated 40 times, so files of different names differ in
    // content: "акт.xml" takes 10 bytes in UTF-8 and gives 400. The check of a foreign signature
    // relies on this difference. The parent folder is made first because the path may lie below
    // the project's folder.
    QString file(const QString& relative)
    {
        const QString path = Files::join(folder, relative);
        Files().createFolder(Files::parentFolder(path));
        Files().writeBytesAtomically(path, relative.toUtf8().repeated(40));
        return path;
    }
    // A project whose every mode has files: the plan, the statement, a file and a folder of
    // the plan's table, a file of the statement's rows, the act and its table.
    void fullProject()
    {
        plan = file(S("GUOKS_план.xml"));
        fill.set(QStringLiteral("XMLПутьКФайлу"), plan);
        statement = file(S("заявление.xml"));
        fill.set(QStringLiteral("XMLПутьКФайлуЗаявления"), statement);
        permit = file(S("pdf/разрешение.pdf"));
        scan = file(S("Сканы/скан.tif"));
        floor = file(S("Сканы/этаж.jpg"));
        file(S("Сканы/этаж.jpg.sig")); // a signature is never signed
        file(S("Сканы/вложенная/нет.pdf"));
        passport = file(S("паспорт.pdf"));
        // Each row tries one way of naming files. The first has the same path twice around "|",
        // and the tests expect it once; the second names a folder, expected to give скан.tif and
        // этаж.jpg but neither the .sig nor the nested folder's file; the third belongs to the
        // statement. ASSERT_TRUE leaves only this function, which has to return void for it.
        ASSERT_TRUE(fill.setRows(QStringLiteral("XMLДопФайлы"),
                                 {QStringLiteral("XMLФайлик"), QStringLiteral("XMLФайликВид")},
                                 {{permit + u'|' + permit, S("техническому плану")},
                                  {Files::parentFolder(scan), QString()},
                                  {passport, S("заявлению")}}));
        fill.addCopy(QStringLiteral("Акт"));
        act = file(S("акт.xml"));
        fill.set(QStringLiteral("АктФайлXML"), act);
        actScan = file(S("акт/фото.jpg"));
        ASSERT_TRUE(fill.setRows(QStringLiteral("XMLДопФайлыАкт"), {QStringLiteral("XMLФайликАкт")}, {{actScan}}));
    }
    // The default goes with the key SetUp keeps in the settings; a test that keeps another key
    // passes that key here.
    void answerPassword(const test::TestKey& k = test::signers().gost256)
    {
        test::prompts().answerPassword(k.password);
    }
    // Signs in the mode, the password given, the closing message answered No.
    signing::SigningOutcome signAll(SigningMode mode)
    {
        // Two answers are enough only while none of the mode's files has a signature. Otherwise
        // the No goes to the question about replacing, and the closing message finds no answer.
        answerPassword();
        test::prompts().answer(Answer::No);
        return signing::ПодписатьЭП(doc(), mode);
    }
    // The tests need the listing to stop at the folder itself: fullProject leaves этаж.jpg.sig in
    // a subfolder, yet they expect an empty list for the project's folder.
    QStringList signaturesIn(const QString& under) const
    {
        QStringList out;
        for (const QString& f : Files().filesIn(under))
            if (f.endsWith(QLatin1String(".sig")))
                out << f;
        return out;
    }
    // When the protocol can't be read this gives an empty string, so a search in it fails as an
    // ordinary expectation.
    static QString protocol()
    {
        return Files()
            .readTextLines(frame::ProtocolFilePath(frame::ProtocolKind::Signature))
            .value_or(QStringList{})
            .join(u'\n');
    }
    static QString sigOf(const QString& f) { return f + QStringLiteral(".sig"); }
    // The program's own check; EachModeSignsExactlyItsFiles asks openssl instead, for a judgement
    // that doesn't depend on the program.
    static bool validSignature(const QString& f) { return signing::CheckSignature(f, sigOf(f)).valid(); }

    test::ProjectFiller fill{doc()};
    // Empty until fullProject runs; the test of documents not yet written begins without it for
    // that reason.
    QString folder, plan, statement, permit, scan, floor, passport, act, actScan;
    test::OpenedDocuments opened;
};

// Checks the plan of work first and the work second: signingFiles must name the files, then a real
// run in each mode must sign those and no others.
TEST_F(Signing, EachModeSignsExactlyItsFiles)
{
    fullProject();
    struct Case {
        SigningMode mode;
        QStringList files;
    };
    const QList<Case> cases{
        {SigningMode::Plan, {plan}},
        {SigningMode::Statement, {statement}},
        {SigningMode::Attached, {permit, scan, floor, passport}},
        {SigningMode::All, {plan, statement, permit, scan, floor, passport}},
        {SigningMode::Act, {act}},
        {SigningMode::ActAttached, {actScan}},
    };
    // Runs before any clean-up, so этаж.jpg.sig still lies beside the scans and must be left out
    // of the list. The comparison covers the order too, and a failure prints the mode's number.
    for (const Case& c : cases)
        EXPECT_EQ(signing::signingFiles(doc(), c.mode).files, c.files) << int(c.mode);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // Signatures from the case before go, so each case shows its own.
        for (const QString& f : {plan, statement, permit, scan, passport, act, actScan})
            QFile::remove(sigOf(f));
        // fullProject wrote plain text under this name. Left there, it would count as an existing
        // signature and bring up the question that signAll has no answer for.
        QFile::remove(sigOf(floor));
        test::prompts().clear();
        const signing::SigningOutcome o = signAll(c.mode);
        EXPECT_EQ(o.signedFiles, c.files.size());
        EXPECT_EQ(o.failed, 0);
        // One arg() call fills both %1 marks, so the Attached case expects "4 из 4".
        EXPECT_EQ(test::prompts().texts().last(),
                  QStringLiteral("Подписано файлов: %1 из %1.\n\nОткрыть протокол?").arg(c.files.size()));
        // Goes over all eight files, not just the case's own, so an extra signature shows as well
        // as a lacking one. The order here follows the cases' lists, which lets the two be
        // compared directly.
        QStringList signedNow;
        for (const QString& f : {plan, statement, permit, scan, floor, passport, act, actScan})
            if (QFileInfo::exists(sigOf(f)))
                signedNow << f;
        EXPECT_EQ(signedNow, c.files);
        for (const QString& f : c.files) {
            QString log;
            EXPECT_TRUE(test::opensslVerifies(f, sigOf(f), test::signers().ca, &log)) << log.toStdString();
            EXPECT_TRUE(protocol().contains(S("Файл \"") + f + S("\" подписан")));
        }
        // The folder's row covers its own files only: нет.pdf, one level deeper, stays unsigned.
        EXPECT_TRUE(signaturesIn(Files::join(folder, S("Сканы/вложенная"))).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(sigOf(sigOf(floor))));
    }
    // The closing message offers the protocol.
    answerPassword();
    // The last case removed the plan's signature before it ran, so no question about replacing
    // comes and this Yes reaches the closing message. The single entry expected in "opened" also
    // shows that the earlier No answers opened nothing.
    test::prompts().answer(Answer::Yes);
    signing::ПодписатьЭП(doc(), SigningMode::Plan);
    ASSERT_EQ(opened, QStringList{frame::ProtocolFilePath(frame::ProtocolKind::Signature)});
    EXPECT_TRUE(opened.first().endsWith(S("Архив/Протокол электронной подписи.txt")));
}

// Two kinds of refusal: a field of the project that names no document yet, and named files that
// aren't on disk. In both the run ends after one message.
TEST_F(Signing, ADocumentNotYetWrittenOrAMissingFileSignsNothing)
{
    struct Case {
        SigningMode mode;
        const char* text;
    };
    // With neither document named, All gives the plan's message and not the statement's, so the
    // plan is looked at first.
    const Case notWritten[] = {
        {SigningMode::Plan, "Сначала сформируйте XML-документ технического плана."},
        {SigningMode::All, "Сначала сформируйте XML-документ технического плана."},
        {SigningMode::Act, "Сначала сформируйте XML-документ акта обследования."},
        {SigningMode::Statement, "Сначала укажите XML-документ заявления (поле \"Имя файла электронного документа "
                                 "заявления\" на титульном листе)."},
    };
    for (const Case& c : notWritten) {
        test::prompts().clear();
        test::prompts().answer(Answer::Ok);
        signing::ПодписатьЭП(doc(), c.mode);
        // Equality with a one-element list shows that no password was asked for before the
        // refusal.
        EXPECT_EQ(test::prompts().texts(), QStringList{S(c.text)});
    }

    fullProject();
    QFile::remove(scan);
    const QString gone = Files::join(folder, S("нет такой папки"));
    // The table is refilled with one file that exists, one just deleted and a folder never made.
    // The message must name both missing paths together, in the table's order, and leave out the
    // existing one.
    ASSERT_TRUE(fill.setRows(QStringLiteral("XMLДопФайлы"), {QStringLiteral("XMLФайлик")}, {{permit}, {scan}, {gone}}));
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    signing::ПодписатьЭП(doc(), SigningMode::All);
    EXPECT_EQ(test::prompts().texts(),
              QStringList{S("Не найдены файлы:\n") + scan + u'\n' + gone + S("\n\nНи один файл не подписан.")});
    EXPECT_TRUE(signaturesIn(folder).isEmpty());
    // The plan itself exists and could be signed; one missing attachment must hold back the whole
    // run.
    EXPECT_FALSE(QFileInfo::exists(sigOf(plan)));
}

TEST_F(Signing, KeysThatCannotSignAndAWrongPasswordSignNothing)
{
    fullProject();
    const test::Signers& s = test::signers();
    struct Case {
        const test::TestKey* key;
        const char* why;
    };
    // The texts stop just before the validity dates, which change with the day the keys are made;
    // the comparison below is therefore by the beginning.
    const Case refused[] = {{&s.expired, "сегодня он не действует (срок действия с "},
                            {&s.noSigning, "он не предназначен для электронной подписи (срок действия с "}};
    for (const Case& c : refused) {
        test::prompts().clear();
        test::keepKeyFile(*c.key);
        answerPassword(*c.key);
        test::prompts().answer(Answer::Ok).answerOpenFiles({}); // the dialog for another key: cancelled
        const signing::SigningOutcome o = signing::ПодписатьЭП(doc(), SigningMode::Plan);
        EXPECT_FALSE(o.started);
        const QStringList texts = test::prompts().texts();
        // Three answers are queued but two texts are expected, the password prompt and the
        // refusal: the file dialog adds none. ASSERT is used because the next check reads
        // texts[1].
        ASSERT_EQ(texts.size(), 2);
        EXPECT_TRUE(texts[1].startsWith(S("Сертификат \"") + c.key->commonName + S("\" из файла \"") + c.key->pkcs12
                                        + S("\" не подходит: ") + S(c.why)))
            << texts[1].toStdString();
        EXPECT_FALSE(QFileInfo::exists(sigOf(plan)));
    }
    // A wrong password, asked again, then given up.
    test::prompts().clear();
    // The loop left the key without digital signature usage in the settings, so the good one has
    // to go back before passwords are tried.
    test::keepKeyFile(s.gost256);
    // The first answer is wrong, the second, nullopt, stands for a cancelled prompt.
    test::prompts().answerPassword(S("не тот"));
    test::prompts().answerPassword(std::nullopt);
    EXPECT_FALSE(signing::ПодписатьЭП(doc(), SigningMode::All).started);
    EXPECT_TRUE(test::prompts().texts().last().startsWith(S("Пароль не подходит. ")));
    EXPECT_TRUE(signaturesIn(folder).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(sigOf(plan)));

    // The password serves one run: the next asks again.
    signAll(SigningMode::Plan);
    test::prompts().clear();
    test::prompts().answerPassword(std::nullopt);
    EXPECT_FALSE(signing::ПодписатьЭП(doc(), SigningMode::Plan).started);
    // The plan has a signature by now, yet the first prompt is the password: it comes before the
    // question about replacing.
    EXPECT_EQ(test::prompts().shown().front().kind, PromptKind::Password);
}

TEST_F(Signing, ExistingSignaturesAreReplacedOnlyOnYes)
{
    fullProject();
    const QByteArray earlier("earlier signature");
    // These bytes are no CMS signature, so byte equality proves the file was kept, and a valid
    // check later proves it was replaced.
    Files().writeBytesAtomically(sigOf(permit), earlier);
    // No: the earlier one stays byte for byte, the others are signed.
    answerPassword();
    // The first No keeps the existing signatures, the second declines to open the protocol.
    test::prompts().answer(Answer::No).answer(Answer::No);
    const signing::SigningOutcome kept = signing::ПодписатьЭП(doc(), SigningMode::Attached);
    EXPECT_EQ(Files().readBytes(sigOf(permit)), earlier);
    // Of the four attached files, permit has the signature written above and floor the one from
    // fullProject; 4 - 2 leaves scan and passport to sign.
    EXPECT_EQ(kept.kept, 2); // the one of the folder too
    EXPECT_EQ(kept.signedFiles, 2);
    const QStringList texts = test::prompts().texts();
    EXPECT_EQ(texts[1], S("Заменить существующие файлы подписи?"));
    EXPECT_EQ(texts.last(), S("Подписано файлов: 2 из 4.\nОставлены прежние подписи: 2.\n\nОткрыть протокол?"));
    EXPECT_TRUE(validSignature(scan));
    // Yes: one question for all of them.
    test::prompts().clear();
    answerPassword();
    // After the first run all four files have signatures, so this one Yes must cover four
    // replacements.
    test::prompts().answer(Answer::Yes).answer(Answer::No);
    const signing::SigningOutcome replaced = signing::ПодписатьЭП(doc(), SigningMode::Attached);
    EXPECT_EQ(replaced.signedFiles, 4);
    EXPECT_EQ(test::prompts().texts().count(S("Заменить существующие файлы подписи?")), 1);
    EXPECT_TRUE(validSignature(permit));
}

// A signature that can't be written must not stop the others or harm the one already there.
TEST_F(Signing, AnUnwritableFolderNamesTheFileAndKeepsTheEarlierSignature)
{
    fullProject();
    const QByteArray earlier("earlier signature");
    Files().writeBytesAtomically(sigOf(permit), earlier);
    answerPassword();
    test::prompts().answer(Answer::Yes).answer(Answer::No);
    // Declared outside the block so that the folder's refusal ends before the results are read.
    signing::SigningOutcome o;
    {
        // Only permit lies in this folder, hence one failure and 4 - 1 = 3 signed. Replacing was
        // agreed to, so floor's old signature is replaced among those three.
        const test::RefusingFolder refusing(Files::parentFolder(permit));
        o = signing::ПодписатьЭП(doc(), SigningMode::Attached);
    }
    EXPECT_EQ(o.failed, 1);
    EXPECT_EQ(o.signedFiles, 3);
    EXPECT_EQ(Files().readBytes(sigOf(permit)), earlier);
    EXPECT_EQ(test::prompts().texts().last(),
              S("Подписано файлов: 3 из 4.\nНе подписано из-за ошибок: 1.\n\nОткрыть протокол?"));
    // The text is matched up to the colon; the reason for the failed write that follows is left
    // open.
    EXPECT_TRUE(protocol().contains(S("Файл \"") + permit + S("\" не подписан: файл подписи \"") + sigOf(permit)
                                    + S("\" не записан: ")))
        << protocol().toStdString();
}

TEST_F(Signing, TheCheckTellsTheSignerAndWhyASignatureIsWrong)
{
    fullProject();
    signAll(SigningMode::Plan);
    // The trust line expected below depends on this setting: it names the folder that holds the
    // test CA's certificate.
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"),
                                  frame::TrustedCertificatesFolderKey,
                                  Files::parentFolder(test::signers().ca.certificate));
    // Chosen by its document, or by its signature.
    for (const QString& chosen : {plan, sigOf(plan)}) {
        test::prompts().clear();
        test::prompts().answerOpenFiles({chosen});
        const std::optional<signing::SignatureReport> r = signing::CheckSignatureDialogue();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->verdict(), S("Подпись верна"));
        EXPECT_EQ(r->file, plan);
        QStringList captions;
        // The signing time and the validity period differ from run to run, so their values are
        // blanked while their captions and places are still compared.
        for (const auto& [caption, value] : r->lines())
            captions << caption + u'='
                            + (caption == u"Время подписания" || caption == u"Сертификат действует" ? QString()
                                                                                                    : value);
        EXPECT_EQ(captions,
                  (QStringList{S("Файл=") + plan, S("Файл подписи=") + sigOf(plan), S("Подписант=Петров Петр Петрович"),
                               S("СНИЛС=12345678901"), S("ИНН=500100732259"), S("Издатель=CN = Тестовый УЦ"),
                               S("Время подписания="), S("Сертификат действует="),
                               S("Доверие=сертификат выдан доверенным удостоверяющим центром")}));
    }
    // No ".sig" beside: asked for; another file's signature is wrong.
    test::prompts().clear();
    // Plan mode signed the plan alone, so the statement has no signature beside it and a second
    // dialog must ask for one. The plan's signature then fails because the two files' contents
    // differ.
    test::prompts().answerOpenFiles({statement}).answerOpenFiles({sigOf(plan)});
    const std::optional<signing::SignatureReport> foreign = signing::CheckSignatureDialogue();
    ASSERT_TRUE(foreign);
    EXPECT_EQ(test::prompts().shown()[1].file.filters.first(), S("Файл подписи (*.sig)"));
    EXPECT_EQ(foreign->verdict(), S("Подпись неверна"));
    EXPECT_TRUE(foreign->reason().startsWith(S("файл изменен после подписания"))) << foreign->reason().toStdString();
    // A damaged one.
    Files().writeBytesAtomically(sigOf(statement), QByteArray("garbage"));
    const signing::SignatureReport damaged = signing::CheckSignature(statement, sigOf(statement));
    EXPECT_EQ(damaged.verdict(), S("Подпись неверна"));
    EXPECT_EQ(damaged.reason(), S("файл подписи поврежден или не является электронной подписью (CMS)"));
    // A valid signature gives nine lines, as listed above; from garbage no signer can be told, and
    // the report shrinks to three.
    EXPECT_EQ(damaged.lines().size(), 3);
}

} // namespace

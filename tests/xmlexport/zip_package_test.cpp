/*
 * Runs the packing of an exported plan or act into a ZIP archive against real files on disk. A
 * fixture fills the one shared document, writes and signs the files its table lists, and each test
 * then calls the packer directly or through the user's command. The results are read back from the
 * archive's entries, the outcome's counters, the protocol file and the project's fields. Document,
 * settings, prompts and package hooks are shared by the whole process, so tests reset or restore
 * what they change. Two helpers run a packing in a child process, fed through a pipe, to catch it
 * halfway.
 */
#include "export_projects.h"
#include "frame/names.h"
#include "frame/protocol.h"
#include "frame/settings_keys.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "platform/zip.h"
#include "project/project_fields.h"
#include "support/crypto_files.h"
#include "support/test_env.h"
#include "support/texts.h"
#include "support/zip_listing.h"
#include "xmlexport/xml_export.h"
#include "xmlexport/zip_package.h"

#include <QColor>
#include <QDir>
#include <QFont>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kvx;
using platform::Files;
using xmlexport::ExportKind;

namespace {

// A plan document that names its files as the row writer writes them.
const QString PlanDocument = S(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TP><Flat><Package><NewFlats><NewFlat><PositionInObject><Levels><Level>"
    "<Position><Plans><Plan Name=\"Images\\этаж 3.jpg\" Scale=\"1:100\"/></Plans></Position></Level></Levels>"
    "</PositionInObject></NewFlat></NewFlats></Package><Appendix><AppliedFiles><AppliedFile Kind=\"01\" "
    "Name=\"Images\\разрешение.pdf\"/></AppliedFiles></Appendix><Documents><Document><Images><Image "
    "Name=\"Images\\скан.tif\"/></Images></Document></Documents></Flat></TP>");

// The fixture keeps two things of its own, the filler bound to the shared document and the folder
// for the test's files. Everything else it touches outlives a test, the archive folder under the
// program folder included, so a test must not assume that folder starts out empty.
class ZipPackage : public testing::Test {
public:
    // Runs once before the first test of the suite; the tables stay loaded for all the tests after
    // it.
    static void SetUpTestSuite() { definitions::definitions().LoadDefinitionTables(); }

    // Written so that it can run more than once in a test: the table of error cases calls it again
    // before each case to get a fresh project and folder.
    void SetUp() override
    {
        fill.open(6);
        // Settings outlive a test. Several tests here save "1" under this key and leave it, which
        // would make the next test's plan travel in an outer package.
        platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("Settings"),
                                        frame::PackageWithStatementKey);
        platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("Settings"),
                                        xmlexport::SchemaFolderKey);
        // Reset together with the project, so files made by an earlier test or case can't satisfy
        // a path that is meant to be missing.
        files = test::freshFolder(QStringLiteral("files"));
        // Cleared after the project is opened, so that a set flag later on can be laid to the
        // packing.
        doc().setModified(false);
    }

    static document::Document& doc() { return document::document(); }
    project::ProjectFields fields() const { return project::ProjectFields(doc()); }

    // A file under the files folder, its bytes made from its name.
    QString file(const QString& relative, QByteArray bytes = {})
    {
        // The relative name may hold folders, as in "Сканы/вложенная/не в архив.pdf"; the parent
        // folder is created before the write.
        const QString path = Files::join(files, relative);
        Files().createFolder(Files::parentFolder(path));
        // Content made from the name differs from file to file, so comparing bytes also shows when
        // two files have changed places in an archive. Passing empty bytes gives this default
        // content, not an empty file.
        if (bytes.isEmpty())
            bytes = relative.toUtf8().repeated(50);
        Files().writeBytesAtomically(path, bytes);
        return path;
    }
    // Writes the document and also points the project's field at it, which is where the packing
    // looks for it. A test that passes another text replaces the file under the same name.
    QString planDocument(const QString& text = PlanDocument)
    {
        const QString path = file(S("GUOKS_План 1.xml"), text.toUtf8());
        fill.set(QStringLiteral("XMLПутьКФайлу"), path);
        return path;
    }
    // The plan's table: a path and what it goes with.
    void rows(const QList<QStringList>& r)
    {
        // Replaces the whole table rather than adding to it. The path cell may name a file, a
        // folder, or several files joined by " | ". The assertion leaves only this helper, not the
        // test that called it.
        ASSERT_TRUE(fill.setRows(QStringLiteral("XMLДопФайлы"),
                                 {QStringLiteral("XMLФайлик"), QStringLiteral("XMLФайликВид")}, r));
    }
    // The signature "<file>.sig" of a file, made with a key of the test's own.
    static void sign(const QString& path)
    {
        // A function-local static: the key is made on the first call and serves every later
        // signature in the process. The folder it came from is needed only during that first call.
        static const platform::PersonalKey key = [] {
            const test::TestKey k = test::makeTestKey(test::KeyKind::Rsa, test::freshFolder(QStringLiteral("zip-key")),
                                                      QStringLiteral("zip"), S("Тестов Тест"), QStringLiteral("p"));
            return platform::PersonalKey::fromPkcs12(Files().readBytes(k.pkcs12).value_or(QByteArray()), k.password);
        }();
        ASSERT_FALSE(key.isNull());
        // The signature covers the bytes the file has now, so sign only after the last write.
        // Writing the file again leaves a ".sig" beside it that no longer matches, which one of
        // the tests below relies on.
        const std::optional<QByteArray> signature = platform::FileSignature::sign(key, path);
        ASSERT_TRUE(signature);
        ASSERT_TRUE(Files().writeBytesAtomically(path + QStringLiteral(".sig"), *signature));
    }
    // The files a plan package of PlanDocument needs, its table filled.
    void fullPlan()
    {
        // planDocument() runs first as the argument, so the document exists when it is signed.
        sign(planDocument());
        // The second row lists a folder, obtained as the parent of the file just made. Files lying
        // directly in it are packed, so the later "этаж 3.jpg" gets in without a row of its own,
        // while the one in the nested folder stays out.
        rows({{file(S("pdf/разрешение.pdf")), S("техническому плану")},
              {Files::parentFolder(file(S("Сканы/скан.tif"))), QString()}});
        sign(Files::join(files, S("pdf/разрешение.pdf")));
        // Left unsigned on purpose: it is the source of the single warning the first test counts.
        file(S("Сканы/этаж 3.jpg"));
        sign(Files::join(files, S("Сканы/скан.tif")));
        file(S("Сканы/вложенная/не в архив.pdf"));
    }

    // The archive takes the document's base name, "GUOKS_План 1.xml" giving "GUOKS_План 1.zip", as
    // long as the project names no other target.
    static QString defaultTarget() { return Files::join(platform::ProgramFolder::path(), S("Архив/GUOKS_План 1.zip")); }
    // Entry names in the order the archive holds them. An archive that can't be read gives an
    // empty list, so comparing with a filled list fails for it too.
    static QStringList names(const QString& archive)
    {
        QStringList out;
        for (const platform::ZipEntry& e : platform::zipEntries(archive).value_or(QList<platform::ZipEntry>{}))
            out << e.name;
        return out;
    }
    // The protocol's text without its first three lines. With no protocol to read it is an empty
    // string, which makes it usable as a failure message anywhere.
    static QString findings()
    {
        return Files()
            .readTextLines(frame::ProtocolFilePath(frame::ProtocolKind::Zip))
            .value_or(QStringList{})
            .mid(3)
            .join(u'\n');
    }

    // Built with the fixture, before SetUp runs, and bound to the shared document; what it sets
    // therefore stays in that document until a project is opened anew.
    test::ProjectFiller fill{doc()};
    QString files;
};

// The complete case: everything the document names is listed, and all but one file is signed. The
// same project is then packed a second time with signatures switched off and another target.
TEST_F(ZipPackage, PlanPackageHoldsTheDocumentItsFilesAndTheirSignatures)
{
    fullPlan();
    const xmlexport::PackageOutcome o = xmlexport::PackElectronicDocument(doc(), ExportKind::Plan);
    ASSERT_TRUE(o.written) << findings().toStdString();
    EXPECT_EQ(o.path, defaultTarget());
    // The order matters: the document first, then files in the order of the table's rows, each
    // followed by its signature. The source folders vanish, so "pdf/разрешение.pdf" becomes
    // "Images/разрешение.pdf", the name the document gives it but with a forward slash.
    const QStringList expected{S("GUOKS_План 1.xml"),          S("GUOKS_План 1.xml.sig"), S("Images/разрешение.pdf"),
                               S("Images/разрешение.pdf.sig"), S("Images/скан.tif"),      S("Images/скан.tif.sig"),
                               S("Images/этаж 3.jpg")};
    EXPECT_EQ(names(o.path), expected);
    // The list is read a second time by a separate test helper, so the check doesn't rest on the
    // platform's own reader alone.
    EXPECT_EQ(test::unzipNames(o.path), expected);
    EXPECT_TRUE(test::unzipTestPasses(o.path));
    // Runs parallel to the expected names: the entry at an index must hold the bytes of the source
    // at that index. Keep both lists in step when changing either.
    const QStringList sources{S("GUOKS_План 1.xml"),       S("GUOKS_План 1.xml.sig"), S("pdf/разрешение.pdf"),
                              S("pdf/разрешение.pdf.sig"), S("Сканы/скан.tif"),       S("Сканы/скан.tif.sig"),
                              S("Сканы/этаж 3.jpg")};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(platform::zipEntryBytes(o.path, expected[i]), Files().readBytes(Files::join(files, sources[i])))
            << expected[i].toStdString();
    // The one file without a signature is a warning, not a reason to stop.
    EXPECT_EQ(o.errors, 0);
    EXPECT_EQ(o.warnings, 1);
    EXPECT_TRUE(findings().contains(S("этаж 3.jpg.sig"))) << findings().toStdString();
    // The packing records its target in the project, which is also why the document counts as
    // modified afterwards.
    EXPECT_EQ(fields().raw(QStringLiteral("XMLПутьКФайлуZIP")), o.path);
    EXPECT_TRUE(doc().modified());

    // Without signatures: none packed, none missed; the path kept in the field is the target.
    const QString chosen = Files::join(test::freshFolder(), S("мой пакет.zip"));
    fill.set(QStringLiteral("XMLПутьКФайлуZIP"), chosen);
    fill.set(QStringLiteral("XMLПодписьВключать"), QStringLiteral("0"));
    const xmlexport::PackageOutcome unsigned_ = xmlexport::PackElectronicDocument(doc(), ExportKind::Plan);
    ASSERT_TRUE(unsigned_.written);
    EXPECT_EQ(unsigned_.path, chosen);
    // With signatures switched off, the missing "этаж 3.jpg.sig" is no longer a finding: the count
    // falls from 1 to 0.
    EXPECT_EQ(unsigned_.warnings, 0);
    EXPECT_EQ(names(chosen), (QStringList{S("GUOKS_План 1.xml"), S("Images/разрешение.pdf"), S("Images/скан.tif"),
                                          S("Images/этаж 3.jpg")}));
}

// Each error leaves no archive: the one written before stays as it was.
TEST_F(ZipPackage, ErrorsWriteNoArchiveAndKeepTheEarlierOne)
{
    // One way to break a full plan. The finding is a fragment the protocol must contain, not the
    // whole message.
    struct Case {
        const char* name;
        std::function<void(ZipPackage&)> spoil;
        QString finding;
        // True only where the electronic document itself is absent. Callers can tell that from
        // errors in the files, and the last two cases set it.
        bool noDocument = false;
    };
    // Each case starts from a valid package and breaks one thing. For the folder that climbs out,
    // "Images/../../.." goes down one step and up three, ending two levels above the archive's
    // root.
    const QList<Case> cases = {
        {"a listed file is missing",
         [](ZipPackage& t) {
             // The only row left names a file that was never created.
             t.rows({{Files::join(t.files, S("нет.pdf")), S("техническому плану")}});
         },
         S("нет.pdf\", указанные в таблице \"Вложить файлы в ZIP-архив\", не существуют")},
        {"two files share one entry",
         [](ZipPackage& t) {
             // The first and third rows differ in folder and in the case of one letter. Both would
             // become an entry in Images, and names differing only in case count as the same
             // entry.
             t.rows({{t.file(S("pdf/разрешение.pdf")), QString()},
                     {Files::parentFolder(t.file(S("Сканы/скан.tif"))), QString()},
                     {t.file(S("копия/Разрешение.pdf")), QString()}});
             t.file(S("Сканы/этаж 3.jpg"));
         },
         S("попадают в ZIP-архив под одним именем \"Images/Разрешение.pdf\"")},
        {"the document names a file not listed",
         [](ZipPackage& t) {
             // The folder row is dropped, so the files are still on disk but the document's "этаж
             // 3.jpg" has no entry to match.
             t.rows({{t.file(S("pdf/разрешение.pdf")), QString()}});
         },
         S("ссылается на файл \"Images\\этаж 3.jpg\", которого нет в ZIP-архиве")},
        {"the document names a file by another element",
         [](ZipPackage& t) {
             // The extra reference sits in AppliedFilePDF under InputData, showing that the check
             // isn't tied to the elements PlanDocument already uses. The changed text is signed
             // again so that its signature still matches.
             t.sign(t.planDocument(
                 QString(PlanDocument)
                     .replace(S("</Documents>"),
                              S("</Documents><InputData><Documents><Document><AppliedFilePDF Kind=\"01\" "
                                "Name=\"Images\\pd.pdf\"/></Document></Documents></InputData>"))));
         },
         S("ссылается на файл \"Images\\pd.pdf\", которого нет в ZIP-архиве")},
        // Nothing leads out of the package.
        {"the package folder climbs out",
         [](ZipPackage& t) { t.fill.set(QStringLiteral("XMLВложПапка"), S("Images/../../..")); },
         S("Папка \"Images/../../..\", указанная в поле \"")},
        {"the package folder is a full path",
         [](ZipPackage& t) { t.fill.set(QStringLiteral("XMLВложПапка"), S("/home/Images")); },
         S(", ведет за пределы ZIP-архива: укажите папку внутри архива, без \"..\", полного пути и буквы диска")},
        {"the package folder is on a drive",
         [](ZipPackage& t) { t.fill.set(QStringLiteral("XMLВложПапка"), S("C:\\Images")); }, S("Папка \"C:\\Images\"")},
        {"no document yet", [](ZipPackage& t) { t.fill.set(QStringLiteral("XMLПутьКФайлу"), QString()); },
         S("поле \"Имя файла электронного документа\" не заполнено"), true},
        {"the document's file is gone",
         [](ZipPackage&) { QFile::remove(project::ProjectFields(doc()).raw(QStringLiteral("XMLПутьКФайлу"))); },
         S("Не найден электронный документ технического плана"), true},
    };
    // The order inside the loop counts: reset, build a valid plan, write an earlier archive, and
    // only then spoil. Spoiling sooner would be undone by fullPlan, which sets the document and
    // the table again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls this once per test, not per case; without the call here the spoiled
        // fields of one case would carry over into the next.
        SetUp();
        fullPlan();
        // Creates the archive folder itself, since the earlier archive is written here without the
        // packer's help.
        QDir(Files::parentFolder(defaultTarget())).mkpath(QStringLiteral("."));
        platform::ZipWriter earlier(defaultTarget());
        ASSERT_TRUE(earlier.addBytes(QStringLiteral("earlier.txt"), "earlier"));
        ASSERT_TRUE(earlier.commit());
        // A snapshot of the earlier archive; comparing bytes afterwards shows that it was neither
        // removed nor written anew.
        const QByteArray before = *Files().readBytes(defaultTarget());
        c.spoil(*this);

        const xmlexport::PackageOutcome o = xmlexport::PackElectronicDocument(doc(), ExportKind::Plan);
        EXPECT_FALSE(o.written);
        EXPECT_GE(o.errors, 1);
        EXPECT_EQ(o.noDocument, c.noDocument);
        EXPECT_TRUE(findings().contains(c.finding)) << findings().toStdString();
        EXPECT_EQ(Files().readBytes(defaultTarget()), before);
        // A failed packing leaves the project as it was: no archive path is recorded and the
        // document isn't marked as modified.
        EXPECT_TRUE(fields().raw(QStringLiteral("XMLПутьКФайлуZIP")).isEmpty());
        EXPECT_FALSE(doc().modified());
    }
}

// One table serves two documents, the second column telling which one a file goes with. The same
// project is packed with the setting off and then on, and the inner archive is unpacked to check
// that the plan's part is unchanged.
TEST_F(ZipPackage, WithTheSettingOnTheStatementTravelsInAnOuterPackage)
{
    fullPlan();
    // The files were already made by fullPlan, so the first two rows only name them. The third
    // belongs to the statement and has to stay out of the plan's own archive.
    rows({{Files::join(files, S("pdf/разрешение.pdf")), S("техническому плану")},
          {Files::join(files, S("Сканы")), QString()},
          {file(S("заявление/паспорт.pdf")), S("заявлению")}});
    const QString statement = file(S("заявление/req_1.xml"), "<StatementGKN/>");
    fill.set(QStringLiteral("XMLПутьКФайлуЗаявления"), statement);
    fill.set(QStringLiteral("XMLПодписьВключать"), QStringLiteral("0"));

    // Off, the statement's file stays out and says so.
    xmlexport::PackageOutcome o = xmlexport::PackElectronicDocument(doc(), ExportKind::Plan);
    ASSERT_TRUE(o.written);
    // The single warning is for the statement's file: signatures are off and add none.
    EXPECT_EQ(o.warnings, 1);
    EXPECT_FALSE(names(o.path).join(u'|').contains(S("паспорт")));

    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), frame::PackageWithStatementKey,
                                  QStringLiteral("1"));
    o = xmlexport::PackElectronicDocument(doc(), ExportKind::Plan);
    ASSERT_TRUE(o.written) << findings().toStdString();
    // The outer package holds the statement first, then the statement's files, then the plan's
    // archive as one entry.
    const QStringList outer{S("req_1.xml"), S("Images/паспорт.pdf"), S("GUOKS_План 1.zip")};
    EXPECT_EQ(names(o.path), outer);
    EXPECT_EQ(test::unzipNames(o.path), outer);
    // The inner archive is written out to a file because names() reads archives by path.
    const QString inner = Files::join(test::freshFolder(), S("inner.zip"));
    Files().writeBytesAtomically(inner, platform::zipEntryBytes(o.path, S("GUOKS_План 1.zip")).value_or(QByteArray()));
    EXPECT_EQ(names(inner), (QStringList{S("GUOKS_План 1.xml"), S("Images/разрешение.pdf"), S("Images/скан.tif"),
                                         S("Images/этаж 3.jpg")}));
    EXPECT_EQ(platform::zipEntryBytes(o.path, S("req_1.xml")), QByteArray("<StatementGKN/>"));

    // Without the statement's document there is no package to send.
    QFile::remove(statement);
    // The plan itself is still complete, yet with the setting on a missing statement stops the
    // whole packing.
    EXPECT_FALSE(xmlexport::PackElectronicDocument(doc(), ExportKind::Plan).written);
    EXPECT_TRUE(findings().contains(S("Не найден электронный документ заявления"))) << findings().toStdString();
}

namespace {

// The hidden files of a folder: what packings leave beside their archives.
QStringList partialsIn(const QString& folder)
{
    // QDir leaves out names starting with a dot unless Hidden is asked for. The listing comes
    // sorted by name, so two calls can be compared directly.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression(QStringLiteral("^\\.")));
}

// A packing in a child process that stops inside its commit: its one source is a pipe, read
// when the test writes into it.
pid_t packingInAChild(const QString& target, const QString& pipe)
{
    // A failed fork returns -1 and is caught by the caller's check for a positive id. The child
    // leaves through _exit, which skips the exit handlers and buffered output it inherited from
    // the test process, and reports by exit code: 0 for a committed archive, 1 otherwise.
    const pid_t pid = ::fork();
    if (pid == 0) {
        platform::ZipWriter zip(target);
        const bool packed = zip.addFile(S("GUOKS_План 1.xml"), pipe) && zip.commit();
        ::_exit(packed ? 0 : 1);
    }
    return pid;
}

// Opens the pipe once the child reads it and writes into it until the child has deflated
// much of what it read into its partial archive; the end stays open.
int feed(const QString& pipe)
{
    // Opening a pipe for writing blocks until someone opens it for reading, so returning from here
    // means that the child has reached its source.
    const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY);
    // The line is 25 bytes in UTF-8, so a chunk is 25 × 4096 = 102,400 bytes and eight make
    // 819,200. A Linux pipe holds 64 KiB by default, so the last write can't return before the
    // child has read at least about 750,000 of them.
    const QByteArray chunk = QByteArray("<Plan>текст</Plan>\r\n").repeated(4096);
    for (int i = 0; fd >= 0 && i < 8; ++i)
        EXPECT_EQ(::write(fd, chunk.constData(), size_t(chunk.size())), chunk.size());
    return fd;
}

} // namespace

// "Создать ZIP-архив техплана..." killed midway leaves its partial files in the archive folder;
// packed again at once, the package is written and nothing of the killed packing stays. A
// packing still running keeps its files, and ends whole.
// Every archive written reaches the register's hook with the archive its kind had before; what
// the hook says never fails the packing, and no archive means no call.
TEST_F(ZipPackage, EveryArchiveWrittenIsHandedToTheRegister)
{
    QStringList calls;
    QString answer;
    // The hook notes each call as "archive<previous" and returns whatever the test has put into
    // answer, so one installed function serves both the quiet and the complaining case.
    xmlexport::packageHooks().packageWritten = [&](const QString& archive, const QString& previous) {
        calls << archive + u'<' + previous;
        return answer;
    };
    fullPlan();
    fill.set(QStringLiteral("XMLПодписьВключать"), QStringLiteral("0"));
    xmlexport::PackageOutcome o = xmlexport::PackElectronicDocument(doc(), ExportKind::Plan);
    ASSERT_TRUE(o.written);
    // A project packed for the first time has no earlier archive recorded, so nothing follows the
    // "<".
    EXPECT_EQ(calls, QStringList(defaultTarget() + u'<'));
    EXPECT_EQ(o.unrecorded, QString());

    const QString chosen = Files::join(test::freshFolder(QStringLiteral("chosen")), S("Мой.zip"));
    fill.set(QStringLiteral("XMLПутьКФайлуZIP"), chosen);
    answer = S("журнал обмена не прочитан");
    o = xmlexport::PackElectronicDocument(doc(), ExportKind::Plan);
    EXPECT_TRUE(o.written);
    // The hook's text is passed on in the outcome, while written stays true.
    EXPECT_EQ(o.unrecorded, answer);
    // Both sides are the chosen path although the last archive went to the default one: the
    // earlier archive is the path standing in the project's field when packing starts.
    EXPECT_EQ(calls.value(1), chosen + u'<' + chosen);

    // The outer package with the statement is the one listed.
    fill.set(QStringLiteral("XMLПутьКФайлуЗаявления"), file(S("заявление/req_1.xml"), "<StatementGKN/>"));
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), frame::PackageWithStatementKey,
                                  QStringLiteral("1"));
    answer.clear();
    o = xmlexport::PackElectronicDocument(doc(), ExportKind::Plan);
    ASSERT_TRUE(o.written) << findings().toStdString();
    // One more call, not two: the plan's archive inside the outer package isn't reported
    // separately.
    EXPECT_EQ(calls.size(), 3);
    EXPECT_EQ(calls.value(2), chosen + u'<' + chosen);
    EXPECT_TRUE(names(chosen).contains(S("GUOKS_План 1.zip")));

    QFile::remove(Files::join(files, S("pdf/разрешение.pdf")));
    EXPECT_FALSE(xmlexport::PackElectronicDocument(doc(), ExportKind::Plan).written);
    EXPECT_EQ(calls.size(), 3);
    // The hook refers to this test's local variables and is kept in a shared place, so it is taken
    // out before they go.
    xmlexport::packageHooks().packageWritten = nullptr;
}

// Two children pack into the same folder, one killed and one left running. The next packing has to
// tell their partial files apart: those of the dead process are removed, those of the live one
// kept.
TEST_F(ZipPackage, APackingKilledMidwayLeavesNothingAfterTheNext)
{
    fullPlan();
    const QString folder = Files::parentFolder(defaultTarget());
    ASSERT_TRUE(Files().createFolder(folder));
    const QString pipes = test::freshFolder(QStringLiteral("pipes"));
    const QString killedPipe = pipes + QStringLiteral("/killed"), livePipe = pipes + QStringLiteral("/live");
    // A pipe for each child, so that one can be held open without affecting the other.
    ASSERT_EQ(::mkfifo(QFile::encodeName(killedPipe).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(livePipe).constData(), 0600), 0);

    const pid_t killed = packingInAChild(defaultTarget(), killedPipe);
    ASSERT_GT(killed, 0);
    int fd = feed(killedPipe);
    ASSERT_GE(fd, 0);
    ::kill(killed, SIGKILL);
    int status = 0;
    // Waiting until the child is really gone comes before looking at its files; the next packing
    // then meets the leftovers of a dead process, not of a dying one.
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    ::close(fd);
    const QStringList left = partialsIn(folder);
    EXPECT_EQ(left.size(), 3) << left.join(u' ').toStdString(); // its lock, archive and libzip's file

    xmlexport::PackageOutcome o = xmlexport::PackElectronicDocument(doc(), ExportKind::Plan);
    ASSERT_TRUE(o.written) << findings().toStdString();
    EXPECT_EQ(partialsIn(folder), QStringList());
    EXPECT_FALSE(names(o.path).isEmpty());

    // Another archive name in the same folder: the live packing is a neighbour, not a rival for
    // the same target.
    const QString other = Files::join(folder, S("Другой.zip"));
    const pid_t live = packingInAChild(other, livePipe);
    ASSERT_GT(live, 0);
    fd = feed(livePipe);
    ASSERT_GE(fd, 0);
    const QStringList running = partialsIn(folder);
    EXPECT_EQ(running.size(), 3) << running.join(u' ').toStdString();
    o = xmlexport::PackElectronicDocument(doc(), ExportKind::Plan);
    ASSERT_TRUE(o.written) << findings().toStdString();
    // The same three names must still be there, not just three files.
    EXPECT_EQ(partialsIn(folder), running);
    ::close(fd); // the end of its source: it finishes
    // The child was forked before the test opened the pipe and holds no writing end itself. The
    // close above is thus the last one, and the child sees the end of its source instead of
    // waiting for ever.
    ASSERT_EQ(::waitpid(live, &status, 0), live);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(partialsIn(folder), QStringList());
    EXPECT_EQ(names(other), QStringList{S("GUOKS_План 1.xml")});
}

TEST_F(ZipPackage, PackageSettingReadsNumbersAndTrue)
{
    // Numbers other than zero and "true" in any case switch it on. Empty text and other words,
    // "да" among them, leave it off.
    const std::pair<const char*, bool> cases[] = {{"1", true},  {"-1", true}, {"True", true}, {"true", true},
                                                  {"0", false}, {"", false},  {"да", false},  {"False", false}};
    for (const auto& [value, on] : cases) {
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"),
                                      frame::PackageWithStatementKey, S(value));
        EXPECT_EQ(xmlexport::packageWithStatement(), on) << value;
    }
}

// As a user works: the document exported, its files listed, packed; every file the document
// names is in the package under that name.
TEST_F(ZipPackage, ExportedPlanAndActArePackedAsTheirDocumentsNameTheirFiles)
{
    fill.version06Title();
    fill.version06Flat(1);
    const QString exported = test::tempRoot() + QStringLiteral("/Проект.kvx");
    const xmlexport::ExportOutcome plan = xmlexport::ExportElectronicDocument(doc(), ExportKind::Plan, 1, exported);
    ASSERT_TRUE(plan.written);
    // The second row lists two files in one cell, joined by " | "; both must become entries of
    // their own.
    rows({{file(S("Документы/разрешение.pdf")), QString()},
          {file(S("Документы/декларация.xml")) + S(" | ") + file(S("Документы/проект.pdf")), QString()},
          {file(S("Планы/этаж3.jpg")), QString()}});
    fill.set(QStringLiteral("XMLПодписьВключать"), QStringLiteral("0"));
    xmlexport::PackageOutcome o = xmlexport::PackElectronicDocument(doc(), ExportKind::Plan);
    ASSERT_TRUE(o.written) << findings().toStdString();
    EXPECT_EQ(o.path,
              Files::join(platform::ProgramFolder::path(), S("Архив/") + Files::baseName(plan.path) + S(".zip")));
    QStringList named;
    // The document writes its names with backslashes and the archive with forward slashes, so they
    // are brought to one form before comparing.
    for (const platform::XmlNode& n : plan.document.select(QStringLiteral("//Plan|//AppliedFile|//Image")))
        named << n.attribute(QStringLiteral("Name")).value_or(QString()).replace(u'\\', u'/');
    named.sort(Qt::CaseInsensitive);
    EXPECT_EQ(named, (QStringList{S("Images/декларация.xml"), S("Images/проект.pdf"), S("Images/разрешение.pdf"),
                                  S("Images/этаж3.jpg")}));
    // The first entry must be the document. The rest is sorted, because the document's order of
    // names need not be the table's.
    QStringList packed = test::unzipNames(o.path);
    EXPECT_EQ(packed.takeFirst(), Files::fileName(plan.path));
    packed.sort(Qt::CaseInsensitive);
    EXPECT_EQ(packed, (QStringList{S("Images/декларация.xml"), S("Images/проект.pdf"), S("Images/разрешение.pdf"),
                                   S("Images/этаж3.jpg")}));

    // The act: its files in its own folder of the package, the archive in its own folder.
    fill.addCopy(QStringLiteral("Акт"));
    fill.set(QStringLiteral("АктКИДатаИсп"), QStringLiteral("03.02.2020"));
    fill.set(QStringLiteral("XMLВложПапкаАкт"), QStringLiteral("Акт"));
    fill.set(QStringLiteral("XMLПодписьВключатьАкт"), QStringLiteral("0"));
    const QString actFolder = test::freshFolder(QStringLiteral("acts"));
    fill.set(QStringLiteral("XMLПапкаДляАрхиваАкт"), actFolder);
    // The row gives its file by a full Windows path, while the package is expected to hold it as
    // "Акт/паспорт.pdf": the file name under the act's package folder set above.
    ASSERT_TRUE(
        fill.setRows(QStringLiteral("АктИДДокументы"), {QStringLiteral("АктИДокНаим"), QStringLiteral("АктИДДокумXML")},
                     {{S("Паспорт"), S("<Document><Doc7:CodeDocument>558101010000</Doc7:CodeDocument>"
                                       "<Doc7:AppliedFile Kind=\"01\" Name=\"C:\\Акты\\паспорт.pdf\"/></Document>")}}));
    const xmlexport::ExportOutcome act = xmlexport::ExportElectronicDocument(doc(), ExportKind::Act, 1, exported);
    ASSERT_TRUE(act.written);
    ASSERT_TRUE(fill.setRows(QStringLiteral("XMLДопФайлыАкт"), {QStringLiteral("XMLФайликАкт")},
                             {{file(S("Акты/паспорт.pdf"))}}));
    // The number is the same one the act was exported with, so the packing finds that act's
    // document.
    o = xmlexport::PackElectronicDocument(doc(), ExportKind::Act, 1);
    ASSERT_TRUE(o.written) << findings().toStdString() << act.document.toString().toStdString();
    // The act's archive goes to the folder set in the project, not to the default archive folder
    // the plan used.
    EXPECT_EQ(o.path, Files::join(actFolder, Files::baseName(act.path) + S(".zip")));
    EXPECT_EQ(test::unzipNames(o.path), (QStringList{Files::fileName(act.path), S("Акт/паспорт.pdf")}));
}

// Signed, packed, written again and packed again: a document of a new name gets an archive of
// its own and the signed one stays whole; a document written again under its name keeps no
// signature made for its earlier text, and the signed archive is replaced only after a yes.
TEST_F(ZipPackage, APackageOfANewDocumentLeavesTheSignedOneWhole)
{
    fill.version06Title();
    fill.version06Flat(1);
    fill.set(QStringLiteral("XMLПодписьВключать"), QStringLiteral("1"));
    rows({{file(S("разрешение.pdf")), QString()},
          {file(S("декларация.xml")), QString()},
          {file(S("проект.pdf")), QString()},
          {file(S("этаж3.jpg")), QString()}});
    // Signed after the table is filled, because filling it is what creates these files.
    for (const char* name : {"разрешение.pdf", "декларация.xml", "проект.pdf", "этаж3.jpg"})
        sign(Files::join(files, S(name)));
    // Uses EXPECT because the fatal assertions only work in functions returning void, and this one
    // returns the path.
    const auto exportAt = [&](const QString& projectPath) {
        const xmlexport::ExportOutcome e = xmlexport::ExportElectronicDocument(doc(), ExportKind::Plan, 1, projectPath);
        EXPECT_TRUE(e.written);
        return e.path;
    };

    // A name of its own for every document.
    fill.set(QStringLiteral("МПГУИД"), QStringLiteral("1"));
    const QString first = exportAt(QString());
    sign(first);
    xmlexport::PackageOutcome o = xmlexport::PackElectronicDocument(doc(), ExportKind::Plan);
    ASSERT_TRUE(o.written) << findings().toStdString();
    const QString signedArchive = o.path;
    EXPECT_EQ(Files::baseName(signedArchive), Files::baseName(first));
    EXPECT_TRUE(names(signedArchive).contains(Files::fileName(first) + S(".sig")));
    const QByteArray signedBytes = *Files().readBytes(signedArchive);

    const QString second = exportAt(QString());
    // Everything below depends on the two exports having different names; otherwise the second
    // archive would have the first one's target.
    ASSERT_NE(second, first);
    o = xmlexport::PackElectronicDocument(doc(), ExportKind::Plan);
    ASSERT_TRUE(o.written) << findings().toStdString();
    // The field still held the first archive's path, yet the target follows the new document. A
    // path the packing recorded itself doesn't count as the user's choice.
    EXPECT_EQ(o.path, Files::join(Files::parentFolder(signedArchive), Files::baseName(second) + S(".zip")));
    EXPECT_EQ(Files().readBytes(signedArchive), signedBytes);
    EXPECT_EQ(fields().raw(QStringLiteral("XMLПутьКФайлуZIP")), o.path);
    // An archive the user chose stays the target whatever the document.
    const QString chosen = Files::join(test::freshFolder(), S("выбранный.zip"));
    ASSERT_TRUE(Files().writeBytesAtomically(chosen, signedBytes));
    fill.set(QStringLiteral("XMLПутьКФайлуZIP"), chosen);
    EXPECT_EQ(xmlexport::packagePath(doc(), ExportKind::Plan), chosen);
    // Emptied again, or the chosen archive would stay the target for the rest of the test.
    fill.set(QStringLiteral("XMLПутьКФайлуZIP"), QString());

    // One name for every document: the earlier signature is refused, the question asked.
    fill.set(QStringLiteral("МПГУИД"), QStringLiteral("0"));
    const QString project = test::tempRoot() + QStringLiteral("/Проект.kvx");
    const QString same = exportAt(project);
    sign(same);
    o = xmlexport::PackElectronicDocument(doc(), ExportKind::Plan);
    ASSERT_TRUE(o.written) << findings().toStdString();
    const QByteArray sameSigned = *Files().readBytes(o.path);
    // The same path is written a second time. The ".sig" beside it and the signed archive now both
    // belong to the earlier text.
    ASSERT_EQ(exportAt(project), same);
    // No comes first, while the signed archive is still in place; Yes replaces it with one that
    // has no signature for the document.
    for (const platform::Answer answer : {platform::Answer::No, platform::Answer::Yes}) {
        test::prompts().clear();
        test::prompts().answer(answer);
        o = xmlexport::PackElectronicDocument(doc(), ExportKind::Plan);
        ASSERT_EQ(test::prompts().shown().size(), 1u);
        const platform::ShownPrompt& q = test::prompts().shown().front();
        // Answering by habit must not cost the user the signed archive.
        EXPECT_EQ(q.defaultButton, platform::Answer::No);
        EXPECT_TRUE(q.text.contains(S("содержит подписанный электронный документ \"") + Files::fileName(same)))
            << q.text.toStdString();
        EXPECT_TRUE(findings().contains(S("Файл электронной подписи \"") + same + S(".sig\" не соответствует файлу")))
            << findings().toStdString();
        EXPECT_EQ(o.written, answer == platform::Answer::Yes);
        EXPECT_EQ(o.declined, answer == platform::Answer::No);
        if (answer == platform::Answer::No)
            EXPECT_EQ(Files().readBytes(o.path), sameSigned);
    }
    // The outcome here is that of the last round, answered with Yes.
    EXPECT_FALSE(names(o.path).contains(Files::fileName(same) + S(".sig")));
    EXPECT_EQ(platform::zipEntryBytes(o.path, Files::fileName(same)), Files().readBytes(same));
}

// The command offers to write a missing document first, and tells what came of the packing.
TEST_F(ZipPackage, CommandOffersTheExportAndReportsTheOutcome)
{
    fill.version06Title();
    fill.version06Flat(1);
    fill.set(QStringLiteral("XMLПодписьВключать"), QStringLiteral("0"));
    // Declined: nothing is written, nothing more is said.
    test::prompts().answer(platform::Answer::No);
    xmlexport::АрхивироватьXML(doc(), QString());
    EXPECT_EQ(test::prompts().shown().size(), 1u);
    EXPECT_TRUE(test::prompts().texts().value(0).contains(S("еще не выгружен в XML")));
    EXPECT_TRUE(fields().raw(QStringLiteral("XMLПутьКФайлу")).isEmpty());
    EXPECT_TRUE(fields().raw(QStringLiteral("XMLПутьКФайлуZIP")).isEmpty());

    // Accepted: the export runs with its own report; the document names files nobody listed.
    test::prompts().clear();
    // Answers are queued in the order the questions will come. Adding a prompt to the export or
    // the command means adding an answer at the right place here.
    test::prompts().answer(platform::Answer::Yes); // export it
    test::prompts().answerFolder(std::nullopt);    // no schema folder
    test::prompts().answer(platform::Answer::Ok);  // the export's report
    test::prompts().answer(platform::Answer::No);  // the package's protocol
    xmlexport::АрхивироватьXML(doc(), QString());
    const QStringList texts = test::prompts().texts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.last().contains(S("ZIP-архив технического плана не сформирован"))) << texts.last().toStdString();
    EXPECT_TRUE(texts.last().endsWith(S("Открыть протокол?")));

    // Listed now: written, where it lies said.
    test::prompts().clear();
    rows({{file(S("разрешение.pdf")), QString()},
          {file(S("декларация.xml")), QString()},
          {file(S("проект.pdf")), QString()},
          {file(S("этаж3.jpg")), QString()}});
    // The document stands for the project as it is now (the stale question has its own test).
    xmlexport::rememberWrittenDocument(fields().raw(QStringLiteral("XMLПутьКФайлу")),
                                       {xmlexport::projectDigest(doc()), 0});
    test::prompts().answer(platform::Answer::Ok);
    xmlexport::АрхивироватьXML(doc(), QString());
    // Exactly one message: neither the offer to export nor any other question comes before the
    // report.
    ASSERT_EQ(test::prompts().texts().size(), 1);
    const QString zip = fields().raw(QStringLiteral("XMLПутьКФайлуZIP"));
    EXPECT_EQ(test::prompts().texts().first(), S("ZIP-архив технического плана сформирован:\n") + zip);
    EXPECT_TRUE(QFile::exists(zip));
}

// Prompts that answer by what they are asked, and keep the texts.
class AnswersByText final : public platform::Prompts {
public:
    // May be left empty or return None for a text it has no opinion on; message() then falls back
    // to its own answer.
    std::function<platform::Answer(const QString&)> answer;
    QStringList texts;
    platform::Answer message(const QString& text, platform::MessageIcon, platform::MessageButtons buttons,
                             platform::Answer, const QString&) override
    {
        // The text is kept before any answer is chosen, so even prompts answered by default can be
        // checked.
        texts << text;
        if (const platform::Answer a = answer ? answer(text) : platform::Answer::None; a != platform::Answer::None)
            return a;
        // A plain notice is acknowledged and any other question is refused, so a question the test
        // didn't foresee can't set off further work.
        return buttons == platform::MessageButtons::Ok ? platform::Answer::Ok : platform::Answer::No;
    }
    // This and the other dialogs below act as if the user had cancelled them.
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QStringList openFiles(const platform::FileRequest&) override { return {}; }
    std::optional<QString> saveFile(const platform::FileRequest&) override { return std::nullopt; }
    std::optional<QString> folder(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QColor> colour(const QColor&, const QString&) override { return std::nullopt; }
    std::optional<QFont> font(const QFont&, const QString&) override { return std::nullopt; }
    bool asked(const QString& part) const
    {
        return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(part); });
    }
};

// The package holds the plan as it stands: a document written before the last changes is
// written again first (the user's default), one with errors is packed only when the user says so.
TEST_F(ZipPackage, ADocumentWrittenBeforeTheLastChangesIsWrittenAgainFirst)
{
    fill.version06Title();
    // The area is entered with a decimal comma; the exported document is checked for the same
    // number with a point.
    fill.version06Flat(1, S("77,0"));
    fill.set(QStringLiteral("XMLПодписьВключать"), QStringLiteral("0"));
    rows({{file(S("разрешение.pdf")), QString()},
          {file(S("декларация.xml")), QString()},
          {file(S("проект.pdf")), QString()},
          {file(S("этаж3.jpg")), QString()}});
    auto installed = std::make_unique<AnswersByText>();
    // Taken before ownership moves to the platform. The object lives on there until Restore swaps
    // it out, so the reference holds for the whole test.
    AnswersByText& asked = *installed;
    // Puts the previous prompts back when the scope ends, also when an assertion leaves the test
    // early.
    struct Restore {
        std::unique_ptr<platform::Prompts> previous;
        ~Restore() { platform::installPrompts(std::move(previous)); }
    } restore{platform::installPrompts(std::move(installed))};
    const QString stale =
        S("Электронный документ сформирован до последних изменений проекта. Сформировать его заново?");
    // Says yes only to writing the document again and to packing one with errors; everything else
    // gets the default answer.
    asked.answer = [&](const QString& t) {
        return t == stale || t.contains(S("содержит ошибок")) ? platform::Answer::Yes : platform::Answer::None;
    };
    // Reads the document from inside the archive, not from disk, following the paths the project
    // holds at the time of the call.
    auto packedDocument = [&] {
        const QString documentPath = fields().raw(QStringLiteral("XMLПутьКФайлу"));
        return QString::fromUtf8(
            platform::zipEntryBytes(fields().raw(QStringLiteral("XMLПутьКФайлуZIP")), Files::fileName(documentPath))
                .value_or(QByteArray()));
    };

    // Exported after the table and fields are filled, so the document matches the project and the
    // first packing has nothing to ask.
    ASSERT_TRUE(xmlexport::ExportElectronicDocument(doc(), ExportKind::Plan, 1, QString()).written);
    xmlexport::АрхивироватьXML(doc(), QString());
    EXPECT_FALSE(asked.asked(stale));
    const QString before = packedDocument();
    EXPECT_TRUE(before.contains(QStringLiteral("<Area>77"))) << before.toStdString();

    // 77,0 → 78,5: asked, written again, packed as it stands.
    asked.texts.clear();
    fill.set(QStringLiteral("ХПлощадьЗд"), S("78,5"), 1);
    xmlexport::АрхивироватьXML(doc(), QString());
    EXPECT_TRUE(asked.asked(stale)) << asked.texts.join(u'\n').toStdString();
    EXPECT_TRUE(packedDocument().contains(QStringLiteral("<Area>78.5"))) << packedDocument().toStdString();
    // Packed again unchanged: nothing asked about it.
    asked.texts.clear();
    // Writing the document again also renewed the record it is compared with, so the question
    // doesn't come back.
    xmlexport::АрхивироватьXML(doc(), QString());
    EXPECT_FALSE(asked.asked(stale));

    // A document with errors: asked, and "Нет" packs nothing.
    const QString documentPath = fields().raw(QStringLiteral("XMLПутьКФайлу"));
    // Records the current project state with 3 errors. The digest matches, so the document isn't
    // stale and only the question about errors is due.
    xmlexport::rememberWrittenDocument(documentPath, {xmlexport::projectDigest(doc()), 3});
    // Removed so that an archive found at the end could only come from this packing.
    QFile::remove(fields().raw(QStringLiteral("XMLПутьКФайлуZIP")));
    asked.texts.clear();
    asked.answer = [](const QString&) { return platform::Answer::None; };
    xmlexport::АрхивироватьXML(doc(), QString());
    // Compares the complete list: after the refusal there is no report and no further question.
    EXPECT_EQ(asked.texts,
              QStringList{S("Электронный документ технического плана содержит ошибок: 3. Упаковать его?")});
    EXPECT_FALSE(QFile::exists(fields().raw(QStringLiteral("XMLПутьКФайлуZIP"))));
}

} // namespace

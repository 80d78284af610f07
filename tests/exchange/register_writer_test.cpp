/*
 * Drives the exchange register's write path against real files: changes are applied to an XML
 * document, the result is sealed to disk beside a backup, a register that cannot be read is left
 * alone, and a backup can be put back. The file tests compare raw bytes and permission bits. The
 * tests of the record rules work on documents parsed in memory and compare them as text without
 * the write dates. Order matters in the file tests, since the first write makes a register and the
 * second one makes its backup.
 */
#include "exchange/exchange_register.h"
#include "exchange/exchange_trees.h"
#include "exchange/register_writer.h"
#include "exchange/stored_texts.h"
#include "platform/files.h"
#include "support/register_builder.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utility>

using namespace kvx;
using exchange::FormedPackage;
using exchange::RecordPackage;
using exchange::RegisterItem;
using exchange::WriteRegisterFile;
using platform::Files;
using platform::XmlDocument;
using platform::XmlNode;

namespace {

// Wrapping the records in one root lets several siblings, or none, parse as a document. A body
// that does not parse is reported with its text and the test goes on, because gtest's ASSERT
// macros cannot be used in a function that returns a value.
XmlDocument registerOf(const QString& body)
{
    XmlDocument d = XmlDocument::parse(QStringLiteral("<root>") + body + QStringLiteral("</root>"));
    EXPECT_FALSE(d.isNull()) << body.toStdString();
    return d;
}

// The records as text, without the dates of the write.
QString recordsText(const XmlDocument& d)
{
    // Strips a clone, so the caller can go on comparing or changing its own document.
    XmlDocument copy = d.clone();
    copy.root().removeAttribute(QStringLiteral("date_change"));
    // Only the root's direct children are stripped. The loop variable is a node handle, so
    // removing the attribute through it changes the cloned document itself.
    for (XmlNode r : copy.root().childElements())
        r.removeAttribute(QStringLiteral("date_change"));
    return copy.root().toString();
}

// Keeps the nine permission bits and drops the file type, so the result compares directly with
// 0600. The struct starts zeroed because the result of stat is not looked at.
mode_t fileMode(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

QByteArray fileBytes(const QString& path)
{
    return Files().readBytes(path).value_or(QByteArray("<none>"));
}

// Builds a change that appends one record and returns true, which tells the writer there is
// something to save. It looks for no existing record, so running it twice for one path gives two
// records. The path is captured by value because the lambda outlives this call.
exchange::RegisterChange addingPlan(const QString& path)
{
    return [path](XmlDocument& d) {
        d.root().appendElement(QStringLiteral("kvxfiles")).setAttribute(QStringLiteral("path"), path);
        return true;
    };
}

} // namespace

// Two registers are in play. The folder, path and backup members belong to the test and are passed
// to WriteRegisterFile by hand, while WriteRegister and GetRegister work on the process-wide file
// at RegisterFilePath.
class RegisterWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = test::freshFolder(QStringLiteral("register"));
        path = Files::join(folder, QStringLiteral("exchkvx.log"));
        backup = Files::join(folder, QStringLiteral("exchkvx_bak.log"));
        exchange::ForgetRegister();
    }
    // Runs after a failed ASSERT as well, so the shared document and its files do not leak into
    // the next test.
    void TearDown() override
    {
        exchange::ForgetRegister();
        QFile::remove(exchange::RegisterFilePath());
        QFile::remove(exchange::RegisterBackupPath());
    }
    // A failed read returns the failure text in place of the records, so a mismatch in EXPECT_EQ
    // shows the reason at once.
    QString stored() const
    {
        const exchange::RegisterFileRead read = exchange::ReadRegisterFile(path);
        return read.failed() ? read.failure : recordsText(read.document);
    }
    QString folder, path, backup;
};

TEST_F(RegisterWriterTest, WritesSealedOwnerOnly_BackupOfTheFileItReplaces)
{
    // No file exists yet, and that is not a failure: the change is applied to an empty root.
    const auto first = WriteRegisterFile(path, backup, addingPlan(QStringLiteral("/п/1.kvx")));
    EXPECT_TRUE(first.written) << first.failure.toStdString();
    EXPECT_EQ(stored(), QStringLiteral("<root><kvxfiles path=\"/п/1.kvx\"/></root>"));
    EXPECT_EQ(fileMode(path), 0600u);
    EXPECT_FALSE(QFile::exists(backup)) << "a new register replaces nothing";
    EXPECT_FALSE(fileBytes(path).contains("kvxfiles")) << "sealed";
    // The date is checked on the document itself, because stored() strips it.
    EXPECT_FALSE(exchange::ReadRegisterFile(path).document.root().attribute("date_change").value_or("").isEmpty());

    // Taken before the second write, since the backup must hold these very bytes. Comparing parsed
    // records would not notice a backup that had been sealed anew.
    const QByteArray before = fileBytes(path);
    EXPECT_TRUE(WriteRegisterFile(path, backup, addingPlan(QStringLiteral("/п/2.kvx"))).written);
    EXPECT_EQ(stored(), QStringLiteral("<root><kvxfiles path=\"/п/1.kvx\"/><kvxfiles path=\"/п/2.kvx\"/></root>"));
    EXPECT_EQ(fileBytes(backup), before);
    EXPECT_EQ(fileMode(backup), 0600u);

    // A change that finds nothing to do writes nothing.
    const QByteArray now = fileBytes(path);
    const auto none = WriteRegisterFile(path, backup, [](XmlDocument&) { return false; });
    EXPECT_FALSE(none.written);
    EXPECT_TRUE(none.failure.isEmpty());
    EXPECT_EQ(fileBytes(path), now);
    EXPECT_EQ(fileBytes(backup), before);
}

TEST_F(RegisterWriterTest, AFailedWriteKeepsTheFileAndItsBackup)
{
    // Two writes are needed before the failing one, so that both the register and a backup exist
    // and can be compared afterwards.
    ASSERT_TRUE(WriteRegisterFile(path, backup, addingPlan(QStringLiteral("/п/1.kvx"))).written);
    ASSERT_TRUE(WriteRegisterFile(path, backup, addingPlan(QStringLiteral("/п/2.kvx"))).written);
    const QByteArray file = fileBytes(path), kept = fileBytes(backup);

    // No file may grow beyond a few bytes: the temporary file cannot be written.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit tiny = old;
    // Only the soft limit is lowered. An ordinary process cannot raise its hard limit again, so
    // the old value could not be restored below.
    tiny.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    // The limit holds for the whole process, the test's own log included. The result is therefore
    // just stored here and judged after the limit and the signal handler are back; an ASSERT at
    // this point could leave the test with both still changed.
    const auto w = WriteRegisterFile(path, backup, addingPlan(QStringLiteral("/п/3.kvx")));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(w.written);
    // Only the beginning is compared, as the system's reason follows it.
    EXPECT_TRUE(w.failure.startsWith(QStringLiteral("журнал обмена \"") + path + QStringLiteral("\" не записан: ")))
        << w.failure.toStdString();
    EXPECT_EQ(fileBytes(path), file);
    EXPECT_EQ(fileBytes(backup), kept);
    // The two entries are the register and its backup. Hidden files are counted too, so a
    // temporary file with a leading dot would show up.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file left";
}

// A file that is no register is never written over, nor its backup made from it.
TEST_F(RegisterWriterTest, ARegisterThatCouldNotBeReadIsNeverWrittenOver)
{
    const QByteArray good = exchange::EncryptRegisterText(QStringLiteral("<root/>"));
    // Four ways to be no register: bytes that were never sealed, a sealed text cut short by three
    // bytes, a readable document with another root, and sealed text that is not well-formed XML.
    // The first one states its length because it holds a zero byte, where the constructor would
    // otherwise stop.
    const QByteArray cases[] = {
        QByteArray("\x93\x01\xfe random bytes \x00\x7f", 18),
        good.left(good.size() - 3),
        exchange::EncryptRegisterText(QStringLiteral("<other/>")),
        exchange::EncryptRegisterText(QStringLiteral("<root>")),
    };
    for (const QByteArray& bytes : cases) {
        ASSERT_TRUE(Files().writeBytesAtomically(path, bytes));
        // Each round starts without a backup, so one found afterwards could only come from this
        // write.
        QFile::remove(backup);
        const auto w = WriteRegisterFile(path, backup, addingPlan(QStringLiteral("/п/1.kvx")));
        EXPECT_FALSE(w.written);
        // The writer passes on the reader's own message instead of one about writing.
        EXPECT_EQ(w.failure, exchange::ReadRegisterFile(path).failure);
        EXPECT_FALSE(w.failure.isEmpty());
        EXPECT_EQ(fileBytes(path), bytes);
        EXPECT_FALSE(QFile::exists(backup));
    }
}

// What the readers tidy in the shared document stays there: a write applies its own change
// to the file as it lies.
TEST_F(RegisterWriterTest, TheReadersTidyingIsNotWritten)
{
    test::RegisterPlan noPath;
    test::RegisterPlan unsent;
    unsent.attributes = {{"path", "/п/a.kvx"}};
    unsent.sent = {{{{"num", "7"}}, {}}}; // a package that lost its "filezip"
    const QString xml = test::registerXml({noPath, unsent});
    const QString regPath = exchange::RegisterFilePath();
    ASSERT_TRUE(test::writeRegisterFile(regPath, xml));
    // Loads the file into the shared document, which the next two calls then tidy: one of its two
    // plans and its single zip are gone from memory while the file keeps them.
    ASSERT_TRUE(exchange::GetRegister(true));
    exchange::FillExchangeTrees(exchange::RegisterDocument(), {});
    exchange::ListZipRecords(exchange::RegisterDocument(), QStringLiteral("0k"), {});
    ASSERT_EQ(exchange::RegisterDocument().select("//kvxfiles").size(), 1) << "tidied in memory";
    ASSERT_TRUE(exchange::RegisterDocument().select("//zip").isEmpty());

    EXPECT_TRUE(exchange::WriteRegister(addingPlan(QStringLiteral("/п/b.kvx"))).written);
    const XmlDocument file = exchange::ReadRegisterFile(regPath).document;
    // Two plans in the file and the one just added make 3. Saving the tidied document instead
    // would give 1 + 1 = 2, and no zip on the next line.
    EXPECT_EQ(file.select("//kvxfiles").size(), 3);
    EXPECT_EQ(file.select("//zip").size(), 1);
    EXPECT_EQ(exchange::registerState(), exchange::RegisterState::NotLoaded) << "read again at the next request";
    ASSERT_TRUE(exchange::GetRegister(true));
    // Still 3, the record without a path included: loading by itself tidies nothing.
    EXPECT_EQ(exchange::RegisterDocument().select("//kvxfiles").size(), 3);
}

TEST_F(RegisterWriterTest, RecordPackageRules)
{
    const QString there = Files::join(folder, QStringLiteral("there.zip"));
    const QString other = Files::join(folder, QStringLiteral("other.zip"));
    // Never created on disk, unlike the other archives. RecordPackage drops a file record whose
    // archive is gone, so the cases need one that really is missing.
    const QString gone = Files::join(folder, QStringLiteral("gone.zip"));
    const QString made = Files::join(folder, QStringLiteral("made.zip"));
    for (const QString& p : {there, other, made})
        ASSERT_TRUE(Files().writeBytesAtomically(p, "PK"));
    const QDateTime formed(QDate(2024, 3, 5), QTime(14, 7, 9));
    // The time in formed as the register stores it, day first: 5 March 2024 becomes 05.03.2024.
    const QString at = QStringLiteral(" datet=\"05.03.2024 14:07:09\"");
    auto file = [](const QString& archive, const QString& attributes = {}) {
        return QStringLiteral("<file") + attributes + u'>' + archive + QStringLiteral("</file>");
    };
    const QString P = QStringLiteral("/п/Дом.kvx");
    // The default path repeats the text of P, because a default argument cannot use a local
    // variable.
    auto plan = [&](const QString& children, const QString& path = QStringLiteral("/п/Дом.kvx")) {
        return QStringLiteral("<kvxfiles path=\"") + path + QStringLiteral("\">") + children
               + QStringLiteral("</kvxfiles>");
    };
    const struct {
        const char* what;
        QString before;
        // The archive that the new one takes over from. Its record gives way only if the new
        // archive has none yet: with made, there, made in the plan and there as previous, the
        // first made gets the date, the second made goes and there stays.
        QString previous;
        // False for a plan that already has a package sent or queued. Such a record stays as it
        // was, and the new archive is not added to it.
        bool changed;
        // Paths are matched without regard to letter case, and the record keeps its old spelling:
        // /п/Дом.kvx finds /П/дом.KVX and adds its file there.
        QString after;
    } cases[] = {
        {"a new record", {}, {}, true, plan(file(made, at))},
        {"after the other plans", plan({}, "/п/x.kvx"), {}, true, plan({}, "/п/x.kvx") + plan(file(made, at))},
        {"its own archive updated", plan(file(made, " datet=\"01.01.2020 00:00:00\"")), {}, true, plan(file(made, at))},
        {"the previous archive of its kind replaced", plan(file(there)), there, true, plan(file(made, at))},
        {"another archive stays", plan(file(there)), {}, true, plan(file(there) + file(made, at))},
        {"a gone archive dropped", plan(file(gone) + file(there)), {}, true, plan(file(there) + file(made, at))},
        {"an empty file dropped", plan(file({})), {}, true, plan(file(made, at))},
        {"one file of a path", plan(file(made) + file(there) + file(made)), there, true,
         plan(file(made, at) + file(there))},
        {"the path in another letter case",
         plan(file(there), "/П/дом.KVX"),
         {},
         true,
         plan(file(there) + file(made, at), "/П/дом.KVX")},
        {"sent: left alone",
         plan(file(there) + "<send><zip filezip=\"a.zip\" num=\"1\"/></send>"),
         {},
         false,
         plan(file(there) + "<send><zip filezip=\"a.zip\" num=\"1\"/></send>")},
        {"queued: left alone",
         plan("<plan id=\"1\"><zip filezip=\"a.zip\"/></plan>"),
         {},
         false,
         plan("<plan id=\"1\"><zip filezip=\"a.zip\"/></plan>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        XmlDocument d = registerOf(c.before);
        EXPECT_EQ(RecordPackage(d, FormedPackage{P, made, c.previous, formed}), c.changed);
        // The expected text goes through the same parsing and printing, so differences in how the
        // XML is written out do not count.
        EXPECT_EQ(recordsText(d), recordsText(registerOf(c.after)));
    }

    // Without a project path there is nothing to file the record under, so the register stays
    // empty.
    XmlDocument d = registerOf({});
    EXPECT_FALSE(RecordPackage(d, FormedPackage{{}, made, {}, formed})) << "a project never saved";
    EXPECT_EQ(recordsText(d), QStringLiteral("<root/>"));

    // The record's date is the project file's.
    const QString project = Files::join(folder, QStringLiteral("Дом.kvx"));
    // The plans in the table do not exist as files. This one must, since its modification time is
    // what the record takes.
    ASSERT_TRUE(Files().writeBytesAtomically(project, "kvx"));
    ASSERT_TRUE(RecordPackage(d, FormedPackage{project, made, {}, formed}));
    // The refused call above left the document empty, so the first child is the record just added.
    EXPECT_EQ(d.root().firstChildElement().attribute("date_change"),
              exchange::RegisterDateTime(QFileInfo(project).lastModified()));
}

TEST_F(RegisterWriterTest, RemoveAndMoveTheItemOfANode)
{
    // Three shapes of record: a plan with two unsent archives, a plan without a path, and a plan
    // whose two packages lie in one send.
    const QString before = QStringLiteral(
        "<kvxfiles path=\"/п/a.kvx\"><file>/z/a.zip</file><file>/z/b.zip</file></kvxfiles>"
        "<kvxfiles><file>/z/lost.zip</file></kvxfiles>"
        "<kvxfiles path=\"/п/c.kvx\"><send id=\"1\"><zip filezip=\"/z/c1.zip\"/><zip filezip=\"/z/c2.zip\"/></send>"
        "</kvxfiles>");
    // The text that stands for a missing path. An item carrying it addresses the record that has
    // no path attribute.
    const QString lost = QStringLiteral("Путь к файлу не указан или утерян");
    const struct {
        // Path, container and archive together name a node; with the last two empty it is the
        // whole plan. The match is exact: /П/A.kvx does not find /п/a.kvx, unlike in
        // RecordPackage, and c1.zip is not found under "plan" because it lies in "send".
        RegisterItem item;
        bool removed;
        QString after;
    } cases[] = {
        {{"/п/a.kvx", {}, {}},
         true,
         "<root><kvxfiles><file>/z/lost.zip</file></kvxfiles><kvxfiles path=\"/п/c.kvx\"><send id=\"1\"><zip "
         "filezip=\"/z/c1.zip\"/><zip filezip=\"/z/c2.zip\"/></send></kvxfiles></root>"},
        {{"/п/a.kvx", "file", "/z/b.zip"},
         true,
         "<root><kvxfiles path=\"/п/a.kvx\"><file>/z/a.zip</file></kvxfiles><kvxfiles><file>/z/lost.zip</file>"
         "</kvxfiles><kvxfiles path=\"/п/c.kvx\"><send id=\"1\"><zip filezip=\"/z/c1.zip\"/><zip "
         "filezip=\"/z/c2.zip\"/></send></kvxfiles></root>"},
        {{"/п/c.kvx", "send", "/z/c2.zip"},
         true,
         "<root><kvxfiles path=\"/п/a.kvx\"><file>/z/a.zip</file><file>/z/b.zip</file></kvxfiles><kvxfiles>"
         "<file>/z/lost.zip</file></kvxfiles><kvxfiles path=\"/п/c.kvx\"><send id=\"1\"><zip "
         "filezip=\"/z/c1.zip\"/></send></kvxfiles></root>"},
        {{lost, {}, {}},
         true,
         "<root><kvxfiles path=\"/п/a.kvx\"><file>/z/a.zip</file><file>/z/b.zip</file></kvxfiles><kvxfiles "
         "path=\"/п/c.kvx\"><send id=\"1\"><zip filezip=\"/z/c1.zip\"/><zip filezip=\"/z/c2.zip\"/></send>"
         "</kvxfiles></root>"},
        {{"/П/A.kvx", {}, {}}, false, {}},
        {{"/п/a.kvx", "file", "/z/c1.zip"}, false, {}},
        {{"/п/c.kvx", "plan", "/z/c1.zip"}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.item.planPath + u' ' + c.item.container + u' ' + c.item.archive).toStdString());
        XmlDocument d = registerOf(before);
        EXPECT_EQ(exchange::RemoveRegisterItem(d, c.item), c.removed);
        // A false result must also mean an untouched document, hence the comparison with a fresh
        // parse.
        EXPECT_EQ(recordsText(d), c.removed ? c.after : recordsText(registerOf(before)));
    }

    // An archive's path is an attribute of a zip but the text of a file element, so both kinds are
    // moved here.
    XmlDocument d = registerOf(before);
    EXPECT_TRUE(exchange::MoveRegisterArchive(d, {"/п/c.kvx", "send", "/z/c1.zip"}, "/new/c1.zip"));
    EXPECT_TRUE(exchange::MoveRegisterArchive(d, {"/п/a.kvx", "file", "/z/a.zip"}, "/new/a.zip"));
    // An item without container and archive names a whole plan, which has no single archive to
    // move.
    EXPECT_FALSE(exchange::MoveRegisterArchive(d, {"/п/a.kvx", {}, {}}, "/new/x.zip"));
    EXPECT_EQ(d.select("//zip")[0].attribute("filezip"), QStringLiteral("/new/c1.zip"));
    EXPECT_EQ(d.select("//file")[0].text(), QStringLiteral("/new/a.zip"));
}

TEST_F(RegisterWriterTest, RestoreTheBackup_NoneDamagedOrGood)
{
    // The result is a message on failure and an empty string on success.
    EXPECT_EQ(exchange::RestoreRegisterBackup(path, backup),
              QStringLiteral("резервная копия \"") + backup + QStringLiteral("\" не найдена"));
    EXPECT_FALSE(QFile::exists(path));

    ASSERT_TRUE(WriteRegisterFile(path, backup, addingPlan(QStringLiteral("/п/old.kvx"))).written);
    ASSERT_TRUE(WriteRegisterFile(path, backup, addingPlan(QStringLiteral("/п/new.kvx"))).written);
    // After two writes the register holds both plans and the backup only the old one, so a restore
    // is visible in the bytes.
    const QByteArray current = fileBytes(path);
    const QByteArray good = fileBytes(backup);

    // One missing byte is enough to make the sealed text unreadable.
    ASSERT_TRUE(Files().writeBytesAtomically(backup, good.left(good.size() - 1)));
    const exchange::RegisterBackup damaged = exchange::CheckRegisterBackup(backup);
    EXPECT_TRUE(damaged.exists);
    EXPECT_EQ(damaged.failure, exchange::ReadRegisterFile(backup).failure);
    EXPECT_EQ(exchange::RestoreRegisterBackup(path, backup), damaged.failure);
    EXPECT_EQ(fileBytes(path), current) << "nothing changes";

    ASSERT_TRUE(Files().writeBytesAtomically(backup, good));
    EXPECT_TRUE(exchange::CheckRegisterBackup(backup).failure.isEmpty());
    QString kept;
    // The third argument receives the path under which the replaced register was set aside.
    EXPECT_EQ(exchange::RestoreRegisterBackup(path, backup, &kept), QString());
    EXPECT_EQ(fileBytes(path), good);
    EXPECT_EQ(fileMode(path), 0600u);
    EXPECT_EQ(fileBytes(kept), current) << kept.toStdString();
    EXPECT_EQ(fileMode(kept), 0600u);
    EXPECT_TRUE(kept.startsWith(Files::join(folder, QStringLiteral("exchkvx_replaced_"))));
    // The backup is copied, not moved, so the same restore can be made again.
    EXPECT_EQ(fileBytes(backup), good);
    EXPECT_EQ(stored(), QStringLiteral("<root><kvxfiles path=\"/п/old.kvx\"/></root>"));

    // A second restore keeps the first file aside too.
    QString second;
    EXPECT_EQ(exchange::RestoreRegisterBackup(path, backup, &second), QString());
    // By now the register already equals the backup. Reusing the first name would overwrite the
    // copy that still holds both plans.
    EXPECT_NE(second, kept);
    EXPECT_EQ(fileBytes(kept), current);
}

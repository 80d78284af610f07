/*
 * Checks how the encrypted exchange register is opened and searched. GetRegister reads the file at
 * one fixed path into a document shared by the whole process, and registerState tells whether that
 * document is new, loaded or failed. The fixture therefore clears both the shared document and the
 * file around each test; a test writes sealed or spoiled bytes, calls open and compares the
 * complete error texts. The last test needs no file and follows FindNodeByPath through a small
 * document in memory.
 */
#include "exchange/exchange_register.h"
#include "exchange/stored_texts.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "support/register_builder.h"
#include "support/test_env.h"
#include "version.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

#include <utility>

using namespace kvx;
using exchange::FindNodeByPath;
using exchange::GetRegister;
using exchange::RegisterDocument;
using exchange::RegisterState;
using exchange::registerState;
using platform::Files;
using platform::XmlDocument;
using platform::XmlNode;

namespace {

QString inQuotes(const QString& text)
{
    return u'"' + text + u'"';
}

// The ending shared by the failure texts in which the register itself is at fault or cannot be
// read. The key texts do not use it, since keyFault words the same consequence in its own way.
const QString Blocked = QStringLiteral(
    ".\r\nЖурнал обмена не изменяется, пока он не прочитан: сформированные ZIP-архивы в него не вносятся.");
const QString WayBack =
    QStringLiteral("\r\nЖурнал можно восстановить из резервной копии командой «Восстановить лог» окна обмена.");

QString undecryptable(const QString& path, const QString& why)
{
    return QStringLiteral("Журнал обмена ") + inQuotes(path) + QStringLiteral(" не расшифрован: ") + why + Blocked;
}

// Cut, altered, foreign and differently keyed files all get this one text, because a failed
// decryption does not show which of them happened. The text therefore lists the causes and names
// the key file.
QString damaged(const QString& path)
{
    return undecryptable(path, QStringLiteral("файл поврежден, записан другой программой или зашифрован не ключом "
                                              "пользователя ")
                                   + inQuotes(platform::Crypto::userKeyPath()));
}

// A register the user's key does not open: what is lost, what still works, what to do; never
// the backup, which is sealed under the same key.
QString keyFault(const QString& path, const QString& why)
{
    return QStringLiteral("Журнал обмена ") + inQuotes(path) + QStringLiteral(" не расшифрован: ") + why
           + QStringLiteral(".\r\nБез ключа пользователя не прочитать ни журнал обмена, ни его резервную копию (она "
                            "зашифрована тем же ключом), ни пароли, сохраненные в настройках программы (портала и "
                            "почты поддержки).\r\nПроекты, печать, электронные документы и ZIP-архивы работают как "
                            "прежде, но сформированные ZIP-архивы в журнал обмена не вносятся.\r\nЕсли у вас есть "
                            "копия файла ключа ")
           + inQuotes(platform::Crypto::userKeyPath())
           + QStringLiteral(", верните ее на место и перезапустите программу. Если копии нет, перенесите в другую "
                            "папку файл ключа и файлы журнала ")
           + inQuotes(path) + QStringLiteral(" и ") + inQuotes(exchange::RegisterBackupPath())
           + QStringLiteral(
               ": программа создаст новый ключ и начнет новый журнал, а пароли нужно будет ввести заново.");
}

// For a file that was decrypted well but whose text is not a register: not XML, or XML with
// another root element.
QString notRegister(const QString& path, const QString& why)
{
    return QStringLiteral("Файл ") + inQuotes(path) + QStringLiteral(" не является журналом обмена: ") + why + Blocked;
}

} // namespace

// The shared document and the file both outlive a single test, so they are cleared before and
// after each one. QFile::remove does not take away a folder, so a test that puts a folder at the
// path has to clear it itself.
class RegisterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        exchange::ForgetRegister();
        QFile::remove(path());
    }
    void TearDown() override
    {
        exchange::ForgetRegister();
        QFile::remove(path());
    }
    static QString path() { return exchange::RegisterFilePath(); }
    // A fatal assertion returns from the function it stands in, which must therefore return void.
    // If writing fails, this helper ends and the failure is recorded, but the calling test goes
    // on.
    static void write(const QByteArray& bytes) { ASSERT_TRUE(Files().writeBytesAtomically(path(), bytes)); }
    // Seals a text in the register's own format. EncryptText makes a different one, which the
    // register must refuse.
    static QByteArray sealed(const QString& xml) { return exchange::EncryptRegisterText(xml); }

    // GetRegister, with the texts it showed (boxes closed with their only button).
    static QStringList open()
    {
        // Texts of earlier openings are dropped, so the returned list holds just what this opening
        // showed. An empty list means that it was silent.
        auto& prompts = test::prompts();
        prompts.clear();
        // An error box is an expected result here, so the handler for unannounced boxes is
        // replaced by one that does nothing, and put back right after the call. The check in
        // between is not fatal, so a failure cannot skip putting it back.
        const auto unexpected = std::exchange(prompts.onUnexpected, [](const QString&) {});
        EXPECT_TRUE(GetRegister(true)) << "a document exists after every opening";
        prompts.onUnexpected = unexpected;
        for (const auto& shown : prompts.shown())
            EXPECT_EQ(shown.icon, platform::MessageIcon::Error);
        return prompts.texts();
    }
};

namespace {

// A failed opening leaves a document with a null root, which is reported as an empty name instead
// of being asked for one.
QString rootName()
{
    return RegisterDocument().root().isNull() ? QString() : RegisterDocument().root().name();
}

// One plan with a path, a mark for news and an archive, under a root with version 1.0.0 and a
// date. Later tests remove the mark in memory and look whether it comes back from the file.
const QString Sample = [] {
    test::RegisterPlan plan;
    plan.attributes = {{"path", "/планы/Квартира 15.kvx"}, {"new", "1"}};
    plan.files = {"/архив/Квартира 15.zip"};
    return test::registerXml(
        {plan}, {{"major", "1"}, {"minor", "0"}, {"revision", "0"}, {"date_update", "01.02.2024 10:00:00"}});
}();

} // namespace

TEST_F(RegisterTest, MissingOrEmptyFileGivesANewRegisterStampedWithTheProgramVersion)
{
    // The missing file has to come first, because the empty file written in the second round stays
    // on the disk.
    for (bool emptyFile : {false, true}) {
        exchange::ForgetRegister();
        if (emptyFile)
            write({});
        EXPECT_EQ(open(), QStringList());
        EXPECT_EQ(registerState(), RegisterState::New);
        const XmlNode root = RegisterDocument().root();
        // Fatal, since the version attributes below are read from this root.
        ASSERT_EQ(rootName(), "root");
        EXPECT_EQ(root.attribute("major"), QString::number(VersionMajor));
        EXPECT_EQ(root.attribute("minor"), QString::number(VersionMinor));
        EXPECT_EQ(root.attribute("revision"), QString::number(VersionRevision));
        EXPECT_TRUE(root.childElements().isEmpty());
        // A missing file has no size at all and an empty one has size 0, so this tells apart a
        // file left alone from one created by the opening.
        EXPECT_EQ(Files().fileSize(path()), emptyFile ? std::optional<qint64>(0) : std::nullopt)
            << "opening writes nothing";
    }
}

TEST_F(RegisterTest, ReadsTheEncryptedFile_KeepsChangesInMemory_AndNeverWrites)
{
    write(sealed(Sample));
    const QByteArray before = *Files().readBytes(path());
    EXPECT_EQ(open(), QStringList());
    EXPECT_EQ(registerState(), RegisterState::Loaded);
    XmlNode plan = RegisterDocument().root().firstChildElement("kvxfiles");
    EXPECT_EQ(plan.attribute("path"), QStringLiteral("/планы/Квартира 15.kvx"));
    EXPECT_EQ(RegisterDocument().root().attribute("date_update"), QStringLiteral("01.02.2024 10:00:00"));
    // The node is a handle into the shared document, not a copy, so the removal is seen when the
    // register is asked for again.
    plan.removeAttribute("new");
    EXPECT_EQ(open(), QStringList());
    EXPECT_FALSE(RegisterDocument().root().firstChildElement("kvxfiles").hasAttribute("new"))
        << "the shared document stays for the run";
    EXPECT_EQ(*Files().readBytes(path()), before);

    // A root renamed by a reader sends the next request back to the file.
    RegisterDocument().root().rename("other");
    EXPECT_EQ(open(), QStringList());
    // The mark removed above is back, so the file was read anew and the change held in memory is
    // gone.
    EXPECT_EQ(RegisterDocument().root().firstChildElement("kvxfiles").attribute("new"), QStringLiteral("1"));
}

// Damage of every kind is a failure: never a new register, said once while the file stays.
TEST_F(RegisterTest, DamagedFilesFail_EachMessageOnceWhileTheFileStaysTheSame)
{
    const QByteArray good = sealed(Sample);
    QByteArray flipped = good;
    // Flips a single bit in the middle byte and keeps the length, so the refusal cannot come from
    // the size.
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x10);
    const QString noXml = notRegister(path(), QStringLiteral("его текст не является документом XML"));
    // The first four cases fail at decryption and the last three after it. The stored text is
    // turned back from base64 into raw bytes, so it is refused for its kind of sealing and not for
    // its letters.
    const struct {
        const char* what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"truncated", good.left(good.size() - 10), damaged(path())},
        {"a byte flipped", flipped, damaged(path())},
        {"not encrypted", Sample.toUtf8(), damaged(path())},
        {"a stored text", QByteArray::fromBase64(exchange::EncryptText(Sample).toLatin1()), damaged(path())},
        {"another root", sealed(QStringLiteral("<?xml version=\"1.0\"?><register><kvxfiles/></register>")),
         notRegister(path(), QStringLiteral("его корневой элемент \"register\", а не \"root\""))},
        {"not XML", sealed(QStringLiteral("<root><kvxfiles></root>")), noXml},
        {"no element", sealed(QStringLiteral("<?xml version=\"1.0\"?>")), noXml},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts as a fresh run would, without a document or a remembered failure from
        // the case before.
        exchange::ForgetRegister();
        write(c.bytes);
        EXPECT_EQ(open(), QStringList{c.message});
        EXPECT_EQ(registerState(), RegisterState::Failed);
        EXPECT_TRUE(RegisterDocument().root().isNull()) << "an empty document";
        // A failure leaves no usable root, so this call meets the same file again. It must stay
        // silent and still report Failed, so a caller has to go by the state and not by whether a
        // box appeared.
        EXPECT_EQ(open(), QStringList()) << "the same file is not said again";
        EXPECT_EQ(registerState(), RegisterState::Failed);
        EXPECT_EQ(*Files().readBytes(path()), c.bytes) << "the file is left as it is";
    }

    // Another file is said again; a sound one opens.
    write(good.left(5));
    // ForgetRegister is not called here: the changed file alone is enough to bring up a message
    // again.
    EXPECT_EQ(open(), QStringList{damaged(path())});
    write(good);
    EXPECT_EQ(open(), QStringList());
    // A failure is not final. Once a sound file stands at the path, the next request loads it
    // within the same run.
    EXPECT_EQ(registerState(), RegisterState::Loaded);
}

// The user's key, missing, unreadable or damaged, is named with what it costs and what helps;
// so is a file that cannot be read; a backup beside a damaged register is offered, and only
// there.
TEST_F(RegisterTest, FailureTextsNameTheKeyTheReadAndTheBackup)
{
    write(sealed(Sample));
    const QString key = platform::Crypto::userKeyPath();
    // The cases delete, shorten or replace the key, so its bytes are kept here and put back before
    // each case and at the end.
    const QByteArray keyBytes = *Files().readBytes(key);
    // The expected texts are built with the table, while the actions run later, each on a sound
    // key and register. The first case puts a new sound key in place of the old one, so its text
    // is that of a damaged file, backup offer included. In the damaged key case the size 5 is the
    // length of "short".
    const struct {
        const char* what;
        std::function<void()> make;
        QString message;
        bool restorable; // a backup would help
    } cases[] = {
        {"another user's key",
         [&] {
             QFile::remove(key);
             platform::Crypto::userKey(true);
         },
         damaged(path()), true},
        {"no key", [&] { QFile::remove(key); },
         keyFault(path(), QStringLiteral("нет файла ключа пользователя ") + inQuotes(key)), false},
        {"a damaged key", [&] { Files().writeBytesAtomically(key, "short"); },
         keyFault(path(), QStringLiteral("файл ключа пользователя ") + inQuotes(key)
                              + QStringLiteral(" поврежден (его размер 5, а не 32 байта)")),
         false},
        {"a key that is a folder",
         [&] {
             QFile::remove(key);
             QDir().mkpath(key);
         },
         keyFault(path(), QStringLiteral("файл ключа пользователя ") + inQuotes(key)
                              + QStringLiteral(" не прочитан: это папка, а не файл")),
         false},
        {"a register that is a folder",
         [&] {
             QFile::remove(path());
             QDir().mkpath(path());
         },
         QStringLiteral("Журнал обмена ") + inQuotes(path()) + QStringLiteral(" не прочитан: это папка, а не файл")
             + Blocked,
         false},
        {"a register of another root", [&] { write(sealed(QStringLiteral("<register/>"))); },
         notRegister(path(), QStringLiteral("его корневой элемент \"register\", а не \"root\"")), true},
    };
    // Each fault is tried without a backup and then with one, so the offer to restore must depend
    // on both the backup and the kind of fault.
    for (bool backup : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            exchange::ForgetRegister();
            // Removes a folder that the case before may have put in place of the file; on an
            // ordinary file it does nothing. The folders must go before the key and the register
            // can be written again.
            QDir(path()).removeRecursively();
            QDir(key).removeRecursively();
            // The key goes back before the register is sealed, because the sealing uses it. With
            // another key the register would not match the one the case expects.
            Files().writeBytesAtomically(key, keyBytes);
            write(sealed(Sample));
            QFile::remove(exchange::RegisterBackupPath());
            if (backup)
                Files().copyFile(path(), exchange::RegisterBackupPath(), true);
            // The fault is made last, so that the backup above is a copy of a sound register.
            c.make();
            EXPECT_EQ(open(), QStringList{c.message + (backup && c.restorable ? WayBack : QString())});
            EXPECT_EQ(open(), QStringList());
        }
    }
    // Folders left here would survive the fixture's cleanup, and a spoiled key would make later
    // tests fail.
    QDir(path()).removeRecursively();
    QDir(key).removeRecursively();
    Files().writeBytesAtomically(key, keyBytes);
    QFile::remove(exchange::RegisterBackupPath());
}

TEST_F(RegisterTest, TheDeclaredEncodingDoesNotApply)
{
    // The text is Unicode already: a windows-1251 declaration over Cyrillic stays readable.
    write(
        sealed(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><root><kvxfiles path=\"Ж\"/></root>")));
    EXPECT_EQ(open(), QStringList());
    EXPECT_EQ(RegisterDocument().root().firstChildElement("kvxfiles").attribute("path"), QStringLiteral("Ж"));
}

TEST_F(RegisterTest, AStoredVersionBelowZeroClearsEveryLastEventId)
{
    // In each cleared case a single part below zero is enough. Parts are rounded before they are
    // compared: −0.6 becomes −1 and clears, −0.5 becomes 0 and does not. Text after the number and
    // a space before it are ignored, so "-2abc" counts as −2 and " -1" as −1.
    const struct {
        QString major, minor, revision;
        bool cleared;
    } cases[] = {
        {"-1", "5", "0", true},    {"0", "-1", "9", true},  {"0", "0", "-0.6", true},
        {"0", "0", "-0.5", false}, {"1", "0", "0", false},  {"", "", "", false},
        {"0", "0", "0", false},    {"-2abc", "", "", true}, {" -1", "0", "0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.major + u',' + c.minor + u',' + c.revision).toStdString());
        exchange::ForgetRegister();
        // An empty major stands for a register without version attributes at all; that counts as
        // not below zero.
        test::RegisterAttributes root;
        if (!c.major.isEmpty())
            root = {{"major", c.major}, {"minor", c.minor}, {"revision", c.revision}};
        write(sealed(test::registerXml(
            {}, root, QStringLiteral("<certificates lastEventID=\"17\"/><x><certificates lastEventID=\"18\"/></x>"))));
        EXPECT_EQ(open(), QStringList());
        // The search goes to any depth, so it finds both the element under the root and the one
        // nested in x.
        const QList<XmlNode> certificates = RegisterDocument().select("//certificates");
        ASSERT_EQ(certificates.size(), 2);
        // Clearing empties the attribute but leaves it in place: the value is read here in the
        // cleared cases too.
        for (const XmlNode& n : certificates)
            EXPECT_EQ(n.attribute("lastEventID")->isEmpty(), c.cleared);
        // The stored version is replaced by the program's own whether or not the ids were cleared.
        EXPECT_EQ(RegisterDocument().root().attribute("major"), QString::number(VersionMajor));
    }
}

TEST(FindNodeByPath, LastTwoStepsOneCounterOccurrencesFromZero)
{
    // The second zip has no num and the second plan holds one more zip, so the cases can tell
    // elements from attributes and one record from the next.
    const XmlDocument d =
        XmlDocument::parse(QStringLiteral("<root><kvxfiles path=\"a\"><file>1<file>inner</file></file><file>2</file>"
                                          "<send id=\"s\"><zip num=\"10\"/><zip/><zip num=\"12\"/></send></kvxfiles>"
                                          "<kvxfiles path=\"b\"><send><zip num=\"20\"/></send></kvxfiles></root>"));
    const XmlNode root = d.root();
    const XmlNode plan = root.firstChildElement("kvxfiles");
    const XmlNode send = plan.firstChildElement("send");
    // Describes a node by its name and its num, else its path, else its text; "-" stands for
    // nothing found. The text includes that of inner elements, hence "1inner" for the first file.
    auto text = [](const XmlNode& n) {
        if (n.isNull())
            return QStringLiteral("-");
        return n.name() + u':'
               + (n.attribute("num")    ? *n.attribute("num")
                  : n.attribute("path") ? *n.attribute("path")
                                        : n.text());
    };
    // From the root, send/zip counts four elements, 10, the one without num, 12 and 20, so
    // occurrence 3 is 20. With zip/@num the one without the attribute is not counted: 0, 1 and 2
    // give 10, 12 and 20, and 3 finds nothing. A negative occurrence finds nothing either.
    const struct {
        XmlNode start;
        const char* path;
        long occurrence;
        const char* found;
    } cases[] = {
        {plan, "kvxfiles/file", 0, "file:1inner"},
        {plan, "kvxfiles/file", 1, "file:2"},
        {plan, "kvxfiles/file", 2, "-"}, // the file inside a matching file is not searched
        {plan, "file", 0, "-"},          // one step finds nothing
        {plan, "a/b/kvxfiles/send", 0, "send:"},
        {send, "send/zip", 2, "zip:12"},
        {send, "send/zip", 3, "-"},
        {root, "send/zip", 3, "zip:20"}, // one counter across both records
        {root, "zip/@num", 0, "zip:10"}, // an attribute step gives its element
        {root, "zip/@num", 1, "zip:12"},
        {root, "zip/@@num", 2, "zip:20"},
        {root, "zip/@num", 3, "-"},
        {root, "kvxfiles/@path", 1, "kvxfiles:b"},
        {plan, "root/kvxfiles", 0, "kvxfiles:a"}, // the start node itself
        {plan, "ROOT/kvxfiles", 0, "-"},          // names are exact
        {root, "kvxfiles/send", -1, "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(FindNodeByPath(c.start, QString::fromUtf8(c.path), c.occurrence)), QString::fromUtf8(c.found))
            << c.path << " " << c.occurrence;
}

#include "exchange/exchange_register.h"
#include "exchange/stored_texts.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "support/register_builder.h"
#include "support/test_env.h"
#include "version.h"

#include <QFile>
#include <gtest/gtest.h>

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

const QString FailureA = QStringLiteral(
    "Не удалось открыть модуль отправки. Возможно, не установлена или неправильно установлена библиотека "
    "CAPICOM.dll.\r\nФункции отправки запросов на портал Росреестра недоступны.");
const QString FailureB = QStringLiteral(
    "Поврежден файл модуля отправки. Функции отправки запросов на портал Росреестра недоступны.\r\nПопробуйте "
    "закрыть и снова открыть программу.");

} // namespace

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
    static void write(const QByteArray& bytes) { ASSERT_TRUE(Files().writeBytesAtomically(path(), bytes)); }
    static QByteArray sealed(const QString& xml) { return exchange::EncryptRegisterText(xml); }

    // GetRegister, with the texts it showed (boxes closed with their only button).
    static QStringList open()
    {
        auto& prompts = test::prompts();
        prompts.clear();
        const auto unexpected = std::exchange(prompts.onUnexpected, [](const QString&) {});
        EXPECT_TRUE(GetRegister(true)) << "a document exists after every opening";
        prompts.onUnexpected = unexpected;
        for (const auto& shown : prompts.shown())
            EXPECT_EQ(shown.icon, platform::MessageIcon::Error);
        return prompts.texts();
    }
};

namespace {

QString rootName()
{
    return RegisterDocument().root().isNull() ? QString() : RegisterDocument().root().name();
}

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
    for (bool emptyFile : {false, true}) {
        exchange::ForgetRegister();
        if (emptyFile)
            write({});
        EXPECT_EQ(open(), QStringList());
        EXPECT_EQ(registerState(), RegisterState::New);
        const XmlNode root = RegisterDocument().root();
        ASSERT_EQ(rootName(), "root");
        EXPECT_EQ(root.attribute("major"), QString::number(VersionMajor));
        EXPECT_EQ(root.attribute("minor"), QString::number(VersionMinor));
        EXPECT_EQ(root.attribute("revision"), QString::number(VersionRevision));
        EXPECT_TRUE(root.childElements().isEmpty());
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
    plan.removeAttribute("new");
    EXPECT_EQ(open(), QStringList());
    EXPECT_FALSE(RegisterDocument().root().firstChildElement("kvxfiles").hasAttribute("new"))
        << "the shared document stays for the run";
    EXPECT_EQ(*Files().readBytes(path()), before);

    // A root renamed by a reader sends the next request back to the file.
    RegisterDocument().root().rename("other");
    EXPECT_EQ(open(), QStringList());
    EXPECT_EQ(RegisterDocument().root().firstChildElement("kvxfiles").attribute("new"), QStringLiteral("1"));
}

// Damage of every kind is a failure: never a new register, said once while the file stays.
TEST_F(RegisterTest, DamagedFilesFail_EachMessageOnceWhileTheFileStaysTheSame)
{
    const QByteArray good = sealed(Sample);
    QByteArray flipped = good;
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x10);
    const struct {
        const char* what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"truncated", good.left(good.size() - 10), FailureA},
        {"a byte flipped", flipped, FailureA},
        {"not encrypted", Sample.toUtf8(), FailureA},
        {"a stored text", QByteArray::fromBase64(exchange::EncryptText(Sample).toLatin1()), FailureA},
        {"another root", sealed(QStringLiteral("<?xml version=\"1.0\"?><register><kvxfiles/></register>")), FailureB},
        {"not XML", sealed(QStringLiteral("<root><kvxfiles></root>")), FailureB},
        {"no element", sealed(QStringLiteral("<?xml version=\"1.0\"?>")), FailureB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exchange::ForgetRegister();
        write(c.bytes);
        EXPECT_EQ(open(), QStringList{c.message});
        EXPECT_EQ(registerState(), RegisterState::Failed);
        EXPECT_TRUE(RegisterDocument().root().isNull()) << "an empty document";
        EXPECT_EQ(open(), QStringList()) << "the same file is not said again";
        EXPECT_EQ(registerState(), RegisterState::Failed);
        EXPECT_EQ(*Files().readBytes(path()), c.bytes) << "the file is left as it is";
    }

    // Another file is said again; a sound one opens.
    write(good.left(5));
    EXPECT_EQ(open(), QStringList{FailureA});
    write(good);
    EXPECT_EQ(open(), QStringList());
    EXPECT_EQ(registerState(), RegisterState::Loaded);
}

TEST_F(RegisterTest, AnotherUsersKeyIsFailureA)
{
    write(sealed(Sample));
    QFile::remove(platform::Crypto::userKeyPath());
    ASSERT_TRUE(platform::Crypto::userKey(true));
    EXPECT_EQ(open(), QStringList{FailureA});
    EXPECT_EQ(open(), QStringList());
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
        test::RegisterAttributes root;
        if (!c.major.isEmpty())
            root = {{"major", c.major}, {"minor", c.minor}, {"revision", c.revision}};
        write(sealed(test::registerXml(
            {}, root, QStringLiteral("<certificates lastEventID=\"17\"/><x><certificates lastEventID=\"18\"/></x>"))));
        EXPECT_EQ(open(), QStringList());
        const QList<XmlNode> certificates = RegisterDocument().select("//certificates");
        ASSERT_EQ(certificates.size(), 2);
        for (const XmlNode& n : certificates)
            EXPECT_EQ(n.attribute("lastEventID")->isEmpty(), c.cleared);
        EXPECT_EQ(RegisterDocument().root().attribute("major"), QString::number(VersionMajor));
    }
}

TEST(FindNodeByPath, LastTwoStepsOneCounterOccurrencesFromZero)
{
    const XmlDocument d =
        XmlDocument::parse(QStringLiteral("<root><kvxfiles path=\"a\"><file>1<file>inner</file></file><file>2</file>"
                                          "<send id=\"s\"><zip num=\"10\"/><zip/><zip num=\"12\"/></send></kvxfiles>"
                                          "<kvxfiles path=\"b\"><send><zip num=\"20\"/></send></kvxfiles></root>"));
    const XmlNode root = d.root();
    const XmlNode plan = root.firstChildElement("kvxfiles");
    const XmlNode send = plan.firstChildElement("send");
    auto text = [](const XmlNode& n) {
        if (n.isNull())
            return QStringLiteral("-");
        return n.name() + u':'
               + (n.attribute("num")    ? *n.attribute("num")
                  : n.attribute("path") ? *n.attribute("path")
                                        : n.text());
    };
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

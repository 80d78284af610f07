/*
 * Checks how a plan's state in the exchange register becomes a status line, and how a project's
 * file path is completed. The status tests find the plan's record by path, count its numbered
 * packages and turn their status into text; one of them goes through the shared register file to
 * tell an unreadable register from an unsent plan. The path test runs a table of typed names
 * against real folders, creating or removing the plans folder for each row. State shared by the
 * process, the register and the prompts, is put back by the test that changes it.
 */
#include "exchange/exchange_register.h"
#include "exchange/send_status.h"
#include "frame/names.h"
#include "platform/files.h"
#include "support/register_builder.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <utility>

using namespace kvx;
using exchange::ProjectPathFields;
using exchange::SendStatus;
using platform::Files;
using platform::XmlDocument;

namespace {

const QString Path = QStringLiteral("/планы/Квартира.kvx");

// The record's path differs from Path in letter case, so the tests that find it also show that
// case is ignored. The two-argument arg() fills both places in one pass, so a percent sign in the
// XML is not taken for a place mark.
XmlDocument record(const char* children, const char* extra = "")
{
    XmlDocument d =
        XmlDocument::parse(QStringLiteral("<root>%1<kvxfiles path=\"/Планы/квартира.KVX\">%2</kvxfiles></root>")
                               .arg(QString::fromUtf8(extra), QString::fromUtf8(children)));
    EXPECT_FALSE(d.isNull()) << children;
    return d;
}

} // namespace

TEST(SendStatus, TextAndCounts)
{
    struct Case {
        const char* name;
        const char* children;
        const char* text;
        const char* counts;
    };
    // Only a zip with a non-empty num is counted, and the first such zip gives the text: its
    // textst, else its status, else the unknown text. In the first row two zips have numbers and
    // one is new, hence "2 / 1", and the second zip's status N plays no part. A status code with
    // no text of its own, such as X, is shown unchanged. Queued jobs add a sentence but do not
    // change the counts.
    const QList<Case> cases = {
        {"textst of the first counted, news counted",
         "<send><zip num=\"1\" textst=\"Успешно.\" new=\"1\"/><zip num=\"2\" status=\"N\"/></send>", "успешно.",
         "2 / 1"},
        {"a zip without number skipped", "<send><zip num=\"\" status=\"Y\"/><zip num=\"5\" status=\"N\"/></send>",
         "неудача.", "1 / 0"},
        {"processing", "<send><zip num=\"5\" status=\"W\"/></send>", "обрабатывается.", "1 / 0"},
        {"another status as it stands", "<send><zip num=\"5\" status=\"X\"/></send>", "X", "1 / 0"},
        {"neither text nor status", "<send><zip num=\"5\" textst=\"\"/></send>",
         "неизвестно. Попробуйте обновить сведения.", "1 / 0"},
        {"no zip counted", "<send><zip filezip=\"/z/a.zip\"/></send>", "не отправлено.", "0 / 0"},
        {"jobs only", "<plan><zip filezip=\"/z/a.zip\"/></plan>", "не отправлено. Есть задания на отправку.", "0 / 0"},
        {"sent and jobs", "<send><zip num=\"1\" status=\"Y\"/></send><plan><zip/></plan>",
         "успешно. Есть задания на отправку.", "1 / 0"},
        {"one file", "<file>/z/a.zip</file>", "не отправлено.", "0 / 0"},
        {"an empty send", "<send/>", "не отправлено.", "0 / 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Not const, because reading the status can remove file records from the document.
        XmlDocument d = record(c.children);
        const SendStatus s = exchange::SendStatusOf(d, Path);
        EXPECT_EQ(s.text, QString::fromUtf8(c.text));
        EXPECT_EQ(s.counts(), QString::fromUtf8(c.counts));
        EXPECT_EQ(s.bold(), s.updated > 0);
    }
    // Another path, and an empty one, find no record and read as not sent, although the register
    // does hold a sent package.
    XmlDocument other = record("<send><zip num=\"1\" status=\"Y\"/></send>");
    EXPECT_EQ(exchange::SendStatusOf(other, QStringLiteral("/планы/другой.kvx")).text, exchange::NotSentText);
    EXPECT_EQ(exchange::SendStatusOf(other, QString()).text, exchange::NotSentText);
    XmlDocument noPath =
        XmlDocument::parse(QStringLiteral("<root><kvxfiles><send><zip num=\"1\"/></send></kvxfiles></root>"));
    EXPECT_EQ(exchange::SendStatusOf(noPath, Path).counts(), QStringLiteral("0 / 0"))
        << "a record without path never matches";
}

TEST(SendStatus, FileRecordsDroppedOnceThereArePackages)
{
    // The file elements stand on both sides of the send, so the removal is seen not to depend on
    // their order.
    XmlDocument d = record("<file>/z/a.zip</file><send><zip num=\"1\" status=\"Y\"/></send><file/>");
    EXPECT_EQ(exchange::SendStatusOf(d, Path).text, QStringLiteral("успешно."));
    EXPECT_TRUE(d.select(QStringLiteral("//file")).isEmpty());
    XmlDocument two = record("<file>/z/a.zip</file><file>/z/b.zip</file>");
    EXPECT_EQ(exchange::SendStatusOf(two, Path).text, exchange::NotSentText);
    EXPECT_EQ(two.select(QStringLiteral("//file")).size(), 2) << "files alone are kept";
}

TEST(SendStatus, SuspendedRequestNumbers)
{
    XmlDocument d = record("<send><zip statuscode=\"0042\" num=\"1\"/><zip statuscode=\"0041\" num=\"9\"/>"
                           "<zip statuscode=\"0042\" num=\"\"/><zip statuscode=\"0042\" num=\"2\"/></send>"
                           "<send><zip statuscode=\"0042\" num=\"3\"/></send>");
    // Numbers 1 and 2 come from the first send in document order. The zip with 0041 and the one
    // without a number are skipped, and number 3 is not returned because it lies in a second send.
    EXPECT_EQ(exchange::RequestNumbersWithStatus0042(d, Path), QStringList({"1", "2"}));
    EXPECT_TRUE(exchange::RequestNumbersWithStatus0042(d, QStringLiteral("/другой.kvx")).isEmpty());
    // A queued job does not count, even with the right code and a number.
    XmlDocument jobs = record("<plan><zip statuscode=\"0042\" num=\"1\"/></plan>");
    EXPECT_TRUE(exchange::RequestNumbersWithStatus0042(jobs, Path).isEmpty());
}

TEST(SendStatus, UnreadableRegisterIsUnknownNotUnsent)
{
    // Drops a document loaded earlier, so that the broken file below is really read.
    exchange::ForgetRegister();
    const QString file = exchange::RegisterFilePath();
    ASSERT_TRUE(Files().writeBytesAtomically(file, QByteArray("not a register")));
    auto& prompts = test::prompts();
    prompts.clear();
    // The failure prompt is expected here, so the handler for unexpected prompts is swapped for an
    // empty one and put back right after the call. The prompt's text is still recorded and counted
    // below.
    const auto unexpected = std::exchange(prompts.onUnexpected, [](const QString&) {});
    const SendStatus s = exchange::ShowSendStatus(Path);
    prompts.onUnexpected = unexpected;
    EXPECT_EQ(s.text, exchange::UnknownStatusText);
    EXPECT_EQ(s.counts(), QStringLiteral("0 / 0"));
    EXPECT_EQ(prompts.texts().size(), 1) << "the register's failure said once";

    test::RegisterPlan plan;
    plan.attributes = {{"path", Path}};
    plan.sent = {{{{"num", "4"}, {"status", "Y"}}, {}}};
    ASSERT_TRUE(test::writeRegisterFile(file, test::registerXml({plan})));
    // The failed read must be forgotten too, so that the repaired file is read.
    exchange::ForgetRegister();
    EXPECT_EQ(exchange::ShowSendStatus(Path).text, QStringLiteral("успешно."));
    // File and loaded document both go, so later tests start without this register.
    QFile::remove(file);
    exchange::ForgetRegister();
}

TEST(SendStatus, ProjectPathResolved)
{
    const QString program = test::freshFolder(QStringLiteral("program"));
    const QString plans = Files::join(program, frame::PlansFolderName);
    const QString mine = test::freshFolder(QStringLiteral("mine"));
    struct Case {
        const char* name;
        QString path;
        // The flag, the folder used when it is set, and the project's own folder. With the flag,
        // the given folder replaces the one in the path: /x/y/a becomes a.kvx in mine. If no
        // folder is given, a full path keeps its own, and a bare name gives an empty result even
        // when the own folder is known.
        ProjectPathFields fields;
        bool plansFolder; // "Планы КВХ" exists
        QString expected;
    };
    // Without the flag a bare name goes to the project's folder, then the plans folder, then the
    // program folder, whichever exists first. The name is trimmed, and .kvx is added unless a
    // longer name already ends in it in any letter case. A blank name or one with a forbidden
    // character gives an empty path.
    const QList<Case> cases = {
        {"empty", QStringLiteral("  "), {}, true, QString()},
        {"bare name into the project folder",
         QStringLiteral(" Квартира "),
         {false, {}, mine},
         true,
         mine + QStringLiteral("/Квартира.kvx")},
        {"folder gone: the plans folder",
         QStringLiteral("Квартира"),
         {false, {}, mine + QStringLiteral("/нет")},
         true,
         plans + QStringLiteral("/Квартира.kvx")},
        {"no plans folder: the program folder",
         QStringLiteral("Квартира"),
         {},
         false,
         program + QStringLiteral("/Квартира.kvx")},
        {"extension in any case kept",
         QStringLiteral("a.KVX"),
         {false, {}, mine},
         true,
         mine + QStringLiteral("/a.KVX")},
        {"four characters get one",
         QStringLiteral(".kvx"),
         {false, {}, mine},
         true,
         mine + QStringLiteral("/.kvx.kvx")},
        {"other extension", QStringLiteral("a.zip"), {false, {}, mine}, true, mine + QStringLiteral("/a.zip.kvx")},
        {"a full path stays", QStringLiteral("/x/y/a"), {false, {}, mine}, true, QStringLiteral("/x/y/a.kvx")},
        {"character not allowed", QStringLiteral("a?b"), {false, {}, mine}, true, QString()},
        {"one folder: the plan's folder",
         QStringLiteral("/x/y/a"),
         {true, mine, {}},
         true,
         mine + QStringLiteral("/a.kvx")},
        {"one folder, none given, own folder",
         QStringLiteral("/x/y/a"),
         {true, {}, mine},
         true,
         QStringLiteral("/x/y/a.kvx")},
        {"one folder, none given, bare name", QStringLiteral("a"), {true, {}, mine}, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set up anew for each row, since rows with and without the plans folder follow one
        // another.
        if (c.plansFolder)
            QDir().mkpath(plans);
        else
            QDir(plans).removeRecursively();
        // The path is resolved in place, so a copy is passed and the table row stays as it is.
        QString path = c.path;
        exchange::ResolveProjectFilePath(path, c.fields, program);
        EXPECT_EQ(path, c.expected);
    }
}

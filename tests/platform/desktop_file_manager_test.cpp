// "Show in folder" over a session bus of the test's own: a dbus-daemon started here, and a
// file manager of the test's own on it.
#include "platform/desktop.h"
#include "support/test_env.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

using kvx::platform::Desktop;

namespace {

// The file manager's ShowItems, recorded; answered on a thread of its own.
class RecordingFileManager final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        {
            // Held only while recording: handleMessage runs on the manager's thread and seen on
            // the test's. The record is complete before the reply goes out, so a caller that
            // waited for the reply finds it.
            QMutexLocker lock(&mutex);
            calls << message.interface() + u'.' + message.member();
            // A plain string becomes a list of one, so ShowItems(uris, startup id) yields the
            // joined URIs and then the id.
            for (const QVariant& a : message.arguments())
                arguments << a.toStringList().join(u'|');
        }
        connection.send(message.createReply());
        return true;
    }
    QStringList seen()
    {
        QMutexLocker lock(&mutex);
        return calls + arguments;
    }

private:
    QMutex mutex;
    QStringList calls;
    QStringList arguments;
};

// Gives each test a bus of its own and an opener that records folders instead of launching a
// program. TearDown undoes these process-wide settings; the opener captures this fixture and must
// not outlive it.
class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString folder = kvx::test::freshFolder(QStringLiteral("bus"));
        // The session bus's own configuration, listening in a folder of the test's.
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--address=unix:dir=") + folder,
                      QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(daemon.waitForStarted(5000)) << "dbus-daemon is not installed";
        // Waits until a whole line is in or 5 seconds pass with no output; with nothing printed
        // the address stays empty and the check below fails.
        while (!daemon.canReadLine() && daemon.waitForReadyRead(5000)) {
        }
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());
        // A null array marks a variable that was not set, so TearDown can unset it rather than
        // leave it empty.
        oldAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        previous = Desktop::setDocumentOpener([this](const QString& path) {
            opened << path;
            return true;
        });
        file = kvx::test::freshFolder(QStringLiteral("shown")) + QStringLiteral("/Решение №1, от 01.02.pdf");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    void TearDown() override
    {
        Desktop::setDocumentOpener(previous);
        if (oldAddress.isNull())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", oldAddress);
        QDBusConnection::disconnectFromBus(QStringLiteral("file manager"));
        daemon.terminate();
        daemon.waitForFinished(5000);
    }

    QProcess daemon;
    QString address;
    QByteArray oldAddress;
    Desktop::DocumentOpener previous;
    QStringList opened;
    QString file;
};

} // namespace

TEST_F(PrivateBus, TheFileManagerShowsTheFileByItsUri)
{
    QThread thread;
    thread.start();
    RecordingFileManager manager;
    // showInFolder occupies the test's thread, so the manager needs another with a running event
    // loop to answer meanwhile.
    manager.moveToThread(&thread);
    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("file manager"));
    ASSERT_TRUE(bus.isConnected());
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    ASSERT_TRUE(bus.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager));

    EXPECT_TRUE(Desktop::showInFolder(file));
    EXPECT_EQ(manager.seen(), QStringList({"org.freedesktop.FileManager1.ShowItems",
                                           QString::fromLatin1(QUrl::fromLocalFile(file).toEncoded()), ""}));
    EXPECT_TRUE(opened.isEmpty());
    // Taken off the bus before the thread stops and the manager is destroyed, so no call can reach
    // a dead object.
    bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    thread.quit();
    thread.wait();
}

TEST_F(PrivateBus, WithoutAFileManagerOrABusTheFolderIsOpened)
{
    EXPECT_TRUE(Desktop::showInFolder(file));
    // No one owns the file manager's name on this bus, so the opener gets the folder, not the
    // file.
    EXPECT_EQ(opened, QStringList(QFileInfo(file).absolutePath()));
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_TRUE(Desktop::showInFolder(file));
    EXPECT_EQ(opened.size(), 2);
    // A file that is not there shows nothing.
    EXPECT_FALSE(Desktop::showInFolder(file + QStringLiteral(".нет")));
    // Still 2: a missing file returns false without calling the opener.
    EXPECT_EQ(opened.size(), 2);
}

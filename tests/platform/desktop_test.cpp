/*
 * Registers a file type in a data folder made for the test and checks the MIME package, desktop
 * entry and icon left there. A guard object redirects XDG_DATA_HOME first and must live until the
 * last check, since the paths asked from Desktop afterwards depend on it. Repeated registration,
 * an empty command, command-line escaping and a folder that cannot be created are covered.
 */
#include "platform/desktop.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using kvx::platform::Desktop;
using kvx::platform::FileTypeRegistration;

namespace {

// Gives a null string when the file does not open, so a missing file fails the contains checks.
QString read(const QString& p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Points the data folder elsewhere for one test.
struct DataHome {
    QByteArray old = qgetenv("XDG_DATA_HOME");
    explicit DataHome(const QString& p) { qputenv("XDG_DATA_HOME", p.toUtf8()); }
    ~DataHome() { qputenv("XDG_DATA_HOME", old); }
};

} // namespace

TEST(Desktop, RegistersMimeTypeAndDesktopEntryOnce)
{
    DataHome home(kvx::test::freshFolder("data"));
    const FileTypeRegistration r{".kvx", "kvx", "Сорвин: Dovadev evevedize", 0, "/opt/my progs/kvx"};
    ASSERT_TRUE(Desktop::registerFileType(r));
    const QString mime = read(Desktop::mimePackagePath("kvx"));
    EXPECT_TRUE(mime.contains("type=\"application/x-kvx\""));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.kvx\"/>"));
    EXPECT_TRUE(mime.contains("<comment>Сорвин: Dovadev evevedize</comment>"));
    const QString entry = read(Desktop::desktopEntryPath("kvx"));
    EXPECT_TRUE(entry.contains("Exec=\"/opt/my progs/kvx\" %f\n"));
    EXPECT_TRUE(entry.contains("MimeType=application/x-kvx;\n"));
    EXPECT_TRUE(QFile::exists(Desktop::iconPath("kvx")));

    // A second identical call must leave the files untouched, shown by the same timestamp.
    const auto stamp = QFileInfo(Desktop::desktopEntryPath("kvx")).lastModified();
    const QStringList before = QDir(Desktop::dataFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    ASSERT_TRUE(Desktop::registerFileType(r));
    EXPECT_EQ(QFileInfo(Desktop::desktopEntryPath("kvx")).lastModified(), stamp);
    EXPECT_EQ(read(Desktop::mimePackagePath("kvx")), mime);
    EXPECT_EQ(QDir(Desktop::dataFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

TEST(Desktop, EmptyCommandLeavesTheOpenCommand)
{
    DataHome home(kvx::test::freshFolder("data"));
    ASSERT_TRUE(Desktop::registerFileType({".kvx", "kvx", "d", 0, "/usr/bin/kvx"}));
    // An empty command updates the description and keeps the Exec line already on disk.
    ASSERT_TRUE(Desktop::registerFileType({".kvx", "kvx", "new description", 0, ""}));
    EXPECT_TRUE(read(Desktop::desktopEntryPath("kvx")).contains("Exec=\"/usr/bin/kvx\" %f"));
    EXPECT_TRUE(read(Desktop::mimePackagePath("kvx")).contains("new description"));
}

TEST(Desktop, QuotesSpecialCharactersInExec)
{
    // Quoting puts a backslash before $ and the double quote, and the entry's string rules double
    // it: $ becomes \$ and then \\$. The field code %f stays outside the quotes.
    EXPECT_EQ(Desktop::execLine("/a b/k$v\"x"), "\"/a b/k\\\\$v\\\\\"x\" %f");
}

TEST(Desktop, UnwritableFolderIsIgnored)
{
    // A data folder below a plain file cannot be created, whoever runs the test.
    const QString dir = kvx::test::freshFolder("ro");
    QFile blocker(dir + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DataHome home(dir + "/file/share");
    EXPECT_FALSE(Desktop::registerFileType({".kvx", "kvx", "d", 0, "/usr/bin/kvx"}));
}

// The installation's values: the shipped file, then the system configuration folders' files
// key by key, the first folder of the list the most important.
#include "frame/installation.h"

#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kvx;

namespace {

// The configuration is looked for as kvx/installation.ini beneath each system folder. Truncating
// drops what an earlier call wrote there.
void writeIni(const QString& folder, const QByteArray& text)
{
    QDir().mkpath(folder + QStringLiteral("/kvx"));
    QFile f(folder + QStringLiteral("/kvx/installation.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

TEST(Installation, SystemFoldersOverrideTheShippedFileKeyByKey)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_DIRS");
    const QString first = test::freshFolder(QStringLiteral("xdg-first"));
    const QString second = test::freshFolder(QStringLiteral("xdg-second"));
    // This folder stays without a file. It serves first as the whole list and later in the middle
    // of it, where it must not stop the search.
    const QString none = test::freshFolder(QStringLiteral("xdg-none"));

    // The shipped file alone: placeholders for the hosts, no support values.
    qputenv("XDG_CONFIG_DIRS", none.toUtf8());
    // The values are kept between calls, so each change of the variable has to be followed by a
    // reread.
    frame::rereadInstallation();
    EXPECT_EQ(frame::installation().portalHost, QStringLiteral("portal.example"));
    EXPECT_TRUE(frame::installation().supportRecipient.isEmpty());
    EXPECT_TRUE(frame::installation().supportServer.isEmpty());
    EXPECT_TRUE(frame::installation().supportSite.isEmpty());

    // Recipient is set in both files and the first folder's wins. Server and Services are set only
    // here and must survive, which shows that files are merged by key and not replaced whole.
    writeIni(second, "[Support]\nRecipient=second@example.test\nServer=smtp.second.test:587\n"
                     "[Hosts]\nServices=services.second.test\n");
    // The spaces around the equals sign and at the line's end are deliberate: the value must
    // arrive trimmed.
    writeIni(first, "[Support]\nRecipient = first@example.test \nSite=site.example.test\n");
    qputenv("XDG_CONFIG_DIRS", (first + u':' + none + u':' + second).toUtf8());
    frame::rereadInstallation();
    const frame::Installation& i = frame::installation();
    EXPECT_EQ(i.supportRecipient, QStringLiteral("first@example.test"));
    EXPECT_EQ(i.supportServer, QStringLiteral("smtp.second.test:587"));
    EXPECT_EQ(i.supportSite, QStringLiteral("site.example.test"));
    EXPECT_EQ(i.servicesHost, QStringLiteral("services.second.test"));
    // Neither folder sets the portal, so the shipped value shows through.
    EXPECT_EQ(i.portalHost, QStringLiteral("portal.example"));

    // The values are shared by the whole test program, so both the variable and what was read from
    // it are put back.
    qputenv("XDG_CONFIG_DIRS", saved);
    frame::rereadInstallation();
}

} // namespace

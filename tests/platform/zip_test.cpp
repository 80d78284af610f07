#include "platform/files.h"
#include "platform/zip.h"
#include "support/test_env.h"
#include "support/texts.h"
#include "support/zip_listing.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using kvx::platform::Files;
using kvx::platform::ZipWriter;

namespace {

QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = Files::join(folder, name);
    Files().writeBytesAtomically(path, bytes);
    return path;
}

QByteArray text(int kilobytes) { return QByteArray("<Plan>текст</Plan>\r\n").repeated(kilobytes * 40); }

} // namespace

TEST(Zip, WritesNamesContentsAndCompressionEveryReaderAgreesOn)
{
    const QString dir = kvx::test::freshFolder();
    const QByteArray xml = text(40);
    QByteArray pdf(30000, '\0');
    for (int i = 0; i < pdf.size(); ++i)
        pdf[i] = char((i * 7919) % 251);
    const QString target = Files::join(dir, S("Пакет.zip"));
    ZipWriter w(target);
    ASSERT_TRUE(w.addFile(S("GUOKS_План.xml"), writeFile(dir, S("a.xml"), xml)));
    ASSERT_TRUE(w.addFile(S("Images/чертеж.PDF"), writeFile(dir, S("b.pdf"), pdf)));
    ASSERT_TRUE(w.addBytes(S("Images/пусто.txt"), QByteArray()));
    EXPECT_FALSE(QFileInfo::exists(target));  // nothing before the commit
    ASSERT_TRUE(w.commit());

    const auto entries = kvx::platform::zipEntries(target);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 3);
    EXPECT_EQ(entries->at(0).name, S("GUOKS_План.xml"));
    EXPECT_FALSE(entries->at(0).stored);
    EXPECT_LT(entries->at(0).compressedSize, xml.size() / 4);
    EXPECT_EQ(entries->at(1).name, S("Images/чертеж.PDF"));
    EXPECT_TRUE(entries->at(1).stored);
    EXPECT_EQ(kvx::platform::zipEntryBytes(target, S("GUOKS_План.xml")), xml);
    EXPECT_EQ(kvx::platform::zipEntryBytes(target, S("Images/чертеж.PDF")), pdf);
    EXPECT_EQ(kvx::platform::zipEntryBytes(target, S("Images/пусто.txt")), QByteArray());

    EXPECT_EQ(kvx::test::unzipNames(target),
              (QStringList{S("GUOKS_План.xml"), S("Images/чертеж.PDF"), S("Images/пусто.txt")}));
    EXPECT_TRUE(kvx::test::unzipTestPasses(target));
    EXPECT_EQ(QFileInfo(target).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 3);  // no temporary file left
}

TEST(Zip, AFailedCommitLeavesTheEarlierArchive)
{
    const QString dir = kvx::test::freshFolder();
    const QString target = Files::join(dir, "p.zip");
    {
        ZipWriter w(target);
        ASSERT_TRUE(w.addBytes("old.txt", "old"));
        ASSERT_TRUE(w.commit());
    }
    const QByteArray before = *Files().readBytes(target);
    {
        // The source goes away before its bytes are read.
        const QString source = writeFile(dir, "gone.xml", "x");
        ZipWriter w(target);
        ASSERT_TRUE(w.addBytes("new.txt", "new"));
        w.addFile("gone.xml", source);
        QFile::remove(source);
        QString why;
        EXPECT_FALSE(w.commit(&why));
        EXPECT_FALSE(why.isEmpty());
    }
    {
        ZipWriter dropped(target);  // never committed
        ASSERT_TRUE(dropped.addBytes("dropped.txt", "x"));
    }
    EXPECT_EQ(Files().readBytes(target), before);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"p.zip"});
}

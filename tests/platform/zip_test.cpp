#include "platform/files.h"
#include "platform/zip.h"
#include "support/test_env.h"
#include "support/texts.h"
#include "support/zip_listing.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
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

QByteArray text(int kilobytes)
{
    return QByteArray("<Plan>текст</Plan>\r\n").repeated(kilobytes * 40);
}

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
    EXPECT_FALSE(QFileInfo::exists(target)); // nothing before the commit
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
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 3); // no temporary file left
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
        ZipWriter dropped(target); // never committed
        ASSERT_TRUE(dropped.addBytes("dropped.txt", "x"));
    }
    EXPECT_EQ(Files().readBytes(target), before);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"p.zip"});
}

// A packing stopped midway leaves its partial files beside the target; the next packing of that
// target removes those that nothing writes any more, and leaves another target's and a fresh one.
TEST(Zip, TheNextPackingRemovesTheStalePartialsOfItsTarget)
{
    const QString dir = kvx::test::freshFolder();
    const QString target = Files::join(dir, S("GUOKS_План.zip"));
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    auto partial = [&](const QString& name, bool stale) {
        const QString path = writeFile(dir, name, QByteArray(4096, 'z'));
        if (stale) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadWrite));
            EXPECT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        return path;
    };
    const QString ours = partial(S(".GUOKS_План.zip.a1B2c3"), true);
    const QString libzips = partial(S(".GUOKS_План.zip.a1B2c3.Qx9Zk2"), true);
    const QString fresh = partial(S(".GUOKS_План.zip.Z9y8X7"), false);
    const QString another = partial(S(".Другой.zip.a1B2c3"), true);
    const QString kept = partial(S("GUOKS_План.zip.txt"), true);
    ZipWriter w(target);
    ASSERT_TRUE(w.addBytes(S("GUOKS_План.xml"), text(4)));
    ASSERT_TRUE(w.commit());
    EXPECT_FALSE(QFileInfo::exists(ours));
    EXPECT_FALSE(QFileInfo::exists(libzips));
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_TRUE(QFileInfo::exists(another));
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_TRUE(QFileInfo::exists(target));
}

// Deflated at level 6: the local header's flags say "normal", not "maximum" (bits 1 and 2).
TEST(Zip, DeflatesAtTheNormalLevel)
{
    const QString dir = kvx::test::freshFolder();
    const QString target = Files::join(dir, S("a.zip"));
    ZipWriter w(target);
    ASSERT_TRUE(w.addBytes(S("a.xml"), text(8)));
    ASSERT_TRUE(w.commit());
    const QByteArray bytes = Files().readBytes(target).value_or(QByteArray());
    ASSERT_GT(bytes.size(), 30);
    ASSERT_EQ(bytes.left(4), QByteArray("PK\x03\x04", 4));
    const int flags = uchar(bytes[6]) | (uchar(bytes[7]) << 8);
    const int method = uchar(bytes[8]) | (uchar(bytes[9]) << 8);
    EXPECT_EQ(method, 8);
    EXPECT_EQ(flags & 0x6, 0);
}

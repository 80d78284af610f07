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

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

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

// A packing holds a lock of its own beside its target while it runs. The next packing into the
// folder removes the partial files of every packing whose lock is free (killed midway, or of an
// earlier version that held none), for any archive of the folder, however fresh; a live
// packing's files and what is no partial stay.
TEST(Zip, TheNextPackingRemovesThePartialsWhoseLockIsFree)
{
    const QString dir = kvx::test::freshFolder();
    const QString target = Files::join(dir, S("GUOKS_План.zip"));
    const auto partial = [&](const char* name) { return writeFile(dir, S(name), QByteArray(4096, 'z')); };
    const QStringList stale = {
        partial(".GUOKS_План.zip.a1B2c3"),
        partial(".GUOKS_План.zip.a1B2c3.Qx9Zk2"),
        partial(".Другой.zip.Z9y8X7"),
        partial(".Другой.zip.Z9y8X7.zip"),
        partial(".Другой.zip.Z9y8X7.zip.Ab12Cd"),
        partial(".Третий.ZIP.q1w2e3.zip.Ab12Cd"),
    };
    const QString live = partial(".Живой.zip.L1v3Ab");
    const QStringList kept = {live,
                              partial(".Живой.zip.L1v3Ab.zip"),
                              partial(".Живой.zip.L1v3Ab.zip.Qq1234"),
                              partial("GUOKS_План.zip.txt"),
                              partial(".zip.a1B2c3"),
                              partial(".Другой.pdf.a1B2c3")};
    // The live packing's lock, held as a writer holds it.
    const int fd = ::open(QFile::encodeName(live).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);

    ZipWriter w(target);
    ASSERT_TRUE(w.addBytes(S("GUOKS_План.xml"), text(4)));
    // While it packs, its own lock is held.
    const QStringList during = QDir(dir).entryList({S(".GUOKS_План.zip.*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(during.size(), 2) << during.join(u' ').toStdString();
    ASSERT_TRUE(w.commit());
    for (const QString& path : stale)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : kept)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(target));
    // Nothing of its own is left beside the archive.
    EXPECT_TRUE(QDir(dir).entryList({S(".GUOKS_План.zip*")}, QDir::Files | QDir::Hidden).isEmpty());
    ::close(fd);
    kvx::platform::removeStaleZipPartials(dir);
    EXPECT_FALSE(QFileInfo::exists(live)) << "its lock freed, the packing's files are stale";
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

// What libzip reports is told in the user's words, the system's cause first: a disk that
// filled up while the archive was closed is "недостаточно места на диске", not libzip's
// "Seek error: No space left on device".
TEST(Zip, FailuresAreToldInTheUsersWords)
{
    const struct {
        int zip, system;
        const char* text;
    } cases[] = {
        {ZIP_ER_SEEK, ENOSPC, "недостаточно места на диске"},
        {ZIP_ER_WRITE, EDQUOT, "недостаточно места на диске"},
        {ZIP_ER_CLOSE, EIO, "ошибка ввода-вывода диска"},
        {ZIP_ER_OPEN, EACCES, "нет прав доступа"},
        {ZIP_ER_TMPOPEN, EROFS, "диск доступен только для чтения"},
        {ZIP_ER_WRITE, 0, "ошибка записи на диск"},
        {ZIP_ER_NOZIP, 0, "файл не является ZIP-архивом"},
        {ZIP_ER_INCONS, 0, "ZIP-архив поврежден"},
        {ZIP_ER_MEMORY, 0, "недостаточно памяти"},
        {ZIP_ER_OPNOTSUPP, 0, "ошибка работы с ZIP-архивом"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kvx::platform::zipErrorText(c.zip, c.system), QString::fromUtf8(c.text)) << c.zip << " " << c.system;

    // As a reader meets it.
    const QString dir = kvx::test::freshFolder();
    const QString notZip = writeFile(dir, QStringLiteral("a.zip"), "не архив");
    QString error;
    EXPECT_FALSE(kvx::platform::zipEntries(notZip, &error));
    EXPECT_EQ(error, notZip + QStringLiteral(": файл не является ZIP-архивом"));
}

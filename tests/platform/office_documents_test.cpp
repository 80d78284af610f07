// Office packages written and read by the program, and the conversion through LibreOffice: all
// files of a call in one run, on copies, with macros switched off in its profile; a failed or
// overlong run said as such. A stand-in converter plays LibreOffice here.

#include "platform/office_documents.h"

#include "support/office_files.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

using kvx::platform::OfficeConversion;
using kvx::platform::OfficeDocuments;
using kvx::platform::OfficePackage;
using kvx::test::writeFile;

namespace {

// The method and name of each local header of a ZIP file, in their order.
QList<std::pair<int, QByteArray>> localHeaders(const QByteArray& zip)
{
    QList<std::pair<int, QByteArray>> out;
    // A header counts only when its 30 fixed bytes lie inside the data, so the two-byte reads at
    // offsets 8 and 26 stay in bounds.
    for (qsizetype at = zip.indexOf("PK\x03\x04"); at >= 0 && at + 30 <= zip.size();
         at = zip.indexOf("PK\x03\x04", at + 4)) {
        // ZIP numbers are little-endian, and the uchar casts keep bytes from 0x80 up from turning
        // negative: 2C 01 gives 44 + 256 = 300.
        auto u16 = [&](qsizetype i) { return int(uchar(zip[at + i]) | uchar(zip[at + i + 1]) << 8); };
        // Offset 8 holds the method, 0 for stored and 8 for deflated. Offset 26 holds the length
        // of the name, which starts right behind the fixed 30 bytes.
        out.append({u16(8), zip.mid(at + 30, u16(26))});
    }
    return out;
}

// A converter that copies each input into the output folder under the new extension (not the
// inputs holding "bad"), once its profile says that no macro may run, and logs every run.
QString standInConverter(const QString& folder, const QString& runs, const char* extra = "")
{
    // The hash of the extra lines goes into the name, so converters that behave differently can
    // lie in one folder without overwriting each other.
    const QString path = folder + QStringLiteral("/soffice-") + QString::number(qHash(QByteArray(extra)));
    // The extra lines stand after the logging and before the arguments are read, so "exit 1" ends
    // a run that is already counted. Everything behind the --outdir folder is taken as an input.
    // Exit code 3 means that the profile lacks the macro setting.
    const QByteArray script =
        QByteArray("#!/bin/sh\necho run >> '") + runs.toUtf8() + "'\n" + extra
        + "profile=''; ext=''; out=''\n"
          "while [ $# -gt 0 ]; do\n"
          "  case \"$1\" in\n"
          "    -env:UserInstallation=file://*) profile=\"${1#-env:UserInstallation=file://}\";;\n"
          "    --convert-to) shift; ext=\"$1\";;\n"
          "    --outdir) shift; out=\"$1\"; shift; break;;\n"
          "  esac\n"
          "  shift\n"
          "done\n"
          "grep -q '<value>true</value>' \"$profile/user/registrymodifications.xcu\" || exit 3\n"
          "grep -q DisableMacrosExecution \"$profile/user/registrymodifications.xcu\" || exit 3\n"
          "mkdir -p \"$out\"\n"
          "for f in \"$@\"; do\n"
          "  b=$(basename \"$f\"); b=\"${b%.*}\"\n"
          "  grep -q bad \"$f\" || { printf 'converted:' > \"$out/$b.$ext\"; cat \"$f\" >> \"$out/$b.$ext\"; }\n"
          "done\n";
    // An EXPECT, because the ASSERT macros return without a value and cannot stand in a function
    // that returns one.
    EXPECT_TRUE(writeFile(path, script));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

int linesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
}

} // namespace

TEST(OfficePackage, MimetypeFirstAndStoredTheRestByFormat)
{
    OfficePackage p;
    // The entries are set in the wrong order on purpose, mimetype last and content.xml twice, so
    // the order in the bytes must come from the package.
    p.setEntry(QStringLiteral("content.xml"), "<a/>");
    p.setEntry(QStringLiteral("Pictures/1.png"), QByteArray(100, 'p'));
    p.setEntry(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text");
    p.setEntry(QStringLiteral("content.xml"), "<b/>");
    const QByteArray bytes = p.toBytes();
    // The second content.xml replaced the first in its place, ahead of the picture. The XML is
    // deflated (8); the PNG is stored (0), even though 100 equal bytes would shrink well.
    EXPECT_EQ(localHeaders(bytes),
              (QList<std::pair<int, QByteArray>>{{0, "mimetype"}, {8, "content.xml"}, {0, "Pictures/1.png"}}));
    std::optional<OfficePackage> back = OfficePackage::read(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->entry(QStringLiteral("content.xml")), QByteArray("<b/>"));
    EXPECT_EQ(back->mimeType(), QStringLiteral("application/vnd.oasis.opendocument.text"));
    // Entries go by the start of their names and the count of those removed comes back: one here.
    EXPECT_EQ(back->removeEntriesUnder({QStringLiteral("Pictures/")}), 1);
    // A valid signature at the start is not enough to be read as a package.
    EXPECT_FALSE(OfficePackage::read("PK\x03\x04 not really"));
    // The same bytes were read above under the default limits. They hold three entries and are far
    // smaller than 1 << 20, so the 2 is the limit they break.
    EXPECT_FALSE(OfficePackage::read(bytes, {2, 1 << 20, 1 << 20}));
}

TEST(OfficeDocuments, AllFilesOfACallInOneRunOnCopies)
{
    const QString folder = kvx::test::freshFolder();
    const QString runs = folder + QStringLiteral("/runs");
    // The variable names the program to run as the converter. It holds for the whole process, so
    // the test unsets it at the end.
    qputenv("KVX_SOFFICE", standInConverter(folder, runs).toLocal8Bit());
    const QString a = folder + QStringLiteral("/Дом 5 Титульный.odt"), b = folder + QStringLiteral("/b.odt"),
                  bad = folder + QStringLiteral("/c.odt");
    ASSERT_TRUE(writeFile(a, "A") && writeFile(b, "B") && writeFile(bad, "bad"));
    const QStringList before = QDir(folder).entryList(QDir::Files);

    // The failing file stands in the middle: the outputs must keep the order of the inputs, with
    // an empty place for it, and "B" must not move up to index 1.
    const OfficeConversion c = OfficeDocuments::convert({a, bad, b}, QStringLiteral("doc"), 20000);
    EXPECT_TRUE(c.ran());
    ASSERT_EQ(c.outputs.size(), 3);
    EXPECT_EQ(c.outputs[0], QByteArray("converted:A"));
    EXPECT_FALSE(c.outputs[1]);
    EXPECT_EQ(c.outputs[2], QByteArray("converted:B"));
    EXPECT_EQ(linesOf(runs), 1);
    // Nothing was written beside the originals but the stand-in's log.
    const QStringList after = QDir(folder).entryList(QDir::Files);
    EXPECT_EQ(QSet<QString>(after.cbegin(), after.cend()) - QSet<QString>(before.cbegin(), before.cend()),
              QSet<QString>{QStringLiteral("runs")});
    qunsetenv("KVX_SOFFICE");
}

TEST(OfficeDocuments, ARunThatFailsSaysWhy)
{
    const QString folder = kvx::test::freshFolder();
    const QString runs = folder + QStringLiteral("/runs");
    const QString input = folder + QStringLiteral("/a.odt");
    ASSERT_TRUE(writeFile(input, "A"));
    // One way for a run to fail: no such program, a nonzero exit code, or a run of 30 seconds
    // against a limit of 300 ms. Each has its own message.
    struct Case {
        QString converter;
        int timeLimitMs;
        QString failure;
    } cases[] = {
        {folder + QStringLiteral("/none"), 20000, QStringLiteral("LibreOffice не установлен")},
        {standInConverter(folder, runs, "exit 1\n"), 20000, QStringLiteral("LibreOffice завершился с ошибкой")},
        {standInConverter(folder, runs, "sleep 30\n"), 300,
         QStringLiteral("LibreOffice не закончил работу за отведенное время")},
    };
    for (const Case& c : cases) {
        qputenv("KVX_SOFFICE", c.converter.toLocal8Bit());
        const OfficeConversion out = OfficeDocuments::convert({input}, QStringLiteral("doc"), c.timeLimitMs);
        EXPECT_EQ(out.failure, c.failure);
        // A failed run still gives one place for each input, left empty. The ASSERT also guards
        // the index below.
        ASSERT_EQ(out.outputs.size(), 1);
        EXPECT_FALSE(out.outputs[0]);
    }
    qunsetenv("KVX_SOFFICE");
}

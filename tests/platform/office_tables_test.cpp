/*
 * Reads the first table of Word and Excel files, both straight from the bytes of a package and
 * through a converter for the legacy formats, and checks the status given for each kind of bad
 * input. Tables are compared as one string made by texts(), which keeps number cells apart from
 * text cells. Tests that choose the converter do so through KVX_SOFFICE and unset it before they
 * end. The last test checks the time limit on child processes, including what becomes of a child
 * that outlives its parent.
 */
#include "platform/office_tables.h"
#include "platform/processes.h"

#include "support/office_files.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/resource.h>

using kvx::platform::OfficeCell;
using kvx::platform::OfficeTableResult;
using kvx::platform::OfficeTables;
using Status = OfficeTableResult::Status;

namespace {

// Joins cells with "|" and rows with "/", and puts "#" before numbers, so the number 7 gives "#7"
// and the text "7" gives "7". Rows and columns count from 1.
QString texts(const kvx::platform::OfficeTable& t)
{
    QStringList rows;
    for (int r = 1; r <= t.rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c <= t.columnCount(); ++c) {
            const OfficeCell& cell = t.cell(r, c);
            cells << (cell.kind == OfficeCell::Kind::Number ? QStringLiteral("#") + QString::number(cell.number)
                                                            : cell.text);
        }
        rows << cells.join(u'|');
    }
    return rows.join(u'/');
}

// A plain "5000.25" or "12" becomes a number cell. The leading apostrophe makes "1 234,56" a text
// cell and is not part of the text read back. The null string is an empty cell.
const QList<QStringList> Sheet{
    {QStringLiteral("Точка"), QStringLiteral("X"), QStringLiteral("Y")},
    {QStringLiteral("н1"), QStringLiteral("5000.25"), QStringLiteral("'1 234,56")},
    {QStringLiteral("12"), QString(), QStringLiteral("7")},
};

} // namespace

TEST(OfficeTables, FirstTableOfADocumentWithItsParagraphsRunTogether)
{
    // The line break splits one cell into two paragraphs, which are read back with nothing between
    // them: "100,5" and "0" give "100,50". The second table must not show up in the result.
    const QByteArray docx = kvx::test::docxWithTables(
        {{{QStringLiteral("н1"), QStringLiteral("100,5\n0")}, {QString(), QStringLiteral("a<b")}},
         {{QStringLiteral("second table")}}});
    const OfficeTableResult r = OfficeTables::docxFirstTable(docx);
    ASSERT_EQ(r.status, Status::Ok);
    EXPECT_EQ(texts(r.table), QStringLiteral("н1|100,50/|a<b"));
    EXPECT_EQ(r.table.cell(2, 1).kind, OfficeCell::Kind::Empty);
    // A position outside the table gives an empty cell, so callers may ask beyond the last row or
    // column.
    EXPECT_EQ(r.table.cell(9, 9).kind, OfficeCell::Kind::Empty);

    // A sound document without tables has its own status, apart from a file that cannot be read.
    EXPECT_EQ(OfficeTables::docxFirstTable(kvx::test::docxWithTables({})).status, Status::NoTable);
}

TEST(OfficeTables, FirstSheetKeepsNumberAndTextCells)
{
    const OfficeTableResult r = OfficeTables::xlsxFirstSheet(kvx::test::xlsxWithSheet(Sheet));
    ASSERT_EQ(r.status, Status::Ok);
    EXPECT_EQ(texts(r.table), QStringLiteral("Точка|X|Y/н1|#5000.25|1 234,56/#12||#7"));
}

TEST(OfficeTables, WhatIsNoPackageIsUnreadable)
{
    // The last sample is a real ZIP file, but its only part is XML cut off inside a tag. So the
    // Word reader fails on the XML, and the Excel reader finds no workbook at all.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("PK\x03\x04garbage"), QByteArray("plain text"),
                                    kvx::test::zipPackage({{QStringLiteral("word/document.xml"), "<w:document"}})}) {
        EXPECT_EQ(OfficeTables::docxFirstTable(bytes).status, Status::Unreadable);
        EXPECT_EQ(OfficeTables::xlsxFirstSheet(bytes).status, Status::Unreadable);
    }
    const QString folder = kvx::test::freshFolder();
    // A path that leads to no file gives the same status as damaged contents.
    EXPECT_EQ(OfficeTables::firstSheet(folder + QStringLiteral("/missing.xls")).status, Status::Unreadable);
    EXPECT_EQ(OfficeTables::firstWordTable(folder + QStringLiteral("/missing.doc")).status, Status::Unreadable);
}

// A package whose part unpacks to far more than a table of points takes is refused, and the
// refusal costs no memory of the part's size (it was read up to 512 MiB before).
TEST(OfficeTables, APartTooLargeToBeATableIsRefusedUnread)
{
    // Behind the 100 MiB of spaces the XML is well formed and holds a table of one cell, so only
    // the size can be a reason to refuse it.
    const QByteArray body =
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
        + QByteArray(100 * 1024 * 1024, ' ')
        + "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>1</w:t></w:r></w:p></w:tc></w:tr></w:tbl></w:body></w:document>";
    // One package serves both readers: the same large part stands as the Word document and as the
    // first sheet.
    const QByteArray bomb = kvx::test::zipPackage(
        {{QStringLiteral("word/document.xml"), body},
         {QStringLiteral("xl/workbook.xml"),
          "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheets><sheet name=\"a\"/>"
          "</sheets></workbook>"},
         {QStringLiteral("xl/worksheets/sheet1.xml"), body}});
    // Equal bytes deflate to almost nothing. The package itself must stay small, or its own size
    // could be what gets it refused.
    ASSERT_LT(bomb.size(), 2 * 1024 * 1024);
    // ru_maxrss is the highest memory use of the process so far and never falls. It is read after
    // the body and the package are built, so their cost is not charged to the two calls below.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    EXPECT_EQ(OfficeTables::docxFirstTable(bomb).status, Status::Unreadable);
    EXPECT_NE(OfficeTables::xlsxFirstSheet(bomb).status, Status::Ok);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // Linux counts ru_maxrss in kilobytes, so the bound is 64 MiB, less than the 100 MiB one
    // unpacked part would take.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes more at the peak";
}

TEST(OfficeTables, LegacyFilesAreReadAndTheChosenFileStaysAlone)
{
    KVX_REQUIRE_LIBREOFFICE();
    const QString folder = kvx::test::freshFolder();
    const QString docx = folder + QStringLiteral("/t.docx"), xlsx = folder + QStringLiteral("/t.xlsx");
    ASSERT_TRUE(kvx::test::writeFile(docx, kvx::test::docxWithTables({{{QStringLiteral("н1"), QStringLiteral("100,5")},
                                                                       {QStringLiteral("2"), QStringLiteral("7")}}})));
    ASSERT_TRUE(kvx::test::writeFile(xlsx, kvx::test::xlsxWithSheet(Sheet)));
    QByteArray doc, xls;
    // The legacy samples are made on the spot: modern files with known contents are converted to
    // the old formats, then read back by the code under test.
    ASSERT_TRUE(OfficeTables::convertWithLibreOffice(docx, QStringLiteral("doc"), doc));
    ASSERT_TRUE(OfficeTables::convertWithLibreOffice(xlsx, QStringLiteral("xls"), xls));
    const QString docPath = folder + QStringLiteral("/legacy.doc"), xlsPath = folder + QStringLiteral("/legacy.xls");
    ASSERT_TRUE(kvx::test::writeFile(docPath, doc));
    ASSERT_TRUE(kvx::test::writeFile(xlsPath, xls));
    // Hidden files are listed too, because LibreOffice puts its lock files beside a document it
    // opens, under names that start with a dot.
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);

    const OfficeTableResult word = OfficeTables::firstWordTable(docPath);
    ASSERT_EQ(word.status, Status::Ok);
    EXPECT_EQ(texts(word.table), QStringLiteral("н1|100,5/2|7"));
    const OfficeTableResult sheet = OfficeTables::firstSheet(xlsPath);
    ASSERT_EQ(sheet.status, Status::Ok);
    // The same string as for the xlsx file: numbers, texts and the empty cell keep their kinds on
    // the way through the legacy format and back.
    EXPECT_EQ(texts(sheet.table), QStringLiteral("Точка|X|Y/н1|#5000.25|1 234,56/#12||#7"));

    QFile original(docPath);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), doc);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
}

TEST(OfficeTables, LegacyFilesWithoutAConverterOrThatFailToConvert)
{
    const QString folder = kvx::test::freshFolder();
    const QString doc = folder + QStringLiteral("/a.doc"), xls = folder + QStringLiteral("/a.xls");
    // These first bytes pass for a legacy file, so the result depends on the converter:
    // NoConverter when there is none, Unreadable when it fails.
    ASSERT_TRUE(kvx::test::writeFile(doc, "\xD0\xCF\x11\xE0 not really a document"));
    ASSERT_TRUE(kvx::test::writeFile(xls, "\xD0\xCF\x11\xE0 not really a workbook"));
    const QString failing = folder + QStringLiteral("/soffice");
    ASSERT_TRUE(kvx::test::writeFile(failing, "#!/bin/sh\nexit 1\n"));
    QFile::setPermissions(failing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Nothing exists under this name, so the variable points at a converter that cannot be found.
    qputenv("KVX_SOFFICE", (folder + QStringLiteral("/none")).toLocal8Bit());
    EXPECT_EQ(OfficeTables::firstWordTable(doc).status, Status::NoConverter);
    EXPECT_EQ(OfficeTables::firstSheet(xls).status, Status::NoConverter);
    qputenv("KVX_SOFFICE", failing.toLocal8Bit());
    EXPECT_EQ(OfficeTables::firstWordTable(doc).status, Status::Unreadable);
    EXPECT_EQ(OfficeTables::firstSheet(xls).status, Status::Unreadable);

    // What is neither a package nor a legacy file is no document: no converter runs on it.
    const struct {
        const char* name;
        QByteArray bytes;
        // Chooses the reader: true for firstWordTable, false for firstSheet. The same RTF bytes
        // are Unreadable to the first, having gone as far as a conversion, and NotDocument to the
        // second.
        bool word;
        // Expected while the failing converter is still set, so a file accepted for conversion
        // ends as Unreadable. The biff4 sample gives its length because a zero byte ends it.
        Status status;
    } heads[] = {
        {"text.doc", "1 100 200\r\n", true, Status::NotDocument},
        {"text.docx", "1 100 200\r\n", true, Status::NotDocument},
        {"text.xls", "1;100;200\r\n", false, Status::NotDocument},
        {"empty.doc", "", true, Status::NotDocument},
        {"rtf.doc", "{\\rtf1\\ansi }", true, Status::Unreadable},
        {"rtf.xls", "{\\rtf1\\ansi }", false, Status::NotDocument},
        {"biff4.xls", QByteArray("\x09\x04\x06\x00", 4), false, Status::Unreadable},
    };
    for (const auto& h : heads) {
        // All rows share one EXPECT line, so the name of the file tells which of them failed.
        SCOPED_TRACE(h.name);
        const QString path = folder + u'/' + QString::fromUtf8(h.name);
        ASSERT_TRUE(kvx::test::writeFile(path, h.bytes));
        EXPECT_EQ((h.word ? OfficeTables::firstWordTable(path) : OfficeTables::firstSheet(path)).status, h.status);
    }
    qunsetenv("KVX_SOFFICE");
}

TEST(Processes, TimeLimitStopsTheProgramAndWhatItLeftRunning)
{
    const QString folder = kvx::test::freshFolder();
    // Passed behind the script, this path becomes $0 in "sh -c", and the shell writes the number
    // of its background child there.
    const QString pidFile = folder + QStringLiteral("/child");
    // The shell leaves a child behind and ends at once.
    const kvx::platform::ProcessOutcome quick = kvx::platform::Processes::RunWithTimeLimit(
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 60 & echo $! > \"$0\""), pidFile},
        10000);
    // The shell exits with 0 at once, far inside the 10 seconds. The child sleeping for 60 must
    // neither hold up the call nor make it count as timed out.
    EXPECT_TRUE(quick.succeeded());
    EXPECT_FALSE(quick.timedOut);
    QFile f(pidFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const pid_t child = pid_t(f.readAll().trimmed().toInt());
    // toInt gives 0 for text that is no number, and /proc/0 would then pass for a child that is
    // gone.
    ASSERT_GT(child, 0);
    // Killed: gone, or a zombie where nothing reaps orphans.
    auto running = [child] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray s = stat.readAll();
        // The program name stands in parentheses and may hold one itself, so the last one is
        // looked for. The state letter follows it after a space, hence + 2.
        const qsizetype close = s.lastIndexOf(')');
        // Without a parenthesis the child counts as running, so unexpected contents cannot pass
        // the test by mistake.
        return close < 0 || s.mid(close + 2, 1) != "Z";
    };
    // A killed process takes a moment to vanish, so it gets up to 50 times 20 ms, one second.
    for (int i = 0; i < 50 && running(); ++i)
        QThread::msleep(20);
    EXPECT_FALSE(running());

    const kvx::platform::ProcessOutcome slow =
        kvx::platform::Processes::RunWithTimeLimit(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, 200);
    EXPECT_TRUE(slow.timedOut);
    EXPECT_FALSE(slow.succeeded());
}

// Writing project files: the format, the round trip and safe saving.
#include "project_fixture.h"

#include "definitions/schema_version.h"
#include "document/grid_utilities.h"
#include "frame/stored_text.h"

#include <QFile>
#include <QFileInfo>

#include <map>

using namespace kvx;
using namespace kvx::test;
using project::SectionCopyPrintFlag;

namespace {

// Builds documents in memory, turns them into file bytes with writeProject or SaveProject, and
// then checks the bytes record by record or opens them again and compares the results. fill()
// gives several tests the same rich document, and the records they expect repeat its values, so a
// change there has to be carried into them. Print choices and raster records are reached through
// SectionCopyPrintFlag() and RasterTable(), not through the document, so replacing the document
// does not replace them. Where a save is expected to show a message, its answer is queued before
// the save.
class ProjectWriter : public ProjectTest {
protected:
    // A project that uses every field kind, several copies, print choices, styles and a raster.
    void fill()
    {
        // Copy counts and added flags are set first and buildCopies() follows, so the fields and
        // grids of the later copies, such as "ЧУТочки" in copy 3, are there when texts are put
        // into them.
        auto& s = doc->sectionCopies();
        const int plan = section("План");
        s.setCopyCount(plan, 3);
        s.setAdded(plan, 3, true);
        const int ch = section("Характеристики");
        s.setCopyCount(ch, 2);
        s.setAdded(ch, 1, true);
        s.setAdded(ch, 2, true);
        s.setCopyCount(section("Декларация"), 1);
        s.setAdded(section("Декларация"), 1, true);
        doc->buildCopies();
        SectionCopyPrintFlag().setChosen(plan, 3, true);
        document::RasterRecord* r = document::RasterTable().find(plan, 3);
        // The name holds a comma and quotes, the two characters that delimit values in a record;
        // the writer has to double the quotes and keep the comma inside one value.
        r->FileName = "/растры/план, \"этаж\".bmp";
        r->Registered = true;
        r->WorldMinX = 1000.125;
        r->RefPictureH[1] = -7.5;

        const QString tricky = QStringLiteral("Кавычка \" и \"\" две, запятая, кириллица");
        field("ТТекст").setText(tricky);
        field("МПВерсияXML").setText("Версия 06");
        // Holds the three forms of line break, CR LF, a lone LF and a lone CR. Each is written as
        // one <ENTER>, so CR LF must not count as two breaks.
        field("ТТекстН").setText("строка\r\nвторая\nтретья\rчетвертая");
        // The marker typed as plain text cannot be told from a real break once it is in the file,
        // so in a field it comes back as CR LF.
        field("ТТекстДата").setText("текст <ENTER> в значении");
        field("ТОбзор").setText("C:\\Планы\\файл.pdf");
        field("ТШрифт").setText("Times New Roman, 12");
        field("ТЦвет").setText("16777215");
        field("ТИсправить").setText("<Запись Имя=\"Иван\">\r\n<Поле/></Запись>");
        field("ТИсправитьОКАТО").setText("45000000");
        field("ТКомбо").setText("вариант \"в кавычках\"");
        field("ТДата").setDateTime(QDateTime(QDate(2020, 12, 31), QTime(0, 0)));
        // Only the time part reaches the file, as "08:30:15"; the date given here is not in the
        // record.
        field("ТВремя").setDateTime(QDateTime(QDate::currentDate(), QTime(8, 30, 15)));
        // The two values are the reverse of what the field names say: "ТГалочкаДа" is written as
        // "Нет" and "ТГалочкаНет" as "Да".
        field("ТГалочкаДа").setChecked(false);
        field("ТГалочкаНет").setChecked(true);
        field("ТМного").setText("многострочный");
        field("ХНазначение", 2).setText("вторая копия");
        document::FlexGrid* points = grid("ЧУТочки", 3);
        // Data rows are addressed from 1, so four rows give rows 1 to 3 for texts.
        points->setRows(4);
        points->setTextMatrix(1, 1, "н1");
        points->setTextMatrix(1, 2, "1000,15");
        points->setTextMatrix(2, 3, tricky);
        points->setTextMatrix(2, 4, "окружн.");
        points->setTextMatrix(2, 6, "красный");
        points->setTextMatrix(3, 5, "литерал <ENTER>");
        document::NumberGridRows(*points, *doc);
        grid("ФизЛицо")->setTextMatrix(1, 1, "Сидоров");
        // An empty last row keeps the table its size.
        grid("ИДДокументы")->setRows(4);
        grid("ИДДокументы")->setTextMatrix(2, 2, "реквизиты");
        document::NumberGridRows(*grid("ИДДокументы"), *doc);
    }
};

} // namespace

// Checks the bytes as a whole first, then how characters without a byte are handled, then single
// records. The record checks use the lines decoded at the start, so the cell changed in between
// does not affect them.
TEST_F(ProjectWriter, WritesTheFormat)
{
    fill();
    const QByteArray bytes = project::writeProject(*doc, project::programTables());
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.contains("\r\n\r\n"));
    // Equal counts mean that each line feed belongs to a CR LF pair, so no bare one is left in the
    // file.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    const QStringList lines = platform::TextCodec::decodeLines(bytes);
    EXPECT_TRUE(lines.first().startsWith("\"Сорвин:DovAdevEvevedize\",\"583\","));
    EXPECT_EQ(platform::TextCodec::encode(lines.join("\r\n") + "\r\n"), bytes); // windows-1251
    // The bytes are the text's, encoded; a character without a byte is written as "?" and told.
    bool lossless = false;
    // The flag starts as the opposite of the expected result, so the check below passes only if
    // the writer sets it.
    EXPECT_EQ(project::writeProject(*doc, project::programTables(), &lossless),
              platform::TextCodec::encode(project::writeProjectText(*doc, project::programTables())));
    EXPECT_TRUE(lossless);
    // The text form keeps both characters as they are; they turn into "?" only when the text is
    // encoded, and that is what clears the flag.
    grid("ФизЛицо")->setTextMatrix(1, 1, QStringLiteral("Сидоров \u221A") + QString::fromUcs4(U"\U0001F600"));
    const QString text = project::writeProjectText(*doc, project::programTables());
    EXPECT_TRUE(text.contains(QStringLiteral("\"Сидоров \u221A") + QString::fromUcs4(U"\U0001F600") + u'"'));
    EXPECT_EQ(project::writeProject(*doc, project::programTables(), &lossless), platform::TextCodec::encode(text));
    EXPECT_FALSE(lossless);
    grid("ФизЛицо")->setTextMatrix(1, 1, "Сидоров");

    // The section records come before every field or cell record.
    int lastSection = -1, firstField = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString first = frame::SplitQuotedStrings(lines[i]).value(0);
        if (first == "Раздел")
            lastSection = i;
        else if (first != "Растр" && i > 0 && firstField < 0)
            firstField = i;
    }
    EXPECT_LT(lastSection, firstField);
    // After the count of 3 come three added flags and then three print flags. Copies 1 and 3 are
    // added, giving 1, 0, 1; only copy 3 is chosen for print, giving 0, 0, 1.
    EXPECT_TRUE(lines.contains("\"Раздел\",\"План\",\"3\",\"1\",\"0\",\"1\",\"0\",\"0\",\"1\""));
    // With a count of 0 the record ends there, with no flags after it.
    EXPECT_TRUE(lines.contains("\"Раздел\",\"Акт\",\"0\""));
    EXPECT_TRUE(lines.contains("\"Титульный\",\"1\",\"ТТекстН\",\"строка<ENTER>вторая<ENTER>третья<ENTER>четвертая\""));
    EXPECT_TRUE(lines.contains("\"Титульный\",\"1\",\"ТДата\",\"31.12.2020\""));
    EXPECT_TRUE(lines.contains("\"Титульный\",\"1\",\"ТВремя\",\"08:30:15\""));
    EXPECT_TRUE(lines.contains("\"Титульный\",\"1\",\"ТГалочкаДа\",\"Нет\""));
    EXPECT_TRUE(lines.contains("\"Титульный\",\"1\",\"ТГалочкаНет\",\"Да\""));
    EXPECT_TRUE(lines.contains("\"Титульный\",\"1\",\"МПВерсияXML\",\"Версия 06\""));
    // A cell record names the section, copy, table, row and column before the text: row 1, column
    // 2 of the points grid in copy 3 becomes "1" and "ЧУТX".
    EXPECT_TRUE(lines.contains("\"План\",\"3\",\"ЧУТочки\",\"1\",\"ЧУТX\",\"1000,15\""));
    EXPECT_TRUE(lines.contains("\"Исходные\",\"1\",\"ИДДокументы\",\"3\",\"ИДокНаим\",\"\""));
    // Numbers are written with a decimal comma whatever their place in the record: 1000.125
    // becomes "1000,125" and -7.5 becomes "-7,5". The quotes around the word in the file name are
    // doubled.
    EXPECT_TRUE(lines.contains("\"Растр\",\"План\",\"3\",\"0\",\"0\",\"1000,125\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\","
                               "\"0\",\"0\",\"0\",\"0\",\"-7,5\",\"/растры/план, \"\"этаж\"\".bmp\""));
    for (const QString& l : lines) {
        EXPECT_FALSE(l.contains("ТНадпись") || l.contains("ТРасчет")) << l.toStdString();
        EXPECT_FALSE(l.contains("\"Титульный\",\"1\",\"КИФФам\"")) << "empty texts are left out";
    }
}

// Takes a snapshot before saving, reads the file into a new document and compares the two. The
// expected snapshot is adjusted only where the format itself changes a text.
TEST_F(ProjectWriter, WhatIsSavedReadsBackTheSame)
{
    fill();
    const QString path = folder + "/проект.kvx";
    ASSERT_TRUE(project::SaveProject(*doc, path).saved);
    // Style pictures and colours are the reader's rendering of the style texts.
    QStringList expected = snapshot(*doc, false);
    // Line breaks of any form come back as CR LF, and a literal "<ENTER>" of a field as one.
    for (QString& line : expected) {
        line.replace("строка\r\nвторая\nтретья\rчетвертая", "строка\r\nвторая\r\nтретья\r\nчетвертая");
        // The blanks on both sides of the marker stay. The cell text "литерал <ENTER>" gets no
        // such adjustment, because a cell keeps the marker as it is.
        line.replace("текст <ENTER> в значении", "текст \r\n в значении");
    }

    // After the swap fresh owns the filled document, and the reset destroys it, so nothing of it
    // can be mistaken for data read from the file.
    auto fresh = std::make_unique<document::Document>(defs);
    doc.swap(fresh);
    fresh.reset();
    // Both stores outlive the document. Left filled, they would let the comparison pass even if
    // the reader skipped print choices or rasters.
    project::SectionCopyPrintFlag().clear();
    document::RasterTable().clear();
    ASSERT_TRUE(open(path).opened);
    expectSameSnapshot(snapshot(*doc, false), expected);
    EXPECT_FALSE(doc->modified());

    // A second round changes nothing at all.
    const QByteArray once = project::writeProject(*doc, project::programTables());
    ASSERT_TRUE(open(writeFile("снова.kvx", once)).opened);
    EXPECT_EQ(project::writeProject(*doc, project::programTables()), once);
}

// Saves twice to one path: the first save finds no earlier file and makes no backup, the second
// moves the first content to the "_bak" name.
TEST_F(ProjectWriter, SavingKeepsThePreviousFileAsItsBackup)
{
    const QString path = folder + "/План 3.kvx";
    field("ТТекст").setText("первое");
    ASSERT_TRUE(project::SaveProject(*doc, path).saved);
    EXPECT_FALSE(QFile::exists(folder + "/План 3_bak.kvx"));
    const QByteArray first = *platform::Files().readBytes(path);
    field("ТТекст").setText("второе");
    // Set by hand so that the check for a cleared flag after the save tests the save itself.
    doc->setModified(true);
    const auto o = project::SaveProject(*doc, path);
    ASSERT_TRUE(o.saved);
    EXPECT_EQ(o.status, "Файл успешно сохранен.");
    EXPECT_EQ(*platform::Files().readBytes(folder + "/План 3_bak.kvx"), first);
    EXPECT_NE(*platform::Files().readBytes(path), first);
    EXPECT_FALSE(doc->modified());
    EXPECT_EQ(project::projectFileState().OpenedProjectPath, path);
    // The pattern also matches names with something after ".kvx", so a leftover with such a name
    // would raise the count above the two expected files, the project and its backup.
    EXPECT_TRUE(QDir(folder).entryList({"*.kvx*"}, QDir::Files).size() == 2) << "no temporary file left";
    // The project holds personal data: its owner's alone.
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_FALSE(QFileInfo(path).permissions() & others);
}

// A save that cannot make its backup has to stop before it touches the project file. The document
// stays modified, so the unsaved changes are still known as such.
TEST_F(ProjectWriter, AFailedSaveLeavesTheOldFileAndSaysSo)
{
    const QString path = folder + "/План 4.kvx";
    ASSERT_TRUE(project::SaveProject(*doc, path).saved);
    const QByteArray old = *platform::Files().readBytes(path);
    // A directory takes the backup's name, so no file can be written there.
    QDir(folder).mkdir("План 4_bak.kvx"); // the backup cannot be written
    field("ТТекст").setText("новое");
    doc->setModified(true);
    prompts().answer(platform::Answer::Ok);
    const auto o = project::SaveProject(*doc, path);
    EXPECT_FALSE(o.saved);
    EXPECT_EQ(o.status, "Файл не сохранен.");
    EXPECT_EQ(*platform::Files().readBytes(path), old);
    EXPECT_TRUE(doc->modified());
    ASSERT_EQ(prompts().texts().size(), 1u);
    EXPECT_TRUE(prompts().texts()[0].startsWith("Не удалось сохранить файл " + path + ". Ошибка: "));
    EXPECT_TRUE(prompts().texts()[0].endsWith("Прежний файл не изменен."));
}

TEST_F(ProjectWriter, AFailedSaveSaysWhyInRussian)
{
    // An ordinary file stands where the path needs a folder, so creating that folder fails.
    ASSERT_TRUE(platform::Files().writeBytesAtomically(folder + "/файл", "не папка"));
    const QString path = folder + "/файл/План 5.kvx"; // its folder cannot be made
    prompts().answer(platform::Answer::Ok);
    EXPECT_FALSE(project::SaveProject(*doc, path).saved);
    ASSERT_EQ(prompts().texts().size(), 1u);
    EXPECT_EQ(prompts().texts()[0],
              "Не удалось сохранить файл " + path + ". Ошибка: папка не существует. Прежний файл не изменен.");
}

// On reading, a bare picture name is resolved against the "Растры" folder of the program; on
// writing, that folder is taken off again. Both copies use the same file name, so the second shows
// that a path elsewhere keeps its folder.
TEST_F(ProjectWriter, APictureOfTheRasterFolderKeepsItsBareName)
{
    QDir(programFolder).mkdir("Растры");
    const QString numbers =
        "\"600\",\"800\",\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\",\"12\"";
    const QString path = writeProject("растры.kvx", {
                                                        "\"Сорвин:DovAdevEvevedize\",\"583\",\"1.0.0\"",
                                                        "\"Титульный\",\"1\",\"МПВерсияXML\",\"Версия 06\"",
                                                        "\"Раздел\",\"План\",\"2\",\"1\",\"1\"",
                                                        "\"Растр\",\"План\",\"1\"," + numbers + ",\"план.bmp\"",
                                                        "\"Растр\",\"План\",\"2\"," + numbers + ",\"/home/u/план.bmp\"",
                                                    });
    ASSERT_TRUE(open(path).opened);
    EXPECT_EQ(document::RasterTable().find(defs.НомерРаздела("План"), 1)->FileName, programFolder + "/Растры/план.bmp");
    const QStringList lines = platform::TextCodec::decodeLines(project::writeProject(*doc, project::programTables()));
    EXPECT_TRUE(lines.contains("\"Растр\",\"План\",\"1\"," + numbers + ",\"план.bmp\""));
    EXPECT_TRUE(lines.contains("\"Растр\",\"План\",\"2\"," + numbers + ",\"/home/u/план.bmp\""));
}

TEST_F(ProjectWriter, CharactersWithoutAByteAreReported)
{
    // One replaced character here and two in the cell below make the 3 in the message. The field
    // on "Титульный" is the one reported as first.
    field("ТТекст").setText("корень √2");
    grid("ЧУТочки")->setTextMatrix(1, 2, QString::fromUcs4(U"\U0001F600 и √"));
    prompts().answer(platform::Answer::Ok);
    const auto o = project::SaveProject(*doc, folder + "/знаки.kvx");
    ASSERT_TRUE(o.saved);
    EXPECT_EQ(o.status, "Файл успешно сохранен.");
    ASSERT_EQ(prompts().texts().size(), 1u);
    // A pair of surrogates is one character, one "?".
    EXPECT_EQ(prompts().texts()[0], "Файл сохранен, но некоторые символы не поддерживаются кодировкой файла и "
                                    "записаны знаком \"?\": 3 (первый - в поле \"ТТекст\" на вкладке \"Титульный\").");
    EXPECT_EQ(o.changes.replaced.count, 3);
}

// The writer never writes what its reader would drop: a control character that reached a value
// the document does not guard (a raster's file name, which a Linux folder may hold) is left out,
// and the save says so and where.
TEST_F(ProjectWriter, AControlCharacterIsNeverWritten)
{
    document::RasterRecord& r = *document::RasterTable().find(section("План"), 1);
    // A hex escape takes in all hex digits that follow it, and the dot ends the second one here. A
    // name going on with a digit or a letter from a to f would give another character.
    r.FileName = "/home/u/план\x01\x02.bmp";
    r.Registered = true;
    const QString path = folder + "/растр.kvx";
    const auto o = project::SaveProject(*doc, path);
    ASSERT_TRUE(o.saved);
    EXPECT_EQ(o.status, "Файл успешно сохранен. Удалено управляющих символов: 2 (первый - в имени файла растра на "
                        "вкладке \"План\").");
    EXPECT_EQ(statuses.last(), o.status);
    // Dropped control characters are told in the status line only; a prompt is shown for
    // characters replaced by "?".
    EXPECT_TRUE(prompts().texts().isEmpty());
    const QByteArray bytes = *platform::Files().readBytes(path);
    EXPECT_FALSE(bytes.contains('\x01') || bytes.contains('\x02'));
    ASSERT_TRUE(open(path).opened);
    // The plain status shows that the reader had nothing left to drop, since the writer had
    // already removed both characters.
    EXPECT_EQ(statuses.last(), "Файл успешно открыт.");
    EXPECT_EQ(document::RasterTable().find(section("План"), 1)->FileName, "/home/u/план.bmp");
}

TEST_F(ProjectWriter, ALargeProjectIsSavedAsItsBytes)
{
    // The file is written in blocks: records across their ends, a character without a byte
    // in the last one only.
    fill();
    document::FlexGrid* points = grid("ЧУТочки", 3);
    points->setRows(6001);
    for (int r = 1; r <= 6000; ++r) {
        points->setTextMatrix(r, 1, "н" + QString::number(r));
        points->setTextMatrix(r, 2, QString::number(400000 + r) + ",25");
        points->setTextMatrix(r, 3, "точка \"" + QString::number(r) + "\", кириллица");
    }
    // Replaces the text of the last row, so the loss appears only near the end of a long table and
    // has to be noticed after much lossless output.
    points->setTextMatrix(6000, 3, "корень √2");
    bool lossless = true;
    const QByteArray bytes = project::writeProject(*doc, project::programTables(), &lossless);
    // The limit is 786432 bytes. With fewer rows or shorter texts the project could fall below it,
    // and the test would stop here.
    ASSERT_GT(bytes.size(), 3 << 18);
    EXPECT_FALSE(lossless);
    prompts().answer(platform::Answer::Ok);
    const QString path = folder + "/большой.kvx";
    ASSERT_TRUE(project::SaveProject(*doc, path).saved);
    // Compares the file with the bytes built in memory, so a record lost, repeated or split
    // wrongly between blocks shows up as a difference.
    EXPECT_EQ(*platform::Files().readBytes(path), bytes);
    ASSERT_EQ(prompts().texts().size(), 1u);
    EXPECT_TRUE(prompts().texts()[0].startsWith("Файл сохранен, но некоторые символы"));
}

namespace {

// The bytes of a text as the decoder's table reads them back, a character at a time: what
// the file's writer must give, whichever way it encodes.
QByteArray bytesOfText(const QString& text)
{
    // The table is built by decoding each of the 256 byte values alone. emplace keeps the first
    // entry, so if two bytes gave the same character the lower one would be used.
    std::map<char16_t, char> byteOf;
    for (int b = 0; b < 256; ++b) {
        const char c = char(b);
        byteOf.emplace(platform::TextCodec::decode(QByteArrayView(&c, 1)).at(0).unicode(), c);
    }
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto found = byteOf.find(text[i].unicode());
        out.append(found != byteOf.end() ? found->second : '?');
        // Skips the second half of a surrogate pair, so "a", an emoji and "b" give three bytes,
        // "a?b". A lone surrogate is not skipped over and gives a "?" of its own.
        if (found == byteOf.end() && text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return out;
}

} // namespace

// Large tables whose cells the grid holds as Latin-1 or as UTF-16, with quotes, line ends and
// characters without a byte: the saved bytes, in memory and in blocks, are the text's.
TEST_F(ProjectWriter, TheBytesAreTheTextsOnLargeProjects)
{
    // Filled once; each round then overwrites columns 1, 2 and 6 of the points grid, while the
    // other texts from fill() stay in the project.
    fill();
    const std::vector<std::pair<QString, int>> cases = {
        {QStringLiteral("%1,25"), 4000},                       // ASCII, held as Latin-1
        {QStringLiteral("точка \"%1\", кириллица"), 7000},     // quotes and Cyrillic
        {QStringLiteral("«%1» \u00A0\u00E9\u00FF\r\n"), 3000}, // Latin-1 with and without a byte
        {QStringLiteral("\u2116%1 \u221A") + QString::fromUcs4(U"\U0001F600"), 3000},
    };
    for (const auto& [pattern, rows] : cases) {
        document::FlexGrid* points = grid("ЧУТочки", 3);
        points->setRows(rows + 1);
        for (int r = 1; r <= rows; ++r) {
            points->setTextMatrix(r, 1, "н" + QString::number(r));
            points->setTextMatrix(r, 2, pattern.arg(r));
            // Two rows of three get an empty text, which also clears what an earlier round left
            // there. Row 3 of the first pattern gets "-3,25".
            points->setTextMatrix(r, 6, r % 3 ? QString() : pattern.arg(-r));
        }
        const QByteArray expected = bytesOfText(project::writeProjectText(*doc, project::programTables()));
        // At least 262144 bytes are needed for a round to count as large; the row counts in the
        // list are chosen per pattern to pass this.
        ASSERT_GT(expected.size(), 1 << 18) << pattern.toStdString();
        EXPECT_EQ(project::writeProject(*doc, project::programTables()), expected) << pattern.toStdString();
        // A "?" in the expected bytes stands for a replaced character, which makes the save ask
        // for an answer. This holds only while no text in the project has a question mark of its
        // own.
        if (expected.contains('?'))
            prompts().answer(platform::Answer::Ok); // some characters were written as "?"
        const QString path = folder + "/большой.kvx";
        ASSERT_TRUE(project::SaveProject(*doc, path).saved);
        EXPECT_EQ(*platform::Files().readBytes(path), expected) << pattern.toStdString();
    }
}

TEST_F(ProjectWriter, VersionsWithoutAClassifierTextKeepTheirCode)
{
    // Each code is applied, saved and then replaced by 6 before the file is opened, so the code
    // found afterwards can only have come from the file.
    for (int code : {33, 63, 5, 3, 2}) {
        defs.applySchemaVersion(code);
        // The document is unloaded and its copies built again after the version changes, so that
        // what is saved belongs to the version just applied.
        doc->unload();
        doc->buildCopies();
        const QString path = folder + "/версия.kvx";
        ASSERT_TRUE(project::SaveProject(*doc, path).saved);
        defs.applySchemaVersion(6);
        doc->unload();
        ASSERT_TRUE(open(path, definitions::remindsOfNewVersion(code) ? 1 : 0).opened); // the reminder of 06
        EXPECT_EQ(defs.SchemaVersionCode, code);
    }
}

TEST_F(ProjectWriter, SectionsWithoutCopiesAndTheVersionReadBack)
{
    // A section a new project has, left without any copy, and the version's own copy absent.
    defs.applySchemaVersion(3);
    doc->unload();
    auto& s = doc->sectionCopies();
    // The added flag is cleared while copy 1 is still within the count; only then is the count set
    // to 0.
    s.setAdded(section("Содержание"), 1, false);
    s.setCopyCount(section("Содержание"), 0);
    // "Титульный" keeps its copy count but loses the added flag. The version field "МПВерсияXML"
    // belongs to this section, so the code has to survive without that copy.
    s.setAdded(section("Титульный"), 1, false);
    doc->buildCopies();
    const QString path = folder + "/без копий.kvx";
    ASSERT_TRUE(project::SaveProject(*doc, path).saved);
    // Moves away from version 3, so that finding 3 after opening proves it was read.
    defs.applySchemaVersion(6);
    doc->unload();
    ASSERT_TRUE(open(path, 1).opened); // the reminder of version 06
    EXPECT_EQ(defs.SchemaVersionCode, 3);
    EXPECT_FALSE(doc->sectionCopies().added(section("Содержание"), 1));
    EXPECT_FALSE(doc->sectionCopies().added(section("Титульный"), 1));
}

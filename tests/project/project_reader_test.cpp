// Reading project files: records, versions, limits and refusals.
#include "project_fixture.h"

#include "definitions/schema_version.h"
#include "frame/names.h"
#include "project/migration_protocol.h"
#include "project/project_file_io.h"

#include <QFile>

#include <algorithm>

using namespace kvx;
using namespace kvx::test;
using project::projectFileHooks;
using project::projectFileState;
using project::SectionCopyPrintFlag;

namespace {

// The first record of a project file. Открыть refuses a file that begins with another first field,
// as другой.kvx does below, while the reading functions called directly take lines without it.
const QString Header = QStringLiteral("\"Сорвин:DovAdevEvevedize\",\"583\",\"1.0.0\"");
// The version is an ordinary field record of the title section whose value is the version's label.
// A file without it opens as version 06 with a message, so the tests that expect no message
// include it.
const QString Version06 = QStringLiteral("\"Титульный\",\"1\",\"МПВерсияXML\",\"Версия 06\"");
// The date and time fields, which a project without them gets from the clock.
const QString FixedClock =
    QStringLiteral("\"Титульный\",\"1\",\"ТДата\",\"05.03.2021\"\r\n\"Титульный\",\"1\",\"ТВремя\",\"14:05:09\"\r\n");

class ProjectReader : public ProjectTest {};

} // namespace

// Covers the record shapes in one file. A section record gives a name, a copy count and a flag per
// copy; a field record gives section, copy, field id and value; a cell record puts table, row and
// column before its value.
TEST_F(ProjectReader, ReadsTheExampleProject)
{
    const QString path =
        writeProject("пример.kvx", {
                                       Header,
                                       "\"Раздел\",\"Титульный\",\"1\",\"1\"",
                                       "\"Раздел\",\"Декларация\",\"2\",\"1\",\"0\"",
                                       "\"Раздел\",\"Содержание\",\"1\",\"1\"",
                                       Version06,
                                       "\"Декларация\",\"1\",\"ФизЛицо\",\"1\",\"ДФЛФамилия\",\"Иванов\"",
                                       "\"Содержание\",\"1\",\"МПШиринаГраф\",\"Да\"",
                                       "\"Титульный\" , \"1\",\"ТТекст\",   \"a\"\"b\"",
                                   });
    const auto o = open(path);
    ASSERT_TRUE(o.opened);
    const int decl = section("Декларация");
    // The record reads 2, 1, 0: two copies are counted, the first is added and the second is not.
    EXPECT_EQ(doc->sectionCopies().copyCount(decl), 2);
    EXPECT_TRUE(doc->sectionCopies().added(decl, 1));
    EXPECT_FALSE(doc->sectionCopies().added(decl, 2));
    // Row 1 comes from the record; column 1 is the table's first defined column, as column 0
    // numbers the rows.
    EXPECT_EQ(grid("ФизЛицо")->textMatrix(1, 1), "Иванов");
    EXPECT_TRUE(field("МПШиринаГраф").checked());
    EXPECT_EQ(field("ТТекст").text(), "a\"b"); // blanks between fields mean nothing
    EXPECT_EQ(field("МПВерсияXML").text(), "Версия 06");
    // Reading sets many fields, yet a project just opened must not count as changed.
    EXPECT_FALSE(doc->modified());
    // Checked at the two ends, since progress may be reported in between.
    EXPECT_EQ(statuses.first(), "Открытие файла: " + path);
    EXPECT_EQ(statuses.last(), "Файл успешно открыт.");
    // A file outside the program's plans folder keeps its whole path here, without the extension;
    // FileNameBox shows the shorter forms.
    EXPECT_EQ(projectFileState().TextFile, folder + "/пример");
    EXPECT_EQ(projectFileState().OpenedProjectPath, path);
    EXPECT_EQ(projectFileState().openFolder, folder);
}

TEST_F(ProjectReader, FieldValuesByKind)
{
    // Ids and section names are given here in other letter cases too, and ТТекстДата appears
    // twice. No answer is queued for the opening, so the values given to the label and the
    // calculated field are not expected to raise a message.
    const QString path =
        writeProject("виды.kvx", {
                                     Header,
                                     Version06,
                                     "\"Титульный\",\"1\",\"ТТекст\",\"строка<ENTER>вторая\"",
                                     "\"Титульный\",\"1\",\"ТИсправить\",\"<Rec a=\"\"1\"\"/>\"",
                                     "\"Титульный\",\"1\",\"ТКомбо\",\"пункт<ENTER>2\"",
                                     "\"Титульный\",\"1\",\"ТДата\",\"05.03.2021\"",
                                     "\"Титульный\",\"1\",\"ТВремя\",\"14:05:09\"",
                                     "\"Титульный\",\"1\",\"ТНадпись\",\"не читается\"",
                                     "\"Титульный\",\"1\",\"ТРасчет\",\"не читается\"",
                                     "\"титульный\",\"1\",\"тнадпись\",\"регистр\"",
                                     "\"Исходные\",\"1\",\"ИДДокументы\",\"1\",\"ИДокНаим\",\"с<ENTER>переносом\"",
                                     "\"Титульный\",\"1\",\"ттекстн\",\"id без учета регистра\"",
                                     "\"Титульный\",\"1\",\"ТТекстДата\",\"первая\"",
                                     "\"Титульный\",\"1\",\"ТТекстДата\",\"последняя\"",
                                 });
    ASSERT_TRUE(open(path).opened);
    // In a text field the marker <ENTER> becomes CR LF.
    EXPECT_EQ(field("ТТекст").text(), "строка\r\nвторая");
    EXPECT_EQ(field("ТИсправить").text(), "<Rec a=\"1\"/>"); // the quote is halved once only
    EXPECT_EQ(field("ТКомбо").text(), "пункт\r\n2");
    // Each of these two kinds hands back a date with a time, so just the half that the record sets
    // is compared.
    EXPECT_EQ(field("ТДата").dateTime().date(), QDate(2021, 3, 5));
    EXPECT_EQ(field("ТВремя").dateTime().time(), QTime(14, 5, 9));
    // A label takes no value from a file, whether its id is written in the usual letter case or in
    // small letters.
    EXPECT_EQ(field("ТНадпись").text(), "");
    // A calculated value is kept in the document by field row, not in an element, so it is looked
    // up there.
    EXPECT_EQ(doc->calculatedValues().text(row("ТРасчет")), "");
    EXPECT_EQ(grid("ИДДокументы")->textMatrix(1, 1), "с<ENTER>переносом"); // cells are not decoded
    EXPECT_EQ(field("ТТекстН").text(), "id без учета регистра");
    // Of two records for one field, the later one stays.
    EXPECT_EQ(field("ТТекстДата").text(), "последняя");
}

TEST_F(ProjectReader, CheckBoxValues)
{
    // Да in any letter case checks the box; another text, 1 and an empty value among them, leaves
    // it unchecked.
    const std::pair<const char*, bool> cases[] = {{"да", true},   {"ДА", true}, {"Да", true},
                                                  {"Нет", false}, {"1", false}, {"", false}};
    for (const auto& [value, checked] : cases) {
        // Both check box kinds go through the same values, so the record has to win over the kind:
        // an empty value unchecks ТГалочкаДа, and да checks ТГалочкаНет.
        for (const char* id : {"ТГалочкаДа", "ТГалочкаНет"}) {
            const QString path = writeProject(
                "галочки.kvx", {Header, Version06, QStringLiteral("\"Титульный\",\"1\",\"%1\",\"%2\"").arg(id, value)});
            ASSERT_TRUE(open(path).opened);
            EXPECT_EQ(field(id).checked(), checked) << id << " " << value;
        }
    }
}

TEST_F(ProjectReader, SectionRecords)
{
    // After the count come the added flags, one per copy, and then the print flags in the same
    // order. For План, 3 is followed by 1 0 1 and 0 0 1: copies 1 and 3 are added, and copy 3
    // alone is chosen for print.
    const QString path = writeProject(
        "разделы.kvx", {
                           Header,
                           Version06,
                           "\"Раздел\",\"План\",\"3\",\"1\",\"0\",\"1\",\"0\",\"0\",\"1\"",
                           "\"Раздел\",\"Исходные\",\"2\",\"1\",\"1\"",         // a single-copy section
                           "\"Раздел\",\"Характеристики\",\"999\",\"1\",\"1\"", // more copies than the tables hold
                           "\"Раздел\",\"Нет такого\",\"1\",\"1\"",
                           "\"План\",\"3\",\"ЧУТочки\",\"1\",\"ЧУТНомер\",\"н1\"",
                           "\"План\",\"2\",\"ЧУТочки\",\"1\",\"ЧУТНомер\",\"копии нет\"",
                           "\"Характеристики\",\"2\",\"ХНазначение\",\"вторая\"",
                           "\"Характеристики\",\"301\",\"ХНазначение\",\"вне таблиц\"",
                           // A section record after field records still gives its copies their values.
                           "\"Раздел\",\"Части\",\"1\",\"1\"",
                           "\"Акт\",\"1\",\"ТТекст\",\"по id\"",
                       });
    ASSERT_TRUE(open(path, 1).opened); // told what was not loaded
    // The two are the cell for copy 2 of План, which is not added, and the value for copy 301 of
    // Характеристики. The record of an unknown section and the count cut down to the limit are not
    // counted.
    EXPECT_EQ(statuses.last(), "Файл открыт. Не загружено записей: 2.");
    const auto& s = doc->sectionCopies();
    const int plan = section("План");
    EXPECT_TRUE(s.added(plan, 1));
    EXPECT_FALSE(s.added(plan, 2));
    EXPECT_TRUE(s.added(plan, 3));
    EXPECT_FALSE(SectionCopyPrintFlag().chosen(plan, 1));
    EXPECT_TRUE(SectionCopyPrintFlag().chosen(plan, 3));
    EXPECT_EQ(grid("ЧУТочки", 3)->textMatrix(1, 1), "н1");
    // A copy that is counted but not added is not built either, which is why its cell had nowhere
    // to go.
    EXPECT_FALSE(doc->hasCopy(plan, 2));
    const int source = section("Исходные");
    // The record asks for two added copies, but this section can have one, so the second flag has
    // no effect.
    EXPECT_TRUE(s.added(source, 1));
    EXPECT_FALSE(s.added(source, 2));
    const int ch = section("Характеристики");
    // 999 is cut to the 300 copies the tables hold, and the flags of copies 1 and 2 still apply.
    EXPECT_EQ(s.copyCount(ch), 300);
    EXPECT_TRUE(s.added(ch, 2));
    EXPECT_EQ(field("ХНазначение", 2).text(), "вторая");
    EXPECT_TRUE(s.added(section("Части"), 1));
    // Being added is not enough for a section named after the fields; its copy must also have been
    // built.
    EXPECT_TRUE(doc->hasCopy(section("Части"), 1));
    EXPECT_EQ(field("ТТекст").text(), "по id"); // the field is found by its id alone
}

// A section named twice (a file cut and joined, a record repeated): the later record replaces
// the earlier whole, so no copy of the earlier stays added or chosen for print without being
// counted, and what is read, written and read again is the same project. Read in blocks of any
// size, a file gives the project its bytes give.
TEST_F(ProjectReader, ALaterSectionRecordReplacesTheEarlierWhole)
{
    const project::ProjectTables tables = project::programTables();
    const int plan = section("План");
    // The clock's fields fixed, so that no read takes the time of its own second.
    const QString clock = FixedClock.trimmed();
    // In the first file both section records lack their closing quote. In the second, three copies
    // are added and chosen, and then a record for two copies adds the first and gives no print
    // flags.
    const std::vector<QStringList> files = {
        {clock, "\"Раздел\",\"План\",\"3\",\"\",\"1", "\"Раздел\",\"План\",\"0"},
        {Header, clock, "\"Раздел\",\"План\",\"3\",\"1\",\"1\",\"1\",\"1\",\"1\",\"1\"",
         "\"Раздел\",\"План\",\"2\",\"1\",\"0\""},
    };
    for (const QStringList& lines : files) {
        const QByteArray bytes = projectBytes(lines);
        ASSERT_EQ(project::readProject(*doc, bytes, tables, programFolder).result, project::ReadOutcome::Result::Read);
        // Starts at 2, because the later record of the second file does add copy 1.
        for (int c = 2; c <= 3; ++c)
            EXPECT_FALSE(doc->sectionCopies().added(plan, c)) << c;
        // Starts at 1: the later record carries no print flags, so a copy still chosen would be
        // left over from the earlier one.
        for (int c = 1; c <= 3; ++c)
            EXPECT_FALSE(SectionCopyPrintFlag().chosen(plan, c)) << c;
        // Taken from the bytes read in one go; the readings in blocks below are measured against
        // it.
        const QStringList first = snapshot(*doc);
        // Saved and opened again (the version record the save adds filled in), the project
        // saves as the same file.
        const QByteArray once = project::writeProject(*doc, tables);
        ASSERT_EQ(project::readProject(*doc, once, tables, programFolder).result, project::ReadOutcome::Result::Read);
        for (int c = 2; c <= 3; ++c)
            EXPECT_FALSE(doc->sectionCopies().added(plan, c)) << c;
        // Compared as bytes: a copy that survived unseen in the tables would change what the
        // second saving writes.
        EXPECT_EQ(project::writeProject(*doc, tables), once);

        QFile file(writeFile("разделы.kvx", bytes));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Such small blocks split records, quotes and CR LF pairs at many places. The one open
        // file serves all five rounds without a seek here, so readProjectFile has to begin at the
        // file's start by itself.
        for (const qsizetype block : {1, 2, 3, 7, 64}) {
            bool failed = false;
            project::file_io::readProjectFile(*doc, file, tables, programFolder, {}, failed, block);
            EXPECT_FALSE(failed);
            expectSameSnapshot(snapshot(*doc), first);
        }
    }
}

TEST_F(ProjectReader, CellRecordsGrowAndStyleTheTables)
{
    // Row 5 is written first and the lower rows after it, so later records must not shrink the
    // table. The last two records ask for a row far too large and for a negative one.
    const QString path =
        writeProject("таблицы.kvx", {
                                        Header,
                                        Version06,
                                        "\"Раздел\",\"План\",\"1\",\"1\"",
                                        "\"План\",\"1\",\"ЧУТочки\",\"5\",\"ЧУТНомер\",\"5\"",
                                        "\"План\",\"1\",\"ЧУТочки\",\"0\",\"ЧУТX\",\"X, м\"",
                                        "\"План\",\"1\",\"ЧУТочки\",\"1\",\"нет графы\",\"x\"",
                                        "\"План\",\"1\",\"ЧУТочки\",\"1\",\"ЧУТСимвол\",\"окружн.\"",
                                        "\"План\",\"1\",\"ЧУТочки\",\"1\",\"ЧУТЛиния\",\"пунктирная\"",
                                        "\"План\",\"1\",\"ЧУТочки\",\"1\",\"ЧУТЦвет\",\"ЧЕРНЫЙ\"",
                                        "\"План\",\"1\",\"ЧУТочки\",\"2\",\"ЧУТЦвет\",\"желтый\"",
                                        "\"План\",\"1\",\"ЧУТочки\",\"3\",\"ЧУТСимвол\",\"нет\"",
                                        "\"План\",\"1\",\"ЧУТочки\",\"1000000000\",\"ЧУТНомер\",\"далеко\"",
                                        "\"План\",\"1\",\"ЧУТочки\",\"-1\",\"ЧУТНомер\",\"отрицательная\"",
                                    });
    const auto o = open(path, 1);
    ASSERT_TRUE(o.opened);
    const document::FlexGrid* g = grid("ЧУТочки");
    // The heading row and rows 1 to 5. Had row 1000000000 been accepted, the table would have
    // grown to it.
    ASSERT_EQ(g->rows(), 6);
    // Rows are numbered in column 0 as the table grows, even row 4, which no record names.
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(g->textMatrix(r, 0), QString::number(r));
    EXPECT_EQ(g->textMatrix(5, 1), "5");
    // Row 0 is a valid target and replaces the column's heading.
    EXPECT_EQ(g->textMatrix(0, 2), "X, м");
    // In a style column the text also selects a picture: column 4 is the symbol and column 5 the
    // line.
    EXPECT_EQ(g->picture(1, 4), (document::CellPicture{1, 1}));
    EXPECT_EQ(g->pictureAlignment(1, 4), document::PictureAlignRightCentre);
    EXPECT_EQ(g->picture(1, 5), (document::CellPicture{2, 2}));
    EXPECT_EQ(g->backColor(1, 6), 1u); // black is set as 1, the grid's 0 being its own colour
    EXPECT_EQ(g->foreColor(1, 6), 0xFFFFFFu);
    // 65535 is 255 for red plus 255 * 256 for green, the red in the lowest byte: yellow.
    EXPECT_EQ(g->backColor(2, 6), 65535u);
    // The text colour goes with the background: black text on yellow here, white text on black
    // above.
    EXPECT_EQ(g->foreColor(2, 6), 0u);
    // The word нет in the symbol column stands for no picture.
    EXPECT_TRUE(g->picture(3, 4).isNull());
    EXPECT_EQ(o.read.skippedLines, QList<int>{12});
    EXPECT_EQ(o.read.damagedLines, QList<int>{13}); // a row before the first is none
    EXPECT_EQ(o.status, "Файл открыт. Не загружено записей: 3.");
}

TEST_F(ProjectReader, WhatWasNotLoadedIsToldAfterOpening)
{
    const QString path =
        writeProject("потери.kvx", {
                                       Header, Version06, "\"Раздел\",\"План\",\"1\",\"1\"",
                                       "\"Титульный\",\"1\",\"НетТакогоПоля\",\"значение\"",
                                       "\"Характеристики\",\"301\",\"ХНазначение\",\"вне таблиц\"",
                                       "\"План\",\"1\",\"ЧУТочки\",\"1\",\"нет графы\",\"x\"",
                                       "\"План\",\"1\",\"ЧУТочки\",\"1000000000\",\"ЧУТНомер\",\"далеко\"",
                                       "\"Титульный\",\"1\",\"НетТакогоПоля\",\"\"", // an empty value loses nothing
                                   });
    ASSERT_TRUE(open(path, 1).opened);
    const QString status = "Файл открыт. Не загружено записей: 4.";
    EXPECT_EQ(statuses.last(), status);
    // One message carries the whole list, so the user is asked once however much was lost.
    ASSERT_EQ(prompts().texts().size(), 1);
    EXPECT_EQ(
        prompts().texts()[0].split("\r\n"),
        (QStringList{status + " При сохранении проекта они не будут записаны:",
                     "строка 7 файла: в таблице больше строк, чем программа может загрузить",
                     "раздел \"Титульный\", экземпляр 1, поле НетТакогоПоля, значение \"значение\" (нет такого поля)",
                     "раздел \"Характеристики\", экземпляр 301, поле ХНазначение, значение \"вне таблиц\" (нет "
                     "такого экземпляра раздела)",
                     "раздел \"План\", экземпляр 1, таблица ЧУТочки, строка 1, графа нет графы, значение \"x\" (нет "
                     "такой графы)"}));

    // A long list is cut.
    QStringList lines{Header, Version06};
    for (int i = 1; i <= 25; ++i)
        lines << QStringLiteral("\"Титульный\",\"1\",\"Нет%1\",\"v\"").arg(i);
    ASSERT_TRUE(open(writeProject("много.kvx", lines), 1).opened);
    const QStringList shown = prompts().texts().last().split("\r\n");
    // One heading, 20 entries and the closing line. With 25 values lost, 25 - 20 leaves the 5 that
    // the last line names.
    ASSERT_EQ(shown.size(), 22);
    EXPECT_TRUE(shown[0].startsWith("Файл открыт. Не загружено записей: 25."));
    EXPECT_EQ(shown.last(), "... и еще 5.");
}

TEST_F(ProjectReader, AUtf8FileIsRefusedNamingItsEncoding)
{
    const QString path = writeFile("юникод.kvx", (Header + "\r\n" + Version06 + "\r\n").toUtf8());
    // Set before the opening, so that the check at the end shows the file was refused before the
    // document was touched.
    field("ТТекст").setText("открытый проект");
    const auto o = open(path, 1);
    EXPECT_FALSE(o.opened);
    EXPECT_EQ(prompts().texts().last(),
              "Файл записан в кодировке UTF-8, а файл технического плана должен быть в кодировке Windows-1251. "
              "Сохраните файл в кодировке Windows-1251 и откройте его снова. "
                  + path);
    EXPECT_EQ(field("ТТекст").text(), "открытый проект");
}

TEST_F(ProjectReader, AnXmlFileChosenToOpenIsNotAvailableYet)
{
    // The chosen path is queued before the answer to the message that follows it. No such file is
    // written, so the reply depends on the chosen name and not on what the file holds.
    prompts().answerOpenFiles({folder + "/план.xml"});
    prompts().answer(platform::Answer::Ok);
    project::ShowOpenDialog();
    EXPECT_EQ(prompts().texts().last(),
              "Команда \"Открыть XML-файл технического плана\" пока недоступна в этой версии программы.");
}

TEST_F(ProjectReader, LegacyDeclarationFields)
{
    // These records name a column where a field id would stand, with neither table nor row. The
    // last one has no value at all.
    const QString path = writeProject("декларация.kvx", {
                                                            Header,
                                                            Version06,
                                                            "\"Раздел\",\"Декларация\",\"1\",\"1\"",
                                                            "\"Декларация\",\"1\",\"ДФЛФамилия\",\"Петров<ENTER>\"",
                                                            "\"Декларация\",\"1\",\"ДЮЛИмя\",\"ООО \"\"Ромашка\"\"\"",
                                                            "\"Декларация\",\"1\",\"ДФЛИмя\"",
                                                        });
    ASSERT_TRUE(open(path).opened);
    // The value lands in row 1 of the table that has the column, and being a cell it keeps its
    // <ENTER> marker undecoded.
    EXPECT_EQ(grid("ФизЛицо")->textMatrix(1, 1), "Петров<ENTER>");
    // Three fields are enough for a record: the missing value reads as empty, and no message is
    // expected.
    EXPECT_EQ(grid("ФизЛицо")->textMatrix(1, 2), "");
    // The column id alone sends this one to the other table of the section.
    EXPECT_EQ(grid("ЮрЛицо")->textMatrix(1, 1), "ООО \"Ромашка\"");
}

TEST_F(ProjectReader, RasterRecords)
{
    // Makes the folder that the bare file name in the record is resolved against. The picture
    // itself is never written, so registering a raster does not need its file.
    QDir(programFolder).mkdir("Растры");
    // Copies are counted from 0 in a raster record, so the 0 here is copy 1 when the table is
    // asked. The second record names an unknown section and is passed over without a message.
    const QString path = writeProject(
        "растр.kvx",
        {
            Header,
            Version06,
            "\"Раздел\",\"План\",\"1\",\"1\"",
            "\"Растр\",\"План\",\"0\",\"600\",\"800\",\"1,5\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\","
            "\"11\",\"12,25\",\"план.bmp\"",
            "\"Растр\",\"Нет "
            "такого\",\"1\",\"600\",\"800\",\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\","
            "\"11\",\"12\",\"x.bmp\"",
        });
    ASSERT_TRUE(open(path).opened);
    const document::RasterRecord* r = document::RasterTable().find(section("План"), 1);
    ASSERT_TRUE(r->Registered);
    EXPECT_EQ(r->FileName, programFolder + "/Растры/план.bmp");
    // Decimals use a comma in the file: 1,5 reads as 1.5 and 12,25 as 12.25.
    EXPECT_EQ(r->WorldMinX, 1.5);
    EXPECT_EQ(r->RefPictureH[1], 12.25);
}

TEST_F(ProjectReader, EmptyLinesDoNotEndTheReading)
{
    // The empty string makes a blank third line, and the record behind it must still be read.
    const QString path =
        writeProject("пустая.kvx", {Header, Version06, "", "\"Титульный\",\"1\",\"ТТекст\",\"после\""});
    ASSERT_TRUE(open(path).opened);
    EXPECT_EQ(field("ТТекст").text(), "после");
}

// The file's bytes are read a line at a time: every line end, a section record after the
// fields, a version record behind a lone CR and a last line without its end read as the
// decoded text is.
TEST_F(ProjectReader, BytesReadAsTheirText)
{
    // The breaks used are CR LF, a double LF, a lone CR, CR CR LF and single LFs. A cell holds
    // МПВерсияXML as its value, which must not pass for the version record, and records precede
    // both the version and the section they depend on.
    const QString text = Header
                         + "\r\n\"План\",\"1\",\"ЧУТочки\",\"2\",\"ЧУТНомер\",\"н2\"\n\n"
                           "\"Содержание\",\"1\",\"МПШиринаГраф\",\"Да\"\r"
                         + Version06
                         + "\r\r\n"
                           "\"Раздел\",\"План\",\"1\",\"1\"\n  \"Титульный\",\"1\",\"ТТекст\",\"a\"\"b<ENTER>c\"\r\n"
                           "\"План\",\"1\",\"ЧУТочки\",\"1\",\"ЧУТX\",\"МПВерсияXML\"\n"
                         + FixedClock + "\"Титульный\",\"1\",\"ТКомбо\",\"последняя\"";
    auto read = [&](bool bytes) {
        // Starting from version 3, which has no tables, means the version has to be found in the
        // file and applied before the cells can go anywhere.
        defs.applySchemaVersion(3);
        doc->unload();
        const project::ReadOutcome o =
            bytes ? project::readProject(*doc, platform::TextCodec::encode(text), {}, programFolder)
                  : project::readProjectText(*doc, text, {}, programFolder);
        EXPECT_TRUE(o.versionFound);
        return snapshot(*doc);
    };
    const QStringList fromText = read(false);
    // The bytes are read last, so the checks below look at the document as that reading left it.
    EXPECT_EQ(read(true), fromText);
    EXPECT_EQ(defs.SchemaVersionCode, 6);
    // This cell stands before the record that adds its section and before the version, and it is
    // still placed.
    EXPECT_EQ(grid("ЧУТочки")->textMatrix(2, 1), "н2");
    EXPECT_EQ(grid("ЧУТочки")->textMatrix(1, 2), "МПВерсияXML");
    // The record is indented by two blanks; its doubled quote is halved and its marker becomes a
    // line break.
    EXPECT_EQ(field("ТТекст").text(), "a\"b\r\nc");
    EXPECT_EQ(field("ТКомбо").text(), "последняя");
    EXPECT_TRUE(field("МПШиринаГраф").checked());
}

// A file is read a block (1 MB) at a time: a CR LF split by a block's end is one break, and
// records after it read as the text gives them.
TEST_F(ProjectReader, AFileReadInBlocksAsItsText)
{
    // Counted in characters below, which works because windows-1251 writes one byte for each of
    // the characters used.
    constexpr qsizetype Block = 1 << 20;
    QString text = Header + "\r\n" + Version06 + "\r\n\"Раздел\",\"План\",\"1\",\"1\"\r\n" + FixedClock;
    // Without its %1 the record is 29 characters long, so with 100 letters it takes 129.
    const QString filler = QStringLiteral("\"Титульный\",\"1\",\"ТТекст\",\"%1\"\r\n");
    // Whole filler records up to the block's end, the last one's CR its last byte.
    while (Block - 1 - text.size() > 200)
        text += filler.arg(QString(100, u'x'));
    // Fills up to Block + 1 exactly: the filler's 31 characters less the 2 of %1 are taken off the
    // room left. The loop stops with 72 to 200 characters before the block's last byte, so the
    // count of letters stays positive.
    text += filler.arg(QString(Block + 1 - text.size() - filler.size() + 2, u'y'));
    ASSERT_EQ(text.size(), Block + 1);
    // The CR is the block's last byte and its LF, at index Block, the first of the next.
    ASSERT_EQ(text[Block - 1], u'\r');
    // About 1.48 million bytes of rows, so the file runs past the end of its second block as well.
    // One arg call fills both places of %1.
    for (int r = 1; r <= 30000; ++r)
        text += QStringLiteral("\"План\",\"1\",\"ЧУТочки\",\"%1\",\"ЧУТНомер\",\"н%1\"\r\n").arg(r);
    text += "\"Титульный\",\"1\",\"ТКомбо\",\"последняя\"";
    const QString path = writeFile("блоки.kvx", platform::TextCodec::encode(text));
    ASSERT_TRUE(open(path).opened);
    const QStringList opened = snapshot(*doc);
    const QString last = field("ТТекст").text();
    // Each filler overwrites this field. Nothing but y shows that the record across the block's
    // end came last and came whole.
    EXPECT_TRUE(!last.isEmpty() && last.count(u'y') == last.size());
    // The heading row and 30000 rows.
    EXPECT_EQ(grid("ЧУТочки")->rows(), 30001);
    EXPECT_EQ(grid("ЧУТочки")->textMatrix(30000, 1), "н30000");
    EXPECT_EQ(field("ТКомбо").text(), "последняя");
    // Unloaded first, so that the text is read into an empty document and nothing of the file's
    // reading can help the comparison.
    doc->unload();
    project::readProjectText(*doc, text, {}, programFolder);
    EXPECT_EQ(snapshot(*doc), opened);

    // Larger than its first block, a UTF-8 file is still told by the whole of it.
    field("ТТекст").setText("открытый проект");
    EXPECT_FALSE(open(writeFile("юникод.kvx", text.toUtf8()), 1).opened);
    EXPECT_TRUE(prompts().texts().last().startsWith("Файл записан в кодировке UTF-8"));
    EXPECT_EQ(field("ТТекст").text(), "открытый проект");
}

TEST_F(ProjectReader, VersionRecords)
{
    struct Case {
        const char* value; // nullptr: no version record
        int code;
        bool converted;
        // The version the protocol should name; compared just for the converted cases, so its
        // value does not matter in the others.
        int migration;
        // Whether the opening is expected to say that it found no usable version and took 06.
        bool message;
    };
    // The value may be a label or a bare code. A 2017 project is converted, to 63 when its label
    // speaks of more than one district and otherwise to 6. Text that is no version, an unknown
    // number and one too large for a 64-bit integer all fall back to 6 with a message.
    const Case cases[] = {
        {"Версия 06", 6, false, 6, false},
        {"06", 6, false, 6, false},
        {"Версия 03", 3, false, 3, false},
        {"2017", 6, true, 0, false},
        {"Версия 2017", 6, true, 2017, false},
        {"Версия 2017 (>1 кад. округа)", 63, true, 20173, false},
        {"63", 63, false, 0, false},
        {"33", 33, false, 0, false},
        {"", 6, false, 0, true},
        {"abc", 6, false, 0, true},
        {"1", 6, false, 0, true},
        {"Версия 12345678901234567890", 6, false, 0, true},
        {nullptr, 6, false, 0, true},
    };
    for (const Case& c : cases) {
        // The case before may have left version 3, 33 or 63 applied, and the check of applied
        // needs the start to be 6.
        defs.applySchemaVersion(6);
        doc->unload();
        // Stays -1 when no observer is told of a version.
        int applied = -1;
        test::ProjectEvents told;
        told.onVersionApplied = [&](int code) { applied = code; };
        // A protocol left by an earlier case would otherwise be taken for this one's.
        QFile::remove(project::migrationProtocolPath());
        QStringList lines{Header, "\"Раздел\",\"Содержание\",\"1\",\"1\""};
        if (c.value)
            lines << QStringLiteral("\"Титульный\",\"1\",\"МПВерсияXML\",\"%1\"").arg(c.value);
        prompts().clear();
        // True for 3 and 33. The reminder is a message of its own and needs its own queued answer
        // beside the one about the missing version.
        const bool reminds = c.code != 6 && c.code != 63; // of moving to version 06
        const auto o = open(writeProject("версия.kvx", lines), (c.message ? 1 : 0) + (reminds ? 1 : 0));
        const QString what = c.value ? QString::fromUtf8(c.value) : QStringLiteral("(none)");
        ASSERT_TRUE(o.opened) << what.toStdString();
        EXPECT_EQ(defs.SchemaVersionCode, c.code) << what.toStdString();
        // Observers hear of a version when it differs from the one applied, so a file that ends at
        // 6, converted or not, tells them nothing.
        EXPECT_EQ(applied, c.code == 6 ? -1 : c.code) << what.toStdString();
        EXPECT_EQ(o.read.version.converted2017, c.converted) << what.toStdString();
        // A conversion changes the project, so unlike a plain opening it leaves something to save.
        EXPECT_EQ(doc->modified(), c.converted) << what.toStdString();
        // A migration writes its protocol, which names the version it came from.
        QFile protocol(project::migrationProtocolPath());
        // Takes the text between the first two quotes of the protocol's first line. Without a
        // protocol the string is empty, as expected when nothing was converted.
        const QString migratedFrom = protocol.open(QIODevice::ReadOnly)
                                         ? platform::TextCodec::decode(protocol.readLine()).section(u'"', 1, 1)
                                         : QString();
        EXPECT_EQ(migratedFrom, c.converted ? project::schemaVersionLabel(c.migration) : QString())
            << what.toStdString();
        const qsizetype prompted = prompts().texts().count(definitions::NewVersionReminderText);
        EXPECT_EQ(prompted, reminds ? 1 : 0) << what.toStdString();
        // What is left after the reminders is the message about the version.
        EXPECT_EQ(prompts().texts().size() - prompted, c.message ? 1 : 0) << what.toStdString();
        const QString shown = field("МПВерсияXML").text();
        EXPECT_EQ(shown, c.code == 3 ? "Версия 03" : c.code == 6 ? "Версия 06" : "") << what.toStdString();
        // A converted file of version 06 gains the appendix with its contents.
        if (c.code == 6) {
            // Asked under version 6 alone, since the smaller generation defines no field in
            // Приложение.
            EXPECT_EQ(doc->sectionCopies().added(section("Приложение"), 1), c.converted) << what.toStdString();
        }
    }
    // The last case has no version record, so its message is the last one shown.
    EXPECT_EQ(prompts().texts().last(), "При открытии в файле не найдено сведений о версии XML-схемы. "
                                        "Выбрана версия \"06\" по умолчанию.");
}

TEST_F(ProjectReader, ProgressInFiftySteps)
{
    QStringList lines{Header, Version06};
    // Filled up to 120 lines in all, the header and version records included.
    while (lines.size() < 120)
        lines << "\"Титульный\",\"1\",\"ТТекст\",\"x\"";
    QStringList progress;
    project::readProject(*doc, projectBytes(lines), {}, programFolder, [&](const QString& s) { progress.append(s); });
    // 120 lines over 50 steps make 2.4, rounded up to a step every 3 lines, and 120 / 3 is 40.
    ASSERT_EQ(progress.size(), 40); // 120 lines, a step every 3
    EXPECT_EQ(progress.first(), "Открытие файла: 2% :" + QString(49, u'.'));
    // A step is worth 2% and one mark of the 50, so 40 steps end at 80% with ten dots left; the
    // reader does not fill the bar up.
    EXPECT_EQ(progress.last(), "Открытие файла: 80% " + QString(40, u':') + QString(10, u'.'));
}

TEST_F(ProjectReader, RefusalsLeaveTheProjectAsItWas)
{
    field("ТТекст").setText("открытый проект");
    // The name, the modified flag and the field are given values a fresh project would not have,
    // so a reset by a refused opening would be seen.
    projectFileState().TextFile = "План 7";
    doc->setModified(true);
    const QList<QString> before = snapshot(*doc);

    struct Case {
        QString path;
        QString message;
    };
    const QString other = writeProject("другой.kvx", {"\"Сорвин:DovAdevDrugoi\",\"583\"", Version06});
    const QString text = writeFile("текст.kvx", "просто текст\r\nбез записей\r\n");
    // A NUL before the first record: a project saved as UTF-16 by another program, and bytes
    // that are no text at all.
    const QString utf16 =
        writeFile("utf16.kvx", QByteArray("\xFF\xFE")
                                   + QByteArray(reinterpret_cast<const char*>((Header + "\r\n" + Version06).utf16()),
                                                2 * (Header.size() + 2 + Version06.size())));
    // The length is given because the NUL bytes would end a plain C string. A good section record
    // follows, and the file is still refused for what stands before it.
    const QString binary =
        writeFile("двоичный.kvx", QByteArray("PK\x03\x04\0\0", 6) + projectBytes({"\"Раздел\",\"План\",\"1\",\"1\""}));
    const QString backup = writeProject("план.kvx.bak", {Header});
    // The order of the checks shows in the messages: whether the file exists comes first, then its
    // name, and then its contents.
    const Case cases[] = {
        {folder + "/нет.kvx", "Файл не существует. " + folder + "/нет.kvx"},
        {"a.kv", "Файл не существует. a.kv"}, // missing comes before short
        {backup, "Расширение файла не соответствует необходимому расширению *.kvx."},
        {other, "Файл не является файлом технического плана. " + other},
        {text, "Файл не является файлом технического плана. " + text},
        {utf16, "Файл не является файлом технического плана. " + utf16},
        {binary, "Файл не является файлом технического плана. " + binary},
    };
    for (const Case& c : cases) {
        prompts().clear();
        const auto o = open(c.path, 1);
        EXPECT_FALSE(o.opened) << c.path.toStdString();
        // Exactly one message: a refusal must not go on to further checks and report them too.
        ASSERT_EQ(prompts().texts(), QStringList{c.message}) << c.path.toStdString();
        EXPECT_EQ(prompts().shown().back().icon, platform::MessageIcon::Warning);
        EXPECT_EQ(statuses.last(), "Файл не открыт.");
        EXPECT_EQ(snapshot(*doc), before) << c.path.toStdString();
        EXPECT_EQ(projectFileState().TextFile, "План 7");
        EXPECT_TRUE(doc->modified());
    }
    // The length check, for a path that exists.
    QDir::setCurrent(folder);
    // The name is relative and three characters long, and the current folder makes it exist, so
    // the length check is reached. That check also comes before the one on the extension, which .k
    // would fail.
    writeFile("a.k", "x");
    EXPECT_FALSE(open("a.k", 1).opened);
    EXPECT_EQ(prompts().texts().last(), "Длина имени файла меньше необходимой.");
}

// A project of the user's with stray control bytes (a NUL among them) and damaged lines after its
// head opens: what stands around them is read, the control bytes are left out of their records,
// the protocol names each line and what was done with it, and the file stays as it was until the
// user saves.
TEST_F(ProjectReader, StrayControlBytesAndDamagedLinesAreSkippedAndTold)
{
    QByteArray bytes = projectBytes({Header, Version06, "\"Раздел\",\"План\",\"2\",\"1\",\"1\""});
    // The CR LF is chopped off so that the NUL and the rest of the value continue the same line;
    // without the NUL the value reads as b, a blank and 2.
    bytes += projectBytes({"\"Титульный\",\"1\",\"ТТекст\",\"b"}).chopped(2) + QByteArray("\0", 1)
             + projectBytes({" 2\""}); // 4: a NUL in a value
    bytes += "\x01\x02\r\n";           // 5: nothing but controls
    // The literal is split after \x7F because a hex escape takes in all the hex digits that
    // follow, and the 1 would become part of it.
    bytes += projectBytes({"\"План\",\"2\",\"ЧУТочки\",\"1\",\"ЧУТНомер\",\"н\x7F"
                           "1\"",                                           // 6: DEL in a cell
                           "\"Титульный\",\"1\",\"ТКомбо\",\"без конца",    // 7: no closing quote
                           "просто текст",                                  // 8: no record
                           "\"Титульный\",\"1\"",                           // 9: too few fields
                           "\"Раздел\",\"Части\",\"много\",\"1\"",          // 10: a count that is none
                           "\"\x03Раздел\",\"Характеристики\",\"1\",\"1\"", // 11: a control in the keyword
                           "\"Титульный\",\"1\",\"ТМного\",\"после\""});    // 12
    const QString path = writeFile("повреждения.kvx", bytes);

    const auto o = open(path, 1);
    ASSERT_TRUE(o.opened);
    EXPECT_EQ(field("ТТекст").text(), "b 2");
    EXPECT_EQ(grid("ЧУТочки", 2)->textMatrix(1, 1), "н1");
    // The record without a closing quote is dropped whole rather than read as far as it goes.
    EXPECT_EQ(field("ТКомбо").text(), "");
    // The control byte is taken out before the keyword is compared, so this is still a section
    // record.
    EXPECT_TRUE(doc->sectionCopies().added(section("Характеристики"), 1));
    EXPECT_EQ(field("ТМного").text(), "после");
    EXPECT_EQ(o.read.damagedLines, (QList<int>{7, 8, 9, 10}));
    // Pairs of a line and the number of characters removed from it: 1 + 2 + 1 + 1 makes the 5 in
    // the status.
    EXPECT_EQ(o.read.cleanedLines, (QList<std::pair<int, int>>{{4, 1}, {5, 2}, {6, 1}, {11, 1}}));

    const QString status =
        "Файл открыт. Не загружено записей: 4. Удалено управляющих символов: 5 (первый - в строке 4 файла).";
    EXPECT_EQ(o.status, status);
    EXPECT_EQ(statuses.last(), status);
    ASSERT_EQ(prompts().texts().size(), 1);
    EXPECT_EQ(
        prompts().texts()[0].split("\r\n"),
        (QStringList{
            status
                + " Файл не изменен; при сохранении проекта не загруженные записи не будут "
                  "записаны, а значения будут записаны без удаленных символов:",
            "строка 7 файла: запись повреждена и пропущена", "строка 8 файла: запись повреждена и пропущена",
            "строка 9 файла: запись повреждена и пропущена", "строка 10 файла: запись повреждена и пропущена",
            "строка 4 файла: удалено управляющих символов: 1", "строка 5 файла: удалено управляющих символов: 2",
            "строка 6 файла: удалено управляющих символов: 1", "строка 11 файла: удалено управляющих символов: 1"}));
    EXPECT_EQ(*platform::Files().readBytes(path), bytes); // nothing written back
    EXPECT_FALSE(doc->modified());

    // Control bytes alone: the records are all read, and said so.
    prompts().clear();
    // Split after \x1F for the same reason as above, since the letter a is a hex digit too.
    ASSERT_TRUE(open(writeFile("управляющие.kvx", projectBytes({Header, Version06})
                                                      + projectBytes({"\"Титульный\",\"1\",\"ТТекст\",\"\x1F"
                                                                      "a\""})),
                     1)
                    .opened);
    EXPECT_EQ(field("ТТекст").text(), "a");
    EXPECT_EQ(statuses.last(), "Файл открыт. Удалено управляющих символов: 1 (первый - в строке 3 файла).");
    // With no record lost, the wording speaks of the values alone and says nothing of records that
    // will not be written.
    EXPECT_TRUE(prompts().texts().last().endsWith(
        " Файл не изменен; при сохранении проекта значения будут записаны без этих символов:\r\n"
        "строка 3 файла: удалено управляющих символов: 1"));
}

TEST_F(ProjectReader, EmptyFileIsAnEmptyProject)
{
    // The one answer is for the message that no version was found.
    const auto o = open(writeFile("пустой.kvx", ""), 1);
    ASSERT_TRUE(o.opened);
    EXPECT_EQ(defs.SchemaVersionCode, 6);
    EXPECT_EQ(field("МПВерсияXML").text(), "Версия 06");
    // The title section is added although no record asked for it, so an empty file still gives a
    // usable project.
    EXPECT_TRUE(doc->sectionCopies().added(section("Титульный"), 1));
}

TEST_F(ProjectReader, FileNameBox)
{
    const QString plans = programFolder + "/Планы КВХ";
    QDir().mkpath(plans);
    const QByteArray bytes = projectBytes({Header, Version06});
    platform::Files().writeBytesAtomically(plans + "/мой.KVX", bytes);
    ASSERT_TRUE(open(plans + "/мой.KVX").opened); // the extension in capitals passes
    // A file in the plans folder is known by its bare name, where one elsewhere keeps its path.
    EXPECT_EQ(projectFileState().TextFile, "мой");

    const QString one =
        writeProject("один путь.kvx", {Header, Version06, "\"Содержание\",\"1\",\"МПВсеФайлыОдинПуть\",\"Да\""});
    ASSERT_TRUE(open(one).opened);
    // This file lies outside the plans folder, but its МПВсеФайлыОдинПуть is checked and the bare
    // name is kept.
    EXPECT_EQ(projectFileState().TextFile, "один путь");
    EXPECT_EQ(project::projectFilePath(*doc), one); // saving goes back where it came from

    // A template gets a new project's name.
    bool converted = false;
    ASSERT_TRUE(project::Открыть(*doc, plans + "/мой.KVX", converted, project::OpenMode::Template).opened);
    EXPECT_EQ(projectFileState().TextFile, "План 1");
    // With no opened path remembered, saving goes to the new name in the plans folder and not over
    // the template.
    EXPECT_EQ(projectFileState().OpenedProjectPath, "");
    EXPECT_EQ(project::projectFilePath(*doc), plans + "/План 1.kvx");
}

// A project made apart (a plan's document read into a new project) is read into the open one as
// its saved text would be, whatever its fields and tables hold: line breaks, quotes and the
// marker in texts and cells, lists and chosen items, dates, empty rows and an empty last row,
// texts in column 0 and past the defined columns, the style columns, a copy the reader has no
// place for, and another schema version open before. The fields' events come in the same order
// with the same field and the same whole project before each handler, fields read after the
// tables among them.
TEST_F(ProjectReader, AProjectMadeApartIsReadAsItsTextWouldBe)
{
    // Row numbers come from the fixture's defs; that works because the definitions passed in are a
    // copy of them, still at version 6.
    auto made = [&](definitions::DefinitionStore& madeDefs) {
        auto d = std::make_unique<document::Document>(madeDefs);
        document::SectionCopyTables& s = d->sectionCopies();
        const int plan = section("План");
        s.setCopyCount(plan, 4);
        for (int c : {1, 2, 3})
            s.setAdded(plan, c, true);
        s.setCopyCount(section("Исходные"), 2);
        s.setAdded(section("Исходные"), 2, true); // a section of one copy: no place for it
        s.setAdded(section("Декларация"), 1, true);
        // Copy 1 is counted but not added, so the text it gets further down must not reach the
        // other project.
        s.setCopyCount(section("Характеристики"), 2);
        s.setAdded(section("Характеристики"), 2, true);
        s.setAdded(section("Приложение"), 1, true);
        d->buildCopies();
        d->buildCopy(plan, 4); // built, not added: nothing of it is written
        auto at = [&](const char* id, int copy = 1) { return d->Элемент(document::elementCode(copy, row(id))); };
        // Holds the three kinds of line break and quotes; the next field holds the marker itself
        // as plain text.
        at("ТТекст").setText(QStringLiteral("а\r\nб \"в\" г\nд\rе"));
        at("ТТекстН").setText(QStringLiteral("знак <ENTER> в тексте"));
        at("ТМного").setText(QStringLiteral("строка\r\n"));
        at("ТКомбо").setItems({QStringLiteral("один"), QStringLiteral("два")});
        at("ТКомбо").setListIndex(1);
        // Date and time are fixed, since empty ones would be filled from the clock and could
        // differ between the two readings.
        at("ТДата").setText(QStringLiteral("05.03.2021"));
        at("ТВремя").setText(QStringLiteral("14:05:09"));
        at("ТГалочкаДа").setChecked(false);
        at("ТГалочкаНет").setChecked(true);
        at("ТНадпись").setText(QStringLiteral("надпись"));
        at("ТИсправить").setText(QStringLiteral("<Record A=\"1\"/>"));
        at("ХНазначение", 1).setText(QStringLiteral("не добавлена"));
        at("ХНазначение", 2).setText(QStringLiteral("после документов"));
        at("ПрТекст").setText(QStringLiteral("после точек"));
        document::FlexGrid* points = at("ЧУТочки").grid();
        // Rows 7 and 8 stay empty, so the table ends in rows that hold nothing.
        points->setRows(9);
        points->setTextMatrix(1, 1, QStringLiteral("н1"));
        points->setTextMatrix(1, 2, QStringLiteral("10,5"));
        points->setTextMatrix(3, 2, QStringLiteral("в две\r\nстроки"));
        points->setTextMatrix(4, 4, QStringLiteral("окружн."));
        points->setTextMatrix(4, 5, QStringLiteral("пунктирная"));
        points->setTextMatrix(4, 6, QStringLiteral("желтый"));
        points->setPicture(4, 1, {1, 3}); // a style the reader does not give
        points->setTextMatrix(5, 0, QStringLiteral("номер"));
        // Adds a column that the definitions do not know, so the text put into it has no column id
        // to be written under.
        points->setCols(points->cols() + 1);
        points->setTextMatrix(6, points->cols() - 1, QStringLiteral("за графами"));
        // Omega is not a character of windows-1251.
        points->setTextMatrix(6, 3, QStringLiteral("Ω"));
        // Height, width and the current cell belong to the grid on screen and have no place in the
        // saved text, so the direct reading must not carry them over.
        points->setRowHeight(6, 500);
        points->setColWidth(2, 77);
        points->setRow(6);
        points->setCol(3);
        at("ЧУТочки", 2).grid()->setTextMatrix(1, 6, QStringLiteral("красный"));
        document::FlexGrid* third = at("ЧУТочки", 3).grid();
        third->setRows(4);
        // A colour name the program does not know, in a column that expects one.
        third->setTextMatrix(2, 6, QStringLiteral("нет такого"));
        at("ЧУТочки", 4).grid()->setTextMatrix(1, 1, QStringLiteral("не записана"));
        document::FlexGrid* documents = at("ИДДокументы").grid();
        documents->setRows(3);
        documents->setTextMatrix(2, 1, QStringLiteral("Договор"));
        document::FlexGrid* other = d->Элемент(document::elementCode(2, row("ИДДокументы"))).grid();
        other->setTextMatrix(1, 1, QStringLiteral("второй копии нет"));
        at("ФизЛицо").grid()->setTextMatrix(1, 1, QStringLiteral("Петров"));
        return d;
    };
    QStringList calls;
    test::ProjectEvents told;
    told.onReleasing = [&] { calls << QStringLiteral("releasing"); };
    told.onVersionApplied = [&](int code) { calls << QStringLiteral("version %1").arg(code); };
    struct Read {
        QStringList state;
        QStringList calls;
        project::ReadOutcome outcome;
        QStringList events;
        std::vector<QStringList> eventStates;
    };
    auto read = [&](bool throughText) {
        // Each reading makes its own source and its own open document on separate copies of the
        // definitions, so the first cannot affect the second.
        definitions::DefinitionStore madeDefs = defs;
        const std::unique_ptr<document::Document> m = made(madeDefs);
        definitions::DefinitionStore openDefs = defs;
        // The open project starts at version 3, so both ways have to switch it to 6 before they
        // can place values.
        openDefs.applySchemaVersion(3);
        document::Document open(openDefs);
        open.buildCopies();
        // Cleared after the set-up, so that just the notifications of the reading itself are kept.
        calls.clear();
        Read r;
        {
            // The log lives for the reading alone; its lists are copied out before the block ends,
            // and the state is taken after it.
            EventLog log(open, true);
            r.outcome = throughText
                            ? project::readProjectText(open, project::writeProjectText(*m, {}), {}, programFolder)
                            : project::file_io::readProjectOf(open, *m, {}, {}, programFolder);
            r.events = log.events;
            r.eventStates = log.states;
        }
        r.state = documentState(open);
        r.calls = calls;
        return r;
    };
    const Read expected = read(true);
    const Read adopted = read(false);
    expectSameSnapshot(adopted.state, expected.state);
    EXPECT_EQ(adopted.events, expected.events);
    // ASSERT, because the loop below indexes both lists by the length of one.
    ASSERT_EQ(adopted.eventStates.size(), expected.eventStates.size());
    for (size_t i = 0; i < expected.eventStates.size(); ++i) {
        SCOPED_TRACE(expected.events.value(qsizetype(i)).toStdString());
        expectSameSnapshot(adopted.eventStates[i], expected.eventStates[i]);
    }
    // Text, combo, date and check events; the last two after the documents' and the points' tables.
    const QStringList last = expected.events.mid(std::max<qsizetype>(0, expected.events.size() - 2));
    ASSERT_EQ(last.size(), 2) << expected.events.join(u'\n').toStdString();
    EXPECT_TRUE(last[0].contains(u"после документов") && last[1].contains(u"после точек"))
        << expected.events.join(u'\n').toStdString();
    for (const char* family : {"Text event 0", "TextM event 0", "Cm event 0", "DT event 0", "Ch event 1"})
        EXPECT_TRUE(std::any_of(expected.events.cbegin(), expected.events.cend(), [&](const QString& e) {
            // At least one event of each family must have come, or equal logs would prove nothing
            // about that kind of field.
            return e.startsWith(QString::fromUtf8(family));
        })) << family;
    EXPECT_EQ(adopted.calls, expected.calls);
    // The old project is released before the version changes, and each of the two is told once.
    EXPECT_EQ(adopted.calls, (QStringList{"releasing", "version 6"}));
    EXPECT_EQ(adopted.outcome.versionFound, expected.outcome.versionFound);
    EXPECT_EQ(adopted.outcome.version.code, 6);
    EXPECT_EQ(adopted.outcome.skippedLines, expected.outcome.skippedLines);
    QStringList unplaced[2];
    // Index 0 collects the reading through text and index 1 the direct one.
    for (int i = 0; i < 2; ++i)
        for (const project::UnplacedValue& v : (i ? adopted : expected).outcome.unplaced)
            unplaced[i] << project::unplacedValueText(v);
    EXPECT_EQ(unplaced[1], unplaced[0]);
    // The one value without a place is the cell set in the second copy of Исходные, a section that
    // can have a single copy.
    EXPECT_EQ(unplaced[0].size(), 1) << unplaced[0].join(u'\n').toStdString();
}

/*
 * Tests how xmldoc::AddStroka writes one grid row into an XML template and which findings it
 * reports. The rows at the top describe a small form; SetUp loads them together with a few
 * classifiers. write() then builds the grid, parses the template, runs the writer and returns the
 * document with the findings. Each test picks a table whose columns need one special treatment and
 * compares the serialised element and the finding texts. defs and values belong to the fixture, so
 * a change made to them holds for later writes of the same test.
 */
#include "export_fixture.h"
#include "platform/xml.h"
#include "xmldoc/row_writer.h"

using namespace kvx;
using platform::XmlDocument;
using platform::XmlNode;
using test::ColumnRow;
using test::FieldRow;

namespace {

const QString Section = QStringLiteral("Характеристики");

// Declares the tables by id and caption. write() turns the id into a table number, while the
// findings quote the caption, so a caption changed here also has to change in the expected texts.
QList<FieldRow> tableFields()
{
    QList<FieldRow> rows;
    for (const auto& [id, caption] : {std::pair{"ТПрил", "Приложения"},
                                      {"ТСтроки", "Строки"},
                                      {"ХКадНомерРанееЗУ", "Ранее присвоенные номера"},
                                      {"ТТочки", "Точки"},
                                      {"ТАдреса", "Адреса"},
                                      {"ТЧасти", "Части"},
                                      {"ТФайлы", "Файлы"},
                                      {"ТКоэф", "Коэффициенты"}})
        rows.append({.section = Section, .id = id, .kind = "Таблица", .caption = QString::fromUtf8(caption)});
    return rows;
}

// Declares the columns of each table. Their order within a table is the order of the cells given
// to write(): the first column appended for a table is grid column 1, since column 0 is left for
// the row number. Inserting or moving a column here shifts the cells in the tests of that table.
QList<ColumnRow> tableColumns()
{
    QList<ColumnRow> c;
    // Twelve columns without caption or path push the next two to grid columns 13 and 14, where
    // appendix() puts the files and the address.
    for (int i = 1; i <= 12; ++i)
        c.append({.table = "ТПрил", .id = QStringLiteral("П%1").arg(i)});
    c.append({.table = "ТПрил",
              .id = "ПФайлы",
              .caption = "Файлы приложения",
              .xmlPath = "STD_TP/Flat/Appendix/Images/Image/@Name"});
    c.append({.table = "ТПрил",
              .id = "ПАдрес",
              .caption = "Адрес приложения",
              .xmlPath = "STD_TP/Flat/Appendix/Images/Image/@URL"});

    c.append({.table = "ТСтроки", .id = "СДата", .caption = "Дата документа", .xmlPath = "R/Rows/Row/@Date"});
    c.append({.table = "ТСтроки", .id = "СИмя", .caption = "Имя", .xmlPath = "R/Rows/Row/Name"});
    c.append({.table = "ТСтроки", .id = "СА", .caption = "А", .xmlPath = "R/Rows/Row/Info/@a"});
    c.append({.table = "ТСтроки", .id = "СБ", .caption = "Б", .xmlPath = "R/Rows/Row/Info/@b"});
    // Cells hold classifier captions and the document gets the code: "Жилое" becomes 01 through
    // dKind. As the column is mandatory, an empty Kind element is kept and reported instead of
    // removed.
    c.append({.table = "ТСтроки",
              .id = "СВид",
              .caption = "Вид",
              .list = "dKind",
              .xmlPath = "R/Rows/Row/Kind",
              .mandatory = "1"});
    // Only is the sole child of Wrap in the template, so an empty cell must take Wrap away with
    // it.
    c.append({.table = "ТСтроки", .id = "СОдин", .caption = "Один", .xmlPath = "R/Rows/Row/Wrap/Only"});
    // The path of the context and its flag stand second.
    c.append({.table = "ТСтроки",
              .id = "СОбяз",
              .caption = "Обязательный",
              .xmlPath = "Q/Rows/Row/Must R/Rows/Row/Must",
              .mandatory = "0 1"});
    // Mandatory, but its path lies outside R/Rows/Row. An empty cell is not reported, and a filled
    // one, "z" in the tests, is written nowhere.
    c.append({.table = "ТСтроки", .id = "СЧужой", .caption = "Чужой", .xmlPath = "X/Y/Z", .mandatory = "1"});

    c.append({.table = "ХКадНомерРанееЗУ",
              .id = "ХРанееЗУТип",
              .caption = "Тип номера",
              .list = "dOld_Number",
              .xmlPath = "R/Rows/Row/@Type",
              .mandatory = "1"});
    c.append({.table = "ХКадНомерРанееЗУ",
              .id = "ХРанееЗУНомер",
              .caption = "Номер",
              .xmlPath = "R/Rows/Row/@Number",
              .mandatory = "1"});

    // The designation may carry a letter before the number; that letter goes to PointPref, an
    // attribute that has no column of its own.
    c.append({.table = "ТТочки",
              .id = "МсвНомТочки",
              .caption = "Номер характерной точки",
              .format = "-2",
              .maxLength = "22",
              .xmlPath = "TP/Pts/Pt/Ordinate/@NumGeopoint",
              .mandatory = "1"});
    c.append({.table = "ТТочки", .id = "МсвX", .caption = "X", .format = "00", .xmlPath = "TP/Pts/Pt/Ordinate/@X"});

    c.append({.table = "ТАдреса", .id = "АНомер", .caption = "Номер", .xmlPath = "TP/Rows/Row/@N"});
    c.append({.table = "ТАдреса",
              .id = "ААдрес",
              .caption = "Адрес",
              .list = "dAddress",
              .xmlPath = "TP/Rows/Row/Location"});

    c.append({.table = "ТЧасти",
              .id = "ЧНомер",
              .caption = "Номер части",
              .xmlPath = "TP/Flat/SubFlats/NewSubFlat/@NumberRecord"});
    c.append({.table = "ТЧасти",
              .id = "ЧПлощадь",
              .caption = "Площадь",
              .format = "0",
              .xmlPath = "TP/Flat/SubFlats/NewSubFlat/@Area"});
    c.append({.table = "ТЧасти",
              .id = "ЧЭтажи",
              .caption = "Расположение",
              .list = "ЧастиЭтажи",
              .xmlPath = "TP/Flat/SubFlats/NewSubFlat/PositionInObject"});

    // The three columns differ in their list, and with it in the formats accepted: jpg for
    // dVibratJPG, no complaint about tiff for dVibrat, and pdf, xml or zip for dVibratPXZ.
    c.append(
        {.table = "ТФайлы", .id = "ФJPG", .caption = "Рисунок", .list = "dVibratJPG", .xmlPath = "R/Rows/Row/@Jpg"});
    c.append({.table = "ТФайлы", .id = "ФЛюбой", .caption = "Файл", .list = "dVibrat", .xmlPath = "R/Rows/Row/@Any"});
    c.append({.table = "ТФайлы", .id = "ФPXZ", .caption = "Пакет", .list = "dVibratPXZ", .xmlPath = "R/Rows/Row/@Pxz"});

    // Has no xmlPath and so leaves nothing in the document. Its code completes the classifier name
    // of the next column: "Второй" is 2 in dFactor, which turns dQFactor into dQFactor2.
    c.append({.table = "ТКоэф", .id = "КФактор", .caption = "Фактор"});
    c.append(
        {.table = "ТКоэф", .id = "КЗначение", .caption = "Значение", .list = "dQFactor", .xmlPath = "R/Rows/Row/@Q"});
    return c;
}

// What a row left in the document and the protocol.
struct Written {
    XmlDocument doc;
    QStringList findings;
    // The first node the expression selects, as text; "-" for none.
    QString at(const char* xpath) const
    {
        const XmlNode n = doc.node().selectFirst(QString::fromUtf8(xpath));
        return n.isNull() ? QStringLiteral("-") : n.toString();
    }
};

// Fixture that drives the writer for one row at a time. gtest builds a new object for each test,
// so edits to defs and values do not leak between tests, though they do carry over from one
// write() to the next.
class RowWriter : public test::XmlExportTest {
protected:
    void SetUp() override
    {
        XmlExportTest::SetUp();
        // Classifiers are listed as name, code and caption split by single apostrophes, with a
        // doubled one between entries: dOld_Number has 01 and 03. dQFactor itself is left out and
        // just dQFactor2 exists, which the factor test relies on.
        load(tableFields(), tableColumns(),
             QStringLiteral("dKind'01'Жилое''dOld_Number'01'Инвентарный номер''dOld_Number'03'Кадастровый номер''"
                            "dFactor'2'Второй''dQFactor2'7'Семь''"));
        values.ObjectElementName = QStringLiteral("Flat");
        values.CurrentSectionCaption = QStringLiteral("Раздел");
        values.ExportSectionKey = QStringLiteral("Построения");
        values.PackageFolderPrefix = QStringLiteral("images\\");
        // The descriptor lists are taken from defs and therefore have to be set after load.
        values.ColumnXmlDescriptors.PathList = defs.ColumnXmlPath;
        values.ColumnXmlDescriptors.RequiredList = defs.ColumnXmlMandatory;
        // One empty string per column row, so no column demands a structure. PositionRecords fills
        // in "1" to turn the demand on.
        values.ColumnXmlDescriptors.StructureRequired = QStringList(defs.columnRowCount());
    }

    // Writes the cells as grid row 1 of the table into the template; elemMain is the first
    // element the expression selects, the row's element its child number vsego.
    Written write(const char* table, const QStringList& cells, const QString& xml, const char* elemMain,
                  const QString& stroka, const QString& nod = QStringLiteral("Row"), int vsego = 1)
    {
        // Drops the findings of an earlier write, so numbering starts at 1 again and the expected
        // texts do not depend on the writes before.
        restartProtocol();
        const int num = defs.НомерЗакладки(QString::fromUtf8(table));
        // Two rows and one column more than there are cells: row 0 takes the captions, column 0
        // stays blank for the row number. With no cells the grid has column 0 alone.
        document::FlexGrid grid(2, int(cells.size()) + 1);
        for (int i = 1; i <= cells.size(); ++i) {
            grid.setTextMatrix(0, i, defs.ColumnCaption.value(xmldoc::FindColumnDescriptor(num, i, defs)));
            grid.setTextMatrix(1, i, cells[i - 1]);
        }
        Written w{XmlDocument::parse(xml), {}};
        EXPECT_FALSE(w.doc.isNull()) << xml.toStdString();
        XmlNode main = w.doc.node().selectFirst(QString::fromUtf8(elemMain));
        xmldoc::AddStroka(stroka, grid, 1, nod, main, vsego, num, values, defs);
        w.findings = findings();
        return w;
    }

    xmldoc::ExportValues values;
};

const QString Table = QStringLiteral("Некорректно заполнена таблица ");
const QString Possibly = QStringLiteral("Возможно, некорректно заполнена таблица ");

// Fills a row of the appendix table. Indexes 12 and 13 become grid columns 13 and 14, the files
// and the address; the twelve cells before them stay empty.
QStringList appendix(const QString& files, const QString& address)
{
    QStringList cells(14);
    cells[12] = files;
    cells[13] = address;
    return cells;
}

const QString AppendixTemplate = QStringLiteral(
    "<STD_TP><Flat><Appendix><A0/><A1/><A2/><A3/><A4/><A5/><A6/><A7/><A8/><A9/><Images><Image/></Images></Appendix>"
    "</Flat></STD_TP>");

} // namespace

// The files cell is split at "|", each name is trimmed, cut free of its folder and given the
// prefix, and "-" counts as no file. Of the three entries in "C:\docs\a.pdf| b.pdf |-" two Image
// elements remain.
TEST_F(RowWriter, DocumentFilesOfAnAppendix)
{
    const QString stroka = QStringLiteral("STD_TP/Flat/Appendix");
    Written w = write("ТПрил", appendix("C:\\docs\\a.pdf| b.pdf |-", ""), AppendixTemplate, "//Flat", stroka);
    EXPECT_EQ(w.at("//Images"), "<Images><Image Name=\"images\\a.pdf\"/><Image Name=\"images\\b.pdf\"/></Images>");
    EXPECT_EQ(w.findings, QStringList());
    // With an address as well, the URL gets an Image of its own in front of the two file images:
    // three elements from one template.
    w = write("ТПрил", appendix("a.pdf|b.pdf", "u"), AppendixTemplate, "//Flat", stroka);
    EXPECT_EQ(w.at("//Images"),
              "<Images><Image URL=\"u\"/><Image Name=\"images\\a.pdf\"/><Image Name=\"images\\b.pdf\"/></Images>");
    // No files: the bare template image goes with its images element; an address alone stays.
    EXPECT_EQ(write("ТПрил", appendix("", ""), AppendixTemplate, "//Flat", stroka).at("//Images"), "-");
    EXPECT_EQ(write("ТПрил", appendix("-", "u"), AppendixTemplate, "//Flat", stroka).at("//Images"),
              "<Images><Image URL=\"u\"/></Images>");

    const QString scheme =
        QStringLiteral(" не соответствует XML-схеме, так как формат файла не соответствует указанному.");
    w = write("ТПрил", appendix("plan.jpg", ""), AppendixTemplate, "//Flat", stroka);
    EXPECT_EQ(w.at("//Images"), "<Images><Image Name=\"images\\plan.jpg\"/></Images>") << "written all the same";
    EXPECT_EQ(w.findings,
              QStringList{"Ошибка: 1. " + Table
                          + "\"Приложения\" в разделе \"Раздел\". При выгрузке "
                            "электронного документа необходимо прикладывать файлы изображений в формате pdf. "
                            "Значение \"images\\plan.jpg\" поля \"Файлы приложения\" в строке 1"
                          + scheme});

    // Version 2 recommends by the section.
    defs.SchemaVersionCode = 2;
    const QString advice = QStringLiteral("Предупреждение: 1. ") + Possibly
                           + "\"Приложения\" в разделе \"Раздел\". При выгрузке электронного документа рекомендуется "
                             "прикладывать файлы изображений в ";
    const QString notAsAdvised =
        QStringLiteral(" не соответствует данным рекомендациям, так как формат файла не соответствует ");
    // Each section has its own formats: jpg for "План", jpg, dwg, tiff or pdf for "Построения" and
    // pdf for "Исходные". An empty finding means the write has to stay silent, as a.jpg does under
    // "План".
    const struct {
        QString section, file, finding;
    } cases[] = {
        {"План", "a.pdf",
         advice
             + "разделе \"План\" в формате jpg. Значение \"images\\a.pdf\" поля \"Файлы приложения\" "
               "в строке 1"
             + notAsAdvised + "указанному."},
        {"План", "a.jpg", {}},
        {"Построения", "a.doc",
         advice
             + "графических разделах в форматах jpg, dwg, tiff (tif), pdf. Значение "
               "\"images\\a.doc\" поля \"Файлы приложения\" в строке 1"
             + notAsAdvised + "указанным."},
        {"Исходные", "a.jpg",
         advice
             + "текстовых разделах в формате pdf. Значение \"images\\a.jpg\" поля \"Файлы "
               "приложения\" в строке 1"
             + notAsAdvised + "указанному."},
    };
    for (const auto& c : cases) {
        values.ExportSectionKey = c.section;
        w = write("ТПрил", appendix(c.file, ""), AppendixTemplate, "//Flat", stroka);
        EXPECT_EQ(w.findings, c.finding.isEmpty() ? QStringList() : QStringList{c.finding}) << c.file.toStdString();
    }
}

// The same row template is written with different cells. Columns are handled from the last to the
// first, which is why "Обязательный" is reported before "Вид", and "Вид" before the date. Id
// belongs to no column and must come through untouched.
TEST_F(RowWriter, ValuesRemovalsAndTheColumnOrder)
{
    const QString row =
        QStringLiteral("<R><Rows><Row Id=\"1\" Date=\"\"><Name/><Info a=\"\" b=\"\"/><Kind/><Wrap><Only/></Wrap>"
                       "<Must/></Row></Rows></R>");
    const QString place = QStringLiteral("\"Строки\" в разделе \"Раздел\". ");
    // The first arg() fills %1, the finding's number, and the second %2, the column caption.
    const QString required =
        QStringLiteral("Ошибка: %1. ") + Table + place + "Не заполнено обязательное поле \"%2\" в строке 1.";
    // Cells stand in column order. In the third case the empty a goes while Info stays for the
    // sake of b, and "-" in "Обязательный" counts as empty, so Must is reported. In the fourth the
    // date is short enough to be checked but names no real day, so the attribute goes and an error
    // is reported.
    const struct {
        QStringList cells;
        QString row;
        QStringList findings;
    } cases[] = {
        // Empty: attributes go, an element without attributes then too, the parent of an only
        // child, a plain element; required ones stay and are reported, last column first.
        {{"", "", "", "", "", "", "", ""},
         "<Row Id=\"1\"><Kind/><Must/></Row>",
         {required.arg(1).arg("Обязательный"), required.arg(2).arg("Вид")}},
        {{"31.12.2019", "Имя", "1", "2", "Жилое", "x", "m", "z"},
         "<Row Id=\"1\" Date=\"2019-12-31\"><Name>Имя</Name><Info a=\"1\" "
         "b=\"2\"/><Kind>01</Kind><Wrap><Only>x</Only></Wrap>"
         "<Must>m</Must></Row>",
         {}},
        // A date of 11 characters or more is no date to check; a document number stays as typed.
        {{"31.12.2019 г.", "01-02-2003", "", "2", "Жилое", "", "-", ""},
         "<Row Id=\"1\" Date=\"31.12.2019 г.\"><Name>01-02-2003</Name><Info b=\"2\"/><Kind>01</Kind><Must/></Row>",
         {required.arg(1).arg("Обязательный")}},
        // A value the classifier lacks is named with it, not called missing.
        {{"32.13.2019", "", "", "", "Нежилое", "", "m", ""},
         "<Row Id=\"1\"><Kind/><Must>m</Must></Row>",
         {"Ошибка: 1. " + Table + place
              + "Значение \"Нежилое\" поля \"Вид\" в строке 1 не найдено в классификаторе "
                "\"dKind\" и не сохранено в электронный документ.",
          "Ошибка: 2. " + Table + place
              + "Значение \"32.13.2019\" поля \"Дата документа\" в строке 1 не соответствует "
                "формату даты."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cells.join(u'|').toStdString());
        const Written w = write("ТСтроки", c.cells, row, "/R/Rows", QStringLiteral("R/Rows/Row"));
        EXPECT_EQ(w.at("//Row"), c.row);
        EXPECT_EQ(w.findings, c.findings);
    }

    // A grid of the row numbers alone writes nothing; a row element that is not there takes
    // nothing, while the cells are still checked.
    Written w = write("ТСтроки", {}, row, "/R/Rows", QStringLiteral("R/Rows/Row"));
    // Compared with a reparsed template, not with the source text, so that differences in
    // serialising alone cannot fail the test.
    EXPECT_EQ(w.doc.toString(), XmlDocument::parse(row).toString());
    EXPECT_EQ(w.findings, QStringList());
    // vsego is 2 while Rows has one Row, so there is no target; the two findings come from the two
    // empty mandatory columns.
    w = write("ТСтроки", {"", "", "", "", "", "", "", ""}, row, "/R/Rows", QStringLiteral("R/Rows/Row"), "Row", 2);
    EXPECT_EQ(w.doc.toString(), XmlDocument::parse(row).toString());
    EXPECT_EQ(w.findings.size(), 2);
}

// The "-" that counts as empty for Must is kept for a former number and draws a warning instead.
TEST_F(RowWriter, FormerNumbers)
{
    const QString row = QStringLiteral("<R><Rows><Row Type=\"\" Number=\"\"/></Rows></R>");
    Written w = write("ХКадНомерРанееЗУ", {"Кадастровый номер", "-"}, row, "/R/Rows", QStringLiteral("R/Rows/Row"));
    EXPECT_EQ(w.at("//Row"), "<Row Type=\"03\" Number=\"-\"/>");
    EXPECT_EQ(w.findings,
              QStringList{"Предупреждение: 1. " + Possibly
                          + "\"Ранее присвоенные номера\" в разделе \"Раздел\". Значения поля \"Номер\" в строке 1 "
                            "\"-\" допускается только в случаях, когда помещение ставится на учет одновременно "
                            "со зданием или сооружением, в котором оно расположено."});
    // A cadastral number is checked as one; a number of another kind is not.
    w = write("ХКадНомерРанееЗУ", {"03", "660101001"}, row, "/R/Rows", QStringLiteral("R/Rows/Row"));
    // The cell held the code here instead of the caption; a code is taken as it is.
    EXPECT_EQ(w.at("//Row"), "<Row Type=\"03\" Number=\"660101001\"/>");
    ASSERT_EQ(w.findings.size(), 1);
    EXPECT_TRUE(w.findings[0].startsWith("Ошибка: 1. " + Table
                                         + "\"Ранее присвоенные номера\" в разделе \"Раздел\". В поле "
                                           "\"Номер\" строки 1 введено значение \"660101001\""))
        << w.findings[0].toStdString();
    w = write("ХКадНомерРанееЗУ", {"Инвентарный номер", "660101001"}, row, "/R/Rows", QStringLiteral("R/Rows/Row"));
    EXPECT_EQ(w.findings, QStringList());
}

// A cell such as "м12" is taken apart: the digits go to NumGeopoint and the letter to PointPref.
// The prefix "н" passes silently, while "м" brings a warning but is written too. Without digits
// NumGeopoint stays empty, giving one error for the missing number and another for the mandatory
// column.
TEST_F(RowWriter, PointDesignationsOfVersion06)
{
    const QString points =
        QStringLiteral("<TP><Pts><Pt><Ordinate NumGeopoint=\"\" PointPref=\"\" X=\"\"/></Pt></Pts></TP>");
    const QString place = QStringLiteral("Номер характерной точки в разделе \"Раздел\". ");
    const struct {
        QString cell, ordinate;
        QStringList findings;
    } cases[] = {
        {"н12", "<Ordinate NumGeopoint=\"12\" PointPref=\"н\"/>", {}},
        {"12", "<Ordinate NumGeopoint=\"12\"/>", {}},
        {"м12",
         "<Ordinate NumGeopoint=\"12\" PointPref=\"м\"/>",
         {"Предупреждение: 1. " + Possibly + place
          + "Обозначение точки в строке 1 содержит лишние символы, кроме "
            "разрешенного префикса \"н\". Проверьте правильность ввода обозначения точки."}},
        {"н",
         "<Ordinate NumGeopoint=\"\" PointPref=\"н\"/>",
         {"Ошибка: 1. " + Table + place + "В обозначении точки в строке 1 не найден порядковый номер точки.",
          "Ошибка: 2. " + Table
              + "\"Точки\" в разделе \"Раздел\". Не заполнено обязательное поле \"Номер характерной "
                "точки\" в строке 1."}},
    };
    for (const auto& c : cases) {
        const Written w = write("ТТочки", {c.cell, ""}, points, "/TP/Pts", QStringLiteral("TP/Pts/Pt"));
        EXPECT_EQ(w.at("//Ordinate"), c.ordinate) << c.cell.toStdString();
        EXPECT_EQ(w.findings, c.findings) << c.cell.toStdString();
    }
    // From here the designation is not split: "н12" goes whole into NumGeopoint and PointPref
    // keeps its template value. Format "00" turns the cell 1 into 1.00.
    defs.SchemaVersionCode = 3;
    EXPECT_EQ(write("ТТочки", {"н12", "1"}, points, "/TP/Pts", QStringLiteral("TP/Pts/Pt")).at("//Ordinate"),
              "<Ordinate NumGeopoint=\"н12\" PointPref=\"\" X=\"1.00\"/>");
}

// The first cell is a key, not just a value: it is matched against NumberRecord, and the rest of
// the row goes to the matching NewSubFlat.
TEST_F(RowWriter, SubObjects)
{
    const QString parts = QStringLiteral("<TP><Flat><SubFlats><NewSubFlat NumberRecord=\"1\" Area=\"\"/>"
                                         "<NewSubFlat NumberRecord=\"2\" Area=\"\"/></SubFlats></Flat></TP>");
    const QString stroka = QStringLiteral("TP/Flat/SubFlats");
    const QString nod = QStringLiteral("SubFlats");
    // The row goes to the sub-object its first cell names; an attribute-less one stays.
    Written w = write("ТЧасти", {"2", "12,34"}, parts, "//SubFlats", stroka, nod);
    // The comma is read as the decimal separator, and format "0" leaves one decimal: 12,34 gives
    // 12.3.
    EXPECT_EQ(w.at("//SubFlats"), "<SubFlats><NewSubFlat NumberRecord=\"1\" Area=\"\"/><NewSubFlat NumberRecord=\"2\" "
                                  "Area=\"12.3\"/></SubFlats>");
    // No sub-object has number 3, so the row is dropped without a finding.
    w = write("ТЧасти", {"3", "5"}, parts, "//SubFlats", stroka, nod);
    EXPECT_EQ(w.doc.toString(), XmlDocument::parse(parts).toString());
    EXPECT_EQ(w.findings, QStringList());
    // In version 2 the sub-objects are the siblings of elemMain.
    defs.SchemaVersionCode = 2;
    w = write("ТЧасти", {"2", "7"}, parts, "//NewSubFlat", stroka, QStringLiteral("Sub_Flat"));
    EXPECT_EQ(w.at("//NewSubFlat[2]"), "<NewSubFlat NumberRecord=\"2\" Area=\"7.0\"/>");
}

TEST_F(RowWriter, AddressCells)
{
    // Has to be a named variable: a temporary would end with this statement, before the writes.
    test::ScopedTypeWords typeWords;
    const QString rows = "<TP><Rows><Row N=\"\">" + QString::fromUtf8(test::LocationTemplate) + "</Row></Rows></TP>";
    // Builds an address cell of count parts. Counted from 0, part 3 is the region, 7 the street, 8
    // the house, 14 the note, 15 the other text and 16 the consolidation name. count must be at
    // least 9; the later parts are set only if the list is long enough to hold them.
    auto address = [](int count, const QString& region) {
        QStringList parts(count);
        parts[3] = region;
        parts[7] = QStringLiteral("Ленина");
        parts[8] = QStringLiteral("5");
        if (count > 14)
            parts[14] = QStringLiteral("примечание");
        if (count > 15)
            parts[15] = QStringLiteral("иное");
        if (count > 16)
            parts[16] = QStringLiteral("СНТ");
        return parts.join(u'\'');
    };
    const QString levels = QStringLiteral("<Street Name=\"Ленина\" Type=\"ул\"/><Level1 Type=\"д\" Value=\"5\"/>");
    const QString warning = "Предупреждение: 1. " + Possibly + "\"Адреса\" в разделе \"Раздел\". ";
    // A missing region is written as 99 and an unknown one as 98, each with a warning, so Region
    // is not left empty. Other and Name_consolidation appear only when the cell has part 15 or 16
    // for them.
    const struct {
        int count;
        QString region, location, finding;
    } cases[] = {
        {15, "Сахалинская обл", "<Location><Region>65</Region>" + levels + "<Note>примечание</Note></Location>", {}},
        {16,
         "Сахалинская обл",
         "<Location><Region>65</Region>" + levels + "<Other>иное</Other><Note>примечание</Note></Location>",
         {}},
        {17, "",
         "<Location><Region>99</Region>" + levels
             + "<Other>иное</Other><Note>примечание</Note><Name_consolidation>СНТ</Name_consolidation></Location>",
         warning
             + "В адресе поля \"Адрес\" в строке 1 не указан субъект Российской Федерации, в электронный документ "
               "записан код \"99\"."},
        {15, "Байконур г", "<Location><Region>98</Region>" + levels + "<Note>примечание</Note></Location>",
         warning
             + "Субъект Российской Федерации \"Байконур г\" в адресе поля \"Адрес\" в строке 1 не найден, в "
               "электронный документ записан код \"98\"."},
    };
    for (const auto& c : cases) {
        const Written w =
            write("ТАдреса", {"1", address(c.count, c.region)}, rows, "/TP/Rows", QStringLiteral("TP/Rows/Row"));
        EXPECT_EQ(w.at("//Location"), c.location) << c.count;
        EXPECT_EQ(w.findings, c.finding.isEmpty() ? QStringList() : QStringList{c.finding}) << c.count;
    }
    // Fewer than 15 parts is no address to write: reported, and the element goes, here with
    // the row whose only child it is.
    const Written w =
        write("ТАдреса", {"1", address(14, "Сахалинская обл")}, rows, "/TP/Rows", QStringLiteral("TP/Rows/Row"));
    EXPECT_EQ(w.doc.toString(), "<TP><Rows/></TP>");
    EXPECT_EQ(w.findings, QStringList{warning
                                      + "Значения поля \"Адрес\" в строке 1 не является корректным и не сохранено "
                                        "в электронный документ."});
}

// Columns are handled from the last to the first, so "Пакет" is reported before "Файл". Errors and
// warnings have counters of their own: the second write yields warning 1, error 1, warning 2.
TEST_F(RowWriter, FileReferences)
{
    const QString row = QStringLiteral("<R><Rows><Row Jpg=\"\" Any=\"\" Pxz=\"\"/></Rows></R>");
    const QString place = QStringLiteral("\"Файлы\" в разделе \"Раздел\". ");
    Written w = write("ТФайлы", {"plan.png", "C:\\пример\\XML\\файл.tiff", "a.zip"}, row, "/R/Rows",
                      QStringLiteral("R/Rows/Row"));
    EXPECT_EQ(w.at("//Row"), "<Row Jpg=\"images\\plan.png\" Any=\"images\\файл.tiff\" Pxz=\"images\\a.zip\"/>");
    EXPECT_EQ(w.findings,
              QStringList{"Ошибка: 1. " + Table + place
                          + "При выгрузке электронного документа в данном разделе "
                            "необходимо прикладывать файлы изображений в формате jpg. Значение \"images\\plan.png\" "
                            "поля \"Рисунок\" в строке 1 не соответствует XML-схеме, так как формат файла не "
                            "соответствует указанному."});

    // Names are now written as typed. The path advice then falls on a.doc and on the full path,
    // but not on images/рис.jpg, which starts with the package folder even though its slash is a
    // forward one.
    values.ReplaceFullPaths = false;
    w = write("ТФайлы", {"images/рис.jpg", "C:\\пример\\XML\\файл.tiff", "a.doc"}, row, "/R/Rows",
              QStringLiteral("R/Rows/Row"));
    EXPECT_EQ(w.at("//Row"), "<Row Jpg=\"images/рис.jpg\" Any=\"C:\\пример\\XML\\файл.tiff\" Pxz=\"a.doc\"/>");
    EXPECT_EQ(
        w.findings,
        (QStringList{
            "Предупреждение: 1. " + Possibly + place
                + "При выгрузке электронного документа рекомендуется "
                  "заменять полные пути к файлам на пути, построенные от корневой папки ZIP-архива. Значение "
                  "\"a.doc\" поля \"Пакет\" в строке 1 не соответствует данным рекомендациям. При необходимости "
                  "установите галочку \"Заменять в электронном документе полные пути к прилагающимся файлам на "
                  "пути, построенные от корневой папки ZIP-архива\" в разделе \"Содержание\".",
            "Ошибка: 1. " + Table + place
                + "При выгрузке электронного документа в данном разделе необходимо "
                  "прикладывать файлы в форматах pdf, xml или zip. Значение \"a.doc\" поля \"Пакет\" в строке 1 не "
                  "соответствует XML-схеме, так как формат файла не соответствует указанным.",
            "Предупреждение: 2. " + Possibly + place
                + "При выгрузке электронного документа рекомендуется "
                  "заменять полные пути к файлам на пути, построенные от корневой папки ZIP-архива. Значение "
                  "\"C:\\пример\\XML\\файл.tiff\" поля \"Файл\" в строке 1 не соответствует данным рекомендациям. "
                  "При необходимости установите галочку \"Заменять в электронном документе полные пути к "
                  "прилагающимся файлам на пути, построенные от корневой папки ZIP-архива\" в разделе "
                  "\"Содержание\"."}));
}

// The first write finds "Семь" in dQFactor2 as 7. With the factor empty the name stays dQFactor,
// which is not loaded, so the value is refused and Q is removed.
TEST_F(RowWriter, QualityFactorsByTheFactorBeforeThem)
{
    const QString row = QStringLiteral("<R><Rows><Row Q=\"\" N=\"1\"/></Rows></R>");
    EXPECT_EQ(write("ТКоэф", {"Второй", "Семь"}, row, "/R/Rows", QStringLiteral("R/Rows/Row")).at("//Row"),
              "<Row Q=\"7\" N=\"1\"/>");
    const Written w = write("ТКоэф", {"", "Семь"}, row, "/R/Rows", QStringLiteral("R/Rows/Row"));
    EXPECT_EQ(w.at("//Row"), "<Row N=\"1\"/>");
    EXPECT_EQ(w.findings, QStringList{"Ошибка: 1. " + Table
                                      + "\"Коэффициенты\" в разделе \"Раздел\". Значение \"Семь\" "
                                        "поля \"Значение\" в строке 1 не найдено в классификаторе \"dQFactor\" и не "
                                        "сохранено в электронный документ."});
}

// The cell text is cleaned on its way: the unclosed ENTER marker, the XML declaration and the
// comment do not reach the document. XMLTextNode picks the branch that is kept: "да" keeps
// Position, "нет" keeps Levels. File names inside the record get the package prefix, as those in
// plain cells do.
TEST_F(RowWriter, PositionRecords)
{
    const QString parts =
        QStringLiteral("<TP><Flat><SubFlats><NewSubFlat NumberRecord=\"\"><PositionInObject/></NewSubFlat>"
                       "<Other/></SubFlats></Flat></TP>");
    const QString stroka = QStringLiteral("TP/Flat/SubFlats");
    const QString record =
        QStringLiteral("<PositionInObject><XMLTextNode>%1</XMLTextNode><ENTER><Levels><Level N=\"1\"/>"
                       "</Levels><Position><Plan Name=\"C:\\пример\\план.jpg\"/></Position></PositionInObject>");
    // Text that is not XML leaves the required element empty and reports an error; an empty record
    // that is not required takes the element away.
    const struct {
        QString cell;
        bool structureRequired;
        QString position;
        QStringList findings;
    } cases[] = {
        {record.arg("да"),
         false,
         "<PositionInObject><XMLTextNode>да</XMLTextNode><Position><Plan "
         "Name=\"images\\план.jpg\"/></Position></PositionInObject>",
         {}},
        {record.arg("нет"),
         false,
         "<PositionInObject><XMLTextNode>нет</XMLTextNode><Levels><Level N=\"1\"/></Levels></PositionInObject>",
         {}},
        {"<?xml version=\"1.0\"?><ENTER><!-- этажи --><PositionInObject><Levels/></PositionInObject>",
         false,
         "<PositionInObject><Levels/></PositionInObject>",
         {}},
        {"не XML",
         true,
         "<PositionInObject/>",
         {"Ошибка: 1. " + Table
          + "\"Части\" в разделе \"Раздел\". Некорректная структура в поле \"Расположение\" в строке 1. "
            "Сведения не выгружены в электронный документ."}},
        {"<PositionInObject/>", false, "-", {}},
    };
    for (const auto& c : cases) {
        // fill sets the flag for every column and keeps the list's length. Setting it each round
        // stops the "1" of one case from reaching the next.
        values.ColumnXmlDescriptors.StructureRequired.fill(c.structureRequired ? QStringLiteral("1") : QString());
        const Written w = write("ТЧасти", {"1", "", c.cell}, parts, "//SubFlats", stroka);
        EXPECT_EQ(w.at("//PositionInObject"), c.position) << c.cell.toStdString();
        EXPECT_EQ(w.findings, c.findings) << c.cell.toStdString();
    }
}

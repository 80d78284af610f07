/*
 * Checks how CheckCellValue turns a typed value into the text for the XML and which finding it
 * records when the value does not fit. The lengths and formats in the rows loaded by SetUp decide
 * the treatment, so the expected results are tied to those rows. The text comes back as the return
 * value and the finding through the protocol file, and both are compared.
 */
#include "export_fixture.h"
#include "xmldoc/cell_values.h"

using kvx::xmldoc::CheckCellValue;

namespace {

class CellValues : public kvx::test::XmlExportTest {
protected:
    void SetUp() override
    {
        // Must run as well: it starts the protocol and sets the section caption "Раздел", which
        // the expected findings quote.
        XmlExportTest::SetUp();
        load({{.section = "Характеристики", .id = "Т", .kind = "Таблица", .caption = QStringLiteral("Таблица Т")},
              {.section = "Характеристики", .id = "Площадь", .kind = "Текст", .maxLength = "5", .format = "0"}},
             {{.table = "Т", .id = "Plain", .maxLength = "4"},
              {.table = "Т", .id = "Coord", .format = "00"},
              {.table = "Т", .id = "Keep", .format = "-1"},
              {.table = "Т", .id = "Run", .format = "-2"},
              {.table = "Т", .id = "ИРТочка", .format = "00"},
              {.table = "Т", .id = "ЗУУчНомерЕГРОКН", .maxLength = "9"}});
    }
};

// Indexes into the column rows loaded in SetUp, from 0 for Plain to 5 for Zone. A row added or
// moved there needs the same change here.
enum Column { Plain, Coord, Keep, Running, Point, Zone };

const QString ZoneFormat = QStringLiteral(
    " не соответствует формату кадастрового номера зоны. Формат значения: «Кадастровый номер КО».«Кадастровый номер "
    "КР»."
    "«Номер типа зоны».Порядковый номер зоны в данном типе. Типы зоны: 0 - территория, 1 - ЗОУИТ, 2 - ТЗ, 3 - особая "
    "экономическая зона. Если это особая экономическая зона, то может указыватся код 3, 30,31..39.");

QString zoneError(const QString& value)
{
    return "Ошибка: 1. Некорректно заполнено поле \"ЗУУчНомерЕГРОКН\" таблицы \"Таблица Т\" в разделе \"Раздел\". "
           "Введенное значение \""
           + value + "\"" + ZoneFormat;
}

// Row 2 in this text is the row number that the table test passes to CheckCellValue.
QString notANumber(const QString& value, const QString& column)
{
    return "Ошибка: 1. Некорректно заполнена таблица \"Таблица Т\" в разделе \"Раздел\". Значение \"" + value
           + "\" поля \"" + column + "\" в строке 2 не является числом.";
}

} // namespace

TEST_F(CellValues, LengthsNumbersAndZoneNumbers)
{
    // Format "00" gives two decimals, "-1" only turns the comma into a point and removes spaces,
    // and "-2" leaves the text alone. A value that fails comes back as typed, together with a
    // finding. For ИРТочка the leading letter is dropped and "5" gets no decimals in spite of its
    // format.
    const struct {
        int column;
        QString value;
        QString written;
        QString finding;
    } cases[] = {
        {Coord, "", "", {}},
        {Coord, "-", "-", {}},
        {Zone, "-", "-", {}},
        {Plain, "abcdef", "abcd", {}},
        {Plain, "12,5", "12,5", {}},
        {Coord, "12,3456", "12.35", {}},
        {Coord, "7", "7.00", {}},
        {Coord, "0,125", "0.12", {}}, // a tie goes to the even digit
        {Coord, "0,135", "0.14", {}},
        {Coord, "2.675", "2.68", {}}, // decided on the decimal text, not the binary value
        {Coord, "-3", "-3.00", {}},
        {Coord, "1 250,5", "1250.50", {}},
        {Coord, "12 м", "12 м", notANumber("12 м", "Coord")},
        {Coord, "abc", "abc", notANumber("abc", "Coord")},
        {Keep, "12,5", "12.5", {}},
        {Keep, "12 345", "12345", {}},
        {Keep, "1 234 567,25", "1234567.25", {}},
        {Keep, "12 м", "12 м", notANumber("12 м", "Keep")},
        {Running, "2,5", "2,5", {}},
        {Running, "3", "3", {}},
        {Running, "н12", "н12", {}},
        {Point, "н5", "5", {}},
        {Point, "н", "н", notANumber("н", "ИРТочка")},
        {Zone, "50.01.1.27", "50.01.1.2", {}}, // the check sees the value as typed, the cut comes after
        {Zone, "50.1.31.7", "50.1.31.7", {}},
        {Zone, "50.1.0.1", "50.1.0.1", {}},
        {Zone, "50.1.4.7", "50.1.4.7", zoneError("50.1.4.7")},
        {Zone, "50.1.41.7", "50.1.41.7", zoneError("50.1.41.7")},
        {Zone, "50.1.1", "50.1.1", zoneError("50.1.1")},
        {Zone, "50.1.1.", "50.1.1.", zoneError("50.1.1.")},
        {Zone, "123.1.1.1", "123.1.1.1", zoneError("123.1.1.1")},
        {Zone, "5a.1.1.1", "5a.1.1.1", zoneError("5a.1.1.1")},
    };
    for (const auto& c : cases) {
        // findings() returns everything since the last restart, and each expected finding has the
        // number 1, so every case needs an empty protocol.
        restartProtocol();
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(CheckCellValue(c.column, c.value, true, 2, defs), c.written);
        EXPECT_EQ(findings(), c.finding.isEmpty() ? QStringList() : QStringList{c.finding});
    }
}

TEST_F(CellValues, ASingleFieldTakesItsFormatFromTheFieldTable)
{
    // With false as third argument the index means a single field, and the finding names neither
    // table nor row. Format "0" gives one decimal, and the tie in 12,25 goes to the even digit,
    // 12.2. "123456" is first cut to five characters and then formatted, so "12345.0" ends up
    // longer than maxLength.
    const int field = defs.НомерЗакладки(QStringLiteral("Площадь"));
    EXPECT_EQ(CheckCellValue(field, QStringLiteral("12,25"), false, 0, defs), "12.2");
    EXPECT_EQ(CheckCellValue(field, QStringLiteral("123456"), false, 0, defs), "12345.0");
    EXPECT_EQ(CheckCellValue(field, QStringLiteral("12 кв"), false, 0, defs), "12 кв");
    EXPECT_EQ(findings(), QStringList{"Ошибка: 1. Некорректно заполнено поле \"Площадь\" в разделе \"Раздел\". "
                                      "Значение \"12 кв\" не является числом."});
}

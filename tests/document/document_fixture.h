#pragma once
// A small set of definitions for the document tests: every field kind in "Титульный", a
// settings box, a documents table whose record columns are shaded, one field of "Части" and
// a point table in "План". Loaded as generation 3 and made active as version 6 (13 sections).

#include "definitions/definition_store.h"
#include "document/document.h"
#include "support/definition_records.h"

namespace kvx::test {

struct FixtureRows {
    // Field rows.
    static constexpr int Text = 0, MultiLine = 1, Hidden = 2, Date = 3, Time = 4, CheckYes = 5, CheckNo = 6, Combo = 7,
                         Separator = 8, Label = 9, Calculated = 10, UnknownKind = 11, Setting = 12, Documents = 13,
                         PartText = 14, Points = 15, PlanText = 16, RowCount = 17;
    // Sections of set B.
    static constexpr int Title = 0, Contents = 1, Source = 2, Parts = 6, Plan = 9;
};

// One field row, captioned "Подпись " and its id.
inline QString fieldRecord(const QString& section, const QString& id, const QString& kind, const QString& size,
                           const QString& shade = QString())
{
    return fieldTableText({FieldRow{.section = section, .id = id, .kind = kind, .size = size, .shade = shade}},
                          QStringLiteral("Подпись "));
}

// One column row, captioned "Графа " and its id.
inline QString columnRecord(const QString& section, const QString& table, const QString& id, const QString& width,
                            const QString& kind = QString(), const QString& list = QString())
{
    return columnTableText(
        {ColumnRow{.section = section, .table = table, .id = id, .width = width, .kind = kind, .list = list}},
        QStringLiteral("Графа "));
}

inline definitions::DefinitionTexts fixtureTexts()
{
    const QString t = QStringLiteral("Титульный");
    QString fields;
    fields += fieldRecord(t, "ТЛТекст", "Текст", "1");
    fields += fieldRecord(t, "ТЛМного", "Текст", "3");
    fields += fieldRecord(t, "ТЛСкрыт", "ТекстН", "4");
    fields += fieldRecord(t, "ТЛДата", "Дата", "1");
    fields += fieldRecord(t, "ТЛВремя", "Время", "1");
    fields += fieldRecord(t, "ТЛДа", "ГалочкаДа", "1");
    fields += fieldRecord(t, "ТЛНет", "ГалочкаНет", "1");
    fields += fieldRecord(t, "ТЛСписок", "Комбо", "1");
    fields += fieldRecord(t, "", "Разделитель", "1");
    fields += fieldRecord(t, "ТЛНадпись", "Надпись", "1");
    fields += fieldRecord(t, "ТЛРасчет", "Расчет", "0");
    fields += fieldRecord(t, "ТЛЧто", "Непонятно", "1");
    fields += fieldRecord("Содержание", "МПФлаг", "ГалочкаДа", "1");
    fields += fieldRecord("Исходные", "ИДДокументы", "Таблица", "5", "1");
    fields += fieldRecord("Части", "ЧЧасть", "Текст", "1");
    fields += fieldRecord("План", "ЧУТочки", "Таблица", "10");
    fields += fieldRecord("План", "КРПлан", "Текст", "1");

    QString columns;
    columns += columnRecord("Исходные", "ИДДокументы", "ИДокНаим", "30", "20", "InputData/Documents/Document06");
    columns += columnRecord("Исходные", "ИДДокументы", "ИДДРекв", "30", "20", "InputData/Documents/Document06");
    columns += columnRecord("Исходные", "ИДДокументы", "ИДокДата", "40");
    columns += columnRecord("Исходные", "ИДДокументы", "ИДДРеквXML", "0", "", "ИДокНаим ИДДРекв");
    columns += columnRecord("Исходные", "ИДДокументы", "ИДокНет", "-1");
    for (const char* id : {"ЧУТКонтур", "ЧУТНомер", "ЧУТX", "ЧУТY", "ЧУТСимвол", "ЧУТЦвет", "ЧУТЛиния", "ЧУТЦветЛ"})
        columns += columnRecord("План", "ЧУТочки", QString::fromUtf8(id), "12");

    definitions::DefinitionTexts texts;
    texts.fields[2] = fields;
    texts.columns[2] = columns;
    return texts;
}

// Loads the fixture into a store and makes it active as version 6.
inline void loadFixture(definitions::DefinitionStore& store)
{
    store.LoadDefinitionTables(fixtureTexts());
    store.applySchemaVersion(6);
}

} // namespace kvx::test

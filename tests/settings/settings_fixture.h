#pragma once
// Small definitions for the settings tests: the engineer fields, pick-list and classifier
// combos and a few tables with list columns, in generation 3 (version 6) and generation 2
// (version 3); and a classifier dictionary with the shapes the combos and the picker care
// about. Loaded into the program's definitions and document, as the settings code uses them.

#include "definitions/definition_store.h"
#include "document/document.h"
#include "frame/names.h"
#include "platform/program_folder.h"
#include "platform/text_codec.h"
#include "support/definition_records.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace kvx::test {

// One field row of one line, captioned "Подпись " and its id.
inline QString fieldRecord(const QString& section, const QString& id, const QString& kind,
                           const QString& list = QString(), const QString& mandatory = QString())
{
    return fieldTableText({FieldRow{.section = section, .id = id, .kind = kind, .mandatory = mandatory, .list = list}},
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

inline QString engineerFields(bool withRegistryFields)
{
    const QString t = QStringLiteral("Титульный");
    QString f;
    f += fieldRecord(t, "КИВыбрать", "Комбо");
    f += fieldRecord(t, "КИФФам", "Текст", {}, "1");
    f += fieldRecord(t, "КИФИмя", "Текст", {}, "1");
    f += fieldRecord(t, "КИФОтч", "Текст");
    f += fieldRecord(t, "КИДокФЮ", "Текст", {}, "1");
    f += fieldRecord(t, "КИТелефонКИ", "Текст", {}, "1");
    f += fieldRecord(t, "КИАдрес", "Текст", {}, "1");
    f += fieldRecord(t, "КИЭлАдрес", "Текст", {}, "1");
    f += fieldRecord(t, "КИОргКИ", "Текст");
    f += fieldRecord(t, "КИОргКИАдрес", "Текст");
    if (withRegistryFields) {
        f += fieldRecord(t, "КИФСНИЛС", "Текст", {}, "1");
        f += fieldRecord(t, "КИСРО", "Текст", {}, "1");
    }
    return f;
}

inline definitions::DefinitionTexts settingsTexts()
{
    definitions::DefinitionTexts texts;
    for (int g : {0, 1, 2}) {
        const bool v6 = g == 2;
        QString f = engineerFields(v6);
        f += fieldRecord("Титульный", "ТЛГород", "Комбо");
        f += fieldRecord("Титульный", "ТЛДокумент", "Комбо", "dAllDocuments06");
        f += fieldRecord("Исходные", "ИДГеоОснова", "Таблица");
        f += fieldRecord("Исходные", "ИДСредстваИзмерений", "Таблица");
        f += fieldRecord("Исходные", "ИДСистемыКоординат", "Таблица");
        f += fieldRecord("Характеристики", "ХУлица", "Комбо");
        f += fieldRecord("Характеристики", "ХТабл", "Таблица");
        f += fieldRecord("Части", "ЧЧасть", "Комбо");
        texts.fields[g] = f;

        QString c;
        c += columnRecord("Исходные", "ИДГеоОснова", "ИДГНазв", "20", "10");
        c += columnRecord("Исходные", "ИДГеоОснова", "ИДГТип", "20", "10");
        c += columnRecord("Исходные", "ИДГеоОснова", "ИДГКласс", "20", "10");
        c += columnRecord("Исходные", "ИДСредстваИзмерений", "ИДСНаим", "50", "10");
        c += columnRecord("Исходные", "ИДСредстваИзмерений", "ИДСНомер", "30");
        c += columnRecord("Исходные", "ИДСистемыКоординат", "ИДСКНаим", "70", "10");
        c += columnRecord("Исходные", "ИДСистемыКоординат", "ИДСККод", "15", "10");
        c += columnRecord("Характеристики", "ХТабл", "ХТПрибор", "20", "10");
        c += columnRecord("Характеристики", "ХТабл", "ХТПрим", "30");
        c += columnRecord("Характеристики", "ХТабл", "ХТСостояние", "20", "10", "ddGeodesSprav");
        c += columnRecord("Характеристики", "ХТабл", "ХТСкрыт", "-1", "10");
        texts.columns[g] = c;
    }
    QString d;
    auto row = [&d](const char* name, const QString& code, const QString& text, const char* flag = "") {
        d += QString::fromUtf8(name) + u'\'' + code + u'\'' + text + u'\'' + QString::fromUtf8(flag) + u'\'';
    };
    row("dAllDocuments06", "008001000000", "Документы, удостоверяющие личность физического лица");
    row("dAllDocuments06", "008001001000", "Паспорт гражданина Российской Федерации");
    row("dAllDocuments06", "008001006000", "Дипломатический паспорт");
    for (int i = 1; i <= 7; ++i)
        row("dSeven", QString::number(i), QStringLiteral("Семь %1").arg(i));
    for (int i = 1; i <= 8; ++i)
        row("dEight", QString::number(i), QStringLiteral("Восемь %1").arg(i));
    for (int i = 1; i <= 9; ++i)
        row("dFlagged", QStringLiteral("0%1").arg(i), QStringLiteral("Отмеченный %1").arg(i), "1");
    row("ddGeodesSprav", "627001000000", "сохранился");
    row("ddGeodesSprav", "627002000000", "утрачен");
    row("dWall", "1123456789012", "Стена длинная", "1");
    row("dWall", "123456789012", "Стена", "1");
    row("dTree", "010000", "Группа");
    row("dTree", "010100", "Подгруппа");
    row("dTree", "010101", "Лист первый");
    row("dTree", "010102", "Лист второй");
    row("dTree", "020000", "Вторая группа");
    row("dConstructions", "1", "Стена кирпичная");
    row("dConstructions", "2", "Перекрытие");
    texts.classifiers = d;
    return texts;
}

// Removes every file of the program folder, so each test starts without list files.
inline void clearProgramFolder()
{
    QDir dir(platform::ProgramFolder::path());
    for (const QString& name : dir.entryList(QDir::Files))
        dir.remove(name);
}

// The program's definitions and document on the fixture, version `code` applied, a new
// document with every page built.
inline document::Document& loadSettingsFixture(int code = 6)
{
    definitions::DefinitionStore& d = definitions::definitions();
    d.LoadDefinitionTables(settingsTexts());
    d.applySchemaVersion(code);
    document::Document& doc = document::document();
    doc.unload();
    doc.buildCopies();
    return doc;
}

// Adds copy `copy` of a section (and counts it) and builds its values.
inline void addCopy(document::Document& doc, const QString& sectionKey, int copy)
{
    const int s = definitions::НомерРаздела(sectionKey);
    ASSERT_GE(s, 0) << sectionKey.toStdString();
    doc.sectionCopies().setAdded(s, copy, true);
    if (doc.sectionCopies().copyCount(s) < copy)
        doc.sectionCopies().setCopyCount(s, copy);
    doc.buildCopy(s, copy);
}

inline int codeOf(const QString& fieldId, int copy = 1)
{
    return document::elementCode(copy, definitions::НомерЗакладки(fieldId));
}

inline document::ElementHandle field(const QString& fieldId, int copy = 1)
{
    return document::Элемент(codeOf(fieldId, copy));
}

inline QString readFileText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return platform::TextCodec::decode(f.readAll());
}

inline void writeFileText(const QString& path, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(platform::TextCodec::encode(text));
}

} // namespace kvx::test

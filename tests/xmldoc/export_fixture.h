#pragma once
// The XML-export protocol started afresh for each test, read back line by line, and
// definition stores made of a few rows.

#include "definitions/definition_store.h"
#include "frame/protocol.h"
#include "frame/text_normalisation.h"
#include "platform/files.h"
#include "support/definition_records.h"
#include "support/texts.h"

#include <QStringList>
#include <array>
#include <gtest/gtest.h>

namespace kvx::test {

class XmlExportTest : public testing::Test {
protected:
    void SetUp() override
    {
        restartProtocol();
        frame::CurrentSectionCaption = QStringLiteral("Раздел");
    }

    static void restartProtocol()
    {
        frame::ProtocolKind kind = frame::ProtocolKind::XmlExport;
        frame::WriteProtocol(true, {}, 0, 0, true, {}, false, false, false, -1, kind);
    }

    // The findings recorded since the test began: the protocol's lines after its heading.
    static QStringList findings()
    {
        return platform::Files()
            .readTextLines(frame::ProtocolFilePath(frame::ProtocolKind::XmlExport))
            .value_or(QStringList{})
            .mid(2);
    }

    // Generation 3 (schema version 6) made of the rows; the version is set afterwards.
    void load(const QList<FieldRow>& fields, const QList<ColumnRow>& columns, const QString& classifiers = {},
              int schemaVersion = 6)
    {
        definitions::DefinitionTexts texts;
        texts.fields[2] = fieldTableText(fields);
        texts.columns[2] = columnTableText(columns);
        texts.classifiers = classifiers;
        defs.LoadDefinitionTables(texts);
        defs.applySchemaVersion(6);
        defs.SchemaVersionCode = schemaVersion;
    }

    definitions::DefinitionStore defs;
};

// A part of the program's recognition lists of address type words, for the tests' addresses;
// the lists are given back as they were.
class ScopedTypeWords {
public:
    ScopedTypeWords() : saved_(words())
    {
        words() = {};
        words()[1] = QStringList{"р-н", "Район"};
        words()[2] = QStringList{"г", "Город", "пгт", "Поселок городского типа"};
        words()[3] = QStringList{"р-н", "Район"};
        words()[4] = QStringList{"с/с", "Сельсовет"};
        words()[5] = QStringList{"нп", "Населенный пункт", "д", "Деревня"};
        words()[6] = QStringList{"ул", "Улица", "Аллея", "Аллея", "б-р", "Бульвар"};
        words()[7] = QStringList{"д", "Дом", "вл", "Владение"};
        words()[8] = QStringList{"корп", "Корпус", "д", "Дом"};
        words()[9] = QStringList{"строен", "Строение", "корп", "Корпус"};
        words()[10] = QStringList{"кв", "Квартира", "пом", "помещение"};
    }
    ~ScopedTypeWords() { words() = saved_; }
    ScopedTypeWords(const ScopedTypeWords&) = delete;
    ScopedTypeWords& operator=(const ScopedTypeWords&) = delete;

private:
    static std::array<QStringList, 11>& words() { return frame::AddressTypeLists().AddressTypeWords; }
    std::array<QStringList, 11> saved_;
};

// The template of an address element in the old Location layout, 17 children.
inline const char* const LocationTemplate =
    "<Location><Code_OKATO/><Code_KLADR/><Postal_Code/><Region/><District Name=\"\" Type=\"\"/>"
    "<City Name=\"\" Type=\"\"/><Urban_District Name=\"\" Type=\"\"/><Soviet_Village Name=\"\" Type=\"\"/>"
    "<Locality Name=\"\" Type=\"\"/><Street Name=\"\" Type=\"\"/><Level1 Type=\"\" Value=\"\"/>"
    "<Level2 Type=\"\" Value=\"\"/><Level3 Type=\"\" Value=\"\"/><Apartment Type=\"\" Value=\"\"/>"
    "<Other/><Note/><Name_consolidation/></Location>";

} // namespace kvx::test

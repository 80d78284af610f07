#pragma once
// Rows of the built-in definition tables as the tests write them: one description of a field
// row, one of a table-column row, and the table text a list of them makes (the format of
// definitions/definition_tables.h: fixed-width records of apostrophe-terminated items).
//
// Every item is empty unless set; every member has an initializer, so a row names only the
// items it sets. The members a row most often sets come first, so short rows read as
// {section, id, kind, size}; the others are named with designated initializers.

#include <QList>
#include <QString>

#include <optional>

namespace kvx::test {

// One row of a field table (FieldDefinitionTable); the numbers are the items of the record.
struct FieldRow {
    QString section{};                  // 0
    QString id{};                       // 1
    QString kind{};                     // 4
    QString size = QStringLiteral("1"); // 5: lines of a text box, visible rows of a table
    std::optional<QString> caption{};   // 2: unset, the caption prefix and the id
    QString hint{};                     // 3
    QString highlight{};                // 6
    QString action{};                   // 7: action code
    QString xmlPath{};                  // 8
    QString mandatory{};                // 9: XML mandatory flags
    QString maxLength{};                // 10
    QString list{};                     // 11: classifier, record kind or hidden XML field
    QString format{};                   // 12: number format
    QString passportPathV1{};           // 13
    QString passportPathV2{};           // 14
    QString actXmlPath{};               // 15
    QString actXmlMandatory{};          // 16
    QString shade{};                    // 17: shade the record columns
    QString extractPath{};              // 18
};

// One row of the table-column table (TableColumnTable), in record order.
struct ColumnRow {
    QString section{};                    // 0
    QString table{};                      // 1: field id of the table field
    QString id{};                         // 2
    std::optional<QString> caption{};     // 3: unset, the caption prefix and the id
    QString width = QStringLiteral("20"); // 4: percent; 0 hidden, -1 no grid column
    QString kind{};                       // 5: cell editor kind
    QString format{};                     // 6: number format
    QString maxLength{};                  // 7
    QString list{};                       // 8
    QString xmlPath{};                    // 9
    QString mandatory{};                  // 10: XML mandatory flags
};

// The table text of the rows, one record each. A row without a caption of its own is
// captioned `captionPrefix` followed by its id (the id alone when the prefix is empty).
QString fieldTableText(const QList<FieldRow>& rows, const QString& captionPrefix = QString());
QString columnTableText(const QList<ColumnRow>& rows, const QString& captionPrefix = QString());

} // namespace kvx::test

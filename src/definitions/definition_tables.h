#pragma once
// The built-in definition tables as column arrays, and the table-text format they are kept in.
//
// A table text is a run of items separated by apostrophes, with no record separator: every
// record has a fixed number of items (the table's width) and the text ends with an apostrophe.
// Items are used exactly as written; they hold no apostrophe and no character 0.
//
// The program keeps each table as a UTF-8 file (resources/definitions/, compiled in as Qt
// resources). The table text of a file is its lines concatenated without their line breaks;
// lines beginning with "#" are comments and empty lines are ignored; "¶" inside an item
// stands for CR LF.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace kvx::definitions {

// Record widths of the tables.
inline constexpr int FieldRecordWidth = 20;
inline constexpr int ColumnRecordWidth = 11;
inline constexpr int GuidanceRecordWidth = 4;
inline constexpr int ClassifierRecordWidth = 4;

// The fields and sections of a document, one row per field; one table per generation.
// Every column has one entry per row.
struct FieldDefinitionTable {
    QStringList SectionKey; // 0: the rows of one section are contiguous
    QStringList FieldId;    // 1: unique ignoring case; empty on most separators
    QStringList Caption;    // 2: may begin with "! " and "* "
    QStringList Hint;       // 3
    QStringList FieldKind;  // 4: "Текст", "Таблица", "Разделитель" ...
    // Item 5 (lines of a text box, visible rows of a table) is loaded into four columns.
    QList<int> FieldSizeCurrent;    // size in effect: the user's sizes and the page layout change it
    QList<int> FieldSizeDefault;    // size as loaded, never changed
    QList<int> FieldLayoutSize;     // working value of the page layout
    QList<int> TableFirstColumnRow; // once active: first TableColumnTable row of a table field, else -1
    QStringList Highlight;          // 6: "1" = light yellow background
    QStringList ActionCode;         // 7
    QStringList XmlPath;            // 8: blank-separated paths
    QStringList XmlMandatory;       // 9: one flag per path
    QStringList MaxLength;          // 10
    QStringList ListName;           // 11: classifier, nested-record kind or hidden XML field
    QStringList NumberFormat;       // 12
    QStringList PassportPathV1;     // 13
    QStringList PassportPathV2;     // 14
    QStringList ActXmlPath;         // 15
    QStringList ActXmlMandatory;    // 16
    QStringList ShadeRecordColumns; // 17
    QStringList ExtractPath;        // 18
    // Item 19 is always empty and not kept.

    int rowCount() const { return int(FieldId.size()); }
};

// The columns of the table fields, one row per column; the rows of one table are contiguous.
struct TableColumnTable {
    QStringList ColumnSectionKey;   // 0
    QStringList TableId;            // 1: field id of the table field
    QStringList ColumnId;           // 2: unique within its table
    QStringList ColumnCaption;      // 3
    QList<int> ColumnWidthPercent;  // 4: percent of the grid width; 0 hidden; -1 no grid column
    QStringList ColumnKindCode;     // 5: cell editor kind ("", "1" ... "4", "10", "20")
    QStringList ColumnNumberFormat; // 6
    QStringList ColumnMaxLength;    // 7
    QStringList ColumnListName;     // 8
    QStringList ColumnXmlPath;      // 9
    QStringList ColumnXmlMandatory; // 10

    int rowCount() const { return int(ColumnId.size()); }
};

// Texts of the hint panel; two generations, A and B.
struct GuidanceTextTable {
    QStringList HintSectionKey; // 0
    QStringList HintFieldId;    // 1: field, table or column id; empty for the whole section
    QStringList HintText;       // 2
    QStringList HintHeading;    // 3

    int rowCount() const { return int(HintFieldId.size()); }
};

// The coded value lists, one for all generations; the rows of one classifier are contiguous.
struct ClassifierDictionary {
    QStringList ClassifierName;     // 0
    QStringList ClassifierCode;     // 1
    QStringList ClassifierText;     // 2
    QStringList ClassifierShowCode; // 3: "1" = drop-downs show code, " - " and text

    int rowCount() const { return int(ClassifierName.size()); }
};

// One table text cut into records.
struct ParsedTable {
    QList<QStringList> columns; // `width` columns of `records` entries each
    int records = 0;
    int items = 0; // items of the text, the one after the final apostrophe included
    // The text held whole records and ended with an apostrophe.
    bool whole() const { return items == records * int(columns.size()) + 1; }
};

// Cuts a table text into records of `width` items. The number of records is the item count
// divided by the width, rounded to the nearest whole number (halves to even), so a text
// without its final apostrophe still gives all its records. A last record that is more than
// half there is kept and its missing items are empty; every column has the same length.
ParsedTable parseTableText(QStringView text, int width);

// The table text of a definition file (UTF-8 bytes in the line format above).
QString tableTextFromFile(const QByteArray& utf8);
// The items of a size or width column as whole numbers (halves to even); 0 for an item that
// is not a number.
QList<int> wholeNumbers(const QStringList& texts);

FieldDefinitionTable fieldTableFromText(QStringView text);
TableColumnTable columnTableFromText(QStringView text);
GuidanceTextTable guidanceTableFromText(QStringView text);
ClassifierDictionary classifierDictionaryFromText(QStringView text);

// The definition files of the program, with the width of their records.
struct DefinitionFile {
    const char* name;
    int width;
};
inline constexpr DefinitionFile DefinitionFiles[] = {
    {"fields-1.txt", FieldRecordWidth},         {"fields-2.txt", FieldRecordWidth},
    {"fields-3.txt", FieldRecordWidth},         {"columns-1.txt", ColumnRecordWidth},
    {"columns-2.txt", ColumnRecordWidth},       {"columns-3.txt", ColumnRecordWidth},
    {"guidance-a.txt", GuidanceRecordWidth},    {"guidance-b.txt", GuidanceRecordWidth},
    {"classifiers.txt", ClassifierRecordWidth},
};

// The folder of the built-in files among the program's resources.
inline const QString BuiltInDefinitionFolder = QStringLiteral(":/definitions");

// The table texts of every definition file in a folder; a missing file gives an empty text.
struct DefinitionTexts {
    QString fields[3]; // generations 1, 2, 3
    QString columns[3];
    QString guidanceA;
    QString guidanceB;
    QString classifiers;

    static DefinitionTexts fromFolder(const QString& folder);
    static DefinitionTexts builtIn() { return fromFolder(BuiltInDefinitionFolder); }
};

} // namespace kvx::definitions

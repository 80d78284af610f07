#pragma once
// The definition tables of the program: three generations of fields and table columns, two of
// guidance texts, one classifier dictionary, and the active slot that every reader uses.
//
// The active slot is the store itself: `definitions().FieldId[row]`, `.TableId[row]`,
// `.SectionKeys[s]`, `.ClassifierText[row]` ... Readers may change only the working columns
// (`FieldSizeCurrent`, `FieldLayoutSize`, `ColumnWidthPercent`); the id columns are indexed
// when a generation becomes active, which is what makes every lookup a hash look-up.
//
// Start-up, headless:
//     definitions().LoadDefinitionTables();   // all tables, generation 1 active, section set A
//     definitions().applySchemaVersion(6);    // generation 3, set B, guidance B, indexes
//
// Lookups that find nothing return -1 (0 for `НомерГрафы`).

#include "definitions/definition_tables.h"
#include "definitions/section_sets.h"

#include <QHash>
#include <array>
#include <functional>

namespace kvx::definitions {

// Generation of the fields and table columns a schema version code uses:
// 2 for code 3, 3 for code 6, 1 for every other code (2, 5, 33, 63).
int generationFor(int schemaVersionCode);
// Guidance texts of generation A for codes below 6 and for 33, B for every other code.
bool usesGuidanceA(int schemaVersionCode);
// The user's grid-settings file in the program folder: "inikvx.txt" for code 2,
// "inikvx_03.txt" for every other code.
QString gridSettingsFilePath(int schemaVersionCode);

inline constexpr int SectionFirstFieldRowSize = 101;

class DefinitionStore : public FieldDefinitionTable,
                        public TableColumnTable,
                        public GuidanceTextTable,
                        public ClassifierDictionary,
                        public SectionSet {
public:
    // The schema version of the open project: 2, 3, 5, 6, 33 or 63. Written by the main window
    // (start-up, opening a file, a new project); every write is followed by applying it.
    int SchemaVersionCode = 6;

    // Built-in widths of the active table columns, taken whenever the active generation changes;
    // `ColumnWidthPercent` is compared with it when the grid settings are written.
    QList<int> ColumnWidthDefault;

    // First field row of each section of the active section set; the rows of section s are
    // SectionFirstFieldRow[s] .. SectionFirstFieldRow[s + 1] - 1, and the entry after the last
    // section (and every later one) holds the number of field rows.
    std::array<int, SectionFirstFieldRowSize> SectionFirstFieldRow{};

    // Loads every table: section set A, generation 1 parsed into the active slot and its
    // section rows indexed, then the generation slots, guidance A (active) and B, the
    // classifiers; at the end the user's field sizes of `SchemaVersionCode`, the first column
    // rows of the tables and the column widths (`ЗагрузитьНастройкиТаблиц`). A missing or
    // malformed table never stops the others from loading.
    void LoadDefinitionTables(const DefinitionTexts& texts);
    void LoadDefinitionTables() { LoadDefinitionTables(DefinitionTexts::builtIn()); }

    // Sets `SchemaVersionCode` and makes its definitions active: guidance texts, section set,
    // active fields and columns, first field rows, the user's field sizes, first column rows.
    // (The menus, pages and phrases of a version switch are the main window's.)
    void applySchemaVersion(int schemaVersionCode);

    // The steps, each reading `SchemaVersionCode`.
    void SelectGuidanceTexts();
    void SetSectionSet();
    void SelectDefinitionTables();
    void BuildSectionFirstFieldRow();
    // Reads the "Размер" lines of the grid-settings file: `FieldSizeCurrent` of the named field
    // becomes the size rounded to a whole number (halves to even). Empty lines are passed over;
    // a field that is not in the active table and a size that is not a number change nothing.
    void LoadUserFieldSizes();
    // The same for lines already read (a grid-size file of another window's tables).
    void applyFieldSizeLines(const QStringList& lines);
    // Makes tables of the caller's own the active slot, indexed as a generation is: a store
    // of a window of its own (the nested-record editor's). The built-in widths are taken and
    // the first field rows of the sections built; the generation slots stay empty.
    void setActiveTables(FieldDefinitionTable fields, TableColumnTable columns, ClassifierDictionary classifiers,
                         SectionSet sections);
    // -1 for every row that is not of kind "Таблица", the first row of its columns for every
    // table field (-1 when the table has no columns). `resetFirst` is kept for the callers'
    // sake: the lookup it resets no longer depends on its previous hit.
    void BuildTableFirstColumnRow(bool resetFirst);

    // Lookups over the active slot, O(1).
    // The lowest field row whose id equals `fieldId` ignoring case; -1 when there is none
    // or when the id is empty (separators have no id).
    int НомерЗакладки(const QString& fieldId) const;
    int FindFieldRow(const QString& fieldId) const { return НомерЗакладки(fieldId); }
    // The first column row of a table (id compared ignoring case); -1 when the table has
    // no columns, so the first table of a generation (row 0) stays distinguishable.
    // `reset` does not change the result.
    int НомерНачальныйТаблицы(const QString& tableId, bool reset = false) const;
    // The 1-based grid column of a column within its table (both ids compared exactly);
    // 0 when the table does not exist or has no such column.
    int НомерГрафы(const QString& tableId, const QString& columnId) const;
    // The index of a section key in the active section set (ignoring case); -1 when absent.
    int НомерРаздела(const QString& sectionKey) const;

    // Classifier lookups. `value` may be a code, a text, "code - text" or "text (code)"
    // (the last ignoring case); returns the first matching row's text (`returnText`) or
    // code, or "" when nothing matches. Names and values are compared with blanks trimmed;
    // codes of "dWall" longer than 12 characters lose their first character.
    QString НайтиВКлассификаторе(const QString& value, const QString& classifier, bool returnText) const;
    // The text of the first row of the classifier with that code ("text (code)" for the
    // classifiers whose name holds "dAllDocuments"); "" when there is none.
    QString НайтиВКлассификатореТекст(const QString& code, const QString& classifier) const;

    // The generation slots (1, 2, 3), never changed after loading.
    const FieldDefinitionTable& fieldGeneration(int generation) const;
    const TableColumnTable& columnGeneration(int generation) const;
    const GuidanceTextTable& guidanceA() const { return m_guidanceA; }
    const GuidanceTextTable& guidanceB() const { return m_guidanceB; }
    // The generation in the active slot (1, 2 or 3).
    int activeGeneration() const { return m_activeGeneration; }

    // The active slot as tables.
    const FieldDefinitionTable& fields() const { return *this; }
    const TableColumnTable& columns() const { return *this; }
    const GuidanceTextTable& guidance() const { return *this; }
    const ClassifierDictionary& classifiers() const { return *this; }
    const SectionSet& sections() const { return *this; }
    int fieldRowCount() const { return FieldDefinitionTable::rowCount(); }
    int columnRowCount() const { return TableColumnTable::rowCount(); }

private:
    // The lowest position of each key ignoring case. Keys are looked up as given first, since
    // callers mostly write ids as the tables do; only a miss pays for the upper-casing.
    class KeyIndex {
    public:
        void build(const QStringList& keys);
        int find(const QString& key) const;

    private:
        QHash<QString, int> m_exact;
        QHash<QString, int> m_upper;
    };

    struct ClassifierIndex {
        QHash<QString, int> byText, byCode, byDashForm, byBracketFormLower;
    };

    void indexFields();
    void indexColumns();
    void indexSections();
    void indexClassifiers();
    const ClassifierIndex* classifierIndex(const QString& classifier) const;

    std::array<FieldDefinitionTable, 3> m_fieldGenerations;
    std::array<TableColumnTable, 3> m_columnGenerations;
    GuidanceTextTable m_guidanceA;
    GuidanceTextTable m_guidanceB;
    int m_activeGeneration = 1;

    KeyIndex m_fieldRows;
    KeyIndex m_tableFirstRows;
    QHash<QString, QHash<QString, int>> m_columnNumberByTable; // exact ids
    KeyIndex m_sections;
    QHash<QString, QList<int>> m_classifierRows;               // by trimmed name
    mutable QHash<QString, ClassifierIndex> m_classifierIndex; // made on first use
};

// The program's one store.
DefinitionStore& definitions();

// The lookups and procedures on the program's store, for the callers all over the program.
inline int НомерЗакладки(const QString& fieldId)
{
    return definitions().НомерЗакладки(fieldId);
}
inline int FindFieldRow(const QString& fieldId)
{
    return definitions().НомерЗакладки(fieldId);
}
inline int НомерНачальныйТаблицы(const QString& tableId, bool reset = false)
{
    return definitions().НомерНачальныйТаблицы(tableId, reset);
}
inline int НомерГрафы(const QString& tableId, const QString& columnId)
{
    return definitions().НомерГрафы(tableId, columnId);
}
inline int НомерРаздела(const QString& sectionKey)
{
    return definitions().НомерРаздела(sectionKey);
}
inline QString НайтиВКлассификаторе(const QString& value, const QString& classifier, bool returnText)
{
    return definitions().НайтиВКлассификаторе(value, classifier, returnText);
}
inline QString НайтиВКлассификатореТекст(const QString& code, const QString& classifier)
{
    return definitions().НайтиВКлассификатореТекст(code, classifier);
}
inline void LoadDefinitionTables()
{
    definitions().LoadDefinitionTables();
}

// The column widths of the user's grid-settings file are read by the settings code, which
// registers its reader here at start-up; until one is registered the built-in widths stand.
// The loader runs it at its end; the page builder runs it before every full rebuild.
using GridSettingsReader = std::function<void(DefinitionStore&)>;
void setGridSettingsReader(GridSettingsReader reader);
void ЗагрузитьНастройкиТаблиц(DefinitionStore& store);
inline void ЗагрузитьНастройкиТаблиц()
{
    ЗагрузитьНастройкиТаблиц(definitions());
}

} // namespace kvx::definitions

#include "definitions/definition_store.h"

#include "frame/file_paths.h"
#include "frame/names.h"
#include "frame/numbers.h"
#include "frame/stored_text.h"
#include "frame/text_normalisation.h"
#include "platform/files.h"
#include "platform/program_folder.h"

namespace kvx::definitions {
namespace {

GridSettingsReader& gridSettingsReader()
{
    static GridSettingsReader reader;
    return reader;
}

int clampedGeneration(int generation)
{
    return std::clamp(generation, 1, 3) - 1;
}

// The lowest position of every key, as a scan from the top finds it: filled from the last
// position up, so that a lower position overwrites a higher one.
QHash<QString, int> firstPositions(const QStringList& keys)
{
    QHash<QString, int> hash;
    hash.reserve(keys.size());
    for (int i = int(keys.size()) - 1; i >= 0; --i)
        hash.insert(keys[i], i);
    return hash;
}

// The code of a classifier row as the lookups see it: the codes of "dWall" longer than 12
// characters lose their first character.
QString lookupCode(const QString& classifier, const QString& code)
{
    return classifier == u"dWall" && code.size() > 12 ? code.mid(1) : code;
}

} // namespace

int generationFor(int schemaVersionCode)
{
    if (schemaVersionCode == 6)
        return 3;
    if (schemaVersionCode == 3)
        return 2;
    return 1;
}

bool usesGuidanceA(int schemaVersionCode)
{
    return schemaVersionCode < 6 || schemaVersionCode == 33;
}

QString gridSettingsFilePath(int schemaVersionCode)
{
    const QString suffix = schemaVersionCode == 2 ? QStringLiteral(".txt") : QStringLiteral("_03.txt");
    return platform::ProgramFolder::filePath(QStringLiteral("ini") + frame::shortCodeLower() + suffix);
}

void DefinitionStore::LoadDefinitionTables(const DefinitionTexts& texts)
{
    // Section set A until a version is applied, whatever the code.
    static_cast<SectionSet&>(*this) = sectionSetFor(2);
    indexSections();

    static_cast<FieldDefinitionTable&>(*this) = fieldTableFromText(texts.fields[0]);
    m_activeGeneration = 1;
    indexFields();
    BuildSectionFirstFieldRow();
    m_fieldGenerations[0] = *this;

    static_cast<TableColumnTable&>(*this) = columnTableFromText(texts.columns[0]);
    ColumnWidthDefault = ColumnWidthPercent;
    indexColumns();
    m_columnGenerations[0] = *this;

    m_guidanceA = guidanceTableFromText(texts.guidanceA);
    static_cast<GuidanceTextTable&>(*this) = m_guidanceA;

    static_cast<ClassifierDictionary&>(*this) = classifierDictionaryFromText(texts.classifiers);
    indexClassifiers();

    m_fieldGenerations[1] = fieldTableFromText(texts.fields[1]);
    m_columnGenerations[1] = columnTableFromText(texts.columns[1]);
    m_fieldGenerations[2] = fieldTableFromText(texts.fields[2]);
    m_columnGenerations[2] = columnTableFromText(texts.columns[2]);
    m_guidanceB = guidanceTableFromText(texts.guidanceB);

    LoadUserFieldSizes();
    BuildTableFirstColumnRow(false);
    ЗагрузитьНастройкиТаблиц(*this);
}

void DefinitionStore::applySchemaVersion(int schemaVersionCode)
{
    SchemaVersionCode = schemaVersionCode;
    SelectGuidanceTexts();
    SetSectionSet();
    SelectDefinitionTables();
    BuildSectionFirstFieldRow();
    LoadUserFieldSizes();
    BuildTableFirstColumnRow(true);
}

void DefinitionStore::SelectGuidanceTexts()
{
    static_cast<GuidanceTextTable&>(*this) = usesGuidanceA(SchemaVersionCode) ? m_guidanceA : m_guidanceB;
}

void DefinitionStore::SetSectionSet()
{
    static_cast<SectionSet&>(*this) = sectionSetFor(SchemaVersionCode);
    indexSections();
}

void DefinitionStore::SelectDefinitionTables()
{
    m_activeGeneration = generationFor(SchemaVersionCode);
    static_cast<FieldDefinitionTable&>(*this) = m_fieldGenerations[m_activeGeneration - 1];
    static_cast<TableColumnTable&>(*this) = m_columnGenerations[m_activeGeneration - 1];
    ColumnWidthDefault = ColumnWidthPercent;
    indexFields();
    indexColumns();
}

void DefinitionStore::BuildSectionFirstFieldRow()
{
    const int sections = std::min(sectionCount(), SectionFirstFieldRowSize - 1);
    const int rows = fieldRowCount();
    for (int s = 0; s < sections; ++s)
        SectionFirstFieldRow[s] = -1;
    QString previous;
    for (int r = 0; r < rows; ++r) {
        const QString& key = SectionKey[r];
        if (r > 0 && key == previous)
            continue;
        previous = key;
        // Case counts here; a key that is no section of the set is passed over.
        const int s = int(SectionKeys.indexOf(key));
        if (s >= 0 && s < sections)
            SectionFirstFieldRow[s] = r;
    }
    // The entry after the last section closes it; later entries give empty ranges.
    for (int s = sections; s < SectionFirstFieldRowSize; ++s)
        SectionFirstFieldRow[s] = rows;
    for (int s = sections - 1; s >= 0; --s) {
        if (SectionFirstFieldRow[s] == -1)
            SectionFirstFieldRow[s] = SectionFirstFieldRow[s + 1];
    }
}

void DefinitionStore::LoadUserFieldSizes()
{
    const std::optional<QStringList> lines =
        frame::SharedFileSystem().readTextLines(gridSettingsFilePath(SchemaVersionCode));
    if (lines)
        applyFieldSizeLines(*lines);
}

void DefinitionStore::applyFieldSizeLines(const QStringList& lines)
{
    for (const QString& line : lines) {
        // An empty line is passed over: the lines after it still count.
        const QStringList f = frame::SplitQuotedStrings(line);
        if (f.size() < 3 || f[0] != u"Размер")
            continue;
        const int row = НомерЗакладки(f[1]);
        const std::optional<int> size = frame::readWholeNumber(f[2]);
        // A size that is not a number would hide the field; it is ignored instead.
        if (row >= 0 && size)
            FieldSizeCurrent[row] = *size;
    }
}

void DefinitionStore::setActiveTables(FieldDefinitionTable fields, TableColumnTable columns,
                                      ClassifierDictionary classifiers, SectionSet sections)
{
    static_cast<SectionSet&>(*this) = std::move(sections);
    indexSections();
    static_cast<FieldDefinitionTable&>(*this) = std::move(fields);
    indexFields();
    BuildSectionFirstFieldRow();
    static_cast<TableColumnTable&>(*this) = std::move(columns);
    ColumnWidthDefault = ColumnWidthPercent;
    indexColumns();
    static_cast<ClassifierDictionary&>(*this) = std::move(classifiers);
    indexClassifiers();
}

void DefinitionStore::BuildTableFirstColumnRow(bool resetFirst)
{
    Q_UNUSED(resetFirst);
    const int rows = fieldRowCount();
    for (int r = 0; r < rows; ++r)
        TableFirstColumnRow[r] = FieldKind[r] == u"Таблица" ? НомерНачальныйТаблицы(FieldId[r]) : -1;
}

int DefinitionStore::НомерЗакладки(const QString& fieldId) const
{
    if (fieldId.isEmpty())
        return -1;
    return m_fieldRows.find(fieldId);
}

int DefinitionStore::НомерНачальныйТаблицы(const QString& tableId, bool reset) const
{
    Q_UNUSED(reset);
    return m_tableFirstRows.find(tableId);
}

int DefinitionStore::НомерГрафы(const QString& tableId, const QString& columnId) const
{
    const auto table = m_columnNumberByTable.constFind(tableId);
    return table == m_columnNumberByTable.cend() ? 0 : table->value(columnId, 0);
}

int DefinitionStore::НомерРаздела(const QString& sectionKey) const
{
    return m_sections.find(sectionKey);
}

QString DefinitionStore::НайтиВКлассификаторе(const QString& value, const QString& classifier, bool returnText) const
{
    const ClassifierIndex* index = classifierIndex(classifier);
    if (!index)
        return {};
    const QString v = frame::trimSpaces(value);
    int row = -1;
    auto consider = [&row](const QHash<QString, int>& hash, const QString& key) {
        const auto it = hash.constFind(key);
        if (it != hash.cend() && (row < 0 || *it < row))
            row = *it;
    };
    consider(index->byBracketFormLower, v.toLower());
    consider(index->byText, v);
    consider(index->byCode, v);
    consider(index->byDashForm, v);
    if (row < 0)
        return {};
    if (returnText)
        return ClassifierText[row];
    return lookupCode(ClassifierName[row], ClassifierCode[row]);
}

QString DefinitionStore::НайтиВКлассификатореТекст(const QString& code, const QString& classifier) const
{
    const ClassifierIndex* index = classifierIndex(classifier);
    if (!index)
        return {};
    const int row = index->byCode.value(frame::trimSpaces(code), -1);
    if (row < 0)
        return {};
    if (classifier.contains(u"dAllDocuments"))
        return ClassifierText[row] + QStringLiteral(" (") + ClassifierCode[row] + u')';
    return ClassifierText[row];
}

const FieldDefinitionTable& DefinitionStore::fieldGeneration(int generation) const
{
    return m_fieldGenerations[clampedGeneration(generation)];
}

const TableColumnTable& DefinitionStore::columnGeneration(int generation) const
{
    return m_columnGenerations[clampedGeneration(generation)];
}

void DefinitionStore::KeyIndex::build(const QStringList& keys)
{
    QStringList upper;
    upper.reserve(keys.size());
    for (const QString& key : keys)
        upper.append(key.toUpper());
    m_upper = firstPositions(upper);
    m_exact.clear();
    m_exact.reserve(keys.size());
    for (int i = 0; i < int(keys.size()); ++i)
        m_exact.insert(keys[i], m_upper.value(upper[i]));
}

int DefinitionStore::KeyIndex::find(const QString& key) const
{
    const auto exact = m_exact.constFind(key);
    if (exact != m_exact.cend())
        return *exact;
    return m_upper.value(key.toUpper(), -1);
}

void DefinitionStore::indexFields()
{
    m_fieldRows.build(FieldId);
}

void DefinitionStore::indexColumns()
{
    m_tableFirstRows.build(TableId);
    m_columnNumberByTable.clear();
    const int rows = columnRowCount();
    // A table's columns are the run of rows with its exact id that starts at its first row.
    for (int a = 0, b = 0; a < rows; a = b) {
        const QString& table = TableId[a];
        for (b = a + 1; b < rows && TableId[b] == table; ++b) {
        }
        if (m_tableFirstRows.find(table) != a || m_columnNumberByTable.contains(table))
            continue;
        QHash<QString, int>& numbers = m_columnNumberByTable[table];
        for (int r = b - 1; r >= a; --r)
            numbers.insert(ColumnId[r], r - a + 1);
    }
}

void DefinitionStore::indexSections()
{
    m_sections.build(SectionKeys);
}

void DefinitionStore::indexClassifiers()
{
    // Only the rows of each classifier here; its value index is made on its first lookup.
    m_classifierRows.clear();
    m_classifierIndex.clear();
    const int rows = ClassifierDictionary::rowCount();
    QList<int>* current = nullptr;
    for (int r = 0; r < rows; ++r) {
        if (r == 0 || ClassifierName[r] != ClassifierName[r - 1])
            current = &m_classifierRows[frame::trimSpaces(ClassifierName[r])];
        current->append(r);
    }
}

const DefinitionStore::ClassifierIndex* DefinitionStore::classifierIndex(const QString& classifier) const
{
    const QString name = frame::trimSpaces(classifier);
    const auto built = m_classifierIndex.constFind(name);
    if (built != m_classifierIndex.cend())
        return &*built;
    const auto rows = m_classifierRows.constFind(name);
    if (rows == m_classifierRows.cend())
        return nullptr;
    ClassifierIndex index;
    for (auto it = rows->crbegin(); it != rows->crend(); ++it) {
        const int r = *it;
        const QString c = frame::trimSpaces(lookupCode(ClassifierName[r], ClassifierCode[r]));
        const QString text = frame::trimSpaces(ClassifierText[r]);
        index.byText.insert(text, r);
        index.byCode.insert(c, r);
        index.byDashForm.insert(c + QStringLiteral(" - ") + text, r);
        index.byBracketFormLower.insert((text + QStringLiteral(" (") + c + u')').toLower(), r);
    }
    return &*m_classifierIndex.insert(name, std::move(index));
}

DefinitionStore& definitions()
{
    static DefinitionStore store;
    return store;
}

void setGridSettingsReader(GridSettingsReader reader)
{
    gridSettingsReader() = std::move(reader);
}

void ЗагрузитьНастройкиТаблиц(DefinitionStore& store)
{
    if (const GridSettingsReader& reader = gridSettingsReader())
        reader(store);
}

} // namespace kvx::definitions

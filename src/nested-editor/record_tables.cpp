/*
 * Each table goes from file bytes through tableTextFromFile to text, which parseTableText splits
 * by the Width that closes the table's item enum. fromFolder only gathers the three texts for
 * fromTexts, and builtInRecordTables holds one parsed set shared by its callers.
 */
#include "nested-editor/record_tables.h"

#include <QFile>

namespace kvx::nested_editor {
namespace {

QString fileText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return definitions::tableTextFromFile(f.readAll());
}

} // namespace

RecordTables RecordTables::fromTexts(QStringView fields, QStringView columns, QStringView lists)
{
    RecordTables t;
    t.fields = definitions::parseTableText(fields, field::Width);
    t.columns = definitions::parseTableText(columns, column::Width);
    t.lists = definitions::parseTableText(lists, list::Width);
    return t;
}

RecordTables RecordTables::fromFolder(const QString& folder)
{
    const QString base = folder + u'/';
    return fromTexts(fileText(base + QStringLiteral("fields.txt")), fileText(base + QStringLiteral("columns.txt")),
                     fileText(base + QStringLiteral("lists.txt")));
}

const RecordTables& builtInRecordTables()
{
    // Built by the first call only; the returned reference stays valid until the program exits.
    static const RecordTables tables = RecordTables::fromFolder(BuiltInRecordTableFolder);
    return tables;
}

} // namespace kvx::nested_editor

#include "definitions/definition_store.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kvx::definitions;

namespace {

// The first line of a definition file that is not one whole record, for the failure message.
QString firstBrokenLine(const QByteArray& utf8, int width)
{
    const QList<QByteArray> lines = utf8.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = tableTextFromFile(lines[i]);
        if (!line.isEmpty() && !parseTableText(line, width).whole())
            return QStringLiteral("line %1: %2").arg(i + 1).arg(line.left(120));
    }
    return QStringLiteral("the lines are whole records; the file as a whole is not");
}

} // namespace

// Whatever tables are built in so far must each hold whole records of their width.
TEST(BuiltInDefinitions, EveryTextHoldsWholeRecords)
{
    for (const DefinitionFile& f : DefinitionFiles) {
        QFile file(BuiltInDefinitionFolder + u'/' + QLatin1String(f.name));
        if (!file.open(QIODevice::ReadOnly))
            continue; // not written yet
        const QByteArray bytes = file.readAll();
        const QString text = tableTextFromFile(bytes);
        const ParsedTable table = parseTableText(text, f.width);
        EXPECT_TRUE(table.whole()) << f.name << ": " << table.items << " items, "
                                   << firstBrokenLine(bytes, f.width).toStdString();
        EXPECT_FALSE(text.contains(QChar(0))) << f.name;
        EXPECT_FALSE(QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter)) << f.name << " is not UTF-8";
    }
}

TEST(BuiltInDefinitions, StartUpSequenceLoadsAndAppliesVersionSix)
{
    DefinitionStore& store = definitions();
    LoadDefinitionTables();
    EXPECT_EQ(store.activeGeneration(), 1);
    EXPECT_EQ(store.sectionCount(), 9);
    store.applySchemaVersion(6);
    EXPECT_EQ(store.activeGeneration(), 3);
    EXPECT_EQ(store.sectionCount(), 13);
    EXPECT_EQ(store.FieldId, store.fieldGeneration(3).FieldId);
    EXPECT_EQ(store.SectionFirstFieldRow[13], store.fieldRowCount());
    for (int r = 0; r < store.fieldRowCount(); ++r) {
        if (!store.FieldId[r].isEmpty()) {
            EXPECT_EQ(НомерЗакладки(store.FieldId[r].toLower()), r) << store.FieldId[r].toStdString();
        }
    }
}

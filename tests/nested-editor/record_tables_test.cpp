// The editor's three built-in tables in the definitions' file format.
#include "nested-editor/record_tables.h"
#include "record_fixture.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kvx;
namespace nested = kvx::nested_editor;

TEST(RecordTables, ReadsTheFilesOfAFolder)
{
    const QString folder = test::freshFolder(QStringLiteral("tables"));
    QFile fields(folder + QStringLiteral("/fields.txt"));
    ASSERT_TRUE(fields.open(QIODevice::WriteOnly));
    // Comments, an empty line and CR LF ends; one record split over two lines still counts.
    const QString second = test::nestedField("Declarant", "Declarant/Note", "Примечание", "Текст",
                                             {{nested::field::shm, "Строка¶вторая"}, {nested::field::sOkrM, "-2"}});
    const qsizetype cut = second.indexOf(QStringLiteral("Текст'")) + 6;
    fields.write(("# Declarant\r\n"
                  + test::nestedField("Declarant", "Declarant/Snils", "СНИЛС", "Текст", {{nested::field::sXMLOM, "1"}})
                  + "\r\n\r\n" + second.left(cut) + "\n" + second.mid(cut) + "\n")
                     .toUtf8());
    fields.close();
    QFile lists(folder + QStringLiteral("/lists.txt"));
    ASSERT_TRUE(lists.open(QIODevice::WriteOnly));
    lists.write("sSex'M'Мужской''\nsSex'F'Женский''\n");
    lists.close();

    const nested::RecordTables t = nested::RecordTables::fromFolder(folder);
    ASSERT_EQ(t.fields.records, 2);
    EXPECT_TRUE(t.fields.whole());
    EXPECT_EQ(t.fields.columns[nested::field::sIM], (QStringList{"Declarant/Snils", "Declarant/Note"}));
    EXPECT_EQ(t.fields.columns[nested::field::shm][1], "Строка\r\nвторая");
    EXPECT_EQ(t.fields.columns[nested::field::sXMLOM][0], "1");
    EXPECT_EQ(t.fields.columns[nested::field::sOkrM][1], "-2");
    EXPECT_EQ(t.lists.records, 2);
    EXPECT_EQ(t.lists.columns[nested::list::sTSprM][1], "Женский");
    // A file that is not there is an empty table.
    EXPECT_EQ(t.columns.records, 0);
    EXPECT_EQ(int(t.columns.columns.size()), nested::column::Width);
}

// Whatever the built-in files hold, each is whole records of its width.
TEST(RecordTables, BuiltInTablesHoldWholeRecords)
{
    const nested::RecordTables& t = nested::builtInRecordTables();
    EXPECT_TRUE(t.fields.whole()) << t.fields.items << " items";
    EXPECT_TRUE(t.columns.whole()) << t.columns.items << " items";
    EXPECT_TRUE(t.lists.whole()) << t.lists.items << " items";
    EXPECT_EQ(&t, &nested::builtInRecordTables()); // parsed once
}

/*
 * Checks how the choices of a document's combo fields are saved to a list file and loaded back. A
 * save gathers the items and the current text of a field over the copies of its section, keeps the
 * old lines of fields the document cannot show, and leaves a backup of the former file. A load
 * hands each line to the matching field in the copies that exist. The tests set fields or write
 * the file by hand and compare lines, items and status messages.
 */
#include "settings/field_pick_lists.h"

#include "settings/editor_links.h"
#include "settings/lists/list_files.h"
#include "settings_fixture.h"
#include "support/status_window.h"

#include <gtest/gtest.h>

using namespace kvx::settings;
using kvx::test::field;

namespace {

const QString Title = QStringLiteral("Титульный");
const QString Chars = QStringLiteral("Характеристики");

class FieldPickLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvx::test::clearProgramFolder();
        doc = &kvx::test::loadSettingsFixture(6);
    }
    void TearDown() override { editorLinks() = {}; }

    // The item lines of the file (after its header).
    QStringList fileLines() const
    {
        // The checks here are EXPECT because ASSERT needs a function that returns void; the lines
        // are returned even after a failed check.
        QStringList lines = kvx::test::readFileText(pickListFilePath(6)).split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.first(), listFileHeader());
        lines.removeFirst();
        EXPECT_EQ(lines.last(), QString()); // every line ends with CR LF
        lines.removeLast();
        return lines;
    }
    void writeItems(const QStringList& lines)
    {
        // Puts the header in front, since a load refuses a file without it.
        kvx::test::writeFileText(pickListFilePath(6), listFileHeader() + QStringLiteral("\r\n")
                                                          + lines.join(QStringLiteral("\r\n"))
                                                          + QStringLiteral("\r\n"));
    }

    kvx::document::Document* doc = nullptr;
    // window refers to this list from its construction on, so it has to be declared first.
    QStringList status;
    kvx::test::StatusWindow window{status};
};

// Items are trimmed, and "-" and empty ones are dropped; the text of the field follows as a
// further item if it is new. The three copies share one list: "Ленина" occurs in each and is
// written once, "Мира" and " Мира" are the same value, and "Ленина " is known already, which
// leaves two lines for "ХУлица".
TEST_F(FieldPickLists, WritesListItemsThenNewTextsOnce)
{
    field("ТЛГород").setItems({QStringLiteral("Москва"), QStringLiteral(" Тула "), QStringLiteral("-"), QString()});
    field("ТЛГород").setText(QStringLiteral(" Казань "));
    kvx::test::addCopy(*doc, Chars, 1);
    kvx::test::addCopy(*doc, Chars, 2);
    kvx::test::addCopy(*doc, Chars, 3);
    for (int c : {1, 2, 3})
        field("ХУлица", c).setItems({QStringLiteral("Ленина")});
    field("ХУлица", 1).setText(QStringLiteral("Мира"));
    field("ХУлица", 2).setText(QStringLiteral(" Мира"));
    field("ХУлица", 3).setText(QStringLiteral("Ленина ")); // an item of the list already

    СохранитьСписки(*doc);

    EXPECT_EQ(fileLines(), (QStringList{
                               R"("Титульный","ТЛГород","Москва")",
                               R"("Титульный","ТЛГород","Тула")",
                               R"("Титульный","ТЛГород","Казань")",
                               R"("Характеристики","ХУлица","Ленина")",
                               R"("Характеристики","ХУлица","Мира")",
                           }));
}

// The file is written even with nothing to remember: it then holds the header alone, which
// fileLines() checks.
TEST_F(FieldPickLists, ClassifierCombosAndOtherKindsAreNotWritten)
{
    field("ТЛДокумент").setItems({QStringLiteral("Паспорт")});
    field("КИФФам").setText(QStringLiteral("Иванов"));
    СохранитьСписки(*doc);
    EXPECT_TRUE(fileLines().isEmpty());
}

// Inside the quoted value a quote is doubled and a line break becomes <ENTER>, so an item never
// spreads over two lines of the file.
TEST_F(FieldPickLists, QuotesAndLineBreaksComeBackAsEntered)
{
    const QString text = QStringLiteral("ул. \"Новая\",\r\nд. 1");
    field("ТЛГород").setText(text);
    СохранитьСписки(*doc);
    EXPECT_EQ(fileLines(), QStringList{QStringLiteral(R"("Титульный","ТЛГород","ул. ""Новая"",<ENTER>д. 1")")});

    // The document is taken down and built again, so the item found afterwards has to come from
    // the file.
    doc->unload();
    doc->buildCopies();
    ОткрытьСписки(*doc, false, 0);
    EXPECT_EQ(field("ТЛГород").items(), QStringList{text});
}

// A project without a copy of a section must not wipe what was remembered for it, nor what
// another generation sharing the file remembered.
TEST_F(FieldPickLists, KeepsItemsOfFieldsTheProjectCannotShow)
{
    // Three kinds of old line: a section without a copy here, a section unknown to this version,
    // and a field that is on show. The first two are kept behind the new lines in their old order;
    // the third gives way to what the field holds now, so "Старый" disappears.
    writeItems({R"("Части","ЧЧасть","Комната")", R"("Другой","ПолеДругойВерсии","Что-то")",
                R"("Титульный","ТЛГород","Старый")"});
    field("ТЛГород").setItems({QStringLiteral("Москва")});
    СохранитьСписки(*doc);
    EXPECT_EQ(fileLines(), (QStringList{R"("Титульный","ТЛГород","Москва")", R"("Части","ЧЧасть","Комната")",
                                        R"("Другой","ПолеДругойВерсии","Что-то")"}));
    // The backup is the file as it was before this save, so the replaced item can still be found
    // there.
    EXPECT_EQ(kvx::test::readFileText(pickListBackupPath(6)).count(QStringLiteral("Старый")), 1);
}

// A load keeps the order and the repeats of the file, so "Ленина" comes twice, and the comma
// inside the quotes does not split a value. The last four lines, with an empty value, an unknown
// section, an unknown field and a field of another kind, are passed over without a message.
TEST_F(FieldPickLists, ReadsIntoEveryAddedCopy)
{
    kvx::test::addCopy(*doc, Chars, 1);
    kvx::test::addCopy(*doc, Chars, 3);
    writeItems({R"("Характеристики","ХУлица","Ленина")", R"("Характеристики","ХУлица","Москва, ул. Ленина")",
                R"("Характеристики","ХУлица","Ленина")", R"("Характеристики","ХУлица","")",
                R"("Нет такого","ХУлица","x")", R"("Титульный","НетТакого","x")", R"("Титульный","КИФФам","x")"});
    ОткрытьСписки(*doc, false, 0);
    const QStringList expected{QStringLiteral("Ленина"), QStringLiteral("Москва, ул. Ленина"),
                               QStringLiteral("Ленина")};
    EXPECT_EQ(field("ХУлица", 1).items(), expected);
    EXPECT_EQ(field("ХУлица", 3).items(), expected);
    // The copies in use are 1 and 3; filling them must not create the missing one between.
    EXPECT_FALSE(doc->hasCopy(kvx::definitions::НомерРаздела(Chars), 2));
    EXPECT_TRUE(status.isEmpty());
}

// With the flag set, the last argument names the only section to read. Just its newest copy is
// filled, so that lists already loaded into copies 1 and 2 are left alone.
TEST_F(FieldPickLists, OneSectionModeFillsOnlyTheLastCopy)
{
    for (int c : {1, 2, 3})
        kvx::test::addCopy(*doc, Chars, c);
    writeItems({R"("Характеристики","ХУлица","Ленина")", R"("Титульный","ТЛГород","Москва")"});
    const int s = kvx::definitions::НомерРаздела(Chars);
    ОткрытьСписки(*doc, true, s);
    EXPECT_TRUE(field("ХУлица", 1).items().isEmpty());
    EXPECT_TRUE(field("ХУлица", 2).items().isEmpty());
    EXPECT_EQ(field("ХУлица", 3).items(), QStringList{QStringLiteral("Ленина")});
    EXPECT_TRUE(field("ТЛГород").items().isEmpty());
    // A deleted copy passes section -1: nothing is read.
    ОткрытьСписки(*doc, true, -1);
    EXPECT_EQ(field("ХУлица", 3).items().size(), 1);
}

// A file with the wrong first line is reported and ignored as a whole.
TEST_F(FieldPickLists, FileWithoutMarkerLoadsNothing)
{
    kvx::test::writeFileText(pickListFilePath(6), QStringLiteral("\"Титульный\",\"ТЛГород\",\"Москва\"\r\n"));
    ОткрытьСписки(*doc, false, 0);
    EXPECT_TRUE(field("ТЛГород").items().isEmpty());
    EXPECT_EQ(status, QStringList{QStringLiteral("Некорректная структура файла списков.")});

    // Cleared so that the final check sees only what the missing file causes, which is no message:
    // having no list yet is a normal state.
    status.clear();
    QFile::remove(pickListFilePath(6));
    ОткрытьСписки(*doc, false, 0);
    EXPECT_TRUE(status.isEmpty());
}

// Version 2 keeps its own file beside the one of the later versions.
TEST_F(FieldPickLists, VersionTwoReadsItsOwnFile)
{
    const QString header = listFileHeader() + QStringLiteral("\r\n");
    // The two files name different cities, so the item loaded tells which file was read: "Москва"
    // for version 2, "Тула" for 3 and 6, which share one. The last line of each has no CR LF and
    // is read all the same.
    kvx::test::writeFileText(pickListFilePath(2), header + QStringLiteral(R"("Титульный","ТЛГород","Москва")"));
    kvx::test::writeFileText(pickListFilePath(6), header + QStringLiteral(R"("Титульный","ТЛГород","Тула")"));
    for (auto [code, item] : {std::pair{2, "Москва"}, std::pair{3, "Тула"}, std::pair{6, "Тула"}}) {
        SCOPED_TRACE(code);
        doc = &kvx::test::loadSettingsFixture(code);
        ОткрытьСписки(*doc, false, 0);
        EXPECT_EQ(field("ТЛГород").items(), QStringList{QString::fromUtf8(item)});
    }
}

} // namespace

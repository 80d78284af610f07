#include "settings/grid_settings.h"

#include "settings/editor_links.h"
#include "settings/lists/list_files.h"
#include "settings/services.h"
#include "settings_fixture.h"

#include <gtest/gtest.h>

using namespace kvx::settings;
using kvx::definitions::definitions;
using kvx::test::field;

namespace {

TEST(GridSettingsWidth, WholePercentHalvesToEven)
{
    struct Case {
        int column, grid, percent;
    };
    const Case cases[] = {{1234, 5000, 25}, {625, 5000, 12},   {875, 5000, 18},
                          {1150, 5000, 23}, {5000, 5000, 100}, {0, 5000, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(columnWidthPercent(c.column, c.grid), c.percent) << c.column << "/" << c.grid;
}

class GridSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvx::test::clearProgramFolder();
        doc = &kvx::test::loadSettingsFixture(6);
        // Only the tables of "ХТабл" are on a page, 5000 twips wide.
        editorLinks().gridWidth = [](int code) -> std::optional<int> {
            if (kvx::document::fieldRowOf(code) == kvx::definitions::НомерЗакладки(QStringLiteral("ХТабл")))
                return 5000;
            return std::nullopt;
        };
    }
    void TearDown() override
    {
        editorLinks() = {};
        kvx::definitions::setGridSettingsReader({});
    }
    static QString path(int code = 6) { return kvx::definitions::gridSettingsFilePath(code); }
    static int column(const char* id)
    {
        return kvx::definitions::НомерНачальныйТаблицы(QStringLiteral("ХТабл"))
               + kvx::definitions::НомерГрафы(QStringLiteral("ХТабл"), QString::fromUtf8(id)) - 1;
    }

    kvx::document::Document* doc = nullptr;
};

TEST_F(GridSettings, WritesChangedSizesThenNoticeableWidths)
{
    definitions().FieldSizeCurrent[kvx::definitions::НомерЗакладки(QStringLiteral("ТЛГород"))] = 3;
    // "Характеристики" has no added copy: its copy-1 grid is measured.
    kvx::document::FlexGrid* grid = field("ХТабл").grid();
    ASSERT_TRUE(grid);
    grid->setColWidth(1, 1150); // 23 % against 20: no line
    grid->setColWidth(2, 1200); // 24 % against 30
    grid->setColWidth(3, 5000); // 100 %: never

    СохранитьНастройки(*doc);
    EXPECT_EQ(kvx::test::readFileText(path()),
              QStringLiteral("\"Размер\",\"ТЛГород\",\"3\"\r\n\"Характеристики\",\"ХТабл\",\"ХТПрим\",\"24\"\r\n"));

    grid->setColWidth(1, 1200);
    СохранитьНастройки(*doc);
    EXPECT_TRUE(kvx::test::readFileText(path()).contains(QStringLiteral("\"ХТПрибор\",\"24\"")));
    EXPECT_FALSE(kvx::test::readFileText(gridSettingsBackupPath(6)).contains(QStringLiteral("ХТПрибор")));
}

TEST_F(GridSettings, MeasuresTheFirstAddedCopy)
{
    kvx::test::addCopy(*doc, QStringLiteral("Характеристики"), 2);
    field("ХТабл", 1).grid()->setColWidth(1, 2500);
    field("ХТабл", 2).grid()->setColWidth(1, 3000);
    СохранитьНастройки(*doc);
    EXPECT_TRUE(kvx::test::readFileText(path()).contains(QStringLiteral("\"ХТПрибор\",\"60\"")));
}

TEST_F(GridSettings, ReadsWidthsOfColumnsThatHaveAGridColumn)
{
    kvx::test::writeFileText(path(), QStringLiteral("\"Размер\",\"ХТабл\",\"7\"\r\n"
                                                    "\"Характеристики\",\"ХТабл\",\"ХТПрим\",\"24\"\r\n"
                                                    "\"Характеристики\",\"ХТабл\",\"ХТСкрыт\",\"40\"\r\n"
                                                    "\r\n"
                                                    "\"Х\",\"ХТабл\",\"ХТПрибор\",\"широко\"\r\n"
                                                    "\"Х\",\"ХТабл\",\"ХТСостояние\",\"-1\"\r\n"
                                                    "\"Х\",\"ХТабл\",\"ИДГНазв\",\"50\"\r\n"
                                                    "\"Х\",\"НетТакой\",\"ХТПрим\",\"50\"\r\n"
                                                    "\"Х\",\"ХТабл\",\"ХТПрим\"\r\n"));
    readGridColumnWidths(definitions());
    EXPECT_EQ(definitions().ColumnWidthPercent[column("ХТПрим")], 24);
    EXPECT_EQ(definitions().ColumnWidthPercent[column("ХТСкрыт")], -1);
    EXPECT_EQ(definitions().ColumnWidthPercent[column("ХТПрибор")], 20);
    EXPECT_EQ(definitions().ColumnWidthPercent[column("ХТСостояние")], 20);
    EXPECT_EQ(definitions().ColumnWidthPercent[kvx::definitions::НомерНачальныйТаблицы(QStringLiteral("ИДГеоОснова"))],
              20);
}

// Installed, the reader runs when the definitions load, from the file of the version.
TEST_F(GridSettings, LoadingReadsTheFileOfTheVersion)
{
    registerServices();
    kvx::test::writeFileText(path(2), QStringLiteral("\"Характеристики\",\"ХТабл\",\"ХТПрим\",\"11\"\r\n"));
    kvx::test::writeFileText(path(6), QStringLiteral("\"Характеристики\",\"ХТабл\",\"ХТПрим\",\"66\"\r\n"));
    for (auto [code, width] : {std::pair{2, 11}, std::pair{6, 66}}) {
        definitions().SchemaVersionCode = code;
        definitions().LoadDefinitionTables(kvx::test::settingsTexts());
        EXPECT_EQ(definitions().ColumnWidthPercent[column("ХТПрим")], width) << code;
    }
}

} // namespace

#include "settings/services.h"

#include "editor/pages/section_pages.h"
#include "settings/editor_links.h"
#include "settings/lists/list_files.h"
#include "settings_fixture.h"

#include <gtest/gtest.h>

using namespace kvx::settings;
using kvx::test::field;

namespace {

// A full build of the pages fills every kind of list the settings keep.
TEST(SettingsServices, PageBuilderFillsThePickLists)
{
    kvx::test::clearProgramFolder();
    kvx::document::Document& doc = kvx::test::loadSettingsFixture(6);
    const QString header = listFileHeader() + QStringLiteral("\r\n");
    kvx::test::writeFileText(pickListFilePath(6), header + QStringLiteral(R"("Титульный","ТЛГород","Москва")"));
    kvx::test::writeFileText(columnListFilePath(6),
                             header + QStringLiteral(R"("Характеристики","ХТабл","ХТПрибор","Нивелир")"));
    ColumnListStore lists;
    lists.makeForActiveColumns();
    editorLinks().columnLists = &lists;

    kvx::editor::pages::SectionPages pages(doc);
    connectSectionPages(pages);
    pages.UnloadFieldControls();
    pages.BuildSectionPages(false, 0);

    EXPECT_EQ(field("ТЛГород").items(), QStringList{QStringLiteral("Москва")});
    EXPECT_EQ(field("ТЛДокумент").items().size(), 3);
    const int instrument = kvx::definitions::НомерНачальныйТаблицы(QStringLiteral("ХТабл"));
    EXPECT_EQ(lists.items(instrument), QStringList{QStringLiteral("Нивелир")});
    editorLinks() = {};
}

} // namespace

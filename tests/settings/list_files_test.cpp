#include "settings/lists/list_files.h"

#include "frame/names.h"
#include "platform/program_folder.h"
#include "settings_fixture.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kvx::settings;

namespace {

QString nameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

TEST(ListFiles, NamesPerSchemaVersion)
{
    struct Case {
        int code;
        const char *list, *listBak, *columns, *columnsBak, *iniBak;
    };
    const Case cases[] = {
        {2, "listkvx.txt", "listkvx_bak.txt", "listtkvx.txt", "listtkvx_bak.txt", "inikvx_bak.txt"},
        {3, "listkvx03.txt", "listkvx03_bak.txt", "listtkvx03.txt", "listtkvx03_bak.txt", "inikvx_03_bak.txt"},
        {5, "listkvx03.txt", "listkvx03_bak.txt", "listtkvx03.txt", "listtkvx03_bak.txt", "inikvx_03_bak.txt"},
        {6, "listkvx03.txt", "listkvx03_bak.txt", "listtkvx03.txt", "listtkvx03_bak.txt", "inikvx_03_bak.txt"},
        {63, "listkvx03.txt", "listkvx03_bak.txt", "listtkvx03.txt", "listtkvx03_bak.txt", "inikvx_03_bak.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(nameOf(pickListFilePath(c.code)), QString::fromUtf8(c.list));
        EXPECT_EQ(nameOf(pickListBackupPath(c.code)), QString::fromUtf8(c.listBak));
        EXPECT_EQ(nameOf(columnListFilePath(c.code)), QString::fromUtf8(c.columns));
        EXPECT_EQ(nameOf(columnListBackupPath(c.code)), QString::fromUtf8(c.columnsBak));
        EXPECT_EQ(nameOf(gridSettingsBackupPath(c.code)), QString::fromUtf8(c.iniBak));
    }
    EXPECT_EQ(QFileInfo(engineerListFilePath()).absolutePath(), kvx::platform::ProgramFolder::path());
    EXPECT_EQ(nameOf(searchHistoryFilePath()), QStringLiteral("clsflist.txt"));
}

TEST(ListFiles, HeaderBeginsWithTheMarker)
{
    EXPECT_EQ(listFileHeader(),
              QStringLiteral("\"Сорвин:DovAdevEvevedize\",\"583\",\"") + kvx::frame::versionText() + u'"');
}

// Lines are cut by the positions of their commas, so only the last field may hold commas.
TEST(ListFiles, CutsLinesByCommaPositions)
{
    struct Case {
        const char* line;
        const char* section; // nullptr: the line is skipped
        const char* field;
        const char* item;
    };
    const Case cases[] = {
        {R"("Титульный","ТЛГород","Москва")", "Титульный", "ТЛГород", "Москва"},
        {R"("Т","П","Москва, ул. Ленина, 1")", "Т", "П", "Москва, ул. Ленина, 1"},
        {R"("Т","П","сказал ""да""<ENTER>и ушёл")", "Т", "П", "сказал \"да\"\r\nи ушёл"},
        {R"("Т","П"," с краями ")", "Т", "П", " с краями "},
        {R"("","П","x")", "", "П", "x"},
        {R"("Т","П","")", nullptr, nullptr, nullptr}, // an empty item
        {R"("Т","П")", nullptr, nullptr, nullptr},    // no second comma
        {R"(,"П","x")", nullptr, nullptr, nullptr},   // comma first
        {R"("Т",,"x")", nullptr, nullptr, nullptr},   // second comma right after the first
        {"no commas at all", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromUtf8(c.line);
        SCOPED_TRACE(c.line);
        QStringView rest(line);
        const std::optional<QString> section = takeLeadingField(rest);
        const std::optional<QString> field = section ? takeLeadingField(rest) : std::nullopt;
        const std::optional<QString> item = field ? lastField(rest) : std::nullopt;
        if (!c.section) {
            EXPECT_FALSE(item.has_value());
            continue;
        }
        ASSERT_TRUE(item.has_value());
        EXPECT_EQ(*section, QString::fromUtf8(c.section));
        EXPECT_EQ(*field, QString::fromUtf8(c.field));
        EXPECT_EQ(*item, QString::fromUtf8(c.item));
    }
}

TEST(ListFiles, WrittenLineReadsBack)
{
    const QString item = QStringLiteral("a, \"b\"\r\nc");
    const QString line = listFileLine({QStringLiteral("Т"), QStringLiteral("П")}, item);
    EXPECT_EQ(line, QStringLiteral(R"("Т","П","a, ""b""<ENTER>c")"));
    QStringView rest(line);
    takeLeadingField(rest);
    takeLeadingField(rest);
    EXPECT_EQ(lastField(rest), item);
}

class ListFileRead : public ::testing::Test {
protected:
    void SetUp() override { kvx::test::clearProgramFolder(); }
    QString path = pickListFilePath(6);
};

TEST_F(ListFileRead, States)
{
    EXPECT_EQ(readListFile(path).state, ListFileContent::State::Missing);
    kvx::test::writeFileText(path, {});
    EXPECT_EQ(readListFile(path).state, ListFileContent::State::Empty);
    kvx::test::writeFileText(path, QStringLiteral("\"Другое\",\"583\"\r\n\"Т\",\"П\",\"x\"\r\n"));
    EXPECT_EQ(readListFile(path).state, ListFileContent::State::BadHeader);
    // Only the first field is checked.
    kvx::test::writeFileText(path,
                             QStringLiteral("\"Сорвин:DovAdevEvevedize\",\"1\",\"0.0.1\"\r\n\"Т\",\"П\",\"x\"\r\n"));
    const ListFileContent c = readListFile(path);
    EXPECT_EQ(c.state, ListFileContent::State::Good);
    EXPECT_EQ(c.lines, QStringList{QStringLiteral("\"Т\",\"П\",\"x\"")});
}

TEST_F(ListFileRead, EmptyLineDoesNotHideTheLinesAfterIt)
{
    kvx::test::writeFileText(path,
                             listFileHeader() + QStringLiteral("\r\n\"Т\",\"П\",\"a\"\r\n\r\n\"Т\",\"П\",\"b\"\r\n"));
    EXPECT_EQ(readListFile(path).lines.size(), 2);
}

TEST_F(ListFileRead, WriteKeepsABackupOfThePreviousFile)
{
    ASSERT_TRUE(writeListFile(path, pickListBackupPath(6), {QStringLiteral("\"Т\",\"П\",\"один\"")}));
    EXPECT_FALSE(QFile::exists(pickListBackupPath(6)));
    ASSERT_TRUE(writeListFile(path, pickListBackupPath(6), {QStringLiteral("\"Т\",\"П\",\"два\"")}));
    EXPECT_EQ(kvx::test::readFileText(pickListBackupPath(6)),
              listFileHeader() + QStringLiteral("\r\n\"Т\",\"П\",\"один\"\r\n"));
    EXPECT_EQ(kvx::test::readFileText(path), listFileHeader() + QStringLiteral("\r\n\"Т\",\"П\",\"два\"\r\n"));
}

TEST_F(ListFileRead, OwnerOnlyReplacement)
{
    const QString file = engineerListFilePath();
    ASSERT_TRUE(replaceFile(file, QByteArray("x"), true));
    EXPECT_EQ(QFileInfo(file).permissions()
                  & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
}

} // namespace

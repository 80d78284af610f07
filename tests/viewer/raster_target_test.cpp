// Where a section copy's raster registration goes and which picked files can be registered,
// without a window.
#include "viewer/raster_target.h"

#include "definitions/definition_store.h"
#include "document/raster_record.h"
#include "drawing/drawing_records.h"
#include "support/definition_records.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvx;

namespace {

// Builds the smallest document in which a raster can be registered: one section, "План", with one
// point table, and a second copy. The raster table is shared by the whole process, so it is
// cleared before and after each test to keep records from leaking into the next.
class RasterTargetTest : public testing::Test {
protected:
    void SetUp() override
    {
        const QString plan = QStringLiteral("План");
        definitions::DefinitionTexts texts;
        texts.fields[2] = test::fieldTableText({{plan, QStringLiteral("ЧУТочки"), QStringLiteral("Таблица")}});
        texts.columns[2] = test::columnTableText({{.section = plan,
                                                   .table = QStringLiteral("ЧУТочки"),
                                                   .id = QStringLiteral("т1"),
                                                   .caption = QStringLiteral("Номер")}});
        defs.LoadDefinitionTables(texts);
        defs.applySchemaVersion(6);
        doc = std::make_unique<document::Document>(defs);
        // The section number exists only once the definitions are loaded, and buildCopy below
        // needs it.
        section = defs.НомерРаздела(plan);
        doc->buildCopy(section, 2);
        document::RasterTable().clear();
    }
    void TearDown() override { document::RasterTable().clear(); }

    // Declared before doc, which is made from it: members are destroyed in reverse order, so the
    // document goes first.
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
    int section = -1;
};

TEST_F(RasterTargetTest, OnlyASectionWithPointTablesHasARecord)
{
    const viewer::RasterTarget plan = viewer::FindRasterTarget(*doc, QStringLiteral("План"), 0);
    EXPECT_EQ(plan.section, section);
    EXPECT_EQ(plan.copy, 1); // copy 0 is the first
    EXPECT_EQ(plan.record, document::RasterTable().find(section, 1));
    // Rules out that the comparison above passed because both pointers were null.
    ASSERT_NE(plan.record, nullptr);
    EXPECT_EQ(viewer::FindRasterTarget(*doc, QStringLiteral("План"), 2).record,
              document::RasterTable().find(section, 2));
    // This section is not in the loaded definitions; the lookup answers with a null record, which
    // callers must check for.
    EXPECT_EQ(viewer::FindRasterTarget(*doc, QStringLiteral("Приложение"), 1).record, nullptr);
}

TEST_F(RasterTargetTest, PickedFilesThatCannotBeRegisteredAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = QDir(dir.path()).filePath(QStringLiteral("план.bmp"));
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two bytes are no picture, yet the file is accepted below: the check looks at the name and at
    // existence, not at the contents.
    file.write("BM");
    file.close();
    // An empty refusal means the file may be used, while an empty name, as from a cancelled
    // dialog, is refused. The name with "|" does not exist either but gets the message about the
    // character, so that check comes first.
    const struct {
        QString name;
        QString refusal;
    } cases[] = {
        {QString(), QStringLiteral("Растр не был вставлен.")},
        {QDir(dir.path()).filePath(QStringLiteral("пл|ан.bmp")),
         QStringLiteral("Обнаружен недопустимый символ в имени файла |")},
        {QDir(dir.path()).filePath(QStringLiteral("нет.bmp")), QStringLiteral("Файл не существует.")},
        {picture, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(viewer::RasterFileRefusal(c.name), c.refusal) << c.name.toStdString();
}

TEST_F(RasterTargetTest, ARegistrationStartsOverAndACopyMarksTheProject)
{
    const viewer::RasterTarget t = viewer::FindRasterTarget(*doc, QStringLiteral("План"), 2);
    ASSERT_NE(t.record, nullptr);
    // Starts from a registered record, so the test shows that preparing clears the flag and
    // replaces the name. The new file is never created: preparing does not check for it, so the
    // name has to be checked beforehand.
    t.record->Registered = true;
    t.record->FileName = QStringLiteral("старый.bmp");
    drawing::DrawingData data;
    viewer::PrepareRasterRegistration(*doc, t, QStringLiteral("новый.bmp"), data);
    EXPECT_FALSE(t.record->Registered);
    EXPECT_EQ(t.record->FileName, QStringLiteral("новый.bmp"));
    EXPECT_TRUE(data.ViewerRasterMode);
    EXPECT_EQ(data.ViewerSection, section);
    EXPECT_EQ(data.ViewerCopy, 2);

    document::RasterRecord from;
    from.Registered = true;
    from.FileName = QStringLiteral("другой.bmp");
    // Cleared so that the modified flag checked at the end can come only from the copying.
    doc->setModified(false);
    viewer::CopyRasterRegistration(*doc, from, t);
    EXPECT_TRUE(t.record->Registered);
    EXPECT_EQ(t.record->FileName, QStringLiteral("другой.bmp"));
    EXPECT_TRUE(doc->modified());
}

} // namespace

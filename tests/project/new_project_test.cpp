// A new project, the default tables, the settings values and the starter plans.
#include "project_fixture.h"

#include "definitions/definition_store.h"
#include "definitions/schema_version.h"
#include "frame/names.h"
#include "frame/settings_fields.h"
#include "platform/settings_store.h"
#include "project/new_project.h"
#include "project/xml_parameters.h"

#include <QFile>

using namespace kvx;
using namespace kvx::test;
using project::projectFileHooks;
using project::projectFileState;

namespace {

// The section is the one TearDown removes, so a value saved here does not outlive its test and
// cannot change what the next one reads.
void saveSetting(const QString& key, const QString& value)
{
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), key, value);
}

class NewProject : public ProjectTest {
protected:
    void TearDown() override { platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("Settings")); }
    QString plans() const { return programFolder + "/Планы КВХ"; }
};

} // namespace

TEST_F(NewProject, VersionFromTheSavedSetting)
{
    struct Case {
        const char* setting; // nullptr: none saved
        int code;
    };
    // The number needs two digits, alone or after the word: "Версия 03" and "03" both give 3, but
    // "3" gives 6. A missing, empty or unrecognised setting also falls back to 6.
    const Case cases[] = {{"Версия 03", 3}, {"03", 3}, {nullptr, 6},     {"", 6},
                          {"Версия 07", 6}, {"3", 6},  {"Версия 02", 2}, {"06", 6}};
    for (const Case& c : cases) {
        // Each case starts from 6, so the counter below tells a real switch from none: a case
        // ending at 6 expects 0 notifications, one ending at 3 or 2 expects exactly 1.
        defs.applySchemaVersion(6);
        int applied = 0;
        test::ProjectEvents told;
        told.onVersionApplied = [&](int) { ++applied; };
        if (c.setting)
            saveSetting("МПВерсияXML", c.setting);
        else
            platform::SettingsStore::remove(frame::ApplicationTitle, "Settings", "МПВерсияXML");
        const auto o = project::СоздатьФайл(*doc);
        ASSERT_TRUE(o.created);
        EXPECT_EQ(defs.SchemaVersionCode, c.code) << (c.setting ? c.setting : "(none)");
        EXPECT_EQ(applied, c.code == 6 ? 0 : 1) << (c.setting ? c.setting : "(none)");
        // The field gets the full form whatever the setting looked like: a saved "03" becomes
        // "Версия 03", and no setting at all becomes "Версия 06".
        EXPECT_EQ(field("МПВерсияXML").text(), c.code == 6 ? "Версия 06" : c.code == 3 ? "Версия 03" : "Версия 02");
    }
}

TEST_F(NewProject, ReplacesTheProjectAndEndsClean)
{
    // From here to setModified the test puts a leftover in each store that must be reset: section
    // copies, a field, print flags, the raster table and calculated values. The expectations after
    // the creation check them one by one, so a new kind of project state needs a line in both
    // places.
    auto& s = doc->sectionCopies();
    s.setCopyCount(section("План"), 2);
    s.setAdded(section("План"), 2, true);
    doc->buildCopies();
    field("ТТекст").setText("старое");
    project::SectionCopyPrintFlag().setChosen(1, 1, true);
    document::RasterTable().find(section("План"), 2)->Registered = true;
    doc->calculatedValues().setText(1002, "вычислено");
    doc->setModified(true);
    // One list shared by the three callbacks records their order as well as the fact that they
    // ran; the pages are told last.
    QStringList calls;
    test::ProjectEvents told;
    told.onProjectReplaced = [&] { calls << "pages"; };
    told.onFillEngineerList = [&] { calls << "engineers"; };
    told.onRefreshSendStatus = [&] { calls << "portal"; };

    // A stale prefix shows that the parameters are read again: after the creation the shared copy
    // must equal a fresh read from the document.
    project::xmlFileParameters().XmlFilePrefix = "от прошлого проекта";

    const auto o = project::СоздатьФайл(*doc);
    ASSERT_TRUE(o.created);
    EXPECT_EQ(calls, (QStringList{"portal", "engineers", "pages"}));
    EXPECT_EQ(project::xmlFileParameters(), project::readXmlFileParameters(*doc));
    EXPECT_EQ(field("ТТекст").text(), "");
    EXPECT_FALSE(doc->sectionCopies().added(section("План"), 2));
    EXPECT_FALSE(project::SectionCopyPrintFlag().chosen(1, 1));
    EXPECT_FALSE(document::RasterTable().find(section("План"), 2)->Registered);
    EXPECT_EQ(doc->calculatedValues().text(1002), "");
    EXPECT_FALSE(doc->modified());
    EXPECT_EQ(statuses, (QStringList{"Идет создание нового файла...", "Новый файл успешно создан."}));
    // The plans folder now holds the starter plans, the version-2 one being "План 1".
    EXPECT_EQ(projectFileState().TextFile, "План 2");

    // Cancel at the save question changes nothing, not even the status.
    field("ТТекст").setText("несохраненное");
    // The successful creation left two messages here; without clearing them the check for an
    // untouched status would fail.
    statuses.clear();
    projectFileHooks().askToSave = [](bool) { return 2; };
    EXPECT_FALSE(project::СоздатьФайл(*doc).created);
    EXPECT_EQ(field("ТТекст").text(), "несохраненное");
    EXPECT_TRUE(statuses.isEmpty());
}

TEST_F(NewProject, FreeNameInTheProjectFolder)
{
    const QString own = freshFolder("планы");
    // Opening for writing creates the empty files, and only their names matter. Numbers 1, 2 and 4
    // are taken, so the first gap, 3, is expected rather than 5.
    for (const char* n : {"План 1.kvx", "План 2.kvx", "План 4.kvx"})
        QFile(own + "/" + n).open(QIODevice::WriteOnly);
    field("МППутьФайлМП").setText(own);
    EXPECT_EQ(project::newProjectName(*doc), own + "/План 3");
    // The project folder does not exist now, so the search moves to the plans folder, where the
    // result is a bare name without a path. Once that folder is removed too, the name comes back
    // with the program folder in front.
    field("МППутьФайлМП").setText(own + "/нет такой");
    QDir().mkpath(plans());
    EXPECT_EQ(project::newProjectName(*doc), "План 1");
    QDir(plans()).removeRecursively();
    EXPECT_EQ(project::newProjectName(*doc), programFolder + "/План 1");
}

TEST_F(NewProject, FieldValuesFromTheSettings)
{
    saveSetting("КИФФам", "Кадастров");
    saveSetting("КИОргКИАдрес", "г. Москва");
    saveSetting("КИСРО", "СРО 1");
    // Saved only to prove that creation leaves it alone: the path field is expected to stay empty
    // further down.
    saveSetting("МППутьПлана", "/никогда");
    saveSetting("СДЗаголовок", "до конца раздела");
    saveSetting("МПВсеФайлыОдинПуть", "1");
    saveSetting("МПШиринаГраф", "");
    // The version decides how far the settings are read, so the same saved values are used twice,
    // first under version 3 and then under 6, where "КИСРО" is filled as well.
    saveSetting("МПВерсияXML", "Версия 03");
    ASSERT_TRUE(project::СоздатьФайл(*doc).created);
    ASSERT_EQ(defs.SchemaVersionCode, 3);
    EXPECT_EQ(field("КИФФам").text(), "Кадастров");
    EXPECT_EQ(field("КИОргКИАдрес").text(), "г. Москва");
    EXPECT_EQ(field("КИСРО").text(), ""); // version 3 stops at "КИОргКИАдрес"

    saveSetting("МПВерсияXML", "Версия 06");
    ASSERT_TRUE(project::СоздатьФайл(*doc).created);
    EXPECT_EQ(field("КИСРО").text(), "СРО 1");
    EXPECT_EQ(field("МППутьПлана").text(), "");
    EXPECT_EQ(field("СДЗаголовок").text(), "до конца раздела");
    EXPECT_TRUE(field("МПВсеФайлыОдинПуть").checked());
    EXPECT_TRUE(field("МПШиринаГраф").checked()); // an empty value keeps the built state
}

TEST_F(NewProject, FillFieldsFromSettingsOverEveryCopy)
{
    // Copies 1 and 3 are added and copy 2 is not, so the fill has to pass over a gap in the
    // numbering. The unknown name given as the last field does not prevent the filling.
    saveSetting("ХНазначение", "жилое");
    auto& s = doc->sectionCopies();
    const int ch = section("Характеристики");
    s.setCopyCount(ch, 3);
    s.setAdded(ch, 1, true);
    s.setAdded(ch, 3, true);
    doc->buildCopies();
    project::FillFieldsFromSettings(*doc, "Характеристики", "ХНазначение", "нет такого");
    EXPECT_EQ(field("ХНазначение", 1).text(), "жилое");
    EXPECT_EQ(field("ХНазначение", 3).text(), "жилое");
    // No expectation follows these two calls; they only have to return normally when the section
    // or the first field is not found.
    project::FillFieldsFromSettings(*doc, "характеристики", "ХНазначение", ""); // tags compare exactly
    project::FillFieldsFromSettings(*doc, "Титульный", "нет такого", "");       // fills nothing

    // The frame routine stops at the first row of another section.
    QList<int> codes;
    const frame::FieldTableRows rows{defs.SectionKey, defs.FieldId,
                                     [&](const QString& id) { return defs.НомерЗакладки(id); }};
    saveSetting("СДЗаголовок", "x");
    // This field has a saved value too, yet no code for it is expected, because the walk ends
    // before reaching it.
    saveSetting("ИДДокументы", "y");
    frame::FillFieldsFromSettings(rows, {0, 2}, "Содержание", "МПШиринаГраф", "",
                                  [&](int code, const QString&) { codes << code; });
    // The code carries the copy as well as the row: copy 0 gives the bare row, copy 2 the row plus
    // 1000.
    EXPECT_EQ(codes, (QList<int>{row("СДЗаголовок"), 1000 + row("СДЗаголовок")}));
}

TEST_F(NewProject, DefaultTableContents)
{
    // A bar opens a table, its first line is the field, the next line holds the rows. Asterisks
    // split rows and double slashes split cells, the first cell being a number that is dropped.
    // The first table's line gives four rows: "а1, а2", "б1, б2, б3" with a surplus cell, an empty
    // one, and one with only a number. With the heading that makes 5 grid rows.
    const QString text = QStringLiteral("Заголовок|до первой черты не читается\r\n"
                                        "|ИДДокументы\r\n"
                                        "7//а1//а2*//б1//б2//б3//лишняя**только номер\r\nещё строка\r\n"
                                        "|ЧУТочки\r\n"
                                        "|нет такой\r\n1//x\r\n"
                                        "|ТТекст\r\n1//не таблица\r\n"
                                        "|идДокументы\r\n1//регистр важен\r\n");
    project::applyDefaultTableContents(*doc, text);
    const document::FlexGrid* g = grid("ИДДокументы");
    ASSERT_EQ(g->rows(), 5);
    EXPECT_EQ(g->textMatrix(1, 0), "1"); // the row numbers are the program's
    EXPECT_EQ(g->textMatrix(1, 1), "а1");
    EXPECT_EQ(g->textMatrix(1, 2), "а2");
    EXPECT_EQ(g->textMatrix(2, 3), "б3");
    // The surplus cell "лишняя" is dropped; it does not widen the grid.
    EXPECT_EQ(g->cols(), 4);
    EXPECT_EQ(g->textMatrix(3, 1), "");
    EXPECT_EQ(g->textMatrix(4, 1), "");
    EXPECT_EQ(g->textMatrix(4, 0), "4");
    // A table named without a row line keeps the heading and one row.
    EXPECT_EQ(grid("ЧУТочки")->rows(), 2);
    EXPECT_EQ(field("ТТекст").text(), "");
}

// The one reader of the default-table files: only CR LF ends a line.
TEST(DefaultTableRows, Parsing)
{
    using Rows = QList<QStringList>;
    // The asterisk after "в" opens one more, empty row, so the first table has three. "Пустая" has
    // an empty row line and is left out, which is why four bars give three tables. The last line
    // counts even without a line end.
    const auto tables = project::parseDefaultTableRows(
        QStringLiteral("Т|Т\r\n1//а//б*//в*\r\n|Л\n1//x\r\n2//y\r\n|Пустая\r\n\r\n|Е\r\n1"));
    ASSERT_EQ(tables.size(), 3);
    EXPECT_EQ(tables[0].fieldId, "Т");
    EXPECT_EQ(tables[0].rows, (Rows{{"а", "б"}, {"в"}, {}}));
    EXPECT_EQ(tables[1].fieldId, "Л\n1//x"); // a line feed alone is part of the line
    EXPECT_EQ(tables[1].rows, (Rows{{"y"}}));
    EXPECT_EQ(tables[2].fieldId, "Е");
    EXPECT_EQ(tables[2].rows, (Rows{{}}));
    EXPECT_TRUE(project::parseDefaultTableRows(QStringLiteral("\r\n")).isEmpty());
    EXPECT_TRUE(project::parseDefaultTableRows(QString()).isEmpty());
}

// The shipped files, on the program's own definitions.
TEST_F(NewProject, StarterPlansOpenAsNewProjects)
{
    // These are the program's shared definitions and document, not the fixture's small set. The
    // tables have to be loaded before a version can be applied to them.
    definitions::DefinitionStore& real = definitions::definitions();
    real.LoadDefinitionTables();
    real.applySchemaVersion(6);
    document::document().unload();
    saveSetting(frame::NewVersionReminderKey, "0"); // the reminder to move to 06 silenced
    project::installTemplateFiles();
    ASSERT_TRUE(QFile::exists(programFolder + "/tabl03.txt"));

    for (int code : {2, 3, 5, 6, 33, 63}) {
        const QString path = project::starterPlanPath(code);
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
        // The bytes are taken before opening, so the comparison after the save covers both steps.
        const QByteArray before = *platform::Files().readBytes(path);
        ASSERT_TRUE(project::openStarterPlan(code)) << code;
        EXPECT_EQ(real.SchemaVersionCode, code);
        EXPECT_TRUE(prompts().texts().isEmpty()) << code;
        EXPECT_FALSE(document::document().modified());
        EXPECT_TRUE(projectFileState().TextFile.startsWith("План ")) << code;
        // The opened project has a path of its own, so the save that follows goes there and not
        // into the starter plan.
        EXPECT_NE(project::projectFilePath(document::document()), path);
        ASSERT_TRUE(project::SaveCurrentProject().saved);
        EXPECT_EQ(*platform::Files().readBytes(path), before) << "the starter plan is never written";
    }
    EXPECT_EQ(project::starterPlanFileName(6), "План 1_2017.kvx");
    EXPECT_EQ(project::starterPlanFileName(5), "План 1_05.kvx");

    // A starter plan the user changed is not replaced.
    const QString six = project::starterPlanPath(6);
    platform::Files().writeBytesAtomically(six, "свой");
    project::installTemplateFiles();
    EXPECT_EQ(*platform::Files().readBytes(six), "свой");
}

TEST_F(NewProject, ShippedDefaultRowsFillTheRealTables)
{
    definitions::DefinitionStore& real = definitions::definitions();
    real.LoadDefinitionTables();
    real.applySchemaVersion(6);
    document::Document& d = document::document();
    d.unload();
    ASSERT_TRUE(project::СоздатьФайл(d).created);
    const int r = real.НомерЗакладки("ИРТочностьТочек");
    const document::FlexGrid* g = d.Элемент(r).grid();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->textMatrix(1, 3), "Mt = <sqrt>(m0<2> + m1<2>)");

    // A new version-06 project saves and reads back unchanged.
    const QString path = folder + "/новый.kvx";
    ASSERT_TRUE(project::SaveProject(d, path).saved);
    // These bytes are the reference: the project is opened from disk and written again in memory,
    // and the two must match byte for byte.
    const QByteArray first = *platform::Files().readBytes(path);
    bool converted = false;
    ASSERT_TRUE(project::Открыть(d, path, converted).opened);
    EXPECT_EQ(project::writeProject(d, project::programTables()), first);

    // A never-shown column that a calculation added and filled is saved and read back,
    // not reported as a value without a place.
    document::FlexGrid* bases = d.Элемент(real.НомерЗакладки("ИДГеоОснова")).grid();
    ASSERT_TRUE(bases);
    const int hidden = real.НомерГрафы("ИДГеоОснова", "ИДГНазвП");
    // The column's number equals the column count, so it lies just past the last one of a new
    // table. The grid must grow by one before the cell can be set.
    ASSERT_EQ(hidden, bases->cols());
    bases->setCols(hidden + 1);
    bases->setTextMatrix(1, 1, "Пункт");
    bases->setTextMatrix(1, hidden, "Пункт, центр");
    ASSERT_TRUE(project::SaveProject(d, path).saved);
    const project::OpenOutcome again = project::Открыть(d, path, converted);
    ASSERT_TRUE(again.opened);
    EXPECT_TRUE(again.read.unplaced.isEmpty());
    // The grid is looked up again because the pointer taken before the project was reopened should
    // not be relied on.
    bases = d.Элемент(real.НомерЗакладки("ИДГеоОснова")).grid();
    ASSERT_GT(bases->cols(), hidden);
    EXPECT_EQ(bases->textMatrix(1, hidden), "Пункт, центр");
    // Width 0 keeps the restored column out of sight although its value is there.
    EXPECT_EQ(bases->colWidth(hidden), 0);
}

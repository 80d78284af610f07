// Moving the open project to another schema version on the built-in definitions: the refusals,
// the save the question promises, the values carried through the migration, the template of the
// new version, the two messages with their settings, and the failures that change nothing.

#include "project/builtin_project_fixture.h"

#include "definitions/schema_version.h"
#include "frame/names.h"
#include "frame/settings_keys.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "platform/text_codec.h"
#include "project/migration.h"
#include "project/new_project.h"
#include "project/project_file.h"
#include "project/version_switch.h"
#include "project/xml_parameters.h"
#include "support/status_window.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>

using namespace kvx;
using namespace kvx::test;
using platform::Answer;
using platform::SettingsStore;
using project::ChangeSchemaVersion;
using project::VersionSwitchOutcome;
using Result = VersionSwitchOutcome::Result;

namespace {

const QString Settings = QStringLiteral("Settings");

QString setting(const QString& key)
{
    return SettingsStore::get(frame::ApplicationTitle, Settings, key, QStringLiteral("<none>"));
}

QString plans()
{
    return project::plansFolder();
}

// A file that cannot be opened gives an empty string, so a search for expected text in a missing
// file fails the expectation instead of stopping the test.
QString fileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? platform::TextCodec::decode(f.readAll()) : QString();
}

// Ends each line with CR LF, the last one included. The file is opened without text mode, so the
// line ends are written exactly as given. The assertion leaves only this helper on failure, not
// the calling test.
void writeFile(const QString& path, const QStringList& lines)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(platform::TextCodec::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

// Gives each test a new version 06 project with no settings, saved plans or migration protocol.
// Hooks, file state and definitions are reached through shared accessors, so they are reset here
// and not left to the fixture's lifetime.
class VersionSwitch : public ProjectTest {
protected:
    void SetUp() override
    {
        // With the section gone, no stored "don't show" choice from another test can hide a
        // message.
        SettingsStore::remove(frame::ApplicationTitle, Settings);
        QDir(plans()).removeRecursively();
        QFile::remove(project::migrationProtocolPath());
        project::projectFileHooks() = {};
        project::projectFileState() = {};
        // The version is applied before the project is created, because the tests expect the new
        // project to be in version 06.
        defs().applySchemaVersion(6);
        ASSERT_TRUE(project::СоздатьФайл(doc()).created);
        // Forgets whatever creating the project showed, so that texts() lists the prompts of the
        // test alone.
        prompts().clear();
    }
    // Hooks left in place would act on the tests that run next.
    void TearDown() override { project::projectFileHooks() = {}; }

    // The callback counts how often the switch releases the old project: once for a completed
    // change, not at all when it is refused, declined or fails.
    VersionSwitchOutcome switchTo(int code)
    {
        return ChangeSchemaVersion(doc(), code, [this] { ++released; });
    }
    // The name has no folder or extension; the tests add plans() and ".kvx" to get the path. It is
    // read afresh on each call, so a test that needs the old name must keep it before switching.
    static QString textFile() { return project::projectFileState().TextFile; }

    // Declared before statusWindow, whose callback writes to it: members are destroyed in reverse
    // order, so the string outlives the window.
    QString status;
    StatusWindow statusWindow{[this](const QString& t) { status = t; }};
    int released = 0;
};

} // namespace

TEST_F(VersionSwitch, RefusedDeclinedOrSameVersionChangesNothing)
{
    // Code -1 gets the short message and unknown codes are named in theirs. Code 6 is the version
    // already open, so nothing is asked, and only code 3 gets as far as the question.
    const struct {
        int code;
        Result result;
        QString message; // the one message shown, if any
        // None means that no prompt is expected, so no answer is queued.
        Answer answer;
    } cases[] = {
        {-1, Result::Failed, "Не удалось изменить версию документа!", Answer::Ok},
        {7, Result::Failed, "Не удалось изменить версию документа! Версия XML-схемы с кодом 7 программе неизвестна.",
         Answer::Ok},
        {20173, Result::Failed,
         "Не удалось изменить версию документа! Версия XML-схемы с кодом 20173 программе неизвестна.", Answer::Ok},
        {6, Result::SameVersion, "", Answer::None},
        {3, Result::Declined, project::VersionSwitchQuestion, Answer::No},
    };
    set("ТЛКадНомер", "66:41:0101001:15");
    // Gives the switch something to save, so the missing file checked at the end shows that saving
    // waits for a Yes.
    doc().setModified(true);
    const QString name = textFile();
    for (const auto& c : cases) {
        prompts().clear();
        if (c.answer != Answer::None)
            prompts().answer(c.answer);
        EXPECT_EQ(switchTo(c.code).result, c.result) << c.code;
        EXPECT_EQ(prompts().texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.code;
        EXPECT_EQ(defs().SchemaVersionCode, 6);
        EXPECT_EQ(get("ТЛКадНомер"), "66:41:0101001:15");
        EXPECT_TRUE(doc().modified());
        EXPECT_EQ(textFile(), name);
    }
    // The prompts are cleared at the start of each pass, so this is the question of the last case.
    // The declined case must stay last in the table.
    const platform::ShownPrompt& question = prompts().shown().back();
    EXPECT_EQ(question.icon, platform::MessageIcon::Question);
    EXPECT_EQ(question.buttons, platform::MessageButtons::YesNo);
    // Enter pressed by habit must not change the version.
    EXPECT_EQ(question.defaultButton, Answer::No);
    EXPECT_EQ(released, 0);
    EXPECT_FALSE(QFile::exists(plans() + u'/' + name + ".kvx")); // nothing saved
    EXPECT_EQ(setting(definitions::NoVersionSwitchMessageKey), "<none>");
}

TEST_F(VersionSwitch, ToVersion03AndBackSavesAndCarriesTheValues)
{
    set("ТЛКадНомер", "66:41:0101001:15");
    set("ВидПлана", "План объекта недвижимости");
    set("МПГУИД", "0");
    // The values set next belong to this section; version 03 keeps the cadastral number in another
    // field, ХКадНомерЗУ.
    addCopy("Характеристики");
    set("ХКадНомерТип", "здания (сооружения)");
    set("ХКадНомер", "66:41:0101001:100");
    grid("ИДГеоОснова").setTextMatrix(1, col("ИДГеоОснова", "ИДГТипПункта"), "пункт ГГС"); // no place in 03
    doc().setModified(true);
    // Kept now because the switch gives the project another name, and the promised save goes under
    // this one.
    const QString first = textFile();

    // Four answers in the order of the prompts: the question, the reminder about the new version,
    // the message on values not carried, and the closing notice.
    prompts().answer(Answer::Yes).answer(Answer::Ok).answer(Answer::Ok).answer(Answer::Ok);
    const VersionSwitchOutcome to03 = switchTo(3);
    ASSERT_EQ(to03.result, Result::Changed);
    const QString protocolPath = project::migrationProtocolPath();
    EXPECT_EQ(prompts().texts(),
              (QStringList{project::VersionSwitchQuestion, definitions::NewVersionReminderText,
                           "Часть сведений не перенесена в новую версию (значений: 1). Их список - в файле "
                               + protocolPath + ".",
                           project::VersionSwitchNotice}));
    EXPECT_EQ(status, project::VersionChangedStatus);
    // Released once for the whole switch, whatever number of messages was shown.
    EXPECT_EQ(released, 1);

    // The promised save: the old file holds the version-06 project as it was.
    const QString saved = fileText(plans() + u'/' + first + ".kvx");
    // The label proves that the save came before the migration: a later one would have written
    // "Версия 03".
    EXPECT_TRUE(saved.contains("\"МПВерсияXML\",\"Версия 06\"")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("пункт ГГС"));

    // The new project: version 03 definitions, the values carried and migrated, a name of its own.
    EXPECT_EQ(defs().SchemaVersionCode, 3);
    // The generation is numbered apart from the version code: version 03 uses generation 2 and
    // version 06 uses generation 3.
    EXPECT_EQ(defs().activeGeneration(), 2);
    EXPECT_TRUE(defs().SectionMultiCopy[defs().НомерРаздела("Характеристики")]);
    EXPECT_EQ(get("ТЛКадНомер"), "66:41:0101001:15");
    // Migration also rewrites values, not just field names: "План объекта недвижимости" becomes
    // "План здания" here and is turned back on the return to 06.
    EXPECT_EQ(get("ВидПлана"), "План здания");
    EXPECT_EQ(get("ХКадНомерЗУ"), "66:41:0101001:100");
    EXPECT_EQ(get("МПГУИД"), "0");
    EXPECT_EQ(get("МПВерсияXML"), "Версия 03");
    const QString second = textFile();
    EXPECT_NE(second, first);
    // The new name is only reserved. Nothing is on disk yet, which is why the project must count
    // as modified.
    EXPECT_FALSE(QFile::exists(plans() + u'/' + second + ".kvx"));
    EXPECT_TRUE(doc().modified());
    EXPECT_FALSE(project::xmlFileParameters().XmlUniqueName);
    // The protocol may hold entries of other kinds, so only the lost values are counted; their
    // number must agree with the "значений: 1" shown to the user.
    QList<project::MigrationEntry> notCarried;
    for (const project::MigrationEntry& e : to03.protocol.entries())
        if (e.kind == project::MigrationEntry::Kind::NotCarried)
            notCarried << e;
    // Must stop the test on a mismatch, since front() of an empty list is undefined.
    ASSERT_EQ(notCarried.size(), 1);
    const project::MigrationEntry& lost = notCarried.front();
    EXPECT_EQ(lost.fieldId, "ИДГеоОснова");
    EXPECT_EQ(lost.gridRow, 1);
    EXPECT_EQ(lost.columnId, "ИДГТипПункта");
    EXPECT_TRUE(fileText(protocolPath).contains("пункт ГГС"));

    // And back: the carried project is saved under its new name first.
    prompts().clear();
    // Two answers are enough on the way back: there is no reminder for version 06 and no value is
    // lost.
    prompts().answer(Answer::Yes).answer(Answer::Ok);
    ASSERT_EQ(switchTo(6).result, Result::Changed);
    EXPECT_EQ(prompts().texts(), (QStringList{project::VersionSwitchQuestion, project::VersionSwitchNotice}));
    // The carried project was modified, so it is saved under its second name, still labelled
    // version 03, before it is migrated.
    EXPECT_TRUE(fileText(plans() + u'/' + second + ".kvx").contains("\"МПВерсияXML\",\"Версия 03\""));
    EXPECT_EQ(defs().SchemaVersionCode, 6);
    EXPECT_EQ(defs().activeGeneration(), 3);
    EXPECT_EQ(get("ТЛКадНомер"), "66:41:0101001:15");
    EXPECT_EQ(get("ВидПлана"), "План объекта недвижимости");
    EXPECT_EQ(get("ХКадНомерТип"), "здания (сооружения)");
    EXPECT_EQ(get("ХКадНомер"), "66:41:0101001:100");
    // The test never sets this field; the value is supplied on the way back to 06.
    EXPECT_EQ(get("ХВидОбъекта"), "Помещение");
    // The way back starts from the open 03 project and not from the 06 file saved earlier, so a
    // value lost once does not return.
    EXPECT_EQ(grid("ИДГеоОснова").textMatrix(1, col("ИДГеоОснова", "ИДГТипПункта")), ""); // lost in 03
    EXPECT_EQ(get("МПВерсияXML"), "Версия 06");
    // Each switch takes a fresh name, so going back to 06 does not overwrite the first file.
    EXPECT_NE(textFile(), first);
    EXPECT_NE(textFile(), second);
}

TEST_F(VersionSwitch, AnUnmodifiedProjectIsNotWrittenAgain)
{
    set("ТЛКадНомер", "66:41:0101001:15");
    const QString path = plans() + "/мой план.kvx";
    // Saving clears the modified flag, which is the state this test needs.
    ASSERT_TRUE(project::SaveProject(doc(), path).saved);
    const QString before = fileText(path);
    // With the file deleted, any write by the switch would show as the file coming back.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_FALSE(doc().modified());

    prompts().answer(Answer::Yes).answer(Answer::Ok).answer(Answer::Ok);
    ASSERT_EQ(switchTo(3).result, Result::Changed);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(get("ТЛКадНомер"), "66:41:0101001:15");
    // Nothing was saved before the switch, but the migrated project has no file of its own yet and
    // so counts as modified.
    EXPECT_TRUE(doc().modified());
    EXPECT_FALSE(before.isEmpty());
}

// The template supplies only the fields that the project leaves empty; a carried value wins over
// it.
TEST_F(VersionSwitch, TheTemplateFillsWhatTheProjectLeavesEmpty)
{
    project::installTemplateFiles();
    // Replaces the installed version 03 template. КИФФам is in the template alone, while
    // ТЛКадНомер is in both with different values, so the two checks below show both sides of the
    // rule. The version line is required, as a template labelled with another version is refused.
    writeFile(project::starterPlanPath(3),
              {"\"Сорвин:DovAdevEvevedize\",\"583\",\"1.0.0\"", "\"Титульный\",\"1\",\"МПВерсияXML\",\"Версия 03\"",
               "\"Титульный\",\"1\",\"КИФФам\",\"Иванов\"", "\"Титульный\",\"1\",\"ТЛКадНомер\",\"из шаблона\""});
    set("ТЛКадНомер", "66:41:0101001:15");
    prompts().answer(Answer::Yes).answer(Answer::Ok).answer(Answer::Ok);
    ASSERT_EQ(switchTo(3).result, Result::Changed);
    EXPECT_EQ(get("КИФФам"), "Иванов");
    EXPECT_EQ(get("ТЛКадНомер"), "66:41:0101001:15");
}

TEST_F(VersionSwitch, TheNoticeAndItsDontShowSetting)
{
    // Turns off the other message, so that only the question and the notice take answers here.
    SettingsStore::save(frame::ApplicationTitle, Settings, frame::NewVersionReminderKey, "0");
    // Cancel is the "don't show again" choice and stores "1", while Ok leaves the setting
    // untouched. Only a stored "1" hides the notice: an empty value still shows it and stays
    // empty.
    const struct {
        const char* stored; // nullptr: none
        Answer answer;      // None: not shown
        const char* after;
    } cases[] = {
        {nullptr, Answer::Ok, "<none>"},
        {nullptr, Answer::Cancel, "1"},
        {"1", Answer::None, "1"},
        {"", Answer::Ok, ""},
    };
    for (const auto& c : cases) {
        // Each pass ends in version 03, and switching to the version already open would give
        // SameVersion, so every pass starts with a new project.
        ASSERT_TRUE(project::СоздатьФайл(doc()).created);
        if (c.stored)
            SettingsStore::save(frame::ApplicationTitle, Settings, definitions::NoVersionSwitchMessageKey, c.stored);
        else
            SettingsStore::remove(frame::ApplicationTitle, Settings, definitions::NoVersionSwitchMessageKey);
        prompts().clear();
        prompts().answer(Answer::Yes);
        if (c.answer != Answer::None)
            prompts().answer(c.answer);
        // The result is Changed for Cancel too: the notice comes after the switch and cannot undo
        // it.
        ASSERT_EQ(switchTo(3).result, Result::Changed);
        QStringList shown{project::VersionSwitchQuestion};
        if (c.answer != Answer::None)
            shown << project::VersionSwitchNotice;
        EXPECT_EQ(prompts().texts(), shown) << (c.stored ? c.stored : "(none)");
        EXPECT_EQ(setting(definitions::NoVersionSwitchMessageKey), c.after) << (c.stored ? c.stored : "(none)");
    }
    // The last case shows the notice, so the last prompt is the notice and not the question.
    EXPECT_EQ(prompts().shown().back().icon, platform::MessageIcon::Information);
    EXPECT_EQ(prompts().shown().back().buttons, platform::MessageButtons::OkCancel);
}

// Every failure comes after the user has said Yes, so this checks that the values, name, version
// and modified flag all survive it.
TEST_F(VersionSwitch, WhatCannotBeDoneLeavesTheProjectAsItWas)
{
    enum class Setup { MissingTemplate, TemplateOfAnotherVersion, SaveFails };
    const QString templatePath = project::starterPlanPath(3);
    const struct {
        Setup setup;
        int messages; // a failed save shows its own message first
        QString last;
    } cases[] = {
        {Setup::MissingTemplate, 1,
         "Не удалось изменить версию документа: не найден шаблон версии \"Версия 03\" " + templatePath
             + ". Версия файла не изменена."},
        {Setup::TemplateOfAnotherVersion, 1,
         "Не удалось изменить версию документа: файл " + templatePath
             + " не является шаблоном версии \"Версия 03\". Версия файла не изменена."},
        {Setup::SaveFails, 2,
         "Не удалось изменить версию документа: текущий файл не сохранен. Версия файла не изменена."},
    };
    for (const auto& c : cases) {
        // All cases share one fixture object, so SetUp is run again by hand to clear what the case
        // before left behind. It does not touch the released counter, so the zero below holds
        // across all passes.
        SetUp();
        project::installTemplateFiles();
        switch (c.setup) {
        case Setup::MissingTemplate:
            // A folder in its place: the shipped template cannot come back either.
            ASSERT_TRUE(QFile::remove(templatePath));
            ASSERT_TRUE(QDir().mkpath(templatePath));
            break;
        case Setup::TemplateOfAnotherVersion:
            // The file itself is readable and has the usual header; only its label, "Версия 06" in
            // the place of version 03, makes it the wrong template.
            writeFile(templatePath, {"\"Сорвин:DovAdevEvevedize\",\"583\",\"1.0.0\"",
                                     "\"Титульный\",\"1\",\"МПВерсияXML\",\"Версия 06\""});
            break;
        // A folder with the name of the project file makes the save impossible without any hook.
        case Setup::SaveFails: ASSERT_TRUE(QDir().mkpath(plans() + u'/' + textFile() + ".kvx")); break;
        }
        // Read after SetUp, which creates a new project for this pass.
        const QString name = textFile();
        set("ТЛКадНомер", "66:41:0101001:15");
        doc().setModified(true);
        // Yes to the question, then one Ok for each error message: a failed save takes three
        // answers in all.
        prompts().answer(Answer::Yes);
        for (int i = 0; i < c.messages; ++i)
            prompts().answer(Answer::Ok);
        EXPECT_EQ(switchTo(3).result, Result::Failed);
        // One more than the messages, for the question itself.
        ASSERT_EQ(prompts().texts().size(), c.messages + 1);
        EXPECT_EQ(prompts().texts().last(), c.last);
        EXPECT_EQ(status, project::VersionNotChangedStatus);
        EXPECT_EQ(released, 0);
        EXPECT_EQ(defs().SchemaVersionCode, 6);
        EXPECT_EQ(get("ТЛКадНомер"), "66:41:0101001:15");
        EXPECT_EQ(textFile(), name);
        EXPECT_TRUE(doc().modified());
        // QFile::exists is true for a folder as well, and the failed save case has put one at this
        // path. In the template cases the check shows that the template is tried before the old
        // project is saved.
        EXPECT_FALSE(platform::Files().fileExists(plans() + u'/' + name + ".kvx"));
        // The protocol belongs to a completed change, so a failure must not leave one.
        EXPECT_FALSE(QFile::exists(project::migrationProtocolPath()));
    }
}

TEST_F(VersionSwitch, RecordsWithoutAPlaceAreListedWithTheirReason)
{
    using Why = project::UnplacedValue::Why;
    // The records in turn: an unknown field with a value, an unknown field without one, a second
    // copy of a section that has one, an unknown column, and a cell that fits.
    const QString text =
        QStringList{
            "\"Сорвин:DovAdevEvevedize\",\"583\",\"1.0.0\"",
            "\"Титульный\",\"1\",\"МПВерсияXML\",\"Версия 06\"",
            "\"Титульный\",\"1\",\"НетТакогоПоля\",\"значение<ENTER>второе\"",
            "\"Титульный\",\"1\",\"НетПустого\",\"\"",
            "\"Титульный\",\"2\",\"ТЛКадНомер\",\"второй экземпляр\"",
            "\"Исходные\",\"1\",\"ИДДокументы\",\"1\",\"НетГрафы\",\"ячейка\"",
            "\"Исходные\",\"1\",\"ИДГеоОснова\",\"2\",\"ИДГТипПункта\",\"на месте\"",
        }
            .join("\r\n");
    const project::ReadOutcome read = project::readProjectText(doc(), text, {}, platform::ProgramFolder::path());
    // Three of the five field records are listed. The empty НетПустого loses nothing and so is
    // left out, and the last cell finds its place.
    ASSERT_EQ(read.unplaced.size(), 3);
    const project::UnplacedValue& field = read.unplaced[0];
    EXPECT_EQ(field.fieldId, "НетТакогоПоля");
    // The stored marker is already a CR LF here, so the value is reported as the user would have
    // seen it.
    EXPECT_EQ(field.value, "значение\r\nвторое");
    EXPECT_EQ(field.why, Why::NoField);
    EXPECT_EQ(read.unplaced[1].why, Why::NoCopy);
    EXPECT_EQ(read.unplaced[1].copy, 2);
    const project::UnplacedValue& cell = read.unplaced[2];
    EXPECT_EQ(cell.why, Why::NoColumn);
    // The row comes from the record itself, the "1" after the table's name.
    EXPECT_EQ(cell.gridRow, 1);
    EXPECT_EQ(cell.columnId, "НетГрафы");
    EXPECT_EQ(cell.value, "ячейка");
    // Records that cannot be placed do not stop the reading of those after them.
    EXPECT_EQ(grid("ИДГеоОснова").textMatrix(2, col("ИДГеоОснова", "ИДГТипПункта")), "на месте");

    const QStringList lines = project::MigrateProjectVersion(doc(), 6, read.unplaced).lines();
    // Three lines come before the entries, so the three unplaced values are lines[3] to lines[5],
    // numbered from 1.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[3].endsWith("(в версии \"Версия 06\" нет такого поля).")) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].endsWith("(в версии \"Версия 06\" нет такого экземпляра раздела).")) << lines[4].toStdString();
    // A lost cell is described down to its row and column, and the reason in brackets follows from
    // its Why, here NoColumn.
    EXPECT_EQ(lines[5], "3. Не перенесено: раздел \"Исходные\", экземпляр 1, таблица ИДДокументы, строка 1, графа "
                        "НетГрафы, значение \"ячейка\" (в версии \"Версия 06\" нет такой графы).");
}

TEST_F(VersionSwitch, OpeningAFileOfThe2017EditionMigratesIt)
{
    const QString path = plans() + "/план 2017.kvx";
    // An old file with a field that moves, ХМестополХАр to МОбХарак, and one without a successor,
    // СтароеПоле, which has to end in the protocol.
    writeFile(path, {"\"Сорвин:DovAdevEvevedize\",\"583\",\"1.0.0\"", "\"Раздел\",\"Местоположение\",\"1\",\"1\"",
                     "\"Титульный\",\"1\",\"МПВерсияXML\",\"Версия 2017\"",
                     "\"Местоположение\",\"1\",\"ХМестополХАр\",\"Подземный этаж\"",
                     "\"Содержание\",\"1\",\"МПГУИД\",\"Нет\"", "\"Титульный\",\"1\",\"СтароеПоле\",\"старое\""});
    // Set against the expected result, so the false checked below can only come from opening the
    // file.
    project::xmlFileParameters().XmlUniqueName = true;
    // One answer is enough: opening an old file asks no question and shows only the message on
    // lost values.
    prompts().answer(Answer::Ok);
    bool converted = false;
    ASSERT_TRUE(project::Открыть(doc(), path, converted).opened);
    EXPECT_TRUE(converted);
    EXPECT_EQ(get("МОбХарак"), "Подземный этаж");
    EXPECT_FALSE(project::xmlFileParameters().XmlUniqueName);
    EXPECT_EQ(prompts().texts(), QStringList{"Часть сведений не перенесена в новую версию (значений: 1). Их список - в "
                                             "файле "
                                             + project::migrationProtocolPath() + "."});
    EXPECT_TRUE(fileText(project::migrationProtocolPath()).contains("СтароеПоле"));
}

// Version 02 keeps the engineer in the fields of a person or of an organisation: the later
// versions' one set goes there, as a person's when the kind is not given, so that the title
// page shows it; the protocol does not list what went there as lost.
TEST_F(VersionSwitch, ToVersion02TheEngineerKeepsTheNamesAndTheEmail)
{
    // Prompts beyond the queued answers are of no interest here; the test looks at the carried
    // values and the protocol.
    prompts().onUnexpected = [](const QString&) {};
    // An unmodified project is not saved before the first switch.
    doc().setModified(false);
    // Goes from 06 to 03 and then to 02. The engineer's fields are filled in between, in version
    // 03, so only the step to 02 has to carry them.
    for (int code : {3, 2}) {
        if (code == 2) {
            set("КИФФам", "Иванов");
            set("КИФИмя", "Иван");
            set("КИФОтч", "Иванович");
            set("КИЭлАдрес", "ivanov@example.ru");
            set("КИАдрес", "693000, Южно-Сахалинск, ул. Ленина, 1");
            set("КИТелефонКИ", "+7 4242 000000");
        }
        prompts().clear();
        prompts().answer(Answer::Yes).answer(Answer::Ok).answer(Answer::Ok).answer(Answer::Ok);
        ASSERT_EQ(switchTo(code).result, Result::Changed) << code;
    }
    EXPECT_EQ(defs().SchemaVersionCode, 2);
    // The test leaves the kind unset, so the migration has to choose the person's.
    EXPECT_EQ(get("КИТип"), "Физическое лицо");
    EXPECT_EQ(get("КИФамилия"), "Иванов");
    EXPECT_EQ(get("КИИмя"), "Иван");
    EXPECT_EQ(get("КИОтчество"), "Иванович");
    EXPECT_EQ(get("КИЭлПочтаФиз"), "ivanov@example.ru");
    EXPECT_EQ(get("КИАдресФиз"), "693000, Южно-Сахалинск, ул. Ленина, 1");
    EXPECT_EQ(get("КИТелефонФиз"), "+7 4242 000000");
    // The second switch writes the protocol last, so this is the one for the step to version 02.
    const QString protocol = fileText(project::migrationProtocolPath());
    EXPECT_FALSE(protocol.contains("КИФФам")) << protocol.toStdString();
    EXPECT_FALSE(protocol.contains("КИЭлАдрес")) << protocol.toStdString();
}

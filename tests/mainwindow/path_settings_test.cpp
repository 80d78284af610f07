/*
 * Checks how file choices and path settings act on a document's fields, with scripted answers
 * standing in for the user. The fixture builds a document from a few hand-written field records.
 * Each browse test queues its answers in test::prompts(), calls the function and then reads back
 * the field, the status texts and the recorded dialog request. Answers must be queued before the
 * call, because the dialog is asked for inside it. The fill tests set the one-folder box first,
 * since FillPathSettings takes its direction from that box. The file name check needs no document
 * and stands outside the fixture.
 */
#include "mainwindow/path_settings.h"

#include "definitions/definition_store.h"
#include "document/document_fixture.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::mainwindow;
using platform::PromptKind;

namespace {

// Makes an empty file, which is enough where only existence counts. A failed ASSERT here leaves
// just this helper: the calling test is marked failed but runs on.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// A new fixture is built for each TEST_F, so statuses and remembered start empty there. Inside a
// test they carry over from one table row to the next unless the loop resets them.
class PathSettingsTest : public testing::Test {
protected:
    PathSettingsTest()
    {
        QString fields;
        fields += test::fieldRecord("Титульный", "XMLПутьКФайлу", "Текст", "1");
        fields += test::fieldRecord("Титульный", "ПутьККладр", "Текст", "1");
        // The ids hold Cyrillic letters in narrow literals, so they go through fromUtf8 here and
        // in row().
        for (const char* id : {"МППутьФайлМП", "МППутьДокументы", "МППутьXMLПапка", "МППутьПлана", "МППутьНовыхПланов"})
            fields += test::fieldRecord("Содержание", QString::fromUtf8(id), "Обзор", "1");
        fields += test::fieldRecord("Содержание", "МПВсеФайлыОдинПуть", "ГалочкаНет", "1");
        definitions::DefinitionTexts texts;
        texts.fields[2] = fields;
        defs.LoadDefinitionTables(texts);
        defs.applySchemaVersion(6);
        // The document is made from defs, so the tables have to be loaded and the schema version
        // applied before this point.
        doc = std::make_unique<document::Document>(defs);
        doc->unload();
        doc->buildCopies();
        program = test::freshFolder(QStringLiteral("program"));
    }

    // Looks the row number up by id on each call, so no test depends on the order of the records
    // in the constructor.
    int row(const char* id) const { return defs.НомерЗакладки(QString::fromUtf8(id)); }
    document::ElementHandle field(const char* id) const { return doc->Элемент(row(id)); }

    // Runs the XML choice with one scripted answer and returns the dialog's request.
    platform::FileRequest browseXml(QStringList answer)
    {
        test::prompts().answerOpenFiles(std::move(answer));
        BrowseXmlFile(*doc, row("XMLПутьКФайлу"), remembered, program, [this](const QString& t) { statuses << t; });
        const auto& shown = test::prompts().shown();
        // Returns the earliest recorded request, so the caller clears the prompts before each run.
        // If no dialog was shown, the default request makes the caller's comparisons fail instead
        // of reading the front of an empty record.
        return shown.empty() ? platform::FileRequest{} : shown.front().file;
    }

    // Declared before doc, so it is destroyed after the document that was built from it.
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
    QString program;
    QString remembered;
    QStringList statuses;
};

TEST_F(PathSettingsTest, XmlChoiceStartFolder)
{
    const QString elsewhere = test::freshFolder(QStringLiteral("xml"));
    touch(elsewhere + QStringLiteral("/doc.xml"));
    // This folder has to exist for the third row below, which names it relative to the program
    // folder.
    QDir(program).mkpath(QStringLiteral("Выгрузка"));

    struct Case {
        QString fieldValue;
        QString rememberedFolder;
        QString xmlFolderSetting;
        QString expectedStart;
        QString expectedName;
    };
    // The rows go down the order of sources for the start folder. The folder of the file in the
    // field wins over a remembered folder that exists. With an empty field the remembered folder
    // is used. If that one is missing, as with "/нет", the XML folder setting steps in, either
    // relative to the program folder ("Выгрузка") or absolute. With no usable source left, the
    // start is "/Экспорт" under the program folder, also when the setting names a folder that does
    // not exist.
    const Case cases[] = {
        {elsewhere + QStringLiteral("/doc.xml"), program, {}, elsewhere, QStringLiteral("doc.xml")},
        {{}, elsewhere, {}, elsewhere, {}},
        {{}, program + QStringLiteral("/нет"), QStringLiteral("Выгрузка"), program + QStringLiteral("/Выгрузка"), {}},
        {{}, program + QStringLiteral("/нет"), elsewhere, elsewhere, {}},
        {{}, {}, {}, program + QStringLiteral("/Экспорт"), {}},
        {{}, {}, QStringLiteral("нет"), program + QStringLiteral("/Экспорт"), {}},
    };
    for (const Case& c : cases) {
        test::prompts().clear();
        statuses.clear();
        field("XMLПутьКФайлу").setText(c.fieldValue);
        field("МППутьXMLПапка").setText(c.xmlFolderSetting);
        // Set anew for each row, because the call before has overwritten it with its own start
        // folder.
        remembered = c.rememberedFolder;
        const platform::FileRequest r = browseXml({}); // cancelled
        EXPECT_EQ(r.startFolder, c.expectedStart) << c.fieldValue.toStdString();
        EXPECT_EQ(r.fileName, c.expectedName);
        EXPECT_EQ(r.title, QStringLiteral("Выберите файл"));
        EXPECT_EQ(r.filterIndex, 1);
        // A cancelled choice only says so: the field stays, the remembered folder is the start.
        EXPECT_EQ(remembered, c.expectedStart);
        EXPECT_EQ(field("XMLПутьКФайлу").text(), c.fieldValue);
        EXPECT_EQ(statuses, (QStringList{"Выберите XML-файл...", "Файл не выбран."}));
        EXPECT_EQ(test::prompts().texts(), QStringList());
    }
}

TEST_F(PathSettingsTest, XmlChoiceOutcomes)
{
    const QString folder = test::freshFolder(QStringLiteral("xml"));
    touch(folder + QStringLiteral("/ok.xml"));
    struct Case {
        QString chosen;
        QString message; // empty: none
        QString finalStatus;
        bool written;
    };
    // The third file is never created, yet the message is about the "|" and not about a missing
    // file: the character check comes before the existence check. A name of blanks counts as no
    // choice, but unlike a cancelled dialog it brings up a message.
    const Case cases[] = {
        {folder + QStringLiteral("/ok.xml"), {}, QStringLiteral("XML-файл успешно выбран."), true},
        {folder + QStringLiteral("/missing.xml"), QStringLiteral("Файл не существует."),
         QStringLiteral("Файл не выбран."), false},
        {folder + QStringLiteral("/a|b.xml"), QStringLiteral("Обнаружен недопустимый символ в имени файла |"),
         QStringLiteral("Файл не выбран."), false},
        {QStringLiteral("  "), QStringLiteral("Файл не выбран."), QStringLiteral("Файл не выбран."), false},
    };
    for (const Case& c : cases) {
        test::prompts().clear();
        statuses.clear();
        // A known old value shows whether a refused choice has left the field alone.
        field("XMLПутьКФайлу").setText(QStringLiteral("старое"));
        test::prompts().answerOpenFiles({c.chosen});
        // A message box is expected only in the refused rows, so only they queue an answer for it
        // after the file dialog's.
        if (!c.message.isEmpty())
            test::prompts().answer(platform::Answer::Ok);
        // Emptied so that the folder found at the end of the round must come from this choice and
        // not from the row before.
        remembered.clear();
        BrowseXmlFile(*doc, row("XMLПутьКФайлу"), remembered, program, [this](const QString& t) { statuses << t; });
        EXPECT_EQ(field("XMLПутьКФайлу").text(), c.written ? c.chosen : QStringLiteral("старое"))
            << c.chosen.toStdString();
        EXPECT_EQ(statuses.last(), c.finalStatus);
        EXPECT_EQ(test::prompts().texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // A blank name has no folder to remember, so the check below does not apply to it.
        if (c.chosen.trimmed().isEmpty())
            continue;
        // The remembered folder follows the choice, also when the choice is refused.
        EXPECT_EQ(remembered, folder);
    }
}

TEST_F(PathSettingsTest, KladrChoiceStartsInTheProgramFolderAndRemembersNothing)
{
    const QString folder = test::freshFolder(QStringLiteral("kladr"));
    touch(folder + QStringLiteral("/kladr.mdb"));
    remembered = QStringLiteral("/somewhere");
    test::prompts().answerOpenFiles({folder + QStringLiteral("/kladr.mdb")});
    BrowseKladrDatabase(*doc, row("ПутьККладр"), program, [this](const QString& t) { statuses << t; });
    // Copied from the front of the record, which is the first call's request, before the later
    // calls add theirs.
    const platform::FileRequest r = test::prompts().shown().front().file;
    EXPECT_EQ(r.startFolder, program);
    EXPECT_EQ(
        r.filters.value(1),
        QStringLiteral("Классификатор КЛАДР: kladr.sqlite, kladr.mdb, файлы выпуска DBF (*.sqlite *.mdb *.dbf *.DBF)"));
    EXPECT_EQ(field("ПутьККладр").text(), folder + QStringLiteral("/kladr.mdb"));
    EXPECT_EQ(statuses, (QStringList{"Выберите файл КЛАДР...", "Файл КЛАДР успешно выбран."}));
    EXPECT_EQ(remembered, QStringLiteral("/somewhere"));

    // The store is taken as it is; a file of the DBF release stands for its folder.
    touch(folder + QStringLiteral("/kladr.sqlite"));
    test::prompts().answerOpenFiles({folder + QStringLiteral("/kladr.sqlite")});
    BrowseKladrDatabase(*doc, row("ПутьККладр"), program, [](const QString&) {});
    EXPECT_EQ(field("ПутьККладр").text(), folder + QStringLiteral("/kladr.sqlite"));
    // For a chosen KLADR.DBF the field receives the release folder without the file name, while
    // the .mdb and .sqlite choices above are written with their full path.
    const QString release = test::freshFolder(QStringLiteral("release"));
    touch(release + QStringLiteral("/KLADR.DBF"));
    test::prompts().answerOpenFiles({release + QStringLiteral("/KLADR.DBF")});
    BrowseKladrDatabase(*doc, row("ПутьККладр"), program, [](const QString&) {});
    EXPECT_EQ(field("ПутьККладр").text(), release);
    // The field's hint in the built-in tables names all three.
    definitions::DefinitionStore builtIn;
    // Called without texts, this loads the built-in tables, so the hint checked is the program's
    // own and not one from the fixture's records.
    builtIn.LoadDefinitionTables();
    const QString hint = builtIn.Hint.value(builtIn.НомерЗакладки(QStringLiteral("ПутьККладр")));
    for (const char* part : {"kladr.sqlite", "kladr.mdb", "DBF"})
        EXPECT_TRUE(hint.contains(QString::fromUtf8(part))) << hint.toStdString();
}

TEST_F(PathSettingsTest, OneFolderSettingMovesTheProjectFolder)
{
    const QString plans = program + QStringLiteral("/Планы КВХ");
    struct Case {
        bool one;
        QString textFile;
        QString planFolder;
        QString expectedText;
        QString expectedPlanFolder;
    };
    // With the box ticked, a folder in the text file moves to the plan folder: "/d/План 2" becomes
    // "План 2" and "/d", and a bare name gets the default folder in plans. With the box clear, the
    // plan folder goes in front of the name: "План 3" with "/d" gives "/d/План 3". The default
    // folder is the exception: it is not put in front, and "План 4.kvx" also loses its extension.
    // An empty plan folder leaves the name bare.
    const Case cases[] = {
        {true, QStringLiteral("План 1"), {}, QStringLiteral("План 1"), plans},
        {true, QStringLiteral("/d/План 2"), {}, QStringLiteral("План 2"), QStringLiteral("/d")},
        {false, QStringLiteral("План 3"), QStringLiteral("/d"), QStringLiteral("/d/План 3"), QStringLiteral("/d")},
        {false, QStringLiteral("План 4.kvx"), plans, QStringLiteral("План 4"), plans},
        {false, QStringLiteral("План 5"), {}, QStringLiteral("План 5"), {}},
    };
    for (const Case& c : cases) {
        field("МПВсеФайлыОдинПуть").setChecked(c.one);
        field("МППутьПлана").setText(c.planFolder);
        // FillPathSettings rewrites this argument, so it works on a copy and the row keeps the
        // input for the comparison.
        QString textFile = c.textFile;
        FillPathSettings(*doc, false, textFile, program);
        EXPECT_EQ(textFile, c.textFile); // without fill only the lock states change
        FillPathSettings(*doc, true, textFile, program);
        EXPECT_EQ(textFile, c.expectedText) << c.textFile.toStdString();
        EXPECT_EQ(field("МППутьПлана").text(), c.expectedPlanFolder);
    }
}

// The two settings are locked in opposition: a ticked box frees the plan folder and locks
// МППутьФайлМП, a clear box does the reverse. A locked value is read-only but not disabled, while
// its button is disabled.
TEST_F(PathSettingsTest, LockStatesFollowTheBox)
{
    QLineEdit typeValue, planValue;
    QToolButton typeButton, planButton;
    doc->attachWidget(row("МППутьФайлМП"), 0, &typeValue);
    doc->attachWidget(row("МППутьФайлМП"), 3, &typeButton);
    doc->attachWidget(row("МППутьПлана"), 0, &planValue);
    doc->attachWidget(row("МППутьПлана"), 3, &planButton);
    // Ticked first and then clear on the same widgets, so the second round also proves that an
    // earlier lock is lifted.
    for (const bool one : {true, false}) {
        field("МПВсеФайлыОдинПуть").setChecked(one);
        QString textFile;
        FillPathSettings(*doc, false, textFile, program);
        EXPECT_EQ(typeValue.isReadOnly(), one);
        EXPECT_EQ(typeButton.isEnabled(), !one);
        EXPECT_EQ(planValue.isReadOnly(), !one);
        EXPECT_EQ(planButton.isEnabled(), one);
    }
}

TEST(FileNames, CharacterCheckAndDisplayName)
{
    struct Case {
        const char* name;
        const char* bad;
        const char* result;
    };
    // One character at most is reported, and all its occurrences are removed: both quotes go from
    // "q", while "x<y>z" keeps its ">". Backslashes go as well without being reported, so "c:\d\e"
    // becomes "cde" with only the colon named.
    const Case cases[] = {
        {"a:b<c", ":", "ab<c"}, // the colon comes first in the set; "<" stays
        {"a;b", "", "ab"},      // ";" is removed, not reported
        {"x<y>z", "<", "xy>z"}, {"\"q\"", "\"", "q"}, {"plain", "", "plain"}, {"c:\\d\\e", ":", "cde"},
    };
    for (const Case& c : cases) {
        // Starts with a mark that no row expects, so a call that leaves the argument unwritten
        // fails.
        QString bad = QStringLiteral("?");
        EXPECT_EQ(editПроверкаИмениФайла(QString::fromUtf8(c.name), bad), QString::fromUtf8(c.result)) << c.name;
        EXPECT_EQ(bad, QString::fromUtf8(c.bad)) << c.name;
    }
}

} // namespace

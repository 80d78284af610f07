// The editor's commands without a window: the schema of a document's kind and version, the
// check of a text into the XML-export protocol, and which document of the project a file is.
#include "frame/names.h"
#include "frame/protocol.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "support/test_env.h"
#include "support/texts.h"
#include "xmlexport/export_projects.h"
#include "xmlexport/xml_export.h"
#include "xmltools/document_commands.h"
#include "xmltools/document_text.h"

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::xmltools;
using platform::Answer;
using platform::Files;

namespace {

// Drives the editor's document commands against a project filled in memory, with message boxes
// answered in advance by the test and read back afterwards. The definition tables are loaded once
// for the suite; before each test a project is opened and the schema folder setting is pointed at
// the reference schemas. The fixture, the export and the commands meet in shared state: the one
// global document, the settings store and the list of prompts. So a test queues its answer before
// it calls a command and only then reads what was shown.
class DocumentCommands : public testing::Test {
protected:
    static void SetUpTestSuite() { definitions::definitions().LoadDefinitionTables(); }
    void SetUp() override
    {
        fill.open(6);
        // Written again before each test, because the test of failed checks stores other folders
        // under the same key and would leave its last one to the next test.
        useSchemaFolder(test::referenceDir() + QStringLiteral("/schemas"));
    }
    // checkDocumentText takes only a text and a path, so the folder to look in can reach it only
    // through the stored setting. An empty folder here stands for a user who has set none.
    static void useSchemaFolder(const QString& folder)
    {
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), xmlexport::SchemaFolderKey,
                                      folder);
    }
    // The same object that fill writes into, so what a test fills in is what the export and the
    // commands see.
    static document::Document& doc() { return document::document(); }
    static QString protocol()
    {
        // A protocol file that cannot be read becomes an empty string, so the contains() checks
        // fail with a plain message instead of reading an empty optional.
        return Files()
            .readTextLines(frame::ProtocolFilePath(frame::ProtocolKind::XmlExport))
            .value_or(QStringList{})
            .join(u'\n');
    }
    test::ProjectFiller fill{doc()};
};

TEST_F(DocumentCommands, SchemaByKindAndVersion)
{
    struct Case {
        XmlDocumentKind kind;
        const char* version;
        QStringList namespaces;
        int choice;
    };
    // This namespace alone moves an InspectionAct from choice 9 to 17, the choice InspectionAct2
    // gets without any namespace.
    const QString documents7 = QStringLiteral("urn://x-artefacts-rosreestr-ru/commons/complex-types/document/7.0.1");
    // The version matters within one kind: TechnicalPlan gives 12 for "03" but 0 for "05", and
    // StdTechnicalPlan gives 1 for "02" but 3 when no version is stated. Linear objects,
    // conditional parts and None expect 0, meaning no schema is chosen.
    const Case cases[] = {
        {kinds::TechnicalPlan06, "06", {}, 18},
        {kinds::TechnicalPlan, "03", {}, 12},
        {kinds::TechnicalPlan, "05", {}, 0},
        {kinds::StdTechnicalPlan, "02", {}, 1},
        {kinds::StdTechnicalPlan, "", {}, 3},
        {kinds::InspectionAct2, "", {}, 17},
        {kinds::InspectionAct, "", {documents7}, 17},
        {kinds::InspectionAct, "", {}, 9},
        {kinds::Statement, "", {}, 13},
        {kinds::Request, "", {}, 2},
        {kinds::LinearObject, "", {}, 0},
        {kinds::ConditionalPart, "", {}, 0},
        {kinds::None, "", {}, 0},
    };
    for (const Case& c : cases) {
        // The facts are set by hand, so the choice is tested apart from recognition, and they are
        // new for each row, so no namespace carries over to the next.
        DocumentFacts facts;
        facts.isXml = true;
        facts.kind = c.kind;
        facts.version = QString::fromLatin1(c.version);
        facts.namespaces = c.namespaces;
        EXPECT_EQ(schemaChoiceOfDocument(facts), c.choice) << c.kind << ' ' << c.version;
    }
    // Every choice names a row of the one table.
    for (int choice : {1, 2, 3, 9, 12, 13, 17, 18})
        EXPECT_NE(xmlexport::schemaChoice(choice), nullptr) << choice;
}

// The exported document checks as the export checked it; an edited one names its faults.
TEST_F(DocumentCommands, ShownTextIsCheckedAgainstItsSchema)
{
    KVX_REQUIRE_REFERENCE();
    fill.version06Title();
    fill.version06Flat(1);
    const xmlexport::ExportOutcome o =
        xmlexport::ExportElectronicDocument(doc(), xmlexport::ExportKind::Plan, 1, test::tempRoot() + S("/Проект.kvx"));
    // The rest of the test works on the written file, so it stops here if there is none.
    ASSERT_TRUE(o.written);
    ASSERT_EQ(o.validityErrors, 0);
    EXPECT_EQ(
        platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("User"), QStringLiteral("LastFileXML")),
        o.path);
    // The bytes go through the editor's own decoding, so the check gets the text an editor would
    // show rather than the exporter's internal one.
    const QString text = decodeDocumentBytes(*Files().readBytes(o.path)).text;

    // Queued first, because the message box is answered while checkDocumentText is still running.
    test::prompts().answer(Answer::Ok);
    checkDocumentText(text, o.path);
    ASSERT_EQ(test::prompts().shown().size(), 1u);
    EXPECT_EQ(test::prompts().shown()[0].icon, platform::MessageIcon::Information);
    EXPECT_EQ(test::prompts().texts()[0],
              S("Электронный документ проверен\n") + o.path
                  + S("\n\nОшибок: 0, предупреждений: 0.\nПроверка по XML-схеме TP_v06.xsd: "
                      "документ соответствует схеме."));

    // Drops the first message, so that index 0 below is the one about the edited text.
    test::prompts().clear();
    QString edited = text;
    // Puts an element the schema does not know into the flat; the project was given one flat,
    // hence the single error expected below.
    edited.replace(S("<Flat>"), S("<Flat><Лишний/>"));
    // Guards the edit itself: if the export ever wrote the tag differently, replace() would change
    // nothing and the check would pass for the wrong reason.
    ASSERT_NE(edited, text);
    test::prompts().answer(Answer::No);
    // The file at this path still holds the valid export, so an error can come only from the text
    // passed in; the path merely names the document in the message and the protocol.
    checkDocumentText(edited, o.path);
    // value(0) gives an empty string if no message came, so the expectations fail instead of
    // indexing past the end.
    const QString shown = test::prompts().texts().value(0);
    EXPECT_TRUE(shown.contains(S("\n\nОшибок: 1, предупреждений: 0.\nПроверка по XML-схеме TP_v06.xsd: несоответствий "
                                 "схеме - 1.")))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(S("\n\nОткрыть протокол?")));
    EXPECT_TRUE(protocol().contains(S("Проверка электронного документа ") + o.path)) << protocol().toStdString();
    EXPECT_TRUE(protocol().contains(S("не соответствует XML-схеме \"TP_v06.xsd\"")));
}

TEST_F(DocumentCommands, WhatCannotBeCheckedIsSaidInOneMessage)
{
    // The place in the program folder that the message names first; the user's own folder, when
    // set, follows it on a line of its own.
    const QString inProgram = Files::join(platform::ProgramFolder::path(),
                                          QStringLiteral("xml") + frame::ProductShortCode + S("/TP_v06/TP_v06.xsd"));
    const QString elsewhere = test::freshFolder(QStringLiteral("schemas"));
    struct Case {
        const char* why;
        const char* text;
        QString folder;
        QString message;
    };
    // The first message is cut off before the column number, which is why the messages are
    // compared by their beginning. The last two rows differ only in the user's folder, and so in
    // whether a second path is listed.
    const Case cases[] = {
        {"not XML", "<TP Version=\"06\">", {}, S("Текст не является XML-документом (строка 1, позиция ")},
        {"no schema for the kind",
         "<X><NewAllLinear/></X>",
         {},
         S("Для электронного документа этого вида в программе нет XML-схемы: проверка не выполнена.")},
        {"no schema anywhere",
         "<TP Version=\"06\"/>",
         {},
         S("Не найдена XML-схема электронного документа:\n") + inProgram + S("\nПроверка по XML-схеме не выполнена.")},
        {"nor in the user's folder", "<TP Version=\"06\"/>", elsewhere,
         S("Не найдена XML-схема электронного документа:\n") + inProgram + u'\n' + elsewhere
             + S("/TP_v06/TP_v06.xsd\nПроверка по XML-схеме не выполнена.")},
    };
    for (const Case& c : cases) {
        // Replaces the reference folder stored by SetUp, where a schema might otherwise be found.
        useSchemaFolder(c.folder);
        test::prompts().clear();
        test::prompts().answer(Answer::Ok);
        checkDocumentText(S(c.text), S("/doc.xml"));
        ASSERT_EQ(test::prompts().shown().size(), 1u) << c.why;
        EXPECT_EQ(test::prompts().shown()[0].icon, platform::MessageIcon::Warning) << c.why;
        EXPECT_TRUE(test::prompts().texts()[0].startsWith(c.message))
            << c.why << ": " << test::prompts().texts()[0].toStdString();
    }
}

TEST_F(DocumentCommands, AFileIsThePlansOrAnActsDocument)
{
    const QString folder = test::freshFolder(QStringLiteral("documents"));
    auto made = [&](const char* name) {
        const QString path = Files::join(folder, S(name));
        Files().writeBytesAtomically(path, "<TP/>");
        return path;
    };
    const QString plan = made("GUOKS_план.xml");
    const QString act2 = made("act_2.xml");
    const QString other = made("другой.xml");
    fill.set(QStringLiteral("XMLПутьКФайлу"), plan);
    fill.addCopy(QStringLiteral("Акт"), 1);
    fill.addCopy(QStringLiteral("Акт"), 2);
    // Only the second copy of the act names a file, so the match below has to come from a search
    // that goes past copy 1 and reports the copy's number.
    fill.set(QStringLiteral("АктФайлXML"), act2, 2);

    std::optional<ProjectDocument> which = projectDocumentOf(doc(), plan);
    ASSERT_TRUE(which);
    EXPECT_EQ(which->kind, xmlexport::ExportKind::Plan);
    // The extra "/./" spells the same file differently: paths have to be compared as files, not as
    // strings.
    which = projectDocumentOf(doc(), folder + S("/./act_2.xml"));
    ASSERT_TRUE(which);
    EXPECT_EQ(which->kind, xmlexport::ExportKind::Act);
    EXPECT_EQ(which->actCopy, 2);
    EXPECT_FALSE(projectDocumentOf(doc(), other));
    // An empty path belongs to no document, even though copy 1 of the act has had no file name
    // set.
    EXPECT_FALSE(projectDocumentOf(doc(), QString()));

    // A path kept relative lies in the program folder, with Windows separators read.
    const QString exported = Files::join(platform::ProgramFolder::path(), S("Экспорт/GUOKS_1.xml"));
    Files().createFolder(Files::parentFolder(exported));
    Files().writeBytesAtomically(exported, "<TP/>");
    // Takes the place of the absolute path set earlier; the question is then asked with the
    // absolute one, so the stored value must be resolved and its backslash read as a separator.
    fill.set(QStringLiteral("XMLПутьКФайлу"), S("Экспорт\\GUOKS_1.xml"));
    EXPECT_TRUE(projectDocumentOf(doc(), exported));

    EXPECT_EQ(
        notProjectDocumentText(doc(), other),
        S("ZIP-архив создается для электронного документа открытого проекта: файла, указанного в поле \"Имя файла "
          "электронного документа\" или \"Имя файла электронного документа акта обследования\". Файл\n")
            + other + S("\nв них не указан."));
}

} // namespace

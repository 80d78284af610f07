// Saving a nested record: the questions, the outcomes, the protocol and the write-back into the
// parent, by scripted prompts on the window's model.

#include "nested-editor/records/record_save.h"

#include "frame/dialog_state.h"
#include "frame/names.h"
#include "frame/protocol.h"
#include "frame/settings_keys.h"
#include "nested-editor/records/opened_record.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/scripted_prompts.h"
#include "platform/settings_store.h"
#include "support/test_env.h"
#include "support/texts.h"

#include <gtest/gtest.h>

#include <functional>

namespace kvx::nested_editor::records {
namespace {

using platform::Answer;
using test::u8;

const QString Saved = u8("Сохранено успешно.");
const QString NotSaved = u8("Сохранение не выполнено.");
const QString PrintQuestion =
    u8("Не заполнено обязательное поле для печатного документа \"Документ для печати\". Продолжить сохранение?");
const QString ErrorsQuestion =
    u8("При сохранении в введенных данных обнаружены критические ошибки. \"ОК\" - открыть протокол ошибок.");
const QString WarningsQuestion =
    u8("При сохранении в введенных данных сформированы предупреждения. Предупреждения не являются ошибками, они "
       "выдаются, если есть сомнения (несоответствия) в правильности введенной информации. \"ОК\" - не сохранять и "
       "открыть протокол ошибок, \"Отмена\" - продолжить сохранение.");
const QString NoElectronicQuestion = u8("Не заполнены сведения для электронного документа. Продолжить сохранение?");
const QString DamagedQuestion = u8("Сохраненные ранее сведения повреждены и будут заменены. Продолжить сохранение?");

QString protocolPath()
{
    return frame::ProtocolFilePath(frame::ProtocolKind::Saving);
}
QString protocolText()
{
    const auto lines = platform::Files().readTextLines(protocolPath());
    return lines ? lines->join(u'\n') : QString();
}

class RecordSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousOpener_ = platform::Desktop::setDocumentOpener([this](const QString& path) {
            opened << path;
            return true;
        });
        frame::DialogAccepted() = false;
    }
    void TearDown() override
    {
        platform::Desktop::setDocumentOpener(previousOpener_);
        saveHooks() = {};
    }
    bool save(test::OpenedRecord& o) { return records::SaveRecord(*o.record, true); }

    QStringList opened;
    platform::Desktop::DocumentOpener previousOpener_;
};

// A passport record in the main window's record field, its printed name in the display field.
void passport(test::OpenedRecord& o)
{
    o.main.doc->Элемент(o.main.code("ТЛДокумент")).setText(u8("Паспорт 4510"));
    o.fromField("DocumentD", u8("<Document><Number>1</Number></Document>"));
    o.type("Document/Number", "4510");
}

// The validation finds that many errors and warnings, once per save.
void findings(int errors, int warnings)
{
    saveHooks().ValidateRecord = [errors, warnings](RecordSaveContext& save, int) {
        const frame::ErrorWarningCounters c = save.counters();
        if (c.errors + c.warnings > 0)
            return;
        for (int i = 0; i < errors; ++i)
            save.finding(u8("Ошибка в поле"), frame::ProtocolError);
        for (int i = 0; i < warnings; ++i)
            save.finding(u8("Сомнение в поле"), frame::ProtocolWarning);
    };
}

struct Outcome {
    const char* name;
    std::function<void(test::OpenedRecord&)> setup;
    std::vector<Answer> answers;
    QStringList prompts;
    QString status;
    bool result;
    bool parentChanged;
};

class SaveOutcomes : public RecordSaveTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(SaveOutcomes, EndsAsTheOutcomeTableSays)
{
    const Outcome& c = GetParam();
    test::OpenedRecord o;
    c.setup(o);
    test::prompts().clear();
    for (Answer a : c.answers)
        test::prompts().answer(a);
    const QString before = o.mainField("ТЛДокументXML");
    o.record->setNoSaveM(true); // typed in
    const bool result = save(o);
    EXPECT_EQ(test::prompts().texts(), c.prompts);
    EXPECT_EQ(o.view.statuses.last(), c.status);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(frame::DialogAccepted(), c.result);
    EXPECT_EQ(o.mainField("ТЛДокументXML") != before, c.parentChanged) << o.mainField("ТЛДокументXML").toStdString();
    EXPECT_EQ(o.record->NoSaveM(), !c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaveOutcomes,
    ::testing::Values(
        Outcome{"Saved", passport, {}, {}, Saved, true, true},
        Outcome{"Errors",
                [](test::OpenedRecord& o) {
                    passport(o);
                    findings(2, 1);
                },
                {Answer::Cancel},
                {ErrorsQuestion},
                u8("Сохранение не выполнено. Обнаружены ошибки."),
                false,
                false},
        Outcome{"WarningsOk",
                [](test::OpenedRecord& o) {
                    passport(o);
                    findings(0, 1);
                },
                {Answer::Ok},
                {WarningsQuestion},
                u8("Сохранение отменено.Сформированы предупреждения."),
                false,
                false},
        Outcome{"WarningsCancel",
                [](test::OpenedRecord& o) {
                    passport(o);
                    findings(0, 1);
                },
                {Answer::Cancel},
                {WarningsQuestion},
                Saved,
                true,
                true},
        Outcome{"PrintFieldNo",
                [](test::OpenedRecord& o) {
                    passport(o);
                    o.type("NotXML_ТЛДокумент", "");
                },
                {Answer::No},
                {PrintQuestion},
                NotSaved,
                false,
                false},
        // The empty printed field stays empty; the protocol's warning asks once more.
        Outcome{"PrintFieldYes",
                [](test::OpenedRecord& o) {
                    passport(o);
                    o.type("NotXML_ТЛДокумент", "-");
                },
                {Answer::Yes, Answer::Cancel},
                {PrintQuestion, WarningsQuestion},
                Saved,
                true,
                true},
        Outcome{"NoElectronicCancel",
                [](test::OpenedRecord& o) {
                    passport(o);
                    o.type("Document/Number", "");
                },
                {Answer::Cancel},
                {NoElectronicQuestion},
                NotSaved,
                false,
                false},
        // Only the printed value goes to the parent; the record keeps its text.
        Outcome{"NoElectronicOk",
                [](test::OpenedRecord& o) {
                    passport(o);
                    o.type("Document/Number", "");
                },
                {Answer::Ok},
                {NoElectronicQuestion},
                Saved,
                true,
                false},
        Outcome{"RegFolderNo",
                [](test::OpenedRecord& o) {
                    o.fromField("Requests_GZK_Realty");
                    o.type("Requests_GZK_Realty/ReqRegFolder", "77-01/2024");
                },
                {Answer::No},
                {u8("Поле \"Номер заявления (учетное дело)\" заполнено. В этом случае сформируется заявление о "
                    "представлении дополнительных документов на кадастровый учет. Продолжить сохранение?")},
                NotSaved,
                false,
                false},
        Outcome{"DamagedNo",
                [](test::OpenedRecord& o) {
                    test::prompts().answer(Answer::Ok);
                    o.main.doc->Элемент(o.main.code("ТЛДокумент")).setText(u8("Паспорт 4510"));
                    o.fromField("DocumentD", u8("<Document><Number>"));
                    o.type("Document/Number", "4510");
                },
                {Answer::No},
                {DamagedQuestion},
                NotSaved,
                false,
                false},
        Outcome{"DamagedYes",
                [](test::OpenedRecord& o) {
                    test::prompts().answer(Answer::Ok);
                    o.main.doc->Элемент(o.main.code("ТЛДокумент")).setText(u8("Паспорт 4510"));
                    o.fromField("DocumentD", u8("<Document><Number>"));
                    o.type("Document/Number", "4510");
                },
                {Answer::Yes},
                {DamagedQuestion},
                Saved,
                true,
                true},
        // Nothing entered: the parent's record is cleared, nothing is asked or checked.
        Outcome{"EmptyRecord",
                [](test::OpenedRecord& o) {
                    findings(1, 0);
                    passport(o);
                    o.type("Document/Number", "");
                    o.type("NotXML_ТЛДокумент", "");
                },
                {},
                {},
                Saved,
                true,
                true},
        // The parent field is not one that takes a text: nothing is written at all.
        Outcome{"ParentFieldRefuses",
                [](test::OpenedRecord& o) {
                    passport(o);
                    o.record->parameters().qMain = o.main.code("ИДДокументы");
                },
                {Answer::Ok},
                {u8("При сохранении данных произошла ошибка: не найдено поле для сведений.")},
                u8("Сохранено с ошибками."),
                false,
                false}),
    [](const ::testing::TestParamInfo<Outcome>& i) { return std::string(i.param.name); });

TEST_F(RecordSaveTest, StoresTheCodecsTextIntoTheMainWindowsField)
{
    test::OpenedRecord o;
    passport(o);
    o.main.doc->setModified(false);
    ASSERT_TRUE(save(o));
    // The mandatory fields without a value are empty elements.
    EXPECT_EQ(o.mainField("ТЛДокументXML").trimmed(),
              u8("<Document><Code_Document/><Number>4510</Number><Date/><IssueOrgan/></Document>"));
    EXPECT_EQ(o.mainField("ТЛДокумент"), u8("Паспорт 4510"));
    EXPECT_TRUE(o.main.doc->modified());
    EXPECT_EQ(o.view.statuses.mid(o.view.statuses.indexOf(u8("Сохранение..."))),
              (QStringList{u8("Сохранение..."), Saved}));
    EXPECT_EQ(o.view.caption, u8("Запись"));
    // Opened again, the record holds the same values.
    test::OpenedRecord again;
    again.fromField("DocumentD", o.mainField("ТЛДокументXML"));
    EXPECT_EQ(again.field("Document/Number").text(), u8("4510"));
}

TEST_F(RecordSaveTest, RequestMarksItsDisplayFieldFilled)
{
    test::OpenedRecord o;
    o.fromField("Requests_GZK_Realty");
    o.type("Requests_GZK_Realty/SenderKod", "1234");
    ASSERT_TRUE(save(o));
    EXPECT_EQ(o.mainField("ТЛДокумент"), u8("заявление заполнено"));
    EXPECT_TRUE(o.mainField("ТЛДокументXML").contains(u8("<SenderKod>1234</SenderKod>")));
}

TEST_F(RecordSaveTest, RecordOfARowGoesToItsLastCellAndPrintedValuesToItsCells)
{
    test::OpenedRecord o;
    o.fromRow("DocumentD", 2);
    o.type("Document/Number", "77");
    o.type("NotXML_ИДДокументXMLТекст", "Паспорт 77");
    o.main.doc->setModified(false);
    ASSERT_TRUE(save(o));
    document::FlexGrid* grid = o.mainGrid();
    EXPECT_TRUE(grid->textMatrix(2, grid->cols() - 1).contains(u8("<Number>77</Number>")));
    const int shown = o.main.defs.НомерГрафы(u8("ИДДокументы"), u8("ИДДокументXMLТекст"));
    EXPECT_EQ(grid->textMatrix(2, shown), u8("Паспорт 77"));
    EXPECT_EQ(grid->textMatrix(1, grid->cols() - 1), QString());
    EXPECT_TRUE(o.main.doc->modified());
}

TEST_F(RecordSaveTest, NothingStoredIsNoSuccess)
{
    test::OpenedRecord o;
    o.fromRow("DocumentD", 1);
    o.type("Document/Number", "77");
    o.type("NotXML_ИДДокументXMLТекст", "Паспорт 77");
    o.record->parameters().rowMain = 0;
    EXPECT_FALSE(save(o));
    EXPECT_EQ(o.view.statuses.last(), NotSaved);
    EXPECT_FALSE(frame::DialogAccepted());
    EXPECT_EQ(o.mainGrid()->textMatrix(0, o.mainGrid()->cols() - 1), QString());
}

TEST_F(RecordSaveTest, DeclarantKindGoesOnlyIntoAParentEditor)
{
    test::OpenedRecord request;
    request.fromField("Requests_GZK_Realty");
    request.record->setNoSaveM(false);
    test::OpenedRecord o;
    o.fromEditor(*request.record, "Declarant", "Requests_GZK_Realty/Declarant", "Requests_GZK_Realty/ReqЗаявительСвед");
    ASSERT_NE(o.record->ParentEditor, nullptr);
    o.type("Declarant/Person/FIO/Surname", "Иванов");
    ASSERT_TRUE(save(o));
    EXPECT_EQ(request.field("Requests_GZK_Realty/ReqЗаявительСвед").text(), u8("Физическое лицо"));
    EXPECT_TRUE(request.field("Requests_GZK_Realty/Declarant").text().startsWith(u8("<Declarant><Person><FIO>")));
    EXPECT_TRUE(request.record->NoSaveM());

    o.record->declarantKind = 1;
    o.type("Declarant/Organization/Name", "ООО Кадастр");
    ASSERT_TRUE(save(o));
    EXPECT_EQ(request.field("Requests_GZK_Realty/ReqЗаявительСвед").text(), u8("Организация"));

    // Under the main window the display field is the main window's own: it stays.
    test::OpenedRecord under;
    under.main.doc->Элемент(under.main.code("ТЛДокумент")).setText(u8("Заявитель"));
    under.fromField("Declarant");
    under.type("Declarant/Person/FIO/Surname", "Петров");
    ASSERT_TRUE(save(under));
    EXPECT_EQ(under.mainField("ТЛДокумент"), u8("Заявитель"));
}

TEST_F(RecordSaveTest, NoElectronicPartUnderAnEditorIsRefused)
{
    test::OpenedRecord statement;
    statement.fromField("StatementGKN");
    test::OpenedRecord o;
    o.fromEditor(*statement.record, "Notary", "StatementGKN/Notary", "StatementGKN/Notary/XMLText");
    ASSERT_NE(o.record->ParentEditor, nullptr);
    int printed = -1;
    for (int i = 0; i < o.record->sIM().size() && printed < 0; ++i)
        if (o.record->sIM()[i].startsWith(u8("NotXML_")))
            printed = i;
    ASSERT_GE(printed, 0);
    o.record->Элемент(printed).setText(u8("Нотариус Иванова"));
    test::prompts().answer(Answer::Ok);
    EXPECT_FALSE(save(o));
    EXPECT_EQ(
        test::prompts().texts(),
        QStringList{u8("Не удалось сохранить документ, так как не заполнены сведения для электронного документа.")});
    EXPECT_EQ(o.view.statuses.last(), NotSaved);
    EXPECT_EQ(statement.field("StatementGKN/Notary").text(), QString());
}

TEST_F(RecordSaveTest, ProtocolHoldsTheFindingsAndTheSummary)
{
    test::OpenedRecord o;
    passport(o);
    findings(2, 1);
    test::prompts().answer(Answer::Ok);
    EXPECT_FALSE(save(o));
    const QString text = protocolText();
    EXPECT_TRUE(text.startsWith(u8("Ошибки и предупреждения при сохранении сведений \"Запись\"")))
        << text.toStdString();
    for (const char* line :
         {"Ошибка: 2. Ошибка в поле.", "Предупреждение: 1. Сомнение в поле.",
          "\n\nОшибок: 2. При сохранении обнаружены ошибки, рекомендуется исправить ошибки, то есть заполнить или "
          "изменить информацию и повторить сохранение.\nПредупреждений: 1. Предупреждения не являются ошибками, они "
          "выдаются, если есть сомнения (несоответствия) в правильности введенной информации. Если Вы уверены, что "
          "информация введена верно, то предупреждения можно игнорировать."})
        EXPECT_TRUE(text.contains(u8(line))) << line;
    // OK opens it; without the program's text window the desktop's program does.
    EXPECT_EQ(opened, QStringList{protocolPath()});

    QStringList shown;
    saveHooks().ShowProtocol = [&](const QString& path) {
        shown << path;
        return true;
    };
    test::prompts().answer(Answer::Ok);
    EXPECT_FALSE(save(o));
    EXPECT_EQ(shown, QStringList{protocolPath()});
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(RecordSaveTest, EmptyPrintedFieldIsWarnedAboutNotFilled)
{
    test::OpenedRecord o;
    passport(o);
    o.type("NotXML_ТЛДокумент", "");
    test::prompts().answer(Answer::Yes).answer(Answer::Cancel);
    ASSERT_TRUE(save(o));
    EXPECT_TRUE(protocolText().contains(u8("Предупреждение: 1. Не заполнено поле для печатного документа \"Документ "
                                           "для печати\".")));
    EXPECT_EQ(o.mainField("ТЛДокумент"), QString());
    EXPECT_EQ(opened, QStringList{protocolPath()});
}

TEST_F(RecordSaveTest, ValidationSeesTheFieldsOfTheSaveAndTheAgentFlag)
{
    test::OpenedRecord o;
    o.fromField("Declarant");
    o.type("Declarant/Person/FIO/Surname", "Иванов");
    o.type("Declarant/Agent/FIO/Surname", "Петров");
    o.record->declarantKind = 0;
    QStringList validated;
    bool agentEmpty = true;
    saveHooks().ValidateRecord = [&](RecordSaveContext& save, int code) {
        validated << save.record.sIM()[code % 1000];
        agentEmpty = save.agentFieldsEmpty;
    };
    ASSERT_TRUE(save(o));
    EXPECT_FALSE(agentEmpty);
    EXPECT_TRUE(validated.contains(u8("Declarant/Person/FIO/Surname")));
    EXPECT_TRUE(validated.contains(u8("Declarant/Person/Document")));
    for (const QString& id : validated)
        EXPECT_TRUE(id.contains(u8("Person"))) << id.toStdString();
    // The agent's fields belong to an organisation here: with a person they are not checked.
    EXPECT_FALSE(validated.contains(u8("Declarant/Agent/FIO/Surname")));
}

TEST_F(RecordSaveTest, DependentMandatoryMarksAreClearedBeforeTheValidation)
{
    test::OpenedRecord o;
    o.fromField("StatementGKN");
    const int row = o.row("StatementGKN/Statement/AdditionalDocument/NumberRegFolder");
    ASSERT_EQ(o.record->sXMLOM()[row], u8("1"));
    o.type("StatementGKN/Title/RecipientName", "Росреестр");
    QString markSeen = u8("?");
    saveHooks().ValidateRecord = [&](RecordSaveContext& save, int code) {
        if (code == row)
            markSeen = save.record.sXMLOM()[row];
    };
    ASSERT_TRUE(save(o));
    EXPECT_EQ(markSeen, QString());
}

// The settings go into the store, no parent is touched, and only once nothing can refuse the
// save: a warning answered "ОК" leaves the store as it was.
TEST_F(RecordSaveTest, SettingsAreStoredWithoutAParentOnceTheSaveGoesThrough)
{
    const auto storedStatement = [] {
        return platform::SettingsStore::get(frame::ApplicationTitle, frame::FieldSettingsSection,
                                            frame::StatementOnExportKey, u8("<нет>"));
    };
    platform::SettingsStore::remove(frame::ApplicationTitle, frame::FieldSettingsSection, frame::StatementOnExportKey);
    test::OpenedRecord o;
    o.open(test::settingsParameters());
    o.tick("МПЗаявление", true);
    findings(0, 1);
    test::prompts().answer(Answer::Ok);
    EXPECT_FALSE(save(o));
    EXPECT_EQ(o.view.statuses.last(), u8("Сохранение отменено.Сформированы предупреждения."));
    EXPECT_EQ(storedStatement(), u8("<нет>"));

    test::prompts().answer(Answer::Cancel);
    EXPECT_TRUE(save(o));
    EXPECT_EQ(o.view.statuses.last(), Saved);
    EXPECT_EQ(storedStatement(), u8("1"));
    EXPECT_TRUE(frame::DialogAccepted());
    EXPECT_FALSE(o.record->NoSaveM());
    EXPECT_EQ(test::prompts().texts(), (QStringList{WarningsQuestion, WarningsQuestion}));
    EXPECT_EQ(opened.size(), 2); // the protocol, after each question
}

} // namespace
} // namespace kvx::nested_editor::records

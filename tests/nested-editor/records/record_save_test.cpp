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

// The tests compare these texts whole, against the last status or the list of prompts, so a change
// of wording, punctuation or spacing in the saver has to be repeated here.
const QString Saved = u8("Сохранено успешно.");
const QString NotSaved = u8("Сохранение не выполнено.");
const QString PrintQuestion =
    u8("Не заполнено обязательное поле для печатного документа \"Документ для печати\". Продолжить сохранение?");
// OK opens the protocol and Cancel leaves it closed; either way the save is refused, as the Errors
// row and ProtocolHoldsTheFindingsAndTheSummary show.
const QString ErrorsQuestion =
    u8("При сохранении в введенных данных обнаружены критические ошибки. \"ОК\" - открыть протокол ошибок.");
// The answers run against habit here: Cancel lets the save go on and OK stops it. Scripted answers
// in the rows and tests below follow that meaning.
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
// A protocol that cannot be read comes back as an empty text, which would satisfy a check that
// some words are absent. Such checks below therefore stand next to one that expects words to be
// present.
QString protocolText()
{
    const auto lines = platform::Files().readTextLines(protocolPath());
    return lines ? lines->join(u'\n') : QString();
}

// Replaces the desktop's document opener for the length of a test, so that a protocol the save
// opens is noted in a list and no external program starts. It also resets the state that outlives
// a test: the accepted flag before it, the opener and the save hooks after it.
class RecordSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda holds this fixture's pointer, so the previous opener, kept here, must be back
        // in place before the fixture is destroyed. Returning true reports the document as opened.
        previousOpener_ = platform::Desktop::setDocumentOpener([this](const QString& path) {
            opened << path;
            return true;
        });
        // A successful save of an earlier test in the same process leaves this flag true, and the
        // tests of refused saves expect to find it false.
        frame::DialogAccepted() = false;
    }
    void TearDown() override
    {
        platform::Desktop::setDocumentOpener(previousOpener_);
        // A test may install a hook that captures its local variables by reference; left in place,
        // it would be called after they are gone.
        saveHooks() = {};
    }
    bool save(test::OpenedRecord& o) { return records::SaveRecord(*o.record, true); }

    // Paths in the order they were opened. GoogleTest builds a new fixture for each test, so the
    // list starts empty.
    QStringList opened;
    platform::Desktop::DocumentOpener previousOpener_;
};

// A passport record in the main window's record field, its printed name in the display field,
// opened with a number only.
void openPassport(test::OpenedRecord& o)
{
    // Set before the record is opened, so that the record starts with a printed name; the Saved
    // row relies on this when it expects no question about the printed field.
    o.main.doc->Элемент(o.main.code("ТЛДокумент")).setText(u8("Паспорт 4510"));
    o.fromField("DocumentD", u8("<Document><Number>1</Number></Document>"));
}
// Its mandatory fields typed in: the validation finds nothing.
void fillPassport(test::OpenedRecord& o)
{
    // The field is given the document's name, while the stored record holds its code,
    // 008001001000, as StoresTheCodecsTextIntoTheMainWindowsField checks.
    o.type("Document/Code_Document", "Паспорт гражданина Российской Федерации");
    o.type("Document/Number", "4510");
    // Typed as day, month, year; the save writes it as 2010-02-01.
    o.type("Document/Date", "01.02.2010");
    o.type("Document/IssueOrgan", "ОВД Центрального района");
}
void passport(test::OpenedRecord& o)
{
    openPassport(o);
    fillPassport(o);
}

// A declarant person, or organisation, with its mandatory fields.
void declarantPerson(test::OpenedRecord& o, const char* surname)
{
    o.type("Declarant/Person/FIO/Surname", surname);
    o.type("Declarant/Person/FIO/First", "Иван");
    // The identity document is itself a nested record, given here as its text. Left empty, it is
    // reported as a missing mandatory field.
    o.type("Declarant/Person/Document", "<Document><Number>4510</Number></Document>");
}
void declarantOrganisation(test::OpenedRecord& o)
{
    o.type("Declarant/Organization/Name", "ООО Кадастр");
    o.type("Declarant/Organization/Code_OGRN", "1027700000000");
    o.type("Declarant/Organization/RegDate", "17.05.2016");
}

// The passport as the validation finds that many errors (mandatory fields left empty, up to
// two) and a warning (a document code outside the group its opener recommends).
void findings(test::OpenedRecord& o, int errors, bool warning)
{
    // Starts from a record without findings, so that what the validation reports comes from the
    // changes below alone.
    passport(o);
    const char* mandatory[] = {"Document/Date", "Document/IssueOrgan"};
    // With errors at 0 nothing is emptied, with 1 the date, with 2 the date and the issuing body.
    // The array has two entries, so a larger count needs more fields added to it first.
    for (int i = 0; i < errors; ++i)
        o.type(mandatory[i], "");
    if (warning)
        o.record->parameters().filtrDoc = u8("008002");
}

// One row of the outcome table: how the record is prepared, what the user answers, and what must
// hold after the save.
struct Outcome {
    const char* name;
    // Runs before the prompts are cleared, so messages raised while the record is being opened do
    // not count among the expected ones.
    std::function<void(test::OpenedRecord&)> setup;
    std::vector<Answer> answers;
    // The complete list of prompts in the order they appear; an extra or missing one fails the
    // row.
    QStringList prompts;
    QString status;
    // Checked in three places: the returned value, the accepted flag, and the record's NoSaveM
    // mark, which must be its opposite.
    bool result;
    // Concerns the parent's XML field alone. A save can succeed and leave that field as it was, as
    // in NoElectronicOk, where just the printed value is passed on.
    bool parentChanged;
};

class SaveOutcomes : public RecordSaveTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(SaveOutcomes, EndsAsTheOutcomeTableSays)
{
    const Outcome& c = GetParam();
    test::OpenedRecord o;
    c.setup(o);
    // The rows with a damaged record already get a message while opening. Clearing here, between
    // the setup and the save, leaves the texts of the save alone to compare.
    test::prompts().clear();
    for (Answer a : c.answers)
        test::prompts().answer(a);
    // Read after the setup, so that the comparison below sees what the save did and not what the
    // preparation wrote.
    const QString before = o.mainField("ТЛДокументXML");
    // Starting from true makes the last check meaningful: a successful save has to reset the mark,
    // and a refused one has to leave it.
    o.record->setNoSaveM(true); // typed in
    const bool result = save(o);
    EXPECT_EQ(test::prompts().texts(), c.prompts);
    // The save reports its start as a status too, so the outcome is the last entry of the list.
    EXPECT_EQ(o.view.statuses.last(), c.status);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(frame::DialogAccepted(), c.result);
    EXPECT_EQ(o.mainField("ТЛДокументXML") != before, c.parentChanged) << o.mainField("ТЛДокументXML").toStdString();
    EXPECT_EQ(o.record->NoSaveM(), !c.result);
}

// The lambda at the end turns the row's name into the test's name. GoogleTest requires such names
// to be unique and accepts letters and digits, so a new row needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveOutcomes,
    ::testing::Values(
        Outcome{"Saved", passport, {}, {}, Saved, true, true},
        Outcome{"Errors",
                [](test::OpenedRecord& o) { findings(o, 2, true); },
                {Answer::Cancel},
                {ErrorsQuestion},
                u8("Сохранение не выполнено. Обнаружены ошибки."),
                false,
                false},
        Outcome{"WarningsOk",
                [](test::OpenedRecord& o) { findings(o, 0, true); },
                {Answer::Ok},
                {WarningsQuestion},
                u8("Сохранение отменено.Сформированы предупреждения."),
                false,
                false},
        Outcome{"WarningsCancel",
                [](test::OpenedRecord& o) { findings(o, 0, true); },
                {Answer::Cancel},
                {WarningsQuestion},
                Saved,
                true,
                true},
        Outcome{"PrintFieldNo",
                [](test::OpenedRecord& o) {
                    passport(o);
                    // Emptied after the record was opened with a printed name. The electronic part
                    // stays complete, so the question about the printed field is the one prompt
                    // before the refusal.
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
                    // A lone dash counts as not filled, just like the empty text in PrintFieldNo.
                    // Yes gets past the first question, and Cancel past the warnings.
                    o.type("NotXML_ТЛДокумент", "-");
                },
                {Answer::Yes, Answer::Cancel},
                {PrintQuestion, WarningsQuestion},
                Saved,
                true,
                true},
        Outcome{"NoElectronicCancel",
                [](test::OpenedRecord& o) {
                    // The mandatory fields are deliberately not filled: the number is the record's
                    // one electronic value, so emptying it leaves the printed name alone. The
                    // question comes in place of errors about mandatory fields.
                    openPassport(o);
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
                    openPassport(o);
                    o.type("Document/Number", "");
                },
                {Answer::Ok},
                {NoElectronicQuestion},
                Saved,
                true,
                false},
        Outcome{"RegFolderNo",
                [](test::OpenedRecord& o) {
                    // The request is opened without a text and gets nothing but the folder number.
                    // The expected prompts hold this question alone, so it is asked ahead of any
                    // report on the fields left empty.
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
                    // Queued before the record is opened, because opening the unclosed XML below
                    // already raises a message that needs an answer.
                    test::prompts().answer(Answer::Ok);
                    o.main.doc->Элемент(o.main.code("ТЛДокумент")).setText(u8("Паспорт 4510"));
                    o.fromField("DocumentD", u8("<Document><Number>"));
                    // With the fields typed in anew the validation has nothing to report, which
                    // leaves the question about the damaged text as the save's single prompt.
                    fillPassport(o);
                },
                {Answer::No},
                {DamagedQuestion},
                NotSaved,
                false,
                false},
        Outcome{"DamagedYes",
                [](test::OpenedRecord& o) {
                    // The same preparation as in DamagedNo; here the answer Yes lets the new
                    // record replace the damaged text, so the parent's field changes.
                    test::prompts().answer(Answer::Ok);
                    o.main.doc->Элемент(o.main.code("ТЛДокумент")).setText(u8("Паспорт 4510"));
                    o.fromField("DocumentD", u8("<Document><Number>"));
                    fillPassport(o);
                },
                {Answer::Yes},
                {DamagedQuestion},
                Saved,
                true,
                true},
        // Nothing entered: the parent's record is cleared, nothing is asked or checked (the
        // mandatory fields left empty are no errors).
        Outcome{"EmptyRecord",
                [](test::OpenedRecord& o) {
                    openPassport(o);
                    // Both parts are emptied here, the electronic and the printed one. With the
                    // printed name left in place this would be the NoElectronic case and would
                    // ask.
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
                    // The record is complete, so the save passes its checks and fails at the
                    // write. The target is changed after opening; its status differs from a plain
                    // refusal, yet the result is still false.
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
    // Preparing the record may mark the document as modified, so the mark is removed to let the
    // check below show that the save sets it.
    o.main.doc->setModified(false);
    ASSERT_TRUE(save(o));
    // The document's name has become its code and the date has been turned round, from 01.02.2010
    // to 2010-02-01. The printed name is no part of this text and is checked separately.
    EXPECT_EQ(o.mainField("ТЛДокументXML").trimmed(),
              u8("<Document><Code_Document>008001001000</Code_Document><Number>4510</Number><Date>2010-02-01</Date>"
                 "<IssueOrgan>ОВД Центрального района</IssueOrgan></Document>"));
    EXPECT_EQ(o.mainField("ТЛДокумент"), u8("Паспорт 4510"));
    EXPECT_TRUE(o.main.doc->modified());
    // The statuses before the save's first message belong to opening the record and are cut off;
    // after it exactly one more may follow.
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
    // Fills what the validation asks of a request, so that no question is raised. If a field
    // becomes mandatory later, the assertion on the save prints the protocol naming it.
    o.type("Requests_GZK_Realty/SenderKod", "1234");
    o.type("Requests_GZK_Realty/Declarant",
           "<Declarant><Person><FIO><Surname>Иванов</Surname></FIO></Person></Declarant>");
    o.type("Requests_GZK_Realty/Organization_RR/Name_RR", "Управление Росреестра по Москве");
    o.type("Requests_GZK_Realty/Paper", "В электронном виде");
    o.type("Requests_GZK_Realty/Kind_Delivery", "По адресу электронной почты");
    o.type("Requests_GZK_Realty/Recipient", "Заявитель");
    o.type("Requests_GZK_Realty/ReqЗапрашДокумент", "1");
    ASSERT_TRUE(save(o)) << protocolText().toStdString();
    // The test never sets a printed name, so this fixed text can come only from the save.
    EXPECT_EQ(o.mainField("ТЛДокумент"), u8("заявление заполнено"));
    EXPECT_TRUE(o.mainField("ТЛДокументXML").contains(u8("<SenderKod>1234</SenderKod>")));
}

TEST_F(RecordSaveTest, RecordOfARowGoesToItsLastCellAndPrintedValuesToItsCells)
{
    test::OpenedRecord o;
    // Row 2 is chosen so that row 1 can serve as a control: a save that ignored the row number
    // would show up there.
    o.fromRow("DocumentD", 2);
    fillPassport(o);
    o.type("Document/Number", "77");
    o.type("NotXML_ИДДокументXMLТекст", "Паспорт 77");
    o.main.doc->setModified(false);
    ASSERT_TRUE(save(o));
    document::FlexGrid* grid = o.mainGrid();
    EXPECT_TRUE(grid->textMatrix(2, grid->cols() - 1).contains(u8("<Number>77</Number>")));
    // The printed value's column is looked up by the table's and the column's identifiers, so the
    // test does not depend on the order of columns. The record's text is expected in the last one.
    const int shown = o.main.defs.НомерГрафы(u8("ИДДокументы"), u8("ИДДокументXMLТекст"));
    EXPECT_EQ(grid->textMatrix(2, shown), u8("Паспорт 77"));
    EXPECT_EQ(grid->textMatrix(1, grid->cols() - 1), QString());
    EXPECT_TRUE(o.main.doc->modified());
}

TEST_F(RecordSaveTest, NothingStoredIsNoSuccess)
{
    test::OpenedRecord o;
    o.fromRow("DocumentD", 1);
    fillPassport(o);
    o.type("Document/Number", "77");
    o.type("NotXML_ИДДокументXMLТекст", "Паспорт 77");
    // Changed after the record was opened and filled: the record is valid and has a printed value,
    // but row 0 is no target for it. The save must report failure and leave that row's last cell
    // empty.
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
    // Cleared so that the check after the save proves that writing into a parent editor marks the
    // parent as having unsaved changes.
    request.record->setNoSaveM(false);
    test::OpenedRecord o;
    // The two paths name the parent's field that takes the record's text and the one that shows
    // the declarant's kind.
    o.fromEditor(*request.record, "Declarant", "Requests_GZK_Realty/Declarant", "Requests_GZK_Realty/ReqЗаявительСвед");
    ASSERT_NE(o.record->ParentEditor, nullptr);
    declarantPerson(o, "Иванов");
    ASSERT_TRUE(save(o)) << protocolText().toStdString();
    EXPECT_EQ(request.field("Requests_GZK_Realty/ReqЗаявительСвед").text(), u8("Физическое лицо"));
    EXPECT_TRUE(request.field("Requests_GZK_Realty/Declarant").text().startsWith(u8("<Declarant><Person><FIO>")));
    EXPECT_TRUE(request.record->NoSaveM());

    // Switches the same record from a person to an organisation. The person's values remain typed
    // in, yet the parent is now told the organisation's kind.
    o.record->declarantKind = 1;
    declarantOrganisation(o);
    ASSERT_TRUE(save(o)) << protocolText().toStdString();
    EXPECT_EQ(request.field("Requests_GZK_Realty/ReqЗаявительСвед").text(), u8("Организация"));

    // Under the main window the display field is the main window's own: it stays.
    test::OpenedRecord under;
    // A text differing from both kinds: had the save written the kind here, it would read as a
    // person's instead of staying as set.
    under.main.doc->Элемент(under.main.code("ТЛДокумент")).setText(u8("Заявитель"));
    under.fromField("Declarant");
    declarantPerson(under, "Петров");
    ASSERT_TRUE(save(under)) << protocolText().toStdString();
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
    // Takes the first field whose identifier marks it as printed; the loop stops as soon as one is
    // found, and the assertion below keeps -1 from being used as an index.
    for (int i = 0; i < o.record->sIM().size() && printed < 0; ++i)
        if (o.record->sIM()[i].startsWith(u8("NotXML_")))
            printed = i;
    ASSERT_GE(printed, 0);
    // Filling the printed field alone leaves the electronic part empty. Under the main window that
    // is a question which OK gets past, as in NoElectronicOk; under an editor it is a message, and
    // OK does not save.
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
    findings(o, 2, true);
    test::prompts().answer(Answer::Ok);
    EXPECT_FALSE(save(o));
    const QString text = protocolText();
    EXPECT_TRUE(text.startsWith(u8("Ошибки и предупреждения при сохранении сведений \"Запись\"")))
        << text.toStdString();
    // Errors and warnings are numbered apart: the second error carries 2, while the single warning
    // starts again at 1. The closing summary gives both totals.
    for (const char* line :
         {"Ошибка: 2. Не заполнено обязательное поле \"! Организация, выдавшая документ. Автор документа\" на "
          "вкладке \"Документ\".",
          "Предупреждение: 1. Возможно, некорректно заполнено поле \"! Код документа\" на вкладке \"Документ\". "
          "Введенное значение не соответствует рекомендациям, указанным в Описании к XML-схеме. Выберите значение из "
          "списка.",
          "\n\nОшибок: 2. При сохранении обнаружены ошибки, рекомендуется исправить ошибки, то есть заполнить или "
          "изменить информацию и повторить сохранение.\nПредупреждений: 1. Предупреждения не являются ошибками, они "
          "выдаются, если есть сомнения (несоответствия) в правильности введенной информации. Если Вы уверены, что "
          "информация введена верно, то предупреждения можно игнорировать."})
        EXPECT_TRUE(text.contains(u8(line))) << line << "\n" << text.toStdString();
    // OK opens it; without the program's text window the desktop's program does.
    EXPECT_EQ(opened, QStringList{protocolPath()});

    QStringList shown;
    // Once the hook reports that it has shown the protocol, the desktop is not asked, so the list
    // of opened paths stays at the one entry from the first save.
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
    // Yes accepts the empty printed field, and Cancel then continues past the warning it causes.
    test::prompts().answer(Answer::Yes).answer(Answer::Cancel);
    ASSERT_TRUE(save(o));
    EXPECT_TRUE(protocolText().contains(u8("Предупреждение: 1. Не заполнено поле для печатного документа \"Документ "
                                           "для печати\".")));
    // The parent's field held a name when the record was opened, so the save has overwritten it
    // with the empty value.
    EXPECT_EQ(o.mainField("ТЛДокумент"), QString());
    // The protocol is opened although the warnings were answered with Cancel; that answer decides
    // about the save, not about showing the findings.
    EXPECT_EQ(opened, QStringList{protocolPath()});
}

// The validation walks the fields of the declarant's kind only; the agent's fields of an
// organisation are mandatory once one of them holds a value.
TEST_F(RecordSaveTest, ValidationSeesTheFieldsOfTheSaveAndTheAgentFlag)
{
    // Longer than a surname may be, so any surname field that the validation visits is reported.
    const QString tooLong(46, u'И');
    test::OpenedRecord o;
    o.fromField("Declarant");
    o.type("Declarant/Person/FIO/Surname", tooLong);
    o.type("Declarant/Agent/FIO/Surname", tooLong);
    o.record->declarantKind = 0;
    // One answer for the errors question of each of the three saves below; none of them goes
    // through.
    test::prompts().answer(Answer::Cancel).answer(Answer::Cancel).answer(Answer::Cancel);
    EXPECT_FALSE(save(o));
    QString text = protocolText();
    // Both surname fields hold the overlong text, so a count of 1 shows that the agent's was
    // skipped for a person.
    EXPECT_EQ(text.count(u8("поле \"! Фамилия\"")), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(u8("Не заполнено обязательное поле \"! Имя\"")));
    EXPECT_TRUE(text.contains(u8("Не заполнено обязательное поле \"! Документ, удостоверяющий личность\"")));
    // With a person neither the organisation's fields nor its agent's are checked.
    for (const char* caption : {"! Название организации", "! Код ОГРН", "представителе организации"})
        EXPECT_FALSE(text.contains(u8(caption))) << caption;

    o.record->declarantKind = 1;
    o.type("Declarant/Organization/Name", "ООО Кадастр");
    // A single value for the agent is enough to make the agent's first name mandatory; the message
    // below explains that condition to the user.
    o.type("Declarant/Agent/FIO/Surname", "Петров");
    EXPECT_FALSE(save(o));
    text = protocolText();
    EXPECT_TRUE(text.contains(u8("! Код ОГРН"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u8("Не заполнено обязательное поле \"! Имя\" на вкладке \"Заявитель\". Если вносятся "
                                 "сведения о представителе организации, данное поле обязательно заполняется.")))
        << text.toStdString();
    // With its last value gone the agent's part counts as absent again. The organisation's missing
    // code still refuses the save and produces a fresh protocol to check.
    o.type("Declarant/Agent/FIO/Surname", "");
    EXPECT_FALSE(save(o));
    text = protocolText();
    EXPECT_TRUE(text.contains(u8("! Код ОГРН")));
    EXPECT_FALSE(text.contains(u8("представителе организации"))) << text.toStdString();
}

// The main statement's number is mandatory only for additional documents: the save clears the
// mark the tables give it before the validation, and only that kind of statement sets it again.
TEST_F(RecordSaveTest, DependentMandatoryMarksAreClearedBeforeTheValidation)
{
    test::OpenedRecord o;
    o.fromField("StatementGKN");
    // The record's lists run in parallel: this index finds the field's mandatory mark in one and
    // its caption in another.
    const int row = o.row("StatementGKN/Statement/AdditionalDocument/NumberRegFolder");
    // Makes sure the mark is there at first; otherwise the later check for an empty mark would
    // prove nothing.
    ASSERT_EQ(o.record->sXMLOM()[row], u8("1"));
    o.type("StatementGKN/Title/RecipientName", "Росреестр");
    o.type("StatementGKN/Type", "Постановка на учет");
    o.type("StatementGKN/Statement/StatementGKU/Delivery/XMLTextNode",
           "Посредством отправления электронного документа с использованием веб-сервисов");
    // The last cell of a table row carries the nested record's text, the one before it the name
    // that is shown.
    o.fillTable("StatementGKN/Declarants", {{u8("Иванов Иван"), u8("<Declarant declarantKind=\"1\"/>")}});
    ASSERT_TRUE(save(o)) << protocolText().toStdString();
    EXPECT_EQ(o.record->sXMLOM()[row], QString());

    const QString missing = u8("Не заполнено обязательное поле \"") + o.record->sCM()[row] + u'"';
    // This kind of statement needs the folder number, which is still empty, so the mark removed by
    // the first save has to return and produce the error.
    o.type("StatementGKN/Type", "Представление дополнительных документов");
    test::prompts().answer(Answer::Cancel);
    EXPECT_FALSE(save(o));
    EXPECT_TRUE(protocolText().contains(missing)) << protocolText().toStdString();
}

// The settings go into the store, no parent is touched, and only once nothing can refuse the
// save: a warning answered "ОК" leaves the store as it was.
TEST_F(RecordSaveTest, SettingsAreStoredWithoutAParentOnceTheSaveGoesThrough)
{
    const auto storedStatement = [] {
        // The fallback text differs from any value the save writes, so an absent key can be told
        // from a stored one.
        return platform::SettingsStore::get(frame::ApplicationTitle, frame::FieldSettingsSection,
                                            frame::StatementOnExportKey, u8("<нет>"));
    };
    // The store may still hold the key from an earlier save, which would hide whether this one
    // wrote it.
    platform::SettingsStore::remove(frame::ApplicationTitle, frame::FieldSettingsSection, frame::StatementOnExportKey);
    test::OpenedRecord o;
    o.open(test::settingsParameters());
    o.tick("МПЗаявление", true);
    o.type("sendfrom", "ivanov@kadastr.ru; petrov@kadastr.ru"); // one address only: a warning
    test::prompts().answer(Answer::Ok);
    EXPECT_FALSE(save(o));
    EXPECT_EQ(o.view.statuses.last(), u8("Сохранение отменено.Сформированы предупреждения."));
    EXPECT_EQ(storedStatement(), u8("<нет>"));

    // The same warning again, now answered so that the save continues: the ticked setting is
    // stored as 1, and the record counts as saved without any parent to write to.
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

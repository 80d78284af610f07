// A new nested record with the default rows of "tablM.txt", and clearing a record.

#include "nested-editor/records/record_commands.h"

#include "document/flex_grid.h"
#include "frame/dialog_state.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/records/opened_record.h"
#include "platform/program_folder.h"
#include "support/test_env.h"

#include <QFile>
#include <gtest/gtest.h>

namespace kvx::nested_editor::records {
namespace {

using platform::Answer;
using Rows = QList<QStringList>;
// The tests compare the whole list of prompts with this text, so it has to match the question
// letter by letter.
const QString ClearQuestion = QStringLiteral("Данное действие невозможно отменить. Очистить поля?");

// Replaces the file of default rows in the program folder. The file outlives the test that wrote
// it, so tests that need it absent remove it first. The failed assertion leaves only this helper:
// the calling test would go on.
void writeDefaultRows(const QByteArray& bytes)
{
    QFile f(platform::ProgramFolder::filePath(QString::fromUtf16(DefaultRowsFileName)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is flushed and closed when f goes out of scope, hence before any record reads it.
    f.write(bytes);
}

// Counts how often the record reports that its controls were rebuilt.
struct CountingView : StatusView {
    int rebuilt = 0;
    void controlsRebuilt() override { ++rebuilt; }
};

// The text is cut at "|" into sections; a section's first line names the table and the next holds
// its rows, parted by "*", with cells parted by "//". The leading number is not a cell:
// "1//А1//Б1" fills two columns and leaves three blank. The second row brings six values for five
// columns and loses the last. The line "не строки" and the unknown table are passed over, and a
// table named without rows gets one blank row.
TEST(NewRecord, DefaultRowsOfTheTables)
{
    // The heading names a table too: text before the first "|" never reaches one.
    writeDefaultRows(QStringLiteral("Clients/Person\r\n1//заголовок|Clients/Person\r\n"
                                    "1//А1//Б1*2//А2//Б2//В2//Г2//Д2//лишняя*3//А3\r\nне строки\r\n"
                                    "|Нет/Такой\r\n1//x\r\n|Clients/Organization\r\n")
                         .toUtf8());
    Opened o;
    CountingView view;
    // The row loaded here must be replaced by the default rows, not followed by them.
    o.fromField("Clients", q("<Clients><Person><FamilyName>Было</FamilyName></Person></Clients>"));
    // The counting view is set after opening, so whatever opening reports is not counted.
    o.record->setView(&view);
    o.record->setNoSaveM(true);
    records::СоздатьФайл(*o.record);
    EXPECT_EQ(o.rows("Clients/Person"), (Rows{{q("А1"), q("Б1"), q(""), q(""), q("")},
                                              {q("А2"), q("Б2"), q("В2"), q("Г2"), q("Д2")},
                                              {q("А3"), q(""), q(""), q(""), q("")}}));
    EXPECT_EQ(o.grid("Clients/Person")->textMatrix(3, 0), q("3")); // the rows numbered
    EXPECT_EQ(o.rows("Clients/Organization"), (Rows{{q(""), q(""), q(""), q(""), q("")}}));
    // One report for the whole record, not one for each table.
    EXPECT_EQ(view.rebuilt, 1);
    EXPECT_TRUE(o.record->NoSaveM()); // the flag is the caller's
    EXPECT_TRUE(test::prompts().shown().empty());
}

TEST(NewRecord, MissingOrEmptyFileGivesEmptyTables)
{
    // A null array stands for no file at all, the other two for a file without usable rows. Only
    // the default-constructed array is null, which is what the check below relies on.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\r\n"), QByteArray("|")}) {
        // Takes away the file of the previous round or of an earlier test.
        QFile::remove(platform::ProgramFolder::filePath(QString::fromUtf16(DefaultRowsFileName)));
        if (!bytes.isNull())
            writeDefaultRows(bytes);
        Opened o;
        o.fromField("Clients", q("<Clients><Person><FamilyName>Было</FamilyName></Person></Clients>"));
        records::СоздатьФайл(*o.record);
        EXPECT_EQ(o.rows("Clients/Person"), (Rows{{q(""), q(""), q(""), q(""), q("")}})) << bytes.size();
        EXPECT_FALSE(o.record->NoSaveM());
        EXPECT_TRUE(test::prompts().shown().empty());
    }
}

// The groups of fields each clearing empties: the printed document's ("NotXML_"), the XML
// document's, or all of it; check boxes keep their state.
TEST(ClearFields, ByGroup)
{
    QFile::remove(platform::ProgramFolder::filePath(QString::fromUtf16(DefaultRowsFileName)));
    struct Case {
        // 0 empties the printed group, 1 the XML group and -1 both.
        int mode;
        const char* printed;
        const char* snils;
    };
    // With mode 0 the printed text goes and the number 11223344595 stays; mode 1 does the reverse.
    for (const Case& c : {Case{0, "", "11223344595"}, Case{1, "Паспорт 4510", ""}, Case{-1, "", ""}}) {
        Opened o;
        o.fromField("GroupSnils",
                    q("<GroupSnils><XMLTextNode>Да</XMLTextNode><SNILS>11223344595</SNILS></GroupSnils>"));
        ASSERT_TRUE(o.checked("GroupSnils/XMLTextNode"));
        // Prompts and statuses pile up from the opening on; both are emptied so that the exact
        // comparisons below see those of the clearing alone.
        test::prompts().clear();
        // The answer is queued first, because the question is asked and answered within the call
        // below.
        test::prompts().answer(platform::Answer::Yes);
        o.view.statuses.clear();
        records::ClearAllFields(*o.record, c.mode);
        EXPECT_EQ(test::prompts().texts(), QStringList{ClearQuestion}) << c.mode;
        EXPECT_EQ(test::prompts().shown().front().icon, platform::MessageIcon::Question);
        EXPECT_EQ(o.value("NotXML_ТЛДокумент"), q(c.printed)) << c.mode;
        EXPECT_EQ(o.value("GroupSnils/SNILS"), q(c.snils)) << c.mode;
        if (c.mode != -1)
            EXPECT_TRUE(o.checked("GroupSnils/XMLTextNode")) << c.mode;
        EXPECT_EQ(o.view.statuses, (QStringList{q("Идет удаление сведений..."), q("Поля успешно очищены.")}));
        // A cleared record counts as unsaved, which the star in the caption shows.
        EXPECT_TRUE(o.record->NoSaveM());
        EXPECT_EQ(o.view.caption, q("Запись *"));
    }
}

TEST(ClearFields, TablesAndTheAnswerNo)
{
    Opened o;
    o.fromField("Clients", q("<Clients><Person><FamilyName>А</FamilyName></Person><Person><FamilyName>Б</FamilyName>"
                             "</Person></Clients>"));
    // After "No" the rows, the unsaved flag and the caption must all be as before the question.
    test::prompts().answer(platform::Answer::No);
    records::ClearAllFields(*o.record, 1);
    EXPECT_EQ(o.rows("Clients/Person").size(), 2);
    EXPECT_FALSE(o.record->NoSaveM());
    EXPECT_EQ(o.view.caption, q("Запись"));

    test::prompts().answer(platform::Answer::Yes);
    records::ClearAllFields(*o.record, 0); // the printed group holds no table
    EXPECT_EQ(o.rows("Clients/Person").size(), 2);
    test::prompts().answer(platform::Answer::Yes);
    records::ClearAllFields(*o.record, 1);
    // An emptied table keeps one blank row instead of none.
    EXPECT_EQ(o.rows("Clients/Person"), (Rows{{q(""), q(""), q(""), q(""), q("")}}));
}

// Load and New build the record: a value typed in is gone after New.
TEST(NewRecord, LoadAndNewBuildAnEmptyRecord)
{
    Opened o;
    o.fromField("DocumentD", {});
    o.type("Document/Number", "4510");
    СоздатьФайл(*o.record);
    EXPECT_EQ(o.field("Document/Number").text(), "");
}

// The closing question: "Да" saves, and a save that fails keeps the window; only a saved record
// comes back as "Да".
TEST(CloseQuestion, AskToSave)
{
    const QString question = QStringLiteral("Сведения не были сохранены. Сохранить?");
    const QString refused = QStringLiteral("При сохранении данных произошла ошибка: не найдено поле для сведений.");
    struct Case {
        const char* what;
        Answer user;
        bool saveFails;
        Answer result;
        // The prompts expected, in order. A second entry is the error message of a failed save and
        // needs an answer of its own.
        QStringList texts;
    };
    const Case cases[] = {
        {"no", Answer::No, false, Answer::No, {question}},
        {"cancel", Answer::Cancel, false, Answer::Cancel, {question}},
        {"yes, save fails", Answer::Yes, true, Answer::Cancel, {question, refused}},
        {"yes, saved", Answer::Yes, false, Answer::Yes, {question}},
    };
    for (const Case& c : cases) {
        Opened o;
        o.fromField("DocumentD", QStringLiteral("<Document><Number>1</Number></Document>"));
        o.type("Document/Code_Document", "Паспорт гражданина Российской Федерации");
        o.type("Document/Number", "4510");
        o.type("Document/Date", "01.02.2010");
        o.type("Document/IssueOrgan", "ОВД Центрального района");
        // With qMain pointed at this entry the save finds no field for the record's text, which
        // brings up the second prompt.
        if (c.saveFails)
            o.record->parameters().qMain = o.main.code("ИДДокументы");
        // AskToSave asks only when this flag is set; the last part of the test shows the silent
        // case.
        o.record->setNoSaveM(true);
        o.view.statuses.clear();
        // The flag is shared by the whole program, so a "true" from an earlier case would carry
        // over.
        frame::DialogAccepted() = false;
        const QString before = o.mainField("ТЛДокументXML");
        test::prompts().clear();
        test::prompts().answer(c.user);
        if (c.texts.size() > 1)
            test::prompts().answer(Answer::Ok);
        EXPECT_EQ(AskToSave(*o.record), c.result) << c.what;
        EXPECT_EQ(test::prompts().texts(), c.texts) << c.what;
        EXPECT_EQ(test::prompts().shown().front().icon, platform::MessageIcon::Warning) << c.what;
        // The first status stands while the question is open, and the last one is reached
        // whichever way the question ends.
        EXPECT_EQ(o.view.statuses.first(), "Сведения не сохранены!") << c.what;
        EXPECT_EQ(o.view.statuses.last(), "Готово.") << c.what;
        // The parent's text may change only in the case that returns "Да".
        EXPECT_EQ(o.mainField("ТЛДокументXML") != before, c.result == Answer::Yes) << c.what;
        // The opener hears "accepted" of a record that was saved, never of one left unsaved.
        EXPECT_EQ(frame::DialogAccepted(), c.result == Answer::Yes) << c.what;
    }
    // Nothing unsaved: no question and no answer.
    Opened o;
    o.fromField("DocumentD", {});
    o.record->setNoSaveM(false);
    o.view.statuses.clear();
    test::prompts().clear();
    // None differs from No: here the user was never asked.
    EXPECT_EQ(AskToSave(*o.record), Answer::None);
    EXPECT_TRUE(test::prompts().shown().empty());
    EXPECT_TRUE(o.view.statuses.isEmpty());
}

} // namespace
} // namespace kvx::nested_editor::records

/*
 * Checks the list of engineers kept between projects. A save turns the engineer fields of the open
 * document into one tab-separated line of the list file and refreshes the combo "КИВыбрать";
 * choosing an entry copies its values back into the fields after a question to the user.
 * EngineerEntries() is shared by these steps: filling the combo fills it too, and a choice picks
 * from it by index. The fixtures of versions 2, 3 and 6 differ in the engineer fields they keep.
 */
#include "settings/engineer_list.h"

#include "settings/lists/list_files.h"
#include "settings_fixture.h"
#include "support/test_env.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kvx::settings;
using kvx::platform::Answer;
using kvx::test::field;

namespace {

// The order is that of the values in a file line, so an id's index here is also its index after
// splitting an entry at tabs. Version 3 keeps only the first nine, which is why its tests pass
// mid(0, 9).
const QStringList EngineerIdsV6{"КИФФам",    "КИФИмя",  "КИФОтч",       "КИДокФЮ",  "КИТелефонКИ", "КИАдрес",
                                "КИЭлАдрес", "КИОргКИ", "КИОргКИАдрес", "КИФСНИЛС", "КИСРО"};

class EngineerList : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvx::test::clearProgramFolder();
        doc = &kvx::test::loadSettingsFixture(6);
    }
    void load(int code) { doc = &kvx::test::loadSettingsFixture(code); }
    // Fills the engineer fields present in the active version from the start of the list.
    void setEngineer(const QStringList& values)
    {
        for (int i = 0; i < values.size(); ++i)
            field(EngineerIdsV6[i]).setText(values[i]);
    }
    // A complete set of eleven values. The phone is a parameter so that a test can change one
    // value and leave the name alone. The double blank in "ООО  Кадастр" is there to show that the
    // save reduces it to one.
    static QStringList engineer(const QString& phone = QStringLiteral("+7 900 000-00-00"))
    {
        return {"Иванов",        "Иван",         "Иванович", "77-11-123",      phone,   "Москва, ул. Ленина, 1",
                "ki@example.ru", "ООО  Кадастр", "Москва",   "123-456-789 00", "СРО КИ"};
    }
    static QString fileText() { return kvx::test::readFileText(engineerListFilePath()); }

    kvx::document::Document* doc = nullptr;
};

// Line ends stand between entries only, so splitting the file at CR LF gives exactly the number of
// engineers; other tests count on that.
TEST_F(EngineerList, FirstEngineerIsTheOnlyLineWithoutALineEnd)
{
    setEngineer(engineer());
    ЗаписатьКИВФайл(*doc);
    EXPECT_EQ(fileText(), QStringLiteral("Иванов\tИван\tИванович\t77-11-123\t+7 900 000-00-00\tМосква, ул. Ленина, 1\t"
                                         "ki@example.ru\tООО Кадастр\tМосква\t123-456-789 00\tСРО КИ"));
    // The caption joins the three name parts and puts the fourth value in brackets.
    EXPECT_EQ(field("КИВыбрать").items(), QStringList{QStringLiteral("Иванов Иван Иванович (77-11-123)")});
    ASSERT_EQ(EngineerEntries().size(), 1);
    EXPECT_EQ(EngineerEntries().first().split(u'\t').size(), 11);
}

// The whole line decides whether an engineer is known, not the name. An unchanged save adds
// nothing, while a new phone makes a second entry above the old one, which stays.
TEST_F(EngineerList, SameEngineerOnceChangedEngineerOnTop)
{
    setEngineer(engineer());
    ЗаписатьКИВФайл(*doc);
    ЗаписатьКИВФайл(*doc);
    EXPECT_EQ(fileText().split(QStringLiteral("\r\n")).size(), 1);

    setEngineer(engineer(QStringLiteral("+7 911 111-11-11")));
    ЗаписатьКИВФайл(*doc);
    const QStringList lines = fileText().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("+7 911")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("+7 900")));
    EXPECT_EQ(field("КИВыбрать").items().size(), 2);
}

// A mandatory value counts as missing when it is empty, blank or "-". All fields are filled anew
// for each case, so exactly one is lacking at a time.
TEST_F(EngineerList, NothingWrittenWithoutEveryMandatoryField)
{
    struct Case {
        const char* id;
        const char* value;
    };
    const Case cases[] = {{"КИФФам", ""}, {"КИДокФЮ", "-"}, {"КИСРО", " "}, {"КИЭлАдрес", "-"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        setEngineer(engineer());
        field(QString::fromUtf8(c.id)).setText(QString::fromUtf8(c.value));
        ЗаписатьКИВФайл(*doc);
        // The folder starts empty and no case may write, so the mere existence of the file would
        // show a wrong save.
        EXPECT_FALSE(QFile::exists(engineerListFilePath()));
    }
}

// An empty optional value still gets its tab, otherwise every later value would move one field to
// the left on reading. The caption leaves the missing part out without a double blank.
TEST_F(EngineerList, OptionalFieldsMayBeEmpty)
{
    QStringList e = engineer();
    e[2] = QString(); // no patronymic
    e[7] = QStringLiteral("-");
    setEngineer(e);
    ЗаписатьКИВФайл(*doc);
    EXPECT_TRUE(fileText().startsWith(QStringLiteral("Иванов\tИван\t\t77-11-123\t")));
    EXPECT_TRUE(fileText().contains(QStringLiteral("\t-\t")));
    EXPECT_EQ(field("КИВыбрать").items(), QStringList{QStringLiteral("Иванов Иван (77-11-123)")});
}

// An entry has to fit on one line, so CR LF and a lone LF both become <ENTER> in the file. In
// EngineerEntries() the mark is a CR LF again.
TEST_F(EngineerList, LineBreaksAreStoredAsMarks)
{
    QStringList e = engineer();
    e[5] = QStringLiteral("Москва,\r\nул. Ленина, 1");
    e[8] = QStringLiteral("Тверь\nд. 2");
    setEngineer(e);
    ЗаписатьКИВФайл(*doc);
    EXPECT_TRUE(fileText().contains(QStringLiteral("Москва,<ENTER>ул. Ленина, 1\t")));
    EXPECT_TRUE(fileText().contains(QStringLiteral("Тверь<ENTER>д. 2\t")));
    EXPECT_FALSE(fileText().contains(u'\n'));
    ASSERT_EQ(EngineerEntries().size(), 1);
    EXPECT_EQ(EngineerEntries().first().split(u'\t')[5], QStringLiteral("Москва,\r\nул. Ленина, 1"));
}

TEST_F(EngineerList, VersionThreeKeepsNineValuesVersionTwoNone)
{
    load(3);
    setEngineer(engineer().mid(0, 9));
    ЗаписатьКИВФайл(*doc);
    EXPECT_EQ(fileText().split(u'\t').size(), 9);

    // In version 2 neither call has an effect: the phone "другой" would betray a write, and losing
    // "прежний" would betray a refilled combo.
    load(2);
    field("КИВыбрать").setItems({QStringLiteral("прежний")});
    setEngineer(engineer(QStringLiteral("другой")).mid(0, 9));
    ЗаписатьКИВФайл(*doc);
    ЗаполнитьСписокКИ(*doc);
    EXPECT_FALSE(fileText().contains(QStringLiteral("другой")));
    EXPECT_EQ(field("КИВыбрать").items(), QStringList{QStringLiteral("прежний")});
}

// The line with a single value and the line of tabs are left out of the combo and of
// EngineerEntries() alike, so both hold two. A "-" in fourth place adds no brackets to the
// caption.
TEST_F(EngineerList, OffersOnlyEntriesWithAName)
{
    kvx::test::writeFileText(engineerListFilePath(), QStringLiteral("Петров\tПётр\t\t-\r\n"
                                                                    "Один\r\n"
                                                                    "\t\t\r\n"
                                                                    "Сидоров\tСидор\tСидорович\t12\t+7\r\n"));
    ЗаполнитьСписокКИ(*doc);
    EXPECT_EQ(field("КИВыбрать").items(),
              (QStringList{QStringLiteral("Петров Пётр"), QStringLiteral("Сидоров Сидор Сидорович (12)")}));
    EXPECT_EQ(EngineerEntries().size(), 2);

    // An empty file empties the combo, a missing one leaves it.
    kvx::test::writeFileText(engineerListFilePath(), QStringLiteral("  "));
    ЗаполнитьСписокКИ(*doc);
    EXPECT_TRUE(field("КИВыбрать").items().isEmpty());
    field("КИВыбрать").setItems({QStringLiteral("прежний")});
    QFile::remove(engineerListFilePath());
    ЗаполнитьСписокКИ(*doc);
    EXPECT_EQ(field("КИВыбрать").items(), QStringList{QStringLiteral("прежний")});
    // Without a file the entries are emptied even though the combo keeps its old item.
    EXPECT_TRUE(EngineerEntries().isEmpty());
}

// A letter the file's code page lacks is stored as "?": the next save still finds the engineer.
TEST_F(EngineerList, AnEngineerTheCodePageLacksIsStoredOnce)
{
    QStringList e = engineer();
    e[0] = QStringLiteral("Хәйруллин");
    setEngineer(e);
    ЗаписатьКИВФайл(*doc);
    // The file now holds "Х?йруллин" while the field was given "ә". Compared as typed, the two
    // would differ and each save would add another line.
    ЗаписатьКИВФайл(*doc);
    EXPECT_EQ(fileText().split(QStringLiteral("\r\n")).size(), 1);
    EXPECT_EQ(field("КИВыбрать").items(), QStringList{QStringLiteral("Х?йруллин Иван Иванович (77-11-123)")});
}

// The list holds personal data: whatever the old file allowed, the new one is the owner's.
TEST_F(EngineerList, FileIsReadableByItsOwnerAlone)
{
    kvx::test::writeFileText(engineerListFilePath(), QStringLiteral("Старый\tИнженер"));
    QFile::setPermissions(engineerListFilePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    setEngineer(engineer());
    ЗаписатьКИВФайл(*doc);
    // Masks out the owner's bits: the check demands that group and others can neither read nor
    // write.
    EXPECT_EQ(QFileInfo(engineerListFilePath()).permissions()
                  & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    // The rewrite keeps the older entry below the new one.
    EXPECT_TRUE(fileText().endsWith(QStringLiteral("\r\nСтарый\tИнженер")));
}

// An entry fills the engineer fields of the version open now, and no field beyond them.
TEST_F(EngineerList, ChoosingFillsTheEngineerFieldsOfTheActiveVersion)
{
    // Eleven values and nine, so that each version below meets an entry of the other one's length.
    EngineerEntries() = {engineer().join(u'\t'), engineer().mid(0, 9).join(u'\t')};

    load(3);
    field("ТЛГород").setText(QStringLiteral("не трогать"));
    // The answer has to be set before the call, which asks its question before it fills anything.
    kvx::test::prompts().answer(Answer::Yes);
    FillEngineerFields(*doc, 0, QStringLiteral("Иванов Иван Иванович (77-11-123)"));
    EXPECT_EQ(
        kvx::test::prompts().texts(),
        QStringList{QStringLiteral("Заполнить данные о кадастровом инженере \"Иванов Иван Иванович (77-11-123)\"?")});
    EXPECT_EQ(field("КИОргКИАдрес").text(), QStringLiteral("Москва"));
    EXPECT_EQ(field("ТЛГород").text(), QStringLiteral("не трогать"));

    load(6);
    field("КИСРО").setText(QStringLiteral("прежнее СРО"));
    kvx::test::prompts().answer(Answer::Yes);
    FillEngineerFields(*doc, 1, QStringLiteral("Иванов"));
    EXPECT_EQ(field("КИФФам").text(), QStringLiteral("Иванов"));
    // Entry 1 ends after nine values. The fields beyond them are emptied, so that nothing of the
    // previous engineer stays beside the new name.
    EXPECT_EQ(field("КИСРО").text(), QString());

    field("КИВыбрать").setText(QStringLiteral("Иванов"));
    kvx::test::prompts().answer(Answer::No);
    FillEngineerFields(*doc, 0, QStringLiteral("Иванов"));
    // Refusing clears the text of the combo and fills nothing: "КИСРО" stays empty although entry
    // 0 has a value for it.
    EXPECT_EQ(field("КИВыбрать").text(), QString());
    EXPECT_EQ(field("КИСРО").text(), QString());
}

} // namespace

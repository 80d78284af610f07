// The single-field computations: self-regulating organisation, the address classifier's path,
// the act's sheets, the menus of the free-text fields and the sheet count's explanation.

#include "calculation/computations.h"
#include "calculation_fixture.h"

#include "frame/file_paths.h"
#include "platform/files.h"
#include "platform/program_folder.h"

#include <QDir>
#include <QFile>

using namespace kvx;
using platform::Answer;

namespace {

using SingleFields = test::CalculationTest;

// The calculation copies the engineer's field into the target. It asks first only when the target
// holds something other than blanks, and an empty source then clears the target.
TEST_F(SingleFields, SelfRegulatingOrganisationFromTheEngineerFields)
{
    struct Case {
        const char* target;
        const char* source;
        const char* before;
        const char* sourceValue;
        Answer answer; // None: no question expected
        const char* after;
        bool modified;
    };
    // The last two cases differ only in the target's blanks: replacing "  " with an empty text is
    // a change and sets the modified mark, while empty over empty is not.
    const Case cases[] = {
        {"ЗИСРО", "КИСРО", "", "СРО «Кадастр»", Answer::None, "СРО «Кадастр»", true},
        {"ЗИСРО", "КИСРО", "старое", "СРО «Кадастр»", Answer::Ok, "СРО «Кадастр»", true},
        {"АктЗИСРО", "АктКИСРО", "старое", "", Answer::Ok, "", true},
        {"АктЗИСРО", "АктКИСРО", "старое", "новое", Answer::Cancel, "старое", false},
        {"ЗИСРО", "КИСРО", "  ", "", Answer::None, "", true}, // blanks count as empty
        {"ЗИСРО", "КИСРО", "", "", Answer::None, "", false},  // nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.before + " " + c.sourceValue);
        start(6);
        // Both sections are added for every case because the target and source fields lie in
        // either of them, depending on the row.
        addCopy(QStringLiteral("Заключение"));
        addCopy(QStringLiteral("Акт"));
        set(QString::fromUtf8(c.source), QString::fromUtf8(c.sourceValue));
        set(QString::fromUtf8(c.target), QString::fromUtf8(c.before));
        doc().setModified(false);
        // Counting starts after the fields are set, so the value checked below covers the
        // calculation alone.
        hidden = 0;
        if (c.answer != Answer::None)
            test::prompts().answer(c.answer);
        calculateOn(QString::fromUtf8(c.target));
        EXPECT_EQ(get(QString::fromUtf8(c.target)), QString::fromUtf8(c.after));
        EXPECT_EQ(doc().modified(), c.modified);
        EXPECT_EQ(window.captions, c.modified ? 1 : 0);
        // Отмена ends at once: the editors are not hidden a second time.
        EXPECT_EQ(hidden, c.answer == Answer::Cancel ? 1 : 2);
        // Nothing left in the queue shows that a prepared answer was really used, which means the
        // question did come up.
        EXPECT_EQ(test::prompts().pending(), 0u);
    }
    // The question names the field by its caption as stored.
    start(6);
    addCopy(QStringLiteral("Заключение"));
    set(QStringLiteral("ЗИСРО"), QStringLiteral("x"));
    test::prompts().answer(Answer::Cancel);
    calculateOn(QStringLiteral("ЗИСРО"));
    // Stops the test here if the count is wrong, because the lines below index the first prompt.
    ASSERT_EQ(test::prompts().shown().size(), 1u);
    EXPECT_EQ(test::prompts().shown()[0].text,
              QStringLiteral("Поле \"* Сведения о СРО\" уже заполнено. Очистить поле?"));
    EXPECT_EQ(test::prompts().shown()[0].buttons, platform::MessageButtons::OkCancel);
    EXPECT_EQ(test::prompts().shown()[0].icon, platform::MessageIcon::Warning);
}

// The five cases walk down the search order: user data folder, shared data folder, documents,
// program folder. The first two also place files further down the order, so they prove which place
// wins.
TEST_F(SingleFields, AddressClassifierFoundInTheFirstPlaceThatHoldsIt)
{
    const QString data = test::freshFolder(QStringLiteral("data"));
    const QString shared = test::freshFolder(QStringLiteral("shared"));
    const QString home = test::freshFolder(QStringLiteral("home"));
    // The variables are set before the documents folder is looked up and before any calculation
    // runs, so that the search meets the fresh folders and not those of the user running the test.
    qputenv("XDG_DATA_HOME", data.toUtf8());
    qputenv("XDG_DATA_DIRS", shared.toUtf8());
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    const QString documents = frame::SpecialFolderPath(5);
    // With an empty result the path below would begin at the root of the file system, and the test
    // would create its file there.
    ASSERT_FALSE(documents.isEmpty());
    const QString inData = data + QStringLiteral("/Сорвин ФИАС/kladr.mdb");
    const QString inShared = shared + QStringLiteral("/Сорвин ФИАС/kladr.mdb");
    const QString inDocuments = documents + QStringLiteral("/Сорвин ФИАС/kladr.mdb");
    const QString inProgram = platform::ProgramFolder::path() + QStringLiteral("/kladr.mdb");
    struct Case {
        QStringList files;
        QString expected; // empty: not found
    };
    const Case cases[] = {
        {{inData, inDocuments, inProgram}, inData},
        {{inShared, inDocuments}, inShared},
        {{inDocuments, inProgram}, inDocuments},
        {{inProgram}, inProgram},
        {{platform::ProgramFolder::path() + QStringLiteral("/kladr")}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        // Files of earlier cases would still be found ahead of the current one, so all four places
        // are emptied first. In the last case this leaves only the name without the extension,
        // which must not be accepted.
        for (const QString& f : {inData, inShared, inDocuments, inProgram})
            QFile::remove(f);
        for (const QString& f : c.files) {
            // Opening a file for writing does not create its folders. The file stays empty, so its
            // presence alone decides the result.
            QDir().mkpath(platform::Files::parentFolder(f));
            QFile file(f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        start(6);
        set(QStringLiteral("ПутьККладр"), QStringLiteral("было"));
        doc().setModified(false);
        if (c.expected.isEmpty())
            test::prompts().answer(Answer::Ok);
        calculateOn(QStringLiteral("ПутьККладр"));
        EXPECT_EQ(get(QStringLiteral("ПутьККладр")), c.expected.isEmpty() ? QStringLiteral("было") : c.expected);
        EXPECT_EQ(doc().modified(), !c.expected.isEmpty());
        EXPECT_EQ(shown(), c.expected.isEmpty()
                               ? QStringList{QStringLiteral("Адресный классификатор (КЛАДР) не найден.")}
                               : QStringList());
    }
    // The loop's clean-up does not cover this name, so the last case's file is removed separately.
    QFile::remove(platform::ProgramFolder::path() + QStringLiteral("/kladr"));
}

// The total is the act's own sheet count plus the sheets of each attached document, where a
// missing, zero or unreadable count is taken as one sheet.
TEST_F(SingleFields, ActSheetsAddTheAttachedDocuments)
{
    struct Case {
        const char* own;
        QList<QStringList> attached;
        const char* total;
    };
    // The fourth case fixes the rounding. 2.5 becomes 2 and 2 + 1.5 = 3.5 becomes 4, whereas
    // rounding halves up would give 3, then 4.5 and a total of 5. In the second case only "Акт"
    // counts, so 3 + 1 = 4.
    const Case cases[] = {
        {"", {{"План", "2"}, {"Схема", "0"}, {"Фото", "-"}}, "5"}, // 1 + 2 + 1 + 1
        {"3", {{"-", "7"}, {"", "9"}, {"Акт", ""}}, "4"},          // "-" and empty rows not counted
        {"2,7", {}, "2"},                                          // the number stops at the comma
        {"2.5", {{"a", "1.5"}}, "4"},                              // halves to even: 2, then 3.5 gives 4
        {"абв", {{" a ", "x"}}, "2"},                              // no number: 0 becomes 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own);
        start(3);
        addCopy(QStringLiteral("Акт"));
        set(QStringLiteral("КСАкт"), QString::fromUtf8(c.own));
        setRows(QStringLiteral("АктСДПриложения"), c.attached);
        doc().setModified(false);
        calculateOn(QStringLiteral("КСАктВсего"));
        EXPECT_EQ(get(QStringLiteral("КСАктВсего")), QString::fromUtf8(c.total));
        EXPECT_TRUE(doc().modified());
        EXPECT_EQ(window.captions, 1);
    }
}

TEST_F(SingleFields, FreeTextFieldsOpenTheirMenus)
{
    start(6);
    addCopy(QStringLiteral("Заключение"));
    addCopy(QStringLiteral("Акт"));
    QList<int> menus;
    // Stands in for the window's menus and records the field codes in call order. It holds a
    // reference to the local list, so it must not stay installed after this test; the empty
    // function assigned below removes it.
    calculation::calculationServices().showFieldPopupMenu = [&](int c) { menus << c; };
    for (const char* id : {"ТЛПодготовлен", "ЗИ", "АктЗИ"})
        calculateOn(QString::fromUtf8(id));
    EXPECT_EQ(menus, (QList<int>{code(QStringLiteral("ТЛПодготовлен")), code(QStringLiteral("ЗИ")),
                                 code(QStringLiteral("АктЗИ"))}));
    EXPECT_TRUE(shown().isEmpty());
    // Without the window's menus the command says that this is not available.
    calculation::calculationServices().showFieldPopupMenu = {};
    // The message shown when no menu is installed needs an answer, so it is queued before the run.
    test::prompts().answer(Answer::Ok);
    calculateOn(QStringLiteral("ЗИ"));
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains(QStringLiteral("пока недоступна")));
    EXPECT_FALSE(doc().modified());
}

// The field is filled elsewhere, so calculating on it shows an explanation and must leave both the
// value "3" and the modified mark as they were.
TEST_F(SingleFields, ActSheetCountOnlyExplains)
{
    start(6);
    addCopy(QStringLiteral("Акт"));
    set(QStringLiteral("КСАкт"), QStringLiteral("3"));
    doc().setModified(false);
    test::prompts().answer(Answer::Ok);
    calculateOn(QStringLiteral("КСАкт"));
    ASSERT_EQ(shown().size(), 1);
    // Only the opening words are compared, so the rest of the explanation can change without
    // touching this test.
    EXPECT_TRUE(shown()[0].startsWith(QStringLiteral("Количество страниц вписывается в это поле автоматически")));
    EXPECT_EQ(test::prompts().shown()[0].icon, platform::MessageIcon::Information);
    EXPECT_EQ(window.statuses, QStringList{QStringLiteral("Готово.")});
    EXPECT_EQ(get(QStringLiteral("КСАкт")), QStringLiteral("3"));
    EXPECT_FALSE(doc().modified());
}

} // namespace

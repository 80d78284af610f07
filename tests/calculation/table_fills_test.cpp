// Tables filled from a twin table's first column (the object lists, the act's document lists)
// and the plan-file tables numbered from their position tables.

#include "calculation_fixture.h"

using namespace kvx;
using platform::Answer;

namespace {

using TableFills = test::CalculationTest;

const QString Sources = QStringLiteral("ИДпомещения");
const QString Objects = QStringLiteral("ХИДпомещения");

QList<QStringList> rows(std::initializer_list<const char*> first)
{
    QList<QStringList> out;
    for (const char* v : first)
        out.append({QString::fromUtf8(v)});
    return out;
}

QStringList list(std::initializer_list<const char*> values)
{
    QStringList out;
    for (const char* v : values)
        out << QString::fromUtf8(v);
    return out;
}

TEST_F(TableFills, ObjectListMergesEveryCharacteristicsCopyOnce)
{
    start(6);
    // Copies 1 and 3 of the characteristics; copy 2 was deleted and is not read.
    addCopy(QStringLiteral("Характеристики"), 1);
    addCopy(QStringLiteral("Характеристики"), 2);
    addCopy(QStringLiteral("Характеристики"), 3);
    setRows(Objects, rows({"77:01:1", " 77:01:2 ", "- -", "77:01:1"}), 1);
    setRows(Objects, rows({"77:01:9"}), 2);
    setRows(Objects, rows({"77:01:2", "77:01:3", ""}), 3);
    removeCopy(QStringLiteral("Характеристики"), 2);
    setRows(Sources, rows({"77:01:3"}));
    doc().setModified(false);

    // Нет keeps the row already there and appends the others, cleaned, in copy and row order.
    test::prompts().answer(Answer::No);
    calculateOn(Sources);
    EXPECT_EQ(columnTexts(Sources, 1), list({"77:01:3", "77:01:1", "77:01:2"}));
    EXPECT_EQ(columnTexts(Sources, 0), list({"1", "2", "3"}));
    EXPECT_TRUE(doc().modified());
    EXPECT_EQ(window.statuses, QStringList{QStringLiteral("Готово.")});
    ASSERT_EQ(shown().size(), 1);
    EXPECT_EQ(shown()[0], QStringLiteral("Таблица \"Кадастровые номера исходных объектов недвижимости\" не пуста. "
                                         "Очистить таблицу? - \"Да\", добавить новые строки - \"Нет\", отменить "
                                         "расчет - \"Отмена\"."));
    EXPECT_EQ(test::prompts().shown()[0].buttons, platform::MessageButtons::YesNoCancel);

    // Again with Нет: nothing new, nothing changed, "Готово." all the same.
    doc().setModified(false);
    window.statuses.clear();
    test::prompts().answer(Answer::No);
    calculateOn(Sources);
    EXPECT_EQ(columnTexts(Sources, 1), list({"77:01:3", "77:01:1", "77:01:2"}));
    EXPECT_FALSE(doc().modified());
    EXPECT_EQ(window.statuses, QStringList{QStringLiteral("Готово.")});

    // Да empties and refills it.
    test::prompts().answer(Answer::Yes);
    calculateOn(Sources);
    EXPECT_EQ(columnTexts(Sources, 1), list({"77:01:1", "77:01:2", "77:01:3"}));
    EXPECT_TRUE(doc().modified());

    // Отмена leaves it alone and ends at once.
    doc().setModified(false);
    hidden = 0;
    test::prompts().answer(Answer::Cancel);
    calculateOn(Sources);
    EXPECT_EQ(columnTexts(Sources, 1), list({"77:01:1", "77:01:2", "77:01:3"}));
    EXPECT_FALSE(doc().modified());
    EXPECT_EQ(hidden, 1);
}

TEST_F(TableFills, CharacteristicsListReadsTheOnlySourceDataCopy)
{
    start(6);
    addCopy(QStringLiteral("Характеристики"), 1);
    addCopy(QStringLiteral("Характеристики"), 2);
    setRows(Sources, rows({"77:01:5", "-", "77:01:6"}));
    // An empty target asks nothing; its blank row takes the first value.
    calculateOn(Objects, 2);
    EXPECT_EQ(columnTexts(Objects, 1, 2), list({"77:01:5", "77:01:6"}));
    EXPECT_TRUE(columnTexts(Objects, 1, 1).join(QString()).isEmpty());
    EXPECT_TRUE(shown().isEmpty());
    // Да with nothing to take: emptied, renumbered, marked modified.
    setRows(Sources, rows({"-"}));
    doc().setModified(false);
    test::prompts().answer(Answer::Yes);
    calculateOn(Objects, 2);
    EXPECT_EQ(columnTexts(Objects, 1, 2), list({""}));
    EXPECT_TRUE(doc().modified());
}

TEST_F(TableFills, ActListsFillEachOther)
{
    const QString attached = QStringLiteral("АктСДПриложения");
    const QString used = QStringLiteral("АктИДДокументы");
    start(3);
    addCopy(QStringLiteral("Акт"));
    // A source of blanks and dashes asks nothing and changes nothing.
    setRows(used, rows({"", " - "}));
    doc().setModified(false);
    calculateOn(attached);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(doc().modified());
    EXPECT_EQ(window.captions, 0);

    // An empty target: no question; again with Нет: every value twice.
    setRows(used, rows({"Паспорт", "-", " Выписка  ЕГРН "}));
    calculateOn(attached);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(columnTexts(attached, 1), list({"Паспорт", "Выписка ЕГРН"}));
    EXPECT_TRUE(doc().modified());
    EXPECT_EQ(window.captions, 1);
    test::prompts().answer(Answer::No);
    calculateOn(attached);
    EXPECT_EQ(columnTexts(attached, 1), list({"Паспорт", "Выписка ЕГРН", "Паспорт", "Выписка ЕГРН"}));
    EXPECT_EQ(columnTexts(attached, 0), list({"1", "2", "3", "4"}));
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith(QStringLiteral("Таблица \"Приложения\" не пуста.")));

    // The other way, Да: the target holds exactly the source's values.
    setRows(used, rows({"Старый", "Прежний"}));
    setRows(attached, rows({"Один"}));
    test::prompts().answer(Answer::Yes);
    calculateOn(used);
    EXPECT_EQ(columnTexts(used, 1), list({"Один"}));
}

TEST_F(TableFills, PlanFilesNumberedFromThePositionTable)
{
    struct Case {
        QList<QStringList> before;
        int positions;
        Answer answer; // None: no question
        QStringList after;
    };
    const Case cases[] = {
        {{}, 3, Answer::None, list({"1", "2", "3"})}, // the empty row takes 1
        {{{"1", "a.png"}, {"2", "b.png"}}, 2, Answer::No, list({"1", "2", "1", "2"})},
        {{{"-", "a.png"}}, 2, Answer::No, list({"1", "2"})}, // a dash is overwritten
        {{{"5", "a.png"}}, 1, Answer::Yes, list({"1"})},
        {{}, 0, Answer::None, list({"1"})}, // never filled: one row
        {{{"5", "a.png"}}, 2, Answer::Cancel, list({"5"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after.join(u',').toStdString());
        start(2);
        addCopy(QStringLiteral("Характеристики"), 1);
        addCopy(QStringLiteral("Характеристики"), 2);
        setRows(QStringLiteral("ХарактеристикиФ"), c.before, 2);
        QList<QStringList> positions;
        for (int i = 0; i < c.positions; ++i)
            positions.append({QString()});
        setRows(QStringLiteral("ХарактеристикиП"), positions, 2);
        if (c.positions == 0)
            grid(QStringLiteral("ХарактеристикиП"), 2).setRows(2); // one empty data row
        doc().setModified(false);
        if (c.answer != Answer::None)
            test::prompts().answer(c.answer);
        calculateOn(QStringLiteral("ХарактеристикиФ"), 2);
        EXPECT_EQ(columnTexts(QStringLiteral("ХарактеристикиФ"), 1, 2), c.after);
        EXPECT_EQ(doc().modified(), c.answer != Answer::Cancel);
        if (c.answer != Answer::None) {
            ASSERT_EQ(shown().size(), 1);
            EXPECT_EQ(shown()[0], QStringLiteral("Таблица файлов планов не пуста. Очистить таблицу? - \"Да\", "
                                                 "добавить новые строки - \"Нет\", отменить расчет - \"Отмена\"."));
        }
        if (c.answer == Answer::No) { // the other columns keep what they hold
            EXPECT_EQ(grid(QStringLiteral("ХарактеристикиФ"), 2).textMatrix(1, 2), c.before[0][1]);
        }
    }
}

} // namespace

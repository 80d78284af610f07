// The items of classifier pick lists and the nested editor's look-ups between codes, items
// and texts, on a small dictionary.
#include "definitions/classifier_items.h"

#include <gtest/gtest.h>

using namespace kvx::definitions;

namespace {

struct Rows {
    ClassifierDictionary d;
    Rows& add(const char* name, const char* code, const char* text, const char* flag = "")
    {
        d.ClassifierName << QString::fromUtf8(name);
        d.ClassifierCode << QString::fromUtf8(code);
        d.ClassifierText << QString::fromUtf8(text);
        d.ClassifierShowCode << QString::fromUtf8(flag);
        return *this;
    }
    Rows& plain(const char* name, int n)
    {
        for (int i = 1; i <= n; ++i)
            add(name, QByteArray::number(i).constData(), ("Строка " + QByteArray::number(i)).constData());
        return *this;
    }
};

const ClassifierDictionary& dictionary()
{
    static const ClassifierDictionary d = [] {
        Rows r;
        r.plain("dEight", 8).plain("dSeven", 7);
        r.add("dFlagged", "01", "Первый", "1").add("dFlagged", "02", "Второй", "1");
        r.plain("dFlagged", 6).add("dFlagged", "07", "Седьмой");
        r.add("dTypeGKN", "1", "Постановка на учет").add("dTypeGKN", "2", "Учет изменений");
        r.add("dTypeGKN", "3", "Представление дополнительных документов");
        r.add("dTypeGKN", "4", "Исправление кадастровой ошибки");
        r.add("dOPF", "809000000053", "Крестьянские (фермерские) хозяйства");
        r.add("dOPF", "809000000047", "Открытые акционерные общества");
        r.add("dOPF", "809000000095", "Крестьянские (фермерские) хозяйства");
        r.add("dAllDocuments06", "008001001000", "Паспорт гражданина Российской Федерации");
        r.add("dAllDocuments06", "008001002000", "Паспорт гражданина СССР");
        for (int i = 1; i <= 7; ++i)
            r.add("dAllDocuments06", ("5582010" + QByteArray::number(i) + "0000").constData(),
                  ("Документ " + QByteArray::number(i)).constData());
        r.add("dTwice", "A", "Первая").add("dTwice", "A", "Вторая");
        return r.d;
    }();
    return d;
}

QStringList entries(const char* name, const char* prefix = "",
                    ClassifierListStyle style = ClassifierListStyle::NestedEditor)
{
    return classifierComboEntries(dictionary(), QString::fromUtf8(name), QString::fromUtf8(prefix), style);
}

} // namespace

TEST(ClassifierItems, NestedListsCountEveryPlainRowOfTheClassifier)
{
    EXPECT_EQ(entries("dEight").size(), 9);
    EXPECT_EQ(entries("dEight").first(), FindEntryText);
    EXPECT_EQ(entries("dSeven").size(), 7);
    EXPECT_EQ(entries("dSeven").first(), "Строка 1");
    // Rows shown with their code are listed but not counted: 7 plain rows of 9.
    EXPECT_EQ(entries("dFlagged"), (QStringList{"01 - Первый", "02 - Второй", "Строка 1", "Строка 2", "Строка 3",
                                                "Строка 4", "Строка 5", "Строка 6", "Седьмой"}));
    EXPECT_TRUE(entries("dNone").isEmpty());
    EXPECT_TRUE(classifierComboEntries({}, QStringLiteral("dEight"), {}).isEmpty());
}

TEST(ClassifierItems, NestedFilterKeepsOnlyDocumentCodesButCountsEveryRow)
{
    // Two of nine rows pass; "Найти..." stays, since the whole list has nine plain rows.
    EXPECT_EQ(entries("dAllDocuments06", "008001"),
              (QStringList{FindEntryText, "Паспорт гражданина Российской Федерации (008001001000)",
                           "Паспорт гражданина СССР (008001002000)"}));
    // No effect on another list; the main editor's lists filter and count alike.
    EXPECT_EQ(entries("dEight", "1").size(), 9);
    EXPECT_EQ(entries("dEight", "1", ClassifierListStyle::MainEditor), QStringList{"Строка 1"});
    EXPECT_EQ(entries("dAllDocuments06", "008001", ClassifierListStyle::MainEditor).size(), 2);
}

TEST(ClassifierItems, RowsSharingATextKeepTheirOwnCodes)
{
    const QStringList items = entries("dOPF");
    EXPECT_EQ(items, (QStringList{"809000000053 - Крестьянские (фермерские) хозяйства", "Открытые акционерные общества",
                                  "809000000095 - Крестьянские (фермерские) хозяйства"}));
    const QString opf = QStringLiteral("dOPF");
    EXPECT_EQ(FindInClassifier(dictionary(), items[2], opf), "809000000095");
    EXPECT_EQ(FindInClassifierText(dictionary(), QStringLiteral("809000000095"), opf), items[2]);
    EXPECT_EQ(FindInClassifierName(dictionary(), items[2], opf), "Крестьянские (фермерские) хозяйства");
    // The main editor's lists stay as they were.
    EXPECT_EQ(entries("dOPF", "", ClassifierListStyle::MainEditor).first(), "Крестьянские (фермерские) хозяйства");
}

TEST(ClassifierItems, LookUpsOnTheKindsOfStatementAndTheDocuments)
{
    const ClassifierDictionary& d = dictionary();
    const QString gkn = QStringLiteral("dTypeGKN");
    struct Case {
        const char* input;
        const char* code; // FindInClassifier
        const char* name; // FindInClassifierName
    };
    const Case cases[] = {
        {"ПОСТАНОВКА НА УЧЕТ", "1", ""}, // the name's letter case counts
        {"постановка на учет", "1", ""},
        {"Постановка на учет", "1", "Постановка на учет"},
        {" 1 ", "1", "Постановка на учет"},
        {"Постановка на учет (1)", "1", "Постановка на учет"},
        {"1 - Постановка на учет", "1", ""}, // a dash form only for rows shown with their code
        {"Найти...", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindInClassifier(d, QString::fromUtf8(c.input), gkn), QString::fromUtf8(c.code)) << c.input;
        EXPECT_EQ(FindInClassifierName(d, QString::fromUtf8(c.input), gkn), QString::fromUtf8(c.name)) << c.input;
    }
    EXPECT_EQ(FindInClassifierText(d, QStringLiteral("1"), gkn), "Постановка на учет");
    EXPECT_EQ(FindInClassifierText(d, QStringLiteral("9"), gkn), "");
    EXPECT_EQ(FindInClassifierText(d, QStringLiteral(" 1 "), QStringLiteral(" dTypeGKN ")), "Постановка на учет");

    const QString docs = QStringLiteral("dAllDocuments06");
    const QString passport = FindInClassifierText(d, QStringLiteral("008001001000"), docs);
    EXPECT_EQ(passport, "Паспорт гражданина Российской Федерации (008001001000)");
    EXPECT_EQ(FindInClassifier(d, passport.toUpper(), docs), "008001001000");
    EXPECT_EQ(FindInClassifierName(d, passport, docs), "Паспорт гражданина Российской Федерации");

    // Two rows with one code: the earlier wins every look-up by that code.
    const QString twice = QStringLiteral("dTwice");
    EXPECT_EQ(FindInClassifierText(d, QStringLiteral("A"), twice), "Первая");
    EXPECT_EQ(FindInClassifierName(d, QStringLiteral("A"), twice), "Первая");
}

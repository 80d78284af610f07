#include "frame/text_normalisation.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace kvx::frame;

TEST(TextNormalisation, SpacesAndStars)
{
    EXPECT_EQ(CollapseSpaces("    "), " ");
    EXPECT_EQ(CollapseSpaces("a  b   c\t\td"), "a b c\t\td");
    EXPECT_EQ(trimSpaces("\t a \t"), "\t a \t");
    EXPECT_EQ(trimSpaces("  a b  "), "a b");
    EXPECT_EQ(CleanStars(""), "");
    EXPECT_EQ(CleanStars("Акт * "), "Акт");
    EXPECT_EQ(CleanStars("*План**  1*"), "План 1");
}

TEST(TextNormalisation, FilterNumberChars)
{
    const struct {
        QString text;
        int mode;
        QString result;
    } cases[] = {
        {"н12-3", 2, "123"},       {"", 2, ""},        {"н12", 1, "н"},       {"12,5м", 1, "м"},
        {"кв. 12-3а", 1, "кв. а"}, {"-5", 1, "-"},     {",5", 1, ","},        {"S = 12,5 кв.м", 0, "12,5"},
        {"1.2.3", 0, "1.2.3"},     {"кв.12", 0, "12"}, {"-5", 0, "-5"},       {"а-б", 0, "-"},
        {".5", 0, ".5"},           {"S=.5", 0, ".5"},  {"1;2:3", 0, "1;2:3"}, {"н12", 7, "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " mode " + std::to_string(c.mode));
        EXPECT_EQ(FilterNumberChars(c.text, c.mode), c.result);
    }
}

TEST(TextNormalisation, Utf8Bytes)
{
    EXPECT_EQ(Utf8BytesToString(QByteArray()), "");
    EXPECT_EQ(Utf8BytesToString(QStringLiteral("План этажа").toUtf8()), "План этажа");
    EXPECT_EQ(Utf8BytesToString(QByteArray("a\xff"
                                           "b")),
              QStringLiteral("a\uFFFDb"));
}

TEST(TextNormalisation, CleanCellText)
{
    const QString cr = QStringLiteral("\r");
    const struct {
        QString text;
        bool dashMeansEmpty;
        QString result;
    } cases[] = {
        {"  Иванов  И.  И. \r\n", false, "Иванов И. И."},
        {"--", false, "-"},
        {"--", true, ""},
        {" - - ", false, "-"},
        {"-", true, ""},
        {"-", false, "-"},
        {"1-2", true, "1-2"},
        {cr, false, cr},
        {QStringLiteral("abc") + QChar(0) + QStringLiteral("\n"), false, "abc"},
        {QStringLiteral("a") + QChar(0x1E) + QStringLiteral("b"), false, "ab"},
        {"\tкв. 5", false, "\tкв. 5"},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(CleanCellText(c.text, c.dashMeansEmpty), c.result);
    }
}

TEST(TextNormalisation, ForbiddenFileNameChars)
{
    const struct {
        QString name;
        QString character;
        bool brackets = false;
    } cases[] = {
        {"C:\\Документы\\план.xml", ""},
        {"/home/user/Документы/план.xml", ""}, // "/" separates folders
        {"план?.xml", "?"},
        {"ab:c", ":"},
        {"a:bc", ""},
        {"папка\\", "\\"},
        {"/home/user/", "/"},
        {"план \"Дом\".kvx", ""},
        {"\"план.kvx", "\""},
        {"план.kvx\"", "\""},
        {"a<b>|c", "<"},
        {"*?", "?"}, // reported in list order, not in position order
        {"план[1].kvx", ""},
        {"план[1].kvx", "[", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const ForbiddenFileNameChar r = FindForbiddenFileNameChar(c.name, c.brackets);
        EXPECT_EQ(r.character, c.character);
        EXPECT_EQ(r.name, c.name);
    }
}

TEST(TextNormalisation, NormalizeDate)
{
    // The machine's locale must not matter.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        QString text;
        QString date;
    } cases[] = {
        {"01.02.2010", "2010-02-01"},
        {"1/2/2010", "2010-02-01"},
        {"01.02.2010 10:00", "2010-02-01"},
        {"01.02.2010 10:00:30", "2010-02-01"},
        {"2010-02-01", "2010-02-01"},
        {"01-02-2010", "2010-02-01"},
        {"01 02 2010", "2010-02-01"},
        {" 01.02.10 ", "2010-02-01"},
        {"01.02.45", "1945-02-01"},
        {"29.02.2012", "2012-02-29"},
        {"31.02.2010", ""},
        {"29.02.2011", ""},
        {"2010", ""},
        {"", ""},
        {"-", ""},
        {"01.02.2010.", ""},
        {"01.02-2010", ""},
        {"01.13.2010", ""},
        {"01.02.2010 25:00", ""},
        {"1 февраля 2010", ""},
        {"01.02.201", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeDate(c.text), c.date) << c.text.toStdString();
    QLocale::setDefault(QLocale::c());
}

TEST(TextNormalisation, TextToBool)
{
    for (const char* yes : {"Да", "TRUE", "истина", "ИСТИНА", "yes", "1", "-1"})
        EXPECT_TRUE(TextToBool(QString::fromUtf8(yes))) << yes;
    for (const char* no : {" да", "1.0", "нет", "", "0", "да "})
        EXPECT_FALSE(TextToBool(QString::fromUtf8(no))) << no;
}

TEST(TextNormalisation, LookupListEntry)
{
    auto& lists = AddressTypeLists();
    const auto saved = lists;
    lists.AddressDialogTypes[2] = {"р-н", "Район", "у", "Улус", "п"};
    lists.AddressTypeWords[2] = {"район", "Район"};
    EXPECT_EQ(LookupListEntry("Р-Н", 2), "Район");
    EXPECT_EQ(LookupListEntry("у", 2), "Улус");
    EXPECT_EQ(LookupListEntry("п", 2), "-"); // no full name after it
    EXPECT_EQ(LookupListEntry("район", 2), "-");
    EXPECT_EQ(LookupListEntry("р-н", 5), "-");
    EXPECT_EQ(LookupListEntry("", 2), "-");
    EXPECT_EQ(LookupListEntry("-", 2), "-");
    EXPECT_EQ(LookupListEntry("р-н", 11), "-");
    lists = saved;
}

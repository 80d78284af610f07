/*
 * Checks the texts the main window shows or stores, without building a window: its caption, the
 * hints of fields and columns, and the list of recent files. The caption and recent-file tests run
 * tables of inputs against exact results. The hint tests share a fixture that loads small
 * hand-made definition texts into a store and then applies schema version 6, which has to come
 * after loading. One recent-file test writes to the settings and empties the list again at its
 * end.
 */
#include "definitions/field_hints.h"
#include "mainwindow/recent_files.h"
#include "mainwindow/window_caption.h"

#include "definitions/definition_store.h"
#include "document/document_fixture.h"
#include "frame/names.h"
#include "platform/settings_store.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::mainwindow;

namespace {

// Built from the program's own name and version, so a new version number does not break the
// caption cases.
const QString Product = frame::ApplicationTitle + u' ' + frame::versionText();

TEST(WindowCaption, FileNameMarkAndProduct)
{
    struct Case {
        const char* textFile;
        bool modified;
        QString caption;
    };
    // A blank file name gives the product alone, even when modified. Otherwise the folder is cut
    // off at either kind of slash and the extension stays as it is: "c:\plans\a.kvx" gives
    // "a.kvx*" when modified, and "План 1" gets no extension added.
    const Case cases[] = {
        {"", true, Product},
        {"   ", false, Product},
        {"c:\\plans\\a.kvx", true, "a.kvx* - " + Product},
        {"c:\\plans\\a.kvx", false, "a.kvx - " + Product},
        {"/home/u/Планы КВХ/План 1", false, "План 1 - " + Product},
        {"План 2", true, "План 2* - " + Product},
    };
    for (const Case& c : cases)
        EXPECT_EQ(captionText(QString::fromUtf8(c.textFile), c.modified), c.caption) << c.textFile;
    // The version must be exactly three numbers with dots between them, with nothing before or
    // after.
    EXPECT_TRUE(frame::versionText().contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))));
}

// Two fields and a table in "Титульный", their hints and a text about the whole section.
class FieldHintsTest : public testing::Test {
protected:
    FieldHintsTest()
    {
        const QString t = QStringLiteral("Титульный");
        definitions::DefinitionTexts texts;
        // Slot 2 is the one that version 6 reads. Of these fields just "ТЛВ" has a short hint in
        // its own definition.
        texts.fields[2] = test::fieldRecord(t, "ТЛА", "Текст", "1") + test::fieldRecord(t, "ТЛБ", "Текст", "1")
                          + test::fieldRecord(t, "ТЛТабл", "Таблица", "5")
                          + test::fieldTableText({test::FieldRow{.section = t,
                                                                 .id = QStringLiteral("ТЛВ"),
                                                                 .kind = QStringLiteral("Текст"),
                                                                 .hint = QStringLiteral("(краткая подсказка)")}},
                                                 QStringLiteral("Подпись "));
        texts.columns[2] =
            test::columnRecord(t, "ТЛТабл", "ТЛКол1", "50") + test::columnRecord(t, "ТЛТабл", "ТЛКол2", "50");
        // Each of the four items is closed by an apostrophe, so an apostrophe inside a text would
        // shift the items after it.
        auto hint = [](const char* section, const char* id, const char* text, const char* heading) {
            return QString::fromUtf8(section) + u'\'' + QString::fromUtf8(id) + u'\'' + QString::fromUtf8(text) + u'\''
                   + QString::fromUtf8(heading) + u'\'';
        };
        // An empty id marks a text about the whole section. The row for "ТЛБ" stands under
        // "Исходные" although the field is in "Титульный", which lets the tests tell a lookup over
        // all sections from one within a section.
        texts.guidanceB = hint("Титульный", "", "A", "") + hint("Титульный", "ТЛА", "x¶y", "")
                          + hint("Титульный", "ТЛКол2", "графа", "Таблица Т") + hint("Исходные", "ТЛБ", "чужая", "")
                          + hint("Исходные", "", "Б", "");
        // The "¶" of a definition file stands for CR LF; tests give the text whole.
        texts.guidanceB.replace(QStringLiteral("¶"), QStringLiteral("\r\n"));
        defs.LoadDefinitionTables(texts);
        defs.applySchemaVersion(6);
    }
    definitions::DefinitionStore defs;
};

TEST_F(FieldHintsTest, LookupIsExactOverAllSections)
{
    EXPECT_EQ(definitions::найтиПодсказку(defs, QStringLiteral("ТЛА")), QStringLiteral("x\r\ny"));
    EXPECT_EQ(definitions::найтиПодсказку(defs, QStringLiteral("ТЛБ")), QStringLiteral("чужая")); // any section
    EXPECT_EQ(definitions::найтиПодсказку(defs, QStringLiteral("тла")), QString());               // letter case counts
    EXPECT_EQ(definitions::найтиПодсказку(defs, QStringLiteral("ТЛКол2")), QStringLiteral("графа"));
    // An unknown id gives an empty string, not an error.
    EXPECT_EQ(definitions::найтиПодсказку(defs, QStringLiteral("ТЛНет")), QString());
}

TEST_F(FieldHintsTest, SectionOverview)
{
    // The section's text comes first, then one block per hint row of that section. "ТЛА" has no
    // heading of its own and takes the field's caption; "ТЛКол2" takes its row's heading. "ТЛБ" is
    // left out because its row belongs to another section. Four blanks go before the first line of
    // a hint, not before "y".
    EXPECT_EQ(definitions::sectionOverviewHint(defs, QStringLiteral("Титульный")),
              QStringLiteral("    A\r\n\r\n# Подпись ТЛА\r\n    x\r\ny\r\n\r\n# Таблица: Таблица Т\r\n    графа"));
    EXPECT_EQ(definitions::sectionOverviewHint(defs, QStringLiteral("Нет")), QString());
}

TEST_F(FieldHintsTest, FieldAndColumnHintsAsThePanelShowsThem)
{
    // Each line break of the hint gains four blanks, once: no stray CR is left.
    const QString field = definitions::fieldHint(defs, defs.НомерЗакладки(QStringLiteral("ТЛА")), QStringLiteral("L"));
    // The field hint already puts four blanks before "x", and the panel adds four after each
    // break, so "x" ends with eight and "y" with four.
    EXPECT_EQ(definitions::hintPanelText(field), QStringLiteral("L\r\n        x\r\n    y"));
    // The hint of another section's row counts too: ids are looked up over all sections.
    EXPECT_EQ(definitions::fieldHint(defs, defs.НомерЗакладки(QStringLiteral("ТЛБ")), QStringLiteral("L")),
              QStringLiteral("L\r\n    чужая"));
    // Without guidance the result is empty, even though a caption was passed in.
    EXPECT_EQ(definitions::fieldHint(defs, defs.НомерЗакладки(QStringLiteral("ТЛТабл")), QStringLiteral("L")),
              QString());

    const int table = defs.НомерЗакладки(QStringLiteral("ТЛТабл"));
    // Columns count from 1, so 2 is "ТЛКол2". The first line is built from the captions of the
    // table and the column, not from the heading "Таблица Т" in the hint row.
    EXPECT_EQ(definitions::columnHint(defs, table, 2),
              QStringLiteral("Таблица: Подпись ТЛТабл - Графа ТЛКол2\r\n    графа"));
    EXPECT_EQ(definitions::columnHint(defs, table, 1), QString()); // no hint row
    EXPECT_EQ(definitions::columnHint(defs, table, 3), QString()); // past the table's columns
    EXPECT_EQ(definitions::columnHint(defs, table, 0), QString());

    EXPECT_EQ(definitions::hintPanelText(QString()), QStringLiteral("Подсказка не найдена."));
    // A tab is dropped, and a lone CR counts as a full line break with its indent.
    EXPECT_EQ(definitions::hintPanelText(QStringLiteral("a\tb\rc")), QStringLiteral("ab\r\n    c"));
}

// A field without guidance shows its caption and its definition's short hint; the panel says
// "Подсказка не найдена." only for a field that has neither.
TEST_F(FieldHintsTest, AFieldWithoutGuidanceShowsItsShortHint)
{
    const QString hint =
        definitions::fieldPanelHint(defs, defs.НомерЗакладки(QStringLiteral("ТЛВ")), QStringLiteral("L"));
    EXPECT_EQ(definitions::hintPanelText(hint), QStringLiteral("L\r\n        (краткая подсказка)"));
    // Guidance wins over the short hint: for a guided field both functions give the same text.
    const int guided = defs.НомерЗакладки(QStringLiteral("ТЛА"));
    EXPECT_EQ(definitions::fieldPanelHint(defs, guided, QStringLiteral("L")),
              definitions::fieldHint(defs, guided, QStringLiteral("L")));
    EXPECT_EQ(definitions::hintPanelText(
                  definitions::fieldPanelHint(defs, defs.НомерЗакладки(QStringLiteral("ТЛТабл")), QStringLiteral("L"))),
              QStringLiteral("Подсказка не найдена."));
}

TEST(RecentFiles, ListUpdates)
{
    // The list has ten places, and unused ones are empty strings.
    const QStringList abc = {"A", "B", "C", "", "", "", "", "", "", ""};
    struct Case {
        const char* current;
        QStringList stored;
        QStringList expected;
    };
    const QStringList full = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    // The current file moves to the front and its earlier entry goes. With a full list a new name,
    // "11", pushes out the last one, "10"; opening "10" itself just reorders the list.
    const Case cases[] = {
        {"B", abc, {"B", "A", "C", "", "", "", "", "", "", ""}},
        {"D", abc, {"D", "A", "B", "C", "", "", "", "", "", ""}},
        {"A", abc, abc},
        {"b", abc, {"b", "A", "B", "C", "", "", "", "", "", ""}}, // another letter case is another file
        {"11", full, {"11", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {"10", full, {"10", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withRecentFile(QString::fromUtf8(c.current), c.stored), c.expected) << c.current;

    writeRecentFiles({"x", "y"});
    EXPECT_EQ(readRecentFiles(), (QStringList{"x", "y", "", "", "", "", "", "", "", ""}));
    // Keys count from 0, so the second file is under LastFiles1.
    EXPECT_EQ(platform::SettingsStore::get(frame::ApplicationTitle, "User", "LastFiles1"), QStringLiteral("y"));
    // Settings outlast the test, so the list is emptied for whatever runs next.
    writeRecentFiles({});
}

TEST(RecentFiles, ItemTargets)
{
    const QString plans = QStringLiteral("/p/Планы КВХ/");
    // A bare name is trimmed, placed in the plans folder below the given one and given ".kvx"; a
    // full path keeps its folder. An extension in another letter case counts as present. A blank
    // name gives an empty string rather than the folder itself.
    EXPECT_EQ(recentFileTarget(QStringLiteral(" План 3 "), "/p"), plans + QStringLiteral("План 3.kvx"));
    EXPECT_EQ(recentFileTarget(QStringLiteral("/d/a.KVX"), "/p"), QStringLiteral("/d/a.KVX"));
    EXPECT_EQ(recentFileTarget(QStringLiteral("/d/a"), "/p"), QStringLiteral("/d/a.kvx"));
    EXPECT_EQ(recentFileTarget(QStringLiteral("a.kvx"), "/p"), plans + QStringLiteral("a.kvx"));
    EXPECT_EQ(recentFileTarget(QStringLiteral("  "), "/p"), QString());
}

} // namespace

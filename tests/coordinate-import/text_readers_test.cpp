// The plain-text readers: the edge cases of each layout, the line ends, the number rule with
// a decimal comma, and the text dialog's stored choices.
#include "coordinate-import/text_readers.h"

#include "frame/names.h"
#include "platform/settings_store.h"
#include "platform/text_codec.h"

#include <gtest/gtest.h>

using namespace kvx::coordinate_import;

namespace {

struct Expected {
    QString name;
    double x;
    double y;
};

void expectPoints(const ImportPointList& list, const std::vector<Expected>& want, const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_EQ(list.points.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(list.points[i].Designation, want[i].name) << i;
        EXPECT_DOUBLE_EQ(list.points[i].X, want[i].x) << i;
        EXPECT_DOUBLE_EQ(list.points[i].Y, want[i].y) << i;
    }
    EXPECT_TRUE(list.contourStarts.empty());
}

QByteArray ansi(const char* utf8)
{
    return kvx::platform::TextCodec::encode(QString::fromUtf8(utf8));
}

} // namespace

TEST(TextReaders, TotalStationLayouts)
{
    // LEICA: commas become points in the coordinates only; runs of spaces count as one; a
    // leading space gives an empty designation; two fields are no point. LF, CR LF and CR.
    expectPoints(readLeicaTob(ansi("12 5100,25  3200,5\nA,1 1 2 9\r\n 7 10 20\r2 fields\n\n   \n")),
                 {{"12", 5100.25, 3200.5}, {"A,1", 1, 2}, {"", 7, 10}}, "tob");
    // 2ТА5: designation, X, Y in fields 3 to 5; four fields are no point.
    expectPoints(read2TA5(ansi("1 0 P12 5000.12 3000.45 120.00\r\n1 0 P13 5000\nт 0 Т1 1,5 2,5")),
                 {{"P12", 5000.12, 3000.45}, {"Т1", 1.5, 2.5}}, "2ТА5");
}

TEST(TextReaders, DelimitedTextByTheDialogsChoices)
{
    TextImportSettings space;
    expectPoints(readDelimitedText(ansi("   5 100.5  200.5\n\n6 1 2"), space), {{"5", 100.5, 200.5}, {"6", 1, 2}},
                 "space, trimmed and collapsed");

    TextImportSettings semicolon;
    semicolon.TextSeparator = u';';
    expectPoints(readDelimitedText(ansi("\"A1\";6 100,5;200\r\nB;1\r\n\"\";3;4\n\"C\";1e2;x"), semicolon),
                 {{"A1", 6100.5, 200}, {"\"", 3, 4}}, "quotes, a decimal comma, a short line, a Y that is no number");

    // Without the designation column the points taken are numbered; skipped lines do not
    // count. Column 0 names no coordinate; as the designation column it is the first field.
    TextImportSettings unnamed = semicolon;
    unnamed.TextNamesColumnOn = false;
    unnamed.TextColumn[1] = 2;
    unnamed.TextColumn[2] = 0;
    expectPoints(readDelimitedText(ansi("a;1\nskipped\nb;2;9"), unnamed), {{"1", 1, 0}, {"2", 2, 0}}, "numbered");
    unnamed.TextNamesColumnOn = true;
    unnamed.TextColumn[0] = 0;
    expectPoints(readDelimitedText(ansi("a;1"), unnamed), {{"a", 1, 0}}, "column 0");
}

TEST(TextReaders, LinesWithoutCoordinatesGiveNoPointAndAreCounted)
{
    // A catalogue as engineers keep it: a title, a header, then the points. Before, the title
    // and the header became points at (0, 0) and the plan ran to the origin.
    const QByteArray catalogue = ansi("Каталог координат\n№ X Y\n\nн1 100.5 200.5\nн2 101 201\n");
    const ImportPointList text = readDelimitedText(catalogue, TextImportSettings{});
    expectPoints(text, {{"н1", 100.5, 200.5}, {"н2", 101, 201}}, "text");
    EXPECT_EQ(text.skipped.count, 2);
    EXPECT_EQ(skippedLinesText(text.skipped),
              QStringLiteral("Пропущено строк без координат: 2 (первая - строка 1: \"Каталог координат\")."));
    EXPECT_EQ(readLeicaTob(catalogue).skipped.count, 2);
    EXPECT_EQ(skippedLinesText(readLeicaTob(ansi("1 2 3")).skipped), QString());
    const CsvResult csv = readCsv(ansi("X;Y\n1;2\n"));
    expectPoints(csv.list, {{"", 1, 2}}, "csv");
    EXPECT_EQ(csv.list.skipped.firstLine, 1);

    // What is no finite number within the range of plan coordinates.
    const QString digits400 = QString(400, u'9');
    for (const QString& bad : {QStringLiteral("nan"), QStringLiteral("inf"), QStringLiteral("-inf"),
                               QStringLiteral("1e309"), QStringLiteral("1e308"), QStringLiteral("0x10"), digits400,
                               QStringLiteral("1000000000"), QStringLiteral("X"), QStringLiteral("-"), QString()}) {
        EXPECT_FALSE(readCoordinate(bad).has_value()) << bad.left(20).toStdString();
        const ImportPointList l =
            readDelimitedText(ansi(("1 " + bad + " 5").toUtf8().constData()), TextImportSettings{});
        EXPECT_TRUE(l.isEmpty()) << bad.left(20).toStdString();
    }
    for (const auto& [good, value] : std::vector<std::pair<const char*, double>>{
             {"387130.10", 387130.1}, {"-12,5", -12.5}, {"1e2", 100}, {"999999999.99", 999999999.99}, {" 7 ", 7}})
        EXPECT_EQ(readCoordinate(QString::fromUtf8(good)), value) << good;
}

TEST(TextReaders, TabsUnderTheSpaceSeparator)
{
    // Under "Пробел" a Tab separates too, and none stays in a designation.
    expectPoints(
        readDelimitedText(ansi("н1\t100\t200\nн2 101 201\n н3\t 102  202\nн4 \t103\t203\n"), TextImportSettings{}),
        {{"н1", 100, 200}, {"н2", 101, 201}, {"н3", 102, 202}, {"н4", 103, 203}}, "mixed");
    TextImportSettings semicolon;
    semicolon.TextSeparator = u';';
    expectPoints(readDelimitedText(ansi("\tн1\t;1;2"), semicolon), {{"н1", 1, 2}}, "a Tab around a designation");
}

TEST(TextReaders, CsvTakesTabsFirstAndADecimalComma)
{
    const CsvResult semicolons = readCsv(ansi("100,5;200,25;x\n\n7\r\n1;2"));
    EXPECT_TRUE(semicolons.refusal.isEmpty());
    expectPoints(semicolons.list, {{"", 100.5, 200.25}, {"", 1, 2}}, "semicolons");
    // With Tabs, "1;2" is no coordinate (it read as 1 before).
    expectPoints(readCsv(ansi("100.5\t200.25\t3\r\n1;2\t3;4")).list, {{"", 100.5, 200.25}}, "tabs first");
    for (const char* none : {"", "1,5 2,5\n"}) {
        const CsvResult r = readCsv(ansi(none));
        EXPECT_EQ(r.refusal, CsvNoSeparatorText) << none;
        EXPECT_TRUE(r.list.isEmpty());
    }
}

TEST(TextReaders, DialogChoicesAreStoredPerMode)
{
    using kvx::platform::SettingsStore;
    const TextImportSettings fresh = TextImportSettings::load(0);
    EXPECT_EQ(fresh.TextSeparator, u' ');
    EXPECT_EQ(TextImportSettings::load(1).TextSeparator, u'\t');
    EXPECT_EQ(std::vector<int>(fresh.TextColumn, fresh.TextColumn + 3), (std::vector<int>{1, 2, 3}));

    TextImportSettings s;
    s.TextSeparator = u';';
    s.TextNamesColumnOn = false;
    s.TextColumn[2] = 7;
    s.save(0);
    const auto stored = [](const char* key) {
        return SettingsStore::get(kvx::frame::ApplicationTitle, QStringLiteral("User"), QString::fromUtf8(key));
    };
    EXPECT_EQ(stored("sImT0"), QStringLiteral(";"));
    EXPECT_EQ(stored("bImTp00"), QStringLiteral("0"));
    EXPECT_EQ(stored("bImTp10"), QStringLiteral("-1"));
    EXPECT_EQ(stored("iImT20"), QStringLiteral("7"));
    const TextImportSettings back = TextImportSettings::load(0);
    EXPECT_EQ(back.TextSeparator, u';');
    EXPECT_FALSE(back.TextNamesColumnOn);
    EXPECT_EQ(back.TextColumn[2], 7);
    EXPECT_EQ(TextImportSettings::load(1).TextSeparator, u'\t') << "another mode keeps its own";
    SettingsStore::save(kvx::frame::ApplicationTitle, QStringLiteral("User"), QStringLiteral("bImTp00"),
                        QStringLiteral("5"));
    EXPECT_TRUE(TextImportSettings::load(0).TextNamesColumnOn) << "any non-zero number is true";
}

/*
 * Checks the two-step reading of WFZ files from text encoded to bytes in memory. The parcel pass
 * comes first and yields either a refusal text or the parcels with their numbers and captions; the
 * number picked there then goes to the point pass, which returns that parcel's points and a tally
 * of records without usable coordinates. Both passes take the same raw bytes, so the tests can
 * feed one file to each and compare points through a compact "X Y name" text.
 */
#include "coordinate-import/wfz_reader.h"

#include "coordinate-import/import_test_points.h"

#include <gtest/gtest.h>

using namespace kvx::coordinate_import;
using kvx::test::cp1251;
using kvx::test::describe;

namespace {

const char* Parcels = "сорвин 7.0\nобратная\n\"ТЧ\",7,0,10.5,20.5,0,н1\n\"УЧ\",5,\"a\"\nУчасток 5\n"
                      "\"ТЧ\",5,0,1,2,0,1\n\"УЧ\",7,\"b\"\nУчасток 7\n\"ТЧ\",\"7\",0,30,40,0,н2\n"
                      "\"ТЧ\",x,0,99,99,0,чужая\n\"ТЧ\",,0,98,98,0,без участка\n\"ТЧ\",7\n";

} // namespace

TEST(WfzReader, RefusedFiles)
{
    const QString notFile = QStringLiteral("Файл не является файлом программы \"Сорвин\".");
    const QString noPoints =
        QStringLiteral("В файле программы \"Сорвин\" не содержатся координаты точек. Для получения "
                       "координат в программе \"Сорвин\" конвертируйте в Обратную геодезическую задачу.");
    const QString noParcels = QStringLiteral("В этом файле программы \"Сорвин\" не содержатся данные об участках и "
                                             "координатах точек.");
    struct Case {
        const char* text;
        QString refusal;
    };
    // The checks run in order: the first line, then the second, then the presence of parcels.
    // "ОБРАТНАЯ " with a trailing space does not match, while the last case passes both heading
    // lines and fails because its point has no "УЧ" record.
    const Case cases[] = {
        {"", notFile},
        {"Другая программа\nОБРАТНАЯ\n", notFile},
        {"СОРВИН\n", noPoints},
        {"СОРВИН\nОБРАТНАЯ \n", noPoints},
        {"СОРВИН\nПРЯМАЯ\n\"УЧ\",1\na\n", noPoints},
        {"СОРВИН\nОБРАТНАЯ\n\"ТЧ\",1,0,1,2,0,1\n", noParcels},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readWfzParcels(cp1251(c.text)).refusal, c.refusal) << c.text;
    // Parcel 0 means that nothing was chosen, so even a well-formed file is refused here.
    EXPECT_EQ(readWfzPoints(cp1251(Parcels), 0).refusal, QStringLiteral("Не был выбран участок, импорт не выполнен."));
}

TEST(WfzReader, PointsOfTheChosenParcel)
{
    // Any line end.
    for (bool crlf : {true, false}) {
        const QByteArray file = cp1251(Parcels, crlf);
        const WfzParcels parcels = readWfzParcels(file);
        ASSERT_TRUE(parcels.refusal.isEmpty());
        ASSERT_EQ(parcels.parcels.size(), 2);
        EXPECT_EQ(parcels.parcels[0].number, 5);
        EXPECT_EQ(parcels.parcels[0].caption, QStringLiteral("Участок 5"));
        EXPECT_EQ(parcels.parcels[1].number, 7);
        // With two parcels the result is 0, the same value the point pass refuses as no choice.
        EXPECT_EQ(parcels.onlyParcel(), 0) << "the user chooses";
        // Records of other parcels, or of none, stay out; a record without its coordinates gives
        // no point and is told.
        const WfzPoints seven = readWfzPoints(file, 7);
        EXPECT_EQ(describe(seven.list), QStringLiteral("10.5 20.5 н1, 30 40 н2"));
        EXPECT_EQ(skippedLinesText(seven.list.skipped),
                  QStringLiteral("Пропущено строк без координат: 1 (первая - строка 12: \"\"ТЧ\",7\")."));
        EXPECT_EQ(describe(readWfzPoints(file, 5).list), QStringLiteral("1 2 1"));
    }
}

TEST(WfzReader, ASingleParcelIsTakenByItsOwnNumber)
{
    const QByteArray file = cp1251("СОРВИН\nОБРАТНАЯ\n\"УЧ\",12,\"x\"\nУчасток\n\"ТЧ\",12,0,1,2,0,а\n\"УЧ\"");
    const WfzParcels parcels = readWfzParcels(file);
    ASSERT_EQ(parcels.parcels.size(), 2) << "a record on the last line counts";
    // The caption is normally the line after the "УЧ" record; here the file ends with the record,
    // and the record's own text is expected instead.
    EXPECT_EQ(parcels.parcels[1].caption, QStringLiteral("\"УЧ\""));
    const WfzParcels single =
        readWfzParcels(cp1251("СОРВИН\nОБРАТНАЯ\n\"УЧ\",12,\"x\"\nУчасток\n\"ТЧ\",12,0,1,2,0,а\n"));
    ASSERT_EQ(single.onlyParcel(), 12);
    EXPECT_EQ(describe(readWfzPoints(file, single.onlyParcel()).list), QStringLiteral("1 2 а"));
}

// Coordinates are taken by the readers' one rule: a record whose X or Y is no finite number
// within the plan's bound gives no point and is counted, the others are kept.
TEST(WfzReader, RecordsWithoutCoordinatesAreSkippedAndTold)
{
    const QByteArray file = cp1251("СОРВИН\nОБРАТНАЯ\n\"УЧ\",1,\"x\"\nУчасток\n\"ТЧ\",1,0,nan,2,0,а\n"
                                   "\"ТЧ\",1,0,1,2,0,б\n\"ТЧ\",1,0,1e309,2,0,в\n\"ТЧ\",1,0,3,1e308,0,г\n"
                                   "\"ТЧ\",1,0,3,inf,0,д\n\"ТЧ\",1,0,5,6,0,е\n");
    const WfzPoints points = readWfzPoints(file, 1);
    EXPECT_EQ(describe(points.list), QStringLiteral("1 2 б, 5 6 е"));
    EXPECT_EQ(skippedLinesText(points.list.skipped),
              QStringLiteral("Пропущено строк без координат: 4 (первая - строка 5: \"\"ТЧ\",1,0,nan,2,0,а\")."));
}

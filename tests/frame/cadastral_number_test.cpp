/*
 * Checks how cadastral numbers are filtered, classified and reported. ClassifyCadastralNumber
 * turns a value and the kind asked for into a short code, and CheckCadastralNumber turns a
 * mismatch into lines of a protocol. The fixture starts a fresh protocol in a folder of its own,
 * runs one check and reads the file back without its heading, so the tests compare the full
 * wording, the severity and the numbering. The section named in the messages comes from the global
 * CurrentSectionCaption, which is set before each check.
 */
#include "frame/cadastral_number.h"
#include "frame/protocol.h"
#include "platform/files.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace kvx::frame;

TEST(CadastralNumber, KeepCadastralChars)
{
    EXPECT_EQ(KeepCadastralChars(""), "");
    // Digits, colons, the slash and brackets stay; spaces and letters go, so "15/чзу1 (2)а"
    // becomes "15/1(2)".
    EXPECT_EQ(KeepCadastralChars(" 66:41:0101001:15/чзу1 (2)а"), "66:41:0101001:15/1(2)");
}

// The code's first digit tells what the value looks like, and a 1 after it that the format of that
// level is broken: "66:41:0101001:15" gives "2", "6:41:0101001:15" gives "21". Without a colon the
// code is "-1". The kind asked for can change the reading: "66:41:0101001:15:150" is "4" for kind
// 4 but "3" for kind 3. A block number of six digits passes as well as one of seven, while eight
// give "11".
TEST(CadastralNumber, Classify)
{
    const struct {
        QString value;
        int kind;
        QString code;
    } cases[] = {
        {"660101001", 2, "-1"},
        {"", 0, "-1"},
        {"66:41", 0, "0"},
        {"66:4", 0, "01"},
        {"66:41", 2, "0"},
        {":ЗУ1", 2, "3"},
        {"66:41:0101001", 1, "1"},
        {"66:41:010100", 1, "1"},
        {"66:41:01010011", 1, "11"},
        {"66:41:0101001", 2, "1"},
        {"66:41:0101001:15", 2, "2"},
        {"66:41:0101001:", 2, "2"},
        {"66:41:0101001а", 2, "11"},
        {"6:41:0101001:15", 2, "21"},
        {"66:41:0101001:150", 4, "2"},
        {"66:41:0101001:15:150", 4, "4"},
        {"66:41:0101001:15:150", 3, "3"},
        {"66:41:0101001:15:ЗУ1", 4, "3"},
        {"66:41:0101001:15:ЗУ1", 2, "3"},
        {"66:41:0101001:15:", 4, "41"},
        {"66:41:0101001:15:1:2", 5, "5"},
        {"66:41:0101001:15::2", 5, "51"},
        {"66:41:0101001:15:1:2", 4, "5"},
        // A 4-colon value with a numeric last part is an object, whatever kind is asked.
        {"66:41:0101001:15:150", 5, "4"},
        {"66:41:0101001:15:150", 2, "4"},
        // A designation of a parcel being formed after the block's number.
        {"66:41:0101001:ЗУ1", 3, "3"},
        {"66:41:0101001:ЗУ1", 2, "3"},
        {"1:2:3:4:5:6:7", 2, "61"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString() + " kind " + std::to_string(c.kind));
        EXPECT_EQ(ClassifyCadastralNumber(c.value, c.kind), c.code);
    }
}

namespace {

class CadastralCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable belongs to the whole process, so its value is kept and put back for the
        // tests that follow.
        saved_ = qgetenv("KVX_PROGRAM_DIR");
        qputenv("KVX_PROGRAM_DIR", kvx::test::freshFolder("program").toUtf8());
        // Appears in the expected messages as the section "S".
        CurrentSectionCaption = QStringLiteral("S");
    }
    void TearDown() override { qputenv("KVX_PROGRAM_DIR", saved_); }
    // The findings written into a freshly started protocol of the kind.
    static QStringList findings(ProtocolKind kind, const std::function<void()>& check)
    {
        // Starts the protocol of this kind anew, so numbering begins at 1 and findings of an
        // earlier check do not mix in.
        WriteProtocol(true, {}, 0, 0, false, "R", false, false, false, -1, kind);
        check();
        // A protocol that cannot be read counts as empty, so a case expecting findings then fails
        // on the comparison.
        const QStringList all = kvx::platform::Files().readTextLines(ProtocolFilePath(kind)).value_or(QStringList{});
        // Skips the heading, which is three lines in the saving protocol and two in the others. A
        // file with nothing after it gives an empty list.
        return all.mid(kind == ProtocolKind::Saving ? 3 : 2);
    }
    QByteArray saved_;
};

// The common beginning of the warnings about a single field; errors are worded without "Возможно"
// and are written out in full.
const QString Field = QStringLiteral("Возможно, некорректно заполнено поле \"F\" в разделе \"S\", ");
// Added to findings for kind 4 under schema version 2; the same kind under version 6 goes without
// it.
const QString Note = QStringLiteral(
    ". Кадастровый номер объекта недвижимости, расположенного на ЗУ, должен быть актуальным номером здания, "
    "сооружения или объекта незавершенного строительства. Условные номера, номера, содержащие буквы, номера "
    "помещений (например, квартир) не следует указывать в XML-документе. Эти номера можно указать в заключении "
    "кадастрового инженера");

} // namespace

// Covers values that pass in silence, those of the wrong kind, those of the right shape but a
// broken format, and those that are no cadastral number.
TEST_F(CadastralCheck, FindingsOfSingleFields)
{
    // The kind decides what the message says is required: 0 a district, 2 a land parcel, 4 a real
    // estate object, 5 a room. One value may give several lines: "66:41:0101001а" is first
    // reported for its letter, then, with the letter dropped, as a block number where a parcel is
    // required.
    const struct {
        QString value;
        int kind;
        int schemaVersion;
        QStringList lines;
    } cases[] = {
        {"66:41:0101001", 1, 6, {}},
        {"66:41:0101001:15", 2, 6, {}},
        {"66:41:0101001:", 2, 6, {}},
        {"66:41:0101001:150", 4, 6, {}},
        {"66:41:0101001:150", 5, 6, {}},
        {"66:41:0101001:15:150", 4, 6, {}},
        {":ЗУ1", 3, 6, {}},
        {"66:41:0101001:ЗУ1", 3, 6, {}},
        {"66:41:0101001",
         2,
         6,
         {"Предупреждение: 1. " + Field
          + "введен кадастровый квартал \"66:41:0101001\". Требуется: кадастровый номер земельного участка."}},
        {"66:41:0101001:15:ЗУ1",
         4,
         6,
         {"Предупреждение: 1. " + Field
          + "введено обозначение образуемого земельного участка или части \"66:41:0101001:15:ЗУ1\". "
            "Требуется: кадастровый номер объекта недвижимости."}},
        {"66:4",
         0,
         6,
         {"Предупреждение: 1. " + Field
          + "введен кадастровый район, при этом значение \"66:4\" не соответствует формату кадастрового района ХХ:ХХ. "
            "Требуется: кадастровый район."}},
        {"660101001",
         2,
         6,
         {"Ошибка: 1. Некорректно заполнено поле \"F\" в разделе \"S\", введено значение \"660101001\", "
          "не соответствующее формату кадастрового номера земельного участка."}},
        {"660101001",
         4,
         2,
         {"Ошибка: 1. Некорректно заполнено поле \"F\" в разделе \"S\", введено значение \"660101001\", "
          "не соответствующее формату кадастрового номера объекта недвижимости"
          + Note + "."}},
        {"66:41:0101001",
         4,
         2,
         {"Предупреждение: 1. " + Field
          + "введен кадастровый квартал \"66:41:0101001\". Требуется: кадастровый номер объекта недвижимости" + Note
          + "."}},
        {"66:41:0101001:15а",
         2,
         6,
         {"Предупреждение: 1. " + Field
          + "введено значение \"66:41:0101001:15а\", где найдены символы, не являющиеся цифрами или знаком \":\". "
            "Сохраненное значение: 66:41:0101001:15а."}},
        {"66:41:0101001а",
         2,
         6,
         {"Предупреждение: 1. " + Field
              + "введено значение \"66:41:0101001а\", где найдены символы, не являющиеся цифрами или знаком \":\". "
                "Сохраненное значение: 66:41:0101001а.",
          "Предупреждение: 2. " + Field
              + "введен кадастровый квартал, при этом значение \"66:41:0101001\" не соответствует формату "
                "кадастрового квартала ХХ:ХХ:ХХХХХХХ. Требуется: кадастровый номер земельного участка."}},
        {"66:41:0101001:15:150",
         5,
         6,
         {"Предупреждение: 1. " + Field
          + "введен кадастровый номер объекта недвижимости \"66:41:0101001:15:150\". Требуется: кадастровый номер "
            "помещения."}},
        {"6:41:0101001:15",
         4,
         6,
         {"Предупреждение: 1. " + Field
          + "введен кадастровый номер ОН в формате номера земельного участка, при этом значение \"6:41:0101001:15\" "
            "не соответствует формату кадастрового номера земельного участка ХХ:ХХ:ХХХХХХХ:N. "
            "Требуется: кадастровый номер объекта недвижимости."}},
        // Six colons or more: no cadastral number at all.
        {"66:41:0101001:15:1:2:3",
         5,
         6,
         {"Ошибка: 1. Некорректно заполнено поле \"F\" в разделе \"S\", введено значение \"66:41:0101001:15:1:2:3\", "
          "не соответствующее формату кадастрового номера помещения."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString() + " kind " + std::to_string(c.kind));
        QString returned;
        // Row -1 and an empty table name mark a single field. With a row and a table the message
        // takes another form, as the next test shows.
        const QStringList lines = findings(ProtocolKind::Saving, [&] {
            returned = CheckCadastralNumber(c.value, c.kind, "F", -1, {}, true, true, false, c.schemaVersion);
        });
        EXPECT_EQ(lines, c.lines);
        // No finding ever changes the value.
        EXPECT_EQ(returned, c.value);
    }
}

// Varies the arguments that the cases above keep fixed: the row and table, whether findings are
// errors, and whether they are written.
TEST_F(CadastralCheck, TableCellsAsErrorsAndSilentChecks)
{
    EXPECT_EQ(
        findings(ProtocolKind::Saving,
                 [] { CheckCadastralNumber("66:41:0101001:15:150", 5, "F", 3, "T", true, true, false, 6); }),
        QStringList{"Предупреждение: 1. Возможно, некорректно заполнена таблица \"T\" в разделе \"S\". В поле \"F\" "
                    "строки 3 введен кадастровый номер объекта недвижимости \"66:41:0101001:15:150\". "
                    "Требуется: кадастровый номер помещения."});

    // As an error: the kind finding loses its "possibly", the characters warning stays a warning.
    EXPECT_EQ(
        findings(ProtocolKind::Saving,
                 [] { CheckCadastralNumber("66:41:0101001а", 2, "F", -1, {}, true, true, true, 6); }),
        (QStringList{"Предупреждение: 1. " + Field
                         + "введено значение \"66:41:0101001а\", где найдены символы, не являющиеся цифрами или знаком "
                           "\":\". Сохраненное значение: 66:41:0101001а.",
                     "Ошибка: 1. Некорректно заполнено поле \"F\" в разделе \"S\", введен кадастровый квартал, при "
                     "этом значение \"66:41:0101001\" не соответствует формату кадастрового квартала ХХ:ХХ:ХХХХХХХ. "
                     "Требуется: кадастровый номер земельного участка."}));

    // The same value gave two warnings when writing was on; with it off, the value still comes
    // back unchanged.
    QString returned;
    EXPECT_EQ(
        findings(ProtocolKind::Saving,
                 [&] { returned = CheckCadastralNumber("66:41:0101001а", 2, "F", -1, {}, true, false, false, 6); }),
        QStringList{});
    EXPECT_EQ(returned, "66:41:0101001а");
    // The counter is checked as well, since a finding counted but not written would not show in
    // the lines.
    EXPECT_EQ(ProtocolCounters(ProtocolKind::Saving).warnings, 0);
}

TEST_F(CadastralCheck, DuringTheXmlExportWritesTheExportProtocol)
{
    // The first flag after the table's name is false here, and the finding lands in the export's
    // protocol, not in the saving one. The wording and the numbering are the same.
    EXPECT_EQ(
        findings(ProtocolKind::XmlExport,
                 [] { CheckCadastralNumber("660101001", 5, "F", -1, {}, false, true, false, 6); }),
        QStringList{"Ошибка: 1. Некорректно заполнено поле \"F\" в разделе \"S\", введено значение \"660101001\", "
                    "не соответствующее формату кадастрового номера помещения."});
    // The error must also reach this protocol's own counter.
    EXPECT_EQ(ProtocolCounters(ProtocolKind::XmlExport).errors, 1);
}

/*
 * Starts protocols, adds findings to them and compares the files on disk and the counters with
 * what is expected. A start writes the heading and sets the counts of its kind back to zero, so it
 * has to come before the findings; one test breaks that order on purpose. The paths follow
 * KVX_PROGRAM_DIR, which the fixture points at a fresh folder for each test. The counters are
 * asked for by kind and do not belong to the fixture, so the tests that count from zero start
 * their protocol first.
 */
#include "frame/names.h"
#include "frame/protocol.h"
#include "platform/files.h"
#include "platform/text_codec.h"
#include "support/test_env.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kvx::frame;
using kvx::platform::Files;

namespace {

// Every test writes into a program folder of its own.
class Protocol : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old value has to be read before it is overwritten, because TearDown puts it back for
        // the tests that follow in the same process.
        saved_ = qgetenv("KVX_PROGRAM_DIR");
        folder_ = kvx::test::freshFolder("program");
        qputenv("KVX_PROGRAM_DIR", folder_.toUtf8());
    }
    void TearDown() override { qputenv("KVX_PROGRAM_DIR", saved_); }

    // Begins a protocol of the given kind; the flags stay false because no kind has to be derived
    // from them. A zipNumber of -1 leaves the file name without a number. The kind is a copy here,
    // so what WriteProtocol hands back through that argument is lost to the caller.
    static bool start(ProtocolKind kind, const QString& name = {}, int zipNumber = -1)
    {
        return WriteProtocol(true, {}, 0, 0, false, name, false, false, false, zipNumber, kind);
    }
    // Adds one finding to a protocol already started. The result tells whether the line was
    // written; the counters move even when it is false.
    static bool finding(ProtocolKind kind, const QString& message, int lineForm, int severity)
    {
        return WriteProtocol(false, message, lineForm, severity, false, {}, false, false, false, -1, kind);
    }
    // A missing file turns into one readable line, so a comparison fails with a clear message
    // instead of reading an empty optional.
    static QStringList lines(ProtocolKind kind)
    {
        return Files().readTextLines(ProtocolFilePath(kind)).value_or(QStringList{"<no file>"});
    }

    QByteArray saved_;
    QString folder_;
};

// Second heading line of every protocol, put together from the program's own title and version so
// that a new version does not break the expectations.
const QString SecondLine = QStringLiteral("(сформировано программой \"") + ApplicationTitle
                           + QStringLiteral("\", версия ") + versionText() + u')';

} // namespace

TEST_F(Protocol, FilesAndHeadings)
{
    // Saving and Zip put the name in quotes, even an empty one, while XmlExport builds it into the
    // sentence and falls back to the technical plan of premises when it is empty. XmlExport and
    // Printing share one file, and these two have no empty line after the heading. A zipNumber of
    // 7 goes straight before the extension, giving ZIP7.txt.
    const struct {
        ProtocolKind kind;
        QString name;
        int zipNumber;
        QString file;
        QString first;
        bool emptyLine;
    } cases[] = {
        {ProtocolKind::Signature, "", -1, "Архив/Протокол электронной подписи.txt", "Протокол электронной подписи ",
         true},
        {ProtocolKind::XmlExport, "", -1, "xmlKVX/Протокол ошибок.txt",
         "Ошибки и предупреждения при XML-выгрузке технического плана помещения:", false},
        {ProtocolKind::XmlExport, "акта обследования", -1, "xmlKVX/Протокол ошибок.txt",
         "Ошибки и предупреждения при XML-выгрузке акта обследования:", false},
        {ProtocolKind::Saving, "Заявление", -1, "Протокол ошибок.txt",
         "Ошибки и предупреждения при сохранении сведений \"Заявление\"", true},
        {ProtocolKind::Zip, "Пакет 1", -1, "Архив/Протокол формирования ZIP.txt",
         "Протокол формирования ZIP-архива \"Пакет 1\"", true},
        {ProtocolKind::Zip, "", 7, "Архив/Протокол формирования ZIP7.txt", "Протокол формирования ZIP-архива \"\"",
         true},
        {ProtocolKind::Printing, "", -1, "xmlKVX/Протокол ошибок.txt",
         "Ошибки и предупреждения при печати технического плана помещения:", false},
        {ProtocolKind::Pdf, "", -1, "Экспорт/Протокол PDF.txt",
         "Протокол преобразования печатных документов в формат pdf", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString path = folder_ + u'/' + c.file;
        EXPECT_EQ(ProtocolFilePath(c.kind, c.zipNumber), path);
        // The folders are not there before the first start.
        ASSERT_TRUE(start(c.kind, c.name, c.zipNumber));
        // Raw bytes are compared, so the encoding and the CR LF line ends are checked along with
        // the words.
        const auto bytes = Files().readBytes(path);
        ASSERT_TRUE(bytes);
        QByteArray expected = kvx::platform::TextCodec::encode(c.first + "\r\n" + SecondLine + "\r\n");
        if (c.emptyLine)
            expected += "\r\n";
        EXPECT_EQ(*bytes, expected);
    }
}

TEST_F(Protocol, FindingLinesAndCounters)
{
    ASSERT_TRUE(start(ProtocolKind::Saving, "Заявление"));
    EXPECT_TRUE(finding(ProtocolKind::Saving, "Фамилия", ProtocolRequiredField, ProtocolError));
    finding(ProtocolKind::Saving, "Проверьте дату", ProtocolFreeMessage, ProtocolWarning);
    finding(ProtocolKind::Saving, "\"Помещения\"", ProtocolTableIncorrect, ProtocolError);
    // Severity 2 is counted under others, so its line is labelled a warning but shows the warning
    // count unchanged at 1. Severity -1 is counted as a warning and moves the number to 2, which
    // is why the next one below is 3.
    finding(ProtocolKind::Saving, "Прочее", ProtocolFreeMessage, 2);
    finding(ProtocolKind::Saving, "Ещё", ProtocolFreeMessage, -1);
    // Line form 5 gets the same wording as ProtocolTableIncorrect. The break inside the message
    // stays a break in the file, so the full stop lands after the second part.
    finding(ProtocolKind::Saving, "Первая\nвторая", 5, ProtocolWarning);
    // The first three lines, two of heading and one empty, are passed over.
    EXPECT_EQ(lines(ProtocolKind::Saving).mid(3), (QStringList{
                                                      "Ошибка: 1. Не заполнено обязательное поле Фамилия.",
                                                      "Предупреждение: 1. Проверьте дату.",
                                                      "Ошибка: 2. Некорректно заполнена таблица \"Помещения\".",
                                                      "Предупреждение: 1. Прочее.",
                                                      "Предупреждение: 2. Ещё.",
                                                      "Предупреждение: 3. Некорректно заполнена таблица Первая",
                                                      "вторая.",
                                                  }));
    const ErrorWarningCounters c = ProtocolCounters(ProtocolKind::Saving);
    EXPECT_EQ(c.errors, 2);
    EXPECT_EQ(c.warnings, 3);
    EXPECT_EQ(c.others, 1);
    EXPECT_FALSE(c.writeFailed);
    // Every line break of the file is CR LF.
    const QByteArray bytes = *Files().readBytes(ProtocolFilePath(ProtocolKind::Saving));
    // Each CR LF also holds an LF, so equal counts mean that no LF stands alone, not even the one
    // that came inside a message.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));

    // Starting again empties the file and the counts.
    ASSERT_TRUE(start(ProtocolKind::Saving, "Заявление"));
    // Two heading lines and the empty one; the break at the very end does not count as a fourth
    // line.
    EXPECT_EQ(lines(ProtocolKind::Saving).size(), 3);
    EXPECT_EQ(ProtocolCounters(ProtocolKind::Saving).errors, 0);
    finding(ProtocolKind::Saving, "Имя", ProtocolRequiredField, ProtocolError);
    EXPECT_EQ(lines(ProtocolKind::Saving).last(), "Ошибка: 1. Не заполнено обязательное поле Имя.");
}

TEST_F(Protocol, SignatureNumbersFreeMessagesTogether)
{
    ASSERT_TRUE(start(ProtocolKind::Signature));
    // Free messages in this protocol share one running number and carry no label, whatever their
    // severity: 3, error and warning become 1, 2 and 3. A run of line breaks inside a message
    // shrinks to a single one.
    finding(ProtocolKind::Signature, "Сертификат найден", ProtocolFreeMessage, 3);
    finding(ProtocolKind::Signature, "Подпись\r\n\r\nне создана", ProtocolFreeMessage, ProtocolError);
    finding(ProtocolKind::Signature, "Файл\n\n\nпропущен", ProtocolFreeMessage, ProtocolWarning);
    // A finding of another form keeps its label and takes the error count. It is number 2 because
    // the free message with ProtocolError above was already counted as the first error.
    finding(ProtocolKind::Signature, "Поле", ProtocolRequiredField, ProtocolError);
    EXPECT_EQ(lines(ProtocolKind::Signature).mid(3), (QStringList{
                                                         "1. Сертификат найден",
                                                         "2. Подпись",
                                                         "не создана",
                                                         "3. Файл",
                                                         "пропущен",
                                                         "Ошибка: 2. Не заполнено обязательное поле Поле.",
                                                     }));
}

TEST_F(Protocol, KindFromFlags)
{
    // Several flags may be set at once, and the order of precedence decides: signature, then
    // printing, then XML export, then saving. With none set the kind is Zip.
    const struct {
        bool xmlExport, printing, saving, signature;
        ProtocolKind kind;
    } cases[] = {
        {true, true, true, true, ProtocolKind::Signature}, {true, false, true, false, ProtocolKind::XmlExport},
        {true, true, true, false, ProtocolKind::Printing}, {false, true, false, false, ProtocolKind::Printing},
        {false, false, true, false, ProtocolKind::Saving}, {false, false, false, false, ProtocolKind::Zip},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeriveProtocolKind(c.xmlExport, c.printing, c.saving, c.signature), c.kind);
        // Derived asks for the kind to be worked out from the flags. It has to be a variable,
        // since the answer comes back through the argument.
        ProtocolKind kind = ProtocolKind::Derived;
        WriteProtocol(true, {}, 0, 0, c.xmlExport, "x", c.printing, c.saving, c.signature, -1, kind);
        EXPECT_EQ(kind, c.kind); // handed back to the caller
    }
    // A kind given is used as it is.
    ProtocolKind pdf = ProtocolKind::Pdf;
    // The saving flag alone would lead to Saving, yet the kind given wins.
    WriteProtocol(true, {}, 0, 0, false, {}, false, true, false, -1, pdf);
    EXPECT_EQ(pdf, ProtocolKind::Pdf);
}

TEST_F(Protocol, FailuresAreReported)
{
    // A finding for a protocol never started creates no file, but is counted.
    EXPECT_FALSE(finding(ProtocolKind::Pdf, "x", ProtocolFreeMessage, ProtocolError));
    EXPECT_FALSE(QFile::exists(ProtocolFilePath(ProtocolKind::Pdf)));
    EXPECT_EQ(ProtocolCounters(ProtocolKind::Pdf).errors, 1);
    EXPECT_TRUE(ProtocolCounters(ProtocolKind::Pdf).writeFailed);

    // A folder that cannot be made.
    QFile blocker(folder_ + "/Архив");
    // A plain file under the folder's name stops the folder from being made, whatever rights the
    // test runs with.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(start(ProtocolKind::Signature));
    EXPECT_TRUE(ProtocolCounters(ProtocolKind::Signature).writeFailed);
    // A failed start is no finding: the flag tells of it, and the error count stays at 0.
    EXPECT_EQ(ProtocolCounters(ProtocolKind::Signature).errors, 0);

    // A number without a protocol behind it is refused, and its path is empty.
    ProtocolKind outside = static_cast<ProtocolKind>(9);
    EXPECT_FALSE(WriteProtocol(true, {}, 0, 0, false, {}, false, false, false, -1, outside));
    EXPECT_EQ(ProtocolFilePath(outside), "");
}

TEST_F(Protocol, CountersArePerProtocol)
{
    ASSERT_TRUE(start(ProtocolKind::XmlExport));
    finding(ProtocolKind::XmlExport, "a", ProtocolFreeMessage, ProtocolError);
    // A record saved while the export runs starts its own protocol.
    ASSERT_TRUE(start(ProtocolKind::Saving, "Заявитель"));
    finding(ProtocolKind::Saving, "b", ProtocolFreeMessage, ProtocolWarning);
    // This finding becomes number 2, so the start of the other protocol in between has neither
    // reset nor advanced the count.
    finding(ProtocolKind::XmlExport, "c", ProtocolFreeMessage, ProtocolError);
    EXPECT_EQ(ProtocolCounters(ProtocolKind::XmlExport).errors, 2);
    EXPECT_EQ(ProtocolCounters(ProtocolKind::XmlExport).warnings, 0);
    EXPECT_EQ(ProtocolCounters(ProtocolKind::Saving).warnings, 1);
    // Two lines are passed over here and not three, as an export protocol has no empty line after
    // its heading.
    EXPECT_EQ(lines(ProtocolKind::XmlExport).mid(2), (QStringList{"Ошибка: 1. a.", "Ошибка: 2. c."}));
}

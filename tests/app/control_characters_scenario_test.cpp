// Control characters as a user brings them, in rows pasted into a table and text typed and
// pasted into a field: they never reach a value, the status line tells how many and where, and
// the project saved with Ctrl+S opens again whole. A file of the user's with a NUL and a damaged
// line opens with the rest of it, and a file that is no project is still refused.
#include "program_fixture.h"

#include "document/flex_grid.h"
#include "frame/program_window.h"
#include "frame/text_normalisation.h"
#include "platform/files.h"
#include "platform/text_codec.h"
#include "project/project_file.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace kvx;
using platform::Answer;

namespace {

class ControlCharacters : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        start();
    }
    QString status() const { return window->statusText(); }
    QString text(const char* id) const { return doc().Элемент(code(id)).text(); }
    // Text an input method commits into the focused box, as typing through it gives it.
    static void commit(const QString& text)
    {
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(QApplication::focusWidget(), &e);
        QApplication::processEvents();
    }
};

const QString Table = QStringLiteral("в ячейке строки 1 графы \"X, м\" таблицы \"Каталог координат точек\" на вкладке "
                                     "\"Построения\"");
const QString Field = QStringLiteral("в поле \"Кадастровый номер помещения (машино-места)\" на вкладке \"Титульный\"");

} // namespace

TEST_F(ControlCharacters, PastedAndTypedTheyNeverReachTheFile)
{
    showSection("Построения");
    const int points = code("ПУТочки");
    document::FlexGrid& g = grid("ПУТочки");
    clickCell(points, 1, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("н1\tb\u0000 2\t3\r\nн2\t\u00014\t5\u001F\r\nн3\t6\t7\u007F"));
    test::prompts().answer(Answer::Yes); // the one cell widened to the block
    key(Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(g.textMatrix(1, 3), "b 2");
    EXPECT_EQ(g.textMatrix(2, 3), "4");
    EXPECT_EQ(g.textMatrix(2, 4), "5");
    EXPECT_EQ(g.textMatrix(3, 2), "н3");
    EXPECT_EQ(g.textMatrix(3, 4), "7");
    EXPECT_EQ(status(), "Удалено управляющих символов: 4 (первый - " + Table + ")");

    // Typed through an input method, then pasted: the box shows what the project keeps.
    focusField("ТЛКадНомер");
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(box);
    commit(QStringLiteral("66:41\u0000:01"));
    EXPECT_EQ(text("ТЛКадНомер"), "66:41:01");
    EXPECT_EQ(box->text(), "66:41:01");
    EXPECT_EQ(status(), "Удалено управляющих символов: 1 (первый - " + Field + ")");
    QGuiApplication::clipboard()->setText(QStringLiteral("01\u0002\u0003:15"));
    key(Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(text("ТЛКадНомер"), "66:41:0101:15");
    EXPECT_EQ(box->text(), "66:41:0101:15");
    EXPECT_EQ(status(), "Удалено управляющих символов: 2 (первый - " + Field + ")");
    EXPECT_TRUE(doc().modified());
    focusField("ТЛПодготовлен"); // a box of several lines
    auto* lines = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(lines);
    commit(QStringLiteral("в связи с"));
    EXPECT_EQ(text("ТЛПодготовлен"), "в связи с");
    EXPECT_EQ(lines->toPlainText(), "в связи с");

    key(Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(status(), "Файл успешно сохранен.");
    const QString path = project::projectFileState().OpenedProjectPath;
    ASSERT_FALSE(path.isEmpty());
    const QByteArray bytes = *platform::Files().readBytes(path);
    EXPECT_FALSE(frame::holdsDroppedControl(platform::TextCodec::decode(bytes)));

    // Opened again, the project is the one saved.
    ASSERT_TRUE(frame::programWindow().openProjectFile(path));
    QApplication::processEvents();
    EXPECT_EQ(status(), "Файл успешно открыт.");
    EXPECT_EQ(test::prompts().pending(), 0u);
    EXPECT_EQ(text("ТЛКадНомер"), "66:41:0101:15");
    EXPECT_EQ(text("ТЛПодготовлен"), "в связи с");
    document::FlexGrid& read = grid("ПУТочки");
    EXPECT_EQ(read.textMatrix(1, 3), "b 2");
    EXPECT_EQ(read.textMatrix(2, 4), "5");
    EXPECT_EQ(read.textMatrix(3, 4), "7");
    for (int r = 1; r < read.rows(); ++r)
        for (int c = 0; c < read.cols(); ++c)
            EXPECT_FALSE(frame::holdsDroppedControl(read.textMatrix(r, c))) << r << " " << c;
}

TEST_F(ControlCharacters, AFileWithANulAndADamagedLineOpensWithTheRestWhole)
{
    doc().Элемент(code("ТЛКадНомер")).setText("66:41:0101001:15");
    showSection("Построения");
    grid("ПУТочки").setTextMatrix(1, 3, "400000,25");
    const QString saved = programFolder + "/Планы КВХ/сохраненный.kvx";
    ASSERT_TRUE(project::SaveProject(doc(), saved).saved);
    // A NUL inside the number's record, and a damaged record before the table's.
    QList<QByteArray> lines = platform::Files().readBytes(saved)->split('\n');
    int number = -1;
    int cell = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(platform::TextCodec::encode(u"\"ТЛКадНомер\"")))
            number = i;
        if (lines[i].contains(platform::TextCodec::encode(u"\"ПУТочки\"")) && cell < 0)
            cell = i;
    }
    ASSERT_GE(number, 0);
    ASSERT_GT(cell, number);
    lines[number].replace("0101001", QByteArray("0101\0"
                                                "001",
                                                8));
    lines.insert(cell, platform::TextCodec::encode(u"\"Построения\",\"1\",\"ПУТочки\",\"обрыв\r"));
    const QString path = programFolder + "/Планы КВХ/поврежденный.kvx";
    const QByteArray bytes = lines.join('\n');
    ASSERT_TRUE(platform::Files().writeBytesAtomically(path, bytes));

    test::prompts().answer(Answer::Ok); // the protocol
    ASSERT_TRUE(frame::programWindow().openProjectFile(path));
    QApplication::processEvents();
    EXPECT_EQ(text("ТЛКадНомер"), "66:41:0101001:15");
    EXPECT_EQ(grid("ПУТочки").textMatrix(1, 3), "400000,25");
    const QString numberLine = QString::number(number + 1);
    const QString damagedLine = QString::number(cell + 1);
    EXPECT_EQ(status(), "Файл открыт. Не загружено записей: 1. Удалено управляющих символов: 1 (первый - в строке "
                            + numberLine + " файла).");
    const QStringList protocol = test::prompts().texts().last().split("\r\n");
    EXPECT_EQ(protocol.mid(1), (QStringList{"строка " + damagedLine + " файла: запись повреждена и пропущена",
                                            "строка " + numberLine + " файла: удалено управляющих символов: 1"}));
    EXPECT_EQ(*platform::Files().readBytes(path), bytes); // nothing written back
    EXPECT_FALSE(doc().modified());

    // A file that is no project is refused, and the project stays.
    const QString other = programFolder + "/Планы КВХ/архив.kvx";
    ASSERT_TRUE(platform::Files().writeBytesAtomically(other, QByteArray("PK\x03\x04\0\0\"a\",\"b\",\"c\",\"d\"", 22)));
    test::prompts().answer(Answer::Ok);
    EXPECT_FALSE(frame::programWindow().openProjectFile(other));
    QApplication::processEvents();
    EXPECT_EQ(test::prompts().texts().last(), "Файл не является файлом технического плана. " + other);
    EXPECT_EQ(status(), "Файл не открыт.");
    EXPECT_EQ(text("ТЛКадНомер"), "66:41:0101001:15");
}

// What the user types, pastes or switches in the program as started is kept: a list column
// without entries, Ctrl+V into a field, a path box and a cell, a table of 200,000 rows saved
// and opened again, a plan moved to version 02 and back with its protocol, and a fresh project
// that nobody touched.
#include "app/program_fixture.h"
#include "editor/fields/cell_editing.h"
#include "mainwindow/project_link.h"
#include "platform/files.h"
#include "platform/text_codec.h"
#include "project/migration_protocol.h"
#include "project/project_file.h"
#include "project/version_switch.h"
#include "support/office_files.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>

using namespace kvx;
using platform::Answer;
using test::prompts;

namespace {

class KeptInput : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        start();
    }

    // Makes a cell of a shown table current, as a click does, with its floating editor over it.
    void enterCell(const char* tableId, int r, int c)
    {
        focusTable(tableId);
        document::FlexGrid& g = grid(tableId);
        g.setRow(r);
        g.setCol(c == 1 ? 2 : 1);
        g.setCol(c);
        QApplication::processEvents();
    }
    int column(const char* tableId, const char* columnId) const
    {
        return doc().definitions().НомерГрафы(QString::fromUtf8(tableId), QString::fromUtf8(columnId));
    }
    QString text(const char* id) const { return doc().Элемент(code(id)).text(); }
    // The version menu's item, as the user picks it; every message answered.
    void switchTo(const char* caption)
    {
        prompts().clear();
        prompts().answer(Answer::Yes);
        for (int i = 0; i < 3; ++i)
            prompts().answer(Answer::Ok);
        for (QAction* a : window->Версия()->actions())
            if (a->text() == QString::fromUtf8(caption))
                a->trigger();
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(KeptInput, AListColumnWithoutEntriesKeepsWhatIsTyped)
{
    const char* table = "СДПриложения";
    const int name = column(table, "СДНаимДокумента");
    ASSERT_GT(name, 0);
    enterCell(table, 1, name);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor);
    // Typed key by key (QTest::keyClicks knows Latin keys only).
    for (const QChar ch : QStringLiteral("Договор аренды"))
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    key(Qt::Key_Return); // on to the next cell: this one is left
    EXPECT_EQ(grid(table).textMatrix(1, name), QStringLiteral("Договор аренды"));
    EXPECT_TRUE(doc().modified());

    // Back in the cell, its editor shows the text once.
    grid(table).setCol(name);
    QApplication::processEvents();
    const int columnRow = doc().definitions().TableFirstColumnRow.value(row(table)) + name - 1;
    QComboBox* combo = editor::fields::cellEditing().CmT(columnRow);
    EXPECT_TRUE(editor::fields::CellEditing::isShown(combo));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Договор аренды"));
    grid(table).setCol(name + 1);
    EXPECT_EQ(grid(table).textMatrix(1, name), QStringLiteral("Договор аренды"));
}

TEST_F(KeptInput, CtrlVPastesIntoATextFieldAPathBoxAndACell)
{
    const char* fields[] = {"ТЛКадНомер", "ШБТитульный"};
    for (const char* id : fields) {
        SCOPED_TRACE(id);
        focusField(id);
        QGuiApplication::clipboard()->setText(QStringLiteral("66:41:0101001:15"));
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(text(id), QStringLiteral("66:41:0101001:15"));
        EXPECT_EQ(window->statusText(), QStringLiteral("Вставка успешно выполнена."));
        EXPECT_TRUE(doc().modified());
    }

    // Two lines into a single-line field: joined by a blank, the clipboard left as it was.
    focusField("ТЛКадНомер");
    qobject_cast<QLineEdit*>(QApplication::focusWidget())->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("66:41\r\n0101001:15"));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text("ТЛКадНомер"), QStringLiteral("66:41 0101001:15"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("66:41\r\n0101001:15"));

    enterCell("ЧУТочки", 1, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("н7"));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid("ЧУТочки").textMatrix(1, 2), QStringLiteral("н7"));
    EXPECT_EQ(window->statusText(), QStringLiteral("Вставка успешно выполнена."));
}

TEST_F(KeptInput, ATableOf200000RowsIsSavedAndOpenedWhole)
{
    constexpr int rows = 200000;
    showSection("План");
    document::FlexGrid& g = grid("ЧУТочки");
    g.setRedraw(false);
    g.setRows(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        g.setTextMatrix(r, 2, QStringLiteral("н") + QString::number(r));
        g.setTextMatrix(r, 3, QString::number(1000 + r));
    }
    g.setRedraw(true);
    const QString path = test::freshFolder() + QStringLiteral("/большой.kvx");
    ASSERT_TRUE(project::SaveProject(doc(), path).saved);
    ASSERT_TRUE(mainwindow::file::createNew());
    ASSERT_EQ(grid("ЧУТочки").rows(), 2);

    prompts().clear();
    ASSERT_TRUE(mainwindow::file::open(path));
    EXPECT_EQ(window->statusText(), QStringLiteral("Файл успешно открыт."));
    EXPECT_EQ(prompts().texts(), QStringList{});
    const document::FlexGrid& read = grid("ЧУТочки");
    ASSERT_EQ(read.rows(), rows + 1);
    EXPECT_EQ(read.textMatrix(rows, 0), QString::number(rows));
    EXPECT_EQ(read.textMatrix(rows, 2), QStringLiteral("н200000"));
    EXPECT_EQ(read.textMatrix(rows, 3), QStringLiteral("201000"));

    // Saved again, the file holds every row still.
    const QString again = test::freshFolder() + QStringLiteral("/снова.kvx");
    ASSERT_TRUE(project::SaveProject(doc(), again).saved);
    EXPECT_EQ(platform::Files().readBytes(again), platform::Files().readBytes(path));
}

TEST_F(KeptInput, APlanMovedToVersion02AndBackKeepsItsNumbersAndListsWhatItCouldNot)
{
    const QString path = test::freshFolder() + QStringLiteral("/план 06.kvx");
    const QStringList lines = {
        QStringLiteral("\"Сорвин:DovAdevEvevedize\""),
        QStringLiteral("\"Раздел\",\"Характеристики\",\"1\",\"1\""),
        QStringLiteral("\"Титульный\",\"1\",\"МПВерсияXML\",\"Версия 06\""),
        QStringLiteral("\"Титульный\",\"1\",\"ТЛКадНомер\",\"66:41:0101001:15\""),
        QStringLiteral("\"Титульный\",\"1\",\"КИФФам\",\"Иванов\""),
        QStringLiteral("\"Характеристики\",\"1\",\"ХКадНомерТип\",\"здания (сооружения)\""),
        QStringLiteral("\"Характеристики\",\"1\",\"ХКадНомер\",\"66:41:0101001:100\""),
        QStringLiteral("\"Характеристики\",\"1\",\"ХНазнЗд\",\"жилое\""),
    };
    ASSERT_TRUE(test::writeFile(path, platform::TextCodec::encode(lines.join(QStringLiteral("\r\n")) + "\r\n")));
    ASSERT_TRUE(mainwindow::file::open(path));
    const QString protocolPath = project::migrationProtocolPath();
    const auto protocol = [&] { return platform::Files().readTextLines(protocolPath).value_or(QStringList()); };

    switchTo("Версия 02");
    ASSERT_EQ(doc().definitions().SchemaVersionCode, 2);
    EXPECT_EQ(text("ХКадНомер"), QStringLiteral("66:41:0101001:15")); // the premises' own number
    EXPECT_EQ(text("ХКадНомерЗУ"), QStringLiteral("66:41:0101001:100"));
    EXPECT_EQ(text("ХНазнЗд"), QStringLiteral("жилое"));
    const QString to02 = protocol().join(u'\n');
    EXPECT_TRUE(to02.contains(QStringLiteral("Оставлено без изменения: раздел \"Характеристики\", экземпляр 1, поле "
                                             "\"Назначение помещения\" (ХНазнЗд), значение \"жилое\"")))
        << to02.toStdString();
    // The engineer's surname goes into the field of a person engineer, which version 02 has.
    EXPECT_EQ(text("КИФамилия"), QStringLiteral("Иванов"));
    EXPECT_FALSE(to02.contains(QStringLiteral("поле КИФФам"))) << to02.toStdString();
    EXPECT_TRUE(prompts().texts().join(u'\n').contains(QStringLiteral(
        "Часть сведений не перенесена в новую версию или не соответствует ее спискам значений (значений: ")))
        << prompts().texts().join(u'\n').toStdString();

    switchTo("Версия 06");
    ASSERT_EQ(doc().definitions().SchemaVersionCode, 6);
    EXPECT_EQ(text("ТЛКадНомер"), QStringLiteral("66:41:0101001:15"));
    EXPECT_EQ(text("ХКадНомерТип"), QStringLiteral("здания (сооружения)"));
    EXPECT_EQ(text("ХКадНомер"), QStringLiteral("66:41:0101001:100"));
    EXPECT_EQ(text("ХНазнЗд"), QStringLiteral("жилое"));
    EXPECT_TRUE(protocol().join(u'\n').contains(QStringLiteral("поле \"Кадастровый номер\" (ХКадНомерТип): было \"\", "
                                                               "стало \"здания (сооружения)\"")))
        << protocol().join(u'\n').toStdString();
}

TEST_F(KeptInput, AFreshProjectStaysUnmodifiedAcrossTenStarts)
{
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        if (i > 0)
            start();
        // Whatever the window does once shown, activated and laid out.
        QTest::qWait(50);
        EXPECT_FALSE(doc().modified());
        if (i == 0) {
            // Looking at every page changes nothing either (a section not added stays so).
            QTabBar* tabs = window->pages().TS1();
            for (int t = 0; t < tabs->count(); ++t) {
                prompts().clear();
                prompts().answer(Answer::No);
                tabs->setCurrentIndex(t); // as a click on the tab
                QApplication::processEvents();
                EXPECT_FALSE(doc().modified()) << tabs->tabText(t).toStdString();
            }
            prompts().clear();
        }
        EXPECT_FALSE(window->windowTitle().contains(QStringLiteral("*")));
        prompts().clear();
        EXPECT_TRUE(window->close());
        EXPECT_EQ(prompts().texts(), QStringList{}); // no save question
        window.reset();
    }
}

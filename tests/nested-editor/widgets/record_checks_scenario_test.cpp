// The checks of a record's save in the started program, as a new user meets them: an error in
// the customers' table stops the save; a printed text that differs from the electronic details
// warns, and OK to the warning leaves the record unsaved.
#include "app/program_fixture.h"
#include "frame/protocol.h"
#include "modal_script.h"
#include "platform/files.h"
#include "support/screenshot.h"
#include "support/texts.h"
#include "xmltools/widgets/editor_windows.h"
#include "xmltools/widgets/frm_editor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>

using namespace kvx;
using nested_editor::frmMDMulti;
using platform::Answer;

namespace {

// Both question texts are compared with the whole list of prompts a save raises, so they must
// match the program's wording character for character, and one extra prompt also fails the test.
const QString ErrorsQuestion = QStringLiteral(
    "При сохранении в введенных данных обнаружены критические ошибки. \"ОК\" - открыть протокол ошибок.");
const QString WarningsQuestion = QStringLiteral(
    "При сохранении в введенных данных сформированы предупреждения. Предупреждения не являются ошибками, они "
    "выдаются, если есть сомнения (несоответствия) в правильности введенной информации. \"ОК\" - не сохранять и "
    "открыть протокол ошибок, \"Отмена\" - продолжить сохранение.");

// A protocol file that can't be read gives an empty list, so a test then fails on its expected
// line instead of dereferencing an empty optional.
QStringList savingProtocol()
{
    return platform::Files()
        .readTextLines(frame::ProtocolFilePath(frame::ProtocolKind::Saving))
        .value_or(QStringList{});
}

// The id must name a table of the open record: the grid pointer is dereferenced without a check.
document::FlexGrid& recordGrid(frmMDMulti& w, const char* id)
{
    return *w.record().Элемент(w.record().НомерЗакладки(QString::fromUtf8(id))).grid();
}

// Cells go in from column 1, leaving column 0 untouched: with five cells the last lands in column
// 5, which is where the tests read a row's record back.
void setRow(document::FlexGrid& g, int r, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c)
        g.setTextMatrix(r, c + 1, cells[c]);
}

// The protocol window the save opens, read and closed at once.
struct ProtocolWindow {
    // Holds the text of the last protocol closed, and stays empty when none appeared.
    QString text;
    int shown = 0;
    QTimer poll;
    // The toolbar click that opens the protocol does not return while that modal window is up, so
    // a timer running inside its event loop has to read and close it. Create this object before
    // the click; the timer stops with it at the end of the scope.
    ProtocolWindow()
    {
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* e = qobject_cast<xmltools::widgets::frmEditor*>(w);
                // The record window under test is also a top-level widget; the cast passes over
                // it, and the modality check leaves alone any editor that is not
                // application-modal.
                if (!e || !e->isVisible() || e->windowModality() != Qt::ApplicationModal)
                    continue;
                text = e->DocumentText;
                ++shown;
                e->close();
            }
        });
        poll.start();
    }
};

// Leaves a window unsaved, without the closing question.
void closeUnsaved(frmMDMulti& w)
{
    // The flag has to be cleared before Escape, as the key press already starts the closing.
    w.record().setNoSaveM(false);
    test::pressEscape(w);
}

} // namespace

struct RecordChecksProgram : test::ProgramTest {
    QAbstractButton* fillButton(const char* id) const
    {
        // The cast gives null both for a missing widget and for one that is not a button, so
        // callers assert the result before clicking it.
        return qobject_cast<QAbstractButton*>(doc().widget(document::elementCode(1, row(id)), 3));
    }
};

// The INN "12 3456 7890" has its ten digits, but with the two spaces it is 12 characters long, and
// the check wants the digits without separators.
TEST_F(RecordChecksProgram, AnINNWithSpacesStopsTheCustomersSave)
{
    start();
    showSection("Титульный");
    const int field = code("ТЛЗаказчикXML");
    QAbstractButton* fill = fillButton("ТЛЗаказчикXML");
    ASSERT_NE(fill, nullptr);
    bool seen = false;
    // The callback is set up before the click on the button, because that click returns only once
    // the record window has closed.
    test::whenShown([&](frmMDMulti& w) {
        seen = true;
        w.resize(1000, 800);
        QApplication::setActiveWindow(&w);
        ASSERT_EQ(w.record().pickedKind(), "Clients2017");
        // The printed text and one organisation, its INN typed with spaces.
        w.record().Элемент(1).setText(QStringLiteral("ООО «Кадастр»"));
        setRow(recordGrid(w, "Clients/Organization"), 1,
               {"Российское юридическое лицо", "ООО «Кадастр»", "12 3456 7890", "1027700132195"});
        test::prompts().clear();
        // The answer is queued ahead of the save, which asks its question during the click. Cancel
        // declines to open the protocol, so no second window needs closing and the lines are read
        // from the file instead.
        test::prompts().answer(Answer::Cancel);
        w.Toolbar1_ButtonClick(QStringLiteral("SaveClose"));

        EXPECT_EQ(test::prompts().texts(), QStringList{ErrorsQuestion});
        EXPECT_EQ(w.statusText(), "Сохранение не выполнено. Обнаружены ошибки.");
        EXPECT_EQ(nested_editor::CurrentNestedEditor(), &w);
        const QStringList lines = savingProtocol();
        // The error's number is left open with \d+, since the save reports two errors and this
        // test does not depend on their order; the anchors still require the rest of the line in
        // full.
        static const QRegularExpression inn(QStringLiteral(
            "^Ошибка: \\d+\\. Некорректно заполнена таблица \"Сведения о заказчиках - организациях\" на вкладке "
            "\"Заказчики\"\\. В строке 1 некорректно заполнено обязательное поле \"ИНН \\(10 цифр\\)\"\\. Введите 10 "
            "цифр без разделителей\\.$"));
        EXPECT_EQ(lines.filter(inn).size(), 1) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral(
            "Ошибок: 2. При сохранении обнаружены ошибки, рекомендуется исправить ошибки, то есть заполнить или "
            "изменить информацию и повторить сохранение.")))
            << lines.join(u'\n').toStdString();
        test::screenshot(w, "nested_customers_inn_error");
        closeUnsaved(w);
    });
    fill->click();
    // An expectation inside a callback that never ran would pass unnoticed, so the flag proves
    // that the window came up.
    ASSERT_TRUE(seen);
    EXPECT_TRUE(doc().Элемент(field).text().isEmpty());
}

// Two windows deep: the customers' table holds a person whose printed text ends in 02 while the
// stored record ends in 01, and the inner window's save compares the two.
TEST_F(RecordChecksProgram, ACustomersSnilsThatDiffersFromItsPrintedTextWarns)
{
    start();
    showSection("Титульный");
    QAbstractButton* fill = fillButton("ТЛЗаказчикXML");
    ASSERT_NE(fill, nullptr);
    const QString record =
        QStringLiteral("<GroupSnils><XMLTextNode>Да</XMLTextNode><SNILS>12345678901</SNILS></GroupSnils>");
    bool opened = false;
    test::whenShown([&](frmMDMulti& customers) {
        customers.resize(1000, 800);
        QApplication::setActiveWindow(&customers);
        document::FlexGrid& persons = recordGrid(customers, "Clients/Person");
        // The printed text goes to column 4 and the record's XML to column 5; the inner window is
        // expected to show both.
        setRow(persons, 1, {"Иванов", "Иван", "", "СНИЛС 12345678902", record});
        const int table = customers.record().НомерЗакладки(QStringLiteral("Clients/Person"));
        auto* view = qobject_cast<QTableView*>(customers.record().document().widget(table, 0));
        ASSERT_NE(view, nullptr);
        // Selects the printed text's cell for the keyRed command below. The click goes to the
        // viewport, as that is the widget of a table view that receives mouse events on cells.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 4)).center());
        // The outer window is passed along because it has the same type and is already on screen
        // when the wait for the inner one begins.
        test::whenShown(
            [&](frmMDMulti& snils) {
                opened = true;
                nested_editor::NestedRecord& r = snils.record();
                EXPECT_EQ(r.pickedKind(), "GroupSnils06");
                EXPECT_EQ(r.Элемент(1).text(), "СНИЛС 12345678902");
                EXPECT_EQ(r.Элемент(r.НомерЗакладки(QStringLiteral("GroupSnils/SNILS"))).text(), "12345678901");
                ProtocolWindow protocol;
                test::prompts().clear();
                // Unlike in the errors' question, OK here both refuses the save and opens the
                // protocol, which is why the watcher is already running.
                test::prompts().answer(Answer::Ok);
                snils.Toolbar1_ButtonClick(QStringLiteral("SaveClose"));
                EXPECT_EQ(test::prompts().texts(), QStringList{WarningsQuestion});
                EXPECT_EQ(snils.statusText(), "Сохранение отменено.Сформированы предупреждения.");
                EXPECT_EQ(nested_editor::CurrentNestedEditor(), &snils);
                EXPECT_EQ(protocol.shown, 1);
                EXPECT_TRUE(protocol.text.contains(QStringLiteral(
                    "Предупреждение: 1. Возможно, некорректно заполнено поле \"! Идентифицирующие сведения\" в "
                    "разделе \"Описание\". Значение реквизита печатного документа \"! Идентифицирующие сведения\" "
                    "отличается от сведений, внесенных в поле электронного документа \"! Страховой номер "
                    "индивидуального лицевого счета\". Сведения о СНИЛС для печатного и электронного документов "
                    "должны совпадать.")))
                    << protocol.text.toStdString();
                test::screenshot(snils, "nested_snils_warned");
                closeUnsaved(snils);
            },
            &customers);
        customers.Toolbar1_ButtonClick(QStringLiteral("keyRed"));
        // The customers' row keeps its record: nothing was saved.
        EXPECT_EQ(persons.textMatrix(1, 5), record);
        closeUnsaved(customers);
    });
    fill->click();
    EXPECT_TRUE(opened);
}

// Here the table belongs to the plan itself, so one window is enough. Only the name differs,
// "Технический паспорт" in the row against "Кадастровый паспорт" in the record; the number 17
// agrees in both.
TEST_F(RecordChecksProgram, ASourceDocumentNamedOtherwiseThanItsRowWarns)
{
    mainwindow::Form1& w = start();
    showSection("Исходные");
    const int table = document::elementCode(1, row("ИДДокументы"));
    document::FlexGrid& documents = *doc().Элемент(table).grid();
    const QString record = QStringLiteral("<Document><CodeDocument>008001001000</CodeDocument><Name>Кадастровый "
                                          "паспорт</Name><Number>17</Number><Date>2020-01-02</Date></Document>");
    setRow(documents, 1, {"Технический паспорт", "Паспорт № 17", record});
    // The row must be selected before keyRed is pressed on the main window at the end of the test.
    clickCell(table, 1, 1);
    bool opened = false;
    test::whenShown([&](frmMDMulti& source) {
        opened = true;
        nested_editor::NestedRecord& r = source.record();
        // Makes sure that field 1 is the printed name before its text is compared.
        EXPECT_EQ(r.sIM().value(1), "NotXML_ИДокНаим");
        EXPECT_EQ(r.Элемент(1).text(), "Технический паспорт");
        ProtocolWindow protocol;
        test::prompts().clear();
        test::prompts().answer(Answer::Ok);
        source.Toolbar1_ButtonClick(QStringLiteral("SaveClose"));
        EXPECT_EQ(test::prompts().texts(), QStringList{WarningsQuestion});
        EXPECT_EQ(source.statusText(), "Сохранение отменено.Сформированы предупреждения.");
        EXPECT_TRUE(protocol.text.contains(QStringLiteral(
            "Предупреждение: 1. Возможно, некорректно заполнено поле \"! Наименование документа\" в разделе "
            "\"Документ\". Значение реквизита печатного документа \"! Наименование документа\" отличается от "
            "сведений, внесенных в поле электронного документа \"Наименование документа\". Сведения о наименовании "
            "для печатного и электронного документов должны совпадать.")))
            << protocol.text.toStdString();
        closeUnsaved(source);
    });
    w.Toolbar1_ButtonClick(QStringLiteral("keyRed"));
    ASSERT_TRUE(opened);
    // Column 3 holds the third cell set above, so an unchanged value shows that the refused save
    // wrote nothing back to the row.
    EXPECT_EQ(documents.textMatrix(1, 3), record);
}

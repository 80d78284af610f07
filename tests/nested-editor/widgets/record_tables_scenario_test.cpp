// A customers record in the started program, as a new user meets it: both tables filled from
// the field's text, the electronic fields cleared, and the closing question.
#include "app/program_fixture.h"
#include "editor/pages/style_cell_delegate.h"
#include "frame/dialog_state.h"
#include "modal_script.h"
#include "nested_table.h"
#include "support/screenshot.h"

#include <QAbstractButton>
#include <QAction>
#include <QScrollBar>

#include <map>

using namespace kvx;
using nested_editor::frmMDMulti;

namespace {

// Opens the customers record from the text in the field ТЛЗаказчикXML and follows that text
// through the window's two tables and back. Each test calls openCustomers first and then clicks
// the opener, with its checks run while the window is open. Answers to questions are queued before
// the step that asks them, and the log of prompts is cleared wherever a test counts questions.
// This first sample is deliberately uneven: Петрова has no SNILS and the foreign firm has few
// fields, which is enough for opening and for closing unsaved. The test that saves uses the second
// sample.
const QString Customers = QStringLiteral(
    "<Clients><Person><FamilyName>Иванов</FamilyName><FirstName>Иван</FirstName><Patronymic>Ильич</Patronymic>"
    "<GroupSnils><XMLTextNode>Да</XMLTextNode><SNILS>112-233-445 95</SNILS></GroupSnils></Person>"
    "<Person><FamilyName>Петрова</FamilyName><FirstName>Анна</FirstName></Person>"
    "<Organization><XMLText>2</XMLText><Name>ООО «Дом»</Name><INN>7701234567</INN><OGRN>1027700000000</OGRN>"
    "<RegDate>2016-05-17</RegDate><Location><Region>77</Region><XMLTextAddr>г. Москва, ул. Тверская, д. 1"
    "</XMLTextAddr></Location></Organization>"
    "<Organization><XMLText>4</XMLText><Name>Firm Ltd</Name><Country>Кипр</Country></Organization></Clients>");

// The same customers as the checks of the save pass them: every person identified, the Russian
// organisation without the foreign one's fields, the foreign one with all of them.
const QString CheckedCustomers = QStringLiteral(
    "<Clients><Person><FamilyName>Иванов</FamilyName><FirstName>Иван</FirstName><Patronymic>Ильич</Patronymic>"
    "<GroupSnils><XMLTextNode>Да</XMLTextNode><SNILS>112-233-445 95</SNILS></GroupSnils></Person>"
    "<Person><FamilyName>Петрова</FamilyName><FirstName>Анна</FirstName>"
    "<GroupSnils><XMLTextNode>Да</XMLTextNode><SNILS>123-456-789 64</SNILS></GroupSnils></Person>"
    "<Organization><XMLText>2</XMLText><Name>ООО «Дом»</Name><INN>7701234567</INN><OGRN>1027700000000</OGRN>"
    "</Organization>"
    "<Organization><XMLText>4</XMLText><Name>Firm Ltd</Name><Country>Кипр</Country><RegNumber>HE 123456</RegNumber>"
    "<RegDate>2010-03-01</RegDate><Email>office@firm.example</Email><Location><XMLTextAddr>Кипр, Лимасол, ул. "
    "Главная, д. 1</XMLTextAddr></Location></Organization></Clients>");

struct CustomersProgram : test::ProgramTest {
    // Looked up afresh on each call, so no pointer to the button is kept between steps.
    QAbstractButton* opener() const { return qobject_cast<QAbstractButton*>(doc().widget(code("ТЛЗаказчикXML"), 3)); }
    void openCustomers(const QString& customers = Customers)
    {
        start();
        showSection("Титульный");
        // Set before the click, because the window builds its tables from this text when it opens.
        ASSERT_TRUE(doc().Элемент(code("ТЛЗаказчикXML")).setText(customers));
        ASSERT_NE(opener(), nullptr);
    }
};

document::FlexGrid* tableOf(frmMDMulti& w, const char* id)
{
    return w.record().Элемент(w.record().НомерЗакладки(QString::fromUtf8(id))).grid();
}

QString cell(frmMDMulti& w, const char* id, int row, int col)
{
    const document::FlexGrid* g = tableOf(w, id);
    // A missing table gives a text that no expected value equals, so the comparison fails instead
    // of the test crashing on a null pointer.
    return g ? g->textMatrix(row, col) : QStringLiteral("<нет таблицы>");
}

void clearXmlFields(frmMDMulti& w)
{
    QAction* item = w.findChild<QAction*>(QStringLiteral("keyClearXML"));
    ASSERT_NE(item, nullptr);
    // The answer is queued before the trigger, because the question comes up while the action
    // runs.
    test::prompts().answer(platform::Answer::Yes);
    item->trigger();
}

} // namespace

TEST_F(CustomersProgram, BothTablesOpenFilledAndTheElectronicFieldsClear)
{
    openCustomers();
    bool seen = false;
    test::whenShown([&](frmMDMulti& w) {
        seen = true;
        w.resize(1100, 800);
        QApplication::processEvents();
        // Row 0 holds the captions, so two persons make three rows.
        EXPECT_EQ(tableOf(w, "Clients/Person")->rows(), 3);
        EXPECT_EQ(cell(w, "Clients/Person", 1, 1), "Иванов");
        EXPECT_EQ(cell(w, "Clients/Person", 1, 4), "112-233-445 95");
        EXPECT_EQ(cell(w, "Clients/Person", 2, 1), "Петрова");
        // The second person has no GroupSnils in the sample, which leaves the cell empty and does
        // not drop the row.
        EXPECT_EQ(cell(w, "Clients/Person", 2, 4), "");
        EXPECT_EQ(tableOf(w, "Clients/Organization")->rows(), 3);
        // Codes and dates are shown in readable form: the XMLText value 2 becomes this name, and
        // 2016-05-17 becomes 17.05.2016 in column 7.
        EXPECT_EQ(cell(w, "Clients/Organization", 1, 1), "Российское юридическое лицо");
        EXPECT_EQ(cell(w, "Clients/Organization", 1, 7), "17.05.2016");
        EXPECT_EQ(cell(w, "Clients/Organization", 1, 8), "г. Москва, ул. Тверская, д. 1");
        EXPECT_EQ(cell(w, "Clients/Organization", 2, 2), "Firm Ltd");
        EXPECT_FALSE(w.windowTitle().endsWith(u" *"));
        test::screenshot(w, "nested_customers_filled");

        // The printed document's fields keep their text.
        QStringList printed;
        // The position of an id in this list is also the number of its element, so i serves for
        // both. Fields whose ids start with NotXML_ must be the same before and after the
        // clearing.
        const QStringList& ids = w.record().sIM();
        for (int i = 0; i < ids.size(); ++i)
            if (ids[i].startsWith(u"NotXML_"))
                printed << w.record().Элемент(i).text();
        clearXmlFields(w);
        // A cleared table keeps one empty row under its captions, hence two rows and not one.
        EXPECT_EQ(tableOf(w, "Clients/Person")->rows(), 2);
        EXPECT_EQ(cell(w, "Clients/Person", 1, 1), "");
        EXPECT_EQ(tableOf(w, "Clients/Organization")->rows(), 2);
        QStringList printedAfter;
        for (int i = 0; i < ids.size(); ++i)
            if (ids[i].startsWith(u"NotXML_"))
                printedAfter << w.record().Элемент(i).text();
        EXPECT_EQ(printedAfter, printed);
        EXPECT_TRUE(w.windowTitle().endsWith(u" *"));
        EXPECT_EQ(w.statusText(), "Поля успешно очищены.");

        // "New" and "Clear" build the record afresh, laid out on its first tab again; the mark
        // of changes stays.
        for (const char* key : {"New", "Clear"}) {
            // Both actions are looked up by object name, and a missing one stops the callback
            // before it is used.
            QAction* action = w.findChild<QAction*>(QString::fromUtf8(key));
            ASSERT_NE(action, nullptr) << key;
            // "Clear" asks for confirmation and "New" does not. An answer queued for "New" would
            // have no question to meet.
            if (std::string(key) == "Clear")
                test::prompts().answer(platform::Answer::Yes);
            action->trigger();
            QApplication::processEvents();
            EXPECT_EQ(w.TS1()->currentIndex(), 0) << key;
            // The number is looked up again after the rebuild. The widget check then shows that
            // the table really stands on the page, and not just in the record.
            const int table = w.record().НомерЗакладки(QStringLiteral("Clients/Person"));
            EXPECT_NE(w.record().document().widget(table, 0), nullptr) << key;
            EXPECT_EQ(tableOf(w, "Clients/Person")->rows(), 2) << key;
            EXPECT_TRUE(w.windowTitle().endsWith(u" *")) << key;
        }
        // The record is still marked as changed here. Without this line Escape would ask whether
        // to save.
        w.record().setNoSaveM(false);
        test::pressEscape(w);
    });
    opener()->click();
    EXPECT_TRUE(seen);
    // The window was cleared several times but not saved, so the field keeps its first text.
    EXPECT_EQ(doc().Элемент(code("ТЛЗаказчикXML")).text(), Customers);
}

// Closing with changes: Cancel keeps the window and its values, No closes it accepted and
// unsaved: nothing is written back.
TEST_F(CustomersProgram, ClosingWithChangesAsks)
{
    openCustomers();
    const QString question = QStringLiteral("Сведения не были сохранены. Сохранить?");
    bool seen = false;
    test::whenShown([&](frmMDMulti& w) {
        seen = true;
        clearXmlFields(w);
        // Drops the question asked by the clearing itself, so that the list below holds just the
        // closing question.
        test::prompts().clear();
        test::prompts().answer(platform::Answer::Cancel);
        test::pressEscape(w);
        QApplication::processEvents();
        EXPECT_EQ(test::prompts().texts(), QStringList{question});
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.windowTitle().endsWith(u" *"));
        EXPECT_EQ(cell(w, "Clients/Person", 1, 1), "");
        EXPECT_EQ(w.statusText(), "Готово.");

        test::prompts().clear();
        test::prompts().answer(platform::Answer::No);
        // The flag is shared state that outlives the window. Setting it to false first makes the
        // true value checked after the click the work of this closing.
        frame::DialogAccepted() = false;
        test::pressEscape(w);
    });
    opener()->click();
    EXPECT_TRUE(seen);
    // The list was cleared after the Cancel round, so one question here means that the second
    // Escape asked once.
    EXPECT_EQ(test::prompts().texts(), QStringList{question});
    EXPECT_TRUE(frame::DialogAccepted());
    EXPECT_EQ(doc().Элемент(code("ТЛЗаказчикXML")).text(), Customers);
}

// Yes saves the changed record into its field and closes the window; the opener hears of it.
TEST_F(CustomersProgram, ClosingWithChangesAndYesSaves)
{
    // Yes runs the checks of the save, which the first sample would not pass.
    openCustomers(CheckedCustomers);
    ASSERT_TRUE(doc().Элемент(code("ЗакКР")).setText(QStringLiteral("Иванов И. И., Петрова А., ООО «Дом», Firm Ltd")));
    bool seen = false;
    test::whenShown([&](frmMDMulti& w) {
        seen = true;
        // Row 2, column 1 is the surname of the second person, Петрова in the sample.
        tableOf(w, "Clients/Person")->setTextMatrix(2, 1, QStringLiteral("Сидорова"));
        // The mark is set by hand, so the test does not depend on whether writing to a cell
        // directly sets it. Without the mark Escape would close the window without asking.
        w.record().setNoSaveM(true);
        test::prompts().clear();
        test::prompts().answer(platform::Answer::Yes);
        frame::DialogAccepted() = false;
        test::pressEscape(w);
    });
    opener()->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(nested_editor::CurrentNestedEditor(), nullptr);
    // value(0) gives an empty string for an empty list, so a missing question fails the comparison
    // and does not crash the test.
    EXPECT_EQ(test::prompts().texts().value(0), "Сведения не были сохранены. Сохранить?");
    EXPECT_TRUE(frame::DialogAccepted());
    const QString stored = doc().Элемент(code("ТЛЗаказчикXML")).text();
    // The three texts cover the changed row, an untouched row of the same table and a row of the
    // other table.
    EXPECT_TRUE(stored.contains(u"<FamilyName>Сидорова</FamilyName>")) << stored.toStdString();
    EXPECT_TRUE(stored.contains(u"<FamilyName>Иванов</FamilyName>")) << stored.toStdString();
    EXPECT_TRUE(stored.contains(u"<Name>Firm Ltd</Name>")) << stored.toStdString();
}

// Five persons in a table that shows fewer: scrolled to the last, their captions stay above
// them. The window made narrower or wider, or its font larger, both tables' caption rows take
// their captions wrapped anew.
TEST_F(CustomersProgram, CaptionsStayAboveTheRowsAndFitAsTheWindowChanges)
{
    openCustomers();
    test::inOpenedRecord(opener(), [&](frmMDMulti& w) {
        w.resize(900, 600);
        QApplication::processEvents();
        const test::NestedTable persons = test::nestedTable(w, "Clients/Person");
        const test::NestedTable organisations = test::nestedTable(w, "Clients/Organization");
        ASSERT_NE(persons.view(), nullptr);
        ASSERT_NE(organisations.view(), nullptr);
        // One caption row and five persons. Rows 1 and 2 come from the field's text, and the loop
        // fills rows 3 to 5.
        persons.grid().setRows(6);
        for (int r = 3; r <= 5; ++r) {
            persons.grid().setTextMatrix(r, 0, QString::number(r));
            persons.grid().setTextMatrix(r, 1, QStringLiteral("Сидоров %1").arg(r));
        }
        // Lets the view take in the new rows before the range of its scroll bar is read.
        QApplication::processEvents();
        QTableView* v = persons.view();
        QScrollBar* down = v->verticalScrollBar();
        // If everything fitted, there would be nothing to scroll and the checks below would prove
        // nothing.
        ASSERT_GT(down->maximum(), 0);
        down->setValue(down->maximum());
        QApplication::processEvents();
        // Row 0 of the model is the caption row. Scrolled to the end, it must still begin at the
        // top of the viewport, and the point at its centre must belong to it and not to a row
        // passing beneath.
        const QRect caption = v->visualRect(v->model()->index(0, 1));
        EXPECT_EQ(caption.top(), 0);
        EXPECT_EQ(v->indexAt(caption.center()).data().toString(), persons.heading(1));
        // A point three pixels above the bottom edge, in the surname column, where the last person
        // must now be.
        const QPoint last(caption.center().x(), v->viewport()->height() - 3);
        EXPECT_EQ(v->indexAt(last).data().toString(), "Сидоров 5");
        test::screenshot(w, "nested_customers_scrolled");

        // Checks that the caption row is at least as high as the wrapped caption of each visible
        // column from 1 on, and returns its height for comparing. Columns of zero width are
        // skipped, since no caption can wrap in them.
        const auto captionRow = [&](const test::NestedTable& t, const char* when) {
            QTableView* view = t.view();
            for (int c = 1; c < t.grid().cols(); ++c)
                if (view->columnWidth(c) > 0)
                    EXPECT_GE(view->rowHeight(0), editor::pages::StyleCellDelegate::wrappedTextHeight(
                                                      *view, t.heading(c), view->columnWidth(c)))
                        << when << ": " << t.heading(c).toStdString() << " in " << view->columnWidth(c);
            return view->rowHeight(0);
        };
        captionRow(persons, "opened");
        captionRow(organisations, "opened");
        std::map<int, int> heights;
        // The widths go up, so the caption row has to become lower again and not just grow.
        for (int width : {700, 1300, 2400}) {
            w.resize(width, 600);
            QApplication::processEvents();
            captionRow(persons, "resized");
            heights[width] = captionRow(organisations, "resized");
        }
        // From 700 to 1300 the height may stay equal, but from 1300 to 2400 it must really drop. A
        // row that kept its greatest height would pass the first check and fail the second.
        EXPECT_GE(heights[700], heights[1300]);
        EXPECT_GT(heights[1300], heights[2400]);
        QFont larger = w.font();
        larger.setPointSize(larger.pointSize() + 4);
        w.setFont(larger);
        QApplication::processEvents();
        captionRow(persons, "larger font");
        // The loop left the window 2400 wide, so the height is compared with that entry and the
        // difference comes from the font alone.
        EXPECT_GT(captionRow(organisations, "larger font"), heights[2400]); // at the width it stands at
    });
}

// The Calculate command of nested records in the started program, as a new user meets it: F9 in
// the request of a version-06 plan and in the record of its customers.
#include "app/program_fixture.h"
#include "frame/names.h"
#include "modal_script.h"
#include "nested-editor/editing/calculate.h"
#include "platform/settings_store.h"
#include "support/screenshot.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QTest>
#include <functional>

using namespace kvx;
using nested_editor::frmMDMulti;
using platform::Answer;

namespace {

// Reaches the controls of an open nested window by element id. It holds only a reference, so it
// must not outlive the window; each lookup goes to the record again, so nothing here goes stale
// when the page changes.
struct CalculateWindow {
    frmMDMulti& w;
    int code(const char* id) const { return document::elementCode(1, w.record().НомерЗакладки(QString::fromUtf8(id))); }
    QString text(const char* id) const { return w.record().Элемент(code(id)).text(); }
    // Part 0 is the value control. The result is null when there is none, which f9 checks before
    // use.
    QWidget* value(const char* id) const { return qobject_cast<QWidget*>(w.record().document().widget(code(id), 0)); }
    // F9 with the focus on a control of the window, the page scrolled down to it.
    void f9(QWidget* on) const
    {
        // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
        ASSERT_NE(on, nullptr);
        // A control already visible leaves the page where it is. Otherwise the page moves from the
        // top one step at a time, with events processed so that each position takes effect, and
        // the maximum ends the search.
        for (int v = 0; !on->isVisible() && v <= w.VS1()->maximum(); ++v) {
            w.VS1()->setValue(v);
            QApplication::processEvents();
        }
        ASSERT_TRUE(on->isVisible());
        // The command goes by the focused control, so the focus change is processed before the key
        // is sent.
        on->setFocus();
        QApplication::processEvents();
        QTest::keyClick(on, Qt::Key_F9);
        QApplication::processEvents();
    }
    void rows(const char* table, const QList<QStringList>& cells) const
    {
        document::FlexGrid* g = w.record().Элемент(code(table)).grid();
        ASSERT_NE(g, nullptr) << table;
        // One row more than the data, for the heading row 0: two customers make three rows. Cells
        // go in from row 1, column 1.
        g->setRows(int(cells.size()) + 1);
        for (int r = 0; r < cells.size(); ++r)
            for (int c = 0; c < cells[r].size(); ++c)
                g->setTextMatrix(r + 1, c + 1, cells[r][c]);
    }
};

struct CalculateProgram : test::ProgramTest {
    QAbstractButton* fillButton(const char* id) const
    {
        return qobject_cast<QAbstractButton*>(doc().widget(code(id), 3));
    }
    // The title page's statement field opens the request, in a window of one size.
    void inRequest(const std::function<void(frmMDMulti&, const CalculateWindow&)>& body)
    {
        // The record is opened from this section, and the body runs inside the open window. With
        // another record kind the ASSERT returns before the body is called.
        showSection("Титульный");
        QAbstractButton* fill = fillButton("XMLЗаявлениеXML");
        ASSERT_NE(fill, nullptr);
        test::inOpenedRecord(fill, [&](frmMDMulti& w) {
            QApplication::setActiveWindow(&w);
            w.resize(1000, 900);
            QApplication::processEvents();
            const CalculateWindow win{w};
            ASSERT_EQ(w.record().pickedKind(), "Requests_GZK_Realty");
            body(w, win);
        });
    }
};

} // namespace

// The first F9 finds the field empty and fills it without a word; the second finds it filled and
// asks first. The request's number can come only from ХКадНомер here, as ТЛКадНомер is checked to
// be empty.
TEST_F(CalculateProgram, F9InTheRequestWritesTheNumberThenAsks)
{
    // The field opens the request, not the statement.
    platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("Settings"),
                                    QStringLiteral("МПЗаявлениеВерсия"));
    start();
    ASSERT_EQ(doc().definitions().SchemaVersionCode, 6);
    ASSERT_TRUE(doc().Элемент(code("ХКадНомер")).setText(QStringLiteral("77:01:0001001:1234")));
    ASSERT_TRUE(doc().Элемент(code("ТЛКадНомер")).text().isEmpty());
    inRequest([&](frmMDMulti& w, const CalculateWindow& win) {
        win.f9(win.value("Requests_GZK_Realty/ReqCadNum"));
        EXPECT_EQ(win.text("Requests_GZK_Realty/ReqCadNum"), "77:01:0001001:1234");
        EXPECT_TRUE(test::prompts().texts().isEmpty());
        EXPECT_TRUE(w.windowTitle().endsWith(u" *"));
        test::screenshot(w, "nested_request_calculated");

        // Filled now: the question, and Cancel keeps the number.
        test::prompts().answer(Answer::Cancel);
        // The answer is queued before the key press, because the question comes up while the key
        // is being handled.
        win.f9(win.value("Requests_GZK_Realty/ReqCadNum"));
        EXPECT_EQ(test::prompts().texts(), QStringList{nested_editor::editing::FilledFieldQuestion});
        EXPECT_EQ(win.text("Requests_GZK_Realty/ReqCadNum"), "77:01:0001001:1234");

        // The tab strip is no field.
        test::prompts().clear();
        test::prompts().answer(Answer::Ok);
        win.f9(w.TS1());
        // The earlier question was cleared from the list, so this message must stand alone in it.
        EXPECT_EQ(test::prompts().texts(), QStringList{calculation::ChooseFieldText});
        EXPECT_EQ(w.statusText(), calculation::NotCalculatedStatus);
    });
    // An answer still queued would mean that the message it was meant for never came up.
    EXPECT_EQ(test::prompts().pending(), 0u);
}

// Answering No to the question about the first customer collects them all, persons before
// organisations, one to a line.
TEST_F(CalculateProgram, F9OnTheCustomersTextCollectsEveryCustomer)
{
    start();
    showSection("Титульный");
    QAbstractButton* fill = fillButton("ТЛЗаказчикXML");
    ASSERT_NE(fill, nullptr);
    test::inOpenedRecord(fill, [&](frmMDMulti& w) {
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
        const CalculateWindow win{w};
        ASSERT_EQ(w.record().pickedKind(), "Clients2017");
        win.rows("Clients/Person", {{QStringLiteral("Иванов"), QStringLiteral("Иван"), QStringLiteral("Иванович")},
                                    {QStringLiteral("Петрова"), QStringLiteral("Анна"), QString()}});
        win.rows("Clients/Organization",
                 {{QStringLiteral("Юрлицо"), QStringLiteral("ООО «Кадастр»"), QStringLiteral("7701234567")}});
        test::prompts().answer(Answer::No);
        win.f9(win.value("NotXML_ЗакКР"));
        EXPECT_EQ(test::prompts().texts(), QStringList{nested_editor::editing::FirstCustomerQuestion});
        // Петрова has an empty third cell, which adds no trailing blank; the organisation gives
        // its name and number but not its kind from column 1.
        EXPECT_EQ(win.text("NotXML_ЗакКР"), "Иванов Иван Иванович\r\nПетрова Анна\r\nООО «Кадастр», ИНН: 7701234567");
        test::screenshot(w, "nested_customers_calculated");
    });
}

TEST_F(CalculateProgram, F9OnTheDeclarantWithoutADefaultLeavesItsButtonToFillIt)
{
    platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("Settings"),
                                    QStringLiteral("МПЗаявлениеВерсия"));
    // Both keys go, so that neither can supply a default declarant.
    for (const QString& key : {frame::DefaultDeclarantXmlKey, frame::DefaultDeclarantKey})
        platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("Settings"), key);
    start();
    // Declared outside the window's steps because it is set in the inner window and compared after
    // both have closed; it stays empty if the declarant's record never opens.
    QString opened;
    inRequest([&](frmMDMulti& w, const CalculateWindow& win) {
        // Looked up at each call, so the checks after F9 see the button the document holds by
        // then, not an earlier pointer.
        const auto button = [&] {
            return qobject_cast<QAbstractButton*>(
                w.record().document().widget(win.code("Requests_GZK_Realty/Declarant"), 3));
        };
        ASSERT_NE(button(), nullptr);
        ASSERT_TRUE(button()->isVisible());

        test::prompts().answer(Answer::Ok);
        win.f9(win.value("Requests_GZK_Realty/ReqЗаявительСвед"));
        // An ASSERT, since the next check reads the first text.
        ASSERT_EQ(test::prompts().texts().size(), 1);
        EXPECT_TRUE(
            test::prompts().texts()[0].startsWith(QStringLiteral("Расчет не выполнен: в настройках программы")));
        EXPECT_EQ(w.statusText(), calculation::NotCalculatedStatus);
        ASSERT_NE(button(), nullptr);
        EXPECT_TRUE(button()->isVisible()) << "the message names the button: it stays";
        EXPECT_EQ(button()->text(), QStringLiteral("Заполнить"));
        test::screenshot(w, "nested_request_declarant_not_calculated");

        // The button opens the declarant's record.
        test::whenShown(
            [&](frmMDMulti& declarant) {
                opened = declarant.record().pickedKind();
                // With the change mark cleared, Escape has no unsaved change to ask about.
                declarant.record().setNoSaveM(false);
                test::pressEscape(declarant);
            },
            &w);
        // The steps for the declarant's window are registered before this click, since they must
        // be waiting when the window opens.
        button()->click();
        QApplication::processEvents();
    });
    EXPECT_EQ(opened, QStringLiteral("Declarant"));
}

/*
 * Exercises a document built from the small fixture definitions: codes are resolved to handles,
 * values are set through them, and the resulting events, observer calls and control states are
 * compared with what is expected. Most tests share a fixture that loads the definitions, creates
 * the document and builds its first copies. Where the order of events matters, recording handlers
 * append to one list, which is then taken and emptied between steps. Further tests cover clearing
 * tables, unloading, building several copies at once and dropping control characters.
 */
#include "document/document.h"

#include "document/grid_utilities.h"
#include "document_fixture.h"
#include "support/document_state.h"

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace kvx::document;
using Rows = kvx::test::FixtureRows;

namespace {

// What a page attaches as a caption: an object with a text.
class Caption : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text MEMBER text_)
public:
    explicit Caption(const QString& text) : text_(text) {}
    QString text() const { return text_; }

private:
    // Exposed as the Qt property "text", through which a handle can read and write the caption
    // although the class is known to this file alone.
    QString text_;
};

// GoogleTest creates a new object of this class for each test, so a test may change the
// definitions or replace handlers without affecting the next one.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the document is created from definitions that are already loaded and
        // active, and its controls exist only after the copies are built.
        kvx::test::loadFixture(defs);
        doc = std::make_unique<Document>(defs);
        doc->buildCopies(); // copy 1 of every section
    }

    // Records every routed event as "family event code", with BusyFlag marked by "*".
    void recordEvents()
    {
        // The handler takes the family and event numbers by value, because it runs long after the
        // loops have ended. A later setHandler for the same family and event replaces the
        // recorder, so tests with a handler of their own call this function first.
        for (int f = 0; f <= int(ControlFamily::Cmd); ++f)
            for (int e = 0; e < FieldEventCount; ++e)
                doc->setHandler(ControlFamily(f), FieldEvent(e), [this, f, e](int code, FieldEventArgs&) {
                    // Indexed by the number of the event, so the order must match FieldEvent and
                    // there must be a name for each of the FieldEventCount values.
                    static const char* names[] = {"Change",       "Click",     "GotFocus",  "LostFocus",
                                                  "KeyDown",      "MouseUp",   "EnterCell", "LeaveCell",
                                                  "RowColChange", "SelChange", "Scroll"};
                    // Code 15 of a table gives "FG LeaveCell 15", or "FG LeaveCell 15*" when the
                    // flag is set at the moment the handler runs.
                    events << QStringLiteral("%1 %2 %3%4")
                                  .arg(familyName(ControlFamily(f)), QLatin1String(names[e]))
                                  .arg(code)
                                  .arg(BusyFlag() ? "*" : "");
                });
    }
    // Emptying the list means that the next expectation sees just the events raised after this
    // call; an empty string therefore proves that nothing was raised.
    std::string takeEvents()
    {
        const std::string s = events.join(u"; ").toStdString();
        events.clear();
        return s;
    }

    // Declared before the document, which goes on reading it after construction. Members are
    // destroyed in reverse order, so the definitions outlive the document.
    kvx::definitions::DefinitionStore defs;
    std::unique_ptr<Document> doc;
    QStringList events;
};

} // namespace

TEST_F(DocumentTest, ElementResolvesCodeAndPart)
{
    // Both values are stored before any lookup. Code 1010 belongs to copy 2, which this test never
    // builds.
    doc->calculatedValues().setText(Rows::Calculated, "calc 1");
    doc->calculatedValues().setText(1000 + Rows::Calculated, "calc 2");
    using K = ElementHandle::Kind;
    struct Case {
        const char* name;
        int code, part;
        K kind;
        ControlFamily family;
    };
    // A code is the field row plus 1000 for each copy after the first, so 300000 would be row 0 of
    // copy 301, one past the last. Part 0 is the value and part 1 the caption; other parts give
    // nothing. The hidden field stays in the Text family despite its size of 4, while the ordinary
    // text of size 3 becomes TextM.
    const Case cases[] = {
        {"no element", NoElement, 0, K::Nothing, ControlFamily::None},
        {"no element, caption", NoElement, 1, K::Nothing, ControlFamily::None},
        {"part 4", Rows::Text, 4, K::Nothing, ControlFamily::None},
        {"part -1", Rows::Text, -1, K::Nothing, ControlFamily::None},
        {"one-line text", Rows::Text, 0, K::Control, ControlFamily::Text},
        {"three-line text", Rows::MultiLine, 0, K::Control, ControlFamily::TextM},
        {"hidden text of size 4", Rows::Hidden, 0, K::Control, ControlFamily::Text},
        {"date", Rows::Date, 0, K::Control, ControlFamily::DT},
        {"time", Rows::Time, 0, K::Control, ControlFamily::DT},
        {"check box", Rows::CheckNo, 0, K::Control, ControlFamily::Ch},
        {"combo", Rows::Combo, 0, K::Control, ControlFamily::Cm},
        {"separator", Rows::Separator, 0, K::Control, ControlFamily::Line},
        {"label", Rows::Label, 0, K::Control, ControlFamily::Label},
        {"table", Rows::Documents, 0, K::Control, ControlFamily::FG},
        {"calculated", Rows::Calculated, 0, K::Text, ControlFamily::None},
        // The store is read by code, whether or not the copy was built.
        {"calculated, copy 2", 1000 + Rows::Calculated, 0, K::Text, ControlFamily::None},
        {"unknown kind", Rows::UnknownKind, 0, K::Nothing, ControlFamily::None},
        {"copy never built", 1000 + Rows::Text, 0, K::Nothing, ControlFamily::None},
        {"row outside the field table", Rows::RowCount, 0, K::Nothing, ControlFamily::None},
        {"code beyond copy 300", 300000, 0, K::Nothing, ControlFamily::None},
        {"caption without a page", Rows::Text, 1, K::Nothing, ControlFamily::None},
    };
    for (const Case& c : cases) {
        const ElementHandle h = doc->Элемент(c.code, c.part);
        EXPECT_EQ(h.kind(), c.kind) << c.name;
        EXPECT_EQ(h.family(), c.family) << c.name;
    }
    EXPECT_EQ(doc->Элемент(Rows::Calculated).text(), "calc 1");
    EXPECT_EQ(doc->Элемент(1000 + Rows::Calculated).text(), "calc 2");
    // A calculated value can be read through its handle but not written; it is changed through
    // calculatedValues().
    EXPECT_FALSE(doc->Элемент(Rows::Calculated).setText("x"));
}

TEST_F(DocumentTest, TextOrMultiLineFollowsTheSizeInEffectAtTheCall)
{
    EXPECT_EQ(doc->Элемент(Rows::MultiLine).family(), ControlFamily::TextM);
    // The size is changed after the control was built, and the same code now gives another family.
    // The choice is therefore made at each lookup and not stored with the control.
    defs.FieldSizeCurrent[Rows::MultiLine] = 1;
    EXPECT_EQ(doc->Элемент(Rows::MultiLine).family(), ControlFamily::Text);
    // The hidden field was Text at size 4 and must still be Text at size 1.
    defs.FieldSizeCurrent[Rows::Hidden] = 1;
    EXPECT_EQ(doc->Элемент(Rows::Hidden).family(), ControlFamily::Text);
}

TEST_F(DocumentTest, CodesOfHigherCopiesReachTheirOwnValues)
{
    // Copy 31 of "План" lies in control set 2, element index of copy 1.
    ASSERT_TRUE(doc->buildCopy(Rows::Plan, 31));
    // (31 - 1) * 1000 + 16 gives 30016.
    const int code = elementCode(31, Rows::PlanText);
    EXPECT_EQ(code, 30000 + Rows::PlanText);
    ASSERT_TRUE(doc->Элемент(code).setText("copy 31"));
    // Writing the same row of copy 1 afterwards must not reach copy 31; a lookup that lost the
    // control set would overwrite it.
    doc->Элемент(Rows::PlanText).setText("copy 1");
    EXPECT_EQ(doc->Элемент(code).text(), "copy 31");
    EXPECT_EQ(doc->Элемент(Rows::PlanText).text(), "copy 1");
    // The way back from control to code must keep the copy too, not just the row.
    EXPECT_EQ(doc->ЭлементНомер(doc->Элемент(code)), code);

    // The highest copy allowed; the code of its point table is 299 * 1000 + 15 = 299015.
    ASSERT_TRUE(doc->buildCopy(Rows::Plan, 300));
    EXPECT_TRUE(doc->Элемент(elementCode(300, Rows::Points)).grid());
    EXPECT_FALSE(doc->buildCopy(Rows::Plan, 301));
    // A section index outside the active version is refused with false, like a copy number that is
    // too high.
    EXPECT_FALSE(doc->buildCopy(21, 1));
}

TEST_F(DocumentTest, NewCopiesStartInTheStateOfAFreshPage)
{
    EXPECT_EQ(doc->Элемент(Rows::Text).text(), "");
    // The two box kinds differ in their starting state: the first begins ticked, the second
    // cleared.
    EXPECT_TRUE(doc->Элемент(Rows::CheckYes).checked());
    EXPECT_FALSE(doc->Элемент(Rows::CheckNo).checked());
    EXPECT_EQ(doc->Элемент(Rows::Date).dateTime().date(), QDate::currentDate());
    // A date field starts at midnight of today, whereas a time field starts at the present moment.
    // The comparison below allows five seconds for the time that building takes.
    EXPECT_EQ(doc->Элемент(Rows::Date).dateTime().time(), QTime(0, 0));
    EXPECT_LE(qAbs(doc->Элемент(Rows::Time).dateTime().secsTo(QDateTime::currentDateTime())), 5);

    // Shown columns only (the "-1" column is left out), captions in row 0, one numbered row.
    FlexGrid* g = doc->Элемент(Rows::Documents).grid();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->rows(), 2);
    // The numbered column 0 plus four columns of the definitions. A width of 0 still makes a
    // column, which is why ИДДРеквXML is found at index 4; a width of -1 does not.
    EXPECT_EQ(g->cols(), 5);
    EXPECT_EQ(g->textMatrix(0, 1), "Графа ИДокНаим");
    EXPECT_EQ(g->textMatrix(0, 4), "Графа ИДДРеквXML");
    EXPECT_EQ(g->textMatrix(1, 0), "1");
    EXPECT_EQ(g->row(), 1);
    EXPECT_EQ(g->col(), 1);
    // The record columns of a table that asks for it are shaded.
    EXPECT_EQ(g->backColor(1, 1), RecordCellColour);
    EXPECT_EQ(g->backColor(1, 2), RecordCellColour);
    // Columns 1 and 2 are the record columns; the date column beside them keeps the default colour
    // 0.
    EXPECT_EQ(g->backColor(1, 3), 0u);
    EXPECT_EQ(doc->Элемент(Rows::Points).grid()->backColor(1, 1), 0u);
}

TEST_F(DocumentTest, SettingAValueRaisesItsEventAtOnce)
{
    recordEvents();
    ElementHandle text = doc->Элемент(Rows::Text);
    QString seenByHandler;
    // Replaces the recorder for this one event. Reading the field inside the handler shows that
    // the new value is already stored when the event is raised.
    doc->setHandler(ControlFamily::Text, FieldEvent::Change, [&](int code, FieldEventArgs&) {
        seenByHandler = doc->Элемент(code).text();
        events << QStringLiteral("Text Change %1").arg(code);
    });
    text.setText("a");
    text.setText("a"); // unchanged: no event
    EXPECT_EQ(seenByHandler, "a");
    doc->Элемент(Rows::MultiLine).setText("b\r\nc");
    doc->Элемент(Rows::Hidden).setText("<x/>");
    // The hidden field reports under the Text family, as its handle does.
    EXPECT_EQ(takeEvents(), "Text Change 0; TextM Change 1; Text Change 2");

    ElementHandle box = doc->Элемент(Rows::CheckNo);
    // Three calls but two changes, so two Click events: ticking a ticked box raises nothing.
    box.setChecked(true);
    box.setChecked(true);
    box.setChecked(false);
    // A box refuses text even when it looks like a valid state, and its own text reads "0" while
    // cleared.
    EXPECT_FALSE(box.setText("1"));
    EXPECT_EQ(box.text(), "0");
    EXPECT_EQ(takeEvents(), "Ch Click 6; Ch Click 6");

    ElementHandle date = doc->Элемент(Rows::Date);
    // Two spellings are accepted, day first with dots and year first with dashes; the field always
    // reads back the first. Text that is no date is refused and leaves 6 March in place.
    EXPECT_TRUE(date.setText("05.03.2024"));
    EXPECT_EQ(date.text(), "05.03.2024");
    EXPECT_TRUE(date.setText("2024-03-06"));
    EXPECT_FALSE(date.setText("не дата"));
    EXPECT_EQ(date.dateTime().date(), QDate(2024, 3, 6));
    ElementHandle time = doc->Элемент(Rows::Time);
    EXPECT_TRUE(time.setText("14:30"));
    EXPECT_EQ(time.text(), "14:30:00");
    EXPECT_FALSE(time.setText("")); // a time field keeps its value
    // Three events for five calls: the two refused texts raise none.
    EXPECT_EQ(takeEvents(), "DT Change 3; DT Change 3; DT Change 4");

    // Labels and lines raise nothing; lines and grids have no text.
    EXPECT_TRUE(doc->Элемент(Rows::Label).setText("Надпись"));
    EXPECT_FALSE(doc->Элемент(Rows::Separator).setText("x"));
    EXPECT_FALSE(doc->Элемент(Rows::Documents).setText("x"));
    EXPECT_EQ(takeEvents(), "");
}

TEST_F(DocumentTest, ComboTextAndChosenItem)
{
    recordEvents();
    ElementHandle combo = doc->Элемент(Rows::Combo);
    // Index 0 is the first item, so the valid choices below are 0 to 2 and index 3 is refused.
    ASSERT_TRUE(combo.setItems({"Найти...", "Москва", "Тверь"}));
    EXPECT_TRUE(combo.setListIndex(2));
    EXPECT_EQ(combo.text(), "Тверь");
    EXPECT_TRUE(combo.setListIndex(2)); // already chosen: nothing runs again
    EXPECT_FALSE(combo.setListIndex(3));
    // One event from three calls: the repeated choice and the refused one add nothing. Choosing
    // raises Click, whereas setting the text raises Change.
    EXPECT_EQ(takeEvents(), "Cm Click 7");

    combo.setText("Москва"); // typed or set text: the change event, and the equal item is the chosen one
    EXPECT_EQ(combo.listIndex(), 1);
    combo.setText("Моск");
    EXPECT_EQ(combo.listIndex(), -1);
    EXPECT_EQ(takeEvents(), "Cm Change 7; Cm Change 7");
    // The index is already -1 because "Моск" equals no item, yet the call still clears the
    // leftover text, and it does so without an event.
    combo.setListIndex(-1);
    EXPECT_EQ(combo.text(), "");
    EXPECT_EQ(takeEvents(), "");
}

TEST_F(DocumentTest, EventsNestAsWritten)
{
    // A handler that sets another field runs that field's handler inside its own.
    recordEvents();
    // Replaces the recorder for box clicks; the text recorder stays and notes its event between
    // the two lines written here.
    doc->setHandler(ControlFamily::Ch, FieldEvent::Click, [this](int code, FieldEventArgs&) {
        events << QStringLiteral("box %1 begins").arg(code);
        doc->Элемент(Rows::Text).setText(doc->Элемент(code).checked() ? "on" : "off");
        events << QStringLiteral("box %1 ends").arg(code);
    });
    // This box starts ticked, so clearing it is a change and raises the event.
    doc->Элемент(Rows::CheckYes).setChecked(false);
    EXPECT_EQ(takeEvents(), "box 5 begins; Text Change 0; box 5 ends");
    EXPECT_EQ(doc->Элемент(Rows::Text).text(), "off");
}

TEST_F(DocumentTest, PagesAreToldOfValuesBeforeTheHandlersRun)
{
    struct Page : DocumentObserver {
        QStringList* log;
        // Writes to the same list as the handlers, so that the order between page and handler can
        // be compared.
        void valueChanged(int code) override { *log << QStringLiteral("page %1").arg(code); }
    } page;
    page.log = &events;
    doc->addObserver(&page);
    recordEvents();
    doc->Элемент(Rows::Text).setText("x");
    doc->Элемент(Rows::Combo).setItems({"a", "b"});
    doc->Элемент(Rows::Combo).setListIndex(1);
    doc->Элемент(Rows::Label).setText("y");
    doc->Элемент(Rows::Text).setText("x"); // nothing changed, nobody told
    // Filling the list and setting the label tell the page but raise no event, hence the lone
    // "page 7" and "page 9". Where there is an event, the page comes first.
    EXPECT_EQ(takeEvents(), "page 0; Text Change 0; page 7; page 7; Cm Click 7; page 9");
    // The observer is a local object and the document outlives it, so it must be detached before
    // the test ends.
    doc->removeObserver(&page);
    doc->Элемент(Rows::Text).setText("z");
    EXPECT_EQ(takeEvents(), "Text Change 0");
}

TEST_F(DocumentTest, GridEventsReachTheTableHandlersWithTheCode)
{
    recordEvents();
    FlexGrid* g = doc->Элемент(Rows::Points).grid();
    ASSERT_TRUE(g);
    g->setRows(4);
    // The grid starts at cell 1, 1. Moving the row and the column gives two groups of four events,
    // and stretching the selection to column 4 adds the final SelChange. Changing the row count
    // before this raised nothing.
    SetGridSelection(*g, 3, 2, 3, 4);
    EXPECT_EQ(takeEvents(), "FG LeaveCell 15; FG EnterCell 15; FG RowColChange 15; FG SelChange 15; "
                            "FG LeaveCell 15; FG EnterCell 15; FG RowColChange 15; FG SelChange 15; "
                            "FG SelChange 15");
    {
        // The flag lasts until the closing brace. The inner block is needed so that the check
        // after it can find the flag cleared again.
        BusyScope busy; // the handlers see the flag; the grid raises its events all the same
        g->setRow(1);
    }
    EXPECT_EQ(takeEvents(), "FG LeaveCell 15*; FG EnterCell 15*; FG RowColChange 15*; FG SelChange 15*");
    EXPECT_FALSE(BusyFlag());
}

TEST_F(DocumentTest, ClearingATableLeavesOneNumberedEmptyRowQuietly)
{
    FlexGrid* g = doc->Элемент(Rows::Documents).grid();
    ASSERT_TRUE(g);
    // Twelve rows including the heading. The current cell is put in the last one, so clearing has
    // to move it out of the rows that go away.
    g->setRows(12);
    g->setCols(6);
    for (int r = 1; r < 12; ++r)
        for (int c = 1; c < 6; ++c)
            g->setTextMatrix(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
    g->setPicture(1, 3, {1, 4});
    g->setColWidth(2, 777);
    SetGridSelection(*g, 11, 5, 11, 5);
    // Started after the table is filled, so the list holds nothing but the events of the clearing.
    recordEvents();

    doc->ОчиститьТаблицу(doc->Элемент(Rows::Documents));
    EXPECT_EQ(g->rows(), 2);
    // The column added by hand stays: clearing resets rows, texts, pictures and shading, but not
    // the number or the width of columns.
    EXPECT_EQ(g->cols(), 6);
    EXPECT_EQ(g->textMatrix(0, 1), "Графа ИДокНаим");
    EXPECT_EQ(g->textMatrix(1, 0), "1");
    for (int c = 1; c < 6; ++c)
        EXPECT_EQ(g->textMatrix(1, c), "") << c;
    EXPECT_TRUE(g->picture(1, 3).isNull());
    EXPECT_EQ(g->colWidth(2), 777);
    EXPECT_EQ(g->backColor(1, 1), RecordCellColour); // shaded again
    // Every event came while BusyFlag was set.
    for (const QString& e : events)
        EXPECT_TRUE(e.endsWith(u'*')) << e.toStdString();
    EXPECT_FALSE(BusyFlag());

    // Two rows: only row 1 is blanked.
    g->setTextMatrix(1, 2, "x");
    doc->ОчиститьТаблицу(g);
    EXPECT_EQ(g->rows(), 2);
    EXPECT_EQ(g->textMatrix(1, 2), "");
    // A null pointer is accepted and does nothing.
    doc->ОчиститьТаблицу(nullptr);
    doc->ОчиститьТаблицу(doc->Элемент(Rows::Text)); // not a table: nothing happens
}

// A long table is cleared in one step: a view is told of the removed rows once, not a row at a
// time (with a view attached that took minutes for a million rows).
TEST_F(DocumentTest, ClearingALongTableTellsItsViewsOnce)
{
    // Keeps the first row and the count of each removal, so that a removal done row by row would
    // show as a long list.
    struct Counting : FlexGridObserver {
        std::vector<std::pair<int, int>> removed;
        int inserted = 0;
        int current = 0;
        void rowsRemoved(int first, int count) override { removed.emplace_back(first, count); }
        void rowsInserted(int, int) override { ++inserted; }
        void currentChanged() override { ++current; }
    } view;
    FlexGrid* g = doc->Элемент(Rows::Documents).grid();
    ASSERT_TRUE(g);
    // The heading and 5000 data rows. The current row is set to 4000 below, inside the part that
    // is removed.
    g->setRows(5001);
    g->setTextMatrix(1, 1, "first");
    g->setTextMatrix(5000, 1, "last");
    g->setRow(4000);
    g->addObserver(&view);
    doc->ОчиститьТаблицу(g);
    g->removeObserver(&view);
    // One call for rows 2 to 5000, which is 4999 rows.
    EXPECT_EQ(view.removed, (std::vector<std::pair<int, int>>{{2, 4999}}));
    // Row 1 is blanked in place and not removed and inserted again.
    EXPECT_EQ(view.inserted, 0);
    // The current row must be reported as moved, but how often is left open.
    EXPECT_GE(view.current, 1);
    EXPECT_EQ(g->rows(), 2);
    EXPECT_EQ(g->row(), 1);
    EXPECT_EQ(g->textMatrix(1, 0), "1");
    EXPECT_EQ(g->textMatrix(1, 1), "");
}

TEST_F(DocumentTest, CodesOfControls)
{
    // A grid that no document made, so it has no code.
    FlexGrid foreign;
    EXPECT_EQ(doc->ЭлементНомер(doc->Элемент(Rows::Points).grid()), Rows::Points);
    EXPECT_EQ(doc->ЭлементНомер(&foreign), NoElement);
    EXPECT_EQ(doc->ЭлементНомер(ElementHandle()), NoElement);
    EXPECT_EQ(doc->ЭлементНомер(doc->Элемент(Rows::Calculated)), NoElement); // a text is no control
    EXPECT_EQ(doc->ЭлементНомер(static_cast<const QObject*>(nullptr)), NoElement);

    auto caption = std::make_unique<Caption>("Подпись");
    // Part 1 is the caption. From here on the lookup that gave nothing without a page finds a
    // control.
    doc->attachWidget(Rows::Text, 1, caption.get());
    EXPECT_EQ(doc->ЭлементНомер(caption.get()), Rows::Text);
    ElementHandle label = doc->Элемент(Rows::Text, 1);
    ASSERT_TRUE(label.isControl());
    EXPECT_EQ(label.family(), ControlFamily::Label);
    EXPECT_EQ(label.widget(), caption.get());
    EXPECT_EQ(label.text(), "Подпись");
    EXPECT_TRUE(label.setText("Новая"));
    EXPECT_EQ(caption->text(), "Новая");

    QObject floatingCombo;
    doc->registerControl(&floatingCombo, "CmT", 7);
    // A control registered by name and index gets a code as well: 9 * 30000 + 7 = 270007.
    EXPECT_EQ(doc->ЭлементНомер(&floatingCombo), 9 * 30000 + 7);

    // Kept as an address to look up after the object is gone, and not used to reach it. The
    // document has to forget a widget when it is destroyed.
    Caption* raw = caption.get();
    caption.reset();
    EXPECT_EQ(doc->ЭлементНомер(static_cast<const QObject*>(raw)), NoElement);
    EXPECT_TRUE(doc->Элемент(Rows::Text, 1).isNothing());
    EXPECT_TRUE(label.text().isEmpty()); // an old handle reads as empty
}

TEST_F(DocumentTest, UnloadDropsEveryCopyAndStartsANewDocument)
{
    doc->buildCopy(Rows::Parts, 2);
    // Building a copy does not mark it as added, so the mark and the copy count are set separately
    // to give unload something to reset.
    doc->sectionCopies().setAdded(Rows::Parts, 2, true);
    doc->sectionCopies().setCopyCount(Rows::Parts, 2);
    doc->calculatedValues().setText(5, "kept");
    ElementHandle old = doc->Элемент(Rows::Text);
    old.setText("old");

    doc->unload();
    EXPECT_TRUE(doc->Элемент(Rows::Text).isNothing());
    // A handle taken before unload must refuse writes instead of reaching a control that no longer
    // exists.
    EXPECT_FALSE(old.setText("x"));
    EXPECT_FALSE(doc->hasCopy(Rows::Parts, 2));
    EXPECT_EQ(doc->sectionCopies().copyCount(Rows::Parts), 0);
    EXPECT_TRUE(doc->sectionCopies().added(Rows::Plan, 1));
    // Calculated texts are kept apart from the controls and survive the unload.
    EXPECT_EQ(doc->calculatedValues().text(5), "kept");

    // The copy rule: every added copy, copy 1 of a section none of whose copies is added.
    doc->sectionCopies().setAdded(Rows::Plan, 3, true);
    // The count reaches 3 while copy 2 is not marked as added, which leaves a gap: copies 1 and 3
    // are built and 2 is skipped. Parts has no added copy and still gets its first.
    doc->sectionCopies().setCopyCount(Rows::Plan, 3);
    doc->buildCopies();
    EXPECT_TRUE(doc->hasCopy(Rows::Plan, 1));
    EXPECT_FALSE(doc->hasCopy(Rows::Plan, 2));
    EXPECT_TRUE(doc->hasCopy(Rows::Plan, 3));
    EXPECT_TRUE(doc->hasCopy(Rows::Parts, 1));
    // The field has been built anew and does not bring back "old".
    EXPECT_EQ(doc->Элемент(Rows::Text).text(), "");
}

// Copies built together start as each would built alone: every grid as made for its own copy
// (captions, numbers, shaded record columns, size, current cell, code), its events raised with
// its own code, its styles its own; a copy added later starts fresh whatever the first became.
TEST(DocumentCopies, CopiesBuiltTogetherStartAsEachBuiltAlone)
{
    using kvx::test::columnRecord;
    using kvx::test::fieldRecord;
    kvx::definitions::DefinitionTexts texts;
    texts.fields[2] = fieldRecord("План", "ЧУТочки", "Таблица", "10", "1") + fieldRecord("План", "КРПлан", "Текст", "1")
                      + fieldRecord("План", "ЧУКонтуры", "Таблица", "5");
    // The record columns are the first and third, with a plain one between them, so shading has to
    // follow the column and not a range. The column of width -1 is left out.
    texts.columns[2] =
        columnRecord("План", "ЧУТочки", "ЧУТНомер", "12", "20") + columnRecord("План", "ЧУТочки", "ЧУТX", "12")
        + columnRecord("План", "ЧУТочки", "ЧУТЗапись", "12", "20") + columnRecord("План", "ЧУТочки", "ЧУТНет", "-1")
        + columnRecord("План", "ЧУКонтуры", "ЧУКНомер", "20");
    kvx::definitions::DefinitionStore defs;
    defs.LoadDefinitionTables(texts);
    defs.applySchemaVersion(6);
    const int plan = defs.НомерРаздела(QStringLiteral("План"));
    const int points = defs.НомерЗакладки(QStringLiteral("ЧУТочки"));
    Document together(defs);
    Document alone(defs);
    for (Document* d : {&together, &alone}) {
        // There is room for four copies but three are added now; the fourth is kept for the end of
        // the test.
        d->sectionCopies().setCopyCount(plan, 4);
        for (int c : {1, 2, 3})
            d->sectionCopies().setAdded(plan, c, true);
    }
    // The reference path: the same set of copies, each made by its own buildCopy call, against
    // which the joint build is compared.
    auto buildAlone = [&] {
        for (int s = 0; s < defs.sectionCount(); ++s)
            for (int c : alone.sectionCopies().copiesWithPage(s))
                alone.buildCopy(s, c);
    };
    together.buildCopies();
    buildAlone();
    kvx::test::expectSameSnapshot(kvx::test::documentState(together), kvx::test::documentState(alone));
    FlexGrid* third = together.Элемент(elementCode(3, points)).grid();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->cols(), 4);
    EXPECT_EQ(third->textMatrix(0, 3), "Графа ЧУТЗапись");
    EXPECT_EQ(third->backColor(1, 3), RecordCellColour);

    QStringList events;
    together.setHandler(ControlFamily::FG, FieldEvent::SelChange,
                        [&](int code, FieldEventArgs&) { events << QString::number(code); });
    third->setRows(3);
    third->setRow(2);
    // The event must carry the code of copy 3, 2000 above that of copy 1, although the grids were
    // built together.
    EXPECT_EQ(events, QStringList{QString::number(elementCode(3, points))});
    // Colouring a cell in copy 2 must leave the same cell in copies 1 and 3 as it was; the grids
    // may not share their styles.
    together.Элемент(elementCode(2, points)).grid()->setBackColor(1, 1, 5);
    EXPECT_EQ(third->backColor(1, 1), RecordCellColour);
    EXPECT_EQ(together.Элемент(points).grid()->backColor(1, 1), RecordCellColour);

    // Caption, shading and row count of copy 1 are changed first. If a later copy were taken from
    // the current state of copy 1, these changes would appear in copy 4.
    FlexGrid* first = together.Элемент(points).grid();
    first->setTextMatrix(0, 1, "другая");
    first->setBackColor(1, 3, 0);
    first->setRows(5);
    for (Document* d : {&together, &alone})
        d->sectionCopies().setAdded(plan, 4, true);
    together.buildCopies();
    buildAlone();
    // Just copy 4 is compared, because copies 1 to 3 of the two documents have been changed
    // differently by now.
    for (int row = 0; row < together.fieldRowCount(); ++row) {
        QStringList built[2];
        kvx::test::appendFieldState(built[0], together, elementCode(4, row));
        kvx::test::appendFieldState(built[1], alone, elementCode(4, row));
        kvx::test::expectSameSnapshot(built[0], built[1]);
    }
}

#include "document_test.moc"

// No value holds a control character but TAB, LF and CR, whichever setter the text comes
// through: each is dropped, counted and placed, and the pages are told once the code that gave
// them has run.
TEST_F(DocumentTest, NoValueHoldsAControlCharacter)
{
    struct Observer : DocumentObserver {
        QStringList reports;
        void controlsDropped(const QString& report) override { reports << report; }
    } observer;
    doc->addObserver(&observer);
    const ElementHandle combo = doc->Элемент(Rows::Combo);
    // The control character stays in the list item and is not counted here; it is dropped when the
    // item is chosen, as the list case below expects.
    combo.setItems({"пункт\x01", "второй"});
    FlexGrid* points = doc->Элемент(Rows::Points).grid();
    ASSERT_NE(points, nullptr);
    // QStringLiteral keeps the text after the embedded null. Four characters are to be dropped (0,
    // 1, 7F and 85), while TAB, CR and LF stay.
    const QString given = QStringLiteral("b\u0000 2\u0001\t\r\n\u007F\u0085");

    // The setter and the reader are kept as functions so that the loop can reset the cell before
    // it runs them. The default result fits the shared input; cases with other input give their
    // own.
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<QString()> value;
        int count;
        QString place;
        QString expected = QStringLiteral("b 2\t\r\n");
    };
    const QString text = "в поле \"Подпись ТЛТекст\" на вкладке \"Титульный\"";
    // Built from the fixture's captions. ЧУТX is the third column of the point table, which is why
    // the cell cases use column 3.
    const QString cell = "в ячейке строки 1 графы \"Графа ЧУТX\" таблицы \"Подпись ЧУТочки\" на вкладке \"План\"";
    // The index of a cell counts along the rows, so cols() + 3 is row 1, column 3. In the added
    // row the leading TAB leaves column 0 empty, the spoiled text falls in column 3 with four
    // dropped characters, and column 4 adds the fifth.
    const Case cases[] = {
        {"text", [&] { doc->Элемент(Rows::Text).setText(given); }, [&] { return doc->Элемент(Rows::Text).text(); }, 4,
         text},
        {"multi-line text", [&] { doc->Элемент(Rows::MultiLine).setText(given); },
         [&] { return doc->Элемент(Rows::MultiLine).text(); }, 4,
         "в поле \"Подпись ТЛМного\" на вкладке \"Титульный\""},
        {"label", [&] { doc->Элемент(Rows::Label).setText(given); }, [&] { return doc->Элемент(Rows::Label).text(); },
         4, "в поле \"Подпись ТЛНадпись\" на вкладке \"Титульный\""},
        {"combo text", [&] { combo.setText(given); }, [&] { return combo.text(); }, 4,
         "в поле \"Подпись ТЛСписок\" на вкладке \"Титульный\""},
        {"combo item of a user's list", [&] { combo.setListIndex(0); }, [&] { return combo.text(); }, 1,
         "в поле \"Подпись ТЛСписок\" на вкладке \"Титульный\"", "пункт"},
        {"calculated", [&] { doc->calculatedValues().setText(Rows::Calculated, given); },
         [&] { return doc->calculatedValues().text(Rows::Calculated); }, 4,
         "в поле \"Подпись ТЛРасчет\" на вкладке \"Титульный\""},
        {"cell", [&] { points->setTextMatrix(1, 3, given); }, [&] { return points->textMatrix(1, 3); }, 4, cell},
        {"cell by its index", [&] { points->setTextArray(points->cols() + 3, given); },
         [&] { return points->textMatrix(1, 3); }, 4, cell},
        {"cells of a row",
         [&] {
             points->setRowTexts(1, {{2, u"a"}, {3, given}});
         },
         [&] { return points->textMatrix(1, 3); }, 4, cell},
        // Cells split at TAB, so the first dropped names the cell it fell in.
        {"a row added", [&] { points->addItem(QStringLiteral("\t1\t2\tb\u0000 2\u0001\u007F\u0085\t\u0002")); },
         [&] { return points->textMatrix(2, 3); }, 5,
         "в ячейке строки 2 графы \"Графа ЧУТX\" таблицы \"Подпись ЧУТочки\" на вкладке \"План\"", "b 2"},
    };
    for (const Case& c : cases) {
        // Several cases write the same text to this cell; without the reset, a setter that did
        // nothing would still pass.
        points->setTextMatrix(1, 3, QString());
        c.set();
        EXPECT_EQ(c.value(), c.expected) << c.what;
        EXPECT_EQ(doc->droppedControls().count, c.count) << c.what;
        EXPECT_EQ(doc->droppedControls().first, c.place) << c.what;
        EXPECT_TRUE(observer.reports.isEmpty()) << "told at once: " << c.what;
        // The count is available at once, but the report waits for the event loop, which is run
        // here by hand.
        QCoreApplication::processEvents();
        EXPECT_EQ(observer.reports, QStringList{"Удалено управляющих символов: " + QString::number(c.count)
                                                + " (первый - " + c.place + ")"})
            << c.what;
        EXPECT_EQ(doc->droppedControls().count, 0) << "taken by the report: " << c.what;
        // The next case compares the complete list, so earlier reports must not remain in it.
        observer.reports.clear();
    }

    // Many texts given by one piece of code make one report, of all of them, naming the first.
    doc->Элемент(Rows::Text).setText("\x01");
    points->setTextMatrix(1, 3, "\x02\x03");
    QCoreApplication::processEvents();
    // One character from the field and two from the cell make three.
    EXPECT_EQ(observer.reports, QStringList{"Удалено управляющих символов: 3 (первый - " + text + ")"});
    doc->removeObserver(&observer);
}

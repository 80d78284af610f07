// The availability rules and the file cells of nested records in the started program, as a
// new user meets them: the position of a premises with no floors and its plans, and the
// statement of additional documents.
#include "app/program_fixture.h"
#include "editor/pages/flex_grid_model.h"
#include "frame/names.h"
#include "modal_script.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "support/screenshot.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QScopeGuard>
#include <QTableView>

using namespace kvx;
using nested_editor::frmMDMulti;

namespace {

// Looks up parts of an open nested window by element id and reads their availability. Like the
// window reference it holds, it is valid only while that window is open.
struct Window {
    frmMDMulti& w;
    int code(const char* id) const { return document::elementCode(1, w.record().НомерЗакладки(QString::fromUtf8(id))); }
    QWidget* part(const char* id, int p) const
    {
        // Part 0 is the value control and part 3 the button; a missing part gives null.
        return qobject_cast<QWidget*>(w.record().document().widget(code(id), p));
    }
    // The value control's enabled state as shown and as kept on the record.
    bool enabled(const char* id) const
    {
        // Every call also checks that the widget agrees with the record, so a test that asks for
        // one state verifies both. A missing control is reported and then counts as disabled
        // instead of being dereferenced. EXPECT is used because ASSERT cannot return from a
        // function with a result.
        QWidget* value = part(id, 0);
        EXPECT_NE(value, nullptr) << id;
        const bool kept = w.record().controlState(code(id), 0).enabled;
        EXPECT_EQ(value && value->isEnabled(), kept) << id;
        return kept;
    }
    bool headerGrey(const char* id) const
    {
        // False also covers an id whose value control is no table view or has another model.
        auto* view = qobject_cast<QTableView*>(part(id, 0));
        auto* model = view ? qobject_cast<editor::pages::FlexGridModel*>(view->model()) : nullptr;
        return model && model->fixedTextGrey();
    }
};

} // namespace

struct NestedInputProgram : test::ProgramTest {
    QAbstractButton* fillButton(const char* id) const
    {
        return qobject_cast<QAbstractButton*>(doc().widget(code(id), 3));
    }
};

// The tick box switches between two groups: ticked, the plans and the number on the plan are
// available and the floors are not; unticked, the reverse. In between, the plans table is filled
// through its file and scale lists.
TEST_F(NestedInputProgram, NoFloorsAndThePlansFiles)
{
    start();
    ASSERT_EQ(doc().definitions().SchemaVersionCode, 6);
    showSection("Характеристики");
    QAbstractButton* fill = fillButton("НомерБезЭтажаXML");
    ASSERT_NE(fill, nullptr);
    const QString folder = test::freshFolder(QStringLiteral("plans"));
    QStringList files;
    for (const char* name : {"план1.jpg", "план2.jpg", "план3.jpg"}) {
        files << platform::Files::join(folder, QString::fromUtf8(name));
        // The files really exist on disk before the file prompt hands out their paths.
        ASSERT_TRUE(platform::Files().writeBytesAtomically(files.last(), QByteArray("jpg")));
    }
    const auto steps = [&](frmMDMulti& w) {
        QApplication::setActiveWindow(&w);
        const Window win{w};
        EXPECT_EQ(w.record().pickedKind(), "PositionInObject");
        auto* box = qobject_cast<QCheckBox*>(win.part("PositionInObject/XMLTextNode", 0));
        ASSERT_NE(box, nullptr);
        // A click toggles, so a box that is already ticked is left alone.
        if (!box->isChecked())
            box->click();
        ASSERT_TRUE(box->isChecked());
        EXPECT_TRUE(win.enabled("PositionInObject/Position/@NumberOnPlan"));
        EXPECT_TRUE(win.enabled("PositionInObject/Position/Plans"));
        EXPECT_FALSE(win.enabled("PositionInObject/Levels"));
        EXPECT_TRUE(win.headerGrey("PositionInObject/Levels"));
        EXPECT_FALSE(win.headerGrey("PositionInObject/Position/Plans"));
        test::screenshot(w, "nested_position_no_floors");

        // "Выбрать файл…" in the plans table with three jpg files: a row each.
        document::FlexGrid& plans = *w.Элемент(win.code("PositionInObject/Position/Plans")).grid();
        // Stepping to column 2 first makes the last call a real move into cell (1, 1), which
        // brings the editor there.
        plans.setCol(2);
        plans.setRow(1);
        plans.setCol(1);
        QComboBox* list = nullptr;
        // Several list editors share this name, so the one in use is found by being visible.
        for (QComboBox* c : w.Frame1()->findChildren<QComboBox*>(QStringLiteral("CmT")))
            if (c->isVisible())
                list = c;
        ASSERT_NE(list, nullptr);
        // Queued before the entry is chosen, because choosing it asks for the files at once.
        test::prompts().answerOpenFiles(files);
        list->setCurrentIndex(list->findText(QStringLiteral("Выбрать файл…")));
        // Three files from row 1 on, plus the heading, make four rows; row r holds files[r - 1].
        ASSERT_EQ(plans.rows(), 4);
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(plans.textMatrix(r, 1), files[r - 1]);
        // Cancelled, the cell keeps its file.
        plans.setCol(2);
        plans.setRow(2);
        plans.setCol(1);
        // An empty list stands for a cancelled prompt.
        test::prompts().answerOpenFiles({});
        // The index is dropped first because QComboBox signals only a changed index; choosing the
        // same entry again would otherwise do nothing.
        list->setCurrentIndex(-1);
        list->setCurrentIndex(list->findText(QStringLiteral("Выбрать файл…")));
        EXPECT_EQ(plans.textMatrix(2, 1), files[1]);
        EXPECT_EQ(plans.rows(), 4);
        // "100" typed as the scale is committed as "1:100", which the save's check takes.
        plans.setCol(1);
        plans.setRow(1);
        plans.setCol(2);
        // Searched again, since the scale column has a list editor of its own.
        QComboBox* scale = nullptr;
        for (QComboBox* c : w.Frame1()->findChildren<QComboBox*>(QStringLiteral("CmT")))
            if (c->isVisible())
                scale = c;
        ASSERT_NE(scale, nullptr);
        scale->setFocus();
        QTest::keyClicks(scale->lineEdit(), QStringLiteral("100"));
        // Moving to another column commits the typed text, turning "100" into "1:100".
        plans.setCol(1);
        EXPECT_EQ(plans.textMatrix(1, 2), QStringLiteral("1:100"));
        test::screenshot(w, "nested_position_plans");

        // Unticked, the other way round.
        box->click();
        // The same box now gives the opposite of the ticked checks, heading colour included.
        EXPECT_FALSE(win.enabled("PositionInObject/Position/Plans"));
        EXPECT_TRUE(win.enabled("PositionInObject/Levels"));
        EXPECT_FALSE(win.headerGrey("PositionInObject/Levels"));
    };
    test::inOpenedRecord(fill, steps);
}

// Choosing the kind for additional documents leaves the kind itself and the folder number
// available and disables the listed fields of the other branch, along with a button.
TEST_F(NestedInputProgram, StatementOfAdditionalDocuments)
{
    // With this value the field opens StatementGKN; it must be stored before the program starts.
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"),
                                  QStringLiteral("МПЗаявлениеВерсия"), QStringLiteral("1"));
    // Later tests of this program open the request from the same field.
    const auto restore = qScopeGuard([] {
        // The guard runs on every way out, an early return from a failed ASSERT included.
        platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("Settings"),
                                        QStringLiteral("МПЗаявлениеВерсия"));
    });
    start();
    showSection("Титульный");
    QAbstractButton* fill = fillButton("XMLЗаявлениеXML");
    ASSERT_NE(fill, nullptr);
    const auto steps = [&](frmMDMulti& w) {
        QApplication::setActiveWindow(&w);
        w.resize(900, 1100);
        const Window win{w};
        ASSERT_EQ(w.record().pickedKind(), "StatementGKN");
        auto* kind = qobject_cast<QComboBox*>(win.part("StatementGKN/Type", 0));
        ASSERT_NE(kind, nullptr);
        const int i = kind->findText(QStringLiteral("Представление дополнительных документов"));
        // findText gives -1 for an absent entry, which would clear the choice instead of making
        // one.
        ASSERT_GE(i, 0);
        kind->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so it
        // is sent by hand.
        emit kind->activated(i);
        EXPECT_TRUE(win.enabled("StatementGKN/Type"));
        EXPECT_TRUE(win.enabled("StatementGKN/Statement/AdditionalDocument/NumberRegFolder"));
        for (const char* id : {"StatementGKN/Statement/StatementGKU/GKU/BasisConsideration/XMLTextNode",
                               "StatementGKN/Statement/StatementGKU/GKU/BasisConsideration/Other",
                               "StatementGKN/Statement/StatementGKU/GKUIS/Flat/XMLTextNode",
                               "StatementGKN/Statement/StatementGKU/Delivery/XMLTextNode",
                               "StatementGKN/Statement/StatementGKU/Delivery/LinkEmail",
                               "StatementGKN/Statement/StatementGKU/Delivery/OKUMFC/NameOKU",
                               "StatementGKN/Statement/StatementGKU/Delivery/Copy/XMLTextNode",
                               "StatementGKN/Statement/StatementGKU/Delivery/ReceiptPostAddress"})
            EXPECT_FALSE(win.enabled(id)) << id;
        QWidget* changeButton = win.part("StatementGKN/Statement/StatementGKU/GKUIS/Flat", 3);
        ASSERT_NE(changeButton, nullptr);
        EXPECT_FALSE(changeButton->isEnabled());
        test::screenshot(w, "nested_statement_additional_documents");
        // The page laid out again (scrolled) keeps the decision.
        w.VS1()->setValue(w.VS1()->maximum());
        // Since enabled compares widget and record, a control that came back enabled after
        // scrolling would fail here even with the record unchanged.
        EXPECT_FALSE(win.enabled("StatementGKN/Statement/StatementGKU/Delivery/LinkEmail"));
        w.VS1()->setValue(0);
    };
    test::inOpenedRecord(fill, steps);
}

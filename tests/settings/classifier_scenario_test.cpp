// A user picks a region through "Найти..." in a combo field of the built-in version-06
// definitions, on the offscreen platform: the page builder fills the combo from the
// classifier, the picker opens over the built-in dictionary, a search narrows it, the chosen
// row lands in the field and in its combo on the page.

#include "settings/classifier_combo.h"
#include "settings/classifier_picker.h"
#include "settings/services.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "editor/pages/section_pages.h"
#include "frame/names.h"
#include "platform/settings_store.h"
#include "settings_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace kvx::settings;
using namespace kvx::document;

namespace {

// Sets up the shared definitions and the shared document for a version 06 combo field, and stands
// in for the application's routing of the field's clicks to the picker.
class ClassifierScenario : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvx::test::clearProgramFolder();
        kvx::platform::SettingsStore::remove(kvx::frame::ApplicationTitle, QStringLiteral("Settings"));
        kvx::definitions::DefinitionStore& d = kvx::definitions::definitions();
        d.LoadDefinitionTables();
        // The order matters: tables are loaded, then the version is applied, and only then are the
        // field looked up and the document's copies built, so that both follow the version 06
        // definitions.
        d.applySchemaVersion(6);
        // Skipping here also skips the test body, so no test runs with `code` still at -1.
        if (d.НомерЗакладки(QStringLiteral("ДАдресСубъект")) < 0)
            GTEST_SKIP() << "the built-in version-06 fields are not there";
        document().unload();
        document().buildCopies();
        code = kvx::definitions::НомерЗакладки(QStringLiteral("ДАдресСубъект"));
        // The combo field's click, as the field events route it.
        document().setHandler(ControlFamily::Cm, FieldEvent::Click, [this](int c, FieldEventArgs&) {
            ++clicks;
            ElementHandle combo = Элемент(c);
            // An ordinary choice needs no more work; only the find entry opens the picker, with
            // the caption and the classifier name taken from the field's definition row.
            if (combo.text() == FindEntryText) {
                const int row = fieldRowOf(c);
                FindComboEntry(combo, kvx::definitions::definitions().Caption[row],
                               kvx::definitions::definitions().ListName[row], QString());
            }
        });
    }
    // The handler captures this fixture, while the document is shared and outlives it, so it must
    // be replaced before the fixture is destroyed.
    void TearDown() override { document().setHandler(ControlFamily::Cm, FieldEvent::Click, {}); }

    // Runs `steps` on the picker once it is shown modally.
    static void whenPickerShows(std::function<void(frmClsf&)> steps)
    {
        // A modal window blocks the code that opens it, so the steps are queued beforehand and run
        // in the picker's own event loop. They are captured by value because the parameter is gone
        // by the time the timer fires.
        QTimer::singleShot(0, [steps] {
            auto* picker = qobject_cast<frmClsf*>(QApplication::activeModalWidget());
            ASSERT_TRUE(picker) << "the picker is not shown";
            steps(*picker);
        });
    }

    int code = -1;
    int clicks = 0;
};

TEST_F(ClassifierScenario, PicksARegionThroughFind)
{
    const int declaration = kvx::definitions::НомерРаздела(QStringLiteral("Декларация"));
    // The section is added and given one copy before the pages are built, since the test needs its
    // tab and its combo.
    document().sectionCopies().setAdded(declaration, 1, true);
    document().sectionCopies().setCopyCount(declaration, 1);
    // The pages route the combo's events themselves, to the picker that the settings give them.
    kvx::editor::pages::SectionPages pages(document());
    connectSectionPages(pages);
    pages.resize(1000, 700);
    pages.show();
    pages.BuildSectionPages(false, 0);
    pages.FormLoadedFlag = true;
    for (int i = 0; i < pages.TS1()->count(); ++i)
        if (pages.TS1()->tabText(i) == QStringLiteral("Декларация"))
            pages.TS1()->setCurrentIndex(i);
    auto* box = qobject_cast<QComboBox*>(document().widget(code, 0));
    ASSERT_TRUE(box) << "the combo of the field is not on the page";
    ASSERT_EQ(box->itemText(0), FindEntryText);
    // The find entry and 87 regions.
    ASSERT_EQ(box->count(), 88);

    QString title;
    QStringList shown;
    // The steps write to locals of the test, which stay alive because the picker opens and closes
    // before the test ends.
    whenPickerShows([&](frmClsf& picker) {
        title = picker.windowTitle();
        for (QChar c : QStringLiteral("моск обл"))
            QTest::sendKeyEvent(QTest::Click, picker.cmFind->lineEdit(), Qt::Key_A, QString(c), Qt::NoModifier, 10);
        // The search starts only after a pause in typing, so the tree is read once that delay has
        // passed.
        QTest::qWait(600);
        for (int i = 0; i < picker.trV->topLevelItemCount(); ++i)
            shown.append(picker.trV->topLevelItem(i)->text(0));
        picker.trV->setCurrentItem(picker.trV->topLevelItem(0));
        picker.bPrint->click();
    });
    // The user chooses "Найти..." in the combo.
    box->setCurrentIndex(0);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand. The picker opens and closes inside this call, and the results can be
    // checked right after it.
    emit box->activated(0);

    EXPECT_EQ(title, QStringLiteral("Найти: Субъект Российской Федерации"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("50 Московская область")});
    // The node reads "50 Московская область", but the combo's entries have no code, so the field
    // receives the text alone.
    EXPECT_EQ(Элемент(code).text(), QStringLiteral("Московская область"));
    EXPECT_EQ(box->currentText(), QStringLiteral("Московская область"));
    EXPECT_EQ(readSearchHistory(), QStringList{QStringLiteral("моск обл")});
}

TEST_F(ClassifierScenario, CancelOrClosingKeepsTheFieldsValue)
{
    ElementHandle combo = Элемент(code);
    FillClassifierCombo(combo, QStringLiteral("dRegionsRF"), QString());
    // The value is set after filling, because filling leaves the combo with no row selected.
    combo.setText(QStringLiteral("Московская область"));
    const std::function<void(frmClsf&)> ways[] = {[](frmClsf& picker) { picker.bCancel->click(); },
                                                  [](frmClsf& picker) { picker.close(); }};
    for (const auto& way : ways) {
        whenPickerShows(way);
        // Choosing the find entry puts its text into the field and calls the click handler, which
        // returns once the picker has closed. The former value therefore has to be restored, not
        // merely left alone, and the list must keep its 88 entries.
        combo.setListIndex(0); // "Найти..."
        EXPECT_EQ(Элемент(code).text(), QStringLiteral("Московская область"));
        EXPECT_EQ(Элемент(code).items().size(), 88);
    }
}

// The same with a widget combo, as the nested-record editor has them.
TEST_F(ClassifierScenario, WidgetComboOverDocumentClassifier)
{
    QComboBox box;
    FillClassifierCombo(&box, QStringLiteral("dAllDocuments06"), QString());
    ASSERT_EQ(box.itemText(0), FindEntryText);
    // The steps are queued before FindComboEntry, which does not return until the picker is
    // closed.
    whenPickerShows([](frmClsf& picker) {
        picker.cmFind->setEditText(QStringLiteral("дипломатический"));
        picker.searchNow();
        QList<QTreeWidgetItem*> found = picker.trV->findItems(QStringLiteral("008001006000 Дипломатический паспорт"),
                                                              Qt::MatchExactly | Qt::MatchRecursive);
        // The search may leave other rows as well, so the node is found by its full text, and
        // first() below relies on there being one.
        ASSERT_EQ(found.size(), 1);
        picker.trV->setCurrentItem(found.first());
        // Return in the tree chooses the current row, as the button does.
        QTest::keyClick(picker.trV, Qt::Key_Return);
    });
    FindComboEntry(&box, QStringLiteral("Документ"), QStringLiteral("dAllDocuments06"), QString());
    // The code that leads the node text moves into brackets behind the name, the form that this
    // classifier's entries have.
    EXPECT_EQ(box.currentText(), QStringLiteral("Дипломатический паспорт (008001006000)"));
}

} // namespace

// The choice dialogs of the declaration copy and of the characteristics copy as the user meets
// them, and the default conclusion of the template menu.

#include "calculated-fields/declaration.h"
#include "calculation/widgets/services.h"
#include "definitions/definition_store.h"
#include "document/document.h"
#include "editor/fields/field_actions.h"
#include "frame/dialog_state.h"
#include "frame/widgets/choice_dialog.h"
#include "support/test_env.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kvx;
using calculation::CopyChoiceItem;

namespace {

// Runs `choose` while `step` handles the choice dialog it shows; a dialog the step leaves open is
// cancelled.
template <typename Choose>
std::optional<int> withChoiceDialog(Choose choose, const std::function<void(frame::frmInput&)>& step)
{
    bool shown = false;
    QTimer poll;
    poll.setSingleShot(true);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* input = qobject_cast<frame::frmInput*>(QApplication::activeModalWidget());
        // Without a dialog of this type the step is not run and shown stays false, which fails the
        // check after the call.
        if (!input)
            return;
        shown = true;
        step(*input);
        // An accepted dialog is already hidden and must keep its result. One still open has to be
        // closed here, or its modal loop would not return and the test would hang.
        if (input->isVisible())
            input->reject();
    });
    // Started before choose(), which blocks until the dialog closes, so the timer fires from the
    // dialog's own event loop. Started afterwards, it would find nothing to handle.
    poll.start(0);
    const std::optional<int> r = choose();
    EXPECT_TRUE(shown) << "no choice dialog";
    return r;
}

TEST(DeclarationChoice, ListsTheOtherCopiesAndGivesTheChosenOne)
{
    struct Case {
        QList<CopyChoiceItem> items;
        // -1 means nothing is chosen when the dialog opens, as with two entries; a lone entry is
        // chosen already, at index 0.
        int preselected;
        int pick; // the entry chosen before OK; -2: Cancel
        // This is the copy number, not the index. -1 stands for OK without a choice and nullopt
        // for Cancel, so a caller can tell the two apart.
        std::optional<int> result;
    };
    // Index and copy number differ here: entry 1 is copy 3, so a chooser that returned the index
    // would fail.
    const QList<CopyChoiceItem> two = {{QStringLiteral("Декларация"), 1}, {QStringLiteral("Декларация (3)"), 3}};
    const Case cases[] = {
        {two, -1, 1, 3},
        {two, -1, -1, -1},           // OK with nothing chosen
        {two, -1, -2, std::nullopt}, // Cancel
        {{{QStringLiteral("Декларация (2)"), 2}}, 0, 0, 2},
    };
    for (const Case& c : cases) {
        frame::DialogMode() = 77; // whatever an earlier dialog left
        QStringList listed;
        // currentIndex() does not return -2, so a step that did not run cannot pass for one that
        // found nothing chosen.
        int preselected = -2;
        const auto step = [&](frame::frmInput& input) {
            EXPECT_EQ(input.mode(), frame::ChoiceModeDeclaration);
            for (int i = 0; i < input.Cm1->count(); ++i)
                listed << input.Cm1->itemText(i);
            // Read before the pick below changes it.
            preselected = input.Cm1->currentIndex();
            // Left open, the dialog is rejected by withChoiceDialog, which makes this the Cancel
            // case.
            if (c.pick == -2)
                return;
            input.Cm1->setCurrentIndex(c.pick);
            input.bPrint_Click();
        };
        const std::optional<int> r =
            withChoiceDialog([&] { return calculation::widgets::chooseDeclarationCopy(c.items); }, step);
        EXPECT_EQ(listed.size(), c.items.size());
        // value(0) gives an empty string for an empty list, so a failed size check above does not
        // lead to an out-of-range access.
        EXPECT_EQ(listed.value(0), c.items[0].caption);
        EXPECT_EQ(preselected, c.preselected);
        EXPECT_EQ(r, c.result);
        // Back to 0 from the 77 set above: the mode outlives the dialog, and a value left behind
        // would still be there for the next one.
        EXPECT_EQ(frame::DialogMode(), 0);
    }
}

} // namespace

namespace characteristics_choice_test {

TEST(CharacteristicsChoice, OffersTheCopiesWithTheFirstChosen)
{
    const QList<CopyChoiceItem> items = {{QStringLiteral("Характеристики"), 1},
                                         {QStringLiteral("Характеристики (3)"), 3}};
    for (const int pick : {1, 0, -2}) {
        frame::DialogMode() = 77;
        const auto step = [&](frame::frmInput& input) {
            EXPECT_EQ(input.mode(), frame::ChoiceModeCopyFrom);
            EXPECT_EQ(input.windowTitle(), QStringLiteral("Рассчитать из раздела..."));
            EXPECT_EQ(input.Frame6->title(), QStringLiteral("Выберите раздел из списка:"));
            EXPECT_EQ(input.Est->count(), 2);
            // The first entry is chosen although there are two; the declaration dialog leaves two
            // entries unchosen.
            EXPECT_EQ(input.Est->currentIndex(), 0);
            if (pick == -2)
                return; // Cancel
            input.Est->setCurrentIndex(pick);
            input.bPrint_Click();
        };
        const std::optional<int> r =
            withChoiceDialog([&] { return calculation::widgets::chooseCharacteristicsCopy(items); }, step);
        // The list is indexed in the second branch alone, so the -2 that means Cancel is not used
        // as an index. Pick 1 gives copy 3 and pick 0 copy 1.
        EXPECT_EQ(r, pick == -2 ? std::nullopt : std::optional<int>(items[pick].copy));
        EXPECT_EQ(frame::DialogMode(), 0);
    }
}

} // namespace characteristics_choice_test

namespace default_conclusion_test {

// "Расчет по умолчанию" of the conclusion's template menu, as the menu's click runs it.
TEST(DefaultConclusion, TheTemplateMenuAsksBeforeAFilledConclusionIsRewritten)
{
    definitions::DefinitionStore& defs = definitions::definitions();
    // Section and field numbers are looked up by name further down, so the tables and the schema
    // version come first.
    defs.LoadDefinitionTables();
    defs.applySchemaVersion(6);
    document::Document& doc = document::document();
    // The document comes from a global accessor and may hold what an earlier test left, so it is
    // unloaded before the copies are built.
    doc.unload();
    doc.buildCopies();
    const int section = defs.НомерРаздела(QStringLiteral("Заключение"));
    doc.sectionCopies().setAdded(section, 1, true);
    doc.buildCopy(section, 1);
    const int code = defs.НомерЗакладки(QStringLiteral("ЗИ"));
    // The field needs text of its own, because the question is about overwriting it.
    doc.Элемент(code).setText(QStringLiteral("Свой текст"));

    calculation::widgets::registerServices();
    editor::fields::FieldActions& menu = editor::fields::fieldActions();
    // Set by hand, since no right click has opened the menu: the field the click works on and the
    // list whose entry 0 it runs.
    menu.PopupFieldCode = code;
    menu.TemplateList = {QStringLiteral("Расчет по умолчанию")};
    // The answer has to be waiting before the click, because the question is asked and answered
    // inside it.
    test::prompts().answer(platform::Answer::No);
    menu.КРНаименование1_Click(0);
    EXPECT_EQ(doc.Элемент(code).text(), QStringLiteral("Свой текст"));
    test::prompts().answer(platform::Answer::Yes);
    menu.КРНаименование1_Click(0);
    EXPECT_TRUE(doc.Элемент(code).text().startsWith(QStringLiteral("Настоящий технический план помещения")));
    // Two questions in all: answering No does not switch the question off for the next click.
    EXPECT_EQ(test::prompts().texts(), QStringList(2, calculated_fields::ConclusionRefillQuestion));
}

} // namespace default_conclusion_test

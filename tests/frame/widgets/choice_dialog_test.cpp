/*
 * Drives frmInput in both of its modes with real mouse and key events and checks what the caller
 * gets back through the shared DialogMode, DialogAccepted and DialogChoice. Each dialog is built
 * by load, which resets these values first; the tests then look at the widgets directly or hand
 * the user's steps to runModal. The modes answer in different places: the declaration mode puts
 * the item data into DialogChoice, the copy mode overwrites DialogMode with it. The arrangement is
 * checked in twips against choiceDialogLayout and in pixels against the built window.
 */
#include "frame/widgets/choice_dialog.h"

#include "frame/commands.h"
#include "frame/dialog_state.h"
#include "frame/widgets/window_placement.h"
#include "platform/widgets/qt_prompts.h"
#include "support/test_env.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace kvx::frame;
using kvx::platform::Answer;
using kvx::platform::MessageIcon;

namespace {

// The caller's side of the protocol: mode set, accepted flag cleared, choice zeroed.
std::unique_ptr<frmInput> load(qint32 mode)
{
    // Has to come before the constructor: hidden frames, button text and window height already
    // differ by mode when load returns.
    DialogMode() = mode;
    DialogAccepted() = false;
    DialogChoice() = 0;
    auto d = std::make_unique<frmInput>();
    QComboBox* list = mode == ChoiceModeCopyFrom ? d->Est : d->Cm1;
    list->addItem(QStringLiteral("Декларация 2"), 2);
    list->addItem(QStringLiteral("Декларация 5"), 5);
    // QComboBox selects the first item added to an empty list by itself, so the index goes back to
    // -1; otherwise the "nothing chosen" case would start with an entry chosen.
    list->setCurrentIndex(-1);
    return d;
}

// Shows the dialog modally and runs the steps of the user while it is open; true when the
// dialog closed by itself afterwards.
bool runModal(frmInput& d, const std::function<void()>& user)
{
    bool stuck = false;
    // Queued before exec(), the call runs inside the dialog's own event loop, when the dialog is
    // already open. The references it captures stay valid, because exec() returns before this
    // function does.
    QTimer::singleShot(0, &d, [&] {
        user();
        if (d.isVisible()) {
            stuck = true;
            // Without this a dialog that stays open would keep exec() from returning, and the
            // whole test run would hang.
            d.done(QDialog::Rejected);
        }
    });
    d.exec();
    return !stuck;
}

int pixelsY(int twips)
{
    // Gives whole pixels, the unit of QWidget::height(): with 15 twips to a pixel, for example, a
    // height of 1790 becomes 119.
    return int(std::lround(twips / twipsPerPixelY()));
}

} // namespace

TEST(ChoiceDialog, DeclarationModeArrangement)
{
    auto d = load(ChoiceModeDeclaration);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Декларация: копирование"));
    EXPECT_EQ(d->Frame2->title(), QStringLiteral("Выберите раздел, из которого копировать:"));
    EXPECT_EQ(d->bPrint->text(), QStringLiteral("OK")); // Latin letters
    EXPECT_EQ(d->bCancel->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(d->Комманда2->text(), QStringLiteral("Помощь"));
    // isHidden() and not isVisible(): the dialog is not shown in this test, so no child is visible
    // yet, while isHidden() still tells which frame was hidden on purpose.
    EXPECT_FALSE(d->Frame2->isHidden());
    EXPECT_TRUE(d->Frame6->isHidden());
    EXPECT_TRUE(d->Cm1->isEditable());
}

TEST(ChoiceDialog, DeclarationModeResult)
{
    struct Case {
        const char* what;
        std::function<void(frmInput&)> choose;
        qint32 choice;
    };
    const Case cases[] = {
        {"nothing chosen", [](frmInput&) {}, -1},
        {"second entry", [](frmInput& d) { d.Cm1->setCurrentIndex(1); }, 5},
        {"a text of no entry typed",
         [](frmInput& d) {
             d.Cm1->setCurrentIndex(0);
             // Setting the text of the line edit leaves currentIndex() at 0, the entry with data
             // 2. The expected -1 therefore shows that the typed text counts and not the index
             // alone.
             d.Cm1->lineEdit()->setText(QStringLiteral("Декларация 9"));
         },
         -1},
    };
    for (const Case& c : cases) {
        auto d = load(ChoiceModeDeclaration);
        EXPECT_TRUE(runModal(*d, [&] {
            c.choose(*d);
            QTest::mouseClick(d->bPrint, Qt::LeftButton);
        })) << c.what;
        // Holds for the answer -1 too: this mode closes on OK with nothing chosen, where the copy
        // mode refuses.
        EXPECT_TRUE(DialogAccepted()) << c.what;
        EXPECT_EQ(DialogChoice(), c.choice) << c.what;
        EXPECT_EQ(DialogMode(), ChoiceModeDeclaration);
    }
}

TEST(ChoiceDialog, CopyFromModeRefusesAnEmptyChoice)
{
    auto d = load(ChoiceModeCopyFrom);
    d->setWindowTitle(QStringLiteral("Копировать все поля из раздела..."));
    d->Frame6->setTitle(QStringLiteral("Выберите раздел из списка:"));
    EXPECT_GE(d->width(), kvx::platform::titleBarWidth(*d)) << "the title is shown whole";
    // Looks like the "OK" of the declaration mode but is a different string, so the literal of one
    // test cannot be copied into the other.
    EXPECT_EQ(d->bPrint->text(), QStringLiteral("ОК")); // Cyrillic letters
    EXPECT_TRUE(d->Frame2->isHidden());
    EXPECT_FALSE(d->Est->isEditable());

    kvx::test::prompts().answer(Answer::Ok);
    bool openAfterRefusal = false;
    EXPECT_TRUE(runModal(*d, [&] {
        QTest::mouseClick(d->bPrint, Qt::LeftButton);
        // Noted between the two clicks, since after the second one the dialog is closed whether or
        // not the first was refused.
        openAfterRefusal = d->isVisible();
        EXPECT_EQ(DialogMode(), ChoiceModeCopyFrom);
        EXPECT_FALSE(DialogAccepted());
        d->Est->setCurrentIndex(0);
        QTest::mouseClick(d->bPrint, Qt::LeftButton);
    }));
    EXPECT_TRUE(openAfterRefusal);
    ASSERT_EQ(kvx::test::prompts().shown().size(), 1u);
    EXPECT_EQ(kvx::test::prompts().shown()[0].text, QStringLiteral("Выберите значение из списка!"));
    EXPECT_EQ(kvx::test::prompts().shown()[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(DialogAccepted());
    // The mode itself is gone after an accepted choice: DialogMode went in as ChoiceModeCopyFrom
    // and comes out as the answer.
    EXPECT_EQ(DialogMode(), 2); // the item data of "Декларация 2"
}

// Cancel, Esc and the close box change no shared value, so the caller must look at the
// accepted flag before it reads the result.
TEST(ChoiceDialog, CancelChangesNothing)
{
    const std::function<void(frmInput&)> cancels[] = {
        [](frmInput& d) { QTest::mouseClick(d.bCancel, Qt::LeftButton); },
        [](frmInput& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](frmInput& d) { d.close(); },
    };
    for (qint32 mode : {ChoiceModeDeclaration, ChoiceModeCopyFrom}) {
        for (const auto& cancel : cancels) {
            // The entry with data 5 is selected before the cancel, so a selection passed on by
            // mistake would show as 5 in DialogChoice or DialogMode.
            auto d = load(mode);
            (mode == ChoiceModeCopyFrom ? d->Est : d->Cm1)->setCurrentIndex(1);
            EXPECT_TRUE(runModal(*d, [&] { cancel(*d); })) << mode;
            EXPECT_FALSE(DialogAccepted()) << mode;
            EXPECT_EQ(DialogMode(), mode);
            EXPECT_EQ(DialogChoice(), 0);
        }
    }
}

TEST(ChoiceDialog, EnterPressesOk)
{
    for (qint32 mode : {ChoiceModeDeclaration, ChoiceModeCopyFrom}) {
        auto d = load(mode);
        QComboBox* list = mode == ChoiceModeCopyFrom ? d->Est : d->Cm1;
        list->setCurrentIndex(1);
        EXPECT_TRUE(runModal(*d, [&] {
            // The focus is on the list and not on the button, so Enter has to reach OK from there.
            // When no widget of the application has the focus, the key goes to the dialog itself.
            list->setFocus();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d.get(), Qt::Key_Return);
        })) << mode;
        EXPECT_TRUE(DialogAccepted()) << mode;
        EXPECT_EQ(mode == ChoiceModeCopyFrom ? DialogMode() : DialogChoice(), 5) << mode;
    }
}

TEST(ChoiceDialog, Layout)
{
    const ChoiceDialogLayout plain = choiceDialogLayout(ChoiceModeDeclaration);
    EXPECT_EQ(plain.listFrame, QRect(60, 120, 4575, 975));
    EXPECT_EQ(plain.buttons[0], QRect(20, 1320, 1215, 315));
    EXPECT_EQ(plain.buttons[1].left(), 1320);
    EXPECT_EQ(plain.buttons[2].left(), 3370);
    // Adds top and height, 1320 + 315 = 1635, because QRect::bottom() is one less than that sum.
    EXPECT_GE(plain.height, plain.buttons[0].top() + plain.buttons[0].height());

    // Fitted to the list: frame 35 twips right of its place, buttons 50 below it, the window
    // as high as the frame, one button row and 500 twips.
    const ChoiceDialogLayout fitted = choiceDialogLayout(ChoiceModeCopyFrom);
    EXPECT_EQ(fitted.listFrame, QRect(95, 0, 4575, 975));
    for (const QRect& b : fitted.buttons) {
        EXPECT_EQ(b.top(), 975 + 50);
        EXPECT_EQ(b.size(), QSize(1215, 315));
    }
    EXPECT_EQ(fitted.height, 975 + 315 + 500);
    EXPECT_EQ(fitted.width, plain.width);

    EXPECT_EQ(load(ChoiceModeCopyFrom)->height(), pixelsY(fitted.height));
    EXPECT_EQ(load(ChoiceModeDeclaration)->height(), pixelsY(plain.height));
}

TEST(ChoiceDialog, HelpRunsTheHelpCommandAndStaysOpen)
{
    int helped = 0;
    registerCommand(QStringLiteral("Help"), [&] { ++helped; });
    auto d = load(ChoiceModeCopyFrom);
    bool open = false;
    EXPECT_TRUE(runModal(*d, [&] {
        QTest::mouseClick(d->Комманда2, Qt::LeftButton);
        open = d->isVisible();
        // Closes the dialog that Help left open; otherwise runModal would force it shut and return
        // false.
        QTest::mouseClick(d->bCancel, Qt::LeftButton);
    }));
    // The registered function refers to the local counter, so it is replaced before the counter
    // goes out of scope.
    registerCommand(QStringLiteral("Help"), nullptr);
    EXPECT_EQ(helped, 1);
    EXPECT_TRUE(open);
}

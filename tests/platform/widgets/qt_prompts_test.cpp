#include "platform/widgets/qt_prompts.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kvx::platform;

TEST(QtPrompts, MessageBoxHasTitleIconAndDefaultButton)
{
    QtPrompts qt;
    Prompts::setApplicationTitle("Сорвин: Dovadev evevedize");
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Сорвин: Dovadev evevedize");
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        ASSERT_EQ(box->buttons().size(), 3);
        EXPECT_EQ(box->defaultButton()->text(), "Нет");
        checked = true;
        box->defaultButton()->click();
    });
    EXPECT_EQ(qt.message("Текст", MessageIcon::Warning, MessageButtons::YesNoCancel, Answer::No, ""), Answer::No);
    EXPECT_TRUE(checked);
}

TEST(QtPrompts, PasswordIsTypedUnseen)
{
    QtPrompts qt;
    Prompts::setApplicationTitle("Сорвин: Dovadev evevedize");
    for (bool accept : {true, false}) {
        bool checked = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Сорвин: Dovadev evevedize");
            auto* edit = dialog->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
            edit->insert("секрет 1"); // as typed: keyClicks takes Latin letters only
            kvx::test::screenshot(*dialog, "password-prompt");
            checked = true;
            accept ? dialog->accept() : dialog->reject();
        });
        const std::optional<QString> given = qt.password("Введите пароль закрытого ключа из файла \"ключ.p12\":", "");
        EXPECT_TRUE(checked);
        EXPECT_EQ(given, accept ? std::optional<QString>("секрет 1") : std::nullopt);
    }
}

// A short message's box is wide enough for its title.
TEST(QtPrompts, AShortMessageShowsItsWholeTitle)
{
    QtPrompts qt;
    Prompts::setApplicationTitle("Сорвин: Dovadev evevedize 1.0.0");
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        kvx::test::screenshot(*box, "short-message");
        const QFontMetrics title(box->font());
        EXPECT_GE(box->width(), title.horizontalAdvance(box->windowTitle()) + 120) << box->width();
        checked = true;
        box->defaultButton()->click();
    });
    qt.information("Добавлено соединений: 3.");
    EXPECT_TRUE(checked);
}

// A task that runs long shows its progress with the text and the cancel button; a click on
// "Отмена" is heard by the next report, and the window closes with the task.
TEST(QtPrompts, ALongTaskShowsItsProgressAndHearsTheCancel)
{
    QtPrompts qt;
    Prompts::setApplicationTitle("Сорвин");
    const auto window = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible())
                return p;
        return static_cast<QProgressDialog*>(nullptr);
    };
    {
        std::unique_ptr<Progress> progress = qt.progress(QStringLiteral("Идет импорт координат..."), {});
        EXPECT_TRUE(progress->step(1, 100));
        EXPECT_EQ(window(), nullptr) << "a short task shows nothing";
        QTest::qWait(700);
        EXPECT_TRUE(progress->step(40, 100));
        QProgressDialog* shown = window();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->labelText(), QStringLiteral("Идет импорт координат..."));
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("Сорвин"));
        EXPECT_EQ(shown->value(), 400);
        kvx::test::screenshot(*shown, "import-progress");
        const QList<QPushButton*> buttons = shown->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons.front()->text(), QStringLiteral("Отмена"));
        buttons.front()->click();
        EXPECT_FALSE(progress->step(41, 100));
    }
    EXPECT_EQ(window(), nullptr);
}

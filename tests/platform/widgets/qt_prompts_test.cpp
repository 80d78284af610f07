#include "platform/widgets/qt_prompts.h"

#include <QApplication>
#include <QMessageBox>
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

/*
 * Drives the Qt prompts through real windows and checks both what the user sees and what the
 * caller gets back. A modal prompt does not return until its window closes, so the tests first
 * queue a zero-delay timer; its lambda runs inside the prompt's event loop, finds the window,
 * inspects it and closes it. The `checked` flag, read after the call, shows that the lambda got to
 * its end, because an ASSERT inside it leaves the lambda and not the test. Progress works
 * differently: the test calls step() itself and looks for the window between reports. The
 * application title is set through a static call and shared, so tests that look at it set it
 * first.
 */
#include "platform/widgets/qt_prompts.h"
#include "support/screenshot.h"
#include "support/test_env.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace kvx::platform;

TEST(QtPrompts, MessageBoxHasTitleIconAndDefaultButton)
{
    QtPrompts qt;
    Prompts::setApplicationTitle("Сорвин: Dovadev evevedize");
    bool checked = false;
    // Queued before message() is called, since that call blocks. When the timer fires, the box is
    // open and is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Сорвин: Dovadev evevedize");
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        ASSERT_EQ(box->buttons().size(), 3);
        EXPECT_EQ(box->defaultButton()->text(), "Нет");
        checked = true;
        // The click ends the modal loop. As the button labelled "Нет" is the one clicked, the
        // Answer::No returned below also proves that label and answer belong together.
        box->defaultButton()->click();
    });
    EXPECT_EQ(qt.message("Текст", MessageIcon::Warning, MessageButtons::YesNoCancel, Answer::No, ""), Answer::No);
    EXPECT_TRUE(checked);
}

TEST(QtPrompts, PasswordIsTypedUnseen)
{
    QtPrompts qt;
    Prompts::setApplicationTitle("Сорвин: Dovadev evevedize");
    // Both ways of leaving the dialog, with the same text typed each time.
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
        // A rejected dialog gives nullopt although text was typed, so callers can tell a cancel
        // from a password, even an empty one.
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
        // The title is measured in the box's own font, and the box must be at least 120 pixels
        // wider than that: a title of 300 pixels needs a box of 420.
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
    // Finds the visible progress window among the top-level widgets. A hidden one counts as none,
    // so the same lambda serves before the window appears and after the task ends.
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
        // The wait lets the task count as a long one; the window is looked for after the next
        // report, not after the wait alone.
        QTest::qWait(700);
        EXPECT_TRUE(progress->step(40, 100));
        QProgressDialog* shown = window();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->labelText(), QStringLiteral("Идет импорт координат..."));
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("Сорвин"));
        // 40 of 100 arrives as 400, so the bar's value is scaled and is not the task's own count.
        EXPECT_EQ(shown->value(), 400);
        kvx::test::screenshot(*shown, "import-progress");
        const QList<QPushButton*> buttons = shown->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons.front()->text(), QStringLiteral("Отмена"));
        buttons.front()->click();
        // The click does not interrupt the task. The task learns of it from step() returning false
        // and has to stop by itself.
        EXPECT_FALSE(progress->step(41, 100));
    }
    // Destroying the Progress object at the end of the block above takes the window away.
    EXPECT_EQ(window(), nullptr);
}

// An input box is as wide as the path it offers, its title whole, within the screen.
TEST(QtPrompts, AnInputBoxShowsItsWholeText)
{
    QtPrompts qt;
    Prompts::setApplicationTitle("Сорвин: Dovadev evevedize 1.0.0");
    const QString path = "TP/Package/FormParcels/NewParcel/EntitySpatial/SpatialElement/SpelementUnit/Ordinate/@X";
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* edit = dialog->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        kvx::test::screenshot(*dialog, "input-path");
        // The inner width is compared, without the edit's frame, because that is the room the text
        // has. The next check sets the upper bound: however long the path, the dialog stays within
        // the screen's usable width.
        EXPECT_GE(edit->contentsRect().width(), edit->fontMetrics().horizontalAdvance(path)) << edit->width();
        EXPECT_LE(dialog->width(), dialog->screen()->availableGeometry().width());
        checked = true;
        dialog->accept();
    });
    EXPECT_EQ(qt.input("Путь узла:", "Копирование пути узла схемы", path), path);
    EXPECT_TRUE(checked);
}

// A file dialog shows the name, size, type and date of its files whole, a long name too, and the
// next one opens at the size the user gave the last.
TEST(QtPrompts, AFileDialogShowsItsColumnsWholeAndKeepsItsSize)
{
    QtPrompts qt;
    const QString folder = kvx::test::freshFolder();
    const QString longName =
        QStringLiteral("Технический план помещения по адресу г. Тверь, ул. Советская, д. 1, кв. 15 (изменение).pdf");
    // Four files, the number of rows the timer below waits for. The long name tests the first
    // column, the different suffixes the type column.
    for (const QString& name :
         QStringList{"Технический план.pdf", "Протокол формирования ZIP.txt", "схема.xsd", longName}) {
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(123456, 'x'));
    }
    QSize given;
    // The first run measures the columns and resizes the dialog; the second opens a new one and
    // looks only at its size.
    for (int run = 0; run < 2; ++run) {
        bool checked = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* view = dialog->findChild<QTreeView*>("treeView");
            ASSERT_NE(view, nullptr);
            // Qt's file model reads the folder in the background, so the rows may come after the
            // dialog is shown. Measuring earlier would pass over an empty view.
            ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 4; }));
            QApplication::processEvents();
            if (run == 0) {
                kvx::test::screenshot(*dialog, "file-dialog");
                // The style's margins on either side of a cell's text.
                const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
                const int icon = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
                // The name cell holds an icon and a text, so the margins count twice. With a focus
                // margin of 2, `margins` is 2 * (2 + 1) = 6 and the column needs text + icon + 12.
                EXPECT_LE(view->fontMetrics().horizontalAdvance(longName) + icon + 2 * margins, view->columnWidth(0))
                    << "the long name";
                for (int r = 0; r < 4; ++r)
                    for (int c = 1; c < view->header()->count(); ++c) {
                        // A hidden column has width 0 and would fail the comparison for nothing.
                        if (view->isColumnHidden(c))
                            continue;
                        const QModelIndex i = view->model()->index(r, c, view->rootIndex());
                        const QString text = i.data().toString();
                        EXPECT_LE(view->fontMetrics().horizontalAdvance(text) + margins, view->columnWidth(c))
                            << text.toStdString() << " in column " << c;
                    }
                // Differs from the size the dialog opened with, so the second run cannot match by
                // opening at its default: 800 by 500 would become 770 by 480.
                given = dialog->size() - QSize(30, 20);
                dialog->resize(given);
            } else {
                EXPECT_EQ(dialog->size(), given);
            }
            checked = true;
            // Cancelling gives an empty list from openFiles(), and the size is still kept for the
            // next dialog.
            dialog->reject();
        });
        FileRequest r;
        r.startFolder = folder;
        r.filters = {"Все файлы (*)"};
        EXPECT_TRUE(qt.openFiles(r).isEmpty());
        EXPECT_TRUE(checked) << run;
    }
}

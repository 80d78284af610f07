#pragma once
// The program as started, for the scenarios of tests/app: every subsystem joined, a main
// window shown on a program folder of the test's own, and the means to reach a table's cells
// on the screen.

#include "app/program_services.h"
#include "definitions/definition_store.h"
#include "document/document.h"
#include "editor/pages/section_pages.h"
#include "frame/names.h"
#include "mainwindow/form1.h"
#include "platform/settings_store.h"
#include "support/test_env.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace kvx::test {

// What a test does with one modal dialog the program shows.
using DialogStep = std::function<void(QWidget&)>;

// Clicks the dialog's visible button of that text.
inline void clickDialogButton(QWidget& dialog, const char* text)
{
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8(text) && b->isVisible()) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << text << " in " << dialog.objectName().toStdString();
}

// Runs the action, each modal dialog it shows handled by the next step; a dialog beyond the
// steps fails the test and is cancelled, and so does a step left over.
inline void runWithDialogs(const std::function<void()>& action, std::vector<DialogStep> steps)
{
    std::deque<DialogStep> queue(steps.begin(), steps.end());
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&queue] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->isVisible() || m->property("kvxHandled").toBool())
            return;
        m->setProperty("kvxHandled", true);
        if (queue.empty()) {
            ADD_FAILURE() << "unexpected dialog " << m->objectName().toStdString();
            clickDialogButton(*m, "Отмена");
            return;
        }
        const DialogStep s = queue.front();
        queue.pop_front();
        s(*m);
    });
    poll.start();
    action();
    poll.stop();
    EXPECT_TRUE(queue.empty()) << queue.size() << " dialogs not shown";
}

class ProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        programFolder = freshFolder(QStringLiteral("program"));
        qputenv("KVX_PROGRAM_DIR", programFolder.toUtf8());
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"),
                                      QStringLiteral("ShowOnStart"), QStringLiteral("0"));
        app::registerProgramServices();
    }
    void TearDown() override
    {
        if (window) {
            window->doc().setModified(false);
            window->close();
        }
        window.reset();
    }

    // A main window as start-up makes it, shown; `startFile` as the command line names it.
    mainwindow::Form1& start(const QString& startFile = {})
    {
        window = std::make_unique<mainwindow::Form1>();
        window->StartFilePath = startFile;
        if (beforeShow)
            beforeShow(*window);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QApplication::processEvents();
        EXPECT_TRUE(window->loaded());
        return *window;
    }

    // What a test sets on the window before start() shows it.
    std::function<void(mainwindow::Form1&)> beforeShow;

    document::Document& doc() const { return window->doc(); }
    int row(const char* id) const { return doc().definitions().НомерЗакладки(QString::fromUtf8(id)); }

    // Selects the tab of a section copy, adding the copy when the program asks.
    void showSection(const char* key)
    {
        editor::pages::SectionPages& pages = window->pages();
        const int section = doc().definitions().НомерРаздела(QString::fromUtf8(key));
        if (!doc().sectionCopies().added(section, 1))
            prompts().answer(platform::Answer::Yes);
        const int tab = pages.tabIndexOf(QString::fromUtf8(key), 1);
        ASSERT_GE(tab, 0);
        pages.TS1()->setCurrentIndex(tab);
        pages.TS1_Click();
        QApplication::processEvents();
    }

    int code(const char* id, int copy = 1) const { return document::elementCode(copy, row(id)); }
    document::FlexGrid& grid(const char* tableId) const { return *doc().Элемент(code(tableId)).grid(); }

    // Shows the field's section and puts the focus into its control, scrolled into view (the
    // page shows its rows from its scroll position on).
    void focusField(const char* id)
    {
        const QString key = doc().definitions().SectionKey.value(row(id));
        showSection(key.toUtf8().constData());
        int first = row(id);
        while (first > 0 && doc().definitions().SectionKey.value(first - 1) == key)
            --first;
        window->pages().VS1()->setValue(row(id) - first);
        QApplication::processEvents();
        auto* control = qobject_cast<QWidget*>(doc().widget(code(id), 0));
        ASSERT_TRUE(control) << id;
        control->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(window->activeControlCode(), code(id))
            << id << " focus "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none")
            << " visible " << control->isVisible();
    }
    void focusTable(const char* tableId) { focusField(tableId); }

    QTableView* view(int code) const { return qobject_cast<QTableView*>(doc().widget(code, 0)); }
    QPoint cellCentre(int code, int r, int c) const
    {
        QTableView* v = view(code);
        return v->visualRect(v->model()->index(r, c)).center();
    }
    // A click where the user sees the cell: on the floating editor when it lies over it.
    void clickCell(int code, int r, int c, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* viewport = view(code)->viewport();
        const QPoint at = cellCentre(code, r, c);
        QWidget* top = window.get();
        QWidget* hit = top->childAt(viewport->mapTo(top, at));
        if (!hit)
            hit = viewport;
        QTest::mouseClick(hit, Qt::LeftButton, modifiers, hit->mapFrom(top, viewport->mapTo(top, at)));
    }
    void key(int k, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), Qt::Key(k), modifiers);
    }

    QString programFolder;
    std::unique_ptr<mainwindow::Form1> window;
};

} // namespace kvx::test

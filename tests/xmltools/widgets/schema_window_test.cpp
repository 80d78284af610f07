// The schema analyser in the program as started: "keyXCD" under the Open button asks for the
// schema and opens its window beside the main window.
#include "app/program_fixture.h"
#include "document/flex_grid.h"
#include "frame/dialog_state.h"
#include "frame/names.h"
#include "frame/widgets/choice_dialog.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "support/screenshot.h"
#include "support/texts.h"
#include "xmlexport/xml_export.h"
#include "xmltools/widgets/frm_sh.h"

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

using namespace kvx;
using kvx::xmltools::widgets::FrmSH;
using platform::Answer;

namespace {

// Starts the program afresh for each test and reaches schema windows the way a user does: a menu
// command, a choice, then clicks and keys in the tree. The windows are found among the
// application's top-level widgets, so a test holds no window of its own unless it builds one
// directly.
class SchemaWindow : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        start();
    }
    void TearDown() override
    {
        // windows() returns a list of its own, so closing a window does not disturb the loop.
        for (FrmSH* w : windows())
            w->close();
        // Deletions queued by deleteLater() wait for an event loop that is not running here;
        // sending them by hand destroys the closed windows before the base class takes the program
        // down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProgramTest::TearDown();
    }
    static void useSchemaFolder(const QString& folder)
    {
        // The folder goes into the stored settings, so a test calls this before openSchema().
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), xmlexport::SchemaFolderKey,
                                      folder);
    }
    static QList<FrmSH*> windows()
    {
        QList<FrmSH*> found;
        // The visibility check leaves out windows already closed but still waiting for their
        // deferred deletion, which topLevelWidgets() would still list.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<FrmSH*>(w); s && s->isVisible())
                found << s;
        return found;
    }
    // Runs "keyXCD" and picks the item in the choice dialog; the dialog's items come back.
    QStringList openSchema(const QString& item)
    {
        QStringList items;
        QString title, prompt;
        // The menu command blocks in the modal dialog, so the work on the dialog is queued first
        // and runs inside the dialog's own event loop. The locals captured by reference are filled
        // by the time the command returns. A failed ASSERT_TRUE leaves only the lambda.
        QTimer::singleShot(0, [&] {
            auto* m = qobject_cast<frame::frmInput*>(QApplication::activeModalWidget());
            ASSERT_TRUE(m);
            title = m->windowTitle();
            prompt = m->Frame6->title();
            for (int i = 0; i < m->Est->count(); ++i)
                items << m->Est->itemText(i);
            // findText() gives -1 for an item that is not listed, which clears the selection
            // instead of keeping the first item.
            m->Est->setCurrentIndex(m->Est->findText(item));
            m->bPrint->click();
            // If the button leaves the dialog open, it is rejected here; otherwise the modal loop
            // would not end and the menu command below would hang.
            if (m->isVisible())
                m->reject();
        });
        window->Toolbar1_ButtonMenuClick(window->menuItem(QStringLiteral("Open"), QStringLiteral("keyXCD")));
        EXPECT_EQ(title, S("Открыть XML-схему"));
        EXPECT_EQ(prompt, S("Выберите XML-схему:"));
        return items;
    }
    // The TP_v06 window, with the node of each path it has.
    FrmSH& openTp06()
    {
        // Fills nodes as well as opening the window, so a test must call this before it looks up a
        // path. The reference stays valid only until the window is closed and deleted.
        useSchemaFolder(test::referenceDir() + QStringLiteral("/schemas"));
        openSchema(S("Техплан версии 06"));
        EXPECT_EQ(windows().size(), 1);
        FrmSH& w = *windows().first();
        // The key is the path and the value the node's index in the analyser's tree. Were two
        // nodes to give the same path, the later index would replace the earlier one.
        for (qsizetype i = 0; i < w.analyser().tree.size(); ++i)
            nodes.insert(w.analyser().SchemaNodePath(i), i);
        return w;
    }
    // A click on a node where the user sees it.
    static void click(FrmSH& w, qsizetype node)
    {
        // Selecting first makes the node the current index, which the next line reads.
        // visualRect() answers in viewport coordinates, so the click goes to the viewport and not
        // to the view itself.
        w.selectNode(node);
        const QRect r = w.TreeView1->visualRect(w.TreeView1->currentIndex());
        QTest::mouseClick(w.TreeView1->viewport(), Qt::LeftButton, {}, r.center());
    }
    static void press(FrmSH& w, Qt::Key k, Qt::KeyboardModifiers m = {})
    {
        // The key is sent to the tree with the focus in it, and the pending events are handled
        // before the caller checks any result.
        w.TreeView1->setFocus();
        QTest::keyClick(w.TreeView1, k, m);
        QApplication::processEvents();
    }
    // value() gives 0 for an unknown path, and 0 is a real node, so tests check contains() before
    // they rely on a path.
    QHash<QString, qsizetype> nodes;
};

TEST_F(SchemaWindow, OpensTheChosenSchemaBesideTheMainWindow)
{
    KVX_REQUIRE_REFERENCE();
    useSchemaFolder(test::referenceDir() + QStringLiteral("/schemas"));
    const QStringList items = openSchema(S("Техплан версии 06"));
    EXPECT_EQ(items, (QStringList{S("Техплан версии 06"), S("Техплан версии 03"), S("Техплан версии 02"),
                                  S("Техплан версии 01"), S("Акт обследования 01"), S("Акт обследования 02"),
                                  S("Заявление (StatementGKN)"), S("Заявление (Requests_GZK_Realty)")}));
    ASSERT_EQ(windows().size(), 1);
    FrmSH& w = *windows().first();
    EXPECT_EQ(w.windowTitle(), S("Просмотр схемы TP v.06"));
    EXPECT_FALSE(w.isModal());
    EXPECT_EQ(w.Text1->toPlainText().split(u'\n').first(), S("Условные обозначения:"));
    EXPECT_EQ(window->statusText(), S("Готово."));
    const QModelIndex top = w.TreeView1->model()->index(0, 0);
    EXPECT_EQ(top.data().toString(), QStringLiteral("TP"));
    EXPECT_TRUE(w.TreeView1->isExpanded(top));
    EXPECT_GT(w.TreeView1->model()->rowCount(top), 0);
    EXPECT_EQ(frame::DialogMode(), 0);
    // Three levels open, as the user opens them.
    QModelIndex i = top;
    // Each pass opens a child of the node opened before: row 0 under the top, then row 1 under
    // that, then row 1 again. A parent is expanded before its child.
    for (int level = 0; level < 3; ++level) {
        i = w.TreeView1->model()->index(level == 0 ? 0 : 1, 0, i);
        w.TreeView1->expand(i);
    }
    w.resize(900, 700);
    test::screenshot(w, "schema_analyser_tp06");
}

// Every button runs a command of the window's table; the tree's own keys are no buttons, and
// from the toolbar they do nothing.
TEST_F(SchemaWindow, EveryButtonRunsFromTheWindowsTable)
{
    // Built directly and with no schema loaded: the toolbar and the command table are there
    // without one.
    FrmSH w;
    for (const QAction* a : w.Toolbar1->actions()) {
        if (!a->isSeparator()) {
            EXPECT_TRUE(w.commands().has(a->objectName())) << a->objectName().toStdString();
        }
    }
    test::prompts().clear();
    for (const char* key : {"CopyNodeLabel", "CopyNodeName", "FindNext"})
        w.Toolbar1_ButtonClick(QString::fromLatin1(key));
    EXPECT_TRUE(test::prompts().texts().isEmpty());
}

TEST_F(SchemaWindow, MissingSchemaGivesItsMessageAndNoWindow)
{
    // A fresh folder holds no schema file, so the choice succeeds and the loading fails.
    useSchemaFolder(test::freshFolder(QStringLiteral("empty")));
    // The answer is queued before the command, because the message appears while the command is
    // still running.
    test::prompts().answer(Answer::Ok);
    openSchema(S("Акт обследования 02"));
    EXPECT_EQ(test::prompts().texts(), QStringList{S("Файл XSD-схемы не найден.")});
    EXPECT_TRUE(windows().isEmpty());
    // A window given up during the failed opening may still be queued for deletion; the status
    // text is checked after that has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->statusText(), S("Готово."));
}

TEST_F(SchemaWindow, ClickShowsTheHintAndF12GoesToTheField)
{
    KVX_REQUIRE_REFERENCE();
    FrmSH& w = openTp06();
    // The count takes in separators, which are actions too.
    EXPECT_EQ(w.Toolbar1->actions().size(), 4);
    EXPECT_EQ(w.Toolbar1->findChild<QAction*>(QStringLiteral("keyPoi"))->toolTip(), S("Поиск узла (Ctrl+F)"));
    EXPECT_EQ(w.Toolbar1->findChild<QAction*>(QStringLiteral("keyPS"))->toolTip(), S("Путь к узлу (F2)"));
    EXPECT_EQ(w.Toolbar1->findChild<QAction*>(QStringLiteral("keyVidK"))->toolTip(),
              S("Перейти для ввода данных (F12)"));
    const QString path = doc().definitions().XmlPath.value(row("КИФФам"));
    ASSERT_TRUE(nodes.contains(path)) << path.toStdString();

    // The label of copy 1 (before its page is built, the caption it will show), CR LF, four
    // blanks and the hint, whose line breaks, the one after the label included, become CR LF
    // and four blanks, as the main window's hint panel shows it.
    auto* label = qobject_cast<QLabel*>(doc().widget(code("КИФФам"), 1));
    const QString shown = label ? label->text() : doc().definitions().Caption.value(row("КИФФам"));
    EXPECT_TRUE(shown.contains(S("Фамилия кадастрового инженера"))) << shown.toStdString();
    click(w, nodes.value(path));
    const QString hint = w.nodeHint(nodes.value(path));
    // The eight blanks are four added to the line break after the label plus the four that stand
    // before the hint. Later breaks get only four, as before «См. требования».
    EXPECT_TRUE(
        hint.startsWith(shown + S("\r\n        Реквизит «Фамилия кадастрового инженера».\r\n    См. требования")))
        << hint.toStdString();
    EXPECT_FALSE(hint.contains(u'\t'));
    // toPlainText() ends lines with a bare line feed, so CR LF is reduced before comparing.
    EXPECT_EQ(w.Text1->toPlainText(), QString(hint).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // A tab goes, a line feed starts an indented line.
    definitions::DefinitionStore& defs = doc().definitions();
    // HintFieldId and HintText run in parallel: the position of the field's id is the position of
    // its text.
    const qsizetype h = defs.HintFieldId.indexOf(S("КИФФам"));
    ASSERT_GE(h, 0);
    // The test changes the open project's live store, so the text is kept and put back below
    // before the later checks read the hint again. nodeHint() sees each change at once.
    const QString kept = defs.HintText[h];
    defs.HintText[h] = S("первая\tстрока\nвторая");
    // «первая\tстрока» becomes one word, as the tab is removed and not replaced by a blank; the
    // line feed turns into CR LF and four blanks.
    EXPECT_EQ(w.nodeHint(nodes.value(path)), shown + S("\r\n        перваястрока\r\n    вторая"));
    defs.HintText[h] = QString();
    EXPECT_EQ(w.nodeHint(nodes.value(path)), xmltools::schemaLegendText());
    defs.HintText[h] = kept;
    // A node no field writes: the legend again.
    click(w, 0);
    EXPECT_EQ(w.Text1->toPlainText().split(u'\n').first(), S("Условные обозначения:"));

    // F12: the section's tab, the page scrolled to the field, the focus in it.
    showSection("Характеристики");
    // Another section was just shown in the main window, so the tab check below proves that F12
    // switched it. The schema window is made active again to receive the click and the key.
    w.activateWindow();
    click(w, nodes.value(path));
    press(w, Qt::Key_F12);
    EXPECT_EQ(window->pages().TS1()->tabData(window->pages().TS1()->currentIndex()).toString(), S("Титульный"));
    // Widget 0 of a field is its input and widget 1 its label.
    auto* field = qobject_cast<QWidget*>(doc().widget(code("КИФФам"), 0));
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), field);
    // The page is built: the hint takes its label's own caption.
    label = qobject_cast<QLabel*>(doc().widget(code("КИФФам"), 1));
    ASSERT_TRUE(label);
    EXPECT_TRUE(w.nodeHint(nodes.value(path)).startsWith(label->text() + QStringLiteral("\r\n        ")));

    click(w, nodes.value(path));
    w.resize(900, 700);
    test::screenshot(w, "schema_analyser_hint");
}

TEST_F(SchemaWindow, F12OnAColumnSelectsItWithItsHeader)
{
    KVX_REQUIRE_REFERENCE();
    FrmSH& w = openTp06();
    const definitions::DefinitionStore& d = doc().definitions();
    // A column of a table on an added section whose path only it writes.
    int column = -1;
    // Takes the first column that passes: it has a path without blanks that is in the tree, copy 1
    // of its section is added, and match() resolves the path to a column and not to another kind.
    for (int c = 0; c < d.columnRowCount() && column < 0; ++c) {
        const QString p = d.ColumnXmlPath.value(c);
        const int section = d.НомерРаздела(d.ColumnSectionKey.value(c));
        if (!p.isEmpty() && !p.contains(u' ') && nodes.contains(p) && doc().sectionCopies().added(section, 1)
            && xmltools::schemaFieldIndex(d).match(p).kind == xmltools::SchemaFieldMatch::Kind::Column)
            column = c;
    }
    ASSERT_GE(column, 0);
    // Kept in a named variable because the constData() pointers passed to row(), grid() and code()
    // below are valid only while it lives.
    const QByteArray table = d.TableId.value(column).toUtf8();
    const QString caption = d.ColumnCaption.value(column);
    click(w, nodes.value(d.ColumnXmlPath.value(column)));
    EXPECT_TRUE(w.Text1->toPlainText().startsWith(S("Таблица: ") + d.Caption.value(row(table.constData())) + S(" - ")
                                                  + caption))
        << w.Text1->toPlainText().toStdString();
    press(w, Qt::Key_F12, Qt::ShiftModifier); // with any modifier
    document::FlexGrid& g = grid(table.constData());
    ASSERT_GT(g.cols(), 1);
    int j = -1;
    // Row 0 holds the captions. The search starts at column 1, and -1 remains if no caption
    // matches.
    for (int c = 1; c < g.cols(); ++c)
        if (g.textMatrix(0, c) == caption)
            j = c;
    ASSERT_GE(j, 1) << caption.toStdString();
    // The selection runs from the header cell to the last row within one column: with 4 rows,
    // row() is 0, rowSel() is 3, and both column ends equal j.
    EXPECT_EQ(g.row(), 0);
    EXPECT_EQ(g.col(), j);
    EXPECT_EQ(g.rowSel(), g.rows() - 1);
    EXPECT_EQ(g.colSel(), j);
    EXPECT_TRUE(view(code(table.constData()))->isVisible());
}

TEST_F(SchemaWindow, CopyKeysAndTheSectionNotAdded)
{
    KVX_REQUIRE_REFERENCE();
    FrmSH& w = openTp06();
    const QString path = doc().definitions().XmlPath.value(row("КИФФам"));
    click(w, nodes.value(path));
    QClipboard* clipboard = QGuiApplication::clipboard();

    // The box shows the text; whatever the user leaves there, the clipboard holds the text.
    test::prompts().clear();
    // The edited answer differs from the path, so the clipboard check shows that the box's result
    // is not what gets copied.
    test::prompts().answerInput(QStringLiteral("изменено"));
    press(w, Qt::Key_F2);
    EXPECT_EQ(clipboard->text(), path);
    EXPECT_EQ(test::prompts().texts(), QStringList{S("Путь к узлу:")});
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* prompt;
        QString copied;
    } keys[] = {
        {Qt::Key_F4, {}, "Имя узла:", QStringLiteral("FamilyName")},
        {Qt::Key_Insert, Qt::ControlModifier, "Имя узла / комментарий:", w.analyser().tree.at(nodes.value(path)).label},
    };
    for (const auto& k : keys) {
        test::prompts().clear();
        // No text comes back from the box this time, and the clipboard must be filled all the
        // same.
        test::prompts().answerInput(std::nullopt);
        press(w, k.key, k.modifiers);
        EXPECT_EQ(clipboard->text(), k.copied) << k.prompt;
        EXPECT_EQ(test::prompts().texts(), QStringList{S(k.prompt)});
    }
    // Other modifiers than the table's do nothing.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> idle[] = {
        {Qt::Key_F2, Qt::ShiftModifier},
        {Qt::Key_F4, Qt::ControlModifier},
        {Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_F, Qt::ControlModifier | Qt::AltModifier},
    };
    for (const auto& [key, modifiers] : idle) {
        // A known text is set before each key, so finding it again proves that nothing was copied.
        clipboard->setText(QStringLiteral("прежнее"));
        test::prompts().clear();
        press(w, key, modifiers);
        EXPECT_EQ(clipboard->text(), QStringLiteral("прежнее")) << int(key);
        EXPECT_TRUE(test::prompts().texts().isEmpty()) << int(key);
    }
    // The toolbar's path button copies as F2 does.
    test::prompts().answerInput(std::nullopt);
    // The clipboard still holds «прежнее» from the loop, so the path found there can only come
    // from this click.
    w.Toolbar1_ButtonClick(QStringLiteral("keyPS"));
    EXPECT_EQ(clipboard->text(), path);

    // A field of a section not added: its message, the tabs unchanged.
    const definitions::DefinitionStore& d = doc().definitions();
    int field = -1;
    // Seeks the first field of «Заключение» whose path is in the tree and resolves back to this
    // same row. Without the last condition a path shared with another row could send F12 to a
    // different field.
    for (int r = 0; r < d.fieldRowCount() && field < 0; ++r) {
        const QString p = d.XmlPath.value(r);
        if (d.SectionKey.value(r) == S("Заключение") && !p.isEmpty() && !p.contains(u' ') && nodes.contains(p)
            && xmltools::schemaFieldIndex(d).match(p).row == r)
            field = r;
    }
    ASSERT_GE(field, 0);
    // The message depends on copy 1 of the section being absent, so this is a precondition of the
    // rest.
    ASSERT_FALSE(doc().sectionCopies().added(d.НомерРаздела(S("Заключение")), 1));
    const int tab = window->pages().TS1()->currentIndex();
    click(w, nodes.value(d.XmlPath.value(field)));
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    press(w, Qt::Key_F12);
    // The caption is trimmed, while the two blanks before its opening quote and the one after its
    // closing quote belong to the message.
    EXPECT_EQ(test::prompts().texts(),
              QStringList{S("Невозможно перейти к элементу  \"") + d.Caption.value(field).trimmed()
                          + S("\" , так как раздел \"Заключение\" не добавлен.")});
    EXPECT_EQ(test::prompts().shown().back().icon, platform::MessageIcon::Warning);
    EXPECT_EQ(window->pages().TS1()->currentIndex(), tab);
}

} // namespace

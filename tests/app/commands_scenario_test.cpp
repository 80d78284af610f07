// The program's commands as the started window runs them: every key of the toolbar, its menus
// and the shortcuts has a command or says it is not available yet; Undo in a text box and a
// combo; "Экспортировать..." running the export chosen; the project saved before an export;
// "kvx --help".
#include "editor/fields/cell_editing.h"
#include "editor/fields/field_actions.h"
#include "frame/commands.h"
#include "frame/dialog_state.h"
#include "frame/widgets/choice_dialog.h"
#include "mainwindow/toolbar_layout.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/text_codec.h"
#include "program_fixture.h"
#include "project/project_fields.h"
#include "project/project_file.h"
#include "support/opened_documents.h"
#include "xmlexport/services.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <utility>

using namespace kvx;
using platform::Answer;

namespace {

// The keys whose subsystem is not in the program yet; each says "пока недоступна" when run.
// A key that gets its command leaves this list.
const QStringList AwaitingKeys = {};

QString notAvailable(const QString& caption)
{
    return QStringLiteral("Команда \"") + caption + QStringLiteral("\" пока недоступна в этой версии программы.");
}

class Commands : public test::ProgramTest {};

TEST_F(Commands, EveryKeyRunsItsCommandOrAwaitsItsSubsystem)
{
    mainwindow::Form1& w = start();
    struct Key {
        QString key;     // the command run
        QString caption; // of the not-available message
        std::function<void()> press;
    };
    QList<Key> keys;
    for (const mainwindow::ToolbarButton& b : mainwindow::ToolbarButtons()) {
        if (b.style == mainwindow::ButtonStyle::Separator)
            continue;
        ASSERT_NE(w.button(b.key), nullptr) << b.key.toStdString();
        if (b.menu.isEmpty())
            keys.append({b.key, b.toolTip, [&w, k = b.key] { w.Toolbar1_ButtonClick(k); }});
        for (const mainwindow::ToolbarMenuItem& item : b.menu) {
            if (item.text == u"-")
                continue;
            QAction* a = w.menuItem(b.key, item.key);
            ASSERT_NE(a, nullptr) << item.key.toStdString();
            keys.append({item.key, item.text.trimmed(), [&w, a] { w.Toolbar1_ButtonMenuClick(a); }});
        }
    }
    for (const mainwindow::Shortcut& s : mainwindow::Shortcuts())
        keys.append({s.command, mainwindow::toolbarButton(s.button)->toolTip, {}});

    QStringList missing;
    for (const Key& k : keys) {
        if (frame::hasCommand(k.key)) {
            EXPECT_FALSE(AwaitingKeys.contains(k.key)) << k.key.toStdString() << " has its command now";
            continue;
        }
        if (!AwaitingKeys.contains(k.key)) {
            missing << k.key;
            continue;
        }
        if (!k.press)
            continue;
        test::prompts().clear();
        test::prompts().answer(Answer::Ok);
        k.press();
        EXPECT_EQ(test::prompts().texts(), QStringList{notAvailable(k.caption)}) << k.key.toStdString();
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();

    // The hooks of the record editor, the text window and the chooser of "Копировать из..."
    // are filled by the started program.
    EXPECT_TRUE(editor::fields::cellEditing().services().nestedEditor);
    EXPECT_TRUE(editor::fields::fieldActions().services().openTextFile);
    EXPECT_TRUE(editor::fields::fieldActions().services().chooseDocumentSource);
    EXPECT_TRUE(editor::fields::fieldActions().services().fontDialog);
}

// Undo is the focused box's own: a text field and a combo's text go back to what they held.
TEST_F(Commands, UndoTakesBackTheLastEditOfTheFocusedBox)
{
    mainwindow::Form1& w = start();
    focusField("ТЛКадНомер");
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr);
    const QString before = line->text();
    QTest::keyClicks(line, QStringLiteral("77"));
    ASSERT_EQ(line->text(), before + QStringLiteral("77"));
    w.Toolbar1_ButtonClick(QStringLiteral("Undo"));
    EXPECT_EQ(line->text(), before);

    // A combo field of the same page that takes typing (one no other field depends on).
    QComboBox* combo = nullptr;
    const definitions::DefinitionStore& defs = doc().definitions();
    for (int r = 0; r < defs.fieldRowCount() && !combo; ++r) {
        if (defs.SectionKey.value(r) != QStringLiteral("Титульный")
            || defs.FieldKind.value(r) != QStringLiteral("Комбо")
            || defs.FieldId.value(r).endsWith(QStringLiteral("Тип")))
            continue;
        int first = r;
        while (first > 0 && defs.SectionKey.value(first - 1) == defs.SectionKey.value(r))
            --first;
        w.pages().VS1()->setValue(r - first); // the page shows its rows from its scroll position on
        QApplication::processEvents();
        auto* c = qobject_cast<QComboBox*>(doc().widget(document::elementCode(1, r), 0));
        if (c && c->isVisible() && c->lineEdit())
            combo = c;
    }
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    QApplication::processEvents();
    const QString was = combo->currentText();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("abc"));
    ASSERT_EQ(combo->currentText(), was + QStringLiteral("abc"));
    w.Toolbar1_ButtonClick(QStringLiteral("Undo"));
    EXPECT_EQ(combo->currentText(), was);

    // Nothing focused in the window: nothing happens, nothing is said.
    test::prompts().clear();
    w.setFocus();
    w.Toolbar1_ButtonClick(QStringLiteral("Undo"));
    EXPECT_TRUE(test::prompts().texts().isEmpty());
}

// "Экспортировать..." offers the documents and packages and runs the one chosen.
TEST_F(Commands, ExportRunsTheCommandChosenInItsList)
{
    mainwindow::Form1& w = start();
    QStringList ran;
    for (const QString& key : mainwindow::Form1::exportCommandKeys())
        frame::registerCommand(key, [&ran, key] { ran << key; });
    QAction* exportItem = w.menuItem(QStringLiteral("Save"), QStringLiteral("keyExp"));
    ASSERT_NE(exportItem, nullptr);
    QStringList offered;
    for (int i = 0; i < mainwindow::Form1::exportCommandKeys().size(); ++i) {
        QTimer::singleShot(0, [&offered, i] {
            auto* d = qobject_cast<frame::frmInput*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            offered.clear();
            for (int j = 0; j < d->Est->count(); ++j)
                offered << d->Est->itemText(j);
            d->Est->setCurrentIndex(i);
            d->bPrint->click();
        });
        w.Toolbar1_ButtonMenuClick(exportItem);
    }
    // Cancelled: nothing runs.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<frame::frmInput*>(QApplication::activeModalWidget()))
            d->bCancel->click();
    });
    w.Toolbar1_ButtonMenuClick(exportItem);
    xmlexport::registerServices(); // the export commands back

    EXPECT_EQ(ran, mainwindow::Form1::exportCommandKeys());
    EXPECT_EQ(offered, (QStringList{QString::fromUtf8("Выгрузить в XML техплан..."),
                                    QString::fromUtf8("Выгрузить в XML акт обследования..."),
                                    QString::fromUtf8("Создать ZIP-архив техплана..."),
                                    QString::fromUtf8("Создать ZIP-архив акта обследования...")}));
}

// With "МПАвтоСохранение" ticked (a new project's default) the export saves the project first;
// unticked it does not.
TEST_F(Commands, ExportSavesTheModifiedProjectFirstWhenSetTo)
{
    start();
    const QString path = project::projectFilePath(doc());
    ASSERT_FALSE(path.isEmpty());
    for (const bool autoSave : {false, true}) {
        QFile::remove(path);
        doc().Элемент(code("МПАвтоСохранение")).setChecked(autoSave);
        doc().setModified(true);
        test::prompts().clear();
        const auto strict = std::exchange(test::prompts().onUnexpected, [](const QString&) {});
        frame::runCommand(QStringLiteral("keyVTP"));
        test::prompts().onUnexpected = strict;
        EXPECT_EQ(QFile::exists(path), autoSave) << autoSave;
    }
}

// The export and the packing write the paths of what they made into the project: a project
// saved before stays saved, its file naming the new document, with no "*" in the caption.
TEST_F(Commands, AnExportOfASavedProjectLeavesItSaved)
{
    mainwindow::Form1& w = start();
    EXPECT_TRUE(doc().Элемент(code("МПАвтоСохранение")).checked()); // a new project's default
    const QString path = project::projectFilePath(doc());
    ASSERT_TRUE(project::SaveProject(doc(), path).saved);
    w.refreshCaption();
    ASSERT_FALSE(w.windowTitle().contains(u'*'));
    const auto strict = std::exchange(test::prompts().onUnexpected, [](const QString&) {});
    for (const char* command : {"keyVTP", "keyZip"}) {
        test::prompts().clear();
        frame::runCommand(QString::fromLatin1(command));
        EXPECT_FALSE(doc().modified()) << command;
        EXPECT_FALSE(w.windowTitle().contains(u'*')) << command << " " << w.windowTitle().toStdString();
    }
    test::prompts().onUnexpected = strict;
    const QString document = project::ProjectFields(doc()).raw(QStringLiteral("XMLПутьКФайлу"));
    ASSERT_TRUE(QFile::exists(document));
    EXPECT_TRUE(platform::TextCodec::decode(*platform::Files().readBytes(path)).contains(document));

    // Without the setting it is left to the user.
    doc().Элемент(code("МПАвтоСохранение")).setChecked(false);
    doc().Элемент(code("XMLПутьКФайлу")).setText(QString());
    ASSERT_TRUE(project::SaveProject(doc(), path).saved);
    test::prompts().clear();
    test::prompts().onUnexpected = [](const QString&) {};
    frame::runCommand(QStringLiteral("keyVTP"));
    test::prompts().onUnexpected = strict;
    EXPECT_TRUE(doc().modified());
}

// F1 opens the program's own guide with the desktop's browser when no ".doc" is there.
TEST_F(Commands, F1HandsTheGuideToTheDesktop)
{
    mainwindow::Form1& w = start();
    test::OpenedDocuments opened;
    test::prompts().clear();
    EXPECT_TRUE(w.Form_KeyDown(Qt::Key_F1, Qt::NoModifier));
    EXPECT_EQ(opened, QStringList{programFolder + QString::fromUtf8("/Руководство пользователя.html")});
    EXPECT_TRUE(QFile::exists(opened.value(0)));
    EXPECT_TRUE(test::prompts().texts().isEmpty()) << test::prompts().texts().join(u'\n').toStdString();
}

TEST(ProgramCommandLine, HelpAndVersionPrintAndABadOrExtraArgumentIsAnError)
{
    QProcess p;
    p.start(QStringLiteral(KVX_PROGRAM_FILE), {QStringLiteral("--help")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("--convert-kladr"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QString::fromUtf8("ФАЙЛ"))) << out.toStdString();

    EXPECT_TRUE(out.contains(QStringLiteral("--version"))) << out.toStdString();

    // The name and the version on one line, as Linux programs print them.
    p.start(QStringLiteral(KVX_PROGRAM_FILE), {QStringLiteral("--version")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(QString::fromLocal8Bit(p.readAllStandardOutput()),
              frame::ApplicationTitle + u' ' + frame::versionText() + u'\n');
    EXPECT_TRUE(p.readAllStandardError().isEmpty());

    // A bad or extra argument is refused before any window, on a line that names it.
    const struct {
        QStringList arguments;
        const char* line;
    } refused[] = {
        {{"--no-such-option"}, "Неизвестный параметр: --no-such-option"},
        {{"--version", "extra"}, "Лишний параметр: extra"},
        {{"extra", "--help"}, "Лишний параметр: extra"},
        {{"--no-splash", "a.kvx", "b.kvx"}, "Лишний параметр: b.kvx"},
        {{"a.kvx", "--bad"}, "Неизвестный параметр: --bad"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.arguments.join(u' ').toStdString());
        p.start(QStringLiteral(KVX_PROGRAM_FILE), r.arguments);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 2);
        const QString error = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_EQ(error.section(u'\n', 0, 0), QString::fromUtf8(r.line)) << error.toStdString();
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    }
}

} // namespace

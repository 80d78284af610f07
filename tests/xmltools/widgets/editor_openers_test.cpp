// The document editor in the program as started: "OpenEdit" of the main window's Open menu,
// an exported document checked and packed from its window, the template menus' "Редактировать
// шаблон" and the text the settings code shows modally.
#include "app/program_fixture.h"
#include "editor/fields/field_actions.h"
#include "frame/commands.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/text_codec.h"
#include "project/project_fields.h"
#include "settings/editor_links.h"
#include "support/screenshot.h"
#include "support/texts.h"
#include "support/typing.h"
#include "xmlexport/export_projects.h"
#include "xmlexport/xml_export.h"
#include "xmltools/widgets/editor_windows.h"
#include "xmltools/widgets/frm_editor.h"

#include <QAction>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTimer>

using namespace kvx;
using kvx::xmltools::widgets::frmEditor;
using platform::Answer;
using platform::Files;
using platform::PromptKind;

namespace {

// Runs the editor inside the started program. Each test sets up stored settings, files and
// scripted prompt answers, triggers a menu entry or button, then looks at the editor windows that
// are visible and at what the prompts recorded. Handlers are called directly and run to their end,
// so every answer has to be queued before the call that asks. The program's settings, its project
// and the prompts are shared state: SetUp() clears the remembered document, and tests clear the
// prompts before they count them again.
class EditorOpeners : public test::ProgramTest {
protected:
    void SetUp() override
    {
        // The base comes first and start() last: the remembered document is removed in between, so
        // the program starts without one and a path stored by an earlier run can't change which
        // question is asked.
        ProgramTest::SetUp();
        platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("User"), xmlexport::LastDocumentKey);
        start();
    }
    void TearDown() override
    {
        for (frmEditor* w : editors()) {
            // The change mark is the " *" at the end of the title. A title without it lets close()
            // go through with no question about saving, for which no answer would be queued here.
            w->setWindowTitle(QStringLiteral("-"));
            w->close();
        }
        // Objects given to deleteLater() go away only when their event is delivered, and no event
        // loop runs here. Delivering it by hand removes closed windows before the base takes the
        // program down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProgramTest::TearDown();
    }
    // Finds the editors by asking Qt for its top-level widgets, so windows the program created
    // itself are found too. A closed window that still awaits deletion is hidden and is not
    // counted.
    static QList<frmEditor*> editors()
    {
        QList<frmEditor*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<frmEditor*>(w); e && e->isVisible())
                found << e;
        return found;
    }
    void openEdit()
    {
        window->Toolbar1_ButtonMenuClick(window->menuItem(QStringLiteral("Open"), QStringLiteral("OpenEdit")));
    }
    static void type(frmEditor& w, const QString& text) { test::typeText(w.Text1, text); }
};

// Covers the three answers twice, once with the last document on disk and once without. The same
// button changes its meaning: Yes opens the last document when it is there and the file dialog
// when it is not.
TEST_F(EditorOpeners, OpenEditAsksWhatToOpen)
{
    // The two files differ in their root element, and that decides the caption: TP gives
    // "Технический план: " and StatementGKN gives "Заявление: ". The caption therefore shows which
    // of the two files was opened.
    const QString last = Files::join(test::freshFolder(QStringLiteral("export")), QStringLiteral("GUOKS_1.xml"));
    Files().writeBytesAtomically(last, "<TP Version=\"06\"/>");
    const QString chosen = Files::join(Files::parentFolder(last), QStringLiteral("выбранный.xml"));
    Files().writeBytesAtomically(chosen, "<StatementGKN/>");
    const QString withLast = S("Нажмите для открытия редактора электронных документов: \n\"Да\" - открыть последний "
                               "сформированный электронный документ, \"Нет\" - выбрать файл открываемого документа, "
                               "\"Отмена\" - открыть пустое окно редактора.");
    const QString withoutLast = S("Нажмите для открытия редактора электронных документов: \n\"Да\" - выбрать файл "
                                  "открываемого документа, \"Нет\" - открыть пустое окно редактора, \"Отмена\" - не "
                                  "открывать.");
    struct Case {
        bool lastThere;
        Answer answer;
        bool dialog;     // the file dialog is shown
        QString caption; // of the new window; empty: none
    };
    // In the second row the last document exists and the answer is No: the question and the file
    // dialog make two prompts, and the chosen statement opens. In the last row Cancel leaves one
    // prompt and no window.
    const Case cases[] = {
        {true, Answer::Yes, false, S("Технический план: ") + last},
        {true, Answer::No, true, S("Заявление: ") + chosen},
        {true, Answer::Cancel, false, S("Новый документ")},
        {false, Answer::Yes, true, S("Заявление: ") + chosen},
        {false, Answer::No, false, S("Новый документ")},
        {false, Answer::Cancel, false, QString()},
    };
    for (const Case& c : cases) {
        const std::string why = std::to_string(c.lastThere) + " " + std::to_string(int(c.answer));
        // The setting holds a path in both variants. For the missing document it names a file that
        // does not exist, so the shorter question depends on the file being there and not on an
        // empty setting.
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("User"), xmlexport::LastDocumentKey,
                                      c.lastThere ? last : S("/нет/такого.xml"));
        // A known status text goes in before the call. After the last row it must still be there,
        // while a window that opened replaces it with its own message.
        window->setStatus(QStringLiteral("Готово."));
        test::prompts().clear();
        test::prompts().answer(c.answer);
        if (c.dialog)
            test::prompts().answerOpenFiles({chosen});
        openEdit();
        // An assertion and not an expectation, because the next line takes the first prompt and an
        // empty list has none.
        ASSERT_FALSE(test::prompts().shown().empty()) << why;
        const platform::ShownPrompt& q = test::prompts().shown()[0];
        EXPECT_EQ(q.text, c.lastThere ? withLast : withoutLast) << why;
        EXPECT_EQ(q.icon, platform::MessageIcon::Question) << why;
        EXPECT_EQ(q.buttons, platform::MessageButtons::YesNoCancel) << why;
        EXPECT_EQ(q.defaultButton, Answer::No) << why;
        EXPECT_EQ(test::prompts().shown().size(), c.dialog ? 2u : 1u) << why;
        const QList<frmEditor*> opened = editors();
        if (c.caption.isEmpty()) {
            EXPECT_TRUE(opened.isEmpty()) << why;
            EXPECT_EQ(window->statusText(), QStringLiteral("Готово.")) << why;
            continue;
        }
        ASSERT_EQ(opened.size(), 1) << why;
        EXPECT_EQ(opened[0]->caption(), c.caption) << why;
        EXPECT_EQ(window->statusText(), S("Редактор XML открыт.")) << why;
        // The window is closed and its deletion delivered within the round, so the next round
        // again finds exactly one editor.
        opened[0]->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The export leaves its document for the editor; from there it is checked and packed.
TEST_F(EditorOpeners, ExportedDocumentIsCheckedAndPacked)
{
    KVX_REQUIRE_REFERENCE();
    // The check further down names TP_v06.xsd in its report, so the schema folder has to be set
    // before the document is checked.
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), xmlexport::SchemaFolderKey,
                                  test::referenceDir() + QStringLiteral("/schemas"));
    test::ProjectFiller fill(doc());
    fill.version06Title();
    fill.version06Flat(1);
    fill.set(QStringLiteral("XMLПодписьВключать"), QStringLiteral("0"));
    test::prompts().answer(Answer::Ok); // the export's report
    ASSERT_TRUE(frame::runCommand(QStringLiteral("keyVTP")));
    // The export puts the path it wrote to into this project field. The test reads it from there,
    // so it does not depend on how the file is named.
    const QString path = project::ProjectFields(doc()).raw(QStringLiteral("XMLПутьКФайлу"));
    ASSERT_TRUE(Files().fileExists(path));

    // SetUp() removed the remembered document, so Yes can open this file only if the export itself
    // stored its path.
    test::prompts().clear();
    test::prompts().answer(Answer::Yes);
    openEdit();
    ASSERT_EQ(editors().size(), 1);
    frmEditor& w = *editors()[0];
    EXPECT_EQ(w.caption(), S("Технический план: ") + path);
    for (const char* key : {"Macro", "keySign", "keyZip"})
        EXPECT_TRUE(w.button(QString::fromLatin1(key))->isVisible()) << key;
    // One element a line: the editor lays the document out fast.
    EXPECT_GT(w.Text1->document()->blockCount(), 50);
    test::screenshot(w, "frmEditor-document");

    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    w.button(QStringLiteral("Macro"))->trigger();
    EXPECT_EQ(
        test::prompts().texts(),
        QStringList{
            S("Электронный документ проверен\n") + path
            + S("\n\nОшибок: 0, предупреждений: 0.\nПроверка по XML-схеме TP_v06.xsd: документ соответствует схеме.")});

    // The files the document names, listed for its package.
    const QString files = test::freshFolder(QStringLiteral("files"));
    // One row per file: the path in the first column, the second left empty. Each file holds its
    // own name as content, which is enough for it to exist.
    QList<QStringList> rows;
    for (const char* name : {"разрешение.pdf", "декларация.xml", "проект.pdf", "этаж3.jpg"}) {
        const QString file = Files::join(files, S(name));
        Files().writeBytesAtomically(file, QByteArray(name));
        rows << QStringList{file, QString()};
    }
    // The rows go in before the digest is taken below. Taken earlier, the digest would describe
    // the project without the list and no longer match it when the document is packed.
    ASSERT_TRUE(fill.setRows(QStringLiteral("XMLДопФайлы"),
                             {QStringLiteral("XMLФайлик"), QStringLiteral("XMLФайликВид")}, rows));
    // The list is no part of the document: the document stands for the project as it is.
    xmlexport::rememberWrittenDocument(path, {xmlexport::projectDigest(doc()), 0});
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    w.button(QStringLiteral("keyZip"))->trigger();
    const QString zip = project::ProjectFields(doc()).raw(QStringLiteral("XMLПутьКФайлуZIP"));
    EXPECT_EQ(test::prompts().texts(), QStringList{S("ZIP-архив технического плана сформирован:\n") + zip});
    EXPECT_TRUE(Files().fileExists(zip));

    // A changed text is offered for saving first; Отмена packs nothing.
    type(w, QStringLiteral(" "));
    ASSERT_TRUE(w.isMarked());
    // The archive of the first packing is removed, so finding none after Отмена proves that
    // nothing was packed again.
    Files().deleteFile(zip);
    test::prompts().clear();
    test::prompts().answer(Answer::Cancel);
    w.button(QStringLiteral("keyZip"))->trigger();
    EXPECT_EQ(test::prompts().texts(), QStringList{S("Электронный документ не был сохранен. Сохранить?")});
    EXPECT_FALSE(Files().fileExists(zip));

    // Another file is not packed.
    frmEditor* other = xmltools::widgets::newEditorWindow();
    const QString elsewhere = Files::join(files, QStringLiteral("GUOKS_другой.xml"));
    // The copy has the same bytes as the exported document, so only its path tells the two apart,
    // and the warning has to name that path.
    Files().copyFile(path, elsewhere, true);
    other->ОткрытьФайл(elsewhere);
    // Showing the window also lets TearDown() find and close it, since editors() returns visible
    // windows only.
    other->show();
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    other->button(QStringLiteral("keyZip"))->trigger();
    ASSERT_EQ(test::prompts().shown().size(), 1u);
    EXPECT_EQ(test::prompts().shown()[0].icon, platform::MessageIcon::Warning);
    EXPECT_TRUE(test::prompts().texts()[0].contains(elsewhere));
}

// The plan's template menu reuses one window, which asks before it takes the file again; the
// act's opens a new plain-text window each time.
TEST_F(EditorOpeners, TemplateWindowAsksBeforeItTakesTheFileAgain)
{
    editor::fields::FieldActions& actions = editor::fields::fieldActions();
    // The field code is set before the menu is loaded. The click handlers take an index into
    // TemplateList, so the entry is looked up by its text, and indexOf() gives -1 if it is
    // missing.
    actions.PopupFieldCode = row("ЗИ");
    actions.LoadTemplateMenu(QString());
    const int edit = int(actions.TemplateList.indexOf(S("Редактировать шаблон")));
    ASSERT_GE(edit, 0);
    const QString plan = Files::join(platform::ProgramFolder::path(), QStringLiteral("temp.txt"));
    // Without the file the window starts empty but already bears the path, so the first save
    // creates the template.
    Files().deleteFile(plan);
    actions.КРНаименование1_Click(edit);
    frmEditor* shared = xmltools::widgets::templateWindow();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->caption(), plan);
    EXPECT_TRUE(shared->IsPlainText);
    EXPECT_FALSE(shared->IsUtf8);
    type(*shared, S("Шаблон"));

    // The window is marked by now, so the second click has to ask. Cancel must leave text and mark
    // as they were and not load the file, which does not exist yet.
    test::prompts().answer(Answer::Cancel);
    actions.КРНаименование1_Click(edit);
    EXPECT_EQ(test::prompts().texts(), QStringList{S("Файл \"temp.txt\" не был сохранен. Сохранить?")});
    EXPECT_EQ(shared->shownText(), S("Шаблон"));
    EXPECT_TRUE(shared->isMarked());

    test::prompts().clear();
    // Yes writes the text first and then reads the file into the same window: the text is
    // unchanged, the mark is gone and the bytes on disk are in the program's own encoding, not
    // UTF-8.
    test::prompts().answer(Answer::Yes);
    actions.КРНаименование1_Click(edit);
    EXPECT_EQ(xmltools::widgets::templateWindow(), shared);
    EXPECT_EQ(Files().readBytes(plan), platform::TextCodec::encode(S("Шаблон")));
    EXPECT_EQ(shared->shownText(), S("Шаблон"));
    EXPECT_FALSE(shared->isMarked());
    // The menu now offers the template.
    actions.LoadTemplateMenu(QString());
    EXPECT_TRUE(actions.TemplateList.contains(S("Шаблон")));

    test::prompts().clear();
    actions.PopupFieldCode = row("АктЗИ");
    // Loading the act's menu refills TemplateList, so the index found for the plan no longer
    // counts and the entry is looked up again.
    actions.LoadTemplateMenu(QStringLiteral("act"));
    const int actEdit = int(actions.TemplateList.indexOf(S("Редактировать шаблон")));
    actions.ОУВидИспользования1_Click(actEdit);
    actions.ОУВидИспользования1_Click(actEdit);
    const QString act = Files::join(platform::ProgramFolder::path(), QStringLiteral("tempAct.txt"));
    // Both clicks must leave a window of their own on the same file. The plan's shared window is
    // left out by its pointer, the others by caption and text kind.
    int actWindows = 0;
    for (frmEditor* w : editors())
        if (w != shared && w->caption() == act && w->IsPlainText)
            ++actWindows;
    EXPECT_EQ(actWindows, 2);
}

// The record editor's error protocol: modal, as plain text, the act flag changing nothing.
TEST_F(EditorOpeners, HandedOverTextIsShownModally)
{
    const QString text = S("Протокол ошибок\r\nОшибка: не заполнено поле");
    bool seen = false;
    // EditInEditor() returns only when its window closes, so the checks are posted beforehand and
    // run inside the modal loop. Posted after the call, they would come too late.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<frmEditor*>(QApplication::activeModalWidget());
        if (!w) {
            // The failure is recorded and any open editor is closed, so that the call below can
            // return and the test ends instead of waiting.
            ADD_FAILURE() << "no modal editor";
            for (frmEditor* e : editors())
                e->close();
            return;
        }
        seen = true;
        EXPECT_EQ(w->shownText(), S("Протокол ошибок\nОшибка: не заполнено поле"));
        EXPECT_EQ(w->caption(), Files::join(programFolder, S("Протокол ошибок.txt")));
        EXPECT_FALSE(w->button(QStringLiteral("Macro"))->isVisible());
        EXPECT_FALSE(w->isMarked());
        // Closing the window ends the modal loop and lets EditInEditor() return.
        w->close();
    });
    settings::EditInEditor(text, programFolder, S("Протокол ошибок.txt"), true, false, 1, true);
    // Stays false if the timer found no modal editor, so the checks in the lambda can't be skipped
    // unnoticed.
    EXPECT_TRUE(seen);
    EXPECT_TRUE(editors().isEmpty());
}

} // namespace

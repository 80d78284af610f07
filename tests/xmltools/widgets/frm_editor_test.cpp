// The document editor window as its user drives it: keys, buttons, the texts it shows and the
// files it writes.
#include "platform/files.h"
#include "platform/text_codec.h"
#include "platform/widgets/qt_prompts.h"
#include "support/cp1251.h"
#include "support/screenshot.h"
#include "support/test_env.h"
#include "support/texts.h"
#include "support/typing.h"
#include "xmltools/document_commands.h"
#include "xmltools/widgets/frm_editor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>

using namespace kvx;
using kvx::xmltools::widgets::frmEditor;
using platform::Answer;
using platform::Files;
using platform::PromptKind;

namespace {

// Drives a single editor window without the main program. A test writes bytes with file(), opens
// them with open(), sends keys and toolbar commands to the window and compares the file, caption,
// status line and recorded prompts. The window w is null until the first open(), so open() comes
// before the helpers that use it. Answers are queued before the key or command that asks, as the
// question is put and answered within that call.
class Editor : public testing::Test {
protected:
    void SetUp() override { folder = test::freshFolder(QStringLiteral("editor")); }
    void TearDown() override
    {
        // There is no window if a test failed before open(), and a closed one needs nothing.
        // Taking the " *" off the title removes the change mark, so close() asks no question.
        if (w && w->isVisible()) {
            w->setWindowTitle(w->windowTitle().remove(QStringLiteral(" *")));
            w->close();
        }
    }

    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = Files::join(folder, name);
        Files().writeBytesAtomically(path, bytes);
        return path;
    }
    frmEditor& open(const QString& path)
    {
        // A second open() destroys the previous window without closing it, so no question about
        // saving appears. References returned earlier are no longer valid after that.
        w = std::make_unique<frmEditor>();
        w->ОткрытьФайл(path);
        w->show();
        // Lets Qt deliver the events of showing the window, so that keys, sizes and button
        // visibility meet a laid-out window.
        QApplication::processEvents();
        return *w;
    }
    // Writes the bytes to a file in the test's folder first, because the window opens paths only.
    // The name matters where a caption or question shows it.
    frmEditor& open(const QByteArray& bytes, const QString& name = QStringLiteral("doc.xml"))
    {
        return open(file(name, bytes));
    }
    void key(int k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(w->Text1, Qt::Key(k), m); }
    void type(const QString& text) { test::typeText(w->Text1, text); }
    void toEnd() { w->Text1->moveCursor(QTextCursor::End); }
    // A file that can't be read gives the same empty array as an empty file. Comparing with bytes
    // that aren't empty tells the two apart.
    QByteArray saved(const QString& path) const { return Files().readBytes(path).value_or(QByteArray()); }
    QString selection() const { return w->Text1->textCursor().selectedText(); }
    // The first setPosition() moves both ends of the cursor, the second only the caret, so the
    // caret ends up at "to". Positions count characters from the start of the text, with one for
    // each line break.
    void select(int from, int to)
    {
        QTextCursor c(w->Text1->document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        w->Text1->setTextCursor(c);
    }

    // Emptied for each test, so files written by another test are not found here.
    QString folder;
    std::unique_ptr<frmEditor> w;
};

// A file comes back byte for byte when nothing changed, in its own encoding and line ends
// when something did.
TEST_F(Editor, SavesInTheEncodingAndLineEndsItRead)
{
    struct Case {
        const char* why;
        const char* name;
        QByteArray bytes;
        bool utf8;
        const char* caption;    // before the path
        QByteArray afterTyping; // with "<!--Ж-->" typed at the end
    };
    // In the last case the breaks are CR LF, LF and a lone CR. Saved untouched, the file keeps all
    // three. After typing, each is written as CR LF, and the mark at the front stays.
    const Case cases[] = {
        {"a windows-1251 template with CR LF", "temp.txt",
         S1251("Шаблон первый\r\nвторая строка\r\n\r\nШаблон второй\r\n"), false, "",
         S1251("Шаблон первый\r\nвторая строка\r\n\r\nШаблон второй\r\n<!--Ж-->")},
        {"a UTF-8 document with LF", "GUOKS_1.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TP Version=\"06\">\n  <Name>\xD0\x81\xD0\xB6</Name>\n</TP>\n",
         true, "Технический план: ",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TP Version=\"06\">\n  "
         "<Name>\xD0\x81\xD0\xB6</Name>\n</TP>\n<!--\xD0\x96-->"},
        {"a mark and mixed line ends", "act.xml", "\xEF\xBB\xBF<InspectionAct>\r\n<a/>\n<b/>\r</InspectionAct>", true,
         "Акт обследования: ", "\xEF\xBB\xBF<InspectionAct>\r\n<a/>\r\n<b/>\r\n</InspectionAct><!--\xD0\x96-->"},
    };
    for (const Case& c : cases) {
        const QString path = file(S(c.name), c.bytes);
        open(path);
        EXPECT_EQ(w->IsUtf8, c.utf8) << c.why;
        EXPECT_EQ(w->caption(), S(c.caption) + path) << c.why;
        EXPECT_EQ(w->statusText(), S("Файл успешно открыт.")) << c.why;
        // An unchanged text is saved twice, by key and by button, and the bytes must be the same
        // each time. This fails if the file is rebuilt from the shown text, where the kinds of
        // line break are no longer told apart.
        key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(saved(path), c.bytes) << c.why;
        w->Toolbar1_ButtonClick(QStringLiteral("Save"));
        EXPECT_EQ(saved(path), c.bytes) << c.why;
        EXPECT_EQ(w->statusText(), S("Файл успешно сохранен.")) << c.why;
        toEnd();
        type(S("<!--Ж-->"));
        EXPECT_TRUE(w->isMarked()) << c.why;
        // The third way to save, the menu entry of the button. The caption compared afterwards has
        // no " *", so saving also took the change mark away.
        w->Toolbar1_ButtonClick(QStringLiteral("mSave"));
        EXPECT_EQ(saved(path), c.afterTyping) << c.why;
        EXPECT_EQ(w->caption(), S(c.caption) + path) << c.why;
    }
}

// A file in a deep folder: the title gives up the middle of its path, so the document's kind
// and the file's name stay in the title bar, the change mark after them; the caption is whole.
TEST_F(Editor, ADeepFoldersPathLeavesOutItsMiddleInTheTitle)
{
    // The folder name is repeated six times, which makes the path far too long for a title bar of
    // 900 pixels.
    QString deep = folder;
    for (int i = 0; i < 6; ++i)
        deep += QStringLiteral("/Технические планы помещений 2024 года");
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString path = Files::join(deep, QStringLiteral("план.xml"));
    Files().writeBytesAtomically(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TP Version=\"06\"/>\n");
    open(path);
    // The width is set and the events delivered before the title is read, because the title is
    // fitted to the window's width.
    w->resize(900, 600);
    QApplication::processEvents();
    EXPECT_EQ(w->caption(), S("Технический план: ") + path);
    // Checks one title: it fits the window, starts with the document's kind, ends with the file
    // name and the mark, and is shorter than the caption, so something was really left out.
    const auto shows = [&](const QString& mark) {
        const QString title = w->windowTitle();
        EXPECT_LE(platform::titleBarWidth(*w), w->width()) << title.toStdString();
        EXPECT_TRUE(title.startsWith(S("Технический план: "))) << title.toStdString();
        EXPECT_TRUE(title.endsWith(S("план.xml") + mark)) << title.toStdString();
        EXPECT_LT(title.size(), w->caption().size()) << title.toStdString();
    };
    shows(QString());
    toEnd();
    type(S("<!--Ж-->"));
    EXPECT_TRUE(w->isMarked());
    EXPECT_EQ(w->caption(), S("Технический план: ") + path + S(" *"));
    shows(S(" *"));
    // Wider, the title holds more of the path.
    const int shown = int(w->windowTitle().size());
    // The mark is the same before and after, so a longer title can only come from more of the
    // path. It must still be shorter than the caption at 1400 pixels.
    w->resize(1400, 600);
    QApplication::processEvents();
    EXPECT_GT(w->windowTitle().size(), shown);
    shows(S(" *"));
}

// Saving in windows-1251 can lose characters, so the window asks before it writes. Both answers
// are tried on the same changed text.
TEST_F(Editor, CharactersWindows1251LacksAreAskedAbout)
{
    const QByteArray before = S1251("Шаблон\r\n");
    const QString path = file(S("temp.txt"), before);
    open(path);
    toEnd();
    type(S("√"));
    test::prompts().answer(Answer::No);
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(test::prompts().shown().size(), 1u);
    EXPECT_EQ(test::prompts().texts()[0],
              S("В тексте есть символы, которых нет в кодировке windows-1251: √. В файле они "
                "будут заменены знаком \"?\". Сохранить файл?"));
    // No leaves the file as it was and the text marked as changed, so nothing is lost and the next
    // Ctrl+S asks again.
    EXPECT_EQ(saved(path), before);
    EXPECT_TRUE(w->isMarked());
    test::prompts().answer(Answer::Yes);
    key(Qt::Key_S, Qt::ControlModifier);
    // With Yes the sign that has no code in windows-1251 becomes a single "?", and the rest of the
    // file keeps its bytes.
    EXPECT_EQ(saved(path), S1251("Шаблон\r\n?"));
}

// The mark follows typing, not a comparison with the file. The status line follows the caret and
// counts from 1.
TEST_F(Editor, ChangeMarkAndLineOfTheCaret)
{
    open(S("первая\r\nвторая\r\nтретья\r\nчетвертая").toUtf8(), QStringLiteral("строки.txt"));
    EXPECT_EQ(w->statusText(), S("Файл успешно открыт."));
    EXPECT_FALSE(w->isMarked());
    // Line breaks added at the end alone do not mark the text.
    toEnd();
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_FALSE(w->isMarked());
    EXPECT_EQ(w->statusText(), S("Строка 6"));
    // A character typed and deleted again leaves the mark.
    type(S("я"));
    EXPECT_TRUE(w->isMarked());
    EXPECT_TRUE(w->caption().endsWith(S("строки.txt *")));
    // The text is now the same as before the letter was typed, yet the mark stays.
    key(Qt::Key_Backspace);
    EXPECT_TRUE(w->isMarked());

    // The line after a key is released and after a click.
    const QTextDocument* text = w->Text1->document();
    w->Text1->setTextCursor(QTextCursor(text->findBlockByNumber(2)));
    QTest::keyRelease(w->Text1, Qt::Key_Shift);
    EXPECT_EQ(w->statusText(), S("Строка 3"));
    select(text->findBlockByNumber(1).position() + 2, text->findBlockByNumber(3).position() + 1);
    QTest::keyRelease(w->Text1, Qt::Key_Shift);
    EXPECT_EQ(w->statusText(), S("Строка 4"));
    // The click goes to the viewport, since that child widget receives the mouse in a
    // QPlainTextEdit. The point near its upper left corner lies in the first line.
    QTest::mouseClick(w->Text1->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(w->statusText(), S("Строка 1"));
}

// The text has the word at positions 5 and 19 in different case. The search ignores case, keeps
// the last phrase for F3 and goes round at the end of the text.
TEST_F(Editor, FindAsksOnceAndWrapsOnce)
{
    open(S("Одно слово, второе СЛОВО и конец").toUtf8(), QStringLiteral("поиск.txt"));
    // F3 without an earlier search asks as Ctrl+F does.
    test::prompts().answerInput(S("Слово"));
    // The caret is at the start after opening, so the first hit is the one at 5, although the
    // phrase was entered with a capital letter.
    key(Qt::Key_F3);
    ASSERT_EQ(test::prompts().shown().size(), 1u);
    EXPECT_EQ(test::prompts().shown()[0].kind, PromptKind::Input);
    EXPECT_EQ(test::prompts().shown()[0].text, S("Введите слово или фразу:"));
    EXPECT_EQ(test::prompts().shown()[0].title, S("Поиск"));
    EXPECT_EQ(selection(), S("слово"));
    EXPECT_EQ(w->Text1->textCursor().selectionStart(), 5);
    key(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(w->Text1->textCursor().selectionStart(), 19);
    key(Qt::Key_F3);
    EXPECT_EQ(w->Text1->textCursor().selectionStart(), 5); // wrapped
    // Still the one prompt from the first F3: the later searches used the kept phrase.
    EXPECT_EQ(test::prompts().shown().size(), 1u);

    // Ctrl+F offers the selected text; a word found once is found again past the end.
    select(27, 32); // "конец"
    test::prompts().clear();
    test::prompts().answerInput(S("КОНЕЦ"));
    key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(test::prompts().shown().size(), 1u);
    EXPECT_EQ(test::prompts().shown()[0].file.fileName, S("конец")); // the input's default
    // The only hit is the selected word itself. The search goes on past it, reaches the end,
    // starts over and selects the same word at 27 again.
    EXPECT_EQ(w->Text1->textCursor().selectionStart(), 27);

    // Nothing found: said, and the next F3 asks again.
    test::prompts().clear();
    test::prompts().answerInput(S("нет такого"));
    // Two answers are needed here, one for the input and one for the message that nothing was
    // found.
    test::prompts().answer(Answer::Ok);
    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(test::prompts().texts(), (QStringList{S("Введите слово или фразу:"), S("Значение не найдено.")}));
    test::prompts().clear();
    // An empty optional stands for a cancelled input. That F3 asks at all shows the failed phrase
    // was not kept, and the selection at 27 outlives both the failed search and the cancelled one.
    test::prompts().answerInput(std::nullopt);
    key(Qt::Key_F3);
    EXPECT_EQ(test::prompts().shown().size(), 1u);
    EXPECT_EQ(w->Text1->textCursor().selectionStart(), 27);
}

TEST_F(Editor, ToolbarFontUndoAndSelectAll)
{
    open(QByteArray("abc"), QStringLiteral("a.txt"));
    QStringList tips;
    // Each action becomes "name=tip" and a separator "|", so one comparison covers order, names,
    // tips and grouping. A new or moved button has to be entered in the expected list.
    for (QAction* a : w->Toolbar1->actions())
        tips << (a->isSeparator() ? QStringLiteral("|") : a->objectName() + u'=' + a->toolTip());
    EXPECT_EQ(tips, (QStringList{S("New=Создать (Ctrl+N)"), S("Open=Открыть (Ctrl+O)"), S("Save=Сохранить (Ctrl+S)"),
                                 S("|"), S("Undo=Отменить (Ctrl+Z)"), S("|"), S("Macro=Проверить электронный документ"),
                                 S("keySign=Подписать электронный документ"), S("keyZip=Создать ZIP-архив..."), S("|"),
                                 S("keyUp=Крупнее шрифт"), S("keyDown=Мельче шрифт"), S("|"), S("keyFind=Найти...")}));
    EXPECT_EQ(w->button(QStringLiteral("mSave"))->text(), S("Сохранить"));
    EXPECT_EQ(w->button(QStringLiteral("mSaveAs"))->text(), S("Сохранить как..."));
    // A plain text has no document buttons.
    for (const char* key : {"Macro", "keySign", "keyZip"})
        EXPECT_FALSE(w->button(QString::fromLatin1(key))->isVisible()) << key;

    // The size has to stop at 40 and at 4. From 40 down to 4 is 36 points in at most 25 clicks, so
    // a click must take more than one point on average; a change of step or limits must keep both
    // ends within reach.
    for (int i = 0; i < 20; ++i)
        w->Toolbar1_ButtonClick(QStringLiteral("keyUp"));
    EXPECT_EQ(w->Text1->font().pointSize(), 40);
    for (int i = 0; i < 25; ++i)
        w->Toolbar1_ButtonClick(QStringLiteral("keyDown"));
    EXPECT_EQ(w->Text1->font().pointSize(), 4);

    w->Text1->setFocus();
    toEnd();
    type(QStringLiteral("d"));
    w->Toolbar1_ButtonClick(QStringLiteral("Undo"));
    EXPECT_EQ(w->shownText(), QStringLiteral("abc"));
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selection(), QStringLiteral("abc"));
}

// Replacing or closing a changed text asks first; Отмена keeps everything.
TEST_F(Editor, ChangedTextIsOfferedForSaving)
{
    const QByteArray before("<TP Version=\"06\"/>");
    const QString path = file(QStringLiteral("GUOKS.xml"), before);
    open(path);
    toEnd();
    type(QStringLiteral(" "));
    ASSERT_TRUE(w->isMarked());

    // Cancel stops the command before the text is replaced: the typed space is still there and the
    // status line is back to "Готово.".
    test::prompts().answer(Answer::Cancel);
    w->Toolbar1_ButtonClick(QStringLiteral("New"));
    ASSERT_EQ(test::prompts().shown().size(), 1u);
    EXPECT_EQ(test::prompts().shown()[0].text, S("Электронный документ не был сохранен. Сохранить?"));
    EXPECT_EQ(test::prompts().shown()[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(test::prompts().shown()[0].buttons, platform::MessageButtons::YesNoCancel);
    EXPECT_EQ(w->statusText(), S("Готово."));
    EXPECT_EQ(w->shownText(), QStringLiteral("<TP Version=\"06\"/> "));

    test::prompts().answer(Answer::Cancel);
    // QWidget::close() returns false when the window refuses to close, which is how Cancel shows
    // from outside.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());

    test::prompts().answer(Answer::Yes);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(saved(path), QByteArray("<TP Version=\"06\"/> "));

    // The file now ends with the space saved a moment ago. The "x" is typed and then dropped by
    // No, so the file must still hold exactly that text.
    open(path);
    type(QStringLiteral("x"));
    test::prompts().answer(Answer::No);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(saved(path), QByteArray("<TP Version=\"06\"/> "));
}

// The name alone does not make a document. A file ending in .xml is treated as plain text when its
// content has no known root element.
TEST_F(Editor, AnEmptyFileIsAnEmptyPlainText)
{
    const QString path = file(QStringLiteral("пусто.xml"), QByteArray());
    open(path);
    EXPECT_TRUE(w->shownText().isEmpty());
    EXPECT_TRUE(w->IsPlainText);
    EXPECT_EQ(w->caption(), path);
    // Without a document there is nothing to check, so the button for it is hidden.
    EXPECT_FALSE(w->button(QStringLiteral("Macro"))->isVisible());

    // Another XML than the authority's is plain text too, under its bare path.
    const QString other = file(QStringLiteral("выписка.xml"), "<Region_Cadastr/>");
    open(other);
    EXPECT_TRUE(w->IsPlainText);
    EXPECT_EQ(w->caption(), other);
}

// A file of bytes that are no text is opened as text only when the user says so; the answer
// offered is No.
TEST_F(Editor, ABinaryFileIsAskedAboutFirst)
{
    const QString document = file(QStringLiteral("GUOKS.xml"), "<TP Version=\"06\"/>");
    open(document);
    const QString question =
        S("Файл \"данные.bin\" не является текстовым. Открыть его как текст? Сохранение может его повредить.");
    // The first array has a zero byte inside, so its length of 6 is given; without it the array
    // would end after four bytes. The last case shows that tab, line breaks and form feed still
    // count as text.
    const struct {
        QByteArray bytes;
        bool asked;
    } cases[] = {
        {QByteArray("PK\x03\x04\x00\x14", 6), true},
        {QByteArray("\x01\x02\x03\x04 ab\x05", 8), true},
        {QByteArray("строка 1\r\n\tстрока 2\f"), false},
    };
    for (const auto& c : cases) {
        const QString path = file(QStringLiteral("данные.bin"), c.bytes);
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            // The document is opened again before each answer, so the caption starts from a known
            // path and a refused file can be told from an opened one.
            w->ОткрытьФайл(document);
            test::prompts().clear();
            // An answer is queued only where a question is expected. The text file must open
            // without any.
            if (c.asked)
                test::prompts().answer(answer);
            w->ОткрытьФайл(path);
            if (!c.asked) {
                EXPECT_TRUE(test::prompts().shown().empty());
                EXPECT_EQ(w->caption(), path);
                // With no question the two answers make no difference, so one pass is enough.
                break;
            }
            ASSERT_EQ(test::prompts().shown().size(), 1u);
            EXPECT_EQ(test::prompts().shown()[0].text, question);
            EXPECT_EQ(test::prompts().shown()[0].buttons, platform::MessageButtons::YesNo);
            EXPECT_EQ(test::prompts().shown()[0].defaultButton, Answer::No);
            // Compares two conditions: the caption is the new path exactly when the answer was
            // Yes. After No it is still that of the document.
            EXPECT_EQ(w->caption() == path, answer == Answer::Yes);
        }
    }
}

// A changed text that is no authority document is named in the question.
TEST_F(Editor, TheSaveQuestionNamesAFileThatIsNoDocument)
{
    // The last two cases are named in the question, without their folder. The XML file is among
    // them because its root element is not one of the authority's documents.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* question;
    } cases[] = {
        {"GUOKS.xml", "<TP Version=\"06\"/>", "Электронный документ не был сохранен. Сохранить?"},
        {"Протокол проверки.txt", "Ошибок нет.", "Файл \"Протокол проверки.txt\" не был сохранен. Сохранить?"},
        {"выписка.xml", "<Region_Cadastr/>", "Файл \"выписка.xml\" не был сохранен. Сохранить?"},
    };
    for (const auto& c : cases) {
        open(c.bytes, S(c.name));
        toEnd();
        type(QStringLiteral(" "));
        test::prompts().clear();
        // No closes the window without writing, so the next round can open a new one in its place.
        test::prompts().answer(Answer::No);
        EXPECT_TRUE(w->close());
        ASSERT_EQ(test::prompts().shown().size(), 1u);
        EXPECT_EQ(test::prompts().shown()[0].text, S(c.question));
    }
}

// A new text is saved as: in the encoding its declaration names, then shown as what it is.
TEST_F(Editor, NewTextIsSavedAs)
{
    open(QByteArray("old"), QStringLiteral("old.txt"));
    // The old text is unchanged, so it is replaced without a question, and the window no longer
    // belongs to a file.
    w->Toolbar1_ButtonClick(QStringLiteral("New"));
    EXPECT_EQ(w->caption(), S("Новый документ"));
    EXPECT_TRUE(w->shownText().isEmpty());
    type(S("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
    key(Qt::Key_Return);
    type(S("<TP Version=\"06\"><Имя/></TP>"));
    const QString path = Files::join(folder, S("новый.xml"));
    // The new text has no path, so Ctrl+S asks for one as "save as" would.
    test::prompts().answerSaveFile(path);
    key(Qt::Key_S, Qt::ControlModifier);
    // The encoding is taken from the declaration typed into the text: the Cyrillic tag is written
    // in windows-1251. The break typed with Return goes into the file as CR LF.
    EXPECT_EQ(saved(path),
              S1251("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<TP Version=\"06\"><Имя/></TP>"));
    // The kind is worked out again on saving, so the window gets the document's caption and its
    // buttons without opening the file anew.
    EXPECT_EQ(w->caption(), S("Технический план: ") + path);
    EXPECT_TRUE(w->button(QStringLiteral("Macro"))->isVisible());

    // Opened through the dialog, after the question for the changed text.
    const QString other = file(QStringLiteral("другой.txt"), QByteArray("другой"));
    // One character is enough to mark the text and so to bring up the question. No drops it before
    // the other file is read.
    type(QStringLiteral("!"));
    test::prompts().answerOpenFiles({other});
    test::prompts().answer(Answer::No);
    key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(w->shownText(), S("другой"));
    EXPECT_EQ(w->caption(), other);
}

// Signing goes through a hook that another part of the program fills. The test takes the hook out,
// puts its own in and restores the first one at the end.
TEST_F(Editor, SigningWaitsForTheSigningAndSavesFirst)
{
    // Without the signing joined (the program as started fills the hook).
    const std::function<void(const QString&)> joined = xmltools::documentHooks().signFile;
    xmltools::documentHooks().signFile = nullptr;
    const QString path = file(QStringLiteral("GUOKS.xml"), "<TP Version=\"06\"/>");
    open(path);
    // With the hook empty, the command only tells the user that it is not available.
    test::prompts().answer(Answer::Ok);
    w->Toolbar1_ButtonClick(QStringLiteral("keySign"));
    EXPECT_EQ(test::prompts().texts(),
              QStringList{S("Команда \"Подписать электронный документ\" пока недоступна в этой версии программы.")});

    QStringList signedFiles;
    xmltools::documentHooks().signFile = [&](const QString& p) {
        // The hook reads the file at the moment it is called, so the list shows what was on disk
        // when signing began. Had the text been saved later, the old content would stand here.
        signedFiles << p + u'=' + QString::fromUtf8(saved(p));
    };
    toEnd();
    type(QStringLiteral("\n"));
    // The line break before it would not mark the text, as breaks at the end alone don't count.
    // These characters do, and so there is something to save.
    type(QStringLiteral("<!---->"));
    w->Toolbar1_ButtonClick(QStringLiteral("keySign"));
    // The hooks outlive the test while the lambda refers to its local variables, so the old hook
    // is put back before the test ends.
    xmltools::documentHooks().signFile = joined;
    // The file had no line break of its own, and the typed one is written as CR LF.
    EXPECT_EQ(signedFiles, QStringList{path + QStringLiteral("=<TP Version=\"06\"/>\r\n<!---->")});
    EXPECT_FALSE(w->isMarked());
}

// Shows a short indented document with a Cyrillic value. Its TP root makes the window appear with
// the document's caption and buttons.
TEST_F(Editor, Screenshot)
{
    open(QByteArray(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TP Version=\"06\">\n  <Flat>\n    <Name>\xD0\x9A\xD0\xB2"
             "\xD0\xB0\xD1\x80\xD1\x82\xD0\xB8\xD1\x80\xD0\xB0</Name>\n  </Flat>\n</TP>\n"),
         QStringLiteral("GUOKS_screenshot.xml"));
    test::screenshot(*w, "frmEditor");
}

} // namespace

// The three commands that print the current tab's copy: their decision for each kind of copy,
// their texts and icons, the copy they mark for the generator, and PrintSelection the same
// afterwards whatever happened.

#include "printing/print_commands.h"

#include "frame/program_window.h"
#include "odf_fixture.h"
#include "printing/printed_documents.h"
#include "project/builtin_project_fixture.h"
#include "project/project_file.h"
#include "support/test_env.h"

#include <stdexcept>

using namespace kvx;
using kvx::test::S;
using platform::Answer;
using platform::MessageButtons;
using platform::MessageIcon;
using printing::PrintApplication;

namespace {

// Stands in for the program window: both overrides return plain fields, so a test picks the
// current tab by assigning key and copy before it calls the command.
struct TabWindow : frame::ProgramWindow {
    QString key;
    int copy = 0;
    QString selectedSectionKey() const override { return key; }
    int selectedSectionCopy() const override { return copy; }
};

// Compared whole with the prompt's text, so a change of a single character in the message has to
// be made here too.
const char* const NotAdded =
    "Данный раздел невозможно распечатать, так как он не добавлен в технический план помещения. Нажмите кнопку "
    "\"Добавить раздел\" на панели инструментов, заполните раздел, затем выполните печать.";

// The document holds copies 1 and 3 of "Части" with a gap at 2, so the same section gives both an
// added and a not added case.
class PrintCommands : public test::ProjectTest {
protected:
    TabWindow window;

    void SetUp() override
    {
        open(6);
        addCopy(S("Части"), 1);
        addCopy(S("Части"), 3);
        frame::setProgramWindow(&window);
    }
    // The window is a member of the fixture and dies with it, so the registered pointer is taken
    // back first.
    void TearDown() override { frame::setProgramWindow(nullptr); }

    // Reads the shared flags at the moment of the call: inside the generator's callback it gives
    // the marks made for printing, after the command the restored ones.
    static QList<std::pair<int, int>> marked()
    {
        return printing::markedCopies(doc(), project::SectionCopyPrintFlag());
    }
    static int section(const char* key) { return defs().НомерРаздела(S(key)); }
};

TEST_F(PrintCommands, DecideByTheCopyOfTheCurrentTab)
{
    struct Case {
        PrintApplication app;
        const char* key;
        int copy; // as the tab's caption gives it: 0 when it holds no digits
        Answer answer;
        const char* text;
        MessageIcon icon;
        MessageButtons buttons;
        // Can differ from copy: "Титульный" has 0 in its caption and is marked as copy 1.
        int printedCopy; // the copy the generator got marked, 0 for no call
    } cases[] = {
        {PrintApplication::Word, "Титульный", 0, Answer::Yes, "Печатать текущий раздел?", MessageIcon::Question,
         MessageButtons::YesNo, 1},
        {PrintApplication::Word, "Части", 3, Answer::No, "Печатать текущий раздел?", MessageIcon::Question,
         MessageButtons::YesNo, 0},
        {PrintApplication::Writer, "Части", 3, Answer::Yes, "Печатать текущий раздел в LibreOffice Writer?",
         MessageIcon::Question, MessageButtons::YesNo, 3},
        {PrintApplication::Excel, "Части", 1, Answer::Yes, "Печатать текущий раздел в Excel?", MessageIcon::Question,
         MessageButtons::YesNo, 1},
        // Not added: one text for the three commands.
        {PrintApplication::Word, "Части", 2, Answer::None, NotAdded, MessageIcon::Warning, MessageButtons::Ok, 0},
        {PrintApplication::Writer, "Характеристики", 0, Answer::None, NotAdded, MessageIcon::Warning,
         MessageButtons::Ok, 0},
        {PrintApplication::Excel, "Декларация", 0, Answer::None, NotAdded, MessageIcon::Warning, MessageButtons::Ok, 0},
        {PrintApplication::Word, "", 0, Answer::None, NotAdded, MessageIcon::Warning, MessageButtons::Ok, 0},
        // "Содержание" ("Настройки") is for no print.
        {PrintApplication::Excel, "Содержание", 0, Answer::None, "Данный раздел не предназначен для печати.",
         MessageIcon::Information, MessageButtons::Ok, 0},
    };
    // A reference, since the command and marked() work on this same object; a copy would miss
    // their changes.
    project::SectionCopyPrintFlags& selection = project::SectionCopyPrintFlag();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        selection.clear();
        // Three marks that no case prints together, so a command that added its copy to them
        // instead of replacing them would show extra pairs in seen.
        selection.setChosen(section("Титульный"), 1, true);
        selection.setChosen(section("Части"), 3, true);
        selection.setChosen(section("Исходные"), 1, true);
        // A copy by value, taken before the command touches the flags.
        const project::SectionCopyPrintFlags before = selection;
        window.key = S(c.key);
        window.copy = c.copy;
        test::prompts().clear();
        // The answer is set before the call because the prompt comes up within it. Answer::None
        // marks a case with a plain message, which is closed with Ok.
        test::prompts().answer(c.answer == Answer::None ? Answer::Ok : c.answer);

        int calls = 0;
        QList<std::pair<int, int>> seen;
        // The marks are recorded inside the callback, as they are gone once the command returns.
        printing::PrintCurrentSection(c.app, [&](bool currentOnly) {
            ++calls;
            EXPECT_TRUE(currentOnly);
            seen = marked();
        });

        // Stops the test here if nothing was shown, as front() on an empty list is undefined.
        ASSERT_EQ(test::prompts().shown().size(), 1u);
        const platform::ShownPrompt& p = test::prompts().shown().front();
        EXPECT_EQ(p.text, S(c.text));
        EXPECT_EQ(p.icon, c.icon);
        EXPECT_EQ(p.buttons, c.buttons);
        EXPECT_TRUE(p.title.isEmpty()); // the application title
        EXPECT_EQ(calls, c.printedCopy ? 1 : 0);
        if (c.printedCopy)
            EXPECT_EQ(seen, (QList<std::pair<int, int>>{{section(c.key), c.printedCopy}}));
        EXPECT_EQ(marked(), printing::markedCopies(doc(), before));
        // Compares the flags one by one, copy 0 and LastCopy included, so the check does not rest
        // on what markedCopies lists for this document.
        for (int s = 0; s < project::SectionCopyPrintFlags::Sections; ++s)
            for (int k = 0; k <= project::SectionCopyPrintFlags::LastCopy; ++k)
                ASSERT_EQ(selection.chosen(s, k), before.chosen(s, k)) << s << " " << k;
    }
}

// The exception has to reach the caller, and the earlier selection has to be back by then.
TEST_F(PrintCommands, PutPrintSelectionBackWhenTheGeneratorFails)
{
    project::SectionCopyPrintFlags& selection = project::SectionCopyPrintFlag();
    selection.clear();
    selection.setChosen(section("Части"), 3, true);
    // A section other than the marked "Части" 3, so marks left over from printing would differ
    // from the expected pair.
    window.key = S("Титульный");
    // Without Yes the generator is not called and nothing throws.
    test::prompts().answer(Answer::Yes);
    EXPECT_THROW(
        printing::PrintCurrentSection(PrintApplication::Word, [](bool) { throw std::runtime_error("failed"); }),
        std::runtime_error);
    EXPECT_EQ(marked(), (QList<std::pair<int, int>>{{section("Части"), 3}}));
}

} // namespace

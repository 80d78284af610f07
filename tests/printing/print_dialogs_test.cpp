// The print-selection and join dialogs without a window: which boxes they list, their pages of
// two columns of 15, their layout per mode, and what OK writes.

#include "printing/print_dialogs.h"

#include "odf_fixture.h"
#include "platform/files.h"
#include "project/builtin_project_fixture.h"
#include "support/test_env.h"

#include <QDir>

using namespace kvx;
using kvx::test::S;
using printing::CheckBoxItem;
using printing::JoinModel;
using printing::JoinRequest;
using printing::PrintSelectionModel;

namespace {

// Caption, copy number and position + 1 agree, so box 16 of the list is captioned "16" and has
// index 15. The boxes are ticked, all in section 0, and the page stays at its initial value.
printing::CheckBoxPages pagesOf(int count)
{
    printing::CheckBoxPages p;
    for (int i = 0; i < count; ++i)
        p.boxes.append({QString::number(i + 1), 0, i + 1, true, {}});
    return p;
}

// The boxes of the current page, counted from 1. The argument of shown() sets only where the
// second column stands, and places are not read here, so its value does not affect the result.
QList<int> shownNumbers(const printing::CheckBoxPages& p)
{
    QList<int> numbers;
    for (const printing::BoxPlace& b : p.shown(2880))
        numbers << b.index + 1;
    return numbers;
}

// Both ends are included; a last below first gives an empty list.
QList<int> range(int first, int last)
{
    QList<int> r;
    for (int i = first; i <= last; ++i)
        r << i;
    return r;
}

// A page shows two columns, and a step moves by one of them, so neighbouring pages share a column.
// 40 boxes fill columns of 15, 15 and 10: page 0 shows 1 to 30, page 1 shows 16 to 40, and
// lastPage() is 1. Up to 30 boxes fit page 0, so stepping changes nothing.
TEST(CheckBoxPaging, PagesMoveByOneColumnAndStopAtTheLastFull)
{
    struct Case {
        int count;
        int lastPage;
        QList<int> first, afterNext;
    };
    const Case cases[] = {
        {14, 0, range(1, 14), range(1, 14)},
        {15, 0, range(1, 15), range(1, 15)},
        {30, 0, range(1, 30), range(1, 30)},
        {40, 1, range(1, 30), range(16, 40)},
        {0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        printing::CheckBoxPages p = pagesOf(c.count);
        EXPECT_EQ(p.lastPage(), c.lastPage) << c.count;
        EXPECT_EQ(shownNumbers(p), c.first) << c.count;
        // Two steps, though no case has more than one further page: the second must stop at the
        // last page, as the second step back must stop at page 0.
        p.step(1);
        p.step(1);
        EXPECT_EQ(shownNumbers(p), c.afterNext) << c.count;
        p.step(-1);
        p.step(-1);
        EXPECT_EQ(shownNumbers(p), c.first) << c.count;
    }
}

TEST(CheckBoxPaging, TheSixteenthBoxOfAPageStandsInTheSecondColumn)
{
    printing::CheckBoxPages p = pagesOf(40);
    p.step(1);
    // Page 1 begins at box 16, so 40 - 15 = 25 boxes are left to show.
    const QList<printing::BoxPlace> shown = p.shown(5760);
    ASSERT_EQ(shown.size(), 25);
    // The index counts through the whole list, not the page; a caller can use it to reach into
    // boxes directly.
    EXPECT_EQ(shown[0].index, 15);
    EXPECT_EQ(std::pair(shown[0].left, shown[0].top), std::pair(240, 240));
    // Rows are 360 apart: the fifteenth stands at 240 + 360 * 14 = 5280. The next box starts the
    // second column, at the left given to shown() and back at top 240.
    EXPECT_EQ(std::pair(shown[14].left, shown[14].top), std::pair(240, 240 + 360 * 14));
    EXPECT_EQ(shown[15].index, 30);
    EXPECT_EQ(std::pair(shown[15].left, shown[15].top), std::pair(5760, 240));
}

// The wide frame comes at 15 boxes, one earlier than a second column is needed: paging still puts
// all 15 in the first.
TEST(CheckBoxPaging, FifteenBoxesWidenTheFrameAndTheNextButtonFollowsIt)
{
    struct Case {
        int count;
        bool join;
        int frame, client;
    };
    const Case cases[] = {
        {14, false, 3735, 3960}, {15, false, 5310, 5550}, {14, true, 5595, 5790}, {15, true, 10890, 11100}};
    for (const Case& c : cases) {
        printing::CheckDialogLayout l;
        if (c.join) {
            JoinModel m;
            m.boxes = pagesOf(c.count).boxes;
            l = m.layout();
        } else {
            PrintSelectionModel m;
            m.boxes = pagesOf(c.count).boxes;
            l = m.layout();
        }
        EXPECT_EQ(l.frame.width, c.frame) << c.count << c.join;
        EXPECT_EQ(l.clientWidth, c.client) << c.count << c.join;
        EXPECT_EQ(l.next.right(), l.frame.right()) << c.count << c.join;
        // The second column's place depends on the dialog alone, so it is the same for 14 boxes,
        // where that column is not used.
        EXPECT_EQ(l.secondColumnLeft, c.join ? 5760 : 2880);
        EXPECT_EQ(std::pair(l.markAll.left, l.clearAll.left), std::pair(2760, 3240));
    }
}

// Three copies of one section and one of "Содержание", with no flag set. JoinDialog builds on the
// same project.
class PrintSelection : public test::ProjectTest {
protected:
    void SetUp() override
    {
        open(6);
        for (int c = 1; c <= 3; ++c)
            addCopy(S("Части"), c);
        addCopy(S("Содержание"));
        flags.clear();
    }
    // Flags and join ticks are kept by section number and copy, so the tests turn a section's name
    // into its number first.
    static int section(const char* key) { return defs().НомерРаздела(S(key)); }
    project::SectionCopyPrintFlags flags;
};

TEST_F(PrintSelection, SectionModeListsAddedCopiesAndOkWritesTheirTicks)
{
    const int parts = section("Части"), contents = section("Содержание");
    for (int c = 1; c <= 3; ++c)
        flags.setChosen(parts, c, true);
    // Set on purpose for a section that gets no box: OK must clear it, while the flag of copy 7
    // below must survive.
    flags.setChosen(contents, 1, true);
    flags.setChosen(parts, 7, true); // a copy not added keeps its flag
    PrintSelectionModel m = PrintSelectionModel::sections(doc(), flags);
    EXPECT_FALSE(m.sheetMode);
    EXPECT_EQ(m.frameCaption(), S("Выберите разделы для печати"));
    QStringList captions;
    // Only this section's captions are gathered, so other sections the project may list do not
    // disturb the comparison. The first copy has the bare title, later ones their number in
    // brackets.
    for (const CheckBoxItem& b : m.boxes)
        if (b.section == parts)
            captions << b.caption;
    EXPECT_EQ(captions, (QStringList{S("Части"), S("Части (2)"), S("Части (3)")}));
    for (const CheckBoxItem& b : m.boxes)
        EXPECT_NE(b.section, contents);

    for (CheckBoxItem& b : m.boxes)
        if (b.section == parts && b.copy == 2)
            b.ticked = false;
    // The result tells whether any flag changed, which is why the same call repeated below returns
    // false.
    EXPECT_TRUE(m.acceptSections(doc(), flags));
    EXPECT_TRUE(flags.chosen(parts, 1));
    EXPECT_FALSE(flags.chosen(parts, 2));
    EXPECT_TRUE(flags.chosen(parts, 3));
    EXPECT_TRUE(flags.chosen(parts, 7));
    EXPECT_FALSE(flags.chosen(contents, 1));
    // The same choice again changes nothing.
    EXPECT_FALSE(m.acceptSections(doc(), flags));
}

TEST_F(PrintSelection, ClearingAllThenOkDeselectsEveryListedCopy)
{
    PrintSelectionModel m = PrintSelectionModel::sections(doc(), flags);
    m.markAll(true);
    // The flags start empty, so they are set first; otherwise clearing would have nothing to
    // change and could not return true.
    ASSERT_TRUE(m.acceptSections(doc(), flags));
    // With no boxes the loop at the end would pass without checking anything.
    ASSERT_FALSE(m.boxes.isEmpty());
    m.markAll(false);
    EXPECT_TRUE(m.acceptSections(doc(), flags));
    for (const CheckBoxItem& b : m.boxes)
        EXPECT_FALSE(flags.chosen(b.section, b.copy)) << b.caption.toStdString();
}

TEST(SheetSelection, FiveSheetsAllTickedAndTheThirdLeftOut)
{
    PrintSelectionModel m = PrintSelectionModel::sheets(S("План"), 5, false);
    EXPECT_EQ(m.frameCaption(), S("Выберите листы чертежа для печати:"));
    QStringList captions;
    for (const CheckBoxItem& b : m.boxes) {
        captions << b.caption;
        EXPECT_TRUE(b.ticked);
    }
    EXPECT_EQ(captions, (QStringList{S("План [1]"), S("План [2]"), S("План [3]"), S("План [4]"), S("План [5]")}));
    m.boxes[2].ticked = false;
    m.printEmpty = true;
    const printing::SheetChoice choice = m.acceptSheets();
    // One entry per sheet in order, the unticked ones included: index 2 is sheet 3.
    EXPECT_EQ(choice.sheets, (QList<bool>{true, true, false, true, true}));
    EXPECT_TRUE(choice.printEmpty);

    // The buttons stand below "Печатать пустые листы", "--" and "+" swapped.
    const printing::CheckDialogLayout l = m.layout();
    EXPECT_EQ(l.printEmpty, (frame::TwipRect{120, 6480, 3495, 255}));
    EXPECT_EQ(l.ok.top, 6835);
    EXPECT_EQ(std::pair(l.clearAll.left, l.markAll.left), std::pair(2760, 3240));
    EXPECT_EQ(l.clientHeight, 6840 + 315 + 50);
}

TEST(SheetSelection, TheEmptySheetsSettingIsReadAndWrittenAsANumber)
{
    // Both values are written and read back, so a fixed default could not pass.
    printing::savePrintEmptySheetsSetting(true);
    EXPECT_TRUE(printing::printEmptySheetsSetting());
    printing::savePrintEmptySheetsSetting(false);
    EXPECT_FALSE(printing::printEmptySheetsSetting());
}

class JoinDialog : public PrintSelection {
protected:
    void SetUp() override
    {
        PrintSelection::SetUp();
        addCopy(S("Декларация"));
        addCopy(S("Акт"));
        folder = test::freshFolder(QStringLiteral("documents"));
    }
    // Only the file's name matters to these tests, so one byte will do for a document. A failed
    // ASSERT here ends this helper, not the test that called it.
    void print(const char* name) { ASSERT_TRUE(test::writeFile(QDir(folder).filePath(S(name)), "x")); }
    // isOO chooses the extension looked for: .odt when true, .doc when false.
    JoinRequest request(bool isOO = false) const { return {folder, S("Дом 5"), isOO}; }
    QString folder;
};

// The path is built from the project's name, the section and, from the second copy on, its number.
// No file is written here, so the path does not depend on one being there.
TEST_F(JoinDialog, TheSecondCopyIsLookedForWithItsNumber)
{
    const int parts = section("Части");
    EXPECT_EQ(printing::printedDocumentPath(doc(), request(), parts, 2), folder + S("/Дом 5 Части 2.doc"));
    EXPECT_EQ(printing::printedDocumentPath(doc(), request(true), parts, 1), folder + S("/Дом 5 Части.odt"));
}

TEST_F(JoinDialog, ListsThePrintedDocumentsWithTheirTicks)
{
    print("Дом 5 Части.doc");
    print("Дом 5 Части 3.doc");
    print("Дом 5 Декларация.doc");
    print("Дом 5 Акт.doc");        // never listed
    print("Дом 5 Содержание.doc"); // never listed
    print("Дом 5 Части 2.odt");    // a Writer document, not for Word
    removeCopy(S("Части"), 3);     // printed, since deleted
    printing::JoinSelectionTable selection;
    // A leftover tick for a section the dialog never lists. load() removes it from the table it is
    // given, as checked below.
    selection.setChosen(section("Акт"), 1, true);
    const JoinModel m = JoinModel::load(doc(), request(), selection);
    QStringList listed;
    for (const CheckBoxItem& b : m.boxes)
        listed << b.caption + (b.ticked ? S(" +") : S(" -"));
    // The deleted copy 3 is still listed because its file exists, but starts unticked.
    // "Декларация" starts unticked too, although its copy is in the project.
    EXPECT_EQ(listed, (QStringList{S("Дом 5 Части.doc +"), S("Дом 5 Части 3.doc -"), S("Дом 5 Декларация.doc -")}));
    EXPECT_FALSE(selection.chosen(section("Акт"), 1));
    EXPECT_TRUE(m.refusal().isEmpty());

    // A fresh table, so the ticks found in it can come only from accept().
    printing::JoinSelectionTable after;
    // One ticked box is enough here; refusal() goes by the documents found, not by the ticks.
    EXPECT_TRUE(m.accept(after));
    EXPECT_TRUE(after.chosen(section("Части"), 1));
    EXPECT_FALSE(after.chosen(section("Части"), 3));
    EXPECT_EQ(printing::joinedDocumentPaths(m), QStringList{folder + S("/Дом 5 Части.doc")});
}

TEST_F(JoinDialog, NothingTickedIsNoJoin)
{
    print("Дом 5 Части.odt");
    print("Дом 5 Части 2.odt");
    printing::JoinSelectionTable selection;
    JoinModel m = JoinModel::load(doc(), request(true), selection);
    // Two documents get past the refusal, so the false from accept() is due to the missing ticks
    // alone.
    ASSERT_EQ(m.count(), 2);
    m.markAll(false);
    EXPECT_FALSE(m.accept(selection));
    EXPECT_FALSE(selection.chosen(section("Части"), 1));
    EXPECT_FALSE(selection.chosen(section("Части"), 2));
}

TEST_F(JoinDialog, NoneOrOneDocumentIsRefusedWithItsMessage)
{
    printing::JoinSelectionTable selection;
    EXPECT_EQ(JoinModel::load(doc(), request(), selection).refusal(),
              S("Не найдено ни одного распечатанного раздела. Распечатайте все разделы с помощью команды "
                "\"Печать...\", после чего повторите эту команду для объединения всех разделов в один документ."));
    print("Дом 5 Части.odt");
    // Writer goes first, while the folder holds only the .odt. The second pass adds a .doc, yet
    // still finds a single document, because the other extension is not counted.
    for (const bool isOO : {true, false}) {
        if (!isOO)
            print("Дом 5 Части.doc");
        EXPECT_EQ(JoinModel::load(doc(), request(isOO), selection).refusal(),
                  S("Найден только один распечатанный раздел. Распечатайте все разделы с помощью команды \"Печать")
                      + (isOO ? S(" в Writer") : S(" в Word"))
                      + S("...\", после чего повторите эту команду для объединения всех разделов в один документ."));
    }
}

} // namespace

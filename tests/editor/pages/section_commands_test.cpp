/*
 * Drives the adding, deleting and clearing of section copies and checks the document, tab row,
 * widgets, status texts and prompts afterwards. A copy is recorded twice: as a flag for its number
 * and through a separate copy count for its section; the tabs are rebuilt from both. The count
 * acts as the highest number handed out, so a deletion clears the flag and leaves the count alone.
 * Answers have to be queued before the command that asks, in the order of its questions, and
 * prompts and statuses pile up until they are cleared.
 */
#include "editor/pages/events_fixture.h"

#include "document/grid_emptiness.h"
#include "document/raster_record.h"
#include "support/test_env.h"

#include <QGroupBox>

using namespace kvx;
using platform::Answer;
using Commands = test::PagesFixture;

namespace {

// Serves as the section's key and as the caption of copy 1. As a filter it matches by substring,
// so it also catches "Части (2)" and the other numbered tabs.
const QString Parts = QStringLiteral("Части");

// A project that holds `copies` of a section, as a project file gives it.
void holdCopies(document::Document& doc, editor::pages::SectionPages& pages, int s, std::initializer_list<int> copies,
                int count)
{
    // Flags are set and none is cleared, so a gap in the numbers needs a document where those
    // copies are not yet added.
    for (int c : copies)
        doc.sectionCopies().setAdded(s, c, true);
    // The count is given apart from the list because the two may differ: {1, 3} with count 3 is a
    // section whose copy 2 was deleted.
    doc.sectionCopies().setCopyCount(s, count);
    // Comes last, since the tabs are built from the flags and the count as they stand at this
    // call.
    pages.BuildSectionPages(false, 0);
}

} // namespace

TEST_F(Commands, AddingCopiesHandsOutTheNextNumber)
{
    const int s = section("Части");
    add("Части");
    // The section starts with no copy added, so the first add fills copy 1, whose caption carries
    // no number. The second gives copy 2 and "Части (2)".
    EXPECT_TRUE(doc->sectionCopies().added(s, 1));
    EXPECT_EQ(selectedTab(), Parts);
    add("Части");
    EXPECT_EQ(doc->sectionCopies().copyCount(s), 2);
    EXPECT_EQ(selectedTab(), QStringLiteral("Части (2)"));
    EXPECT_TRUE(doc->modified());
    EXPECT_EQ(caption, QStringLiteral("* - План"));
    EXPECT_EQ(statuses.back(), QStringLiteral("Раздел был добавлен."));
    // The new page is shown and can be filled.
    EXPECT_TRUE(widget("ЧТекст", 2)->isVisible());
    EXPECT_TRUE(widget("ЧТекст", 2)->isEnabled());
    EXPECT_FALSE(pages->pageWidget(s, 1)->isVisible());

    // An empty key is the selected tab's section; the caller's variable receives it.
    QString key;
    pages->ДобавитьРаздел(key, false);
    EXPECT_EQ(key, Parts);
    EXPECT_EQ(doc->sectionCopies().copyCount(s), 3);

    // Copies 1 and 3 with count 3: the next copy is 4, not 2.
    open(6);
    // The adds above left no gap in the numbers and holdCopies clears nothing, so the document is
    // opened afresh before copy 2 can be absent.
    holdCopies(*doc, *pages, s, {1, 3}, 3);
    add("Части");
    EXPECT_TRUE(doc->sectionCopies().added(s, 4));
    EXPECT_FALSE(doc->sectionCopies().added(s, 2));
    EXPECT_EQ(tabs().filter(Parts), (QStringList{Parts, QStringLiteral("Части (3)"), QStringLiteral("Части (4)")}));
    EXPECT_TRUE(test::prompts().shown().empty());
}

TEST_F(Commands, AddingIsRefusedBeyondTheLimits)
{
    const QString single =
        QStringLiteral("Невозможно добавить раздел, т.к. в документе этот раздел может быть только в "
                       "одном экземпляре.");
    // Uses up the one copy this section may have. The prompts are then cleared so that the refusal
    // of the second add stands alone in the list.
    add("Заключение");
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    add("Заключение");
    EXPECT_EQ(test::prompts().texts(), QStringList{single});
    EXPECT_EQ(test::prompts().shown().back().icon, platform::MessageIcon::Warning);
    EXPECT_EQ(statuses.back(), QStringLiteral("Невозможно добавить раздел."));

    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    // The limit is on the number and not on how many copies exist: only copy 300 is flagged here,
    // yet the next would be 301 and is refused.
    doc->sectionCopies().setCopyCount(section("Части"), 300);
    doc->sectionCopies().setAdded(section("Части"), 300, true);
    add("Части");
    EXPECT_EQ(test::prompts().texts(),
              QStringList{QStringLiteral("Невозможно добавить раздел, т.к. это превысит максимально допустимое "
                                         "количество экземпляров раздела: 300.")});
    // The free numbers below the count are not used as a way round the limit.
    EXPECT_FALSE(doc->sectionCopies().added(section("Части"), 1));

    // A key that is no section: nothing, silently.
    test::prompts().clear();
    // The earlier add changed the document, so the flag is reset; otherwise the check below could
    // not tell whether this call touched it.
    doc->setModified(false);
    pages->ДобавитьРаздел(QStringLiteral("Нет такого"), false);
    EXPECT_TRUE(test::prompts().shown().empty());
    EXPECT_FALSE(doc->modified());

    // 255 tabs: the message unless quiet; nothing changes either way.
    open(6);
    const int plan = section("План");
    // The first copy of "План" already has its tab, so new copies start at 2. With 10 tabs open,
    // extra is 245, copies 2 to 246 are flagged and the count becomes 246.
    const int extra = 255 - pages->TS1()->count();
    for (int c = 2; c <= extra + 1; ++c)
        doc->sectionCopies().setAdded(plan, c, true);
    doc->sectionCopies().setCopyCount(plan, extra + 1);
    pages->BuildSectionPages(false, 0);
    // The refusals below depend on standing exactly at the limit, so a different number of tabs
    // ends the test here.
    ASSERT_EQ(pages->TS1()->count(), 255);
    pages->ДобавитьРаздел(QStringLiteral("Части"), true);
    EXPECT_TRUE(test::prompts().shown().empty());
    test::prompts().answer(Answer::Ok);
    pages->ДобавитьРаздел(QStringLiteral("Части"), false);
    EXPECT_EQ(test::prompts().texts(), QStringList{QStringLiteral("Невозможно добавить раздел, т.к. это превысит "
                                                                  "максимально допустимое количество разделов: 255.")});
    EXPECT_FALSE(doc->sectionCopies().added(section("Части"), 1));
    // Unlike the refusal of a second single section, which writes a status, the tab limit leaves
    // the status list empty with or without the message.
    EXPECT_TRUE(statuses.isEmpty());
}

TEST_F(Commands, SelectingACopyThatIsNotAddedOffersToAddIt)
{
    const QString question = QStringLiteral(
        "Этот раздел не является обязательным в документе и заполняется по мере необходимости. Раздел необходимо "
        "сначала добавить кнопкой \"Добавить раздел\" в панели кнопок, а затем вводить его содержимое. Добавить "
        "раздел сейчас? Да/Нет, Отмена - не выводить больше это сообщение.");
    test::prompts().answer(Answer::No);
    click(QStringLiteral("Заключение"));
    EXPECT_EQ(test::prompts().texts(), QStringList{question});
    EXPECT_EQ(test::prompts().shown().back().buttons, platform::MessageButtons::YesNoCancel);
    EXPECT_FALSE(doc->sectionCopies().added(section("Заключение"), 1));

    test::prompts().answer(Answer::Yes);
    // Going to another tab makes the next click a new selection. The earlier No is not remembered,
    // so the question comes again and Yes adds the copy.
    click(QStringLiteral("Титульный"));
    click(QStringLiteral("Заключение"));
    EXPECT_TRUE(doc->sectionCopies().added(section("Заключение"), 1));
    EXPECT_TRUE(widget("ЗТекст")->isEnabled());

    // Cancel: never asked again.
    test::prompts().clear();
    test::prompts().answer(Answer::Cancel);
    click(Parts);
    // Cancel is kept in the application settings as the text "0", not in the document.
    EXPECT_EQ(platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("User"), QStringLiteral("QNewPart")),
              QStringLiteral("0"));
    click(QStringLiteral("Титульный"));
    click(Parts);
    // The one entry is the question that was cancelled; the second selection of the tab adds none,
    // and no answer is queued for it.
    EXPECT_EQ(test::prompts().shown().size(), 1u);
    EXPECT_FALSE(doc->sectionCopies().added(section("Части"), 1));
}

TEST_F(Commands, DeletingRefusesWhatCannotGo)
{
    const QString onlyAdd = QStringLiteral("Этот раздел можно только добавить, но нельзя удалить.");
    const QString mandatory = QStringLiteral("Этот раздел нельзя удалить, так как он является обязательным.");
    const QString ask = QStringLiteral("Удалить текущий раздел?");
    // A copy that is not added.
    test::prompts().answer(Answer::Ok);
    // An ordinary click on a tab whose copy is not added would offer to add it, which would take
    // the queued answer and put a second text in the list.
    pages->selectTabQuietly(pages->tabIndexOf(Parts));
    pages->DeleteSection();
    // The refusal comes at once, without the question whether to delete.
    EXPECT_EQ(test::prompts().texts(), QStringList{onlyAdd});
    EXPECT_EQ(statuses, QStringList{QStringLiteral("Раздел не был удален.")});

    // A mandatory single section: the question first, the refusal after it.
    test::prompts().clear();
    test::prompts().answer(Answer::Yes).answer(Answer::Ok);
    click(QStringLiteral("Титульный"));
    pages->DeleteSection();
    EXPECT_EQ(test::prompts().texts(), (QStringList{ask, mandatory}));
    EXPECT_TRUE(doc->sectionCopies().added(section("Титульный"), 1));

    // "План" with copies 1 and 2: copy 2 goes, copy 1 stays.
    test::prompts().clear();
    add("План");
    // Yes deletes copy 2; the second Yes and the Ok belong to copy 1, which gets the question and
    // then the refusal.
    test::prompts().answer(Answer::Yes).answer(Answer::Yes).answer(Answer::Ok);
    pages->DeleteSection();
    EXPECT_FALSE(doc->sectionCopies().added(section("План"), 2));
    EXPECT_EQ(statuses.back(), QStringLiteral("Раздел удален."));
    // Deleting copy 2 selects copy 1, so the next DeleteSection acts on it without a click in
    // between.
    EXPECT_EQ(selectedTab(), QStringLiteral("План"));
    pages->DeleteSection();
    EXPECT_EQ(test::prompts().texts(), (QStringList{ask, ask, mandatory}));
    EXPECT_TRUE(doc->sectionCopies().added(section("План"), 1));

    // No: nothing changes and no status is written.
    test::prompts().clear();
    statuses.clear();
    add("Части");
    // Adding the section writes a status of its own, which has to go before the list can show that
    // answering No writes none.
    statuses.clear();
    test::prompts().answer(Answer::No);
    pages->DeleteSection();
    EXPECT_TRUE(doc->sectionCopies().added(section("Части"), 1));
    EXPECT_TRUE(statuses.isEmpty());
}

TEST_F(Commands, DeletingKeepsTheNumbersOfTheOtherCopies)
{
    const int s = section("Части");
    holdCopies(*doc, *pages, s, {1, 2, 3}, 3);
    // Marks copy 3 so that a renumbering would show: had it moved down to 2, its text would no
    // longer be found under 3.
    field("ЧТекст", 3).setText(QStringLiteral("третья"));
    click(QStringLiteral("Части (2)"));
    // Filling the field may mark the document as modified, so the flag is reset to show that the
    // deletion sets it.
    doc->setModified(false);

    test::prompts().answer(Answer::Yes);
    pages->DeleteSection();
    EXPECT_EQ(test::prompts().texts(), QStringList{QStringLiteral("Удалить текущий раздел?")});
    EXPECT_EQ(tabs().filter(Parts), (QStringList{Parts, QStringLiteral("Части (3)")}));
    EXPECT_EQ(field("ЧТекст", 3).text(), QStringLiteral("третья"));
    // The count stays at 3 with two copies left. It keeps deleted numbers from being handed out
    // again while other copies remain, so the next add gives 4.
    EXPECT_EQ(doc->sectionCopies().copyCount(s), 3);
    EXPECT_TRUE(doc->modified());
    // The page laid out is the one of the tab selected afterwards, which offers nothing.
    EXPECT_EQ(selectedTab(), QStringLiteral("Части (3)"));
    // This is the number of the copy and not the place of its tab, which is now second among the
    // section's tabs.
    EXPECT_EQ(pages->ShownSectionCopy, 3);
    EXPECT_TRUE(widget("ЧТекст", 3)->isVisible());
    EXPECT_FALSE(widget("ЧТекст", 2)->isVisible());
    add("Части");
    EXPECT_TRUE(doc->sectionCopies().added(s, 4));

    // With a key: no question at all.
    test::prompts().clear();
    // The key names a section, not a copy; the one that goes is copy 4, added just before.
    pages->DeleteSection(QStringLiteral("Части"));
    EXPECT_FALSE(doc->sectionCopies().added(s, 4));
    EXPECT_TRUE(test::prompts().shown().empty());
}

TEST_F(Commands, TheLastCopyKeepsItsTabAndCanBeAddedAgain)
{
    // Only copy 2 added, count 2: its tab stays and shows the emptied page disabled.
    const int s = section("Части");
    holdCopies(*doc, *pages, s, {2}, 2);
    click(QStringLiteral("Части (2)"));
    field("ЧТекст", 2).setText(QStringLiteral("было"));
    // The two boxes are set opposite to the state a newly added copy has, so the checks after
    // adding again can tell a reset from a leftover.
    field("ЧДа", 2).setChecked(false);
    field("ЧНет", 2).setChecked(true);
    // Calculated text is written to its own store by element code, and the field reads it from
    // there.
    doc->calculatedValues().setText(code("ЧРасчет", 2), QStringLiteral("расчёт"));
    document::FlexGrid* grid = field("ЧТаблица", 2).grid();
    grid->setRows(4);
    // A lone dash counts as empty, and clearing a copy leaves such a table alone. The two rows
    // expected at the end show that deleting and adding again resets it all the same.
    grid->setTextMatrix(1, 1, QStringLiteral("-"));

    // The raster registrations of copies 1 and 2; the deleted copy's goes, its size kept.
    document::RasterRecord& kept = *document::RasterTable().find(s, 1);
    // Both references are read again after the deletion, so the record has to be blanked in place
    // and stay in the table.
    document::RasterRecord& deleted = *document::RasterTable().find(s, 2);
    kept.FileName = QStringLiteral("1.jpg");
    deleted.FileName = QStringLiteral("2.jpg");
    deleted.WorldMaxX = 10;
    deleted.PictureWidth = 640;

    test::prompts().answer(Answer::Yes);
    pages->DeleteSection();
    EXPECT_FALSE(doc->sectionCopies().added(s, 2));
    EXPECT_EQ(doc->sectionCopies().copyCount(s), 2);
    EXPECT_EQ(tabs().filter(Parts), QStringList{QStringLiteral("Части (2)")});
    EXPECT_EQ(field("ЧТекст", 2).text(), QString());
    EXPECT_FALSE(widget("ЧТекст", 2)->isEnabled());
    EXPECT_EQ(kept.FileName, QStringLiteral("1.jpg"));
    // A default record with the width put back is the whole expectation: the comparison covers the
    // file name and WorldMaxX, which return to their defaults, and the 640 that is kept.
    document::RasterRecord cleared;
    cleared.PictureWidth = 640;
    EXPECT_EQ(deleted, cleared);

    // Added again: the same number, and nothing of the deleted copy comes back.
    test::prompts().clear();
    pages->ДобавитьРаздел(QString(), false);
    // With no copy added, the one whose tab remained is filled again; count + 1 would have given
    // 3.
    EXPECT_TRUE(doc->sectionCopies().added(s, 2));
    EXPECT_TRUE(field("ЧДа", 2).checked());
    EXPECT_FALSE(field("ЧНет", 2).checked());
    EXPECT_EQ(field("ЧРасчет", 2).text(), QString());
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_TRUE(document::IsGridEmpty(*grid));
    EXPECT_TRUE(widget("ЧТекст", 2)->isEnabled());
    EXPECT_TRUE(test::prompts().shown().empty());
}

TEST_F(Commands, ASectionAddedAgainBelowItsCountShowsItsOwnPage)
{
    // Copies 1 and 2 deleted one after the other; the tabs rebuilt since show copy 1 alone.
    const int s = section("Части");
    add("Части");
    add("Части");
    // One Yes for each deletion and nothing for a refusal, since this section is not mandatory and
    // even its last copy may go.
    test::prompts().answer(Answer::Yes).answer(Answer::Yes);
    click(Parts);
    // Copy 1 goes first and the selection passes to copy 2, which the second call deletes. Being
    // the last, it keeps its tab until the next rebuild.
    pages->DeleteSection();
    pages->DeleteSection();
    ASSERT_EQ(tabs().filter(Parts), QStringList{QStringLiteral("Части (2)")});
    add("План"); // rebuilds every tab
    ASSERT_EQ(tabs().filter(Parts), QStringList{Parts});

    test::prompts().clear();
    add("Части");
    EXPECT_TRUE(doc->sectionCopies().added(s, 1));
    EXPECT_FALSE(doc->sectionCopies().added(s, 2));
    // The count still remembers copy 2 although copy 1 alone is added, so it must not be read as
    // the number of copies present.
    EXPECT_EQ(doc->sectionCopies().copyCount(s), 2);
    EXPECT_EQ(pages->ShownSectionCopy, 1);
    EXPECT_EQ(selectedTab(), Parts);
    EXPECT_TRUE(widget("ЧТекст", 1)->isVisible());
    EXPECT_TRUE(widget("ЧТекст", 1)->isEnabled());
    EXPECT_FALSE(widget("ЧТекст", 2)->isVisible());
    EXPECT_TRUE(test::prompts().shown().empty());
}

TEST_F(Commands, DeletingASingleSectionAsksNothingMore)
{
    add("Заключение");
    test::prompts().answer(Answer::Yes);
    pages->DeleteSection();
    // Its one tab is selected again without the question whether to add it.
    EXPECT_EQ(test::prompts().texts(), QStringList{QStringLiteral("Удалить текущий раздел?")});
    EXPECT_EQ(selectedTab(), QStringLiteral("Заключение"));
    EXPECT_FALSE(doc->sectionCopies().added(section("Заключение"), 1));
    // The section is back to the state of one never added: its tab stays and its fields are
    // disabled.
    EXPECT_FALSE(widget("ЗТекст")->isEnabled());
}

TEST_F(Commands, ClearingACopyEmptiesEachKindAsItShould)
{
    add("Части");
    field("ЧТекст").setText(QStringLiteral("текст"));
    field("ХЧастиХАр").setText(QStringLiteral("Характеристики"));
    field("ЧДа").setChecked(false);
    // A date in the past, so that the reset to today cannot be mistaken for the value set here.
    field("ЧДата").setDateTime(QDateTime(QDate(2001, 2, 3), QTime(0, 0)));
    doc->calculatedValues().setText(code("ЧРасчет"), QStringLiteral("расчёт"));
    document::FlexGrid* grid = field("ЧТаблица").grid();
    grid->setRows(3);
    grid->setTextMatrix(2, 2, QStringLiteral("x"));

    // Called directly, this empties the fields of copy 1 without going through the deletion, so no
    // question is asked.
    pages->очиститьВкладку(Parts, 1);
    EXPECT_EQ(field("ЧТекст").text(), QString());
    EXPECT_EQ(field("ХЧастиХАр").text(), QString());
    EXPECT_FALSE(field("ЧДа").checked()); // check boxes keep their state
    EXPECT_EQ(field("ЧДата").dateTime().date(), QDate::currentDate());
    // Clearing leaves calculated text alone; it is deleting and adding again that empties it.
    EXPECT_EQ(field("ЧРасчет").text(), QStringLiteral("расчёт"));
    // What remains is the heading row and one data row, numbered 1 in column 0.
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->textMatrix(1, 0), QStringLiteral("1"));

    // A table holding only dashes is left as it is.
    grid->setRows(3);
    // The row number in column 0 does not count as content either, so the table is taken as empty
    // and its three rows are not cut to two.
    grid->setTextMatrix(2, 1, QStringLiteral("-"));
    pages->очиститьВкладку(Parts, 1);
    EXPECT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->textMatrix(2, 1), QStringLiteral("-"));
}

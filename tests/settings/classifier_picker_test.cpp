/*
 * Drives the classifier picker window: the requested rows appear as a tree, a typed search narrows
 * it, and the outcome goes back to the caller. The two sides share one request object, filled
 * before frmClsf is constructed; on a choice its `classifier` changes from the classifier's name
 * to the text of the chosen node. Search history, sort order and window placement outlive a
 * window, so the fixture clears the program folder and the settings before each of its tests. The
 * resize rule is tested apart, on plain numbers without a window.
 */
#include "settings/classifier_picker.h"

#include "frame/names.h"
#include "platform/settings_store.h"
#include "settings/lists/list_files.h"
#include "settings_fixture.h"
#include "support/screenshot.h"
#include "support/test_env.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <gtest/gtest.h>

using namespace kvx::settings;
using kvx::platform::SettingsStore;

namespace {

QString setting(const char* key)
{
    return SettingsStore::get(kvx::frame::ApplicationTitle, QStringLiteral("Settings"), QString::fromUtf8(key),
                              QStringLiteral("<none>"));
}

QStringList nodeTexts(const QTreeWidget* tree)
{
    QStringList out;
    // The iterator visits a parent before its children and also enters collapsed groups, so the
    // list shows the tree's order whatever is opened. It takes no const widget, hence the cast,
    // but nothing is changed through it.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        out.append((*it)->text(0));
    return out;
}

class Picker : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvx::test::clearProgramFolder();
        kvx::test::loadSettingsFixture(6);
        // A sort order saved by an earlier window would change the order of the nodes expected
        // below.
        SettingsStore::remove(kvx::frame::ApplicationTitle, QStringLiteral("Settings"));
        request("dTree");
    }
    static void request(const char* classifier, const char* prefix = "")
    {
        ClassifierPickerRequest& r = classifierPickerRequest();
        // The whole request is reset first, because a former window may have left its accepted
        // flag, its node text or a pointer to a nested source in it.
        r = {};
        r.classifier = QString::fromUtf8(classifier);
        r.codePrefix = QString::fromUtf8(prefix);
    }
    // Key by key, 20 ms apart, as a user types (Cyrillic included).
    static void type(frmClsf& w, const QString& text)
    {
        // The line edit inserts the text carried by the event, so one key code can serve every
        // character.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w.cmFind->lineEdit(), Qt::Key_A, QString(c), Qt::NoModifier, 20);
    }
};

TEST_F(Picker, ShowsTheTreeOfTheRequestedRows)
{
    frmClsf w;
    EXPECT_EQ(nodeTexts(w.trV), (QStringList{"010000 Группа", "010100 Подгруппа", "010101 Лист первый",
                                             "010102 Лист второй", "020000 Вторая группа"}));
    EXPECT_EQ(w.trV->currentItem(), w.trV->topLevelItem(0));
    // The key kept under Qt::UserRole identifies the row behind a node;
    // EverySearchShowsTheModelsTree compares it for the whole tree.
    EXPECT_EQ(w.trV->topLevelItem(0)->data(0, Qt::UserRole).toString(), QStringLiteral("r0"));
    EXPECT_EQ(frmClsf::imageOf(w.trV->topLevelItem(0)), ExpandedImage);
    EXPECT_EQ(frmClsf::imageOf(w.trV->topLevelItem(1)), LeafImage);

    // The prefix drops 010000, whose code does not start with 0101, and the subgroup below it then
    // comes first.
    request("dTree", "0101");
    frmClsf prefixed;
    EXPECT_EQ(nodeTexts(prefixed.trV), (QStringList{"010100 Подгруппа", "010101 Лист первый", "010102 Лист второй"}));
    request("dConstructions");
    frmClsf flat;
    EXPECT_EQ(nodeTexts(flat.trV), (QStringList{"Стена кирпичная", "Перекрытие"}));
}

TEST_F(Picker, SearchesOnceAfterThePause)
{
    frmClsf w;
    w.show();
    // Clearing a tree widget resets its model, so the number of resets stands for the number of
    // rebuilds.
    QSignalSpy rebuilt(w.trV->model(), &QAbstractItemModel::modelReset);
    // Seven characters at 20 ms each take about 140 ms, and the search must not run in between.
    type(w, QStringLiteral("лист 01"));
    EXPECT_EQ(rebuilt.count(), 0); // each keystroke restarted the delay
    QTest::qWait(650);
    EXPECT_EQ(rebuilt.count(), 1);
    // Both words have to occur in a node, in any order and in code or text alike: "01" is found in
    // the code and "лист" in the text. mid(2) leaves the two leaves, as their groups do not
    // contain "лист" and are not shown.
    EXPECT_EQ(nodeTexts(w.trV),
              (QStringList{"010000 Группа", "010100 Подгруппа", "010101 Лист первый", "010102 Лист второй"}).mid(2));

    // Typed and taken back before the delay ends: nothing to do.
    type(w, QStringLiteral("x"));
    // The text is back at "лист 01", which is what the tree already shows, so the count stays at
    // one.
    QTest::keyClick(w.cmFind->lineEdit(), Qt::Key_Backspace);
    QTest::qWait(650);
    EXPECT_EQ(rebuilt.count(), 1);
}

TEST_F(Picker, SearchKeepsTheSelectedRowWhenItIsStillShown)
{
    frmClsf w;
    // The subgroup lies below a top-level node, so it is found only with the recursive flag.
    w.trV->setCurrentItem(
        w.trV->findItems(QStringLiteral("010100 Подгруппа"), Qt::MatchExactly | Qt::MatchRecursive).first());
    // "группа" is also part of "Подгруппа", so the selected row survives this search. "вторая"
    // removes it, and the selection moves to the one row left.
    w.cmFind->setEditText(QStringLiteral("группа"));
    w.searchNow();
    EXPECT_EQ(w.trV->currentItem()->text(0), QStringLiteral("010100 Подгруппа"));
    w.cmFind->setEditText(QStringLiteral("вторая"));
    w.searchNow();
    EXPECT_EQ(w.trV->currentItem()->text(0), QStringLiteral("020000 Вторая группа"));
}

TEST_F(Picker, ChoosingHandsBackTheNodeAndRemembersTheSearch)
{
    // A stored line of "-" is not offered in the list, but it must survive when the file is
    // written again.
    kvx::test::writeFileText(searchHistoryFilePath(), QStringLiteral("подгруппа второй\r\n-\r\n"));
    {
        frmClsf w;
        EXPECT_EQ(w.cmFind->count(), 1); // the "-" line is not offered
        EXPECT_TRUE(w.cmFind->currentText().isEmpty());
        w.cmFind->setEditText(QStringLiteral("второй")); // part of a stored line, still new
        w.searchNow();
        w.bPrint->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(classifierPickerRequest().accepted);
    EXPECT_EQ(classifierPickerRequest().classifier, QStringLiteral("010102 Лист второй"));
    EXPECT_EQ(kvx::test::readFileText(searchHistoryFilePath()), QStringLiteral("подгруппа второй\r\n-\r\nвторой\r\n"));

    // Neither a search already stored nor an empty one adds a line. The request is made anew in
    // each round because the previous choice replaced the classifier's name with the node text.
    for (const char* again : {"второй", ""}) {
        request("dTree");
        frmClsf w;
        w.cmFind->setEditText(QString::fromUtf8(again));
        w.searchNow();
        w.bPrint->click();
    }
    EXPECT_EQ(kvx::test::readFileText(searchHistoryFilePath()), QStringLiteral("подгруппа второй\r\n-\r\nвторой\r\n"));
    EXPECT_EQ(readSearchHistory(), (QStringList{"подгруппа второй", "второй"}));
}

TEST_F(Picker, NothingToChooseWarnsAndStaysOpen)
{
    request("dНетТакого");
    frmClsf w;
    w.show();
    EXPECT_EQ(w.trV->topLevelItemCount(), 0);
    // The answer is prepared before the click, since the warning is raised while the click is
    // being handled.
    kvx::test::prompts().answer(kvx::platform::Answer::Ok);
    w.bPrint->click();
    EXPECT_EQ(kvx::test::prompts().texts(), QStringList{QStringLiteral("Сначала выберите строку!")});
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(classifierPickerRequest().accepted);
    // The close box leaves the flag as the caller set it.
    w.close();
    EXPECT_FALSE(classifierPickerRequest().accepted);
}

TEST_F(Picker, CancelLeavesTheRequestText)
{
    frmClsf w;
    w.show();
    // The flag is set to true beforehand, so that false afterwards proves that Cancel writes it;
    // the close box does not.
    classifierPickerRequest().accepted = true;
    w.bCancel->click();
    EXPECT_FALSE(classifierPickerRequest().accepted);
    EXPECT_EQ(classifierPickerRequest().classifier, QStringLiteral("dTree"));
}

TEST_F(Picker, SortButtonsAreExclusiveAndRemembered)
{
    request("dFlagged");
    // The order without any sort is taken as the baseline. The lambda destroys this window before
    // the next one is built.
    const QStringList classifierOrder = [] {
        frmClsf w;
        return nodeTexts(w.trV);
    }();
    {
        frmClsf w;
        // Pressing one sort releases the other, so after A, Kod and A again only the first is left
        // on, and that is the state the settings must hold.
        w.keySortA->trigger();
        EXPECT_TRUE(w.keySortA->isChecked());
        w.keySortKod->trigger();
        EXPECT_TRUE(w.keySortKod->isChecked());
        EXPECT_FALSE(w.keySortA->isChecked());
        w.keySortA->trigger();
        EXPECT_FALSE(w.keySortKod->isChecked());
        w.reject();
    }
    EXPECT_EQ(setting("keySortA"), QStringLiteral("1"));
    EXPECT_EQ(setting("keySortKod"), QStringLiteral("0"));
    {
        request("dTree");
        frmClsf w;
        // A new window takes over the saved sort although it shows another classifier. By text
        // "Вторая группа" comes before "Группа", so 020000 leads until the button is released.
        EXPECT_TRUE(w.keySortA->isChecked());
        EXPECT_EQ(nodeTexts(w.trV).first(), QStringLiteral("020000 Вторая группа"));
        w.keySortA->trigger(); // released: the classifier's own order
        EXPECT_EQ(nodeTexts(w.trV).first(), QStringLiteral("010000 Группа"));
    }
    request("dFlagged");
    frmClsf w;
    EXPECT_EQ(nodeTexts(w.trV), classifierOrder);
}

TEST_F(Picker, ClosingSavesPlacementUnlessMinimised)
{
    {
        frmClsf w;
        w.show();
        w.reject();
    }
    // Closing a window in its normal state writes its size along with its state.
    EXPECT_NE(setting("frmClsfWidth"), QStringLiteral("<none>"));
    EXPECT_EQ(setting("frmClsfState"), QStringLiteral("0"));

    SettingsStore::remove(kvx::frame::ApplicationTitle, QStringLiteral("Settings"));
    frmClsf w;
    w.showMinimized();
    ASSERT_TRUE(w.isMinimized());
    w.reject();
    EXPECT_EQ(setting("frmClsfLeft"), QStringLiteral("<none>"));
    EXPECT_EQ(setting("frmClsfState"), QStringLiteral("0"));
}

TEST_F(Picker, ExpandAndCollapseChangeTheGroupIcons)
{
    frmClsf w;
    QTreeWidgetItem* group = w.trV->topLevelItem(0);
    // Collapsing changes the icon of groups only; the second top-level node has no children and
    // keeps its leaf icon.
    w.keyMinim->trigger();
    EXPECT_FALSE(group->isExpanded());
    EXPECT_EQ(frmClsf::imageOf(group), CollapsedImage);
    EXPECT_EQ(frmClsf::imageOf(w.trV->topLevelItem(1)), LeafImage);
    // Expanding reaches nested groups too, not just the top level.
    w.keyExpand->trigger();
    EXPECT_TRUE(group->child(0)->isExpanded());
    EXPECT_EQ(frmClsf::imageOf(group->child(0)), ExpandedImage);
    // Here the group is closed through the tree itself rather than by the action, and its icon has
    // to follow all the same.
    w.trV->collapseItem(group);
    EXPECT_EQ(frmClsf::imageOf(group), CollapsedImage);
}

// The view after each search shows the model's tree exactly (text, key, icon, depth, opened),
// whatever it showed before: searches that narrow, widen and empty it, and a sort between.
TEST_F(Picker, EverySearchShowsTheModelsTree)
{
    // Writes one line per model node: a dot for each level, then text, key, icon and "+". The mark
    // is fixed because a search is expected to leave every group open.
    auto outline = [](const ClassifierTree& t) {
        QStringList out;
        // The function calls itself for the children, which needs a named std::function.
        std::function<void(int, int)> add = [&](int node, int depth) {
            const ClassifierTreeNode& n = t.nodes[node];
            out << QString(depth, u'.') + n.text + u' ' + ClassifierTree::key(n.row) + u' '
                       + QString::number(n.hasChildren() ? ExpandedImage : LeafImage) + QStringLiteral(" +");
            for (int c : n.children)
                add(c, depth + 1);
        };
        for (int top : t.topLevel)
            add(top, 0);
        return out;
    };
    // Writes the widget's nodes in the same form, so that the two lists can be compared directly.
    // The depth is counted through the parents, and a node without children passes as opened, to
    // agree with the fixed "+" of the model.
    auto shown = [](QTreeWidget* tree) {
        QStringList out;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            int depth = 0;
            for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
                ++depth;
            out << QString(depth, u'.') + (*it)->text(0) + u' ' + (*it)->data(0, Qt::UserRole).toString() + u' '
                       + QString::number(frmClsf::imageOf(*it))
                       + ((*it)->isExpanded() || !(*it)->childCount() ? " +" : " -");
        }
        return out;
    };
    frmClsf w;
    w.show();
    const QStringList searches{"лист", "", "группа", "нет такого", "01", "второй", "", "0101"};
    for (const QString& search : searches) {
        SCOPED_TRACE(search.toStdString());
        if (search == "группа")
            w.keyMinim->trigger(); // closed groups show their closed icon until the next search
        // For the empty search a single blank is typed, which must show the same tree as an empty
        // search string.
        w.cmFind->setEditText(search.isEmpty() ? QStringLiteral(" ") : search);
        w.searchNow();
        // The expected tree is built from the window's own rows, so the comparison also holds once
        // the sort has been switched on.
        EXPECT_EQ(shown(w.trV), outline(buildClassifierTree(w.workingRows(), search, false)));
        if (search == "01")
            kvx::test::screenshot(w, "picker-after-searches");
        // The sort is switched on after the comparison and so takes effect for the last three
        // searches.
        if (search == "01")
            w.keySortA->trigger();
    }
}

TEST_F(Picker, RowsOfANestedEditor)
{
    // The three lists are parallel: entries with the same index make up one row of classifier,
    // code and text. Rows 0 and 2 carry the requested name and appear as "1 один" and "3 три"; the
    // row of dTree is left out.
    struct Source : NestedClassifierSource {
        QStringList sIdSprM() const override { return {"dСвой", "dTree", "dСвой"}; }
        QStringList sKodXMLM() const override { return {"1", "2", "3"}; }
        QStringList sTSprM() const override { return {"один", "два", "три"}; }
    } source;
    classifierPickerRequest().classifier = QStringLiteral("dСвой");
    // The request holds only the address, so the source is declared before the window and outlives
    // it.
    classifierPickerRequest().sourceEditor = &source;
    frmClsf w;
    EXPECT_EQ(nodeTexts(w.trV), (QStringList{"1 один", "3 три"}));
}

TEST(PickerLayout, ResizeRule)
{
    // With a window 9000 wide both frames are 350 narrower, at 8650; the search box is another 350
    // narrower, at 8300, and the tree 250 narrower than its frame, at 8400. The button goes 60
    // below the second frame, at 6780.
    ClassifierPickerSizes s;
    s.windowWidth = 9000;
    s.innerHeight = 7000;
    s.frame1Height = 800;
    s.frame2Top = 1500;
    s.bPrintHeight = 400;
    s.treeWidth = 11;
    s.treeHeight = 12;
    ClassifierPickerSizes r = resizeClassifierPicker(s, true);
    EXPECT_EQ(r.frame1Width, 8650);
    EXPECT_EQ(r.cmFindWidth, 8300);
    EXPECT_EQ(r.frame2Width, 8650);
    EXPECT_EQ(r.frame2Height, 5220);
    EXPECT_EQ(r.treeWidth, 8400);
    EXPECT_EQ(r.treeHeight, 4920);
    EXPECT_EQ(r.bPrintTop, 1500 + 5220 + 60);

    // Before the tree exists it keeps its size; a negative measure is not applied.
    r = resizeClassifierPicker(s, false);
    EXPECT_EQ(r.treeWidth, 11);
    // A width of 300 less 350 is negative, so the first frame keeps its 5. The second frame keeps
    // its height of 77 in the same way, and the button is still placed from that kept height, at
    // 1637.
    s.windowWidth = 300;
    s.innerHeight = 1000;
    s.frame1Width = 5;
    s.frame2Height = 77;
    r = resizeClassifierPicker(s, true);
    EXPECT_EQ(r.frame1Width, 5);
    EXPECT_EQ(r.frame2Height, 77);
    EXPECT_EQ(r.cmFindWidth, 0);
    EXPECT_EQ(r.bPrintTop, 1500 + 77 + 60);
}

} // namespace

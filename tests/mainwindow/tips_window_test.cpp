/*
 * Checks the tips from their XML to the click on a link. The XML is parsed into records, the
 * records are shuffled, and the window pages through them and opens a tip's link when its words
 * are clicked. The window tests use a fixed seed but do not rely on the resulting order: they page
 * until the wanted text shows. A Browser object catches https addresses, so a click can be checked
 * without starting a real browser; the test of the missing browser does without it. The last test
 * follows the start setting into the settings store.
 */
#include "mainwindow/tips_window.h"

#include "frame/names.h"
#include "platform/settings_store.h"
#include "support/test_env.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::mainwindow;

namespace {

// Five tips for the different link cases: words at the start, words at the end, words that occur
// twice, a link switched off by the flag, and a tip without Text and HyperlinkText. The fourth
// tip's link words do occur in its text, so only the flag can keep them from becoming a link.
const QString Tips =
    QStringLiteral("<root>"
                   "<tip><Text>Ссылка в начале текста</Text><HasHyperlink>1</HasHyperlink>"
                   "<HyperlinkText>Ссылка</HyperlinkText><Hyperlink>https://a.example/?x=1&amp;y=2</Hyperlink></tip>"
                   "<tip><Text>Текст со ссылкой в конце</Text><HasHyperlink>1</HasHyperlink>"
                   "<HyperlinkText>в конце</HyperlinkText><Hyperlink>https://b.example/</Hyperlink></tip>"
                   "<tip><Text>два слова и снова два слова</Text><HasHyperlink>1</HasHyperlink>"
                   "<HyperlinkText>два слова</HyperlinkText><Hyperlink>https://c.example/</Hyperlink></tip>"
                   "<tip><Text>Без ссылки</Text><HasHyperlink>0</HasHyperlink>"
                   "<HyperlinkText>ссылки</HyperlinkText><Hyperlink>https://d.example/</Hyperlink></tip>"
                   "<tip><HasHyperlink>1</HasHyperlink><Hyperlink>https://e.example/</Hyperlink></tip>"
                   "</root>");

TEST(Tips, Parsing)
{
    const QList<TipRecord> tips = parseTips(Tips);
    // ASSERT, because the indexing below would go out of range on a shorter list.
    ASSERT_EQ(tips.size(), 5);
    EXPECT_EQ(tips[0].Hyperlink, QStringLiteral("https://a.example/?x=1&y=2"));
    EXPECT_TRUE(tips[0].HasHyperlink);
    // "0" means no link, whatever else the tip holds.
    EXPECT_FALSE(tips[3].HasHyperlink);
    EXPECT_TRUE(tips[3].Hyperlink.isEmpty());
    EXPECT_TRUE(tips[3].HyperlinkText.isEmpty());
    // A missing child leaves its field empty.
    EXPECT_TRUE(tips[4].Text.isEmpty());
    EXPECT_TRUE(tips[4].HyperlinkText.isEmpty());
    EXPECT_EQ(tips[4].Hyperlink, QStringLiteral("https://e.example/"));
    // XML that breaks off gives an empty list, not the part read so far.
    EXPECT_TRUE(parseTips(QStringLiteral("<root><tip>")).isEmpty());
}

TEST(Tips, BuiltInList)
{
    const QList<TipRecord> tips = parseTips(builtInTipsXml());
    // The counts and length limits are tied to the built-in text: a tip added, removed or resized
    // beyond 113 to 545 characters means changing them here. With 29 linked tips out of 32, three
    // have no link.
    ASSERT_EQ(tips.size(), 32);
    int linked = 0;
    for (const TipRecord& t : tips) {
        EXPECT_GE(t.Text.size(), 113) << t.Text.toStdString();
        EXPECT_LE(t.Text.size(), 545) << t.Text.toStdString();
        if (!t.HasHyperlink)
            continue;
        ++linked;
        // The link is found by searching for its words in the text, so words that differ from the
        // text would leave nothing to click.
        EXPECT_TRUE(t.Text.contains(t.HyperlinkText)) << t.Text.toStdString();
        EXPECT_TRUE(t.Hyperlink.startsWith(QLatin1String("http"))) << t.Hyperlink.toStdString();
    }
    EXPECT_EQ(linked, 29);
}

TEST(Tips, ShuffleMovesEveryTip)
{
    for (quint32 seed : {1u, 7u, 12345u}) {
        QList<TipRecord> tips;
        // Each tip's text is its starting index, so finding "3" at position 3 afterwards means
        // that this tip has not moved.
        for (int i = 0; i < 12; ++i)
            tips << TipRecord{QString::number(i), false, {}, {}};
        QRandomGenerator random(seed);
        shuffleTips(tips, random);
        for (int i = 0; i < 12; ++i)
            EXPECT_NE(tips[i].Text, QString::number(i)) << seed;
    }
    // A single tip has nowhere to move to, so here the call only has to return and keep it.
    QList<TipRecord> one{TipRecord{QStringLiteral("x"), false, {}, {}}};
    QRandomGenerator random(1);
    shuffleTips(one, random);
    EXPECT_EQ(one.size(), 1);
}

// Takes the web addresses the program asks the desktop's browser to open.
class Browser : public QObject {
    Q_OBJECT
public:
    // Qt calls the slot by its name, which is why the class needs Q_OBJECT and the file includes
    // its own .moc at the end. Only https is taken over.
    Browser() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    // The handler is registered for the whole process, so it has to go before this object does.
    ~Browser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QStringList opened;
public slots:
    void open(const QUrl& url) { opened.append(url.toString()); }
};

class TipsWindowTest : public testing::Test {
protected:
    TipsWindowTest() : random(42), window(nullptr, Tips, &random) {}
    // Pages forward to the tip with this text.
    void showTip(const QString& text)
    {
        // Takes at most TipsUpperBound() + 1 steps, one full round, so a text that is not in the
        // list ends in the ASSERT and not in an endless loop.
        for (int i = 0; i <= window.TipsUpperBound() && window.txt()->toPlainText() != text; ++i)
            window.btnNext_Click();
        ASSERT_EQ(window.txt()->toPlainText(), text);
    }
    QTextCharFormat formatAt(int position) const
    {
        QTextCursor c(window.txt()->document());
        // A cursor's charFormat() describes the character before it, so the format of character 0
        // is read with the cursor at 1.
        c.setPosition(position + 1);
        return c.charFormat();
    }

    // Declared before window, which receives its address: it is built first and destroyed last.
    QRandomGenerator random;
    frmDoYouKnow window;
    Browser browser;
    QStringList& opened = browser.opened;
};

TEST_F(TipsWindowTest, PagingWrapsAround)
{
    // The upper bound is the last index, 4 for five tips, not their number.
    EXPECT_EQ(window.TipsUpperBound(), 4);
    EXPECT_EQ(window.shownIndex(), 0);
    window.btnPrevious_Click();
    EXPECT_EQ(window.shownIndex(), 4);
    window.btnNext_Click();
    EXPECT_EQ(window.shownIndex(), 0);
    EXPECT_EQ(window.txt()->toPlainText(), window.tips()[0].Text);
}

TEST_F(TipsWindowTest, LinkWordsAtTheEdgesOpenTheLink)
{
    showTip(QStringLiteral("Ссылка в начале текста"));
    EXPECT_EQ(window.linkStart(), 0);
    EXPECT_TRUE(formatAt(0).fontUnderline());
    EXPECT_EQ(formatAt(0).foreground().color(), QColor(0, 0, 255));
    EXPECT_FALSE(formatAt(7).fontUnderline());
    // "Ссылка" covers positions 0 to 5. The clicks on both ends open the link and the one on 6
    // does not, which leaves two entries.
    window.clickAt(0);
    window.clickAt(5);
    window.clickAt(6); // the blank after the link
    EXPECT_EQ(opened, (QStringList{"https://a.example/?x=1&y=2", "https://a.example/?x=1&y=2"}));

    opened.clear();
    const QString text = QStringLiteral("Текст со ссылкой в конце");
    showTip(text);
    // "в конце" has 7 characters and the text 24, so the link covers 17 to 23. The clicks land on
    // 23, 17 and 16, and the last of them is the blank before the link.
    window.clickAt(int(text.size()) - 1);
    window.clickAt(int(text.size()) - 7);
    window.clickAt(int(text.size()) - 8);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(window.txt()->textCursor().position(), 0);
}

TEST_F(TipsWindowTest, OnlyTheFirstOccurrenceIsALink)
{
    const QString text = QStringLiteral("два слова и снова два слова");
    showTip(text);
    // The second "два слова" starts at 18; the link itself covers only 0 to 8.
    const int second = int(text.lastIndexOf(QStringLiteral("два слова")));
    EXPECT_EQ(window.linkStart(), 0);
    EXPECT_FALSE(formatAt(second).fontUnderline());
    window.clickAt(second);
    EXPECT_TRUE(opened.isEmpty());
    window.clickAt(2);
    EXPECT_EQ(opened, QStringList{"https://c.example/"});
}

TEST_F(TipsWindowTest, TipWithoutLink)
{
    showTip(QStringLiteral("Без ссылки"));
    EXPECT_EQ(window.linkStart(), -1);
    // The text is 10 characters long, so the loop clicks each of them.
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(formatAt(i).fontUnderline());
        window.clickAt(i);
    }
    EXPECT_TRUE(opened.isEmpty());
}

// With no browser to take it, the link's click says so and names the address to open by hand.
TEST(TipsWindowLink, WithoutABrowserTheUserIsTold)
{
    QRandomGenerator random(42);
    frmDoYouKnow window(nullptr, Tips, &random);
    // Ends only because Tips contains this text; paging wraps around, so the loop has no other
    // limit.
    while (window.txt()->toPlainText() != QStringLiteral("Ссылка в начале текста"))
        window.btnNext_Click();
    test::prompts().answer(platform::Answer::Ok);
    window.clickAt(0);
    EXPECT_EQ(test::prompts().texts(),
              QStringList{QStringLiteral("Не удается открыть ссылку: не найден браузер для просмотра страницы\n"
                                         "https://a.example/?x=1&y=2\nОткройте этот адрес в браузере.")});
    // The queued Ok has been used up, so the message box was really shown and answered.
    EXPECT_EQ(test::prompts().pending(), 0u);
}

TEST(TipsWindowSetting, ClosingStoresShowOnStart)
{
    const QString program = frame::ApplicationTitle;
    // Starts from a missing entry, for which tipsShownOnStart() gives true.
    platform::SettingsStore::remove(program, QStringLiteral("Settings"), QStringLiteral("ShowOnStart"));
    EXPECT_TRUE(tipsShownOnStart());
    for (const bool tick : {true, false}) {
        frmDoYouKnow w(nullptr, Tips);
        w.chkShowOnStart()->setChecked(tick);
        w.reject();
        // The stored value is the reverse of the box: a tick stores "0", and the tips no longer
        // show on start. Closing through reject() is enough to save it.
        EXPECT_EQ(platform::SettingsStore::get(program, QStringLiteral("Settings"), QStringLiteral("ShowOnStart")),
                  tick ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(tipsShownOnStart(), !tick);
    }
    platform::SettingsStore::save(program, QStringLiteral("Settings"), QStringLiteral("ShowOnStart"),
                                  QStringLiteral(""));
    EXPECT_FALSE(tipsShownOnStart());
}

} // namespace

#include "tips_window_test.moc"

/*
 * Checks how the register becomes the lists of the exchange window: the plans, and the archives of
 * one plan. FillExchangeTrees tidies the plan records and gives each listed plan a key made from
 * its index; ListZipRecords takes such a key and returns that plan's archives with longer keys of
 * their own. Both work on the document they are given and change it in memory, so the tests look
 * at the XML as well as at the returned nodes. No window is needed.
 */
#include "exchange/exchange_trees.h"

#include <gtest/gtest.h>

using namespace kvx;
using exchange::ExchangeNodeKey;
using exchange::ExchangeTreeNode;
using exchange::FillExchangeTrees;
using exchange::ListZipRecords;
using platform::XmlDocument;
namespace pictures = exchange::pictures;

namespace {

// Wraps the records in a root element and parses them. The check makes a typing error in a test's
// XML show up here and not as a puzzling result later.
XmlDocument reg(const char* body)
{
    XmlDocument d = XmlDocument::parse(QStringLiteral("<root>") + QString::fromUtf8(body) + QStringLiteral("</root>"));
    EXPECT_FALSE(d.isNull()) << body;
    return d;
}

// "parent/key/text" of each node, bold ones with a "*".
QStringList shown(const QList<ExchangeTreeNode>& nodes)
{
    QStringList out;
    for (const ExchangeTreeNode& n : nodes)
        out << n.parentKey + u'/' + n.key + u'/' + n.text + (n.bold ? QStringLiteral("*") : QString());
    return out;
}

// Writes the root element without an XML declaration; an element without content comes out in its
// short form, as in "<root/>".
QString body(const XmlDocument& d)
{
    return d.root().toString();
}

} // namespace

TEST(ExchangeTrees, PlanRecordsTidiedAndListedUnderTheirRoots)
{
    struct Case {
        const char* name;
        const char* records;
        QStringList nodes;
        const char* captions; // file caption | send caption
        const char* after;    // the register in memory afterwards
    };
    // A record is listed under file or send by what is left in it after tidying, and its key is
    // its index in the register. A sent package outweighs file elements, which are removed, while
    // a record with nothing but jobs stays in the register unlisted. In the last case two of five
    // sent plans have new="1", giving "2 / 5"; new="0" is no news, and the name is cut from a path
    // with backslashes too.
    const QList<Case> cases = {
        {"no plan records", "", {}, "Технические планы (0)|Отправленные (0 / 0)", "<root/>"},
        {"neither path nor children: removed",
         "<kvxfiles/><kvxfiles path=\"\"/>",
         {},
         "Технические планы (0)|Отправленные (0 / 0)",
         "<root/>"},
        {"children but no path",
         "<kvxfiles><file>/z/a.zip</file></kvxfiles>",
         {"file/0k/Путь к файлу не указан или утерян"},
         "Технические планы (1)|Отправленные (0 / 0)",
         "<root><kvxfiles path=\"Путь к файлу не указан или утерян\"><file>/z/a.zip</file></kvxfiles></root>"},
        {"a path and no children gains an empty file",
         "<kvxfiles path=\"/p/Дом.kvx\"/>",
         {"file/0k/Дом.kvx"},
         "Технические планы (1)|Отправленные (0 / 0)",
         "<root><kvxfiles path=\"/p/Дом.kvx\"><file/></kvxfiles></root>"},
        {"file and a sent package: the file goes",
         "<kvxfiles path=\"/p/a.kvx\"><file>/z/a.zip</file><send><zip filezip=\"/z/a.zip\"/></send><file/></kvxfiles>",
         {"send/0k/a.kvx"},
         "Технические планы (0)|Отправленные (0 / 1)",
         "<root><kvxfiles path=\"/p/a.kvx\"><send><zip filezip=\"/z/a.zip\"/></send></kvxfiles></root>"},
        {"an empty send becomes an empty file",
         "<kvxfiles path=\"/p/a.kvx\"><send id=\"1\"/></kvxfiles>",
         {"file/0k/a.kvx"},
         "Технические планы (1)|Отправленные (0 / 0)",
         "<root><kvxfiles path=\"/p/a.kvx\"><file/></kvxfiles></root>"},
        {"an empty job container becomes an empty file",
         "<kvxfiles path=\"/p/a.kvx\"><plan/></kvxfiles>",
         {"file/0k/a.kvx"},
         "Технические планы (1)|Отправленные (0 / 0)",
         "<root><kvxfiles path=\"/p/a.kvx\"><file/></kvxfiles></root>"},
        {"only sending jobs: no root to stand under",
         "<kvxfiles path=\"/p/a.kvx\"><plan><zip filezip=\"/z/a.zip\"/></plan></kvxfiles>",
         {},
         "Технические планы (0)|Отправленные (0 / 0)",
         "<root><kvxfiles path=\"/p/a.kvx\"><plan><zip filezip=\"/z/a.zip\"/></plan></kvxfiles></root>"},
        {"five sent plans, two with news",
         "<kvxfiles path=\"/p/1.kvx\" new=\"1\"><send><zip filezip=\"a\"/></send></kvxfiles>"
         "<kvxfiles path=\"/p/2.kvx\"><send><zip filezip=\"a\"/></send></kvxfiles>"
         "<kvxfiles path=\"C:\\p\\3.kvx\" new=\"1\"><send><zip filezip=\"a\"/></send></kvxfiles>"
         "<kvxfiles path=\"/p/4.kvx\" new=\"0\"><send><zip filezip=\"a\"/></send></kvxfiles>"
         "<kvxfiles path=\"/p/5.kvx\"><send><zip filezip=\"a\"/></send></kvxfiles>",
         {"send/0k/1.kvx*", "send/1k/2.kvx", "send/2k/3.kvx*", "send/3k/4.kvx", "send/4k/5.kvx"},
         "Технические планы (0)|Отправленные (2 / 5)",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filling changes the document, so each case parses its own.
        XmlDocument d = reg(c.records);
        const exchange::PlanTree tree = FillExchangeTrees(d, QString());
        EXPECT_TRUE(tree.filled);
        EXPECT_EQ(shown(tree.nodes), c.nodes);
        EXPECT_EQ(tree.fileCaption() + u'|' + tree.sendCaption(), QString::fromUtf8(c.captions));
        // A case with a null here does not check the register afterwards.
        if (c.after) {
            EXPECT_EQ(body(d), QString::fromUtf8(c.after));
        }
        EXPECT_TRUE(tree.chosenKey.isEmpty());
    }
    // A document that was never parsed has no root. That is told apart from an empty register,
    // which is filled and shows zero counts.
    XmlDocument none;
    EXPECT_FALSE(FillExchangeTrees(none, QString()).filled) << "no register: the roots keep their texts";
}

TEST(ExchangeTrees, CurrentPlanChosenInAnyLetterCase)
{
    XmlDocument d = reg("<kvxfiles path=\"/p/a.kvx\"/><kvxfiles path=\"/p/Квартира.KVX\"><file/></kvxfiles>");
    // The key has the record's index, counted from 0, so the second plan is 1k. Case is ignored
    // for Cyrillic letters as well as Latin ones.
    EXPECT_EQ(FillExchangeTrees(d, QStringLiteral("/P/квартира.kvx")).chosenKey, QStringLiteral("1k"));
    EXPECT_EQ(FillExchangeTrees(d, QStringLiteral("/p/b.kvx")).chosenKey, QString());
    // The result is kept in a variable because the reference below points into its list of nodes.
    const auto filled = FillExchangeTrees(d, QString());
    const ExchangeTreeNode& n = filled.nodes.at(1);
    // The tag keeps the full path just as it is stored, in its own letter case, although the
    // search ignores case.
    EXPECT_EQ(n.tag, QStringLiteral("/p/Квартира.KVX"));
    EXPECT_EQ(n.picture, pictures::Plan);
}

TEST(ExchangeTrees, NodeKeys)
{
    EXPECT_EQ(ExchangeNodeKey::planKey(12), QStringLiteral("12k"));
    EXPECT_EQ(ExchangeNodeKey::recordKey(QStringLiteral("12k"), QStringLiteral("send"), 3),
              QStringLiteral("12k send 3"));
    const ExchangeNodeKey k = ExchangeNodeKey::parse(QStringLiteral("12k send 3"));
    EXPECT_EQ(k.plan, 12);
    EXPECT_EQ(k.container, QStringLiteral("send"));
    EXPECT_EQ(k.position, 3);
    EXPECT_EQ(ExchangeNodeKey::parse(QStringLiteral("0k file 2")).position, 2);
    // A key without a leading number gives plan 0, the same as a real "0k", so the number alone
    // does not tell a root from the first plan.
    EXPECT_EQ(ExchangeNodeKey::parse(QStringLiteral("send")).plan, 0);
    // A number too large for int stops at the largest int instead of wrapping round to some other
    // plan.
    EXPECT_EQ(ExchangeNodeKey::parse(QStringLiteral("99999999999k")).plan, INT_MAX);

    // The plan index is read as a number: 12k is the thirteenth record.
    QString records;
    // Fourteen records have the indices 0 to 13, which makes 12k a key of two digits and 14k one
    // that lies past the end.
    for (int i = 0; i < 14; ++i)
        records += QStringLiteral("<kvxfiles path=\"/p/%1.kvx\"><file>/z/%1.zip</file></kvxfiles>").arg(i);
    XmlDocument d = reg(records.toUtf8().constData());
    const exchange::ZipList list = ListZipRecords(d, QStringLiteral("12k"), QString());
    ASSERT_EQ(list.nodes.size(), 1);
    EXPECT_EQ(list.nodes[0].key, QStringLiteral("12k file 0"));
    EXPECT_EQ(list.nodes[0].text, QStringLiteral("12.zip"));
    EXPECT_FALSE(ListZipRecords(d, QStringLiteral("14k"), QString()).planFound);
    // The key of a root lists nothing, even though it parses as plan 0 and the first record does
    // have an archive.
    EXPECT_TRUE(ListZipRecords(d, QStringLiteral("send"), QString()).nodes.isEmpty());
}

TEST(ExchangeTrees, PackagesWithPicturesStaleRecordsDropped)
{
    // Two of the six packages have no archive: the first lacks filezip and the third has it empty.
    XmlDocument d = reg("<kvxfiles path=\"/p/a.kvx\"><send id=\"7\">"
                        "<zip num=\"1\"/><zip filezip=\"/z/Y.zip\" status=\"Y\" new=\"1\"/><zip filezip=\"\"/>"
                        "<zip filezip=\"/z/N.zip\" status=\"N\"/><zip filezip=\"/z/W.zip\" status=\"W\"/>"
                        "<zip filezip=\"/z/X.zip\" status=\"X\"/></send></kvxfiles>"
                        "<kvxfiles path=\"/p/b.kvx\"><file/></kvxfiles>");
    const exchange::ZipList list = ListZipRecords(d, QStringLiteral("0k"), QString());
    EXPECT_TRUE(list.planFound);
    // Positions are counted after those two are dropped, so Y, second in the XML, gets position 0.
    // The parent key is empty because this list is flat.
    EXPECT_EQ(shown(list.nodes),
              QStringList({"/0k send 0/Y.zip*", "/0k send 1/N.zip", "/0k send 2/W.zip", "/0k send 3/X.zip"}));
    QList<int> pics;
    for (const ExchangeTreeNode& n : list.nodes)
        pics << n.picture;
    // Y, N and W each have their picture; an unknown status such as X gets the general one.
    EXPECT_EQ(pics, QList<int>({pictures::Success, pictures::Failure, pictures::Processing, pictures::Root}));
    EXPECT_EQ(list.nodes[0].tag, QStringLiteral("/z/Y.zip"));
    EXPECT_EQ(list.chosen, 0) << "nothing named: the first node";
    EXPECT_EQ(d.select(QStringLiteral("//zip")).size(), 4) << "records without an archive are gone in memory";

    // A plan that was not sent and has an empty file still gives one node, with the same notice as
    // its text and its tag.
    const exchange::ZipList unsent = ListZipRecords(d, QStringLiteral("1k"), QString());
    ASSERT_EQ(unsent.nodes.size(), 1);
    EXPECT_EQ(unsent.nodes[0].text, exchange::NoArchiveText);
    EXPECT_EQ(unsent.nodes[0].tag, exchange::NoArchiveText);
    EXPECT_EQ(unsent.nodes[0].picture, pictures::Root);
}

TEST(ExchangeTrees, ArchiveChosenByFindZip)
{
    XmlDocument d = reg("<kvxfiles path=\"/p/a.kvx\">"
                        "<send id=\"r1\"><zip filezip=\"/z/A.zip\"/><zip filezip=\"/z/B.zip\"/></send>"
                        "<send id=\"r2\"><zip filezip=\"/z/A.zip\"/></send><send><zip filezip=\"/z/C.zip\"/></send>"
                        "</kvxfiles><kvxfiles path=\"/p/b.kvx\"><file>/z/F.zip</file></kvxfiles>");
    // The searched text is an archive path, optionally followed by a bar and a request id. The
    // result is an index into the joined list of all send elements: A of r1 is 0, B is 1, A of r2
    // is 2 and C is 3. So "/z/A.zip" ends at 2, its last match, and "|r1" narrows it to 0. When
    // nothing matches, the first node is chosen.
    const struct {
        const char* findZip;
        int chosen;
    } cases[] = {
        {"", 0},
        {"/z/b.ZIP", 1},
        {"/z/A.zip", 2}, // a later choice replaces an earlier one
        {"/z/A.zip|r1", 0},
        {"/z/a.zip|r2", 2},
        {"/z/A.zip|", 2},   // nothing after the bar: any container
        {"/z/A.zip|r3", 0}, // no such request: the first node
        {"/z/C.zip|", 3},
        {"/z/D.zip", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.findZip);
        EXPECT_EQ(ListZipRecords(d, QStringLiteral("0k"), QString::fromUtf8(c.findZip)).chosen, c.chosen);
    }
    EXPECT_EQ(ListZipRecords(d, QStringLiteral("1k"), QStringLiteral("/Z/f.zip")).chosen, 0);
    // An archive not yet sent is keyed by the file container, so its key cannot be taken for that
    // of a sent package at the same position.
    EXPECT_EQ(ListZipRecords(d, QStringLiteral("1k"), QString()).nodes.at(0).key, QStringLiteral("1k file 0"));
}

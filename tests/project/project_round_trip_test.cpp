// Texts of every kind a user, a paste or a file may bring, in fields, cells and nested records of
// a project on the built-in definitions: saved with the writer and opened with the reader, the
// project read is the project written, up to the documented replacements. The cases the
// round-trip fuzz target starts from.
#include "support/project_round_trip.h"

#include <gtest/gtest.h>

using namespace kvx;
using test::readBackText;

namespace {

struct Case {
    std::string what;
    QString text;
};

std::vector<Case> cases()
{
    std::vector<Case> out;
    for (char16_t c = 0; c < 32; ++c)
        out.push_back({"code " + std::to_string(int(c)), QStringLiteral("a") + QChar(c) + QStringLiteral(" 2")});
    out.push_back({"DEL and C1", QStringLiteral("a\u007F\u0085\u0098b")});
    out.push_back({"replacement character", QStringLiteral("a\uFFFDb")});
    out.push_back({"lone high surrogate", QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b")});
    out.push_back({"lone low surrogate", QStringLiteral("a") + QChar(0xDE00) + QStringLiteral("b")});
    out.push_back({"surrogate pair", QString::fromUcs4(U"a\U0001F600b")});
    out.push_back({"outside windows-1251", QStringLiteral("√2 中 é ∑")});
    out.push_back({"Cyrillic and its signs", QStringLiteral("Ёж № «кв.» — €")});
    out.push_back({"long line", QString(150000, u'ж') + QStringLiteral("\"") + QString(150000, u';')});
    out.push_back({"quotes and semicolons", QStringLiteral("\"\";;\";\"\"\"\";,\",\"")});
    out.push_back({"a line of quotes", QString(301, u'"')});
    out.push_back({"line breaks of every form", QStringLiteral("a\r\nb\nc\rd\r\r\ne")});
    out.push_back({"the break marker", QStringLiteral("a<ENTER>b<ENTER")});
    out.push_back({"tabs and blanks", QStringLiteral(" \ta\t b \t")});
    out.push_back({"control characters only", QStringLiteral("\u0001\u0002\u0000")});
    out.push_back({"all of it", QStringLiteral("н\u0000\"1\";\r\n") + QChar(0xDC00) + QStringLiteral("<ENTER>√")});
    return out;
}

} // namespace

TEST(ProjectRoundTrip, AnyTextReadsBackAsWritten)
{
    test::RoundTripProject p;
    p.start();
    const std::vector<Case> all = cases();
    // Each round gives as many cases as the project has nested records.
    const size_t round = p.records().size();
    ASSERT_GT(round, 0u);
    ASSERT_GE(p.fields().size(), round);
    ASSERT_FALSE(p.tables().empty());
    const int table = p.tables().front();
    for (size_t first = 0; first < all.size(); first += round) {
        p.start();
        const size_t n = std::min(round, all.size() - first);
        for (size_t i = 0; i < n; ++i) {
            p.setField(p.fields()[i], all[first + i].text);
            p.setRecord(p.records()[i], all[first + i].text);
            p.setCell(table, int(i) + 1, 1, all[first + i].text);
        }
        EXPECT_EQ(p.check(), "") << all[first].what;
        const document::FlexGrid* read = p.read().Элемент(table).grid();
        ASSERT_TRUE(read);
        for (size_t i = 0; i < n; ++i) {
            const Case& c = all[first + i];
            const int field = p.fields()[i];
            QString kept = c.text; // what the document keeps of it
            frame::dropControlCharacters(kept);
            EXPECT_EQ(p.written().Элемент(field).text(), kept) << c.what;
            EXPECT_EQ(p.read().Элемент(field).text(), readBackText(c.text, false)) << c.what;
            EXPECT_EQ(read->textMatrix(int(i) + 1, 1), readBackText(c.text, true)) << c.what;
            const QString record = p.read().Элемент(p.records()[i]).text();
            EXPECT_TRUE(record.contains(readBackText(c.text, false))) << c.what;
            EXPECT_FALSE(frame::holdsDroppedControl(record)) << c.what;
        }
    }
}

// What the replacements are, spelled out.
TEST(ProjectRoundTrip, TheDocumentedReplacements)
{
    const QString given = QStringLiteral("b\u0000 2\u0001\r\nc\nd<ENTER>√") + QString::fromUcs4(U"\U0001F600")
                          + QChar(0xD800) + QStringLiteral("\"\t");
    EXPECT_EQ(readBackText(given, false), "b 2\r\nc\r\nd\r\n???\"\t");
    EXPECT_EQ(readBackText(given, true), "b 2<ENTER>c<ENTER>d<ENTER>???\"\t");
}

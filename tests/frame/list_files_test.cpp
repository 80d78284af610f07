// A list file only grows: the lines it lacks are added after its old bytes, which stand as they
// are whatever they hold.
#include "frame/list_files.h"
#include "frame/names.h"
#include "platform/text_codec.h"
#include "support/cp1251.h"

#include <gtest/gtest.h>

using namespace kvx::frame;

TEST(ListFileAppend, OldBytesStandAndOnlyNewLinesFollow)
{
    // The expected first line of a new file: marker, number and current version, ended by CR LF.
    // An old file does not get it, even if its own first line is wrong.
    const QByteArray header = S1251("\"Сорвин:DovAdevEvevedize\",\"583\",\"") + versionText().toLatin1() + "\"\r\n";
    struct Case {
        const char* name;
        QByteArray old;
        QStringList candidates;
        std::optional<QByteArray> result; // nothing: the file stays as it is
    };
    // The candidates are compared with whole lines and also with one another, so the same line
    // offered twice to a new file is written once. An added line ends in CR LF even in a file with
    // LF ends, and a last line without an end is closed first. The comparison is made on the text
    // as the code page can hold it: "☺" would be stored as "?", so "a☺" counts as already present.
    const Case cases[] = {
        {"a new file starts with the header",
         {},
         {"\"К\",\"П\",\"а\"", "\"К\",\"П\",\"а\""},
         header + S1251("\"К\",\"П\",\"а\"\r\n")},
        {"nothing new", S1251("x\r\n\"К\",\"П\",\"а\"\r\n"), {"\"К\",\"П\",\"а\""}, std::nullopt},
        {"a bad header is kept", S1251("плохо\r\n"), {"\"К\",\"П\",\"б\""}, S1251("плохо\r\n\"К\",\"П\",\"б\"\r\n")},
        {"a last line without its end",
         S1251("x\r\n\"К\",\"П\",\"а\""),
         {"\"К\",\"П\",\"а\"", "\"К\",\"П\",\"б\""},
         S1251("x\r\n\"К\",\"П\",\"а\"\r\n\"К\",\"П\",\"б\"\r\n")},
        {"LF line ends and an empty line kept",
         S1251("x\n\n\"К\",\"П\",\"а\"\n"),
         {"\"К\",\"П\",\"а\"", "y"},
         S1251("x\n\n\"К\",\"П\",\"а\"\ny\r\n")},
        {"whole lines, not pieces",
         S1251("x\r\n\"К\",\"П\",\"аб\"\r\n"),
         {"\"К\",\"П\",\"а"},
         S1251("x\r\n\"К\",\"П\",\"аб\"\r\n\"К\",\"П\",\"а\r\n")},
        {"a character the code page lacks reads back as \"?\"",
         S1251("x\r\n\"a?\"\r\n"),
         {QStringLiteral("\"a☺\"")},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No result differs from an empty one: it means that nothing needs writing.
        EXPECT_EQ(appendedListFile(c.old, c.candidates), c.result);
    }
}

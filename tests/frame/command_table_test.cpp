// A window's own command table: what it runs, what an owner takes away, and that two windows'
// tables and the program's do not see one another's commands.
#include "frame/commands.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

using kvx::frame::CommandTable;

namespace {

// The table is driven through its whole life here, and the list ran records which commands fired,
// so the last check shows both what ran and that nothing else did.
TEST(CommandTable, RunsReplacesAndTakesAwayByOwner)
{
    CommandTable table;
    QStringList ran;
    // Only the addresses of these two serve, as owner identities; their values are not read.
    int ownerA = 0, ownerB = 0;
    table.add(
        QStringLiteral("Save"), [&] { ran << QStringLiteral("Save"); }, &ownerA);
    table.add(
        QStringLiteral("Copy"), [&] { ran << QStringLiteral("Copy"); }, &ownerB);
    table.add(QStringLiteral("Help"), [&] { ran << QStringLiteral("Help"); });
    table.add(
        QStringLiteral("Copy"), [&] { ran << QStringLiteral("Copy2"); }, &ownerB); // replaced
    // The keys come back sorted, not in the order Save, Copy, Help in which they were added, and
    // the replaced Copy is listed once.
    EXPECT_EQ(table.keys(), (QStringList{QStringLiteral("Copy"), QStringLiteral("Help"), QStringLiteral("Save")}));

    EXPECT_TRUE(table.run(QStringLiteral("Copy")));
    EXPECT_FALSE(table.run(QStringLiteral("Print")));
    table.remove(&ownerA);
    table.remove(nullptr); // takes nothing: the commands without an owner stay
    EXPECT_FALSE(table.has(QStringLiteral("Save")));
    EXPECT_TRUE(table.has(QStringLiteral("Help")));
    table.add(QStringLiteral("Help"), {}); // an empty command takes the key away
    EXPECT_EQ(table.keys(), QStringList{QStringLiteral("Copy")});
    EXPECT_EQ(ran, QStringList{QStringLiteral("Copy2")});
}

TEST(CommandTable, ACommandMayTakeItselfAwayWhileItRuns)
{
    CommandTable table;
    int owner = 0, runs = 0;
    // The command removes its own entry while its body is still executing. run must therefore not
    // depend on that entry once the call has begun, and must still return true afterwards.
    table.add(
        QStringLiteral("Close"), [&] { ++runs, table.remove(&owner); }, &owner);
    EXPECT_TRUE(table.run(QStringLiteral("Close")));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(table.has(QStringLiteral("Close")));
}

TEST(CommandTable, AKeyWithoutACommandSaysItIsNotAvailable)
{
    CommandTable table;
    int runs = 0;
    table.add(QStringLiteral("Calculate"), [&] { ++runs; });
    EXPECT_TRUE(table.runOrReport(QStringLiteral("Calculate"), QStringLiteral("Расчет")));
    EXPECT_TRUE(kvx::test::prompts().shown().empty());
    // The answer is set before the call that shows the prompt. The check above it proves that a
    // key with a command shows none.
    kvx::test::prompts().answer(kvx::platform::Answer::Ok);
    // The message quotes the second argument, the title the user knows, and not the key Print.
    EXPECT_FALSE(table.runOrReport(QStringLiteral("Print"), QStringLiteral("Печать")));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(kvx::test::prompts().texts(),
              QStringList{QStringLiteral("Команда \"Печать\" пока недоступна в этой версии программы.")});
}

TEST(CommandTable, EachWindowsTableIsItsOwn)
{
    CommandTable first, second;
    int firstRuns = 0;
    first.add(QStringLiteral("keySim"), [&] { ++firstRuns; });
    EXPECT_FALSE(second.run(QStringLiteral("keySim")));
    EXPECT_FALSE(kvx::frame::hasCommand(QStringLiteral("keySim")));
    // Here second is only the owner's address: the command goes into the program's table, and
    // second itself still lacks the key.
    kvx::frame::registerCommand(
        QStringLiteral("keySim"), [] {}, &second);
    EXPECT_TRUE(kvx::frame::programCommands().has(QStringLiteral("keySim")));
    EXPECT_FALSE(second.has(QStringLiteral("keySim")));
    // The program's table outlives this test, so the command has to be taken out again. The
    // removal goes by owner in that table alone, which is why first can still run its own keySim.
    kvx::frame::unregisterCommands(&second);
    EXPECT_FALSE(kvx::frame::hasCommand(QStringLiteral("keySim")));
    EXPECT_TRUE(first.run(QStringLiteral("keySim")));
    EXPECT_EQ(firstRuns, 1);
}

} // namespace

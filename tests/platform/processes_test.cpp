/*
 * Runs small shell scripts as child processes and checks what comes back: exit code, start
 * failure, crash, and arguments passed unchanged. Two further tests compare the ways of waiting:
 * ShellAndWait keeps timers going while it drops input, and ProcessWait with true lets no timer
 * fire. The timing checks use wide margins, so a slow machine does not fail them.
 */
#include "platform/processes.h"
#include "support/test_env.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

using kvx::platform::Processes;
using kvx::platform::ProcessOutcome;

namespace {

// A window that counts the user's clicks and keys.
class InputCounter final : public QWindow {
public:
    // Mouse and keyboard add to the same number, so 0 says that neither got through.
    int clicks = 0;

protected:
    void mouseReleaseEvent(QMouseEvent*) override { ++clicks; }
    void keyPressEvent(QKeyEvent*) override { ++clicks; }
};

const QString Shell = QStringLiteral("/bin/sh");

ProcessOutcome runScript(const QString& script, const QStringList& args = {})
{
    // The word after the script becomes $0, so the caller's arguments start at $1.
    return Processes::ShellAndWait(Shell, QStringList{QStringLiteral("-c"), script, QStringLiteral("sh")} + args);
}

} // namespace

TEST(Processes, DeliversTheExitCode)
{
    // 255 is the highest code a Unix process can hand to its parent.
    for (int code : {0, 1, 42, 255}) {
        const ProcessOutcome o = runScript(QStringLiteral("exit %1").arg(code));
        EXPECT_TRUE(o.started);
        EXPECT_FALSE(o.crashed);
        EXPECT_TRUE(o.error.isEmpty()) << o.error.toStdString();
        EXPECT_EQ(o.exitCode, code);
    }
}

// Each argument reaches the child whole: no shell splits or interprets it.
TEST(Processes, ArgumentsStayWhole)
{
    // The null string at the end must arrive as an empty fifth argument and not be dropped; the
    // script checks this with $# = 5.
    const QStringList args = {QStringLiteral("План 1 (3).doc"), QStringLiteral("a\"b'c"), QStringLiteral("x; rm -rf y"),
                              QStringLiteral("$HOME"), QString()};
    const ProcessOutcome o =
        runScript(QStringLiteral("[ \"$#\" = 5 ] && [ \"$1\" = 'План 1 (3).doc' ] && [ \"$2\" = 'a\"b'\\''c' ] && "
                                 "[ \"$3\" = 'x; rm -rf y' ] && [ \"$4\" = '$HOME' ] && [ -z \"$5\" ]"),
                  args);
    EXPECT_EQ(o.exitCode, 0);
}

TEST(Processes, ProgramThatCannotStart)
{
    const ProcessOutcome o = Processes::ShellAndWait(kvx::test::freshFolder() + QStringLiteral("/no such program"), {});
    EXPECT_FALSE(o.started);
    EXPECT_FALSE(o.error.isEmpty());
    EXPECT_EQ(o.error, QStringLiteral("программа не найдена или не может быть запущена")); // not Qt's English
    EXPECT_FALSE(o.succeeded());
}

TEST(Processes, CrashedChildIsNoExitCode)
{
    // $$ is the shell's own process number, so the shell kills itself and leaves no exit code.
    const ProcessOutcome o = runScript(QStringLiteral("kill -9 $$"));
    EXPECT_TRUE(o.started);
    EXPECT_TRUE(o.crashed);
    EXPECT_EQ(o.error, QStringLiteral("программа завершилась аварийно"));
    // -1 lies outside 0 to 255, so a crash cannot be taken for a code the program returned.
    EXPECT_EQ(o.exitCode, -1);
    EXPECT_FALSE(o.succeeded());
}

// While the child runs, timers fire (the windows repaint), but the user's clicks and keys
// are dropped, so no command starts in the meantime.
TEST(Processes, WaitKeepsTheWindowAliveButTakesNoInput)
{
    InputCounter window;
    window.resize(100, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    int ticks = 0;
    bool waitingSeen = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        waitingSeen = waitingSeen || Processes::waiting();
    });
    tick.start(20);
    // Fires about 100 ms into the 600 ms sleep, so both events fall within the wait.
    QTimer::singleShot(100, [&] {
        QTest::mouseClick(&window, Qt::LeftButton);
        QTest::keyClick(&window, Qt::Key_Space);
    });

    QElapsedTimer elapsed;
    elapsed.start();
    const ProcessOutcome o = runScript(QStringLiteral("sleep 0.6; exit 7"));
    EXPECT_GE(elapsed.elapsed(), 500);
    EXPECT_EQ(o.exitCode, 7);
    // A 20 ms timer could fire some 30 times in 600 ms; five are enough to show that events are
    // handled.
    EXPECT_GE(ticks, 5);
    EXPECT_TRUE(waitingSeen);
    EXPECT_EQ(window.clicks, 0);

    EXPECT_FALSE(Processes::waiting());
    // The counterpart to the 0 above: the same click counts once the wait is over, so the window
    // does take input.
    QTest::mouseClick(&window, Qt::LeftButton);
    EXPECT_EQ(window.clicks, 1);
}

TEST(Processes, WaitForeverBlocksUntilTheEnd)
{
    QProcess p;
    p.start(Shell, {QStringLiteral("-c"), QStringLiteral("sleep 0.2; exit 3")});
    ASSERT_TRUE(p.waitForStarted());
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(10);
    // The test started the process itself; this call only waits for it. A running event loop would
    // fire the 10 ms timer about 20 times in 0.2 seconds, so 0 ticks means that none ran.
    const ProcessOutcome o = Processes::ProcessWait(p, true);
    EXPECT_EQ(o.exitCode, 3);
    EXPECT_EQ(ticks, 0);
}

/*
 * Runs child programs and reports how they ended as a ProcessOutcome. ShellAndWait and
 * RunWithTimeLimit set the child up through prepare, wait for its start, then for its end, and
 * outcomeOf reads the result from the QProcess. The responsive waits spin a local event loop under
 * a BlockScope, which filters user input across the application while timers and repaints go on.
 * Nested waits share one filter through the counter in waitDepth.
 */
#include "platform/processes.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace kvx::platform {
namespace {

// Drops the user's input to every window of the program while a child runs.
class InputBlocker final : public QObject {
public:
    // Installed on the application object, so it sees events before their receivers do; true
    // swallows the event.
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::Drop: return true;
        case QEvent::Close:
            // The user's close box; the program's own closing still goes through.
            return e->spontaneous();
        default: return false;
        }
    }
};

// A plain counter without a lock, so waits that use it belong on one thread.
int& waitDepth()
{
    static int depth = 0;
    return depth;
}

// Installed for the outermost wait only; a wait inside a wait (a timer that starts a
// child) shares it.
class BlockScope {
public:
    BlockScope()
    {
        // The counter goes up before the application is tested, so it matches the decrement in the
        // destructor even when there is no application object.
        if (waitDepth()++ == 0 && QCoreApplication::instance()) {
            blocker_ = new InputBlocker;
            QCoreApplication::instance()->installEventFilter(blocker_);
            // A console program has no cursor to override.
            if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                cursor_ = true;
            }
        }
    }
    ~BlockScope()
    {
        // An inner scope has no blocker and no cursor flag, so it only lowers the counter.
        // Deleting the filter object also uninstalls it.
        --waitDepth();
        if (cursor_)
            QGuiApplication::restoreOverrideCursor();
        delete blocker_;
    }
    BlockScope(const BlockScope&) = delete;
    BlockScope& operator=(const BlockScope&) = delete;

private:
    InputBlocker* blocker_ = nullptr;
    bool cursor_ = false;
};

// What went wrong, in the user's words: QProcess speaks English.
QString processErrorText(const QProcess& p)
{
    switch (p.error()) {
    case QProcess::FailedToStart: return QStringLiteral("программа не найдена или не может быть запущена");
    case QProcess::Crashed: return QStringLiteral("программа завершилась аварийно");
    case QProcess::Timedout: return QStringLiteral("программа не ответила вовремя");
    case QProcess::ReadError:
    case QProcess::WriteError: return QStringLiteral("ошибка обмена данными с программой");
    default: return QStringLiteral("ошибка выполнения программы");
    }
}

// The order matters: a program that never started has no exit status worth reading, and a crashed
// one no exit code, so exitCode stays -1 for both. A non-zero exit code is not an error here;
// callers check it themselves.
ProcessOutcome outcomeOf(const QProcess& p)
{
    ProcessOutcome o;
    o.started = p.error() != QProcess::FailedToStart;
    if (!o.started) {
        o.error = processErrorText(p);
        return o;
    }
    if (p.exitStatus() == QProcess::CrashExit) {
        o.crashed = true;
        o.error = processErrorText(p);
        return o;
    }
    o.exitCode = p.exitCode();
    return o;
}

// The program and its arguments as they are, with an empty standard input.
void prepare(QProcess& p, const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    p.setProgram(program);
    p.setArguments(arguments);
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    // A child that reads its input meets the end at once instead of waiting for a user.
    p.setStandardInputFile(QProcess::nullDevice());
}

} // namespace

bool Processes::waiting()
{
    // Also true during RunWithTimeLimit when it waits in an event loop, but not for a wait with
    // waitForever, which opens no BlockScope.
    return waitDepth() > 0;
}

ProcessOutcome Processes::ProcessWait(QProcess& process, bool waitForever)
{
    if (process.state() != QProcess::NotRunning) {
        if (waitForever) {
            // A false result alone does not mean the child still runs, so the state decides; only
            // a child still running is reported as an error here.
            if (!process.waitForFinished(-1) && process.state() != QProcess::NotRunning) {
                ProcessOutcome o;
                o.started = true;
                o.error = processErrorText(process);
                return o;
            }
        } else {
            BlockScope block;
            QEventLoop loop;
            QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
            // A failed start emits no finished signal, so without this the loop would never end.
            QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
                if (e == QProcess::FailedToStart)
                    loop.quit();
            });
            // Checked again once the signals are connected: a child that has already ended would
            // not quit the loop.
            if (process.state() != QProcess::NotRunning)
                loop.exec();
        }
    }
    return outcomeOf(process);
}

ProcessOutcome Processes::ShellAndWait(const QString& program, const QStringList& arguments,
                                       const QString& workingFolder)
{
    QProcess p;
    prepare(p, program, arguments, workingFolder);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start();
    // A failed start is reported at once, without blocking input or entering a loop.
    if (!p.waitForStarted(-1))
        return outcomeOf(p);
    return ProcessWait(p, false);
}

ProcessOutcome Processes::RunWithTimeLimit(const QString& program, const QStringList& arguments, int timeLimitMs,
                                           const QString& workingFolder, QByteArray* errorOutput)
{
    constexpr qsizetype ErrorOutputKept = 64 * 1024;
    QProcess p;
    prepare(p, program, arguments, workingFolder);
    p.setStandardOutputFile(QProcess::nullDevice());
    if (errorOutput) {
        errorOutput->clear();
        p.setReadChannel(QProcess::StandardError);
        // Read as it comes, so a talkative child never blocks on a full pipe; kept only so far.
        QObject::connect(&p, &QProcess::readyReadStandardError, [&p, errorOutput] {
            const QByteArray chunk = p.readAllStandardError();
            if (errorOutput->size() < ErrorOutputKept)
                errorOutput->append(chunk.left(ErrorOutputKept - errorOutput->size()));
        });
    } else {
        p.setStandardErrorFile(QProcess::nullDevice());
    }
    // Runs in the child before the program does. As leader of a new session its process id is also
    // its group id, so a kill of the negated id reaches its children too.
    p.setChildProcessModifier([] { ::setsid(); });
    p.start();
    if (!p.waitForStarted(-1))
        return outcomeOf(p);
    // Kept now, because QProcess gives 0 as the id once the child has ended.
    const pid_t group = pid_t(p.processId());
    bool timedOut = false;
    if (QCoreApplication::instance()) {
        BlockScope block;
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        // The timeout kills but does not quit the loop; the finished signal that follows does, so
        // the child's end is recorded before outcomeOf reads it.
        QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            ::kill(-group, SIGKILL);
        });
        QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
        limit.start(timeLimitMs);
        if (p.state() != QProcess::NotRunning)
            loop.exec();
    } else if (!p.waitForFinished(timeLimitMs)) {
        timedOut = true;
        ::kill(-group, SIGKILL);
        p.waitForFinished(-1);
    }
    // Children the program left in its group go with it.
    ::kill(-group, SIGKILL);
    if (errorOutput) {
        // Picks up what arrived after the last signal, under the same cap: with 65000 bytes kept,
        // at most 536 more are added.
        const QByteArray rest = p.readAllStandardError();
        if (errorOutput->size() < ErrorOutputKept)
            errorOutput->append(rest.left(ErrorOutputKept - errorOutput->size()));
    }
    ProcessOutcome o = outcomeOf(p);
    // A killed child looks like an ordinary crash to outcomeOf, so the timeout is marked here and
    // replaces its error text.
    if (timedOut) {
        o.timedOut = o.crashed = true;
        o.error = QStringLiteral("time limit");
    }
    return o;
}

} // namespace kvx::platform

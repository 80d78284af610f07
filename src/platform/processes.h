#pragma once
// Starting a child program and waiting for its end. The program and each argument are passed
// as they are, never through a shell, so blanks, quotes and semicolons in names stay inside
// their argument.

#include <QString>
#include <QStringList>

class QProcess;

namespace kvx::platform {

struct ProcessOutcome {
    bool started = false;  // false: the program could not be started (see error)
    bool crashed = false;  // ended by a signal; exitCode is then -1
    bool timedOut = false; // stopped at its time limit (crashed is then set too)
    qint32 exitCode = -1;
    QString error; // empty when the program ran to its end

    bool succeeded() const { return started && !crashed && error.isEmpty(); }
};

class Processes {
public:
    // Waits for a started process. waitForever blocks until the end (the windows do not
    // repaint meanwhile); otherwise the event loop keeps running, so the windows repaint and
    // timers fire, while every mouse, key and close request of the user is dropped: no new
    // command starts before the child has ended.
    static ProcessOutcome ProcessWait(QProcess& process, bool waitForever);

    // Starts the program with the arguments and waits in the responsive way above. The
    // child's standard input is empty; its output goes where the program's goes.
    static ProcessOutcome ShellAndWait(const QString& program, const QStringList& arguments,
                                       const QString& workingFolder = {});

    // Starts the program in a process group of its own and waits, as ShellAndWait does, at
    // most timeLimitMs; then the group is killed. When the program ends, whatever it left
    // running in its group is killed as well, so nothing of it stays behind. Its output is
    // discarded; its error output too, or kept in `errorOutput` (at most its first 64 KiB).
    static ProcessOutcome RunWithTimeLimit(const QString& program, const QStringList& arguments, int timeLimitMs,
                                           const QString& workingFolder = {}, QByteArray* errorOutput = nullptr);

    // True while ProcessWait drops the user's input.
    static bool waiting();
};

} // namespace kvx::platform

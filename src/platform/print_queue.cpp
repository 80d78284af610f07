/*
 * Queues a file for printing by running `lp` through RunWithTimeLimit and turns its outcome into a
 * PrintJob.
 */
#include "platform/print_queue.h"

#include "platform/processes.h"

#include <QStandardPaths>

namespace kvx::platform {

QString PrintQueue::program()
{
    return QStandardPaths::findExecutable(QStringLiteral("lp"));
}

PrintJob PrintQueue::print(const QString& path, int timeLimitMs)
{
    PrintJob job;
    const QString lp = program();
    if (lp.isEmpty())
        return job;
    QByteArray said;
    const ProcessOutcome o = Processes::RunWithTimeLimit(lp, {QStringLiteral("--"), path}, timeLimitMs, {}, &said);
    // succeeded() ignores the exit code, so a refusal by `lp` shows only in the second test.
    if (o.succeeded() && o.exitCode == 0) {
        job.outcome = PrintJob::Outcome::Sent;
        return job;
    }
    job.outcome = PrintJob::Outcome::Refused;
    job.reason = QString::fromLocal8Bit(said).trimmed();
    // With nothing on stderr, the timeout is tested first because it also sets an error text.
    if (job.reason.isEmpty())
        job.reason = o.timedOut ? QStringLiteral("lp не ответила за отведенное время")
                     : !o.error.isEmpty() ? o.error
                                          : QStringLiteral("lp завершилась с кодом ") + QString::number(o.exitCode);
    return job;
}

} // namespace kvx::platform

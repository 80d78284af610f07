#pragma once
// Sending a finished document to the default printer through CUPS: its command `lp` (Debian's
// cups-client) with the file after "--", never through a shell, under a time limit. `lp` is the
// first one on PATH, so a test puts its own in front.
//
//     const PrintJob job = PrintQueue::print(pdfPath);
//     if (job.outcome == PrintJob::Outcome::Refused) tell(job.reason);

#include <QString>

namespace kvx::platform {

struct PrintJob {
    enum class Outcome {
        Sent,      // lp took the file into the queue
        NoProgram, // no lp on PATH
        Refused,   // lp did not take it (no default destination, a printer that is off ...)
    };
    Outcome outcome = Outcome::NoProgram;
    QString reason; // what lp said when it refused, or why it did not end
};

class PrintQueue {
public:
    // The `lp` of PATH; empty when there is none.
    static QString program();
    // Queues the file for the default printer.
    static PrintJob print(const QString& path, int timeLimitMs = 60000);
};

} // namespace kvx::platform

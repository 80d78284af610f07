#pragma once
// Files that say a run of the program is still alive, and what a run that was killed left.
//
// A run holds an fcntl lock (of an open file description) on a lock file of its own for as long
// as it uses what the lock stands for; the system drops the lock with the process, however the
// process ends. A lock file found free therefore belongs to a run that is over.
//
// `WorkFolder` is a temporary folder of the run ("kvx-XXXXXX" in the system's temporary folder,
// $TMPDIR): the conversions' LibreOffice profiles, the documents being printed, the package
// packed into another. It goes with everything in it when it is destroyed; one a killed run
// left is removed by the next start (`removeStaleWorkFolders`), never one a live run holds.

#include <QString>

namespace kvx::platform {

// Whether a live process holds the lock on that file; false when it is not there.
bool lockIsHeld(const QString& lockPath);
// Makes a lock file "<base>.XXXXXX" (its name in `lockPath`) and holds its lock: the file is
// made and locked as "<base>~XXXXXX" first, then renamed, so that it is never seen free while
// its owner lives. The descriptor that holds it, -1 when it could not be made.
int makeHeldLock(const QString& base, QString* lockPath);

class WorkFolder {
public:
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool isValid() const { return !path_.isEmpty(); }
    QString path() const { return path_; }
    QString filePath(const QString& name) const;

private:
    QString path_;
    int lockFd_ = -1;
};

// Removes the work folders of runs that are over from `folder` (the system's temporary folder
// when empty): every "kvx-XXXXXX" folder of the user whose lock is free, and one without a lock
// (an earlier release's) once it is a day old. A live run's folder stays.
void removeStaleWorkFolders(const QString& folder = {});

} // namespace kvx::platform

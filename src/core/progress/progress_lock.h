#pragma once

#include <QLockFile>
#include <QString>

namespace kelo {

// The lock file beside the progress file (its name with ".lock" after it), held while a trainer reads and
// writes the file, so that two trainers never save over each other. A lock left by a process that has
// died is taken over.
class ProgressLock {
public:
    enum class State {
        Held,
        // Another running trainer holds it, and did for all the wait.
        Busy,
        // No lock file can be made here (a folder that takes no new file, a full disk, a folder in the lock
        // file's place): the trainer goes on without one.
        Unavailable,
    };

    // Waits for the lock at most a second: a save holds it for milliseconds.
    explicit ProgressLock(const QString& progressPath);
    ProgressLock(const ProgressLock&) = delete;
    ProgressLock& operator=(const ProgressLock&) = delete;

    State state() const { return m_state; }

private:
    QLockFile m_lock;
    State m_state = State::Unavailable;
};

QString progressLockPath(const QString& progressPath);

} // namespace kelo

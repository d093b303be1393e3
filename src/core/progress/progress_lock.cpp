#include "progress/progress_lock.h"

#include <QFileInfo>

namespace kelo {
namespace {

constexpr int kLockWaitMilliseconds = 1000;

} // namespace

QString progressLockPath(const QString& progressPath) {
    return progressPath + QStringLiteral(".lock");
}

ProgressLock::ProgressLock(const QString& progressPath) : m_lock(progressLockPath(progressPath)) {
    // QLockFile would take a folder in its place for a lock it cannot read, and wait on it in vain.
    const QFileInfo place(progressLockPath(progressPath));
    if (place.exists() && !place.isFile()) {
        return;
    }
    if (m_lock.tryLock(kLockWaitMilliseconds)) {
        m_state = State::Held;
    } else if (m_lock.error() == QLockFile::LockFailedError) {
        m_state = State::Busy;
    }
}

} // namespace kelo

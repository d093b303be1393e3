#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <stdexcept>

namespace kelo::test {

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write test file " + path.toStdString());
    }
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read test file " + path.toStdString());
    }
    return file.readAll();
}

// Runs the scope without root's privileges, so that file permissions apply to the test as to a user.
class Unprivileged {
public:
    Unprivileged() : m_wasRoot(geteuid() == 0) {
        if (m_wasRoot && (setegid(kNobody) != 0 || seteuid(kNobody) != 0)) {
            throw std::runtime_error("cannot drop privileges");
        }
    }
    ~Unprivileged() {
        if (m_wasRoot) {
            [[maybe_unused]] const int user = seteuid(0);
            [[maybe_unused]] const int group = setegid(0);
        }
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    bool m_wasRoot;
};

// Makes every write past `bytes` in any file fail, as on a full disk, for the scope's lifetime.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// A named pipe in place of a file, as a user might choose one.
inline QString makeFifo(const QString& path) {
    if (::mkfifo(QFile::encodeName(path).constData(), 0666) != 0) {
        throw std::runtime_error("cannot make a named pipe " + path.toStdString());
    }
    return path;
}

// Runs `step` and tells whether it came back within a few seconds. A step that is still waiting on the
// named pipe `fifo` by then, for a writer or a reader, is let go by opening the pipe both ways and closing
// it, as often as it waits again, so that a hang fails the test instead of stopping it.
inline bool returnsAtOnce(const std::function<void()>& step, const QString& fifo = {}) {
    auto running = std::async(std::launch::async, step);
    if (running.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        running.get();
        return true;
    }
    while (!fifo.isEmpty() && running.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        const int both = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
        if (both >= 0) {
            ::close(both);
        }
    }
    running.get();
    return false;
}

} // namespace kelo::test

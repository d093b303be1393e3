#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kelo::test {

// A forked child that works until it is killed with SIGKILL, reporting numbers through a pipe as it goes
// (`report` gives false once the pipe is gone). The child never returns into the test.
class KilledChild {
public:
    using Report = std::function<bool(std::int64_t)>;

    explicit KilledChild(const std::function<void(const Report&)>& work) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) {
            throw std::runtime_error("no pipe");
        }
        m_child = ::fork();
        if (m_child == 0) {
            ::close(pipeEnds[0]);
            const int reports = pipeEnds[1];
            try {
                work([reports](std::int64_t value) {
                    return ::write(reports, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
                });
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(2);
        }
        ::close(pipeEnds[1]);
        m_reports = pipeEnds[0];
    }
    KilledChild(const KilledChild&) = delete;
    KilledChild& operator=(const KilledChild&) = delete;

    // Kills the child `delay` after its `count`th report (or once it has ended without it), and gives what
    // it reported: a kill that no machine's speed can move before the reports it waits for.
    std::vector<std::int64_t> killAfterReports(std::size_t count, std::chrono::milliseconds delay) {
        std::vector<std::int64_t> reported;
        std::int64_t value = 0;
        while (reported.size() < count &&
               ::read(m_reports, &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
            reported.push_back(value);
        }
        std::this_thread::sleep_for(delay);
        ::kill(m_child, SIGKILL);
        int status = 0;
        ::waitpid(m_child, &status, 0);
        while (::read(m_reports, &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
            reported.push_back(value);
        }
        ::close(m_reports);
        return reported;
    }

private:
    pid_t m_child = -1;
    int m_reports = -1;
};

} // namespace kelo::test

#pragma once

#include <QObject>

#include <array>

class QSocketNotifier;

namespace kelo::app {

// SIGTERM, SIGINT and SIGHUP (what `kill`, Ctrl+C in a terminal, a closed terminal, a logout and a
// shutdown send) arrive as a Qt signal in the event loop rather than ending the program on the spot. Only
// one watcher can exist at a time; the signals' default handling comes back when it goes.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

signals:
    void received(int signalNumber);

private:
    void readSignal();

    std::array<int, 2> m_pipe{-1, -1};
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace kelo::app

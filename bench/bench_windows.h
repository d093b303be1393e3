#pragma once

#include "dialogs.h"

#include <QApplication>
#include <QString>

#include <utility>

namespace kelo::bench {

// Answers the open dialog with the list and every box at once.
class BenchDialogs : public kelo::app::Dialogs {
public:
    explicit BenchDialogs(QString file) : m_file(std::move(file)) {}
    void message(QWidget*, const QString&) override {}
    void correction(QWidget*, const QString&, const QString&) override {}
    void error(QWidget*, const QString&) override {}
    bool question(QWidget*, const QString&) override { return false; }
    QString openFileName(QWidget*, const QString&) override { return std::exchange(m_file, QString()); }

private:
    QString m_file;
};

// The windows' benchmarks share one application, on the offscreen platform unless another is asked for.
inline void ensureApplication() {
    static int argc = 1;
    static char name[] = "kelo_bench";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static QApplication application(argc, argv);
    }
}

} // namespace kelo::bench

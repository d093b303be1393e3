#include "main_window.h"

#include "settings_dialog.h"
#include "statistics_view.h"
#include "suggestion_edit.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>

namespace kelo::app {
namespace {

// A wait shorter than this shows no dialog.
constexpr int kWaitShownAfter = 400;
// The fit's bar: its steps, and how often it is brought up to date.
constexpr int kFitSteps = 100;
constexpr int kFitProgressInterval = 50;

// Runs `work` on a worker thread while this thread's events go on, so that the windows draw meanwhile. The
// loop also ends when the program is told to quit; the work is finished first.
void runOnWorker(const std::function<void()>& work) {
    const std::unique_ptr<QThread> worker(QThread::create(work));
    QEventLoop waiting;
    // Queued to this thread, so it cannot come before the loop runs.
    QObject::connect(worker.get(), &QThread::finished, &waiting, &QEventLoop::quit);
    worker->start();
    waiting.exec();
    worker->wait();
}

} // namespace

// A settings file that cannot be read leaves the defaults; the program starts all the same.
void MainWindow::loadSettings() {
    const SettingsReading reading = readUserSettings(m_settingsPath);
    m_session.useSettings(reading.settings);
    m_answer->useAnswerRules(reading.settings.answers);
    if (reading.notice) {
        m_dialogs.error(this, *reading.notice);
    }
}

void MainWindow::showSettings() {
    SettingsDialog dialog(m_session.settings(), m_session.reviewModel(), this);
    connect(&dialog, &SettingsDialog::fitRequested, this, [this, &dialog] { fitReviewWeights(dialog); });
    if (!m_dialogs.runDialog(dialog)) {
        return;
    }
    if (const std::optional<ReviewModel> model = dialog.reviewModel()) {
        changeReviewModel(*model);
    }
    const UserSettings chosen = dialog.settings();
    if (chosen == m_session.settings()) {
        return;
    }
    // Settings that cannot be kept still hold for this run.
    try {
        writeUserSettings(m_settingsPath, chosen);
    } catch (const IoError& error) {
        m_dialogs.error(this, tr("Настройки не сохранены: ") + error.text());
    }
    applySettings(chosen);
}

// Every item's memory is worked out again, a second or two for a large memory: it runs on a worker thread
// behind a wait that lets the windows draw and keeps input from the session meanwhile.
void MainWindow::changeReviewModel(const ReviewModel& model) {
    QProgressDialog wait(tr("Пересчёт расписания повторений…"), QString(), 0, 0, this);
    wait.setObjectName(QStringLiteral("rescheduleWait"));
    wait.setWindowTitle(programTitle());
    wait.setWindowModality(Qt::ApplicationModal);
    wait.setCancelButton(nullptr);
    wait.setMinimumDuration(kWaitShownAfter);
    ModelChange change = ModelChange::NoStore;
    // When the program is told to quit meanwhile, the change is finished first, or undone whole.
    runOnWorker([this, &model, &change] { change = m_session.changeReviewModel(model); });
    if (change == ModelChange::StoreFailed) {
        reportReviewFailure();
    }
    // An open statistics window shows the memory under the new model too.
    if (change == ModelChange::Changed && m_statistics != nullptr) {
        m_statistics->refreshFigures();
    }
    showReviewState();
}

// The fit reads the log and works for a fraction of a second, longer on a large memory: it runs on a worker
// thread behind a bar whose «Отмена» stops it within a batch. Nothing changes until the settings' OK.
void MainWindow::fitReviewWeights(SettingsDialog& dialog) {
    QProgressDialog progress(tr("Подбор параметров…"), tr("Отмена"), 0, kFitSteps, &dialog);
    progress.setObjectName(QStringLiteral("fitProgress"));
    progress.setWindowTitle(programTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(kWaitShownAfter);
    std::atomic<bool> cancel = false;
    std::atomic<int> step = 0;
    connect(&progress, &QProgressDialog::canceled, &progress, [&cancel] { cancel = true; });
    QTimer showStep;
    connect(&showStep, &QTimer::timeout, &progress, [&progress, &step] { progress.setValue(step); });
    showStep.start(kFitProgressInterval);
    const FsrsFitControl control{&cancel, [&step](std::int64_t done, std::int64_t total) {
                                     step = static_cast<int>(done * (kFitSteps - 1) /
                                                             std::max<std::int64_t>(total, 1));
                                 }};
    std::optional<Result<std::optional<FsrsFitReport>, IoError>> outcome;
    runOnWorker([this, &control, &outcome] { outcome.emplace(m_session.fitReviewWeights(control)); });
    showStep.stop();
    progress.reset();
    if (!*outcome) {
        m_dialogs.error(&dialog, outcome->fault().text());
        return;
    }
    const std::optional<FsrsFitReport>& report = outcome->value();
    if (!report || cancel) {
        return;
    }
    m_dialogs.message(&dialog, fsrsFitSummary(*report));
    if (report->better) {
        dialog.showFittedWeights(report->weights);
    }
}

void MainWindow::applySettings(const UserSettings& settings) {
    m_answer->useAnswerRules(settings.answers);
    if (const std::optional<OpenOutcome> reopened = m_session.useSettings(settings)) {
        showOpenOutcome(*reopened);
        showReviewState();
    }
    if (m_session.lessonRunning()) {
        markAnswer();
    }
}

} // namespace kelo::app

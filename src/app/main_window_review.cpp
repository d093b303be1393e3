#include "main_window.h"

#include "statistics_view.h"

#include <QDir>
#include <QSettings>

namespace kelo::app {

QDialog* MainWindow::statisticsWindow() {
    if (m_statistics == nullptr) {
        const Result<StatisticsViewMaker, QString> maker = statisticsViewMaker();
        if (!maker) {
            m_dialogs.error(this, tr("Статистика не открывается: %1").arg(maker.fault()));
            return nullptr;
        }
        // The window is a child of this one, which deletes it.
        m_statistics =
            (*maker)([this](const ListChoice& list) { return m_session.statistics(list); }, m_dialogs, this);
        keepStatisticsSize(m_statistics->dialog());
    }
    return &m_statistics->dialog();
}

void MainWindow::openReviewStore() {
    m_reviewStoreAsked = true;
    if (const std::optional<IoError> error = m_session.openReviewStore()) {
        m_dialogs.error(this, error->text());
    }
    showReviewState();
}

void MainWindow::startReview() {
    const std::optional<ReviewRefusal> refusal = m_session.startReview();
    m_listLanguagesAction->setEnabled(m_session.listOpen());
    if (!refusal) {
        startLessonControls();
    } else if (*refusal == ReviewRefusal::StoreFailed) {
        reportReviewFailure();
    } else {
        m_dialogs.message(this, refusalText(*refusal));
    }
    showReviewState();
}

// The statistics window opens at the size it was closed at, in this run or an earlier one. Qt's own setting
// beside the user's settings: a size is no setting to choose, and a file that refuses it loses nothing else.
void MainWindow::keepStatisticsSize(QDialog& window) {
    static constexpr char kSizeKey[] = "StatisticsWindow/size";
    const QSize kept =
        QSettings(m_settingsPath, QSettings::IniFormat).value(QLatin1String(kSizeKey)).toSize();
    if (kept.isValid()) {
        window.resize(kept);
    }
    connect(&window, &QDialog::finished, this, [this, &window] {
        QSettings(m_settingsPath, QSettings::IniFormat).setValue(QLatin1String(kSizeKey), window.size());
    });
}

void MainWindow::showStatistics() {
    if (statisticsWindow() != nullptr) {
        m_statistics->showFigures();
    }
}

void MainWindow::exportReviewLog() {
    const QString path = m_dialogs
                             .exportFileName(this, tr("Файлы CSV (*.csv)"),
                                             QDir::home().filePath(QStringLiteral("revlog.csv")))
                             .path;
    if (path.isEmpty()) {
        return;
    }
    if (const std::optional<IoError> error = m_session.exportReviewLog(path)) {
        m_dialogs.error(this, tr("История повторений не сохранена: ") + error->text());
    }
}

// The due count stands in the title, which the taskbar shows, like a count of unread mail.
void MainWindow::showReviewState() {
    const std::int64_t due = m_session.dueCount();
    setWindowTitle(due > 0 ? tr("%1 — к повторению: %n", nullptr, static_cast<int>(due)).arg(programTitle())
                           : programTitle());
    m_reviewAction->setEnabled(due > 0);
}

// A review that could not be written leaves lessons running without review; the user is told once.
void MainWindow::reportReviewFailure() {
    if (const std::optional<IoError> failure = m_session.takeReviewFailure()) {
        m_dialogs.error(this, failure->text());
    }
}

} // namespace kelo::app

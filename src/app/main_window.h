#pragma once

#include "dialogs.h"
#include "lesson/drill.h"
#include "lesson/lesson_view.h"
#include "support/options.h"
#include "progress/progress_store.h"
#include "lesson/word_list.h"

#include <QMainWindow>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTimer;

namespace kelo::app {

class SuggestionEdit;
class AboutWindow;
class ChartWindow;

// The trainer's main window. The drill shows everything through its LessonView operations.
class MainWindow : public QMainWindow, public LessonView {
    Q_OBJECT
public:
    MainWindow(const Options& options, ProgressStore& progress, WordList& list, Dialogs& dialogs,
               QString progressPath);

    // The window's creation handler. It runs once, after the drill that talks to this window exists.
    void formCreate(Drill& drill);
    // The about and chart windows are created after this one.
    void attachWindows(AboutWindow& about, ChartWindow& chart);

    // Event handlers, public so that tests can drive them as the toolkit would.
    void openFirstList();
    void openList();
    void exitProgram();
    void showAbout();
    void showChart();
    void tickClock();
    void confirmAnswer();
    void togglePause();
    void markAnswer();

    // LessonView
    void showMessage(std::string_view text) override;
    void showQuestion(std::string_view text) override;
    void showNewWord(std::string_view header, std::string_view meaning) override;
    void clearNewWord() override;
    void addSuggestion(std::string_view text) override;
    void removeSuggestion(std::string_view text) override;
    void showStatus(std::string_view text) override;
    void showLastEntry(std::string_view text) override;
    void resetInput() override;
    void endLesson() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls(QWidget* client);
    void nameControlsForScreenReaders();
    void createStatusBar();
    void createMenus();
    void connectSignals();
    void applyDesignedSize();
    void centreOnScreen();

    // Returns true when the key is used up here and must not reach the input box.
    bool answerKeyDown(const QKeyEvent& event);
    void confirmMarkedAnswer();
    void openCommand();
    void startLessonControls();
    void setFrameHeight(int height);
    // Shows a failed file step; false when the save failed.
    bool saveProgressReported();

    const Options& m_options;
    ProgressStore& m_progress;
    WordList& m_list;
    Dialogs& m_dialogs;
    const QString m_progressPath;
    Drill* m_drill = nullptr;
    AboutWindow* m_about = nullptr;
    ChartWindow* m_chart = nullptr;

    std::int32_t m_wordCount = 0;
    std::int32_t m_elapsedSeconds = 0;
    bool m_shownBefore = false;

    QLabel* m_question = nullptr;
    QLabel* m_answerCaption = nullptr;
    SuggestionEdit* m_answer = nullptr;
    QPushButton* m_okButton = nullptr;
    QLabel* m_previewHeader = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_lastEntry = nullptr;
    QPushButton* m_pauseButton = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_mistakesPanel = nullptr;
    QLabel* m_clockPanel = nullptr;
    QTimer* m_clock = nullptr;
    QMenu* m_fileMenu = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_exitAction = nullptr;
    QMenu* m_helpMenu = nullptr;
    QAction* m_aboutAction = nullptr;
    QAction* m_chartAction = nullptr;
};

} // namespace kelo::app

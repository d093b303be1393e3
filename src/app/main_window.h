#pragma once

#include "dialogs.h"
#include "lesson/lesson_view.h"
#include "lesson/random_source.h"
#include "session/session.h"

#include <QMainWindow>

#include <memory>

class QDialog;
class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTimer;

namespace kelo::app {

class SuggestionEdit;
class SettingsDialog;
class AboutWindow;
class ChartWindow;
class ListBuilderWindow;
class StatisticsView;
class Speaker;
class LetterRow;
class AppSpeechSupport;

// The trainer's main window. It holds the session, hands each user command to it and shows what comes
// back; the lesson shows everything else through the LessonView operations.
class MainWindow : public QMainWindow, public LessonView {
    Q_OBJECT
public:
    // Loads the progress file and the user's settings from `settingsPath`. The about and chart windows are
    // created inside this one when first shown. `userDataFolder` takes the review store when the progress
    // file's folder refuses it.
    MainWindow(Dialogs& dialogs, RandomSource& random, QString progressPath, QString userDataFolder,
               QString settingsPath);
    ~MainWindow() override;

    Session& session() { return m_session; }
    AboutWindow& aboutWindow();
    ChartWindow& chartWindow();
    // The statistics window, made the first time; nothing when its module cannot be loaded (told).
    QDialog* statisticsWindow();
    // Not a child of this window: on the list-builder road it is the program's only window.
    ListBuilderWindow& listBuilderWindow();

    // Event handlers, public so that tests can drive them as the toolkit would.
    void openFirstList();
    // Opens the review store; at start, once the first open dialog has closed (openFirstList).
    void openReviewStore();
    bool reviewStoreAsked() const { return m_reviewStoreAsked; }
    void openList();
    void startReview();
    // «Статистика»: the window with today's figures, unless the review memory cannot be read.
    void showStatistics();
    void exportReviewLog();
    void exitProgram();
    // The end that a signal or the desktop session's end asks for: every record saved and the review store
    // closed, with no box to wait for a click. Returns the exit code: 1 when the save failed, which is
    // then told on the error stream.
    int endUnattended();
    void showAbout();
    void showChart();
    void showListBuilder();
    // «Языки списка…»: the open list's languages, and the learner's choice of them.
    void showListLanguages();
    Speaker& speaker() { return *m_speaker; }
    LetterRow& letterRow() { return *m_letters; }
    // «Настройки»: the chosen settings are kept in the settings file and hold at once.
    void showSettings();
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
    void showCorrection(const Correction& correction) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The title every window and wait of the program's own shows.
    static QString programTitle();
    void keepStatisticsSize(QDialog& window);
    void createControls(QWidget* client);
    void describeControlsForScreenReaders();
    void createStatusBar();
    void createMenus();
    void connectSignals();
    void applyDesignedSize();
    void centreOnScreen();

    // Returns true when the key is used up here and must not reach the input box.
    bool answerKeyDown(const QKeyEvent& event);
    void confirmMarkedAnswer();
    void answer();
    void loadProgress();
    void loadSettings();
    void applySettings(const UserSettings& settings);
    void changeReviewModel(const ReviewModel& model);
    void fitReviewWeights(SettingsDialog& dialog);
    void showAnswerCaption();
    void showOpenOutcome(const OpenOutcome& outcome);
    void startLessonControls();
    void showReviewState();
    void reportReviewFailure();
    void reportQuietSaveFailure();
    void setFrameHeight(int height);
    void openListAt(const QString& path);
    void showLetters();
    QString suggestionText(std::string_view text) const;
    // Saves the progress file; on a failure reports it and asks whether to leave without saving. True
    // when the window may close.
    bool saveProgressOrLeave();

    Dialogs& m_dialogs;
    const QString m_settingsPath;
    SystemReviewClock m_reviewClock;
    Session m_session;
    // Children of this window; Qt deletes them with it.
    AboutWindow* m_about = nullptr;
    ChartWindow* m_chart = nullptr;
    StatisticsView* m_statistics = nullptr;
    std::unique_ptr<ListBuilderWindow> m_listBuilder;
    std::unique_ptr<AppSpeechSupport> m_speechSupport;
    Speaker* m_speaker = nullptr;
    LetterRow* m_letters = nullptr;
    bool m_shownBefore = false;
    bool m_firstListAsked = false;
    bool m_reviewStoreAsked = false;
    // The user chose to leave after a failed save; the close that follows saves nothing more.
    bool m_leavingUnsaved = false;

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
    QAction* m_listLanguagesAction = nullptr;
    QAction* m_reviewAction = nullptr;
    QAction* m_statisticsAction = nullptr;
    QAction* m_exportReviewLogAction = nullptr;
    QAction* m_settingsAction = nullptr;
    QAction* m_exitAction = nullptr;
    QMenu* m_helpMenu = nullptr;
    QAction* m_aboutAction = nullptr;
    QAction* m_chartAction = nullptr;
    QAction* m_listBuilderAction = nullptr;
};

} // namespace kelo::app

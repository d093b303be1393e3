#pragma once

#include "app/dialogs.h"
#include "core/drill.h"
#include "core/lesson_view.h"
#include "core/options.h"
#include "core/progress_store.h"
#include "core/word_list.h"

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
class TForm2;
class TForm3;

// The trainer's main window. The drill shows everything through its LessonView operations.
class TForm1 : public QMainWindow, public LessonView {
    Q_OBJECT
public:
    TForm1(const Options& options, ProgressStore& progress, WordList& list, Dialogs& dialogs,
           QString progressPath);

    // The window's creation handler. It runs once, after the drill that talks to this window exists.
    void FormCreate(Drill& drill);
    // The about and chart windows are created after this one.
    void AttachWindows(TForm2& about, TForm3& chart);

    // Event handlers, public so that tests can drive them as the toolkit would.
    void FormActivate();
    void N2Click();
    void N3Click();
    void N5Click();
    void N6Click();
    void Timer1Timer();
    void Button1Click();
    void Button2Click();
    void Edit1Change();

    // LessonView
    void ShowMessage(std::string_view text) override;
    void ShowQuestion(std::string_view text) override;
    void ShowNewWord(std::string_view header, std::string_view meaning) override;
    void ClearNewWord() override;
    void AddSuggestion(std::string_view text) override;
    void RemoveSuggestion(std::string_view text) override;
    void ShowStatus(std::string_view text) override;
    void ShowLastEntry(std::string_view text) override;
    void ResetInput() override;
    void EndLesson() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls(QWidget* client);
    void NameControlsForScreenReaders();
    void CreateStatusBar();
    void CreateMenus();
    void ConnectSignals();
    void ApplyDesignedSize();
    void CentreOnScreen();

    // Returns true when the key is used up here and must not reach the input box.
    bool Edit1KeyDown(const QKeyEvent& event);
    void ConfirmMarkedAnswer();
    void OpenCommand();
    void StartLessonControls();
    void SetFrameHeight(int height);
    // Shows a failed file step; false when the save failed.
    bool SaveProgressReported();

    const Options& m_options;
    ProgressStore& m_progress;
    WordList& m_list;
    Dialogs& m_dialogs;
    const QString m_progressPath;
    Drill* m_drill = nullptr;
    TForm2* m_about = nullptr;
    TForm3* m_chart = nullptr;

    std::int32_t m_wordCount = 0;
    std::int32_t m_elapsedSeconds = 0;
    bool m_shownBefore = false;

    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    SuggestionEdit* m_edit1 = nullptr;
    QPushButton* m_button1 = nullptr;
    QLabel* m_label3 = nullptr;
    QLabel* m_label4 = nullptr;
    QLabel* m_lastWord = nullptr;
    QPushButton* m_button2 = nullptr;
    QStatusBar* m_statusBar1 = nullptr;
    QLabel* m_panel0 = nullptr;
    QLabel* m_panel1 = nullptr;
    QTimer* m_timer1 = nullptr;
    QMenu* m_n1 = nullptr;
    QAction* m_n2 = nullptr;
    QAction* m_n3 = nullptr;
    QMenu* m_n4 = nullptr;
    QAction* m_n5 = nullptr;
    QAction* m_n6 = nullptr;
};

} // namespace kelo::app

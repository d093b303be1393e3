#include "main_window.h"

#include "about_window.h"
#include "chart_window.h"
#include "correction_box.h"
#include "letter_row.h"
#include "list_builder_window.h"
#include "list_languages_dialog.h"
#include "speaker.h"
#include "speech/app_speech_support.h"
#include "statistics_view.h"
#include "suggestion_edit.h"
#include "window_look.h"
#include "lesson/clock_text.h"
#include "support/io_error.h"
#include "text/text_cut.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QTimer>

#include <algorithm>
#include <iostream>

namespace kelo::app {
namespace {

constexpr int kClientWidth = 440;
constexpr int kClientHeight = 166;
constexpr int kHeightAfterOpen = 190;
constexpr int kStatusBarHeight = 19;
constexpr int kMistakesPanelWidth = 300;
constexpr int kClockPanelWidth = 100;
constexpr int kFontPixels = 13;
constexpr int kLastEntryFontPixels = 11;
constexpr int kClockInterval = 1000;

constexpr QRect kQuestionRect(8, 8, 403, 17);
constexpr QRect kSpeakButtonRect(413, 6, 21, 21);
constexpr QPoint kLetterRowPlace(64, 54);
// The room the row of letters takes under the input box, when the list needs one.
constexpr int kLetterRowHeight = 22;
constexpr QPoint kAnswerCaptionPlace(8, 33);
constexpr QRect kAnswerRect(64, 31, 145, 21);
constexpr QRect kOkButtonRect(359, 31, 73, 25);
constexpr QPoint kPreviewHeaderPlace(14, 58);
constexpr QPoint kPreviewPlace(86, 58);
constexpr QPoint kLastEntryPlace(8, 77);
constexpr QRect kPauseButtonRect(357, 96, 75, 25);
// The client area never gets lower than Pause and the status bar need, whatever frame the desktop draws.
constexpr int kLowestClientHeight = kPauseButtonRect.bottom() + 1 + kStatusBarHeight;

QString pauseCaption() {
    return MainWindow::tr("Пауза");
}

QString resumeCaption() {
    return MainWindow::tr("Продолжить");
}

QString openFilter() {
    return MainWindow::tr("Текстовый документ (*.txt)");
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QPoint place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->move(place);
    label->adjustSize();
    return label;
}

// A box shows at most this many characters of a text; an entry can be as long as its file.
constexpr std::size_t kMostMessageCharacters = 1000;

// What fits of a text in `width` pixels, cut with an ellipsis. No character that shows is narrower than
// half a pixel, so no more than twice the width in characters is ever converted or laid out: a huge entry
// costs the window no more than a short one.
QString fittedText(std::string_view text, const QFont& font, int width) {
    const std::size_t most = static_cast<std::size_t>(std::max(width, 1)) * 2;
    const CutText shown = cutText(text, most);
    QString fitted = QFontMetrics(font).elidedText(shown.text, Qt::ElideRight, width);
    if (shown.cut && fitted == shown.text) {
        fitted.chop(1);
        fitted += QChar(kEllipsis);
    }
    return fitted;
}

// Labels that size themselves to their text are cut at the client area's right edge.
void setCaption(QLabel& label, std::string_view text) {
    label.setText(fittedText(text, label.font(), kClientWidth - label.x()));
    label.adjustSize();
}

// For a program that no one watches: a failure that no box tells goes to the error stream.
void tellErrorStream(const IoError& error) {
    std::cerr << error.text().toLocal8Bit().constData() << std::endl;
}

QMenu* addMenu(QMenuBar* bar, const char* name, const QString& title) {
    QMenu* menu = bar->addMenu(title);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

void nameItem(QAction* item, const char* name, const QKeySequence& shortcut) {
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(shortcut);
}

QAction* addItem(QMenu* menu, const char* name, const QString& text, const QKeySequence& shortcut) {
    QAction* item = menu->addAction(text);
    nameItem(item, name, shortcut);
    return item;
}

QLabel* makePanel(QStatusBar* bar, const char* name, int width) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFixedWidth(width);
    bar->addWidget(panel);
    return panel;
}

} // namespace

MainWindow::MainWindow(Dialogs& dialogs, RandomSource& random, QString progressPath, QString userDataFolder,
                       QString settingsPath)
    : m_dialogs(dialogs), m_settingsPath(std::move(settingsPath)),
      m_session(*this, random, std::move(progressPath), m_reviewClock, std::move(userDataFolder)),
      m_speechSupport(std::make_unique<AppSpeechSupport>()) {
    m_session.useSpeech(m_speechSupport.get());
    setWindowTitle(programTitle());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing the main window ends the program, whatever other windows are still open.
    setAttribute(Qt::WA_QuitOnClose, true);
    setFont(designedFont(kFontPixels));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    createControls(client);
    createStatusBar();
    createMenus();
    describeControlsForScreenReaders();
    connectSignals();
    applyDesignedSize();
    loadProgress();
    loadSettings();
}

MainWindow::~MainWindow() = default;

QString MainWindow::programTitle() {
    return tr("Учим слова...");
}

AboutWindow& MainWindow::aboutWindow() {
    if (m_about == nullptr) {
        m_about = new AboutWindow(m_dialogs, this);
    }
    return *m_about;
}

ListBuilderWindow& MainWindow::listBuilderWindow() {
    if (!m_listBuilder) {
        m_listBuilder = std::make_unique<ListBuilderWindow>(m_dialogs);
    }
    return *m_listBuilder;
}

ChartWindow& MainWindow::chartWindow() {
    if (m_chart == nullptr) {
        m_chart = new ChartWindow(m_session.options(), this);
    }
    return *m_chart;
}

void MainWindow::createControls(QWidget* client) {
    m_question = makeLabel(client, "question", tr("Словосочетание или слова"), kQuestionRect.topLeft());
    m_question->setWordWrap(true);
    m_question->setGeometry(kQuestionRect);
    setTextLook(*m_question, Qt::red, true, false);

    m_answerCaption = makeLabel(client, "answerCaption", tr("Перевод"), kAnswerCaptionPlace);

    m_answer = new SuggestionEdit(client);
    m_answer->setObjectName(QStringLiteral("answer"));
    m_answer->setGeometry(kAnswerRect);
    m_answer->installEventFilter(this);

    m_okButton = new QPushButton(QStringLiteral("OK"), client);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setGeometry(kOkButtonRect);
    m_okButton->setAutoDefault(false);

    m_speaker = new Speaker(m_session, client, this);
    m_speaker->button()->setGeometry(kSpeakButtonRect);
    m_letters = new LetterRow(*m_answer, client);
    m_letters->move(kLetterRowPlace);

    m_previewHeader = makeLabel(client, "previewHeader", QStringLiteral("New word  "), kPreviewHeaderPlace);
    setTextLook(*m_previewHeader, Qt::red, true, true);
    m_previewHeader->adjustSize();
    m_preview = makeLabel(client, "preview", QStringLiteral("What it is mean  "), kPreviewPlace);
    setTextLook(*m_preview, Qt::black, false, true);
    m_preview->adjustSize();

    m_lastEntry = makeLabel(client, "lastEntry", QString(), kLastEntryPlace);
    m_lastEntry->setFont(designedFont(kLastEntryFontPixels));
    setTextLook(*m_lastEntry, Qt::black, false, true);

    m_pauseButton = new QPushButton(pauseCaption(), client);
    m_pauseButton->setObjectName(QStringLiteral("pauseButton"));
    m_pauseButton->setGeometry(kPauseButtonRect);
    m_pauseButton->setAutoDefault(false);
    m_pauseButton->setEnabled(false);

    m_clock = new QTimer(this);
    m_clock->setObjectName(QStringLiteral("clock"));
    m_clock->setInterval(kClockInterval);
}

// Screen readers read a label or a button by the text it shows, so these keep no fixed name; their role
// goes in the description. The input box is named by its caption.
void MainWindow::describeControlsForScreenReaders() {
    m_question->setAccessibleDescription(tr("Вопрос"));
    m_answerCaption->setBuddy(m_answer);
    m_answer->setAccessibleName(m_answerCaption->text());
    m_okButton->setAccessibleName(tr("Проверить ответ"));
    m_previewHeader->setAccessibleDescription(tr("Новое слово"));
    m_preview->setAccessibleDescription(tr("Значение нового слова"));
    m_lastEntry->setAccessibleDescription(tr("Последнее слово"));
    m_pauseButton->setAccessibleDescription(tr("Пауза и продолжение урока"));
    m_mistakesPanel->setAccessibleDescription(tr("Ошибки и оставшиеся слова"));
    m_clockPanel->setAccessibleDescription(tr("Прошедшее время"));
}

void MainWindow::createStatusBar() {
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->setFixedHeight(kStatusBarHeight);
    m_mistakesPanel = makePanel(m_statusBar, "mistakesPanel", kMistakesPanelWidth);
    m_clockPanel = makePanel(m_statusBar, "clockPanel", kClockPanelWidth);
    setStatusBar(m_statusBar);
}

// Every item has a mnemonic for Alt and a shortcut; Ctrl+G is the chart's, after its "Г".
void MainWindow::createMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    m_fileMenu = addMenu(bar, "fileMenu", tr("&Файл"));
    m_openAction = addItem(m_fileMenu, "openAction", tr("&Открыть"), Qt::CTRL | Qt::Key_O);
    m_listLanguagesAction = addItem(m_fileMenu, "listLanguagesAction", tr("&Языки списка…"), QKeySequence());
    m_listLanguagesAction->setEnabled(false);
    m_reviewAction = addItem(m_fileMenu, "reviewAction", tr("&Повторение"), Qt::CTRL | Qt::Key_R);
    m_reviewAction->setEnabled(false);
    m_statisticsAction =
        addItem(m_fileMenu, "statisticsAction", tr("&Статистика…"), Qt::CTRL | Qt::SHIFT | Qt::Key_R);
    m_exportReviewLogAction =
        addItem(m_fileMenu, "exportReviewLogAction", tr("&Экспорт истории повторений…"), QKeySequence());
    m_listBuilderAction =
        addItem(m_fileMenu, "listBuilderAction", tr("&Редактор списков…"), Qt::CTRL | Qt::Key_N);
    m_settingsAction = addItem(m_fileMenu, "settingsAction", tr("&Настройки…"), Qt::CTRL | Qt::Key_Comma);
    m_exitAction = addItem(m_fileMenu, "exitAction", tr("&Выход"), Qt::CTRL | Qt::Key_Q);
    m_chartAction = bar->addAction(tr("&График"));
    nameItem(m_chartAction, "chartAction", Qt::CTRL | Qt::Key_G);
    m_chartAction->setVisible(false);
    m_helpMenu = addMenu(bar, "helpMenu", tr("&Справка"));
    m_aboutAction = addItem(m_helpMenu, "aboutAction", tr("&О программе"), Qt::Key_F1);
}

void MainWindow::connectSignals() {
    connect(m_openAction, &QAction::triggered, this, &MainWindow::openList);
    connect(m_reviewAction, &QAction::triggered, this, &MainWindow::startReview);
    connect(m_listLanguagesAction, &QAction::triggered, this, &MainWindow::showListLanguages);
    connect(m_statisticsAction, &QAction::triggered, this, &MainWindow::showStatistics);
    connect(m_exportReviewLogAction, &QAction::triggered, this, &MainWindow::exportReviewLog);
    connect(m_exitAction, &QAction::triggered, this, &MainWindow::exitProgram);
    connect(m_aboutAction, &QAction::triggered, this, &MainWindow::showAbout);
    connect(m_chartAction, &QAction::triggered, this, &MainWindow::showChart);
    connect(m_listBuilderAction, &QAction::triggered, this, &MainWindow::showListBuilder);
    connect(m_settingsAction, &QAction::triggered, this, &MainWindow::showSettings);
    connect(m_clock, &QTimer::timeout, this, &MainWindow::tickClock);
    connect(m_okButton, &QPushButton::clicked, this, &MainWindow::confirmAnswer);
    connect(m_pauseButton, &QPushButton::clicked, this, &MainWindow::togglePause);
    connect(m_answer, &SuggestionEdit::userChanged, this, &MainWindow::markAnswer);
}

// The client area, below the menu bar, is the designed 440 x 166.
void MainWindow::applyDesignedSize() {
    setFixedSize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
    centreOnScreen();
}

// The frame is known only once the window is shown, so the first show centres the window again.
void MainWindow::centreOnScreen() {
    if (const QScreen* desktop = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(desktop->geometry().center());
        move(frame.topLeft());
    }
}

// The progress file is read as the window is created; a window whose file failed to load shows no status.
void MainWindow::loadProgress() {
    if (const std::optional<IoError> error = m_session.loadProgress()) {
        m_dialogs.error(this, error->text());
        return;
    }
    showStatus(m_session.statusText());
    m_okButton->setEnabled(m_session.lesson().lessonActive());
}

// The review memory opens once the first open dialog has closed: nothing in it is needed before then, and
// SQLite would add about 1.5 MB to the memory the program starts with. The title's count follows at once.
// The memory is opened before the list itself, so that the first list is spoken in the languages the
// learner chose for it.
void MainWindow::openFirstList() {
    const bool ask = m_session.lesson().remaining() <= 0;
    const QString path = ask ? m_dialogs.openFileName(this, openFilter()) : QString();
    openReviewStore();
    if (ask) {
        openListAt(path);
    }
}

void MainWindow::openList() {
    openListAt(m_dialogs.openFileName(this, openFilter()));
}

void MainWindow::openListAt(const QString& path) {
    const OpenOutcome outcome = m_session.openList(path);
    m_listLanguagesAction->setEnabled(m_session.listOpen());
    // A list refused or cancelled leaves no question to speak.
    if (!m_session.lessonRunning()) {
        m_speaker->lessonEnded();
    }
    showOpenOutcome(outcome);
    showReviewState();
}

void MainWindow::showListLanguages() {
    if (!m_session.listOpen()) {
        return;
    }
    const std::optional<std::vector<Voice>>& voices = m_speechSupport->voices();
    ListLanguagesDialog dialog(m_session.listLanguages(),
                               voices ? voicedLanguages(*voices) : std::vector<std::string>{}, this);
    if (!m_dialogs.runDialog(dialog)) {
        return;
    }
    if (const std::optional<IoError> error = m_session.chooseListLanguages(
            dialog.chosen(ListColumn::Phrase), dialog.chosen(ListColumn::Translation))) {
        m_dialogs.error(this, error->text());
    }
    if (m_session.lessonRunning()) {
        m_speaker->questionShown();
    }
}

void MainWindow::showListBuilder() {
    listBuilderWindow().exec();
}

void MainWindow::showOpenOutcome(const OpenOutcome& outcome) {
    switch (outcome.result) {
    case OpenResult::Opened:
        startLessonControls();
        break;
    case OpenResult::FaultyLine:
    case OpenResult::Refused:
        m_dialogs.message(this, outcome.message);
        break;
    case OpenResult::FileError:
        m_dialogs.error(this, outcome.errorText);
        break;
    case OpenResult::Cancelled:
        break;
    }
}

// The lesson has started and shown its first question; the controls follow it.
void MainWindow::startLessonControls() {
    m_chartAction->setVisible(m_session.currentRecord() != nullptr);
    m_listLanguagesAction->setEnabled(m_session.listOpen());
    m_pauseButton->setEnabled(true);
    m_pauseButton->setText(pauseCaption());
    m_answer->setEnabled(true);
    m_answer->setAutoComplete(false);
    m_answer->setFocus();
    m_clock->start();
    m_okButton->setEnabled(true);
    showLetters();
}

// The row of letters takes room under the input box only while the list needs it; what lies below moves
// down by as much.
void MainWindow::showLetters() {
    const bool before = m_letters->isVisible() || !m_letters->letters().empty();
    m_letters->showLetters(m_session.reviewing() ? std::vector<char32_t>{} : m_session.extraLetters());
    const bool now = !m_letters->letters().empty();
    if (before != now) {
        const int shift = now ? kLetterRowHeight : -kLetterRowHeight;
        for (QWidget* below : {static_cast<QWidget*>(m_previewHeader), static_cast<QWidget*>(m_preview),
                               static_cast<QWidget*>(m_lastEntry), static_cast<QWidget*>(m_pauseButton)}) {
            below->move(below->x(), below->y() + shift);
        }
    }
    setFrameHeight(kHeightAfterOpen + (now ? kLetterRowHeight : 0));
}

void MainWindow::setFrameHeight(int height) {
    const int frame = frameGeometry().height() - geometry().height();
    const int lowest = menuBar()->height() + kLowestClientHeight;
    setFixedHeight(std::max(height - frame, lowest));
}

void MainWindow::exitProgram() {
    if (saveProgressOrLeave()) {
        close();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->setAccepted(m_leavingUnsaved || saveProgressOrLeave());
    // Closed rather than taken down with its parent, so that it keeps its size for the next run.
    if (event->isAccepted() && m_statistics != nullptr) {
        m_statistics->dialog().close();
    }
}

// A save that fails would otherwise keep the user in the program for good; the records stay in memory for
// another try unless the user chooses to leave without them.
bool MainWindow::saveProgressOrLeave() {
    const std::optional<IoError> error = m_session.saveProgress();
    if (!error) {
        return true;
    }
    m_dialogs.error(this, error->text());
    m_leavingUnsaved = m_dialogs.question(this, tr("Закрыть программу без сохранения результатов?"));
    return m_leavingUnsaved;
}

int MainWindow::endUnattended() {
    const std::optional<IoError> error = m_session.saveProgress();
    m_session.closeReviewStore();
    if (error) {
        tellErrorStream(*error);
        return 1;
    }
    return 0;
}

// The lesson's end box is the user's news; a save that failed behind it is tried again at the close, which
// reports it.
void MainWindow::reportQuietSaveFailure() {
    if (const std::optional<IoError> failure = m_session.takeQuietSaveFailure()) {
        tellErrorStream(*failure);
    }
}

void MainWindow::showAbout() {
    aboutWindow().exec();
}

void MainWindow::showChart() {
    chartWindow().showChart(m_session.currentRecord());
}

void MainWindow::tickClock() {
    m_clockPanel->setText(QString::fromStdString(m_session.tickClock()));
}

void MainWindow::confirmAnswer() {
    answer();
}

void MainWindow::answer() {
    m_session.answer(m_answer->text().toStdString());
    reportQuietSaveFailure();
    reportReviewFailure();
    showReviewState();
}

void MainWindow::togglePause() {
    const bool running = !m_session.togglePause();
    if (running) {
        m_clock->start();
    } else {
        m_clock->stop();
    }
    m_answer->setEnabled(running);
    m_okButton->setEnabled(running);
    m_pauseButton->setText(running ? pauseCaption() : resumeCaption());
}

void MainWindow::markAnswer() {
    m_answer->setMarked(m_session.spellsActiveTranslation(m_answer->text().toStdString()));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_answer && event->type() == QEvent::KeyPress) {
        return answerKeyDown(*static_cast<QKeyEvent*>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

// The length is taken before the key changes the text, so the key that meets hintLength characters is
// the first one completed.
bool MainWindow::answerKeyDown(const QKeyEvent& event) {
    bool usedUp = false;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        confirmMarkedAnswer();
        usedUp = true;
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        usedUp = true;
        break;
    default:
        break;
    }
    if (m_answer->text().size() == m_session.options().hintLength) {
        m_answer->setAutoComplete(m_session.options().showHint);
    }
    return usedUp;
}

void MainWindow::confirmMarkedAnswer() {
    if (m_answer->marked()) {
        answer();
    } else {
        m_dialogs.message(this, tr("Ошибка в написании слова!!!"));
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_shownBefore) {
        m_shownBefore = true;
        centreOnScreen();
    }
}

// The open dialog comes up over the newly shown window once, after its first paint has reached the screen,
// so the user sees the window under the dialog rather than an empty frame; later paints open nothing.
void MainWindow::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    if (!m_firstListAsked && isVisible()) {
        m_firstListAsked = true;
        QTimer::singleShot(0, this, &MainWindow::openFirstList);
    }
}

void MainWindow::showCorrection(const Correction& correction) {
    m_speaker->wrongAnswerShown();
    const CorrectionBox box = correctionBox(correction, kMostMessageCharacters);
    m_dialogs.correction(this, box.plainText, box.richText);
}

void MainWindow::showMessage(std::string_view text) {
    m_dialogs.message(this, cutText(text, kMostMessageCharacters).line());
}

// The question line shows its first line only, so a longer question is cut there.
void MainWindow::showQuestion(std::string_view text) {
    m_question->setText(fittedText(text, m_question->font(), m_question->width()));
    showAnswerCaption();
    m_speaker->questionShown();
}

// The input's caption names the column the answer must spell, for screen readers as well.
void MainWindow::showAnswerCaption() {
    const std::optional<Direction> asked = m_session.askedDirection();
    const bool phrase = asked && *asked != Direction::PhraseToTranslation;
    m_answerCaption->setText(phrase ? tr("Слово") : tr("Перевод"));
    m_answerCaption->adjustSize();
    m_answer->setAccessibleName(m_answerCaption->text());
}

void MainWindow::showNewWord(std::string_view header, std::string_view meaning) {
    setCaption(*m_previewHeader, header);
    m_preview->move(m_previewHeader->x() + m_previewHeader->width(), m_preview->y());
    setCaption(*m_preview, meaning);
}

void MainWindow::clearNewWord() {
    setCaption(*m_previewHeader, {});
    setCaption(*m_preview, {});
}

// No input is longer than the input box takes, so neither need a suggestion be; the answer itself is
// checked against the whole translation.
QString MainWindow::suggestionText(std::string_view text) const {
    return cutText(text, static_cast<std::size_t>(m_answer->maxLength())).text;
}

void MainWindow::addSuggestion(std::string_view text) {
    m_answer->addSuggestion(suggestionText(text));
}

void MainWindow::removeSuggestion(std::string_view text) {
    m_answer->removeSuggestion(suggestionText(text));
}

void MainWindow::showStatus(std::string_view text) {
    m_mistakesPanel->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void MainWindow::showLastEntry(std::string_view text) {
    setCaption(*m_lastEntry, text);
}

// A text set by the program is no edit of the user's, but a mark left on the emptied box would let an
// Enter confirm the empty answer; the box is plain again, so that Enter asks for a proper answer instead.
void MainWindow::resetInput() {
    m_answer->clear();
    m_answer->setMarked(false);
    m_answer->setFocus();
}

void MainWindow::endLesson() {
    m_speaker->lessonEnded();
    m_clock->stop();
    m_pauseButton->setEnabled(false);
    m_okButton->setEnabled(false);
}

} // namespace kelo::app

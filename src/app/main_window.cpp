#include "app/main_window.h"

#include "app/about_window.h"
#include "app/chart_window.h"
#include "app/suggestion_edit.h"
#include "app/window_look.h"
#include "core/clock_text.h"
#include "core/io_error.h"
#include "core/text_1251.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace kelo::app {
namespace {

constexpr int kClientWidth = 440;
constexpr int kClientHeight = 166;
constexpr int kHeightAfterOpen = 190;
constexpr int kStatusBarHeight = 19;
constexpr int kStatusPanel0Width = 300;
constexpr int kStatusPanel1Width = 100;
constexpr int kFontPixels = 13;
constexpr int kLastWordFontPixels = 11;
constexpr int kClockInterval = 1000;

constexpr QRect kLabel1Rect(8, 8, 425, 17);
constexpr QPoint kLabel2Place(8, 33);
constexpr QRect kEdit1Rect(64, 31, 145, 21);
constexpr QRect kButton1Rect(359, 31, 73, 25);
constexpr QPoint kLabel3Place(14, 58);
constexpr QPoint kLabel4Place(86, 58);
constexpr QPoint kLastWordPlace(8, 77);
constexpr QRect kButton2Rect(357, 96, 75, 25);
// The client area never gets lower than Pause and the status bar need, whatever frame the desktop draws.
constexpr int kLowestClientHeight = kButton2Rect.bottom() + 1 + kStatusBarHeight;

QString PauseCaption() {
    return QStringLiteral("Пауза");
}

QString ResumeCaption() {
    return QStringLiteral("Продолжить");
}

QString OpenFilter() {
    return QStringLiteral("Текстовый документ (*.txt)");
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->move(place);
    label->adjustSize();
    return label;
}

void SetCaption(QLabel& label, std::string_view text1251) {
    label.setText(ToUnicode(text1251));
    label.adjustSize();
}

QLabel* MakePanel(QStatusBar* bar, const char* name, int width) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFixedWidth(width);
    bar->addWidget(panel);
    return panel;
}

} // namespace

TForm1::TForm1(const Options& options, ProgressStore& progress, WordList& list, Dialogs& dialogs,
               QString progressPath)
    : m_options(options), m_progress(progress), m_list(list), m_dialogs(dialogs),
      m_progressPath(std::move(progressPath)) {
    setWindowTitle(QStringLiteral("Учим слова..."));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // A tool window would not end the program when it closes; this one is the program's main window.
    setAttribute(Qt::WA_QuitOnClose, true);
    setFont(DesignedFont(kFontPixels));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(client);
    CreateControls(client);
    CreateStatusBar();
    CreateMenus();
    NameControlsForScreenReaders();
    ConnectSignals();
    ApplyDesignedSize();
}

void TForm1::CreateControls(QWidget* client) {
    m_label1 = MakeLabel(client, "Label1", QStringLiteral("Словосочетание или слова"), kLabel1Rect.topLeft());
    m_label1->setWordWrap(true);
    m_label1->setGeometry(kLabel1Rect);
    SetTextLook(*m_label1, Qt::red, true, false);

    m_label2 = MakeLabel(client, "Label2", QStringLiteral("Перевод"), kLabel2Place);

    m_edit1 = new SuggestionEdit(client);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    m_edit1->setGeometry(kEdit1Rect);
    m_edit1->installEventFilter(this);

    m_button1 = new QPushButton(QStringLiteral("OK"), client);
    m_button1->setObjectName(QStringLiteral("Button1"));
    m_button1->setGeometry(kButton1Rect);
    m_button1->setAutoDefault(false);

    m_label3 = MakeLabel(client, "Label3", QStringLiteral("New word  "), kLabel3Place);
    SetTextLook(*m_label3, Qt::red, true, true);
    m_label3->adjustSize();
    m_label4 = MakeLabel(client, "Label4", QStringLiteral("What it is mean  "), kLabel4Place);
    SetTextLook(*m_label4, Qt::black, false, true);
    m_label4->adjustSize();

    m_lastWord = MakeLabel(client, "LastWord", QString(), kLastWordPlace);
    m_lastWord->setFont(DesignedFont(kLastWordFontPixels));
    SetTextLook(*m_lastWord, Qt::black, false, true);

    m_button2 = new QPushButton(PauseCaption(), client);
    m_button2->setObjectName(QStringLiteral("Button2"));
    m_button2->setGeometry(kButton2Rect);
    m_button2->setAutoDefault(false);
    m_button2->setEnabled(false);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(kClockInterval);
}

// Screen readers name the controls by their role, since most captions change with every question.
void TForm1::NameControlsForScreenReaders() {
    m_label1->setAccessibleName(QStringLiteral("Вопрос"));
    m_label2->setBuddy(m_edit1);
    m_edit1->setAccessibleName(QStringLiteral("Перевод"));
    m_button1->setAccessibleName(QStringLiteral("Проверить ответ"));
    m_label3->setAccessibleName(QStringLiteral("Новое слово"));
    m_label4->setAccessibleName(QStringLiteral("Значение нового слова"));
    m_lastWord->setAccessibleName(QStringLiteral("Последнее слово"));
    m_button2->setAccessibleName(QStringLiteral("Пауза"));
    m_panel0->setAccessibleName(QStringLiteral("Ошибки и оставшиеся слова"));
    m_panel1->setAccessibleName(QStringLiteral("Прошедшее время"));
}

void TForm1::CreateStatusBar() {
    m_statusBar1 = new QStatusBar(this);
    m_statusBar1->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar1->setSizeGripEnabled(false);
    m_statusBar1->setFixedHeight(kStatusBarHeight);
    m_panel0 = MakePanel(m_statusBar1, "Panel0", kStatusPanel0Width);
    m_panel1 = MakePanel(m_statusBar1, "Panel1", kStatusPanel1Width);
    setStatusBar(m_statusBar1);
}

void TForm1::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    m_n1 = bar->addMenu(QStringLiteral("Файл"));
    m_n1->setObjectName(QStringLiteral("N1"));
    m_n2 = m_n1->addAction(QStringLiteral("Открыть"));
    m_n2->setObjectName(QStringLiteral("N2"));
    m_n3 = m_n1->addAction(QStringLiteral("Выход"));
    m_n3->setObjectName(QStringLiteral("N3"));
    m_n6 = bar->addAction(QStringLiteral("График"));
    m_n6->setObjectName(QStringLiteral("N6"));
    m_n6->setVisible(false);
    m_n4 = bar->addMenu(QStringLiteral("Справка"));
    m_n4->setObjectName(QStringLiteral("N4"));
    m_n5 = m_n4->addAction(QStringLiteral("О программе"));
    m_n5->setObjectName(QStringLiteral("N5"));
}

void TForm1::ConnectSignals() {
    connect(m_n2, &QAction::triggered, this, &TForm1::N2Click);
    connect(m_n3, &QAction::triggered, this, &TForm1::N3Click);
    connect(m_n5, &QAction::triggered, this, &TForm1::N5Click);
    connect(m_n6, &QAction::triggered, this, &TForm1::N6Click);
    connect(m_timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(m_button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(m_button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(m_edit1, &SuggestionEdit::UserChanged, this, &TForm1::Edit1Change);
}

// The client area, below the menu bar, is the designed 440 x 166.
void TForm1::ApplyDesignedSize() {
    setFixedSize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
    CentreOnScreen();
}

// The frame is known only once the window is shown, so the first show centres the window again.
void TForm1::CentreOnScreen() {
    if (const QScreen* desktop = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(desktop->geometry().center());
        move(frame.topLeft());
    }
}

void TForm1::FormCreate(Drill& drill) {
    m_drill = &drill;
    try {
        m_progress.LoadProgress(m_progressPath);
    } catch (const IoError& error) {
        m_dialogs.Error(this, error.Text());
        return;
    }
    m_progress.ClearCurrentProgress();
    ShowStatus(m_drill->StatusText());
    m_button1->setEnabled(m_drill->LessonActive());
}

void TForm1::AttachWindows(TForm2& about, TForm3& chart) {
    m_about = &about;
    m_chart = &chart;
}

void TForm1::FormActivate() {
    if (m_drill->Remaining() <= 0) {
        N2Click();
    }
}

void TForm1::N2Click() {
    try {
        OpenCommand();
    } catch (const IoError& error) {
        m_dialogs.Error(this, error.Text());
    }
}

void TForm1::OpenCommand() {
    m_drill->Release();
    FreeWordList(m_list);
    const QString path = m_dialogs.OpenFileName(this, OpenFilter());
    if (path.isEmpty()) {
        return;
    }
    if (!LoadWordList(path, m_list, m_wordCount, *this)) {
        return;
    }
    m_progress.SelectProgress(path, m_options);
    StartLessonControls();
    // A list the drill cannot run (no entries, or a learn count below 1) leaves the controls as after a
    // lesson rather than a clock running for nothing.
    if (!m_drill->StartLesson()) {
        EndLesson();
        return;
    }
    m_button1->setEnabled(true);
    m_n6->setVisible(true);
    SetFrameHeight(kHeightAfterOpen);
}

void TForm1::StartLessonControls() {
    m_elapsedSeconds = 0;
    m_button2->setEnabled(true);
    m_button2->setText(PauseCaption());
    m_edit1->setEnabled(true);
    ClearNewWord();
    m_edit1->SetAutoComplete(false);
    m_timer1->start();
}

void TForm1::SetFrameHeight(int height) {
    const int frame = frameGeometry().height() - geometry().height();
    const int lowest = menuBar()->height() + kLowestClientHeight;
    setFixedHeight(std::max(height - frame, lowest));
}

void TForm1::N3Click() {
    if (SaveProgressReported()) {
        close();
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->setAccepted(SaveProgressReported());
}

bool TForm1::SaveProgressReported() {
    try {
        m_progress.SaveProgress(m_progressPath);
        return true;
    } catch (const IoError& error) {
        m_dialogs.Error(this, error.Text());
        return false;
    }
}

void TForm1::N5Click() {
    m_about->exec();
}

void TForm1::N6Click() {
    m_chart->ShowChart(m_progress.CurrentProgress());
}

void TForm1::Timer1Timer() {
    ++m_elapsedSeconds;
    m_panel1->setText(ToUnicode(ClockText(m_elapsedSeconds)));
}

void TForm1::Button1Click() {
    m_drill->CheckAnswer(FromUnicode(m_edit1->text()));
}

void TForm1::Button2Click() {
    const bool running = !m_timer1->isActive();
    if (running) {
        m_timer1->start();
    } else {
        m_timer1->stop();
    }
    m_edit1->setEnabled(running);
    m_button1->setEnabled(running);
    m_button2->setText(running ? PauseCaption() : ResumeCaption());
}

void TForm1::Edit1Change() {
    const bool marked =
        m_drill->CurrentWord() != nullptr && m_drill->IsActiveTranslation(FromUnicode(m_edit1->text()));
    m_edit1->SetMarked(marked);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit1 && event->type() == QEvent::KeyPress) {
        return Edit1KeyDown(*static_cast<QKeyEvent*>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

// The length is taken before the key changes the text, so the key that meets HintLength characters is
// the first one completed.
bool TForm1::Edit1KeyDown(const QKeyEvent& event) {
    bool usedUp = false;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ConfirmMarkedAnswer();
        usedUp = true;
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        usedUp = true;
        break;
    default:
        break;
    }
    if (m_edit1->text().size() == m_options.HintLength) {
        m_edit1->SetAutoComplete(m_options.ShowHint);
    }
    return usedUp;
}

void TForm1::ConfirmMarkedAnswer() {
    if (m_edit1->Marked()) {
        m_drill->CheckAnswer(FromUnicode(m_edit1->text()));
    } else {
        m_dialogs.Message(this, QStringLiteral("Ошибка в написании слова!!!"));
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The open dialog comes up over the newly shown window, once; later activations open nothing.
    if (!m_shownBefore) {
        m_shownBefore = true;
        CentreOnScreen();
        QTimer::singleShot(0, this, &TForm1::FormActivate);
    }
}

void TForm1::ShowMessage(std::string_view text) {
    m_dialogs.Message(this, ToUnicode(text));
}

void TForm1::ShowQuestion(std::string_view text) {
    m_label1->setText(ToUnicode(text));
}

void TForm1::ShowNewWord(std::string_view header, std::string_view meaning) {
    SetCaption(*m_label3, header);
    m_label4->move(m_label3->x() + m_label3->width(), m_label4->y());
    SetCaption(*m_label4, meaning);
}

void TForm1::ClearNewWord() {
    SetCaption(*m_label3, {});
    SetCaption(*m_label4, {});
}

void TForm1::AddSuggestion(std::string_view text) {
    m_edit1->AddSuggestion(ToUnicode(text));
}

void TForm1::RemoveSuggestion(std::string_view text) {
    m_edit1->RemoveSuggestion(ToUnicode(text));
}

void TForm1::ShowStatus(std::string_view text) {
    m_panel0->setText(ToUnicode(text));
}

void TForm1::ShowLastEntry(std::string_view text) {
    SetCaption(*m_lastWord, text);
}

// A text set by the program is no edit of the user's, but a mark left on the emptied box would let an
// Enter confirm the empty answer; the box is plain again, so that Enter asks for a proper answer instead.
void TForm1::ResetInput() {
    m_edit1->clear();
    m_edit1->SetMarked(false);
    m_edit1->setFocus();
}

void TForm1::EndLesson() {
    m_timer1->stop();
    m_button2->setEnabled(false);
    m_button1->setEnabled(false);
}

} // namespace kelo::app

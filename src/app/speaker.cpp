/*
 * Turns the texts the session wants spoken into requests with a voice and a rate, and hands them
 * to a speech channel. A new question resets the repeat count, refreshes the button, replaces
 * whatever was being spoken and then has the sounds of upcoming texts made in advance. The button
 * and F5 share one action, so its state and tooltip are set in one place. The channel is made on
 * first need and kept, unless useChannel has already set one.
 */
#include "speaker.h"

#include "speech/app_speech_support.h"
#include "speech/espeak.h"
#include "speech/speech_module.h"
#include "speech/speech_plan.h"

#include <QAction>
#include <QStyle>
#include <QToolButton>

#include <cmath>

namespace kelo::app {

Speaker::Speaker(Session& session, QWidget* parent, QWidget* window) : QObject(parent), m_session(session) {
    m_speakAction = new QAction(tr("Произнести"), window);
    m_speakAction->setObjectName(QStringLiteral("speakAction"));
    m_speakAction->setShortcut(Qt::Key_F5);
    m_speakAction->setIcon(parent->style()->standardIcon(QStyle::SP_MediaVolume));
    m_speakAction->setEnabled(false);
    // Ties F5 to the window itself, so the shortcut does not depend on the button alone.
    window->addAction(m_speakAction);
    m_button = new QToolButton(parent);
    m_button->setObjectName(QStringLiteral("speakButton"));
    m_button->setDefaultAction(m_speakAction);
    m_button->setAutoRaise(true);
    m_button->setAccessibleName(tr("Произнести"));
    // A click must not take the keyboard focus from the field being typed in.
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_speakAction, &QAction::triggered, this, &Speaker::speakQuestion);
}

Speaker::~Speaker() = default;

SpeechChannel& Speaker::channel() {
    if (m_channel == nullptr) {
        // Without the module there is still a channel: its output is null and it holds the
        // loader's reason, which showButtonState later puts in the tooltip.
        const Result<SpeechModule*, QString> module = speechModule();
        SoundOutput* output = module ? (*module)->makeSoundOutput(this) : nullptr;
        m_ownChannel = std::make_unique<SoundChannel>(espeak::program(), output,
                                                      module ? QString() : module.fault(), this);
        m_channel = m_ownChannel.get();
    }
    return *m_channel;
}

std::optional<SpeechRequest> Speaker::requestFor(const Session::SpokenText& spoken, double rateFactor) const {
    if (!spoken.voicing.voice || spoken.utterance.text.empty()) {
        return std::nullopt;
    }
    // At 90 percent and factor 1.0 this is 175 * 90 / 100.0 = 157.5, rounded to 158 words a
    // minute; the floating divisor keeps the half until lround.
    const double rate =
        espeak::kOwnWordsPerMinute * m_session.settings().speech.ratePercent / 100.0 * rateFactor;
    return SpeechRequest{spoken.utterance.text, *spoken.voicing.voice, static_cast<int>(std::lround(rate))};
}

// Texts without a voice or without words are left out, so the result can be shorter than the
// input, or empty.
std::vector<SpeechRequest> Speaker::requestsFor(const std::vector<Session::SpokenText>& spoken) const {
    std::vector<SpeechRequest> requests;
    for (const Session::SpokenText& text : spoken) {
        if (std::optional<SpeechRequest> request = requestFor(text, 1.0)) {
            requests.push_back(std::move(*request));
        }
    }
    return requests;
}

void Speaker::questionShown() {
    m_timesAsked = 0;
    showButtonState();
    // A new question cuts off the sound of the last, whether or not it says anything itself.
    channel().speak(requestsFor(m_session.speechOnQuestion()));
    // Asked for after speak(), so that the question's own synthesis is started before those of
    // later texts.
    channel().prepare(requestsFor(m_session.upcomingSpeech()));
}

void Speaker::wrongAnswerShown() {
    const std::vector<SpeechRequest> requests = requestsFor(m_session.speechOnWrongAnswer());
    // Speaking an empty list would still cut off the current sound; with nothing to say, that
    // sound is left to finish.
    if (!requests.empty()) {
        channel().speak(requests);
    }
}

void Speaker::speakQuestion() {
    const std::optional<Session::SpokenText> question = m_session.questionSpeech();
    if (!question) {
        return;
    }
    // Automatic speaking does not count, so the first press is at the normal rate and later ones
    // use kRepeatSpeechFactor, until questionShown sets the count back to 0.
    const double factor = m_timesAsked > 0 ? kRepeatSpeechFactor : 1.0;
    ++m_timesAsked;
    if (std::optional<SpeechRequest> request = requestFor(*question, factor)) {
        channel().speak({*request});
    }
}

void Speaker::lessonEnded() {
    // Uses the member, not channel(), so that ending a lesson never loads the module just to stop
    // it.
    if (m_channel != nullptr) {
        m_channel->stop();
    }
    m_speakAction->setEnabled(false);
}

// Nothing to speak with is told quietly: the button is disabled and its tooltip says why.
void Speaker::showButtonState() {
    const std::optional<Session::SpokenText> question = m_session.questionSpeech();
    QString problem;
    if (!question) {
        problem = tr("Нет вопроса");
    } else if (question->voicing.problem) {
        problem = speechProblemText(question->voicing);
    } else if (const std::optional<QString> output = channel().outputProblem()) {
        problem = *output;
    }
    m_speakAction->setEnabled(problem.isEmpty());
    if (!problem.isEmpty()) {
        m_speakAction->setToolTip(problem);
        return;
    }
    m_speakAction->setToolTip(
        tr("Произнести: %1 (F5)")
            .arg(languageDisplayName(question->voicing.language.value_or(std::string()))));
}

} // namespace kelo::app

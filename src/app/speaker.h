#pragma once

#include "session/session.h"
#include "speech/speech_channel.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>

class QAction;
class QToolButton;
class QWidget;

namespace kelo::app {

// The lesson's voice: the speaker button at the end of the question line and F5, the automatic speaking of
// questions, new words and right answers, and the next questions made ready while the learner types. What
// is spoken when comes from the session; this turns it into requests for the channel, which it makes (and
// with it loads the speech module) on first need.
class Speaker : public QObject {
    Q_OBJECT
public:
    // The button is made in `parent`; the F5 action is added to `window`.
    Speaker(Session& session, QWidget* parent, QWidget* window);
    ~Speaker() override;

    // Tests speak into a recorder instead of the sound output.
    void useChannel(SpeechChannel* channel) { m_channel = channel; }

    QToolButton* button() const { return m_button; }
    QAction* speakAction() const { return m_speakAction; }

    // A question came up: the button follows it, and what is spoken of it by itself is spoken.
    void questionShown();
    // The box with the right answer is coming up.
    void wrongAnswerShown();
    // F5 or the button: the question again, slower from the second time on.
    void speakQuestion();
    // No question is on show any more.
    void lessonEnded();

private:
    SpeechChannel& channel();
    std::optional<SpeechRequest> requestFor(const Session::SpokenText& spoken, double rateFactor) const;
    std::vector<SpeechRequest> requestsFor(const std::vector<Session::SpokenText>& spoken) const;
    void showButtonState();

    Session& m_session;
    QToolButton* m_button = nullptr;
    QAction* m_speakAction = nullptr;
    SpeechChannel* m_channel = nullptr;
    std::unique_ptr<SpeechChannel> m_ownChannel;
    // How many times F5 has spoken the question on show.
    int m_timesAsked = 0;
};

} // namespace kelo::app

/*
 * Plays a list of requests in order, one sound at a time. The front of the queue is the text being
 * made or played; it leaves the queue in played(), which then starts the next. prepare() goes
 * straight to the synthesizer and does not touch the queue.
 */
#include "speech/speech_channel.h"

namespace kelo::app {

SoundChannel::SoundChannel(QString program, SoundOutput* output, QString outputFault, QObject* parent)
    : QObject(parent), m_synthesizer(std::move(program), this), m_output(output),
      m_outputFault(std::move(outputFault)) {
    if (m_output != nullptr) {
        connect(m_output, &SoundOutput::finished, this, &SoundChannel::played);
    }
}

void SoundChannel::speak(const std::vector<SpeechRequest>& requests) {
    stop();
    m_queue = requests;
    playNext();
}

void SoundChannel::prepare(const std::vector<SpeechRequest>& requests) {
    for (const SpeechRequest& request : requests) {
        m_synthesizer.make(request);
    }
}

void SoundChannel::stop() {
    // A synthesis under way is not cancelled. Its callback holds the old number, say 1 against 2
    // now, and returns without playing.
    ++m_generation;
    m_queue.clear();
    if (m_output != nullptr) {
        m_output->stop();
    }
}

std::optional<QString> SoundChannel::outputProblem() {
    if (m_output == nullptr) {
        return m_outputFault;
    }
    if (!m_output->hasDevice()) {
        return tr("Нет устройства вывода звука");
    }
    return std::nullopt;
}

void SoundChannel::playNext() {
    if (m_queue.empty() || m_output == nullptr) {
        return;
    }
    const unsigned generation = m_generation;
    m_synthesizer.make(m_queue.front(), [this, generation](const Sound* sound) {
        if (generation != m_generation) {
            return;
        }
        // A text that gave no sound counts as played, so the rest of the list still follows.
        if (sound == nullptr) {
            played();
            return;
        }
        m_output->play(sound->samples, sound->format);
    });
}

void SoundChannel::played() {
    if (m_queue.empty()) {
        return;
    }
    m_queue.erase(m_queue.begin());
    playNext();
}

} // namespace kelo::app

#pragma once

#include "speech/speech_module.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelo::app {

// What one sound is made of: a text in a voice at a rate.
struct SpeechRequest {
    std::string text;
    std::string voice;
    int wordsPerMinute = 175;
    bool operator==(const SpeechRequest&) const = default;
};

// The samples of one synthesized text.
struct Sound {
    QByteArray samples;
    PcmFormat format;
};

// Makes sounds with espeak-ng, each in a process of its own started from the window's event loop, which
// never waits for it; keeps what it made, at most kKeptBytes, the least recently used going first.
class Synthesizer : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t kKeptBytes = 32u * 1024u * 1024u;
    using Done = std::function<void(const Sound*)>;

    // `program`: the synthesizer's path; empty when it is not installed.
    explicit Synthesizer(QString program, QObject* parent = nullptr);
    ~Synthesizer() override;

    // The sound when it is kept, nothing otherwise; a kept sound counts as used.
    const Sound* kept(const SpeechRequest& request);
    // Makes the sound unless it is kept or being made, and calls `done` with it (nothing when the synthesis
    // failed, hung or wrote no sound) once it is ready; at once when it is kept.
    void make(const SpeechRequest& request, Done done = {});
    std::size_t keptBytes() const { return m_keptBytes; }

private:
    struct Making;
    static std::string keyOf(const SpeechRequest& request);
    void finish(const std::string& key, std::optional<Sound> sound);
    void keep(const std::string& key, Sound sound);
    // Told on the terminal once a run: a failed synthesis says nothing in a lesson.
    void tellFailureOnce(const QString& why);

    QString m_program;
    // Most recently used first.
    std::list<std::pair<std::string, Sound>> m_used;
    std::unordered_map<std::string, std::list<std::pair<std::string, Sound>>::iterator> m_kept;
    std::size_t m_keptBytes = 0;
    std::map<std::string, std::vector<Done>> m_waiting;
    bool m_failureTold = false;
};

} // namespace kelo::app

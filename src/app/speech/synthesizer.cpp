/*
 * Makes sounds in child processes and remembers them under a key of voice, rate and text. make()
 * answers at once from the kept sounds, joins a synthesis already under way, or starts a new
 * process whose signals lead to finish(). finish() stores the sound and calls everyone waiting for
 * that key. The list m_used owns the sounds in order of use, and m_kept points into it, so the two
 * must change together.
 */
#include "speech/synthesizer.h"

#include "speech/espeak.h"
#include "speech/wave_sound.h"

#include <QProcess>
#include <QTimer>

#include <iostream>

namespace kelo::app {

Synthesizer::Synthesizer(QString program, QObject* parent) : QObject(parent), m_program(std::move(program)) {}

Synthesizer::~Synthesizer() = default;

// The separator keeps the fields apart, and the rate is part of the key: the same text repeated
// more slowly is another sound.
std::string Synthesizer::keyOf(const SpeechRequest& request) {
    return request.voice + '\x1f' + std::to_string(request.wordsPerMinute) + '\x1f' + request.text;
}

const Sound* Synthesizer::kept(const SpeechRequest& request) {
    const auto found = m_kept.find(keyOf(request));
    if (found == m_kept.end()) {
        return nullptr;
    }
    // Splicing moves the node without copying it, so the iterators in m_kept stay valid.
    m_used.splice(m_used.begin(), m_used, found->second);
    return &found->second->second;
}

void Synthesizer::make(const SpeechRequest& request, Done done) {
    if (const Sound* sound = kept(request)) {
        if (done) {
            done(sound);
        }
        return;
    }
    const std::string key = keyOf(request);
    // An entry here means the sound is being made, even when nobody waits for it, as after
    // prepare(). A later speak() of the same text adds its callback and starts no second process.
    auto [waiting, fresh] = m_waiting.try_emplace(key);
    if (done) {
        waiting->second.push_back(std::move(done));
    }
    if (!fresh) {
        return;
    }
    if (m_program.isEmpty()) {
        finish(key, std::nullopt);
        return;
    }
    auto* process = new QProcess(this);
    auto* limit = new QTimer(process);
    limit->setSingleShot(true);
    // Killing the process makes it finish without NormalExit, so the handler below answers those
    // waiting. The timer is the process's child and goes with it.
    connect(limit, &QTimer::timeout, process, [this, process] {
        tellFailureOnce(tr("espeak-ng не ответил за %1 мс").arg(espeak::kTimeLimitMs));
        process->kill();
    });
    connect(process, &QProcess::finished, this, [this, process, key](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        const QByteArray output = process->readAllStandardOutput();
        std::optional<Sound> sound;
        if (status == QProcess::NormalExit && code == 0) {
            if (const std::optional<WaveSound> wave = readWaveSound(
                    std::string_view(output.constData(), static_cast<std::size_t>(output.size())))) {
                sound = Sound{QByteArray(wave->samples.data(), static_cast<qsizetype>(wave->samples.size())),
                              {wave->sampleRate, wave->channels}};
            }
        }
        if (!sound) {
            tellFailureOnce(tr("espeak-ng не дал звука (код %1)").arg(code));
        }
        finish(key, std::move(sound));
    });
    connect(process, &QProcess::errorOccurred, this, [this, process, key](QProcess::ProcessError error) {
        // A process that never started sends no finished signal.
        if (error == QProcess::FailedToStart) {
            process->deleteLater();
            tellFailureOnce(process->errorString());
            finish(key, std::nullopt);
        }
    });
    espeak::start(*process, m_program, espeak::synthesisArguments(request.voice, request.wordsPerMinute),
                  request.text);
    limit->start(espeak::kTimeLimitMs);
}

void Synthesizer::finish(const std::string& key, std::optional<Sound> sound) {
    const Sound* made = nullptr;
    // Empty samples count as a failure: the callbacks get null and nothing is kept.
    if (sound && !sound->samples.isEmpty()) {
        keep(key, std::move(*sound));
        made = &m_kept.at(key)->second;
    }
    const auto waiting = m_waiting.find(key);
    if (waiting == m_waiting.end()) {
        return;
    }
    // A callback may call make() again, as the channel does for its next text, so the entry is
    // removed before any of them runs.
    const std::vector<Done> callbacks = std::move(waiting->second);
    m_waiting.erase(waiting);
    for (const Done& done : callbacks) {
        done(made);
    }
}

void Synthesizer::keep(const std::string& key, Sound sound) {
    const auto size = static_cast<std::size_t>(sound.samples.size());
    if (size > kKeptBytes) {
        return;
    }
    // With 31 MiB kept and 2 MiB to add, sounds go from the back until at most 30 MiB remain. The
    // map entry goes first, because its key is read from the list node.
    while (m_keptBytes + size > kKeptBytes && !m_used.empty()) {
        m_keptBytes -= static_cast<std::size_t>(m_used.back().second.samples.size());
        m_kept.erase(m_used.back().first);
        m_used.pop_back();
    }
    m_used.emplace_front(key, std::move(sound));
    m_kept[key] = m_used.begin();
    m_keptBytes += size;
}

void Synthesizer::tellFailureOnce(const QString& why) {
    // One flag serves all causes: after a timeout is told, the message of the finished handler is
    // dropped.
    if (!m_failureTold) {
        m_failureTold = true;
        std::cerr << why.toLocal8Bit().constData() << std::endl;
    }
}

} // namespace kelo::app

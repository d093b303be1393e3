#pragma once

#include "speech/synthesizer.h"

#include <QString>

#include <optional>
#include <vector>

namespace kelo::app {

// Where the main window's speech goes: the synthesizer and the sound output in the program, a recorder
// in tests.
class SpeechChannel {
public:
    virtual ~SpeechChannel() = default;
    // Speaks the texts one after another, cutting off whatever was being spoken.
    virtual void speak(const std::vector<SpeechRequest>& requests) = 0;
    // Makes the sounds ready without speaking them.
    virtual void prepare(const std::vector<SpeechRequest>& requests) = 0;
    virtual void stop() = 0;
    // Why nothing can be heard, when so: no output device, or no module to play with.
    virtual std::optional<QString> outputProblem() = 0;
};

// The program's channel: espeak-ng makes the sound, the speech module's output plays it.
class SoundChannel final : public QObject, public SpeechChannel {
    Q_OBJECT
public:
    // `output` may be nothing: the module could not be loaded (`outputFault` says why).
    SoundChannel(QString program, SoundOutput* output, QString outputFault, QObject* parent = nullptr);

    void speak(const std::vector<SpeechRequest>& requests) override;
    void prepare(const std::vector<SpeechRequest>& requests) override;
    void stop() override;
    std::optional<QString> outputProblem() override;

    Synthesizer& synthesizer() { return m_synthesizer; }

private:
    void playNext();
    void played();

    Synthesizer m_synthesizer;
    SoundOutput* m_output;
    QString m_outputFault;
    std::vector<SpeechRequest> m_queue;
    // A sound made after its speech was cut off is kept, not played.
    unsigned m_generation = 0;
};

} // namespace kelo::app

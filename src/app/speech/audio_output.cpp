// The speech module: the sound output through Qt Multimedia and the language identifier, loaded the first
// time a list needs them.
#include "speech/cld2_identifier.h"
#include "speech/speech_module.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

namespace kelo::app {
namespace {

// One sink for the run, made again only when the format changes: making one costs more than a word's
// sound may wait.
class AudioSinkOutput final : public SoundOutput {
public:
    using SoundOutput::SoundOutput;

    bool hasDevice() override { return !QMediaDevices::defaultAudioOutput().isNull(); }

    void play(const QByteArray& samples, const PcmFormat& format) override {
        stop();
        if (!m_sink || !(format == m_format)) {
            makeSink(format);
        }
        m_buffer.close();
        m_buffer.setData(samples);
        m_buffer.open(QIODevice::ReadOnly);
        m_playing = true;
        m_sink->start(&m_buffer);
    }

    void stop() override {
        m_playing = false;
        if (m_sink) {
            m_sink->stop();
        }
    }

private:
    void makeSink(const PcmFormat& format) {
        QAudioFormat audio;
        audio.setSampleRate(format.sampleRate);
        audio.setChannelCount(format.channels);
        audio.setSampleFormat(QAudioFormat::Int16);
        m_sink = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), audio);
        m_format = format;
        connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            // Idle once the buffer has run dry: the sound is over.
            if (state == QAudio::IdleState && m_playing) {
                m_playing = false;
                m_sink->stop();
                emit finished();
            }
        });
    }

    std::unique_ptr<QAudioSink> m_sink;
    PcmFormat m_format;
    QBuffer m_buffer;
    bool m_playing = false;
};

class SpeechModuleImpl final : public SpeechModule {
public:
    std::unique_ptr<LanguageIdentifier> makeIdentifier() override {
        return std::make_unique<Cld2Identifier>();
    }
    SoundOutput* makeSoundOutput(QObject* parent) override { return new AudioSinkOutput(parent); }
};

} // namespace
} // namespace kelo::app

extern "C" kelo::app::SpeechModule* keloMakeSpeechModule() {
    static kelo::app::SpeechModuleImpl module;
    return &module;
}

#pragma once

#include "speech/language_identifier.h"
#include "support/result.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

namespace kelo::app {

// 16-bit signed samples, one channel, as the synthesizer makes them.
struct PcmFormat {
    int sampleRate = 22050;
    int channels = 1;
    bool operator==(const PcmFormat&) const = default;
};

// Where sound goes out: the desktop's sound server through Qt Multimedia in the program, a recorder in
// tests and benchmarks.
class SoundOutput : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Why nothing can be heard, when so: no output device.
    virtual bool hasDevice() = 0;
    // Plays the samples, cutting off whatever was playing.
    virtual void play(const QByteArray& samples, const PcmFormat& format) = 0;
    virtual void stop() = 0;

signals:
    // The samples last played have been heard to their end.
    void finished();
};

// What the speech module brings: the libraries a start-up does without (Qt Multimedia, the language
// identifier), loaded the first time a list needs them.
class SpeechModule {
public:
    virtual ~SpeechModule() = default;
    virtual std::unique_ptr<LanguageIdentifier> makeIdentifier() = 0;
    virtual SoundOutput* makeSoundOutput(QObject* parent) = 0;
};

using SpeechModuleMaker = SpeechModule* (*)();

// The module built into this program (the tests link it), or the one beside the executable or in its
// library folder, loaded once; the loader's reason when there is none.
Result<SpeechModule*, QString> speechModule();

} // namespace kelo::app

// The module's one entry point, unmangled so that it can be looked up by name.
extern "C" Q_DECL_EXPORT kelo::app::SpeechModule* keloMakeSpeechModule();

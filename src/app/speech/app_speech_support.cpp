/*
 * Answers the session's questions about voices, language and phonemes through espeak-ng and the
 * speech module. Voices and identifier are fetched once and kept, while each phonemes() call runs
 * the synthesizer again and waits for it.
 */
#include "speech/app_speech_support.h"

#include "speech/espeak.h"
#include "speech/speech_module.h"

#include <iostream>

namespace kelo::app {

AppSpeechSupport::AppSpeechSupport() : m_program(espeak::program()) {}

AppSpeechSupport::~AppSpeechSupport() = default;

const std::optional<std::vector<Voice>>& AppSpeechSupport::voices() {
    // The flag, not the result, marks the question as asked: a failed listing also stays, and is
    // not waited for again.
    if (!m_voicesAsked) {
        m_voicesAsked = true;
        m_voices = espeak::voices(m_program);
    }
    return m_voices;
}

const LanguageIdentifier* AppSpeechSupport::languageIdentifier() {
    if (!m_identifierAsked) {
        m_identifierAsked = true;
        const Result<SpeechModule*, QString> module = speechModule();
        if (module) {
            m_identifier = (*module)->makeIdentifier();
        } else {
            std::cerr << module.fault().toLocal8Bit().constData() << std::endl;
        }
    }
    return m_identifier.get();
}

std::optional<std::string> AppSpeechSupport::phonemes(std::string_view text, std::string_view voice) {
    return espeak::phonemes(m_program, text, voice);
}

} // namespace kelo::app

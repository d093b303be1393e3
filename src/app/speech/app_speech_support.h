#pragma once

#include "speech/speech_support.h"

#include <QString>

#include <memory>

namespace kelo::app {

// What the session speaks with in the program: espeak-ng's voices, listed once, the speech module's
// language identifier, loaded on first need, and espeak-ng's phonemes.
class AppSpeechSupport final : public SpeechSupport {
public:
    AppSpeechSupport();
    ~AppSpeechSupport() override;

    const std::optional<std::vector<Voice>>& voices() override;
    const LanguageIdentifier* languageIdentifier() override;
    std::optional<std::string> phonemes(std::string_view text, std::string_view voice) override;

    const QString& program() const { return m_program; }

private:
    QString m_program;
    bool m_voicesAsked = false;
    std::optional<std::vector<Voice>> m_voices;
    bool m_identifierAsked = false;
    std::unique_ptr<LanguageIdentifier> m_identifier;
};

} // namespace kelo::app

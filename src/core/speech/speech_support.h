#pragma once

#include "speech/language_identifier.h"
#include "speech/list_languages.h"
#include "speech/voices.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

// What the program has to speak with, found on first need: the synthesizer's voices, a language identifier
// and the synthesizer's reading of a text as phonemes. The window's side provides it; tests pass a table.
class SpeechSupport {
public:
    virtual ~SpeechSupport() = default;
    // The synthesizer's voices; nothing when no synthesizer is installed.
    virtual const std::optional<std::vector<Voice>>& voices() = 0;
    // Nothing when no identifier can be loaded; then no language is detected.
    virtual const LanguageIdentifier* languageIdentifier() = 0;
    // How `text` sounds in `voice`, as a phoneme string; nothing when the synthesizer cannot tell.
    virtual std::optional<std::string> phonemes(std::string_view text, std::string_view voice) = 0;
};

// Why a column cannot be spoken.
enum class SpeechProblem {
    NoSynthesizer, // «Не установлен синтезатор речи espeak-ng»
    NoLanguage,    // «Язык столбца не задан (Файл → Языки списка…)»
    NoVoice,       // «Нет голоса для языка: …»
};

// How a column is spoken: its language and the voice for it, or why it cannot be.
struct Voicing {
    std::optional<std::string> language;
    std::optional<std::string> voice;
    std::optional<SpeechProblem> problem;
    friend bool operator==(const Voicing&, const Voicing&) = default;
};

// `voices` is nothing when no synthesizer is installed.
Voicing voicingFor(const std::optional<std::string>& language,
                   const std::optional<std::vector<Voice>>& voices);

// What the speaker's tooltip says of a problem, in the user's language.
QString speechProblemText(const Voicing& voicing);

// What is said of a language tag: its name in the user's language, or the tag when it has none.
QString languageDisplayName(std::string_view tag);

} // namespace kelo

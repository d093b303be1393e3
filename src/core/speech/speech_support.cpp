/*
 * Settles whether a column can be spoken and words the reason when it cannot. voicingFor checks
 * for a synthesizer, a language and a voice, in that order, and reports the first one that is
 * lacking. speechProblemText turns that into a translated sentence, which names the language
 * through languageDisplayName.
 */
#include "speech/speech_support.h"

#include "speech/language_names.h"
#include "format/language_tag.h"

#include <QCoreApplication>
#include <QLocale>

namespace kelo {

Voicing voicingFor(const std::optional<std::string>& language,
                   const std::optional<std::vector<Voice>>& voices) {
    // No list at all means no synthesizer; an empty list passes this check and ends as NoVoice.
    if (!voices) {
        return {language, std::nullopt, SpeechProblem::NoSynthesizer};
    }
    if (!language) {
        return {std::nullopt, std::nullopt, SpeechProblem::NoLanguage};
    }
    std::optional<std::string> voice = voiceFor(*language, *voices);
    if (!voice) {
        return {language, std::nullopt, SpeechProblem::NoVoice};
    }
    return {language, std::move(voice), std::nullopt};
}

QString speechProblemText(const Voicing& voicing) {
    if (!voicing.problem) {
        return {};
    }
    switch (*voicing.problem) {
    case SpeechProblem::NoSynthesizer:
        return QCoreApplication::translate("kelo::Speech", "Не установлен синтезатор речи espeak-ng");
    case SpeechProblem::NoLanguage:
        return QCoreApplication::translate("kelo::Speech", "Язык столбца не задан (Файл → Языки списка…)");
    case SpeechProblem::NoVoice:
        // voicingFor sets the language whenever it reports NoVoice; the fallback covers a Voicing
        // put together elsewhere.
        return QCoreApplication::translate("kelo::Speech", "Нет голоса для языка: %1")
            .arg(languageDisplayName(voicing.language.value_or(std::string())));
    }
    return {};
}

QString languageDisplayName(std::string_view tag) {
    // A name for the tag itself (`en-GB`), else for its language (`de` of `de-AT`), else the tag.
    if (russianLanguageName(tag) != nullptr) {
        return languageName(tag);
    }
    if (russianLanguageName(primaryLanguage(tag)) != nullptr) {
        // The full tag follows the name, so `de-AT` shows as the name of `de` and then (de-AT).
        return languageName(primaryLanguage(tag)) + QStringLiteral(" (") +
               QString::fromUtf8(tag.data(), static_cast<qsizetype>(tag.size())) + QLatin1Char(')');
    }
    // A language no voice speaks has no name of ours; Qt knows most of them by their English name.
    const QString code = QString::fromUtf8(tag.data(), static_cast<qsizetype>(tag.size()));
    // Only the part before the first hyphen is looked up.
    const QLocale::Language language = QLocale::codeToLanguage(code.section(QLatin1Char('-'), 0, 0));
    // Qt answers AnyLanguage for a code it does not know; the bare tag is shown then.
    if (language != QLocale::AnyLanguage && language != QLocale::C) {
        return QLocale::languageToString(language) + QStringLiteral(" (") + code + QLatin1Char(')');
    }
    return code;
}

} // namespace kelo

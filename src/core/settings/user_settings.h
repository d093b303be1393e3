#pragma once

#include "lesson/answer_check.h"
#include "lesson/direction.h"
#include "settings/interface_language.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kelo {

// The speech rate a learner may choose, in percent of the synthesizer's own.
inline constexpr std::int32_t kSlowestSpeechPercent = 50;
inline constexpr std::int32_t kFastestSpeechPercent = 200;

struct SpeechSettings {
    // Questions, new words and the right answer after a wrong one are spoken as they appear.
    bool speakAutomatically = false;
    std::int32_t ratePercent = 100;
    friend bool operator==(const SpeechSettings&, const SpeechSettings&) = default;
};

// What the user chooses in «Настройки» and keeps for later starts.
struct UserSettings {
    DirectionMode directions = DirectionMode::PhraseToTranslation;
    AnswerRules answers{};
    // Takes effect at the next start.
    LanguageChoice language = LanguageChoice::System;
    SpeechSettings speech{};
    friend bool operator==(const UserSettings&, const UserSettings&) = default;
};

// The user's configuration file: kelomira/kelomira.conf in $XDG_CONFIG_HOME (~/.config without it).
QString userSettingsPath();

// What reading the configuration came to: the settings to use, and at most one notice for the user.
struct SettingsReading {
    UserSettings settings;
    std::optional<QString> notice;
};

// Reads the settings from an INI file. A missing file or key gives the default quietly. A file that cannot
// be read, or is damaged, gives every default and a notice; a value this version does not know (a later
// version's, or mistyped) gives that setting's default and a notice. Never writes.
SettingsReading readUserSettings(const QString& path);

// Writes the settings, making the folder when it is missing; the file's other keys stay. Throws IoError
// when the file cannot be written.
void writeUserSettings(const QString& path, const UserSettings& settings);

} // namespace kelo

/*
 * Keeps the user's choices in an INI file through QSettings. Reading first rules out a path that
 * is not a file and a file QSettings cannot load, then passes the keys through one SettingsReader,
 * which replaces a default only with a value it recognises and remembers whether it met another.
 * Writing stores the same keys with words from the same tables, so a choice kept as a word reads
 * back as the same choice.
 */
#include "settings/user_settings.h"

#include "support/io_error.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <array>
#include <utility>

namespace kelo {
namespace {

// The part before the slash becomes the section of the INI file, so this is `direction` under
// `[lesson]`. Reader and writer share these names; a renamed key would make saved choices fall
// back to their defaults without a notice.
constexpr char kDirectionKey[] = "lesson/direction";
constexpr char kIgnoreAccentsKey[] = "answers/ignore-accents";
constexpr char kYoIsYeKey[] = "answers/yo-is-ye";
constexpr char kIgnorePunctuationKey[] = "answers/ignore-punctuation";
constexpr char kLanguageKey[] = "interface/language";
constexpr char kSpeakAutomaticallyKey[] = "speech/speak-automatically";
constexpr char kSpeechRateKey[] = "speech/rate-percent";

// The file keeps words rather than numbers, so that a later mode cannot be read as a known one.
constexpr std::array<std::pair<DirectionMode, const char*>, 4> kDirectionWords = {{
    {DirectionMode::PhraseToTranslation, "phrase-to-translation"},
    {DirectionMode::TranslationToPhrase, "translation-to-phrase"},
    {DirectionMode::BothWays, "both-ways"},
    {DirectionMode::Dictation, "dictation"},
}};

// The words are part of the file's format: changing one turns a saved choice into an unknown
// value.
constexpr std::array<std::pair<LanguageChoice, const char*>, 3> kLanguageWords = {{
    {LanguageChoice::System, "system"},
    {LanguageChoice::Russian, "ru"},
    {LanguageChoice::English, "en"},
}};

// The reverse of SettingsReader::readWord over the same table. A value without a row gives an
// empty string, which readWord would mark as unknown at the next reading.
template <typename Value, std::size_t Count>
QString wordOf(const std::array<std::pair<Value, const char*>, Count>& words, Value value) {
    for (const auto& [known, word] : words) {
        if (known == value) {
            return QString::fromLatin1(word);
        }
    }
    return {};
}

// Both values go into one arg call, so a `%2` inside the path is not taken for the place of the
// reason.
QString readFault(const QString& path, const QString& reason) {
    return QCoreApplication::translate("kelo::UserSettings",
                                       "Настройки не прочитаны, действуют настройки по умолчанию.\n%1: %2")
        .arg(path, reason);
}

QString unknownValues(const QString& path) {
    return QCoreApplication::translate(
               "kelo::UserSettings",
               "В файле настроек %1 есть значения, которых эта версия Kelomira не знает; вместо них "
               "действуют значения по умолчанию.")
        .arg(path);
}

// Reads the keys one by one; each unknown value leaves its default and marks the reading.
class SettingsReader {
public:
    explicit SettingsReader(QSettings& file) : m_file(file) {}

    // `value` comes in holding the default and is overwritten only on an exact, case-sensitive
    // match: `both-ways` is taken, `Both-Ways` sets m_unknown.
    template <typename Value, std::size_t Count>
    void readWord(const char* key, const std::array<std::pair<Value, const char*>, Count>& words,
                  Value& value) {
        if (!m_file.contains(QLatin1String(key))) {
            return;
        }
        const QString word = m_file.value(QLatin1String(key)).toString();
        for (const auto& [known, name] : words) {
            if (word == QLatin1String(name)) {
                value = known;
                return;
            }
        }
        m_unknown = true;
    }

    // QSettings writes a bool as `true` or `false`, and just these two words are accepted; `1` or
    // `True` leaves the default and marks the reading.
    void readSwitch(const char* key, bool& on) {
        if (!m_file.contains(QLatin1String(key))) {
            return;
        }
        const QString word = m_file.value(QLatin1String(key)).toString();
        if (word == QLatin1String("true") || word == QLatin1String("false")) {
            on = word == QLatin1String("true");
        } else {
            m_unknown = true;
        }
    }

    // Both bounds are allowed: with 50 and 200, `50` and `200` are taken, while `49`, `201` and
    // `100%` leave the default and mark the reading.
    void readPercent(const char* key, std::int32_t lowest, std::int32_t highest, std::int32_t& percent) {
        if (!m_file.contains(QLatin1String(key))) {
            return;
        }
        bool isNumber = false;
        const int value = m_file.value(QLatin1String(key)).toString().toInt(&isNumber);
        if (isNumber && value >= lowest && value <= highest) {
            percent = value;
        } else {
            m_unknown = true;
        }
    }

    bool metUnknown() const { return m_unknown; }

private:
    QSettings& m_file;
    // Set by the read methods and not cleared, so one unknown value is still known after later
    // good ones.
    bool m_unknown = false;
};

} // namespace

QString userSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kelomira/kelomira.conf");
}

SettingsReading readUserSettings(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return {};
    }
    if (!info.isFile()) {
        return {.settings = {},
                .notice =
                    readFault(path, QCoreApplication::translate(
                                        "kelo::UserSettings", "на месте файла стоит папка или устройство"))};
    }
    // QSettings loads the file in its constructor, so the status already tells whether it could be
    // opened and parsed. It has to be checked before the keys are read, or a damaged file could
    // pass for one with missing keys.
    QSettings file(path, QSettings::IniFormat);
    if (file.status() == QSettings::AccessError) {
        return {.settings = {},
                .notice = readFault(
                    path, QCoreApplication::translate("kelo::UserSettings", "файл нельзя прочитать"))};
    }
    if (file.status() == QSettings::FormatError) {
        return {.settings = {},
                .notice =
                    readFault(path, QCoreApplication::translate("kelo::UserSettings", "файл повреждён"))};
    }
    SettingsReading reading;
    SettingsReader reader(file);
    reader.readWord(kDirectionKey, kDirectionWords, reading.settings.directions);
    reader.readSwitch(kIgnoreAccentsKey, reading.settings.answers.ignoreAccents);
    reader.readSwitch(kYoIsYeKey, reading.settings.answers.yoIsYe);
    reader.readSwitch(kIgnorePunctuationKey, reading.settings.answers.ignorePunctuation);
    reader.readWord(kLanguageKey, kLanguageWords, reading.settings.language);
    reader.readSwitch(kSpeakAutomaticallyKey, reading.settings.speech.speakAutomatically);
    reader.readPercent(kSpeechRateKey, kSlowestSpeechPercent, kFastestSpeechPercent,
                       reading.settings.speech.ratePercent);
    // The recognised values are kept beside the defaults of the unknown ones, and several unknown
    // values still make a single notice.
    if (reader.metUnknown()) {
        reading.notice = unknownValues(path);
    }
    return reading;
}

void writeUserSettings(const QString& path, const UserSettings& settings) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        throw IoError(path, QCoreApplication::translate(
                                "kelo::UserSettings", "на месте файла настроек стоит папка или устройство"));
    }
    QSettings file(path, QSettings::IniFormat);
    file.setValue(QLatin1String(kDirectionKey), wordOf(kDirectionWords, settings.directions));
    file.setValue(QLatin1String(kIgnoreAccentsKey), settings.answers.ignoreAccents);
    file.setValue(QLatin1String(kYoIsYeKey), settings.answers.yoIsYe);
    file.setValue(QLatin1String(kIgnorePunctuationKey), settings.answers.ignorePunctuation);
    file.setValue(QLatin1String(kLanguageKey), wordOf(kLanguageWords, settings.language));
    file.setValue(QLatin1String(kSpeakAutomaticallyKey), settings.speech.speakAutomatically);
    file.setValue(QLatin1String(kSpeechRateKey), settings.speech.ratePercent);
    // Writes now instead of leaving it to the destructor, where a failure could not be reported to
    // the caller.
    file.sync();
    // A damaged file read before keeps FormatError in the status, though the new settings were written.
    if (file.status() == QSettings::AccessError) {
        throw IoError(path,
                      QCoreApplication::translate("kelo::UserSettings", "файл настроек нельзя записать"));
    }
}

} // namespace kelo

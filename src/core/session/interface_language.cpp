/*
 * Decides whether the interface speaks Russian or English, and keeps the user's choice in an INI
 * file. The choice from readLanguageChoice() goes to interfaceLanguage() along with a snapshot of
 * the locale variables. A fixed language wins outright, while System leaves the decision to
 * systemLanguage(). The environment is passed in as a value, so the decision itself depends on
 * nothing but its arguments.
 */
#include "session/interface_language.h"

#include "support/io_error.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <array>
#include <utility>

namespace kelo {
namespace {

const QString kLanguageKey = QStringLiteral("interface/language");

// The stored spelling of each choice; anything else in the file reads as the system's language.
const std::array<std::pair<LanguageChoice, QLatin1StringView>, 3> kStoredChoices{{
    {LanguageChoice::System, QLatin1StringView("system")},
    {LanguageChoice::Russian, QLatin1StringView("ru")},
    {LanguageChoice::English, QLatin1StringView("en")},
}};

// "ru_RU.UTF-8@modifier" names the language "ru" in the territory "RU".
QStringView languageOf(QStringView locale) {
    qsizetype end = 0;
    while (end < locale.size() && locale[end] != u'_' && locale[end] != u'.' && locale[end] != u'@') {
        ++end;
    }
    return locale.left(end);
}

bool isPlainCLocale(QStringView locale) {
    // Cutting the name at the dot makes "C.UTF-8" count as the plain C locale too.
    const QStringView name = languageOf(locale);
    return name == QLatin1StringView("C") || name == QLatin1StringView("POSIX");
}

// LANGUAGE is a colon-separated list of preferences; empty members are skipped as gettext skips them.
QStringView firstListedLanguage(const QString& languages) {
    for (const QStringView member : QStringView(languages).split(QLatin1Char(':'))) {
        if (!member.isEmpty()) {
            return member;
        }
    }
    return {};
}

InterfaceLanguage languageFor(QStringView language) {
    // The match is exact and case-sensitive: "ru_RU.UTF-8" gives Russian, while "uk_UA" and every
    // other language give English.
    return languageOf(language) == QLatin1StringView("ru") ? InterfaceLanguage::Russian
                                                           : InterfaceLanguage::English;
}

} // namespace

LocaleEnvironment processLocaleEnvironment() {
    return {qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG"),
            qEnvironmentVariable("LANGUAGE")};
}

InterfaceLanguage systemLanguage(const LocaleEnvironment& environment) {
    QStringView locale;
    // The order is the POSIX precedence for messages: LC_ALL, then LC_MESSAGES, then LANG. An
    // empty variable counts as unset.
    for (const QString* variable : {&environment.lcAll, &environment.lcMessages, &environment.lang}) {
        if (!variable->isEmpty()) {
            locale = *variable;
            break;
        }
    }
    // Tested before LANGUAGE is looked at, so LANG=C with LANGUAGE=en still gives Russian.
    if (locale.isEmpty() || isPlainCLocale(locale)) {
        return InterfaceLanguage::Russian;
    }
    const QStringView listed = firstListedLanguage(environment.language);
    // Just the first listed member counts: LANGUAGE=":en:ru" gives English even under
    // LANG=ru_RU.UTF-8, and "de:ru" gives English rather than falling back to the second entry.
    return languageFor(listed.isEmpty() ? locale : listed);
}

InterfaceLanguage interfaceLanguage(LanguageChoice choice, const LocaleEnvironment& environment) {
    switch (choice) {
    case LanguageChoice::Russian:
        return InterfaceLanguage::Russian;
    case LanguageChoice::English:
        return InterfaceLanguage::English;
    case LanguageChoice::System:
        break;
    }
    return systemLanguage(environment);
}

QString languageCode(InterfaceLanguage language) {
    return language == InterfaceLanguage::Russian ? QStringLiteral("ru") : QStringLiteral("en");
}

QString userSettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kelomira/kelomira.conf");
}

LanguageChoice readLanguageChoice(const QString& settingsFile) {
    const QSettings settings(settingsFile, QSettings::IniFormat);
    const QString stored = settings.value(kLanguageKey).toString();
    for (const auto& [choice, spelling] : kStoredChoices) {
        if (stored == spelling) {
            return choice;
        }
    }
    return LanguageChoice::System;
}

void writeLanguageChoice(const QString& settingsFile, LanguageChoice choice) {
    QSettings settings(settingsFile, QSettings::IniFormat);
    for (const auto& [known, spelling] : kStoredChoices) {
        if (known == choice) {
            settings.setValue(kLanguageKey, QString(spelling));
        }
    }
    // Writes the file now, so that status() can tell of a failure. Left to the destructor, the
    // write would come too late to be reported.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        // QSettings keeps the system's reason to itself; opening the file once more brings it out.
        QFile file(settingsFile);
        // Append mode tries for write access without truncating the settings already there. The
        // result is dropped because the error string is what is wanted.
        static_cast<void>(file.open(QIODevice::Append));
        throw IoError(settingsFile, file.errorString());
    }
}

} // namespace kelo

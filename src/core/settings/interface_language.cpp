/*
 * Settles whether the interface is Russian or English and names the matching code and locale. An
 * explicit choice decides at once; otherwise the locale variables are consulted, and LANGUAGE can
 * override them only when they name a real locale. The environment is read in one function and
 * passed to the others as a value, so the decision itself depends on its arguments alone.
 */
#include "settings/interface_language.h"

#include <QCoreApplication>
#include <QList>

namespace kelo {
namespace {

// "ru_RU.UTF-8@modifier" names the language "ru" in the territory "RU".
QStringView languageOf(QStringView locale) {
    qsizetype end = 0;
    while (end < locale.size() && locale[end] != u'_' && locale[end] != u'.' && locale[end] != u'@') {
        ++end;
    }
    return locale.left(end);
}

bool isPlainCLocale(QStringView locale) {
    // The encoding is cut off first, so "C.UTF-8" counts as "C".
    const QStringView name = languageOf(locale);
    return name == QLatin1StringView("C") || name == QLatin1StringView("POSIX");
}

// LANGUAGE is a colon-separated list of preferences; empty members are skipped as gettext skips them.
QStringView firstListedLanguage(const QString& languages) {
    // The result is a view into the argument, which must outlive it; ":en:ru" gives "en".
    for (const QStringView member : QStringView(languages).split(QLatin1Char(':'))) {
        if (!member.isEmpty()) {
            return member;
        }
    }
    return {};
}

InterfaceLanguage languageFor(QStringView language) {
    return languageOf(language) == QLatin1StringView("ru") ? InterfaceLanguage::Russian
                                                           : InterfaceLanguage::English;
}

} // namespace

LocaleEnvironment processLocaleEnvironment() {
    // An unset variable reads as an empty string, so unset and empty are treated alike.
    return {qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG"),
            qEnvironmentVariable("LANGUAGE")};
}

InterfaceLanguage systemLanguage(const LocaleEnvironment& environment) {
    QStringView locale;
    // The first variable that is not empty wins, in this order.
    for (const QString* variable : {&environment.lcAll, &environment.lcMessages, &environment.lang}) {
        if (!variable->isEmpty()) {
            locale = *variable;
            break;
        }
    }
    // LANGUAGE is not looked at in this case: LANG=C with LANGUAGE=en still gives Russian.
    if (locale.isEmpty() || isPlainCLocale(locale)) {
        return InterfaceLanguage::Russian;
    }
    const QStringView listed = firstListedLanguage(environment.language);
    // LANG=ru_RU.UTF-8 with LANGUAGE=en:ru gives English, as only the first listed language
    // counts.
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

QLocale interfaceLocale() {
    //: The locale of the interface's numbers and dates, as Qt names it.
    return QLocale(QCoreApplication::translate("kelo::InterfaceLanguage", "ru_RU"));
}

QString languageCode(InterfaceLanguage language) {
    return language == InterfaceLanguage::Russian ? QStringLiteral("ru") : QStringLiteral("en");
}

} // namespace kelo

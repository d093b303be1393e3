#pragma once

#include <QLocale>
#include <QString>

namespace kelo {

// The language the windows speak. Russian is the language the texts are written in.
enum class InterfaceLanguage { Russian, English };

// The user's choice in the settings: the system's language or one of the program's own.
enum class LanguageChoice { System, Russian, English };

// The variables that name the user's language, as the process was given them; unset ones are empty.
struct LocaleEnvironment {
    QString lcAll;
    QString lcMessages;
    QString lang;
    QString language;
};

LocaleEnvironment processLocaleEnvironment();

// The language the environment asks for, read as the C library would read it for messages but without
// asking the C library, since the machine may have no locales installed: the locale is the first
// non-empty of LC_ALL, LC_MESSAGES and LANG. The C and POSIX locales (with any codeset) and no locale at
// all keep the program Russian and leave LANGUAGE unread; otherwise the first language of LANGUAGE, or
// else the locale's own, decides: Russian for "ru", English for every other.
InterfaceLanguage systemLanguage(const LocaleEnvironment& environment);

InterfaceLanguage interfaceLanguage(LanguageChoice choice, const LocaleEnvironment& environment);

// The code that Qt's own catalogues carry in their names: "ru", "en".
QString languageCode(InterfaceLanguage language);

// The locale whose numbers and dates the interface writes: that of the language the installed catalogue
// speaks (Russian without one), whatever the system's locale is.
QLocale interfaceLocale();

} // namespace kelo

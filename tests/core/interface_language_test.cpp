/*
 * Checks how the interface language follows from the locale variables and the user's own choice.
 * The first non-empty value of LC_ALL, LC_MESSAGES and LANG is the locale; with none, or with C or
 * POSIX, the answer is Russian and LANGUAGE is not consulted. Otherwise the first non-empty member
 * of LANGUAGE decides, or the locale if there is none: "ru" gives Russian, another language
 * English. The variables are passed in as a LocaleEnvironment, so no case has to change the
 * process's own environment.
 */
#include "settings/interface_language.h"

#include <gtest/gtest.h>

namespace kelo {
namespace {

struct EnvironmentCase {
    const char* name;
    LocaleEnvironment environment;
    InterfaceLanguage language;
};

class SystemLanguageTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(SystemLanguageTest, FollowsTheMessageLocaleAndLanguageList) {
    EXPECT_EQ(systemLanguage(GetParam().environment), GetParam().language);
}

constexpr auto kRu = InterfaceLanguage::Russian;
constexpr auto kEn = InterfaceLanguage::English;

// The arguments follow the order of the struct's members, and an empty string stands for a
// variable that is not set.
LocaleEnvironment env(const char* lcAll, const char* lcMessages, const char* lang, const char* language) {
    return {QString::fromLatin1(lcAll), QString::fromLatin1(lcMessages), QString::fromLatin1(lang),
            QString::fromLatin1(language)};
}

// With LANG "ru_RU.UTF-8" and LANGUAGE "en_US:ru" the first member is English and the later "ru"
// is not looked for. The language code is compared whole and without its territory, so "rue_UA"
// and "en_RU.UTF-8" are both English.
INSTANTIATE_TEST_SUITE_P(
    Rules, SystemLanguageTest,
    ::testing::Values(
        EnvironmentCase{"NothingSet", env("", "", "", ""), kRu},
        EnvironmentCase{"OnlyLanguageSetIsUnreadWithoutLocale", env("", "", "", "en"), kRu},
        EnvironmentCase{"LangRussian", env("", "", "ru_RU.UTF-8", ""), kRu},
        EnvironmentCase{"LangEnglish", env("", "", "en_US.UTF-8", ""), kEn},
        EnvironmentCase{"LangGerman", env("", "", "de_DE.UTF-8", ""), kEn},
        EnvironmentCase{"LangUkrainian", env("", "", "uk_UA.UTF-8", ""), kEn},
        EnvironmentCase{"LangWithoutTerritory", env("", "", "ru", ""), kRu},
        EnvironmentCase{"LangWithModifier", env("", "", "ru@latin", ""), kRu},
        EnvironmentCase{"LangWithCodesetOnly", env("", "", "ru.KOI8-R", ""), kRu},
        EnvironmentCase{"LcMessagesBeforeLang", env("", "en_GB.UTF-8", "ru_RU.UTF-8", ""), kEn},
        EnvironmentCase{"LcAllBeforeLcMessages", env("ru_RU.UTF-8", "en_GB.UTF-8", "en_US.UTF-8", ""), kRu},
        EnvironmentCase{"EmptyLcAllIsSkipped", env("", "ru_RU.UTF-8", "en_US.UTF-8", ""), kRu},
        EnvironmentCase{"CLocale", env("C", "", "", ""), kRu},
        EnvironmentCase{"CUtf8Locale", env("C.UTF-8", "", "", ""), kRu},
        EnvironmentCase{"CUtf8AsDebianSpellsIt", env("", "", "C.utf8", ""), kRu},
        EnvironmentCase{"PosixLocale", env("", "POSIX", "", ""), kRu},
        EnvironmentCase{"CLocaleLeavesLanguageUnread", env("C.UTF-8", "", "", "en_US:en"), kRu},
        EnvironmentCase{"CLocaleHidesLangBehindIt", env("C", "", "en_US.UTF-8", ""), kRu},
        EnvironmentCase{"LanguageBeforeLocale", env("", "", "ru_RU.UTF-8", "en_US:ru"), kEn},
        EnvironmentCase{"LanguageRussianFirst", env("", "", "en_US.UTF-8", "ru:en"), kRu},
        EnvironmentCase{"LanguageRussianWithTerritory", env("", "", "en_US.UTF-8", "ru_UA"), kRu},
        EnvironmentCase{"LanguageEmptyMembersSkipped", env("", "", "en_US.UTF-8", "::ru"), kRu},
        EnvironmentCase{"LanguageOnlyColonsFallsBackToLocale", env("", "", "ru_RU.UTF-8", ":"), kRu},
        EnvironmentCase{"LanguageOtherThanRussian", env("", "", "ru_RU.UTF-8", "de"), kEn},
        EnvironmentCase{"RussianTerritoryIsNotRussian", env("", "", "en_RU.UTF-8", ""), kEn},
        EnvironmentCase{"LanguageStartingWithRuIsNotRussian", env("", "", "rue_UA", ""), kEn}),
    [](const auto& info) { return info.param.name; });

TEST(InterfaceLanguageTest, OwnChoiceOverridesTheEnvironment) {
    const LocaleEnvironment english = env("", "", "en_US.UTF-8", "");
    const LocaleEnvironment plainC = env("C", "", "", "");
    // The two explicit choices are paired with environments that would give the opposite language,
    // so a choice that was ignored would fail here.
    EXPECT_EQ(interfaceLanguage(LanguageChoice::Russian, english), kRu);
    EXPECT_EQ(interfaceLanguage(LanguageChoice::English, plainC), kEn);
    EXPECT_EQ(interfaceLanguage(LanguageChoice::System, english), kEn);
    EXPECT_EQ(interfaceLanguage(LanguageChoice::System, plainC), kRu);
}

TEST(InterfaceLanguageTest, QtCataloguesAreNamedByLanguageCode) {
    // Qt's own translation files end in these codes, as in qtbase_ru, so a different spelling
    // would not find them.
    EXPECT_EQ(languageCode(kRu), QStringLiteral("ru"));
    EXPECT_EQ(languageCode(kEn), QStringLiteral("en"));
}

} // namespace
} // namespace kelo

#include "session/interface_language.h"

#include "support/io_error.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>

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

LocaleEnvironment env(const char* lcAll, const char* lcMessages, const char* lang, const char* language) {
    return {QString::fromLatin1(lcAll), QString::fromLatin1(lcMessages), QString::fromLatin1(lang),
            QString::fromLatin1(language)};
}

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
    EXPECT_EQ(interfaceLanguage(LanguageChoice::Russian, english), kRu);
    EXPECT_EQ(interfaceLanguage(LanguageChoice::English, plainC), kEn);
    EXPECT_EQ(interfaceLanguage(LanguageChoice::System, english), kEn);
    EXPECT_EQ(interfaceLanguage(LanguageChoice::System, plainC), kRu);
}

TEST(InterfaceLanguageTest, QtCataloguesAreNamedByLanguageCode) {
    EXPECT_EQ(languageCode(kRu), QStringLiteral("ru"));
    EXPECT_EQ(languageCode(kEn), QStringLiteral("en"));
}

class LanguageSettingTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("kelomira/kelomira.conf"));
};

TEST_F(LanguageSettingTest, MissingFileMeansTheSystemsLanguage) {
    EXPECT_EQ(readLanguageChoice(file), LanguageChoice::System);
}

TEST_F(LanguageSettingTest, EveryChoiceReadsBackAsWritten) {
    for (const LanguageChoice choice :
         {LanguageChoice::English, LanguageChoice::Russian, LanguageChoice::System}) {
        writeLanguageChoice(file, choice);
        EXPECT_EQ(readLanguageChoice(file), choice);
    }
}

TEST_F(LanguageSettingTest, StoredAsPlainIniText) {
    writeLanguageChoice(file, LanguageChoice::English);
    EXPECT_TRUE(test::readFile(file).contains("[interface]\nlanguage=en\n"));
}

TEST_F(LanguageSettingTest, UnknownValueMeansTheSystemsLanguage) {
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("kelomira")));
    test::writeFile(file, "[interface]\nlanguage=fr\n");
    EXPECT_EQ(readLanguageChoice(file), LanguageChoice::System);
}

TEST_F(LanguageSettingTest, OtherSettingsInTheFileSurviveAWrite) {
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("kelomira")));
    test::writeFile(file, "[answers]\ndirection=reverse\n[interface]\nlanguage=ru\n");
    writeLanguageChoice(file, LanguageChoice::English);
    EXPECT_EQ(readLanguageChoice(file), LanguageChoice::English);
    EXPECT_TRUE(test::readFile(file).contains("direction=reverse"));
}

TEST_F(LanguageSettingTest, UnwritableFolderThrowsWithThePath) {
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                         QFile::ExeOther));
    test::Unprivileged user;
    try {
        writeLanguageChoice(file, LanguageChoice::English);
        ADD_FAILURE() << "no error for a folder that cannot be written";
    } catch (const IoError& error) {
        EXPECT_EQ(error.path(), file);
        EXPECT_FALSE(error.systemText().isEmpty());
    }
}

TEST(UserSettingsFileTest, LivesUnderXdgConfigHome) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/kelo-config-home");
    const QString file = userSettingsFile();
    qputenv("XDG_CONFIG_HOME", saved);
    EXPECT_EQ(file, QStringLiteral("/tmp/kelo-config-home/kelomira/kelomira.conf"));
}

} // namespace
} // namespace kelo

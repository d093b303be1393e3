/*
 * Checks reading and writing of the user's settings on real files in a temporary folder. The
 * reader returns settings plus an optional notice, and content it cannot use costs at most that
 * notice. The writer reports failure by throwing an IoError that carries the path. Two
 * parameterised suites feed round trips and damaged contents through the same fixture, and single
 * tests cover permissions, folders, the stored text and the configuration path. Tests about access
 * rights set the permissions first and then hold a test::Unprivileged object during the calls they
 * check.
 */
#include "settings/user_settings.h"

#include "support/io_error.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace kelo {
namespace {

using test::readFile;
using test::writeFile;

// Mode 0705: others may list and enter a folder but not create, rename or remove anything in it.
// QTemporaryDir makes its folder for the owner alone, so without this another user would be
// stopped there and the file's own permissions would never be tested.
constexpr auto kEveryoneMayEnter =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;

class UserSettingsTest : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running on paths without a folder behind
    // them.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // The subfolder is not made here, so a test that calls neither writeConfig nor the writer has
    // no folder either.
    QString path() const { return m_dir.filePath(QStringLiteral("kelomira/kelomira.conf")); }
    // ASSERT_TRUE leaves just this helper when it fails; the calling test goes on with its failure
    // recorded.
    void writeConfig(const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("kelomira"))));
        writeFile(path(), bytes);
    }

    // Each test gets a new fixture object and with it an empty folder, which is deleted with its
    // contents afterwards, so no settings pass from one test to the next.
    QTemporaryDir m_dir;
};

TEST_F(UserSettingsTest, MissingFileGivesTheDefaultsQuietly) {
    const SettingsReading reading = readUserSettings(path());
    EXPECT_EQ(reading.settings, UserSettings{});
    EXPECT_EQ(reading.notice, std::nullopt);
    EXPECT_FALSE(QFile::exists(path())) << "reading never writes";
}

class SettingsRoundTrip : public UserSettingsTest, public testing::WithParamInterface<UserSettings> {};

TEST_P(SettingsRoundTrip, WrittenSettingsAreReadBackInTheNextRun) {
    // Neither the file nor its folder exists yet, so the writer has to make both.
    writeUserSettings(path(), GetParam());
    const SettingsReading reading = readUserSettings(path());
    EXPECT_EQ(reading.settings, GetParam());
    // A notice here would mean that the writer stores a value its own reader does not know.
    EXPECT_EQ(reading.notice, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRoundTrip,
    testing::Values(
        UserSettings{},
        UserSettings{.directions = DirectionMode::TranslationToPhrase, .answers = {.ignoreAccents = true}},
        UserSettings{.directions = DirectionMode::BothWays, .answers = {.yoIsYe = true}},
        UserSettings{.directions = DirectionMode::PhraseToTranslation,
                     .answers = {.ignoreAccents = true, .yoIsYe = true, .ignorePunctuation = true}},
        UserSettings{.language = LanguageChoice::English}, UserSettings{.language = LanguageChoice::Russian},
        UserSettings{.directions = DirectionMode::BothWays, .language = LanguageChoice::System}));

// The content is a C string and so ends at its first NUL. The settings are what must remain after
// the unreadable parts have fallen back to their defaults.
struct DamagedCase {
    const char* name;
    const char* content;
    bool notice;
    UserSettings settings;
};

class DamagedSettings : public UserSettingsTest, public testing::WithParamInterface<DamagedCase> {};

// Whatever stands in the file, the program starts: with what it can read, otherwise the defaults, and at
// most one notice.
TEST_P(DamagedSettings, GiveDefaultsAndAtMostOneNotice) {
    writeConfig(GetParam().content);
    const SettingsReading reading = readUserSettings(path());
    EXPECT_EQ(reading.settings, GetParam().settings);
    EXPECT_EQ(reading.notice.has_value(), GetParam().notice)
        << reading.notice.value_or(QString()).toStdString();
}

// Each of these sets one field and leaves the rest at the defaults, so comparing whole settings
// also shows that no other field changed.
const UserSettings kReverseOnly{.directions = DirectionMode::TranslationToPhrase};
const UserSettings kYoOnly{.answers = {.yoIsYe = true}};
const UserSettings kEnglishOnly{.language = LanguageChoice::English};

// A file with none of the program's keys is foreign and stays quiet, while a known key with an
// unknown value gives a notice and falls back alone: "mixed-order" beside "yo-is-ye=true" yields
// kYoOnly with a notice. Several bad values still share one notice. Values are matched by case, so
// "EN" is unknown although "en" is English.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSettings,
    testing::Values(
        DamagedCase{"BinaryGarbage", "\x01\xff\xfe[[[ ]]]\n=\n[lesson\ndirection=both-ways", true, {}},
        DamagedCase{"ForeignJson", "{\"theme\": \"dark\"}\n", false, {}},
        DamagedCase{"ForeignIniKeysOnly", "[window]\ngeometry=1,2,3,4\n", false, {}},
        DamagedCase{"EmptyFile", "", false, {}},
        DamagedCase{"DirectionOfANewerVersion", "[lesson]\ndirection=mixed-order\n[answers]\nyo-is-ye=true\n",
                    true, kYoOnly},
        DamagedCase{"DirectionAsANumber", "[lesson]\ndirection=1\n", true, {}},
        DamagedCase{"SwitchNeitherTrueNorFalse",
                    "[lesson]\ndirection=translation-to-phrase\n[answers]\n"
                    "ignore-accents=sometimes\n",
                    true, kReverseOnly},
        DamagedCase{"EveryValueUnknownGivesOneNotice",
                    "[lesson]\ndirection=x\n[answers]\nignore-accents=x\n"
                    "yo-is-ye=x\nignore-punctuation=x\n",
                    true,
                    {}},
        DamagedCase{"LanguageOfANewerVersion", "[interface]\nlanguage=fr\n[answers]\nyo-is-ye=true\n", true,
                    kYoOnly},
        DamagedCase{"LanguageInCapitals", "[interface]\nlanguage=EN\n", true, {}},
        DamagedCase{"LanguageAndDirectionUnknownGiveOneNotice",
                    "[lesson]\ndirection=x\n[interface]\nlanguage=x\n",
                    true,
                    {}},
        DamagedCase{"LanguageKnownBesideAnUnknownSwitch", "[interface]\nlanguage=en\n[answers]\nyo-is-ye=x\n",
                    true, kEnglishOnly}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserSettingsTest, FolderInThePlaceOfTheFileGivesDefaultsAndCannotBeWritten) {
    // mkpath makes the last part a folder too, so the file's own name is taken by a folder.
    ASSERT_TRUE(QDir().mkpath(path()));
    const SettingsReading reading = readUserSettings(path());
    EXPECT_EQ(reading.settings, UserSettings{});
    EXPECT_TRUE(reading.notice);
    EXPECT_THROW(writeUserSettings(path(), kReverseOnly), IoError);
}

TEST_F(UserSettingsTest, UnreadableFileGivesDefaultsAndANotice) {
    writeConfig("[lesson]\ndirection=translation-to-phrase\n");
    QFile::setPermissions(m_dir.path(), kEveryoneMayEnter);
    QFile::setPermissions(m_dir.filePath(QStringLiteral("kelomira")), kEveryoneMayEnter);
    // With both folders open to others, the missing read permission on the file is the one thing
    // that stops the reading.
    QFile::setPermissions(path(), QFile::WriteOwner);
    SettingsReading reading;
    {
        // Root passes permission checks whatever the mode, so the reading is done while this
        // object lives. The result is declared outside the block to outlast it.
        test::Unprivileged user;
        reading = readUserSettings(path());
    }
    EXPECT_EQ(reading.settings, UserSettings{});
    EXPECT_TRUE(reading.notice);
}

// A read-only file still gives its settings; writing it fails with a reason and leaves it as it was.
TEST_F(UserSettingsTest, ReadOnlyFileIsReadButNotWritten) {
    writeUserSettings(path(), kReverseOnly);
    const QByteArray before = readFile(path());
    QFile::setPermissions(m_dir.path(), kEveryoneMayEnter);
    QFile::setPermissions(m_dir.filePath(QStringLiteral("kelomira")), kEveryoneMayEnter);
    // The file must be written before this point. Others cannot write in its folder either, so
    // replacing the file by a renamed copy is barred as well as writing into it.
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadOther);
    SettingsReading reading;
    // Cleared only in the catch block, so a write that returns without an error fails the test.
    bool written = true;
    {
        test::Unprivileged user;
        reading = readUserSettings(path());
        try {
            writeUserSettings(path(), kYoOnly);
        } catch (const IoError& error) {
            written = false;
            EXPECT_EQ(error.path(), path());
        }
    }
    EXPECT_EQ(reading.settings, kReverseOnly);
    EXPECT_EQ(reading.notice, std::nullopt);
    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(path()), before);
}

TEST_F(UserSettingsTest, WritingMakesTheFolderAndKeepsOtherKeys) {
    writeConfig("[window]\ngeometry=1\n");
    writeUserSettings(path(), kYoOnly);
    // Looks for the foreign key alone and leaves the order and layout of the file open.
    EXPECT_TRUE(readFile(path()).contains("geometry=1"));
    EXPECT_EQ(readUserSettings(path()).settings, kYoOnly);

    // Neither "new" nor "deeper" exists, so the writer has to make more than one level.
    const QString nested = m_dir.filePath(QStringLiteral("new/deeper/kelomira.conf"));
    writeUserSettings(nested, kReverseOnly);
    EXPECT_EQ(readUserSettings(nested).settings, kReverseOnly);
}

// Other programs and people read the file, so the choice is kept as words.
TEST_F(UserSettingsTest, LanguageIsStoredAsPlainIniText) {
    writeUserSettings(path(), kEnglishOnly);
    EXPECT_TRUE(readFile(path()).contains("[interface]\nlanguage=en\n"));
    // The second write replaces "en", and the default is spelled out as "system" rather than left
    // out of the file.
    writeUserSettings(path(), UserSettings{});
    EXPECT_TRUE(readFile(path()).contains("[interface]\nlanguage=system\n"));
}

TEST_F(UserSettingsTest, UnwritableFolderThrowsWithThePath) {
    // The folder can be entered but not written, so making the subfolder fails. The error must
    // still name the settings file that was asked for, not the folder where the attempt stopped.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                        QFile::ExeOther));
    test::Unprivileged user;
    try {
        writeUserSettings(path(), kEnglishOnly);
        ADD_FAILURE() << "no error for a folder that cannot be written";
    } catch (const IoError& error) {
        EXPECT_EQ(error.path(), path());
        EXPECT_FALSE(error.systemText().isEmpty());
    }
}

// The user's configuration folder is the one the environment names.
TEST(UserSettingsPath, FollowsXdgConfigHome) {
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    // The variable holds for the whole process, so it is put back below. The folder need not
    // exist, as only the path is computed.
    qputenv("XDG_CONFIG_HOME", "/tmp/kelo-config-test");
    EXPECT_EQ(userSettingsPath(), QStringLiteral("/tmp/kelo-config-test/kelomira/kelomira.conf"));
    // qgetenv gives an empty array for an unset variable, which comes back as an empty value; the
    // XDG rules treat both alike.
    qputenv("XDG_CONFIG_HOME", before);
}

} // namespace
} // namespace kelo

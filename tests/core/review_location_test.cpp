#include "review/review_location.h"

#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace kelo {
namespace {

using test::writeFile;

constexpr Day kToday = 2460000;

ReviewStoreSettings quick() {
    ReviewStoreSettings settings;
    settings.durability = ReviewDurability::Normal;
    return settings;
}

QString systemText(int systemErrno) {
    return QString::fromLocal8Bit(std::strerror(systemErrno));
}

// What stands at one of the two places before the trainer starts.
enum class Before {
    Nothing,      // a folder without a store
    Store,        // a store that remembers one entry, named after its folder
    EmptyFile,    // an empty file, as a start that was refused may leave
    Damaged,      // a file that is no store
    FileAsFolder, // a plain file where the folder should be, so nothing can be made in it
};

enum class Opened { Beside, InUserData, Refused };

struct PlaceCase {
    const char* name;
    Before beside;
    Before userData;
    Opened opened;
    std::optional<ReviewFault> fault = std::nullopt;
};

class ReviewPlaceTest : public ::testing::TestWithParam<PlaceCase> {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString progressFolder() const { return m_dir.filePath(QStringLiteral("program")); }
    QString userDataFolder() const { return m_dir.filePath(QStringLiteral("home/.local/share/kelomira")); }
    ReviewPlaces places() const {
        return {.progressFolder = progressFolder(), .userDataFolder = userDataFolder()};
    }

    static void prepare(const QString& folder, Before before) {
        const QString path = ReviewStore::pathIn(folder);
        if (before == Before::FileAsFolder) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).absolutePath()));
            writeFile(folder, "a file, not a folder");
            return;
        }
        ASSERT_TRUE(QDir().mkpath(folder));
        switch (before) {
        case Before::Store: {
            ReviewStore store(folder, quick());
            store.recordAnswer({.listName = "words.txt",
                                .phrase = QFileInfo(folder).fileName().toStdString(),
                                .translation = "t",
                                .note1 = {},
                                .note2 = {}},
                               true, {.day = kToday, .wallMs = 0});
            break;
        }
        case Before::EmptyFile:
            writeFile(path, {});
            break;
        case Before::Damaged:
            writeFile(path, "cat\tкошка\n");
            break;
        case Before::Nothing:
        case Before::FileAsFolder:
            break;
        }
    }

    QTemporaryDir m_dir;
};

// A store beside the progress file always wins; else the one in the user's data folder is found; a new one
// goes beside the progress file unless that folder refuses it; only when neither folder can hold it is the
// start refused, with the system's reason.
TEST_P(ReviewPlaceTest, OpensTheStoreWhereItLives) {
    const PlaceCase& c = GetParam();
    prepare(progressFolder(), c.beside);
    prepare(userDataFolder(), c.userData);
    const bool userDataWasThere = QFileInfo::exists(userDataFolder());
    try {
        const std::unique_ptr<ReviewStore> store = openReviewStoreAt(places(), quick());
        ASSERT_NE(c.opened, Opened::Refused) << "opened " << store->path().toStdString();
        const QString folder = c.opened == Opened::Beside ? progressFolder() : userDataFolder();
        EXPECT_EQ(store->path(), ReviewStore::pathIn(folder));
        const Before before = c.opened == Opened::Beside ? c.beside : c.userData;
        EXPECT_EQ(store->entryCount(), before == Before::Store ? 1 : 0);
        if (before == Before::Store) {
            EXPECT_TRUE(store->card("words.txt", QFileInfo(folder).fileName().toStdString()).has_value());
        }
    } catch (const ReviewStoreError& error) {
        ASSERT_EQ(c.opened, Opened::Refused) << error.text().toStdString();
        EXPECT_EQ(error.fault(), c.fault) << error.text().toStdString();
    }
    if (c.opened != Opened::InUserData) {
        EXPECT_EQ(QFileInfo::exists(userDataFolder()), userDataWasThere)
            << "the user's data folder was touched";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, ReviewPlaceTest,
    ::testing::Values(
        PlaceCase{"NewStoreGoesBesideTheProgressFile", Before::Nothing, Before::Nothing, Opened::Beside},
        PlaceCase{"StoreBesideWinsOverTheUserDataFolders", Before::Store, Before::Store, Opened::Beside},
        PlaceCase{"StoreInTheUserDataFolderIsFoundOnLaterStarts", Before::Nothing, Before::Store,
                  Opened::InUserData},
        PlaceCase{"RefusedFolderSendsANewStoreToTheUserDataFolder", Before::FileAsFolder, Before::Nothing,
                  Opened::InUserData},
        PlaceCase{"EmptyFileLeftBesideHidesNoStore", Before::EmptyFile, Before::Store, Opened::InUserData},
        PlaceCase{"EmptyFileBesideBecomesTheNewStore", Before::EmptyFile, Before::Nothing, Opened::Beside},
        PlaceCase{"DamagedStoreBesideIsReportedNotPassedOver", Before::Damaged, Before::Nothing,
                  Opened::Refused, ReviewFault::Damaged},
        PlaceCase{"NeitherFolderCanHoldIt", Before::FileAsFolder, Before::FileAsFolder, Opened::Refused,
                  ReviewFault::FolderNotWritable}),
    [](const auto& info) { return info.param.name; });

// The box names the last place tried and the system's reason, not only SQLite's.
TEST_F(ReviewPlaceTest, RefusalNamesTheFileAndTheSystemsReason) {
    prepare(progressFolder(), Before::FileAsFolder);
    prepare(userDataFolder(), Before::FileAsFolder);
    try {
        openReviewStoreAt(places(), quick());
        ADD_FAILURE() << "a store was made in a file";
    } catch (const ReviewStoreError& error) {
        EXPECT_TRUE(error.text().startsWith(userDataFolder())) << error.text().toStdString();
        EXPECT_TRUE(error.text().contains(QStringLiteral("файл повторений нельзя записать")))
            << error.text().toStdString();
        EXPECT_TRUE(error.text().contains(systemText(ENOTDIR)) || error.text().contains(systemText(EEXIST)))
            << error.text().toStdString();
    }
}

constexpr QFile::Permissions kReadOnlyFolder =
    QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
constexpr QFile::Permissions kOpenFolder = kReadOnlyFolder | QFile::WriteOwner | QFile::WriteOther;

// A progress file in a folder the user may not write: the store goes to the user's data folder and stays
// there when the folder is opened later, so its memory is not split.
TEST_F(ReviewPlaceTest, ReadOnlyProgressFolderKeepsTheStoreInTheUserDataFolder) {
    prepare(progressFolder(), Before::Nothing);
    prepare(userDataFolder(), Before::Nothing);
    for (const QString& folder :
         {m_dir.path(), m_dir.filePath(QStringLiteral("home")), m_dir.filePath(QStringLiteral("home/.local")),
          m_dir.filePath(QStringLiteral("home/.local/share")), userDataFolder()}) {
        QFile::setPermissions(folder, kOpenFolder);
    }
    QFile::setPermissions(progressFolder(), kReadOnlyFolder);
    std::optional<QString> opened;
    {
        test::Unprivileged user;
        try {
            const std::unique_ptr<ReviewStore> store = openReviewStoreAt(places(), quick());
            store->recordAnswer(
                {.listName = "words.txt", .phrase = "w", .translation = "t", .note1 = {}, .note2 = {}}, true,
                {.day = kToday, .wallMs = 0});
            opened = store->path();
        } catch (const ReviewStoreError& error) {
            ADD_FAILURE() << error.text().toStdString();
        }
    }
    QFile::setPermissions(progressFolder(), kOpenFolder);
    EXPECT_EQ(opened, ReviewStore::pathIn(userDataFolder()));
    EXPECT_FALSE(QFile::exists(ReviewStore::pathIn(progressFolder())));

    const std::unique_ptr<ReviewStore> later = openReviewStoreAt(places(), quick());
    EXPECT_EQ(later->path(), ReviewStore::pathIn(userDataFolder()));
    EXPECT_EQ(later->entryCount(), 1);
}

} // namespace
} // namespace kelo

/*
 * Checks how the program picks the file that holds progress and where it looks for a file of its
 * own such as a picture. The tests build a scratch tree, set the permissions of its program
 * folder, then ask chooseProgressFile or findProgramFile and compare whole paths. Permission
 * checks run inside a block that drops root's rights, and the folder is opened again after it. Two
 * further tests carry the choice through ProgressStore: a first save has to create the data
 * folder, and one that can't create it has to throw.
 */
#include "progress/progress_location.h"
#include "progress/progress_store.h"
#include "support/io_error.h"
#include "support/program_files.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace kelo {
namespace {

using test::writeFile;

// Owner and others get the same bits throughout, so a case means the same whether or not the
// unprivileged user owns the folder.
constexpr auto kOpen = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                       QFile::WriteOther | QFile::ExeOther;
// The execute bits stay because a folder without them can't be entered, and even an existing file
// in it would be out of reach.
constexpr auto kReadOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;

// A scratch tree with a program folder `bin`, possibly an installed data folder beside it, and a user's
// home whose data folder may not exist yet. Every folder can be entered by an unprivileged user.
class ScratchTree {
public:
    // A temporary folder is made for its owner alone; without this an unprivileged user could not
    // get into the tree at all.
    ScratchTree() {
        QFile::setPermissions(m_root.path(), kOpen);
        QDir(m_root.path()).mkpath(QStringLiteral("bin"));
    }
    QString programFolder() const { return m_root.filePath(QStringLiteral("bin")); }
    QString userDataFolder() const { return m_root.filePath(QStringLiteral("home/.local/share/kelomira")); }
    QString beside(const QString& name = QStringLiteral("kelo.set")) const {
        return QDir(programFolder()).filePath(name);
    }
    QString inUserData() const { return QDir(userDataFolder()).filePath(QStringLiteral("kelo.set")); }
    // A failed ASSERT returns from this helper only, not from the test that called it.
    void makeInstalled() const { ASSERT_TRUE(QDir().mkpath(installedDataFolder(programFolder()))); }
    void makeUserDataFolder() const { ASSERT_TRUE(QDir().mkpath(userDataFolder())); }
    void setProgramFolder(QFile::Permissions permissions) const {
        QFile::setPermissions(programFolder(), permissions);
    }
    QString root() const { return m_root.path(); }

private:
    QTemporaryDir m_root;
};

enum class Layout { Portable, Installed };
enum class Folder { Writable, ReadOnly };
enum class FileBeside { None, Writable, ReadOnly };
enum class Expected { Beside, UserData };

// One row of the table of choices. userDataFileExists counts only when userDataFolderExists is
// true, since the test makes the file inside that branch.
struct PlaceCase {
    const char* name;
    Layout layout;
    Folder folder;
    FileBeside file;
    bool userDataFolderExists;
    bool userDataFileExists;
    Expected expected;
};

// Lets GoogleTest print a failing case by its name instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const PlaceCase& c) {
    return out << c.name;
}

class ProgressPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ProgressPlaceTest, ChoosesWhereTheUserCanKeepProgress) {
    const PlaceCase& c = GetParam();
    ScratchTree tree;
    if (c.layout == Layout::Installed) {
        tree.makeInstalled();
    }
    if (c.file != FileBeside::None) {
        // As long as one progress record, 112 bytes, all zero: the choice of place is checked
        // here, not the content.
        writeFile(tree.beside(), QByteArray(112, '\0'));
        QFile::setPermissions(tree.beside(), c.file == FileBeside::ReadOnly ? kReadOnly & ~QFile::ExeOwner
                                                                            : kOpen & ~QFile::ExeOwner);
    }
    if (c.userDataFolderExists) {
        tree.makeUserDataFolder();
        if (c.userDataFileExists) {
            writeFile(tree.inUserData(), {});
        }
    }
    // Set last, because a read-only folder would refuse the file created in it above.
    tree.setProgramFolder(c.folder == Folder::Writable ? kOpen : kReadOnly);

    QString chosen;
    {
        // Lives just for this block. Root could write to a read-only folder, and the read-only
        // cases would then prove nothing.
        test::Unprivileged user;
        chosen = chooseProgressFile(tree.programFolder(), tree.userDataFolder(), QStringLiteral("kelo.set"));
    }
    tree.setProgramFolder(kOpen);

    EXPECT_EQ(chosen, c.expected == Expected::Beside ? tree.beside() : tree.inUserData());
    // Choosing must have no side effect: a data folder that was missing before the call is still
    // missing after it. The folder is left for the first save to make.
    EXPECT_EQ(QFileInfo(tree.userDataFolder()).isDir(), c.userDataFolderExists)
        << "the choice alone makes no folder";
}

// The rows give the order of precedence. A file already beside the program wins, even one that
// can't be written; next, an installed layout goes to the data folder even if bin is writable;
// last, a portable program stays in its own folder if it can write there and uses the data folder
// if it can't.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressPlaceTest,
    ::testing::Values(
        PlaceCase{"portable_folder_writable", Layout::Portable, Folder::Writable, FileBeside::None, true,
                  false, Expected::Beside},
        PlaceCase{"portable_folder_writable_wins_over_a_file_in_the_data_folder", Layout::Portable,
                  Folder::Writable, FileBeside::None, true, true, Expected::Beside},
        PlaceCase{"folder_not_writable", Layout::Portable, Folder::ReadOnly, FileBeside::None, true, false,
                  Expected::UserData},
        PlaceCase{"file_present_read_only_in_a_read_only_folder_is_still_used", Layout::Portable,
                  Folder::ReadOnly, FileBeside::ReadOnly, false, false, Expected::Beside},
        PlaceCase{"file_present_in_a_writable_folder", Layout::Portable, Folder::Writable,
                  FileBeside::Writable, true, true, Expected::Beside},
        PlaceCase{"data_folder_missing", Layout::Portable, Folder::ReadOnly, FileBeside::None, false, false,
                  Expected::UserData},
        PlaceCase{"installed_layout_uses_the_data_folder_even_where_bin_can_be_written", Layout::Installed,
                  Folder::Writable, FileBeside::None, false, false, Expected::UserData},
        PlaceCase{"installed_layout_keeps_a_file_put_beside_the_executable", Layout::Installed,
                  Folder::ReadOnly, FileBeside::Writable, true, false, Expected::Beside}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST(ProgressPlaceSaveTest, FirstSaveCreatesTheDataFolderAndTheNextRunFindsItsRecords) {
    ScratchTree tree;
    tree.setProgramFolder(kReadOnly);
    QString path;
    // Declared outside the block so that its records can be checked once the folder is open again.
    ProgressStore next;
    {
        test::Unprivileged user;
        path = chooseProgressFile(tree.programFolder(), tree.userDataFolder(), QStringLiteral("kelo.set"));
        ProgressStore store;
        // The file doesn't exist yet. Loading it gives no records and no error, so the new record
        // is the only one saved.
        store.loadProgress(path);
        store.newProgress("verbs.txt");
        store.saveProgress(path);
        // Chooses afresh, as a second run would, now that the first save has made the data folder
        // and the file.
        next.loadProgress(
            chooseProgressFile(tree.programFolder(), tree.userDataFolder(), QStringLiteral("kelo.set")));
    }
    tree.setProgramFolder(kOpen);

    ASSERT_EQ(path, tree.inUserData());
    // One record and nothing else.
    EXPECT_EQ(QFileInfo(path).size(), 112);
    ASSERT_EQ(next.count(), 1u);
    EXPECT_EQ(next.record(0).listName(), "verbs.txt");
}

// The home folder is made beforehand and closed to writing, so the missing folders below it can't
// be created and the save has to report that.
TEST(ProgressPlaceSaveTest, DataFolderThatCannotBeCreatedIsAnError) {
    ScratchTree tree;
    QDir(tree.root()).mkdir(QStringLiteral("home"));
    QFile::setPermissions(tree.root() + QStringLiteral("/home"), kReadOnly);
    ProgressStore store;
    {
        test::Unprivileged user;
        EXPECT_THROW(store.saveProgress(tree.inUserData()), IoError);
    }
    EXPECT_FALSE(QFileInfo::exists(tree.userDataFolder()));
}

enum class Place { Current, Program, Installed };

// The folders in holding each get a copy of the picture; expected is the folder whose path must be
// returned.
struct SplashCase {
    const char* name;
    std::vector<Place> holding;
    Place expected;
};

std::ostream& operator<<(std::ostream& out, const SplashCase& c) {
    return out << c.name;
}

class ProgramFileTest : public ::testing::TestWithParam<SplashCase> {};

TEST_P(ProgramFileTest, LooksInTheCurrentFolderThenBesideTheProgramThenInTheDataFolder) {
    const SplashCase& c = GetParam();
    ScratchTree tree;
    tree.makeInstalled();
    QTemporaryDir current;
    // Maps a place to its real folder, for setting up the files and for the expected path alike.
    // The return after the switch covers a value outside the enum.
    const auto folderOf = [&](Place place) {
        switch (place) {
        case Place::Current:
            return current.path();
        case Place::Program:
            return tree.programFolder();
        case Place::Installed:
            return installedDataFolder(tree.programFolder());
        }
        return QString();
    };
    for (Place place : c.holding) {
        writeFile(QDir(folderOf(place)).filePath(QStringLiteral("new.bmp")), "BM");
    }

    // With no copy anywhere the answer is still a path in the current folder, so the caller gets a
    // name it can report.
    EXPECT_EQ(findProgramFile(QStringLiteral("new.bmp"), current.path(), tree.programFolder()),
              QDir(folderOf(c.expected)).filePath(QStringLiteral("new.bmp")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramFileTest,
    ::testing::Values(SplashCase{"current_folder_first",
                                 {Place::Current, Place::Program, Place::Installed},
                                 Place::Current},
                      SplashCase{"beside_the_program_before_the_data_folder",
                                 {Place::Program, Place::Installed},
                                 Place::Program},
                      SplashCase{"installed_data_folder_last", {Place::Installed}, Place::Installed},
                      SplashCase{"nowhere_names_the_current_folder", {}, Place::Current}),
    [](const ::testing::TestParamInfo<SplashCase>& info) { return std::string(info.param.name); });

// A folder called new.bmp stands first in the search order. A check for mere existence would stop
// there; the search has to go on to the real file in the data folder.
TEST(ProgramFileTest, FolderOfThePicturesNameIsPassedOver) {
    ScratchTree tree;
    tree.makeInstalled();
    QTemporaryDir current;
    ASSERT_TRUE(QDir(current.path()).mkdir(QStringLiteral("new.bmp")));
    writeFile(QDir(installedDataFolder(tree.programFolder())).filePath(QStringLiteral("new.bmp")), "BM");
    EXPECT_EQ(findProgramFile(QStringLiteral("new.bmp"), current.path(), tree.programFolder()),
              QDir(installedDataFolder(tree.programFolder())).filePath(QStringLiteral("new.bmp")));
}

// The data folder is worked out from the path alone: the last part, bin, gives way to
// share/kelomira, whether or not the folder exists. The installed layout, by contrast, is refused
// for a program folder that isn't there.
TEST(ProgramFileTest, InstalledDataFolderIsTheSharedFolderBesideBin) {
    EXPECT_EQ(installedDataFolder(QStringLiteral("/opt/x/bin")), QStringLiteral("/opt/x/share/kelomira"));
    EXPECT_FALSE(isInstalledLayout(QDir::tempPath() + QStringLiteral("/no-such-program-folder")));
}

} // namespace
} // namespace kelo

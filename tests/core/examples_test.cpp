/*
 * Loads each .txt word list in the examples folder through the real loader and checks its size,
 * its translations and that no phrase repeats. The folder is scanned while the tests are being
 * registered, so a list added there gets a test case of its own without any change here.
 */
#include "lesson/word_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::filesystem::path> shippedLists() {
    std::vector<std::filesystem::path> lists;
    for (const auto& entry : std::filesystem::directory_iterator(KELO_EXAMPLES_DIR)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") {
            lists.push_back(entry.path());
        }
    }
    // directory_iterator promises no order; sorting keeps the cases in the same order from run to
    // run.
    std::sort(lists.begin(), lists.end());
    return lists;
}

// gtest takes only letters, digits and underscores in a case name, so a stem like "two-words"
// becomes two_words.
std::string testName(const testing::TestParamInfo<std::filesystem::path>& info) {
    std::string name = info.param.stem().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// A newcomer opens one of these in the first minute, so every one must load and give a lesson of sensible
// length without a single doubled question.
class ShippedListTest : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(ShippedListTest, LoadsWithoutAFault) {
    kelo::LoadedList loaded = kelo::loadWordList(QString::fromStdString(GetParam().string()));
    if (!loaded) {
        FAIL() << loaded.fault().report().toStdString();
    }
    const kelo::WordList& list = loaded.value();
    EXPECT_GE(list.count(), 20);
    EXPECT_LE(list.count(), 60);

    std::set<std::string_view> phrases;
    for (std::int32_t i = 0; i < list.count(); ++i) {
        const kelo::WordEntry& entry = list.entry(i);
        EXPECT_FALSE(entry.translation().empty());
        EXPECT_TRUE(phrases.insert(entry.phrase()).second) << "doubled phrase: " << entry.phrase();
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, ShippedListTest, testing::ValuesIn(shippedLists()), testName);

// With an empty folder the suite above would have no list to load, so the scan itself is checked
// too.
TEST(shippedLists, ExamplesFolderHoldsTheLists) {
    EXPECT_GE(shippedLists().size(), 2u) << KELO_EXAMPLES_DIR;
}

} // namespace

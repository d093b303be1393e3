// A store loads a sound progress file and plays lessons on three lists; then the fuzzer's bytes stand at
// the file's place, as another trainer or a hand left them, and the store saves, merging with them under
// the lock. A second store takes them in through a refresh first. Both must write the same whole records:
// the file's own as they stand, this run's lists with this run's lessons added, nothing else.
#include "progress/progress_store.h"

#include "fuzz_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kelo::kMaxScores;
using kelo::kProgressRecordSize;
using kelo::ProgressRecord;
using kelo::fuzz::require;
using kelo::fuzz::writeInput;

constexpr std::int32_t kExamAfter = 3;

struct Lessons {
    std::string_view list;
    std::vector<std::uint8_t> scores;
};

// In the order the run opens them: a list on disk with two lessons, a list new to the file, and a list on
// disk opened without a lesson finished, which stays the current one.
const std::array<Lessons, 3> kRunLessons = {{{"b.txt", {90, 95}}, {"new.txt", {40}}, {"c.txt", {}}}};
constexpr std::uint8_t kLaterScore = 77;

ProgressRecord recordNamed(std::string_view name, const std::vector<std::uint8_t>& scores) {
    ProgressRecord record;
    record.nameLength = static_cast<std::uint8_t>(name.size());
    std::memcpy(record.name, name.data(), name.size());
    record.lessons = static_cast<std::uint8_t>(scores.size());
    std::copy(scores.begin(), scores.end(), record.scores);
    return record;
}

// The file the store loads, head first: the whole records of tests/data/progress/tail_50_bytes.set.
std::string loadedFile() {
    std::string bytes;
    for (const ProgressRecord& record :
         {recordNamed("a.txt", {50}), recordNamed("b.txt", {60, 70}), recordNamed("c.txt", {})}) {
        bytes.append(reinterpret_cast<const char*>(&record), kProgressRecordSize);
    }
    return bytes;
}

std::vector<ProgressRecord> wholeRecords(std::string_view bytes) {
    std::vector<ProgressRecord> records(bytes.size() / kProgressRecordSize);
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::memcpy(&records[i], bytes.data() + i * kProgressRecordSize, kProgressRecordSize);
    }
    return records;
}

bool sameBytes(const ProgressRecord& left, const ProgressRecord& right) {
    return std::memcmp(&left, &right, kProgressRecordSize) == 0;
}

// A full record, or one whose damaged count says more than full, takes no further score and reads as full.
ProgressRecord withScores(ProgressRecord record, const std::vector<std::uint8_t>& scores) {
    for (const std::uint8_t score : scores) {
        if (record.lessons >= kMaxScores) {
            record.lessons = kMaxScores;
        } else {
            record.scores[record.lessons++] = score;
        }
    }
    return record;
}

const Lessons* runLessonsOf(const ProgressRecord& record) {
    for (const Lessons& lessons : kRunLessons) {
        if (record.listName() == lessons.list) {
            return &lessons;
        }
    }
    return nullptr;
}

// The saved file is the records on disk in their places, the first record of each of this run's lists
// with this run's scores added and every other byte for byte, after the run's lists that the disk lacks,
// which come first with this run's scores alone. A file that nobody wrote since the load is no merge: the
// store writes from its head, which the load made of the file's last record, so the order turns round.
void requireMerged(const std::string& saved, std::string_view disk) {
    require(saved.size() % kProgressRecordSize == 0);
    const std::vector<ProgressRecord> out = wholeRecords(saved);
    std::vector<ProgressRecord> onDisk = wholeRecords(disk);
    if (disk == loadedFile()) {
        std::ranges::reverse(onDisk);
    }
    std::vector<std::string_view> seen;
    std::vector<ProgressRecord> expected;
    for (const ProgressRecord& record : onDisk) {
        const Lessons* own = runLessonsOf(record);
        if (own == nullptr || std::ranges::find(seen, own->list) != seen.end()) {
            expected.push_back(record);
        } else {
            seen.push_back(own->list);
            expected.push_back(withScores(record, own->scores));
        }
    }
    std::vector<ProgressRecord> fresh;
    for (const Lessons& lessons : kRunLessons) {
        if (std::ranges::find(seen, lessons.list) == seen.end()) {
            fresh.push_back(recordNamed(lessons.list, lessons.scores));
        }
    }
    require(out.size() == fresh.size() + expected.size());
    // The lists new to the file stand at its head, in whichever order.
    require(std::is_permutation(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(fresh.size()),
                                fresh.begin(), fresh.end(), sameBytes));
    require(std::equal(expected.begin(), expected.end(),
                       out.begin() + static_cast<std::ptrdiff_t>(fresh.size()), sameBytes));
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    require(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void playRunLessons(kelo::ProgressStore& store) {
    for (const Lessons& lessons : kRunLessons) {
        store.selectProgress(
            QString::fromLatin1(lessons.list.data(), static_cast<qsizetype>(lessons.list.size())),
            kExamAfter);
        for (const std::uint8_t score : lessons.scores) {
            store.appendScore(score);
        }
    }
}

// The current list's record outlives the merge: one more lesson on it is saved on its first record.
void requireLaterLessonSaved(kelo::ProgressStore& store, const QString& path, const std::string& saved) {
    const ProgressRecord* current = store.currentProgress();
    require(current != nullptr && current->listName() == kRunLessons.back().list);
    require(store.count() == saved.size() / kProgressRecordSize);
    store.appendScore(kLaterScore);
    store.saveProgress(path);
    std::vector<ProgressRecord> expected = wholeRecords(saved);
    const auto first = std::ranges::find_if(
        expected, [](const ProgressRecord& record) { return record.listName() == kRunLessons.back().list; });
    require(first != expected.end());
    *first = withScores(*first, {kLaterScore});
    const QByteArray again = readAll(path);
    require(static_cast<std::size_t>(again.size()) == expected.size() * kProgressRecordSize);
    require(std::memcmp(again.constData(), expected.data(), static_cast<std::size_t>(again.size())) == 0);
}

std::string saveOver(const QString& path, std::string_view disk, bool refreshFirst) {
    const std::string loaded = loadedFile();
    writeInput(path, reinterpret_cast<const std::uint8_t*>(loaded.data()), loaded.size());
    kelo::ProgressStore store;
    store.loadProgress(path);
    playRunLessons(store);
    writeInput(path, reinterpret_cast<const std::uint8_t*>(disk.data()), disk.size());
    if (refreshFirst) {
        store.refreshProgress(path);
    }
    store.saveProgress(path);
    const QByteArray bytes = readAll(path);
    std::string saved(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    requireMerged(saved, disk);
    requireLaterLessonSaved(store, path, saved);
    return saved;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kelo.set"));
    const std::string_view disk(reinterpret_cast<const char*>(data), size);
    require(saveOver(path, disk, false) == saveOver(path, disk, true));
    return 0;
}

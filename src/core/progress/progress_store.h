#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelo {

inline constexpr std::size_t kProgressRecordSize = 112;
inline constexpr std::size_t kMaxListName = 100;
inline constexpr std::size_t kMaxScores = 10;

// One list's progress record, byte for byte as it stands in the progress file.
struct ProgressRecord {
    std::uint8_t nameLength = 0;
    char name[kMaxListName] = {};
    std::uint8_t lessons = 0;
    std::uint8_t scores[kMaxScores] = {}; // Scores[0] is the first lesson's

    // The name as stored; a damaged length above 100 is read as 100.
    std::string_view listName() const;
    // Lessons as far as Scores can hold them.
    std::size_t scoreCount() const;
};
static_assert(sizeof(ProgressRecord) == kProgressRecordSize);

// All progress records of the run, newest first, and the current list's record and lesson mode.
//
// Two trainers may share one progress file. Every save merges with the file as it stands on disk, under a
// lock file beside it: the lessons finished here since the last save, and the records of the lists opened
// here, are applied to the records on disk, and every other record is written back as it was read. While
// no other trainer has written the file since this one last read or wrote it, a save writes the records in
// memory from the head, as a single trainer always has.
class ProgressStore {
public:
    std::size_t count() const { return m_records.size(); }
    // Record 0 is the head: the one added last. A save that takes in another trainer's records makes the
    // records anew, so a reference is good until the next save or refresh.
    const ProgressRecord& record(std::size_t index) const { return m_records[m_records.size() - 1 - index]; }

    void newProgress(std::string_view listName);
    void addProgressCopy(const ProgressRecord& record);
    ProgressRecord* findProgress(std::string_view listName);

    // Both throw IoError on a failed file step. Once a load has failed, every save is refused, since the
    // file holds records that the store never read. A save whose lock another running trainer holds for
    // longer than a second throws too, and the lessons wait in memory for the next save.
    void loadProgress(const QString& path);
    void saveProgress(const QString& path);
    bool loadFailed() const { return m_loadFailure.has_value(); }
    // Takes in what other trainers saved since this one last read or wrote the file, so that a lesson mode
    // counts their lessons too. A file that cannot be locked or read now is left as it is: the save will
    // report it.
    void refreshProgress(const QString& path);

    // Finds or makes the record of the list at `chosenPath` and decides the lesson mode: a list with more
    // than `examAfter` recorded lessons is examined. A lesson in another direction than the first keeps a
    // record of its own, named with `nameSuffix` (UTF-8) after the file name.
    void selectProgress(const QString& chosenPath, std::int32_t examAfter, std::string_view nameSuffix = {});
    void appendScore(std::int32_t score);

    ProgressRecord* currentProgress() const { return m_current; }
    void clearCurrentProgress() { m_current = nullptr; }
    bool examMode() const { return m_examMode; }

private:
    // A record this run made or opened, and the scores of its lessons not yet saved, in the order they
    // ended.
    struct Touched {
        std::string name;
        std::vector<std::uint8_t> scores;
    };

    Touched& touch(std::string_view listName);
    void takeRecords(std::string_view bytes);
    void takeInOtherSaves(std::optional<std::string> onDisk);
    void adoptDisk(std::string bytes);
    std::string recordBytesFromHead() const;
    void writeRecords(const QString& path, const std::string& bytes) const;

    std::deque<ProgressRecord> m_records; // oldest first; the head is the back
    ProgressRecord* m_current = nullptr;
    bool m_examMode = false;
    std::optional<QString> m_loadFailure; // the system's reason the load failed
    // The file's bytes as this run last read or wrote them; a file that differs has been written by
    // another trainer since.
    std::string m_onDisk;
    std::vector<Touched> m_touched;
    std::unordered_map<std::string, std::size_t> m_touchedIndex;
};

// The running executable's folder with a trailing separator.
QString exeFolder();

// The list name for a chosen path: the part after its last separator, as Windows-1251, cut to 100 bytes.
// A name with characters the code page lacks gets them as &#xHEX; so that it keeps a record of its own.
// A suffix (UTF-8, written as the name is) goes after it whole, the file name cut to leave it room.
std::string listNameOf(const QString& chosenPath, std::string_view nameSuffix = {});

} // namespace kelo

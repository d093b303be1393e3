#pragma once

#include "core/options.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace kelo {

inline constexpr std::size_t kProgressRecordSize = 112;
inline constexpr std::size_t kMaxListName = 100;
inline constexpr std::size_t kMaxScores = 10;

// One list's progress record, byte for byte as it stands in the progress file.
struct tProgress {
    std::uint8_t NameLength = 0;
    char Name[kMaxListName] = {};
    std::uint8_t Lessons = 0;
    std::uint8_t Scores[kMaxScores] = {}; // Scores[0] is the first lesson's

    // The name as stored; a damaged length above 100 is read as 100.
    std::string_view ListName() const;
    // Lessons as far as Scores can hold them.
    std::size_t ScoreCount() const;
};
static_assert(sizeof(tProgress) == kProgressRecordSize);

// All progress records of the run, newest first, and the current list's record and lesson mode.
// Records are never removed, so references to them stay valid for the store's lifetime.
class ProgressStore {
public:
    std::size_t Count() const { return m_records.size(); }
    // Record 0 is the head: the one added last.
    const tProgress& Record(std::size_t index) const { return m_records[m_records.size() - 1 - index]; }

    void NewProgress(std::string_view listName);
    void AddProgressCopy(const tProgress& record);
    tProgress* FindProgress(std::string_view listName);

    // Both throw IoError on a failed file step.
    void LoadProgress(const QString& path);
    void SaveProgress(const QString& path) const;

    // Finds or makes the record of the list at `chosenPath` and decides the lesson mode.
    void SelectProgress(const QString& chosenPath, const Options& options);
    void AppendScore(std::int32_t score);

    tProgress* CurrentProgress() const { return m_current; }
    void ClearCurrentProgress() { m_current = nullptr; }
    bool ExamMode() const { return m_examMode; }

private:
    std::deque<tProgress> m_records; // oldest first; the head is the back
    tProgress* m_current = nullptr;
    bool m_examMode = false;
};

// The running executable's folder with a trailing separator.
QString ExeFolder();

// The list name for a chosen path: the part after its last separator, as Windows-1251, cut to 100 bytes.
std::string ListNameOf(const QString& chosenPath);

} // namespace kelo

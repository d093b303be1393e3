#pragma once

#include "core/lesson_view.h"
#include "core/options.h"
#include "core/progress_store.h"
#include "core/random_source.h"
#include "core/word_list.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

inline constexpr std::int32_t kSlotCount = 8;

// One lesson on the loaded word list. It shows everything through the view.
class Drill {
public:
    Drill(WordList& list, ProgressStore& progress, const Options& options, LessonView& view,
          RandomSource& random);

    // Starts a lesson on the freshly loaded list (after SelectProgress). Returns false, after telling the
    // user why, when no lesson can run on it: the list has no entries, or LearnCount is below 1.
    bool StartLesson();
    // Ends the lesson before its list is released, so that nothing refers to a released entry.
    void Release();

    // The answer is the input box's text in Windows-1251. Ignored while no lesson runs.
    void CheckAnswer(std::string_view answer1251);
    bool IsActiveTranslation(std::string_view text1251) const;

    // The status line for the current mode and counters.
    std::string StatusText() const;

    const tNode* CurrentWord() const { return m_currentWord; }
    // Slot numbers run from 1 to 8; a free slot gives nullptr.
    const tNode* ActiveSlot(std::int32_t slot) const { return m_slots[static_cast<std::size_t>(slot - 1)]; }
    std::int32_t Shown() const { return m_shown; }
    std::int32_t Mistakes() const { return m_mistakes; }
    std::int32_t Remaining() const { return m_remaining; }
    bool LessonActive() const { return m_lessonActive; }
    bool FillPhase() const { return m_fillPhase; }

private:
    // The fixed texts of the lesson, in Windows-1251, converted once.
    struct Texts {
        std::string NewWordHeader;
        std::string TrainingQuestion;
        std::string ExamQuestion;
        std::string CorrectAnswer;
        std::string StatusMistakes;
        std::string StatusTraining;
        std::string StatusExam;
        std::string TrainingEnd;
        std::string ExamEnd;
        std::string EmptyList;
        std::string BadLearnCount;
    };
    static Texts MakeTexts();

    void ResetLesson();
    bool FindFreeSlot(std::int32_t& slot) const;
    void NextQuestion();
    void BringIn(std::int32_t slot);
    tNode* DrawRepeat() const;
    bool SetHoldsOtherPhrase() const;
    void Correct(const tNode& entry);
    void Learn(tNode& entry);
    void FinishLesson();
    std::int32_t LessonScore();

    std::string QuestionText(const tNode& entry) const;
    std::string EntryText(const tNode& entry) const;

    WordList& m_list;
    ProgressStore& m_progress;
    const Options& m_options;
    LessonView& m_view;
    RandomSource& m_random;
    const Texts m_texts;

    tNode* m_currentWord = nullptr;
    std::array<tNode*, kSlotCount> m_slots{};
    std::int32_t m_shown = 0;
    std::int32_t m_mistakes = 0;
    std::int32_t m_remaining = 0;
    bool m_lessonActive = false;
    bool m_fillPhase = true;
    // Entries never brought into the set in this lesson, by index. They are exactly the entries a new
    // question may take, so drawing among them needs no rejection and costs the same at any list size.
    std::vector<std::int32_t> m_pending;
};

} // namespace kelo

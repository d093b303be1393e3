#pragma once

#include "lesson/lesson_view.h"
#include "session/options.h"
#include "progress/progress_store.h"
#include "lesson/random_source.h"
#include "lesson/word_list.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

inline constexpr std::int32_t kSlotCount = 8;

// Why no lesson can run on a loaded list, as the message box says it (Windows-1251): the list has no
// entries, or learnCount is below 1. Nothing when a lesson can run.
std::optional<std::string> lessonRefusal(const WordList& list, const Options& options);

// The counts a finished lesson is scored on.
struct LessonTally {
    bool exam = false;
    std::int32_t entries = 0;
    std::int32_t shown = 0;
    std::int32_t mistakes = 0;
    std::int32_t learnCount = 0;
};

// The lesson's score in whole percent: in training the share of entries known, in exam the share of
// right answers.
std::int32_t lessonScore(const LessonTally& tally);

// One lesson on the loaded word list. It shows everything through the view.
class Drill {
public:
    Drill(WordList& list, ProgressStore& progress, const Options& options, LessonView& view,
          RandomSource& random);

    // Starts a lesson on the freshly loaded list (after selectProgress); lessonRefusal must have let it.
    void startLesson();
    // Ends the lesson before its list is released, so that nothing refers to a released entry.
    void release();

    // The answer is the input box's text in Windows-1251. Ignored while no lesson runs.
    void checkAnswer(std::string_view answer1251);
    bool isActiveTranslation(std::string_view text1251) const;

    // The status line for the current mode and counters.
    std::string statusText() const;

    const WordEntry* currentWord() const { return m_currentWord; }
    // Slot numbers run from 1 to 8; a free slot gives nullptr.
    const WordEntry* activeSlot(std::int32_t slot) const {
        return m_slots[static_cast<std::size_t>(slot - 1)];
    }
    std::int32_t shown() const { return m_shown; }
    std::int32_t mistakes() const { return m_mistakes; }
    std::int32_t remaining() const { return m_remaining; }
    bool lessonActive() const { return m_lessonActive; }
    bool fillPhase() const { return m_fillPhase; }

private:
    // The fixed texts of the lesson, in Windows-1251, converted once.
    struct Texts {
        std::string newWordHeader;
        std::string trainingQuestion;
        std::string examQuestion;
        std::string correctAnswer;
        std::string statusMistakes;
        std::string statusTraining;
        std::string statusExam;
        std::string trainingEnd;
        std::string examEnd;
    };
    static Texts makeTexts();

    void resetLesson();
    bool findFreeSlot(std::int32_t& slot) const;
    void nextQuestion();
    void bringIn(std::int32_t slot);
    WordEntry* drawRepeat() const;
    bool setHoldsOtherPhrase() const;
    void correct(const WordEntry& entry);
    void learn(WordEntry& entry);
    void finishLesson();

    std::string questionText(const WordEntry& entry) const;
    std::string entryText(const WordEntry& entry) const;

    WordList& m_list;
    ProgressStore& m_progress;
    const Options& m_options;
    LessonView& m_view;
    RandomSource& m_random;
    const Texts m_texts;

    WordEntry* m_currentWord = nullptr;
    std::array<WordEntry*, kSlotCount> m_slots{};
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
